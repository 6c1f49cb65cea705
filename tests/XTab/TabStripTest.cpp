// The tab strip XTab1 in the real Form1, and in small windows of its own for what Form1's
// bag doesn't show (another start tab, a disabled tab, bags that can't be loaded).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Form.h"
#include "ShellRecorder.h"
#include "Site.h"
#include "Surface.h"
#include "TabStrip.h"
#include "Twips.h"
#include "WindowDriver.h"

namespace {

using testing_support::ClickAt;
using testing_support::ClientCapture;
using testing_support::Ctrl;
using testing_support::LoadForm1;
using testing_support::PressKey;
using testing_support::ShellRecorder;
using testing_support::Shift;
using toolkit::ControlEntry;
using toolkit::ControlKind;
using toolkit::Property;

// Colour expected wherever the page or the active tab of XTab1 shows without ink. The probes
// compare it exactly, so a shade off by one counts as coloured.
constexpr COLORREF White = RGB(255, 255, 255);

// Form1's 19 page controls with their home places (twips, in the strip).
struct PageControl {
    const char* name;
    // -1 marks a control that belongs to no control array. Image2 is listed with index 0; its
    // sibling Image2(1) is left out because it isn't on a page of the strip, and the tests look it
    // up by themselves.
    int index;
    int tab;
    int left, top, width, height;
    bool link;  // a click on it runs a procedure of the program's
};
// clang-format off
const PageControl PageControls[] = {
    {"Image7", -1, 0, 10680, 4200, 4500, 2565, true},
    {"Image6", -1, 0, 10680, 1080, 4500, 2565, true},
    {"Image4", -1, 0, 5640, 4200, 4500, 2565, true},
    {"Image3", -1, 0, 5640, 1080, 4500, 2550, true},
    {"Image2", 0, 0, 480, 4200, 4500, 2565, true},
    {"Image1", -1, 0, 480, 1080, 4500, 2565, true},
    {"Picture8", -1, 1, 10680, 4200, 4575, 2655, true},
    {"Picture7", -1, 1, 5520, 4200, 4575, 2655, true},
    {"Picture4", -1, 1, 360, 4200, 4575, 2655, true},
    {"Picture6", -1, 1, 10680, 1080, 4575, 2655, true},
    {"Picture5", -1, 1, 5520, 1080, 4575, 2655, true},
    {"Picture3", -1, 1, 360, 1080, 4575, 2655, true},
    {"Command1", -1, 2, 2520, 4680, 10455, 1335, true},
    {"Label6", -1, 2, 480, 2880, 10215, 495, false},
    {"Label5", -1, 2, 480, 2280, 14775, 735, false},
    {"Label4", -1, 2, 480, 1920, 10575, 255, false},
    {"Label3", -1, 2, 480, 1560, 10455, 375, false},
    {"Label2", -1, 2, 480, 720, 13575, 735, false},
    {"WebBrowser2", -1, 3, 240, 480, 14895, 6495, false},
};
// clang-format on
constexpr int VisitTab = 2;

// Pixels in the strip's client area, not the form's: a point taken from this rectangle has to go
// through InForm before it is clicked or looked up in a capture.
RECT HomeOf(const PageControl& c) { return toolkit::TwipsToPixels(c.left, c.top, c.width, c.height); }

// The name must exist on the form, because the result of Find is dereferenced at once. A control
// of another type makes the cast throw std::bad_cast, which gtest reports as a failed test.
const xtab::TabStrip& StripOf(const toolkit::Form& form, const char* name = "XTab1") {
    return dynamic_cast<const xtab::TabStrip&>(*form.Find(name));
}

// A point of the strip's client area in the form's client area.
POINT InForm(const toolkit::Form& form, const xtab::TabStrip& strip, POINT point) {
    MapWindowPoints(strip.window(), form.window(), &point, 1);
    return point;
}

// TabRect answers in the strip's client coordinates, so the middle is worked out there and mapped
// to the form afterwards. The tab's rectangle is asked for anew on each call, so the point follows
// the strip's present layout.
POINT TabCentre(const toolkit::Form& form, int tab, const char* strip = "XTab1") {
    const RECT r = StripOf(form, strip).TabRect(tab);
    return InForm(form, StripOf(form, strip), POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// The shown page's controls at home and visible; every other page's hidden, window and all,
// and out of the strip.
void ExpectPageShown(const toolkit::Form& form, int tab) {
    const RECT& strip = StripOf(form).place();
    // The strip's place is relative to the form, while the places of its page controls are
    // relative to the strip. Moving the rectangle to the origin puts both in the same coordinates
    // for the overlap check below.
    const RECT stripClient{0, 0, strip.right - strip.left, strip.bottom - strip.top};
    for (const PageControl& c : PageControls) {
        SCOPED_TRACE(c.name);
        const toolkit::Control* control = form.Find(c.name, c.index);
        // A failed ASSERT leaves this helper, not the test that called it, so the test goes on
        // with its next step.
        ASSERT_NE(control, nullptr);
        if (c.tab == tab) {
            const RECT home = HomeOf(c);
            EXPECT_TRUE(control->visible());
            EXPECT_TRUE(EqualRect(&control->place(), &home));
            // Some controls have no window of their own; for those visible() and the place are all
            // there is to check.
            if (control->window()) {
                EXPECT_TRUE(IsWindowVisible(control->window()));
            }
        } else {
            RECT overlap;
            EXPECT_FALSE(control->visible());
            if (control->window()) {
                EXPECT_FALSE(IsWindowVisible(control->window()));
            }
            // IntersectRect returns zero when the rectangles share no pixel. Hiding alone is
            // therefore not enough: a hidden control must also be placed wholly outside the strip,
            // not even partly inside it.
            EXPECT_FALSE(IntersectRect(&overlap, &control->place(), &stripClient));
        }
    }
}

TEST(TabStripStart, ShowsTheVisitPageAtItsStoredPlacesAndNothingOfTheOthers) {
    auto form = LoadForm1();
    EXPECT_EQ(StripOf(*form).activeTab(), VisitTab);
    ExpectPageShown(*form, VisitTab);
}

TEST(TabStripStart, HasFourEqualTabsWithTheirCaptionsAboveThePage) {
    auto form = LoadForm1();
    const xtab::TabStrip& strip = StripOf(*form);
    const std::wstring captions[] = {L"Betting Tips", L"Betting Sites", L"Visit " TARNWELL_SITE_DOMAIN,
                                     L"Free Live Scores"};
    // The captions and edges below are checked for four tabs, so the count is asserted first; with
    // another count the loop would index tabs that don't exist or miss some.
    const LONG width = strip.place().right - strip.place().left;
    ASSERT_EQ(strip.model().count(), 4);
    for (int tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE(tab);
        EXPECT_EQ(strip.model().tab(tab).caption, captions[tab]);
        const RECT r = strip.TabRect(tab);
        // Multiplying before dividing spreads the remainder over the tabs. A strip 1001 pixels
        // wide has its edges at 0, 250, 500, 750 and 1001, so neighbours share an edge and the
        // last tab ends exactly at the strip's right side.
        EXPECT_EQ(r.left, tab * width / 4);
        EXPECT_EQ(r.right, (tab + 1) * width / 4);
        // The topmost page control, WebBrowser2, begins 480 twips down.
        EXPECT_LE(r.bottom, toolkit::TwipsToPixelsY(480));
    }
}

// Probes of the screen inside every hidden control's home place, and inside Image2(1), away
// from the Visit page's controls: all of them show the white page.
TEST(TabStripStart, TheScreenShowsOnlyThePageWhereTheHiddenControlsWouldBe) {
    auto form = LoadForm1();
    const xtab::TabStrip& strip = StripOf(*form);
    ClientCapture capture(*form);

    std::vector<RECT> visit;
    std::vector<RECT> probed;
    // Sorts the home places into those the Visit page covers and those to probe. Both lists are in
    // the strip's coordinates.
    for (const PageControl& c : PageControls) (c.tab == VisitTab ? visit : probed).push_back(HomeOf(c));
    // Image2(1) is placed relative to the form, unlike the page controls. Mapping two points
    // converts the whole RECT, both corners, to the strip's coordinates so that it can be probed
    // in the same loop.
    RECT image2One = form->Find("Image2", 1)->place();
    MapWindowPoints(form->window(), strip.window(), reinterpret_cast<POINT*>(&image2One), 2);
    probed.push_back(image2One);

    int probes = 0;
    std::vector<POINT> coloured;
    for (RECT r : probed) {
        // Stays 3 pixels clear of the edges, then samples every ninth pixel in both directions:
        // dense enough to meet a picture, without reading each pixel of the area.
        InflateRect(&r, -3, -3);
        for (LONG y = r.top; y < r.bottom; y += 9) {
            for (LONG x = r.left; x < r.right; x += 9) {
                const POINT p{x, y};
                bool covered = false;
                for (const RECT& v : visit) covered = covered || PtInRect(&v, p);
                // A point under a control of the Visit page may rightly have any colour, so it
                // says nothing about the hidden controls.
                if (covered) continue;
                ++probes;
                const POINT at = InForm(*form, strip, p);
                if (capture.at(at.x, at.y) != White) coloured.push_back(at);
            }
        }
    }
    // Without this the test would pass when every point had been skipped and nothing had been
    // looked at.
    ASSERT_GT(probes, 0);
    // The streamed text is evaluated on failure alone, so front() isn't called on an empty list.
    EXPECT_TRUE(coloured.empty()) << "first at " << coloured.front().x << "," << coloured.front().y;
}

TEST(TabStripClicks, EachTabShowsItsPageAndTheVisitTabBringsItsPageBack) {
    ShellRecorder shell;
    auto form = LoadForm1();
    const xtab::TabStrip& strip = StripOf(*form);
    // Handles are compared at the end by position in controls(). A control without a window
    // contributes a null handle, which must still be null afterwards.
    std::vector<HWND> windowsAtStart;
    for (const auto& control : form->controls()) windowsAtStart.push_back(control->window());

    // The start page comes last, so the test leaves it and returns to it. Its controls must then
    // be back at their home places after having been moved out of the strip.
    for (int tab : {0, 1, 3, VisitTab}) {
        SCOPED_TRACE(tab);
        ClickAt(*form, TabCentre(*form, tab));
        EXPECT_EQ(strip.activeTab(), tab);
        EXPECT_EQ(GetFocus(), strip.window());
        ExpectPageShown(*form, tab);
    }
    EXPECT_TRUE(shell.requests().empty()) << "a tab click runs nothing of the program's";
    // Nothing was created again: every control keeps its window.
    for (size_t i = 0; i < form->controls().size(); ++i) EXPECT_EQ(form->controls()[i]->window(), windowsAtStart[i]);
}

TEST(TabStripClicks, AControlOfAPageNotShownReceivesNoClick) {
    ShellRecorder shell;
    auto form = LoadForm1();
    const xtab::TabStrip& strip = StripOf(*form);
    int clicks = 0;
    for (int shown : {0, 1, 2, 3}) {
        ClickAt(*form, TabCentre(*form, shown));
        for (const PageControl& hidden : PageControls) {
            if (hidden.tab == shown) continue;
            // A point of its home place that no link of the shown page covers.
            const RECT home = HomeOf(hidden);
            // Looks for the first point, on a grid of 6 pixels that starts 2 pixels inside, where
            // a click would run something if the hidden control still received it. Controls of the
            // shown page that are no links don't count as cover, as a click on them runs nothing.
            std::optional<POINT> free;
            for (LONG y = home.top + 2; y < home.bottom && !free; y += 6) {
                for (LONG x = home.left + 2; x < home.right && !free; x += 6) {
                    bool covered = false;
                    for (const PageControl& c : PageControls) {
                        const RECT r = HomeOf(c);
                        covered = covered || (c.tab == shown && c.link && PtInRect(&r, POINT{x, y}));
                    }
                    if (!covered) free = POINT{x, y};
                }
            }
            // Some homes are wholly covered. With page 1 shown, Image6 spans 10680 to 15180 across
            // and 1080 to 3645 down, inside Picture6, which spans 10680 to 15255 and 1080 to 3735,
            // so no point is left to try.
            if (!free) continue;
            ClickAt(*form, InForm(*form, strip, *free));
            ++clicks;
        }
    }
    // Makes sure that the search above found at least one point; otherwise an empty list of
    // requests would prove nothing.
    EXPECT_GT(clicks, 0);
    EXPECT_TRUE(shell.requests().empty()) << shell.files().front();
}

TEST(TabStripClicks, SwitchingPagesNeverMovesShowsOrHidesImage2One) {
    ShellRecorder shell;
    auto form = LoadForm1();
    const toolkit::Control& image = *form->Find("Image2", 1);
    const RECT place = image.place();
    const bool visible = image.visible();
    // Taken before the first switch, so each later look is at the same spot, even if the image
    // were wrongly moved.
    const POINT centre = testing_support::ClientPointOf(image);

    // The steps build on each other. From page 2 the clicks go to 0, 1 and 3, Ctrl+Tab wraps to 0,
    // Ctrl+Shift+Tab wraps back to 3, and the last click returns to 2. So both ways of switching
    // and both wraps are covered.
    const std::vector<std::function<void()>> switches = {
        [&] { ClickAt(*form, TabCentre(*form, 0)); },   [&] { ClickAt(*form, TabCentre(*form, 1)); },
        [&] { ClickAt(*form, TabCentre(*form, 3)); },   [&] { PressKey(*form, VK_TAB, Ctrl); },
        [&] { PressKey(*form, VK_TAB, Ctrl | Shift); }, [&] { ClickAt(*form, TabCentre(*form, VisitTab)); },
    };
    for (size_t i = 0; i < switches.size(); ++i) {
        SCOPED_TRACE(i);
        switches[i]();
        EXPECT_TRUE(EqualRect(&image.place(), &place));
        EXPECT_EQ(image.visible(), visible);
        // Still covered: what lies over its centre is the strip or a control inside it.
        const HWND over = testing_support::WindowAt(*form, centre);
        // A page control with a window of its own may be the topmost window at that point, hence
        // the second half of the condition.
        EXPECT_TRUE(over == StripOf(*form).window() || IsChild(StripOf(*form).window(), over));
    }
}

TEST(TabStripKeys, CtrlTabCyclesThroughThePagesAndWraps) {
    struct Case {
        unsigned modifiers;
        std::vector<int> pages;
    };
    // Both lists begin after the start page, 2. Forwards that gives 3, then the wrap to 0, then 1
    // and 2; backwards 1, 0, then the wrap to 3, then 2. Each ends where it began after four
    // presses.
    const Case cases[] = {
        {Ctrl, {3, 0, 1, 2}},
        {Ctrl | Shift, {1, 0, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modifiers);
        // Each case gets a fresh form, so the second list doesn't depend on where the first one
        // ended.
        auto form = LoadForm1();
        for (int page : c.pages) {
            PressKey(*form, VK_TAB, c.modifiers);
            ASSERT_EQ(StripOf(*form).activeTab(), page);
            ExpectPageShown(*form, page);
        }
    }
}

TEST(TabStripKeys, CtrlTabFromAControlOfThePageMovesTheFocusToTheStrip) {
    auto form = LoadForm1();
    // The button belongs to page 2, which the key press hides. The focus can't stay on a hidden
    // control, so it must be on the strip afterwards.
    const HWND button = form->Find("Command1")->window();
    SetFocus(button);
    ASSERT_EQ(GetFocus(), button);
    PressKey(*form, VK_TAB, Ctrl);
    EXPECT_EQ(StripOf(*form).activeTab(), 3);
    EXPECT_EQ(GetFocus(), StripOf(*form).window());
}

TEST(TabStripKeys, ArrowsMoveBetweenTabsWhileTheStripHasTheFocusAndStopAtTheEnds) {
    struct Case {
        UINT key;
        std::vector<int> pages;
    };
    // Starting from page 2, the repeated last number is the point of each list: another Left on
    // page 0 or another Right on page 3 must change nothing, unlike Ctrl+Tab, which wraps.
    const Case cases[] = {
        {VK_LEFT, {1, 0, 0}},
        {VK_RIGHT, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto form = LoadForm1();
        const HWND strip = StripOf(*form).window();
        SetFocus(strip);
        for (int page : c.pages) {
            // The key is sent to the strip's own window, since arrows switch tabs when the strip
            // has the focus.
            PressKey(*form, c.key, testing_support::NoModifier, strip);
            EXPECT_EQ(StripOf(*form).activeTab(), page);
        }
        ExpectPageShown(*form, c.pages.back());
    }
}

TEST(TabStripKeys, TabReachesTheShownPageAndNeverStopsOnAHiddenOne) {
    ShellRecorder shell;
    auto form = LoadForm1();
    for (int shown : {0, 1, 2, 3}) {
        SCOPED_TRACE(shown);
        ClickAt(*form, TabCentre(*form, shown));
        std::set<HWND> reached;
        // No page lists more than six controls, so 24 presses leave ample room for the strip and
        // for stops elsewhere on the form. The hidden controls are checked after every press, not
        // just at the end.
        for (int press = 0; press < 24; ++press) {
            PressKey(*form, VK_TAB);
            const HWND focus = GetFocus();
            reached.insert(focus);
            for (const PageControl& c : PageControls)
                if (c.tab != shown) {
                    EXPECT_FALSE(form->Find(c.name, c.index)->Holds(focus)) << c.name;
                }
        }
        for (const PageControl& c : PageControls) {
            const toolkit::Control& control = *form->Find(c.name, c.index);
            // Decided by the kind in the control's layout entry. Labels, the images and the
            // browser are not required to be reached, but the check above still forbids stopping
            // on them while their page is hidden.
            const bool focusable =
                control.entry().kind == ControlKind::PictureBox || control.entry().kind == ControlKind::PushButton;
            if (c.tab == shown && focusable) {
                EXPECT_EQ(reached.count(control.window()), 1u) << c.name;
            }
        }
    }
}

// What an area shows apart from its back colour, cut to the smallest box around it.
struct Ink {
    // An area of nothing but the back colour leaves both sizes at 0 and no pixels, so two blank
    // areas compare equal. Where the ink lay is not kept, so a caption matches wherever it is
    // drawn.
    LONG width = 0;
    LONG height = 0;
    std::vector<COLORREF> pixels;  // row by row
    // The sizes take part in the comparison, so a block of 2 by 3 pixels differs from one of 3 by
    // 2 even if their pixel lists are the same.
    bool operator==(const Ink&) const = default;
};
using PixelAt = std::function<COLORREF(LONG x, LONG y)>;

RECT InkBox(const PixelAt& at, const RECT& area, COLORREF back) {
    // Starts inside out, with left at the area's right edge and so on, so that the first ink pixel
    // sets all four sides. If there is none, the box stays inside out, which IsRectEmpty reports
    // as empty.
    RECT box{area.right, area.bottom, area.left, area.top};
    for (LONG y = area.top; y < area.bottom; ++y)
        for (LONG x = area.left; x < area.right; ++x)
            if (at(x, y) != back) {
                // Right and bottom are exclusive, as in any RECT: a single ink pixel at (4, 5)
                // gives the box 4, 5, 5, 6, one pixel wide and high.
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
            }
    return box;
}

// Reads the area twice, first to find the box and then to copy the pixels in it. The back colour
// must be the exact one, or the whole area counts as ink.
Ink InkIn(const PixelAt& at, const RECT& area, COLORREF back) {
    const RECT box = InkBox(at, area, back);
    Ink ink;
    if (IsRectEmpty(&box)) return ink;
    ink.width = box.right - box.left;
    ink.height = box.bottom - box.top;
    for (LONG y = box.top; y < box.bottom; ++y)
        for (LONG x = box.left; x < box.right; ++x) ink.pixels.push_back(at(x, y));
    return ink;
}

// A caption as the test draws it itself, on one line in the tab's colours.
Ink CaptionInk(const std::wstring& caption, HFONT font, COLORREF back) {
    // Large enough for one line of the captions used here; a longer caption would be cut off and
    // no longer match the screen.
    testing_support::Surface surface(400, 40);
    RECT all{0, 0, surface.width(), surface.height()};
    SetBkColor(surface.dc(), back);
    // With ETO_OPAQUE and no characters this fills the whole surface with the back colour. Text
    // smoothing may blend with what lies beneath, so the caption has to be drawn on the same
    // colour as in the tab.
    ExtTextOutW(surface.dc(), 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
    toolkit::DcSelection selectFont(surface.dc(), font);
    SetBkMode(surface.dc(), TRANSPARENT);
    SetTextColor(surface.dc(), GetSysColor(COLOR_BTNTEXT));
    RECT text{4, 4, all.right - 4, all.bottom - 4};
    // DT_NOPREFIX draws an ampersand as it is instead of underlining the next letter. The position
    // inside the surface doesn't matter, because InkIn trims the margins.
    DrawTextW(surface.dc(), caption.c_str(), -1, &text, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    return InkIn([&](LONG x, LONG y) { return surface.at(x, y); }, all, back);
}

// One tab of XTab1 as the screen shows it, inside its edges.
struct TabOnScreen {
    // Takes points in the strip's client coordinates, like the rectangle below, and maps them to
    // the form itself.
    PixelAt at;
    RECT inside;
    COLORREF back;
};

TabOnScreen ShownTab(const toolkit::Form& form, const ClientCapture& capture, int tab) {
    const xtab::TabStrip& strip = StripOf(form);
    const RECT r = strip.TabRect(tab);
    // The raised active tab reaches 2 pixels into its neighbours and stands 2 pixels higher.
    const RECT inside{r.left + 3, r.top + 2, r.right - 3, r.bottom};
    const COLORREF back = tab == strip.activeTab() ? White : GetSysColor(COLOR_BTNFACE);
    // The function refers to the form, the capture and the strip, so the result may not outlive
    // them. It reads the captured picture, so anything painted after the capture doesn't show in
    // it.
    return {[&form, &capture, &strip](LONG x, LONG y) {
                const POINT at = InForm(form, strip, POINT{x, y});
                return capture.at(at.x, at.y);
            },
            inside, back};
}

// The two specifications differ in weight alone, so a mismatch between a caption and one of them
// comes down to bold or regular.
constexpr toolkit::FontSpec BoldTabFont{L"MS Sans Serif", 825, 700};
constexpr toolkit::FontSpec RegularTabFont{L"MS Sans Serif", 825, 400};

// The caption of a tab in the font it should have: bold while it is the active one.
Ink ExpectedCaption(toolkit::Form& form, int tab, bool bold) {
    // The back colour follows the strip's active tab, while the weight is the caller's choice.
    // That lets a test ask for the wrong weight on the right background and check that it does not
    // match.
    const xtab::TabStrip& strip = StripOf(form);
    const COLORREF back = tab == strip.activeTab() ? White : GetSysColor(COLOR_BTNFACE);
    return CaptionInk(strip.model().tab(tab).caption, form.FontFor(bold ? &BoldTabFont : &RegularTabFont), back);
}

TEST(TabStripLook, TheActiveCaptionIsInTheBoldStoredFontAndTheOthersInTheRegularOne) {
    auto form = LoadForm1();
    for (int active : {VisitTab, 0}) {
        SCOPED_TRACE(active);
        testing_support::ShowPage(*form, active);
        SetFocus(form->window());  // no focus mark
        // Lets pending repaints happen before the capture, which would otherwise show the tabs as
        // they were.
        testing_support::PumpMessages(form.get());
        ClientCapture capture(*form);
        for (int tab = 0; tab < 4; ++tab) {
            SCOPED_TRACE(tab);
            const TabOnScreen shown = ShownTab(*form, capture, tab);
            const Ink ink = InkIn(shown.at, shown.inside, shown.back);
            EXPECT_EQ(ink, ExpectedCaption(*form, tab, tab == active));
            // Guards the comparison itself: if both weights came out as the same glyphs, the line
            // above would pass without proving anything about the font.
            EXPECT_NE(ink, ExpectedCaption(*form, tab, tab != active));
        }
    }
}

TEST(TabStripLook, TheFocusMarkIsOnTheActiveTabExactlyWhileTheStripHasTheFocus) {
    struct Step {
        const char* what;
        std::function<void(toolkit::Form&)> act;
        int active;
        bool marked;
    };
    // The steps run in order on a single form, each from the state the one before left: page 2
    // with the button focused, then the strip, then Left to page 1, then Tab off the strip into
    // that page, and finally a click that moves both page and focus to tab 3.
    const Step steps[] = {
        {"the button focused", [](toolkit::Form& f) { f.Find("Command1")->TakeFocus(); }, VisitTab, false},
        {"the strip focused", [](toolkit::Form& f) { f.Find("XTab1")->TakeFocus(); }, VisitTab, true},
        {"Left to the tab before", [](toolkit::Form& f) { PressKey(f, VK_LEFT); }, 1, true},
        {"Tab to the page's first box", [](toolkit::Form& f) { PressKey(f, VK_TAB); }, 1, false},
        {"a click on the last tab", [](toolkit::Form& f) { ClickAt(f, TabCentre(f, 3)); }, 3, true},
    };
    auto form = LoadForm1();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(*form);
        testing_support::PumpMessages(form.get());
        ASSERT_EQ(StripOf(*form).activeTab(), step.active);
        // Checks the step's own premise. If the focus weren't where the step expects it, a missing
        // or extra mark would say nothing about the drawing.
        ASSERT_EQ(GetFocus() == StripOf(*form).window(), step.marked);
        ClientCapture capture(*form);
        for (int tab = 0; tab < 4; ++tab) {
            SCOPED_TRACE(tab);
            const TabOnScreen shown = ShownTab(*form, capture, tab);
            const Ink caption = ExpectedCaption(*form, tab, tab == step.active);
            if (!(step.marked && tab == step.active)) {
                EXPECT_EQ(InkIn(shown.at, shown.inside, shown.back), caption) << "no mark";
                continue;
            }
            // A frame of dots around the caption: every other pixel of each side, and the caption inside.
            const RECT frame = InkBox(shown.at, shown.inside, shown.back);
            auto ink = [&](LONG x, LONG y) { return shown.at(x, y) != shown.back; };
            // An empty box must fail here, since the loops below would not run and would leave the
            // result true.
            bool dotted = !IsRectEmpty(&frame);
            // Each pair of neighbours along a side must differ, which holds just for a strict on,
            // off, on pattern. A solid line or a gap of two pixels makes one pair equal and fails.
            for (LONG x = frame.left; x + 1 < frame.right; ++x)
                dotted = dotted && ink(x, frame.top) != ink(x + 1, frame.top) &&
                         ink(x, frame.bottom - 1) != ink(x + 1, frame.bottom - 1);
            for (LONG y = frame.top; y + 1 < frame.bottom; ++y)
                dotted = dotted && ink(frame.left, y) != ink(frame.left, y + 1) &&
                         ink(frame.right - 1, y) != ink(frame.right - 1, y + 1);
            EXPECT_TRUE(dotted) << "a dotted frame";
            RECT within = frame;
            // Takes off the one-pixel frame. What remains must equal the caption exactly, so a
            // frame that touches the text or hides part of it fails as well.
            InflateRect(&within, -1, -1);
            EXPECT_EQ(InkIn(shown.at, within, shown.back), caption) << "the caption inside the frame";
        }
    }
}

// A window of its own around a strip of three tabs: a label, an array member, a label.
class StripFixture {
public:
    // The start tab is used twice: as the bag's stored active tab and, in Load, to decide which
    // control is stored at home. The two must agree, as they would in a real form. Tabs count from
    // 0, the controls listed for a tab from 1, and an array member is written as its name followed
    // by its index, so Button(0) is Button0.
    explicit StripFixture(int activeTab = 0) : activeTab_(activeTab) {
        bag = {
            {"tabcount", std::int16_t{3}},
            {"tabcaption(0)", L"One"},
            {"tabcontctrlcnt(0)", std::int32_t{1}},
            {"tab(0)contctrlcap(1)", L"LabelA"},
            {"tabcaption(1)", L"Two"},
            {"tabcontctrlcnt(1)", std::int32_t{1}},
            {"tab(1)contctrlcap(1)", L"Button0"},
            {"tabcaption(2)", L"Three"},
            {"tabcontctrlcnt(2)", std::int32_t{1}},
            {"tab(2)contctrlcap(1)", L"LabelC"},
            {"activetab", static_cast<std::int16_t>(activeTab)},
        };
    }

    // Home places (twips), one per tab; stored 75000 to the left but on the start tab.
    static constexpr RECT Homes[3] = {{300, 600, 1800, 900}, {300, 1200, 1800, 1600}, {2400, 600, 3900, 900}};

    // Builds the tables anew from the bag, so changes to the bag must come first. They are members
    // because module_ points to layout_; the fixture should live longer than the form it loads. A
    // bag that is refused comes out as a toolkit::Error.
    std::unique_ptr<toolkit::Form> Load() {
        // With start tab 0, LabelA is stored at 300, Button at 300 - 75000 = -74700 and LabelC at
        // 2400 - 75000 = -72600, so the strip has to bring the last two back when their tabs are
        // chosen.
        auto stored = [&](int tab) { return Homes[tab].left - (tab == activeTab_ ? 0 : 75000); };
        auto height = [](int tab) { return static_cast<int>(Homes[tab].bottom - Homes[tab].top); };
        auto width = [](int tab) { return static_cast<int>(Homes[tab].right - Homes[tab].left); };
        controls_ = {
            {.name = "Strip",
             .kind = ControlKind::TabStrip,
             .left = 150,
             .top = 150,
             .width = 6000,
             .height = 3000,
             .tabIndex = 0,
             .progId = "prjXTab.XTab",
             .properties = bag},
            {.name = "LabelA",
             .kind = ControlKind::Label,
             .container = "Strip",
             .left = stored(0),
             .top = Homes[0].top,
             .width = width(0),
             .height = height(0),
             .tabIndex = 1,
             .text = "A"},
            {.name = "Button",
             .kind = ControlKind::PushButton,
             .arrayIndex = 0,
             .container = "Strip",
             .left = stored(1),
             .top = Homes[1].top,
             .width = width(1),
             .height = height(1),
             .tabIndex = 2,
             .text = "B"},
            {.name = "LabelC",
             .kind = ControlKind::Label,
             .container = "Strip",
             .left = stored(2),
             .top = Homes[2].top,
             .width = width(2),
             .height = height(2),
             .tabIndex = 3,
             .text = "C"},
        };
        layout_ = {.caption = "Strip fixture",
                   .clientWidth = 6300,
                   .clientHeight = 3300,
                   .backColour = 0x00FFFFFF,
                   .icon = nullptr,
                   .controls = controls_};
        // Without bindings no control runs a procedure, so clicks in this window have no effect
        // beyond the toolkit's own.
        module_ = {.name = "StripFixture", .layout = &layout_, .bindings = {}};
        return toolkit::Form::Load(module_, Classes);
    }

    std::vector<Property> bag;

    // Replaces the value of a key that is already there and appends a new one otherwise, so a key
    // stays unique in the bag. The comparison is exact, so keys must be written in lower case like
    // those of the constructor.
    void Set(std::string_view key, toolkit::PropertyValue value) {
        for (Property& p : bag)
            if (p.key == key) {
                p.value = value;
                return;
            }
        bag.push_back({key, value});
    }

private:
    // Ties the progId of the Strip entry to the function that creates the strip; the two strings
    // have to match.
    static constexpr toolkit::ControlClass Classes[] = {{"prjXTab.XTab", xtab::CreateTabStrip}};
    int activeTab_;
    std::vector<ControlEntry> controls_;
    toolkit::FormLayout layout_{};
    toolkit::FormModule module_{};
};

TEST(TabStripBag, TheStoredActiveTabIsShownFirst) {
    const char* names[] = {"LabelA", "Button", "LabelC"};
    const int indexes[] = {-1, 0, -1};
    for (int active : {0, 1, 2}) {
        SCOPED_TRACE(active);
        StripFixture fixture(active);
        auto form = fixture.Load();
        EXPECT_EQ(StripOf(*form, "Strip").activeTab(), active);
        for (int tab = 0; tab < 3; ++tab) {
            const toolkit::Control& control = *form->Find(names[tab], indexes[tab]);
            const RECT& h = StripFixture::Homes[tab];
            const RECT home = toolkit::TwipsToPixels(h.left, h.top, h.right - h.left, h.bottom - h.top);
            EXPECT_EQ(control.visible(), tab == active) << names[tab];
            // The place is checked for the start page alone at this stage; the other controls are
            // still away from home and are checked once their tabs have been clicked.
            if (tab == active) {
                EXPECT_TRUE(EqualRect(&control.place(), &home)) << names[tab];
            }
        }
        // Every other page comes to the same home place, whichever page was stored at home.
        form->Show();
        for (int tab = 0; tab < 3; ++tab) {
            if (tab == active) continue;
            ClickAt(*form, TabCentre(*form, tab, "Strip"));
            const toolkit::Control& control = *form->Find(names[tab], indexes[tab]);
            const RECT& h = StripFixture::Homes[tab];
            const RECT home = toolkit::TwipsToPixels(h.left, h.top, h.right - h.left, h.bottom - h.top);
            EXPECT_TRUE(control.visible()) << names[tab];
            EXPECT_TRUE(EqualRect(&control.place(), &home)) << names[tab];
        }
    }
}

TEST(TabStripBag, ABagThatCantBeShownFailsToLoadWithAClearError) {
    struct Case {
        const char* what;
        std::function<void(StripFixture&)> change;
        std::wstring expected;  // the key and the value, as the error names them
    };
    // Each case spoils one entry of a bag that loads otherwise. Strings are expected in quotes and
    // integers without. A count that is too high is named itself, but with one that is too low the
    // error names the first entry left over: count 0 for tab 2 leaves tab(2)contctrlcap(1).
    const Case cases[] = {
        {"a control that doesn't exist", [](StripFixture& f) { f.Set("tab(2)contctrlcap(1)", L"LabelZ"); },
         L"tab(2)contctrlcap(1) = \"LabelZ\""},
        {"an array member without its index", [](StripFixture& f) { f.Set("tab(1)contctrlcap(1)", L"Button"); },
         L"tab(1)contctrlcap(1) = \"Button\""},
        {"a control on two pages", [](StripFixture& f) { f.Set("tab(2)contctrlcap(1)", L"LabelA"); },
         L"tab(2)contctrlcap(1) = \"LabelA\""},
        {"a count above its list", [](StripFixture& f) { f.Set("tabcontctrlcnt(0)", std::int32_t{2}); },
         L"tabcontctrlcnt(0) = 2"},
        {"a count below its list", [](StripFixture& f) { f.Set("tabcontctrlcnt(2)", std::int32_t{0}); },
         L"tab(2)contctrlcap(1) = \"LabelC\""},
        {"a caption that is no string", [](StripFixture& f) { f.Set("tabcaption(1)", std::int32_t{5}); },
         L"tabcaption(1) = 5"},
        {"a count that is no integer", [](StripFixture& f) { f.Set("tabcontctrlcnt(1)", L"one"); },
         L"tabcontctrlcnt(1) = \"one\""},
        {"an active tab beyond the tabs", [](StripFixture& f) { f.Set("activetab", std::int16_t{3}); },
         L"activetab = 3"},
        {"a tab beyond the count", [](StripFixture& f) { f.Set("tabcaption(3)", L"Four"); },
         L"tabcaption(3) = \"Four\""},
        {"a colour that is no colour", [](StripFixture& f) { f.Set("tabstripbackcolor", L"grey"); },
         L"tabstripbackcolor = \"grey\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StripFixture fixture;
        c.change(fixture);
        // Keeps a copy of the error past the catch block. If Load doesn't throw, it stays empty
        // and the assertion below fails; an exception of another type isn't caught here and fails
        // the test too.
        std::optional<toolkit::Error> error;
        try {
            fixture.Load();
        } catch (const toolkit::Error& e) {
            error = e;
        }
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->number(), xtab::InvalidPropertyValue);
        // Looks for the key and value anywhere in the description, so the wording around them is
        // free to change.
        EXPECT_NE(error->description().find(c.expected), std::wstring::npos) << error->description();
    }
}

TEST(TabStripBag, ADisabledTabCantBeChosenAndShowsItsStoredColours) {
    StripFixture fixture;
    fixture.Set("tabenabled(1)", std::int16_t{0});
    fixture.Set("activetabbackendcolor", std::int32_t{0x00C0FFFF});
    fixture.Set("tabstripbackcolor", std::int32_t{0x00FFC0C0});
    fixture.Set("disabledtabbackcolor", std::int32_t{0x0080FF80});
    fixture.Set("disabledtabforecolor", std::int32_t{0x000000C0});
    // Stored colours hold blue in the high byte and red in the low one, the reverse of RGB's
    // arguments: 0x00C0FFFF is red FF, green FF, blue C0, and 0x000000C0 is a pure dark red.
    const COLORREF active = RGB(0xFF, 0xFF, 0xC0), strip = RGB(0xC0, 0xC0, 0xFF);
    const COLORREF disabledBack = RGB(0x80, 0xFF, 0x80), disabledFore = RGB(0xC0, 0x00, 0x00);
    auto form = fixture.Load();
    form->Show();
    testing_support::PumpMessages(form.get());
    const xtab::TabStrip& tabs = StripOf(*form, "Strip");

    // Tab 1 is disabled, so the click leaves page 0 shown. Right then jumps over it from 0 to 2,
    // and Ctrl+Shift+Tab jumps over it again from 2 to 0, which is also the state the colours
    // below are read in.
    ClickAt(*form, TabCentre(*form, 1, "Strip"));
    EXPECT_EQ(tabs.activeTab(), 0);
    PressKey(*form, VK_RIGHT, testing_support::NoModifier, tabs.window());
    EXPECT_EQ(tabs.activeTab(), 2);
    PressKey(*form, VK_TAB, Ctrl | Shift);
    EXPECT_EQ(tabs.activeTab(), 0);
    // Moves the focus off the strip so that no focus mark is drawn over the colours to be probed.
    SetFocus(form->window());
    testing_support::PumpMessages(form.get());

    ClientCapture capture(*form);
    auto at = [&](POINT p) {
        const POINT f = InForm(*form, tabs, p);
        return capture.at(f.x, f.y);
    };
    const RECT one = tabs.TabRect(0), two = tabs.TabRect(1), three = tabs.TabRect(2);
    const RECT label = StripOf(*form, "Strip").children()[0]->place();
    // The points keep a few pixels away from edges and captions so that each lands on plain
    // background. The one at height 0 lies above the inactive tab, which starts lower than the
    // active one, and so shows the strip itself.
    const struct {
        const char* where;
        POINT point;
        COLORREF colour;
    } probes[] = {
        {"active tab", {one.left + 6, one.bottom - 3}, active},
        {"where the active tab meets its page", {one.left + 6, one.bottom + 1}, active},
        {"the page", {(one.left + three.right) / 2, tabs.place().bottom - tabs.place().top - 8}, active},
        {"a label on the page", {label.right - 2, label.bottom - 2}, active},
        {"the strip behind a tab", {three.left + 6, 0}, strip},
        {"disabled tab", {two.left + 6, two.bottom - 3}, disabledBack},
        {"inactive tab", {three.left + 6, three.bottom - 3}, GetSysColor(COLOR_BTNFACE)},
    };
    for (const auto& probe : probes) EXPECT_EQ(at(probe.point), probe.colour) << probe.where;
    // The counterpart of the probe just below the active tab: there the page's edge is open and
    // the tab runs into the page, while under an inactive tab the edge must be drawn.
    EXPECT_NE(at(POINT{three.left + 6, three.bottom}), active) << "the page's edge under an inactive tab";

    bool foreShown = false;
    // One pixel of the exact colour is enough, as the rest of the caption may be blended at its
    // borders. The flag ends both loops at the first hit.
    for (LONG y = two.top; y < two.bottom && !foreShown; ++y)
        for (LONG x = two.left; x < two.right && !foreShown; ++x) foreShown = at(POINT{x, y}) == disabledFore;
    EXPECT_TRUE(foreShown) << "the disabled tab's caption";
}

}  // namespace
