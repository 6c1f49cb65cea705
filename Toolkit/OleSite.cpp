/*
 * Answers the calls that a hosted ActiveX control makes to its container. OleSite passes questions
 * about windows, colours and placement to its owner and records the activation state, while the
 * InPlaceFrame it creates stands for the form's window and keeps the UI-active object. Both are
 * reference-counted and delete themselves, so the control may keep them longer than the owner
 * lives. The owner therefore has to call Detach before it goes away; later calls find no owner and
 * fail or do nothing.
 */
#include "OleSite.h"

#include <olectl.h>

#include <utility>

#include "Twips.h"

namespace toolkit {
namespace {

// The pointer is stored as exactly the interface type passed in, so callers cast to the requested
// interface first. The reference added here belongs to whoever asked.
template <typename Interface>
HRESULT HandOut(Interface* from, void** object) noexcept {
    from->AddRef();
    *object = from;
    return S_OK;
}

void SetBool(VARIANT* result, bool value) noexcept {
    V_VT(result) = VT_BOOL;
    // VARIANT_TRUE is -1, not 1, so a C++ bool can't be stored directly.
    V_BOOL(result) = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void SetLong(VARIANT* result, long value) noexcept {
    V_VT(result) = VT_I4;
    V_I4(result) = value;
}

// HiMETRIC is 0.01 mm; the container's unit is the pixel.
float HimetricToPixels(long himetric, int density) noexcept {
    // An inch is 2540 HiMETRIC: at 96 dots per inch, 2540 becomes 96 pixels.
    return static_cast<float>(himetric) * static_cast<float>(density) / 2540.0f;
}
long PixelsToHimetric(float pixels, int density) noexcept {
    // The cast cuts towards zero, so half a unit is added away from zero to round. At 96 dots per
    // inch, 10 pixels are 264.58 and give 265; -10 gives -265.
    return static_cast<long>(pixels * 2540.0f / static_cast<float>(density) + (pixels < 0 ? -0.5f : 0.5f));
}

}  // namespace

// The control may still hold the frame after this. GetWindow then fails and SetActiveObject stores
// nothing.
void InPlaceFrame::Detach() noexcept {
    active_.reset();
    window_ = nullptr;
}

STDMETHODIMP InPlaceFrame::QueryInterface(REFIID iid, void** object) noexcept {
    if (!object) return E_POINTER;
    *object = nullptr;
    // These four interfaces form a single line of inheritance, so one pointer serves them all.
    if (iid == IID_IUnknown || iid == IID_IOleWindow || iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame)
        return HandOut(static_cast<IOleInPlaceFrame*>(this), object);
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) InPlaceFrame::Release() noexcept {
    // The count is copied to a local because the member is gone after delete. It is a plain
    // integer, so references must be taken and dropped on one thread.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

STDMETHODIMP InPlaceFrame::GetWindow(HWND* window) noexcept {
    if (!window) return E_POINTER;
    *window = window_;
    return window_ ? S_OK : E_FAIL;
}

STDMETHODIMP InPlaceFrame::SetBorderSpace(LPCBORDERWIDTHS widths) noexcept {
    if (!widths) return S_OK;
    // A request for no space at all is granted; any other width is refused, since the form gives
    // up none of its client area.
    const bool none = widths->left == 0 && widths->top == 0 && widths->right == 0 && widths->bottom == 0;
    return none ? S_OK : INPLACE_E_NOTOOLSPACE;
}

STDMETHODIMP InPlaceFrame::SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) noexcept {
    // The object is only lent, so the frame takes its own reference. Null clears the active
    // object, and once the window is gone nothing is kept.
    active_ = window_ ? ComPtr<IOleInPlaceActiveObject>::Share(object) : nullptr;
    return S_OK;
}

STDMETHODIMP InPlaceFrame::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS widths) noexcept {
    // Zero widths tell the object that the frame adds no menus of its own to the shared menu bar.
    if (widths)
        for (LONG& width : widths->width) width = 0;
    return S_OK;
}

// The owner is asked for its frame window right here, so it must be able to answer by then. A new
// frame starts with one reference, which Attach takes over without adding another.
OleSite::OleSite(OleSiteOwner& owner, std::wstring displayName)
    : owner_(&owner),
      displayName_(std::move(displayName)),
      frame_(ComPtr<InPlaceFrame>::Attach(new InPlaceFrame(owner.FrameWindow()))) {}

void OleSite::Detach() noexcept {
    // Cleared first, because letting go of the active object below may call back into this site,
    // which must then find no owner.
    owner_ = nullptr;
    // Dropping our reference is not enough: the control may hold its own from GetWindowContext, so
    // the frame is emptied as well.
    if (frame_) frame_->Detach();
    frame_.reset();
    inPlaceActive_ = uiActive_ = false;
}

STDMETHODIMP OleSite::QueryInterface(REFIID iid, void** object) noexcept {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Each base brings its own IUnknown, but COM compares objects by that pointer, so IUnknown has
    // to yield the same base every time.
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) return HandOut(static_cast<IOleClientSite*>(this), object);
    if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
        return HandOut(static_cast<IOleInPlaceSite*>(this), object);
    if (iid == IID_IOleControlSite) return HandOut(static_cast<IOleControlSite*>(this), object);
    if (iid == IID_IDispatch) return HandOut(static_cast<IDispatch*>(this), object);
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) OleSite::Release() noexcept {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

STDMETHODIMP OleSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) noexcept {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
}

// The form is no OLE container: there is nothing to enumerate or lock.
STDMETHODIMP OleSite::GetContainer(IOleContainer** container) noexcept {
    if (!container) return E_POINTER;
    *container = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP OleSite::GetWindow(HWND* window) noexcept {
    if (!window) return E_POINTER;
    *window = owner_ ? owner_->SiteWindow() : nullptr;
    return *window ? S_OK : E_FAIL;
}

// S_FALSE is a plain refusal, given when there is no owner or it has no window yet.
STDMETHODIMP OleSite::CanInPlaceActivate() noexcept { return owner_ && owner_->SiteWindow() ? S_OK : S_FALSE; }

STDMETHODIMP OleSite::OnInPlaceActivate() noexcept {
    if (!owner_) return E_UNEXPECTED;
    // Set before the owner is told, so that inPlaceActive() is already true during its callback.
    inPlaceActive_ = true;
    owner_->InPlaceActivated();
    return S_OK;
}

STDMETHODIMP OleSite::OnUIActivate() noexcept {
    if (!owner_) return E_UNEXPECTED;
    uiActive_ = true;
    return S_OK;
}

STDMETHODIMP OleSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                       LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) noexcept {
    if (!frame || !document || !position || !clip) return E_POINTER;
    *frame = nullptr;
    *document = nullptr;
    if (!owner_ || !frame_) return E_UNEXPECTED;
    // The caller receives a reference of its own and releases it when done.
    frame_->AddRef();
    *frame = frame_.get();
    // The frame is the document window too: a form has no separate document window.
    GetClientRect(owner_->SiteWindow(), position);
    *clip = *position;
    if (frameInfo) {
        frameInfo->fMDIApp = FALSE;
        frameInfo->hwndFrame = owner_->FrameWindow();
        frameInfo->haccel = nullptr;
        frameInfo->cAccelEntries = 0;
    }
    return S_OK;
}

STDMETHODIMP OleSite::OnUIDeactivate(BOOL) noexcept {
    uiActive_ = false;
    return S_OK;
}

STDMETHODIMP OleSite::OnInPlaceDeactivate() noexcept {
    // An object can't stay UI-active without being in-place active, so both flags fall together,
    // before the owner hears of it.
    uiActive_ = false;
    inPlaceActive_ = false;
    if (owner_) owner_->InPlaceDeactivated();
    return S_OK;
}

STDMETHODIMP OleSite::OnPosRectChange(LPCRECT) noexcept {
    if (!owner_) return E_UNEXPECTED;
    owner_->RestoreObjectRects();
    return S_OK;
}

STDMETHODIMP OleSite::GetExtendedControl(IDispatch** control) noexcept {
    if (!control) return E_POINTER;
    *control = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP OleSite::TransformCoords(POINTL* himetric, POINTF* container, DWORD flags) noexcept {
    if (!himetric || !container) return E_POINTER;
    const Density density = DisplayDensity();
    // Positions and sizes convert alike, as only a scale is applied and no offset. The two axes
    // use their own density.
    if (flags & XFORMCOORDS_HIMETRICTOCONTAINER) {
        container->x = HimetricToPixels(himetric->x, density.x);
        container->y = HimetricToPixels(himetric->y, density.y);
        return S_OK;
    }
    if (flags & XFORMCOORDS_CONTAINERTOHIMETRIC) {
        himetric->x = PixelsToHimetric(container->x, density.x);
        himetric->y = PixelsToHimetric(container->y, density.y);
        return S_OK;
    }
    return E_INVALIDARG;
}

STDMETHODIMP OleSite::GetTypeInfoCount(UINT* count) noexcept {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP OleSite::GetTypeInfo(UINT, LCID, ITypeInfo** info) noexcept {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP OleSite::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) noexcept {
    // Names are never resolved: controls ask for ambient properties by their fixed DISPIDs, which
    // Invoke handles.
    if (ids)
        for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

// The ambient properties a control reads from its container. Those not answered
// (font, the browser's own Silent and Offline) leave the control's defaults.
STDMETHODIMP OleSite::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                             UINT*) noexcept {
    // Ambient properties can only be read here; writes and method calls are turned away.
    if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    if (!result) return E_POINTER;
    // The caller's VARIANT may hold garbage, so it is initialised, not cleared. On the failures
    // below it stays VT_EMPTY.
    VariantInit(result);
    if (!owner_) return DISP_E_MEMBERNOTFOUND;
    switch (id) {
        case DISPID_AMBIENT_USERMODE:
        // User mode true tells the control that it is running, not being edited in a designer.
        case DISPID_AMBIENT_AUTOCLIP:
            SetBool(result, true);
            return S_OK;
        case DISPID_AMBIENT_UIDEAD:
        case DISPID_AMBIENT_SHOWGRABHANDLES:
        case DISPID_AMBIENT_SHOWHATCHING:
        case DISPID_AMBIENT_MESSAGEREFLECT:
        case DISPID_AMBIENT_SUPPORTSMNEMONICS:
            SetBool(result, false);
            return S_OK;
        case DISPID_AMBIENT_BACKCOLOR:
            SetLong(result, static_cast<long>(owner_->AmbientBackColour()));
            return S_OK;
        case DISPID_AMBIENT_FORECOLOR:
            SetLong(result, static_cast<long>(GetSysColor(COLOR_WINDOWTEXT)));
            return S_OK;
        case DISPID_AMBIENT_LOCALEID:
            SetLong(result, static_cast<long>(GetUserDefaultLCID()));
            return S_OK;
        case DISPID_AMBIENT_APPEARANCE:
            // This property is a 16-bit value, so SetLong doesn't fit.
            V_VT(result) = VT_I2;
            V_I2(result) = 1;  // 3-D
            return S_OK;
        case DISPID_AMBIENT_DISPLAYNAME: {
            // The type is set only once the string exists, so a failed allocation leaves the
            // result empty. The caller frees the string with the VARIANT.
            BSTR name = SysAllocString(displayName_.c_str());
            if (!name) return E_OUTOFMEMORY;
            V_VT(result) = VT_BSTR;
            V_BSTR(result) = name;
            return S_OK;
        }
        default:
            return DISP_E_MEMBERNOTFOUND;
    }
}

}  // namespace toolkit
