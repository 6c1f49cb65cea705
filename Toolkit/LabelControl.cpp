/*
 * Converts the stored text to a wide string once, at construction, then on each paint fills the
 * label's rectangle and draws the text over it.
 */
#include "LabelControl.h"

#include "Form.h"
#include "Text.h"

namespace toolkit {

LabelControl::LabelControl(Form& form, Container& container, const ControlEntry& entry)
    : Control(form, container, entry), text_(FromCodePage1252(entry.text ? entry.text : "")) {}

UINT LabelControl::DrawFlags() const noexcept {
    // Without DT_NOPREFIX, DrawText turns "A&B" into an A and an underlined B.
    return DT_LEFT | DT_TOP | DT_WORDBREAK | (entry().accessKeys ? 0u : DT_NOPREFIX);
}

void LabelControl::Paint(HDC dc) {
    const COLORREF back = entry().backColour ? ResolveColour(*entry().backColour) : container().AmbientBackColour();
    RECT area = place();
    SetBkColor(dc, back);
    // With ETO_OPAQUE and no text, this only fills the rectangle with the colour from SetBkColor.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
    DcSelection font(dc, form().FontFor(entry().font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &area, DrawFlags());
}

}  // namespace toolkit
