// Form1 left for another window and activated again: the control that had the focus has it again.
#include <gtest/gtest.h>

#include "Handles.h"
#include "WindowDriver.h"

namespace {

using testing_support::LoadForm1;
using testing_support::PumpMessages;

// Another top-level window of this program's, to leave Form1 for.
toolkit::UniqueWindow OtherWindow() {
    return toolkit::UniqueWindow(CreateWindowExW(0, L"STATIC", L"Other", WS_OVERLAPPED | WS_VISIBLE, 40, 40, 200, 100,
                                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
}

TEST(Form1Focus, ComesBackToTheControlThatHadItWhenTheWindowIsActivatedAgain) {
    struct Case {
        const char* control;
        int page;
    };
    const Case cases[] = {
        {"Picture5", 1},  // a Betting Sites box
        {"Command1", 2},
        {"XTab1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        auto form = LoadForm1();
        testing_support::ShowPage(*form, c.page);
        const HWND control = form->Find(c.control)->window();
        form->Find(c.control)->TakeFocus();
        ASSERT_EQ(GetFocus(), control);

        const toolkit::UniqueWindow other = OtherWindow();
        SetForegroundWindow(other.get());
        SetActiveWindow(other.get());
        PumpMessages(form.get());
        ASSERT_TRUE(GetActiveWindow() == other.get() && GetFocus() == other.get()) << "Form1 left, and its focus";

        SetForegroundWindow(form->window());
        SetActiveWindow(form->window());
        PumpMessages(form.get());
        EXPECT_EQ(GetFocus(), control);
    }
}

}  // namespace
