// The Visit page, shown at start: five texts and the button that opens the home page; and the
// notice line under the strip, drawn as those texts are.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "Form1.h"
#include "LabelControl.h"
#include "ShellRecorder.h"
#include "Surface.h"
#include "WindowDriver.h"

namespace {

using testing_support::ClickAt;
using testing_support::ClientCapture;
using testing_support::ClientPointOf;
using testing_support::LoadForm1;
using testing_support::OpenRequest;
using testing_support::PressKey;
using testing_support::ShellRecorder;

// Drives the real form and checks it from three sides: the text its controls hold, the pixels it
// shows, and the requests that clicks and keys send to the shell. For the look, a capture of the
// client area is compared pixel by pixel with the same text drawn afresh off screen, often beside
// a deliberately wrong drawing that must differ. Tests that expect requests, or none, set up the
// recorder before the form, so it is in place while the form loads and is destroyed after it.
constexpr char Home[] = "http://www.tarnwell.example";

TEST(VisitPageTexts, AreTheStoredCodePage1252Bytes) {
    auto form = LoadForm1(false);
    struct Text {
        const char* control;
        const char* bytes;
    };
    const Text texts[] = {
        {"Label2",
         "tarnwell.example provide you with honest online sports betting reviews, accurate betting tips, "
         "free live scores, daily sports betting news and plenty more."},
        {"Label3",
         "- Get your free betting tips, choose the finest company that will perfectly suite your betting "
         "sessions and go on with the game."},
        {"Label4",
         "- Learn how, when and where will take place the next biggest event on your favorite sport and "
         "start making your plans!"},
        {"Label5",
         "- British & Irish bookmakers developed almost the best technology with excellent techniques to "
         "enjoy customers and promote customer loyalty. Learn how to deposit, play, win and withdraw & "
         "don\x92t forget your starting bonus!"},
        {"Label6", "- Mobile betting is suppose to increase the positive results in your live betting games."},
        {"Command1", "Visit www.tarnwell.example"},
    };
    // Compares the bytes as stored, before any conversion to wide text, so the apostrophe in
    // Label5 has to be the single byte 0x92.
    for (const Text& text : texts) EXPECT_STREQ(form->Find(text.control)->entry().text, text.bytes) << text.control;
    const auto& label5 = static_cast<const toolkit::LabelControl&>(*form->Find("Label5"));
    // Code page 1252 maps byte 0x92 to U+2019. A conversion that merely widened the byte would
    // leave U+0092 and fail here.
    EXPECT_NE(label5.text().find(L"don\x2019t"), std::wstring::npos) << "the right single quotation mark";
    // The caption has 26 characters, well within the buffer; GetWindowTextW would silently cut a
    // text that did not fit.
    wchar_t caption[64] = L"";
    GetWindowTextW(form->Find("Command1")->window(), caption, 64);
    EXPECT_STREQ(caption, L"Visit www.tarnwell.example");
}

// A label's text drawn off screen as it should look, to compare with what the window shows.
std::vector<COLORREF> Render(const toolkit::LabelControl& label, std::wstring_view text, HFONT font, UINT flags,
                             SIZE size) {
    testing_support::Surface surface(size.cx, size.cy);
    // The text is laid out in the label's whole place even when the surface is shorter, so lines
    // break where they do in the label and only the rows compared are cut.
    RECT area{0, 0, label.place().right - label.place().left, label.place().bottom - label.place().top};
    FillRect(surface.dc(), &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    toolkit::DcSelection selectFont(surface.dc(), font);
    SetBkMode(surface.dc(), TRANSPARENT);
    SetTextColor(surface.dc(), GetSysColor(COLOR_BTNTEXT));
    // The length is passed because a string_view need not end in NUL.
    DrawTextW(surface.dc(), text.data(), static_cast<int>(text.size()), &area, flags);
    // Collected row by row from the top, in the same order as Shown, so equal vectors mean equal
    // pixels at equal places.
    std::vector<COLORREF> pixels;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) pixels.push_back(surface.at(x, y));
    return pixels;
}

// The origin is in client coordinates; adding it to x and y turns places within the label into
// places in the capture.
std::vector<COLORREF> Shown(const ClientCapture& capture, POINT origin, SIZE size) {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) pixels.push_back(capture.at(origin.x + x, origin.y + y));
    return pixels;
}

TEST(VisitPageLook, Label5DrawsEachAmpersandAsWrittenOnWhite) {
    auto form = LoadForm1();
    ClientCapture capture(*form);
    const auto& label = static_cast<const toolkit::LabelControl&>(*form->Find("Label5"));
    const POINT origin = ClientPointOf(label, 0, 0);
    const SIZE size{label.place().right - label.place().left, 36};  // above Label6, which lies over its foot
    const auto shown = Shown(capture, origin, size);
    const UINT wrap = DT_LEFT | DT_TOP | DT_WORDBREAK;
    EXPECT_EQ(shown, Render(label, label.text(), form->DefaultFont(), wrap | DT_NOPREFIX, size));
    // Without DT_NOPREFIX an ampersand is swallowed and marks the next character as an access key.
    // This drawing must differ, which proves that the comparison above can tell the two apart.
    EXPECT_NE(shown, Render(label, label.text(), form->DefaultFont(), wrap, size))
        << "an ampersand taken as an access key";
}

TEST(VisitPageLook, Label2IsDrawnInItsOwnBoldFont) {
    auto form = LoadForm1();
    ClientCapture capture(*form);
    const auto& label = static_cast<const toolkit::LabelControl&>(*form->Find("Label2"));
    const SIZE size{label.place().right - label.place().left, label.place().bottom - label.place().top};
    const auto shown = Shown(capture, ClientPointOf(label, 0, 0), size);
    const UINT flags = DT_LEFT | DT_TOP | DT_WORDBREAK;
    EXPECT_EQ(shown, Render(label, label.text(), form->FontFor(label.entry().font), flags, size));
    // The default font must give other pixels, or the match above would say nothing about which
    // font was used.
    EXPECT_NE(shown, Render(label, label.text(), form->DefaultFont(), flags, size));

    LOGFONTW font{};
    GetObjectW(form->FontFor(label.entry().font), sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif");
    EXPECT_EQ(font.lfWeight, 700);
    // 9.75 points * 96 / 72 is 13 pixels; the minus sign asks for the height of the characters
    // rather than of the whole cell.
    EXPECT_EQ(font.lfHeight, -13) << "9.75 points at 96 dots per inch";
}

TEST(NoticeLine, DrawsTheCopyrightSignAsOneGlyphOnOneLineWithinItsPlace) {
    auto form = LoadForm1();
    ClientCapture capture(*form);
    const auto& label = static_cast<const toolkit::LabelControl&>(*form->Find("Label1"));
    EXPECT_STREQ(label.entry().text, "Copyright \xA9 Tarnwell Software") << "the sign as one byte of code page 1252";
    const std::wstring notice = L"Copyright \u00A9 Tarnwell Software";
    EXPECT_EQ(label.text(), notice);

    const RECT& place = label.place();
    const SIZE size{place.right - place.left, place.bottom - place.top};
    // Static, so the address handed to FontFor stays valid for the rest of the run.
    static constexpr toolkit::FontSpec Regular{L"MS Sans Serif", 825, 400};
    HFONT font = form->FontFor(&Regular);
    const UINT oneLine = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX;
    const auto shown = Shown(capture, ClientPointOf(label, 0, 0), size);
    EXPECT_EQ(shown, Render(label, notice, font, oneLine, size));
    // The sign is C2 A9 in UTF-8, and reading those bytes one by one would put an extra character
    // before it. That drawing has to look different.
    EXPECT_NE(shown, Render(label, L"Copyright \u00C2\u00A9 Tarnwell Software", font, oneLine, size))
        << "the sign's UTF-8 bytes read as two characters";

    RECT extent{0, 0, 0, 0};
    {
        testing_support::Surface measure(1, 1);
        toolkit::DcSelection selectFont(measure.dc(), font);
        // DT_CALCRECT draws nothing and instead grows the rectangle to fit the text, so a surface
        // of one pixel is enough to measure on.
        DrawTextW(measure.dc(), notice.c_str(), -1, &extent, oneLine | DT_CALCRECT);
    }
    EXPECT_LE(extent.right, size.cx);
    EXPECT_LE(extent.bottom, size.cy);
    // Nothing of it around its place: the form's white on every side.
    std::vector<POINT> drawnOutside;
    const POINT origin = ClientPointOf(label, 0, 0);
    // Walks the place and a border six pixels wide around it; the signed type lets the offsets
    // start below zero.
    for (LONG y = -6; y < size.cy + 6; ++y)
        for (LONG x = -6; x < size.cx + 6; ++x) {
            const bool inside = x >= 0 && y >= 0 && x < size.cx && y < size.cy;
            if (!inside && capture.at(origin.x + x, origin.y + y) != RGB(255, 255, 255)) drawnOutside.push_back({x, y});
        }
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(drawnOutside.empty()) << "first at " << drawnOutside.front().x << "," << drawnOutside.front().y;
}

TEST(VisitButton, AClickAnywhereOnItOpensTheHomePage) {
    ShellRecorder shell;
    auto form = LoadForm1();
    const toolkit::Control& button = *form->Find("Command1");
    // Its middle lies over Image2(1), which the tab strip covers.
    ClickAt(*form, ClientPointOf(button));
    ClickAt(*form, ClientPointOf(button, 3, 3));
    ClickAt(*form, ClientPointOf(button, 690, 84));
    // Fatal, so the loop below cannot pass by running over too few requests.
    ASSERT_EQ(shell.requests().size(), 3u);
    // Compares the whole request, not just the address as the keyboard test does with files().
    for (const auto& request : shell.requests()) EXPECT_EQ(request, OpenRequest(Home));
}

TEST(VisitButton, SpaceOrEnterPressesItWhileItHasTheFocus) {
    ShellRecorder shell;
    auto form = LoadForm1();
    HWND button = form->Find("Command1")->window();
    form->Find("Command1")->TakeFocus();
    // Without the focus the key presses would not test the button, so the test stops here if it
    // was not taken.
    ASSERT_EQ(GetFocus(), button);
    PressKey(*form, VK_SPACE);
    EXPECT_EQ(shell.files(), (std::vector<std::string>{Home}));
    PressKey(*form, VK_RETURN);
    // The recorder keeps adding to its list: one address after Space, two after Enter, so each key
    // opens the page exactly once.
    EXPECT_EQ(shell.files(), (std::vector<std::string>{Home, Home}));
}

TEST(VisitButton, EnterOrEscapeWithTheFocusElsewhereDoNotPressIt) {
    ShellRecorder shell;
    auto form = LoadForm1();
    form->Find("XTab1")->TakeFocus();
    PressKey(*form, VK_RETURN);
    PressKey(*form, VK_ESCAPE);
    // The same key once more, this time with the form's own window named as the target rather than
    // left to the default.
    PressKey(*form, VK_RETURN, testing_support::NoModifier, form->window());
    EXPECT_TRUE(shell.requests().empty());
}

TEST(VisitButton, TakesTheFocusAtItsPlaceInTheTabOrder) {
    auto form = LoadForm1();
    form->Find("XTab1")->TakeFocus();
    PressKey(*form, VK_TAB);  // Label2 (3) never takes it: Command1 (4) does
    EXPECT_EQ(GetFocus(), form->Find("Command1")->window());
}

TEST(VisitPageLabels, AClickOnALabelRunsNothing) {
    ShellRecorder shell;
    auto form = LoadForm1();
    for (const char* label : {"Label2", "Label3", "Label4", "Label5", "Label6"})
        ClickAt(*form, ClientPointOf(*form->Find(label), 5, 5));
    // Checked once after all five clicks, so a request from any of the labels fails the test.
    EXPECT_TRUE(shell.requests().empty());
}

}  // namespace
