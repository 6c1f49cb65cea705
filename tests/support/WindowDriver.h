// Drives the real Form1 as a person would: clicks at places, keys, and what the screen shows.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "Error.h"
#include "Form.h"

namespace testing_support {

// Builds Form1 from its layout (its Load runs) and, unless asked not to, shows it.
std::unique_ptr<toolkit::Form> LoadForm1(bool show = true);

// Runs the messages waiting for this thread through the form's pretranslation, as its loop does.
void PumpMessages(toolkit::Form* form = nullptr);

// The form's client point of a control's rectangle centre (or of an offset into it).
POINT ClientPointOf(const toolkit::Control& control, int dx = -1, int dy = -1);
// The uppermost visible window of the form under a client point.
HWND WindowAt(const toolkit::Form& form, POINT clientPoint);
// A left click at a client point of the form: press and release go to the window under it.
void ClickAt(toolkit::Form& form, POINT clientPoint);

// Clicks the tab of that page of XTab1, at the middle of the strip's own rectangle for it.
void ShowPage(toolkit::Form& form, int tab);

enum Modifiers : unsigned { NoModifier = 0, Shift = 1, Ctrl = 2 };
// A key pressed and released while `target` (or the focus) has the keyboard.
void PressKey(toolkit::Form& form, UINT virtualKey, unsigned modifiers = NoModifier, HWND target = nullptr);

// The errors that reached the default error handling while it lives.
class ErrorRecorder {
public:
    ErrorRecorder();
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;
    ~ErrorRecorder();
    const std::vector<toolkit::Error>& errors() const { return errors_; }

private:
    std::vector<toolkit::Error> errors_;
    toolkit::ErrorHandler previous_;
};

// The form's client area as the screen shows it, pixel by pixel.
class ClientCapture {
public:
    explicit ClientCapture(const toolkit::Form& form);
    COLORREF at(int x, int y) const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<COLORREF> pixels_;  // top row first
};

}  // namespace testing_support
