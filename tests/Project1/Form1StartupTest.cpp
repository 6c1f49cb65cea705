// Form1 as it opens: the window's frame, its 24 controls, and what a click lands on.
#include <gtest/gtest.h>

#include <string>

#include "Form1.h"
#include "ShellRecorder.h"
#include "WindowDriver.h"

namespace {

using testing_support::ClickAt;
using testing_support::ClientPointOf;
using testing_support::LoadForm1;
using testing_support::ShellRecorder;

// Every test here loads a Form1 of its own and reads the live window back, through Win32 calls,
// the form's control list or a capture of its pixels, so no test depends on another. The first
// tests check the frame, the order and places of the controls, and the bare background. The
// stacking tests then click or hit-test points where rectangles overlap; those that click set up a
// ShellRecorder before the form and read from it what reached the shell. The last test runs the
// message loop itself to see it end.
std::wstring Caption(HWND window) {
    wchar_t text[256] = L"";
    GetWindowTextW(window, text, 256);
    return text;
}

TEST(Form1Startup, OpensAsASizableNormalWindowWithItsCaptionAndClientArea) {
    auto form = LoadForm1();
    HWND window = form->window();
    EXPECT_EQ(Caption(window), L"Tarnwell Software - Betting Tips, Sites, Live Scores & More ...");
    RECT client;
    GetClientRect(window, &client);
    // GetClientRect puts the left and top at zero, so right and bottom are the width and height.
    EXPECT_EQ(client.right, 1079);
    EXPECT_EQ(client.bottom, 679);

    const LONG style = GetWindowLongW(window, GWL_STYLE);
    // Each style is compared with itself and not just with zero, because WS_CAPTION is two bits,
    // WS_BORDER and WS_DLGFRAME, and one of them alone must not pass.
    for (LONG bit : {WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX})
        EXPECT_EQ(style & bit, bit) << std::hex << bit;
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(IsIconic(window));
    EXPECT_FALSE(IsZoomed(window));
    // A taskbar button: an unowned window that is no tool window.
    EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
    EXPECT_EQ(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);
}

TEST(Form1Startup, CreatesAllTwentyFourControlsInStoredOrder) {
    auto form = LoadForm1();
    const char* order[] = {"XTab1",       "Picture8", "Picture7",    "Picture4", "Picture6", "Picture5",
                           "WebBrowser2", "Picture3", "Command1",    "Label6",   "Label5",   "Label4",
                           "Label3",      "Image7",   "Image6",      "Image4",   "Image3",   "Image2",
                           "Image1",      "Label2",   "WebBrowser1", "Image8",   "Image2",   "Label1"};
    // The count is asserted first, so the loop below cannot index past the form's list.
    ASSERT_EQ(form->controls().size(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(form->controls()[i]->name(), order[i]) << i;
    // Image2 stands twice in the list, at positions 17 and 22, and a name alone cannot tell the
    // two apart, so they are also looked up by array index.
    EXPECT_EQ(form->Find("Image2", 0)->arrayIndex(), 0);
    EXPECT_EQ(&form->Find("Image2", 1)->container(), form.get()) << "Image2(1) sits on the window";
}

TEST(Form1Startup, PlacesTheControlsOnTheWindowWhereTheLayoutSays) {
    auto form = LoadForm1();
    struct Expected {
        const char* name;
        int index;
        RECT place;
    };
    // The sums are left plus width and top plus height. WebBrowser1 runs to (2097, 1001), far
    // beyond the 1079 x 679 client area, so no more than its first 39 x 47 pixels lie inside the
    // window.
    const Expected expected[] = {
        {"XTab1", -1, {32, 144, 32 + 1033, 144 + 497}},
        {"Image8", -1, {288, 8, 788, 108}},
        {"Image2", 1, {464, 376, 764, 547}},
        {"Label1", -1, {464, 656, 673, 673}},
        {"WebBrowser1", -1, {1040, 632, 1040 + 1057, 632 + 369}},
    };
    for (const Expected& e : expected) {
        const toolkit::Control* control = form->Find(e.name, e.index);
        ASSERT_NE(control, nullptr) << e.name;
        EXPECT_TRUE(EqualRect(&control->place(), &e.place)) << e.name;
    }
}

TEST(Form1Startup, IsWhiteWhereNoControlCoversIt) {
    auto form = LoadForm1();
    testing_support::ClientCapture capture(*form);
    // The points lie outside the placed rectangles, some only just: (700, 660) is 27 pixels right
    // of Label1, and (1000, 140) is 4 above the tab strip.
    const POINT white[] = {{5, 5}, {1070, 50}, {10, 660}, {800, 120}, {700, 660}, {1000, 140}};
    for (POINT p : white) EXPECT_EQ(capture.at(p.x, p.y), RGB(255, 255, 255)) << p.x << "," << p.y;
}

TEST(Form1Stacking, ClicksInsideImage2OneNeverReachIt) {
    ShellRecorder shell;
    auto form = LoadForm1();
    const toolkit::Control& hidden = *form->Find("Image2", 1);
    const RECT r = hidden.place();
    const std::string greyhound = "http://www.tarnwell.example/greyhound-racing/";
    // For the place (464, 376) to (764, 547) this gives rows 378 to 538 and columns 466 to 716, 30
    // clicks in all. The tab strip's rectangle encloses the whole of it.
    for (int y = r.top + 2; y < r.bottom; y += 40)
        for (int x = r.left + 2; x < r.right; x += 50) ClickAt(*form, POINT{x, y});
    // Other addresses are allowed, since a click may land on a control that lies above.
    for (const std::string& file : shell.files()) EXPECT_NE(file, greyhound);
}

TEST(Form1Stacking, ClicksOnTheNoticeTheCornerBrowserAndTheBackgroundRunNothing) {
    ShellRecorder shell;
    auto form = LoadForm1();
    ClickAt(*form, ClientPointOf(*form->Find("Label1")));
    ClickAt(*form, POINT{1060, 660});  // the corner of WebBrowser1 inside the client area
    ClickAt(*form, POINT{5, 5});
    ClickAt(*form, POINT{900, 60});
    ClickAt(*form, POINT{300, 660});
    EXPECT_TRUE(shell.requests().empty());
}

TEST(Form1Stacking, TheTabStripLiesAboveTheCornerBrowserWhereTheyMeet) {
    auto form = LoadForm1();
    HWND strip = form->Find("XTab1")->window();
    HWND corner = form->Find("WebBrowser1")->window();
    // The 25 x 9 pixels from (1040, 632) where the two rectangles meet.
    for (POINT p : {POINT{1041, 633}, POINT{1064, 640}}) {
        HWND hit = testing_support::WindowAt(*form, p);
        // The window hit may be the strip or one nested in it; both count as the strip lying on
        // top.
        EXPECT_TRUE(hit == strip || IsChild(strip, hit)) << p.x << "," << p.y;
    }
    // This point is 19 pixels below the strip's bottom edge at 641, so nothing of the strip is in
    // the way.
    HWND below = testing_support::WindowAt(*form, POINT{1060, 660});
    EXPECT_TRUE(below == corner || IsChild(corner, below));
}

TEST(Form1Closing, TheCloseCommandEndsTheMessageLoopWithExitCodeZero) {
    auto form = LoadForm1();
    // Posted, not sent: the command waits in the queue until the loop below takes it, so it is the
    // loop that has to end.
    PostMessageW(form->window(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(toolkit::RunMessageLoop(*form), 0);
    // This holds for a hidden window and for a destroyed one alike.
    EXPECT_FALSE(IsWindowVisible(form->window()));
}

}  // namespace
