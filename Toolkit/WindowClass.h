// Window classes of the toolkit and the trampoline from the system to their objects.
#pragma once

#include <windows.h>

namespace toolkit {

// Registers a class of this process once; later calls return at once.
void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, UINT style = 0);

// The window procedure of class T: `this` arrives with WM_NCCREATE and is kept in the
// window; T::HandleMessage(HWND, UINT, WPARAM, LPARAM) does the rest. Nothing thrown
// gets past it into the system.
template <typename T>
LRESULT CALLBACK WindowTrampoline(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    T* self = nullptr;
    if (message == WM_NCCREATE) {
        self = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    try {
        return self->HandleMessage(window, message, wParam, lParam);
    } catch (...) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace toolkit
