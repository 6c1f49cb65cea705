// The built program as Windows loads it: a 32-bit GUI executable that needs no DLL beyond
// the system's, with the shell's open function left to be bound on first use.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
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

    // The file offset of a relative virtual address, through the section table.
    size_t Offset(DWORD rva) const {
        const auto headers = Headers();
        const size_t sections = At<IMAGE_DOS_HEADER>(0).e_lfanew + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                                headers.FileHeader.SizeOfOptionalHeader;
        for (int i = 0; i < headers.FileHeader.NumberOfSections; ++i) {
            const auto section = At<IMAGE_SECTION_HEADER>(sections + i * sizeof(IMAGE_SECTION_HEADER));
            if (rva >= section.VirtualAddress && rva < section.VirtualAddress + section.Misc.VirtualSize)
                return rva - section.VirtualAddress + section.PointerToRawData;
        }
        return 0;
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
    const std::set<std::string> system = {"kernel32.dll", "user32.dll",   "gdi32.dll",
                                          "ole32.dll",    "oleaut32.dll", "msvcrt.dll"};
    const auto imports = exe.Imports();
    ASSERT_TRUE(std::any_of(imports.begin(), imports.end(), [](const auto& i) {
        return i.first == "user32.dll" && std::count(i.second.begin(), i.second.end(), "CreateWindowExW") == 1;
    })) << "the import table was not read";
    for (const auto& [library, functions] : imports) {
        EXPECT_TRUE(system.count(library)) << "imports " << library;
        EXPECT_EQ(std::count(functions.begin(), functions.end(), "ShellExecuteA"), 0) << library;
    }
}

}  // namespace
