// Drawing of the strip's own parts, in the look of a classic Windows tabbed dialog.
#pragma once

#include <windows.h>

#include "TabLayout.h"
#include "TabStripModel.h"

namespace xtab {

struct TabFonts {
    HFONT active;
    HFONT inactive;
};

// The row behind the tabs, the page with its raised edge, then the tabs with their captions,
// the active one last, joined to its page. `focused` adds the focus rectangle on its caption.
void PaintTabs(HDC dc, const TabStripModel& model, const TabLayout& layout, const TabFonts& fonts, bool focused);

}  // namespace xtab
