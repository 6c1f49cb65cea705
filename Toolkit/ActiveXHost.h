// Hosting of ActiveX controls: the site that embeds a control in its container at its
// entry's place, with the control's saved state.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <functional>
#include <memory>

#include "Module.h"

namespace toolkit {

// Creates the COM object of a hosted class; tests replace it with doubles.
using ObjectFactory = std::function<HRESULT(const CLSID& clsid, IUnknown** object)>;
// Installs a factory (an empty one restores CoCreateInstance); returns the previous one.
ObjectFactory SetObjectFactory(ObjectFactory factory);

// The platform's web-browser control, CLSID {8856F961-340A-11D0-A96B-00C04FD705A2}.
std::unique_ptr<Control> CreateWebBrowser(Form& form, Container& container, const ControlEntry& entry);

}  // namespace toolkit
