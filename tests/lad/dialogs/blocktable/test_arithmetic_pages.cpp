// The add/subtract, multiply/divide and PID pages on the real dialog: entry bytes from user actions, laid out
// by hand from the kind-nibble operand (high nibble 0 positive, 1 negative constant of five BCD digits; 2-13
// a source, its number in the second byte) and the output marker bytes; the refused values, the popups, the
// number change dropping edits, and the read-only state with live values.
#include "BlockTableTestSupport.h"

#include "lad/dialogs/blocktable/ArithmeticPages.h"
#include "lad/dialogs/blocktable/BlockTableDlg.h"
#include "lad/dialogs/blocktable/BlockTableOpener.h"

#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace lad::test {
namespace {

using platform::test::DialogDriver;
using Bytes = std::vector<BYTE>;
using Act = std::function<void(DialogDriver&)>;

class ArithmeticHost : public IBlockTableHost {
public:
    bool m_bRunning = false;
    bool ProgramRunning() const override { return m_bRunning; }
    int LiveOperand(int nKind, int nIndex, int nOperand) const override { return nOperand == 0 ? 123 : -123 * nOperand; }
    int DocModelCode() const override { return 0x24; }
};

TEST(KindNibbleRules, ConstantBytes) {
    BYTE b[3] = {};
    ASSERT_TRUE(CKindNibblePage::SignedConstantBytes(-32768, b));
    EXPECT_EQ(Bytes(b, b + 3), (Bytes{0x13, 0x27, 0x68}));
    EXPECT_FALSE(CKindNibblePage::SignedConstantBytes(32768, b));
    EXPECT_FALSE(CKindNibblePage::SignedConstantBytes(-32769, b));
    ASSERT_TRUE(CKindNibblePage::UnsignedConstantBytes("0", b));
    EXPECT_EQ(Bytes(b, b + 3), (Bytes{0x00, 0x00, 0x01})) << "0 is taken as 1";
    ASSERT_TRUE(CKindNibblePage::UnsignedConstantBytes("12345", b));
    EXPECT_EQ(Bytes(b, b + 3), (Bytes{0x01, 0x23, 0x45}));
    ASSERT_TRUE(CKindNibblePage::UnsignedConstantBytes("1.5", b));
    EXPECT_EQ(Bytes(b, b + 3), (Bytes{0x00, 0x00, 0x15}));
    EXPECT_FALSE(CKindNibblePage::UnsignedConstantBytes("32768", b));
    EXPECT_EQ(CKindNibblePage::LiveText(123, true), " 00123");
    EXPECT_EQ(CKindNibblePage::LiveText(-123, true), "-00123");
    EXPECT_EQ(CKindNibblePage::LiveText(123, false), "00123");
}

class ArithmeticPageTest : public LadDialogTest {
protected:
    CLadProgram program;
    ArithmeticHost host;

    // Entry bytes counted from 1 (byte 1 the tag).
    BYTE* Entry(BYTE* table, int size, int number) { return table + size * (number - 1); }
    INT_PTR Open(const char* letters, int nNumber, std::function<void(DialogDriver&)> handler) {
        return OpenOnCell(env, program, host, letters, nNumber, std::move(handler));
    }
    static void Popup(DialogDriver& d, int nKind, int nGroup, bool bAnalogIn, int nScale, int nChannel, int nMode) {
        PopupChoice(d, nKind, nGroup, bAnalogIn, nScale, nChannel, nMode);
    }
};

TEST_F(ArithmeticPageTest, AddSubtractActions) {
    // Bytes 2-12 of the entry: V1, V2, V3, marker kind, marker number.
    const Bytes start = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const struct {
        const char* name;
        Act act;
        Bytes bytes;
    } rows[] = {
        {"V1 -32768", [](DialogDriver& d) { d.Type(1226, "-32768"); }, {0x13, 0x27, 0x68, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"V1 32768 refused", [](DialogDriver& d) {
             d.SetText(1226, "32768");
             EXPECT_EQ(d.Text(1226), "00000");
         },
         start},
        {"V2 AS", [](DialogDriver& d) { d.SelectComboIndex(1223, 8); }, {0, 0, 0, 0x90, 0x01, 0, 0, 0, 0, 0, 0}},
        {"V2 AS 1F", [](DialogDriver& d) {
             d.SelectComboIndex(1223, 8);
             d.Type(1007, "1F");
         },
         {0, 0, 0, 0x90, 0x1F, 0, 0, 0, 0, 0, 0}},
        {"V2 AS 20 refused", [](DialogDriver& d) {
             d.SelectComboIndex(1223, 8);
             d.SetText(1007, "20");
             EXPECT_EQ(d.Text(1007), "01");
         },
         {0, 0, 0, 0x90, 0x01, 0, 0, 0, 0, 0, 0}},
        {"V3 DR F5 becomes F0", [](DialogDriver& d) {
             d.SelectComboIndex(1224, 7);
             d.Type(1225, "F5");
             EXPECT_EQ(d.Text(1225), "F0");
         },
         {0, 0, 0, 0, 0, 0, 0x80, 0xF0, 0, 0, 0}},
        {"output N", [](DialogDriver& d) {
             d.SelectComboIndex(1233, 2);
             EXPECT_TRUE(d.IsEnabled(1232));
             EXPECT_EQ(d.Text(1232), "01");
         },
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1}},
        {"output M 3F, 40 refused", [](DialogDriver& d) {
             d.SelectComboIndex(1233, 1);
             d.Type(1232, "3F");
             d.SetText(1232, "40");
         },
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0x3F}},
        {"V1 A popup choice 2, channel 3", [](DialogDriver& d) { Popup(d, kKindAS, 0, true, 2, 3, 0); },
         {0x80, 0xEB, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"V3 AQ popup direct, channel 0", [](DialogDriver& d) { Popup(d, kKindAS, 2, false, 1, 0, 2); },
         {0, 0, 0, 0, 0, 0, 0x70, 0x01, 0, 0, 0}},
        {"a number change drops the edits", [](DialogDriver& d) {
             d.Type(1226, "77");
             d.SelectComboIndex(1013, 0);
             d.SelectComboIndex(1013, 9);
         },
         start},
    };
    for (const auto& r : rows) {
        BYTE* e = Entry(program.m_tblAS, 20, 0x0A);
        std::memcpy(e + 2, start.data(), start.size());
        Open("AS", 0x0A, [&](DialogDriver& d) {
            r.act(d);
            d.Ok();
        });
        EXPECT_EQ(Bytes(e + 2, e + 13), r.bytes) << r.name;
    }
}

TEST_F(ArithmeticPageTest, AddSubtractShowsAndNoneOutput) {
    BYTE* e = Entry(program.m_tblAS, 20, 3);
    const BYTE bytes[11] = {0x10, 0x00, 0x05, 0x40, 0x05, 0x00, 0x00, 0x00, 0x01, 0, 0};
    std::memcpy(e + 2, bytes, sizeof bytes);
    Open("AS", 3, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(1226), "-00005");
        EXPECT_TRUE(d.IsEnabled(1226));
        EXPECT_FALSE(d.IsEnabled(1003));
        EXPECT_EQ(d.Text(1007), "05"); // V2 is T05
        EXPECT_FALSE(d.IsEnabled(1227));
        EXPECT_TRUE(d.IsVisible(1227)) << "the edit a group does not use stays visible";
        EXPECT_FALSE(d.IsEnabled(1232));
        EXPECT_EQ(d.Text(1232), "");
        SaveArtefact(d.Window(), "blocktable-page-as.png");
        d.Ok();
    });
    EXPECT_EQ(Bytes(e + 2, e + 13), Bytes(bytes, bytes + 11));
}

// The output marker's number typed as one digit: the add/subtract page keeps the completed number 05, which
// its field shows once an operand is typed; the PID page keeps the text as typed. Both store 05.
TEST_F(ArithmeticPageTest, MarkerNumberTextAfterAnOperandIsTyped) {
    const struct {
        const char* letters;
        int nConst;
        const char* shown;
    } rows[] = {{"AS", 1226, "05"}, {"PI", 1009, "5"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.letters);
        program = CLadProgram();
        Open(r.letters, 2, [&](DialogDriver& d) {
            d.SelectComboIndex(1233, 1);
            d.Type(1232, "5");
            EXPECT_EQ(d.Text(1232), "5") << "as typed while it is typed";
            d.Type(r.nConst, "-7");
            EXPECT_EQ(d.Text(1232), r.shown);
            d.Ok();
        });
        const bool as = std::strcmp(r.letters, "AS") == 0;
        BYTE* e = as ? Entry(program.m_tblAS, 20, 2) : Entry(program.m_tblPI, 30, 2);
        EXPECT_EQ(e[as ? 11 : 21], 1);
        EXPECT_EQ(e[as ? 12 : 22], 0x05);
        EXPECT_EQ(e[as ? 2 : 3], 0x10) << "the operand -7";
        EXPECT_EQ(e[as ? 4 : 5], 0x07);
    }
}

TEST_F(ArithmeticPageTest, MultiplyDivideConstantDefaultIsOne) {
    BYTE* e = Entry(program.m_tblMD, 20, 2);
    const BYTE bytes[9] = {0x00, 0x00, 0x01, 0x20, 0x03, 0x00, 0x00, 0x00, 0x01};
    std::memcpy(e + 2, bytes, sizeof bytes);
    Open("MD", 2, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(1227), "00001"); // a reference shows the default constant
        d.SelectComboIndex(1223, 0);      // V2 back to a constant: 1
        d.SelectComboIndex(1222, 5);      // V1 AT 01
        d.Type(1228, "0");                // a divisor of 0 is accepted
        d.Ok();
    });
    EXPECT_EQ(Bytes(e + 2, e + 11), (Bytes{0x60, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}));
}

TEST_F(ArithmeticPageTest, PidActions) {
    // Bytes 2-22 of the entry: mode, SV, PV, Ts, Kp, Ti, Td, marker kind and number.
    const Bytes start = {0x10, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0};
    auto with = [&](std::initializer_list<std::pair<int, BYTE>> changes) {
        Bytes b = start;
        for (auto [at, v] : changes)
            b[(size_t)(at - 2)] = v;
        return b;
    };
    const struct {
        const char* name;
        Act act;
        Bytes bytes;
    } rows[] = {
        {"mode 3 keeps the high nibble", [](DialogDriver& d) { d.SelectComboIndex(1025, 3); }, with({{2, 0x13}})},
        {"SV -32768", [](DialogDriver& d) { d.Type(1009, "-32768"); }, with({{3, 0x13}, {4, 0x27}, {5, 0x68}})},
        {"Ts 0 stores 1", [](DialogDriver& d) { d.Type(1230, "0"); }, start},
        {"Kp 250", [](DialogDriver& d) { d.Type(1239, "250"); }, with({{13, 0x02}, {14, 0x50}})},
        {"Ti 32768 refused", [](DialogDriver& d) { d.SetText(1257, "32768"); }, start},
        {"Td T 1F", [](DialogDriver& d) {
             d.SelectComboIndex(1251, 3);
             EXPECT_FALSE(d.IsVisible(1255)) << "the PID page hides the edit a group does not use";
             d.Type(1254, "1F");
         },
         with({{18, 0x40}, {19, 0x1F}, {20, 0}})},
        {"PV AT 05 refused", [](DialogDriver& d) {
             d.SelectComboIndex(1037, 5);
             d.SetText(1007, "05");
         },
         with({{6, 0x60}, {7, 0x01}})},
        {"SV constant chosen again", [](DialogDriver& d) {
             d.SelectComboIndex(1026, 2);
             d.SelectComboIndex(1026, 0);
         },
         start},
        {"output M", [](DialogDriver& d) { d.SelectComboIndex(1233, 1); }, with({{21, 1}, {22, 1}})},
        {"Ti popup AT mirror channel 2 (role 6)", [](DialogDriver& d) { Popup(d, kKindPI, 5, false, 2, 2, 1); },
         with({{15, 0x80}, {16, 0xCC}, {17, 0}})},
    };
    for (const auto& r : rows) {
        BYTE* e = Entry(program.m_tblPI, 30, 4);
        std::memcpy(e + 2, start.data(), start.size());
        Open("PI", 4, [&](DialogDriver& d) {
            r.act(d);
            d.Ok();
        });
        EXPECT_EQ(Bytes(e + 2, e + 23), r.bytes) << r.name;
    }
}

TEST_F(ArithmeticPageTest, ReadOnlyWithLiveValues) {
    host.m_bRunning = true;
    Open("PI", 1, [&](DialogDriver& d) {
        for (int id : {1013, 1233, 1232, 1025, 1026, 1003, 1009, 1037, 1007, 1036, 1238, 1225, 1230, 1236, 1004,
                       1239, 1251, 1254, 1255, 1252, 1256, 1257})
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        EXPECT_TRUE(d.IsEnabled(1319));
        EXPECT_EQ(d.Text(1246), " 00123");
        EXPECT_EQ(d.Text(1219), "-00123");
        EXPECT_EQ(d.Text(1288), "-00738"); // Td is run record value 6
        d.Cancel();
    });
    Open("MD", 1, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(1246), "00123");
        EXPECT_EQ(d.Text(1227), "-00246");
        EXPECT_FALSE(d.IsEnabled(1227));
        d.Cancel();
    });
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

TEST_F(ArithmeticPageTest, MultiplexerActions) {
    // Bytes 2-18 of the entry: mode, V0-V3, S1 letter and number, S2 letter and number.
    const Bytes start = {0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'L', 'o', 'L', 'o'};
    auto with = [&](std::initializer_list<std::pair<int, BYTE>> changes) {
        Bytes b = start;
        for (auto [at, v] : changes)
            b[(size_t)(at - 2)] = v;
        return b;
    };
    const struct {
        const char* name;
        Act act;
        Bytes bytes;
    } rows[] = {
        {"S1 none shown", [](DialogDriver& d) {
             EXPECT_FALSE(d.IsEnabled(1242));
             EXPECT_EQ(d.Text(1242), "");
         },
         start},
        {"S1 I", [](DialogDriver& d) { d.SelectComboIndex(1241, 1); }, with({{15, 'I'}, {16, 1}})},
        {"S2 inverse i", [](DialogDriver& d) { d.SelectComboIndex(1243, 12); }, with({{17, 'i'}, {18, 1}})},
        {"S1 I: 40 refused, 3F taken", [](DialogDriver& d) {
             d.SelectComboIndex(1241, 1);
             d.SetText(1242, "40");
             EXPECT_EQ(d.Text(1242), "01");
             d.Type(1242, "3F");
         },
         with({{15, 'I'}, {16, 0x3F}})},
        {"S1 M: FF taken", [](DialogDriver& d) {
             d.SelectComboIndex(1241, 6);
             d.Type(1242, "FF");
         },
         with({{15, 'M'}, {16, 0xFF}})},
        // One digit stores with a leading 0, an emptied field stores 01, as in every number field.
        {"S1 M: FF, then 5 typed over it", [](DialogDriver& d) {
             d.SelectComboIndex(1241, 6);
             d.Type(1242, "FF");
             d.Type(1242, "5");
             EXPECT_EQ(d.Text(1242), "5");
         },
         with({{15, 'M'}, {16, 0x05}})},
        {"S2 M: FF, then emptied", [](DialogDriver& d) {
             d.SelectComboIndex(1243, 6);
             d.Type(1244, "FF");
             d.Focus(1244);
             d.Press(VK_HOME);
             d.Press(VK_DELETE); // one digit left, the caret after it
             d.Press(VK_BACK);
             EXPECT_EQ(d.Text(1244), "");
         },
         with({{17, 'M'}, {18, 0x01}})},
        {"V0 -5", [](DialogDriver& d) { d.Type(1009, "-5"); }, with({{3, 0x10}, {4, 0x00}, {5, 0x05}})},
        {"V0 32768 refused", [](DialogDriver& d) {
             d.SetText(1009, "32768");
             EXPECT_EQ(d.Text(1009), "00000");
         },
         start},
        {"V3 AQ popup direct channel 1", [](DialogDriver& d) { Popup(d, kKindMX, 3, false, 1, 1, 2); },
         with({{12, 0x70}, {13, 0x02}})},
        {"mode 2", [](DialogDriver& d) {
             d.SelectComboIndex(1025, 2);
             EXPECT_EQ(d.Text(1245), "Mode 2");
         },
         with({{2, 0x12}})},
    };
    for (const auto& r : rows) {
        BYTE* e = Entry(program.m_tblMX, 20, 5);
        std::memcpy(e + 2, start.data(), start.size());
        Open("MX", 5, [&](DialogDriver& d) {
            r.act(d);
            d.Ok();
        });
        EXPECT_EQ(Bytes(e + 2, e + 19), r.bytes) << r.name;
    }
}

// Showing an entry shows and hides the operand edits but leaves their enabled state to the kind changes: V1
// of MX01 switched to T disables V1's constant edit, which MX02's constant V1 then shows disabled until V1's
// kind is chosen again. The PID page, whose kind changes enable nothing, keeps the edit usable.
TEST_F(ArithmeticPageTest, MultiplexerEnablingFollowsTheKindChanges) {
    Entry(program.m_tblMX, 20, 2)[6] = 0x00;
    Open("MX", 1, [&](DialogDriver& d) {
        d.SelectComboIndex(1037, 3); // V1 of MX01 to T
        EXPECT_FALSE(d.IsVisible(1036));
        EXPECT_TRUE(d.IsEnabled(1007));
        d.SelectComboIndex(1013, 1); // MX02, whose V1 is a constant
        EXPECT_TRUE(d.IsVisible(1036));
        EXPECT_FALSE(d.IsEnabled(1036));
        d.SelectComboIndex(1037, 3); // V1 to T and back to a constant
        d.SelectComboIndex(1037, 0);
        EXPECT_TRUE(d.IsVisible(1036));
        EXPECT_TRUE(d.IsEnabled(1036));
        SaveArtefact(d.Window(), "blocktable-page-mx.png");
        d.Cancel();
    });
    Open("PI", 1, [&](DialogDriver& d) {
        d.SelectComboIndex(1037, 3); // PV of PI01 to T
        d.SelectComboIndex(1013, 1); // PI02, whose PV is a constant
        EXPECT_TRUE(d.IsVisible(1036));
        EXPECT_TRUE(d.IsEnabled(1036));
        d.Cancel();
    });
}

// The PID page's Ts, Kp, Ti and Td constants are masked edits that take digits only: a minus sign typed into
// Ts is ignored and the digits after it make the value.
TEST_F(ArithmeticPageTest, PidUnsignedConstantsTakeDigitsOnly) {
    BYTE* e = Entry(program.m_tblPI, 30, 4);
    Open("PI", 4, [&](DialogDriver& d) {
        d.Type(1230, "-25");
        EXPECT_EQ(d.Text(1230), "25");
        d.Ok();
    });
    EXPECT_EQ(Bytes(e + 9, e + 12), (Bytes{0x00, 0x00, 0x25}));
}

// Keys typed one by one into the Kp constant edit: 3276, then 9 (32769, out of range: the kept text comes back),
// then 0 go on after the digits before the refused key and give 32760.
TEST_F(ArithmeticPageTest, ARefusedConstantKeyLeavesTheCaretWhereItWentIn) {
    BYTE* e = Entry(program.m_tblPI, 30, 4);
    const BYTE start[21] = {0x10, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0};
    std::memcpy(e + 2, start, sizeof start);
    Open("PI", 4, [&](DialogDriver& d) {
        d.Type(1239, "3276");
        d.Press('9');
        EXPECT_EQ(d.Text(1239), "3276");
        d.Press('0');
        d.Ok();
    });
    EXPECT_EQ(Bytes(e + 12, e + 15), (Bytes{0x03, 0x27, 0x60}));
}

// A two-level ramp's parameter 1 (-10000..20000), typed key by key: -1000, then 1 (-10001, refused: the stored
// -1000 comes back as -01000), Backspace (-0100) and 5 give -01005, that is -1005.
TEST_F(ArithmeticPageTest, ARefusedRampConstantKeyLeavesTheCaretWhereItWentIn) {
    BYTE* e = Entry(program.m_tblAR, 30, 1);
    e[2] = 0x10;
    Open("AR", 1, [&](DialogDriver& d) {
        d.Type(1009, "-1000");
        d.Press('1');
        EXPECT_EQ(d.Text(1009), "-01000");
        d.Press(VK_BACK);
        d.Press('5');
        EXPECT_EQ(d.Text(1009), "-01005");
        d.Ok();
    });
    EXPECT_EQ(Bytes(e + 3, e + 6), (Bytes{0x10, 0x10, 0x05}));
}

} // namespace
} // namespace lad::test
