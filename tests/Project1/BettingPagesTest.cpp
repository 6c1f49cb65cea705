// The Betting Tips and Betting Sites pages: twelve link pictures, each opening its own page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Form1.h"
#include "Picture.h"
#include "ShellRecorder.h"
#include "Surface.h"
#include "WindowDriver.h"

namespace {

using testing_support::ClickAt;
using testing_support::ClientCapture;
using testing_support::ClientPointOf;
using testing_support::LoadForm1;
using testing_support::OpenRequest;
using testing_support::ShellRecorder;
using testing_support::ShowPage;

constexpr int BettingTips = 0;
constexpr int BettingSites = 1;
constexpr int Visit = 2;

struct Link {
    const char* control;
    // Passed to Find beside the name. Image2 has members 0 and 1, and its row picks member 0; the
    // other rows carry -1.
    int index;
    int page;
    const char* address;
};

const Link Links[] = {
    {"Image1", -1, BettingTips, "http://www.tarnwell.example/fishing-bets/"},
    {"Image3", -1, BettingTips, "http://www.tarnwell.example/gymnastics/"},
    {"Image6", -1, BettingTips, "http://www.tarnwell.example/learn-to-bet-croquet/"},
    {"Image2", 0, BettingTips, "http://www.tarnwell.example/greyhound-racing/"},
    {"Image4", -1, BettingTips, "http://www.tarnwell.example/how-we-bet-triathlon/"},
    {"Image7", -1, BettingTips, "http://www.tarnwell.example/your-betting-tips/"},
    {"Picture3", -1, BettingSites, "http://www.tarnwell.example/bet365/"},
    {"Picture5", -1, BettingSites, "http://www.tarnwell.example/ladbrokes/"},
    {"Picture6", -1, BettingSites, "http://www.tarnwell.example/paddy-power/"},
    {"Picture4", -1, BettingSites, "http://www.tarnwell.example/totesport/"},
    {"Picture7", -1, BettingSites, "http://www.tarnwell.example/william-hill/"},
    {"Picture8", -1, BettingSites, "http://www.tarnwell.example/10bet/"},
};

class LinkPicture : public ::testing::TestWithParam<Link> {};

// The first click is checked as a whole request, the second by its address only and at the offset
// (3, 3) in the picture. The ASSERT on the count ends the test before requests()[0] could read
// from an empty list.
TEST_P(LinkPicture, EachClickMakesOneRequestForItsOwnPage) {
    const Link& link = GetParam();
    // Declared before the form, so it is destroyed after it and is still there while the form is
    // torn down.
    ShellRecorder shell;
    auto form = LoadForm1();
    ShowPage(*form, link.page);
    const toolkit::Control& control = *form->Find(link.control, link.index);
    ClickAt(*form, ClientPointOf(control));
    ASSERT_EQ(shell.requests().size(), 1u);
    EXPECT_EQ(shell.requests()[0], OpenRequest(link.address));
    ClickAt(*form, ClientPointOf(control, 3, 3));
    EXPECT_EQ(shell.files(), (std::vector<std::string>{link.address, link.address}))
        << "a second click makes another identical request";
}

// The control's name becomes the last part of the test's name, and GoogleTest wants these unique
// within a suite. A second Image2 row for member 1 would need its index in the name as well.
INSTANTIATE_TEST_SUITE_P(Pages, LinkPicture, ::testing::ValuesIn(Links),
                         [](const auto& test) { return std::string(test.param.control); });

// Calls the handler directly, without a page or a click, and so covers member 1, which has no row
// in Links.
TEST(LinkPictures, Image2MakesTheSameRequestForEitherMember) {
    ShellRecorder shell;
    auto form = LoadForm1();
    Image2_Click(*form, 0);
    Image2_Click(*form, 1);
    const std::string greyhound = "http://www.tarnwell.example/greyhound-racing/";
    EXPECT_EQ(shell.files(), (std::vector<std::string>{greyhound, greyhound}));
}

TEST(LinkPictures, ClicksBetweenAndAroundThePicturesRunNothing) {
    ShellRecorder shell;
    auto form = LoadForm1();
    const toolkit::Control& strip = *form->Find("XTab1");
    // Strip coordinates: gaps between the columns and rows, the margins, and the one-pixel
    // strip below Image3 that its row neighbours fill.
    auto onStrip = [&](int x, int y) { return POINT{strip.place().left + x, strip.place().top + y}; };
    ShowPage(*form, BettingTips);
    // With the cells listed in the look test below, 350 and 700 fall in the column gaps 332 to 375
    // and 676 to 711, and 260 in the row gap 243 to 279. 20 and 1020 are outside the columns, 480
    // is below the last row. Image3 covers rows 72 to 241, so (450, 242) is just under it.
    for (POINT p : {onStrip(350, 150), onStrip(700, 150), onStrip(150, 260), onStrip(20, 150), onStrip(1020, 300),
                    onStrip(500, 480), onStrip(450, 242)})
        ClickAt(*form, p);
    ShowPage(*form, BettingSites);
    for (POINT p : {onStrip(345, 150), onStrip(690, 150), onStrip(150, 265), onStrip(10, 150), onStrip(1025, 300),
                    onStrip(500, 485)})
        ClickAt(*form, p);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(shell.requests().empty()) << shell.requests().front().file;
}

TEST(LinkPictures, NoneCanBeClickedWhileAnotherPageIsShown) {
    ShellRecorder shell;
    auto form = LoadForm1();
    // Home places, measured while each page is shown.
    std::vector<std::pair<const Link*, POINT>> homes;
    for (int page : {BettingTips, BettingSites}) {
        ShowPage(*form, page);
        for (const Link& link : Links)
            if (link.page == page) homes.emplace_back(&link, ClientPointOf(*form->Find(link.control, link.index)));
    }
    // On pages 2 and 3 the places of all twelve pictures are clicked; on the two betting pages,
    // only the six that belong to the other one.
    for (int shown : {Visit, 3, BettingSites, BettingTips}) {
        ShowPage(*form, shown);
        // Marks where this page's requests begin. Requests as such are allowed, since a click may
        // land on something the shown page has there; only the address of a picture from another
        // page is a failure.
        const size_t before = shell.requests().size();
        for (const auto& [link, at] : homes)
            if (link->page != shown) ClickAt(*form, at);
        // What answers is a control of the shown page (the visit button, a box), never a hidden picture.
        for (size_t i = before; i < shell.requests().size(); ++i)
            for (const Link& link : Links)
                if (link.page != shown) {
                    EXPECT_NE(shell.requests()[i].file, link.address) << "page " << shown;
                }
    }
}

TEST(BettingSitesKeys, TabGoesThroughTheBoxesInTheirTabOrderThenBackToTheStrip) {
    auto form = LoadForm1();
    ShowPage(*form, BettingSites);
    form->Find("XTab1")->TakeFocus();
    std::vector<std::string> reached;
    // Six presses for the boxes and a seventh to come back to the strip, where the focus was put
    // first.
    for (int press = 0; press < 7; ++press) {
        testing_support::PressKey(*form, VK_TAB);
        // The test for a window comes first because GetFocus returns null when no window of this
        // thread has the focus, and a control without a window would then match it. A press that
        // lands on no control adds no name, which leaves the list short and fails the comparison.
        for (const auto& control : form->controls())
            if (control->window() && control->window() == GetFocus()) reached.emplace_back(control->name());
    }
    // Top row left to right, then the bottom row; the labels after them never take the focus,
    // nor the browser in the corner, which holds no page.
    const std::vector<std::string> expected = {"Picture3", "Picture5", "Picture6", "Picture4",
                                               "Picture7", "Picture8", "XTab1"};
    EXPECT_EQ(reached, expected);
}

// The picture drawn alone, to compare what the screen shows with its own pixels.
class Reference {
public:
    explicit Reference(const wchar_t* resource)
        : picture_(toolkit::Picture::FromResource(resource)), surface_(picture_.size().cx, picture_.size().cy) {
        picture_.Draw(surface_.dc(), 0, 0);
    }
    COLORREF at(int x, int y) const { return surface_.at(x, y); }

private:
    // Must stay declared before surface_: members are initialised in the order of declaration, and
    // the surface takes its size from the picture.
    toolkit::Picture picture_;
    testing_support::Surface surface_;
};

// Where a picture's corners show on the screen, against the picture's own pixels.
void ExpectPictureAt(const ClientCapture& capture, const Reference& picture, POINT origin, SIZE shown) {
    // The four corners and the middle of the part that shows, which may be smaller than the
    // picture. For 300 by 173 these are (0, 0), (299, 0), (0, 172), (299, 172) and (150, 86).
    const POINT probes[] = {
        {0, 0}, {shown.cx - 1, 0}, {0, shown.cy - 1}, {shown.cx - 1, shown.cy - 1}, {shown.cx / 2, shown.cy / 2}};
    for (POINT p : probes)
        EXPECT_EQ(capture.at(origin.x + p.x, origin.y + p.y), picture.at(p.x, p.y))
            << "picture pixel " << p.x << "," << p.y << " at " << origin.x << "," << origin.y;
}

TEST(BettingTipsLook, TheGridHasItsTwoColumnGapsAndImage3IsOnePixelShorter) {
    auto form = LoadForm1();
    ShowPage(*form, BettingTips);
    ClientCapture capture(*form);
    const POINT strip{form->Find("XTab1")->place().left, form->Find("XTab1")->place().top};
    struct Cell {
        const wchar_t* picture;
        int x;
        int y;
        int height;
    };
    // Columns at 32, 376 and 712 px (gaps of 44 and 36 px); rows at 72 and 280 px.
    const Cell cells[] = {{L"ANGLER_JPG", 32, 72, 171},      {L"GYMNAST_JPG", 376, 72, 170},
                          {L"CROQUET_JPG", 712, 72, 171},    {L"HORSE_RACING_JPG", 32, 280, 171},
                          {L"TRIATHLON_JPG", 376, 280, 171}, {L"MORE_BETTING_TIPS_JPG", 712, 280, 171}};
    // A point left of the first column (32) and above the first row (72), so it gives the bare
    // page colour that the gaps are compared with.
    const COLORREF page = capture.at(strip.x + 20, strip.y + 60);
    EXPECT_EQ(page, RGB(255, 255, 255));
    for (const Cell& cell : cells) {
        Reference picture(cell.picture);
        const POINT origin{strip.x + cell.x, strip.y + cell.y};
        ExpectPictureAt(capture, picture, origin, SIZE{300, cell.height});
        // Together with the next check this pins the width to 300: for the column at 376, the
        // pixels at 375 and 676 must both show the page.
        EXPECT_EQ(capture.at(origin.x - 1, origin.y + 10), page) << "left of the column starting at " << cell.x;
        EXPECT_EQ(capture.at(origin.x + 300, origin.y + 10), page) << "right of the column at " << cell.x;
        // The first row under the picture: 72 + 171 = 243 for its neighbours, but 72 + 170 = 242
        // for the one at 376, which proves the missing pixel row.
        EXPECT_EQ(capture.at(origin.x + 10, origin.y + cell.height), page) << "below the picture at " << cell.x;
    }
}

TEST(BettingSitesLook, EachBoxHasASunkenEdgeAWhiteColumnAndCutsTwoRows) {
    auto form = LoadForm1();
    ShowPage(*form, BettingSites);
    ClientCapture capture(*form);
    struct Box {
        const char* control;
        const wchar_t* picture;
    };
    const Box boxes[] = {{"Picture3", L"BET365_JPG"},       {"Picture5", L"LADBROKES_JPG"},
                         {"Picture6", L"PADDY_POWER_JPG"},  {"Picture4", L"TOTESPORT_JPG"},
                         {"Picture7", L"WILLIAM_HILL_JPG"}, {"Picture8", L"TENBET_JPG"}};
    for (const Box& box : boxes) {
        HWND window = form->Find(box.control)->window();
        RECT outer;
        GetWindowRect(window, &outer);
        // Turns screen coordinates into the form's client coordinates, which the capture uses. The
        // count is 2 because a RECT is laid out as two POINTs.
        MapWindowPoints(nullptr, form->window(), reinterpret_cast<POINT*>(&outer), 2);
        // The outer size is the client size plus a two-pixel edge on each side: 301 + 4 = 305 and
        // 177 = 173 + 4.
        EXPECT_EQ(outer.right - outer.left, 305) << box.control;
        EXPECT_EQ(outer.bottom - outer.top, 177) << box.control;
        RECT client;
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, 301) << box.control;
        EXPECT_EQ(client.bottom, 173) << box.control;

        // The platform's sunken edge: shadow and dark shadow on the top and left, highlight
        // and light on the bottom and right.
        const int midY = outer.top + 88;
        // Probing near the middle of each side keeps clear of the corners, where the colours of
        // two sides meet.
        const int midX = outer.left + 150;
        EXPECT_EQ(capture.at(outer.left, midY), GetSysColor(COLOR_BTNSHADOW)) << box.control;
        EXPECT_EQ(capture.at(outer.left + 1, midY), GetSysColor(COLOR_3DDKSHADOW)) << box.control;
        EXPECT_EQ(capture.at(midX, outer.top), GetSysColor(COLOR_BTNSHADOW)) << box.control;
        // The right and bottom of a RECT lie one past the last pixel, so the outermost column is
        // right - 1 and the one inside it right - 2.
        EXPECT_EQ(capture.at(outer.right - 1, midY), GetSysColor(COLOR_BTNHIGHLIGHT)) << box.control;
        EXPECT_EQ(capture.at(outer.right - 2, midY), GetSysColor(COLOR_3DLIGHT)) << box.control;
        EXPECT_EQ(capture.at(midX, outer.bottom - 1), GetSysColor(COLOR_BTNHIGHLIGHT)) << box.control;

        Reference picture(box.picture);
        const POINT origin{outer.left + 2, outer.top + 2};
        // The client area is 301 wide and the picture fills 300 of it, from column 0 to 299, which
        // leaves column 300 for the white checks below.
        ExpectPictureAt(capture, picture, origin, SIZE{300, 173});
        for (int y : {0, 86, 172})
            EXPECT_EQ(capture.at(origin.x + 300, origin.y + y), RGB(255, 255, 255))
                << box.control << ": the white column at row " << y;
        // Row 173 from the origin is outer.top + 175, which equals outer.bottom - 2: the inner
        // line of the bottom edge, where the picture would go on if the box were taller.
        EXPECT_EQ(capture.at(origin.x + 10, origin.y + 173), GetSysColor(COLOR_3DLIGHT))
            << box.control << ": the picture's row 173 is cut by the border";
    }
}

TEST(BettingSitesLook, AClickOnTheWhiteColumnOpensTheBoxsPage) {
    ShellRecorder shell;
    auto form = LoadForm1();
    ShowPage(*form, BettingSites);
    HWND window = form->Find("Picture6")->window();
    // Column 300 in the box's own client coordinates, the last of its 301 and just past the
    // picture; it is mapped to the form's coordinates because ClickAt works on the form.
    POINT column{300, 80};
    MapWindowPoints(window, form->window(), &column, 1);
    ClickAt(*form, column);
    EXPECT_EQ(shell.files(), (std::vector<std::string>{"http://www.tarnwell.example/paddy-power/"}));
}

TEST(BettingSitesLook, TheBoxesStayAboveImage2One) {
    ShellRecorder shell;
    auto form = LoadForm1();
    ShowPage(*form, BettingSites);
    // Image2(1) lies under parts of Picture5 to Picture8; a click there reaches the box.
    const toolkit::Control& hidden = *form->Find("Image2", 1);
    // The offsets are counted from the corner of Image2(1). If it lay on top, both clicks would
    // ask for the greyhound page instead of the two addresses expected here, in click order.
    ClickAt(*form, ClientPointOf(hidden, 68, 8));   // under Picture5
    ClickAt(*form, ClientPointOf(hidden, 68, 68));  // under Picture7
    EXPECT_EQ(shell.files(), (std::vector<std::string>{"http://www.tarnwell.example/ladbrokes/",
                                                       "http://www.tarnwell.example/william-hill/"}));
}

}  // namespace
