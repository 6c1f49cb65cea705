// Text as the stored layout keeps it and as the system's 8-bit functions want it.
#pragma once

#include <string>
#include <string_view>

namespace toolkit {

// An 8-bit text in the system's ANSI code page, owned by one slot of a procedure.
// Empty slots are allowed everywhere and hold no memory.
class AnsiText {
public:
    AnsiText() noexcept = default;
    const char* c_str() const noexcept { return text_.c_str(); }
    bool empty() const noexcept { return !filled_; }
    void release() noexcept {
        std::string().swap(text_);
        filled_ = false;
    }

private:
    friend const char* ConvertText(AnsiText& slot, std::wstring_view text);
    std::string text_;
    bool filled_ = false;
};

// Converts a 16-bit text into the system's ANSI code page, into `slot`, and returns it.
// Raises when a character has no exact 8-bit form: a best-fit guess would hand the
// shell another text than the program holds.
const char* ConvertText(AnsiText& slot, std::wstring_view text);

// The procedures' temporaries: N slots, released together on every path.
template <int N>
class AnsiTemporaries {
public:
    AnsiTemporaries() = default;
    AnsiTemporaries(const AnsiTemporaries&) = delete;
    AnsiTemporaries& operator=(const AnsiTemporaries&) = delete;
    ~AnsiTemporaries() { ReleaseAll(); }
    AnsiText& operator[](int i) noexcept { return slots_[i]; }
    void ReleaseAll() noexcept {
        for (AnsiText& slot : slots_) slot.release();
    }

private:
    AnsiText slots_[N];
};

// Stored 8-bit layout texts are code page 1252 whatever the system's code page is.
std::wstring FromCodePage1252(std::string_view text);

}  // namespace toolkit
