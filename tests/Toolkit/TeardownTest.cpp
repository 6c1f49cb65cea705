// Form1 going away while a hosted object closes: the object's Close may pump messages,
// and a paint or a click that reaches the window then finds no control of its, freed or
// not, to call.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "ActiveXHost.h"
#include "CountingDispatch.h"
#include "Form.h"
#include "OleObjectStub.h"
#include "ShellRecorder.h"
#include "WindowDriver.h"

namespace {

using testing_support::ClientPointOf;
using testing_support::LoadForm1;
using testing_support::ShellRecorder;
using testing_support::ShowPage;

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif

// A browser reduced to an automation object and the OLE object the host embeds; its Close
// does what the test says.
class ClosingObject final : public testing_support::CountingDispatch, public testing_support::OleObjectStub {
public:
    std::function<void()> onClose;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) noexcept override {
        if (iid != IID_IOleObject) return CountingDispatch::QueryInterface(iid, object);
        *object = static_cast<IOleObject*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() noexcept override { return CountingDispatch::AddRef(); }
    STDMETHODIMP_(ULONG) Release() noexcept override { return CountingDispatch::Release(); }

    STDMETHODIMP Close(DWORD) noexcept override {
        if (onClose) onClose();
        return S_OK;
    }
};

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// A press and release as the window under a client point of the form receives them.
struct Click {
    HWND target;
    LPARAM at;
};

Click ClickAtPoint(const toolkit::Form& form, POINT clientPoint) {
    const HWND target = testing_support::WindowAt(form, clientPoint);
    MapWindowPoints(form.window(), target, &clientPoint, 1);
    return {target, MAKELPARAM(clientPoint.x, clientPoint.y)};
}

void Dispatch(const Click& click) {
    SendMessageW(click.target, WM_LBUTTONDOWN, MK_LBUTTON, click.at);
    SendMessageW(click.target, WM_LBUTTONUP, 0, click.at);
}

// Form1 with a closing object in the place of each web browser.
class FormTeardown : public ::testing::Test {
protected:
    FormTeardown() {
        previous_ = toolkit::SetObjectFactory([this](const CLSID&, IUnknown** object) {
            objects_.push_back(std::make_unique<ClosingObject>());
            objects_.back()->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(object));
            return S_OK;
        });
    }
    ~FormTeardown() override { toolkit::SetObjectFactory(previous_); }

    std::vector<std::unique_ptr<ClosingObject>> objects_;

private:
    toolkit::ObjectFactory previous_;
};

TEST_F(FormTeardown, APaintAndClicksWhileAHostedObjectClosesReachNothing) {
    ShellRecorder shell;
    auto form = LoadForm1();
    ShowPage(*form, 0);
    const HWND window = form->window();
    // A link of the tab strip's page and the banner of the window itself.
    const Click link = ClickAtPoint(*form, ClientPointOf(*form->Find("Image1")));
    const Click banner = ClickAtPoint(*form, ClientPointOf(*form->Find("Image8")));
    ASSERT_NE(link.target, window);
    ASSERT_EQ(banner.target, window);
    testing_support::ClickAt(*form, ClientPointOf(*form->Find("Image1")));
    ASSERT_EQ(shell.requests().size(), 1u) << "the link works while the window lives";

    int closes = 0;
    for (auto& object : objects_) {
        object->onClose = [&] {
            ++closes;
            Dispatch(link);
            Dispatch(banner);
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        };
    }
    form.reset();
    EXPECT_EQ(closes, 2) << "each browser was closed";
    EXPECT_EQ(shell.requests().size(), 1u) << "a click while the window goes runs no procedure";
    for (const auto& object : objects_) EXPECT_EQ(object->references, 0u);
}

}  // namespace
