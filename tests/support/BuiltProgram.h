// Where the built tarnwell.exe is, as this process can open or start it.
#pragma once

#include <string>

namespace testing_support {

std::wstring BuiltProgramPath();

}  // namespace testing_support
