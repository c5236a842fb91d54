// Compare on QuarnLAD's real view against the relay emulator over loopback, linked through the link settings
// dialog: a PWM coil written in either mode (and switched from mode 1 to mode 2) compares equal, a change of
// its record is one parameter difference; a program written to a relay of either generation compares equal;
// Compare is offered only above firmware 2.0.
#include "tests/lad/view/sim/OnlineViewFixture.h"

#include "lad/dialogs/CompareResultDlg.h"
#include "lad/link/image/LadCompare.h"
#include "tools/relay-emulator/RelayFrame.h"

#include <algorithm>

namespace lad::test {
namespace {

class LadCompareViewTest : public LadLinkDialogTest {
protected:
    // A new project of a model with PWM, P02 on line 0 behind I01, the relay of the same model linked.
    void PwmProject() {
        ASSERT_NO_FATAL_FAILURE(NewPwmProject());
        relay.SetRunning(false);
        Line(0, {"I01", "-", "-"}, "P02");
        view->m_editor.RefreshUsageStrings();
        Link([](platform::test::DialogDriver& d) { d.Click(linkdlg::kLinkTcpIp); });
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
        ASSERT_EQ(view->m_session.m_bCommPoll, 1);
    }
    BYTE* P2() { return view->m_program.m_tblP + 1 + 100; }
    // Online > Write, Yes to the old-data question, the pass on timer 12; the relay then keeps `record`.
    void WriteFromTheMenu(const char* record = "FRP02") {
        env.Respond().SetDefaultMessageBoxAnswer(IDOK);
        Answer(true); // the old data in the relay will be lost
        Command(ID_ONLINE_WRITE);
        env.Pump();
        ASSERT_EQ(view->m_session.m_bWriting, 1);
        Advance(400);
        env.Pump();
        ASSERT_EQ(view->m_session.m_bWriting, 0);
        ASSERT_TRUE(relay.Record(record).has_value()) << record << " reached the relay";
    }
    std::vector<image::CompareDiff> CompareFromTheMenu() {
        Command(ID_ONLINE_COMPARE);
        env.Pump();
        EXPECT_NE(view->m_pCompareDlg, nullptr);
        if (!view->m_pCompareDlg)
            return {};
        EXPECT_TRUE(view->m_pCompareDlg->IsWindowVisible());
        std::vector<image::CompareDiff> diffs(view->m_pCompareDlg->m_diffs.begin(), view->m_pCompareDlg->m_diffs.end());
        view->m_pCompareDlg->ShowWindow(SW_HIDE);
        return diffs;
    }
};

// P02 in mode 1 with its first pattern 500 ms / 200 ms: written, then compared: no difference (the relay
// reads back its block number where the project keeps 1). Switched to mode 2 (rate 12 pulses a second, at
// most 34 pulses; the mode-1 patterns left in the entry): written and compared, no difference. A rate of 13
// not written: one parameter difference on line 0, the coil column 3.
TEST_F(LadCompareViewTest, APwmCoilWrittenInEitherModeComparesEqual) {
    ASSERT_NO_FATAL_FAILURE(PwmProject());
    BYTE* p = P2();
    p[1] = 0x11;                          // mode 1
    p[2] = 0, p[3] = 0x05, p[4] = 0x00;   // pattern 1: period 500
    p[5] = 0, p[6] = 0x02, p[7] = 0x00;   //            on time 200
    p[8] = 0, p[9] = 0x03, p[10] = 0x00;  // pattern 2: period 300
    ASSERT_NO_FATAL_FAILURE(WriteFromTheMenu());
    EXPECT_EQ(CompareFromTheMenu(), std::vector<image::CompareDiff>{});

    p[1] = 0x20;                          // mode 2
    p[2] = 0, p[3] = 0x00, p[4] = 0x12;   // rate 12
    p[5] = 0, p[6] = 0x00, p[7] = 0x34;   // at most 34 pulses
    ASSERT_NO_FATAL_FAILURE(WriteFromTheMenu());
    EXPECT_EQ(CompareFromTheMenu(), std::vector<image::CompareDiff>{});

    p[4] = 0x13;
    EXPECT_EQ(CompareFromTheMenu(), (std::vector<image::CompareDiff>{{0, 3, image::kDiffParameter}}));
}

// Write then Compare on the relay of either generation, a program of 12 lines of contacts and coils whose
// second cells are D contacts ("D---", as the chooser's D tab places them): the relay of firmware 2.5 keeps
// the older image, which carries a contact's letter and low digit only; it holds exactly what was written, so
// the Compare lists nothing, as at 3.1. A contact changed afterwards (I05 to I06 on line 4) is the one difference at either.
TEST_F(LadCompareViewTest, WriteThenCompareListsNothingOnEitherGeneration) {
    for (const char* firmware : {"2.5", "3.1"}) {
        SCOPED_TRACE(firmware);
        relay.SetFirmware(firmware);
        relay.SetRunning(false);
        for (int i = 0; i < 12; ++i) {
            char contact[4], marker[4], coil[4];
            std::snprintf(contact, sizeof contact, "I%02X", i + 1);
            std::snprintf(marker, sizeof marker, "M%02X", i + 1);
            std::snprintf(coil, sizeof coil, "Q%02X", i % 8 + 1);
            Line(i, {contact, "D---", marker}, coil);
        }
        view->m_editor.RefreshUsageStrings();
        Link([](platform::test::DialogDriver& d) { d.Click(linkdlg::kLinkTcpIp); });
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
        ASSERT_EQ(view->m_session.m_bCommPoll, 1);
        ASSERT_NO_FATAL_FAILURE(WriteFromTheMenu("LR01"));
        EXPECT_EQ(CompareFromTheMenu(), std::vector<image::CompareDiff>{});
        Line(4, {"I06"}, "Q05");
        EXPECT_EQ(CompareFromTheMenu(), (std::vector<image::CompareDiff>{{4, 0, image::kDiffContact}}));
        env.Respond().SetDefaultMessageBoxAnswer(std::nullopt);
        CloseLink();
    }
}

// Which model tables the compare reads goes by the project's model: a project of a model with PWM outputs
// (model code bit 0x04), linked to its relay, whose relay then answers the compare's "MR" with a model code
// that lacks that bit, still has both PWM entries read ("FRP01", "FRP02"); the data link and MU tables
// (bit 0x20, which the project's model lacks) are not asked for.
TEST_F(LadCompareViewTest, TheModelTablesReadAreTheProjects) {
    ASSERT_NO_FATAL_FAILURE(PwmProject());
    const int nDocCode = view->DocModel()->m_nModelCode & 0xFF;
    ASSERT_EQ(nDocCode & 0x04, 0x04);
    ASSERT_EQ(nDocCode & 0x20, 0) << "a model without data links";
    relay.SetModelCode(nDocCode & ~0x04);
    relay.ClearLog();
    Command(ID_ONLINE_COMPARE);
    env.Pump();
    const std::vector<std::string> requests = relayemu::LoggedRequestBodies(relay.Log());
    auto asked = [&](const char* body) { return std::find(requests.begin(), requests.end(), body) != requests.end(); };
    EXPECT_TRUE(asked("FRP01"));
    EXPECT_TRUE(asked("FRP02"));
    EXPECT_FALSE(asked("FRL01"));
    EXPECT_FALSE(asked("GRMU01"));
    EXPECT_NE(view->m_pCompareDlg, nullptr);
    EXPECT_EQ(view->DocModel()->m_nModelCode & 0xFF, nDocCode);
}

// Compare is enabled with the link up only above firmware 2.0.
TEST_F(LadCompareViewTest, CompareIsOfferedAboveFirmwareTwoPointZero) {
    for (const char* firmware : {"2.0", "2.1"}) {
        SCOPED_TRACE(firmware);
        relay.SetFirmware(firmware);
        relay.SetRunning(false);
        EXPECT_FALSE(Enabled(ID_ONLINE_COMPARE)) << "no link";
        Link([](platform::test::DialogDriver& d) { d.Click(linkdlg::kLinkTcpIp); });
        ASSERT_EQ(view->m_session.m_bCommPoll, 1);
        EXPECT_EQ(Enabled(ID_ONLINE_COMPARE), std::string(firmware) == "2.1");
        CloseLink();
    }
}

} // namespace
} // namespace lad::test
