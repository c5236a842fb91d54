// The relay clock dialog: the calendar it checks dates by, the number edits' rules, the rule lists that follow
// the mode, and Set RTC against the emulated relay (the clock and rule read when it opens, written on OK).
#include "RelaySettingsFixture.h"

#include "common/dialogs/QuestionDlg.h"

#include "common/Calendar.h"
#include "common/dialogs/RtcDlg.h"
#include "platform/core/Time.h"
#include "platform/testing/Input.h"

namespace fbd::test {
namespace {

using platform::test::DialogDriver;

TEST(RelayCalendar, LeapYearsAndWeekdays) {
    EXPECT_TRUE(relaycal::IsLeapYear(0)); // year 0 is a leap year
    EXPECT_TRUE(relaycal::IsLeapYear(24));
    EXPECT_FALSE(relaycal::IsLeapYear(23));
    const int leapDays[][2] = {{0, 0}, {1, 1}, {4, 1}, {5, 2}, {24, 6}, {25, 7}, {99, 25}};
    for (const auto& r : leapDays)
        EXPECT_EQ(relaycal::CountLeapYears(r[0]), r[1]) << r[0];
    const int weekdays[][4] = {{0, 1, 1, 6}, {24, 3, 15, 5}, {24, 2, 29, 4}, {23, 12, 31, 0}, {1, 1, 1, 1}};
    for (const auto& r : weekdays)
        EXPECT_EQ(relaycal::DayOfWeek(r[0], r[1], r[2]), r[3]) << r[0] << "-" << r[1] << "-" << r[2];
}

// What an edit's change leaves in the date and time fields.
TEST(RtcDlgChecks, NumberEditsKeepAValidDate) {
    using F = CRtcDlg::Field;
    const struct {
        F changed;
        CRtcDlg::DateFields before, after;
    } rows[] = {
        {F::Month, {24, 0, 10, 5, 5}, {24, 1, 10, 5, 5}},   // month 0 becomes 1
        {F::Month, {24, 13, 10, 5, 5}, {24, 1, 10, 5, 5}},  // above 12 too
        {F::Hour, {24, 4, 10, 24, 5}, {24, 4, 10, 0, 5}},   // hour 24 becomes 0
        {F::Minute, {24, 4, 10, 5, 60}, {24, 4, 10, 5, 0}}, // minute 60 becomes 0
        {F::Month, {24, 4, 31, 5, 5}, {24, 4, 30, 5, 5}},   // 31 April becomes 30
        {F::Day, {24, 2, 30, 5, 5}, {24, 2, 1, 5, 5}},      // 30 February of year 24 becomes 1 on entry
        {F::Year, {23, 2, 29, 5, 5}, {23, 2, 28, 5, 5}},    // 29 February of year 23 becomes 28
        {F::Day, {23, 2, 29, 5, 5}, {23, 2, 1, 5, 5}},      // ... and 1 when typed
        {F::Day, {24, 2, 29, 5, 5}, {24, 2, 29, 5, 5}},     // a leap day stays
        {F::Day, {24, 1, 32, 5, 5}, {24, 1, 1, 5, 5}},
        {F::Day, {24, 6, 31, 5, 5}, {24, 6, 1, 5, 5}},
        {F::Day, {24, 6, 0, 5, 5}, {24, 6, 1, 5, 5}},
        {F::Year, {0, 2, 29, 5, 5}, {0, 2, 29, 5, 5}},      // year 0 is a leap year
    };
    for (const auto& r : rows) {
        CRtcDlg::DateFields f = r.before;
        CRtcDlg::CheckField(r.changed, f);
        EXPECT_EQ(f.nYear, r.after.nYear) << int(r.changed) << " " << r.before.nMonth << "/" << r.before.nDay;
        EXPECT_EQ(f.nMonth, r.after.nMonth) << int(r.changed) << " " << r.before.nMonth << "/" << r.before.nDay;
        EXPECT_EQ(f.nDay, r.after.nDay) << int(r.changed) << " " << r.before.nMonth << "/" << r.before.nDay;
        EXPECT_EQ(f.nHour, r.after.nHour) << int(r.changed);
        EXPECT_EQ(f.nMinute, r.after.nMinute) << int(r.changed);
    }
}

class RtcDlgTest : public RelaySettingsTest {
protected:
    // Set RTC as the menu and Ctrl+T send it; the dialog is modeless.
    HWND OpenRtc() {
        Command(ID_ONLINE_SET_RTC);
        return pView->m_pRtcDlg ? pView->m_pRtcDlg->GetSafeHwnd() : nullptr;
    }
};

// Opening reads the relay's clock and rule; OK writes the clock and sends the rules in the relay's order.
TEST_F(RtcDlgTest, SetRtcReadsAndWritesTheRelaysClockAndRule) {
    relayemu::RelayClock c;
    c.year = 24, c.month = 3, c.day = 15, c.weekday = 5, c.hour = 13, c.minute = 30, c.second = 0;
    relay.SetClock(c);
    relay.With([](relayemu::RelayState& s) { s.swn = "3" "03010001" "03211102" "04309405"; });
    pView->m_program.m_nDstMode = 0;
    Mark();
    const HWND hDlg = OpenRtc();
    ASSERT_NE(hDlg, nullptr);
    DialogDriver d(hDlg, CRtcDlg::IDD);
    EXPECT_EQ(Requests(2), (std::vector<std::string>{Logged("BRR01"), Logged("SRN")}));
    EXPECT_STREQ(d.Text(CRtcDlg::kYearEdit), "24");
    EXPECT_STREQ(d.Text(CRtcDlg::kMonthEdit), "3");
    EXPECT_STREQ(d.Text(CRtcDlg::kDayEdit), "15");
    EXPECT_STREQ(d.Text(CRtcDlg::kHourEdit), "13");
    EXPECT_STREQ(d.Text(CRtcDlg::kMinuteEdit), "30");
    EXPECT_EQ(ComboIndex(d, CRtcDlg::kWeekdayCombo), 5);
    EXPECT_TRUE(d.IsEnabled(CRtcDlg::kMinuteEdit));
    // The relay's user rule (April, third week, 05:00, to September, fourth week) in its lists.
    EXPECT_EQ(pView->m_program.m_nDstMode, 3);
    EXPECT_EQ(ComboIndex(d, CRtcDlg::kModeCombo), 3);
    EXPECT_EQ(ComboIndex(d, CRtcDlg::kStartMonthCombo), 3);
    EXPECT_EQ(ComboIndex(d, CRtcDlg::kStartWeekCombo), 3);
    EXPECT_EQ(ComboIndex(d, CRtcDlg::kThirdCombo), 4);
    EXPECT_EQ(ComboIndex(d, CRtcDlg::kEndMonthCombo), 8);
    EXPECT_EQ(ComboIndex(d, CRtcDlg::kEndWeekCombo), 4);
    EXPECT_TRUE(d.IsEnabled(CRtcDlg::kStartMonthCombo));
    SaveArtefact(hDlg, "relay-clock-dialog.png");

    // The user's edits: minute 45, day 16 (the weekday follows), the end month October.
    d.SetText(CRtcDlg::kMinuteEdit, "45");
    d.SetText(CRtcDlg::kDayEdit, "16");
    EXPECT_EQ(ComboIndex(d, CRtcDlg::kWeekdayCombo), 6);
    d.SelectComboIndex(CRtcDlg::kEndMonthCombo, 9);
    Mark();
    d.Ok();
    EXPECT_FALSE(::IsWindowVisible(hDlg));
    EXPECT_EQ(Requests(3), (std::vector<std::string>{
                               Logged("IR"),
                               Logged("BWR010" "6" "13" "45" "00" "24" "03" "16"),
                               Logged("SWN" "3" "03" "0" "10" "0" "01" "03" "2" "11" "1" "02" "04" "3" "10" "4" "05"),
                           }));
    const int expectedRule[5] = {4, 3, 5, 10, 4};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pView->m_program.m_dstRules[2][i], expectedRule[i]) << i;
    EXPECT_EQ(relay.Clock().minute, 45);
    EXPECT_EQ(relay.Clock().day, 16);
    EXPECT_EQ(relay.With([](relayemu::RelayState& s) { return s.swn; }), "3" "03010001" "03211102" "04310405");
}

// Ctrl+T opens the clock dialog as the menu's Set RTC does.
TEST_F(RtcDlgTest, CtrlTOpensTheClock) {
    ASSERT_EQ(pView->m_pRtcDlg->GetSafeHwnd(), nullptr);
    Mark();
    platform::test::PressKey('T', platform::test::kCtrl);
    env.Pump();
    ASSERT_NE(pView->m_pRtcDlg->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(pView->m_pRtcDlg->IsWindowVisible());
    EXPECT_EQ(Requests(2), (std::vector<std::string>{Logged("BRR01"), Logged("SRN")}));
    DialogDriver(pView->m_pRtcDlg->GetSafeHwnd(), CRtcDlg::IDD).Cancel();
}

// The edits apply their rules as the user types.
TEST_F(RtcDlgTest, EditsCorrectWhatIsTyped) {
    const HWND hDlg = OpenRtc();
    ASSERT_NE(hDlg, nullptr);
    DialogDriver d(hDlg, CRtcDlg::IDD);
    d.SetText(CRtcDlg::kYearEdit, "24");
    d.SetText(CRtcDlg::kMonthEdit, "0");
    EXPECT_STREQ(d.Text(CRtcDlg::kMonthEdit), "1");
    d.SetText(CRtcDlg::kHourEdit, "24");
    EXPECT_STREQ(d.Text(CRtcDlg::kHourEdit), "0");
    d.SetText(CRtcDlg::kMonthEdit, "2");
    d.SetText(CRtcDlg::kDayEdit, "30");
    EXPECT_STREQ(d.Text(CRtcDlg::kDayEdit), "1");
    d.SetText(CRtcDlg::kDayEdit, "29");
    d.SetText(CRtcDlg::kYearEdit, "23");
    EXPECT_STREQ(d.Text(CRtcDlg::kDayEdit), "28");
    EXPECT_EQ(ComboIndex(d, CRtcDlg::kWeekdayCombo), 2); // 28 February 2023, a Tuesday
    d.Cancel();
}

// Without a link: the PC's clock, the numbers locked, the rule lists following the mode; OK keeps the user's
// rule for the project and sends nothing.
TEST_F(RtcDlgTest, WithoutALinkTheDialogWorksOnThePcClockAndTheProject) {
    CloseLink();
    Mark();
    const HWND hDlg = OpenRtc();
    ASSERT_NE(hDlg, nullptr);
    DialogDriver d(hDlg, CRtcDlg::IDD);
    SYSTEMTIME st{};
    GetLocalTime(&st);
    EXPECT_EQ(std::atoi(d.Text(CRtcDlg::kYearEdit)), st.wYear % 100);
    EXPECT_EQ(std::atoi(d.Text(CRtcDlg::kMonthEdit)), st.wMonth);
    EXPECT_EQ(std::atoi(d.Text(CRtcDlg::kDayEdit)), st.wDay);
    EXPECT_FALSE(d.IsEnabled(CRtcDlg::kYearEdit));
    EXPECT_EQ(ComboIndex(d, CRtcDlg::kModeCombo), 0);
    EXPECT_FALSE(d.IsEnabled(CRtcDlg::kStartMonthCombo));

    // The presets of the modes: index lists (start month, start week, third, end month, end week).
    const int presets[4][5] = {{0, 0, 0, 0, 0}, {2, 0, 0, 9, 0}, {2, 2, 1, 10, 1}, {0, 0, 0, 0, 0}};
    const int combos[5] = {CRtcDlg::kStartMonthCombo, CRtcDlg::kStartWeekCombo, CRtcDlg::kThirdCombo,
                           CRtcDlg::kEndMonthCombo, CRtcDlg::kEndWeekCombo};
    for (int mode : {1, 2, 0, 3}) {
        d.SelectComboIndex(CRtcDlg::kModeCombo, mode);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(ComboIndex(d, combos[i]), presets[mode][i]) << mode << " " << i;
        EXPECT_EQ(d.IsEnabled(CRtcDlg::kStartMonthCombo), mode == 3) << mode;
    }
    d.SelectComboIndex(CRtcDlg::kStartMonthCombo, 4);
    d.SelectComboIndex(CRtcDlg::kThirdCombo, 1);
    d.Ok();
    EXPECT_EQ(pView->m_program.m_nDstMode, 3);
    const int expectedRule[5] = {5, 0, 2, 1, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pView->m_program.m_dstRules[2][i], expectedRule[i]) << i;
    EXPECT_EQ(g_relayClock.nMonth, st.wMonth);
    EXPECT_EQ(relay.RequestCount(), m_base);
}

// The daylight-saving mode and the user's rule are saved with the project: OK with them as they were leaves
// the project unmarked; mode 3 with the rule starting in May, OK'd, marks it, so closing asks to save it.
TEST_F(RtcDlgTest, AChangedDaylightSavingRuleMarksTheProject) {
    CloseLink();
    pDoc->SetModifiedFlag(FALSE);
    HWND hDlg = OpenRtc();
    ASSERT_NE(hDlg, nullptr);
    DialogDriver(hDlg, CRtcDlg::IDD).Ok();
    EXPECT_FALSE(pDoc->IsModified());

    hDlg = OpenRtc();
    ASSERT_NE(hDlg, nullptr);
    DialogDriver d(hDlg, CRtcDlg::IDD);
    d.SelectComboIndex(CRtcDlg::kModeCombo, 3);
    d.SelectComboIndex(CRtcDlg::kStartMonthCombo, 4);
    d.Ok();
    EXPECT_EQ(pView->m_program.m_nDstMode, 3);
    EXPECT_EQ(pView->m_program.m_dstRules[2][0], 5);
    EXPECT_TRUE(pDoc->IsModified());
    env.Respond().Expect(CYesNoCancelDlg::IDD, [](DialogDriver& q) { q.Cancel(); });
    Command(ID_FILE_CLOSE);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(Docs().size(), 1u);
}

// A Write to a relay in ladder edit mode raises a start week of the first week (list index 0) in the user's rule
// to 1 before its set-up sends the rules, and the project keeps the raised rule: a changed rule, so the project
// is marked as after the dialog's OK, and closing asks to save it. Unmarked, Close dropped it without a question
// and the Write after the next Open sent the 0 again.
TEST_F(RtcDlgTest, ARuleRaisedByAWriteToALadderRelayMarksTheProject) {
    CloseLink();
    HWND hDlg = OpenRtc();
    ASSERT_NE(hDlg, nullptr);
    DialogDriver d(hDlg, CRtcDlg::IDD);
    d.SelectComboIndex(CRtcDlg::kModeCombo, 3);
    d.SelectComboIndex(CRtcDlg::kStartWeekCombo, 0);
    d.Ok();
    ASSERT_EQ(pView->m_program.m_nDstMode, 3);
    ASSERT_EQ(pView->m_program.m_dstRules[2][1], 0);
    pDoc->SetModifiedFlag(FALSE); // saved as it stands

    Link(3.1f);
    relay.SetLadderMode(true);
    env.Respond().Expect(CQuestionDlg::IDD, [](DialogDriver& q) { q.Ok(); }); // change the edit mode to FBD?
    env.Respond().Expect(CQuestionDlg::IDD, [](DialogDriver& q) { q.Ok(); }); // the old data will be lost
    env.Respond().ExpectMessageBox("Write finished", IDOK);
    pView->OnOnlineWrite();
    env.Pump();
    env.Time().Advance(400);
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(pView->m_program.m_dstRules[2][1], 1);
    EXPECT_TRUE(pDoc->IsModified());
    env.Respond().Expect(CYesNoCancelDlg::IDD, [](DialogDriver& q) { q.Cancel(); });
    Command(ID_FILE_CLOSE);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(Docs().size(), 1u);
}

// Older firmware keeps no rule: the mode goes to 0, its list is locked, and OK sends only the clock.
TEST_F(RtcDlgTest, OlderFirmwareHasNoRule) {
    Link(2.5f);
    pView->m_program.m_nDstMode = 2;
    Mark();
    const HWND hDlg = OpenRtc();
    ASSERT_NE(hDlg, nullptr);
    DialogDriver d(hDlg, CRtcDlg::IDD);
    EXPECT_EQ(Requests(1), std::vector<std::string>{Logged("BRR01")});
    EXPECT_EQ(pView->m_program.m_nDstMode, 0);
    EXPECT_FALSE(d.IsEnabled(CRtcDlg::kModeCombo));
    Mark();
    d.Ok();
    const std::vector<std::string> sent = Requests(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], Logged("IR"));
    EXPECT_EQ(sent[1].find("> <02>?01DBWR010"), 0u);
}

} // namespace
} // namespace fbd::test
