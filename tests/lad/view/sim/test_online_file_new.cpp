// File New on a project that is linked and monitors the relay emulator's ladder relay over loopback: the
// question before the monitor stops (No changes nothing, Yes stops it and the model dialog follows), and the
// link of the old project closed with its notice once the new model is chosen.
#include "tests/lad/view/sim/OnlineViewFixture.h"

#include "common/link/SerialLink.h"
#include "platform/testing/Input.h"

namespace lad::test {
namespace {

// The link and the monitor as the user starts them on a running relay: Ctrl+L, the settings dialog on the
// relay's port, the "linked" notice, then "not reading first" and the monitor's first poll.
class LadOnlineFileNewTest : public LadOnlineViewTest {
protected:
    void LinkAndMonitor() {
        ScriptRunningRelay();
        env.Respond().Expect(kLinkComPortTemplate, [&](platform::test::DialogDriver& d) {
            d.SelectComboIndex(linkdlg::kPortCombo, 0);
            d.Click(IDOK);
        });
        env.Respond().ExpectMessageBox("", IDOK);
        Answer(false);
        view->SetFocus();
        platform::test::PressKey('L', platform::test::kCtrl);
        env.Pump();
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
        ASSERT_EQ(view->m_session.m_bMonitor, 1);
        ASSERT_EQ(view->m_session.m_bCommPoll, 1);
        ASSERT_TRUE(RunUntilPolled(1));
        ASSERT_TRUE(WorkerIdle());
    }
    static CString Text(UINT nId) {
        CString s;
        s.LoadString(nId);
        return s;
    }
};

TEST_F(LadOnlineFileNewTest, NoToTheMonitorQuestionChangesNothing) {
    LinkAndMonitor();
    CZephLADDERDoc* pDoc = ActiveDoc();
    const int nModels = env.Respond().DialogCount(kModelDialog);
    env.Respond().ExpectMessageBox("stop monitor", IDNO);
    Command(ID_FILE_NEW);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(env.Respond().DialogCount(kModelDialog), nModels) << "no model dialog";
    EXPECT_EQ(view->m_session.m_bMonitor, 1);
    EXPECT_EQ(view->m_session.m_bCommPoll, 1);
    EXPECT_TRUE(g_link.IsOpen());
    EXPECT_EQ(ActiveDoc(), pDoc);
    EXPECT_EQ(view->m_program.m_cells[view->m_program.CellOffset(0, 0)], 'I') << "the program stays";
}

TEST_F(LadOnlineFileNewTest, YesStopsTheMonitorAndTheNewProjectClosesTheLinkWithItsNotice) {
    LinkAndMonitor();
    env.Respond().ExpectMessageBox("stop monitor", IDYES);
    ExpectModelChoice(1);
    env.Respond().ExpectMessageBox(Text(61632).GetString(), IDOK);
    Command(ID_FILE_NEW);
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(ActiveView(), view) << "the document and its view are reused";
    EXPECT_EQ(view->m_session.m_bMonitor, 0);
    EXPECT_EQ(view->m_session.m_bCommPoll, 0);
    EXPECT_FALSE(g_link.IsOpen());
    EXPECT_EQ(Pane(3), " " + Text(61525)) << "the link state pane says the link is off";
    EXPECT_EQ(ActiveDoc()->m_nModelIndexDoc, 1);
    EXPECT_EQ(view->m_program.m_cells[view->m_program.CellOffset(0, 0)], ' ') << "a new, blank program";
    // The link poll stays off with the link: time passes without a request to the relay.
    relay.ClearLog();
    Advance(2000);
    env.Pump();
    EXPECT_TRUE(Requests().empty()) << ::testing::PrintToString(Requests());
}

} // namespace
} // namespace lad::test
