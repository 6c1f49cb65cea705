// A push button: the platform's button, neither the window's default nor its cancel button.
#pragma once

#include "Control.h"
#include "Handles.h"

namespace toolkit {

class PushButton final : public Control {
public:
    PushButton(Form& form, Container& container, const ControlEntry& entry);
    HWND window() const noexcept override { return window_.get(); }
    bool CanTakeFocus() const override;
    void TakeFocus() override;

private:
    UniqueWindow window_;
};

}  // namespace toolkit
