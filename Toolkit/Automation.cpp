/*
 * Reaches hosted controls through IDispatch, by dispatch id. GetControl turns a control's name
 * into a reference, which the caller then passes to SetProperty or CallMethod. A missing object or
 * a failed Invoke is raised as an error, so callers have no result to check.
 */
#include "Automation.h"

#include <algorithm>
#include <vector>

#include "Error.h"
#include "Form.h"
#include "Text.h"

namespace toolkit {

ComPtr<IDispatch> GetControl(Form& form, std::string_view name) {
    Control* control = form.Find(name);
    ComPtr<IDispatch> result;
    // An unknown name and a control without an object both leave result empty and meet in the
    // single check below.
    if (IUnknown* object = control ? control->Object() : nullptr)
        object->QueryInterface(__uuidof(IDispatch), result.put_void());
    if (!result) Raise(errors::ObjectRequired, L"Object required: " + FromCodePage1252(name));
    return result;
}

void SetProperty(IDispatch* object, DISPID id, const VARIANT& value) {
    if (!object) Raise(errors::ObjectRequired, L"Object required");
    // A shallow copy, because Invoke wants a pointer it may write through; the caller still owns
    // any string inside.
    VARIANT argument = value;
    // A property put must pass its new value as an argument named DISPID_PROPERTYPUT.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{&argument, &named, 1, 1};
    HRESULT hr =
        object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &parameters, nullptr, nullptr, nullptr);
    if (FAILED(hr)) RaiseHResult(hr, L"setting a property");
}

void CallMethod(IDispatch* object, DISPID id, std::span<VARIANT> arguments) {
    if (!object) Raise(errors::ObjectRequired, L"Object required");
    // Invoke takes its arguments last first.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    UniqueVariant result;
    HRESULT hr =
        object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, result.get(), nullptr, nullptr);
    if (FAILED(hr)) RaiseHResult(hr, L"calling a method");
}

}  // namespace toolkit
