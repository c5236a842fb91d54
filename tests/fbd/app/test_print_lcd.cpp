// The printed LCD pages: the slots, labels, cell positions and grid of a page, the two drawings of a cell
// (the preview's pictures and the paper's characters and dot figures), and the real view's pages laid out by
// its panel.
#include "AppTestSupport.h"
#include "ShellTestSupport.h"

#include "fbd/blocks/BlockFactory.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/blocks/SimpleBlocks.h"
#include "fbd/dialogs/PrintLcd.h"
#include "fbd/view/editor/EditorIds.h"

#include "common/panel/LcdModel.h"
#include "common/panel/PanelTables.h"

#include "platform/testing/RecordingDC.h"

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fbd::test {
namespace {

using platform::DcCall;
using platform::RecordingDC;

// Screens by HMI block number, all blanks unless set; records which blocks the page asked for.
struct Screens {
    std::map<int, std::vector<int>> byBlock;
    std::vector<int> asked;
    std::vector<int> scratch = std::vector<int>(64, panel::kGlyphBlank);
    void Put(int nBlock, int cell, std::initializer_list<int> glyphs) {
        auto& s = byBlock[nBlock];
        if (s.empty())
            s.assign(64, panel::kGlyphBlank);
        for (int g : glyphs)
            s[(size_t)cell++] = g;
    }
    void PutText(int nBlock, int cell, const char* text) {
        for (; *text; ++text)
            Put(nBlock, cell++, {panel::GlyphFromChar(*text)});
    }
    LcdScreenSource Source() {
        return [this](int n) -> const int* {
            asked.push_back(n);
            auto it = byBlock.find(n);
            scratch = it == byBlock.end() ? std::vector<int>(64, panel::kGlyphBlank) : it->second;
            return scratch.data();
        };
    }
};

// An A4 page of 2880 x 2010 device units: ux = uy = 10; margins 50 across, 20 down; slot width
// (2880 - 100) / 4 = 695.
const CRect kPageRect(0, 0, 2880, 2010);

void PrintPage(CDC* pDC, int bNotPrinting, int nLcdPage, bool bTyp2, Screens& screens, float scale = 1.0f,
               const panel::LcdWordTables& words = {}) {
    CLcdPagePrinter printer(pDC, bNotPrinting, words);
    printer.PrintLcdScreens(nLcdPage, 50, 50, 20, 20, kPageRect, scale, 0, bTyp2, screens.Source());
}

std::vector<std::string> LabelTexts(const RecordingDC& dc) {
    std::vector<std::string> out;
    for (const DcCall& c : dc.Calls("TextOut"))
        out.push_back(c.args[2]);
    return out;
}

class PrintLcdPage : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(UseFbdResources()); }
};

TEST_F(PrintLcdPage, SlotsLabelsAndBlocksByPageAndCapacityFile) {
    const struct {
        int page;
        bool typ2;
        const char* first;
        const char* last;
        int count;
        int firstBlock, lastBlock;
    } rows[] = {
        {1, false, "\"H01\"", "\"H10\"", 16, 1, 16},
        {2, false, "\"H11\"", "\"H1F\"", 15, 17, 31},
        {1, true, "\"H01\"", "\"H0F\"", 15, 1, 15},
    };
    for (const auto& r : rows) {
        Screens screens;
        RecordingDC dc(2880, 2010);
        PrintPage(&dc, 0, r.page, r.typ2, screens);
        const std::vector<std::string> labels = LabelTexts(dc); // all screens blank: labels only
        ASSERT_EQ((int)labels.size(), r.count) << r.page << r.typ2;
        EXPECT_EQ(labels.front(), r.first);
        EXPECT_EQ(labels.back(), r.last);
        ASSERT_EQ((int)screens.asked.size(), r.count);
        EXPECT_EQ(screens.asked.front(), r.firstBlock);
        EXPECT_EQ(screens.asked.back(), r.lastBlock);
        // A blank screen draws no cell.
        EXPECT_EQ(dc.Count("StretchBlt") + dc.Count("FillRect"), 0);
    }
}

TEST_F(PrintLcdPage, CellsAndLabelsSitAtTheirUnitsAndTheGridDividesTheSlots) {
    Screens screens;
    screens.PutText(1, 0, "AB");
    screens.PutText(7, 17, "5"); // second line, second column of slot row 1, column 2
    RecordingDC dc(2880, 2010);
    PrintPage(&dc, 0, 1, false, screens);
    const std::string calls = dc.Dump();
    // Label: slot x + 6 units, 3 units below the slot's top (+ bottom margin).
    EXPECT_NE(calls.find("TextOut(110, 50, \"H01\")"), std::string::npos) << calls;
    EXPECT_NE(calls.find("TextOut(1500, 450, \"H07\")"), std::string::npos);
    // Cell c: ((c % 16) x 4 + 6) units right of the slot, ((c / 16) x 7 + 10) units below its top.
    EXPECT_NE(calls.find("TextOut(110, 120, \"A\")"), std::string::npos);
    EXPECT_NE(calls.find("TextOut(150, 120, \"B\")"), std::string::npos);
    EXPECT_NE(calls.find("TextOut(1540, 590, \"5\")"), std::string::npos);
    // Four horizontal lines 40 units apart, three vertical ones between the slots.
    for (int y : {420, 820, 1220, 1620}) {
        EXPECT_NE(calls.find("MoveTo(50, " + std::to_string(y) + ")"), std::string::npos) << y;
        EXPECT_NE(calls.find("LineTo(2830, " + std::to_string(y) + ")"), std::string::npos) << y;
    }
    for (int x : {745, 1440, 2135}) {
        EXPECT_NE(calls.find("MoveTo(" + std::to_string(x) + ", 20)"), std::string::npos) << x;
        EXPECT_NE(calls.find("LineTo(" + std::to_string(x) + ", 1620)"), std::string::npos) << x;
    }
    // The characters are written in the bold LCD print font, 18 x 10 at scale 1.
    for (const DcCall& c : dc.Calls("TextOut"))
        if (c.args[2] == "\"A\"") {
            EXPECT_EQ(c.attributes.fontHeight, -18);
            EXPECT_EQ(c.attributes.fontWeight, 900);
            EXPECT_EQ(c.attributes.bkMode, TRANSPARENT);
        }
}

TEST_F(PrintLcdPage, PaperCharactersFollowTheLcdCharacterSet) {
    const struct {
        int glyph;
        char printed; // 0: no character (a figure or nothing)
    } rows[] = {
        {panel::kGlyphBlank, 0},     {panel::GlyphFromChar('A'), 'A'}, {panel::GlyphFromChar('z'), 'z'},
        {panel::kGlyphDigit0 + 7, '7'}, {panel::kGlyphColon, ':'},     {panel::kGlyphMinus, '-'},
        {'!' + 247, '!'},            {'?' + 247, '?'},                 {panel::kGlyphLabelSep, '='},
        {panel::kGlyphMenuMark, '>'}, {panel::kGlyphPlaceholder, 0},   {panel::kGlyphMasked, 0},
        {panel::kGlyphSetMark, 0},   {914, 0},                         {3020, 0},
        {123 + 247, 0},              {263, 0},
        // The relay's up-arrow sign (code 94) is drawn from its picture, as the accented letters are.
        {341, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(LcdPrintChar(r.glyph), r.printed) << r.glyph;

    // On the page the up-arrow sign is a figure in its cell, not the font's caret.
    Screens screens;
    screens.Put(1, 0, {341});
    RecordingDC paper(2880, 2010);
    PrintPage(&paper, 0, 1, false, screens);
    EXPECT_EQ(paper.Dump().find("\"^\""), std::string::npos) << paper.Dump();
    EXPECT_GT(paper.Count("FillRect"), 0);
}

// The glyphs without a character: on paper the dark dots of their picture as black rectangles, in the
// preview the picture itself; both at the cell's corner. An id without a picture draws nothing on either.
TEST_F(PrintLcdPage, PreviewAndPaperPlaceEveryCellAtTheSamePoint) {
    panel::GlyphDots dots;
    ASSERT_FALSE(panel::LoadGlyphDots(1600, dots)) << "1600 (an id no character uses) has no picture";
    ASSERT_TRUE(panel::LoadGlyphDots(panel::kGlyphPlaceholder, dots));
    Screens screens;
    screens.Put(1, 0, {panel::GlyphFromChar('P'), panel::kGlyphPlaceholder, 914, panel::kGlyphSetMark,
                       panel::kGlyphBlank, panel::kGlyphDegree, 1600});
    RecordingDC paper(2880, 2010), preview(2880, 2010);
    PrintPage(&paper, 0, 1, false, screens, 2.0f);
    PrintPage(&preview, 1, 1, false, screens, 2.0f);

    // The preview: one picture for each drawn cell, stretched to 8 x 18 x scale and combined by AND.
    std::set<std::pair<int, int>> previewAt;
    for (const DcCall& c : preview.Calls("StretchBlt")) {
        EXPECT_EQ(c.args[2], "16");
        EXPECT_EQ(c.args[3], "36");
        EXPECT_EQ(std::stoul(c.args[9]), (unsigned long)SRCAND);
        previewAt.insert({std::stoi(c.args[0]), std::stoi(c.args[1])});
    }
    // Cells 0, 1, 2, 3 and 5 of slot H01: x = (c x 4 + 6) x 10 + 50, y = 120.
    const std::set<std::pair<int, int>> cells = {{110, 120}, {150, 120}, {190, 120}, {230, 120}, {310, 120}};
    EXPECT_EQ(previewAt, cells);
    EXPECT_EQ(preview.Count("TextOut"), 16); // the labels only

    // The paper: the character as text, the others as dot figures starting inside their cell.
    std::set<std::pair<int, int>> paperAt;
    for (const DcCall& c : paper.Calls("TextOut"))
        if (c.args[2].size() == 3) // "P", not a label
            paperAt.insert({std::stoi(c.args[0]), std::stoi(c.args[1])});
    EXPECT_EQ(paperAt, (std::set<std::pair<int, int>>{{110, 120}}));
    std::map<int, std::pair<int, int>> figureCorner; // by cell x: the least x and y of its rectangles
    for (const DcCall& c : paper.Calls("FillRect")) {
        int l, t, r, b;
        ASSERT_EQ(std::sscanf(c.args[0].c_str(), "(%d,%d,%d,%d)", &l, &t, &r, &b), 4) << c.args[0];
        const int cellX = 110 + (l - 110) / 40 * 40;
        auto [it, fresh] = figureCorner.try_emplace(cellX, l, t);
        it->second.first = std::min(it->second.first, l);
        it->second.second = std::min(it->second.second, t);
        EXPECT_LT(r - cellX, 8 * 2 + 1);
        EXPECT_LE(b, 120 + 18 * 2);
    }
    ASSERT_EQ(figureCorner.size(), 4u); // 282, 914, 482, 3020; glyph 1600 has no picture
    // The inverted digit is a dark box: its figure fills the cell's corner.
    EXPECT_EQ(figureCorner[190], std::make_pair(190, 120));
    for (const auto& [x, corner] : figureCorner) {
        EXPECT_TRUE(cells.count({x, 120})) << x;
        EXPECT_GE(corner.second, 120);
    }
}

TEST_F(PrintLcdPage, AUserCharacterTakesTwoCellsAndIsDrawnOnce) {
    static BYTE user[60][32] = {};
    user[2][0] = 0x80; // one dot at the pattern's top left
    panel::LcdWordTables words;
    words.pUser = user;
    words.nUser = 60;
    Screens screens;
    screens.Put(1, 0, {panel::kGlyphUser16, 2, panel::GlyphFromChar('X')});
    screens.Put(2, 0, {panel::kGlyphUser16, 99});     // an index outside the table: nothing
    screens.Put(3, 63, {panel::kGlyphUser16});        // a pair cut by the screen's end: nothing
    for (int bNotPrinting : {0, 1}) {
        RecordingDC dc(2880, 2010);
        PrintPage(&dc, bNotPrinting, 1, false, screens, 1.5f, words);
        std::vector<DcCall> squares = dc.CallsWhere([](const DcCall& c) {
            return c.name == "StretchBlt" && c.args[2] == "30";
        });
        ASSERT_EQ(squares.size(), 1u) << bNotPrinting;
        EXPECT_EQ(squares[0].args[0], "110");
        EXPECT_EQ(squares[0].args[3], "30");
        EXPECT_EQ(std::stoul(squares[0].args[9]), (unsigned long)SRCCOPY);
        // The index cell is not drawn as a glyph of its own; the next cell is.
        if (bNotPrinting == 0) {
            EXPECT_EQ(dc.Count("FillRect"), 0);
            EXPECT_EQ(LabelTexts(dc).size(), 17u); // 16 labels and the X
        }
    }
}

// ---- the real view: the panel lays out each HMI block's screen

class PrintLcdView : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject(3), nullptr);
        pView = ActiveView();
        ASSERT_NE(pView, nullptr);
    }
    CHMI& AddHmi(const char* symbol, std::initializer_list<const char*> lines) {
        auto* p = static_cast<CHMI*>(CreateBlock(Code(BlockType::Hmi)));
        p->m_strSymbol = symbol;
        std::memset(p->m_screen, ' ', sizeof p->m_screen);
        int row = 0;
        for (const char* line : lines) {
            std::memcpy(p->m_screen + row * 16, line, std::strlen(line));
            ++row;
        }
        pView->m_program.m_blockList.Add(p);
        return *p;
    }
    // The characters of a slot's screen as the paper has them, line by line (cells without a character as
    // blanks).
    static std::vector<std::string> SlotLines(const RecordingDC& dc, int slotX, int screenY) {
        std::vector<std::string> lines(4, std::string(16, ' '));
        for (const DcCall& c : dc.Calls("TextOut")) {
            const int x = std::stoi(c.args[0]), y = std::stoi(c.args[1]);
            const int col = (x - slotX - 60) / 40, row = (y - screenY) / 70;
            if (c.args[2].size() != 3 || x < slotX + 60 || y < screenY || col > 15 || row > 3)
                continue;
            lines[(size_t)row][(size_t)col] = c.args[2][1];
        }
        return lines;
    }
    CLorvoPCView* pView = nullptr;
};

TEST_F(PrintLcdView, ThePrintedPagesHoldTheScreensTextsAndThePanelKeepsItsOwn) {
    AddHmi("H01", {"PUMP 1", "", "LEVEL OK"});
    AddHmi("H12", {"", "ALARM  2"});
    CPanelEmulator& panel = pView->m_panel;
    panel.BuildGlyphMap();
    panel.m_lcd.PutText(0, "OWN");
    pView->m_printJob.m_bNotPrinting = 0; // for paper

    RecordingDC page1(2880, 2010);
    pView->PrintLcdScreens(&page1, 1, 50, 50, 20, 20, kPageRect, 1.0f);
    const std::vector<std::string> h01 = SlotLines(page1, 50, 120);
    EXPECT_EQ(h01[0], "PUMP 1          ");
    EXPECT_EQ(h01[1], std::string(16, ' '));
    EXPECT_EQ(h01[2], "LEVEL OK        ");

    RecordingDC page2(2880, 2010);
    pView->PrintLcdScreens(&page2, 2, 50, 50, 20, 20, kPageRect, 1.0f);
    // H12 is block 18: the second slot of page 2's first row.
    EXPECT_EQ(SlotLines(page2, 745, 120)[1], "ALARM  2        ");
    EXPECT_NE(page2.Dump().find("TextOut(805, 50, \"H12\")"), std::string::npos);

    // The panel's screen is its own again.
    EXPECT_EQ(panel.WindowText()[0].substr(0, 3), "OWN");
    pView->m_printJob.m_bNotPrinting = 1;
}

// The printed screens are laid out by the panel in the project's panel language. German is chosen on the
// panel's own language page (Key Pad, the main menu's language line, Down to German, OK); H01's line of the
// clock switch R01 then prints R01's ON and OFF weekdays as German's MI (Wednesday) and FR (Friday).
TEST_F(PrintLcdView, ThePrintedScreensFollowThePanelLanguage) {
    CPanelEmulator& relay = pView->m_panel;
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(relay.m_bKeyPad, 1);
    relay.PressKey(panel::kKeyBack);
    for (int i = 0; i < 11; ++i)
        relay.PressKey(panel::kKeyDown);
    relay.PressKey(panel::kKeyOk);
    relay.PressKey(panel::kKeyDown);
    relay.PressKey(panel::kKeyOk);
    ASSERT_EQ(pView->m_program.m_nPanelLanguage, 2);

    auto* r = static_cast<CRTC*>(CreateBlock(Code(BlockType::Rtc)));
    r->m_strSymbol = "B001";
    r->m_nRtcNo = 1;
    r->m_nMode = 0;
    r->m_nOnWeekday = 3, r->m_nOffWeekday = 5;
    pView->m_program.m_blockList.Add(r);
    AddHmi("H01", {"\xF0R01 1"});
    pView->m_printJob.m_bNotPrinting = 0; // for paper
    RecordingDC page(2880, 2010);
    pView->PrintLcdScreens(&page, 1, 50, 50, 20, 20, kPageRect, 1.0f);
    const std::string line0 = SlotLines(page, 50, 120)[0];
    EXPECT_EQ(line0.substr(1, 3), "R01");
    EXPECT_EQ(line0.substr(5, 2), "MI");
    EXPECT_EQ(line0.substr(8, 2), "FR");
    pView->m_printJob.m_bNotPrinting = 1;
}

} // namespace
} // namespace fbd::test
