// A second process that hands Tarnwell's window what only the system should: its creation
// and destruction messages, a forged object address in a window's own data, a close meant
// for a whole window sent to a control. The tests start it to see the program keep to itself.
//
//   message-sender CASE [WINDOW]
//
// WINDOW is the form's handle in decimal; without it, the first window of class Tarnwell.Form.
// Exit code 0: done; 2: no such case; 3: no such window.
#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace {

// An address that holds no object of the program's.
const auto Forged = reinterpret_cast<void*>(static_cast<UINT_PTR>(0x41414140));

enum class Target { Form, TabStrip };
enum class Action { SendCreate, SendDestroy, PostDestroy, WriteUserData, SendClose, RestyleAndClose };

struct Case {
    const char* name;
    Target target;
    Action action;
    void* createParams;
};

const Case Cases[] = {
    {"create-null", Target::Form, Action::SendCreate, nullptr},
    {"create-forged", Target::Form, Action::SendCreate, Forged},
    {"destroy", Target::Form, Action::SendDestroy, nullptr},
    {"userdata", Target::TabStrip, Action::WriteUserData, nullptr},
    {"posted-destroy", Target::Form, Action::PostDestroy, nullptr},
    {"strip-create-forged", Target::TabStrip, Action::SendCreate, Forged},
    {"strip-destroy", Target::TabStrip, Action::SendDestroy, nullptr},
    {"strip-close", Target::TabStrip, Action::SendClose, nullptr},
    {"strip-restyle-close", Target::TabStrip, Action::RestyleAndClose, nullptr},
};

void Act(const Case& act, HWND window) {
    switch (act.action) {
        case Action::SendCreate: {
            CREATESTRUCTW creation{};
            creation.lpCreateParams = act.createParams;
            SendMessageW(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&creation));
            break;
        }
        case Action::SendDestroy:
            SendMessageW(window, WM_NCDESTROY, 0, 0);
            break;
        case Action::PostDestroy:
            PostMessageW(window, WM_NCDESTROY, 0, 0);
            break;
        case Action::WriteUserData:
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Forged));
            break;
        case Action::SendClose:
            SendMessageW(window, WM_CLOSE, 0, 0);
            break;
        case Action::RestyleAndClose:
            // A control made to look like a top-level window, then closed as one.
            SetWindowLongPtrW(window, GWL_STYLE,
                              GetWindowLongPtrW(window, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_CHILD));
            SendMessageW(window, WM_CLOSE, 0, 0);
            break;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const Case* chosen = nullptr;
    for (const Case& candidate : Cases)
        if (std::strcmp(candidate.name, argv[1]) == 0) chosen = &candidate;
    if (!chosen) return 2;

    HWND form = argc > 2 ? reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoul(argv[2], nullptr, 10)))
                         : FindWindowW(L"Tarnwell.Form", nullptr);
    if (!form || !IsWindow(form)) return 3;
    HWND target = chosen->target == Target::Form ? form : FindWindowExW(form, nullptr, L"Tarnwell.XTab", nullptr);
    if (!target) return 3;
    Act(*chosen, target);
    return 0;
}
