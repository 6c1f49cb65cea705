#include "ActiveXHost.h"

#include <exdisp.h>
#include <ocidl.h>

#include <string>
#include <utility>

#include "Control.h"
#include "Error.h"
#include "Form.h"
#include "Handles.h"
#include "OleSite.h"
#include "Text.h"
#include "Twips.h"
#include "WindowClass.h"

namespace toolkit {
namespace {

constexpr CLSID WebBrowserClassId = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
constexpr wchar_t SiteClassName[] = L"Tarnwell.OleSite";

ObjectFactory& CurrentFactory() {
    static ObjectFactory factory;
    return factory;
}

HRESULT CreateObject(const CLSID& clsid, IUnknown** object) {
    if (CurrentFactory()) return CurrentFactory()(clsid, object);
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IUnknown), reinterpret_cast<void**>(object));
}

// The saved state as the stream IPersistStreamInit::Load reads, or nothing when it can't be made.
ComPtr<IStream> StreamOf(std::span<const std::uint8_t> bytes) {
    ComPtr<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()))) return {};
    ULONG written = 0;
    if (FAILED(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written)) || written != bytes.size())
        return {};
    const LARGE_INTEGER start{};
    if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr))) return {};
    return stream;
}

// A hosted ActiveX control. Its window is a site window of ours, at the control's place
// in its container; the object's in-place window lives inside it, so moving or hiding
// the control moves or hides the object with it.
class HostedControl final : public Control, private OleSiteOwner {
public:
    HostedControl(Form& form, Container& container, const ControlEntry& entry, const CLSID& clsid);
    ~HostedControl() override;

    HWND window() const noexcept override { return window_.get(); }
    IUnknown* Object() const noexcept override { return object_.get(); }
    bool CanTakeFocus() const override;
    void TakeFocus() override;
    bool PreTranslateKey(const MSG& message) override;

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Embed();
    void Unembed() noexcept;
    HWND ObjectWindow() const noexcept;
    bool HoldsPage() const;
    RECT SiteRect() const noexcept;

    // OleSiteOwner
    HWND SiteWindow() const noexcept override { return window_.get(); }
    HWND FrameWindow() const noexcept override { return form().window(); }
    COLORREF AmbientBackColour() const noexcept override { return container().AmbientBackColour(); }
    void InPlaceActivated() noexcept override;
    void InPlaceDeactivated() noexcept override { inPlace_.reset(); }
    void RestoreObjectRects() noexcept override;

    BoundWindow window_;
    ComPtr<IUnknown> object_;
    ComPtr<IOleObject> oleObject_;
    ComPtr<IOleInPlaceObject> inPlace_;
    ComPtr<OleSite> site_;
};

HostedControl::HostedControl(Form& form, Container& container, const ControlEntry& entry, const CLSID& clsid)
    : Control(form, container, entry) {
    HRESULT hr = CreateObject(clsid, object_.put());
    if (FAILED(hr) || !object_) {
        object_.reset();
        RaiseNotRegistered(entry);
    }
    RegisterWindowClass(SiteClassName, WindowTrampoline<HostedControl>);
    const RECT& at = place();
    window_.reset(CreateBoundWindow(*this, 0, SiteClassName, L"",
                                    WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, at.left, at.top,
                                    at.right - at.left, at.bottom - at.top, SurfaceWindow()));
    if (!window_) Raise(errors::OutOfMemory, L"Out of memory: no window for " + FromCodePage1252(entry.name));
    try {
        Embed();
    } catch (...) {
        Unembed();
        throw;
    }
}

HostedControl::~HostedControl() {
    Unembed();
    window_.reset();
}

// Embedding, in the order controls expect:
//   1. the client site first, if the object asks for it (OLEMISC_SETCLIENTSITEFIRST);
//   2. its saved state (IPersistStreamInit::Load), or InitNew where it takes none;
//   3. the client site, if not given yet;
//   4. the stored extent (SetExtent, HiMETRIC);
//   5. in-place activation inside our site window.
// An object without IOleObject has no view: only its automation object is used.
// What the object doesn't implement is skipped, never fatal: Wine's controls lack parts.
void HostedControl::Embed() {
    oleObject_ = object_.query<IOleObject>();
    if (!oleObject_) return;
    site_ = ComPtr<OleSite>::Attach(new OleSite(*this, FromCodePage1252(entry().name)));
    IOleClientSite* clientSite = site_.get();

    DWORD status = 0;
    if (FAILED(oleObject_->GetMiscStatus(DVASPECT_CONTENT, &status))) status = 0;
    const bool siteFirst = (status & OLEMISC_SETCLIENTSITEFIRST) != 0;
    if (siteFirst) oleObject_->SetClientSite(clientSite);

    if (auto persist = object_.query<IPersistStreamInit>()) {
        ComPtr<IStream> stream = entry().state.empty() ? nullptr : StreamOf(entry().state);
        const HRESULT loaded = stream ? persist->Load(stream.get()) : E_NOTIMPL;
        if (FAILED(loaded)) persist->InitNew();
    }

    if (!siteFirst) oleObject_->SetClientSite(clientSite);

    SIZEL extent{TwipsToHimetric(entry().width), TwipsToHimetric(entry().height)};
    oleObject_->SetExtent(DVASPECT_CONTENT, &extent);

    // No fallback to OLEIVERB_SHOW: an object that can't live in place would open a window of its own.
    RECT area = SiteRect();
    oleObject_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, clientSite, 0, window_.get(), &area);
}

// Tearing down is embedding backwards: leave in-place activation, close without saving,
// take our client site back, then let go of the object. Last, the site is cut off from
// this control: the object may keep a reference to it a while longer.
void HostedControl::Unembed() noexcept {
    if (oleObject_) {
        if (ComPtr<IOleInPlaceObject> inPlace = std::move(inPlace_)) inPlace->InPlaceDeactivate();
        oleObject_->Close(OLECLOSE_NOSAVE);
        oleObject_->SetClientSite(nullptr);
    }
    if (site_) site_->Detach();
    inPlace_.reset();
    oleObject_.reset();
    object_.reset();
    site_.reset();
}

void HostedControl::InPlaceActivated() noexcept {
    if (!inPlace_) inPlace_ = object_.query<IOleInPlaceObject>();
}

void HostedControl::RestoreObjectRects() noexcept {
    if (!inPlace_) return;
    const RECT area = SiteRect();
    inPlace_->SetObjectRects(&area, &area);
}

RECT HostedControl::SiteRect() const noexcept {
    RECT area{0, 0, 0, 0};
    if (window_) GetClientRect(window_.get(), &area);
    return area;
}

HWND HostedControl::ObjectWindow() const noexcept {
    HWND view = nullptr;
    if (!inPlace_ || FAILED(inPlace_->GetWindow(&view))) return nullptr;
    return view && IsWindow(view) ? view : nullptr;
}

// A web browser that was never sent anywhere shows nothing and takes no focus.
bool HostedControl::HoldsPage() const {
    auto browser = object_.query<IWebBrowser2>();
    if (!browser) return true;
    BSTR location = nullptr;
    const HRESULT hr = browser->get_LocationURL(&location);
    UniqueVariant owner;
    V_VT(owner.get()) = VT_BSTR;
    V_BSTR(owner.get()) = location;
    return SUCCEEDED(hr) && SysStringLen(location) > 0;
}

bool HostedControl::CanTakeFocus() const {
    if (!window_ || !IsWindowVisible(window_.get()) || !IsWindowEnabled(window_.get())) return false;
    return ObjectWindow() != nullptr && HoldsPage();
}

void HostedControl::TakeFocus() {
    if (oleObject_ && site_) {
        RECT area = SiteRect();
        oleObject_->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site_.get(), 0, window_.get(), &area);
    }
    // Some objects (Wine's browser once in-place active) don't move the focus on UI activation.
    if (Holds(GetFocus())) return;
    HWND view = ObjectWindow();
    SetFocus(view ? view : window_.get());
}

bool HostedControl::PreTranslateKey(const MSG& message) {
    if (!window_ || !message.hwnd) return false;
    if (!Holds(message.hwnd)) return false;
    // Tab and Shift+Tab move the form's focus, Ctrl+Tab switches the tab strip's pages.
    if (message.wParam == VK_TAB) return false;

    ComPtr<IOleInPlaceActiveObject> active;
    if (site_) active = ComPtr<IOleInPlaceActiveObject>::Share(site_->ActiveObject());
    if (!active && inPlace_) active = object_.query<IOleInPlaceActiveObject>();
    if (!active) return false;
    MSG copy = message;
    return active->TranslateAccelerator(&copy) == S_OK;
}

LRESULT HostedControl::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: {
            // Seen only where the object draws nothing: one without a view.
            RECT client;
            GetClientRect(window, &client);
            UniqueBrush back(CreateSolidBrush(AmbientBackColour()));
            FillRect(reinterpret_cast<HDC>(wParam), &client, back.get());
            return 1;
        }
        case WM_PAINT: {
            PaintScope paint(window);
            return 0;
        }
        case WM_SIZE:
            RestoreObjectRects();
            return 0;
        case WM_SETFOCUS:
            if (HWND view = ObjectWindow()) SetFocus(view);
            return 0;
        case WM_NCDESTROY:
            window_.release();
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

ObjectFactory SetObjectFactory(ObjectFactory factory) { return std::exchange(CurrentFactory(), std::move(factory)); }

std::unique_ptr<Control> CreateWebBrowser(Form& form, Container& container, const ControlEntry& entry) {
    return std::make_unique<HostedControl>(form, container, entry, WebBrowserClassId);
}

}  // namespace toolkit
