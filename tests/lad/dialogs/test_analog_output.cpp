// The analog output channels: constants and raw values, labels in volts and milliamperes, the output table's
// bytes (assembled by hand from the entry layout), the typing rules, the mode and source changes, the opening
// rules (the raw value of a constant with a zero byte), and the dialog through the test driver.
#include "lad/dialogs/AnalogOutputDlg.h"

#include "tests/common/controls/UiSupport.h"
#include "tests/lad/dialogs/LadViewTest.h"

#include "platform/testing/Snapshot.h"

#include <gtest/gtest.h>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

TEST(AnalogOutput, ConstantsRawValuesAndLabels) {
    platform::test::UiEnvironment env;
    ResourceLibrary lad{"laddll.dll"};
    struct Case {
        int mode;
        const char* typed;
        int raw;
        int constant;
        BYTE a, b;
        const char* label;
    } cases[] = {
        {0, "4095", 4095, 1000, 0x10, 0x00, "  DRD4 value:10.00 V"},
        {1, "2047", 2047, 500, 0x05, 0x00, "  DRD4 value:20.00 mA"},
        {2, "0001", 1, 0, 0x00, 0x00, "  DRD4 value:00.00 V"},
        {3, "1024", 1024, 250, 0x02, 0x50, "  DRD4 value:10.00 mA"},
        {0, "2", 2, 0, 0x00, 0x00, "  DRD4 value:00.00 V"},    // 0.49 rounds down
        {0, "3", 3, 1, 0x00, 0x01, "  DRD4 value:00.01 V"},    // 0.73 rounds up
        {0, "2048", 2048, 500, 0x05, 0x00, "  DRD4 value:05.00 V"}, // half up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        AnalogOutChannel ch;
        ch.nMode = c.mode;
        ch.kind = 0x40, ch.a = 3;
        ASSERT_TRUE(TypeAnalogOutValue(ch, c.typed));
        EXPECT_EQ(ch.nRaw, c.raw);
        EXPECT_EQ(ch.kind, 0);
        EXPECT_EQ(ch.a, c.a);
        EXPECT_EQ(ch.b, c.b);
        EXPECT_EQ(ConstantOfBytes(ch.a, ch.b), c.constant);
        EXPECT_STREQ(AnalogOutLabel(0, ch), c.label);
    }
    // The other channels' registers; an element has no label.
    AnalogOutChannel ch;
    ConstantToBytes(1234, ch.a, ch.b);
    EXPECT_STREQ(AnalogOutLabel(3, ch), "  DRD7 value:12.34 V");
    ch.kind = 0x80;
    EXPECT_STREQ(AnalogOutLabel(3, ch), "");
    EXPECT_STREQ(AnalogOutModeText(3), "Current 4-20mA");
    EXPECT_STREQ(AnalogOutModeText(7), "Voltage 0-10V");
    // Refused values: too large for the mode, not digits.
    AnalogOutChannel refuse;
    refuse.nMode = 1;
    for (const char* bad : {"2048", "12a", "-1", "40960"})
        EXPECT_FALSE(TypeAnalogOutValue(refuse, bad)) << bad;
    refuse.nMode = 0;
    EXPECT_FALSE(TypeAnalogOutValue(refuse, "4096"));
    EXPECT_EQ(refuse.nRaw, 0);
}

TEST(AnalogOutput, NumbersSourcesAndModes) {
    struct Case {
        int kind;
        const char* typed;
        bool ok;
        int a;
    } cases[] = {
        {2, "8", true, 8},    {2, "9", false, 0},   {3, "08", true, 8},  {6, "4", true, 4},   {7, "5", false, 0},
        {8, "F0", true, 240}, {8, "f1", false, 0},  {8, "0a", true, 10}, {11, "F", true, 15}, {12, "10", false, 0},
        {4, "1F", true, 31},  {5, "20", false, 0},  {9, "1f", true, 31}, {10, "0", true, 1},  {4, "G", false, 0},
    };
    for (const Case& c : cases) {
        AnalogOutChannel ch;
        ch.kind = (BYTE)(c.kind << 4), ch.a = 0x33, ch.b = 0x44;
        EXPECT_EQ(TypeAnalogOutNumber(ch, c.typed), c.ok) << c.kind << " " << c.typed;
        EXPECT_EQ(ch.a, c.ok ? c.a : 0x33) << c.kind << " " << c.typed;
        EXPECT_EQ(ch.b, c.ok ? 0 : 0x44);
    }
    // Another source: element 1, raw 0; the fixed value again clears the constant.
    AnalogOutChannel ch;
    ASSERT_TRUE(TypeAnalogOutValue(ch, "3000"));
    ChooseAnalogOutSource(ch, 7);
    EXPECT_EQ(ch.kind, 0x80);
    EXPECT_EQ(ch.a, 1);
    EXPECT_EQ(ch.nRaw, 0);
    ChooseAnalogOutSource(ch, 0);
    EXPECT_EQ(ch.kind | ch.a | ch.b, 0);
    // 3000 in mode 0 switched to mode 1: 2047, constant 500.
    ASSERT_TRUE(TypeAnalogOutValue(ch, "3000"));
    ChooseAnalogOutMode(ch, 1);
    EXPECT_EQ(ch.nRaw, 2047);
    EXPECT_EQ(ch.a, 0x05);
    EXPECT_EQ(ch.b, 0x00);
}

// On opening, a raw value of 0 follows the constant only when both of the constant's bytes are not 0: 0250
// gives 250 x 4096 / 1000 = 1024, while 0500 (0x05 0x00) and 0050 (0x00 0x50) keep raw 0.
TEST(AnalogOutput, OpeningRules) {
    struct Case {
        AnalogOutChannel in;
        int mode, raw;
    } cases[] = {
        {{0, 0x05, 0x00, 0, 0}, 0, 0},    {{0, 0x00, 0x50, 0, 0}, 0, 0}, {{0, 0x02, 0x50, 0, 0}, 0, 1024},
        {{0, 0x10, 0x01, 1, 0}, 1, 2047}, // 1001 x 4096 / 1000 = 4100, clamped to the current mode
        {{0, 0x12, 0x34, 0, 99}, 0, 99},  // a raw value stands
        {{0x80, 0x05, 0x00, 0, 0}, 0, 0}, // an element: no constant
        {{0, 0, 0, 9, 5000}, 0, 4095},    // a mode above 3 reads 0
        {{0, 0, 0, 4, 3000}, 0, 3000},    {{0, 0, 0, -1, 300}, -1, 300}, // a negative mode is kept
        {{0, 0, 0, -3, 5000}, -3, 5000},                                 // with no mode range to clamp to
        {{0, 0, 0, 2, -7}, 2, 0},         {{0, 0, 0, -1, -7}, -1, 0},
    };
    for (const Case& c : cases) {
        AnalogOutChannel ch = c.in;
        PrepareAnalogOutput(ch);
        EXPECT_EQ(ch.nMode, c.mode);
        EXPECT_EQ(ch.nRaw, c.raw) << (int)c.in.a << " " << (int)c.in.b;
    }
}

TEST(AnalogOutput, TableAndRegisters) {
    CLadProgram p;
    p.InitBlockTables();
    const BYTE before[] = {0x81, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x82, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                           0x83, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x84, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(std::memcmp(p.m_tblAQ, before, sizeof before), 0);
    AnalogOutChannel ch[kAnalogOutputs];
    ReadAnalogOutputs(p, ch);
    ch[0] = {0, 0x10, 0x00, 0, 4095};
    ch[2] = {0x80, 0x0A, 0, 1, 0};
    ch[3] = {0, 0x05, 0x00, 3, 2047};
    WriteAnalogOutputs(p, ch);
    BYTE after[sizeof before];
    std::memcpy(after, before, sizeof before);
    after[1] = 0x00, after[2] = 0x10, after[3] = 0x00;
    after[21] = 0x80, after[22] = 0x0A, after[23] = 0x00;
    after[31] = 0x00, after[32] = 0x05, after[33] = 0x00;
    EXPECT_EQ(std::memcmp(p.m_tblAQ, after, sizeof after), 0);
    // D0-D3 the modes, D4-D7 the raw values (registers 208-215).
    EXPECT_EQ(p.m_drStoredValues[208 - 201], 0);
    EXPECT_EQ(p.m_drStoredValues[210 - 201], 1);
    EXPECT_EQ(p.m_drStoredValues[211 - 201], 3);
    EXPECT_EQ(p.m_drStoredValues[212 - 201], 4095);
    EXPECT_EQ(p.m_drStoredValues[215 - 201], 2047);
}

TEST(AnalogOutputDialog, EditsThroughTheControls) {
    platform::test::UiEnvironment env;
    ResourceLibrary lad{"laddll.dll"};
    CLadProgram p;
    p.InitBlockTables();
    p.m_tblAQ[2] = 0x05;                        // channel 1: constant 0500, raw 0 (the zero byte keeps it)
    p.m_tblAQ[11] = 0x80, p.m_tblAQ[12] = 0x0A; // channel 2: DR0A
    p.m_drStoredValues[0xD1 - 201] = 1;
    env.Respond().Expect(CAnalogOutputDlg::IDD, [&](DialogDriver& d) {
        EXPECT_STREQ(d.Text(1003), "0000");
        EXPECT_TRUE(d.IsVisible(1003));
        EXPECT_FALSE(d.IsVisible(1246));
        EXPECT_STREQ(d.Text(1311), "Voltage 0-10V  DRD4 value:05.00 V");
        EXPECT_STREQ(d.Text(1247), "0a");
        EXPECT_TRUE(d.IsVisible(1247));
        EXPECT_STREQ(d.Text(1283), "DR");
        EXPECT_STREQ(d.Text(1293), "Current 0-20mA");
        // Typing: a letter is refused, 4095 taken; the focused channel's text follows.
        d.Type(1003, "40x");
        EXPECT_STREQ(d.Text(1003), "40");
        d.Type(1003, "4095");
        EXPECT_STREQ(d.Text(1311), "Voltage 0-10V  DRD4 value:10.00 V");
        EXPECT_STREQ(d.Text(CAnalogOutputDlg::kInfo), "Voltage 0-10V  DRD4 value:10.00 V");
        // Mode 1 clamps the value; channel 2's number 0 stores 1; channel 3 to a timer.
        d.SelectComboIndex(1292, 1);
        EXPECT_STREQ(d.Text(1003), "2047");
        EXPECT_STREQ(d.Text(1311), "Current 0-20mA  DRD4 value:20.00 mA");
        d.Type(1247, "0");
        d.SelectComboIndex(1284, 3);
        EXPECT_STREQ(d.Text(1248), "01");
        platform::test::SaveSnapshot(d.Window(), QUARN_ARTEFACT_DIR "/lad-analog-outputs.png");
        d.Ok();
    });
    ASSERT_EQ(RunAnalogOutputDialog(nullptr, p), IDOK);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(p.m_tblAQ[1], 0x00);
    EXPECT_EQ(p.m_tblAQ[2], 0x05);
    EXPECT_EQ(p.m_tblAQ[3], 0x00);
    EXPECT_EQ(p.m_drStoredValues[0xD0 - 201], 1);
    EXPECT_EQ(p.m_drStoredValues[0xD4 - 201], 2047);
    EXPECT_EQ(p.m_tblAQ[12], 0x01);
    EXPECT_EQ(p.m_tblAQ[21], 0x40);
    EXPECT_EQ(p.m_tblAQ[22], 0x01);
    // Cancel leaves the program.
    const CLadProgram kept = p;
    env.Respond().Expect(CAnalogOutputDlg::IDD, [](DialogDriver& d) {
        d.SelectComboIndex(1282, 2);
        d.Cancel();
    });
    EXPECT_EQ(RunAnalogOutputDialog(nullptr, p), IDCANCEL);
    EXPECT_EQ(std::memcmp(p.m_tblAQ, kept.m_tblAQ, sizeof p.m_tblAQ), 0);
}

// A project whose channel 1 holds the constant 0500 with 0 in its value register D4 (a register the data
// register table sets) opens with the raw value 0 beside the constant's label; OK without a change writes
// back the same constant and the same 0.
TEST(AnalogOutputDialog, AConstantWithAZeroByteOpensWithItsRawValueAndOkKeepsBoth) {
    platform::test::UiEnvironment env;
    ResourceLibrary lad{"laddll.dll"};
    CLadProgram p;
    p.InitBlockTables();
    p.m_tblAQ[2] = 0x05; // constant 0500
    ASSERT_EQ(p.m_drStoredValues[0xD4 - 201], 0);
    const CLadProgram before = p;
    env.Respond().Expect(CAnalogOutputDlg::IDD, [&](DialogDriver& d) {
        EXPECT_STREQ(d.Text(1003), "0000");
        EXPECT_STREQ(d.Text(1311), "Voltage 0-10V  DRD4 value:05.00 V");
        d.Ok();
    });
    EXPECT_EQ(RunAnalogOutputDialog(nullptr, p), IDOK);
    EXPECT_EQ(std::memcmp(p.m_tblAQ, before.m_tblAQ, sizeof p.m_tblAQ), 0) << "the constant 0500 stays";
    EXPECT_EQ(p.m_drStoredValues[0xD4 - 201], 0) << "the register keeps its 0";
}

// A negative mode in D0-D3 opens with no mode chosen and comes back from OK as it was; a mode above 3 opens
// as mode 0 and OK writes 0.
TEST(AnalogOutputDialog, ANegativeModeIsKeptAndAModeAbove3ReadsAs0) {
    platform::test::UiEnvironment env;
    ResourceLibrary lad{"laddll.dll"};
    CLadProgram p;
    p.InitBlockTables();
    p.m_drStoredValues[0xD1 - 201] = -2;
    p.m_drStoredValues[0xD5 - 201] = 1000;
    p.m_drStoredValues[0xD2 - 201] = 7;
    p.m_drStoredValues[0xD3 - 201] = -1;
    env.Respond().Expect(CAnalogOutputDlg::IDD, [&](DialogDriver& d) {
        EXPECT_STREQ(d.Text(1293), "") << "no mode shown for -2";
        EXPECT_STREQ(d.Text(1294), "Voltage 0-10V") << "7 shows mode 0";
        EXPECT_STREQ(d.Text(1295), "");
        EXPECT_STREQ(d.Text(1007), "1000");
        d.Ok();
    });
    ASSERT_EQ(RunAnalogOutputDialog(nullptr, p), IDOK);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(p.m_drStoredValues[0xD1 - 201], -2);
    EXPECT_EQ(p.m_drStoredValues[0xD5 - 201], 1000);
    EXPECT_EQ(p.m_drStoredValues[0xD2 - 201], 0);
    EXPECT_EQ(p.m_drStoredValues[0xD3 - 201], -1);
}

using AnalogOutputOnViewTest = LadViewTest;

TEST_F(AnalogOutputOnViewTest, MenuCommandWritesTheProgramAndIsGreyedWhileMonitoring) {
    bool bEnabled = false, bHandled = false;
    ProbeCommand(ID_EDIT_ANALOG_OUTPUTS, bEnabled, bHandled);
    EXPECT_TRUE(bEnabled && bHandled);
    view->m_session.m_bMonitor = 1;
    ProbeCommand(ID_EDIT_ANALOG_OUTPUTS, bEnabled, bHandled);
    EXPECT_FALSE(bEnabled);
    view->m_session.m_bMonitor = 0;
    ActiveDoc()->SetModifiedFlag(FALSE);
    env.Respond().Expect(CAnalogOutputDlg::IDD, [](DialogDriver& d) {
        d.Type(1007, "1000");
        d.Ok();
    });
    Command(ID_EDIT_ANALOG_OUTPUTS);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(view->m_program.m_tblAQ[12], 0x02);
    EXPECT_EQ(view->m_program.m_tblAQ[13], 0x44);
    EXPECT_EQ(view->m_program.m_drStoredValues[0xD5 - 201], 1000);
    EXPECT_TRUE(ActiveDoc()->IsModified());
}

// Keys typed one by one into a value edit: a refused key leaves the text before it and the keys after it go on
// where it would have stood. 4, 0, x, 5 give 405: raw 405, constant 405 x 0.244140625 = 98.88, rounded 0099.
TEST_F(AnalogOutputOnViewTest, ARefusedKeyLeavesTheCaretWhereItWentIn) {
    env.Respond().Expect(CAnalogOutputDlg::IDD, [](DialogDriver& d) {
        d.Type(1007, "4");
        d.Press('0');
        d.Press('X');
        EXPECT_STREQ(d.Text(1007), "40");
        d.Press('5');
        EXPECT_STREQ(d.Text(1007), "405");
        // The number edit the same way: channel 3 on a data register, 0, g, a give 0a (register 10).
        d.SelectComboIndex(1284, 7);
        d.Type(1248, "0");
        d.Press('G');
        d.Press('A');
        EXPECT_STREQ(d.Text(1248), "0a");
        d.Ok();
    });
    Command(ID_EDIT_ANALOG_OUTPUTS);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(view->m_program.m_tblAQ[11], 0x00);
    EXPECT_EQ(view->m_program.m_tblAQ[12], 0x00);
    EXPECT_EQ(view->m_program.m_tblAQ[13], 0x99);
    EXPECT_EQ(view->m_program.m_drStoredValues[0xD5 - 201], 405);
    EXPECT_EQ(view->m_program.m_tblAQ[21], 0x80);
    EXPECT_EQ(view->m_program.m_tblAQ[22], 0x0A);
}

} // namespace
} // namespace lad::test
