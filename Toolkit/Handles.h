// Move-only owners for the system's handles and COM pointers.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <oleauto.h>

#include <utility>

namespace toolkit {

// One owner type per handle kind: Traits names the empty value and how to free it.
template <typename Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() noexcept = default;
    explicit UniqueHandle(Handle handle) noexcept : handle_(handle) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    // Taking the handle through release() leaves the source empty, so its destructor closes
    // nothing and the handle keeps exactly one owner.
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        // The source is emptied before reset() stores its handle and closes the one held here
        // until now.
        if (this != &other) reset(other.release());
        return *this;
    }
    ~UniqueHandle() { reset(); }

    Handle get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != Traits::empty(); }
    // Gives up ownership without closing: the caller must now free the handle or pass it to
    // another owner.
    Handle release() noexcept { return std::exchange(handle_, Traits::empty()); }
    // The new value is stored before the old handle is closed, so code that runs during the close,
    // such as a window procedure called by DestroyWindow, already sees the new state. The old
    // handle is closed in any case, so the argument must differ from the one held.
    void reset(Handle handle = Traits::empty()) noexcept {
        Handle old = std::exchange(handle_, handle);
        if (old != Traits::empty()) Traits::close(old);
    }

private:
    Handle handle_ = Traits::empty();
};

struct WindowTraits {
    using Handle = HWND;
    static HWND empty() noexcept { return nullptr; }
    // DestroyWindow works only on the thread that created the window, so the owner has to be reset
    // or destroyed on that thread.
    static void close(HWND h) noexcept { DestroyWindow(h); }
};
struct ModuleTraits {
    using Handle = HMODULE;
    static HMODULE empty() noexcept { return nullptr; }
    static void close(HMODULE h) noexcept { FreeLibrary(h); }
};
// One template serves fonts, brushes, pens and bitmaps, since DeleteObject frees them all. It
// fails while the object is still selected into a DC, so a DcSelection has to end before the owner
// of its object does.
template <typename T>
struct GdiObjectTraits {
    using Handle = T;
    static T empty() noexcept { return nullptr; }
    static void close(T h) noexcept { DeleteObject(h); }
};
struct IconTraits {
    using Handle = HICON;
    static HICON empty() noexcept { return nullptr; }
    static void close(HICON h) noexcept { DestroyIcon(h); }
};
struct MemoryDcTraits {
    using Handle = HDC;
    static HDC empty() noexcept { return nullptr; }
    // For DCs made by CreateCompatibleDC or CreateDC. One from GetDC goes back through ReleaseDC,
    // as WindowDc does.
    static void close(HDC h) noexcept { DeleteDC(h); }
};
struct KernelHandleTraits {
    using Handle = HANDLE;
    // Empty means null here. CreateFile reports failure with INVALID_HANDLE_VALUE, which would
    // count as a held handle, so such a result has to be tested before it is wrapped.
    static HANDLE empty() noexcept { return nullptr; }
    static void close(HANDLE h) noexcept { CloseHandle(h); }
};

using UniqueWindow = UniqueHandle<WindowTraits>;
using UniqueModule = UniqueHandle<ModuleTraits>;
using UniqueFont = UniqueHandle<GdiObjectTraits<HFONT>>;
using UniqueBrush = UniqueHandle<GdiObjectTraits<HBRUSH>>;
using UniquePen = UniqueHandle<GdiObjectTraits<HPEN>>;
using UniqueBitmap = UniqueHandle<GdiObjectTraits<HBITMAP>>;
using UniqueIcon = UniqueHandle<IconTraits>;
using UniqueMemoryDc = UniqueHandle<MemoryDcTraits>;
using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;

// Selects a GDI object into a DC for one scope and puts the old one back.
class DcSelection {
public:
    // SelectObject returns the object it displaces, which is kept for the destructor. Nested
    // selections on one DC unwind in reverse order, so each puts back what it found.
    DcSelection(HDC dc, HGDIOBJ object) noexcept : dc_(dc), old_(SelectObject(dc, object)) {}
    DcSelection(const DcSelection&) = delete;
    DcSelection& operator=(const DcSelection&) = delete;
    ~DcSelection() { SelectObject(dc_, old_); }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// The window's DC for one scope (GetDC / ReleaseDC).
class WindowDc {
public:
    explicit WindowDc(HWND window) noexcept : window_(window), dc_(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        // GetDC can fail and give null, which leaves nothing to release. ReleaseDC needs the same
        // window that GetDC was given, hence the stored window_.
        if (dc_) ReleaseDC(window_, dc_);
    }
    HDC get() const noexcept { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// BeginPaint / EndPaint for one WM_PAINT.
class PaintScope {
public:
    // BeginPaint also validates the update region; without it Windows would go on sending
    // WM_PAINT. The destructor's EndPaint needs the same PAINTSTRUCT, so it lives as a member.
    explicit PaintScope(HWND window) noexcept : window_(window) { BeginPaint(window_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    ~PaintScope() { EndPaint(window_, &paint_); }
    HDC dc() const noexcept { return paint_.hdc; }
    const RECT& area() const noexcept { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
};

class UniqueBstr {
public:
    UniqueBstr() noexcept = default;
    // SysAllocString gives null for null text and also when memory runs out, so get() may return
    // null. By convention a null BSTR reads as an empty string.
    explicit UniqueBstr(const wchar_t* text) : bstr_(SysAllocString(text)) {}
    UniqueBstr(const UniqueBstr&) = delete;
    UniqueBstr& operator=(const UniqueBstr&) = delete;
    UniqueBstr(UniqueBstr&& other) noexcept : bstr_(std::exchange(other.bstr_, nullptr)) {}
    UniqueBstr& operator=(UniqueBstr&& other) noexcept {
        if (this != &other) {
            // SysFreeString ignores null, so neither this call nor the destructor needs a test.
            SysFreeString(bstr_);
            bstr_ = std::exchange(other.bstr_, nullptr);
        }
        return *this;
    }
    ~UniqueBstr() { SysFreeString(bstr_); }
    BSTR get() const noexcept { return bstr_; }
    // For a callee that takes over the string; from here on the destructor frees nothing.
    BSTR release() noexcept { return std::exchange(bstr_, nullptr); }

private:
    BSTR bstr_ = nullptr;
};

// A VARIANT cleared on every path.
class UniqueVariant {
public:
    // VariantClear reads the type tag to decide what to free, so the tag has to be valid from the
    // start, even if nothing is ever stored.
    UniqueVariant() noexcept { VariantInit(&value_); }
    UniqueVariant(const UniqueVariant&) = delete;
    UniqueVariant& operator=(const UniqueVariant&) = delete;
    ~UniqueVariant() { VariantClear(&value_); }
    VARIANT* get() noexcept { return &value_; }
    const VARIANT& value() const noexcept { return value_; }

private:
    VARIANT value_;
};

// Counted COM reference; copying is a deliberate AddRef, moving hands the reference on.
template <typename T>
class ComPtr {
public:
    ComPtr() noexcept = default;
    // Lets nullptr stand where a ComPtr is expected, as in the conditional expression of
    // InPlaceFrame::SetActiveObject.
    ComPtr(std::nullptr_t) noexcept {}
    ComPtr(const ComPtr& other) noexcept : ptr_(other.ptr_) {
        if (ptr_) ptr_->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    // The parameter is taken by value, so it is already a copy or a moved reference. After the
    // swap it carries the old pointer and releases it on return, which also makes self-assignment
    // harmless to the count.
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(ptr_, other.ptr_);
        return *this;
    }
    ~ComPtr() { reset(); }

    // Takes over a reference that the caller already owns.
    static ComPtr Attach(T* ptr) noexcept {
        ComPtr result;
        result.ptr_ = ptr;
        return result;
    }
    // For a pointer that is only borrowed: the caller keeps its reference and the result holds one
    // more. Null gives an empty ComPtr.
    static ComPtr Share(T* ptr) noexcept {
        if (ptr) ptr->AddRef();
        return Attach(ptr);
    }

    T* get() const noexcept { return ptr_; }
    T* operator->() const noexcept { return ptr_; }
    explicit operator bool() const noexcept { return ptr_ != nullptr; }
    // For out parameters. The held reference is released first, because the callee overwrites the
    // pointer without looking at it.
    T** put() noexcept {
        reset();
        return &ptr_;
    }
    void** put_void() noexcept { return reinterpret_cast<void**>(put()); }
    T* detach() noexcept { return std::exchange(ptr_, nullptr); }
    void reset() noexcept {
        // The member is cleared before Release, which may run code that comes back to this ComPtr;
        // that code then finds it empty rather than dying.
        if (T* old = std::exchange(ptr_, nullptr)) old->Release();
    }

    template <typename U>
    ComPtr<U> query() const noexcept {
        ComPtr<U> result;
        // The HRESULT is dropped: QueryInterface stores null when it fails, so callers test the
        // result for emptiness.
        if (ptr_) ptr_->QueryInterface(__uuidof(U), result.put_void());
        return result;
    }

private:
    T* ptr_ = nullptr;
};

// OleInitialize for the user-interface thread, undone at the end of its scope.
class OleInitialization {
public:
    OleInitialization() noexcept : result_(OleInitialize(nullptr)) {}
    OleInitialization(const OleInitialization&) = delete;
    OleInitialization& operator=(const OleInitialization&) = delete;
    ~OleInitialization() {
        // S_FALSE, meaning that OLE was already initialised on this thread, counts as success and
        // must be balanced too. A failed call must not be.
        if (SUCCEEDED(result_)) OleUninitialize();
    }
    HRESULT result() const noexcept { return result_; }

private:
    HRESULT result_;
};

}  // namespace toolkit
