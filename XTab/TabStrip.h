// The tab strip: a container control whose tabs each own a page of the window's controls,
// one page shown at a time.
#pragma once

#include <memory>
#include <vector>

#include "Control.h"
#include "Handles.h"
#include "Module.h"
#include "TabLayout.h"
#include "TabStripModel.h"
#include "WindowClass.h"

namespace xtab {

std::unique_ptr<toolkit::Control> CreateTabStrip(toolkit::Form& form, toolkit::Container& container,
                                                 const toolkit::ControlEntry& entry);

class TabStrip final : public toolkit::Control, public toolkit::Container {
public:
    // Reads the stored properties (a bad bag raises before any window exists) and creates
    // the strip's window; the page controls come later, through AddChild.
    TabStrip(toolkit::Form& form, toolkit::Container& container, const toolkit::ControlEntry& entry);

    const TabStripModel& model() const noexcept { return model_; }
    int activeTab() const noexcept { return model_.active(); }
    // Tab `tab`'s rectangle in the strip's client coordinates: where a click selects it.
    RECT TabRect(int tab) const noexcept { return layout_.TabRect(tab); }

    // Control
    HWND window() const noexcept override { return window_.get(); }
    bool CanTakeFocus() const override;
    void TakeFocus() override;
    // Ctrl+Tab and Ctrl+Shift+Tab switch pages from anywhere in the window.
    bool PreTranslateKey(const MSG& message) override;
    toolkit::Container* AsContainer() noexcept override { return this; }

    // Container
    HWND SurfaceWindow() const noexcept override { return window_.get(); }
    // The page's colour: what labels on it paint behind their text.
    COLORREF AmbientBackColour() const noexcept override;
    // Finds the listed controls among the children and shows the active page.
    void ChildrenCreated() override;

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct PageControl {
        toolkit::Control* control;
        POINT home;  // pixels, while its page is shown
        POINT away;  // out of sight, while another page is
    };

    // Shows the page of `tab`; false when it is shown already or can't be selected.
    bool ShowTab(int tab);
    void ApplyPages();
    bool PressTab(LPARAM at);
    void PaintStrip(HDC dc, const RECT& area);
    void PaintInto(HDC dc, const RECT& area);
    void InvalidateTabRow();

    TabStripModel model_;
    TabLayout layout_;
    std::vector<std::vector<PageControl>> pages_;
    toolkit::BoundWindow window_;
};

}  // namespace xtab
