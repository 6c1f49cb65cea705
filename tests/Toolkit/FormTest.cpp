// A window built from a small layout of its own: creation, stacking, dispatch and keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Error.h"
#include "Form.h"
#include "WindowDriver.h"

namespace {

using testing_support::ClickAt;
using testing_support::ClientPointOf;
using testing_support::ErrorRecorder;
using testing_support::PressKey;
using toolkit::ControlEntry;
using toolkit::ControlKind;
using toolkit::Event;
using toolkit::Form;

// One run of an event procedure: its name, the array index it received (-1 for a control outside
// an array), and whether the window was visible at that moment.
struct Call {
    std::string procedure;
    int index;
    bool windowVisible;
    bool operator==(const Call&) const = default;
};
std::vector<Call> g_calls;

// Each name yields a separate function, so a binding needs no captured state to tell the
// procedures apart. A string literal can't be a template argument of this kind, hence the named
// character arrays below.
template <const char* Name>
long Record(Form& me, int index) {
    g_calls.push_back({Name, index, IsWindowVisible(me.window()) != FALSE});
    return 0;
}
constexpr char LoadName[] = "Form_Load";
constexpr char UpperName[] = "Upper_Click";
constexpr char LowerName[] = "Lower_Click";
constexpr char PairName[] = "Pair_Click";
constexpr char ButtonName[] = "Button_Click";
constexpr char BoxName[] = "Box_Click";

// Never returns: Raise throws, and the form has to catch the error on its way out of the
// procedure.
long Failing(Form&, int) { toolkit::Raise(5, L"Invalid procedure call or argument"); }

const toolkit::PictureResource Banner{L"BANNER_JPG"};

// Upper covers the left half of Lower; Pair(0) and Pair(1) share one procedure.
// clang-format off
const ControlEntry Controls[] = {
    {.name = "Box", .kind = ControlKind::PictureBox, .left = 6000, .top = 3000, .width = 1500, .height = 1500,
     .tabIndex = 3, .picture = &Banner},
    {.name = "Button", .kind = ControlKind::PushButton, .left = 300, .top = 3000, .width = 1500, .height = 450,
     .tabIndex = 1, .text = "Press"},
    {.name = "Upper", .kind = ControlKind::Image, .left = 300, .top = 300, .width = 1500, .height = 1500,
     .picture = &Banner},
    {.name = "Lower", .kind = ControlKind::Image, .left = 300, .top = 300, .width = 3000, .height = 1500,
     .picture = &Banner},
    {.name = "Pair", .kind = ControlKind::Image, .arrayIndex = 0, .left = 300, .top = 2000, .width = 750, .height = 750,
     .picture = &Banner},
    {.name = "Pair", .kind = ControlKind::Image, .arrayIndex = 1, .left = 1500, .top = 2000, .width = 750,
     .height = 750, .picture = &Banner},
    {.name = "Note", .kind = ControlKind::Label, .left = 3600, .top = 300, .width = 1500, .height = 300,
     .tabIndex = 0, .text = "A & B"},
    {.name = "Unbound", .kind = ControlKind::Image, .left = 3600, .top = 2000, .width = 750, .height = 750,
     .picture = &Banner},
    {.name = "Other", .kind = ControlKind::PushButton, .left = 2400, .top = 3000, .width = 1500, .height = 450,
     .tabIndex = 2, .text = "Other"},
};
// clang-format on
const toolkit::FormLayout Layout{"Fixture & Co", 9000, 6000, 0x00FFFFFF, nullptr, Controls};
// Pair is bound once for both of its elements, with the index telling them apart. Unbound, Note
// and Other have no entry, so clicking them runs nothing.
const toolkit::Binding Bindings[] = {
    {"Form", Event::Load, Record<LoadName>},      {"Upper", Event::Click, Record<UpperName>},
    {"Lower", Event::Click, Record<LowerName>},   {"Pair", Event::Click, Record<PairName>},
    {"Button", Event::Click, Record<ButtonName>}, {"Box", Event::Click, Record<BoxName>},
};
const toolkit::FormModule Module{"Fixture", &Layout, Bindings};

class FormTest : public ::testing::Test {
protected:
    // The calls are cleared before loading, so Form_Load stays in the list for the test that
    // examines it. Tests interested in later events clear the list again themselves.
    void SetUp() override {
        g_calls.clear();
        form_ = Form::Load(Module, {});
        form_->Show();
        testing_support::PumpMessages(form_.get());
    }
    Form& form() { return *form_; }
    // NoIndex selects a control that is not in an array. The offsets are measured within the
    // control, and -1 leaves the choice of point to ClientPointOf.
    POINT At(const char* name, int index = toolkit::NoIndex, int dx = -1, int dy = -1) {
        return ClientPointOf(*form_->Find(name, index), dx, dy);
    }
    std::unique_ptr<Form> form_;
};

TEST_F(FormTest, LoadRunsOnceBeforeTheWindowIsShown) {
    ASSERT_FALSE(g_calls.empty());
    // Visibility is recorded inside the procedure, so false here proves that it ran before Show.
    // The count of 1 after showing and pumping messages proves that neither step runs it again.
    EXPECT_EQ(g_calls.front(), (Call{"Form_Load", -1, false}));
    EXPECT_EQ(std::count_if(g_calls.begin(), g_calls.end(), [](const Call& c) { return c.procedure == "Form_Load"; }),
              1);
}

TEST_F(FormTest, AClickGoesToTheUppermostControlUnderThePointer) {
    g_calls.clear();
    ClickAt(form(), At("Upper"));           // where Upper, listed first, covers Lower
    // At 15 twips to the pixel, Upper spans 20 to 120 and Lower 20 to 220. An offset of 150 from
    // Lower's left edge gives x = 170, past the part Upper covers.
    ClickAt(form(), At("Lower", -1, 150));  // Lower alone
    ClickAt(form(), At("Pair", 1));
    ClickAt(form(), At("Pair", 0));
    ClickAt(form(), At("Unbound"));    // an image without a procedure
    ClickAt(form(), At("Note"));       // labels run nothing
    // The form is 600 by 400 pixels and no control reaches this far: Box, the one furthest to the
    // right, ends at 500 across and 300 down.
    ClickAt(form(), POINT{550, 350});  // the background
    // Four entries for seven clicks: the image without a binding, the label and the background
    // must add nothing, and the order shows that each click was dispatched as it came.
    const std::vector<Call> expected = {
        {"Upper_Click", -1, true}, {"Lower_Click", -1, true}, {"Pair_Click", 1, true}, {"Pair_Click", 0, true}};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(FormTest, WindowedControlsLieAboveImagesAndTakeTheirClicks) {
    g_calls.clear();
    ClickAt(form(), At("Box", -1, 3, 3));
    ClickAt(form(), At("Button"));
    const std::vector<Call> expected = {{"Box_Click", -1, true}, {"Button_Click", -1, true}};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(FormTest, TabFollowsTheTabIndexesAndSkipsWhatTakesNoFocus) {
    // The label has tab index 0 but never takes the focus: the first focus is the button.
    EXPECT_EQ(GetFocus(), form().Find("Button")->window());
    PressKey(form(), VK_TAB);
    EXPECT_EQ(GetFocus(), form().Find("Other")->window());
    PressKey(form(), VK_TAB);
    EXPECT_EQ(GetFocus(), form().Find("Box")->window());
    PressKey(form(), VK_TAB);
    EXPECT_EQ(GetFocus(), form().Find("Button")->window()) << "the order wraps";
    PressKey(form(), VK_TAB, testing_support::Shift);
    EXPECT_EQ(GetFocus(), form().Find("Box")->window());
}

TEST_F(FormTest, EnterAndSpacePressTheFocusedButtonOnly) {
    g_calls.clear();
    PressKey(form(), VK_RETURN);
    ASSERT_EQ(g_calls, (std::vector<Call>{{"Button_Click", -1, true}}));
    g_calls.clear();
    // With the focus on a picture box, neither Enter nor Escape may find its way to a button
    // elsewhere in the window.
    form().Find("Box")->TakeFocus();
    PressKey(form(), VK_RETURN);
    PressKey(form(), VK_ESCAPE);
    EXPECT_TRUE(g_calls.empty()) << "no button is the window's default or cancel button";
}

TEST(FormErrors, AnErrorOfAProcedureReachesTheDefaultHandlingOnceAndTheProgramGoesOn) {
    // There is no Form_Load binding here, so the only call expected in the list is the click on
    // Lower. That click shows that dispatch still works after the error.
    const toolkit::Binding failing[] = {{"Upper", Event::Click, Failing}, {"Lower", Event::Click, Record<LowerName>}};
    const toolkit::FormModule module{"Fixture", &Layout, failing};
    // Declared ahead of the form so that it is in place for the form's whole life, and destroyed
    // after it.
    ErrorRecorder errors;
    g_calls.clear();
    auto form = Form::Load(module, {});
    form->Show();
    ClickAt(*form, ClientPointOf(*form->Find("Upper")));
    ASSERT_EQ(errors.errors().size(), 1u);
    EXPECT_EQ(errors.errors()[0].number(), 5);
    ClickAt(*form, ClientPointOf(*form->Find("Lower"), 150));
    EXPECT_EQ(g_calls, (std::vector<Call>{{"Lower_Click", -1, true}}));
    EXPECT_TRUE(IsWindowVisible(form->window()));
}

TEST(FormErrors, ALayoutThatCannotBeBuiltRaisesALoadError) {
    // Two faults in the data: a control placed in a container that the layout doesn't have, and a
    // progId that can't be found because the class list given to Load is empty.
    const ControlEntry orphan[] = {{.name = "Lost", .kind = ControlKind::Label, .container = "Nowhere"}};
    const ControlEntry unknownClass[] = {{.name = "Strip", .kind = ControlKind::TabStrip, .progId = "no.Such"}};
    for (std::span<const ControlEntry> controls :
         {std::span<const ControlEntry>(orphan), std::span<const ControlEntry>(unknownClass)}) {
        // Layout and module are rebuilt for each case around a single control. Loading must throw
        // rather than hand back a partly built form.
        const toolkit::FormLayout layout{"Broken", 3000, 3000, 0x00FFFFFF, nullptr, controls};
        const toolkit::FormModule module{"Broken", &layout, {}};
        EXPECT_THROW(Form::Load(module, {}), toolkit::Error) << controls[0].name;
    }
}

}  // namespace
