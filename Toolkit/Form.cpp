/*
 * Builds a window and its controls from a stored layout, then runs its events, focus, painting and
 * error reports. Load makes the window, then the controls in stored order, and raises the Load
 * event last, when its procedure can find all of them. Messages reach HandleMessage, which offers
 * them to the container's surface code first, while the message loop shows keys to
 * PreTranslateMessage before dispatch. Events pass through RaiseEvent, which runs one procedure at
 * a time. Errors met while painting or decoding wait in a queue until a posted message reports
 * them.
 */
#include "Form.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
#include <utility>

#include "Error.h"
#include "ImageControl.h"
#include "LabelControl.h"
#include "PictureBox.h"
#include "PushButton.h"
#include "Text.h"
#include "Twips.h"
#include "WindowClass.h"

namespace toolkit {
namespace {

constexpr wchar_t FormClassName[] = L"Tarnwell.Form";
// Posted to the window to report the errors that wait in ReportLater.
constexpr UINT ReportErrorsMessage = WM_APP + 1;
constexpr FontSpec DefaultFontSpec{L"MS Sans Serif", 825, FW_NORMAL};

UniqueFont CreateFontFromSpec(const FontSpec& spec) {
    // Centipoints are hundredths of a point, 72 points to the inch: 825 at 96 dots per inch gives
    // -11. The minus sign asks for character height rather than cell height.
    const int height = -MulDiv(spec.centipoints, DisplayDensity().y, 7200);
    return UniqueFont(CreateFontW(height, 0, 0, 0, spec.weight, spec.italic, spec.underline, spec.strikeout,
                                  static_cast<DWORD>(spec.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, spec.face));
}

// The first image of an ICO file, as the icon the caption bar and taskbar show.
UniqueIcon IconFromIcoBytes(std::span<const std::uint8_t> ico) {
    struct DirectoryEntry {
        std::uint8_t width, height, colours, reserved;
        std::uint16_t planes, bitCount;
        std::uint32_t bytes, offset;
    };
    constexpr size_t HeaderSize = 6;
    if (ico.size() < HeaderSize + sizeof(DirectoryEntry)) return {};
    DirectoryEntry entry;
    // Copied out, since an entry 6 bytes into the data need not be aligned for its 32-bit fields.
    std::memcpy(&entry, ico.data() + HeaderSize, sizeof entry);
    // The offset is tested first, so the subtraction can't wrap. With 1000 bytes and an offset of
    // 900, a length of 200 is more than the 100 left and is refused.
    if (entry.offset > ico.size() || entry.bytes > ico.size() - entry.offset) return {};
    // One byte can't hold 256, so the format stores it as 0.
    const int width = entry.width ? entry.width : 256;
    const int height = entry.height ? entry.height : 256;
    return UniqueIcon(CreateIconFromResourceEx(const_cast<std::uint8_t*>(ico.data() + entry.offset), entry.bytes, TRUE,
                                               0x00030000, width, height, LR_DEFAULTCOLOR));
}

std::unique_ptr<Control> CreateControl(Form& form, Container& container, const ControlEntry& entry,
                                       std::span<const ControlClass> classes) {
    switch (entry.kind) {
        case ControlKind::Image:
            return std::make_unique<ImageControl>(form, container, entry);
        case ControlKind::Label:
            return std::make_unique<LabelControl>(form, container, entry);
        case ControlKind::PictureBox:
            return std::make_unique<PictureBox>(form, container, entry);
        case ControlKind::PushButton:
            return std::make_unique<PushButton>(form, container, entry);
        // These have no class here; they are looked up by progId among the classes the caller
        // passed.
        case ControlKind::TabStrip:
        case ControlKind::WebBrowser:
            break;
    }
    const std::string_view progId = entry.progId ? entry.progId : "";
    auto found =
        std::find_if(classes.begin(), classes.end(), [&](const ControlClass& c) { return progId == c.progId; });
    if (found == classes.end() || !found->create) RaiseNotRegistered(entry);
    return found->create(form, container, entry);
}

bool IsKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

}  // namespace

Form::Form(const FormModule& module) : module_(module) {}

Form::~Form() {
    // The windows are cut off from their objects before any control goes: a message handled
    // meanwhile (a hosted object's Close may pump them) reaches none that is freed.
    UnbindWindowTree(window_.get());
    // Inner controls go first, so that no window outlives the object it calls.
    while (!controls_.empty()) controls_.pop_back();
    SetErrorOwner(nullptr);
}

std::unique_ptr<Form> Form::Load(const FormModule& module, std::span<const ControlClass> classes) {
    // If a later step raises, this pointer destroys the half-built form.
    std::unique_ptr<Form> form(new Form(module));
    form->CreateWindowFromLayout();
    form->CreateControls(classes);
    form->RaiseEvent(Event::Load, "Form", NoIndex);
    return form;
}

void Form::CreateWindowFromLayout() {
    const FormLayout& layout = *module_.layout;
    RegisterWindowClass(FormClassName, WindowTrampoline<Form>);
    backBrush_.reset(CreateSolidBrush(ResolveColour(layout.backColour)));
    defaultFont_ = CreateFontFromSpec(DefaultFontSpec);

    // WS_CLIPCHILDREN keeps the form's erasing and painting out of child windows; PaintWindowless
    // counts on it to skip children that a window covers.
    constexpr DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT frame{0, 0, TwipsToPixelsX(layout.clientWidth), TwipsToPixelsY(layout.clientHeight)};
    // The layout gives the client size; this adds borders and caption. The left and top edges turn
    // negative, so the outer size is the difference: -8 to 808 is 816 wide.
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const std::wstring caption = FromCodePage1252(layout.caption ? layout.caption : "");
    HWND window = CreateBoundWindow(*this, 0, FormClassName, caption.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                                    frame.right - frame.left, frame.bottom - frame.top, nullptr);
    if (!window) Raise(errors::OutOfMemory, L"Out of memory: the window could not be created");
    window_.reset(window);
    SetErrorOwner(window);

    if (layout.icon) {
        icon_ = IconFromIcoBytes(ResourceBytes(layout.icon->name));
        if (icon_) {
            SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_.get()));
            SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.get()));
        }
    }
}

void Form::CreateControls(std::span<const ControlClass> classes) {
    for (const ControlEntry& entry : module_.layout->controls) {
        Container* container = this;
        if (entry.container) {
            // Only controls built so far are found, and only those without an array index, so a
            // holder must come earlier in the layout.
            Control* holder = Find(entry.container);
            container = holder ? holder->AsContainer() : nullptr;
            if (!container)
                Raise(errors::InvalidProcedureCall, L"Container " + FromCodePage1252(entry.container) + L" of " +
                                                        FromCodePage1252(entry.name) +
                                                        L" must come before it and hold controls");
        }
        std::unique_ptr<Control> control = CreateControl(*this, *container, entry, classes);
        container->AddChild(*control);
        controls_.push_back(std::move(control));
    }
    // A second pass, because a container's children come after it in the list.
    for (const auto& control : controls_) {
        if (Container* container = control->AsContainer()) container->ChildrenCreated();
    }
    ChildrenCreated();
}

void Form::Show() {
    ShowWindow(window_.get(), SW_SHOWNORMAL);
    UpdateWindow(window_.get());
    MoveFocus(true);
}

Control* Form::Find(std::string_view name, int arrayIndex) const {
    auto found = std::find_if(controls_.begin(), controls_.end(), [&](const auto& control) {
        return control->name() == name && control->arrayIndex() == arrayIndex;
    });
    return found == controls_.end() ? nullptr : found->get();
}

void Form::RaiseClick(Control& control) { RaiseEvent(Event::Click, control.name(), control.arrayIndex()); }

void Form::RaiseEvent(Event event, std::string_view control, int index) {
    const auto& bindings = module_.bindings;
    // Members of a control array share one binding by name; the index tells the procedure which
    // one it was.
    auto bound = std::find_if(bindings.begin(), bindings.end(), [&](const Binding& binding) {
        return binding.event == event && control == binding.control;
    });
    if (bound == bindings.end() || !bound->procedure) return;

    // One event at a time: one raised while a procedure runs (the shell may pump
    // messages) waits until that procedure has returned.
    struct PendingCall {
        Form* form;
        Procedure procedure;
        int index;
    };
    static thread_local std::deque<PendingCall> pending;
    static thread_local bool running = false;
    pending.push_back({this, bound->procedure, index});
    // The outer call's loop will run it, so RaiseEvent can return before the procedure has run.
    if (running) return;
    running = true;
    while (!pending.empty()) {
        const PendingCall call = pending.front();
        pending.pop_front();
        // The frame turns an error into a report, so the calls behind it still run and running is
        // reset.
        RunInErrorFrame([&] { return call.procedure(*call.form, call.index); });
    }
    running = false;
}

void Form::MoveFocus(bool forward) {
    std::vector<Control*> order;
    for (const auto& control : controls_)
        if (control->entry().tabIndex >= 0) order.push_back(control.get());
    std::stable_sort(order.begin(), order.end(),
                     [](Control* a, Control* b) { return a->entry().tabIndex < b->entry().tabIndex; });
    if (order.empty()) return;

    const HWND focus = GetFocus();
    // The innermost control that holds the focus: a control on a tab strip's page, not the strip.
    auto current = order.end();
    // The order of the two doesn't matter: a strip met after its inner control fails the test, as
    // the inner control doesn't hold it.
    for (auto it = order.begin(); it != order.end(); ++it)
        if ((*it)->Holds(focus) && (current == order.end() || (*current)->Holds((*it)->window()))) current = it;
    const int count = static_cast<int>(order.size());
    // With no current control the start lies just outside the list, so the first step lands on the
    // first control going forward or the last going back.
    int at = current == order.end() ? (forward ? -1 : count) : static_cast<int>(current - order.begin());
    for (int step = 0; step < count; ++step) {
        // Adding count keeps the remainder from going negative: with 3 controls, back from 0 is (0
        // - 1 + 3) % 3 = 2. A full round tries the current control last.
        at = (at + (forward ? 1 : -1) + count) % count;
        if (order[at]->CanTakeFocus()) {
            order[at]->TakeFocus();
            return;
        }
    }
}

bool Form::PreTranslateMessage(MSG& message) {
    if (!IsKeyMessage(message.message) || !message.hwnd) return false;
    if (message.hwnd != window_.get() && !IsChild(window_.get(), message.hwnd)) return false;
    // Hosted controls come first, so that one can use Tab or Enter itself.
    for (const auto& control : controls_)
        if (control->PreTranslateKey(message)) return true;
    if (message.message != WM_KEYDOWN) return false;

    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    if (message.wParam == VK_TAB && !control && !alt) {
        // GetKeyState is negative while a key is down, so without Shift the focus moves forward.
        MoveFocus(GetKeyState(VK_SHIFT) >= 0);
        return true;
    }
    if (message.wParam == VK_RETURN && !control && !alt) {
        // Enter presses the push button that has the focus, as Space does.
        auto button = std::find_if(controls_.begin(), controls_.end(), [&](const auto& c) {
            return c->entry().kind == ControlKind::PushButton && c->window() == message.hwnd;
        });
        if (button != controls_.end()) {
            RaiseClick(**button);
            return true;
        }
    }
    return false;
}

HFONT Form::FontFor(const FontSpec* spec) {
    if (!spec) return defaultFont_.get();
    // The key is the address, not the content: the spec must stay alive and unchanged. The form
    // owns the font, so callers must not delete it.
    auto found = fonts_.find(spec);
    if (found == fonts_.end()) found = fonts_.emplace(spec, CreateFontFromSpec(*spec)).first;
    return found->second.get();
}

const Picture* Form::PictureFor(const PictureResource& resource) {
    auto found = pictures_.find(resource.name);
    // Also finds the empty pointer of an earlier failure and returns nullptr without a new
    // attempt.
    if (found != pictures_.end()) return found->second.get();
    std::unique_ptr<Picture> decoded;
    std::optional<Error> failure =
        CatchError([&] { decoded = std::make_unique<Picture>(Picture::FromResource(resource.name)); });
    found = pictures_.emplace(resource.name, std::move(decoded)).first;
    if (failure) ReportLater(Error(failure->number(), failure->description() + L": " + resource.name));
    return found->second.get();
}

void Form::ReportLater(Error error) {
    waitingErrors_.push_back(std::move(error));
    // One posted message covers the whole queue. If posting fails the flag stays false, and the
    // next error tries again.
    if (!reportPosted_ && window_) reportPosted_ = PostMessageW(window_.get(), ReportErrorsMessage, 0, 0) != FALSE;
}

void Form::ReportWaitingErrors() {
    // The message box of one report runs messages; a report that comes meanwhile waits its turn.
    if (reporting_) return;
    reporting_ = true;
    while (!waitingErrors_.empty()) {
        const Error error = std::move(waitingErrors_.front());
        waitingErrors_.pop_front();
        // An error of the handling itself has nowhere further to go.
        CatchError([&] { HandleError(error); });
    }
    reporting_ = false;
}

COLORREF Form::AmbientBackColour() const noexcept { return ResolveColour(module_.layout->backColour); }

LRESULT Form::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleSurfaceMessage(window, message, wParam, lParam, result)) return result;
    switch (message) {
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(window, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, backBrush_.get());
            return 1;
        }
        case WM_PAINT: {
            PaintScope paint(window);
            PaintWindowless(paint.dc(), paint.area());
            return 0;
        }
        case ReportErrorsMessage:
            // Cleared first, so an error that comes during a report can post again; that message
            // finds reporting_ set and leaves the error to the running loop.
            reportPosted_ = false;
            ReportWaitingErrors();
            return 0;
        case WM_ACTIVATE:
            // The focus comes back to the control that had it when the window was left.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                focusOnDeactivate_ = focus && IsChild(window, focus) ? focus : nullptr;
            } else if (focusOnDeactivate_ && IsWindow(focusOnDeactivate_) && IsWindowVisible(focusOnDeactivate_)) {
                // Returns without DefWindowProcW, which would give the focus to the form itself.
                SetFocus(focusOnDeactivate_);
                return 0;
            }
            break;
        case WM_CLOSE:
            // The only window: closing it ends the program, with nothing asked.
            ShowWindow(window, SW_HIDE);
            // Ends RunMessageLoop with exit code 0. DefWindowProcW is not called, as it would
            // destroy the window at once.
            PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            // The window is already going, so the handle is given up here rather than destroyed
            // again.
            window_.release();
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int RunMessageLoop(Form& form) {
    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (form.PreTranslateMessage(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace toolkit
