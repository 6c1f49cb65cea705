// Where the built tarnwell.exe is, as this process can open or start it.
#pragma once

#include <string>

namespace testing_support {

std::wstring BuiltProgramPath();
// A path of the build (a Unix one under wine) as this process can open or start it.
std::wstring BuiltFilePath(const char* built);

}  // namespace testing_support
