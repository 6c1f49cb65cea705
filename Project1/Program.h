// The program's description, as the entry hands it to the toolkit.
#pragma once

#include "Module.h"

extern const toolkit::ProgramDescription Tarnwell;
