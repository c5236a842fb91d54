// The analog ramp page on the real dialog: entry bytes (counted from 1: byte 2 the ramp type and mode, the
// seven parameters in bytes 3-23 as kind-nibble operands, the select contacts in 24-27, the output marker in
// 28 and 29) from user actions, laid out by hand; the ranges by ramp type, the gain and ramp time texts, the
// ramp type's defaults, the captions, the live values while the program runs.
#include "BlockTableTestSupport.h"

#include "lad/dialogs/blocktable/RampPage.h"
#include "lad/sim/LadScan.h"

#include <cstring>
#include <functional>
#include <vector>

namespace lad::test {
namespace {

using platform::test::DialogDriver;
using Bytes = std::vector<BYTE>;
using Act = std::function<void(DialogDriver&)>;

TEST(RampPageRules, TextsAndRanges) {
    EXPECT_EQ(CBlockPageAR::GainOfText("10.00", false), 1000);
    EXPECT_EQ(CBlockPageAR::GainOfText("01.50", false), 150);
    EXPECT_EQ(CBlockPageAR::GainOfText("10.50", false), -1);
    EXPECT_EQ(CBlockPageAR::GainOfText("10.50", true), 1000);
    EXPECT_EQ(CBlockPageAR::GainOfText("20.00", true), -1);
    EXPECT_EQ(CBlockPageAR::GainOfText("5", false), 500) << "one digit is the whole part";
    EXPECT_EQ(CBlockPageAR::RampTimeOfText("12.5"), 125);
    EXPECT_EQ(CBlockPageAR::RampTimeOfText("12"), 120);
    EXPECT_EQ(CBlockPageAR::RampTimeOfText("3276.7"), 32767);
    EXPECT_EQ(CBlockPageAR::RampTimeOfText("3276.8"), -1);
    EXPECT_EQ(CBlockPageAR::RampTimeOfText("0000.0"), -1);
    EXPECT_EQ(CBlockPageAR::ParamSixLiveText(150, 1), " 01.50");
    EXPECT_EQ(CBlockPageAR::ParamSixLiveText(100, 2), "0010.0");
    int lo = 0, hi = 0;
    CBlockPageAR::ConstantRange(1, 1, lo, hi);
    EXPECT_EQ(lo, -10000);
    EXPECT_EQ(hi, 20000);
    CBlockPageAR::ConstantRange(5, 2, lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 32767);
    CBlockPageAR::ConstantRange(7, 1, lo, hi);
    EXPECT_EQ(lo, -10000);
    EXPECT_EQ(hi, 10000);
}

class RampPageTest : public LadDialogTest {
protected:
    CLadProgram program;
    RunStateHost host;

    // Byte j of ARk's entry.
    BYTE* Entry(int k) { return program.m_tblAR + 30 * (k - 1); }
    Bytes Bytes2To29(int k) { return Bytes(Entry(k) + 2, Entry(k) + 30); }
    // The defaults of a two-level ramp: maximum 1000, rate 10, gain 1.00, no select inputs, no marker.
    void SetDefault(int k, BYTE typeMode) {
        std::memset(Entry(k) + 1, 0, 30);
        Entry(k)[1] = (BYTE)(0x80 + k);
        Entry(k)[2] = typeMode;
        Entry(k)[10] = 0x10;
        Entry(k)[17] = 0x10;
        Entry(k)[19] = 0x01;
        std::memcpy(Entry(k) + 24, "LoLo", 4);
    }
    INT_PTR OpenAR(int k, std::function<void(DialogDriver&)> handler) {
        return OpenOnCell(env, program, host, "AR", k, std::move(handler));
    }
    // The expected bytes 2-29: the default with some bytes changed.
    Bytes With(BYTE typeMode, std::initializer_list<std::pair<int, BYTE>> changes) {
        SetDefault(15, typeMode);
        for (auto [j, b] : changes)
            Entry(15)[j] = b;
        return Bytes2To29(15);
    }
};

TEST_F(RampPageTest, Actions) {
    const struct {
        const char* name;
        BYTE typeMode;
        Act act;
        std::initializer_list<std::pair<int, BYTE>> changes;
    } rows[] = {
        {"two-level level 1 -10000",
         0x10,
         [](DialogDriver& d) { d.SetText(1009, "-10000"); },
         {{3, 0x11}, {4, 0x00}, {5, 0x00}}},
        {"two-level level 1 -10001 refused",
         0x10,
         [](DialogDriver& d) {
             d.SetText(1009, "-10001");
             EXPECT_EQ(d.Text(1009), "00000");
         },
         {}},
        {"four-level level 0 -1 refused", 0x20, [](DialogDriver& d) { d.SetText(1009, "-1"); }, {}},
        {"four-level level 0 32767",
         0x20,
         [](DialogDriver& d) { d.SetText(1009, "32767"); },
         {{3, 0x03}, {4, 0x27}, {5, 0x67}}},
        {"two-level rate 0 taken as 1",
         0x10,
         [](DialogDriver& d) { d.SetText(1255, "0"); },
         {{15, 0x00}, {16, 0x00}, {17, 0x01}}},
        {"four-level maximum 0 taken as 1",
         0x20,
         [](DialogDriver& d) { d.SetText(1255, "0"); },
         {{15, 0x00}, {16, 0x00}, {17, 0x01}}},
        {"two-level rate 10001 refused", 0x10, [](DialogDriver& d) { d.SetText(1255, "10001"); }, {}},
        {"four-level maximum 10001",
         0x20,
         [](DialogDriver& d) { d.SetText(1255, "10001"); },
         {{15, 0x01}, {16, 0x00}, {17, 0x01}}},
        {"two-level offset -10000",
         0x10,
         [](DialogDriver& d) { d.SetText(1259, "-10000"); },
         {{21, 0x11}, {22, 0x00}, {23, 0x00}}},
        {"two-level gain 10.00",
         0x10,
         [](DialogDriver& d) { d.SetText(1257, "10.00"); },
         {{18, 0x00}, {19, 0x10}, {20, 0x00}}},
        {"two-level gain 10.50 refused", 0x10, [](DialogDriver& d) { d.SetText(1257, "10.50"); }, {}},
        {"four-level ramp time 12.5",
         0x20,
         [](DialogDriver& d) { d.SetText(1299, "12.5"); },
         {{18, 0x00}, {19, 0x01}, {20, 0x25}}},
        {"four-level ramp time 0000.0 refused", 0x20, [](DialogDriver& d) { d.SetText(1299, "0000.0"); }, {}},
        // Typed over the whole text: the Delete the first digit sends empties the field, which is refused and
        // shows the stored 0010.0 again; the digit then replaces that, and 1, 12, 125 give 125.0 s.
        {"four-level ramp time 125 typed over 0010.0",
         0x20,
         [](DialogDriver& d) { d.Type(1299, "125"); },
         {{18, 0x00}, {19, 0x12}, {20, 0x50}}},
        {"four-level from a two-level ramp, mode 3 kept",
         0x13,
         [](DialogDriver& d) { d.SelectComboIndex(1019, 1); },
         {{2, 0x23}, {10, 0x00}, {16, 0x10}, {17, 0x00}}},
        {"mode 2", 0x10, [](DialogDriver& d) { d.SelectComboIndex(1025, 2); }, {{2, 0x12}}},
        {"select 1 M 01",
         0x10,
         [](DialogDriver& d) {
             d.SelectComboIndex(1241, 6);
             EXPECT_TRUE(d.IsEnabled(1242));
             EXPECT_EQ(d.Text(1242), "01");
         },
         {{24, 'M'}, {25, 0x01}}},
        {"select 2 I 0C",
         0x10,
         [](DialogDriver& d) {
             d.SelectComboIndex(1243, 1);
             d.SetText(1244, "0C");
         },
         {{26, 'I'}, {27, 0x0C}}},
        {"select 1 M: 3A, then 7 typed over it",
         0x10,
         [](DialogDriver& d) {
             d.SelectComboIndex(1241, 6);
             d.Type(1242, "3A");
             d.Type(1242, "7");
         },
         {{24, 'M'}, {25, 0x07}}},
        {"select 2 I: 0C, then emptied",
         0x10,
         [](DialogDriver& d) {
             d.SelectComboIndex(1243, 1);
             d.Type(1244, "0C");
             d.Focus(1244);
             d.Press(VK_HOME);
             d.Press(VK_DELETE); // one digit left, the caret after it
             d.Press(VK_BACK);
             EXPECT_EQ(d.Text(1244), "");
         },
         {{26, 'I'}, {27, 0x01}}},
        {"output marker N 3F",
         0x10,
         [](DialogDriver& d) {
             d.SelectComboIndex(1233, 2);
             d.SetText(1232, "3F");
         },
         {{28, 2}, {29, 0x3F}}},
        {"parameter 4 from DR 05",
         0x10,
         [](DialogDriver& d) {
             d.SelectComboIndex(1236, 7);
             d.SetText(1004, "05");
         },
         {{12, 0x80}, {13, 0x05}, {14, 0x00}}},
        {"parameter 2 AQ popup choice 1, channel index 2",
         0x10,
         [](DialogDriver& d) { PopupChoice(d, kKindAR, 1, false, 1, 2, 2); },
         {{6, 0x70}, {7, 0x03}, {8, 0x00}}},
    };
    for (const auto& r : rows) {
        const Bytes expected = With(r.typeMode, r.changes);
        SetDefault(4, r.typeMode);
        OpenAR(4, [&](DialogDriver& d) {
            r.act(d);
            d.Ok();
        });
        EXPECT_EQ(Bytes2To29(4), expected) << r.name;
        EXPECT_EQ(Entry(4)[1], 0x84) << "the tag stays";
    }
}

TEST_F(RampPageTest, RampTypeDefaultsBothWays) {
    SetDefault(2, 0x11);
    std::memcpy(Entry(2) + 24, "M\x05i\x02", 4);
    Entry(2)[3] = 0x02; // level 1 20000
    OpenAR(2, [&](DialogDriver& d) {
        d.SelectComboIndex(1019, 1);
        EXPECT_TRUE(d.HasFocus(1019));
        EXPECT_FALSE(d.IsVisible(1259)) << "no seventh parameter on a four-level ramp";
        EXPECT_TRUE(d.IsVisible(1299));
        EXPECT_FALSE(d.IsVisible(1257));
        EXPECT_EQ(d.Text(1020), "Four-level ramp");
        EXPECT_EQ(d.Text(1058), "Sel1");
        d.SelectComboIndex(1019, 0);
        EXPECT_TRUE(d.IsVisible(1259));
        EXPECT_TRUE(d.IsVisible(1257));
        EXPECT_EQ(d.Text(1059), "St");
        d.Ok();
    });
    Bytes expected(28, 0);
    expected[0] = 0x11;
    expected[10 - 2] = 0x10;
    expected[17 - 2] = 0x10;
    expected[19 - 2] = 0x01;
    std::memcpy(&expected[24 - 2], "M\x05i\x02", 4);
    EXPECT_EQ(Bytes2To29(2), expected) << "parameter 3 1000, parameter 5 10, parameter 6 100; the inputs stay";
}

TEST_F(RampPageTest, DamagedRampTypeLeavesTheSeventhParameterAsItWas) {
    // AR04 a four-level ramp, AR05 a damaged entry (ramp type 0) with a seventh parameter of 00123 and the
    // sixth the constant 00100.
    SetDefault(4, 0x20);
    SetDefault(5, 0x00);
    Entry(5)[23] = 0x23;
    Entry(5)[22] = 0x01;
    OpenAR(4, [&](DialogDriver& d) {
        EXPECT_FALSE(d.IsVisible(1259));
        d.SelectComboIndex(1013, 4);
        EXPECT_EQ(d.Text(1020), "Four-level ramp") << "the captions stay";
        // Still hidden, as on the four-level ramp shown before; its bytes are not decoded.
        for (int id : {1253, 1258, 1259, 1266})
            EXPECT_FALSE(d.IsVisible(id)) << id;
        // The sixth parameter's constant is in the ramp time edit, as for every type but the two-level one.
        EXPECT_TRUE(d.IsVisible(1299));
        EXPECT_FALSE(d.IsVisible(1257));
        EXPECT_EQ(d.Text(1299), "0010.0");
        d.Cancel();
    });
}

TEST_F(RampPageTest, GainTypedOverTheFirstDigitIsClamped) {
    SetDefault(1, 0x10);
    Entry(1)[19] = 0x05; // 05.00
    OpenAR(1, [&](DialogDriver& d) {
        d.Focus(1257);
        ::SendMessage(d.Control(1257), EM_SETSEL, 0, 0);
        d.Press('1'); // over the first digit: 15.00, taken as 10.00
        d.Ok();
    });
    EXPECT_EQ(Bytes(Entry(1) + 18, Entry(1) + 21), (Bytes{0x00, 0x10, 0x00}));
}

TEST_F(RampPageTest, ShowsCaptionsAndArtefact) {
    SetDefault(1, 0x10);
    OpenAR(1, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(1291), "Level1:");
        EXPECT_EQ(d.Text(1293), "Max:");
        EXPECT_EQ(d.Text(1020), "Two-level ramp");
        EXPECT_EQ(d.Text(1245), "Mode 0");
        EXPECT_EQ(d.Text(1255), "00010");
        EXPECT_EQ(ComboText(d, 1241), "Low");
        EXPECT_FALSE(d.IsEnabled(1242));
        SaveArtefact(d.Window(), "blocktable-page-ar.png");
        d.Cancel();
    });
}

TEST_F(RampPageTest, LiveValuesWhileRunning) {
    const struct {
        BYTE typeMode;
        int six;
        const char* sixText;
    } rows[] = {{0x10, 150, " 01.50"}, {0x20, 100, "0010.0"}};
    for (const auto& r : rows) {
        SetDefault(3, r.typeMode);
        host.m_bRunning = true;
        RampRun& run = host.m_state.m_simAR[2];
        run.nOut = 123;
        run.nParam[0] = -123;
        run.nParam[5] = r.six;
        run.nParam[6] = 7;
        OpenAR(3, [&](DialogDriver& d) {
            EXPECT_EQ(d.Text(1246), " 00123");
            EXPECT_EQ(d.Text(1219), "-00123");
            EXPECT_EQ(d.Text(1288), r.sixText);
            for (int id : {1013, 1019, 1025, 1233, 1232, 1241, 1242, 1243, 1244, 1026, 1009, 1257, 1299})
                EXPECT_FALSE(d.IsEnabled(id)) << id;
            EXPECT_TRUE(d.IsEnabled(1319));
            d.Ok();
        });
    }
}

// A four-level ramp whose ramp time comes from a block that computes a negative value: AS01 on a wired line 1
// gives 0 + 0 - 5 = -5, AR01's ramp time (bytes 18-20) reads AS01 (0x90 0x01 0x00). Two scans of the real
// simulation; the page shows the sixth live value as the integer part of -0.5 s and its first decimal digit,
// each with its own sign: "%.4d.%.1d" of (0, -5) is "0000.-5", where dropping the remainder's sign showed a
// positive half second. The tenths -15 (-1.5 s) give "-0001.-5". AS01 giving 14 + 0 - 0 shows 1.4 s as
// "0001.4": the digits come from the run record's tenths as they stand (taken from 1.4 as a float, the
// decimal read 3).
TEST_F(RampPageTest, NegativeLiveRampTimeKeepsItsSign) {
    const struct {
        BYTE v1, v3;
        int result;
        const char* text;
    } rows[] = {{0x00, 0x05, -5, "0000.-5"}, {0x00, 0x15, -15, "-0001.-5"}, {0x14, 0x00, 14, "0001.4"}};
    for (const auto& r : rows) {
        SetDefault(1, 0x20);
        Entry(1)[18] = 0x90;
        Entry(1)[19] = 0x01;
        Entry(1)[20] = 0x00;
        BYTE* as = program.m_tblAS;
        std::memset(as + 1, 0, 20);
        as[1] = 0x81;
        as[4] = r.v1;
        as[10] = r.v3;
        for (int c = 0; c < program.CellsPerLine() - 1; ++c)
            std::memcpy(program.m_cells + program.CellOffset(1, c), "-00", 3);
        std::memcpy(program.m_cells + CoilPos(program, 1), "AS01", 4);
        std::memcpy(program.m_cells + CoilPos(program, 0), "AR01", 4);
        host.m_program = program;
        host.m_state.Reset(host.m_program);
        CLadScan scan(host.m_program, host.m_state);
        scan.Start();
        scan.Scan();
        scan.Scan();
        ASSERT_EQ(host.m_state.m_runAS[0].nResult, r.result);
        host.m_bRunning = true;
        OpenAR(1, [&](DialogDriver& d) {
            EXPECT_EQ(d.Text(1288), CString(r.text));
            d.Cancel();
        });
        host.m_bRunning = false;
    }
}

// Ramp, MU, shift register and HMI tables edited in the dialog, saved and opened again, come back byte for
// byte.
TEST_F(RampPageTest, EditedTablesSurviveSaveAndOpen) {
    SetDefault(5, 0x10);
    OpenAR(5, [&](DialogDriver& d) {
        d.SelectComboIndex(1019, 1);
        d.SetText(1299, "12.5");
        d.SelectComboIndex(1243, 4);
        d.Ok();
    });
    EXPECT_EQ(Bytes(Entry(5) + 18, Entry(5) + 21), (Bytes{0x00, 0x01, 0x25}));
    OpenOnCell(env, program, host, "MU", 2, [&](DialogDriver& d) {
        d.Type(1009, "04D2");
        d.Type(1296, "7F");
        d.Ok();
    });
    OpenOnCell(env, program, host, "S", 1, [&](DialogDriver& d) {
        d.SelectComboIndex(1069, 3);
        d.SelectComboIndex(1277, 9);
        d.Ok();
    });
    OpenOnCell(env, program, host, "H", 6, [&](DialogDriver& d) {
        d.SelectComboIndex(1019, 1);
        d.Ok();
    });
    const CLadProgram reopened = SavedAndOpened(env, program, "blocks.cli");
    EXPECT_EQ(std::memcmp(reopened.m_tblAR, program.m_tblAR, sizeof program.m_tblAR), 0);
    EXPECT_EQ(std::memcmp(reopened.m_tblMU, program.m_tblMU, sizeof program.m_tblMU), 0);
    EXPECT_EQ(std::memcmp(reopened.m_tblShift, program.m_tblShift, sizeof program.m_tblShift), 0);
    EXPECT_EQ(std::memcmp(reopened.m_tblH, program.m_tblH, sizeof program.m_tblH), 0);
    EXPECT_EQ(reopened.m_tblMU[1 + 10 + 3], 0x12);
    EXPECT_EQ(reopened.m_tblShift[1 + 2], 'N');
    EXPECT_EQ(reopened.m_tblH[1 + 50 + 1] >> 4, 2);
}

} // namespace
} // namespace lad::test
