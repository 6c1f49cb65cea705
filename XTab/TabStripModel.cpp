/*
 * Turns the stored property bag into a checked set of tabs, then keeps track of which tab is
 * active and which controls belong to each page. FromProperties finds the tab count first, sends
 * each key through ParseKey and its value through a type check, and compares the page lists with
 * their counts only when the whole bag is read. A value that fails ends the load by raising
 * InvalidPropertyValue, so no half-read model is returned. Afterwards Step proposes a tab without
 * changing anything and Select makes the change. ResolvePages needs the strip's children to exist,
 * since it matches the listed names against theirs.
 */
#include "TabStripModel.h"

#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "Error.h"
#include "Text.h"

namespace xtab {
namespace {

// Enough for any strip that can show its captions; a larger count is a damaged bag.
constexpr int MaxTabs = 64;
// COLOR_MENUBAR, the last system colour.
constexpr std::uint32_t LastSystemColour = 30;

// Sizes are in hundredths of a point, so 825 is 8.25 pt; weight 700 is bold and 400 is normal. The
// model stores pointers to these two, which is sound because they have static storage.
constexpr toolkit::FontSpec DefaultActiveTabFont{L"MS Sans Serif", 825, 700};
constexpr toolkit::FontSpec DefaultInactiveTabFont{L"MS Sans Serif", 825, 400};

enum class Key {
    ExtentX,
    ExtentY,
    TabCount,
    Caption,
    ControlCount,
    Member,
    Enabled,
    ActiveTab,
    ActiveTabBack,
    ActiveTabFont,
    InactiveTabFont,
    StripBack,
    DisabledTabBack,
    DisabledTabFore,
};

// The index -1 means that the key has none. Strip-wide keys keep both at -1, which lets one (key,
// tab, item) triple identify any property when duplicates are looked for.
struct ParsedKey {
    Key key;
    int tab = -1;
    int item = -1;
};

// "(digits)" at the front of `text`, which then starts after it.
bool TakeIndex(std::string_view& text, int& index) {
    if (text.empty() || text.front() != '(') return false;
    const size_t close = text.find(')');
    // The closing bracket at position 2 to 6 means one to five digits, so the value stays at or
    // below 99999 and can't overflow an int. "()" is refused here, having its bracket at 1.
    if (close == std::string_view::npos || close < 2 || close > 6) return false;
    int value = 0;
    for (size_t i = 1; i < close; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    // Both outputs change only once the whole index is accepted. "(12)contctrlcap(3)" gives 12 and
    // leaves "contctrlcap(3)".
    index = value;
    text.remove_prefix(close + 1);
    return true;
}

// Tries whole names, then names with one index, then the form with two. The comparison is exact,
// in lower case, and nothing may follow the last bracket: "tabcaption(2)" gives Caption with tab
// 2, while "tabcaption(2)x" and "tabcaption" give nothing. Range checks are left to
// FromProperties, which knows the tab count.
std::optional<ParsedKey> ParseKey(std::string_view key) {
    struct Plain {
        std::string_view name;
        Key key;
    };
    static constexpr Plain plain[] = {
        {"_extentx", Key::ExtentX},
        {"_extenty", Key::ExtentY},
        {"tabcount", Key::TabCount},
        {"activetab", Key::ActiveTab},
        {"activetabbackendcolor", Key::ActiveTabBack},
        {"activetabfont", Key::ActiveTabFont},
        {"inactivetabfont", Key::InactiveTabFont},
        {"tabstripbackcolor", Key::StripBack},
        {"disabledtabbackcolor", Key::DisabledTabBack},
        {"disabledtabforecolor", Key::DisabledTabFore},
    };
    for (const Plain& p : plain)
        if (key == p.name) return ParsedKey{p.key};

    static constexpr Plain ofTab[] = {
        {"tabcaption", Key::Caption},
        {"tabcontctrlcnt", Key::ControlCount},
        {"tabenabled", Key::Enabled},
    };
    for (const Plain& p : ofTab) {
        if (!key.starts_with(p.name)) continue;
        std::string_view rest = key.substr(p.name.size());
        int tab = 0;
        if (TakeIndex(rest, tab) && rest.empty()) return ParsedKey{p.key, tab};
    }

    // tab(n)contctrlcap(k)
    constexpr std::string_view member = "contctrlcap";
    if (key.starts_with("tab")) {
        std::string_view rest = key.substr(3);
        int tab = 0;
        int item = 0;
        if (TakeIndex(rest, tab) && rest.starts_with(member)) {
            rest.remove_prefix(member.size());
            if (TakeIndex(rest, item) && rest.empty()) return ParsedKey{Key::Member, tab, item};
        }
    }
    return std::nullopt;
}

// Writes a value for an error text, whatever its type, because the value may be reported for
// having the wrong one. A font without a face must be printable too, as RequireFont reports
// exactly that case.
std::wstring Describe(const toolkit::PropertyValue& value) {
    if (const auto* i = std::get_if<std::int16_t>(&value)) return std::to_wstring(*i);
    if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_wstring(*i);
    if (const auto* text = std::get_if<std::wstring_view>(&value)) return L"\"" + std::wstring(*text) + L"\"";
    const auto& font = std::get<toolkit::FontSpec>(value);
    return L"font " + std::wstring(font.face ? font.face : L"(no face)") + L" " + std::to_wstring(font.centipoints) +
           L"/100 pt";
}

// Doesn't return, so the Require functions below can end in a call to it without a return value,
// and code after a failed check can rely on the check.
[[noreturn]] void Invalid(std::string_view key, const std::wstring& value, const std::wstring& reason) {
    toolkit::Raise(InvalidPropertyValue,
                   L"Invalid property value: " + toolkit::FromCodePage1252(key) + L" = " + value + L": " + reason);
}
[[noreturn]] void Invalid(const toolkit::Property& property, const std::wstring& reason) {
    Invalid(property.key, Describe(property.value), reason);
}

// Accepts both stored integer widths; the 16-bit one widens without loss.
int RequireInteger(const toolkit::Property& property) {
    if (const auto* i = std::get_if<std::int16_t>(&property.value)) return *i;
    if (const auto* i = std::get_if<std::int32_t>(&property.value)) return *i;
    Invalid(property, L"an integer was expected");
}

std::wstring RequireText(const toolkit::Property& property) {
    if (const auto* text = std::get_if<std::wstring_view>(&property.value)) return std::wstring(*text);
    Invalid(property, L"a string was expected");
}

// With the top bit set, the other 31 bits are a system colour's index: 0x8000000F is index 15 and
// passes, 0x8000001F is 31 and is refused. Without it the top byte must be zero, so 0x00C0C0C0
// passes and 0x01000000 doesn't.
toolkit::OleColour RequireColour(const toolkit::Property& property) {
    const auto* stored = std::get_if<std::int32_t>(&property.value);
    if (!stored) Invalid(property, L"a colour is a 32-bit integer");
    // Unsigned before the bit tests: a system colour is stored as a negative integer, and shifting
    // that right would bring in sign bits.
    const auto colour = static_cast<std::uint32_t>(*stored);
    const bool system = (colour & 0x80000000u) != 0;
    if (system ? (colour & 0x7FFFFFFFu) > LastSystemColour : (colour >> 24) != 0)
        Invalid(property, L"neither an RGB colour nor a system colour");
    return colour;
}

// Returns a pointer into the property, not a copy, so the stored bag has to outlive the model that
// keeps it.
const toolkit::FontSpec* RequireFont(const toolkit::Property& property) {
    const auto* font = std::get_if<toolkit::FontSpec>(&property.value);
    if (!font) Invalid(property, L"a font was expected");
    // The null test comes before the look at the first character, so a missing face is reported
    // and not read through.
    if (!font->face || !*font->face || font->centipoints <= 0 || font->weight < 0 || font->weight > 1000)
        Invalid(property, L"not a font that can be made");
    return font;
}

std::wstring MemberKey(int tab, int item) {
    return L"tab(" + std::to_wstring(tab) + L")contctrlcap(" + std::to_wstring(item) + L")";
}

}  // namespace

TabStripModel TabStripModel::FromProperties(toolkit::PropertyBag properties) {
    TabStripModel model;
    model.activeTabFont_ = &DefaultActiveTabFont;
    model.inactiveTabFont_ = &DefaultInactiveTabFont;

    // The count first: every key of a tab is checked against it, wherever it stands.
    const toolkit::Property* countProperty = nullptr;
    // Takes the first tabcount; a second one is caught as "stored twice" in the main loop.
    for (const toolkit::Property& property : properties)
        if (property.key == "tabcount" && !countProperty) countProperty = &property;
    if (!countProperty) toolkit::Raise(InvalidPropertyValue, L"Invalid property value: tabcount is missing");
    const int count = RequireInteger(*countProperty);
    // Checked before the resize, so a damaged count can't ask for a huge or negative number of
    // tabs.
    if (count < 1 || count > MaxTabs)
        Invalid(*countProperty, L"a tab strip has 1 to " + std::to_wstring(MaxTabs) + L" tabs");
    model.tabs_.resize(static_cast<size_t>(count));

    std::vector<int> controlCounts(static_cast<size_t>(count), 0);
    // Keyed by item number, so the entries of a list may stand in the bag in any order, before or
    // after their count.
    std::vector<std::map<int, const toolkit::Property*>> members(static_cast<size_t>(count));
    std::set<std::tuple<Key, int, int>> seen;

    for (const toolkit::Property& property : properties) {
        const std::optional<ParsedKey> parsed = ParseKey(property.key);
        if (!parsed) Invalid(property, L"the tab strip has no such property");
        if (!seen.emplace(parsed->key, parsed->tab, parsed->item).second) Invalid(property, L"stored twice");
        // Strip-wide keys carry tab -1 and pass this test. With 3 tabs, index 2 passes and 3 is
        // refused.
        if (parsed->tab >= count)
            Invalid(property, L"the strip has " + std::to_wstring(count) + L" tabs, numbered from 0");
        // For a strip-wide key this is -1 turned into a huge number; only the cases of per-tab
        // keys may index with it.
        const auto tab = static_cast<size_t>(parsed->tab);

        switch (parsed->key) {
            case Key::ExtentX:
            case Key::ExtentY:
                // The window's layout gives the size; the extent only has to be well formed.
                if (RequireInteger(property) < 0) Invalid(property, L"an extent can't be negative");
                break;
            case Key::TabCount:
                break;
            case Key::Caption:
                model.tabs_[tab].caption = RequireText(property);
                break;
            case Key::ControlCount:
                controlCounts[tab] = RequireInteger(property);
                if (controlCounts[tab] < 0) Invalid(property, L"a count can't be negative");
                break;
            case Key::Member:
                if (parsed->item < 1) Invalid(property, L"the controls of a tab are numbered from 1");
                if (RequireText(property).empty()) Invalid(property, L"names no control");
                members[tab][parsed->item] = &property;
                break;
            case Key::Enabled:
                // Any nonzero integer means enabled, -1 as well as 1.
                model.tabs_[tab].enabled = RequireInteger(property) != 0;
                break;
            case Key::ActiveTab:
                model.active_ = RequireInteger(property);
                if (model.active_ < 0 || model.active_ >= count)
                    Invalid(property, L"the strip has " + std::to_wstring(count) + L" tabs, numbered from 0");
                break;
            case Key::ActiveTabBack:
                model.activeTabBack_ = RequireColour(property);
                break;
            case Key::StripBack:
                model.stripBack_ = RequireColour(property);
                break;
            case Key::DisabledTabBack:
                model.disabledTabBack_ = RequireColour(property);
                break;
            case Key::DisabledTabFore:
                model.disabledTabFore_ = RequireColour(property);
                break;
            case Key::ActiveTabFont:
                model.activeTabFont_ = RequireFont(property);
                break;
            case Key::InactiveTabFont:
                model.inactiveTabFont_ = RequireFont(property);
                break;
        }
    }

    // Each list holds exactly its count of controls, numbered 1 to the count.
    for (int tab = 0; tab < count; ++tab) {
        const int expected = controlCounts[static_cast<size_t>(tab)];
        const auto& listed = members[static_cast<size_t>(tab)];
        // Numbers above the count are looked for first, then gaps. With a count of 2, items 1 and
        // 3 fail on 3; with a count of 3, items 1 and 2 fail because item 3 is missing.
        for (const auto& [item, property] : listed)
            if (item > expected)
                Invalid(*property, L"tabcontctrlcnt(" + std::to_wstring(tab) + L") is " + std::to_wstring(expected));
        // Stops at the first gap, so a damaged, very large count costs no more steps than the list
        // has entries, plus one.
        for (int item = 1; item <= expected; ++item) {
            auto found = listed.find(item);
            if (found == listed.end())
                Invalid("tabcontctrlcnt(" + std::to_string(tab) + ")", std::to_wstring(expected),
                        MemberKey(tab, item) + L" is missing");
            model.tabs_[static_cast<size_t>(tab)].members.push_back(RequireText(*found->second));
        }
    }
    // Select changes active_ later, but start_ must stay: TabStrip uses it to tell which page's
    // controls were stored at their home places.
    model.start_ = model.active_;
    return model;
}

bool TabStripModel::IsSelectable(int index) const noexcept {
    return index >= 0 && index < count() && tabs_[static_cast<size_t>(index)].enabled;
}

// Looks at no more than the n - 1 other tabs, so it ends even when all of them are disabled.
// Without wrap, running off an end gives back the active tab, which Select then refuses, so the
// caller does nothing.
int TabStripModel::Step(int direction, bool wrap) const noexcept {
    const int n = count();
    const int by = direction < 0 ? -1 : 1;
    int at = active_;
    for (int steps = 1; steps < n; ++steps) {
        at += by;
        if (at < 0 || at >= n) {
            if (!wrap) return active_;
            // Adding n first keeps the remainder from going negative. With 4 tabs, -1 becomes 3
            // and 4 becomes 0.
            at = (at + n) % n;
        }
        if (IsSelectable(at)) return at;
    }
    return active_;
}

bool TabStripModel::Select(int index) noexcept {
    if (index == active_ || !IsSelectable(index)) return false;
    active_ = index;
    return true;
}

// The results are positions in `children`, so the caller must look them up in a list of the same
// order. A child that no page lists appears in no result, and that isn't an error.
std::vector<std::vector<size_t>> TabStripModel::ResolvePages(std::span<const ChildName> children) const {
    // How a list names each child: "Image2" with index 0 is "Image20".
    std::vector<std::wstring> listedAs;
    listedAs.reserve(children.size());
    for (const ChildName& child : children)
        listedAs.push_back(toolkit::FromCodePage1252(child.name) +
                           (child.arrayIndex >= 0 ? std::to_wstring(child.arrayIndex) : std::wstring()));

    std::vector<int> pageOf(children.size(), -1);
    std::vector<std::vector<size_t>> pages(tabs_.size());
    for (size_t tab = 0; tab < tabs_.size(); ++tab) {
        const auto& members = tabs_[tab].members;
        for (size_t item = 0; item < members.size(); ++item) {
            const std::wstring& name = members[item];
            auto fail = [&](const std::wstring& reason) {
                const std::wstring key = MemberKey(static_cast<int>(tab), static_cast<int>(item + 1));
                toolkit::Raise(InvalidPropertyValue,
                               L"Invalid property value: " + key + L" = \"" + name + L"\": " + reason);
            };
            std::optional<size_t> match;
            // Goes on after a match to find a second one, since different controls can share a
            // listed name: Image1 with index 23 and Image12 with index 3 are both "Image123".
            for (size_t child = 0; child < children.size(); ++child) {
                if (listedAs[child] != name) continue;
                if (match) fail(L"more than one control inside the tab strip has that name");
                match = child;
            }
            if (!match) fail(L"no control of that name is inside the tab strip");
            // Refuses a repeat on the same tab as well as on another, so a control has one page at
            // most and can't be both shown and hidden by a page switch.
            if (pageOf[*match] >= 0) fail(L"the control is on tab " + std::to_wstring(pageOf[*match]) + L" already");
            pageOf[*match] = static_cast<int>(tab);
            pages[tab].push_back(*match);
        }
    }
    return pages;
}

}  // namespace xtab
