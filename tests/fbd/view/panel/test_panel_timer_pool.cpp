// A timer's mode stepped on the program-editing screen: leaving mode 6 gives the second timer number back to
// the host's pool at the confirmation itself (not at some later recount); a timer stepped out of mode 6 and
// back keeps its second number and asks for no new one.
#include "PanelTestSupport.h"

#include "fbd/blocks/Blocks.h"

#include <gtest/gtest.h>

using namespace fbd;
using namespace fbd::paneltest;

namespace {

struct TimerPoolHost : RecordingPanelHost {
    std::vector<std::pair<CString, int>> freed;
    std::vector<CString> numbered;
    void FreePanelBlockNumber(const CItemBase* pBlock, int nNumber) override {
        freed.push_back({pBlock->m_strSymbol, nNumber});
    }
    void NumberPanelBlock(CItemBase* pBlock) override { numbered.push_back(pBlock->m_strSymbol); }
};

struct TimerFixture {
    CFbdProgram prog;
    TimerPoolHost host;
    CPanelEmulator panel{prog, host};
    CTimer* t = nullptr;

    TimerFixture() {
        panel.BuildGlyphMap();
        panel.EnterKeyPad();
        t = static_cast<CTimer*>(AddBlock(prog, BlockType::Timer, "B001"));
        t->m_nMode = 6;
        t->m_nTimerNo = 1;
        t->m_nTimerNo2 = 2;
        panel.OpenProgramEditing();
        panel.m_pPanelBlock = t;
        panel.ShowProgramBlock(t);
        panel.m_nPanelCursor = 9; // the type field
        panel.m_nPanelCursorGlyph = panel.m_lcd.At(9);
    }
    CTimer* ProgramTimer() {
        for (CItemBase* b : prog.m_blockList.m_blocks)
            if (b->m_strSymbol == "B001")
                return static_cast<CTimer*>(b);
        return nullptr;
    }
};

} // namespace

TEST(PanelTimerPool, ModeStepsAndTheSecondNumber) {
    struct Case {
        std::vector<int> keys; // after OK on the type field
        int mode;
        int second;
        bool freed;
    };
    const Case cases[] = {
        {{panel::kKeyDown, panel::kKeyOk}, 5, -1, true},
        {{panel::kKeyUp, panel::kKeyOk}, 0, -1, true},
        {{panel::kKeyDown, panel::kKeyUp, panel::kKeyOk}, 6, 2, false},
        {{panel::kKeyDown, panel::kKeyBack}, 6, 2, false},
    };
    for (const Case& c : cases) {
        TimerFixture f;
        f.panel.PressKey(panel::kKeyOk);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 2);
        for (int key : c.keys)
            f.panel.PressKey(key);
        CTimer* now = f.ProgramTimer();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->m_nMode, c.mode);
        EXPECT_EQ(now->m_nTimerNo, 1) << "the timer keeps its number";
        if (c.second > 0) {
            EXPECT_EQ(now->m_nTimerNo2, c.second);
        }
        if (c.freed) {
            ASSERT_EQ(f.host.freed.size(), 1u) << "mode " << c.mode;
            EXPECT_EQ(f.host.freed[0].first, "B001");
            EXPECT_EQ(f.host.freed[0].second, 2);
        } else {
            EXPECT_TRUE(f.host.freed.empty()) << "mode " << c.mode;
            EXPECT_TRUE(f.host.numbered.empty()) << "no new second number is asked for";
        }
    }
}
