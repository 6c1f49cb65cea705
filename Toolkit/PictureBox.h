// A picture box: a window of its own with a sunken edge, its picture at the top-left corner.
#pragma once

#include "Control.h"
#include "WindowClass.h"

namespace toolkit {

class PictureBox final : public Control {
public:
    PictureBox(Form& form, Container& container, const ControlEntry& entry);
    HWND window() const noexcept override { return window_.get(); }
    bool CanTakeFocus() const override;
    void TakeFocus() override;
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void PaintClient(HDC dc);
    BoundWindow window_;
    bool pressed_ = false;
};

}  // namespace toolkit
