#include "WindowClass.h"

#include <unordered_map>

namespace toolkit {
namespace {

struct Binding {
    void* object;
    WNDPROC procedure;
    bool child;  // made inside a parent: a control, which never closes on its own
};

// The creation under way on this thread, innermost first.
struct Creation {
    void* object;
    WNDPROC procedure;
    bool child;
    HWND window;  // set once its WM_NCCREATE has bound it
    Creation* outer;
};

// A window's messages are all handled on the thread that created it: each thread keeps its own.
std::unordered_map<HWND, Binding>& Bindings() noexcept {
    static thread_local std::unordered_map<HWND, Binding> bindings;
    return bindings;
}
thread_local Creation* creating = nullptr;
// DestroyBoundWindow calls under way: the system's own WM_NCDESTROY comes only inside one.
thread_local int destroying = 0;

// Sent from another thread or process: no creation or destruction of the system's own.
bool SentFromElsewhere() noexcept { return InSendMessageEx(nullptr) != ISMEX_NOSEND; }

}  // namespace

void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, UINT style) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, name, &existing)) return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

MessageRoute RouteMessage(HWND window, UINT message, LPARAM lParam, WNDPROC procedure) noexcept {
    auto& bindings = Bindings();
    auto bound = bindings.find(window);
    switch (message) {
        case WM_NCCREATE: {
            Creation* creation = creating;
            if (!SentFromElsewhere() && creation && !creation->window && creation->procedure == procedure &&
                reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams == creation->object) {
                try {
                    bindings.insert_or_assign(window, Binding{creation->object, procedure, creation->child});
                } catch (...) {
                    return {nullptr, true};  // answered 0: the creation fails
                }
                creation->window = window;
                return {creation->object, false};
            }
            // A window already made, or the message of another process.
            if (bound != bindings.end() || SentFromElsewhere()) return {nullptr, true};
            return {};
        }
        case WM_NCDESTROY: {
            // Only a destruction of this thread's own is real; a sent or posted one changes nothing.
            if (destroying == 0 || SentFromElsewhere()) return {nullptr, true};
            if (bound == bindings.end()) return {};
            const Binding binding = bound->second;
            bindings.erase(bound);
            return {binding.procedure == procedure ? binding.object : nullptr, false};
        }
        case WM_CLOSE:
            // A control closes with its window, never on its own: the default would destroy it under its object.
            // What it was made as counts, not its style, which another process can rewrite.
            if ((bound != bindings.end() && bound->second.child) || (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD))
                return {nullptr, true};
            break;
        default:
            break;
    }
    if (bound == bindings.end() || bound->second.procedure != procedure) return {};
    return {bound->second.object, false};
}

HWND CreateBoundWindow(void* object, WNDPROC procedure, DWORD exStyle, const wchar_t* className, const wchar_t* caption,
                       DWORD style, int x, int y, int width, int height, HWND parent) noexcept {
    Creation creation{object, procedure, parent != nullptr, nullptr, creating};
    creating = &creation;
    HWND window = CreateWindowExW(exStyle, className, caption, style, x, y, width, height, parent, nullptr,
                                  GetModuleHandleW(nullptr), object);
    creating = creation.outer;
    if (!window && creation.window) Bindings().erase(creation.window);
    return window;
}

void DestroyBoundWindow(HWND window) noexcept {
    Bindings().erase(window);
    ++destroying;
    DestroyWindow(window);
    --destroying;
}

void UnbindWindowTree(HWND root) noexcept {
    if (!root) return;
    std::erase_if(Bindings(),
                  [root](const auto& binding) { return binding.first == root || IsChild(root, binding.first); });
}

}  // namespace toolkit
