/*
 * Computes the rectangles of a tab strip from its size and tab count, and finds the tab under a
 * point from those same rectangles.
 */
#include "TabLayout.h"

#include <algorithm>

namespace xtab {

TabMetrics MetricsForDensity(int dotsPerInch) noexcept {
    // The row's height fits above a page control placed 480 twips (32 px) below the top.
    auto scaled = [dotsPerInch](int pixels) { return MulDiv(pixels, dotsPerInch, 96); };
    // MulDiv rounds to nearest: at 120 dots per inch, 21 becomes 26 (from 26.25) and 2 becomes 3
    // (from 2.5).
    return TabMetrics{scaled(2), scaled(21), scaled(2)};
}

TabLayout::TabLayout(int width, int height, int tabCount, TabMetrics metrics) noexcept
    : width_(std::max(width, 0)), height_(std::max(height, 0)), count_(std::max(tabCount, 1)), metrics_(metrics) {}

RECT TabLayout::TabRect(int tab) const noexcept {
    if (tab < 0 || tab >= count_) return RECT{};
    // Multiplying before dividing spreads the remainder and leaves no gaps: 100 pixels over 3 tabs
    // gives edges 0, 33, 66 and 100.
    return RECT{tab * width_ / count_, metrics_.raise, (tab + 1) * width_ / count_,
                metrics_.raise + metrics_.tabHeight};
}

RECT TabLayout::RaisedTabRect(int tab) const noexcept {
    RECT r = TabRect(tab);
    if (IsRectEmpty(&r)) return r;
    r.left = std::max(0L, r.left - metrics_.raise);
    r.right = std::min(static_cast<LONG>(width_), r.right + metrics_.raise);
    r.top = 0;
    r.bottom += metrics_.border;
    return r;
}

RECT TabLayout::RowRect() const noexcept { return RECT{0, 0, width_, metrics_.raise + metrics_.tabHeight}; }

RECT TabLayout::PageRect() const noexcept {
    // In a strip shorter than its tab row the page becomes empty, not inverted.
    return RECT{0, metrics_.raise + metrics_.tabHeight, width_, std::max(height_, metrics_.raise + metrics_.tabHeight)};
}

int TabLayout::TabAt(POINT point) const noexcept {
    const RECT row = RowRect();
    if (!PtInRect(&row, point)) return -1;
    for (int tab = 0; tab < count_; ++tab) {
        const RECT r = TabRect(tab);
        // Only x is compared, so the raised band above an inactive tab counts as that tab.
        if (point.x >= r.left && point.x < r.right) return tab;
    }
    return -1;
}

}  // namespace xtab
