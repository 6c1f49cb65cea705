// Where the strip's tabs and page lie in its client area, in pixels.
#pragma once

#include <windows.h>

namespace xtab {

struct TabMetrics {
    int raise;      // how far the active tab stands above the others
    int tabHeight;  // from the top of an inactive tab to the page's top edge
    int border;     // the page's 3-D edge
};

// The strip's measures at the display's density (written for 96 dots per inch).
TabMetrics MetricsForDensity(int dotsPerInch) noexcept;

// Equal tabs side by side across the whole width, the page below them.
class TabLayout {
public:
    TabLayout(int width, int height, int tabCount, TabMetrics metrics) noexcept;

    // Tab i spans [i*W/n, (i+1)*W/n) across and the row from `raise` down to the page.
    RECT TabRect(int tab) const noexcept;
    // The active tab as drawn: raised, a little wider, and down over the page's top edge.
    RECT RaisedTabRect(int tab) const noexcept;
    // The tab row across the whole width, the raised part included.
    RECT RowRect() const noexcept;
    RECT PageRect() const noexcept;
    const TabMetrics& metrics() const noexcept { return metrics_; }
    // The tab under a point of the tab row, or -1.
    int TabAt(POINT point) const noexcept;

private:
    int width_;
    int height_;
    int count_;
    TabMetrics metrics_;
};

}  // namespace xtab
