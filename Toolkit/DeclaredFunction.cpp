/*
 * Turns a declared library function into an address on first use and keeps it in the declaration.
 * Later calls find it there and skip the search. Bind asks the current resolver, which looks in
 * the system directory unless SetResolver has installed another.
 */
#include "DeclaredFunction.h"

#include <windows.h>

#include <string>
#include <utility>

#include "Error.h"
#include "SystemLibrary.h"
#include "Text.h"

namespace toolkit {
namespace {

Resolver& CurrentResolver() {
    static Resolver resolver = ResolveFromSystemDirectory;
    return resolver;
}

DWORD g_lastDllError = 0;

std::wstring Widen(const char* text) { return FromCodePage1252(text ? text : ""); }

}  // namespace

void* ResolveFromSystemDirectory(const Declaration& declaration) {
    HMODULE module = LoadSystemLibrary(declaration.library ? declaration.library : "");
    if (!module) Raise(errors::DllNotFound, L"File not found: " + Widen(declaration.library));
    // The library stays loaded for the rest of the run, as the address does.
    void* address = reinterpret_cast<void*>(GetProcAddress(module, declaration.function));
    if (!address)
        Raise(errors::EntryPointNotFound,
              L"Can't find DLL entry point " + Widen(declaration.function) + L" in " + Widen(declaration.library));
    return address;
}

void* Bind(Declaration& declaration) {
    if (declaration.address) return declaration.address;
    void* address = CurrentResolver()(declaration);
    // The default resolver raises by itself; this covers a replacement that answers null.
    if (!address) Raise(errors::DllNotFound, L"File not found: " + Widen(declaration.library));
    declaration.address = address;
    return address;
}

Resolver SetResolver(Resolver resolver) {
    Resolver previous = std::move(CurrentResolver());
    // An empty resolver brings the default back. Declarations already bound keep their address.
    CurrentResolver() = resolver ? std::move(resolver) : Resolver(ResolveFromSystemDirectory);
    return previous;
}

// Copied at once, because later system calls may overwrite the value.
void RecordLastError() noexcept { g_lastDllError = GetLastError(); }
unsigned long LastDllError() noexcept { return g_lastDllError; }

}  // namespace toolkit
