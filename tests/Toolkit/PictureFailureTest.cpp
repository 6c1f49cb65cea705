// Pictures that can't be decoded and controls that fail to paint: the window goes on showing
// what a click does, and each failure reaches the default error handling once, after the paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Error.h"
#include "Form.h"
#include "Surface.h"
#include "TabStrip.h"
#include "Twips.h"
#include "WindowDriver.h"

namespace {

using testing_support::ClickAt;
using testing_support::ClientCapture;
using testing_support::ClientPointOf;
using testing_support::PumpMessages;
using testing_support::ShowPage;
using toolkit::ControlEntry;
using toolkit::ControlKind;
using toolkit::Event;
using toolkit::Form;
using toolkit::Property;

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF PageColour = RGB(0xE0, 0xF0, 0xFF);
constexpr COLORREF BoxColour = RGB(0, 128, 0);
// Two quadrants of quadrants-420.jpg, at their picture pixels.
constexpr POINT YellowAt{12, 8};
constexpr POINT NavyAt{36, 8};

bool Near(COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= 12 && std::abs(GetGValue(a) - GetGValue(b)) <= 12 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 12;
}

// The form's client area as its window holds it: what its paints have drawn so far, read
// from the window itself, as the screen may show it a moment later.
class WindowContent {
public:
    explicit WindowContent(const Form& form) {
        RECT client;
        GetClientRect(form.window(), &client);
        surface_ = std::make_unique<testing_support::Surface>(client.right, client.bottom);
        const toolkit::WindowDc window(form.window());
        BitBlt(surface_->dc(), 0, 0, client.right, client.bottom, window.get(), 0, 0, SRCCOPY);
    }
    COLORREF at(POINT point) const { return surface_->at(point.x, point.y); }

private:
    std::unique_ptr<testing_support::Surface> surface_;
};

// Each error that reaches the default handling, with what the window held at that moment.
struct Report {
    long number;
    std::wstring description;
    std::optional<WindowContent> shown;
};
// The default handling's stand-in. Like the message box it replaces, it runs the thread's
// messages while it is up, so that whatever they bring can happen meanwhile.
class Reports {
public:
    Reports()
        : previous_(toolkit::SetErrorHandler([this](const toolkit::Error& error) {
              ++depth_;
              deepest_ = std::max(deepest_, depth_);
              reports_.push_back({error.number(), error.description(), {}});
              if (form_) reports_.back().shown.emplace(*form_);
              PumpMessages();
              --depth_;
          })) {}
    Reports(const Reports&) = delete;
    Reports& operator=(const Reports&) = delete;
    ~Reports() { toolkit::SetErrorHandler(previous_); }
    void Watch(const Form* form) { form_ = form; }
    const std::vector<Report>& all() const { return reports_; }
    // The reports whose description names that resource.
    std::vector<const Report*> Naming(const std::wstring& resource) const {
        std::vector<const Report*> found;
        for (const Report& report : reports_)
            if (report.description.find(resource) != std::wstring::npos) found.push_back(&report);
        return found;
    }
    // 1 when no report began while another was up.
    int deepest() const { return deepest_; }

private:
    const Form* form_ = nullptr;
    std::vector<Report> reports_;
    int depth_ = 0;
    int deepest_ = 0;
    toolkit::ErrorHandler previous_;
};

std::vector<std::string> g_calls;
template <const char* Name>
long Record(Form&, int) {
    g_calls.push_back(Name);
    return 0;
}
constexpr char VisitName[] = "Visit_Click";
constexpr char BrokenName[] = "Broken_Click";
constexpr char GoodName[] = "Good_Click";
constexpr char BoxName[] = "Box_Click";

const toolkit::PictureResource Quadrants{L"QUADRANTS_420_JPG"};
const toolkit::PictureResource DamagedImage{L"DAMAGED_IMAGE_JPG"};
const toolkit::PictureResource DamagedBox{L"DAMAGED_BOX_JPG"};
const toolkit::OleColour BoxBack = 0x00008000;

// Many paints of everything: the window, the strip, the picture boxes.
void RepaintAll(Form& form) {
    RedrawWindow(form.window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages(&form);
}

std::unique_ptr<Form> LoadAndShow(const toolkit::FormModule& module, std::span<const toolkit::ControlClass> classes,
                                  Reports& reports) {
    auto form = Form::Load(module, classes);
    reports.Watch(form.get());
    form->Show();
    SetForegroundWindow(form->window());
    PumpMessages(form.get());
    return form;
}

// A strip whose start page holds a button; under it, on the other page, an image whose picture
// is damaged, as on Form1 where the visit button lies over a hidden page's picture.
namespace strip {
constexpr int Away = -75000;
// clang-format off
const Property Bag[] = {
    {"tabcount", std::int16_t{2}},
    {"tabcaption(0)", L"Visit"},
    {"tabcontctrlcnt(0)", std::int32_t{1}},
    {"tab(0)contctrlcap(1)", L"Visit"},
    {"tabcaption(1)", L"Pictures"},
    {"tabcontctrlcnt(1)", std::int32_t{3}},
    {"tab(1)contctrlcap(1)", L"Broken"},
    {"tab(1)contctrlcap(2)", L"Good"},
    {"tab(1)contctrlcap(3)", L"Box"},
    {"activetab", std::int16_t{0}},
    {"activetabbackendcolor", std::int32_t{0x00FFF0E0}},
};
const ControlEntry Controls[] = {
    {.name = "XTab1", .kind = ControlKind::TabStrip, .left = 150, .top = 150, .width = 7500, .height = 5250,
     .tabIndex = 0, .progId = "prjXTab.XTab", .properties = Bag},
    {.name = "Visit", .kind = ControlKind::PushButton, .container = "XTab1", .left = 600, .top = 1200,
     .width = 3000, .height = 900, .tabIndex = 1, .text = "Visit"},
    {.name = "Broken", .kind = ControlKind::Image, .container = "XTab1", .left = 600 + Away, .top = 1200,
     .width = 3000, .height = 900, .picture = &DamagedImage},
    {.name = "Good", .kind = ControlKind::Image, .container = "XTab1", .left = 4200 + Away, .top = 1200,
     .width = 720, .height = 480, .picture = &Quadrants},
    {.name = "Box", .kind = ControlKind::PictureBox, .container = "XTab1", .left = 600 + Away, .top = 2700,
     .width = 1500, .height = 1200, .tabIndex = 2, .picture = &DamagedBox, .backColour = &BoxBack},
};
// clang-format on
const toolkit::FormLayout Layout{"Damaged pictures", 9000, 6000, 0x00FFFFFF, nullptr, Controls};
const toolkit::Binding Bindings[] = {
    {"Visit", Event::Click, Record<VisitName>},
    {"Broken", Event::Click, Record<BrokenName>},
    {"Good", Event::Click, Record<GoodName>},
    {"Box", Event::Click, Record<BoxName>},
};
const toolkit::FormModule Module{"DamagedPictures", &Layout, Bindings};
constexpr toolkit::ControlClass Classes[] = {{"prjXTab.XTab", xtab::CreateTabStrip}};

// A point of the page at twips from the strip's corner, offset by pixels, in the form's client area.
POINT OnPage(const Form& form, int left, int top, POINT offset) {
    const RECT at = toolkit::TwipsToPixels(left, top, 0, 0);
    POINT point{at.left + offset.x, at.top + offset.y};
    MapWindowPoints(form.Find("XTab1")->window(), form.window(), &point, 1);
    return point;
}
}  // namespace strip

TEST(DamagedPicture, OnATabPageLeavesItsEmptyAreaAndTheRestOfThePagePaints) {
    Reports reports;
    g_calls.clear();
    auto form = LoadAndShow(strip::Module, strip::Classes, reports);
    EXPECT_TRUE(reports.all().empty()) << "no damaged picture is in sight at start";

    // Where the button is on its page and the damaged image on the other.
    const POINT visit = strip::OnPage(*form, 600, 1200, {6, 30});
    const POINT yellow = strip::OnPage(*form, 4200, 1200, YellowAt);
    const POINT navy = strip::OnPage(*form, 4200, 1200, NavyAt);
    const POINT box = strip::OnPage(*form, 600, 2700, {50, 40});
    const COLORREF buttonFace = GetSysColor(COLOR_BTNFACE);
    ASSERT_NE(buttonFace, PageColour);

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ShowPage(*form, 1);
        RepaintAll(*form);
        {
            const ClientCapture shown(*form);
            EXPECT_EQ(shown.at(visit.x, visit.y), PageColour) << "no button is left on screen over the image";
            EXPECT_TRUE(Near(shown.at(yellow.x, yellow.y), RGB(255, 255, 0)))
                << std::hex << shown.at(yellow.x, yellow.y);
            EXPECT_TRUE(Near(shown.at(navy.x, navy.y), RGB(0, 0, 128))) << std::hex << shown.at(navy.x, navy.y);
            EXPECT_EQ(shown.at(box.x, box.y), BoxColour) << "the picture box keeps its back colour";
        }
        g_calls.clear();
        ClickAt(*form, visit);
        ClickAt(*form, yellow);
        ClickAt(*form, box);
        EXPECT_EQ(g_calls, (std::vector<std::string>{BrokenName, GoodName, BoxName}));

        ShowPage(*form, 0);
        RepaintAll(*form);
        {
            const ClientCapture shown(*form);
            EXPECT_EQ(shown.at(visit.x, visit.y), buttonFace);
            EXPECT_EQ(shown.at(yellow.x, yellow.y), PageColour);
            EXPECT_EQ(shown.at(box.x, box.y), PageColour);
        }
        g_calls.clear();
        ClickAt(*form, visit);
        EXPECT_EQ(g_calls, (std::vector<std::string>{VisitName}));
    }

    // Once each, however often they were painted, and each after the paint that met it.
    ASSERT_EQ(reports.all().size(), 2u);
    const auto image = reports.Naming(DamagedImage.name);
    const auto boxReport = reports.Naming(DamagedBox.name);
    ASSERT_EQ(image.size(), 1u);
    ASSERT_EQ(boxReport.size(), 1u);
    for (const Report& report : reports.all()) EXPECT_EQ(report.number, 481);
    EXPECT_EQ(reports.deepest(), 1) << "one report at a time";
    ASSERT_TRUE(image[0]->shown && boxReport[0]->shown);
    EXPECT_TRUE(Near(image[0]->shown->at(yellow), RGB(255, 255, 0)))
        << "the page was painted whole when its damaged picture was reported";
    EXPECT_EQ(image[0]->shown->at(visit), PageColour);
    EXPECT_EQ(boxReport[0]->shown->at(box), BoxColour);
    EXPECT_TRUE(IsWindowVisible(form->window()));
}

// Windowless controls straight on the window: a damaged picture and a control whose painting
// raises, between two images that must still be drawn.
namespace window {
int g_faultyPaints = 0;

// A windowless control of the test's own: it draws a little, then its painting fails.
class FaultyControl final : public toolkit::Control {
public:
    using Control::Control;
    void Paint(HDC dc) override {
        ++g_faultyPaints;
        SetBkColor(dc, RGB(255, 0, 0));
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &place(), nullptr, 0, nullptr);
        toolkit::Raise(toolkit::errors::InvalidProcedureCall, L"Invalid procedure call or argument");
    }
};
std::unique_ptr<toolkit::Control> CreateFaulty(Form& form, toolkit::Container& container, const ControlEntry& entry) {
    return std::make_unique<FaultyControl>(form, container, entry);
}

// Listed first lies above and is painted last.
// clang-format off
const ControlEntry Controls[] = {
    {.name = "Over", .kind = ControlKind::Image, .left = 600, .top = 600, .width = 720, .height = 480,
     .picture = &Quadrants},
    {.name = "Torn", .kind = ControlKind::Image, .left = 1800, .top = 600, .width = 720, .height = 480,
     .picture = &DamagedImage},
    {.name = "Faulty", .kind = ControlKind::WebBrowser, .left = 3000, .top = 600, .width = 720, .height = 480,
     .progId = "Fixture.FaultyPainter"},
    {.name = "Under", .kind = ControlKind::Image, .left = 4200, .top = 600, .width = 720, .height = 480,
     .picture = &Quadrants},
};
// clang-format on
const toolkit::FormLayout Layout{"Failing controls", 6000, 3000, 0x00FFFFFF, nullptr, Controls};
const toolkit::FormModule Module{"FailingControls", &Layout, {}};
constexpr toolkit::ControlClass Classes[] = {{"Fixture.FaultyPainter", CreateFaulty}};
}  // namespace window

TEST(DamagedPicture, OnTheWindowAndAFailingControlStopNoOtherControlFromPainting) {
    Reports reports;
    window::g_faultyPaints = 0;
    auto form = LoadAndShow(window::Module, window::Classes, reports);
    auto expectShown = [&] {
        const ClientCapture shown(*form);
        for (const char* name : {"Over", "Under"}) {
            const POINT at = ClientPointOf(*form->Find(name), YellowAt.x, YellowAt.y);
            EXPECT_TRUE(Near(shown.at(at.x, at.y), RGB(255, 255, 0)))
                << name << ": " << std::hex << shown.at(at.x, at.y);
        }
        for (const char* name : {"Torn", "Faulty"}) {
            const POINT at = ClientPointOf(*form->Find(name));
            EXPECT_EQ(shown.at(at.x, at.y), White) << name << " is left as its empty area";
        }
    };
    {
        SCOPED_TRACE("the first paint");
        expectShown();
    }
    for (int paint = 0; paint < 5; ++paint) RepaintAll(*form);
    {
        SCOPED_TRACE("after many paints");
        expectShown();
    }
    EXPECT_EQ(window::g_faultyPaints, 1) << "a control whose painting failed isn't asked again";

    ASSERT_EQ(reports.all().size(), 2u);
    EXPECT_EQ(reports.Naming(DamagedImage.name).size(), 1u);
    EXPECT_EQ(reports.Naming(L"Invalid procedure call").size(), 1u);
    EXPECT_TRUE(IsWindowVisible(form->window()));
}

}  // namespace
