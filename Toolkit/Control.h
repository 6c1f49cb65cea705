// A control of a window, and the container surfaces that hold controls.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <string_view>
#include <vector>

#include "Layout.h"

namespace toolkit {

class Form;
class Container;

class Control {
public:
    Control(Form& form, Container& container, const ControlEntry& entry);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    const ControlEntry& entry() const noexcept { return entry_; }
    std::string_view name() const noexcept { return entry_.name; }
    int arrayIndex() const noexcept { return entry_.arrayIndex; }
    Form& form() const noexcept { return form_; }
    Container& container() const noexcept { return container_; }

    // The place in the container's client area, in pixels.
    const RECT& place() const noexcept { return place_; }
    // Moves the control, keeping its size (x and y in pixels of the container).
    void MoveTo(int x, int y);
    bool visible() const noexcept { return visible_; }
    void SetVisible(bool visible);

    // Controls with a window of their own answer their window; images and labels have none.
    virtual HWND window() const noexcept { return nullptr; }
    // Whether `window` (the focus, a message's target) is the control's own window or lies inside it.
    bool Holds(HWND window) const noexcept;
    // Images and labels draw themselves on their container's surface.
    virtual void Paint(HDC /*dc*/) {}
    virtual bool CanTakeFocus() const { return false; }
    virtual void TakeFocus() {}
    // A hosted control's first look at a key message, before the window's own keys.
    virtual bool PreTranslateKey(const MSG& /*message*/) { return false; }
    // The automation object of a hosted control, or nullptr.
    virtual IUnknown* Object() const noexcept { return nullptr; }
    // Controls that hold other controls.
    virtual Container* AsContainer() noexcept { return nullptr; }

protected:
    // The container surface for windowless drawing.
    HWND SurfaceWindow() const noexcept;
    // Called after the place or visibility changed; windowed controls move their window.
    virtual void PlaceChanged(const RECT& previous);
    virtual void VisibilityChanged();

private:
    Form& form_;
    Container& container_;
    const ControlEntry& entry_;
    RECT place_;
    bool visible_ = true;
};

// A surface that holds controls: the window itself, or a hosted container such as a tab strip.
class Container {
public:
    Container() = default;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    virtual ~Container() = default;

    virtual HWND SurfaceWindow() const noexcept = 0;
    // The back colour that a child without one of its own paints, as ActiveX hosts' ambient colour.
    virtual COLORREF AmbientBackColour() const noexcept = 0;
    // Called once, when every control inside it exists; raises an Error for a bad layout.
    virtual void ChildrenCreated() {}

    const std::vector<Control*>& children() const noexcept { return children_; }
    void AddChild(Control& child) { children_.push_back(&child); }

    // Paints the windowless children that meet `area`, the uppermost last. Each paints on its
    // own: one that fails is reported once and from then on left as its empty area.
    void PaintWindowless(HDC dc, const RECT& area);
    // The uppermost visible windowless child under `point`, or nullptr.
    Control* WindowlessAt(POINT point) const;

    // The surface's share of its window procedure: clicks on images and labels,
    // push buttons' notifications. Returns true when it handled the message.
    bool HandleSurfaceMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
    std::vector<Control*> children_;
    std::vector<const Control*> unpaintable_;
    Control* pressed_ = nullptr;
};

// A hosted class that can't be created for its entry: the load error that names both.
[[noreturn]] void RaiseNotRegistered(const ControlEntry& entry);

// COLORREF of a stored colour, system colours resolved.
COLORREF ResolveColour(OleColour colour) noexcept;

}  // namespace toolkit
