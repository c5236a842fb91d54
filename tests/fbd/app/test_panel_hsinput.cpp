// Key Pad mode entered while the simulation runs brings the high-speed input window beside the relay picture,
// filled with the view's two settings; FBD puts it away.
#include "ShellTestSupport.h"

#include "common/dialogs/QuestionDlg.h"
#include "fbd/dialogs/HsiDlgs.h"
#include "fbd/view/editor/EditorIds.h"

namespace fbd::test {
namespace {

class PanelHsInputTest : public ViewTest {};

TEST_F(PanelHsInputTest, KeyPadDuringSimulationShowsTheHighSpeedWindow) {
    ASSERT_EQ(pDoc->m_nModelCode & 0x08, 0) << "a model with the high-speed input";
    pView->m_program.m_nHsiModes[1] = 340;
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    if (Shown(pView->m_pHsInputDlg))
        pView->m_pHsInputDlg->ShowWindow(SW_HIDE); // whatever the simulator brought back
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    EXPECT_TRUE(Shown(pView->m_pHsInputDlg));
    CString strMode;
    pView->m_pHsInputDlg->GetDlgItemText(CHsiModeDlg::kValue2Edit, strMode);
    EXPECT_EQ(strMode, "340");
    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Cancel(); });
    Command(ID_VIEW_FBD);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_FALSE(Shown(pView->m_pHsInputDlg));
    Command(ID_VIEW_SIMULATOR);
}

} // namespace
} // namespace fbd::test
