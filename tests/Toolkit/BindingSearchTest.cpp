// Declared functions are bound from the system directory only, never from the program's folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "DeclaredFunction.h"
#include "Form.h"
#include "WindowDriver.h"

namespace {

using testing_support::ClickAt;
using testing_support::ClientPointOf;
using testing_support::ErrorRecorder;

toolkit::DeclaredFunction<DWORD> Planted{"tarnwellplant.dll", "PlantedFunction"};
toolkit::DeclaredFunction<DWORD> SystemTick{"kernel32.dll", "GetTickCount"};

long CallPlanted(toolkit::Form&, int) { return static_cast<long>(Planted() == 0x600D ? 0 : 0); }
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
const toolkit::FormLayout Layout{"Binding", 3000, 3000, 0x00FFFFFF, nullptr, Controls};
const toolkit::Binding Bindings[] = {{"Plant", toolkit::Event::Click, CallPlanted},
                                     {"System", toolkit::Event::Click, CallSystem}};
const toolkit::FormModule Module{"Binding", &Layout, Bindings};

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

TEST(BindingSearch, RefusesALibraryBesideTheProgramAndBindsTheSystemsOwn) {
    // The planted library is there and loadable by an ordinary search of the program's folder.
    HMODULE beside = LoadLibraryW((ProgramFolder() + L"\\tarnwellplant.dll").c_str());
    ASSERT_NE(beside, nullptr) << "the test's planted library is missing";
    FreeLibrary(beside);

    ErrorRecorder errors;
    auto form = toolkit::Form::Load(Module, {});
    form->Show();
    ClickAt(*form, ClientPointOf(*form->Find("Plant")));
    ASSERT_EQ(errors.errors().size(), 1u) << "the binding must raise, and the error reach the default handling";
    EXPECT_EQ(errors.errors()[0].number(), 53);
    EXPECT_FALSE(Planted.bound());

    ClickAt(*form, ClientPointOf(*form->Find("System")));
    EXPECT_EQ(errors.errors().size(), 1u);
    EXPECT_TRUE(SystemTick.bound());
}

}  // namespace
