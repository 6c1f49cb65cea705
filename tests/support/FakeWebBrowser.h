// A web browser as the host meets one: an OLE object with an in-place view, keys and
// stream persistence, and its automation object (IDispatch, IWebBrowser2). It counts
// every reference to it (the test owns it, so it is never freed at zero) and holds what
// the host hands it as a real control does. The first client site and frame it is
// handed it keeps until the test lets go of them, after the host is done with them:
// that release is the last one when the host keeps nothing.
#pragma once

#include <windows.h>
#include <exdisp.h>
#include <ocidl.h>
#include <olectl.h>

#include <string>
#include <vector>

#include "Handles.h"
#include "OleObjectStub.h"

namespace testing_support {

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif

// Plays an embedded control to an OLE host and keeps what the host does to it for a test to read.
// The host hands over a site through SetClientSite, then DoVerb activates: ActivateInPlace finds
// the in-place site, GetContext fetches frame and document, a child window becomes the view, and
// ActivateUi announces the active object. UIDeactivate and InPlaceDeactivate undo this from the
// top down, and Close takes the same path. A set inPlaceSite_ marks the in-place state, uiActive_
// the one above it. firstSite_ and firstFrame_ outlast both, so references can be counted after
// the host has finished.
class FakeWebBrowser final : public OleObjectStub,
                             public IOleInPlaceObject,
                             public IOleInPlaceActiveObject,
                             public IPersistStreamInit,
                             public IWebBrowser2 {
public:
    // Whether it takes its active object back from the frame when it leaves UI activation,
    // as controls should; one that doesn't leaves it to the frame to let go.
    explicit FakeWebBrowser(bool clearsActiveObject) : clearsActiveObject_(clearsActiveObject) {}
    // Several bases bring an IUnknown of their own, so the cast picks one: the same pointer
    // QueryInterface answers for IID_IUnknown, which keeps identity comparisons true. It adds no
    // reference.
    IUnknown* unknown() noexcept { return static_cast<IOleObject*>(this); }

    // Starts at 0 because the test's own hold isn't counted: what it shows is what others hold.
    ULONG references = 0;
    // The address last given to Navigate, whether called directly or through Invoke.
    std::wstring location;
    VARIANT_BOOL silent = VARIANT_FALSE;
    // The wParam of each message offered to TranslateAccelerator, in order of arrival; for key
    // messages that is the virtual key code.
    std::vector<WPARAM> translated;

    // The references on the first site and frame it was handed, its own included.
    ULONG SiteReferences() const noexcept { return ReferencesOn(firstSite_.get()); }
    // Answers 0 until the first activation, since a frame arrives only through GetContext.
    ULONG FrameReferences() const noexcept { return ReferencesOn(firstFrame_.get()); }
    // Lets go of them; answers what their Release answers, 0 where that freed them.
    ULONG LetGoOfSite() noexcept { return LetGo(firstSite_); }
    // frame_ holds a reference of its own until InPlaceDeactivate, so this can answer 0 only after
    // that. A second call finds firstFrame_ empty and answers 0 as well.
    ULONG LetGoOfFrame() noexcept { return LetGo(firstFrame_); }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) noexcept override {
        if (!object) return E_POINTER;
        *object = nullptr;
        // Each cast moves the pointer to the base whose method table the caller expects.
        // IOleWindow is a base of both in-place interfaces, so one of them has to be chosen for
        // it.
        if (iid == IID_IUnknown || iid == IID_IOleObject)
            *object = static_cast<IOleObject*>(this);
        else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceObject)
            *object = static_cast<IOleInPlaceObject*>(this);
        else if (iid == IID_IOleInPlaceActiveObject)
            *object = static_cast<IOleInPlaceActiveObject*>(this);
        else if (iid == IID_IPersist || iid == IID_IPersistStreamInit)
            *object = static_cast<IPersistStreamInit*>(this);
        else if (iid == IID_IDispatch || iid == __uuidof(IWebBrowser) || iid == __uuidof(IWebBrowserApp) ||
                 iid == __uuidof(IWebBrowser2))
            *object = static_cast<IWebBrowser2*>(this);
        else
            return E_NOINTERFACE;
        // Reached only when an interface was found; a refusal leaves the count alone and the
        // caller's pointer null.
        AddRef();
        return S_OK;
    }
    // One override serves all the bases, so references taken through different interfaces meet in
    // one count. It is a plain increment, so calls have to come from one thread.
    STDMETHODIMP_(ULONG) AddRef() noexcept override { return ++references; }
    STDMETHODIMP_(ULONG) Release() noexcept override { return --references; }

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) noexcept override {
        // What came from the previous site goes before the new one is stored, so a null site
        // leaves nothing of the old one here except firstSite_.
        controlSite_.reset();
        container_.reset();
        site_ = toolkit::ComPtr<IOleClientSite>::Share(site);
        if (!site_) return S_OK;
        // Later sites don't replace it, so the count a test reads stays that of one object.
        if (!firstSite_) firstSite_ = site_;
        controlSite_ = site_.query<IOleControlSite>();
        site_->GetContainer(container_.put());
        // Needs site_ in place, because it asks that site for its ambient properties.
        ReadUserMode();
        return S_OK;
    }
    STDMETHODIMP GetClientSite(IOleClientSite** site) noexcept override {
        *site = toolkit::ComPtr<IOleClientSite>(site_).detach();
        // The copy's reference passes to the caller, who must release it; site_ keeps its own.
        return S_OK;
    }
    // Ends activation but keeps the client site: the host still has to call SetClientSite with
    // null to get those references back. The save option is ignored.
    STDMETHODIMP Close(DWORD) noexcept override { return InPlaceDeactivate(); }
    STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND, LPCRECT) noexcept override {
        if (verb != OLEIVERB_INPLACEACTIVATE && verb != OLEIVERB_UIACTIVATE) return E_NOTIMPL;
        // Activates in place just once, so UI activation of an idle control runs both stages while
        // a later verb keeps the view it has. The site used is the one passed with the verb, not
        // site_.
        if (!inPlaceSite_ && FAILED(ActivateInPlace(site))) return E_FAIL;
        if (verb == OLEIVERB_UIACTIVATE) ActivateUi();
        return S_OK;
    }
    STDMETHODIMP SetExtent(DWORD, SIZEL* size) noexcept override {
        extent_ = *size;
        return S_OK;
    }
    STDMETHODIMP GetExtent(DWORD, SIZEL* size) noexcept override {
        *size = extent_;
        return S_OK;
    }
    // The bits tell the host to set the site before it loads or initialises the object, and to
    // activate it in place whenever it is visible.
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* status) noexcept override {
        *status = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE;
        return S_OK;
    }

    // IOleWindow, for both in-place interfaces: a real child of the site window, so the focus can go there.
    STDMETHODIMP GetWindow(HWND* window) noexcept override {
        *window = view_.get();
        // There is a view only between ActivateInPlace and InPlaceDeactivate; outside that the
        // handle is null and the call fails.
        return view_ ? S_OK : E_FAIL;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) noexcept override { return E_NOTIMPL; }
    // IOleInPlaceObject
    STDMETHODIMP InPlaceDeactivate() noexcept override {
        // A repeated call ends here, so Close after a deactivation doesn't notify the site twice.
        if (!inPlaceSite_) return S_OK;
        // Has to run first: it still calls the frame, the document and the in-place site that are
        // released below.
        UIDeactivate();
        inPlaceSite_->OnInPlaceDeactivate();
        view_.reset();
        document_.reset();
        frame_.reset();
        // Emptying this marks the object inactive, so the next DoVerb activates it afresh.
        inPlaceSite_.reset();
        return S_OK;
    }
    STDMETHODIMP UIDeactivate() noexcept override {
        if (!uiActive_) return S_OK;
        // Cleared before the calls out, so a host that calls back into UIDeactivate from one of
        // them returns at once.
        uiActive_ = false;
        if (clearsActiveObject_) {
            if (frame_) frame_->SetActiveObject(nullptr, nullptr);
            if (document_) document_->SetActiveObject(nullptr, nullptr);
        }
        // FALSE says that there is no undo state for the host to keep.
        inPlaceSite_->OnUIDeactivate(FALSE);
        return S_OK;
    }
    STDMETHODIMP SetObjectRects(LPCRECT at, LPCRECT) noexcept override {
        // MoveWindow wants a size, not a far corner: left 10 and right 110 give a width of 100.
        // Without a view the call succeeds and moves nothing.
        if (view_) MoveWindow(view_.get(), at->left, at->top, at->right - at->left, at->bottom - at->top, TRUE);
        return S_OK;
    }
    STDMETHODIMP ReactivateAndUndo() noexcept override { return E_NOTIMPL; }
    // IOleInPlaceActiveObject
    STDMETHODIMP TranslateAccelerator(LPMSG message) noexcept override {
        // The S_OK that follows claims the key as handled, whichever it was, so the host should
        // not process it further.
        translated.push_back(message->wParam);
        return S_OK;
    }
    STDMETHODIMP OnFrameWindowActivate(BOOL) noexcept override { return S_OK; }
    STDMETHODIMP OnDocWindowActivate(BOOL) noexcept override { return S_OK; }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) noexcept override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) noexcept override { return S_OK; }

    // IPersistStreamInit
    STDMETHODIMP GetClassID(CLSID*) noexcept override { return E_NOTIMPL; }
    // S_FALSE means unchanged, so a host that asks has nothing to save.
    STDMETHODIMP IsDirty() noexcept override { return S_FALSE; }
    STDMETHODIMP Load(LPSTREAM) noexcept override { return S_OK; }
    STDMETHODIMP Save(LPSTREAM, BOOL) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP InitNew() noexcept override { return S_OK; }

    // IDispatch: Silent and Navigate by their dispatch ids, as a program calls them.
    STDMETHODIMP GetTypeInfoCount(UINT* count) noexcept override {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) noexcept override { return DISP_E_UNKNOWNNAME; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
                        UINT*) noexcept override {
        // Also guards the index below: with no arguments cArgs - 1 would wrap around, while a call
        // with five reads rgvarg[4].
        if (!parameters || parameters->cArgs == 0) return DISP_E_BADPARAMCOUNT;
        // The first argument comes last.
        const VARIANT& first = parameters->rgvarg[parameters->cArgs - 1];
        // The argument type must match exactly and nothing is converted: a number sent to Silent
        // ends in DISP_E_MEMBERNOTFOUND, as does a wrong call flag.
        if (id == DispidSilent && (flags & DISPATCH_PROPERTYPUT) && V_VT(&first) == VT_BOOL)
            return put_Silent(V_BOOL(&first));
        // Further arguments, such as flags or headers, are accepted and dropped.
        if (id == DispidNavigate && (flags & DISPATCH_METHOD) && V_VT(&first) == VT_BSTR)
            return Navigate(V_BSTR(&first), nullptr, nullptr, nullptr, nullptr);
        return DISP_E_MEMBERNOTFOUND;
    }

    // IWebBrowser
    STDMETHODIMP GoBack() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GoForward() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GoHome() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GoSearch() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Navigate(BSTR address, VARIANT*, VARIANT*, VARIANT*, VARIANT*) noexcept override {
        // The length comes from the BSTR itself, so an embedded null character doesn't cut the
        // address short.
        location.assign(address, SysStringLen(address));
        return S_OK;
    }
    STDMETHODIMP Refresh() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Refresh2(VARIANT*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Stop() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_Application(IDispatch**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_Parent(IDispatch**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_Container(IDispatch**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_Document(IDispatch**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_TopLevelContainer(VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_Type(BSTR*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_Left(LONG*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_Left(LONG) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_Top(LONG*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_Top(LONG) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_Width(LONG*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_Width(LONG) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_Height(LONG*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_Height(LONG) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_LocationName(BSTR*) noexcept override { return E_NOTIMPL; }
    // Empty until it was sent somewhere, as the platform's browser answers.
    STDMETHODIMP get_LocationURL(BSTR* address) noexcept override {
        *address = SysAllocStringLen(location.data(), static_cast<UINT>(location.size()));
        // An empty location still allocates a valid empty string, so null means that memory ran
        // out. The caller frees the string.
        return *address ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP get_Busy(VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    // IWebBrowserApp
    STDMETHODIMP Quit() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP ClientToWindow(int*, int*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP PutProperty(BSTR, VARIANT) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetProperty(BSTR, VARIANT*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_Name(BSTR*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_HWND(SHANDLE_PTR*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_FullName(BSTR*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_Path(BSTR*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_Visible(VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_Visible(VARIANT_BOOL) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_StatusBar(VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_StatusBar(VARIANT_BOOL) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_StatusText(BSTR*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_StatusText(BSTR) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_ToolBar(int*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_ToolBar(int) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_MenuBar(VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_MenuBar(VARIANT_BOOL) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_FullScreen(VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_FullScreen(VARIANT_BOOL) noexcept override { return E_NOTIMPL; }
    // IWebBrowser2
    STDMETHODIMP Navigate2(VARIANT*, VARIANT*, VARIANT*, VARIANT*, VARIANT*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP QueryStatusWB(OLECMDID, OLECMDF*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP ExecWB(OLECMDID, OLECMDEXECOPT, VARIANT*, VARIANT*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP ShowBrowserBar(VARIANT*, VARIANT*, VARIANT*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_ReadyState(READYSTATE*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_Offline(VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_Offline(VARIANT_BOOL) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_Silent(VARIANT_BOOL* value) noexcept override {
        *value = silent;
        return S_OK;
    }
    STDMETHODIMP put_Silent(VARIANT_BOOL value) noexcept override {
        silent = value;
        return S_OK;
    }
    STDMETHODIMP get_RegisterAsBrowser(VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_RegisterAsBrowser(VARIANT_BOOL) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_RegisterAsDropTarget(VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_RegisterAsDropTarget(VARIANT_BOOL) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_TheaterMode(VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_TheaterMode(VARIANT_BOOL) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_AddressBar(VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_AddressBar(VARIANT_BOOL) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP get_Resizable(VARIANT_BOOL*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP put_Resizable(VARIANT_BOOL) noexcept override { return E_NOTIMPL; }

private:
    // Must equal the id a caller passes for Silent, since GetIDsOfNames resolves no names.
    static constexpr DISPID DispidSilent = 551;
    static constexpr DISPID DispidNavigate = 104;

    // Our site and frame answer their count from Release.
    static ULONG ReferencesOn(IUnknown* object) noexcept {
        if (!object) return 0;
        // The pair leaves the count as it was and reveals it: at 3, AddRef makes 4 and Release
        // answers 3.
        object->AddRef();
        return object->Release();
    }
    template <typename Interface>
    static ULONG LetGo(toolkit::ComPtr<Interface>& held) noexcept {
        // Detaching empties the holder without releasing, so the Release below is the only one and
        // its answer can be returned.
        Interface* object = held.detach();
        return object ? object->Release() : 0;
    }

    // Reads the ambient user mode as a control does on getting its site, which exercises the
    // host's Invoke. The value is discarded, and a site without IDispatch is accepted.
    void ReadUserMode() {
        auto ambients = site_.query<IDispatch>();
        if (!ambients) return;
        DISPPARAMS none{};
        toolkit::UniqueVariant mode;
        ambients->Invoke(DISPID_AMBIENT_USERMODE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, mode.get(), nullptr,
                         nullptr);
    }

    // Context first, then the view inside the window the site names.
    HRESULT ActivateInPlace(IOleClientSite* site) {
        if (!site || FAILED(site->QueryInterface(IID_IOleInPlaceSite, inPlaceSite_.put_void()))) return E_FAIL;
        HWND parent = nullptr;
        // Compared with S_OK because the site refuses with S_FALSE, which FAILED would let
        // through.
        if (inPlaceSite_->CanInPlaceActivate() != S_OK || FAILED(inPlaceSite_->GetWindow(&parent))) {
            // Left set, it would make DoVerb take the object for active and skip this function
            // next time.
            inPlaceSite_.reset();
            return E_FAIL;
        }
        inPlaceSite_->OnInPlaceActivate();
        RECT position{}, clip{};
        GetContext(position, clip);
        // The rectangle is in the parent's client coordinates: left 5 and right 205 give a width
        // of 200. STATIC is a system class, so nothing needs registering.
        view_.reset(CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, position.left, position.top,
                                    position.right - position.left, position.bottom - position.top, parent, nullptr,
                                    GetModuleHandleW(nullptr), nullptr));
        return S_OK;
    }

    // Each activation asks for the frame again and makes itself the frame's active object.
    void ActivateUi() {
        // Sent only on the change from inactive; a repeated verb still announces the active object
        // and takes the focus again.
        if (!uiActive_) inPlaceSite_->OnUIActivate();
        uiActive_ = true;
        RECT position{}, clip{};
        GetContext(position, clip);
        if (frame_) frame_->SetActiveObject(this, L"WebBrowser");
        if (document_) document_->SetActiveObject(this, L"WebBrowser");
        if (controlSite_) controlSite_->OnFocus(TRUE);
        // Comes last, so the host already knows the active object when the focus messages arrive.
        SetFocus(view_.get());
    }

    void GetContext(RECT& position, RECT& clip) {
        OLEINPLACEFRAMEINFO info{};
        // The caller states the structure's size before the host fills it in.
        info.cb = sizeof info;
        inPlaceSite_->GetWindowContext(frame_.put(), document_.put(), &position, &clip, &info);
        // Kept from the first context that supplies a frame; later activations replace frame_
        // alone.
        if (!firstFrame_) firstFrame_ = frame_;
    }

    const bool clearsActiveObject_;
    SIZEL extent_{};
    // True only while inPlaceSite_ is set, which is why UIDeactivate uses that pointer unchecked.
    bool uiActive_ = false;
    toolkit::UniqueWindow view_;
    toolkit::ComPtr<IOleClientSite> site_;
    toolkit::ComPtr<IOleControlSite> controlSite_;
    toolkit::ComPtr<IOleContainer> container_;
    toolkit::ComPtr<IOleInPlaceSite> inPlaceSite_;
    toolkit::ComPtr<IOleInPlaceFrame> frame_;
    // Null when the host has no document window apart from its frame, hence the checks before each
    // use.
    toolkit::ComPtr<IOleInPlaceUIWindow> document_;
    toolkit::ComPtr<IOleClientSite> firstSite_;
    toolkit::ComPtr<IOleInPlaceFrame> firstFrame_;
};

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

}  // namespace testing_support
