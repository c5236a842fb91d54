// Timer numbers of the document's operand pool when a timer's mode is stepped on the relay's keys (program
// editing, the type field): a timer leaving mode 6 gives its second number back at once, so the next timer
// made takes it; a timer stepped out of mode 6 and back keeps its second number.
#include "SheetScript.h"

#include "fbd/program/OperandPool.h"
#include "fbd/app/shell/BlockPoolEdits.h"
#include "fbd/blocks/Blocks.h"

namespace fbd::test {
namespace {

class PanelTimerNumbersTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        if (HasFatalFailure())
            return;
        Command(ID_VIEW_KEYPAD);
        ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    }

    const COperandPool& Pool() { return *pView->m_editor.m_pDoc->m_pOperandPool; }

    // A timer in mode 6 made on the keys (numbers 1 and 2) between I01 and Q01 drawn on the sheet (the
    // sheet's operand pass keeps only connected blocks), shown with the cursor on its type field.
    CTimer* ModeSixTimer() {
        CPanelEmulator& panel = pView->m_panel;
        PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
        PlaceOnSheet(pView, 5, "Q01", CPoint(400, 40));
        panel.OpenProgramEditing();
        CItemBase* t = panel.FindOrCreateBlock(20, "");
        EXPECT_NE(t, nullptr);
        static_cast<CTimer*>(t)->m_nMode = 6;
        panel.AddBlockToProgram(t, 0);
        const CString symbol = t->m_strSymbol;
        LinkOnSheet(pView, "I01", symbol, "1");
        LinkOnSheet(pView, symbol, "Q01", "1");
        panel.m_pPanelBlock = t;
        panel.ShowProgramBlock(t);
        panel.m_nPanelCursor = 9;
        panel.m_nPanelCursorGlyph = panel.m_lcd.At(9);
        return static_cast<CTimer*>(t);
    }

    // The program's timer of that symbol (a mode step replaces the block).
    CTimer* ProgramTimer(const CString& symbol) {
        for (CItemBase* b : pView->m_program.m_blockList.m_blocks)
            if (b->m_strSymbol == symbol && b->m_nType == 20)
                return static_cast<CTimer*>(b);
        for (CItemBase* b : pView->m_program.m_blockList.m_blocks)
            ADD_FAILURE() << "block " << (const char*)b->m_strSymbol << " type " << b->m_nType;
        return nullptr;
    }

    int NextTimerNumber() {
        CPanelEmulator& panel = pView->m_panel;
        CItemBase* t = panel.FindOrCreateBlock(20, "");
        EXPECT_NE(t, nullptr);
        if (t == nullptr)
            return -1;
        panel.AddBlockToProgram(t, 0);
        return static_cast<CTimer*>(t)->m_nTimerNo;
    }
};

} // namespace

TEST_F(PanelTimerNumbersTest, LeavingModeSixFreesTheSecondNumber) {
    CPanelEmulator& panel = pView->m_panel;
    CTimer* t = ModeSixTimer();
    ASSERT_EQ(t->m_nTimerNo, 1);
    ASSERT_EQ(t->m_nTimerNo2, 2);
    const CString symbol = t->m_strSymbol;
    EXPECT_TRUE(IsNumberUsed(Pool(), OperandKind::Timer, 2));
    const int freeBefore = Pool().FreeCount(OperandKind::Timer);

    panel.PressKey(panel::kKeyOk); // the mode choice
    ASSERT_EQ(panel.m_nPanelEditMode, 2);
    panel.PressKey(panel::kKeyDown); // mode 5
    panel.PressKey(panel::kKeyOk);   // confirmed: the program's timer is replaced
    CTimer* now = ProgramTimer(symbol);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->m_nMode, 5);
    EXPECT_EQ(now->m_nTimerNo, 1) << "the timer keeps its number";
    EXPECT_FALSE(IsNumberUsed(Pool(), OperandKind::Timer, 2)) << "its second number is free at once";
    EXPECT_TRUE(IsNumberUsed(Pool(), OperandKind::Timer, 1));
    EXPECT_EQ(Pool().FreeCount(OperandKind::Timer), freeBefore + 1);
    EXPECT_EQ(NextTimerNumber(), 2) << "the next timer made takes the freed number";
    panel.EndProgramEditing();
}

TEST_F(PanelTimerNumbersTest, SteppingOutOfModeSixAndBackKeepsTheSecondNumber) {
    CPanelEmulator& panel = pView->m_panel;
    CTimer* t = ModeSixTimer();
    const CString symbol = t->m_strSymbol;
    const int freeBefore = Pool().FreeCount(OperandKind::Timer);
    panel.PressKey(panel::kKeyOk);
    panel.PressKey(panel::kKeyDown); // mode 5
    panel.PressKey(panel::kKeyUp);   // mode 6 again
    panel.PressKey(panel::kKeyOk);
    CTimer* now = ProgramTimer(symbol);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->m_nMode, 6);
    EXPECT_EQ(now->m_nTimerNo, 1);
    EXPECT_EQ(now->m_nTimerNo2, 2) << "no second number is taken anew";
    EXPECT_EQ(Pool().FreeCount(OperandKind::Timer), freeBefore);
    EXPECT_EQ(NextTimerNumber(), 3);
    panel.EndProgramEditing();
}

// Back from the mode choice changes nothing: the numbers stay taken.
TEST_F(PanelTimerNumbersTest, CancelledModeStepKeepsBothNumbers) {
    CPanelEmulator& panel = pView->m_panel;
    CTimer* t = ModeSixTimer();
    const CString symbol = t->m_strSymbol;
    panel.PressKey(panel::kKeyOk);
    panel.PressKey(panel::kKeyDown);
    panel.PressKey(panel::kKeyBack);
    CTimer* now = ProgramTimer(symbol);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->m_nMode, 6);
    EXPECT_TRUE(IsNumberUsed(Pool(), OperandKind::Timer, 2));
    EXPECT_EQ(NextTimerNumber(), 3);
    panel.EndProgramEditing();
}

} // namespace fbd::test
