#include "TabStrip.h"

#include "Error.h"
#include "Form.h"
#include "TabPainting.h"
#include "Twips.h"
#include "WindowClass.h"

namespace xtab {
namespace {

constexpr wchar_t ClassName[] = L"Tarnwell.XTab";

// The layout keeps the controls of the pages not shown at start this far left of their place.
constexpr int PageOffset = 75000;

}  // namespace

std::unique_ptr<toolkit::Control> CreateTabStrip(toolkit::Form& form, toolkit::Container& container,
                                                 const toolkit::ControlEntry& entry) {
    return std::make_unique<TabStrip>(form, container, entry);
}

TabStrip::TabStrip(toolkit::Form& form, toolkit::Container& container, const toolkit::ControlEntry& entry)
    : Control(form, container, entry),
      model_(TabStripModel::FromProperties(entry.properties)),
      layout_(place().right - place().left, place().bottom - place().top, model_.count(),
              MetricsForDensity(toolkit::DisplayDensity().y)) {
    toolkit::RegisterWindowClass(ClassName, toolkit::WindowTrampoline<TabStrip>);
    const RECT& at = place();
    HWND window = toolkit::CreateBoundWindow(
        *this, 0, ClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP, at.left,
        at.top, at.right - at.left, at.bottom - at.top, container.SurfaceWindow());
    if (!window) toolkit::Raise(toolkit::errors::OutOfMemory, L"Out of memory: the tab strip could not be created");
    window_.reset(window);
}

bool TabStrip::CanTakeFocus() const {
    return window_ && IsWindowVisible(window_.get()) && IsWindowEnabled(window_.get());
}

void TabStrip::TakeFocus() { SetFocus(window_.get()); }

bool TabStrip::PreTranslateKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB) return false;
    if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return false;
    // A strip that is hidden or disabled leaves the key to the window.
    if (!CanTakeFocus()) return false;
    ShowTab(model_.Step(GetKeyState(VK_SHIFT) < 0 ? -1 : 1, true));
    return true;
}

COLORREF TabStrip::AmbientBackColour() const noexcept { return toolkit::ResolveColour(model_.activeTabBackColour()); }

void TabStrip::ChildrenCreated() {
    std::vector<ChildName> names;
    names.reserve(children().size());
    for (const toolkit::Control* child : children()) names.push_back({child->name(), child->arrayIndex()});
    const std::vector<std::vector<size_t>> resolved = model_.ResolvePages(names);

    pages_.assign(resolved.size(), {});
    for (size_t tab = 0; tab < resolved.size(); ++tab) {
        for (size_t at : resolved[tab]) {
            toolkit::Control* child = children()[at];
            const toolkit::ControlEntry& stored = child->entry();
            // The start page is stored at home; the others are stored out of sight.
            const int homeLeft = static_cast<int>(tab) == model_.startTab() ? stored.left : stored.left + PageOffset;
            const RECT home = toolkit::TwipsToPixels(homeLeft, stored.top, stored.width, stored.height);
            const RECT away = toolkit::TwipsToPixels(homeLeft - PageOffset, stored.top, stored.width, stored.height);
            pages_[tab].push_back({child, {home.left, home.top}, {away.left, away.top}});
        }
    }
    ApplyPages();
}

bool TabStrip::ShowTab(int tab) {
    const auto previous = static_cast<size_t>(model_.active());
    if (!model_.Select(tab)) return false;
    // The focus can't stay on a control that goes out of sight.
    const HWND focus = GetFocus();
    if (previous < pages_.size()) {
        for (const PageControl& page : pages_[previous]) {
            if (page.control->Holds(focus)) {
                SetFocus(window_.get());
                break;
            }
        }
    }
    ApplyPages();
    return true;
}

void TabStrip::ApplyPages() {
    const auto shown = static_cast<size_t>(model_.active());
    // Hidden as well as moved away: out of reach of clicks and of the Tab key.
    for (size_t tab = 0; tab < pages_.size(); ++tab) {
        if (tab == shown) continue;
        for (const PageControl& page : pages_[tab]) {
            page.control->SetVisible(false);
            page.control->MoveTo(page.away.x, page.away.y);
        }
    }
    if (shown < pages_.size()) {
        for (const PageControl& page : pages_[shown]) {
            page.control->MoveTo(page.home.x, page.home.y);
            page.control->SetVisible(true);
        }
    }
    if (window_) InvalidateRect(window_.get(), nullptr, FALSE);
}

bool TabStrip::PressTab(LPARAM at) {
    const POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    const int tab = layout_.TabAt(point);
    if (tab < 0) return false;
    if (model_.IsSelectable(tab)) {
        SetFocus(window_.get());
        ShowTab(tab);
    }
    return true;
}

void TabStrip::InvalidateTabRow() {
    RECT row = layout_.RowRect();
    row.bottom += layout_.metrics().border;
    InvalidateRect(window_.get(), &row, FALSE);
}

void TabStrip::PaintInto(HDC dc, const RECT& area) {
    const TabFonts fonts{form().FontFor(model_.activeTabFont()), form().FontFor(model_.inactiveTabFont())};
    PaintTabs(dc, model_, layout_, fonts, window_ && GetFocus() == window_.get());
    PaintWindowless(dc, area);
}

void TabStrip::PaintStrip(HDC dc, const RECT& area) {
    // Through a memory picture of the area alone: the page's images and labels never
    // flicker over its back colour, and a small repaint costs a small bitmap.
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return;
    toolkit::UniqueMemoryDc memory(CreateCompatibleDC(dc));
    toolkit::UniqueBitmap bitmap(CreateCompatibleBitmap(dc, width, height));
    if (!memory || !bitmap) {
        PaintInto(dc, area);
        return;
    }
    toolkit::DcSelection selected(memory.get(), bitmap.get());
    SetViewportOrgEx(memory.get(), -area.left, -area.top, nullptr);
    PaintInto(memory.get(), area);
    SetViewportOrgEx(memory.get(), 0, 0, nullptr);
    BitBlt(dc, area.left, area.top, width, height, memory.get(), 0, 0, SRCCOPY);
}

LRESULT TabStrip::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A press on the tab row picks a tab; any other press is the surface's (images, labels).
    if (message == WM_LBUTTONDOWN && PressTab(lParam)) return 0;
    LRESULT result = 0;
    if (HandleSurfaceMessage(window, message, wParam, lParam, result)) return result;
    switch (message) {
        case WM_KEYDOWN:
            // Like the platform's tab control: the arrows stop at the first and the last tab.
            if (wParam == VK_LEFT || wParam == VK_RIGHT) {
                ShowTab(model_.Step(wParam == VK_LEFT ? -1 : 1, false));
                return 0;
            }
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateTabRow();
            return 0;
        case WM_ENABLE:
            InvalidateRect(window, nullptr, FALSE);
            break;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            toolkit::PaintScope paint(window);
            PaintStrip(paint.dc(), paint.area());
            return 0;
        }
        case WM_PRINTCLIENT: {
            RECT client;
            GetClientRect(window, &client);
            PaintInto(reinterpret_cast<HDC>(wParam), client);
            return 0;
        }
        case WM_NCDESTROY:
            window_.release();
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace xtab
