// A 32-bit surface off screen, to draw on and read back pixel by pixel.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "Handles.h"

namespace testing_support {

class Surface {
public:
    Surface(int width, int height);
    HDC dc() const noexcept { return dc_.get(); }
    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    // The pixel as a COLORREF; drawing is flushed first.
    COLORREF at(int x, int y) const;

private:
    int width_;
    int height_;
    toolkit::UniqueMemoryDc dc_;
    toolkit::UniqueBitmap bitmap_;
    std::optional<toolkit::DcSelection> selection_;
    void* bits_ = nullptr;
};

}  // namespace testing_support
