#include "Program.h"

#include "ActiveXHost.h"
#include "Form1.h"
#include "TabStrip.h"

namespace {

// The outside controls that Form1 hosts, by the names its layout gives them.
const toolkit::ControlClass ReferencedControls[] = {
    {"prjXTab.XTab", xtab::CreateTabStrip},
    {"SHDocVwCtl.WebBrowser", toolkit::CreateWebBrowser},
};

}  // namespace

const toolkit::ProgramDescription Tarnwell{
    .projectName = "Tarnwell",
    .internalName = "tarnwell",
    .title = "Tarnwell",
    .helpFile = nullptr,
    .locale = 1033,
    .threads = 1,
    .startupForm = &Form1,
    .controlClasses = ReferencedControls,
};
