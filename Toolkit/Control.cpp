/*
 * Keeps a control's place and visibility in step with the screen, and gives a container surface
 * the painting and mouse handling for children that have no window. A change goes to the control's
 * own window if there is one; otherwise it invalidates an area of the surface, which the next
 * paint fills. The child list sets the stacking: painting walks it from the back and hit-testing
 * from the front, so the control seen on top gets the click. Clicks on windowless children and
 * push button notifications both end in the form's RaiseClick.
 */
#include "Control.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "Error.h"
#include "Form.h"
#include "Text.h"
#include "Twips.h"

namespace toolkit {

// The entry is kept by reference and must outlive the control. The pixel place is a copy, which
// later moves change.
Control::Control(Form& form, Container& container, const ControlEntry& entry)
    : form_(form),
      container_(container),
      entry_(entry),
      place_(TwipsToPixels(entry.left, entry.top, entry.width, entry.height)) {}

bool Control::Holds(HWND target) const noexcept {
    const HWND own = window();
    return own && target && (own == target || IsChild(own, target));
}

HWND Control::SurfaceWindow() const noexcept { return container_.SurfaceWindow(); }

void Control::MoveTo(int x, int y) {
    if (x == place_.left && y == place_.top) return;
    const RECT previous = place_;
    OffsetRect(&place_, x - place_.left, y - place_.top);
    PlaceChanged(previous);
}

void Control::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    VisibilityChanged();
}

void Control::PlaceChanged(const RECT& previous) {
    if (HWND own = window()) {
        SetWindowPos(own, nullptr, place_.left, place_.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (HWND surface = SurfaceWindow()) {
        // The old area is erased as well, or the control's image would stay behind where it was.
        InvalidateRect(surface, &previous, TRUE);
        InvalidateRect(surface, &place_, TRUE);
    }
}

void Control::VisibilityChanged() {
    if (HWND own = window()) {
        ShowWindow(own, visible_ ? SW_SHOWNA : SW_HIDE);
    } else if (HWND surface = SurfaceWindow()) {
        // Serves hiding and showing alike: PaintWindowless skips a hidden child, so its area is
        // just erased.
        InvalidateRect(surface, &place_, TRUE);
    }
}

void Container::PaintWindowless(HDC dc, const RECT& area) {
    // Earlier listed lies above: paint from the last up.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        Control* child = *it;
        RECT overlap;
        if (child->window() || !child->visible() || !IntersectRect(&overlap, &child->place(), &area)) continue;
        // One that a window above covers wholly is neither drawn nor, for a picture, decoded.
        if (!RectVisible(dc, &child->place())) continue;
        if (std::find(unpaintable_.begin(), unpaintable_.end(), child) != unpaintable_.end()) continue;
        const int saved = SaveDC(dc);
        // Keeps a child's drawing inside its place. RestoreDC undoes the clip even after a
        // failure, since CatchError returns the error.
        IntersectClipRect(dc, child->place().left, child->place().top, child->place().right, child->place().bottom);
        std::optional<Error> failure = CatchError([&] { child->Paint(dc); });
        RestoreDC(dc, saved);
        if (failure) {
            // What it drew before it failed goes with the next paint, which leaves it out.
            unpaintable_.push_back(child);
            InvalidateRect(SurfaceWindow(), &child->place(), TRUE);
            child->form().ReportLater(std::move(*failure));
        }
    }
}

Control* Container::WindowlessAt(POINT point) const {
    auto hit = std::find_if(children_.begin(), children_.end(), [&](Control* child) {
        return !child->window() && child->visible() && PtInRect(&child->place(), point);
    });
    return hit == children_.end() ? nullptr : *hit;
}

bool Container::HandleSurfaceMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_LBUTTONDOWN: {
            const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            pressed_ = WindowlessAt(point);
            if (pressed_) SetCapture(window);
            result = 0;
            return true;
        }
        case WM_LBUTTONUP: {
            // The signed casts matter under capture, when the mouse can be left of or above the
            // client area: a low word of 0xFFFB is -5, not 65531.
            const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            // Emptied before ReleaseCapture, whose WM_CAPTURECHANGED clears pressed_ too; the
            // local copy carries the press past it.
            Control* pressed = std::exchange(pressed_, nullptr);
            if (GetCapture() == window) ReleaseCapture();
            // A click is a press and a release on the same control.
            if (pressed && WindowlessAt(point) == pressed) pressed->form().RaiseClick(*pressed);
            result = 0;
            return true;
        }
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lParam) != window) pressed_ = nullptr;
            return false;
        case WM_COMMAND:
            // BN_CLICKED is 0, which a menu command also has in its high word; a control's
            // notification is told apart by the window in lParam.
            if (HIWORD(wParam) == BN_CLICKED && lParam) {
                const HWND from = reinterpret_cast<HWND>(lParam);
                auto it = std::find_if(children_.begin(), children_.end(),
                                       [&](Control* child) { return child->window() == from; });
                if (it != children_.end()) {
                    (*it)->form().RaiseClick(**it);
                    result = 0;
                    return true;
                }
            }
            return false;
        default:
            return false;
    }
}

void RaiseNotRegistered(const ControlEntry& entry) {
    Raise(336, L"Component not correctly registered: " + FromCodePage1252(entry.progId ? entry.progId : "") + L" (" +
                   FromCodePage1252(entry.name) + L")");
}

COLORREF ResolveColour(OleColour colour) noexcept {
    // The high bit marks a system colour, with its index in the low byte: 0x8000000F asks for
    // index 15.
    if (colour & 0x80000000u) return GetSysColor(static_cast<int>(colour & 0xFFu));
    return static_cast<COLORREF>(colour & 0x00FFFFFFu);
}

}  // namespace toolkit
