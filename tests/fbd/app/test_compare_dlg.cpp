// The analog comparator dialog on its own, driven through the test driver's responder: the value texts,
// the mode list and the Ay row, linked values, the second capacity file, the number check.
#include "ShellTestSupport.h"

#include "fbd/program/ModelTypeRec.h"
#include "fbd/program/OperandPool.h"
#include "fbd/dialogs/AnalogCompareDlg.h"
#include "platform/testing/Snapshot.h"

#include <filesystem>
#include <functional>

namespace fbd::test {
namespace {

using CmpDlg = CAnalogCompareDlg;

TEST(AnalogCompareDlgValues, ValueTextsAndEntries) {
    EXPECT_STREQ(CmpDlg::ValueText(7.5f), "07.50");
    EXPECT_STREQ(CmpDlg::ValueText(2.999999f), "03.00");
    EXPECT_STREQ(CmpDlg::ValueText(0.f), "00.00");
    EXPECT_STREQ(CmpDlg::ValueText(12.34f), "12.34");
    // Entry e shows mode modes[e]: entry 0 is mode 5, entries 1 to 5 are modes 0 to 4, and entries
    // 6 and 7 keep their own numbers. So entry 3, "Ax>=Ay", is mode 2.
    const int modes[8] = {5, 0, 1, 2, 3, 4, 6, 7};
    for (int e = 0; e < 8; ++e) {
        EXPECT_EQ(CmpDlg::ModeOfEntry(e), modes[e]) << e;
        EXPECT_EQ(CmpDlg::EntryOfMode(modes[e]), e) << e;
    }
}

// Each test gets a model with 16 comparators and an operand pool made from it. Preset gives a
// dialog those pointers and known values before DoModal.
class AnalogCompareDlgTest : public ShellTest {
protected:
    CModelTypeRec model;
    std::unique_ptr<COperandPool> pool;

    // The count is set before the pool is made, so the pool comes from a model with 16
    // comparators.
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        model.m_nComparator = 16;
        pool = std::make_unique<COperandPool>(model);
    }
    void Preset(CmpDlg& dlg) {
        dlg.m_pModel = &model;
        dlg.m_pPool = pool.get();
        dlg.m_strNumber = "01";
        dlg.m_nMode = 0;
        dlg.m_fAx = 7.5f;
        dlg.m_fAy = 2.f;
        dlg.m_fRef = 1.25f;
        dlg.m_nParam = 12;
    }
    // The responder is told about the dialog's template before DoModal, because the callback f
    // must be waiting when the modal loop shows the dialog. The result is DoModal's, IDOK or
    // IDCANCEL.
    INT_PTR Run(CmpDlg& dlg, std::function<void(platform::test::DialogDriver&)> f) {
        env.Respond().Expect(CmpDlg::IDD, std::move(f));
        return dlg.DoModal();
    }
};

// Per list entry: the caption, whether the Ay row is there and which value edits may be typed in.
TEST_F(AnalogCompareDlgTest, EachModeLaysOutItsValues) {
    // Entry 0 takes its values through links, so all three value edits are disabled there. Entries
    // 4 to 7 compare Ax with the reference alone, so the Ay row is hidden.
    const struct {
        int entry;
        const char* caption;
        bool ay, axOn, ayOn, refOn;
    } rows[] = {
        {0, "(Ay-Reference value)<=Ax<=(Ay+Reference value) by links", true, false, false, false},
        {1, "(Ay-Reference value)<=Ax<=(Ay+Reference value)", true, true, true, true},
        {2, "Ax<=Ay", true, true, true, true},
        {3, "Ax>=Ay", true, true, true, true},
        {4, "Reference value >=Ax", false, true, false, true},
        {5, "Reference value <=Ax", false, true, false, true},
        {6, "Ax=Reference value", false, true, false, true},
        {7, "Ax<>Reference value", false, true, false, true},
    };
    CmpDlg dlg;
    Preset(dlg);
    Run(dlg, [&](platform::test::DialogDriver& d) {
        EXPECT_STREQ(d.Text(CmpDlg::kAxEdit), "07.50");
        EXPECT_STREQ(d.Text(CmpDlg::kParamEdit), "12");
        EXPECT_EQ(::SendMessage(d.Control(CmpDlg::kModeCombo), CB_GETCOUNT, 0, 0), 8);
        for (const auto& r : rows) {
            d.SelectComboIndex(CmpDlg::kModeCombo, r.entry);
            EXPECT_STREQ(d.Text(CmpDlg::kModeText), r.caption) << r.entry;
            EXPECT_EQ(d.IsVisible(CmpDlg::kAyEdit) != FALSE, r.ay) << r.entry;
            EXPECT_EQ(d.IsEnabled(CmpDlg::kAxEdit) != FALSE, r.axOn) << r.entry;
            // Whether Ay is enabled is only checked where the row is visible.
            if (r.ay) {
                EXPECT_EQ(d.IsEnabled(CmpDlg::kAyEdit) != FALSE, r.ayOn) << r.entry;
            }
            EXPECT_EQ(d.IsEnabled(CmpDlg::kRefEdit) != FALSE, r.refOn) << r.entry;
        }
        // Entry 2 is selected before the snapshot, so the saved picture shows the Ax<=Ay layout
        // with every edit enabled.
        d.SelectComboIndex(CmpDlg::kModeCombo, 2);
        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        platform::test::SaveSnapshot(d.Window(),
                                     std::string(QUARN_ARTEFACT_DIR) + "/block-dialog-compare.png");
        d.SetText(CmpDlg::kRefEdit, "03.50");
        d.SetText(CmpDlg::kParamEdit, "250");
        d.Ok();
    });
    // Entry 2 maps to mode 1 by the table above. "03.50" is read as 3.5, "250" as 250, and Ax
    // keeps the 7.5 it was given.
    EXPECT_EQ(dlg.m_nMode, 1);
    EXPECT_NEAR(dlg.m_fRef, 3.5f, 0.001f);
    EXPECT_NEAR(dlg.m_fAx, 7.5f, 0.001f);
    EXPECT_EQ(dlg.m_nParam, 250);
}

// A linked Ax stays disabled whatever the mode; the second capacity file offers six entries and opens
// with Ax and Ay disabled.
TEST_F(AnalogCompareDlgTest, LinkedValuesAndTheSecondCapacityFile) {
    {
        CmpDlg dlg;
        Preset(dlg);
        // The entries 1, 4, 6 and 2 cover modes with and without the Ay row; Ax stays disabled in
        // all of them.
        dlg.m_bAxLinked = TRUE;
        Run(dlg, [&](platform::test::DialogDriver& d) {
            for (int e : {1, 4, 6, 2}) {
                d.SelectComboIndex(CmpDlg::kModeCombo, e);
                EXPECT_FALSE(d.IsEnabled(CmpDlg::kAxEdit)) << e;
            }
            d.Cancel();
        });
    }
    CmpDlg dlg;
    Preset(dlg);
    // With m_bUseTyp2 the list has six entries instead of eight. Ax and Ay open disabled, and only
    // a mode choice enables them.
    dlg.m_bUseTyp2 = TRUE;
    Run(dlg, [&](platform::test::DialogDriver& d) {
        EXPECT_EQ(::SendMessage(d.Control(CmpDlg::kModeCombo), CB_GETCOUNT, 0, 0), 6);
        EXPECT_FALSE(d.IsEnabled(CmpDlg::kAxEdit));
        EXPECT_FALSE(d.IsEnabled(CmpDlg::kAyEdit));
        d.SelectComboIndex(CmpDlg::kModeCombo, 2);
        EXPECT_TRUE(d.IsEnabled(CmpDlg::kAxEdit)) << "a mode change enables them by the mode";
        d.Cancel();
    });
}

// The values typed key by key in their masks: the point of "##.##" is the field's own, so the digits alone
// give the value (0750 is 07.50, 1234 is 12.34), the parameter takes up to three digits; OK reads them so.
TEST_F(AnalogCompareDlgTest, ValuesAreTypedInTheirMasks) {
    CmpDlg dlg;
    Preset(dlg);
    CString ax, ay, ref, param;
    const INT_PTR r = Run(dlg, [&](platform::test::DialogDriver& d) {
        // Each edit gets its digits as keystrokes. The mask supplies the point, so "0005" shows as
        // 00.05.
        d.Type(CmpDlg::kAxEdit, "0750");
        d.Type(CmpDlg::kAyEdit, "0005");
        d.Type(CmpDlg::kRefEdit, "1234");
        d.Type(CmpDlg::kParamEdit, "045");
        ax = d.Text(CmpDlg::kAxEdit);
        ay = d.Text(CmpDlg::kAyEdit);
        ref = d.Text(CmpDlg::kRefEdit);
        param = d.Text(CmpDlg::kParamEdit);
        d.Ok();
    });
    ASSERT_EQ(r, IDOK);
    EXPECT_STREQ(ax, "07.50");
    EXPECT_STREQ(ay, "00.05");
    EXPECT_STREQ(ref, "12.34");
    // The parameter keeps its leading zero as text, while OK stores the integer 45.
    EXPECT_STREQ(param, "045");
    EXPECT_NEAR(dlg.m_fAx, 7.5f, 0.0001f);
    EXPECT_NEAR(dlg.m_fAy, 0.05f, 0.0001f);
    EXPECT_NEAR(dlg.m_fRef, 12.34f, 0.0001f);
    EXPECT_EQ(dlg.m_nParam, 45);
}

TEST_F(AnalogCompareDlgTest, OkRefusesANumberInUse) {
    // Marking number 3 as used makes "03" a clash that the check must catch.
    pool->MarkNumber(OperandKind::Comparator, 3);
    CmpDlg dlg;
    Preset(dlg);
    const INT_PTR r = Run(dlg, [&](platform::test::DialogDriver& d) {
        d.SetText(CmpDlg::kNumberEdit, "03");
        // The box is expected before Ok because it opens during Ok. After the IDOK answer the
        // dialog stays open.
        env.Respond().ExpectMessageBox("Timer 03 double used!", IDOK);
        d.Ok();
        EXPECT_TRUE(::IsWindowVisible(d.Window()));
        // The edit holds on to "03": "11" read as hexadecimal is 17, which is above the model's 16
        // comparators.
        d.SetText(CmpDlg::kNumberEdit, "11");
        EXPECT_STREQ(d.Text(CmpDlg::kNumberEdit), "03") << "17 is above the model's 16 comparators";
        d.SetText(CmpDlg::kNumberEdit, "04");
        d.Ok();
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_STREQ(dlg.m_strNumber, "04");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(AnalogCompareDlgTest, ReadOnlyWhileRunning) {
    CmpDlg dlg;
    Preset(dlg);
    // With m_bEditable FALSE every edit and the mode list are disabled. OK then gives back the
    // preset number, mode and reference unchanged.
    dlg.m_bEditable = FALSE;
    Run(dlg, [&](platform::test::DialogDriver& d) {
        for (int id :
             {CmpDlg::kNumberEdit, CmpDlg::kAxEdit, CmpDlg::kAyEdit, CmpDlg::kRefEdit, CmpDlg::kParamEdit, CmpDlg::kModeCombo})
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        d.Ok();
    });
    EXPECT_STREQ(dlg.m_strNumber, "01");
    EXPECT_EQ(dlg.m_nMode, 0);
    EXPECT_NEAR(dlg.m_fRef, 1.25f, 0.001f);
}

} // namespace
} // namespace fbd::test
