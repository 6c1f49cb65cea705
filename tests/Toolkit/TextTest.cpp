/*
 * Checks narrowing wide text into slots, where empty means not filled rather than zero length, and
 * widening code page 1252 bytes; a character without an exact form must raise, not be replaced.
 */
#include <gtest/gtest.h>

#include "Error.h"
#include "Text.h"

namespace {

TEST(ConvertText, GivesTheSameCharactersForPlainAscii) {
    toolkit::AnsiText slot;
    EXPECT_TRUE(slot.empty());
    EXPECT_STREQ(toolkit::ConvertText(slot, L"http://www.tarnwell.example/10bet/"),
                 "http://www.tarnwell.example/10bet/");
    EXPECT_FALSE(slot.empty());
    EXPECT_STREQ(toolkit::ConvertText(slot, L""), "");
    EXPECT_FALSE(slot.empty()) << "an empty text converted is a filled slot";
}

TEST(ConvertText, RaisesWhenACharacterHasNoExactForm) {
    toolkit::AnsiText slot;
    // A Cyrillic letter has no form in the Western code page, and a best-fit guess would change the text.
    EXPECT_THROW(toolkit::ConvertText(slot, L"http://\x0436.example/"), toolkit::Error);
}

// Filling only slot 1 makes the release meet both states in one pass.
TEST(AnsiTemporaries, ReleasesFilledAndEmptySlotsAlike) {
    toolkit::AnsiTemporaries<4> texts;
    toolkit::ConvertText(texts[1], L"open");
    texts.ReleaseAll();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(texts[i].empty()) << i;
}

TEST(FromCodePage1252, MapsTheRightSingleQuotationMark) {
    // Byte 0x92 lies where Latin-1 has a control character, so widening bytes by value would give
    // U+0092 here.
    EXPECT_EQ(toolkit::FromCodePage1252("don\x92t"), L"don\x2019t");
    EXPECT_EQ(toolkit::FromCodePage1252("Live Scores & More"), L"Live Scores & More");
}

}  // namespace
