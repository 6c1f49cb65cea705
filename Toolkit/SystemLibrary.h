// System libraries come from the system directory only: never from the program's folder,
// where a planted copy could lie, nor from the current directory.
#pragma once

#include <windows.h>

#include <string>

namespace toolkit {

// How this system lets a library be loaded from the system directory alone.
enum class SystemDirectorySearch {
    // LoadLibraryEx takes LOAD_LIBRARY_SEARCH_SYSTEM32 (Windows 8 on, and 7 with its loader update).
    SearchFlags,
    // An older loader, which refuses those flags: the library's full path in the system directory.
    FullPath,
};

// Restricts the process's default library search, for every later load by bare name
// (the system's own included), to the system directory. Called first thing at start-up,
// before anything loads a library. Returns false where the system has no such setting.
bool RestrictLibrarySearchToSystemDirectory() noexcept;

// The search this system offers is asked once; tests take either path with this.
// Returns the previous one.
SystemDirectorySearch SetSystemDirectorySearch(SystemDirectorySearch search) noexcept;

// The system's LoadLibraryExW. Tests put a stand-in for an older loader in its place;
// returns the previous one.
using LibraryLoader = HMODULE(WINAPI*)(const wchar_t* file, HANDLE reserved, DWORD flags);
LibraryLoader SetLibraryLoader(LibraryLoader loader) noexcept;

// Loads a library by its bare name (code page 1252) from the system directory. Null for
// a name with a path or a library that isn't there.
HMODULE LoadSystemLibrary(const std::string& name);

}  // namespace toolkit
