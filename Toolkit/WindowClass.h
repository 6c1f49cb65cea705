// Window classes of the toolkit and the trampoline from the system to their objects.
#pragma once

#include <windows.h>

#include "Handles.h"

namespace toolkit {

// Registers a class of this process once; later calls return at once.
void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, UINT style = 0);

// Which object a message for a window of the toolkit goes to. The bindings live in a table
// of the thread's own, never in the window, where another process could write: only the
// system's creation message of a window that CreateBoundWindow is creating binds it, and
// only its real destruction unbinds it.
struct MessageRoute {
    void* object = nullptr;  // the window's object; none: the default procedure answers
    bool ignored = false;    // a creation or destruction that is none of ours: answered 0 and seen by no one
};
MessageRoute RouteMessage(HWND window, UINT message, LPARAM lParam, WNDPROC procedure) noexcept;

// CreateWindowExW for a window of a class whose procedure is `procedure`, bound to `object`.
HWND CreateBoundWindow(void* object, WNDPROC procedure, DWORD exStyle, const wchar_t* className, const wchar_t* caption,
                       DWORD style, int x, int y, int width, int height, HWND parent) noexcept;
// Destroys a window of the thread. Its own object, which lets go of it, hears nothing more from
// it; windows inside it are unbound as the system destroys them.
void DestroyBoundWindow(HWND window) noexcept;
// Cuts `root` and every window inside it off from their objects: the default procedure answers them.
void UnbindWindowTree(HWND root) noexcept;

// The window procedure of class T: the message goes to the object that RouteMessage names,
// T::HandleMessage(HWND, UINT, WPARAM, LPARAM). Nothing thrown gets past it into the system.
template <typename T>
LRESULT CALLBACK WindowTrampoline(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    const MessageRoute route = RouteMessage(window, message, lParam, &WindowTrampoline<T>);
    if (route.ignored) return 0;
    if (!route.object) return DefWindowProcW(window, message, wParam, lParam);
    try {
        return static_cast<T*>(route.object)->HandleMessage(window, message, wParam, lParam);
    } catch (...) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// A window of class `className`, registered with WindowTrampoline<T>, bound to `object`.
template <typename T>
HWND CreateBoundWindow(T& object, DWORD exStyle, const wchar_t* className, const wchar_t* caption, DWORD style, int x,
                       int y, int width, int height, HWND parent) noexcept {
    return CreateBoundWindow(static_cast<void*>(&object), &WindowTrampoline<T>, exStyle, className, caption, style, x,
                             y, width, height, parent);
}

struct BoundWindowTraits {
    using Handle = HWND;
    static HWND empty() noexcept { return nullptr; }
    static void close(HWND h) noexcept { DestroyBoundWindow(h); }
};
// The owner of a window made by CreateBoundWindow.
using BoundWindow = UniqueHandle<BoundWindowTraits>;

}  // namespace toolkit
