// The two-digit number edits of the block-table pages keep the text as the user typed it: a hex number typed
// in lower case stays in lower case in its field while the entry takes its value. Each row picks a source (or
// a contact or marker kind) on the real dialog, types "1f" into the number edit (the data register's hex
// constant: "7fff", the MU page's hex fields their own digits) and reads the field and the entry bytes, laid
// out by hand from the page's entry layout.
#include "BlockTableTestSupport.h"

#include "platform/ui/Clipboard.h"

#include <functional>
#include <vector>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

class CaseHost : public IBlockTableHost {
public:
    int DocModelCode() const override { return 0x24; }
};

class NumberTextCaseTest : public LadDialogTest {
protected:
    CLadProgram program;
    CaseHost host;
};

TEST_F(NumberTextCaseTest, ATypedLowerCaseNumberStaysAsTyped) {
    const struct {
        const char* name;
        const char* letters;
        int combo, index, edit;
        std::function<BYTE(CLadProgram&)> stored;
        BYTE expected;
        const char* typed = "1f";
    } rows[] = {
        // Comparator G01, Ax from T: number byte = entry byte 4 (table byte 1 + 4).
        {"G Ax T", "G", 1025, 3, 1010, [](CLadProgram& p) { return p.m_tblG[1 + 4]; }, 0x1F},
        // PWM P01, period of step 1 from T: code byte 0xE0 + (31 & 0x0F) at entry byte 2.
        {"P period T", "P", 1026, 3, 1003, [](CLadProgram& p) { return p.m_tblP[1 + 2]; }, 0xEF},
        // PWM P01, bit input of weight 1 a marker M: number byte = entry byte 51.
        {"P input M", "P", 1067, 6, 1068, [](CLadProgram& p) { return p.m_tblP[1 + 51]; }, 0x1F},
        // Data register DR01 from T: operand number = entry byte 2.
        {"DR T", "DR", 1026, 3, 1004, [](CLadProgram& p) { return p.m_tblDR[1 + 2]; }, 0x1F},
        // Data register DR01, the constant typed in hex: 7fff is 32767 in either setting, its tens and units
        // 0x67 in entry byte 3.
        {"DR hex constant", "DR", 1026, 0, 1036, [](CLadProgram& p) { return p.m_tblDR[1 + 3]; }, 0x67, "7fff"},
        // AS01 V1 from T: number = entry byte 3 (byte 1 the tag at table byte 1).
        {"AS V1 T", "AS", 1222, 3, 1003, [](CLadProgram& p) { return p.m_tblAS[3]; }, 0x1F},
        // AS01 output marker M: number = entry byte 12.
        {"AS marker M", "AS", 1233, 1, 1232, [](CLadProgram& p) { return p.m_tblAS[12]; }, 0x1F},
        {"MD V2 T", "MD", 1223, 3, 1007, [](CLadProgram& p) { return p.m_tblMD[6]; }, 0x1F},
        {"PI SV T", "PI", 1026, 3, 1003, [](CLadProgram& p) { return p.m_tblPI[4]; }, 0x1F},
        {"PI marker N", "PI", 1233, 2, 1232, [](CLadProgram& p) { return p.m_tblPI[22]; }, 0x1F},
        {"MX V0 T", "MX", 1026, 3, 1003, [](CLadProgram& p) { return p.m_tblMX[4]; }, 0x1F},
        // MX01 S1 a marker M (position 6): number = entry byte 16.
        {"MX S1 M", "MX", 1241, 6, 1242, [](CLadProgram& p) { return p.m_tblMX[16]; }, 0x1F},
        {"AR parameter 1 T", "AR", 1026, 3, 1003, [](CLadProgram& p) { return p.m_tblAR[4]; }, 0x1F},
        // AR01 select input 1 a marker M: number = entry byte 25.
        {"AR select M", "AR", 1241, 6, 1242, [](CLadProgram& p) { return p.m_tblAR[25]; }, 0x1F},
    };
    for (const auto& r : rows) {
        OpenOnCell(env, program, host, r.letters, 1, [&](DialogDriver& d) {
            d.SelectComboIndex(r.combo, r.index);
            d.Type(r.edit, r.typed);
            EXPECT_EQ(d.Text(r.edit), r.typed) << r.name;
            d.Ok();
        });
        EXPECT_EQ(r.stored(program), r.expected) << r.name;
    }
}

// The timer's, counter's and shift register's number edits keep a number typed in lower case as typed, as
// the analog pages' do, and so do the MU page's two hex fields (masked hex edits, which take a-f as typed).
// Each row sets the page up as the user does (mode, source or contact kind), types (or pastes) into the edit
// and reads the field and the entry bytes, laid out by hand from the page's entry layout.
TEST_F(NumberTextCaseTest, TheTimerCounterShiftAndMuPagesKeepALowerCaseNumberAsEntered) {
    auto timer = [](CLadProgram& p, int n, int k) { return p.m_tblT[10 * (n - 1) + 1 + k]; };
    auto counter = [](CLadProgram& p, int k) { return p.m_tblC[1 + k]; };
    const struct {
        const char* name;
        const char* letters;
        std::function<void(DialogDriver&)> prepare;
        int edit;
        const char* typed;
        std::function<std::vector<BYTE>(CLadProgram&)> stored;
        std::vector<BYTE> expected;
        bool pasted = false;
    } rows[] = {
        // T01 mode 1, preset from T: 1F is above 0F, so the code byte (entry byte 2) is 0xE0 + (0x1F & 0x0F).
        {"T preset source T",
         "T",
         [](DialogDriver& d) {
             d.SelectComboIndex(1019, 1);
             d.SelectComboIndex(1026, 3);
         },
         1003, "1f", [&](CLadProgram& p) { return std::vector<BYTE>{timer(p, 1, 2)}; }, {0xEF}},
        // T01 made a pair with T02, the second preset from T: T02's byte 2.
        {"T pair, second preset source T",
         "T",
         [](DialogDriver& d) {
             d.Click(1018);
             d.SelectComboIndex(1037, 3);
         },
         1007, "1f", [&](CLadProgram& p) { return std::vector<BYTE>{timer(p, 2, 2)}; }, {0xEF}},
        // C01 mode 1, preset from T: byte 2 as the timer's.
        {"C preset source T",
         "C",
         [](DialogDriver& d) {
             d.SelectComboIndex(1019, 1);
             d.SelectComboIndex(1026, 3);
         },
         1003, "1f", [&](CLadProgram& p) { return std::vector<BYTE>{counter(p, 2)}; }, {0xEF}},
        // C01 mode 1, contact 1 a marker M (item 6): its number in byte 5.
        {"C contact 1 M",
         "C",
         [](DialogDriver& d) {
             d.SelectComboIndex(1019, 1);
             d.SelectComboIndex(1029, 6);
         },
         1030, "1f", [&](CLadProgram& p) { return std::vector<BYTE>{counter(p, 4), counter(p, 5)}; }, {'M', 0x1F}},
        // C01 mode 1, contact 2 a marker M: its number in byte 7.
        {"C contact 2 M",
         "C",
         [](DialogDriver& d) {
             d.SelectComboIndex(1019, 1);
             d.SelectComboIndex(1031, 6);
         },
         1032, "1f", [&](CLadProgram& p) { return std::vector<BYTE>{counter(p, 6), counter(p, 7)}; }, {'M', 0x1F}},
        // C01 mode 8, value B from T: its code byte is byte 4.
        {"C value B source T",
         "C",
         [](DialogDriver& d) {
             d.SelectComboIndex(1019, 8);
             d.SelectComboIndex(1037, 3);
         },
         1007, "1f", [&](CLadProgram& p) { return std::vector<BYTE>{counter(p, 4)}; }, {0xEF}},
        // C01 mode 8, value C from T: its code byte is byte 8.
        {"C value C source T",
         "C",
         [](DialogDriver& d) {
             d.SelectComboIndex(1019, 8);
             d.SelectComboIndex(1025, 3);
         },
         1230, "1f", [&](CLadProgram& p) { return std::vector<BYTE>{counter(p, 8)}; }, {0xEF}},
        // The shift register's run on M (item 2) from 1F: byte 3 (table byte 4).
        {"SH first number of an M run", "S", [](DialogDriver& d) { d.SelectComboIndex(1069, 2); }, 1003, "1f",
         [](CLadProgram& p) { return std::vector<BYTE>{p.m_tblShift[3], p.m_tblShift[4]}; }, {'M', 0x1F}},
        // The shift register's input a marker M (item 6): byte 5 (table byte 6).
        {"SH input M", "S", [](DialogDriver& d) { d.SelectComboIndex(1277, 6); }, 1007, "1f",
         [](CLadProgram& p) { return std::vector<BYTE>{p.m_tblShift[5], p.m_tblShift[6]}; }, {'M', 0x1F}},
        // MU01's constant address 04d2 (1234), pasted (keys typed into the masked hex edits keep their case
        // already: the edit places them itself): byte 2 its ten-thousands, bytes 3 and 4 the BCD pairs 12, 34.
        {"MU address", "MU", [](DialogDriver& d) { d.Click(1299); }, 1009, "04d2",
         [](CLadProgram& p) { return std::vector<BYTE>{p.m_tblMU[3], p.m_tblMU[4], p.m_tblMU[5]}; },
         {0x00, 0x12, 0x34}, true},
        // MU01's device number 7f (127), pasted: byte 8 the hundreds, byte 9 the BCD pair 27.
        {"MU device number", "MU", [](DialogDriver&) {}, 1296, "7f",
         [](CLadProgram& p) { return std::vector<BYTE>{p.m_tblMU[9], p.m_tblMU[10]}; }, {0x01, 0x27}, true},
    };
    for (const auto& r : rows) {
        OpenOnCell(env, program, host, r.letters, 1, [&](DialogDriver& d) {
            r.prepare(d);
            if (r.pasted) {
                d.Focus(r.edit);
                ::SendMessage(d.Control(r.edit), EM_SETSEL, 0, -1);
                platform::SetClipboardText(r.typed);
                d.Press('V', platform::test::kCtrl);
            } else {
                d.Type(r.edit, r.typed);
            }
            EXPECT_EQ(d.Text(r.edit), r.typed) << r.name;
            d.Ok();
        });
        EXPECT_EQ(r.stored(program), r.expected) << r.name;
    }
}

} // namespace
} // namespace lad::test
