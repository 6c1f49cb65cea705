#include "SystemLibrary.h"

#include "Text.h"

namespace toolkit {
namespace {

// Looked up at run time: a static import of a function that an old Windows 7 lacks would
// stop the program from loading there at all.
void* Kernel32Function(const char* name) noexcept {
    HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    return kernel32 ? reinterpret_cast<void*>(GetProcAddress(kernel32, name)) : nullptr;
}

SystemDirectorySearch& ChosenSearch() noexcept {
    // AddDllDirectory came with the LOAD_LIBRARY_SEARCH_* flags, in the same loader update.
    static SystemDirectorySearch search =
        Kernel32Function("AddDllDirectory") ? SystemDirectorySearch::SearchFlags : SystemDirectorySearch::FullPath;
    return search;
}

LibraryLoader& CurrentLoader() noexcept {
    static LibraryLoader loader = LoadLibraryExW;
    return loader;
}

HMODULE LoadByFullPath(const std::wstring& name) {
    wchar_t directory[MAX_PATH];
    const UINT length = GetSystemDirectoryW(directory, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::wstring path = std::wstring(directory, length) + L"\\" + name;
    // The library's own imports are then searched from its folder, not the program's.
    return CurrentLoader()(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

bool RestrictLibrarySearchToSystemDirectory() noexcept {
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    auto setDefaultDllDirectories =
        reinterpret_cast<SetDefaultDllDirectoriesFunction>(Kernel32Function("SetDefaultDllDirectories"));
    return setDefaultDllDirectories && setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

SystemDirectorySearch SetSystemDirectorySearch(SystemDirectorySearch search) noexcept {
    const SystemDirectorySearch previous = ChosenSearch();
    ChosenSearch() = search;
    return previous;
}

LibraryLoader SetLibraryLoader(LibraryLoader loader) noexcept {
    const LibraryLoader previous = CurrentLoader();
    CurrentLoader() = loader ? loader : LoadLibraryExW;
    return previous;
}

HMODULE LoadSystemLibrary(const std::string& name) {
    // A name with a path would step around the system-directory search.
    if (name.empty() || name.find_first_of("\\/:") != std::string::npos) return nullptr;
    const std::wstring library = FromCodePage1252(name);
    if (ChosenSearch() == SystemDirectorySearch::SearchFlags)
        return CurrentLoader()(library.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return LoadByFullPath(library);
}

}  // namespace toolkit
