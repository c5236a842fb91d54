// What Monitor takes from the relay into the open project, on a started QuarnFBD linked to the emulated relay
// over loopback TCP: the display language, the character set and system setting 2 are the project's values
// afterwards; they are the relay's, no edit of the user's, so the project is not marked modified by them.
#include "RelaySettingsFixture.h"

#include "common/dialogs/QuestionDlg.h"
#include "common/link/dialogs/LinkComPortDlg.h"

namespace fbd::test {
namespace {

class MonitorSettingsTest : public RelaySettingsTest {
protected:
    // Monitor on, keeping the diagram (Cancel on the read question), then Quit (the relay keeps running).
    void MonitorOnAndOff() {
        env.Respond().Expect(775, [](platform::test::DialogDriver& d) { d.Click(IDCANCEL); });
        pView->OnMonitor();
        env.Pump();
        ASSERT_EQ(pView->m_session.m_bMonitoring, 1);
        pView->m_session.QuitMonitor();
        env.Pump();
        ASSERT_EQ(pView->m_session.m_bMonitoring, 0);
    }
};

TEST_F(MonitorSettingsTest, TheRelaysDisplaySettingsAreTakenWithoutMarkingTheProject) {
    for (float fFirmware : {3.1f, 2.8f}) {
        SCOPED_TRACE(fFirmware);
        Link(fFirmware);
        // The relay's language 5 and setting 2 = 1 differ from the project's.
        relay.With([](relayemu::RelayState& s) {
            s.language = '5';
            s.systemDigits = "1000";
        });
        pView->m_program.m_nPanelLanguage = 2;
        pView->m_program.m_sysSettings[2] = 0;
        pDoc->SetModifiedFlag(FALSE);
        MonitorOnAndOff();
        if (HasFatalFailure())
            return;
        if (fFirmware < 3.0f) {
            EXPECT_EQ(pView->m_program.m_nPanelLanguage, 5);
        }
        EXPECT_EQ(pView->m_program.m_sysSettings[2], 1);
        EXPECT_FALSE(pDoc->IsModified());
    }
}

// A new project linked to a relay of another model that runs its program, as a user does it: Link Com Port
// (the port opened), the link's notice, No to the monitor's read question, then Quit or Monitor off, Close
// Link and File > Close. The project takes the relay's model and display settings, and nothing of it is the
// user's edit: Close asks no save question.
TEST_F(MonitorSettingsTest, ALinkedRunningRelayMonitoredAndLeftLeavesTheNewProjectUnmarked) {
    const int docCode = pDoc->m_nModelCode & 0xFF;
    int other = -1;
    for (int i = 0; i < (int)pDoc->m_pModels.size() && other < 0; ++i) {
        const int code = CLorvoPCView::ModelCode((unsigned)i);
        const bool fits = !((code & 0x01) && !(docCode & 0x01)) && !((docCode & 0x04) && !(code & 0x04)) &&
                          !((code & 0x08) && !(docCode & 0x08)) && !((docCode & 0x10) && !(code & 0x10)) &&
                          !((docCode & 0x20) && !(code & 0x20));
        if (fits && code != docCode)
            other = i;
    }
    ASSERT_GE(other, 0);
    // The fixture's project leaves the link to the new ones.
    CloseLink();
    for (const UINT leave : {(UINT)ID_ONLINE_QUIT, (UINT)ID_VIEW_MONITOR}) {
        SCOPED_TRACE(leave == ID_ONLINE_QUIT ? "Quit" : "Monitor");
        CLorvoPCDoc* pNew = NewProject(3);
        ASSERT_NE(pNew, nullptr);
        CLorvoPCView* pNewView = ActiveView();
        ASSERT_NE(pNewView, nullptr);
        ASSERT_FALSE(pNew->IsModified());
        relay.SetModelCode(CLorvoPCView::ModelCode((unsigned)other));
        relay.SetFirmware("3.1");
        relay.SetRunning(true);
        // Online > Link on the new project (the link it opened before was closed below).
        env.Respond().Expect(775, [](platform::test::DialogDriver& d) { d.Click(IDCANCEL); }); // No: no read
        LinkByDialog(pNewView);
        ASSERT_EQ(pNewView->m_session.m_bLinked, 1);
        ASSERT_EQ(pNewView->m_session.m_bMonitoring, 1);
        EXPECT_EQ(pNew->m_nModelIndex, other);
        EXPECT_FALSE(pNew->IsModified()) << "after the monitor's start";

        ASSERT_GE(Frame()->m_wndStatusBar.GetPaneText(2).Find("Run"), 0);
        Command(leave);
        env.Pump();
        ASSERT_EQ(pNewView->m_session.m_bMonitoring, 0);
        EXPECT_FALSE(pNew->IsModified()) << "after leaving the monitor";
        // Quit leaves the relay running and writes no run state: the pane still reads "Run". Monitor off
        // stops the relay and reads "Stop".
        EXPECT_GE(Frame()->m_wndStatusBar.GetPaneText(2).Find(leave == ID_ONLINE_QUIT ? "Run" : "Stop"), 0)
            << (const char*)Frame()->m_wndStatusBar.GetPaneText(2);

        env.Respond().Expect(kLinkComPortTemplate,
                             [](platform::test::DialogDriver& d) { d.Click(linkdlg::kCloseLink); });
        Command(ID_ONLINE_LINK);
        EXPECT_EQ(pNewView->m_session.m_bLinked, 0);
        EXPECT_FALSE(pNew->IsModified()) << "after Close Link";

        const int questions = env.Respond().DialogCount(CYesNoCancelDlg::IDD);
        Command(ID_FILE_CLOSE);
        env.Pump();
        EXPECT_EQ(env.Respond().DialogCount(CYesNoCancelDlg::IDD), questions) << "no save question";
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        relay.SetRunning(false);
    }
}

} // namespace
} // namespace fbd::test
