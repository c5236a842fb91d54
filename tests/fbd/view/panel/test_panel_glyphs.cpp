// Every glyph the FBD panel writes has an LCD character among the pictures the generator draws: the screens of
// the display level, the menus and their pages, every parameter page kind, the program-editing screen of each
// block kind and mode, and HMI screens holding every character code, each swept cell by cell against the
// generated manifest. The program-editing screens of the timing blocks are painted through the real painter
// with the FBD library's bitmaps into an artefact, and their pictures checked dot by dot where the pieces join.
#include "PanelTestSupport.h"

#include "common/panel/LcdPainter.h"
#include "fbd/blocks/Blocks.h"

#include "platform/os/Resource.h"
#include "platform/gdi/GdiObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

using namespace fbd;
using namespace fbd::paneltest;

namespace {

// Glyph ids left without a letter on purpose, with the reason: a screen may show them, and they draw as a
// frame with the code's bits. The Cyrillic capitals 1431-1451 (codes 179-199 of the newer firmware's first
// character set) are drawn letters and must be in the manifest.
struct UndrawnRange {
    int from, to;
    const char* reason;
};
constexpr UndrawnRange kUndrawnGlyphs[] = {
    {414, 469, "the other languages' characters of HMI codes 161-216 (older firmware): their shapes are the "
               "languages' own and are not invented here"},
    {1413, 1430, "the same characters of the newer firmware below the Cyrillic capitals"},
    {1452, 1506, "the same characters of the newer firmware above them (and the second character set)"},
};

bool DeliberatelyUndrawn(int glyph) {
    for (const UndrawnRange& r : kUndrawnGlyphs)
        if (glyph >= r.from && glyph <= r.to)
            return true;
    return false;
}

const std::string kManifest = QUARN_BIN_DIR "/../generated/fbd-panel/bitmaps-fbd-panel.txt";

// The bitmap ids of the generated manifest ("<id> "<file>"" a line, '#' comments).
std::set<int> ManifestIds() {
    std::set<int> ids;
    std::ifstream in(kManifest);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int id = 0;
        if (fields >> id)
            ids.insert(id);
    }
    return ids;
}

// Walks the whole cell buffer after each screen: every glyph is the blank, a two-cell word glyph (its index
// cell is no glyph), a bitmap of the manifest or one of the ids left undrawn on purpose.
class GlyphSweep {
public:
    explicit GlyphSweep(std::set<int> ids) : m_ids(std::move(ids)) {}

    void Scan(const CPanelEmulator& panel, const std::string& screen) {
        ++m_screens;
        for (int c = 0; c < kPanelCells; ++c) {
            const int g = panel.m_lcd[c];
            if (g == panel::kGlyphWord16 || g == panel::kGlyphUser16) {
                ++c;
                continue;
            }
            if (g != panel::kGlyphBlank)
                m_seen.insert(g);
            if (g != panel::kGlyphBlank && !m_ids.count(g) && !DeliberatelyUndrawn(g))
                m_missing[g].insert(screen + " (cell " + std::to_string(c) + ")");
        }
    }

    std::string Report() const {
        std::ostringstream out;
        for (const auto& [glyph, screens] : m_missing) {
            out << "glyph " << glyph << " has no bitmap; written by " << screens.size() << " screen(s), e.g. "
                << *screens.begin() << "\n";
        }
        return out.str();
    }
    bool Clean() const { return m_missing.empty(); }
    int Screens() const { return m_screens; }
    const std::set<int>& Seen() const { return m_seen; }

private:
    std::set<int> m_ids;
    std::map<int, std::set<std::string>> m_missing;
    std::set<int> m_seen;
    int m_screens = 0;
};

// An HMI block H01 whose 64 screen bytes are given.
CHMI* SetHmiBytes(CFbdProgram& prog, const std::vector<unsigned char>& bytes) {
    CHMI* pHmi = nullptr;
    for (CItemBase* p : prog.m_blockList.m_blocks)
        if (p->m_strSymbol == "H01" && p->m_nType == static_cast<int>(BlockType::Hmi))
            pHmi = static_cast<CHMI*>(p);
    if (!pHmi)
        pHmi = static_cast<CHMI*>(AddBlock(prog, BlockType::Hmi, "H01"));
    std::memset(pHmi->m_screen, ' ', sizeof pHmi->m_screen);
    for (size_t i = 0; i < bytes.size() && i < sizeof pHmi->m_screen; ++i)
        pHmi->m_screen[i] = static_cast<char>(bytes[i]);
    return pHmi;
}

// A block with its number and mode set where the kind has them.
CItemBase* MakeBlock(CFbdProgram& prog, BlockType type, const char* symbol, int mode) {
    CItemBase* p = AddBlock(prog, type, symbol);
    switch (type) {
        case BlockType::Timer: {
            auto* t = static_cast<CTimer*>(p);
            t->m_nMode = mode, t->m_nTimerNo = 1, t->m_nTimerNo2 = 2;
            break;
        }
        case BlockType::Counter: {
            auto* c = static_cast<CCounter*>(p);
            c->m_nMode = mode, c->m_nCounterNo = 1;
            break;
        }
        case BlockType::Rtc: {
            auto* r = static_cast<CRTC*>(p);
            r->m_nMode = mode, r->m_nRtcNo = 1;
            break;
        }
        case BlockType::Comparator: static_cast<CAnalogCompare*>(p)->m_nMode = mode; break;
        case BlockType::Ar: static_cast<CAR*>(p)->m_nMode = mode; break;
        case BlockType::Pwm: static_cast<CPWM*>(p)->m_nMode = mode; break;
        case BlockType::Mu: static_cast<CMU*>(p)->m_nMode = mode; break;
        case BlockType::Hmi: static_cast<CHMI*>(p)->m_nParam = mode; break;
        case BlockType::DataLink: static_cast<CLink*>(p)->m_nParam[0] = mode; break;
        default: break;
    }
    return p;
}

struct KindModes {
    BlockType type;
    const char* symbol;
    std::vector<int> modes;
};

// Every block kind the program-editing screen draws, with each mode it draws differently.
const std::vector<KindModes>& ProgramKinds() {
    static const std::vector<KindModes> kinds = {
        {BlockType::Output, "Q01", {0}},         {BlockType::YOutput, "Y01", {0}},
        {BlockType::Marker, "M01", {0}},         {BlockType::NMarker, "N01", {0}},
        {BlockType::Hmi, "H01", {0, 1}},         {BlockType::Pwm, "P01", {0, 1}},
        {BlockType::Shift, "S01", {0}},          {BlockType::DataLink, "L01", {0, 1}},
        {BlockType::Pulse, "B010", {0}},         {BlockType::RsTrigger, "B011", {0}},
        {BlockType::Dif, "B012", {0}},           {BlockType::Ddif, "B013", {0}},
        {BlockType::Timer, "B001", {0, 1, 2, 3, 4, 5, 6, 7}},
        {BlockType::Counter, "B002", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {BlockType::Rtc, "B003", {0, 1, 2, 3, 4}},
        {BlockType::Comparator, "B004", {0, 1, 2, 3, 4, 5, 6, 7}},
        {BlockType::And, "B020", {0}},           {BlockType::AndEdge, "B021", {0}},
        {BlockType::Nand, "B022", {0}},          {BlockType::NandEdge, "B023", {0}},
        {BlockType::Or, "B024", {0}},            {BlockType::Nor, "B025", {0}},
        {BlockType::Xor, "B026", {0}},           {BlockType::Not, "B027", {0}},
        {BlockType::DataRegister, "B030", {0}},  {BlockType::AddSub, "B031", {0}},
        {BlockType::MulDiv, "B032", {0}},        {BlockType::Pid, "B033", {0}},
        {BlockType::Mx, "B034", {0}},            {BlockType::Ar, "B035", {1, 2}},
        {BlockType::Mu, "B036", {1, 2}},         {BlockType::Boolean, "B037", {0}},
    };
    return kinds;
}

std::string KindName(const KindModes& k, int mode) {
    return "type " + std::to_string(static_cast<int>(k.type)) + " mode " + std::to_string(mode);
}

class PanelGlyphs : public ::testing::Test {
protected:
    PanelFixture f;
    GlyphSweep sweep{ManifestIds()};

    void SetUp() override { ASSERT_TRUE(std::filesystem::exists(kManifest)) << kManifest; }

    // The program's operands and blocks that the status and register pages show.
    void AddOperands() {
        AddBlock(f.prog, BlockType::AnalogInput, "Ai01");
        AddBlock(f.prog, BlockType::TempInput, "AT01");
        AddBlock(f.prog, BlockType::AnalogOutput, "AQ01");
        AddBlock(f.prog, BlockType::AnalogValue, "V01");
        CItemBase* dr = AddBlock(f.prog, BlockType::DataRegister, "B090");
        static_cast<CDR*>(dr)->m_nDrNo = 1;
        static_cast<CDR*>(dr)->m_nPreset = -42;
        f.prog.m_ioState.I[0] = 1;
        f.prog.m_ioState.Q[1] = 1;
        f.prog.m_ioState.X[2] = 1;
        f.prog.m_sysSettings[5] = 3;
    }

    void StatusAndMenuScreens(const std::string& tag) {
        for (int page = 0; page <= 9; ++page) {
            f.panel.m_nPanelPage = page;
            f.panel.ShowStatusScreen();
            sweep.Scan(f.panel, tag + " status page " + std::to_string(page));
        }
        f.panel.ShowClockPage();
        sweep.Scan(f.panel, tag + " clock page");
        f.panel.ShowSummerTimePage();
        sweep.Scan(f.panel, tag + " summer-time page");
        for (int page = 1; page <= 3; ++page) {
            f.panel.m_nSetupPage = page;
            f.panel.ShowSetupPage();
            sweep.Scan(f.panel, tag + " set-up page " + std::to_string(page));
        }
        for (int page = 0; page < 4; ++page) {
            f.panel.m_bAnalogPage2 = page == 1, f.panel.m_bAnalogPage3 = page == 2, f.panel.m_bAnalogPage4 = page == 3;
            f.panel.ShowAnalogGainPage();
            sweep.Scan(f.panel, tag + " analog page " + std::to_string(page + 1));
        }
        f.panel.m_bAnalogPage2 = f.panel.m_bAnalogPage3 = f.panel.m_bAnalogPage4 = 0;
        f.panel.ShowDataRegisterList();
        sweep.Scan(f.panel, tag + " data-register list");
        f.panel.ShowMainMenu();
        sweep.Scan(f.panel, tag + " main menu");
        f.panel.ShowRunStopPage();
        sweep.Scan(f.panel, tag + " run/stop page");
        f.panel.ShowClearProgramPage();
        sweep.Scan(f.panel, tag + " clear-program page");
        for (int password : {0, 0x1234}) {
            f.prog.m_nPassword = password;
            f.panel.ShowPasswordPage();
            sweep.Scan(f.panel, tag + " password page");
        }
        f.prog.m_nPassword = 0;
        for (int language = 1; language <= 10; ++language) {
            f.prog.m_nPanelLanguage = language;
            f.panel.ShowLanguagePage();
            sweep.Scan(f.panel, tag + " language page " + std::to_string(language));
        }
        f.prog.m_nPanelLanguage = 1;
    }
};

} // namespace

TEST_F(PanelGlyphs, StatusMenusAndSettingsPagesDrawEveryGlyph) {
    AddOperands();
    StatusAndMenuScreens("Key Pad");
    f.prog.m_sysSettings[6] = 1; // the arrow keys as inputs: the on and off marks
    f.prog.m_ioState.Z[0] = 1;
    f.modes.bSimulation = true;
    f.panel.m_bPanelLive = 1;
    StatusAndMenuScreens("live");
    f.modes.bLinked = true;
    f.modes.strModuleVersion = "3.8";
    f.panel.ShowClockPage();
    sweep.Scan(f.panel, "linked clock page");
    f.panel.ShowStatusScreen();
    sweep.Scan(f.panel, "linked status page");
    EXPECT_TRUE(sweep.Clean()) << sweep.Report();
    EXPECT_GE(sweep.Screens(), 60);
}

TEST_F(PanelGlyphs, ParameterPagesDrawEveryGlyph) {
    int n = 0;
    for (bool live : {false, true}) {
        f.modes.bSimulation = live;
        for (const KindModes& k : ProgramKinds()) {
            for (int mode : k.modes) {
                const std::string symbol = "B" + std::to_string(100 + n++);
                CItemBase* p = MakeBlock(f.prog, k.type, symbol.c_str(), mode);
                for (int pageMark : {296, 297}) {
                    f.panel.m_lcd.Put(63, pageMark); // the page of the two-page screens
                    f.panel.ShowBlockParamScreen(p, -1, -1);
                    sweep.Scan(f.panel, std::string(live ? "live " : "") + "parameter page of " + KindName(k, mode) +
                                            (pageMark == 297 ? ", second page" : ""));
                }
            }
        }
    }
    // The choice fields shown while they are edited: the time bases, the HMI mode, the PWM step, the shift kind.
    CItemBase* t = MakeBlock(f.prog, BlockType::Timer, "B200", 6);
    for (int base = 0; base < 4; ++base) {
        f.panel.ShowBlockParamScreen(t, 41, base);
        sweep.Scan(f.panel, "timer base " + std::to_string(base));
        f.panel.ShowBlockParamScreen(t, 57, base);
        sweep.Scan(f.panel, "timer second base " + std::to_string(base));
    }
    EXPECT_TRUE(sweep.Clean()) << sweep.Report();
}

TEST_F(PanelGlyphs, ProgramEditingScreensDrawEveryGlyph) {
    CItemBase* parent = AddBlock(f.prog, BlockType::Output, "Q01");
    f.panel.m_panelBlockStack.push_back(parent);
    int n = 0;
    for (const KindModes& k : ProgramKinds()) {
        for (int mode : k.modes) {
            const std::string symbol = "B" + std::to_string(300 + n++);
            CItemBase* p = MakeBlock(f.prog, k.type, k.type <= BlockType::DataLink ? k.symbol : symbol.c_str(), mode);
            f.panel.ShowProgramBlock(p);
            sweep.Scan(f.panel, "program editing of " + KindName(k, mode));
        }
    }
    // The pictures of the timing blocks are among the glyphs checked.
    for (int picture : {265, 266, 268, 342, 408, 486, 494, 495, 496, 497, 512, 805})
        EXPECT_TRUE(sweep.Seen().count(picture)) << "no screen showed glyph " << picture;
    EXPECT_TRUE(sweep.Clean()) << sweep.Report();
}

// Every byte an HMI screen can hold, in both glyph maps of the firmware versions and both character sets: the
// codes that are characters have their bitmap, except the other languages' letters left undrawn on purpose.
TEST_F(PanelGlyphs, HmiScreensOfEveryCharacterCode) {
    std::vector<unsigned char> codes;
    for (int c = 0x10; c <= 0xFD; ++c)
        if (c < 0xF0 || c > 0xF3) // the field and message markers
            codes.push_back(static_cast<unsigned char>(c));
    struct Variant {
        const char* name;
        bool linked;
        float firmware;
        int charset;
    };
    const Variant variants[] = {{"older firmware", false, 3.0f, 0},
                                {"newer firmware", true, 3.2f, 0},
                                {"newer firmware, second character set", true, 3.2f, 1}};
    for (const Variant& v : variants) {
        f.modes.bLinked = v.linked;
        f.modes.fFirmwareVersion = v.firmware;
        f.prog.m_nPanelCharset = v.charset;
        f.panel.BuildGlyphMap();
        for (size_t start = 0; start < codes.size(); start += 64) {
            std::vector<unsigned char> bytes(codes.begin() + static_cast<long>(start),
                                             codes.begin() + static_cast<long>(std::min(codes.size(), start + 64)));
            // A row never starts with a marker-like byte: each row's first cell is a plain letter.
            for (size_t r = 0; r < bytes.size(); r += 16)
                if (bytes[r] >= 0xF0)
                    bytes[r] = 'A';
            SetHmiBytes(f.prog, bytes);
            f.panel.ShowHmiScreen(1);
            sweep.Scan(f.panel, std::string("HMI codes from ") + std::to_string(codes[start]) + ", " + v.name);
        }
    }
    // A message row (0xF3) shows its bytes as glyph b + 247 offline and the message word live: the text
    // characters 16-122, where that rule and the glyph map agree.
    for (int from = 16; from <= 122; from += 15) {
        std::vector<unsigned char> row{0xF3};
        for (int c = from; c < from + 15; ++c)
            row.push_back(static_cast<unsigned char>(std::min(c, 122)));
        SetHmiBytes(f.prog, row);
        for (bool live : {false, true}) {
            f.modes.bSimulation = live;
            f.panel.m_bPanelLive = live;
            f.panel.ShowHmiScreen(1);
            sweep.Scan(f.panel, "HMI message row from " + std::to_string(from) + (live ? ", live" : ""));
        }
    }
    f.modes.bSimulation = false;
    f.panel.m_bPanelLive = 0;
    // Fields with their marks: a timer's line, a counter of mode 7 with its two value lines, a data register.
    f.modes.bLinked = false;
    f.panel.BuildGlyphMap();
    MakeBlock(f.prog, BlockType::Timer, "B001", 0);
    MakeBlock(f.prog, BlockType::Counter, "B002", 7);
    CItemBase* dr = AddBlock(f.prog, BlockType::DataRegister, "B003");
    static_cast<CDR*>(dr)->m_nDrNo = 1;
    SetHmiBytes(f.prog, {0xF0, 'T', '0', '1', ' ', '1', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                         0xF0, 'C', '0', '1', ' ', '2', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                         0xF0, 'C', '0', '1', ' ', '3', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                         'D', ':', 0xF2, 'D', '0', '1', ' ', 0xF2, 'A', '0', '1', ' '});
    for (bool live : {false, true}) {
        f.modes.bSimulation = live;
        f.panel.ShowHmiScreen(1);
        sweep.Scan(f.panel, live ? "HMI fields, live" : "HMI fields");
    }
    EXPECT_TRUE(sweep.Seen().count(496) && sweep.Seen().count(497)) << "the counter's value marks";
    EXPECT_TRUE(sweep.Clean()) << sweep.Report();
}

namespace {

// Cells painted by the real painter at the LCD's pitch (8 x 21, each glyph 8 x 18) into a sheet of screens.
struct LcdSheet {
    static constexpr int kCols = 4, kScreenW = 16 * 8 + 12, kScreenH = 4 * 21 + 12;
    CDC dc;
    CBitmap bitmap;
    CBitmap* pOld = nullptr;
    int w, h;
    explicit LcdSheet(int screens) : w(kCols * kScreenW), h(((screens + kCols - 1) / kCols) * kScreenH) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, w, h);
        pOld = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w, h, RGB(128, 128, 128));
    }
    ~LcdSheet() { dc.SelectObject(pOld); }
    // The corner of a screen's first cell.
    static CPoint Corner(int index) { return {(index % kCols) * kScreenW + 6, (index / kCols) * kScreenH + 6}; }
    void Paint(const CPanelEmulator& panel, int index) {
        const CPoint o = Corner(index);
        std::vector<RECT> rects;
        for (int i = 0; i < 64; ++i) {
            const int x = o.x + (i % 16) * 8, y = o.y + (i / 16) * 21;
            rects.push_back(RECT{x, y, x + 8, y + 18});
        }
        dc.FillSolidRect(o.x - 2, o.y - 2, 16 * 8 + 4, 4 * 21 + 1, RGB(0, 255, 0));
        panel::PaintLcdCells(&dc, panel.m_lcd.Data(), kPanelCells, 0, rects, panel::LcdWordTables{});
    }
    COLORREF Pixel(int index, int cell, int x, int y) {
        const CPoint o = Corner(index);
        return dc.GetPixel(o.x + (cell % 16) * 8 + x, o.y + (cell / 16) * 21 + y);
    }
};

} // namespace

// The program-editing screens of the timer in each mode, the counter, the clock switch and the comparator,
// painted with the FBD library's bitmaps (artefact fbd-panel-mode-pictures.png, twice enlarged); the pieces of
// the timer's picture join into one line where the diagram says the level goes on.
TEST_F(PanelGlyphs, ModePicturesPaintedThroughTheLibrary) {
    HINSTANCE module = ::LoadLibrary(QUARN_BIN_DIR "/VEVuvu.dll");
    ASSERT_NE(module, nullptr) << "the FBD library is built with the program";
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(module);

    struct Shot {
        BlockType type;
        int mode;
    };
    std::vector<Shot> shots;
    for (int m = 0; m <= 7; ++m)
        shots.push_back({BlockType::Timer, m});
    for (int m : {0, 1, 5, 6, 8})
        shots.push_back({BlockType::Counter, m});
    for (int m : {0, 1, 3, 4})
        shots.push_back({BlockType::Rtc, m});
    for (int m : {0, 2, 5, 7})
        shots.push_back({BlockType::Comparator, m});
    shots.push_back({BlockType::AndEdge, 0});
    shots.push_back({BlockType::NandEdge, 0});
    LcdSheet sheet(static_cast<int>(shots.size()) + 1);
    CItemBase* parent = AddBlock(f.prog, BlockType::Output, "Q01");
    f.panel.m_panelBlockStack.push_back(parent);
    int n = 0;
    for (const Shot& s : shots) {
        const std::string symbol = "B" + std::to_string(100 + n);
        CItemBase* p = MakeBlock(f.prog, s.type, symbol.c_str(), s.mode);
        f.panel.ShowProgramBlock(p);
        sheet.Paint(f.panel, n++);
    }
    // The mode-6 timer's parameter page with its two preset pictures.
    f.panel.ShowBlockParamScreen(MakeBlock(f.prog, BlockType::Timer, "B199", 6), -1, -1);
    sheet.Paint(f.panel, n);

    const COLORREF ink = RGB(0, 0, 0), back = RGB(0, 255, 0);
    // Timer mode 0, the trigger's pulse on line 1: low left of the rise in cell 22, high over cell 23, low
    // again right of the fall in cell 24 and along cell 25; the rise and fall are vertical edges.
    EXPECT_EQ(sheet.Pixel(0, 22, 0, 14), ink) << "low before the rise";
    EXPECT_EQ(sheet.Pixel(0, 22, 4, 8), ink) << "the rising edge";
    EXPECT_EQ(sheet.Pixel(0, 22, 7, 2), ink) << "high after the rise";
    EXPECT_EQ(sheet.Pixel(0, 23, 0, 2), ink);
    EXPECT_EQ(sheet.Pixel(0, 23, 7, 2), ink) << "the high line goes on";
    EXPECT_EQ(sheet.Pixel(0, 23, 3, 14), back) << "nothing low while high";
    EXPECT_EQ(sheet.Pixel(0, 24, 4, 8), ink) << "the falling edge";
    EXPECT_EQ(sheet.Pixel(0, 25, 0, 14), ink) << "low to the end";
    // The output on line 2: low, the delay, then high from the edge of cell 40 until the trigger falls.
    EXPECT_EQ(sheet.Pixel(0, 38, 0, 14), ink);
    EXPECT_EQ(sheet.Pixel(0, 39, 3, 14), ink) << "low during the delay";
    EXPECT_EQ(sheet.Pixel(0, 40, 0, 8), ink) << "the delayed rise at the cell's edge";
    EXPECT_EQ(sheet.Pixel(0, 40, 2, 2), ink) << "high";
    EXPECT_EQ(sheet.Pixel(0, 40, 4, 8), ink) << "falls with the trigger";
    EXPECT_EQ(sheet.Pixel(0, 40, 6, 14), ink) << "low after";
    // Every cell of the picture holds dots (no piece draws as the blank).
    for (int cell : {22, 23, 24, 25, 38, 39, 40, 41}) {
        bool any = false;
        for (int y = 0; y < 18 && !any; ++y)
            for (int x = 0; x < 8 && !any; ++x)
                any = sheet.Pixel(0, cell, x, y) == ink;
        EXPECT_TRUE(any) << "cell " << cell << " of the timer's picture is empty";
    }
    // The other modes: an edge in one line sits under the edge that causes it. Mode 1 (sheet 1): the output
    // falls in cell 56 where the reset rises in cell 40; mode 2: the output stays high in cell 55 where the
    // enable falls in cell 23; mode 5: the flashing output falls in cell 57 where the reset rises in cell 41;
    // mode 6: the first preset ends at the edge of cell 40, which falls there and stays low with its mark.
    EXPECT_EQ(sheet.Pixel(1, 40, 4, 8), ink) << "mode 1: the reset rises";
    EXPECT_EQ(sheet.Pixel(1, 56, 4, 8), ink) << "mode 1: the output falls with it";
    EXPECT_EQ(sheet.Pixel(1, 24, 4, 8), back) << "mode 1: the enable stays on";
    EXPECT_EQ(sheet.Pixel(2, 23, 4, 8), ink) << "mode 2: the enable falls";
    EXPECT_EQ(sheet.Pixel(2, 55, 4, 2), ink) << "mode 2: the output stays on";
    EXPECT_EQ(sheet.Pixel(2, 55, 4, 8), back);
    EXPECT_EQ(sheet.Pixel(3, 55, 4, 8), ink) << "mode 3: the output rises as the enable falls";
    EXPECT_EQ(sheet.Pixel(5, 41, 4, 8), ink) << "mode 5: the reset rises";
    EXPECT_EQ(sheet.Pixel(5, 57, 4, 8), ink) << "mode 5: the flashing ends";
    EXPECT_EQ(sheet.Pixel(6, 39, 7, 2), ink) << "mode 6: on for the first preset";
    EXPECT_EQ(sheet.Pixel(6, 40, 0, 8), ink) << "mode 6: off at the cell's edge";
    EXPECT_EQ(sheet.Pixel(6, 40, 3, 14), ink) << "mode 6: low for the second preset";
    EXPECT_EQ(sheet.Pixel(6, 40, 3, 2), back);
    EXPECT_EQ(sheet.Pixel(6, 41, 0, 8), ink) << "mode 6: on again at the cell's edge";
    for (int mode = 1; mode <= 6; ++mode) {
        std::vector<int> cells{22, 23, 24, 25, 38, 39, 40, 41};
        if (mode == 1 || mode == 2 || mode == 3 || mode == 5)
            cells.insert(cells.end(), {54, 55, 56, 57});
        for (int cell : cells) {
            bool any = false;
            for (int y = 0; y < 18 && !any; ++y)
                for (int x = 0; x < 8 && !any; ++x)
                    any = sheet.Pixel(mode, cell, x, y) == ink;
            EXPECT_TRUE(any) << "cell " << cell << " of the timer's picture in mode " << mode << " is empty";
        }
    }

    const std::string dir = QUARN_ARTEFACT_DIR;
    std::filesystem::create_directories(dir);
    CDC big;
    big.CreateCompatibleDC(nullptr);
    CBitmap bigBitmap;
    bigBitmap.CreateCompatibleBitmap(&big, sheet.w * 2, sheet.h * 2);
    CBitmap* pOld = big.SelectObject(&bigBitmap);
    big.StretchBlt(0, 0, sheet.w * 2, sheet.h * 2, &sheet.dc, 0, 0, sheet.w, sheet.h, SRCCOPY);
    big.SelectObject(pOld);
    auto surface = platform::GetBitmapSurface(static_cast<HBITMAP>(bigBitmap.m_hObject));
    ASSERT_TRUE(surface);
    EXPECT_TRUE(surface->SavePng(dir + "/fbd-panel-mode-pictures.png"));

    AfxSetResourceHandle(previous);
}
