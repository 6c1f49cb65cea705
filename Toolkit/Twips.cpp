/*
 * Reads the screen's dots per inch on the first call, keeps them, and substitutes 96 for a reading
 * that isn't positive.
 */
#include "Twips.h"

namespace toolkit {

Density DisplayDensity() noexcept {
    static const Density density = [] {
        HDC screen = GetDC(nullptr);
        Density d{GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY)};
        ReleaseDC(nullptr, screen);
        if (d.x <= 0) d.x = 96;
        if (d.y <= 0) d.y = 96;
        return d;
    }();
    return density;
}

}  // namespace toolkit
