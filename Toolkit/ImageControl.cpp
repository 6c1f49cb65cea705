#include "ImageControl.h"

#include "Form.h"

namespace toolkit {

ImageControl::ImageControl(Form& form, Container& container, const ControlEntry& entry)
    : Control(form, container, entry) {}

void ImageControl::Paint(HDC dc) {
    // Decoded on first sight: pictures of pages not shown at start cost nothing at start.
    if (entry().picture) form().PictureFor(*entry().picture).Draw(dc, place().left, place().top);
}

}  // namespace toolkit
