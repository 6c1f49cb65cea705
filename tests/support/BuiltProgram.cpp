#include "BuiltProgram.h"

#include <windows.h>

namespace testing_support {

std::wstring BuiltProgramPath() { return BuiltFilePath(TARNWELL_PROGRAM); }

std::wstring BuiltFilePath(const char* built) {
    // Under wine the build's path is a Unix one: wine's own call gives its DOS form.
    using DosFileName = wchar_t*(CDECL*)(const char*);
    if (auto convert = reinterpret_cast<DosFileName>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")))) {
        if (wchar_t* dos = convert(built)) {
            std::wstring path = dos;
            HeapFree(GetProcessHeap(), 0, dos);
            return path;
        }
    }
    return std::wstring(built, built + std::char_traits<char>::length(built));
}

}  // namespace testing_support
