/*
 * Throws the toolkit's errors and gives caught ones to a replaceable handler. Raise and
 * RaiseHResult only throw. HandleError passes the error to the current handler, a message box
 * unless SetErrorHandler has installed another.
 */
#include "Error.h"

#include <windows.h>

#include <string>
#include <utility>

namespace toolkit {
namespace {

HWND g_errorOwner = nullptr;

void ShowErrorBox(const Error& error) {
    std::wstring text = L"Run-time error '" + std::to_wstring(error.number()) + L"':\n\n" + error.description();
    wchar_t title[256] = L"";
    // Without an owner the title stays empty.
    if (g_errorOwner) GetWindowTextW(g_errorOwner, title, 256);
    MessageBoxW(g_errorOwner, text.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
}

ErrorHandler& CurrentHandler() {
    static ErrorHandler handler = ShowErrorBox;
    return handler;
}

}  // namespace

void Raise(long number, std::wstring description) { throw Error(number, std::move(description)); }

void RaiseHResult(long hresult, const wchar_t* what) {
    std::wstring text = L"Automation error";
    if (what && *what) text += std::wstring(L" (") + what + L")";
    wchar_t* message = nullptr;
    // The system allocates the text here, so it is freed with LocalFree below.
    DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(hresult), 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    // System messages usually end in a line break, which is cut off; an unknown code gives length
    // 0 and adds no text.
    if (length && message) {
        while (length && (message[length - 1] == L'\n' || message[length - 1] == L'\r')) --length;
        text += L"\n" + std::wstring(message, length);
    }
    if (message) LocalFree(message);
    throw Error(hresult, std::move(text));
}

void HandleError(const Error& error) {
    ErrorHandler& handler = CurrentHandler();
    if (handler) handler(error);
}

ErrorHandler SetErrorHandler(ErrorHandler handler) {
    ErrorHandler previous = std::move(CurrentHandler());
    // An empty handler brings the message box back.
    CurrentHandler() = handler ? std::move(handler) : ErrorHandler(ShowErrorBox);
    return previous;
}

void SetErrorOwner(void* window) { g_errorOwner = static_cast<HWND>(window); }

}  // namespace toolkit
