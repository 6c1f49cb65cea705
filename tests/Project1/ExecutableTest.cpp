// The built program as Windows loads it: a 32-bit GUI executable that needs no DLL beyond
// the system's, with the shell's open function left to be bound on first use, and with the
// protections its toolchain offers.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "BuiltProgram.h"

namespace {

class Executable {
public:
    Executable() {
        std::ifstream file(std::filesystem::path(testing_support::BuiltProgramPath()), std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    template <typename T>
    T At(size_t offset) const {
        T value{};
        if (offset + sizeof(T) <= bytes_.size()) std::memcpy(&value, bytes_.data() + offset, sizeof(T));
        return value;
    }
    bool empty() const { return bytes_.size() < 0x200; }
    IMAGE_NT_HEADERS32 Headers() const { return At<IMAGE_NT_HEADERS32>(At<IMAGE_DOS_HEADER>(0).e_lfanew); }

    std::vector<IMAGE_SECTION_HEADER> Sections() const {
        const auto headers = Headers();
        const size_t table = At<IMAGE_DOS_HEADER>(0).e_lfanew + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                             headers.FileHeader.SizeOfOptionalHeader;
        std::vector<IMAGE_SECTION_HEADER> sections;
        for (int i = 0; i < headers.FileHeader.NumberOfSections; ++i)
            sections.push_back(At<IMAGE_SECTION_HEADER>(table + i * sizeof(IMAGE_SECTION_HEADER)));
        return sections;
    }
    // The section that holds a relative virtual address, if any.
    std::optional<IMAGE_SECTION_HEADER> SectionOf(DWORD rva) const {
        for (const auto& section : Sections())
            if (rva >= section.VirtualAddress && rva < section.VirtualAddress + section.Misc.VirtualSize)
                return section;
        return std::nullopt;
    }
    // The file offset of a relative virtual address, through the section table.
    size_t Offset(DWORD rva) const {
        const auto section = SectionOf(rva);
        return section ? rva - section->VirtualAddress + section->PointerToRawData : 0;
    }
    // What the file holds of a section.
    std::string_view Contents(const IMAGE_SECTION_HEADER& section) const {
        if (section.PointerToRawData >= bytes_.size()) return {};
        const size_t size = std::min<size_t>(
            {section.SizeOfRawData, section.Misc.VirtualSize, bytes_.size() - section.PointerToRawData});
        return {bytes_.data() + section.PointerToRawData, size};
    }
    std::string Code() const {
        std::string code;
        for (const auto& section : Sections())
            if (section.Characteristics & IMAGE_SCN_CNT_CODE) code += Contents(section);
        return code;
    }
    std::string Text(size_t offset) const {
        std::string text;
        while (offset < bytes_.size() && bytes_[offset]) text += bytes_[offset++];
        return text;
    }

    // Each imported library with the names of the functions taken from it.
    std::vector<std::pair<std::string, std::vector<std::string>>> Imports() const {
        std::vector<std::pair<std::string, std::vector<std::string>>> imports;
        const auto directory = Headers().OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (size_t at = Offset(directory.VirtualAddress); at;) {
            const auto descriptor = At<IMAGE_IMPORT_DESCRIPTOR>(at);
            if (!descriptor.Name) break;
            std::string library = Text(Offset(descriptor.Name));
            std::transform(library.begin(), library.end(), library.begin(), [](char c) { return std::tolower(c); });
            std::vector<std::string> functions;
            const DWORD thunks = descriptor.OriginalFirstThunk ? descriptor.OriginalFirstThunk : descriptor.FirstThunk;
            for (size_t t = Offset(thunks); t; t += sizeof(DWORD)) {
                const DWORD thunk = At<DWORD>(t);
                if (!thunk) break;
                if (!(thunk & IMAGE_ORDINAL_FLAG32)) functions.push_back(Text(Offset(thunk) + 2));
            }
            imports.emplace_back(library, functions);
            at += sizeof(IMAGE_IMPORT_DESCRIPTOR);
        }
        return imports;
    }

private:
    std::vector<char> bytes_;
};

TEST(Executable, IsA32BitGuiProgramWithAddressRandomisationAndNoExecuteData) {
    Executable exe;
    ASSERT_FALSE(exe.empty());
    const auto headers = exe.Headers();
    EXPECT_EQ(headers.Signature, static_cast<DWORD>(IMAGE_NT_SIGNATURE));
    EXPECT_EQ(headers.FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_EQ(headers.OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
    EXPECT_EQ(headers.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
    EXPECT_TRUE(headers.OptionalHeader.DllCharacteristics & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE);
    EXPECT_TRUE(headers.OptionalHeader.DllCharacteristics & IMAGE_DLLCHARACTERISTICS_NX_COMPAT);
}

TEST(Executable, ImportsOnlySystemLibrariesAndNotTheShell) {
    Executable exe;
    ASSERT_FALSE(exe.empty());
    // advapi32: the stack protector's runtime draws its canary from the system's random source.
    const std::set<std::string> system = {"kernel32.dll", "user32.dll", "gdi32.dll",   "ole32.dll",
                                          "oleaut32.dll", "msvcrt.dll", "advapi32.dll"};
    const auto imports = exe.Imports();
    ASSERT_TRUE(std::any_of(imports.begin(), imports.end(), [](const auto& i) {
        return i.first == "user32.dll" && std::count(i.second.begin(), i.second.end(), "CreateWindowExW") == 1;
    })) << "the import table was not read";
    for (const auto& [library, functions] : imports) {
        EXPECT_TRUE(system.count(library)) << "imports " << library;
        EXPECT_EQ(std::count(functions.begin(), functions.end(), "ShellExecuteA"), 0) << library;
    }
}

uint32_t Dword(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// An instruction that stores into fs:[0], the head of the thread's chain of frame-based
// exception handlers: how a function registers one.
size_t HandlerRegistrations(std::string_view code) {
    size_t found = 0;
    for (size_t i = 0; i + 7 <= code.size(); ++i) {
        if (code[i] != '\x64') continue;
        const auto opcode = static_cast<unsigned char>(code[i + 1]);
        const auto operand = static_cast<unsigned char>(code[i + 2]);
        const bool movFromEax = opcode == 0xA3 && Dword(code, i + 2) == 0;
        // mov fs:[0], r32; pop fs:[0]; mov fs:[0], imm32: an absolute operand of address 0.
        const bool absolute =
            (opcode == 0x89 || opcode == 0x8F || opcode == 0xC7) && (operand & 0xC7) == 0x05 && Dword(code, i + 3) == 0;
        if (movFromEax || absolute) ++found;
    }
    return found;
}

TEST(Executable, RegistersNoFrameBasedExceptionHandlerAndSaysSo) {
    Executable exe;
    ASSERT_FALSE(exe.empty());
    const auto headers = exe.Headers();
    if (headers.OptionalHeader.DllCharacteristics & IMAGE_DLLCHARACTERISTICS_NO_SEH) {
        // Then Windows takes no handler in this image, so its code must register none.
        EXPECT_EQ(HandlerRegistrations(exe.Code()), 0u);
        return;
    }
    // An image whose exceptions do unwind through handler frames lists the safe handlers.
    const auto directory = headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG];
    ASSERT_NE(directory.VirtualAddress, 0u) << "neither NO_SEH nor a table of safe exception handlers";
    const auto config = exe.At<IMAGE_LOAD_CONFIG_DIRECTORY32>(exe.Offset(directory.VirtualAddress));
    ASSERT_GE(config.Size, offsetof(IMAGE_LOAD_CONFIG_DIRECTORY32, SEHandlerCount) + sizeof(DWORD));
    EXPECT_NE(config.SEHandlerTable, 0u);
}

#if defined(__GNUC__) && !defined(__clang__)
// GCC's canary check before a protected function returns: sub r32, [guard], then je or
// jne on to the failure call. Counted by the cell subtracted.
std::map<uint32_t, int> CanaryChecksByCell(std::string_view code) {
    std::map<uint32_t, int> checks;
    for (size_t i = 0; i + 8 <= code.size(); ++i) {
        const bool subtractsACell =
            static_cast<unsigned char>(code[i]) == 0x2B && (static_cast<unsigned char>(code[i + 1]) & 0xC7) == 0x05;
        const auto next = static_cast<unsigned char>(code[i + 6]);
        const auto nextLong = static_cast<unsigned char>(code[i + 7]);
        const bool thenBranches =
            next == 0x74 || next == 0x75 || (next == 0x0F && (nextLong == 0x84 || nextLong == 0x85));
        if (subtractsACell && thenBranches) ++checks[Dword(code, i + 2)];
    }
    return checks;
}
#endif

TEST(Executable, ChecksAStackCanaryBeforeItsFunctionsReturn) {
#if defined(__GNUC__) && !defined(__clang__)
    Executable exe;
    ASSERT_FALSE(exe.empty());
    const auto checks = CanaryChecksByCell(exe.Code());
    ASSERT_FALSE(checks.empty()) << "no function checks a canary";
    const auto guard = std::max_element(checks.begin(), checks.end(),
                                        [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_GE(guard->second, 40) << "too few functions check a canary: the weaker protector?";
    // The guard is data the start-up fills in, not code or a constant.
    const auto section = exe.SectionOf(guard->first - exe.Headers().OptionalHeader.ImageBase);
    ASSERT_TRUE(section.has_value());
    EXPECT_TRUE(section->Characteristics & IMAGE_SCN_MEM_WRITE);
#else
    GTEST_SKIP() << "the form of the canary check read here is GCC's";
#endif
}

}  // namespace
