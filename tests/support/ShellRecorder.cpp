/*
 * Replaces the toolkit's resolver so that a call through the declared ShellExecuteA reaches
 * RecordShellExecuteA, which stores its arguments and opens nothing. The constructor clears the
 * shared globals and unbinds before installing the resolver; the destructor removes it and unbinds
 * again. Those globals serve the whole process, so recorders must not overlap.
 */
#include "ShellRecorder.h"

#include "DeclaredFunction.h"
#include "Error.h"
#include "OpenSitePage.h"

namespace testing_support {
namespace {

std::vector<ShellRequest> g_requests;
int g_bindings = 0;
bool g_failBinding = false;

std::string OrEmpty(const char* text) { return text ? text : "<null>"; }

HINSTANCE WINAPI RecordShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                                     INT show) {
    g_requests.push_back({owner, OrEmpty(operation), OrEmpty(file), OrEmpty(parameters), OrEmpty(directory), show});
    // ShellExecute signals success with a value above 32, so the caller takes 42 as success.
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
}

}  // namespace

ShellRecorder::ShellRecorder() {
    g_requests.clear();
    g_bindings = 0;
    g_failBinding = false;
    ShellExecuteA_Declaration.Unbind();
    toolkit::SetResolver([](const toolkit::Declaration& declaration) -> void* {
        // Counted before the possible raise, so failed bindings are included.
        ++g_bindings;
        if (g_failBinding) toolkit::Raise(toolkit::errors::DllNotFound, L"File not found: shell32.dll");
        if (std::string(declaration.function) == "ShellExecuteA") return reinterpret_cast<void*>(&RecordShellExecuteA);
        return toolkit::ResolveFromSystemDirectory(declaration);
    });
}

ShellRecorder::~ShellRecorder() {
    toolkit::SetResolver(nullptr);
    // Without this a later call would still reach the recording function.
    ShellExecuteA_Declaration.Unbind();
}

const std::vector<ShellRequest>& ShellRecorder::requests() const { return g_requests; }

std::vector<std::string> ShellRecorder::files() const {
    std::vector<std::string> files;
    for (const ShellRequest& request : g_requests) files.push_back(request.file);
    return files;
}

int ShellRecorder::bindings() const { return g_bindings; }
void ShellRecorder::FailBinding(bool fail) { g_failBinding = fail; }

ShellRequest OpenRequest(const std::string& address) { return {nullptr, "open", address, "", "", SW_SHOWNOACTIVATE}; }

}  // namespace testing_support
