#include "TabPainting.h"

#include <string>

#include "Control.h"
#include "Handles.h"

namespace xtab {
namespace {

// A solid rectangle without a brush to own.
void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    if (right <= left || bottom <= top) return;
    const RECT r{left, top, right, bottom};
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

struct TabLook {
    COLORREF back;
    COLORREF fore;
    HFONT font;
};

// One tab in `r`, its top corners cut, with the page's edge scheme: light and highlight
// on the left and top, shadow and dark shadow on the right. Its bottom is open.
void PaintTab(HDC dc, const RECT& r, int captionBottom, const TabLook& look, const std::wstring& caption,
              bool focused) {
    const COLORREF light = GetSysColor(COLOR_3DLIGHT);
    const COLORREF highlight = GetSysColor(COLOR_3DHILIGHT);
    const COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    const int l = r.left, t = r.top, rr = r.right, b = r.bottom;

    Fill(dc, l + 2, t + 2, rr - 2, b, look.back);
    Fill(dc, l, t + 2, l + 1, b, light);
    Fill(dc, l + 1, t + 2, l + 2, b, highlight);
    Fill(dc, l + 1, t + 1, l + 2, t + 2, light);
    Fill(dc, l + 2, t, rr - 2, t + 1, light);
    Fill(dc, l + 2, t + 1, rr - 2, t + 2, highlight);
    Fill(dc, rr - 2, t + 2, rr - 1, b, shadow);
    Fill(dc, rr - 1, t + 2, rr, b, dark);
    Fill(dc, rr - 2, t + 1, rr - 1, t + 2, dark);

    RECT text{l + 2, t + 2, rr - 2, captionBottom};
    if (IsRectEmpty(&text)) return;
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    toolkit::DcSelection font(dc, look.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, look.fore);
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, format | DT_END_ELLIPSIS);
    if (!focused) return;

    // Measured without the centring flags: with them the line is measured from the middle
    // of the empty rectangle and comes out short, and the mark would cross the caption.
    RECT extent{0, 0, 0, 0};
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &extent,
              DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    const int width = extent.right - extent.left;
    const int height = extent.bottom - extent.top;
    RECT mark{(text.left + text.right - width) / 2, (text.top + text.bottom - height) / 2, 0, 0};
    mark.right = mark.left + width;
    mark.bottom = mark.top + height;
    InflateRect(&mark, 3, 2);
    IntersectRect(&mark, &mark, &text);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    DrawFocusRect(dc, &mark);
}

}  // namespace

void PaintTabs(HDC dc, const TabStripModel& model, const TabLayout& layout, const TabFonts& fonts, bool focused) {
    const RECT row = layout.RowRect();
    Fill(dc, row.left, row.top, row.right, row.bottom, toolkit::ResolveColour(model.stripBackColour()));
    RECT page = layout.PageRect();
    const COLORREF activeBack = toolkit::ResolveColour(model.activeTabBackColour());
    Fill(dc, page.left, page.top, page.right, page.bottom, activeBack);
    DrawEdge(dc, &page, EDGE_RAISED, BF_RECT);

    auto lookOf = [&](int tab) {
        const bool enabled = model.tab(tab).enabled;
        const bool active = tab == model.active();
        TabLook look{};
        look.back = active    ? activeBack
                    : enabled ? GetSysColor(COLOR_BTNFACE)
                              : toolkit::ResolveColour(model.disabledTabBackColour());
        look.fore = enabled ? GetSysColor(COLOR_BTNTEXT) : toolkit::ResolveColour(model.disabledTabForeColour());
        look.font = active ? fonts.active : fonts.inactive;
        return look;
    };

    for (int tab = 0; tab < model.count(); ++tab) {
        if (tab == model.active()) continue;
        const RECT r = layout.TabRect(tab);
        PaintTab(dc, r, r.bottom, lookOf(tab), model.tab(tab).caption, false);
    }
    // Drawn last and over the page's top edge, so that nothing parts it from its page.
    const RECT raised = layout.RaisedTabRect(model.active());
    PaintTab(dc, raised, page.top, lookOf(model.active()), model.tab(model.active()).caption, focused);
}

}  // namespace xtab
