// A long session in one process: many page switches and link clicks leave no handles,
// window objects or memory behind.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <map>
#include <string>
#include <vector>

#include "ShellRecorder.h"
#include "WindowDriver.h"

namespace {

using testing_support::ClickAt;
using testing_support::ClientPointOf;
using testing_support::LoadForm1;
using testing_support::ShellRecorder;
using testing_support::ShowPage;

struct Link {
    const char* control;
    int index;
    int page;  // -1: on the window
    const char* address;
};

const Link Links[] = {
    {"Image8", -1, -1, "http://www.tarnwell.example"},
    {"Command1", -1, 2, "http://www.tarnwell.example"},
    {"Image1", -1, 0, "http://www.tarnwell.example/fishing-bets/"},
    {"Image3", -1, 0, "http://www.tarnwell.example/gymnastics/"},
    {"Image6", -1, 0, "http://www.tarnwell.example/learn-to-bet-croquet/"},
    {"Image2", 0, 0, "http://www.tarnwell.example/greyhound-racing/"},
    {"Image4", -1, 0, "http://www.tarnwell.example/how-we-bet-triathlon/"},
    {"Image7", -1, 0, "http://www.tarnwell.example/your-betting-tips/"},
    {"Picture3", -1, 1, "http://www.tarnwell.example/bet365/"},
    {"Picture5", -1, 1, "http://www.tarnwell.example/ladbrokes/"},
    {"Picture6", -1, 1, "http://www.tarnwell.example/paddy-power/"},
    {"Picture4", -1, 1, "http://www.tarnwell.example/totesport/"},
    {"Picture7", -1, 1, "http://www.tarnwell.example/william-hill/"},
    {"Picture8", -1, 1, "http://www.tarnwell.example/10bet/"},
};

struct Usage {
    DWORD gdiObjects;
    DWORD userObjects;
    SIZE_T privateBytes;
};

Usage Measure() {
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    K32GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
    return {GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS),
            memory.PrivateUsage};
}

// One round: every page shown in turn and every link clicked once, on its own page.
int Round(toolkit::Form& form, int& switches) {
    int clicks = 0;
    for (int page : {0, 1, 3, 2}) {
        ShowPage(form, page);
        ++switches;
        for (const Link& link : Links) {
            if (link.page != page && !(link.page == -1 && page == 2)) continue;
            ClickAt(form, ClientPointOf(*form.Find(link.control, link.index)));
            ++clicks;
        }
    }
    return clicks;
}

TEST(Soak, ThousandsOfSwitchesAndClicksLeaveNothingBehind) {
    ShellRecorder shell;
    auto form = LoadForm1();

    // A first round decodes each page's pictures, creates the fonts and binds the shell
    // function: what the window keeps for the rest of the run. Only after it is the
    // baseline taken.
    int switches = 0;
    int clicks = Round(*form, switches);
    const Usage baseline = Measure();
    const size_t requestsBefore = shell.requests().size();

    int roundClicks = 0;
    while (switches < 1000 + 4 || roundClicks < 1000) roundClicks += Round(*form, switches);
    clicks += roundClicks;
    const Usage after = Measure();

    // Exactly one request per click, each for the clicked link's own address.
    ASSERT_EQ(shell.requests().size(), static_cast<size_t>(clicks));
    std::map<std::string, int> perAddress;
    for (size_t i = requestsBefore; i < shell.requests().size(); ++i) ++perAddress[shell.requests()[i].file];
    const int rounds = roundClicks / 14;
    for (const Link& link : Links) {
        const int expected = std::string(link.address) == "http://www.tarnwell.example" ? 2 * rounds : rounds;
        EXPECT_EQ(perAddress[link.address], expected) << link.address;
    }

    EXPECT_EQ(after.gdiObjects, baseline.gdiObjects);
    EXPECT_EQ(after.userObjects, baseline.userObjects);
    // The heap may settle by a few pages; a leak of one text per click would be tens of kilobytes.
    EXPECT_LT(after.privateBytes, baseline.privateBytes + 64 * 1024)
        << "private bytes grew from " << baseline.privateBytes << " to " << after.privateBytes;
}

}  // namespace
