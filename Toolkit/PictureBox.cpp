/*
 * A control with its own window that paints a back colour and a picture and turns a left-button
 * press and release into a click. Messages arrive through WindowTrampoline, which the constructor
 * binds to this object. The pressed_ flag and the mouse capture link the press to its release, so
 * a click needs both, with the release inside the client area.
 */
#include "PictureBox.h"

#include "Form.h"
#include "WindowClass.h"

namespace toolkit {
namespace {
constexpr wchar_t ClassName[] = L"Tarnwell.PictureBox";
}

PictureBox::PictureBox(Form& form, Container& container, const ControlEntry& entry) : Control(form, container, entry) {
    // Must come before the window is created; for second and later boxes it returns at once.
    RegisterWindowClass(ClassName, WindowTrampoline<PictureBox>);
    const RECT& at = place();
    // The default border of a picture box: the platform's sunken 3-D edge.
    window_.reset(CreateBoundWindow(*this, WS_EX_CLIENTEDGE, ClassName, L"",
                                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, at.left, at.top,
                                    at.right - at.left, at.bottom - at.top, SurfaceWindow()));
}

bool PictureBox::CanTakeFocus() const {
    return window_ && IsWindowVisible(window_.get()) && IsWindowEnabled(window_.get());
}

void PictureBox::TakeFocus() { SetFocus(window_.get()); }

void PictureBox::PaintClient(HDC dc) {
    RECT client;
    GetClientRect(window_.get(), &client);
    const COLORREF back = entry().backColour ? ResolveColour(*entry().backColour) : GetSysColor(COLOR_BTNFACE);
    SetBkColor(dc, back);
    // With no text and ETO_OPAQUE this only fills the client area with the background colour just
    // set.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &client, nullptr, 0, nullptr);
    // A picture that can't be decoded leaves the box its back colour.
    if (!entry().picture) return;
    if (const Picture* picture = form().PictureFor(*entry().picture)) picture->Draw(dc, 0, 0);
}

LRESULT PictureBox::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            // Reports the background as erased, because PaintClient fills the whole client area
            // itself; erasing here too would flicker.
            return 1;
        case WM_PAINT: {
            PaintScope paint(window);
            PaintClient(paint.dc());
            return 0;
        }
        case WM_PRINTCLIENT:
            PaintClient(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_LBUTTONDOWN:
            if (GetFocus() != window) SetFocus(window);
            pressed_ = true;
            SetCapture(window);
            return 0;
        case WM_LBUTTONUP: {
            const bool wasPressed = pressed_;
            pressed_ = false;
            if (GetCapture() == window) ReleaseCapture();
            RECT client;
            GetClientRect(window, &client);
            // Captured moves can end left of or above the box, so the coordinates are signed: a
            // low word of 0xFFFB is -5, not 65531.
            const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (wasPressed && PtInRect(&client, point)) form().RaiseClick(*this);
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Capture lost to another window cancels the press, and the later release raises no
            // click.
            if (reinterpret_cast<HWND>(lParam) != window) pressed_ = false;
            return 0;
        case WM_NCDESTROY:
            // Reached when the system destroys the box along with its parent: the handle is
            // dropped so that window_ doesn't destroy it again.
            window_.release();
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace toolkit
