// Errors raised inside event procedures and the default handling they end in.
#pragma once

#include <functional>
#include <new>
#include <optional>
#include <string>

namespace toolkit {

// The one error type that travels from a failing toolkit service to the dispatcher.
class Error {
public:
    Error(long number, std::wstring description) : number_(number), description_(std::move(description)) {}
    long number() const noexcept { return number_; }
    const std::wstring& description() const noexcept { return description_; }

private:
    long number_;
    std::wstring description_;
};

// Well-known error numbers, as a Windows user of such programs knows them.
namespace errors {
constexpr long InvalidProcedureCall = 5;
constexpr long OutOfMemory = 7;
constexpr long DllNotFound = 53;
constexpr long EntryPointNotFound = 453;
constexpr long ObjectRequired = 424;
}  // namespace errors

[[noreturn]] void Raise(long number, std::wstring description);
// Raises the automation error that a failed COM call returned.
[[noreturn]] void RaiseHResult(long hresult, const wchar_t* what);

using ErrorHandler = std::function<void(const Error&)>;

// What happens to an error that leaves an event procedure. The default shows a
// message box owned by the window that raised the event, then the program goes on.
void HandleError(const Error& error);
// Replaces the default handling (tests record errors instead of showing a box);
// returns the handler that was installed before.
ErrorHandler SetErrorHandler(ErrorHandler handler);
// The window that owns the message box of the default handling.
void SetErrorOwner(void* window);

// Runs `work` and answers the error it raised, as the default handling would receive it,
// or nothing when it ran through.
template <typename Work>
std::optional<Error> CatchError(Work&& work) {
    try {
        work();
    } catch (const Error& error) {
        return error;
    } catch (const std::bad_alloc&) {
        return Error(errors::OutOfMemory, L"Out of memory");
    } catch (...) {
        return Error(errors::InvalidProcedureCall, L"Unexpected error");
    }
    return std::nullopt;
}

// Runs one event procedure inside an error frame: the procedure's own clean-up
// (its RAII temporaries) has run when the error reaches the default handling.
template <typename Procedure>
long RunInErrorFrame(Procedure&& procedure) noexcept {
    long result = 0;
    if (std::optional<Error> error = CatchError([&] { result = procedure(); })) {
        HandleError(*error);
        return 0;
    }
    return result;
}

}  // namespace toolkit
