// What a program hands the toolkit: its forms, their event procedures and the
// outside control classes it hosts.
#pragma once

#include <memory>
#include <span>

#include "Layout.h"

namespace toolkit {

class Form;
class Container;
class Control;

enum class Event { Load, Click };

// An event procedure: the window, and for a control-array member its index. Returns 0.
using Procedure = long (*)(Form& form, int index);

// Binds (control, event) to a procedure. "Form" names the window itself.
struct Binding {
    const char* control;
    Event event;
    Procedure procedure;
};

struct FormModule {
    const char* name;
    const FormLayout* layout;
    std::span<const Binding> bindings;
};

// A hosted control class that the program references by its library.class name.
using ControlFactory = std::unique_ptr<Control> (*)(Form& form, Container& container, const ControlEntry& entry);
struct ControlClass {
    const char* progId;
    ControlFactory create;
};

struct ProgramDescription {
    const char* projectName;
    const char* internalName;
    const char* title;
    const char* helpFile;  // nullptr: none
    int locale;
    int threads;
    const FormModule* startupForm;
    std::span<const ControlClass> controlClasses;
};

}  // namespace toolkit
