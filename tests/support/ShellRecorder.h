// Stands in for the shell: the declared ShellExecuteA is answered by a recording function.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace testing_support {

struct ShellRequest {
    HWND owner;
    std::string operation;
    std::string file;
    std::string parameters;
    std::string directory;
    int showCommand;
    bool operator==(const ShellRequest&) const = default;
};

// While it lives, every declared function binds to a recorder (ShellExecuteA to the
// shell recorder) and the address cell starts empty, as at the program's start.
class ShellRecorder {
public:
    ShellRecorder();
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;
    ~ShellRecorder();

    const std::vector<ShellRequest>& requests() const;
    std::vector<std::string> files() const;
    int bindings() const;
    // The next bindings fail, as when the library can't be found.
    void FailBinding(bool fail);
};

// The request a link sends for `address`.
ShellRequest OpenRequest(const std::string& address);

}  // namespace testing_support
