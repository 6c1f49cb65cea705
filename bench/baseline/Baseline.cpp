// The least a program of Tarnwell's kind has to do at start: one top-level window of
// Tarnwell's client size that hosts one in-place active web-browser control. The start-up
// benchmark measures Tarnwell against it, so it does nothing more: no layout, no pictures,
// no page, and a site that answers only what in-place activation needs.
#include <windows.h>
#include <ocidl.h>
#include <ole2.h>

#include <memory>
#include <type_traits>
#include <utility>

namespace {

// Tarnwell's client area at 96 DPI.
constexpr int clientWidth = 1079;
constexpr int clientHeight = 679;

// The platform's web-browser control.
constexpr CLSID webBrowserClass = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

// Owns one reference to a COM object and releases it at the end of its life. It can be moved into
// a new object but not copied or assigned, so no reference is released twice.
template <typename T>
class ComPtr {
public:
    ComPtr() noexcept = default;
    ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() { reset(); }

    T* operator->() const noexcept { return pointer_; }
    explicit operator bool() const noexcept { return pointer_ != nullptr; }
    // For output parameters that deliver a reference already counted. The old pointer is released
    // first, as the callee overwrites it without looking.
    void** put() noexcept {
        reset();
        return reinterpret_cast<void**>(&pointer_);
    }
    void reset() noexcept {
        // The member is cleared before Release runs, so anything that Release calls back into
        // finds an empty pointer.
        if (pointer_) std::exchange(pointer_, nullptr)->Release();
    }
    // Empty when this pointer is empty or the object lacks the interface, so the caller tests the
    // result instead of an HRESULT.
    template <typename U>
    ComPtr<U> query() const noexcept {
        ComPtr<U> other;
        if (pointer_) pointer_->QueryInterface(__uuidof(U), other.put());
        return other;
    }

private:
    T* pointer_ = nullptr;
};

// OleInitialize also succeeds, with S_FALSE, on a thread that was initialized before, and that
// call needs its OleUninitialize too. A failed one must not get it, hence the flag.
struct OleInitialization {
    OleInitialization() noexcept : ok(SUCCEEDED(OleInitialize(nullptr))) {}
    OleInitialization(const OleInitialization&) = delete;
    OleInitialization& operator=(const OleInitialization&) = delete;
    ~OleInitialization() {
        if (ok) OleUninitialize();
    }
    const bool ok;
};

// DestroyWindow sends WM_DESTROY and WM_NCDESTROY before it returns, so the window procedure runs
// inside this call.
struct WindowDestroyer {
    void operator()(HWND window) const noexcept { DestroyWindow(window); }
};
using UniqueWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

// COM interfaces have no virtual destructor, and the site is never deleted through one.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif

// Client site, in-place site and frame in one. It lives as long as the window, which
// outlives the browser, so its references are not counted.
class Site final : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
public:
    // Has to run before the browser is embedded: GetWindow and GetWindowContext hand out this
    // handle during activation.
    void Attach(HWND window) noexcept { window_ = window; }

    // Each interface has its own base subobject, so the cast decides which pointer the caller
    // gets. IUnknown is reached through three bases, and COM compares objects by that pointer, so
    // it must come from the same base each time. No AddRef is needed before returning, as
    // references aren't counted.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) noexcept override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IOleClientSite)
            *object = static_cast<IOleClientSite*>(this);
        else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
            *object = static_cast<IOleInPlaceSite*>(this);
        else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame)
            *object = static_cast<IOleInPlaceFrame*>(this);
        else
            return E_NOINTERFACE;
        return S_OK;
    }
    // Fixed nonzero values, since a Release that returned 0 would mean the object is gone. The
    // site is a member of Baseline and ends with it.
    STDMETHODIMP_(ULONG) AddRef() noexcept override { return 2; }
    STDMETHODIMP_(ULONG) Release() noexcept override { return 1; }

    // IOleClientSite
    STDMETHODIMP SaveObject() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) noexcept override {
        if (moniker) *moniker = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetContainer(IOleContainer** container) noexcept override {
        if (container) *container = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() noexcept override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) noexcept override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() noexcept override { return E_NOTIMPL; }

    // IOleWindow, for the site and the frame alike: both are the one window.
    STDMETHODIMP GetWindow(HWND* window) noexcept override {
        if (!window) return E_POINTER;
        *window = window_;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) noexcept override { return E_NOTIMPL; }

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() noexcept override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() noexcept override { return S_OK; }
    STDMETHODIMP OnUIActivate() noexcept override { return S_OK; }
    // Offers the browser the whole client area, both as its place and as its clip. A null document
    // window tells it that the frame is also the document window. `info` is optional here; the
    // other outputs are not.
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                  LPRECT clip, LPOLEINPLACEFRAMEINFO info) noexcept override {
        if (!frame || !document || !position || !clip) return E_POINTER;
        *frame = this;
        *document = nullptr;
        GetClientRect(window_, position);
        *clip = *position;
        if (info) {
            info->fMDIApp = FALSE;
            info->hwndFrame = window_;
            // No accelerator table, so the count that goes with it has to be 0.
            info->haccel = nullptr;
            info->cAccelEntries = 0;
        }
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) noexcept override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() noexcept override { return S_OK; }
    STDMETHODIMP DiscardUndoState() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP DeactivateAndUndo() noexcept override { return E_NOTIMPL; }
    STDMETHODIMP OnPosRectChange(LPCRECT) noexcept override { return S_OK; }

    // IOleInPlaceUIWindow and IOleInPlaceFrame: no tool space, menus or accelerators.
    STDMETHODIMP GetBorder(LPRECT) noexcept override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) noexcept override { return INPLACE_E_NOTOOLSPACE; }
    // Null and all zeros both ask for no space, and that can be granted. A request such as 30
    // pixels at the top is refused.
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS widths) noexcept override {
        if (!widths) return S_OK;
        const bool none = widths->left == 0 && widths->top == 0 && widths->right == 0 && widths->bottom == 0;
        return none ? S_OK : INPLACE_E_NOTOOLSPACE;
    }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) noexcept override { return S_OK; }
    // Zero widths report that the frame puts no menus of its own into the shared menu bar.
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS widths) noexcept override {
        if (widths)
            for (LONG& width : widths->width) width = 0;
        return S_OK;
    }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) noexcept override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) noexcept override { return S_OK; }
    STDMETHODIMP SetStatusText(LPCOLESTR) noexcept override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) noexcept override { return S_OK; }
    // S_FALSE says that the key was not used as an accelerator here.
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) noexcept override { return S_FALSE; }

private:
    HWND window_ = nullptr;
};

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// Ties the window, the site and the browser to one lifetime. The window keeps this object's
// address and the browser gets the site's, so the object must stay where it is; copying is off,
// which rules out moving too.
class Baseline {
public:
    Baseline() = default;
    Baseline(const Baseline&) = delete;
    Baseline& operator=(const Baseline&) = delete;
    // A window still open here (start-up failed half-way) takes the browser down with it.
    ~Baseline() { window_.reset(); }

    // Gives up at the first step that fails. If that is the embedding, the window already belongs
    // to window_ and the destructor takes it down.
    bool Create(HINSTANCE instance) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &Baseline::Procedure;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = L"TarnwellStartupBaseline";
        if (!RegisterClassExW(&windowClass)) return false;

        constexpr DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
        // Grows the client rectangle to the outer one that CreateWindowExW expects. The left and
        // top edges may go negative, so the size is taken from differences: with a border of 8 at
        // each side, -8 to 1087 is 1095 wide.
        RECT frame{0, 0, clientWidth, clientHeight};
        AdjustWindowRectEx(&frame, style, FALSE, 0);
        // The last argument, `this`, comes back in WM_NCCREATE, where Procedure stores it with the
        // window.
        HWND window =
            CreateWindowExW(0, windowClass.lpszClassName, L"Start-up baseline", style, CW_USEDEFAULT, CW_USEDEFAULT,
                            frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, this);
        if (!window) return false;
        window_.reset(window);
        site_.Attach(window);
        return EmbedBrowser();
    }

    void Show(int command) const noexcept { ShowWindow(window_.get(), command); }

private:
    // The browser wants its site before anything else (OLEMISC_SETCLIENTSITEFIRST).
    bool EmbedBrowser() {
        if (FAILED(CoCreateInstance(webBrowserClass, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, browser_.put())))
            return false;
        if (FAILED(browser_->SetClientSite(&site_))) return false;
        // Puts the control into its fresh state without loading a page. A control without this
        // interface is activated all the same.
        if (auto persist = browser_.query<IPersistStreamInit>()) persist->InitNew();
        RECT area;
        GetClientRect(window_.get(), &area);
        // Activation calls back into the site for its window and area before DoVerb returns, so
        // the site must be attached by now.
        return SUCCEEDED(browser_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site_, 0, window_.get(), &area));
    }

    // The reverse of embedding: deactivate and close, then take the site away.
    void ReleaseBrowser() noexcept {
        // Empty if the browser was never created, as when the window goes after a failed
        // CoCreateInstance.
        if (!browser_) return;
        browser_->Close(OLECLOSE_NOSAVE);
        browser_->SetClientSite(nullptr);
        browser_.reset();
    }

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
        // Messages that arrive before this one find no object yet and go to the default handling.
        if (message == WM_NCCREATE) {
            const auto* creation = reinterpret_cast<CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
        }
        auto* self = reinterpret_cast<Baseline*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // WM_DESTROY arrives while the child windows still exist, so the browser can close in an
        // orderly way. It comes both when the user closes the window and when the destructor does.
        if (self && message == WM_DESTROY) {
            self->ReleaseBrowser();
            PostQuitMessage(0);
            return 0;
        }
        // The window is already being destroyed, so ownership is dropped without a call. Otherwise
        // the destructor would pass a dead handle to DestroyWindow.
        if (self && message == WM_NCDESTROY) static_cast<void>(self->window_.release());
        return DefWindowProcW(window, message, wParam, lParam);
    }

    // Members end in reverse order, so the site outlives both the window and the browser that
    // points to it.
    Site site_;
    UniqueWindow window_;
    ComPtr<IOleObject> browser_;
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    // Declared before the baseline, so that it ends after it: the browser has to be released while
    // OLE is still initialized.
    OleInitialization ole;
    if (!ole.ok) return 1;
    Baseline baseline;
    if (!baseline.Create(instance)) return 1;
    baseline.Show(show);
    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 for an error; comparing with 0 ends the loop on
    // both, where a plain truth test would go on after -1.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
