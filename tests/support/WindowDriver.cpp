/*
 * Sends input to the form's real windows and reads the result off the screen. Points travel in the
 * form's client coordinates: a control or tab yields one, WindowAt finds the window beneath it,
 * and ClickAt converts it to that window's coordinates. Clicks and keys end by pumping messages,
 * so queued work is handled before the caller looks.
 */
#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <string>

#include "Program.h"
#include "Surface.h"
#include "TabStrip.h"

namespace testing_support {

std::unique_ptr<toolkit::Form> LoadForm1(bool show) {
    std::unique_ptr<toolkit::Form> form;
    try {
        form = toolkit::Form::Load(*Tarnwell.startupForm, Tarnwell.controlClasses);
    } catch (const toolkit::Error& error) {
        ADD_FAILURE() << "Form1 did not load: error " << error.number() << ": "
                      << std::string(error.description().begin(), error.description().end());
        throw;
    }
    if (show) {
        form->Show();
        SetForegroundWindow(form->window());
    }
    PumpMessages(form.get());
    return form;
}

void PumpMessages(toolkit::Form* form) {
    MSG message;
    // Painting after the queue empties can post more messages, which a later round picks up.
    for (int round = 0; round < 3; ++round) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // WM_QUIT is dropped, so it does not end the pump.
            if (message.message == WM_QUIT) continue;
            if (form && form->PreTranslateMessage(message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (form && form->window()) UpdateWindow(form->window());
        Sleep(0);
    }
}

POINT ClientPointOf(const toolkit::Control& control, int dx, int dy) {
    const RECT& place = control.place();
    // A negative offset means the centre on that axis: left 10 and right 50 give x = 30, while dx
    // = 5 gives 15.
    POINT point{dx < 0 ? (place.left + place.right) / 2 : place.left + dx,
                dy < 0 ? (place.top + place.bottom) / 2 : place.top + dy};
    MapWindowPoints(control.container().SurfaceWindow(), control.form().window(), &point, 1);
    return point;
}

HWND WindowAt(const toolkit::Form& form, POINT clientPoint) {
    HWND window = form.window();
    POINT point = clientPoint;
    for (;;) {
        HWND child = ChildWindowFromPointEx(window, point, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED | CWP_SKIPTRANSPARENT);
        if (!child || child == window) return window;
        // The next search needs the point in the child's own coordinates.
        MapWindowPoints(window, child, &point, 1);
        window = child;
    }
}

void ClickAt(toolkit::Form& form, POINT clientPoint) {
    HWND target = WindowAt(form, clientPoint);
    POINT point = clientPoint;
    MapWindowPoints(form.window(), target, &point, 1);
    const LPARAM at = MAKELPARAM(point.x, point.y);
    // Sent messages bypass the queue, so the activation query that real mouse input raises is sent
    // by hand.
    SendMessageW(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(form.window()),
                 MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PumpMessages(&form);
    SendMessageW(target, WM_LBUTTONUP, 0, at);
    PumpMessages(&form);
}

void ShowPage(toolkit::Form& form, int tab) {
    const auto& strip = dynamic_cast<const xtab::TabStrip&>(*form.Find("XTab1"));
    const RECT r = strip.TabRect(tab);
    POINT point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    MapWindowPoints(strip.window(), form.window(), &point, 1);
    ClickAt(form, point);
}

void PressKey(toolkit::Form& form, UINT virtualKey, unsigned modifiers, HWND target) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    BYTE saved[256];
    std::copy(std::begin(keys), std::end(keys), std::begin(saved));
    // Posted keys leave the thread's key table alone, so held modifiers are set here; 0x80 marks a
    // key as down.
    if (modifiers & Shift) keys[VK_SHIFT] = keys[VK_LSHIFT] = 0x80;
    if (modifiers & Ctrl) keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    SetKeyboardState(keys);
    HWND to = target ? target : GetFocus();
    if (!to) to = form.window();
    PostMessageW(to, WM_KEYDOWN, virtualKey, 1);
    // Bits 31 and 30 mark a release of a key that was down; the low 1 is the repeat count.
    PostMessageW(to, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
    PumpMessages(&form);
    // Restored only after the pump, because handlers may read the modifiers during dispatch.
    SetKeyboardState(saved);
}

// The handler captures this, so the recorder must stay at one address; nested recorders must end
// in reverse order.
ErrorRecorder::ErrorRecorder()
    : previous_(toolkit::SetErrorHandler([this](const toolkit::Error& error) { errors_.push_back(error); })) {}

ErrorRecorder::~ErrorRecorder() { toolkit::SetErrorHandler(previous_); }

ClientCapture::ClientCapture(const toolkit::Form& form) {
    RECT client;
    GetClientRect(form.window(), &client);
    width_ = client.right;
    height_ = client.bottom;
    POINT origin{0, 0};
    ClientToScreen(form.window(), &origin);
    Surface surface(width_, height_);
    HDC screen = GetDC(nullptr);
    // Copies from the screen, so a window covering the form is captured too.
    BitBlt(surface.dc(), 0, 0, width_, height_, screen, origin.x, origin.y, SRCCOPY);
    ReleaseDC(nullptr, screen);
    pixels_.reserve(static_cast<size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) pixels_.push_back(surface.at(x, y));
}

COLORREF ClientCapture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    // Rows lie end to end: with width 100, (5, 2) is element 205.
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

}  // namespace testing_support
