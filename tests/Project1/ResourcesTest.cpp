// The built tarnwell.exe's resources as the shell and the version tab read them, and the
// window's own icon: the same 16 x 16 navy triangle on a transparent ground.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "BuiltProgram.h"
#include "Form.h"
#include "Handles.h"
#include "WindowDriver.h"

namespace {

using toolkit::DcSelection;
using toolkit::UniqueBitmap;
using toolkit::UniqueBrush;
using toolkit::UniqueIcon;
using toolkit::UniqueMemoryDc;
using toolkit::UniqueModule;

using Bytes = std::span<const std::uint8_t>;

// Reads the built program back as data and compares it with fixed expectations. Resources are
// found by type, name and language and seen as byte spans into the mapped module, so the module
// handle has to outlive every span taken from it. Icons are checked both as raw directory bytes
// and as pixels drawn over two backgrounds. The version block is read twice: through the system's
// version functions, from a copy the fixture keeps, and by walking the stored nodes, which shows
// their order and lengths.
constexpr int IconSize = 16;
constexpr WORD Neutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
// This is 0x0409, the same language id that opens the string table's key 040904B0 and fills the
// first word of the translation value.
constexpr WORD EnglishUs = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr COLORREF Navy = RGB(0x00, 0x00, 0x80);
// The wide forms of RT_ICON, RT_GROUP_ICON, RT_VERSION and RT_RCDATA.
const LPCWSTR IconType = MAKEINTRESOURCEW(3);
const LPCWSTR GroupIconType = MAKEINTRESOURCEW(14);
const LPCWSTR VersionType = MAKEINTRESOURCEW(16);
const LPCWSTR DataType = MAKEINTRESOURCEW(10);


// Mapped as data, the program is not run and its entry point is not called. A failed load gives an
// empty handle, which callers must test before looking anything up.
UniqueModule OpenExecutable() {
    return UniqueModule(
        LoadLibraryExW(testing_support::BuiltProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}

// Returns a view into the module's mapping, not a copy. A missing resource and one that cannot be
// loaded both come back as an empty span, so callers check the size before they index.
Bytes ResourceOf(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language) {
    HRSRC found = FindResourceExW(module, type, name, language);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return {};
    return {static_cast<const std::uint8_t*>(data), SizeofResource(module, found)};
}

// Each wide character is cut to a char, which is right for ASCII text alone; the results go into
// failure messages, not into comparisons.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// A read past the end records a failure and yields 0 instead of touching memory outside the span,
// so a damaged block fails the test rather than crashing it. The bytes 0x28, 0x01 give 0x0128, or
// 296.
std::uint16_t Le16(Bytes bytes, size_t at) {
    if (at + 2 > bytes.size()) {
        ADD_FAILURE() << "read past the end at " << at;
        return 0;
    }
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The upper half is widened to 32 unsigned bits before the shift; as a plain int, a half such as
// 0xFEEF would be shifted into the sign bit.
std::uint32_t Le32(Bytes bytes, size_t at) { return Le16(bytes, at) | std::uint32_t{Le16(bytes, at + 2)} << 16; }

// A triangle pointing right, 25 pixels in all: row 7 runs from column 6 to 10, each row away from
// it is one pixel shorter, and rows 3 and 11 keep column 6 alone (10 - 4 = 6).
bool IsNavy(int row, int column) { return row >= 3 && row <= 11 && column >= 6 && column <= 10 - std::abs(row - 7); }

// The icon drawn at 16 x 16 over a plain background, top row first.
std::vector<COLORREF> DrawnOver(HICON icon, COLORREF background) {
    BITMAPINFO info{};
    // The negative height stores the top row first, and 32 bits a pixel leave no padding between
    // rows, so the pixel at row r, column c is element r * 16 + c.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), IconSize, -IconSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
    UniqueBitmap bitmap(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dc || !bitmap || !bits) {
        ADD_FAILURE() << "no memory DC to draw on";
        return {};
    }
    // Declared after the DC and the bitmap, so it is destroyed before them; GDI does not delete a
    // bitmap that is still selected into a DC.
    DcSelection selection(dc.get(), bitmap.get());
    UniqueBrush brush(CreateSolidBrush(background));
    RECT all{0, 0, IconSize, IconSize};
    FillRect(dc.get(), &all, brush.get());
    EXPECT_TRUE(DrawIconEx(dc.get(), 0, 0, icon, IconSize, IconSize, 0, nullptr, DI_NORMAL));
    // GDI may hold drawing calls back in a batch. They must be finished before the bitmap's memory
    // is read directly below.
    GdiFlush();
    std::vector<COLORREF> pixels;
    for (int i = 0; i < IconSize * IconSize; ++i) {
        const std::uint32_t rgb = static_cast<const std::uint32_t*>(bits)[i];
        // A pixel in the bitmap is 0x00RRGGBB while a COLORREF is 0x00BBGGRR, so red and blue
        // change places: navy is stored as 0x00000080 and becomes 0x00800000.
        pixels.push_back(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    }
    return pixels;
}

// Two grounds tell transparent from painted: an opaque white pixel outside the triangle would
// match the first ground but fail over the second, and an opaque black one the reverse.
constexpr COLORREF Backgrounds[] = {RGB(0xFF, 0xFF, 0xFF), RGB(0x00, 0x00, 0x00)};

void ExpectTriangleOver(HICON icon) {
    for (COLORREF background : Backgrounds) {
        const std::vector<COLORREF> pixels = DrawnOver(icon, background);
        // Guards the indexing below, since a failed drawing returns an empty vector. The assertion
        // leaves this helper only; the calling test goes on.
        ASSERT_EQ(pixels.size(), size_t{IconSize * IconSize});
        for (int row = 0; row < IconSize; ++row)
            for (int column = 0; column < IconSize; ++column)
                EXPECT_EQ(pixels[row * IconSize + column], IsNavy(row, column) ? Navy : background)
                    << "row " << row << ", column " << column << " over " << std::hex << background;
    }
}

// The LONG_PTR carries the address of the caller's vector, and returning TRUE asks for the next
// language.
BOOL CALLBACK AddLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR found) {
    reinterpret_cast<std::vector<WORD>*>(found)->push_back(language);
    return TRUE;
}

// The enumeration finishes before the call returns, so passing the address of a local is sound.
// When nothing matches the vector stays empty, and the comparison with the expected language
// fails.
std::vector<WORD> LanguagesOf(HMODULE module, LPCWSTR type, LPCWSTR name) {
    std::vector<WORD> languages;
    EnumResourceLanguagesW(module, type, name, AddLanguage, reinterpret_cast<LONG_PTR>(&languages));
    return languages;
}

// Names are kept as text: "#n" for a numeric id.
BOOL CALLBACK AddName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
    auto& names = *reinterpret_cast<std::vector<std::wstring>*>(found);
    // A numeric id arrives as a small integer in the pointer itself and must not be read as a
    // string. The id 30001 becomes "#30001", a form the resource functions also accept as a name.
    names.push_back(IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name)) : name);
    return TRUE;
}

std::vector<std::wstring> NamesOf(HMODULE module, LPCWSTR type) {
    std::vector<std::wstring> names;
    EnumResourceNamesW(module, type, AddName, reinterpret_cast<LONG_PTR>(&names));
    return names;
}

class ExecutableResources : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests may use the module
    // without checking it again.
    void SetUp() override { ASSERT_TRUE(exe_) << "cannot open " << testing_support::BuiltProgramPath() << " as data"; }
    UniqueModule exe_ = OpenExecutable();
};

TEST_F(ExecutableResources, HoldTheIconItsGroupAndTheVersionBlockEachInOneLanguage) {
    struct Expected {
        LPCWSTR type;
        const char* typeName;
        std::wstring name;
        WORD language;
        size_t bytes;  // 0: any
    };
    // The sizes follow from the icon format: 40 bytes of header, 16 palette entries of 4, 128
    // bytes of 4-bit pixels and 64 of mask make 296. A group of one image is 6 + 14 = 20 bytes,
    // and an icon file with one image is 6 + 16 + 296 = 318.
    const Expected expected[] = {
        {IconType, "RT_ICON", L"#30001", Neutral, 296},
        {GroupIconType, "RT_GROUP_ICON", L"#1", Neutral, 20},
        {VersionType, "RT_VERSION", L"#1", EnglishUs, 0},
        {DataType, "RT_RCDATA", L"FORM1_ICO", Neutral, 318},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(testing::Message() << e.typeName << " " << Narrow(e.name));
        // The pictures share RT_RCDATA; the other types hold this one resource alone.
        if (e.type != DataType) {
            EXPECT_EQ(NamesOf(exe_.get(), e.type), std::vector<std::wstring>{e.name});
        }
        EXPECT_EQ(LanguagesOf(exe_.get(), e.type, e.name.c_str()), std::vector<WORD>{e.language});
        const Bytes data = ResourceOf(exe_.get(), e.type, e.name.c_str(), e.language);
        EXPECT_FALSE(data.empty());
        if (e.bytes) {
            EXPECT_EQ(data.size(), e.bytes);
        }
    }
}

TEST_F(ExecutableResources, IconImageDrawsOnlyTheNavyTriangle) {
    const Bytes image = ResourceOf(exe_.get(), IconType, MAKEINTRESOURCEW(30001), Neutral);
    ASSERT_EQ(image.size(), 296u);
    // The function takes a non-const pointer, hence the cast. TRUE asks for an icon rather than a
    // cursor, and 0x00030000 is the format version the function expects.
    UniqueIcon icon(CreateIconFromResourceEx(const_cast<std::uint8_t*>(image.data()), static_cast<DWORD>(image.size()),
                                             TRUE, 0x00030000, IconSize, IconSize, LR_DEFAULTCOLOR));
    ASSERT_TRUE(icon);
    ExpectTriangleOver(icon.get());
}

TEST_F(ExecutableResources, GroupNamesTheSixteenColourImage) {
    const Bytes group = ResourceOf(exe_.get(), GroupIconType, MAKEINTRESOURCEW(1), Neutral);
    // The size is settled first because indexing a span is not checked, and the table below reads
    // up to byte 19.
    ASSERT_EQ(group.size(), 20u);
    struct Field {
        const char* name;
        std::uint32_t actual, expected;
    };
    const Field fields[] = {
        {"reserved", Le16(group, 0), 0},
        {"type", Le16(group, 2), 1},
        {"count", Le16(group, 4), 1},
        {"width", group[6], 16},
        {"height", group[7], 16},
        {"colours", group[8], 16},
        {"entry reserved", group[9], 0},
        {"planes", Le16(group, 10), 1},
        {"bit count", Le16(group, 12), 4},
        {"bytes", Le32(group, 14), 296},
        {"image id", Le16(group, 18), 30001},
    };
    for (const Field& f : fields) EXPECT_EQ(f.actual, f.expected) << f.name;
    // How the shell picks the image to show for a 16 x 16 icon.
    EXPECT_EQ(
        LookupIconIdFromDirectoryEx(const_cast<std::uint8_t*>(group.data()), TRUE, IconSize, IconSize, LR_DEFAULTCOLOR),
        30001);
}

TEST_F(ExecutableResources, WindowIconFileCarriesTheSameImage) {
    const Bytes ico = ResourceOf(exe_.get(), DataType, L"FORM1_ICO", Neutral);
    const Bytes image = ResourceOf(exe_.get(), IconType, MAKEINTRESOURCEW(30001), Neutral);
    ASSERT_EQ(ico.size(), 318u);
    ASSERT_EQ(image.size(), 296u);
    // A file's directory entry is two bytes longer than a group's, as it ends in a 4-byte offset
    // instead of a 2-byte id. Here 0x28, 0x01 is the image length, 296, and 22 is where the image
    // starts. Planes and bit count are 0 in this header, though the group stores 1 and 4.
    const std::uint8_t header[22] = {0, 0, 1, 0, 1, 0, 16, 16, 16, 0, 0, 0, 0, 0, 0x28, 0x01, 0, 0, 22, 0, 0, 0};
    EXPECT_TRUE(std::equal(ico.begin(), ico.begin() + 22, std::begin(header)));
    // With both ends given for each range, a difference in length fails too: 318 - 22 leaves the
    // 296 bytes of the image.
    EXPECT_TRUE(std::equal(ico.begin() + 22, ico.end(), image.begin(), image.end()));
}

TEST(WindowIcon, DrawsTheSamePixelsAsTheExecutablesIcon) {
    auto form = testing_support::LoadForm1(false);
    // WM_GETICON hands out a handle the caller does not own, so it is kept raw and not destroyed
    // here; the form must live until the drawing is done.
    HICON windowIcon = reinterpret_cast<HICON>(SendMessageW(form->window(), WM_GETICON, ICON_SMALL, 0));
    ASSERT_NE(windowIcon, nullptr);
    UniqueModule exe = OpenExecutable();
    ASSERT_TRUE(exe);
    const Bytes image = ResourceOf(exe.get(), IconType, MAKEINTRESOURCEW(30001), Neutral);
    ASSERT_FALSE(image.empty());
    UniqueIcon shellIcon(CreateIconFromResourceEx(const_cast<std::uint8_t*>(image.data()),
                                                  static_cast<DWORD>(image.size()), TRUE, 0x00030000, IconSize,
                                                  IconSize, LR_DEFAULTCOLOR));
    ASSERT_TRUE(shellIcon);
    for (COLORREF background : Backgrounds) {
        const std::vector<COLORREF> window = DrawnOver(windowIcon, background);
        const std::vector<COLORREF> shell = DrawnOver(shellIcon.get(), background);
        ASSERT_EQ(window.size(), shell.size());
        for (size_t i = 0; i < window.size(); ++i)
            EXPECT_EQ(window[i], shell[i])
                << "row " << i / IconSize << ", column " << i % IconSize << " over " << std::hex << background;
    }
}

// One node of a version block: key, value, and the nodes inside it.
struct VersionNode {
    std::wstring key;
    std::uint16_t valueLength = 0;  // characters for text, bytes for binary
    bool text = false;
    // A view into the block that was parsed, so the tree is usable only while that block stays
    // mapped.
    Bytes value;
    std::vector<VersionNode> children;
};

// Rounds up to a multiple of four: 38 becomes 40, and 40 stays 40.
size_t Align4(size_t offset) { return (offset + 3) & ~size_t{3}; }

// A node is three words (length, value length, type), a key ending in NUL, the value, then the
// children, with value and children aligned to four bytes from the block's start. For the root,
// the 15 characters of VS_VERSION_INFO run from 6 to 36, the NUL ends at 38, the 52-byte value
// starts at 40 and the first child at 92.
VersionNode ReadVersionNode(Bytes block, size_t at) {
    VersionNode node;
    const size_t end = at + Le16(block, at);
    node.valueLength = Le16(block, at + 2);
    node.text = Le16(block, at + 4) == 1;
    size_t p = at + 6;
    for (; p + 2 <= block.size() && Le16(block, p) != 0; p += 2) node.key += static_cast<wchar_t>(Le16(block, p));
    p = Align4(p + 2);
    // Text lengths count 16-bit characters: "1.00" with its NUL is stored as 5 and takes 10 bytes.
    const size_t valueBytes = node.text ? node.valueLength * size_t{2} : node.valueLength;
    if (p + valueBytes > block.size()) {
        ADD_FAILURE() << "value past the end of the block";
        return node;
    }
    node.value = block.subspan(p, valueBytes);
    p = Align4(p + valueBytes);
    while (p < end && p + 6 <= block.size()) {
        const std::uint16_t length = Le16(block, p);
        // A zero length would leave the offset where it is and repeat this child for ever.
        if (length == 0) break;
        node.children.push_back(ReadVersionNode(block, p));
        // A child's length leaves out the padding after it, so the next one is found by aligning
        // again.
        p = Align4(p + length);
    }
    return node;
}

std::vector<std::wstring> KeysOf(const VersionNode& node) {
    std::vector<std::wstring> keys;
    for (const VersionNode& child : node.children) keys.push_back(child.key);
    return keys;
}

struct VersionString {
    const wchar_t* key;
    const wchar_t* value;
};
// In the order the string table holds them.
constexpr VersionString VersionStrings[] = {
    {L"Comments", L"Tarnwell"},        {L"CompanyName", L"Tarnwell"},
    {L"FileDescription", L"Tarnwell"}, {L"LegalCopyright", L"Copyright (C) 2026 Tarnwell"},
    {L"LegalTrademarks", L"Tarnwell"}, {L"ProductName", L"Tarnwell"},
    {L"FileVersion", L"1.00"},         {L"ProductVersion", L"1.00"},
    {L"InternalName", L"tarnwell"},    {L"OriginalFilename", L"tarnwell.exe"},
};

class VersionBlock : public ::testing::Test {
protected:
    void SetUp() override {
        const std::wstring path = testing_support::BuiltProgramPath();
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
        ASSERT_NE(size, 0u) << "no version block in " << testing_support::BuiltProgramPath();
        // Query's spans point into this buffer, so it must not be resized once SetUp has filled
        // it.
        info_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info_.data()));
    }

    // The length counts bytes for the binary values asked for here; for strings the function
    // reports characters, so those go through QueryText.
    Bytes Query(const std::wstring& path) {
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(info_.data(), path.c_str(), &value, &length) || !value) return {};
        return {static_cast<const std::uint8_t*>(value), length};
    }

    std::wstring QueryText(const std::wstring& path) {
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(info_.data(), path.c_str(), &value, &length) || !value) return L"<missing>";
        // Copies up to the first NUL, so this cannot show how many NULs the stored value has; the
        // walk over the raw nodes does.
        return static_cast<const wchar_t*>(value);
    }

    std::vector<std::uint8_t> info_;
};

TEST_F(VersionBlock, FixedPartIsVersionOneOfAWindowsApplication) {
    const Bytes fixed = Query(L"\\");
    ASSERT_EQ(fixed.size(), sizeof(VS_FIXEDFILEINFO));
    struct Field {
        const char* name;
        size_t offset;
        std::uint32_t expected;
    };
    const Field fields[] = {
        {"signature", 0, 0xFEEF04BD},
        {"structure version", 4, 0x00010000},
        {"file version MS", 8, 0x00010000},
        {"file version LS", 12, 0},
        {"product version MS", 16, 0x00010000},
        {"product version LS", 20, 0},
        {"flags mask", 24, 0},
        {"flags", 28, 0},
        {"operating system", 32, VOS__WINDOWS32},
        {"file type", 36, VFT_APP},
        {"file subtype", 40, 0},
        {"date MS", 44, 0},
        {"date LS", 48, 0},
    };
    for (const Field& f : fields) EXPECT_EQ(Le32(fixed, f.offset), f.expected) << f.name;
}

TEST_F(VersionBlock, StringTableHoldsTheTenStrings) {
    for (const VersionString& s : VersionStrings)
        EXPECT_EQ(QueryText(std::wstring(L"\\StringFileInfo\\040904B0\\") + s.key), s.value) << Narrow(s.key);
    // The two words repeat the table's key in binary: 0x0409 is the language and 1200, or 0x04B0,
    // the code page.
    const Bytes translation = Query(L"\\VarFileInfo\\Translation");
    ASSERT_EQ(translation.size(), 4u);
    EXPECT_EQ(Le16(translation, 0), 0x0409);
    EXPECT_EQ(Le16(translation, 2), 1200);
}

// The layout as stored: translation ahead of the one string table, the strings in order,
// each value ending in the one NUL that its length counts.
TEST_F(ExecutableResources, VersionBlockStoresTranslationFirstAndTerminatedStringsInOrder) {
    const Bytes block = ResourceOf(exe_.get(), VersionType, MAKEINTRESOURCEW(1), EnglishUs);
    ASSERT_FALSE(block.empty());
    const VersionNode root = ReadVersionNode(block, 0);
    EXPECT_EQ(root.key, L"VS_VERSION_INFO");
    // Both key lists are fatal checks because the next lines index children[1] and its first
    // child.
    ASSERT_EQ(KeysOf(root), (std::vector<std::wstring>{L"VarFileInfo", L"StringFileInfo"}));
    ASSERT_EQ(KeysOf(root.children[1]), std::vector<std::wstring>{L"040904B0"});
    const VersionNode& table = root.children[1].children[0];
    ASSERT_EQ(table.children.size(), std::size(VersionStrings));
    for (size_t i = 0; i < table.children.size(); ++i) {
        const VersionNode& string = table.children[i];
        const std::wstring expected = VersionStrings[i].value;
        EXPECT_EQ(string.key, VersionStrings[i].key) << i;
        EXPECT_TRUE(string.text) << Narrow(string.key);
        std::wstring stored;
        // Takes as many characters as the stored length says, NULs included, so a length that left
        // out the NUL would give "1.00" as four characters instead of five and fail.
        for (size_t c = 0; c < string.valueLength; ++c) stored += static_cast<wchar_t>(Le16(string.value, 2 * c));
        EXPECT_EQ(stored, expected + L'\0') << Narrow(string.key);
    }
}

}  // namespace
