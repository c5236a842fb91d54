// The analog comparator's sources chosen on the relay's keys, on a running QuarnFBD: Ax from AT01, Ay from
// the analog input 2 and the reference from V02, picked on the comparator's parameter page, are after View >
// FBD the same program (blocks, pins and links) as the one drawn on the sheet.
#include "SheetScript.h"

#include "fbd/blocks/Blocks.h"

#include "common/dialogs/QuestionDlg.h"

#include <set>
#include <tuple>

namespace fbd::test {
namespace {

using Links = LinkSet;
using Pins = PinSet;

class PanelCompareViewTest : public ViewTest {
protected:
    void PlaceBase() {
        PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
        PlaceOnSheet(pView, 23, "B001", CPoint(200, 40));
        PlaceOnSheet(pView, 5, "Q01", CPoint(400, 40));
        LinkOnSheet(pView, "I01", "B001", "1");
        LinkOnSheet(pView, "B001", "Q01", "1");
    }
};

// While the simulation runs, a comparator's parameter page shows the running values with their unit: the
// reference's line keeps its "V" as the Ax line does, in a mode with Ay (0) and in one without (3). (No scan
// has run yet: the running values are still 0.)
TEST_F(PanelCompareViewTest, RunningReferenceKeepsItsUnit) {
    PlaceBase();
    auto* g2 = static_cast<CAnalogCompare*>(PlaceOnSheet(pView, 23, "B002", CPoint(200, 200)));
    PlaceOnSheet(pView, 5, "Q02", CPoint(400, 200));
    LinkOnSheet(pView, "I01", "B002", "1");
    LinkOnSheet(pView, "B002", "Q02", "1");
    g2->m_nMode = 3;

    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    PressPanelKeys(pView, "BDO"); // the main menu, the parameter menu: B001's page
    const struct {
        const char* symbol;
        const char* ax;
        const char* reference;
    } pages[] = {{"B001", " Ax{308}00.00V      ", " G {308}00.00V      "},
                 {"B002", " Ax{308}00.00V      ", " G {308}00.00V      "}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.symbol);
        ASSERT_NE(pView->m_panel.m_pPanelBlock, nullptr);
        ASSERT_EQ(pView->m_panel.m_pPanelBlock->m_strSymbol, p.symbol);
        EXPECT_EQ(pView->m_panel.WindowText()[1], p.ax);
        EXPECT_EQ(pView->m_panel.WindowText()[3], p.reference);
        PressPanelKeys(pView, "R"); // the next block
    }
    Command(ID_VIEW_SIMULATOR);
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 0);
}

// The running values come from the scan, whether the comparator is enabled or not: after one scan the page
// shows the Ax constant 3.00 and the reference 12.50 that the comparator (not enabled, I01 off) runs with.
TEST_F(PanelCompareViewTest, RunningValuesOfAComparatorNotEnabledAfterAScan) {
    PlaceBase();
    CAnalogCompare* g = nullptr;
    for (CItemBase* b : pView->m_program.m_blockList.m_blocks)
        if (b->m_strSymbol == "B001")
            g = static_cast<CAnalogCompare*>(b);
    ASSERT_NE(g, nullptr);
    g->m_fPreValue1 = 3.0f;
    g->m_fRefValue = 12.5f;

    Command(ID_VIEW_KEYPAD);
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    pView->m_simulator.OnTimer(kTimerSimScan);
    PressPanelKeys(pView, "BDO"); // the main menu, the parameter menu: B001's page
    ASSERT_NE(pView->m_panel.m_pPanelBlock, nullptr);
    EXPECT_EQ(pView->m_panel.WindowText()[1], " Ax{308}03.00V      ");
    EXPECT_EQ(pView->m_panel.WindowText()[3], " G {308}12.50V      ");
    Command(ID_VIEW_SIMULATOR);
}

} // namespace

TEST_F(PanelCompareViewTest, SourcesChosenOnTheKeysAreTheLinksDrawnOnTheSheet) {
    PlaceBase();
    PlaceOnSheet(pView, 37, "AT01", CPoint(40, 120));
    PlaceOnSheet(pView, 3, "Ai02", CPoint(40, 200));
    PlaceOnSheet(pView, 33, "V02", CPoint(40, 280));
    LinkOnSheet(pView, "AT01", "B001", "2");
    LinkOnSheet(pView, "Ai02", "B001", "3");
    LinkOnSheet(pView, "V02", "B001", "4");
    const Links drawn = LinksOf(pView->m_program);
    const Pins drawnPins = PinsOf(pView->m_program);

    pView->m_editor.OnEditSelectAll();
    pView->m_editor.OnEditDelete();
    PlaceBase();

    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    PressPanelKeys(pView, "BDO"); // the main menu, the parameter menu: B001's page
    ASSERT_NE(pView->m_panel.m_pPanelBlock, nullptr);
    ASSERT_EQ(pView->m_panel.m_pPanelBlock->m_strSymbol, "B001");
    PressPanelKeys(pView, "DSSSSO"); // Down to Ax; V01, A01, AT01, stored
    EXPECT_EQ(pView->m_panel.m_nPanelEditMode, 0);
    PressPanelKeys(pView, "DSSSUO"); // Ay: V01, A01, A02, stored
    EXPECT_EQ(pView->m_panel.m_nPanelCursor / 16, 2);
    PressPanelKeys(pView, "DSSUO"); // the reference: V01, V02, stored
    EXPECT_EQ(pView->m_panel.m_nPanelCursor / 16, 3);
    EXPECT_EQ(pView->m_panel.m_nPanelEditMode, 0);

    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Ok(); });
    Command(ID_VIEW_FBD);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 0);

    const Links keyed = LinksOf(pView->m_program);
    EXPECT_EQ(keyed, drawn) << "keys:\n" << DescribeLinks(keyed) << "sheet:\n" << DescribeLinks(drawn);
    EXPECT_EQ(PinsOf(pView->m_program), drawnPins);
}

} // namespace fbd::test
