// The two-digit number edits of the analog pages keep the text as the user typed it: a hex number typed in
// lower case stays in lower case in its field while the entry takes its value. Each row picks a source (or a
// contact or marker kind) on the real dialog, types "1f" into the number edit (the data register's hex
// constant: "7fff") and reads the field and the entry byte, laid out by hand from the page's entry layout.
#include "BlockTableTestSupport.h"

#include <functional>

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

} // namespace
} // namespace lad::test
