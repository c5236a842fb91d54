// The data register dialog on its own, driven through the test driver's responder: the value field's
// keystroke rules, the number field (up to F0 on every model), the OK check.
#include "ShellTestSupport.h"

#include "fbd/program/ModelTypeRec.h"
#include "fbd/program/OperandPool.h"
#include "fbd/dialogs/DrDlg.h"
#include "platform/testing/Snapshot.h"

#include <filesystem>
#include <functional>

namespace fbd::test {
namespace {

TEST(DrDlgValues, ValueTextsBySignedness) {
    const struct {
        const char* text;
        BOOL bSigned;
        bool ok;
    } rows[] = {{"65535", FALSE, true}, {"65536", FALSE, false},   {"-1", FALSE, false},
                {"-32768", TRUE, true}, {"32768", TRUE, false},    {"32767", TRUE, true},
                {"1-", TRUE, false},    {"1234567", FALSE, false}, {"", FALSE, true},
                {"-", TRUE, true},      {"12a", FALSE, false}};
    for (const auto& r : rows)
        EXPECT_EQ(CDRDlg::ValueTextAcceptable(r.text, r.bSigned), r.ok) << r.text << " " << r.bSigned;
}

class DrDlgTest : public ShellTest {
protected:
    CModelTypeRec model;
    std::unique_ptr<COperandPool> pool;

    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        model.m_nDR = 0xF0;
        pool = std::make_unique<COperandPool>(model);
    }
    void Preset(CDRDlg& dlg) {
        dlg.m_pPool = pool.get();
        dlg.m_strNumber = "01";
        dlg.m_strValue = "100";
        dlg.m_strText = "Level";
    }
    INT_PTR Run(CDRDlg& dlg, std::function<void(platform::test::DialogDriver&)> f) {
        env.Respond().Expect(CDRDlg::IDD, std::move(f));
        return dlg.DoModal();
    }
};

TEST_F(DrDlgTest, TypingKeepsAValidValueAndNumber) {
    CDRDlg dlg;
    Preset(dlg);
    const INT_PTR r = Run(dlg, [&](platform::test::DialogDriver& d) {
        d.SetText(CDRDlg::kValueEdit, "65536");
        EXPECT_STREQ(d.Text(CDRDlg::kValueEdit), "100");
        d.SetText(CDRDlg::kValueEdit, "65535");
        d.SetText(CDRDlg::kNumberEdit, "f1");
        EXPECT_STREQ(d.Text(CDRDlg::kNumberEdit), "01");
        d.SetText(CDRDlg::kNumberEdit, "f0");
        EXPECT_STREQ(d.Text(CDRDlg::kNumberEdit), "F0");
        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        platform::test::SaveSnapshot(d.Window(), std::string(QUARN_ARTEFACT_DIR) + "/block-dialog-dr.png");
        d.Ok();
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_STREQ(dlg.m_strValue, "65535");
    EXPECT_STREQ(dlg.m_strNumber, "F0");
}

// A model with fewer registers than F0, the number typed key by key: the field still takes every number up
// to F0 (the 1 of F1 is refused); OK refuses a number past the model's count (the pool has no flag for it)
// and a number in use with "Timer %.2X double used!" and stays open; 0 at OK becomes 01.
TEST_F(DrDlgTest, NumbersPastTheModelAreTypedAndRefusedAtOk) {
    CModelTypeRec small = model;
    small.m_nDR = 16;
    pool = std::make_unique<COperandPool>(small);
    pool->MarkNumber(OperandKind::DataRegister, 2);
    CDRDlg dlg;
    Preset(dlg);
    dlg.m_bSigned = TRUE;
    std::vector<CString> shown;
    const INT_PTR r = Run(dlg, [&](platform::test::DialogDriver& d) {
        d.Type(CDRDlg::kNumberEdit, "11");
        shown.push_back(d.Text(CDRDlg::kNumberEdit));
        d.Type(CDRDlg::kNumberEdit, "f1");
        shown.push_back(d.Text(CDRDlg::kNumberEdit));
        d.Type(CDRDlg::kNumberEdit, "f0");
        shown.push_back(d.Text(CDRDlg::kNumberEdit));
        env.Respond().ExpectMessageBox("Timer F0 double used!", IDOK);
        d.Ok();
        d.Type(CDRDlg::kNumberEdit, "11");
        env.Respond().ExpectMessageBox("Timer 11 double used!", IDOK);
        d.Ok();
        d.Type(CDRDlg::kValueEdit, "-32768");
        d.Type(CDRDlg::kNumberEdit, "02");
        env.Respond().ExpectMessageBox("Timer 02 double used!", IDOK);
        d.Ok();
        d.Type(CDRDlg::kNumberEdit, "0");
        d.Ok();
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(shown, (std::vector<CString>{"11", "F", "F0"})) << "typed up to F0; the 1 of F1 refused";
    EXPECT_STREQ(dlg.m_strNumber, "01") << "0 at OK becomes 01";
    EXPECT_STREQ(dlg.m_strValue, "-32768");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(DrDlgTest, ReadOnlyAndLockedValue) {
    CDRDlg dlg;
    Preset(dlg);
    dlg.m_bEditable = FALSE;
    Run(dlg, [&](platform::test::DialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(CDRDlg::kValueEdit));
        EXPECT_FALSE(d.IsEnabled(CDRDlg::kNumberEdit));
        d.Ok();
    });
    EXPECT_STREQ(dlg.m_strNumber, "01");
    CDRDlg locked;
    Preset(locked);
    locked.m_bLockValue = TRUE;
    Run(locked, [&](platform::test::DialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(CDRDlg::kValueEdit));
        EXPECT_TRUE(d.IsEnabled(CDRDlg::kNumberEdit));
        d.Cancel();
    });
}

} // namespace
} // namespace fbd::test
