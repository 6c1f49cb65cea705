// The stored layout: plain data that the toolkit reads to build a window.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

namespace toolkit {

// 0x00BBGGRR, or 0x80000000 + n for system colour n.
using OleColour = std::uint32_t;
constexpr OleColour SystemColour(int index) { return 0x80000000u + static_cast<std::uint32_t>(index); }

struct FontSpec {
    const wchar_t* face;
    int centipoints;  // 825 is 8.25 pt
    int weight;       // 400 regular, 700 bold
    int charset = 0;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};

// A built-in picture: a JPEG, or an ICO for a window's icon, held as a resource of the executable.
struct PictureResource {
    const wchar_t* name;
};

// One named value of a hosted control's stored properties.
using PropertyValue = std::variant<std::int16_t, std::int32_t, std::wstring_view, FontSpec>;
struct Property {
    std::string_view key;
    PropertyValue value;
};
using PropertyBag = std::span<const Property>;

enum class ControlKind { TabStrip, PictureBox, Image, Label, PushButton, WebBrowser };

constexpr int NoIndex = -1;

// One row of a window's layout. Places and sizes are twips from the top-left corner
// of the container's client area; the container is the window when it has no name.
struct ControlEntry {
    const char* name;
    ControlKind kind;
    int arrayIndex = NoIndex;
    const char* container = nullptr;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int tabIndex = NoIndex;
    // Content; what a kind does not use stays empty.
    const PictureResource* picture = nullptr;
    const char* text = nullptr;  // code page 1252
    const FontSpec* font = nullptr;
    const OleColour* backColour = nullptr;
    bool accessKeys = true;        // a label draws "&" as the mark of an access key
    const char* progId = nullptr;  // the hosted class, for a tab strip or a web browser
    PropertyBag properties = {};
    std::span<const std::uint8_t> state = {};  // a hosted control's own saved state
};

struct FormLayout {
    const char* caption;  // code page 1252
    int clientWidth;      // twips
    int clientHeight;
    OleColour backColour;
    const PictureResource* icon;
    std::span<const ControlEntry> controls;
};

}  // namespace toolkit
