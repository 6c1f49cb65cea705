// Pictures decode to their own size and colours, in both JPEG forms the program holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Error.h"
#include "Picture.h"
#include "Surface.h"

namespace {

// Binary mode keeps the runtime from translating line ends inside the picture's bytes. A file that
// can't be opened raises nothing here: the iterators meet at once and the result is empty, so the
// caller has to check for that before decoding.
std::vector<std::uint8_t> ReadFixture(const std::string& name) {
    std::ifstream file(std::string(TARNWELL_TEST_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// JPEG is lossy, so colours are compared channel by channel with an inclusive tolerance of 12:
// against 255, a decoded 243 passes and 242 fails. One channel out of range is enough to refuse
// the match.
bool Near(COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= 12 && std::abs(GetGValue(a) - GetGValue(b)) <= 12 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 12;
}

// A sample pixel and the colour expected there, in picture pixels from the top left. Keep it well
// inside its quadrant, since compression blends colours along the borders: in the 48 by 32
// picture, 12,8 is the middle of the upper left 24 by 16 area.
struct Quadrant {
    int x;
    int y;
    COLORREF colour;
};

struct Fixture {
    const char* file;
    SIZE size;
    std::vector<Quadrant> quadrants;
};

class PictureDecoding : public ::testing::TestWithParam<Fixture> {};

TEST_P(PictureDecoding, GivesItsSizeAndColours) {
    const Fixture& fixture = GetParam();
    const auto bytes = ReadFixture(fixture.file);
    // Stops here, so that a missing fixture is reported by its name and not as a decoding failure.
    ASSERT_FALSE(bytes.empty()) << fixture.file;
    toolkit::Picture picture = toolkit::Picture::FromBytes(bytes);
    EXPECT_EQ(picture.size().cx, fixture.size.cx);
    EXPECT_EQ(picture.size().cy, fixture.size.cy);
    // The surface takes the decoded size, not the expected one, so a picture of the wrong size is
    // still drawn whole and its colours are still compared.
    testing_support::Surface drawn(picture.size().cx, picture.size().cy);
    picture.Draw(drawn.dc(), 0, 0);
    for (const Quadrant& q : fixture.quadrants)
        EXPECT_TRUE(Near(drawn.at(q.x, q.y), q.colour))
            << fixture.file << " at " << q.x << "," << q.y << ": " << std::hex << drawn.at(q.x, q.y);
}

INSTANTIATE_TEST_SUITE_P(Jpeg, PictureDecoding,
                         ::testing::Values(Fixture{"quadrants-444-restart.jpg",
                                                   {32, 16},
                                                   {{4, 4, RGB(255, 0, 0)},
                                                    {27, 3, RGB(0, 0, 255)},
                                                    {4, 12, RGB(255, 255, 255)},
                                                    {27, 12, RGB(0, 0, 0)}}},
                                           Fixture{"quadrants-420.jpg",
                                                   {48, 32},
                                                   {{12, 8, RGB(255, 255, 0)},
                                                    {36, 8, RGB(0, 0, 128)},
                                                    {12, 24, RGB(255, 255, 255)},
                                                    {36, 24, RGB(128, 128, 128)}}}));

TEST(Picture, RefusesBytesThatAreNoPicture) {
    const std::vector<std::uint8_t> junk(64, 0x5A);
    EXPECT_THROW(toolkit::Picture::FromBytes(junk), toolkit::Error);
    // Empty input is a case of its own: there is no first byte to look at, and it must raise the
    // same error type as junk does.
    EXPECT_THROW(toolkit::Picture::FromBytes({}), toolkit::Error);
}

TEST(Picture, EveryBuiltInPictureDecodesToItsSize) {
    struct BuiltIn {
        const wchar_t* name;
        SIZE size;
    };
    const BuiltIn pictures[] = {
        {L"BANNER_JPG", {500, 100}},
        {L"ANGLER_JPG", {300, 171}},
        {L"GYMNAST_JPG", {300, 170}},
        {L"CROQUET_JPG", {300, 171}},
        {L"HORSE_RACING_JPG", {300, 171}},
        {L"TRIATHLON_JPG", {300, 171}},
        {L"MORE_BETTING_TIPS_JPG", {300, 171}},
        {L"BET365_JPG", {300, 175}},
        {L"LADBROKES_JPG", {300, 175}},
        {L"PADDY_POWER_JPG", {300, 175}},
        {L"TOTESPORT_JPG", {300, 175}},
        {L"WILLIAM_HILL_JPG", {300, 175}},
        {L"TENBET_JPG", {300, 175}},
    };
    // A wrong size is noted and the loop goes on, but a resource that is missing or fails to
    // decode throws and ends the test at that name.
    for (const BuiltIn& p : pictures) {
        toolkit::Picture picture = toolkit::Picture::FromResource(p.name);
        EXPECT_EQ(picture.size().cx, p.size.cx) << p.name;
        EXPECT_EQ(picture.size().cy, p.size.cy) << p.name;
    }
}

}  // namespace
