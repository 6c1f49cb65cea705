// The tab strip's state apart from its window: the tabs, their captions and page lists,
// the shown tab, the colours and fonts, read from the stored property bag.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Layout.h"

namespace xtab {

// The number of a load error in the bag, as the user of such controls knows it.
constexpr long InvalidPropertyValue = 380;

struct TabPage {
    std::wstring caption;
    bool enabled = true;
    // The page's controls as the bag names them: a control's name, or an array member's name
    // followed directly by its index ("Image20" is Image2(0)).
    std::vector<std::wstring> members;
};

// A control created inside the strip, as the page lists name it.
struct ChildName {
    std::string_view name;
    int arrayIndex = toolkit::NoIndex;
};

class TabStripModel {
public:
    // Reads the bag. A bag that can't be shown (an unknown key, a wrong type, a count that
    // doesn't match its list, an index out of range) raises toolkit::Error InvalidPropertyValue
    // with a text naming the key and its value.
    static TabStripModel FromProperties(toolkit::PropertyBag properties);

    int count() const noexcept { return static_cast<int>(tabs_.size()); }
    const TabPage& tab(int index) const { return tabs_.at(static_cast<size_t>(index)); }
    int active() const noexcept { return active_; }
    // The tab shown when the strip was loaded: its page's controls are stored at their home places.
    int startTab() const noexcept { return start_; }

    bool IsSelectable(int index) const noexcept;
    // The tab one step (direction +1 or -1) from the active one, passing over disabled tabs;
    // with `wrap` the last is followed by the first. The active tab when no other is reached.
    int Step(int direction, bool wrap) const noexcept;
    // Makes `index` the active tab; false when it is already active or can't be selected.
    bool Select(int index) noexcept;

    // For each tab, the positions in `children` of its page's controls, in list order.
    // Raises InvalidPropertyValue for a name that matches no child, or more than one, and
    // for a control that is listed twice.
    std::vector<std::vector<size_t>> ResolvePages(std::span<const ChildName> children) const;

    toolkit::OleColour activeTabBackColour() const noexcept { return activeTabBack_; }
    toolkit::OleColour stripBackColour() const noexcept { return stripBack_; }
    toolkit::OleColour disabledTabBackColour() const noexcept { return disabledTabBack_; }
    toolkit::OleColour disabledTabForeColour() const noexcept { return disabledTabFore_; }
    // Never null: the stored font, or the strip's own default. Lives as long as the bag.
    const toolkit::FontSpec* activeTabFont() const noexcept { return activeTabFont_; }
    const toolkit::FontSpec* inactiveTabFont() const noexcept { return inactiveTabFont_; }

private:
    TabStripModel() = default;

    std::vector<TabPage> tabs_;
    int active_ = 0;
    int start_ = 0;
    // What the bag doesn't store: button face, and grey text for a disabled caption.
    toolkit::OleColour activeTabBack_ = toolkit::SystemColour(15);
    toolkit::OleColour stripBack_ = toolkit::SystemColour(15);
    toolkit::OleColour disabledTabBack_ = toolkit::SystemColour(15);
    toolkit::OleColour disabledTabFore_ = toolkit::SystemColour(17);
    const toolkit::FontSpec* activeTabFont_ = nullptr;
    const toolkit::FontSpec* inactiveTabFont_ = nullptr;
};

}  // namespace xtab
