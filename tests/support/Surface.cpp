/*
 * Drawing and reading share one memory block: a DIB section selected into a memory DC.
 */
#include "Surface.h"

namespace testing_support {

Surface::Surface(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // Negative height puts the top row first, so row y starts at y * width_.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC screen = GetDC(nullptr);
    dc_.reset(CreateCompatibleDC(screen));
    bitmap_.reset(CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits_, nullptr, 0));
    ReleaseDC(nullptr, screen);
    selection_.emplace(dc_.get(), bitmap_.get());
}

COLORREF Surface::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !bits_) return CLR_INVALID;
    GdiFlush();
    const std::uint32_t p = static_cast<const std::uint32_t*>(bits_)[static_cast<size_t>(y) * width_ + x];
    // The DIB pixel has red high, COLORREF has red low: 0x00102030 becomes 0x00302010.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

}  // namespace testing_support
