#include "ActiveXHost.h"

#include <utility>

#include "Control.h"
#include "Error.h"
#include "Handles.h"

namespace toolkit {
namespace {

constexpr CLSID WebBrowserClassId = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

ObjectFactory& CurrentFactory() {
    static ObjectFactory factory;
    return factory;
}

HRESULT CreateObject(const CLSID& clsid, IUnknown** object) {
    if (CurrentFactory()) return CurrentFactory()(clsid, object);
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IUnknown), reinterpret_cast<void**>(object));
}

class HostedObject final : public Control {
public:
    HostedObject(Form& form, Container& container, const ControlEntry& entry, const CLSID& clsid)
        : Control(form, container, entry) {
        HRESULT hr = CreateObject(clsid, object_.put());
        if (FAILED(hr)) RaiseHResult(hr, L"creating a hosted control");
    }
    IUnknown* Object() const noexcept override { return object_.get(); }

private:
    ComPtr<IUnknown> object_;
};

}  // namespace

ObjectFactory SetObjectFactory(ObjectFactory factory) { return std::exchange(CurrentFactory(), std::move(factory)); }

std::unique_ptr<Control> CreateWebBrowser(Form& form, Container& container, const ControlEntry& entry) {
    return std::make_unique<HostedObject>(form, container, entry, WebBrowserClassId);
}

}  // namespace toolkit
