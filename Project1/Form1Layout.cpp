// Form1's stored layout: the window, then its 24 controls in stored order, which is
// also their stacking order (earlier listed lies above). Places and sizes in twips.
#include <array>
#include <cstdint>

#include "Form1.h"
#include "Site.h"

namespace {

using toolkit::ControlEntry;
using toolkit::ControlKind;
using toolkit::FontSpec;
using toolkit::OleColour;
using toolkit::PictureResource;
using toolkit::Property;

// An object rather than a macro, because the control entries store its address (&White).
constexpr OleColour White = 0x00FFFFFF;
// With the high bit set, an OLE colour names a system colour by its low byte: 0x0F is 15, the
// button face, and 0x15 below is 21, the dark 3D shadow. The cast is needed because the literal is
// too large for a signed 32-bit integer, the type the strip's properties hold.
constexpr std::int32_t ButtonFace = static_cast<std::int32_t>(0x8000000F);
constexpr std::int32_t DarkShadow = static_cast<std::int32_t>(0x80000015);

// The layout and its entries keep pointers to these objects, so they must live as long as the
// program does.
const PictureResource FormIcon{L"FORM1_ICO"};
const PictureResource Banner{L"BANNER_JPG"};
const PictureResource Angler{L"ANGLER_JPG"};
const PictureResource Gymnast{L"GYMNAST_JPG"};
const PictureResource Croquet{L"CROQUET_JPG"};
// Used by both elements of Image2. Element 1 sits directly on the form at 6960, 5640, inside the
// rectangle of XTab1; as it is listed later, it lies beneath the strip.
const PictureResource HorseRacing{L"HORSE_RACING_JPG"};
const PictureResource Triathlon{L"TRIATHLON_JPG"};
const PictureResource MoreBettingTips{L"MORE_BETTING_TIPS_JPG"};
const PictureResource Bet365{L"BET365_JPG"};
const PictureResource Ladbrokes{L"LADBROKES_JPG"};
const PictureResource PaddyPower{L"PADDY_POWER_JPG"};
const PictureResource Totesport{L"TOTESPORT_JPG"};
const PictureResource WilliamHill{L"WILLIAM_HILL_JPG"};
const PictureResource TenBet{L"TENBET_JPG"};

constexpr FontSpec Label2Font{L"MS Sans Serif", 975, 700};
// The two tab fonts differ only in the last value: 700 and 400, which are Windows' bold and normal
// weights.
constexpr FontSpec ActiveTabFont{L"MS Sans Serif", 825, 700};
constexpr FontSpec InactiveTabFont{L"MS Sans Serif", 825, 400};

// The tab strip's stored properties, in stored order.
// clang-format off
const Property XTab1Properties[] = {
    {"_extentx", std::int32_t{27331}},
    {"_extenty", std::int32_t{13150}},
    {"tabcount", std::int16_t{4}},
    {"tabcaption(0)", L"Betting Tips"},
    {"tabcontctrlcnt(0)", std::int32_t{6}},
    {"tab(0)contctrlcap(1)", L"Image7"},
    {"tab(0)contctrlcap(2)", L"Image6"},
    {"tab(0)contctrlcap(3)", L"Image4"},
    {"tab(0)contctrlcap(4)", L"Image3"},
    {"tab(0)contctrlcap(5)", L"Image20"},
    {"tab(0)contctrlcap(6)", L"Image1"},
    {"tabcaption(1)", L"Betting Sites"},
    {"tabcontctrlcnt(1)", std::int32_t{6}},
    {"tab(1)contctrlcap(1)", L"Picture8"},
    {"tab(1)contctrlcap(2)", L"Picture7"},
    {"tab(1)contctrlcap(3)", L"Picture4"},
    {"tab(1)contctrlcap(4)", L"Picture6"},
    {"tab(1)contctrlcap(5)", L"Picture5"},
    {"tab(1)contctrlcap(6)", L"Picture3"},
    {"tabcaption(2)", L"Visit " TARNWELL_SITE_DOMAIN},
    {"tabcontctrlcnt(2)", std::int32_t{6}},
    {"tab(2)contctrlcap(1)", L"Command1"},
    {"tab(2)contctrlcap(2)", L"Label6"},
    {"tab(2)contctrlcap(3)", L"Label5"},
    {"tab(2)contctrlcap(4)", L"Label4"},
    {"tab(2)contctrlcap(5)", L"Label3"},
    {"tab(2)contctrlcap(6)", L"Label2"},
    {"tabcaption(3)", L"Free Live Scores"},
    {"tabcontctrlcnt(3)", std::int32_t{1}},
    {"tab(3)contctrlcap(1)", L"WebBrowser2"},
    {"activetab", std::int16_t{2}},
    {"activetabbackendcolor", std::int32_t{0x00FFFFFF}},
    {"activetabfont", ActiveTabFont},
    {"inactivetabfont", InactiveTabFont},
    {"tabstripbackcolor", ButtonFace},
    {"disabledtabbackcolor", ButtonFace},
    {"disabledtabforecolor", DarkShadow},
};
// clang-format on

// A web browser's saved state: a property block with the extent (HiMETRIC) and the
// large-icon folder view, then an empty shell link: no start page.
constexpr std::array<std::uint8_t, 156> BrowserState(std::uint32_t width, std::uint32_t height) {
    // Starts as all zeros, so the code below writes only the fields that are not zero.
    std::array<std::uint8_t, 156> s{};
    // Stores the lowest byte first, whatever the byte order of the machine: 26273 is 0x66A1 and
    // becomes A1 66 00 00. Plain shifts also keep the function usable at compile time.
    auto put32 = [&s](size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) s[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    // The property block fills bytes 0 to 75, so 76 is both its length and the offset where the
    // shell link starts.
    put32(0, 76);
    put32(4, width);
    put32(8, height);
    put32(36, 76);
    put32(48, 1);
    constexpr std::uint8_t LargeIconView[16] = {0xE0, 0xD0, 0x57, 0x00, 0x73, 0x35, 0xCF, 0x11,
                                                0xAE, 0x69, 0x08, 0x00, 0x2B, 0x2E, 0x12, 0x62};
    // Fills bytes 52 to 67, which is why the next field is written at 68.
    for (int i = 0; i < 16; ++i) s[52 + i] = LargeIconView[i];
    put32(68, 8);
    // From here an offset is 76 plus the field's place in the link header. The header is 76 bytes
    // long as well, so it ends at 151, and the 4-byte terminal block brings the total to 156.
    put32(76, 76);  // shell link header size
    constexpr std::uint8_t ShellLinkClass[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    for (int i = 0; i < 16; ++i) s[80 + i] = ShellLinkClass[i];
    // Byte 20 of the header, its flags (76 + 20 = 96). No flag announces a target, a name or a
    // path, so no optional section may follow and the terminal block comes directly after the
    // header.
    put32(96, 0x80);  // IsUnicode alone
    // Byte 60 of the header: 76 + 60 = 136.
    put32(136, 1);    // show command: normal
    return s;         // bytes 152 to 155: the terminal block, zero
}
// The size repeats the control's entry in HiMETRIC, twips times 2540 / 1440: 14895 by 6495 twips
// gives 26273 by 11456. Change both together, though HostedControl::Embed sets the extent again
// from the entry after loading this state.
constexpr auto WebBrowser2State = BrowserState(26273, 11456);
// From 15855 by 5535 twips. This browser starts at 15600, 9480 in a client area of 16185 by 10185,
// so only a corner of 585 by 705 twips falls inside the window. Form_Load doesn't navigate it, and
// while its address is empty HostedControl::CanTakeFocus answers false.
constexpr auto WebBrowser1State = BrowserState(27966, 9763);

constexpr char Label1Text[] = "Copyright \xA9 Tarnwell Software";
// The domain opens the sentence, so the next piece has to begin with a space.
constexpr char Label2Text[] = TARNWELL_SITE_DOMAIN
    " provide you with honest online sports betting reviews, accurate betting tips, free live "
    "scores, daily sports betting news and plenty more.";
constexpr char Label3Text[] =
    "- Get your free betting tips, choose the finest company that will perfectly suite your betting sessions and "
    "go on with the game.";
constexpr char Label4Text[] =
    "- Learn how, when and where will take place the next biggest event on your favorite sport and start making "
    "your plans!";
// In code page 1252, 92 is the curly apostrophe of "don't"; as a literal of its own, the escape
// can't absorb the letters after it. The text also holds plain ampersands, and its entry turns
// accessKeys off.
constexpr char Label5Text[] =
    "- British & Irish bookmakers developed almost the best technology with excellent techniques to enjoy "
    "customers and promote customer loyalty. Learn how to deposit, play, win and withdraw & don"
    "\x92"
    "t forget your starting bonus!";
constexpr char Label6Text[] =
    "- Mobile betting is suppose to increase the positive results in your live betting games.";
constexpr char Command1Caption[] = "Visit " TARNWELL_SITE_HOST;

// Controls on the strip's pages name their container with this text, so it must equal the strip's
// own name, which its entry spells out again. Entries without a container sit directly on the
// form.
constexpr char XTab[] = "XTab1";
// This class name and the next must match the names in Program.cpp's ReferencedControls, which
// pair them with the functions that create the controls.
constexpr char TabStripClass[] = "prjXTab.XTab";
constexpr char WebBrowserClass[] = "SHDocVwCtl.WebBrowser";

// The controls of the pages not shown at start stand 75000 twips left of their place on the page.
constexpr int OffPage = -75000;

// clang-format off
const ControlEntry Form1Controls[] = {
    {.name = "XTab1", .kind = ControlKind::TabStrip, .left = 480, .top = 2160, .width = 15495, .height = 7455,
     .tabIndex = 2, .progId = TabStripClass, .properties = XTab1Properties},
    {.name = "Picture8", .kind = ControlKind::PictureBox, .container = XTab, .left = 10680 + OffPage, .top = 4200,
     .width = 4575, .height = 2655, .tabIndex = 11, .picture = &TenBet, .backColour = &White},
    {.name = "Picture7", .kind = ControlKind::PictureBox, .container = XTab, .left = 5520 + OffPage, .top = 4200,
     .width = 4575, .height = 2655, .tabIndex = 10, .picture = &WilliamHill, .backColour = &White},
    {.name = "Picture4", .kind = ControlKind::PictureBox, .container = XTab, .left = 360 + OffPage, .top = 4200,
     .width = 4575, .height = 2655, .tabIndex = 9, .picture = &Totesport, .backColour = &White},
    {.name = "Picture6", .kind = ControlKind::PictureBox, .container = XTab, .left = 10680 + OffPage, .top = 1080,
     .width = 4575, .height = 2655, .tabIndex = 8, .picture = &PaddyPower, .backColour = &White},
    {.name = "Picture5", .kind = ControlKind::PictureBox, .container = XTab, .left = 5520 + OffPage, .top = 1080,
     .width = 4575, .height = 2655, .tabIndex = 7, .picture = &Ladbrokes, .backColour = &White},
    {.name = "WebBrowser2", .kind = ControlKind::WebBrowser, .container = XTab, .left = 240 + OffPage, .top = 480,
     .width = 14895, .height = 6495, .tabIndex = 6, .progId = WebBrowserClass, .state = WebBrowser2State},
    {.name = "Picture3", .kind = ControlKind::PictureBox, .container = XTab, .left = 360 + OffPage, .top = 1080,
     .width = 4575, .height = 2655, .tabIndex = 5, .picture = &Bet365, .backColour = &White},
    {.name = "Command1", .kind = ControlKind::PushButton, .container = XTab, .left = 2520, .top = 4680,
     .width = 10455, .height = 1335, .tabIndex = 4, .text = Command1Caption},
    {.name = "Label6", .kind = ControlKind::Label, .container = XTab, .left = 480, .top = 2880, .width = 10215,
     .height = 495, .tabIndex = 15, .text = Label6Text, .accessKeys = false},
    {.name = "Label5", .kind = ControlKind::Label, .container = XTab, .left = 480, .top = 2280, .width = 14775,
     .height = 735, .tabIndex = 14, .text = Label5Text, .accessKeys = false},
    {.name = "Label4", .kind = ControlKind::Label, .container = XTab, .left = 480, .top = 1920, .width = 10575,
     .height = 255, .tabIndex = 13, .text = Label4Text, .accessKeys = false},
    {.name = "Label3", .kind = ControlKind::Label, .container = XTab, .left = 480, .top = 1560, .width = 10455,
     .height = 375, .tabIndex = 12, .text = Label3Text, .accessKeys = false},
    {.name = "Image7", .kind = ControlKind::Image, .container = XTab, .left = 10680 + OffPage, .top = 4200,
     .width = 4500, .height = 2565, .picture = &MoreBettingTips},
    {.name = "Image6", .kind = ControlKind::Image, .container = XTab, .left = 10680 + OffPage, .top = 1080,
     .width = 4500, .height = 2565, .picture = &Croquet},
    {.name = "Image4", .kind = ControlKind::Image, .container = XTab, .left = 5640 + OffPage, .top = 4200,
     .width = 4500, .height = 2565, .picture = &Triathlon},
    {.name = "Image3", .kind = ControlKind::Image, .container = XTab, .left = 5640 + OffPage, .top = 1080,
     .width = 4500, .height = 2550, .picture = &Gymnast},
    {.name = "Image2", .kind = ControlKind::Image, .arrayIndex = 0, .container = XTab, .left = 480 + OffPage,
     .top = 4200, .width = 4500, .height = 2565, .picture = &HorseRacing},
    {.name = "Image1", .kind = ControlKind::Image, .container = XTab, .left = 480 + OffPage, .top = 1080,
     .width = 4500, .height = 2565, .picture = &Angler},
    {.name = "Label2", .kind = ControlKind::Label, .container = XTab, .left = 480, .top = 720, .width = 13575,
     .height = 735, .tabIndex = 3, .text = Label2Text, .font = &Label2Font, .backColour = &White},
    {.name = "WebBrowser1", .kind = ControlKind::WebBrowser, .left = 15600, .top = 9480, .width = 15855,
     .height = 5535, .tabIndex = 0, .progId = WebBrowserClass, .state = WebBrowser1State},
    {.name = "Image8", .kind = ControlKind::Image, .left = 4320, .top = 120, .width = 7500, .height = 1500,
     .picture = &Banner},
    {.name = "Image2", .kind = ControlKind::Image, .arrayIndex = 1, .left = 6960, .top = 5640, .width = 4500,
     .height = 2565, .picture = &HorseRacing},
    {.name = "Label1", .kind = ControlKind::Label, .left = 6960, .top = 9840, .width = 3135, .height = 255,
     .tabIndex = 1, .text = Label1Text, .backColour = &White},
};
// clang-format on

}  // namespace

// The strip's activetab is 2, counted from 0, so the third page shows at start. The entries of
// that page are the strip's only ones without OffPage, as in Picture8's 10680 - 75000 = -64320; a
// different start page means moving that offset too. Widths must also agree: the strip ends at 480
// + 15495 = 15975, within the 16185 of the client area.
const toolkit::FormLayout Form1Layout{
    .caption = "Tarnwell Software - Betting Tips, Sites, Live Scores & More ...",
    .clientWidth = 16185,
    .clientHeight = 10185,
    .backColour = White,
    .icon = &FormIcon,
    .controls = Form1Controls,
};
