// Form_Load: the browser of the Free Live Scores page made silent, then sent to the
// site's "/soft/" page, each call with a reference of its own; and the real browser
// control, which opens without a word and leaves the corner browser blank.
#include <gtest/gtest.h>

#include <exdisp.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ActiveXHost.h"
#include "CountingDispatch.h"
#include "Form1.h"
#include "BuiltProgram.h"
#include "WindowDriver.h"

namespace {

using testing_support::ErrorRecorder;
using testing_support::LoadForm1;

// The load is tested at three distances. The fixture swaps the toolkit's object factory, so each
// browser control gets a FakeBrowser whose Invoke records the call, its arguments and the
// reference count of that moment, and the tests read the records after the form has loaded. The
// swap and the choice of a call to refuse must both come before LoadForm1, because the fakes are
// made while the form is. The next tests leave the factory alone and question the real browser
// through IWebBrowser2. The last one starts the built program as a separate process and closes it
// from outside.
constexpr DISPID Silent = 551;
constexpr DISPID Navigate = 104;
constexpr wchar_t SoftPage[] = L"http://www.tarnwell.example/soft/";

// A browser reduced to its automation object: it counts references and records calls.
class FakeBrowser final : public testing_support::CountingDispatch {
public:
    struct Call {
        DISPID id;
        WORD flags;
        // In the order of rgvarg, which holds a call's arguments last to first.
        std::vector<VARTYPE> types;
        std::vector<DISPID> named;
        // Stays zero, which is VARIANT_FALSE, when the call passes no boolean.
        VARIANT_BOOL boolean;
        std::wstring text;
        // The count as Invoke is entered, so it includes whatever reference the caller holds for
        // the call.
        ULONG referencesDuring;
        bool windowShown;  // whether Form1's window was on screen during the call
    };

    // The one call to answer with a failure. DISPID_UNKNOWN is -1 and matches neither Silent nor
    // Navigate, so by default both succeed.
    DISPID refuse = DISPID_UNKNOWN;
    std::vector<Call> calls;

    // The call is recorded before the answer is chosen, so a refused call still shows up in the
    // list.
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
                        UINT*) noexcept override {
        // The fake has no pointer to the form, so it finds the window by its class; no window and
        // a hidden one both record false.
        HWND window = FindWindowW(L"Tarnwell.Form", nullptr);
        Call call{id, flags, {}, {}, 0, {}, references, window && IsWindowVisible(window)};
        for (UINT i = 0; i < parameters->cArgs; ++i) {
            const VARIANT& argument = parameters->rgvarg[i];
            call.types.push_back(V_VT(&argument));
            if (V_VT(&argument) == VT_BOOL) call.boolean = V_BOOL(&argument);
            // SysStringLen reads the length stored with the string, so the text is not cut at an
            // embedded null.
            if (V_VT(&argument) == VT_BSTR) call.text.assign(V_BSTR(&argument), SysStringLen(V_BSTR(&argument)));
        }
        // A property put names its value DISPID_PROPERTYPUT, while a plain method call with
        // unnamed arguments leaves this list empty.
        call.named.assign(parameters->rgdispidNamedArgs, parameters->rgdispidNamedArgs + parameters->cNamedArgs);
        calls.push_back(call);
        return id == refuse ? DISP_E_EXCEPTION : S_OK;
    }
};

// Form1 with a fake in the place of each web browser.
class FormLoadWithFakes : public ::testing::Test {
protected:
    FormLoadWithFakes() {
        // The factory keeps a pointer to this fixture, so it must be replaced before the fixture
        // goes; the destructor does that.
        previous_ = toolkit::SetObjectFactory([this](const CLSID&, IUnknown** object) {
            fakes_.push_back(std::make_unique<FakeBrowser>());
            // The refusal is copied when the fake is made, so changing refuse_ later does not
            // affect a fake that already exists.
            fakes_.back()->refuse = refuse_;
            // QueryInterface hands out the pointer together with the reference that the receiver
            // must release.
            fakes_.back()->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(object));
            return S_OK;
        });
    }
    ~FormLoadWithFakes() override { toolkit::SetObjectFactory(previous_); }

    // Finds the fake behind a named control by comparing object pointers. With no match the test
    // is marked failed, and the first fake is returned only because a reference has to be; at
    // least one must have been made.
    FakeBrowser& FakeOf(const toolkit::Form& form, const char* name) {
        IUnknown* object = form.Find(name)->Object();
        for (auto& fake : fakes_)
            if (static_cast<IUnknown*>(fake.get()) == object) return *fake;
        ADD_FAILURE() << name << " is no fake";
        return *fakes_.front();
    }

    DISPID refuse_ = DISPID_UNKNOWN;
    // The fixture owns the fakes whatever their counts say, so the counts can still be read after
    // the form is gone. Each is allocated on its own and keeps its address when the vector grows.
    std::vector<std::unique_ptr<FakeBrowser>> fakes_;

private:
    toolkit::ObjectFactory previous_;
};

TEST_F(FormLoadWithFakes, SetsSilentThenNavigatesTheFreeLiveScoresBrowserAlone) {
    ErrorRecorder errors;
    // The window is not shown yet; the test does that itself further down, to separate what the
    // load sends from what showing sends.
    auto form = LoadForm1(false);
    ASSERT_EQ(fakes_.size(), 2u);
    const FakeBrowser& browser = FakeOf(*form, "WebBrowser2");
    const FakeBrowser& corner = FakeOf(*form, "WebBrowser1");

    ASSERT_EQ(browser.calls.size(), 2u);
    const FakeBrowser::Call& silent = browser.calls[0];
    EXPECT_EQ(silent.id, Silent);
    EXPECT_EQ(silent.flags, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(silent.types, std::vector<VARTYPE>{VT_BOOL});
    // VARIANT_TRUE is -1, not 1, so a C++ true stored unconverted would fail here.
    EXPECT_EQ(silent.boolean, VARIANT_TRUE);
    EXPECT_EQ(silent.named, std::vector<DISPID>{DISPID_PROPERTYPUT});

    const FakeBrowser::Call& navigate = browser.calls[1];
    EXPECT_EQ(navigate.id, Navigate);
    EXPECT_EQ(navigate.flags, DISPATCH_METHOD);
    EXPECT_EQ(navigate.types, std::vector<VARTYPE>{VT_BSTR}) << "the optional arguments are not passed";
    EXPECT_TRUE(navigate.named.empty());
    EXPECT_EQ(navigate.text, SoftPage);

    EXPECT_TRUE(corner.calls.empty());
    EXPECT_TRUE(errors.errors().empty());
    for (const FakeBrowser::Call& call : browser.calls) EXPECT_FALSE(call.windowShown) << "Load runs before the show";
    form->Show();
    testing_support::PumpMessages(form.get());
    EXPECT_EQ(browser.calls.size(), 2u) << "Load runs once, and showing the window sends the browser nothing";

    // Each call holds one reference of the procedure's, got just before and given back just after.
    const ULONG held = corner.references;
    // The corner browser gets no calls, so its count is what a control holds by itself. Were that
    // 3, both calls would have to see 4, and the count would have to be 3 again afterwards.
    EXPECT_EQ(silent.referencesDuring, held + 1);
    EXPECT_EQ(navigate.referencesDuring, held + 1);
    EXPECT_EQ(browser.references, held) << "Form_Load keeps no reference";
    EXPECT_EQ(form->references(), 0);
}

struct Refusal {
    const char* name;
    DISPID refused;
    // The calls expected to be recorded, up to and including the refused one.
    std::vector<DISPID> calls;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class FormLoadRefused : public FormLoadWithFakes, public ::testing::WithParamInterface<Refusal> {};

TEST_P(FormLoadRefused, GoesNoFurtherReportsOnceAndTheWindowStillOpens) {
    // Must be set before the form loads, because the factory copies it into each fake.
    refuse_ = GetParam().refused;
    ErrorRecorder errors;
    auto form = LoadForm1();
    const FakeBrowser& browser = FakeOf(*form, "WebBrowser2");

    std::vector<DISPID> calls;
    for (const auto& call : browser.calls) calls.push_back(call.id);
    EXPECT_EQ(calls, GetParam().calls);
    ASSERT_EQ(errors.errors().size(), 1u);
    EXPECT_EQ(errors.errors()[0].number(), DISP_E_EXCEPTION) << "the browser's own failure";
    EXPECT_EQ(browser.references, FakeOf(*form, "WebBrowser1").references) << "the error path gives its reference back";
    EXPECT_EQ(form->references(), 0);
    EXPECT_TRUE(IsWindowVisible(form->window()));
}

// Refusing Silent must leave the list at {551}, as Navigate is never tried; refusing Navigate
// leaves {551, 104}. The names become part of the test names, where GoogleTest wants letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Calls, FormLoadRefused,
                         ::testing::Values(Refusal{"Silent", Silent, {Silent}},
                                           Refusal{"Navigate", Navigate, {Silent, Navigate}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(FormLoadWithFakes, TheWindowLetsGoOfBothBrowsersWhenItCloses) {
    // The form is destroyed at once, but the fakes live on in the fixture, so a reference left
    // behind would show as a count above zero.
    LoadForm1().reset();
    ASSERT_EQ(fakes_.size(), 2u);
    for (const auto& fake : fakes_) EXPECT_EQ(fake->references, 0u);
}

// The platform's browser control, as the program runs it.
std::wstring LocationOf(const toolkit::Control& control) {
    toolkit::ComPtr<IWebBrowser2> browser;
    if (IUnknown* object = control.Object()) object->QueryInterface(__uuidof(IWebBrowser2), browser.put_void());
    // The marker keeps a missing browser apart from a blank one, whose location is an empty
    // string.
    if (!browser) return L"(no browser)";
    BSTR location = nullptr;
    browser->get_LocationURL(&location);
    std::wstring text = location ? std::wstring(location, SysStringLen(location)) : L"";
    // The string returned by get_LocationURL belongs to the caller; freeing a null one does
    // nothing.
    SysFreeString(location);
    return text;
}

BOOL CALLBACK CollectVisibleOfThisProcess(HWND window, LPARAM found) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window))
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    // TRUE asks EnumWindows for the next window, so one that is passed over does not end the
    // search.
    return TRUE;
}

// The visible top-level windows of this process.
std::vector<HWND> VisibleTopLevelWindows() {
    std::vector<HWND> windows;
    // EnumWindows returns only when the enumeration is over, so the callback can be given the
    // address of a local vector.
    EnumWindows(CollectVisibleOfThisProcess, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

bool HoldsFocus(const toolkit::Control& control) { return control.Holds(GetFocus()); }

TEST(FormLoadWithTheRealBrowser, OpensWithNoErrorAndNoDialog) {
    ErrorRecorder errors;
    auto form = LoadForm1();
    // Whatever the browser does with its request, it does while the loop runs.
    for (int round = 0; round < 10; ++round) {
        testing_support::PumpMessages(form.get());
        Sleep(20);
    }
    EXPECT_TRUE(errors.errors().empty());
    // The whole list is compared, so a message box or script dialog beside the form would fail as
    // an extra window.
    EXPECT_EQ(VisibleTopLevelWindows(), std::vector<HWND>{form->window()});
    EXPECT_EQ(LocationOf(*form->Find("WebBrowser2")), SoftPage);
}

TEST(FormLoadWithTheRealBrowser, TheCornerBrowserHoldsNoPageAndTakesNoFocus) {
    auto form = LoadForm1();
    const toolkit::Control& corner = *form->Find("WebBrowser1");
    // The empty string also proves that a browser is there, since LocationOf answers a missing one
    // with its marker.
    EXPECT_EQ(LocationOf(corner), L"");
    EXPECT_FALSE(corner.CanTakeFocus());
    EXPECT_FALSE(HoldsFocus(corner));
    testing_support::PressKey(*form, VK_TAB, testing_support::Shift);
    EXPECT_FALSE(HoldsFocus(corner)) << "Shift+Tab passes it by";
}

TEST(FormLoadWithTheRealBrowser, TheSentBrowserTakesTheFocusOnlyWhileItsPageIsShown) {
    auto form = LoadForm1();
    toolkit::Control& browser = *form->Find("WebBrowser2");
    EXPECT_FALSE(browser.CanTakeFocus()) << "its page is not shown at start";
    testing_support::ShowPage(*form, 3);
    ASSERT_TRUE(browser.CanTakeFocus());
    browser.TakeFocus();
    EXPECT_TRUE(HoldsFocus(browser));
    testing_support::ShowPage(*form, 2);
    EXPECT_FALSE(browser.CanTakeFocus());
    // Turning to another page must also take the focus away from the browser that had it.
    EXPECT_FALSE(HoldsFocus(browser));
}

TEST(FreeLiveScoresPage, ShowsTheBrowserAtItsHomePlaceWithWhatItWasSentAtStart) {
    auto form = LoadForm1();
    const toolkit::Control& browser = *form->Find("WebBrowser2");
    EXPECT_FALSE(IsWindowVisible(browser.window()));
    // Page 3 is left and shown again, so the place checked below is the one the browser comes back
    // to.
    for (int page : {3, 0, 3}) testing_support::ShowPage(*form, page);
    ASSERT_TRUE(IsWindowVisible(browser.window()));
    RECT shown;
    GetWindowRect(browser.window(), &shown);
    // Turns screen coordinates into the tab strip's own, taking the rectangle as two points. The
    // expected place there is (16, 32) to (1009, 465).
    MapWindowPoints(nullptr, form->Find("XTab1")->window(), reinterpret_cast<POINT*>(&shown), 2);
    const RECT home{16, 32, 16 + 993, 32 + 433};
    EXPECT_TRUE(EqualRect(&shown, &home))
        << shown.left << "," << shown.top << " " << shown.right << "," << shown.bottom;
    EXPECT_EQ(LocationOf(browser), SoftPage) << "switching pages sends the browser nothing";
}

struct WindowSearch {
    DWORD process;
    HWND found;
};

BOOL CALLBACK FindFormOfProcess(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    if (owner != search.process || !IsWindowVisible(window) || std::wstring(name) != L"Tarnwell.Form") return TRUE;
    search.found = window;
    // FALSE stops the enumeration at the first match. EnumWindows then returns FALSE as well, so
    // the result is read from the search and not from its return value.
    return FALSE;
}

// The program's window once it is shown, or nullptr.
HWND ProgramWindow(DWORD process) {
    WindowSearch search{process, nullptr};
    EnumWindows(FindFormOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST(ProgramWithTheRealBrowser, ClosingRightAfterStartEndsTheProcessWithExitCodeZero) {
    // The quotes keep a path with spaces together as one program name. CreateProcessW may write to
    // its command line, so it is given a string of its own.
    std::wstring command = L"\"" + testing_support::BuiltProgramPath() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        << GetLastError();
    // The wrappers own both handles from here on, so an assertion that leaves the test early still
    // closes them.
    toolkit::UniqueKernelHandle process(started.hProcess);
    toolkit::UniqueKernelHandle thread(started.hThread);

    HWND window = nullptr;
    // Each try waits up to 100 ms, so 600 tries allow about a minute. The wait is on the process
    // itself, so if it exits early the loop stops at once.
    for (int tries = 0; !window && tries < 600 && WaitForSingleObject(process.get(), 100) == WAIT_TIMEOUT; ++tries)
        window = ProgramWindow(started.dwProcessId);
    ASSERT_NE(window, nullptr) << "the window never opened";
    PostMessageW(window, WM_CLOSE, 0, 0);

    // A bound against a hang only: the browser's page load must not hold the process.
    const bool ended = WaitForSingleObject(process.get(), 60000) == WAIT_OBJECT_0;
    // A program that hangs is ended before the assertion fails, so that it does not outlive the
    // test.
    if (!ended) TerminateProcess(process.get(), 99);
    ASSERT_TRUE(ended);
    // Starts at 1, so a failed read cannot pass for the expected zero.
    DWORD exitCode = 1;
    GetExitCodeProcess(process.get(), &exitCode);
    EXPECT_EQ(exitCode, 0u);
}

}  // namespace
