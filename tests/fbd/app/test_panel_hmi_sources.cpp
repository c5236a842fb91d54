// An HMI field's source chosen on the relay's keys while a QuarnFBD simulation runs, in this build: its brand
// word "DRAVIK" is compared letter for letter with the words of the Key Pad's rule ("Dravik", "Pellam"), so
// Select in a value edit cycles the source. The timer preset's line cycled to the analog input A01 and
// confirmed links the preset pin to Ai01 (made in the program), the preset takes the input's value from the
// running simulation at once, and after View > FBD the sheet has the link.
#include "PanelViewSupport.h"

#include "fbd/app/Globals.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/view/editor/EditorIds.h"

#include "common/dialogs/QuestionDlg.h"

#include <cstring>
#include <string>

namespace fbd::test {
namespace {

class PanelHmiSourcesViewTest : public PanelProgramViewTest {};

} // namespace

TEST_F(PanelHmiSourcesViewTest, SelectCyclesTheSourceOfAValueUnderThisBuildsBrand) {
    ASSERT_EQ(BuildBrandWord(), CString("DRAVIK")) << "the build's brand word, from the resource library";
    const auto [t, h] = AddTimerScreenProgram(0);
    pView->m_program.m_analogValues[1] = 4.25f; // the simulated analog input 1

    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    h->m_nValue = 1;
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    h->m_nValue = 1;
    pView->m_panel.OnLiveStep();
    ASSERT_EQ(pView->m_panel.m_nHmiCount, 1);

    CPanelEmulator& panel = pView->m_panel;
    panel.PressKey(1); // the field
    panel.PressKey(1); // its value
    ASSERT_EQ(panel.m_bHmiValueEdit, 1);
    const std::string constant = panel.WindowText()[0].substr(0, 14);
    panel.PressKey(1); // V01
    EXPECT_EQ(panel.WindowText()[0].substr(0, 14), " T01{308} V01 ") << "was " << constant;
    panel.PressKey(1); // A01
    EXPECT_EQ(panel.WindowText()[0].substr(0, 14), " T01{308} A01 ");
    panel.PressKey(3); // OK
    EXPECT_EQ(panel.m_bHmiValueEdit, 0);
    EXPECT_TRUE(pDoc->IsModified());

    const PinRecord* preset = nullptr;
    for (const PinRecord& p : pView->m_program.m_pinTable.m_pins)
        if (p.m_strBlockSymbol == "B001" && p.m_strPinNo == "2" && p.m_nPinKind == 0)
            preset = &p;
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->m_strConnection, "Ai01");
    bool made = false;
    for (const CItemBase* b : pView->m_program.m_blockList.m_blocks)
        made = made || (b->m_strSymbol == "Ai01" && b->m_nType == 3);
    EXPECT_TRUE(made);
    // The preset follows its source in the running simulation: 4.25 V as hundredths of time base 0.
    EXPECT_NEAR(t->m_fPreset1, 4.25f, 1e-3);
    EXPECT_NEAR(t->m_fRunPreset1, 4.25f, 1e-3);

    // Back on the sheet, the link from Ai01 to the preset pin is drawn.
    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Cancel(); });
    Command(ID_VIEW_FBD);
    EXPECT_EQ(panel.m_bKeyPad, 0);
    bool linked = false;
    for (const LinkRecord& l : pView->m_program.m_linkTable.m_links) {
        const PinRecord* from = pView->m_program.m_pinTable.FindById(l.m_nFromId);
        const PinRecord* to = pView->m_program.m_pinTable.FindById(l.m_nToId);
        linked = linked || (from && to && from->m_strBlockSymbol == "Ai01" && to->m_strBlockSymbol == "B001" &&
                            to->m_strPinNo == "2");
    }
    EXPECT_TRUE(linked);
    Command(ID_VIEW_SIMULATOR);
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 0);
}

} // namespace fbd::test
