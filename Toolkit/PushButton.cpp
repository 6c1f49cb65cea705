/*
 * Wraps the system's button window, created on the container's surface at the control's place. If
 * creation fails, window_ stays empty and CanTakeFocus answers false.
 */
#include "PushButton.h"

#include "Form.h"
#include "Text.h"

namespace toolkit {

PushButton::PushButton(Form& form, Container& container, const ControlEntry& entry) : Control(form, container, entry) {
    const RECT& at = place();
    const std::wstring caption = FromCodePage1252(entry.text ? entry.text : "");
    // Its click reaches the container's surface as BN_CLICKED.
    window_.reset(CreateWindowExW(
        0, L"BUTTON", caption.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | BS_PUSHBUTTON, at.left,
        at.top, at.right - at.left, at.bottom - at.top, SurfaceWindow(), nullptr, GetModuleHandleW(nullptr), nullptr));
    // The button uses the font without owning it, so the font must outlive the button.
    if (window_) SendMessageW(window_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(form.FontFor(entry.font)), FALSE);
}

bool PushButton::CanTakeFocus() const {
    return window_ && IsWindowVisible(window_.get()) && IsWindowEnabled(window_.get());
}

void PushButton::TakeFocus() { SetFocus(window_.get()); }

}  // namespace toolkit
