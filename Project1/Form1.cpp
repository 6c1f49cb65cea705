// Form1's event procedures and the table that binds them to its controls.
#include "Form1.h"

#include "Automation.h"
#include "OpenSitePage.h"
#include "Site.h"

namespace {

// The accessor of the browser on the Free Live Scores page: a new reference each call.
toolkit::ComPtr<IDispatch> WebBrowser2(toolkit::Form& me) { return toolkit::GetControl(me, "WebBrowser2"); }

// Dispatch ids that IWebBrowser2 fixes for its Silent property and its Navigate method. Passing
// them straight to Invoke saves a lookup of the names.
constexpr DISPID DispidSilent = 551;
constexpr DISPID DispidNavigate = 104;

}  // namespace

// Prepares the Free Live Scores browser in two steps: silence it, then send it to the site's
// /soft/ page. WebBrowser2's saved state holds no start page, so this is where it gets its first
// address. GetControl raises when the control has no automation object, and a raised error leaves
// the later steps undone.
long Form_Load(toolkit::Form& me) {
    toolkit::FormReference holdWindow(me);
    toolkit::ComPtr<IDispatch> browser;

    // Silent is set before the navigation so that it already holds while the first page loads;
    // otherwise that page's script errors could put up dialogs.
    browser = WebBrowser2(me);
    VARIANT silent;
    VariantInit(&silent);
    V_VT(&silent) = VT_BOOL;
    // Automation's true is VARIANT_TRUE, -1 with all bits set; a C++ true would be stored as 1.
    V_BOOL(&silent) = VARIANT_TRUE;
    toolkit::SetProperty(browser.get(), DispidSilent, silent);
    browser.reset();

    browser = WebBrowser2(me);
    constexpr wchar_t SoftPage[] = TARNWELL_SITE_PAGE("/soft/");
    toolkit::UniqueBstr address(SoftPage);
    VARIANT argument;
    VariantInit(&argument);
    V_VT(&argument) = VT_BSTR;
    // The VARIANT only borrows the string: address stays its owner and frees it at the end of the
    // function. Clearing the VARIANT as well would free it twice.
    V_BSTR(&argument) = address.get();
    // Navigate's other parameters are optional, so a span of one argument is enough. The call
    // starts the load and doesn't wait for the page to arrive.
    toolkit::CallMethod(browser.get(), DispidNavigate, {&argument, 1});
    browser.reset();
    return 0;
}

// The banner and the button share the home page, which is passed as the bare base address without
// a trailing slash.
long Image8_Click(toolkit::Form& me) { return OpenSitePage(me, SiteBaseAddress); }
long Command1_Click(toolkit::Form& me) { return OpenSitePage(me, SiteBaseAddress); }

// The link procedures differ only in the path. Each path must fit the picture that the control's
// entry in Form1Layout.cpp shows, since nothing checks the pairing.
long Image1_Click(toolkit::Form& me) {
    constexpr wchar_t Address[] = TARNWELL_SITE_PAGE("/fishing-bets/");
    return OpenSitePage(me, Address);
}
long Image2_Click(toolkit::Form& me, int /*Index: both members open the same page*/) {
    constexpr wchar_t Address[] = TARNWELL_SITE_PAGE("/greyhound-racing/");
    return OpenSitePage(me, Address);
}
long Image3_Click(toolkit::Form& me) {
    constexpr wchar_t Address[] = TARNWELL_SITE_PAGE("/gymnastics/");
    return OpenSitePage(me, Address);
}
long Image4_Click(toolkit::Form& me) {
    constexpr wchar_t Address[] = TARNWELL_SITE_PAGE("/how-we-bet-triathlon/");
    return OpenSitePage(me, Address);
}
long Image6_Click(toolkit::Form& me) {
    constexpr wchar_t Address[] = TARNWELL_SITE_PAGE("/learn-to-bet-croquet/");
    return OpenSitePage(me, Address);
}
long Image7_Click(toolkit::Form& me) {
    constexpr wchar_t Address[] = TARNWELL_SITE_PAGE("/your-betting-tips/");
    return OpenSitePage(me, Address);
}
long Picture3_Click(toolkit::Form& me) {
    constexpr wchar_t Address[] = TARNWELL_SITE_PAGE("/bet365/");
    return OpenSitePage(me, Address);
}
long Picture4_Click(toolkit::Form& me) {
    constexpr wchar_t Address[] = TARNWELL_SITE_PAGE("/totesport/");
    return OpenSitePage(me, Address);
}
long Picture5_Click(toolkit::Form& me) {
    constexpr wchar_t Address[] = TARNWELL_SITE_PAGE("/ladbrokes/");
    return OpenSitePage(me, Address);
}
long Picture6_Click(toolkit::Form& me) {
    constexpr wchar_t Address[] = TARNWELL_SITE_PAGE("/paddy-power/");
    return OpenSitePage(me, Address);
}
long Picture7_Click(toolkit::Form& me) {
    constexpr wchar_t Address[] = TARNWELL_SITE_PAGE("/william-hill/");
    return OpenSitePage(me, Address);
}
long Picture8_Click(toolkit::Form& me) {
    constexpr wchar_t Address[] = TARNWELL_SITE_PAGE("/10bet/");
    return OpenSitePage(me, Address);
}

namespace {

using toolkit::Event;
using toolkit::Form;

// The program's only procedures; every other event of every control runs nothing.
const toolkit::Binding Form1Bindings[] = {
    {"Command1", Event::Click, [](Form& me, int) { return Command1_Click(me); }},
    {"Form", Event::Load, [](Form& me, int) { return Form_Load(me); }},
    {"Image1", Event::Click, [](Form& me, int) { return Image1_Click(me); }},
    {"Image2", Event::Click, [](Form& me, int index) { return Image2_Click(me, index); }},
    {"Image3", Event::Click, [](Form& me, int) { return Image3_Click(me); }},
    {"Image4", Event::Click, [](Form& me, int) { return Image4_Click(me); }},
    {"Image6", Event::Click, [](Form& me, int) { return Image6_Click(me); }},
    {"Image7", Event::Click, [](Form& me, int) { return Image7_Click(me); }},
    {"Image8", Event::Click, [](Form& me, int) { return Image8_Click(me); }},
    {"Picture3", Event::Click, [](Form& me, int) { return Picture3_Click(me); }},
    {"Picture4", Event::Click, [](Form& me, int) { return Picture4_Click(me); }},
    {"Picture5", Event::Click, [](Form& me, int) { return Picture5_Click(me); }},
    {"Picture6", Event::Click, [](Form& me, int) { return Picture6_Click(me); }},
    {"Picture7", Event::Click, [](Form& me, int) { return Picture7_Click(me); }},
    {"Picture8", Event::Click, [](Form& me, int) { return Picture8_Click(me); }},
};

}  // namespace

// Only the address of Form1Layout is taken here, so it doesn't matter which of the two files is
// initialised first.
const toolkit::FormModule Form1{"Form1", &Form1Layout, Form1Bindings};
