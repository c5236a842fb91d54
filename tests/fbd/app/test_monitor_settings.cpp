// What Monitor takes from the relay into the open project, on a started QuarnFBD linked to the emulated relay
// over loopback TCP: the display language, the character set and system setting 2 are the project's values
// afterwards, and the project is marked modified exactly when one of them changed, so a save keeps them and
// open, save gives the same file.
#include "RelaySettingsFixture.h"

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

TEST_F(MonitorSettingsTest, TheRelaysDisplaySettingsMarkTheProjectModifiedWhenTheyDiffer) {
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
        EXPECT_TRUE(pDoc->IsModified());

        // The project now holds what the relay holds: Monitor again changes nothing and marks nothing.
        pDoc->SetModifiedFlag(FALSE);
        MonitorOnAndOff();
        if (HasFatalFailure())
            return;
        EXPECT_FALSE(pDoc->IsModified());
    }
}

} // namespace
} // namespace fbd::test
