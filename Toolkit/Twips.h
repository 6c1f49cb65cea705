// Twips, the layout's unit, and pixels of the display.
#pragma once

#include <windows.h>

namespace toolkit {

constexpr int TwipsPerInch = 1440;

// The display's density, read once: the program is not DPI-aware, as the one it replaces.
struct Density {
    int x;
    int y;
};
Density DisplayDensity() noexcept;

inline int TwipsToPixelsX(int twips) noexcept { return MulDiv(twips, DisplayDensity().x, TwipsPerInch); }
inline int TwipsToPixelsY(int twips) noexcept { return MulDiv(twips, DisplayDensity().y, TwipsPerInch); }

// A rectangle given in twips, in pixels.
inline RECT TwipsToPixels(int left, int top, int width, int height) noexcept {
    const int x = TwipsToPixelsX(left);
    const int y = TwipsToPixelsY(top);
    return RECT{x, y, x + TwipsToPixelsX(width), y + TwipsToPixelsY(height)};
}

// HiMETRIC (0.01 mm) from twips, as hosted controls keep their extent.
constexpr int TwipsToHimetric(int twips) noexcept { return (twips * 2540 + TwipsPerInch / 2) / TwipsPerInch; }

}  // namespace toolkit
