// The timer's program-editing screen in each mode (its timing diagram: the enable on line 1, the reset beside
// its input on line 2 and the output below it in the modes with a reset, else the output on line 2), the glyph
// of HMI code 0xA0 shared by the panel and the HMI editor, the data-register list's window after Back from the
// main menu's pages, and the timer mode ring while one timer number is free.
#include "PanelTestSupport.h"

#include "fbd/program/OperandPool.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/view/hmi/HmiScreen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>

using namespace fbd;
using namespace fbd::paneltest;

namespace {

// The timer B001 under Q01 in each mode: line 1 the enable's wave; modes 1, 2, 3, 5 the reset input's row on
// line 2 with the reset's wave beside it and the output's wave on line 3; the other modes the output on line 2.
TEST(PanelModePictures, TimerScreenInEachMode) {
    const std::string top = "    {477}      {476}B001";
    const std::string outputRow = "    {371} ", resetRow = " Nop{407} ";
    struct Case {
        int mode;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {0, {top, " Nop{407} {266}{512}{486}{408} {371}    ", outputRow + "{342}{268}{805}{408} {374}Q01 ",
             " Par{372}      {474}    "}},
        {1, {top, " Nop{407} {266}{512}{512}{512} {371}    ", resetRow + "{408}{408}{266}{486} {374}Q01 ",
             " Par{372} {342}{268}{805}{408} {474}    "}},
        {2, {top, " Nop{407} {266}{486}{408}{408} {371}    ", resetRow + "{408}{408}{408}{408} {374}Q01 ",
             " Par{372} {266}{512}{269}{486} {474}    "}},
        {3, {top, " Nop{407} {266}{486}{408}{408} {371}    ", resetRow + "{408}{408}{408}{408} {374}Q01 ",
             " Par{372} {408}{266}{269}{486} {474}    "}},
        {4, {top, " Nop{407} {266}{512}{512}{486} {371}    ", outputRow + "{266}{486}{266}{486} {374}Q01 ",
             " Par{372}      {474}    "}},
        {5, {top, " Nop{407} {266}{486}{408}{408} {371}    ", resetRow + "{408}{408}{408}{266} {374}Q01 ",
             " Par{372} {266}{486}{266}{486} {474}    "}},
        {6, {top, " Nop{407} {266}{512}{512}{486} {371}    ", outputRow + "{266}{269}{806}{805} {374}Q01 ",
             " Par{372} 12   {474}    "}},
        {7, {top, " Nop{407} {266}{512}{486}{408} {371}    ", outputRow + "{266}{512}{486}{408} {374}Q01 ",
             "    {472} T    {474}    "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "timer mode " << c.mode);
        PanelFixture f;
        CItemBase* q = AddBlock(f.prog, BlockType::Output, "Q01");
        auto* t = static_cast<CTimer*>(AddBlock(f.prog, BlockType::Timer, "B001"));
        t->m_nMode = c.mode;
        f.panel.m_panelBlockStack.push_back(q);
        f.panel.ShowProgramBlock(t);
        ExpectWindow(f.panel, c.lines);
    }
}

// HMI code 0xA0 shows the same glyph on the panel as in the HMI editor's palette, 413, with either firmware's
// map and either character set; the codes around it keep their ranges; 413 has a bitmap.
TEST(PanelGlyphMap, CodeA0IsThePalettesGlyph) {
    struct Case {
        bool linked;
        float firmware;
        int charset;
        bool newer;
    };
    const Case cases[] = {{true, 3.099f, 0, false}, {true, 3.1f, 0, true}, {true, 3.1f, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "firmware " << c.firmware << " charset " << c.charset);
        PanelFixture f;
        f.modes.bLinked = c.linked;
        f.modes.fFirmwareVersion = c.firmware;
        f.prog.m_nPanelCharset = c.charset;
        f.panel.BuildGlyphMap();
        const CharPalette palette = BuildCharPalette(c.newer, c.charset);
        EXPECT_EQ(f.panel.m_glyphMap[0xA0], 413);
        EXPECT_EQ(palette.glyphs[palette.Find(0xA0)], 413);
        EXPECT_EQ(f.panel.m_glyphMap[159], 406);
        EXPECT_EQ(f.panel.m_glyphMap[161], c.newer ? 1413 : 414);
        EXPECT_EQ(f.panel.m_glyphMap[178], c.newer ? 1430 : 431);
        EXPECT_EQ(f.panel.m_glyphMap[179], c.newer ? (c.charset == 1 ? 1469 : 1431) : 432);
        EXPECT_EQ(f.panel.m_glyphMap[216], c.newer ? (c.charset == 1 ? 1506 : 1468) : 469);
        EXPECT_EQ(f.panel.m_glyphMap[217], 487);
        for (int code = 0xA0; code <= 0xD8; ++code)
            EXPECT_EQ(f.panel.m_glyphMap[code], palette.glyphs[palette.Find(static_cast<BYTE>(code))]) << code;
    }
    std::ifstream manifest(QUARN_BIN_DIR "/../generated/fbd-panel/bitmaps-fbd-panel.txt");
    std::set<int> ids;
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        int id = 0;
        if (line.empty() || line[0] == '#' || !(fields >> id))
            continue;
        ids.insert(id);
    }
    EXPECT_TRUE(ids.count(413)) << "code 0xA0's glyph is drawn";
    EXPECT_TRUE(ids.count(806)) << "the mode-6 timer's off-time piece is drawn";
}

// Back from the run/stop, clear-program, clock, password and last pages starts the data-register list at its
// first line again; Back from the list itself and from the other pages keeps its window (Key Pad mode and live).
TEST(PanelBack, DataRegisterWindowAfterBack) {
    struct Case {
        int menu;
        bool live;
        int top;
    };
    const Case cases[] = {
        {3, false, 0}, {5, false, 0}, {6, false, 0}, {7, false, 0}, {13, false, 0}, {6, true, 0}, {7, true, 0},
        {2, false, 10}, {4, false, 10}, {8, false, 10}, {9, false, 10}, {10, false, 10}, {11, false, 10},
        {12, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "menu " << c.menu << (c.live ? " live" : ""));
        PanelFixture f;
        if (c.live) {
            f.modes.bSimulation = true;
            f.panel.m_bPanelLive = 1;
        }
        f.panel.m_nPanelLevel = 2;
        f.panel.m_nPanelMenu = c.menu;
        f.panel.m_nPanelEditMode = 0;
        f.panel.m_nPanelCursor = 0;
        f.panel.m_nDrListTopLine = 10;
        f.panel.OnPanelBackKey();
        EXPECT_EQ(f.panel.m_nPanelLevel, 2);
        EXPECT_EQ(f.panel.m_nPanelMenu, 0);
        EXPECT_EQ(f.panel.m_nDrListTopLine, c.top);
    }
}

struct PoolHost : RecordingPanelHost {
    std::vector<int> freed;
    std::unique_ptr<COperandPool> pool;
    const COperandPool* GetPanelOperandPool() override { return pool.get(); }
    void FreePanelBlockNumber(const CItemBase*, int nNumber) override { freed.push_back(nNumber); }
};

// A timer B001 numbered 1 (and 2 in mode 6) in a pool of `timers` numbers, on the program-editing screen with
// the cursor on its type field.
struct RingFixture {
    CFbdProgram prog;
    PoolHost host;
    CPanelEmulator panel{prog, host};
    CTimer* t = nullptr;

    RingFixture(int mode, int timers) {
        OperandCounts counts{12, 4, 4, 4, 240, 8, 12, 12, 31, 2, 8, 63, 63, 2, 1, 31, 31, 31, 31, 4, 31, 31, 31, 31, 31, 1};
        counts[15] = timers; // the timers, in the pool's order of counts
        host.pool = std::make_unique<COperandPool>(counts);
        panel.BuildGlyphMap();
        panel.EnterKeyPad();
        t = static_cast<CTimer*>(AddBlock(prog, BlockType::Timer, "B001"));
        t->m_nMode = mode;
        t->m_nTimerNo = 1;
        host.pool->MarkNumber(OperandKind::Timer, 1);
        if (mode == 6) {
            t->m_nTimerNo2 = 2;
            host.pool->MarkNumber(OperandKind::Timer, 2);
        }
        panel.OpenProgramEditing();
        panel.m_pPanelBlock = t;
        panel.ShowProgramBlock(t);
        panel.m_nPanelCursor = 9;
        panel.m_nPanelCursorGlyph = panel.m_lcd.At(9);
    }
    int Mode() const {
        for (CItemBase* b : prog.m_blockList.m_blocks)
            if (b->m_strSymbol == "B001")
                return static_cast<CTimer*>(b)->m_nMode;
        return -1;
    }
};

// The timer mode ring leaves mode 6 out whenever exactly one timer number is free, also for a timer that is in
// mode 6 itself (its second number is counted as taken while its mode is stepped): stepped out of mode 6 it
// does not come back to it by the ring; Back returns to the block as it was.
TEST(PanelTimerModeRing, OneFreeNumberLeavesModeSixOut) {
    struct Case {
        int mode, timers;
        std::vector<int> keys; // after OK on the type field, before the OK that confirms
        int want;
    };
    const Case cases[] = {
        {6, 3, {panel::kKeyDown, panel::kKeyUp}, 0},                                 // 6 -> 5 -> 0
        {6, 3, {panel::kKeyUp, panel::kKeyDown}, 5},                                 // 6 -> 0 -> 5
        {6, 3, {panel::kKeyDown, panel::kKeyDown, panel::kKeyUp, panel::kKeyUp}, 0}, // 6 -> 5 -> 4 -> 5 -> 0
        {6, 2, {panel::kKeyDown, panel::kKeyUp}, 6}, // no number free: mode 6 is in the ring
        {5, 2, {panel::kKeyUp}, 0},                  // a timer of mode 5 with one number free: 5 gives 0
        {0, 2, {panel::kKeyDown}, 5},                // and 0 gives 5
        {5, 3, {panel::kKeyUp}, 6},                  // two free: mode 6 is in the ring
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " of " << c.timers << " timers");
        RingFixture f(c.mode, c.timers);
        f.panel.PressKey(panel::kKeyOk);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 2);
        for (int key : c.keys)
            f.panel.PressKey(key);
        f.panel.PressKey(panel::kKeyOk);
        EXPECT_EQ(f.Mode(), c.want);
        if (c.mode == 6 && c.want == 6) {
            EXPECT_TRUE(f.host.freed.empty()) << "the second number stays with the timer";
        }
    }
}

} // namespace
