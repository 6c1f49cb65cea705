// An automation object for tests: it counts its references (the test owns it, so it is
// never freed at zero) and answers Invoke as the test that derives from it says.
#pragma once

#include <oaidl.h>

namespace testing_support {

// COM interfaces have no virtual destructor; this class has one of its own.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif
class CountingDispatch : public IDispatch {
public:
    virtual ~CountingDispatch() = default;
    ULONG references = 0;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) noexcept override {
        *object = nullptr;
        if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() noexcept override { return ++references; }
    STDMETHODIMP_(ULONG) Release() noexcept override { return --references; }
    STDMETHODIMP GetTypeInfoCount(UINT* count) noexcept override {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) noexcept override { return DISP_E_UNKNOWNNAME; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) noexcept override {
        return S_OK;
    }
};
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

}  // namespace testing_support
