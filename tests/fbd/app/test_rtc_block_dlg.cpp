// The clock switch dialog on its own, driven through the test driver's responder: the field groups of the
// modes, the date and time range checks with their texts, the number check.
#include "ShellTestSupport.h"

#include "common/dialogs/MessageDlg.h"
#include "fbd/program/ModelTypeRec.h"
#include "fbd/program/OperandPool.h"
#include "fbd/dialogs/RtcBlockDlg.h"
#include "platform/testing/Snapshot.h"

#include <filesystem>
#include <functional>

namespace fbd::test {
namespace {

using RtcBlkDlg = CRTCBlockDlg;

// The rows show that only upper bounds are refused: month 0 and day 0 pass while month 13 fails,
// April 31 fails, and February 29 passes in years 8 and 0 but fails in year 9.
TEST(RtcBlockDlgValues, DatesCheckUpperBoundsOnly) {
    const struct {
        int y, m, d;
        bool ok;
    } rows[] = {{8, 2, 29, true},  {9, 2, 29, false}, {9, 2, 28, true},  {9, 4, 31, false}, {9, 4, 30, true},
                {9, 13, 1, false}, {9, 0, 0, true},   {9, 12, 31, true}, {0, 2, 29, true}};
    // A failing row reports its date as y.m.d.
    for (const auto& r : rows)
        EXPECT_EQ(RtcBlkDlg::DateInRange(r.y, r.m, r.d), r.ok) << r.y << "." << r.m << "." << r.d;
}

// Each test starts the shell, then opens a clock dialog wired to this model and operand pool.
class RtcBlockDlgTest : public ShellTest {
protected:
    CModelTypeRec model;
    std::unique_ptr<COperandPool> pool;

    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        // m_nRTC is set before the pool is built from the model, so the pool is created with that
        // value.
        model.m_nRTC = 16;
        pool = std::make_unique<COperandPool>(model);
    }
    // The defaults are number "01", mode 0, on at 7:30 and off at 18:00; OkRefusesANumberInUse
    // checks that the 7 and 30 survive OK.
    void Preset(RtcBlkDlg& dlg) {
        dlg.m_pModel = &model;
        dlg.m_pPool = pool.get();
        dlg.m_strNumber = "01";
        dlg.m_nMode = 0;
        dlg.m_nHourOn = 7;
        dlg.m_nMinuteOn = 30;
        dlg.m_nHourOff = 18;
        dlg.m_nMinuteOff = 0;
    }
    // The handler is registered before DoModal because DoModal blocks until the handler closes the
    // dialog; the caller gets DoModal's result.
    INT_PTR Run(RtcBlkDlg& dlg, std::function<void(platform::test::DialogDriver&)> f) {
        env.Respond().Expect(RtcBlkDlg::IDD, std::move(f));
        return dlg.DoModal();
    }
    // The next range message: its text is recorded, then it is closed.
    void ExpectRangeMessage(CString& text) {
        // Text is captured by reference and stays unchanged if the dialog is not a CMessageDlg;
        // End(IDOK) closes the message so the clock dialog gets control back.
        env.Respond().Expect(CMessageDlg::IDD, [&text](platform::test::DialogDriver& m) {
            if (auto* p = dynamic_cast<CMessageDlg*>(m.Dialog()))
                text = p->m_strText;
            m.End(IDOK);
        });
    }
};

TEST_F(RtcBlockDlgTest, ModesShowTheirFieldGroups) {
    RtcBlkDlg dlg;
    Preset(dlg);
    // The combo index is not the mode: index 3 gives mode 2, index 4 gives mode 3 and index 0
    // gives mode 4.
    Run(dlg, [&](platform::test::DialogDriver& d) {
        EXPECT_STREQ(d.Text(RtcBlkDlg::kModeText), "Every day action mode");
        EXPECT_STREQ(d.Text(RtcBlkDlg::kHourOn), "7");
        EXPECT_STREQ(d.Text(RtcBlkDlg::kCaption1), "Week(On-Off):");
        EXPECT_TRUE(d.IsVisible(RtcBlkDlg::kHourOff));
        EXPECT_FALSE(d.IsVisible(RtcBlkDlg::kMonthOn));
        d.SelectComboIndex(RtcBlkDlg::kModeCombo, 3); // mode 2: dates
        EXPECT_STREQ(d.Text(RtcBlkDlg::kModeText), "interval month action mode");
        EXPECT_STREQ(d.Text(RtcBlkDlg::kSep1), ".");
        EXPECT_TRUE(d.IsVisible(RtcBlkDlg::kMonthOn));
        EXPECT_FALSE(d.IsVisible(RtcBlkDlg::kHourOn));
        EXPECT_STREQ(d.Text(RtcBlkDlg::kYearOn), "09");
        EXPECT_EQ(d.Text(RtcBlkDlg::kNow).GetLength(), 8) << "yy.mm.dd";
        // The directory is created first so that the snapshot has a folder to be written into.
        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        platform::test::SaveSnapshot(d.Window(), std::string(QUARN_ARTEFACT_DIR) + "/block-dialog-clock.png");
        d.SelectComboIndex(RtcBlkDlg::kModeCombo, 4); // mode 3: weekly pulse
        EXPECT_STREQ(d.Text(RtcBlkDlg::kModeText), "weekly pulse action mode");
        EXPECT_FALSE(d.IsVisible(RtcBlkDlg::kHourOff));
        EXPECT_FALSE(d.IsVisible(RtcBlkDlg::kWeekOffCombo));
        EXPECT_TRUE(d.IsVisible(RtcBlkDlg::kMinuteOff));
        EXPECT_STREQ(d.Text(RtcBlkDlg::kArrow), "");
        d.SelectComboIndex(RtcBlkDlg::kModeCombo, 0); // mode 4: always on
        EXPECT_STREQ(d.Text(RtcBlkDlg::kModeText), "always on action mode");
        // Always-on mode disables every week and time field.
        for (int id : {RtcBlkDlg::kWeekOnCombo, RtcBlkDlg::kWeekOffCombo, RtcBlkDlg::kHourOn, RtcBlkDlg::kMinuteOn, RtcBlkDlg::kHourOff,
                       RtcBlkDlg::kMinuteOff})
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        d.Ok();
    });
    // Index 0 was chosen last, so OK stores mode 4.
    EXPECT_EQ(dlg.m_nMode, 4);
}

// A table of typed values and what OK does with them: stored, or refused with the range text.
TEST_F(RtcBlockDlgTest, OkChecksTimesAndDates) {
    // These texts are compared whole with the message's text, line break included.
    const CString dateText = "Over range:\nMonth(1~12),Day(1~31(30,29,28))";
    const CString timeText = "Over range:\nHour(0~23):Minute(0~59)";
    // entry is the combo index; refusal names the expected text, "time" or "date".
    const struct {
        int entry;
        int field;
        const char* typed;
        const char* refusal; // nullptr: accepted
    } rows[] = {
        {1, RtcBlkDlg::kHourOn, "23", nullptr},   {1, RtcBlkDlg::kHourOn, "24", "time"},
        {1, RtcBlkDlg::kMinuteOff, "60", "time"}, {4, RtcBlkDlg::kHourOff, "24", "time"}, // hidden field still checked
        {3, RtcBlkDlg::kDayOn, "29", nullptr},    {3, RtcBlkDlg::kMonthOn, "13", "date"},
        {3, RtcBlkDlg::kDayOff, "00", nullptr},
    };
    // Each row gets a fresh dialog with year "08" and month 2, so the accepted day 29 is February
    // 29 in year 08, which DateInRange takes; day "00" passes because only upper bounds are
    // checked.
    for (const auto& r : rows) {
        RtcBlkDlg dlg;
        Preset(dlg);
        dlg.m_strYearOn = "08";
        dlg.m_nMonthOn = 2;
        CString shown;
        int messages = 0;
        const INT_PTR res = Run(dlg, [&](platform::test::DialogDriver& d) {
            d.SelectComboIndex(RtcBlkDlg::kModeCombo, r.entry);
            d.SetText(r.field, r.typed);
            // After a refusal OK leaves the dialog open, so the message count is read before
            // Cancel, which makes DoModal return IDCANCEL.
            if (r.refusal) {
                ExpectRangeMessage(shown);
                d.Ok();
                messages = env.Respond().DialogCount(CMessageDlg::IDD);
                d.Cancel();
            } else {
                d.Ok();
            }
        });
        if (r.refusal) {
            EXPECT_EQ(res, IDCANCEL) << r.typed;
            EXPECT_GE(messages, 1) << r.typed;
            // The row's refusal word selects which of the two texts must have been shown.
            EXPECT_STREQ(shown, CString(r.refusal) == "time" ? timeText : dateText) << r.typed;
        } else {
            EXPECT_EQ(res, IDOK) << r.typed;
        }
    }
    // Year 09 has no February 29.
    RtcBlkDlg dlg;
    // Mode 2 with an off date of February 29 and no year set: the first OK is refused, and once
    // the off year is typed as 12 the second OK is accepted.
    Preset(dlg);
    dlg.m_nMode = 2;
    dlg.m_nMonthOff = 2;
    dlg.m_nDayOff = 29;
    CString shown;
    Run(dlg, [&](platform::test::DialogDriver& d) {
        ExpectRangeMessage(shown);
        d.Ok();
        d.SetText(RtcBlkDlg::kYearOff, "12");
        d.Ok();
    });
    EXPECT_STREQ(shown, dateText);
    // The dialog keeps the typed year as text and the day unchanged.
    EXPECT_STREQ(dlg.m_strYearOff, "12");
    EXPECT_EQ(dlg.m_nDayOff, 29);
}

// The times and dates typed key by key in their "##" fields, and what OK takes of them: the times in the
// daily mode, the dates (years as two-digit texts) in the monthly mode.
TEST_F(RtcBlockDlgTest, TimesAndDatesAreTypedInTheirMasks) {
    // Keys are typed one by one into the masked fields; the field shows "05" while OK stores 5.
    RtcBlkDlg daily;
    Preset(daily);
    ASSERT_EQ(Run(daily, [&](platform::test::DialogDriver& d) {
                  d.Type(RtcBlkDlg::kHourOn, "09");
                  d.Type(RtcBlkDlg::kMinuteOn, "45");
                  d.Type(RtcBlkDlg::kHourOff, "17");
                  d.Type(RtcBlkDlg::kMinuteOff, "05");
                  EXPECT_STREQ(d.Text(RtcBlkDlg::kMinuteOff), "05");
                  d.Ok();
              }),
              IDOK);
    EXPECT_EQ(daily.m_nHourOn, 9);
    EXPECT_EQ(daily.m_nMinuteOn, 45);
    EXPECT_EQ(daily.m_nHourOff, 17);
    EXPECT_EQ(daily.m_nMinuteOff, 5);

    // Mode 2 is set before the run so that the date fields are shown; the years come back as
    // two-digit texts, not numbers.
    RtcBlkDlg monthly;
    Preset(monthly);
    monthly.m_nMode = 2;
    ASSERT_EQ(Run(monthly, [&](platform::test::DialogDriver& d) {
                  d.Type(RtcBlkDlg::kYearOn, "08");
                  d.Type(RtcBlkDlg::kMonthOn, "02");
                  d.Type(RtcBlkDlg::kDayOn, "29");
                  d.Type(RtcBlkDlg::kYearOff, "10");
                  d.Type(RtcBlkDlg::kMonthOff, "12");
                  d.Type(RtcBlkDlg::kDayOff, "31");
                  d.Ok();
              }),
              IDOK);
    EXPECT_STREQ(monthly.m_strYearOn, "08");
    EXPECT_EQ(monthly.m_nMonthOn, 2);
    EXPECT_EQ(monthly.m_nDayOn, 29);
    EXPECT_STREQ(monthly.m_strYearOff, "10");
    EXPECT_EQ(monthly.m_nMonthOff, 12);
    EXPECT_EQ(monthly.m_nDayOff, 31);
}

TEST_F(RtcBlockDlgTest, OkRefusesANumberInUse) {
    // Clock number 2 is marked as in use, so typing "02" triggers the double-use message and OK
    // does not close the dialog; "03" then closes it with IDOK.
    pool->MarkNumber(OperandKind::Rtc, 2);
    RtcBlkDlg dlg;
    Preset(dlg);
    const INT_PTR r = Run(dlg, [&](platform::test::DialogDriver& d) {
        d.SetText(RtcBlkDlg::kNumberEdit, "02");
        env.Respond().ExpectMessageBox("Timer 02 double used!", IDOK);
        d.Ok();
        d.SetText(RtcBlkDlg::kNumberEdit, "03");
        d.Ok();
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_STREQ(dlg.m_strNumber, "03");
    EXPECT_EQ(dlg.m_nHourOn, 7);
    EXPECT_EQ(dlg.m_nMinuteOn, 30);
    // This confirms that the expected message box really appeared and was answered.
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

} // namespace
} // namespace fbd::test
