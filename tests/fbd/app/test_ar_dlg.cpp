// The analog ramp dialog on its own, driven through the test driver's responder: the keystroke rules of each
// parameter by mode (a table), the labels and rows of the modes with their defaults, the number field and
// the OK check.
#include "ShellTestSupport.h"

#include "fbd/program/ModelTypeRec.h"
#include "fbd/program/OperandPool.h"
#include "fbd/app/shell/BlockDialogTable.h"
#include "fbd/blocks/AnalogRamp.h"
#include "fbd/dialogs/ArDlg.h"
#include "platform/testing/Snapshot.h"

#include <filesystem>
#include <functional>

namespace fbd::test {
namespace {

using ArDlg = CARDlg;

TEST(ArDlgValues, ParameterTextsByMode) {
    const struct {
        int control;
        const char* text;
        int mode;
        bool ok;
    } rows[] = {
        {ArDlg::kLevel1, "20000", 0, true},     {ArDlg::kLevel1, "20001", 0, false},
        {ArDlg::kLevel1, "-10000", 0, true},    {ArDlg::kLevel1, "-10001", 0, false},
        {ArDlg::kLevel1, "-1", 1, false},       {ArDlg::kLevel1, "-", 1, true},
        {ArDlg::kMaxLevel, "32767", 1, true},   {ArDlg::kRate, "0", 0, false},
        {ArDlg::kRate, "10000", 0, true},       {ArDlg::kRate, "10001", 0, false},
        {ArDlg::kRate, "32767", 1, true},       {ArDlg::kStartStop, "-1", 0, false},
        {ArDlg::kOffset, "-10000", 0, true},    {ArDlg::kOffset, "10001", 0, false},
        {ArDlg::kGain, "9.99", 0, true},        {ArDlg::kGain, "10.5", 0, false},
        {ArDlg::kGain, "0.00", 0, true},        {ArDlg::kRampTime, "3276.7", 1, true},
        {ArDlg::kRampTime, "3276.8", 1, false}, {ArDlg::kRampTime, "0000.0", 1, false},
        {ArDlg::kRampTime, "0000.1", 1, true},  {ArDlg::kRampTime, "0", 1, true},
        {ArDlg::kLevel2, "1a", 0, false},       {ArDlg::kLevel2, "1234567", 1, false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ArDlg::ParamTextAcceptable(r.control, r.text, r.mode), r.ok)
            << r.control << " \"" << r.text << "\" mode " << r.mode;
}

class ArDlgTest : public ShellTest {
protected:
    CModelTypeRec model;
    std::unique_ptr<COperandPool> pool;

    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        // The model as the user has it, a new project's: 15 ramps, as on every model.
        CLorvoPCDoc* pDoc = NewProject(3);
        ASSERT_NE(pDoc, nullptr);
        model = *pDoc->m_pModel;
        ASSERT_EQ(model.m_nAR, 15);
        pool = std::make_unique<COperandPool>(model);
    }
    void Preset(ArDlg& dlg) {
        dlg.m_pPool = pool.get();
        dlg.m_strNumber = "01";
        dlg.m_nMode = 0;
        dlg.m_strLevel1 = "100";
        dlg.m_strLevel2 = "200";
        dlg.m_strMaxLevel = "1000";
        dlg.m_strStartStop = "0";
        dlg.m_strRate = "50";
        dlg.m_strGain = "1.00";
        dlg.m_strOffset = "0";
        dlg.m_strRampTime = "0000.1";
    }
    INT_PTR Run(ArDlg& dlg, std::function<void(platform::test::DialogDriver&)> f) {
        env.Respond().Expect(ArDlg::IDD, std::move(f));
        return dlg.DoModal();
    }
};

TEST_F(ArDlgTest, ModesSetLabelsRowsAndDefaults) {
    ArDlg dlg;
    Preset(dlg);
    const INT_PTR r = Run(dlg, [&](platform::test::DialogDriver& d) {
        EXPECT_STREQ(d.Text(ArDlg::kLabels[0]), "Level1:");
        EXPECT_STREQ(d.Text(ArDlg::kLabels[5]), "Gain:");
        EXPECT_TRUE(d.IsVisible(ArDlg::kOffset));
        EXPECT_FALSE(d.IsVisible(ArDlg::kRampTime));
        d.SetText(ArDlg::kLevel1, "20001");
        EXPECT_STREQ(d.Text(ArDlg::kLevel1), "100") << "a refused text gives the last one back";
        d.SetText(ArDlg::kLevel1, "20000");
        d.SelectComboIndex(ArDlg::kModeCombo, 1);
        EXPECT_STREQ(d.Text(ArDlg::kLabels[0]), "Level0:");
        EXPECT_STREQ(d.Text(ArDlg::kLabels[4]), "Max:");
        EXPECT_STREQ(d.Text(ArDlg::kLabels[5]), "Ramp time:");
        EXPECT_FALSE(d.IsVisible(ArDlg::kOffset));
        EXPECT_TRUE(d.IsVisible(ArDlg::kRampTime));
        EXPECT_STREQ(d.Text(ArDlg::kLevel1), "0") << "a mode change puts the defaults back";
        EXPECT_STREQ(d.Text(ArDlg::kRate), "1000");
        EXPECT_STREQ(d.Text(ArDlg::kRampTime), "0010.0");
        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        platform::test::SaveSnapshot(d.Window(), std::string(QUARN_ARTEFACT_DIR) + "/block-dialog-ramp.png");
        d.SetText(ArDlg::kMaxLevel, "32767");
        d.Ok();
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(dlg.m_nMode, 1);
    EXPECT_STREQ(dlg.m_strMaxLevel, "32767");
    EXPECT_STREQ(dlg.m_strLevel1, "0");
}

// The number field takes ramp numbers up to 1E on every model ("1e" typed key by key shows 1E, 1F is refused);
// OK refuses a number another ramp has, and one past the model's 15 ramps (10 to 1E) as one in use, with the
// field focused and selected; 0F, the model's last, is taken.
TEST_F(ArDlgTest, NumberFieldAndOkCheck) {
    pool->MarkNumber(OperandKind::Ar, 2);
    ArDlg dlg;
    Preset(dlg);
    const INT_PTR r = Run(dlg, [&](platform::test::DialogDriver& d) {
        d.Type(ArDlg::kNumberEdit, "1F");
        EXPECT_STREQ(d.Text(ArDlg::kNumberEdit), "1");
        d.Type(ArDlg::kNumberEdit, "1e");
        EXPECT_STREQ(d.Text(ArDlg::kNumberEdit), "1E");
        env.Respond().ExpectMessageBox("Timer 1E double used!", IDOK);
        d.Ok();
        EXPECT_TRUE(d.HasFocus(ArDlg::kNumberEdit));
        const DWORD sel = (DWORD)::SendMessage(d.Control(ArDlg::kNumberEdit), EM_GETSEL, 0, 0);
        EXPECT_EQ(LOWORD(sel), 0);
        EXPECT_EQ(HIWORD(sel), 2) << "the whole number selected";
        d.Type(ArDlg::kNumberEdit, "02");
        env.Respond().ExpectMessageBox("Timer 02 double used!", IDOK);
        d.Ok();
        d.Type(ArDlg::kNumberEdit, "f");
        d.Ok();
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_STREQ(dlg.m_strNumber, "F");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(ArDlgTest, LockedAndReadOnlyRows) {
    ArDlg dlg;
    Preset(dlg);
    dlg.m_bLock[0] = TRUE;
    dlg.m_bLock[5] = TRUE;
    Run(dlg, [&](platform::test::DialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(ArDlg::kLevel1));
        EXPECT_FALSE(d.IsEnabled(ArDlg::kGain));
        EXPECT_FALSE(d.IsEnabled(ArDlg::kRampTime));
        EXPECT_TRUE(d.IsEnabled(ArDlg::kLevel2));
        d.Cancel();
    });
    ArDlg ro;
    Preset(ro);
    ro.m_bEditable = FALSE;
    Run(ro, [&](platform::test::DialogDriver& d) {
        for (int id : {ArDlg::kLevel1, ArDlg::kLevel2, ArDlg::kMaxLevel, ArDlg::kStartStop, ArDlg::kRate, ArDlg::kGain,
                       ArDlg::kOffset, ArDlg::kRampTime, ArDlg::kNumberEdit, ArDlg::kOptionCombo})
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        d.Ok();
    });
    EXPECT_STREQ(ro.m_strLevel1, "100");
}

// A two-level ramp's gain runs 0.00 to 10.00 (the Key Pad and the relay take 10.00 too), but the gain field's
// mask "#.##" has one whole place: the dialog opened on a gain of 10.00 showed no gain, and OK, with only the
// label changed, stored 0. The field takes the places the gain needs, so 10.00 shows and stays; a gain below
// 10 shows under "#.##" as before; the wider field still refuses a gain above 10, and the defaults of a mode
// change come back under "#.##".
TEST_F(ArDlgTest, GainOfTenShowsAndStays) {
    const struct {
        float gain;
        const char* shown;
    } rows[] = {{10.0f, "10.00"}, {9.99f, "9.99"}, {2.5f, "2.50"}};
    for (const auto& row : rows) {
        CAR ar;
        ar.m_nType = 54;
        ar.m_nMode = 1;
        ar.m_fRatio = row.gain;
        ar.m_strLabel = "old";
        BlockDialogContext ctx;
        ctx.pPool = pool.get();
        ctx.strNumber = "01";
        BlockDialogResult result;
        env.Respond().Expect(ArDlg::IDD, [&](platform::test::DialogDriver& d) {
            EXPECT_STREQ(d.Text(ArDlg::kGain), row.shown) << row.gain;
            d.SetText(ArDlg::kLabelEdit, "ramp");
            d.Ok();
        });
        ASSERT_EQ(RunArDialog(ar, ctx, result), IDOK);
        EXPECT_FLOAT_EQ(ar.m_fRatio, row.gain) << "OK gives the gain back as it was";
        EXPECT_STREQ(ar.m_strLabel, "ramp");
    }
    CAR ar;
    ar.m_nType = 54;
    ar.m_nMode = 1;
    ar.m_fRatio = 10.0f;
    BlockDialogContext ctx;
    ctx.pPool = pool.get();
    ctx.strNumber = "01";
    BlockDialogResult result;
    env.Respond().Expect(ArDlg::IDD, [&](platform::test::DialogDriver& d) {
        d.SetText(ArDlg::kGain, "10.50");
        EXPECT_STREQ(d.Text(ArDlg::kGain), "10.00") << "above 10 is refused as ever";
        d.SetText(ArDlg::kGain, "07.25");
        EXPECT_STREQ(d.Text(ArDlg::kGain), "07.25");
        d.SelectComboIndex(ArDlg::kModeCombo, 1);
        d.SelectComboIndex(ArDlg::kModeCombo, 0);
        EXPECT_STREQ(d.Text(ArDlg::kGain), "0.00") << "the default gain under the one-place mask";
        d.Ok();
    });
    ASSERT_EQ(RunArDialog(ar, ctx, result), IDOK);
    EXPECT_FLOAT_EQ(ar.m_fRatio, 0.0f);
}

} // namespace
} // namespace fbd::test
