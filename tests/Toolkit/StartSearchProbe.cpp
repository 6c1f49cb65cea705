// A program started by the toolkit, beside the planted library: its form's Load asks for
// the plant by its bare name, as a system library that loads its own helpers would.
#include <windows.h>

#include "Handles.h"
#include "Module.h"
#include "Start.h"
#include "StartSearchProbe.h"

namespace {

using namespace start_search_probe;

const wchar_t PlantName[] = L"tarnwellplant.dll";

long AskForThePlant(toolkit::Form&, int) {
    const toolkit::UniqueModule planted(LoadLibraryW(PlantName));
    ExitProcess(planted ? PlantLoadedAfterStart : PlantRefusedAfterStart);
}

const toolkit::FormLayout Layout{"Probe", 1500, 1500, 0x00FFFFFF, nullptr, {}};
const toolkit::Binding Bindings[] = {{"Form", toolkit::Event::Load, AskForThePlant}};
const toolkit::FormModule Probe{"Probe", &Layout, Bindings};
const toolkit::ProgramDescription Program{
    .projectName = "Probe",
    .internalName = "startsearchprobe",
    .title = "Probe",
    .helpFile = nullptr,
    .locale = 1033,
    .threads = 1,
    .startupForm = &Probe,
    .controlClasses = {},
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Until the toolkit starts, the ordinary search finds the plant in the program's folder.
    if (!toolkit::UniqueModule(LoadLibraryW(PlantName))) return PlantMissingBeforeStart;
    toolkit::Start(Program);
}
