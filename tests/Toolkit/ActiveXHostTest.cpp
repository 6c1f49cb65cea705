// The ActiveX host: the order in which a control is embedded and torn down, where its
// view sits, the ambient properties, the keys it is offered, and the references it keeps.
#include <gtest/gtest.h>

#include <olectl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ActiveXHost.h"
#include "CountingDispatch.h"
#include "Error.h"
#include "Form.h"
#include "OleObjectStub.h"
#include "WindowClass.h"

namespace {

using toolkit::ComPtr;
using toolkit::ControlEntry;
using toolkit::ControlKind;

using Log = std::vector<std::string>;

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif

// A control as the host sees one: an OLE object with a stream to load, an in-place
// view, and accelerators. It counts every reference to it but never frees itself.
class FakeControl final : public testing_support::OleObjectStub,
                          public IPersistStreamInit,
                          public IOleInPlaceObject,
                          public IOleInPlaceActiveObject {
public:
    // What a test can vary. The defaults describe a well-behaved object that wants its site before
    // its state, loads from a stream, and lets go of the site when told to.
    struct Behaviour {
        DWORD misc = OLEMISC_SETCLIENTSITEFIRST;
        // When false, QueryInterface denies both IPersistStreamInit and IPersist, so the host
        // finds no way to load or initialise the object.
        bool persists = true;
        HRESULT load = S_OK;
        bool keepsSiteAfterTeardown = false;
    };
    explicit FakeControl(Behaviour behaviour) : behaviour_(behaviour) {}
    // Several bases each bring their own IUnknown, so a plain conversion would be ambiguous. Going
    // through IOleObject gives the same pointer that QueryInterface returns for IID_IUnknown,
    // which keeps the object's COM identity the same everywhere.
    IUnknown* unknown() noexcept { return static_cast<IOleObject*>(this); }

    // Starts at zero and counts only what others hold, since the test owns the object on its
    // stack. Zero after teardown therefore means that every AddRef was matched by a Release.
    ULONG references = 0;
    Log log;
    std::vector<std::uint8_t> loaded;
    SIZEL extent{};
    HWND verbParent = nullptr;
    RECT position{};
    HWND view = nullptr;
    std::vector<WPARAM> translated;
    // This and backColour start at values the host is not expected to supply (VARIANT_TRUE is -1,
    // the colour is positive), so an ambient property that was never read shows up as a mismatch.
    VARIANT_BOOL userMode = 0;
    long backColour = -1;
    std::wstring displayName;
    ComPtr<IOleClientSite> site;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) noexcept override {
        *object = nullptr;
        // Each interface has to be cast to its own base, because the pointer goes out as void* and
        // the caller uses it without any adjustment. IOleWindow is reached through
        // IOleInPlaceObject, one of the two bases that contain it.
        if (iid == IID_IUnknown || iid == IID_IOleObject)
            *object = static_cast<IOleObject*>(this);
        else if ((iid == IID_IPersistStreamInit || iid == IID_IPersist) && behaviour_.persists)
            *object = static_cast<IPersistStreamInit*>(this);
        else if (iid == IID_IOleInPlaceObject || iid == IID_IOleWindow)
            *object = static_cast<IOleInPlaceObject*>(this);
        else if (iid == IID_IOleInPlaceActiveObject)
            *object = static_cast<IOleInPlaceActiveObject*>(this);
        else
            return E_NOINTERFACE;
        // Reached only when an interface was found; the E_NOINTERFACE branch returns earlier, with
        // a null pointer and an unchanged count.
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() noexcept override { return ++references; }
    STDMETHODIMP_(ULONG) Release() noexcept override { return --references; }

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* client) noexcept override {
        log.push_back(client ? "SetClientSite(site)" : "SetClientSite(null)");
        // The call is already in the log here, so the teardown order looks the same whether or not
        // the object obeys. Returning early leaves the old site referenced, as an ill-mannered
        // object would.
        if (!client && behaviour_.keepsSiteAfterTeardown) return S_OK;
        site = ComPtr<IOleClientSite>::Share(client);
        // The ambients are read as soon as a site arrives, which for a SETCLIENTSITEFIRST object
        // is before Load. The host must be able to answer them that early.
        if (client) ReadAmbients();
        return S_OK;
    }
    // Copying the ComPtr takes a reference and detach passes it to the caller, who must release
    // it. The object's own hold on the site is unaffected.
    STDMETHODIMP GetClientSite(IOleClientSite** client) noexcept override {
        *client = ComPtr<IOleClientSite>(site).detach();
        return S_OK;
    }
    STDMETHODIMP Close(DWORD option) noexcept override {
        log.push_back(option == OLECLOSE_NOSAVE ? "Close(NoSave)" : "Close(other)");
        return S_OK;
    }
    STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite* active, LONG, HWND parent, LPCRECT) noexcept override {
        if (verb == OLEIVERB_INPLACEACTIVATE) {
            log.push_back("DoVerb(InPlaceActivate)");
            verbParent = parent;
            return ActivateInPlace(active);
        }
        if (verb == OLEIVERB_UIACTIVATE) {
            log.push_back("DoVerb(UIActivate)");
            // UI activation builds on in-place activation: the site is obtained only in
            // ActivateInPlace, so this verb fails if it comes first or after InPlaceDeactivate.
            if (!inPlaceSite_) return E_UNEXPECTED;
            inPlaceSite_->OnUIActivate();
            // Hands the host this object's IOleInPlaceActiveObject. InPlaceDeactivate takes it
            // back with a null call; otherwise the frame could go on holding a reference.
            if (frame_) frame_->SetActiveObject(this, L"fake");
            SetFocus(view);
            return S_OK;
        }
        return E_NOTIMPL;
    }
    STDMETHODIMP SetExtent(DWORD, SIZEL* size) noexcept override {
        log.push_back("SetExtent");
        extent = *size;
        return S_OK;
    }
    STDMETHODIMP GetExtent(DWORD, SIZEL* size) noexcept override {
        *size = extent;
        return S_OK;
    }
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* status) noexcept override {
        *status = behaviour_.misc;
        return S_OK;
    }

    // IPersistStreamInit
    STDMETHODIMP GetClassID(CLSID*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP IsDirty() noexcept override { return S_FALSE; }
    STDMETHODIMP Load(LPSTREAM stream) noexcept override {
        log.push_back("Load");
        std::uint8_t buffer[512];
        ULONG read = 0;
        stream->Read(buffer, sizeof buffer, &read);
        // The bytes are kept even if Load goes on to report failure, so the LoadFails case can
        // still check what the host put in the stream. One read takes at most 512 bytes, ample for
        // the 12 of SavedState.
        loaded.assign(buffer, buffer + read);
        return behaviour_.load;
    }
    STDMETHODIMP Save(LPSTREAM, BOOL) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP InitNew() noexcept override {
        log.push_back("InitNew");
        return S_OK;
    }

    // IOleWindow, for both in-place interfaces
    STDMETHODIMP GetWindow(HWND* window) noexcept override {
        *window = view;
        return view ? S_OK : E_FAIL;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) noexcept override { return E_NOTIMPL; }
    // IOleInPlaceObject
    STDMETHODIMP InPlaceDeactivate() noexcept override {
        log.push_back("InPlaceDeactivate");
        // The frame gives up the active object first, and the site is told while the view still
        // exists. Only then is the window destroyed and are the host's interfaces released;
        // releasing them earlier would leave nothing to notify. On a second call the null checks
        // skip all of it but the log entry.
        if (frame_) frame_->SetActiveObject(nullptr, nullptr);
        if (inPlaceSite_) inPlaceSite_->OnInPlaceDeactivate();
        if (view) DestroyWindow(view);
        view = nullptr;
        inPlaceSite_.reset();
        frame_.reset();
        document_.reset();
        return S_OK;
    }
    STDMETHODIMP UIDeactivate() noexcept override { return S_OK; }
    STDMETHODIMP SetObjectRects(LPCRECT at, LPCRECT) noexcept override {
        position = *at;
        return S_OK;
    }
    STDMETHODIMP ReactivateAndUndo() noexcept override { return E_NOTIMPL; }
    // IOleInPlaceActiveObject
    STDMETHODIMP TranslateAccelerator(LPMSG message) noexcept override {
        // Returning S_OK claims the key as handled, so the host's PreTranslateKey can report it as
        // consumed. The list shows which keys got this far.
        translated.push_back(message->wParam);
        return S_OK;
    }
    STDMETHODIMP OnFrameWindowActivate(BOOL) noexcept override { return S_OK; }
    STDMETHODIMP OnDocWindowActivate(BOOL) noexcept override { return S_OK; }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) noexcept override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) noexcept override { return S_OK; }

private:
    // Asks the site for its IDispatch and reads three ambient properties. A value is taken only if
    // the call succeeds and the variant has exactly the expected type; otherwise the field keeps
    // its starting value and the test that compares it fails.
    void ReadAmbients() {
        auto ambients = site.query<IDispatch>();
        if (!ambients) return;
        auto read = [&](DISPID id, VARIANT* value) {
            DISPPARAMS none{};
            return ambients->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, value, nullptr, nullptr);
        };
        toolkit::UniqueVariant mode, colour, name;
        if (SUCCEEDED(read(DISPID_AMBIENT_USERMODE, mode.get())) && V_VT(mode.get()) == VT_BOOL)
            userMode = V_BOOL(mode.get());
        if (SUCCEEDED(read(DISPID_AMBIENT_BACKCOLOR, colour.get())) && V_VT(colour.get()) == VT_I4)
            backColour = V_I4(colour.get());
        // The text is copied into the wstring because the BSTR belongs to the variant, which is
        // released when this function ends.
        if (SUCCEEDED(read(DISPID_AMBIENT_DISPLAYNAME, name.get())) && V_VT(name.get()) == VT_BSTR)
            displayName = V_BSTR(name.get());
    }

    // Plays the object's half of in-place activation: get the in-place site, ask permission, find
    // the parent window, announce the activation, fetch the frame and rectangle, then create the
    // view. Refusal by the site ends it before any window exists.
    HRESULT ActivateInPlace(IOleClientSite* active) {
        if (!active || FAILED(active->QueryInterface(IID_IOleInPlaceSite, inPlaceSite_.put_void()))) return E_FAIL;
        if (inPlaceSite_->CanInPlaceActivate() != S_OK) return E_FAIL;
        HWND parent = nullptr;
        inPlaceSite_->GetWindow(&parent);
        inPlaceSite_->OnInPlaceActivate();
        RECT clip{};
        OLEINPLACEFRAMEINFO info{};
        info.cb = sizeof info;
        // Fills position with the rectangle the host grants, and the view is created from those
        // numbers. The frame and document pointers received here stay referenced until
        // InPlaceDeactivate.
        inPlaceSite_->GetWindowContext(frame_.put(), document_.put(), &position, &clip, &info);
        view = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, position.left, position.top,
                               position.right - position.left, position.bottom - position.top, parent, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
        return S_OK;
    }

    Behaviour behaviour_;
    ComPtr<IOleInPlaceSite> inPlaceSite_;
    ComPtr<IOleInPlaceFrame> frame_;
    ComPtr<IOleInPlaceUIWindow> document_;
};

// An object with no view at all: nothing but automation.
class DispatchOnly final : public testing_support::CountingDispatch {};

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

constexpr std::array<std::uint8_t, 12> SavedState{12, 0, 0, 0, 0xA1, 0x66, 0, 0, 0xC0, 0x2C, 0, 0};
constexpr toolkit::OleColour HostBack = 0x00406080;
const toolkit::ControlClass Classes[] = {{"SHDocVwCtl.WebBrowser", toolkit::CreateWebBrowser}};

// A window holding one hosted control, 14895 x 6495 twips at (240, 480), whose
// object the test hands out.
class HostedForm : public ::testing::Test {
protected:
    // Puts back the factory that Load replaced. The installed one captures a raw pointer to an
    // object on the test's stack, so it must not outlive the test.
    ~HostedForm() override { toolkit::SetObjectFactory(previous_); }

    // Call this once per test: a second call would save the test's own factory as the previous one
    // and overwrite the layout that the first form was built from. Declare the object before the
    // form, so that the form is destroyed while the object still exists.
    std::unique_ptr<toolkit::Form> Load(IUnknown* object, bool withState = true, bool show = true) {
        previous_ = toolkit::SetObjectFactory([object](const CLSID& clsid, IUnknown** created) {
            // The factory answers for this class alone, so a host asking for another class gets
            // the same failure as for a missing one. A null object stands for a class that is not
            // registered.
            const CLSID browser{0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
            if (clsid != browser || !object) return REGDB_E_CLASSNOTREG;
            // The pointer handed out carries a reference of its own, as COM requires of a creating
            // function; the host releases it during teardown.
            object->AddRef();
            *created = object;
            return S_OK;
        });
        entry_ = ControlEntry{.name = "Browser",
                              .kind = ControlKind::WebBrowser,
                              .left = 240,
                              .top = 480,
                              .width = 14895,
                              .height = 6495,
                              .tabIndex = 0,
                              .progId = "SHDocVwCtl.WebBrowser"};
        if (withState) entry_.state = SavedState;
        // The layout views entry_ through a one-element span and the module points at layout_. All
        // three are fixture members and so outlive any form held in a test body.
        layout_ = toolkit::FormLayout{"Host", 16185, 10185, HostBack, nullptr, {&entry_, 1}};
        module_ = toolkit::FormModule{"HostForm", &layout_, {}};
        auto form = toolkit::Form::Load(module_, Classes);
        if (show) form->Show();
        return form;
    }

private:
    ControlEntry entry_{};
    toolkit::FormLayout layout_{};
    toolkit::FormModule module_{};
    toolkit::ObjectFactory previous_;
};

// The reverse of embedding: the view goes first, then the object is closed without saving, and the
// site is taken away last because the earlier steps may still call it.
const Log Teardown{"InPlaceDeactivate", "Close(NoSave)", "SetClientSite(null)"};

struct Embedding {
    const char* name;
    FakeControl::Behaviour behaviour;
    bool withState;
    Log expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to share the namespace of
// Embedding. Failure messages then show the case name instead of raw bytes.
void PrintTo(const Embedding& embedding, std::ostream* out) { *out << embedding.name; }

class EmbeddingOrder : public HostedForm, public ::testing::WithParamInterface<Embedding> {};

TEST_P(EmbeddingOrder, FollowsTheObjectsWishesAndIsUndoneInReverse) {
    FakeControl fake(GetParam().behaviour);
    // The form is loaded but not shown, so the expected logs also prove that activation happens
    // during loading and does not wait for Show.
    auto form = Load(fake.unknown(), GetParam().withState, false);
    EXPECT_EQ(fake.log, GetParam().expected);
    if (!fake.loaded.empty()) {
        EXPECT_EQ(fake.loaded, std::vector<std::uint8_t>(SavedState.begin(), SavedState.end()));
    }
    // There are 1440 twips and 2540 HiMETRIC units to the inch: 14895 * 2540 / 1440 = 26273.1 and
    // 6495 * 2540 / 1440 = 11456.5, both cut to whole units.
    EXPECT_EQ(fake.extent.cx, 26273) << "the stored width in HiMETRIC";
    EXPECT_EQ(fake.extent.cy, 11456);

    fake.log.clear();
    form.reset();
    EXPECT_EQ(fake.log, Teardown);
    EXPECT_EQ(fake.references, 0u) << "every reference to the object is given back";
    EXPECT_FALSE(fake.site) << "the object holds no site";
}

// The cases vary two choices. With this bit the site comes before the state, without it after. A
// Load that returns any failure is followed by InitNew, as is a control with no saved state. An
// object without stream persistence gets neither call, even though state was stored for it.
constexpr DWORD SiteFirst = OLEMISC_SETCLIENTSITEFIRST;
INSTANTIATE_TEST_SUITE_P(
    Objects, EmbeddingOrder,
    ::testing::Values(Embedding{"SiteFirst",
                                {SiteFirst, true, S_OK, false},
                                true,
                                {"SetClientSite(site)", "Load", "SetExtent", "DoVerb(InPlaceActivate)"}},
                      Embedding{"SiteAfterLoad",
                                {0, true, S_OK, false},
                                true,
                                {"Load", "SetClientSite(site)", "SetExtent", "DoVerb(InPlaceActivate)"}},
                      Embedding{"LoadNotImplemented",
                                {SiteFirst, true, E_NOTIMPL, false},
                                true,
                                {"SetClientSite(site)", "Load", "InitNew", "SetExtent", "DoVerb(InPlaceActivate)"}},
                      Embedding{"LoadFails",
                                {0, true, E_FAIL, false},
                                true,
                                {"Load", "InitNew", "SetClientSite(site)", "SetExtent", "DoVerb(InPlaceActivate)"}},
                      Embedding{"NoSavedState",
                                {SiteFirst, true, S_OK, false},
                                false,
                                {"SetClientSite(site)", "InitNew", "SetExtent", "DoVerb(InPlaceActivate)"}},
                      Embedding{"NoStreamPersistence",
                                {0, false, S_OK, false},
                                true,
                                {"SetClientSite(site)", "SetExtent", "DoVerb(InPlaceActivate)"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(HostedForm, TheViewLivesInASiteWindowAtTheControlsPlaceAndMovesAndHidesWithIt) {
    FakeControl fake({});
    auto form = Load(fake.unknown());
    toolkit::Control& control = *form->Find("Browser");
    const HWND site = control.window();
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(fake.verbParent, site);
    EXPECT_EQ(GetParent(site), form->window());
    EXPECT_EQ(GetParent(fake.view), site);
    RECT at;
    GetWindowRect(site, &at);
    // Passing 2 points makes the RECT convert as its two corners, from screen coordinates to the
    // form's client area, where place() is measured.
    MapWindowPoints(nullptr, form->window(), reinterpret_cast<POINT*>(&at), 2);
    EXPECT_TRUE(EqualRect(&at, &control.place()));
    // At 15 twips to the pixel, 14895 / 15 = 993 and 6495 / 15 = 433. The origin is 0,0 because
    // the view is positioned inside the site window, not the form.
    const RECT whole{0, 0, 993, 433};
    EXPECT_TRUE(EqualRect(&fake.position, &whole)) << "the view fills the site window";
    EXPECT_TRUE(control.CanTakeFocus());

    // Only the site window needs moving: the view is its child and is carried along. The top of 32
    // is the original 480 / 15, so just the left edge changes.
    control.MoveTo(-5000, 32);
    GetWindowRect(fake.view, &at);
    MapWindowPoints(nullptr, form->window(), reinterpret_cast<POINT*>(&at), 2);
    EXPECT_EQ(at.left, -5000);
    EXPECT_EQ(at.top, 32);

    control.SetVisible(false);
    // The view keeps its own WS_VISIBLE style; IsWindowVisible also looks at the parents, so
    // hiding the site window is enough.
    EXPECT_FALSE(IsWindowVisible(fake.view));
    EXPECT_FALSE(control.CanTakeFocus());
    control.SetVisible(true);
    EXPECT_TRUE(IsWindowVisible(fake.view));
}

TEST_F(HostedForm, TakingTheFocusUiActivatesTheObject) {
    FakeControl fake({});
    auto form = Load(fake.unknown());
    toolkit::Control& control = *form->Find("Browser");
    // The focus starts outside the control and the embedding calls are cleared from the log, so
    // what follows is due to TakeFocus alone.
    SetFocus(form->window());
    fake.log.clear();
    control.TakeFocus();
    EXPECT_EQ(fake.log, Log{"DoVerb(UIActivate)"});
    EXPECT_EQ(GetFocus(), fake.view);
}

TEST_F(HostedForm, AmbientPropertiesAreThoseOfTheContainerInUserMode) {
    FakeControl fake({});
    auto form = Load(fake.unknown());
    EXPECT_EQ(fake.userMode, VARIANT_TRUE);
    EXPECT_EQ(fake.backColour, static_cast<long>(HostBack));
    EXPECT_EQ(fake.displayName, L"Browser");
}

// One key press: inside chooses the view or the form as the target window, modifier is a virtual
// key held down or 0 for none, and offered is whether the object should see the key.
struct Key {
    const char* name;
    UINT key;
    BYTE modifier;
    bool inside;
    bool offered;
};

MSG KeyDown(HWND target, UINT key) {
    MSG message{};
    message.hwnd = target;
    message.message = WM_KEYDOWN;
    message.wParam = key;
    // The low word of lParam is the repeat count, here a single press.
    message.lParam = 1;
    return message;
}

void PrintTo(const Key& key, std::ostream* out) { *out << key.name; }

class KeysOffered : public HostedForm, public ::testing::WithParamInterface<Key> {};

// Both before UI activation (as Wine's browser stays) and after.
TEST_P(KeysOffered, OnlyKeysForTheViewOtherThanTabGoToTheObject) {
    FakeControl fake({});
    auto form = Load(fake.unknown());
    toolkit::Control& control = *form->Find("Browser");
    // The keyboard state belongs to the thread and would leak into later tests, so it is saved
    // here and restored at the end. Each round starts from the saved copy.
    BYTE saved[256];
    GetKeyboardState(saved);
    for (bool uiActive : {false, true}) {
        if (uiActive) control.TakeFocus();
        BYTE keys[256];
        std::copy(std::begin(saved), std::end(saved), std::begin(keys));
        // The high bit marks a key as down, which is how GetKeyState reports a held Shift or
        // Control.
        if (GetParam().modifier) keys[GetParam().modifier] = 0x80;
        SetKeyboardState(keys);
        fake.translated.clear();
        const MSG message = KeyDown(GetParam().inside ? fake.view : form->window(), GetParam().key);
        EXPECT_EQ(control.PreTranslateKey(message), GetParam().offered) << uiActive;
        EXPECT_EQ(fake.translated.size(), GetParam().offered ? 1u : 0u) << uiActive;
    }
    SetKeyboardState(saved);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeysOffered,
                         ::testing::Values(Key{"F5", VK_F5, 0, true, true}, Key{"Down", VK_DOWN, 0, true, true},
                                           Key{"Tab", VK_TAB, 0, true, false},
                                           Key{"ShiftTab", VK_TAB, VK_SHIFT, true, false},
                                           Key{"CtrlTab", VK_TAB, VK_CONTROL, true, false},
                                           Key{"ElsewhereF5", VK_F5, 0, false, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(HostedForm, AnObjectWithoutAViewIsHostedForAutomationAlone) {
    DispatchOnly automation;
    {
        auto form = Load(&automation);
        toolkit::Control& control = *form->Find("Browser");
        EXPECT_EQ(control.Object(), static_cast<IUnknown*>(&automation));
        EXPECT_NE(control.window(), nullptr) << "the site window still holds the place";
        EXPECT_FALSE(control.CanTakeFocus());
        // Must be harmless without an in-place object: there is no view to activate, and the key
        // below is likewise left for the form to handle.
        control.TakeFocus();
        EXPECT_FALSE(control.PreTranslateKey(KeyDown(control.window(), VK_F5)));
    }
    EXPECT_EQ(automation.references, 0u);
}

TEST_F(HostedForm, ASiteTheObjectKeepsAfterTeardownAnswersWithoutTheGoneControl) {
    FakeControl fake({.keepsSiteAfterTeardown = true});
    // The form is destroyed at once, so everything after this line talks to a site whose control
    // no longer exists. Such a site must answer with failures and not reach for the control.
    Load(fake.unknown()).reset();
    ASSERT_TRUE(fake.site);
    auto inPlace = fake.site.query<IOleInPlaceSite>();
    ASSERT_TRUE(inPlace);
    HWND window = reinterpret_cast<HWND>(1);
    EXPECT_TRUE(FAILED(inPlace->GetWindow(&window)));
    EXPECT_NE(inPlace->CanInPlaceActivate(), S_OK);
    auto ambients = fake.site.query<IDispatch>();
    toolkit::UniqueVariant colour;
    DISPPARAMS none{};
    EXPECT_TRUE(FAILED(ambients->Invoke(DISPID_AMBIENT_BACKCOLOR, IID_NULL, 0, DISPATCH_PROPERTYGET, &none,
                                        colour.get(), nullptr, nullptr)));
    // The test gives up its own pointers to the site first. With the last one gone, a count of
    // zero shows that the surviving site kept no reference to the object either.
    inPlace.reset();
    ambients.reset();
    fake.site.reset();
    EXPECT_EQ(fake.references, 0u);
}

TEST_F(HostedForm, AClassThatCantBeCreatedFailsTheLoadNamingTheControl) {
    try {
        // With no object the factory returns REGDB_E_CLASSNOTREG, which the host turns into error
        // 336. FAIL returns from the test, so it can't be mistaken for the expected exception.
        Load(nullptr);
        FAIL() << "the load went through";
    } catch (const toolkit::Error& error) {
        EXPECT_EQ(error.number(), 336);
        EXPECT_NE(error.description().find(L"Browser"), std::wstring::npos) << error.description();
    }
}

}  // namespace
