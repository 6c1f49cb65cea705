#include "TabStrip.h"

#include "Control.h"
#include "Form.h"
#include "Handles.h"
#include "WindowClass.h"

namespace xtab {
namespace {

constexpr wchar_t ClassName[] = L"Tarnwell.XTab";

class TabStrip final : public toolkit::Control, public toolkit::Container {
public:
    TabStrip(toolkit::Form& form, toolkit::Container& container, const toolkit::ControlEntry& entry)
        : Control(form, container, entry) {
        toolkit::RegisterWindowClass(ClassName, toolkit::WindowTrampoline<TabStrip>);
        const RECT& at = place();
        window_.reset(CreateWindowExW(0, ClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                      at.left, at.top, at.right - at.left, at.bottom - at.top,
                                      container.SurfaceWindow(), nullptr, GetModuleHandleW(nullptr), this));
    }

    HWND window() const noexcept override { return window_.get(); }
    toolkit::Container* AsContainer() noexcept override { return this; }
    HWND SurfaceWindow() const noexcept override { return window_.get(); }
    COLORREF AmbientBackColour() const noexcept override { return RGB(255, 255, 255); }

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        LRESULT result = 0;
        if (HandleSurfaceMessage(window, message, wParam, lParam, result)) return result;
        switch (message) {
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(window, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            return 1;
        }
        case WM_PAINT: {
            toolkit::PaintScope paint(window);
            PaintWindowless(paint.dc(), paint.area());
            return 0;
        }
        case WM_NCDESTROY:
            window_.release();
            break;
        default:
            break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

private:
    toolkit::UniqueWindow window_;
};

}  // namespace

std::unique_ptr<toolkit::Control> CreateTabStrip(toolkit::Form& form, toolkit::Container& container,
                                                 const toolkit::ControlEntry& entry) {
    return std::make_unique<TabStrip>(form, container, entry);
}

}  // namespace xtab
