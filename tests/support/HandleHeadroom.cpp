/*
 * Measures free handle slots by using them up: CountUntilRefused holds each new object until
 * creation fails or HeadroomCeiling is reached, and its vector of owners frees them all on return.
 */
#include "HandleHeadroom.h"

#include <windows.h>

#include <utility>
#include <vector>

#include "Handles.h"

namespace testing_support {
namespace {

struct MenuTraits {
    using Handle = HMENU;
    static HMENU empty() noexcept { return nullptr; }
    static void close(HMENU h) noexcept { DestroyMenu(h); }
};

template <typename Owner, typename Create>
int CountUntilRefused(Create create) {
    std::vector<Owner> held;
    // Reserved up front, so the vector needn't grow while the system runs short.
    held.reserve(HeadroomCeiling);
    while (held.size() < static_cast<size_t>(HeadroomCeiling)) {
        Owner next(create());
        if (!next) break;
        held.push_back(std::move(next));
    }
    return static_cast<int>(held.size());
}

}  // namespace

int GdiHeadroom() {
    return CountUntilRefused<toolkit::UniqueBrush>([] { return CreateSolidBrush(RGB(1, 2, 3)); });
}

int UserHeadroom() {
    return CountUntilRefused<toolkit::UniqueHandle<MenuTraits>>([] { return CreateMenu(); });
}

}  // namespace testing_support
