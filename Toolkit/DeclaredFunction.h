// Functions of system libraries that the program declares and binds on first use.
#pragma once

#include <functional>

namespace toolkit {

// One declared function: its library, its name and its address cell, empty at start.
struct Declaration {
    const char* library;
    const char* function;
    void* address = nullptr;
};

// Answers a declaration with the function's address, or raises an Error.
using Resolver = std::function<void*(const Declaration&)>;

// Binds the declaration if its cell is empty and returns the address. Raises on failure;
// the cell then stays empty, so the next call tries again.
void* Bind(Declaration& declaration);

// The default resolver: loads the library from the system directory only (never the
// program's folder or the current directory) and looks the function up by name.
void* ResolveFromSystemDirectory(const Declaration& declaration);

// Tests answer declarations with recording functions; returns the previous resolver.
Resolver SetResolver(Resolver resolver);

// The thread's last system error, saved straight after each declared call.
void RecordLastError() noexcept;
unsigned long LastDllError() noexcept;

// A declaration with the function's type (the system's calling convention). A call
// binds (once), calls, and records the last error.
template <typename Result, typename... Args>
class DeclaredFunction {
public:
    using Pointer = Result(__stdcall*)(Args...);

    constexpr DeclaredFunction(const char* library, const char* function) noexcept
        : declaration_{library, function, nullptr} {}

    Result operator()(Args... args) {
        auto function = reinterpret_cast<Pointer>(Bind(declaration_));
        Result result = function(args...);
        RecordLastError();
        return result;
    }

    bool bound() const noexcept { return declaration_.address != nullptr; }
    // Empties the address cell, as at start (tests only).
    void Unbind() noexcept { declaration_.address = nullptr; }

private:
    Declaration declaration_;
};

}  // namespace toolkit
