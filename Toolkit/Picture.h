// Built-in pictures, decoded by the platform and drawn one picture pixel per screen pixel.
#pragma once

#include <windows.h>
#include <ocidl.h>

#include <span>
#include <cstdint>

#include "Handles.h"

namespace toolkit {

class Picture {
public:
    // Decodes JPEG (or any format OLE picture loading takes) from bytes; raises on failure.
    static Picture FromBytes(std::span<const std::uint8_t> bytes);
    // A resource of the executable (RCDATA) by name.
    static Picture FromResource(const wchar_t* name);

    Picture(Picture&&) noexcept = default;
    Picture& operator=(Picture&&) noexcept = default;

    SIZE size() const noexcept { return size_; }
    HBITMAP bitmap() const noexcept;
    // Draws the picture unscaled with its top-left corner at (x, y).
    void Draw(HDC dc, int x, int y) const;

private:
    Picture() = default;
    ComPtr<IPicture> picture_;
    SIZE size_{};
};

// The bytes of an RCDATA resource of the executable, or an empty span.
std::span<const std::uint8_t> ResourceBytes(const wchar_t* name) noexcept;

}  // namespace toolkit
