// Declared functions are bound from the system directory only, never from the program's folder.
#include <gtest/gtest.h>

#include <process.h>
#include <windows.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "DeclaredFunction.h"
#include "Form.h"
#include "StartSearchProbe.h"
#include "SystemLibrary.h"
#include "WindowDriver.h"

namespace {

using testing_support::ClickAt;
using testing_support::ClientPointOf;
using testing_support::ErrorRecorder;
using toolkit::SystemDirectorySearch;

// Both declarations are global and keep their address once bound, so they carry state from one
// test case to the next unless SetUp unbinds them.
toolkit::DeclaredFunction<DWORD> Planted{"tarnwellplant.dll", "PlantedFunction"};
toolkit::DeclaredFunction<DWORD> SystemTick{"kernel32.dll", "GetTickCount"};

long CallPlanted(toolkit::Form&, int) { return static_cast<long>(Planted() == 0x600D ? 0 : 0); }
// The call matters only because it forces the binding. Masking with 0 makes the procedure return 0
// whatever the tick count is.
long CallSystem(toolkit::Form&, int) { return static_cast<long>(SystemTick() & 0); }

const toolkit::PictureResource Banner{L"BANNER_JPG"};
const toolkit::ControlEntry Controls[] = {
    {.name = "Plant",
     .kind = toolkit::ControlKind::Image,
     .left = 300,
     .top = 300,
     .width = 1500,
     .height = 600,
     .picture = &Banner},
    {.name = "System",
     .kind = toolkit::ControlKind::Image,
     .left = 300,
     .top = 1200,
     .width = 1500,
     .height = 600,
     .picture = &Banner},
};
// The two images don't overlap: Plant ends at 300 + 600 = 900 twips and System starts at 1200, so
// each click reaches one procedure.
const toolkit::FormLayout Layout{"Binding", 3000, 3000, 0x00FFFFFF, nullptr, Controls};
const toolkit::Binding Bindings[] = {{"Plant", toolkit::Event::Click, CallPlanted},
                                     {"System", toolkit::Event::Click, CallSystem}};
const toolkit::FormModule Module{"Binding", &Layout, Bindings};

// Cuts the executable's path at its last separator and drops the separator too, so
// C:\\t\\tests.exe gives C:\\t and callers add their own backslash.
std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

// Windows 7 before its loader update refuses the LOAD_LIBRARY_SEARCH_* flags.
HMODULE WINAPI LoadWithoutSearchFlags(const wchar_t* file, HANDLE reserved, DWORD flags) {
    const DWORD searchFlags = LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_APPLICATION_DIR |
                              LOAD_LIBRARY_SEARCH_USER_DIRS | LOAD_LIBRARY_SEARCH_SYSTEM32 |
                              LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;
    // One search flag is enough to refuse the whole call. Other flags, and a call with a full path
    // and no search flags, go on to the real loader, which is why the FullPath search still works
    // here.
    if (flags & searchFlags) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return LoadLibraryExW(file, reserved, flags);
}

struct SearchCase {
    const char* name;
    SystemDirectorySearch search;
    toolkit::LibraryLoader loader;  // null: the system's own
    // Whether GetTickCount should bind under this combination. The planted library must be refused
    // in every case, so it needs no field.
    bool bindsTheSystemsOwn;
};

void PrintTo(const SearchCase& searchCase, std::ostream* out) { *out << searchCase.name; }

class BindingSearch : public ::testing::TestWithParam<SearchCase> {
protected:
    // Installs the case's search and loader, then empties both declarations. Without Unbind, a
    // SystemTick bound in an earlier case would go straight to its stored address and pass without
    // any search.
    void SetUp() override {
        previousSearch_ = toolkit::SetSystemDirectorySearch(GetParam().search);
        previousLoader_ = toolkit::SetLibraryLoader(GetParam().loader);
        Planted.Unbind();
        SystemTick.Unbind();
    }
    void TearDown() override {
        toolkit::SetLibraryLoader(previousLoader_);
        toolkit::SetSystemDirectorySearch(previousSearch_);
    }

private:
    SystemDirectorySearch previousSearch_{};
    toolkit::LibraryLoader previousLoader_{};
};

TEST_P(BindingSearch, RefusesALibraryBesideTheProgramAndBindsTheSystemsOwn) {
    // The planted library is there and loadable by an ordinary search of the program's folder.
    HMODULE beside = LoadLibraryW((ProgramFolder() + L"\\tarnwellplant.dll").c_str());
    ASSERT_NE(beside, nullptr) << "the test's planted library is missing";
    // The library must be unloaded again: Windows can satisfy a request for a bare name from a
    // module already in the process, and the refusal below would then prove nothing.
    FreeLibrary(beside);

    // Set up before the clicks, because the error raised in a click procedure is not thrown back
    // to the test; it is read from this recorder.
    ErrorRecorder errors;
    auto form = toolkit::Form::Load(Module, {});
    form->Show();
    ClickAt(*form, ClientPointOf(*form->Find("Plant")));
    ASSERT_EQ(errors.errors().size(), 1u) << "the binding must raise, and the error reach the default handling";
    EXPECT_EQ(errors.errors()[0].number(), 53);
    EXPECT_FALSE(Planted.bound());

    ClickAt(*form, ClientPointOf(*form->Find("System")));
    // The count includes the planted library's error, so a successful binding leaves it at 1 and a
    // refused one brings it to 2, again with number 53.
    if (GetParam().bindsTheSystemsOwn) {
        EXPECT_EQ(errors.errors().size(), 1u);
        EXPECT_TRUE(SystemTick.bound());
    } else {
        ASSERT_EQ(errors.errors().size(), 2u);
        EXPECT_EQ(errors.errors()[1].number(), 53);
        EXPECT_FALSE(SystemTick.bound());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Searches, BindingSearch,
    ::testing::Values(SearchCase{"SearchFlags", SystemDirectorySearch::SearchFlags, nullptr, true},
                      SearchCase{"FullPath", SystemDirectorySearch::FullPath, nullptr, true},
                      SearchCase{"FullPathOnALoaderWithoutSearchFlags", SystemDirectorySearch::FullPath,
                                 LoadWithoutSearchFlags, true},
                      // What the full path is there for: the flags alone bind nothing on such a loader.
                      SearchCase{"SearchFlagsOnALoaderWithoutThem", SystemDirectorySearch::SearchFlags,
                                 LoadWithoutSearchFlags, false}),
    [](const auto& each) { return std::string(each.param.name); });

// The whole process, the system's own libraries included, searches the system directory
// alone once the toolkit has started: a bare name beside the program is no longer found.
TEST(StartUp, RestrictsTheProcessLibrarySearchToTheSystemDirectory) {
    const std::wstring probe = ProgramFolder() + L"\\startsearchprobe.exe";
    // The search setting covers a whole process, so the check runs in a separate one. _P_WAIT
    // makes the call return the probe's exit code, or -1 if it could not be started. The path is
    // passed twice because the second is the program's argv[0], and the null ends the arguments.
    const intptr_t exitCode = _wspawnl(_P_WAIT, probe.c_str(), probe.c_str(), nullptr);
    ASSERT_NE(exitCode, -1) << "the probe did not start";
    // Checked ahead of the final result so that a missing library, which would also fail to load
    // afterwards, is reported as a setup problem and not as a refusal.
    ASSERT_NE(exitCode, start_search_probe::PlantMissingBeforeStart) << "the probe's planted library is missing";
    EXPECT_EQ(exitCode, start_search_probe::PlantRefusedAfterStart);
}

}  // namespace
