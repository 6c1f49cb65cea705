// Calls on hosted controls through their dispatch interface.
#pragma once

#include <oaidl.h>

#include <span>
#include <string_view>

#include "Handles.h"

namespace toolkit {

class Form;

// A new reference to the automation object of the form's control; raises when it has none.
ComPtr<IDispatch> GetControl(Form& form, std::string_view name);
// Sets a property by dispatch id; raises on failure.
void SetProperty(IDispatch* object, DISPID id, const VARIANT& value);
// Calls a method by dispatch id with its arguments in their natural order; drops the result.
void CallMethod(IDispatch* object, DISPID id, std::span<VARIANT> arguments);

}  // namespace toolkit
