// The analog operand dialogs (Ai, AQ, V) driven through the test driver's responder by their run functions:
// the Ai information lines and value, the AQ raw value ranges by mode, its scaled text and per-operand
// settings, the V offset and gain rules and what OK writes into the edited program.
#include "ShellTestSupport.h"

#include "fbd/program/ModelTypeRec.h"
#include "fbd/program/OperandPool.h"
#include "fbd/program/ProgramData.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/dialogs/AnalogDlgs.h"
#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace fbd::test {
namespace {

using platform::test::DialogDriver;

TEST(AnalogDlgValues, AqScaledTexts) {
    const struct {
        int raw;
        int scaled;
        const char* text;
    } rows[] = {{4095, 1000, "10.00"}, {0, 0, "00.00"},    {2047, 500, "05.00"}, {2048, 500, "05.00"},
                {1, 0, "00.00"},       {3, 1, "00.01"},    {1000, 244, "02.44"}, {4094, 1000, "10.00"},
                {2, 0, "00.00"},       {409, 100, "01.00"}};
    for (const auto& r : rows) {
        EXPECT_EQ(CAQDlg::ScaledValue(r.raw), r.scaled) << r.raw;
        EXPECT_STREQ(CAQDlg::ScaledText(r.raw), r.text) << r.raw;
    }
}

// The raw value a dialog shows for a block's output value 0-1000 gives that value back on OK, for every value
// and mode; the current modes 1 and 3 show at most 2047 (500, half the range: 2048 x 1000 / 4095 = 500.12 is
// 500 too, but 2048 is refused there).
TEST(AnalogDlgValues, AqRawValueOfEveryOutputValueGivesItBack) {
    for (int mode = 0; mode <= 3; ++mode)
        for (int v = 0; v <= 1000; ++v) {
            const int raw = CAQDlg::RawValue(v, mode);
            ASSERT_TRUE(CAQDlg::ValueAcceptable(CString(std::to_string(raw).c_str()), mode)) << v << " " << mode;
            ASSERT_EQ(CAQDlg::ScaledValue(raw), mode == 1 || mode == 3 ? std::min(v, 500) : v) << mode;
        }
    EXPECT_EQ(CAQDlg::RawValue(1000, 0), 4095);
    EXPECT_EQ(CAQDlg::RawValue(733, 2), 3002); // 733 x 4.095 = 3001.6
    EXPECT_EQ(CAQDlg::RawValue(500, 0), 2048); // 2047.5 rounds up
    EXPECT_EQ(CAQDlg::RawValue(500, 1), 2047);
    EXPECT_EQ(CAQDlg::RawValue(0, 3), 0);
}

TEST(AnalogDlgValues, AqRawValueRangesByMode) {
    const struct {
        const char* text;
        int mode;
        bool ok;
    } rows[] = {{"4095", 0, true},  {"4096", 0, false},  {"2048", 0, true},  {"2048", 1, false},
                {"2047", 1, true},  {"4095", 2, true},   {"2048", 3, false}, {"4096", 2, false},
                {"2047", -1, true}, {"2048", -1, false}, {"", 1, true},      {"12a", 0, false}};
    for (const auto& r : rows)
        EXPECT_EQ(CAQDlg::ValueAcceptable(r.text, r.mode), r.ok) << r.text << " mode " << r.mode;
}

TEST(AnalogDlgValues, VOffsetRules) {
    const struct {
        const char* text;
        bool ok;
    } offsets[] = {{"+50", true}, {"-50", true},  {"5", true},    {"+0", true},    {"", true},
                   {"-0", true},  {"+", true},    {"-", true},    {"15", true},    {"51", false},
                   {"0", false},  {"-51", false}, {"+05", false}, {"+500", false}, {"99", false},
                   {"a", false},  {"5+", false},  {"-60", false}};
    for (const auto& r : offsets)
        EXPECT_EQ(CVDlg::OffsetAcceptable(r.text), r.ok) << r.text;
}

TEST(AnalogDlgValues, AiInformationLines) {
    EXPECT_STREQ(CAinputDlg::InfoText(1), "Ai01 is read from DRE8");
    EXPECT_STREQ(CAinputDlg::InfoText(4), "Ai04 is read from DREB");
    EXPECT_STREQ(CAinputDlg::InfoText(5), "Ai05 is read from DREC\r\nAi05 is also kept in DRE4");
    EXPECT_STREQ(CAinputDlg::InfoText(8), "Ai08 is read from DREF\r\nAi08 is also kept in DRE7");
}

class AnalogDlgTest : public ShellTest {
protected:
    CModelTypeRec model;
    std::unique_ptr<COperandPool> pool;
    CFbdProgram program;
    BlockDialogContext ctx;

    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        model.m_nInput = 12;
        model.m_nAnalogInput = 8;
        model.m_nAQ = 4;
        pool = std::make_unique<COperandPool>(model);
        ctx.pProgram = &program;
        ctx.pModel = &model;
        ctx.pPool = pool.get();
    }
    std::unique_ptr<CItemBase> Block(BlockType type, const char* symbol) {
        std::unique_ptr<CItemBase> b(CreateBlock(Code(type)));
        b->m_nType = Code(type);
        b->m_strSymbol = symbol;
        b->m_strLabel = "old";
        return b;
    }
    void Expect(UINT nIDD, std::function<void(DialogDriver&)> f) { env.Respond().Expect(nIDD, std::move(f)); }
    void SaveArtefact(DialogDriver& d, const char* name) {
        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        platform::test::SaveSnapshot(d.Window(), std::string(QUARN_ARTEFACT_DIR) + "/" + name);
    }
};

TEST_F(AnalogDlgTest, AnalogInputValueAndInformation) {
    pool->Group(OperandKind::AnalogInput).m_used[1] = 1;
    program.m_analogValues[2] = 1.5f;
    auto block = Block(BlockType::AnalogInput, "Ai02");
    BlockDialogResult result;
    Expect(CAinputDlg::IDD, [&](DialogDriver& d) {
        EXPECT_STREQ(d.Text(CAinputDlg::kValueEdit), "1.50") << "the program's value, not the block's";
        EXPECT_STREQ(d.Text(CAinputDlg::kInfo), "Ai02 is read from DRE9");
        d.SelectComboIndex(COperandDlg::kNameCombo, 4); // Ai05
        EXPECT_STREQ(d.Text(CAinputDlg::kInfo), "Ai05 is read from DREC\r\nAi05 is also kept in DRE4");
        d.SetText(CAinputDlg::kValueEdit, "2.25");
        d.SetText(1093, "level");
        SaveArtefact(d, "block-dialog-analog-input.png");
        d.Ok();
    });
    ASSERT_EQ(RunAnalogInputDialog(*block, ctx, result), IDOK);
    EXPECT_STREQ(result.strName, "Ai05");
    EXPECT_FLOAT_EQ(dynamic_cast<CAinput&>(*block).m_fValue, 2.25f);
    EXPECT_FLOAT_EQ(program.m_analogValues[5], 2.25f) << "stored for the chosen input";
    EXPECT_FLOAT_EQ(program.m_analogValues[2], 1.5f);
    EXPECT_STREQ(block->m_strLabel, "level");
}

// AQ01 holds 733 (7.33 V: raw 3002) and AQ03, a current output (mode 3), 250 (raw 1024): the dialog shows
// each operand's own value and mode, the mode caps the raw value, and OK stores the chosen operand's mode and
// the edited value in the block.
TEST_F(AnalogDlgTest, AnalogOutputRangesFollowTheMode) {
    pool->Group(OperandKind::AnalogOutput).m_used[0] = 1;
    program.m_aqModes[2] = 3;
    auto* aq3 = CreateBlock(Code(BlockType::AnalogOutput));
    aq3->m_nType = Code(BlockType::AnalogOutput);
    aq3->m_strSymbol = "AQ03";
    static_cast<CAQ*>(aq3)->m_nParam = 250;
    program.m_blockList.Add(aq3);
    auto block = Block(BlockType::AnalogOutput, "AQ01");
    static_cast<CAQ&>(*block).m_nParam = 733;
    BlockDialogResult result;
    Expect(CAQDlg::IDD, [&](DialogDriver& d) {
        EXPECT_STREQ(d.Text(CAQDlg::kValueEdit), "3002");
        EXPECT_STREQ(d.Text(CAQDlg::kInfo), "Voltage 0-10V   DRD4  value:07.33");
        d.SetText(CAQDlg::kValueEdit, "4096");
        EXPECT_STREQ(d.Text(CAQDlg::kValueEdit), "3002") << "4096 is refused in every mode";
        d.SetText(CAQDlg::kValueEdit, "2048");
        EXPECT_STREQ(d.Text(CAQDlg::kValueEdit), "2048") << "mode 0 takes 2048";
        EXPECT_STREQ(d.Text(CAQDlg::kInfo), "Voltage 0-10V   DRD4  value:05.00");
        d.SetText(CAQDlg::kValueEdit, "3000");
        d.SelectComboIndex(CAQDlg::kModeCombo, 1);
        EXPECT_STREQ(d.Text(CAQDlg::kValueEdit), "2047") << "the current modes cap the value";
        EXPECT_STREQ(d.Text(CAQDlg::kInfo), "Current 0-20mA   DRD4  value:05.00");
        d.SetText(CAQDlg::kValueEdit, "2048");
        EXPECT_STREQ(d.Text(CAQDlg::kValueEdit), "2047") << "mode 1 refuses 2048";
        d.SetText(CAQDlg::kValueEdit, "4095");
        EXPECT_STREQ(d.Text(CAQDlg::kValueEdit), "2047");
        // Another operand shows its own stored mode and register, and its block's value.
        d.SelectComboIndex(COperandDlg::kNameCombo, 2); // AQ03
        EXPECT_STREQ(d.Text(CAQDlg::kModeCombo), "Current 4-20mA");
        EXPECT_STREQ(d.Text(CAQDlg::kInfo), "Current 4-20mA   DRD6  value:02.50");
        d.SelectComboIndex(CAQDlg::kModeCombo, 2);
        d.SetText(CAQDlg::kValueEdit, "4095");
        SaveArtefact(d, "block-dialog-analog-output.png");
        d.Ok();
    });
    ASSERT_EQ(RunAnalogOutputDialog(*block, ctx, result), IDOK);
    EXPECT_STREQ(result.strName, "AQ03");
    EXPECT_EQ(dynamic_cast<CAQ&>(*block).m_nParam, 1000);
    EXPECT_EQ(program.m_aqModes[2], 2);
    EXPECT_EQ(program.m_aqModes[0], 0) << "the operand left keeps its mode";
}

// A raw value the mode refuses leaves the text as it was with the caret where the key went in: in mode 1, 2000
// with a 1 typed over its first 0 (2100) is refused, and a second 1 typed there is refused the same way, so
// 2000 is stored (2000 x 1000 / 4095 = 488.4); with the caret at the text's start it would take the place of the
// 2 and store 1000.
TEST_F(AnalogDlgTest, KeysAfterARefusedRawValueGoWhereItWentIn) {
    auto block = Block(BlockType::AnalogOutput, "AQ02");
    BlockDialogResult result;
    Expect(CAQDlg::IDD, [&](DialogDriver& d) {
        d.SelectComboIndex(CAQDlg::kModeCombo, 1);
        d.SetText(CAQDlg::kValueEdit, "2000");
        d.Focus(CAQDlg::kValueEdit);
        d.Press(VK_HOME);
        d.Press(VK_RIGHT);
        d.Press('1');
        EXPECT_STREQ(d.Text(CAQDlg::kValueEdit), "2000");
        d.Press('1');
        EXPECT_STREQ(d.Text(CAQDlg::kValueEdit), "2000");
        d.Ok();
    });
    ASSERT_EQ(RunAnalogOutputDialog(*block, ctx, result), IDOK);
    EXPECT_EQ(dynamic_cast<CAQ&>(*block).m_nParam, 488);
}

TEST_F(AnalogDlgTest, AnalogOutputScalingAndLock) {
    const struct {
        const char* typed;
        int stored;
    } rows[] = {{"4095", 1000}, {"2048", 500}, {"0", 0}, {"1", 0}};
    for (const auto& r : rows) {
        auto block = Block(BlockType::AnalogOutput, "AQ02");
        BlockDialogResult result;
        Expect(CAQDlg::IDD, [&](DialogDriver& d) {
            d.SetText(CAQDlg::kValueEdit, r.typed);
            d.Ok();
        });
        ASSERT_EQ(RunAnalogOutputDialog(*block, ctx, result), IDOK);
        EXPECT_EQ(dynamic_cast<CAQ&>(*block).m_nParam, r.stored) << r.typed;
    }
    ctx.isPinConnected = [](int nPin) { return nPin == 1; };
    auto block = Block(BlockType::AnalogOutput, "AQ02");
    BlockDialogResult result;
    Expect(CAQDlg::IDD, [&](DialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(CAQDlg::kValueEdit)) << "a linked input supplies the value";
        d.Cancel();
    });
    EXPECT_EQ(RunAnalogOutputDialog(*block, ctx, result), IDCANCEL);
}

TEST_F(AnalogDlgTest, VOffsetAndGainTyping) {
    auto block = Block(BlockType::AnalogValue, "V01");
    program.m_analogGain[0] = 10;
    program.m_analogOffset[0] = 0;
    program.m_analogOffsetPos[0] = 1;
    BlockDialogResult result;
    Expect(CVDlg::IDD, [&](DialogDriver& d) {
        EXPECT_STREQ(d.Text(CVDlg::kOffset), "+0");
        EXPECT_STREQ(d.Text(CVDlg::kSource), "Ai01");
        const struct {
            const char* typed;
            const char* shown;
        } rows[] = {{"+50", "+50"}, {"51", "+50"}, {"-50", "-50"}, {"0", "-50"}, {"5", "5"},
                    {"-51", "5"},   {"+05", "5"},  {"+0", "+0"},   {"", ""},     {"-", "-"}};
        for (const auto& r : rows) {
            d.SetText(CVDlg::kOffset, r.typed);
            EXPECT_STREQ(d.Text(CVDlg::kOffset), r.shown) << r.typed;
        }
        // The gain: an integer 0 to 999; a text that is no integer says so, and the last gain comes back.
        const struct {
            const char* typed;
            const char* shown;
            bool message;
        } gains[] = {{"999", "999", false}, {"1000", "999", false}, {"0", "0", false},  {"-1", "0", false},
                     {"", "0", true},       {"7", "7", false},      {"12a", "7", true}, {"+", "7", true}};
        for (const auto& g : gains) {
            if (g.message)
                env.Respond().ExpectMessageBox("Please enter an integer.", IDOK);
            d.SetText(CVDlg::kGain, g.typed);
            EXPECT_STREQ(d.Text(CVDlg::kGain), g.shown) << g.typed;
            EXPECT_TRUE(env.Respond().VerifyAllAnswered()) << g.typed;
        }
        d.Cancel();
    });
    EXPECT_EQ(RunAnalogValueDialog(*block, ctx, result), IDCANCEL);
    EXPECT_EQ(program.m_analogGain[0], 10) << "Cancel writes nothing into the program";
}

// OK with gain 2, value 1.50 and offset -3 stores the V value 0.0 and the offset flag 0, into the program
// the dialog edits; the Ai block the V value is made from takes the value.
TEST_F(AnalogDlgTest, VWritesTheEditedProgram) {
    auto* ai = CreateBlock(Code(BlockType::AnalogInput));
    ai->m_nType = Code(BlockType::AnalogInput);
    ai->m_strSymbol = "Ai02";
    program.m_blockList.Add(ai);
    pool->Group(OperandKind::AnalogValue).m_used[0] = 1;
    program.m_analogValues[2] = 4.0f;
    program.m_analogGain[1] = 3;
    program.m_analogOffset[1] = -2;
    program.m_analogOffsetPos[1] = 0;
    auto block = Block(BlockType::AnalogValue, "V01");
    BlockDialogResult result;
    Expect(CVDlg::IDD, [&](DialogDriver& d) {
        d.SelectComboIndex(CVDlg::kNames, 1); // V02
        EXPECT_STREQ(d.Text(CVDlg::kSource), "Ai02");
        EXPECT_STREQ(d.Text(CVDlg::kValueEdit), "4.00");
        EXPECT_STREQ(d.Text(CVDlg::kGain), "3");
        EXPECT_STREQ(d.Text(CVDlg::kOffset), "-2");
        EXPECT_STREQ(d.Text(CVDlg::kResult), "10.00");
        d.SetText(CVDlg::kValueEdit, "1.50");
        d.SetText(CVDlg::kGain, "2");
        d.SetText(CVDlg::kOffset, "-3");
        SaveArtefact(d, "block-dialog-analog-value.png");
        d.Ok();
    });
    ASSERT_EQ(RunAnalogValueDialog(*block, ctx, result), IDOK);
    EXPECT_STREQ(result.strName, "V02");
    EXPECT_FLOAT_EQ(program.m_vValues[2], 0.0f);
    EXPECT_EQ(program.m_analogOffsetPos[1], 0);
    EXPECT_EQ(program.m_analogOffset[1], -3);
    EXPECT_EQ(program.m_analogGain[1], 2);
    EXPECT_FLOAT_EQ(program.m_analogValues[2], 1.5f);
    EXPECT_FLOAT_EQ(dynamic_cast<CV&>(*block).m_fValue, 0.0f);
    EXPECT_FLOAT_EQ(dynamic_cast<CAinput*>(ai)->m_fValue, 1.5f);
    EXPECT_EQ(program.m_analogGain[0], 10) << "V01's settings stay";
}

// The V dialog's Value typed over as a user does on "0.00": behind the full text every character but
// Backspace is ignored, Ctrl+A and the digits alike; a triple click selects the whole text and 2.5 replaces
// it; a double click on the decimals selects the whole number, and 1.25 replaces it. OK stores the last value
// typed.
TEST_F(AnalogDlgTest, VValueTypedOverASelectionReplacesIt) {
    using namespace platform::test;
    pool->Group(OperandKind::AnalogValue).m_used[0] = 1;
    auto block = Block(BlockType::AnalogValue, "V01");
    BlockDialogResult result;
    Expect(CVDlg::IDD, [&](DialogDriver& d) {
        const HWND h = d.Control(CVDlg::kValueEdit);
        RECT rc;
        ::GetClientRect(h, &rc);
        const POINT end{rc.right - 4, (rc.top + rc.bottom) / 2};
        const auto decimals = [&] { // between the two decimals of the text shown
            const LRESULT at = ::SendMessage(h, EM_POSFROMCHAR, 3, 0);
            return POINT{(short)LOWORD(at), (rc.top + rc.bottom) / 2};
        };
        EXPECT_STREQ(d.Text(CVDlg::kValueEdit), "0.00");
        Click(h, end);
        PressKey('A', kCtrl);
        Type("2.5");
        EXPECT_STREQ(d.Text(CVDlg::kValueEdit), "0.00") << "Ctrl+A, 2.5 behind the full text";

        d.SetText(CVDlg::kValueEdit, "0.00");
        env.Time().Advance(1000); // the gestures apart on the clock
        DoubleClick(h, end);
        Click(h, end);
        Type("2.5");
        EXPECT_STREQ(d.Text(CVDlg::kValueEdit), "2.5") << "a triple click, 2.5";

        d.SetText(CVDlg::kValueEdit, "0.00");
        env.Time().Advance(1000);
        Click(h, end);
        env.Time().Advance(1000);
        DoubleClick(h, decimals());
        Type("1.25");
        EXPECT_STREQ(d.Text(CVDlg::kValueEdit), "1.25") << "a double click on the decimals, 1.25";
        d.Ok();
    });
    ASSERT_EQ(RunAnalogValueDialog(*block, ctx, result), IDOK);
    EXPECT_FLOAT_EQ(program.m_analogValues[1], 1.25f);
}

// A model with more analog inputs and outputs than the program's setting tables (V and gains 1-8, AQ 1-4):
// the operands beyond them can be chosen, and nothing is read or written past the tables.
TEST_F(AnalogDlgTest, OperandsBeyondTheTablesWriteNothing) {
    model.m_nAnalogInput = 12;
    model.m_nAQ = 6;
    pool = std::make_unique<COperandPool>(model);
    ctx.pPool = pool.get();
    const CFbdProgram before = program;
    auto v = Block(BlockType::AnalogValue, "V09");
    BlockDialogResult result;
    Expect(CVDlg::IDD, [&](DialogDriver& d) {
        EXPECT_STREQ(d.Text(CVDlg::kNames), "V09");
        d.SetText(CVDlg::kGain, "5");
        d.Ok();
    });
    ASSERT_EQ(RunAnalogValueDialog(*v, ctx, result), IDOK);
    EXPECT_STREQ(result.strName, "V09");
    auto aq = Block(BlockType::AnalogOutput, "AQ05");
    Expect(CAQDlg::IDD, [&](DialogDriver& d) {
        EXPECT_STREQ(d.Text(COperandDlg::kNameCombo), "AQ05");
        d.SetText(CAQDlg::kValueEdit, "4095");
        d.Ok();
    });
    ASSERT_EQ(RunAnalogOutputDialog(*aq, ctx, result), IDOK);
    EXPECT_STREQ(result.strName, "AQ05");
    EXPECT_EQ(dynamic_cast<CAQ&>(*aq).m_nParam, 1000);
    for (int i = 0; i < kAnalogChannels; ++i) {
        EXPECT_EQ(program.m_analogGain[i], before.m_analogGain[i]);
        EXPECT_EQ(program.m_analogOffset[i], before.m_analogOffset[i]);
    }
    for (int i = 0; i < kAqModeEntries; ++i)
        EXPECT_EQ(program.m_aqModes[i], before.m_aqModes[i]);
}

} // namespace
} // namespace fbd::test
