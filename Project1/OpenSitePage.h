// Opening one page of the site in the user's default browser, as every link does.
#pragma once

#include <windows.h>

#include "DeclaredFunction.h"
#include "Form.h"

using ShellExecuteADeclaration = toolkit::DeclaredFunction<HINSTANCE, HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT>;

// The shell's open operation, bound by name at the first click, not when the program starts.
extern ShellExecuteADeclaration ShellExecuteA_Declaration;

// Hands `address` to the shell: owner 0, "open", no parameters or directory, show command 4.
// The shell's answer is not examined.
long OpenSitePage(toolkit::Form& me, const wchar_t* address);
