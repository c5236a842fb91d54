// The counter dialog on its own, driven through the test driver's responder: which modes the list offers,
// the fields of each mode, the preset's text, the number check on OK and the read-only form.
#include "ShellTestSupport.h"

#include "fbd/program/ModelTypeRec.h"
#include "fbd/program/OperandPool.h"
#include "fbd/dialogs/CounterDlg.h"
#include "platform/testing/Snapshot.h"

#include <filesystem>
#include <functional>

namespace fbd::test {
namespace {

TEST(CounterDlgValues, PresetAndCompareTimeTexts) {
    EXPECT_STREQ(CCounterDlg::PresetText(100, 0), "000100");
    EXPECT_STREQ(CCounterDlg::PresetText(1234567, 0), "123456") << "seven digits show their first six";
    EXPECT_STREQ(CCounterDlg::PresetText(1234567, 6), "1234567") << "not cut in mode 6";
    EXPECT_STREQ(CCounterDlg::CmpTimeText(5.f), "05.00");
    EXPECT_STREQ(CCounterDlg::CmpTimeText(12.5f), "12.50");
}

class CounterDlgTest : public ShellTest {
protected:
    CModelTypeRec model;
    std::unique_ptr<COperandPool> pool;

    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        model.m_nCounter = 16;
        pool = std::make_unique<COperandPool>(model);
    }
    void Preset(CCounterDlg& dlg) {
        dlg.m_pModel = &model;
        dlg.m_pPool = pool.get();
        dlg.m_strNumber = "02";
        dlg.m_nMode = 0;
        dlg.m_nPreset = 100;
        dlg.m_strText = "Boxes";
    }
    INT_PTR Run(CCounterDlg& dlg, std::function<void(platform::test::DialogDriver&)> f) {
        env.Respond().Expect(CCounterDlg::IDD, std::move(f));
        return dlg.DoModal();
    }
    int ListCount(platform::test::DialogDriver& d) {
        return (int)::SendMessage(d.Control(CCounterDlg::kModeCombo), CB_GETCOUNT, 0, 0);
    }
};

// The 1 kHz entries: only for a model without bit 0x08 and with fewer than two fast counters, or for a
// counter that is itself in mode 6 or above.
TEST_F(CounterDlgTest, FastModesOfferedWhenTheyMayBeChosen) {
    const struct {
        int nModelCode, nFast, nMode, entries;
    } rows[] = {{0, 0, 0, 9}, {0, 1, 0, 9},    {0, 2, 0, 7},   {0, 2, 6, 9},
                {0, 2, 8, 9}, {0x08, 0, 0, 7}, {0x08, 0, 6, 7}};
    for (const auto& r : rows) {
        CCounterDlg dlg;
        Preset(dlg);
        dlg.m_nModelCode = r.nModelCode;
        dlg.m_nFastCounters = r.nFast;
        dlg.m_nMode = r.nMode == 8 ? 8 : r.nMode;
        int entries = -1;
        Run(dlg, [&](platform::test::DialogDriver& d) {
            entries = ListCount(d);
            d.Cancel();
        });
        EXPECT_EQ(entries, r.entries) << r.nModelCode << " " << r.nFast << " " << r.nMode;
    }
}

// Mode 8 is entry "0" with every value disabled; mode 7 shows the compare values instead of the preset;
// OK takes the values typed.
TEST_F(CounterDlgTest, ModesShowTheirFields) {
    {
        CCounterDlg dlg;
        Preset(dlg);
        dlg.m_nMode = 8;
        Run(dlg, [&](platform::test::DialogDriver& d) {
            EXPECT_EQ(::SendMessage(d.Control(CCounterDlg::kModeCombo), CB_GETCURSEL, 0, 0), 0);
            for (int id : {CCounterDlg::kPresetEdit, CCounterDlg::kCmpTimeEdit, CCounterDlg::kCmpValue1Edit,
                           CCounterDlg::kCmpValue2Edit})
                EXPECT_FALSE(d.IsEnabled(id)) << id;
            EXPECT_STREQ(d.Text(CCounterDlg::kModeText), "Special mode, preset not editable");
            d.Cancel();
        });
    }
    CCounterDlg dlg;
    Preset(dlg);
    dlg.m_fCmpTime = 5.f;
    dlg.m_nCmpValue1 = 40;
    dlg.m_nCmpValue2 = 60;
    const INT_PTR r = Run(dlg, [&](platform::test::DialogDriver& d) {
        EXPECT_STREQ(d.Text(CCounterDlg::kPresetEdit), "000100");
        EXPECT_FALSE(d.IsVisible(CCounterDlg::kCmpTimeEdit));
        d.SelectComboIndex(CCounterDlg::kModeCombo, 8);
        EXPECT_STREQ(d.Text(CCounterDlg::kModeText), "1KHz input compare counter");
        EXPECT_TRUE(d.IsVisible(CCounterDlg::kCmpTimeEdit));
        EXPECT_FALSE(d.IsEnabled(CCounterDlg::kPresetEdit));
        EXPECT_STREQ(d.Text(CCounterDlg::kCmpTimeEdit), "05.00");
        EXPECT_STREQ(d.Text(CCounterDlg::kCmpValue1Edit), "40");
        EXPECT_STREQ(d.Text(CCounterDlg::kCmpValue2Edit), "60");
        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        platform::test::SaveSnapshot(d.Window(),
                                     std::string(QUARN_ARTEFACT_DIR) + "/block-dialog-counter.png");
        d.SetText(CCounterDlg::kCmpValue1Edit, "45");
        d.Ok();
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(dlg.m_nMode, 7);
    EXPECT_EQ(dlg.m_nCmpValue1, 45);
    EXPECT_EQ(dlg.m_nCmpValue2, 60);
    EXPECT_NEAR(dlg.m_fCmpTime, 5.f, 0.001f);
    EXPECT_EQ(dlg.m_nPreset, 100);
}

// The values typed key by key in their masks: six digits of the preset in a counting mode; in the 1 kHz
// compare mode the window time's point is the field's own (0525 is 05.25 s) and the two levels take six
// digits each. OK reads them so.
TEST_F(CounterDlgTest, ValuesAreTypedInTheirMasks) {
    CCounterDlg dlg;
    Preset(dlg);
    CString preset;
    ASSERT_EQ(Run(dlg, [&](platform::test::DialogDriver& d) {
                  d.Type(CCounterDlg::kPresetEdit, "012345");
                  preset = d.Text(CCounterDlg::kPresetEdit);
                  d.Ok();
              }),
              IDOK);
    EXPECT_STREQ(preset, "012345");
    EXPECT_EQ(dlg.m_nPreset, 12345);

    CCounterDlg fast;
    Preset(fast);
    fast.m_nMode = 7;
    CString time, upper, lower;
    ASSERT_EQ(Run(fast, [&](platform::test::DialogDriver& d) {
                  d.Type(CCounterDlg::kCmpTimeEdit, "0525");
                  d.Type(CCounterDlg::kCmpValue1Edit, "123456");
                  d.Type(CCounterDlg::kCmpValue2Edit, "000789");
                  time = d.Text(CCounterDlg::kCmpTimeEdit);
                  upper = d.Text(CCounterDlg::kCmpValue1Edit);
                  lower = d.Text(CCounterDlg::kCmpValue2Edit);
                  d.Ok();
              }),
              IDOK);
    EXPECT_STREQ(time, "05.25");
    EXPECT_STREQ(upper, "123456");
    EXPECT_STREQ(lower, "000789");
    EXPECT_NEAR(fast.m_fCmpTime, 5.25f, 0.0001f);
    EXPECT_EQ(fast.m_nCmpValue1, 123456);
    EXPECT_EQ(fast.m_nCmpValue2, 789);
    EXPECT_EQ(fast.m_nPreset, 100) << "the preset the mode leaves out comes back as it was";
}

// Only a changed number is checked: a used one is refused with its text; a mode change alone closes.
TEST_F(CounterDlgTest, OkRefusesANumberInUse) {
    pool->MarkNumber(OperandKind::Counter, 2);
    pool->MarkNumber(OperandKind::Counter, 5);
    {
        CCounterDlg dlg;
        Preset(dlg);
        EXPECT_EQ(Run(dlg,
                      [](platform::test::DialogDriver& d) {
                          d.SelectComboIndex(CCounterDlg::kModeCombo, 3);
                          d.Ok();
                      }),
                  IDOK);
        EXPECT_EQ(dlg.m_nMode, 2);
    }
    CCounterDlg dlg;
    Preset(dlg);
    bool stayed = false;
    const INT_PTR r = Run(dlg, [&](platform::test::DialogDriver& d) {
        d.SetText(CCounterDlg::kNumberEdit, "05");
        env.Respond().ExpectMessageBox("Timer 05 double used!", IDOK);
        d.Ok();
        stayed = ::IsWindowVisible(d.Window()) != FALSE;
        d.SetText(CCounterDlg::kNumberEdit, "1G");
        EXPECT_STREQ(d.Text(CCounterDlg::kNumberEdit), "05");
        d.SetText(CCounterDlg::kNumberEdit, "0");
        d.Ok();
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(r, IDOK);
    EXPECT_STREQ(dlg.m_strNumber, "01");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(CounterDlgTest, ReadOnlyWhileRunning) {
    CCounterDlg dlg;
    Preset(dlg);
    dlg.m_bEditable = FALSE;
    Run(dlg, [&](platform::test::DialogDriver& d) {
        for (int id : {CCounterDlg::kNumberEdit, CCounterDlg::kModeCombo, CCounterDlg::kPresetEdit,
                       CCounterDlg::kCmpTimeEdit, CCounterDlg::kCmpValue1Edit, CCounterDlg::kCmpValue2Edit})
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        d.Ok();
    });
    EXPECT_STREQ(dlg.m_strNumber, "02");
    EXPECT_EQ(dlg.m_nPreset, 100);
    EXPECT_EQ(dlg.m_nMode, 0);
}

} // namespace
} // namespace fbd::test
