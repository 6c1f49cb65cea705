#include "ImageControl.h"

#include "Form.h"

namespace toolkit {

ImageControl::ImageControl(Form& form, Container& container, const ControlEntry& entry)
    : Control(form, container, entry) {}

void ImageControl::Paint(HDC dc) {
    // Decoded on first sight: pictures of pages not shown at start cost nothing at start.
    // One that can't be decoded leaves the image's area to what lies beneath.
    if (!entry().picture) return;
    if (const Picture* picture = form().PictureFor(*entry().picture)) picture->Draw(dc, place().left, place().top);
}

}  // namespace toolkit
