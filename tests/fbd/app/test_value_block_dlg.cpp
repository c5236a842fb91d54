// The AS, MD, MX and PID dialogs driven through the test driver's responder by their run functions, on the
// model of a new project: the parameters' keystroke rules, the number field up to the kind's limit on every
// model, OK's double-use check and its texts (a number past the model's count is refused as one in use), the
// write-back into the block.
#include "ShellTestSupport.h"

#include "fbd/program/ModelTypeRec.h"
#include "fbd/program/OperandPool.h"
#include "fbd/program/ProgramData.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/dialogs/ValueBlockDlgs.h"
#include "platform/testing/Snapshot.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace fbd::test {
namespace {

using platform::test::DialogDriver;

TEST(ValueBlockDlgValues, ParameterTexts) {
    const struct {
        const char* text;
        bool bSigned;
        bool ok;
    } rows[] = {
        {"-32768", true, true}, {"-32769", true, false},  {"32767", true, true},    {"32768", true, false},
        {"1-", true, false},    {"-", true, true},        {"", true, true},         {"-12345", true, true},
        {"0", false, false},    {"1", false, true},       {"32767", false, true},   {"32768", false, false},
        {"-5", false, false},   {"123456", false, false}, {"1234567", true, false}, {"", false, false},
        {"00001", false, true}, {"000001", true, true},   {"0000001", true, false}, {"12a", true, false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(CValueBlockDlg::ParamTextAcceptable(r.text, r.bSigned), r.ok) << r.text << " " << r.bSigned;
}

class ValueBlockDlgTest : public ShellTest {
protected:
    CModelTypeRec model;
    std::unique_ptr<COperandPool> pool;
    BlockDialogContext ctx;

    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        // The model as the user has it, a new project's: 31 AS and MD, 15 MX and PID, as on every model.
        CLorvoPCDoc* pDoc = NewProject(3);
        ASSERT_NE(pDoc, nullptr);
        model = *pDoc->m_pModel;
        ASSERT_EQ(model.m_nAS, 31);
        ASSERT_EQ(model.m_nMD, 31);
        ASSERT_EQ(model.m_nMX, 15);
        ASSERT_EQ(model.m_nPID, 15);
        pool = std::make_unique<COperandPool>(model);
        ctx.pModel = &model;
        ctx.pPool = pool.get();
        ctx.strNumber = "01";
    }
    std::unique_ptr<CItemBase> Block(BlockType type) {
        std::unique_ptr<CItemBase> b(CreateBlock(Code(type)));
        b->m_nType = Code(type);
        b->m_strSymbol = "B001";
        b->m_strLabel = "old";
        return b;
    }
    void Expect(UINT nIDD, std::function<void(DialogDriver&)> f) { env.Respond().Expect(nIDD, std::move(f)); }
    // The run function of the block's kind.
    INT_PTR Run(BlockType type, CItemBase& block, BlockDialogResult& result) {
        return type == BlockType::AddSub   ? RunAsDialog(block, ctx, result)
               : type == BlockType::MulDiv ? RunMdDialog(block, ctx, result)
               : type == BlockType::Mx     ? RunMxDialog(block, ctx, result)
                                           : RunPidDialog(block, ctx, result);
    }
    void SaveArtefact(DialogDriver& d, const char* name) {
        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        platform::test::SaveSnapshot(d.Window(), std::string(QUARN_ARTEFACT_DIR) + "/" + name);
    }
};

// Typed texts of each PID field and what the field shows afterwards (a refused keystroke leaves the last
// accepted text).
TEST_F(ValueBlockDlgTest, PidFieldsRefuseBadKeystrokes) {
    auto block = Block(BlockType::Pid);
    BlockDialogResult result;
    Expect(CPIDDlg::IDD, [&](DialogDriver& d) {
        const struct {
            int id;
            const char* typed;
            const char* shown;
        } rows[] = {
            {1011, "0", "1"},
            {1011, "32767", "32767"},
            {1011, "32768", "32767"},
            {1011, "-5", "32767"},
            {1011, "123456", "32767"},
            {1011, "12", "12"},
            {1009, "-5", "-5"},
            {1009, "-32768", "-32768"},
            {1009, "-32769", "-32768"},
            {1009, "1234567", "-32768"},
            {1009, "5-", "-32768"},
            {1010, "-", "-"},
            {1012, "", "1"},
            {1013, "200", "200"},
            {1014, "a", "1"},
        };
        for (const auto& r : rows) {
            d.SetText(r.id, r.typed);
            EXPECT_STREQ(d.Text(r.id), r.shown) << r.id << " " << r.typed;
        }
        SaveArtefact(d, "block-dialog-pid.png");
        d.Ok();
    });
    ASSERT_EQ(RunPidDialog(*block, ctx, result), IDOK);
    const auto& pid = dynamic_cast<CPID&>(*block);
    EXPECT_EQ(pid.m_nSV, -32768);
    EXPECT_EQ(pid.m_nPV, 0) << "a lone '-' reads as 0";
    EXPECT_EQ(pid.m_nTs, 12);
    EXPECT_EQ(pid.m_nKp, 1);
    EXPECT_EQ(pid.m_nTi, 200);
    EXPECT_EQ(pid.m_nTd, 1);
    EXPECT_STREQ(result.strNumber, "01");
}

// The number field of each kind: upper case, one or two hex digits, no more than the kind's limit (FA, or 1E
// for PID) whatever the model's count; a refused text gives the last accepted one back.
TEST_F(ValueBlockDlgTest, NumberFieldLimits) {
    const struct {
        BlockType type;
        UINT idd;
        const char* typed;
        const char* shown;
    } rows[] = {
        {BlockType::AddSub, CASDlg::IDD, "fa", "FA"}, {BlockType::AddSub, CASDlg::IDD, "FB", "01"},
        {BlockType::MulDiv, CMDDlg::IDD, "FA", "FA"}, {BlockType::Mx, CMXDlg::IDD, "fb", "01"},
        {BlockType::Pid, CPIDDlg::IDD, "1F", "01"},   {BlockType::Pid, CPIDDlg::IDD, "1e", "1E"},
        {BlockType::AddSub, CASDlg::IDD, "G", "01"},  {BlockType::AddSub, CASDlg::IDD, "123", "01"},
        {BlockType::AddSub, CASDlg::IDD, "", "01"},   {BlockType::AddSub, CASDlg::IDD, "7", "7"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        auto block = Block(r.type);
        BlockDialogResult result;
        Expect(r.idd, [&](DialogDriver& d) {
            d.SetText(CValueBlockDlg::kNumberEdit, r.typed);
            EXPECT_STREQ(d.Text(CValueBlockDlg::kNumberEdit), r.shown);
            d.Cancel();
        });
        const INT_PTR ret = Run(r.type, *block, result);
        EXPECT_EQ(ret, IDCANCEL);
        EXPECT_TRUE(result.strNumber.IsEmpty());
    }
}

// Typed key by key as the user does, a number past the model's count stands in the field, and OK refuses it
// with the kind's double-use text, the field focused and selected, the dialog open; the model's last number
// (1F for MD, 0F for MX) is taken. (AS, PID and the ramp on the sheet: NumbersPastTheModelAreTypedAndRefusedAtOk.)
TEST_F(ValueBlockDlgTest, NumbersPastTheModelAreRefusedAtOk) {
    const struct {
        BlockType type;
        UINT idd;
        const char* typed;
        const char* shown;
        const char* message;
        const char* last;
    } rows[] = {
        {BlockType::MulDiv, CMDDlg::IDD, "20", "20", "Timer 20 double used!", "1F"},
        {BlockType::Mx, CMXDlg::IDD, "10", "10", "MX 10 double used!", "0F"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        auto block = Block(r.type);
        BlockDialogResult result;
        CString shown;
        bool focused = false;
        DWORD sel = 0;
        Expect(r.idd, [&](DialogDriver& d) {
            d.Type(CValueBlockDlg::kNumberEdit, r.typed);
            shown = d.Text(CValueBlockDlg::kNumberEdit);
            env.Respond().ExpectMessageBox(r.message, IDOK);
            d.Ok();
            focused = d.HasFocus(CValueBlockDlg::kNumberEdit);
            sel = (DWORD)::SendMessage(d.Control(CValueBlockDlg::kNumberEdit), EM_GETSEL, 0, 0);
            d.Type(CValueBlockDlg::kNumberEdit, r.last);
            d.Ok();
        });
        const INT_PTR ret = Run(r.type, *block, result);
        EXPECT_STREQ(shown, r.shown);
        EXPECT_TRUE(focused);
        EXPECT_EQ(LOWORD(sel), 0);
        EXPECT_EQ(HIWORD(sel), 2) << "the whole number selected";
        ASSERT_EQ(ret, IDOK);
        EXPECT_STREQ(result.strNumber, r.last);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    }
}

// OK: a number another block of the kind has is refused with the kind's text and the field selected; the
// block's own number passes even with its flag set; "0" and "00" become "01".
TEST_F(ValueBlockDlgTest, DoubleUseOnOk) {
    pool->MarkNumber(OperandKind::Mx, 3);
    pool->MarkNumber(OperandKind::AddSub, 3);
    pool->MarkNumber(OperandKind::AddSub, 5);
    auto mx = Block(BlockType::Mx);
    BlockDialogResult result;
    Expect(CMXDlg::IDD, [&](DialogDriver& d) {
        d.SetText(CValueBlockDlg::kNumberEdit, "3");
        env.Respond().ExpectMessageBox("MX 03 double used!", IDOK);
        d.Ok();
        EXPECT_TRUE(d.HasFocus(CValueBlockDlg::kNumberEdit));
        d.SetText(CValueBlockDlg::kNumberEdit, "00");
        d.Ok();
    });
    ASSERT_EQ(RunMxDialog(*mx, ctx, result), IDOK);
    EXPECT_STREQ(result.strNumber, "01");
    ctx.strNumber = "05";
    auto as = Block(BlockType::AddSub);
    Expect(CASDlg::IDD, [&](DialogDriver& d) {
        d.SetText(CValueBlockDlg::kNumberEdit, "3");
        env.Respond().ExpectMessageBox("Timer 03 double used!", IDOK);
        d.Ok();
        d.SetText(CValueBlockDlg::kNumberEdit, "05");
        d.Ok();
    });
    ASSERT_EQ(RunAsDialog(*as, ctx, result), IDOK);
    EXPECT_STREQ(result.strNumber, "05");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The run functions: values in as decimal texts, out by their value; the option of PID and MX; the current
// value written back only while editable; linked inputs lock their parameters.
TEST_F(ValueBlockDlgTest, RunFunctionsTransferTheFields) {
    auto as = Block(BlockType::AddSub);
    auto& arith = dynamic_cast<CArithBlock&>(*as);
    arith.m_nPreValue1 = 5;
    arith.m_nPreValue2 = -7;
    arith.m_nPreValue3 = 9;
    arith.m_nCurValue = 11;
    ctx.isPinConnected = [](int nPin) { return nPin == 3; };
    BlockDialogResult result;
    Expect(CASDlg::IDD, [&](DialogDriver& d) {
        EXPECT_STREQ(d.Text(1400), "5");
        EXPECT_STREQ(d.Text(1401), "-7");
        EXPECT_STREQ(d.Text(1402), "9");
        EXPECT_STREQ(d.Text(CValueBlockDlg::kCurrent), "11");
        EXPECT_TRUE(d.IsEnabled(1400));
        EXPECT_FALSE(d.IsEnabled(1401)) << "input 3 supplies value 2";
        d.SetText(1400, "-32768");
        d.SetText(1402, "100");
        d.SetText(CValueBlockDlg::kLabelEdit, "sum");
        SaveArtefact(d, "block-dialog-as.png");
        d.Ok();
    });
    ASSERT_EQ(RunAsDialog(*as, ctx, result), IDOK);
    EXPECT_EQ(arith.m_nPreValue1, -32768);
    EXPECT_EQ(arith.m_nPreValue2, -7);
    EXPECT_EQ(arith.m_nPreValue3, 100);
    EXPECT_STREQ(as->m_strLabel, "sum");

    ctx.isPinConnected = [](int nPin) { return nPin == 7; };
    auto mx = Block(BlockType::Mx);
    auto& m = dynamic_cast<CMX&>(*mx);
    m.m_nExtra2 = 1;
    Expect(CMXDlg::IDD, [&](DialogDriver& d) {
        EXPECT_STREQ(d.Text(CValueBlockDlg::kOptionCombo), "Option 1");
        EXPECT_FALSE(d.IsEnabled(1022)) << "input 7 supplies value 4";
        d.SetText(1400, "1");
        d.SetText(1401, "2");
        d.SetText(1402, "3");
        d.SelectComboIndex(CValueBlockDlg::kOptionCombo, 0);
        SaveArtefact(d, "block-dialog-mx.png");
        d.Ok();
    });
    ASSERT_EQ(RunMxDialog(*mx, ctx, result), IDOK);
    EXPECT_EQ(m.m_nPreset[0], 1);
    EXPECT_EQ(m.m_nPreset[1], 2);
    EXPECT_EQ(m.m_nPreset[2], 3);
    EXPECT_EQ(m.m_nExtra2, 0);

    // While a simulation or monitor runs nothing can be edited, and the current value stays the block's.
    ctx.isPinConnected = nullptr;
    ctx.bEditable = FALSE;
    auto md = Block(BlockType::MulDiv);
    auto& mul = dynamic_cast<CArithBlock&>(*md);
    mul.m_nCurValue = 42;
    Expect(CMDDlg::IDD, [&](DialogDriver& d) {
        for (int id : {1400, 1401, 1402, (int)CValueBlockDlg::kNumberEdit})
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        mul.m_nCurValue = 43; // the simulation moves on while the dialog is open
        SaveArtefact(d, "block-dialog-md.png");
        d.Ok();
    });
    ASSERT_EQ(RunMdDialog(*md, ctx, result), IDOK);
    EXPECT_EQ(mul.m_nCurValue, 43);

    ctx.bEditable = TRUE;
    auto pid = Block(BlockType::Pid);
    auto& p = dynamic_cast<CPID&>(*pid);
    p.m_nParam = 0;
    Expect(CPIDDlg::IDD, [&](DialogDriver& d) {
        EXPECT_STREQ(d.Text(1011), "1");
        d.SelectComboIndex(CValueBlockDlg::kOptionCombo, 1);
        d.Ok();
    });
    ASSERT_EQ(RunPidDialog(*pid, ctx, result), IDOK);
    EXPECT_EQ(p.m_nParam, 1);
}

TEST_F(ValueBlockDlgTest, CancelChangesNothing) {
    auto pid = Block(BlockType::Pid);
    auto& p = dynamic_cast<CPID&>(*pid);
    BlockDialogResult result;
    Expect(CPIDDlg::IDD, [&](DialogDriver& d) {
        d.SetText(1009, "99");
        d.SetText(CValueBlockDlg::kNumberEdit, "05");
        d.Cancel();
    });
    EXPECT_EQ(RunPidDialog(*pid, ctx, result), IDCANCEL);
    EXPECT_EQ(p.m_nSV, 0);
    EXPECT_STREQ(pid->m_strLabel, "old");
    EXPECT_TRUE(result.strNumber.IsEmpty());
}

} // namespace
} // namespace fbd::test
