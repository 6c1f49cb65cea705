// The references on Form1's hosting path: each web browser a fake that counts the
// references to it and to the site and frame the host hands it, while the focus moves
// through every control of every page and keys reach the browser, then when the window closes.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ActiveXHost.h"
#include "FakeWebBrowser.h"
#include "WindowDriver.h"

namespace {

using testing_support::FakeWebBrowser;
using testing_support::PressKey;

struct References {
    ULONG object;
    ULONG site;
    ULONG frame;
    bool operator==(const References&) const = default;
};

std::ostream& operator<<(std::ostream& out, const References& counted) {
    return out << "object " << counted.object << ", site " << counted.site << ", frame " << counted.frame;
}

References ReferencesOf(const FakeWebBrowser& browser) {
    return {browser.references, browser.SiteReferences(), browser.FrameReferences()};
}

struct Browsers {
    const char* name;
    bool clearActiveObject;
};

void PrintTo(const Browsers& browsers, std::ostream* out) { *out << browsers.name; }

class BrowserReferences : public ::testing::TestWithParam<Browsers> {
protected:
    BrowserReferences() {
        previous_ = toolkit::SetObjectFactory([this](const CLSID&, IUnknown** object) {
            fakes_.push_back(std::make_unique<FakeWebBrowser>(GetParam().clearActiveObject));
            return fakes_.back()->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(object));
        });
    }
    ~BrowserReferences() override { toolkit::SetObjectFactory(previous_); }

    FakeWebBrowser& FakeOf(const toolkit::Form& form, const char* name) {
        IUnknown* object = form.Find(name)->Object();
        for (auto& fake : fakes_)
            if (fake->unknown() == object) return *fake;
        ADD_FAILURE() << name << " is no fake";
        return *fakes_.front();
    }

    std::vector<std::unique_ptr<FakeWebBrowser>> fakes_;

private:
    toolkit::ObjectFactory previous_;
};

TEST_P(BrowserReferences, AreAllGivenBackAfterFocusPagesKeysAndTeardown) {
    auto form = testing_support::LoadForm1();
    ASSERT_EQ(fakes_.size(), 2u);
    FakeWebBrowser& corner = FakeOf(*form, "WebBrowser1");
    FakeWebBrowser& live = FakeOf(*form, "WebBrowser2");
    ASSERT_FALSE(live.location.empty()) << "Form_Load sent it to its page";
    const References cornerAtStart = ReferencesOf(corner);
    const References liveAtStart = ReferencesOf(live);

    // Every focus check asks both browsers whether they hold a page; on the last page
    // the live one takes the focus and gets the keys that are not Tab.
    const toolkit::Control& liveControl = *form->Find("WebBrowser2");
    for (int page = 0; page < 4; ++page) {
        testing_support::ShowPage(*form, page);
        for (unsigned modifiers : {testing_support::NoModifier, testing_support::Shift}) {
            for (size_t step = 0; step < form->controls().size(); ++step) {
                PressKey(*form, VK_TAB, modifiers);
                if (liveControl.Holds(GetFocus())) PressKey(*form, VK_DOWN);
            }
        }
    }
    ASSERT_FALSE(live.translated.empty()) << "the focus never reached the live browser";

    EXPECT_EQ(ReferencesOf(corner), cornerAtStart);
    EXPECT_EQ(ReferencesOf(live), (References{liveAtStart.object + 1, liveAtStart.site, liveAtStart.frame}))
        << "the frame holds the UI-active browser, and nothing else is kept";

    form.reset();
    for (FakeWebBrowser* fake : {&corner, &live}) {
        EXPECT_EQ(fake->references, 0u) << "every reference to the object is given back";
        EXPECT_EQ(fake->LetGoOfFrame(), 0u) << "the host keeps no reference on the frame";
        EXPECT_EQ(fake->LetGoOfSite(), 0u) << "the host keeps no reference on the site";
    }
}

INSTANTIATE_TEST_SUITE_P(Deactivation, BrowserReferences,
                         ::testing::Values(Browsers{"TakeBackTheirActiveObject", true},
                                           Browsers{"LeaveItToTheFrame", false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
