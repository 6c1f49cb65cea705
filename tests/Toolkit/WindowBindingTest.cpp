// What another process can send Form1's windows: creation and destruction messages, a
// forged address in a window's own data, a close sent to a control. None of it binds a
// window to anything or cuts it off from its object: tabs and links work on, each link
// click makes its one request, and closing the window still ends the message loop with 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BuiltProgram.h"
#include "Form.h"
#include "Handles.h"
#include "ShellRecorder.h"
#include "TabStrip.h"
#include "WindowDriver.h"

namespace {

using testing_support::ClickAt;
using testing_support::ClientPointOf;
using testing_support::LoadForm1;
using testing_support::PumpMessages;
using testing_support::ShellRecorder;
using testing_support::ShowPage;

constexpr int BettingTips = 0;
constexpr DWORD SenderNeverEnded = 99;
constexpr WPARAM LoopNeverEnded = 99;

// Starts the sender with one of its cases against the form and answers this thread's
// messages until it has ended: a message from another process arrives only while the
// receiver pumps. Then the posted ones are dispatched. Returns the sender's exit code.
DWORD SendFromAnotherProcess(const std::string& sent, toolkit::Form& form) {
    std::wstring command = L"\"" + testing_support::BuiltFilePath(TARNWELL_MESSAGE_SENDER) + L"\" " +
                           std::wstring(sent.begin(), sent.end()) + L" " +
                           std::to_wstring(reinterpret_cast<UINT_PTR>(form.window()));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &started)) {
        ADD_FAILURE() << "the sender did not start: " << GetLastError();
        return SenderNeverEnded;
    }
    toolkit::UniqueKernelHandle process(started.hProcess);
    toolkit::UniqueKernelHandle thread(started.hThread);
    const HANDLE waited = process.get();
    // A bound against a hang only.
    for (int round = 0; round < 600; ++round) {
        const DWORD woke = MsgWaitForMultipleObjects(1, &waited, FALSE, 100, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) break;
        PumpMessages(&form);
    }
    PumpMessages(&form);
    DWORD exitCode = SenderNeverEnded;
    if (WaitForSingleObject(process.get(), 0) != WAIT_OBJECT_0) TerminateProcess(process.get(), SenderNeverEnded);
    GetExitCodeProcess(process.get(), &exitCode);
    return exitCode;
}

void CALLBACK EndTheLoop(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(static_cast<int>(LoopNeverEnded)); }

// Alt+F4, as the system hands it to the window, then the program's own message loop.
// Returns the loop's exit code.
int CloseWithAltF4(toolkit::Form& form) {
    PostMessageW(form.window(), WM_SYSCOMMAND, SC_CLOSE, 0);
    // A bound against a loop that would never end.
    const UINT_PTR bound = SetTimer(nullptr, 0, 20000, EndTheLoop);
    const int exitCode = toolkit::RunMessageLoop(form);
    KillTimer(nullptr, bound);
    return exitCode;
}

std::wstring CaptionOf(HWND window) {
    wchar_t text[256] = L"";
    GetWindowTextW(window, text, 256);
    return text;
}

// The sender's cases: the four seen in the wild first.
const char* const Sent[] = {
    "create-null",          // WM_NCCREATE to the form, with no object in it
    "create-forged",        // WM_NCCREATE to the form, with an address that holds none
    "destroy",              // WM_NCDESTROY sent to the form
    "userdata",             // a forged address written in the tab strip's GWLP_USERDATA
    "posted-destroy",       // WM_NCDESTROY posted to the form
    "strip-create-forged",  // WM_NCCREATE to the tab strip, with an address that holds none
    "strip-destroy",        // WM_NCDESTROY sent to the tab strip
    "strip-close",          // WM_CLOSE sent to the tab strip
    "strip-restyle-close",  // the tab strip's WS_CHILD style taken away, then WM_CLOSE sent to it
};

class ForeignMessage : public ::testing::TestWithParam<const char*> {};

TEST_P(ForeignMessage, ChangesNothingAndTheWindowStillClosesWithExitCodeZero) {
    ShellRecorder shell;
    auto form = LoadForm1();
    const auto& strip = dynamic_cast<const xtab::TabStrip&>(*form->Find("XTab1"));
    const HWND window = form->window();
    const HWND stripWindow = strip.window();
    const std::wstring caption = CaptionOf(window);

    ASSERT_EQ(SendFromAnotherProcess(GetParam(), *form), 0u) << "the sender found no window";
    EXPECT_EQ(form->window(), window);
    EXPECT_EQ(strip.window(), stripWindow);
    EXPECT_TRUE(IsWindowVisible(stripWindow));
    EXPECT_EQ(CaptionOf(window), caption);

    ShowPage(*form, BettingTips);
    EXPECT_EQ(strip.activeTab(), BettingTips) << "a tab click still shows its page";
    ClickAt(*form, ClientPointOf(*form->Find("Image1")));
    ClickAt(*form, ClientPointOf(*form->Find("Image8")));
    EXPECT_EQ(shell.files(),
              (std::vector<std::string>{"http://www.tarnwell.example/fishing-bets/", "http://www.tarnwell.example"}))
        << "each link click makes its one request";

    EXPECT_EQ(CloseWithAltF4(*form), 0);
    EXPECT_TRUE(IsWindow(window)) << "closing hides the window: it goes with the form";
    EXPECT_FALSE(IsWindowVisible(window));
}

INSTANTIATE_TEST_SUITE_P(FromAnotherProcess, ForeignMessage, ::testing::ValuesIn(Sent), [](const auto& test) {
    std::string name = test.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

}  // namespace
