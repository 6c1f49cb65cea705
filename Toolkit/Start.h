// The program's start: the entry hands over its description and never gets control back.
#pragma once

#include "Module.h"

namespace toolkit {

// Restricts the process's library search to the system directory, creates the start-up
// form, raises its Load, shows it and runs the message loop on this one thread; ends the
// process when the window closes.
[[noreturn]] void Start(const ProgramDescription& program);

}  // namespace toolkit
