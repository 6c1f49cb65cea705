// Finds the message box that a program shows, for the end-to-end checks, which can't
// read a window's Win32 text from X: ReadMessageBox PROGRAM.EXE SECONDS waits that long
// for a message box (window class "#32770") of a process started from PROGRAM.EXE and
// writes to its standard output, in UTF-8:
//   line 1: the box's caption;
//   line 2: the screen point at the centre of its OK button, "x y";
//   then:   its text, as the box shows it.
// Exit code 0 when a box was found, 1 when none appeared in time, 2 for a wrong call.
// It leaves the box open: the caller dismisses it as a person would.
#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <string>

#include "Handles.h"

namespace {

constexpr wchar_t MessageBoxClass[] = L"#32770";
// The static control that holds a message box's text.
constexpr int MessageBoxTextId = 0xFFFF;

std::wstring FileNameOfProcess(DWORD processId) {
    toolkit::UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) return {};
    wchar_t path[MAX_PATH];
    DWORD length = MAX_PATH;
    if (!QueryFullProcessImageNameW(process.get(), 0, path, &length)) return {};
    const std::wstring full(path, length);
    const auto slash = full.find_last_of(L"\\/");
    return slash == std::wstring::npos ? full : full.substr(slash + 1);
}

HWND FindMessageBoxOf(const wchar_t* program) {
    HWND box = nullptr;
    while ((box = FindWindowExW(nullptr, box, MessageBoxClass, nullptr)) != nullptr) {
        if (!IsWindowVisible(box)) continue;
        DWORD processId = 0;
        GetWindowThreadProcessId(box, &processId);
        if (_wcsicmp(FileNameOfProcess(processId).c_str(), program) == 0) return box;
    }
    return nullptr;
}

std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Write(const std::wstring& text) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    const wchar_t* program = argv[1];
    const DWORD deadline = GetTickCount() + static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)) * 1000;
    HWND box = nullptr;
    while ((box = FindMessageBoxOf(program)) == nullptr) {
        if (static_cast<LONG>(GetTickCount() - deadline) >= 0) return 1;
        Sleep(50);
    }
    RECT button{};
    const HWND ok = GetDlgItem(box, IDOK);
    if (ok) GetWindowRect(ok, &button);
    wchar_t centre[32];
    std::swprintf(centre, 32, L"%ld %ld\n", (button.left + button.right) / 2, (button.top + button.bottom) / 2);
    Write(TextOf(box) + L"\n" + centre + TextOf(GetDlgItem(box, MessageBoxTextId)));
    return 0;
}
