// An image: a windowless picture on its container's surface.
#pragma once

#include "Control.h"

namespace toolkit {

class Picture;

class ImageControl final : public Control {
public:
    ImageControl(Form& form, Container& container, const ControlEntry& entry);
    void Paint(HDC dc) override;
};

}  // namespace toolkit
