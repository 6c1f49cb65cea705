// A window built from its stored layout, with its controls and event dispatch.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Control.h"
#include "Error.h"
#include "Handles.h"
#include "Module.h"
#include "Picture.h"
#include "WindowClass.h"

namespace toolkit {

class Form final : public Container {
public:
    // Builds the window, hidden, and its controls in stored order, then raises Load.
    // A layout that can't be built raises an Error.
    static std::unique_ptr<Form> Load(const FormModule& module, std::span<const ControlClass> classes);
    ~Form() override;

    // Shows the window in its normal state and gives the focus to the first control that takes it.
    void Show();
    HWND window() const noexcept { return window_.get(); }
    const FormModule& module() const noexcept { return module_; }

    // The control of that name (and array index), or nullptr.
    Control* Find(std::string_view name, int arrayIndex = NoIndex) const;
    const std::vector<std::unique_ptr<Control>>& controls() const noexcept { return controls_; }

    // Runs the procedure bound to the control's Click, if any, inside an error frame.
    void RaiseClick(Control& control);

    // The message loop's first look at a message: the window's keys. True when it was used.
    bool PreTranslateMessage(MSG& message);
    // Tab and Shift+Tab: the next control in the tab order that takes the focus.
    void MoveFocus(bool forward);

    // The counted reference that each running procedure holds on its window.
    void AddRef() noexcept { ++references_; }
    void Release() noexcept { --references_; }
    long references() const noexcept { return references_; }

    // Shared resources of the window's controls.
    HFONT DefaultFont() const noexcept { return defaultFont_.get(); }
    HFONT FontFor(const FontSpec* spec);
    // The decoded picture, or nullptr when it can't be decoded. A resource is decoded once,
    // on first sight; a failure is remembered and reported once, through ReportLater.
    const Picture* PictureFor(const PictureResource& resource);

    // Hands an error met outside any event procedure, such as while painting, to the default
    // handling when the message in hand is done: a message box shown inside a paint would
    // run the window's messages with the paint half done.
    void ReportLater(Error error);

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Container
    HWND SurfaceWindow() const noexcept override { return window_.get(); }
    COLORREF AmbientBackColour() const noexcept override;

private:
    explicit Form(const FormModule& module);
    void CreateWindowFromLayout();
    void CreateControls(std::span<const ControlClass> classes);
    void RaiseEvent(Event event, std::string_view control, int index);
    void ReportWaitingErrors();

    const FormModule& module_;
    BoundWindow window_;
    UniqueIcon icon_;
    UniqueBrush backBrush_;
    UniqueFont defaultFont_;
    std::map<const FontSpec*, UniqueFont> fonts_;
    // An empty pointer stands for a picture that could not be decoded.
    std::map<std::wstring, std::unique_ptr<Picture>> pictures_;
    std::deque<Error> waitingErrors_;
    bool reportPosted_ = false;
    bool reporting_ = false;
    std::vector<std::unique_ptr<Control>> controls_;
    HWND focusOnDeactivate_ = nullptr;
    long references_ = 0;
};

// Held by a procedure while it runs.
class FormReference {
public:
    explicit FormReference(Form& form) noexcept : form_(form) { form_.AddRef(); }
    FormReference(const FormReference&) = delete;
    FormReference& operator=(const FormReference&) = delete;
    ~FormReference() { form_.Release(); }

private:
    Form& form_;
};

// Pumps the thread's messages until the window closes. Returns the exit code.
int RunMessageLoop(Form& form);

}  // namespace toolkit
