// A long session in one process: many page switches and link clicks leave no handles,
// window objects or memory behind.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "DeclaredFunction.h"
#include "HandleHeadroom.h"
#include "OpenSitePage.h"
#include "WindowDriver.h"

namespace {

using testing_support::ClickAt;
using testing_support::ClientPointOf;
using testing_support::GdiHeadroom;
using testing_support::HeadroomCeiling;
using testing_support::LoadForm1;
using testing_support::ShowPage;
using testing_support::UserHeadroom;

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

// Stands in for the shell with storage that does not grow: what reaches it is counted by
// address. A recorder that kept every request would itself grow by a hundred bytes or more
// a click, the size of the leaks this soak is to find.
int g_requests = 0;
int g_requestsPerLink[std::size(Links)] = {};
int g_requestsElsewhere = 0;

int& RequestsFor(const char* address) {
    for (size_t i = 0; i < std::size(Links); ++i)
        if (address && std::strcmp(address, Links[i].address) == 0) return g_requestsPerLink[i];
    return g_requestsElsewhere;
}

HINSTANCE WINAPI CountShellExecuteA(HWND, LPCSTR, LPCSTR file, LPCSTR, LPCSTR, INT) {
    ++g_requests;
    ++RequestsFor(file);
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
}

class CountingShell {
public:
    CountingShell() {
        g_requests = g_requestsElsewhere = 0;
        std::fill(std::begin(g_requestsPerLink), std::end(g_requestsPerLink), 0);
        ShellExecuteA_Declaration.Unbind();
        previous_ = toolkit::SetResolver([](const toolkit::Declaration& declaration) -> void* {
            if (std::string(declaration.function) == "ShellExecuteA")
                return reinterpret_cast<void*>(&CountShellExecuteA);
            return toolkit::ResolveFromSystemDirectory(declaration);
        });
    }
    CountingShell(const CountingShell&) = delete;
    CountingShell& operator=(const CountingShell&) = delete;
    ~CountingShell() {
        toolkit::SetResolver(previous_);
        ShellExecuteA_Declaration.Unbind();
    }

private:
    toolkit::Resolver previous_;
};

// The private memory committed to the process, region by region: the program's heaps and
// allocations, whether or not their pages have been touched yet.
long long CommittedPrivateBytes() {
    long long total = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (uintptr_t at = 0; VirtualQuery(reinterpret_cast<void*>(at), &region, sizeof region) == sizeof region;) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
        const uintptr_t next = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
        if (next <= at) break;
        at = next;
    }
    return total;
}

// What the process holds. Under Wine the system's object counts read 0 and PrivateUsage
// stays 0; PagefileUsage (resident memory there), the committed regions and the headroom
// move there as well.
struct Usage {
    long long gdiObjects;
    long long userObjects;
    long long pagefileBytes;
    long long committedBytes;
};

Usage Measure() {
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    K32GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    return {GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS),
            static_cast<long long>(memory.PagefileUsage), CommittedPrivateBytes()};
}

struct Headroom {
    long long gdi;
    long long user;
};

Headroom MeasureHeadroom() { return {GdiHeadroom(), UserHeadroom()}; }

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
    CountingShell shell;
    auto form = LoadForm1();
    int rounds = 0, switches = 0, clicks = 0;
    auto play = [&] {
        ++rounds;
        return Round(*form, switches);
    };

    // A first round decodes each page's pictures, creates the fonts and binds the shell
    // function: what the window keeps for the rest of the run. Only after it are the
    // baselines taken.
    clicks += play();
    const Headroom headroomBefore = MeasureHeadroom();
    // Counting the GDI headroom leaves Wine's own heap some megabytes larger until it trims
    // them, mostly within a round or two but at a time of its choosing: PagefileUsage may
    // then fall during the soak, never rise. The committed figure does not move with it.
    for (int settle = 0; settle < 2; ++settle) clicks += play();
    const Usage before = Measure();

    const int soakFrom = switches;
    int soakClicks = 0;
    while (switches - soakFrom < 1000 || soakClicks < 1000) soakClicks += play();
    clicks += soakClicks;
    const Usage after = Measure();
    const Headroom headroomAfter = MeasureHeadroom();

    // Exactly one request per click, each for the clicked link's own address.
    EXPECT_EQ(g_requests, clicks);
    for (const Link& link : Links) {
        const auto sharing = std::count_if(std::begin(Links), std::end(Links), [&](const Link& other) {
            return std::strcmp(other.address, link.address) == 0;
        });
        EXPECT_EQ(RequestsFor(link.address), sharing * rounds) << link.address;
    }

    // A figure that reads 0 here is not kept by the system, and comparing it proves nothing;
    // a count that met the ceiling was never refused.
    ASSERT_GT(before.pagefileBytes, 0) << "PagefileUsage";
    ASSERT_GT(before.committedBytes, 0) << "committed memory";
    const struct {
        const char* figure;
        long long count;
    } headrooms[] = {
        {"GDI headroom before", headroomBefore.gdi},
        {"USER headroom before", headroomBefore.user},
        {"GDI headroom after", headroomAfter.gdi},
        {"USER headroom after", headroomAfter.user},
    };
    for (const auto& headroom : headrooms) {
        EXPECT_GT(headroom.count, 0) << headroom.figure;
        EXPECT_LT(headroom.count, HeadroomCeiling) << headroom.figure << ": never refused";
    }

    // How much more each figure says is in use after the soak, and what may be. Counted
    // objects must not grow at all where the system counts them; the headroom may move by
    // a few objects of other processes that share the USER table (under Wine it held to the
    // object). Memory may settle by a heap step: over the soak's 3,500 clicks PagefileUsage
    // moved by 0 to 8 KiB under Wine and the committed memory not at all, and the heap
    // commits in 64 KiB steps. A text of some tens of bytes kept from each click is 100 KiB
    // or more.
    constexpr long long HeadroomSlack = 16;
    constexpr long long MemoryAllowance = 64 * 1024;
    const struct {
        const char* figure;
        long long grown;
        long long allowance;
    } leftovers[] = {
        {"GDI objects", after.gdiObjects - before.gdiObjects, 0},
        {"USER objects", after.userObjects - before.userObjects, 0},
        {"GDI handles taken from the headroom", headroomBefore.gdi - headroomAfter.gdi, HeadroomSlack},
        {"USER handles taken from the headroom", headroomBefore.user - headroomAfter.user, HeadroomSlack},
        {"bytes of PagefileUsage", after.pagefileBytes - before.pagefileBytes, MemoryAllowance},
        {"bytes committed", after.committedBytes - before.committedBytes, MemoryAllowance},
    };
    for (const auto& leftover : leftovers)
        EXPECT_LE(leftover.grown, leftover.allowance) << leftover.figure << " grew by " << leftover.grown;
}

}  // namespace
