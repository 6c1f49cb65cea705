// Times the start-up of a program against a baseline program: launcher RUNS PROGRAM BASELINE.
// Each run starts the executable, waits until its message loop first goes idle and its
// top-level window is visible, takes its figures, closes the window and waits for the end.
// The two are started in turns, so that a drift of the machine touches both alike.
#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Used twice for each start: as the limit for WaitForInputIdle, and to set the deadline for the
// window to show, which counts from just before the process is created.
constexpr DWORD startTimeoutMs = 60000;
constexpr DWORD endTimeoutMs = 30000;

struct HandleCloser {
    void operator()(HANDLE handle) const noexcept { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

struct LocalFreer {
    void operator()(void* memory) const noexcept { LocalFree(memory); }
};

struct Figures {
    double milliseconds = 0;
    double peakWorkingSetKib = 0;
    // Zero where the system does not count them: a process with a visible window has
    // at least one of each.
    DWORD gdiObjects = 0;
    DWORD userObjects = 0;
};

std::wstring FileName(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The first call passes no buffer and returns the size needed, with the terminating null counted
// because the input length is -1; the resize then cuts that null off. "abc" needs 4 bytes and ends
// as 3. If the size call fails and returns 0, the one-byte string shrinks to an empty one.
std::string Narrow(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(narrow.size() - 1);
    return narrow;
}

[[noreturn]] void Fail(const std::wstring& executable, const char* what) {
    throw std::runtime_error(Narrow(FileName(executable)) + ": " + what);
}

[[noreturn]] void Fail(const std::wstring& executable, const char* what, DWORD code) {
    char text[256];
    std::snprintf(text, sizeof text, "%s (%lu)", what, static_cast<unsigned long>(code));
    Fail(executable, text);
}

unsigned long long FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        Fail(path, "cannot read its size", GetLastError());
    return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

struct WindowSearch {
    DWORD processId;
    HWND window;
};

// EnumWindows goes on while this returns TRUE and stops at FALSE, so the first match is the one
// kept. Hidden windows are passed over, since a process can own top-level windows that it never
// shows.
BOOL CALLBACK MatchVisibleWindow(HWND window, LPARAM parameter) noexcept {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
    search->window = window;
    return FALSE;
}

HWND VisibleWindowOf(DWORD processId) noexcept {
    WindowSearch search{processId, nullptr};
    // The return value is not looked at, because stopping early makes EnumWindows return zero too.
    // The window field, still null when nothing matched, tells the outcome.
    EnumWindows(&MatchVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.window;
}

// A started process; one that is still running when this lets go of it is ended, so that a
// failed run leaves nothing behind.
class Child {
public:
    explicit Child(const std::wstring& executable) : executable_(executable) {
        // The quotes keep a path with spaces together as the child's first argument. The string is
        // a local, writable one because CreateProcessW may change the command line buffer it is
        // given.
        std::wstring commandLine = L"\"" + executable + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (!CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &started))
            Fail(executable, "cannot be started", GetLastError());
        process_.reset(started.hProcess);
        UniqueHandle thread(started.hThread);
        processId_ = started.dwProcessId;
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    // A wait of zero only asks whether the process has ended. After a successful Close it has, and
    // nothing is killed; when an exception leaves Measure earlier, the process is terminated here.
    // TerminateProcess returns before the process is gone, hence the second, bounded wait.
    ~Child() {
        if (WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.get(), 1);
            WaitForSingleObject(process_.get(), endTimeoutMs);
        }
    }

    HANDLE process() const noexcept { return process_.get(); }

    [[noreturn]] void FailStart(const char* what) const {
        // Must be read first, because the wait and GetExitCodeProcess below may overwrite the
        // thread's last error.
        const DWORD error = GetLastError();
        DWORD code = 0;
        // A process that has ended is reported with its exit code, whichever reason the caller
        // gave; the caller's reason and the saved error are used when it still runs or its code
        // cannot be read.
        if (WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0 && GetExitCodeProcess(process_.get(), &code))
            Fail(executable_, "ended before its window was shown; exit code", code);
        Fail(executable_, what, error);
    }

    // Works in two stages: a wait for input idle, then a poll for a visible window, since a
    // process can go idle before it shows one. The deadline is a GetTickCount64 value and is
    // tested only after a look has found nothing, so a window that is up is returned even when the
    // time has just run out.
    HWND WaitForVisibleWindow(ULONGLONG deadline) const {
        const DWORD idle = WaitForInputIdle(process_.get(), startTimeoutMs);
        if (idle == WAIT_TIMEOUT) FailStart("its message loop did not go idle in time");
        if (idle != 0) FailStart("cannot be waited on for idle input");
        for (;;) {
            if (HWND window = VisibleWindowOf(processId_)) return window;
            // Serves as the pause between two looks as well, and is cut short when the process
            // ends.
            if (WaitForSingleObject(process_.get(), 1) != WAIT_TIMEOUT) FailStart("ended before its window was shown");
            if (GetTickCount64() > deadline) FailStart("showed no window in time");
        }
    }

    void Close(HWND window) const {
        // Posting does not wait for the window to handle the message, so a program that hangs
        // while closing is caught by the bounded wait below; the exception then lets ~Child end
        // it.
        PostMessageW(window, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_.get(), endTimeoutMs) != WAIT_OBJECT_0)
            Fail(executable_, "did not end after its window was closed");
        DWORD code = 0;
        if (GetExitCodeProcess(process_.get(), &code) && code != 0)
            std::fprintf(stderr, "warning: %s ended with exit code 0x%08lX after its window was closed\n",
                         Narrow(FileName(executable_)).c_str(), static_cast<unsigned long>(code));
    }

private:
    std::wstring executable_;
    UniqueHandle process_;
    DWORD processId_ = 0;
};

// The memory and object figures have to be read between the window's appearance and Close, while
// the process still has its window and before closing work can raise the peak. If a step throws,
// the destructor of child ends the process.
Figures Measure(const std::wstring& executable) {
    LARGE_INTEGER frequency, start, shown;
    QueryPerformanceFrequency(&frequency);
    const ULONGLONG deadline = GetTickCount64() + startTimeoutMs;
    QueryPerformanceCounter(&start);
    Child child(executable);
    const HWND window = child.WaitForVisibleWindow(deadline);
    QueryPerformanceCounter(&shown);

    Figures figures;
    // Ticks times 1000 over ticks per second: at a frequency of 10000000, a difference of 2500000
    // ticks gives 250 ms.
    figures.milliseconds =
        static_cast<double>(shown.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    if (!GetProcessMemoryInfo(child.process(), &memory, sizeof memory))
        Fail(executable, "cannot read its memory figures", GetLastError());
    figures.peakWorkingSetKib = static_cast<double>(memory.PeakWorkingSetSize) / 1024.0;
    figures.gdiObjects = GetGuiResources(child.process(), GR_GDIOBJECTS);
    figures.userObjects = GetGuiResources(child.process(), GR_USEROBJECTS);
    child.Close(window);
    return figures;
}

// Sorts its own copy, so the caller's values stay in run order, which the pairing in PrintRow
// relies on. {4, 1, 10, 2} sorts to {1, 2, 4, 10} and gives (2 + 4) / 2 = 3; {4, 1, 10} gives 4.
// The list must not be empty, which Run ensures by refusing fewer than one run.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One figure of every run, for the program and for the baseline, paired by run.
struct Row {
    const char* name;
    // Handed to snprintf with one double, so it must hold exactly one floating-point conversion;
    // the object counts are stored as doubles for this reason too.
    const char* format;
    std::vector<double> program;
    std::vector<double> baseline;
};

// False where a figure was not measured (a zero count) and the row shows n/a.
bool PrintRow(const Row& row) {
    // One zero on either side turns the whole row into n/a, which also keeps zero out of the
    // divisor below.
    const bool counted = std::none_of(row.program.begin(), row.program.end(), [](double v) { return v <= 0; }) &&
                         std::none_of(row.baseline.begin(), row.baseline.end(), [](double v) { return v <= 0; });
    if (!counted) {
        std::printf("%-34s %14s %14s %8s\n", row.name, "n/a", "n/a", "n/a");
        return false;
    }
    std::vector<double> ratios;
    // Each run is divided by its own partner before the median is taken, so the printed ratio can
    // differ from the ratio of the printed medians. Program {10, 30, 20} against baseline {10, 10,
    // 40} gives ratios 1, 3 and 0.5, median 1.00, though the medians are 20 and 10.
    for (size_t i = 0; i < row.program.size(); ++i) ratios.push_back(row.program[i] / row.baseline[i]);
    char program[32], baseline[32];
    std::snprintf(program, sizeof program, row.format, Median(row.program));
    std::snprintf(baseline, sizeof baseline, row.format, Median(row.baseline));
    std::printf("%-34s %14s %14s %8.2f\n", row.name, program, baseline, Median(ratios));
    return true;
}

int Usage() {
    std::fprintf(stderr, "usage: launcher RUNS PROGRAM BASELINE\n");
    return 2;
}

int Run(int argc, wchar_t** argv) {
    if (argc != 4) return Usage();
    wchar_t* end = nullptr;
    const long runs = std::wcstol(argv[1], &end, 10);
    // The end pointer must have reached the null, so "10x" is refused; an empty argument parses as
    // 0 and fails the lower bound.
    if (*end != L'\0' || runs < 1 || runs > 10000) return Usage();
    const std::wstring programPath = argv[2], baselinePath = argv[3];
    const unsigned long long programSize = FileSize(programPath), baselineSize = FileSize(baselinePath);

    Row timeRow{"time to idle, visible window (ms)", "%.1f", {}, {}};
    Row memoryRow{"peak working set (KiB)", "%.0f", {}, {}};
    Row gdiRow{"GDI objects", "%g", {}, {}};
    Row userRow{"USER objects", "%g", {}, {}};
    const auto record = [&](const Figures& figures, std::vector<double> Row::*side) {
        (timeRow.*side).push_back(figures.milliseconds);
        (memoryRow.*side).push_back(figures.peakWorkingSetKib);
        (gdiRow.*side).push_back(figures.gdiObjects);
        (userRow.*side).push_back(figures.userObjects);
    };
    for (long run = 0; run < runs; ++run) {
        record(Measure(programPath), &Row::program);
        record(Measure(baselinePath), &Row::baseline);
    }

    const std::string program = Narrow(FileName(programPath)), baseline = Narrow(FileName(baselinePath));
    std::printf("Start-up of %s against %s: %ld runs of each, in turns.\n", program.c_str(), baseline.c_str(), runs);
    std::printf("Medians over the runs; the ratio is the median of each run's %s / %s.\n\n", program.c_str(),
                baseline.c_str());
    std::printf("%-34s %14s %14s %8s\n", "figure", program.c_str(), baseline.c_str(), "ratio");
    bool allCounted = true;
    // PrintRow stands on the left of && so that it runs for each row; the other way round, the
    // first n/a row would stop the later ones from being printed.
    for (const Row* row : {&timeRow, &memoryRow, &gdiRow, &userRow}) allCounted = PrintRow(*row) && allCounted;
    std::printf("%-34s %14llu %14llu %8.2f\n", "executable size (bytes)", programSize, baselineSize,
                static_cast<double>(programSize) / static_cast<double>(baselineSize));
    if (!allCounted) std::printf("\nn/a: this system reported no count for that figure.\n");
    return 0;
}

}  // namespace

int main() {
    int argc = 0;
    const std::unique_ptr<wchar_t*, LocalFreer> argv(CommandLineToArgvW(GetCommandLineW(), &argc));
    if (!argv) return Usage();
    try {
        return Run(argc, argv.get());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "launcher: %s\n", error.what());
        return 1;
    }
}
