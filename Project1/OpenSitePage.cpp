#include "OpenSitePage.h"

#include "Text.h"

ShellExecuteADeclaration ShellExecuteA_Declaration{"shell32.dll", "ShellExecuteA"};

namespace {
constexpr wchar_t OpenVerb[] = L"open";
constexpr wchar_t EmptyText[] = L"";
}  // namespace

long OpenSitePage(toolkit::Form& me, const wchar_t* address) {
    toolkit::FormReference holdWindow(me);
    // Released together when the call is over, on the error path as well.
    toolkit::AnsiTemporaries<4> texts;
    enum { Operation, File, Parameters, Directory };
    const char* directory = toolkit::ConvertText(texts[Directory], EmptyText);
    const char* parameters = toolkit::ConvertText(texts[Parameters], EmptyText);
    const char* file = toolkit::ConvertText(texts[File], address);
    const char* operation = toolkit::ConvertText(texts[Operation], OpenVerb);
    // SW_SHOWNOACTIVATE: the browser shows the page without taking the user's focus away.
    ShellExecuteA_Declaration(nullptr, operation, file, parameters, directory, SW_SHOWNOACTIVATE);
    texts.ReleaseAll();
    return 0;
}
