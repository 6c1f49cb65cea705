/*
 * Turns image bytes into an OLE picture and paints it unscaled. Bytes from a caller and bytes from
 * a resource both pass through FromBytes, which stores the bitmap's pixel size for Draw to use. A
 * picture that loads but isn't a bitmap keeps a zero size and a null bitmap(), so Draw leaves the
 * target as it was.
 */
#include "Picture.h"

#include <olectl.h>

#include <cstring>

#include "Error.h"

namespace toolkit {

std::span<const std::uint8_t> ResourceBytes(const wchar_t* name) noexcept {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, name, MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return {};
    // The span points straight at the loaded module's resource data, so there is nothing to free.
    return {static_cast<const std::uint8_t*>(data), SizeofResource(module, found)};
}

Picture Picture::FromBytes(std::span<const std::uint8_t> bytes) {
    // A resource that isn't found arrives here as an empty span and raises the same error as
    // undecodable bytes.
    if (bytes.empty()) Raise(481, L"Invalid picture");
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory) Raise(errors::OutOfMemory, L"Out of memory");
    if (void* target = GlobalLock(memory)) {
        std::memcpy(target, bytes.data(), bytes.size());
        GlobalUnlock(memory);
    }
    ComPtr<IStream> stream;
    // TRUE makes the stream free the memory on its last release; only when no stream was made must
    // it be freed here.
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, stream.put()))) {
        GlobalFree(memory);
        Raise(errors::OutOfMemory, L"Out of memory");
    }
    Picture result;
    HRESULT hr = OleLoadPicture(stream.get(), static_cast<LONG>(bytes.size()), FALSE, __uuidof(IPicture),
                                result.picture_.put_void());
    if (FAILED(hr) || !result.picture_) Raise(481, L"Invalid picture");
    BITMAP info{};
    if (HBITMAP handle = result.bitmap(); handle && GetObjectW(handle, sizeof info, &info)) {
        result.size_ = SIZE{info.bmWidth, info.bmHeight};
    }
    return result;
}

Picture Picture::FromResource(const wchar_t* name) { return FromBytes(ResourceBytes(name)); }

HBITMAP Picture::bitmap() const noexcept {
    OLE_HANDLE handle = 0;
    SHORT type = PICTYPE_NONE;
    if (!picture_ || FAILED(picture_->get_Type(&type)) || type != PICTYPE_BITMAP) return nullptr;
    if (FAILED(picture_->get_Handle(&handle))) return nullptr;
    // The handle still belongs to picture_: callers mustn't delete it or keep it longer than the
    // Picture.
    return reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
}

void Picture::Draw(HDC dc, int x, int y) const {
    HBITMAP handle = bitmap();
    if (!handle) return;
    UniqueMemoryDc source(CreateCompatibleDC(dc));
    if (!source) return;
    // Declared after the memory DC so that it is destroyed first, while that DC still exists.
    DcSelection selection(source.get(), handle);
    BitBlt(dc, x, y, size_.cx, size_.cy, source.get(), 0, 0, SRCCOPY);
}

}  // namespace toolkit
