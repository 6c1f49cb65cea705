// The banner's link: one request to the shell, bound once, with exactly its six arguments.
#include <gtest/gtest.h>

#include "OpenSitePage.h"
#include "ShellRecorder.h"
#include "WindowDriver.h"

namespace {

using testing_support::ClickAt;
using testing_support::ClientPointOf;
using testing_support::ErrorRecorder;
using testing_support::LoadForm1;
using testing_support::OpenRequest;
using testing_support::ShellRecorder;

// Mouse messages go into a loaded Form1, and the ShellRecorder set up before it is read for the
// requests and bindings that came of them. The shell function is bound by the click and not by the
// load, so the tests can look at the declaration before and after. A binding that fails leaves it
// unbound, which is what lets a later click try again.
constexpr char Home[] = "http://www.tarnwell.example";

TEST(BannerLink, AClickMakesExactlyOneRequestForTheHomePage) {
    ShellRecorder shell;
    auto form = LoadForm1();
    EXPECT_FALSE(ShellExecuteA_Declaration.bound()) << "nothing is bound at start";
    ClickAt(*form, ClientPointOf(*form->Find("Image8")));
    ASSERT_EQ(shell.requests().size(), 1u);
    EXPECT_EQ(shell.requests()[0], OpenRequest(Home));
    EXPECT_TRUE(ShellExecuteA_Declaration.bound());
    EXPECT_EQ(form->references(), 0) << "the procedure gives back its reference on the window";
}

TEST(BannerLink, EveryClickMakesARequestAndTheFirstAloneBinds) {
    ShellRecorder shell;
    auto form = LoadForm1();
    const toolkit::Control& banner = *form->Find("Image8");
    ClickAt(*form, ClientPointOf(banner, 1, 1));
    // This and the click at (1, 1) land just inside opposite corners of the banner, so its whole
    // area has to react.
    ClickAt(*form, ClientPointOf(banner, 498, 98));
    ClickAt(*form, ClientPointOf(banner));
    EXPECT_EQ(shell.files(), (std::vector<std::string>{Home, Home, Home}));
    EXPECT_EQ(shell.bindings(), 1);
}

TEST(BannerLink, APressMovedOffTheBannerBeforeTheReleaseIsNoClick) {
    ShellRecorder shell;
    auto form = LoadForm1();
    const POINT on = ClientPointOf(*form->Find("Image8"));
    SendMessageW(form->window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(on.x, on.y));
    // The release comes 400 pixels to the right of the press, so both halves of the click reach
    // the window but only the first is on the banner.
    SendMessageW(form->window(), WM_LBUTTONUP, 0, MAKELPARAM(on.x + 400, on.y));
    EXPECT_TRUE(shell.requests().empty());
}

TEST(BannerLink, AFailedBindingReachesTheErrorHandlingOnceAndTheNextClickTriesAgain) {
    ShellRecorder shell;
    ErrorRecorder errors;
    auto form = LoadForm1();
    // Set after the load but still in time, because nothing is bound before the first click.
    shell.FailBinding(true);
    ClickAt(*form, ClientPointOf(*form->Find("Image8")));
    ASSERT_EQ(errors.errors().size(), 1u);
    EXPECT_EQ(errors.errors()[0].number(), 53);
    EXPECT_TRUE(shell.requests().empty());
    EXPECT_FALSE(ShellExecuteA_Declaration.bound());
    EXPECT_TRUE(IsWindowVisible(form->window()));
    EXPECT_EQ(form->references(), 0);

    shell.FailBinding(false);
    ClickAt(*form, ClientPointOf(*form->Find("Image8")));
    EXPECT_EQ(shell.files(), (std::vector<std::string>{Home}));
    // Still the one error from the first click: the second bound and ran without adding another.
    EXPECT_EQ(errors.errors().size(), 1u);
}

}  // namespace
