// A label: windowless text on its container's surface.
#pragma once

#include <string>

#include "Control.h"

namespace toolkit {

class LabelControl final : public Control {
public:
    LabelControl(Form& form, Container& container, const ControlEntry& entry);
    void Paint(HDC dc) override;
    const std::wstring& text() const noexcept { return text_; }
    // DrawText flags: from the top-left corner, wrapped at blanks, cut at the rectangle.
    UINT DrawFlags() const noexcept;

private:
    std::wstring text_;
};

}  // namespace toolkit
