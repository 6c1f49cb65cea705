// Binding of declared functions: once, by name, from the system directory only.
#include <gtest/gtest.h>

#include <windows.h>

#include "DeclaredFunction.h"
#include "Error.h"

namespace {

using GetTickCountDeclaration = toolkit::DeclaredFunction<DWORD>;
using SetLastErrorDeclaration = toolkit::DeclaredFunction<DWORD, DWORD>;

// Constructing a declaration resolves nothing; the first call does. The counting resolver goes in
// only after that, so any count above zero would mean a bound declaration was looked up again.
TEST(DeclaredFunction, BindsOnFirstCallAndKeepsTheAddress) {
    GetTickCountDeclaration getTickCount{"kernel32.dll", "GetTickCount"};
    EXPECT_FALSE(getTickCount.bound());
    getTickCount();
    EXPECT_TRUE(getTickCount.bound());

    int resolutions = 0;
    auto previous = toolkit::SetResolver([&](const toolkit::Declaration& d) {
        ++resolutions;
        return toolkit::ResolveFromSystemDirectory(d);
    });
    getTickCount();
    getTickCount();
    // Restored before the check because the resolver captures a local variable by reference and
    // must not remain installed once the test returns.
    toolkit::SetResolver(previous);
    EXPECT_EQ(resolutions, 0) << "a bound declaration goes straight to its stored address";
}

TEST(DeclaredFunction, RecordsTheLastErrorStraightAfterTheCall) {
    // SetLastError through a declaration: the toolkit must save the value the call left behind.
    toolkit::DeclaredFunction<DWORD, DWORD> setLastError{"kernel32.dll", "SetLastError"};
    // Two different values are used so that a stored error which is set once and never updated
    // would fail the second check.
    setLastError(1234);
    EXPECT_EQ(toolkit::LastDllError(), 1234u);
    setLastError(5);
    EXPECT_EQ(toolkit::LastDllError(), 5u);
}

// A library and function that can't be bound, with the error number expected: 53 when the library
// is refused or not found, 453 when it loads but lacks the function.
struct RefusedBinding {
    const char* library;
    const char* function;
    long number;
};

class DeclaredFunctionRefuses : public ::testing::TestWithParam<RefusedBinding> {};

TEST_P(DeclaredFunctionRefuses, RaisesAndLeavesTheCellEmpty) {
    const RefusedBinding& c = GetParam();
    // The signature is the same for every case and need not match, since binding fails before any
    // call is made. FAIL returns rather than throws, so the catch below sees only the toolkit's
    // error.
    GetTickCountDeclaration declared{c.library, c.function};
    try {
        declared();
        FAIL() << "bound " << c.library << "!" << c.function;
    } catch (const toolkit::Error& error) {
        EXPECT_EQ(error.number(), c.number);
        EXPECT_FALSE(error.description().empty());
    }
    EXPECT_FALSE(declared.bound()) << "a failed binding is tried again at the next call";
}

INSTANTIATE_TEST_SUITE_P(Bindings, DeclaredFunctionRefuses,
                         ::testing::Values(RefusedBinding{"no-such-library.dll", "GetTickCount", 53},
                                           RefusedBinding{"kernel32.dll", "NoSuchFunction", 453},
                                           // A path would step around the system-directory search.
                                           RefusedBinding{"C:\\windows\\system32\\kernel32.dll", "GetTickCount", 53},
                                           RefusedBinding{"..\\kernel32.dll", "GetTickCount", 53},
                                           RefusedBinding{"", "GetTickCount", 53}));

}  // namespace
