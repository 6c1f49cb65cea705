#include "Start.h"

#include <windows.h>

#include <memory>
#include <string>

#include "Error.h"
#include "Form.h"
#include "Handles.h"
#include "SystemLibrary.h"
#include "Text.h"

namespace toolkit {

void Start(const ProgramDescription& program) {
    // Before OLE or anything else loads a library by its bare name.
    RestrictLibrarySearchToSystemDirectory();
    int exitCode = 0;
    {
        OleInitialization ole;
        std::unique_ptr<Form> form;
        try {
            form = Form::Load(*program.startupForm, program.controlClasses);
        } catch (const Error& error) {
            // A window that can't be built from its layout: say so and stop.
            const std::wstring text =
                L"Error loading " + FromCodePage1252(program.startupForm->name) + L":\n\n" + error.description();
            MessageBoxW(nullptr, text.c_str(), FromCodePage1252(program.title).c_str(), MB_OK | MB_ICONERROR);
            ExitProcess(1);
        }
        form->Show();
        exitCode = RunMessageLoop(*form);
    }
    ExitProcess(static_cast<UINT>(exitCode));
}

}  // namespace toolkit
