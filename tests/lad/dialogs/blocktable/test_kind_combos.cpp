// Every analog source combo of every page, on the real dialog: the user picks each of the thirteen kinds in
// turn (V, A, T, C, AT, AQ, DR, AS, MD, PI, MX, AR, then back to the constant) and the page writes the kind
// with number 01 into the operand's bytes, laid out by hand from each page's source table; the combo shows
// the analog input popup beside it for "A", the AT/AQ popup for "AT" and "AQ", none for the others; the
// number edit is usable for a source and the constant edit for the constant. OK writes the last state.
#include "BlockTableTestSupport.h"

#include "lad/dialogs/blocktable/AnalogAddrCombo.h"
#include "lad/dialogs/blocktable/BlockPage.h"

#include <cstring>
#include <functional>
#include <vector>

namespace lad::test {
namespace {

using platform::test::DialogDriver;
using Bytes = std::vector<BYTE>;

// The operand's bytes after kind i was chosen, from the bytes before (kept where the page keeps them).
using OperandAfter = std::function<Bytes(int i, const Bytes& before)>;

// Image operand (timer, counter, PWM, comparator reference): code, extension, number byte. Index 0 writes the
// constant given (zero code and extension; the number byte as given, or kept when nConstNumber < 0); V, A,
// T, C write their code with number 1 and extension 0 (the number byte kept when bKeepNumber, else 0); the
// extended kinds 0xA0, kind - 4 and number 1.
OperandAfter ImageOperandAfter(int nConstNumber, bool bKeepNumber, BYTE constCode = 0) {
    return [=](int i, const Bytes& before) -> Bytes {
        if (i == 0)
            return {constCode, 0, nConstNumber < 0 ? before[2] : (BYTE)nConstNumber};
        static const BYTE code[5] = {0, 0xD1, 0xA1, 0xB1, 0xC1};
        if (i <= 4)
            return {code[i], 0, bKeepNumber ? before[2] : (BYTE)0};
        return {0xA0, (BYTE)(i - 4), 1};
    };
}

// The comparator's Ax and Ay: kind byte (0xF1 + kind) and number byte; the constant 00.00.
Bytes KindByteAfter(int i, const Bytes&) {
    if (i == 0)
        return {0, 0};
    return {(BYTE)(0xF1 + i), 1};
}

// Kind-nibble operand (data register, add/subtract, PID, ramp): (kind + 1) x 16, 01, 00; the constant 0.
Bytes KindNibbleAfter(int i, const Bytes&) {
    if (i == 0)
        return {0, 0, 0};
    return {(BYTE)((i + 1) * 16), 1, 0};
}

struct KindComboCase {
    const char* name;
    const char* letters; // the coil cell
    int nNumber;
    std::function<void(CLadProgram&)> setup;
    int nCombo, nNumberEdit, nConstEdit;
    std::function<BYTE*(CLadProgram&)> table;
    std::vector<int> at; // the operand's table bytes
    Bytes start;         // their bytes before
    OperandAfter expect;
};

// Table byte of entry byte k of element n, entries of nSize bytes after table byte 0.
int EntryByteAt(int n, int nSize, int k) {
    return nSize * (n - 1) + 1 + k;
}

bool FieldUsable(DialogDriver& d, int id) {
    return d.IsVisible(id) && d.IsEnabled(id);
}

class KindComboTest : public LadDialogTest {
protected:
    CLadProgram program;
    RunStateHost host;
};

TEST_F(KindComboTest, EveryKindOfEveryCombo) {
    const std::vector<KindComboCase> cases = {
        {"T preset",
         "T",
         3,
         [](CLadProgram& p) { p.m_tblT[EntryByteAt(3, 10, 1)] = 0x13; },
         1026,
         1003,
         1009,
         [](CLadProgram& p) { return p.m_tblT; },
         {EntryByteAt(3, 10, 2), EntryByteAt(3, 10, 3), EntryByteAt(3, 10, 6)},
         {0x01, 0x50, 0x55},
         ImageOperandAfter(-1, true)},
        {"T second preset of a pair",
         "T",
         3,
         [](CLadProgram& p) {
             for (int n : {3, 4}) {
                 p.m_tblT[EntryByteAt(n, 10, 1)] = 0x73;
                 p.m_tblT[EntryByteAt(n, 10, 4)] = 'T';
                 p.m_tblT[EntryByteAt(n, 10, 5)] = 4;
             }
         },
         1037,
         1007,
         1036,
         [](CLadProgram& p) { return p.m_tblT; },
         {EntryByteAt(4, 10, 2), EntryByteAt(4, 10, 3), EntryByteAt(4, 10, 6)},
         {0x02, 0x00, 0x66},
         ImageOperandAfter(-1, true)},
        {"C preset (mode 1)",
         "C",
         2,
         [](CLadProgram& p) { p.m_tblC[EntryByteAt(2, 10, 1)] = 0x10; },
         1026,
         1003,
         1009,
         [](CLadProgram& p) { return p.m_tblC; },
         {EntryByteAt(2, 10, 2), EntryByteAt(2, 10, 3), EntryByteAt(2, 10, 8)},
         {0x00, 0x12, 0x34},
         ImageOperandAfter(-1, true)},
        {"C value A (mode 8)",
         "C",
         2,
         [](CLadProgram& p) { p.m_tblC[EntryByteAt(2, 10, 1)] = 0x81; },
         1026,
         1003,
         1009,
         [](CLadProgram& p) { return p.m_tblC; },
         {EntryByteAt(2, 10, 2), EntryByteAt(2, 10, 3), EntryByteAt(2, 10, 6)},
         {0x00, 0x12, 0x34},
         ImageOperandAfter(-1, true)},
        {"C value B (mode 8)",
         "C",
         2,
         [](CLadProgram& p) { p.m_tblC[EntryByteAt(2, 10, 1)] = 0x81; },
         1037,
         1007,
         1036,
         [](CLadProgram& p) { return p.m_tblC; },
         {EntryByteAt(2, 10, 4), EntryByteAt(2, 10, 5), EntryByteAt(2, 10, 7)},
         {0x00, 0x00, 0x56},
         ImageOperandAfter(-1, true)},
        // Value C's number byte is the counter's extra byte, table byte 349 + 2.
        {"C value C (mode 8)",
         "C",
         2,
         [](CLadProgram& p) { p.m_tblC[EntryByteAt(2, 10, 1)] = 0x81; },
         1025,
         1230,
         1045,
         [](CLadProgram& p) { return p.m_tblC; },
         {EntryByteAt(2, 10, 8), EntryByteAt(2, 10, 9), 351},
         {0x01, 0x50, 0x77},
         ImageOperandAfter(-1, true)},
        {"G Ax",
         "G",
         2,
         [](CLadProgram& p) { p.m_tblG[EntryByteAt(2, 10, 1)] = 0x12; },
         1025,
         1010,
         1003,
         [](CLadProgram& p) { return p.m_tblG; },
         {EntryByteAt(2, 10, 6), EntryByteAt(2, 10, 4)},
         {0x12, 0x34},
         KindByteAfter},
        {"G Ay",
         "G",
         2,
         [](CLadProgram& p) { p.m_tblG[EntryByteAt(2, 10, 1)] = 0x12; },
         1034,
         1007,
         1230,
         [](CLadProgram& p) { return p.m_tblG; },
         {EntryByteAt(2, 10, 7), EntryByteAt(2, 10, 5)},
         {0x00, 0x50},
         KindByteAfter},
        {"G reference",
         "G",
         2,
         [](CLadProgram& p) { p.m_tblG[EntryByteAt(2, 10, 1)] = 0x12; },
         1026,
         1004,
         1009,
         [](CLadProgram& p) { return p.m_tblG; },
         {EntryByteAt(2, 10, 2), EntryByteAt(2, 10, 3), EntryByteAt(2, 10, 8)},
         {0x01, 0x00, 0x00},
         ImageOperandAfter(0, false)},
        // Step 3's record: period at entry bytes 14-16, width at 17-19; a constant period is 1, a width 0.
        {"P period of step 3",
         "P",
         1,
         [](CLadProgram& p) {
             p.m_tblP[EntryByteAt(1, 100, 1)] = 0x13;
             p.m_tblP[EntryByteAt(1, 100, 16)] = 0x50;
         },
         1026,
         1003,
         1009,
         [](CLadProgram& p) { return p.m_tblP; },
         {EntryByteAt(1, 100, 14), EntryByteAt(1, 100, 15), EntryByteAt(1, 100, 16)},
         {0x00, 0x00, 0x50},
         ImageOperandAfter(1, false)},
        {"P width of step 3",
         "P",
         1,
         [](CLadProgram& p) {
             p.m_tblP[EntryByteAt(1, 100, 1)] = 0x13;
             p.m_tblP[EntryByteAt(1, 100, 19)] = 0x25;
         },
         1037,
         1007,
         1036,
         [](CLadProgram& p) { return p.m_tblP; },
         {EntryByteAt(1, 100, 17), EntryByteAt(1, 100, 18), EntryByteAt(1, 100, 19)},
         {0x00, 0x00, 0x25},
         ImageOperandAfter(0, false)},
        {"P frequency PF (mode 2)",
         "P",
         1,
         [](CLadProgram& p) { p.m_tblP[EntryByteAt(1, 100, 1)] = 0x21; },
         1026,
         1003,
         1009,
         [](CLadProgram& p) { return p.m_tblP; },
         {EntryByteAt(1, 100, 2), EntryByteAt(1, 100, 3), EntryByteAt(1, 100, 4)},
         {0x00, 0x00, 0x00},
         ImageOperandAfter(1, false)},
        {"DR source",
         "DR",
         5,
         [](CLadProgram&) {},
         1026,
         1004,
         1009,
         [](CLadProgram& p) { return p.m_tblDR; },
         {EntryByteAt(5, 10, 1), EntryByteAt(5, 10, 2), EntryByteAt(5, 10, 3)},
         {0x00, 0x12, 0x34},
         KindNibbleAfter},
        // Kind-nibble pages: entry byte j of block n at table byte size x (n - 1) + j.
        {"AS V1",
         "AS",
         3,
         [](CLadProgram&) {},
         1222,
         1003,
         1226,
         [](CLadProgram& p) { return p.m_tblAS; },
         {42, 43, 44},
         {0x00, 0x00, 0x07},
         KindNibbleAfter},
        {"AS V3",
         "AS",
         3,
         [](CLadProgram&) {},
         1224,
         1225,
         1228,
         [](CLadProgram& p) { return p.m_tblAS; },
         {48, 49, 50},
         {0x10, 0x00, 0x07},
         KindNibbleAfter},
        {"PI SV",
         "PI",
         2,
         [](CLadProgram&) {},
         1026,
         1003,
         1009,
         [](CLadProgram& p) { return p.m_tblPI; },
         {33, 34, 35},
         {0x00, 0x01, 0x00},
         KindNibbleAfter},
        {"PI Ti",
         "PI",
         2,
         [](CLadProgram&) {},
         1252,
         1256,
         1257,
         [](CLadProgram& p) { return p.m_tblPI; },
         {45, 46, 47},
         {0x00, 0x00, 0x01},
         KindNibbleAfter},
        {"PI Td",
         "PI",
         2,
         [](CLadProgram&) {},
         1251,
         1254,
         1255,
         [](CLadProgram& p) { return p.m_tblPI; },
         {48, 49, 50},
         {0x00, 0x00, 0x02},
         KindNibbleAfter},
        {"AR parameter 1 (two-level)",
         "AR",
         1,
         [](CLadProgram& p) { p.m_tblAR[2] = 0x10; },
         1026,
         1003,
         1009,
         [](CLadProgram& p) { return p.m_tblAR; },
         {3, 4, 5},
         {0x00, 0x00, 0x09},
         KindNibbleAfter},
        {"AR gain (two-level)",
         "AR",
         1,
         [](CLadProgram& p) { p.m_tblAR[2] = 0x10; },
         1252,
         1256,
         1257,
         [](CLadProgram& p) { return p.m_tblAR; },
         {18, 19, 20},
         {0x00, 0x01, 0x00},
         KindNibbleAfter},
        {"AR offset (two-level)",
         "AR",
         1,
         [](CLadProgram& p) { p.m_tblAR[2] = 0x10; },
         1253,
         1258,
         1259,
         [](CLadProgram& p) { return p.m_tblAR; },
         {21, 22, 23},
         {0x10, 0x00, 0x05},
         KindNibbleAfter},
        {"AR ramp time (four-level)",
         "AR",
         1,
         [](CLadProgram& p) { p.m_tblAR[2] = 0x20; },
         1252,
         1256,
         1299,
         [](CLadProgram& p) { return p.m_tblAR; },
         {18, 19, 20},
         {0x00, 0x01, 0x00},
         KindNibbleAfter},
    };
    // The kinds in the order of the lists; the constant last, so every pick changes the kind.
    const char* const names[13] = {"N", "V", "A", "T", "C", "AT", "AQ", "DR", "AS", "MD", "PI", "MX", "AR"};
    for (const KindComboCase& c : cases) {
        SCOPED_TRACE(c.name);
        program = CLadProgram();
        c.setup(program);
        for (size_t k = 0; k < c.at.size(); ++k)
            c.table(program)[c.at[k]] = c.start[k];
        Bytes shown = c.start;
        OpenOnCell(env, program, host, c.letters, c.nNumber, [&](DialogDriver& d) {
            auto* combo = dynamic_cast<CAnalogAddrCombo*>(CWnd::FromHandlePermanent(d.Control(c.nCombo)));
            ASSERT_NE(combo, nullptr);
            ASSERT_EQ(combo->GetCount(), 13);
            auto* page = dynamic_cast<CBlockPage*>(combo->GetParent());
            ASSERT_NE(page, nullptr);
            for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0}) {
                SCOPED_TRACE(names[i]);
                d.SelectComboIndex(c.nCombo, i);
                EXPECT_EQ(ComboText(d, c.nCombo), names[i]) << "the kind chosen stays chosen";
                const CString text = names[i];
                EXPECT_EQ(combo->m_pAnalogInDlg->IsWindowVisible() != FALSE, text == "A") << "the A popup";
                EXPECT_EQ(combo->m_pAqAtDlg->IsWindowVisible() != FALSE, text == "AT" || text == "AQ")
                    << "the AT/AQ popup";
                shown = c.expect(i, shown);
                Bytes now;
                for (int at : c.at)
                    now.push_back(page->m_table[(size_t)at]);
                EXPECT_EQ(now, shown) << "the operand's bytes in the page's working copy";
                EXPECT_EQ(FieldUsable(d, c.nNumberEdit), i != 0) << "the number edit";
                EXPECT_EQ(FieldUsable(d, c.nConstEdit), i == 0) << "the constant edit";
                if (i != 0) {
                    EXPECT_EQ(d.Text(c.nNumberEdit), "01") << "number 01 of the source";
                }
            }
            d.Ok();
        });
        Bytes written;
        for (int at : c.at)
            written.push_back(c.table(program)[at]);
        EXPECT_EQ(written, shown) << "OK writes what the page shows";
    }
}

} // namespace
} // namespace lad::test
