/*
 * Converts between UTF-16 and 8-bit text, measuring the result with a first call and filling it
 * with a second.
 */
#include "Text.h"

#include <windows.h>

#include "Error.h"

namespace toolkit {

const char* ConvertText(AnsiText& slot, std::wstring_view text) {
    // Emptied first, so that a conversion that raises leaves the slot empty rather than holding
    // its old text.
    slot.release();
    if (!text.empty()) {
        const int length = static_cast<int>(text.size());
        // A UTF-8 system code page holds every character and refuses the best-fit flags.
        const bool utf8 = GetACP() == CP_UTF8;
        const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
        BOOL usedDefault = FALSE;
        // The usedDefault pointer must be null for UTF-8, or the call fails; elsewhere it reports
        // a character without an exact match.
        int size =
            WideCharToMultiByte(CP_ACP, flags, text.data(), length, nullptr, 0, nullptr, utf8 ? nullptr : &usedDefault);
        if (size <= 0 || usedDefault) Raise(errors::InvalidProcedureCall, L"Invalid procedure call or argument");
        slot.text_.resize(static_cast<size_t>(size));
        WideCharToMultiByte(CP_ACP, flags, text.data(), length, slot.text_.data(), size, nullptr, nullptr);
    }
    // Set for empty text too: the slot then holds "" but no longer counts as empty().
    slot.filled_ = true;
    return slot.c_str();
}

std::wstring FromCodePage1252(std::string_view text) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    int size = MultiByteToWideChar(1252, 0, text.data(), length, nullptr, 0);
    std::wstring result(static_cast<size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) MultiByteToWideChar(1252, 0, text.data(), length, result.data(), size);
    return result;
}

}  // namespace toolkit
