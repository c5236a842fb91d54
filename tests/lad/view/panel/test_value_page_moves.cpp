// The cursor moves of the block value pages against stops derived from the painted page. A stop is a cell
// whose field Select opens for edit and that holds a digit or whose glyph Up or Down changes there (the digits
// of values, a reference's number, a sign, a mode digit, an operand letter): found here for every cell of each
// page by trying Select, Up and Down on a freshly painted page. Left and Right while browsing must land on stops
// only (never on a point, a reference's letters, a plain blank or the box), and Right from the last stop of
// line 2 reaches the identity, from which Left returns to line 2. A few rows of the moves' table are checked as
// written, on pages whose fields sit where the table has them.
#include "PanelTestHost.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace lad::test {
namespace {

using panel::kKeyLeft;
using panel::kKeyRight;
using panel::kKeySelect;
using panel::kKeyUp;

constexpr int kIdentity = 45;

struct PageCase {
    const char* name;
    char first, kind;
    std::function<void(CLadProgram&)> fill; // block 1's entry bytes, by hand
};

bool IsBoxGlyph(int g) {
    for (int b : {371, 372, 407, 472, 474, 476, 477, 277})
        if (g == b)
            return true;
    return false;
}

struct MovesFixture : PanelFixture {
    const PageCase* page = nullptr;
    void Paint() {
        panel.m_bBlockPageAbs = 1;
        panel.m_nPanelLevel = 2;
        panel.m_nPanelMenu = 2;
        panel.m_nPanelEditMode = 3;
        panel.PaintBlockValuePage(page->first, page->kind, 1);
    }
    void At(int cell) {
        panel.m_nLcdCursor = cell;
        panel.TakeCursorGlyphForTest();
    }
    // The page's glyphs with the one under the cursor put back.
    std::vector<int> Glyphs() const {
        std::vector<int> g(panel.m_lcdCells, panel.m_lcdCells + 64);
        if (panel.m_nLcdCursor >= 0 && panel.m_nLcdCursor < 64)
            g[(size_t)panel.m_nLcdCursor] = panel.m_nLcdCursorGlyph;
        return g;
    }
    // The field edit at cell k opened by Select on a fresh page, then the key: whether glyph k changed.
    bool Steps(int k, int key) {
        Paint();
        At(k);
        const std::vector<int> before = Glyphs();
        Press(kKeySelect);
        if (panel.m_nPanelEditMode != 4)
            return false;
        if (key < 0)
            return true;
        Press(key);
        return Glyphs()[(size_t)k] != before[(size_t)k];
    }
    // The stops: cells whose field Select opens for edit and that hold a digit (a digit at its limit may
    // not step just now) or whose glyph Up or Down changes (a sign, a mode digit, an operand letter).
    std::set<int> Stops() {
        std::set<int> stops;
        for (int k = 0; k < 64; ++k) {
            if (k >= 44 && k <= 47)
                continue; // the identity steps the block, not a field
            Paint();
            const int g = panel.m_lcdCells[k];
            if (g == 293 || IsBoxGlyph(g))
                continue; // the point and the box are never stops
            if (!Steps(k, -1))
                continue;
            if ((g >= 295 && g <= 304) || Steps(k, kKeyUp) || Steps(k, panel::kKeyDown))
                stops.insert(k);
        }
        Paint();
        return stops;
    }
    int Move(int from, int key) {
        Paint();
        At(from);
        Press(key);
        return panel.m_nLcdCursor;
    }
    // The same with the field at from opened for edit (Select) first.
    int MoveInEdit(int from, int key) {
        Paint();
        At(from);
        Press(kKeySelect);
        EXPECT_EQ(panel.m_nPanelEditMode, 4) << "Select at " << from;
        Press(key);
        return panel.m_nLcdCursor;
    }
};

const PageCase kPages[] = {
    {"timer, number, time base 1", ' ', 'T',
     [](CLadProgram& p) {
         BYTE* e = Entry(p.m_tblT, 10, 1);
         e[1] = 0x11, e[2] = 0x01, e[3] = 0x50;
     }},
    {"timer, number, time base 3", ' ', 'T',
     [](CLadProgram& p) {
         BYTE* e = Entry(p.m_tblT, 10, 1);
         e[1] = 0x13, e[2] = 0x01, e[3] = 0x00;
     }},
    {"timer, reference T05", ' ', 'T', [](CLadProgram& p) { Entry(p.m_tblT, 10, 1)[1] = 0x11, Entry(p.m_tblT, 10, 1)[2] = 0xB5; }},
    {"counter, mode 1, number", ' ', 'C',
     [](CLadProgram& p) {
         BYTE* e = Entry(p.m_tblC, 10, 1);
         e[1] = 0x10, e[2] = 0x00, e[3] = 0x01, e[8] = 0x00, e[4] = 'I', e[5] = 0x01, e[6] = 'L', e[7] = 'o';
     }},
    {"comparator, mode 1, numbers", ' ', 'G',
     [](CLadProgram& p) {
         BYTE* e = Entry(p.m_tblG, 10, 1);
         e[1] = 0x10, e[2] = 0x01, e[3] = 0x23, e[8] = 0x00, e[4] = 0x01, e[5] = 0x02, e[6] = 'A', e[7] = 'A';
     }},
    {"data link, mode 2", ' ', 'L',
     [](CLadProgram& p) {
         BYTE* e = Entry(p.m_tblL, 10, 1);
         e[1] = 0x82, e[2] = 'M', e[3] = 0x10, e[4] = 0x05;
     }},
    {"shift register", ' ', 'S',
     [](CLadProgram& p) {
         BYTE* e = p.m_tblShift + 1;
         e[1] = 4, e[2] = 'M', e[3] = 0x01, e[4] = 'I', e[5] = 0x02;
     }},
    {"add/subtract, numbers and a negative", 'A', 'S',
     [](CLadProgram& p) {
         BYTE* e = Entry(p.m_tblAS, 20, 1);
         e[1] = 0x03, e[2] = 0x27, e[3] = 0x67;
         e[4] = 0x10, e[5] = 0x00, e[6] = 0x05;
         e[7] = 0x02, e[8] = 0x80, e[9] = 0x00;
         e[10] = 1, e[11] = 0x05;
     }},
    {"multiply/divide, a reference V05", 'M', 'D',
     [](CLadProgram& p) {
         BYTE* e = Entry(p.m_tblMD, 20, 1);
         e[1] = 0x00, e[2] = 0x01, e[3] = 0x00;
         e[4] = 0x20, e[5] = 0x05, e[6] = 0x00;
         e[7] = 0x00, e[8] = 0x00, e[9] = 0x02;
         e[10] = 1, e[11] = 0x01;
     }},
    {"data register", 'D', 'R',
     [](CLadProgram& p) {
         BYTE* e = Entry(p.m_tblDR, 10, 1);
         e[1] = 0x00, e[2] = 0x12, e[3] = 0x34;
     }},
    {"PWM, mode 1", ' ', 'P',
     [](CLadProgram& p) {
         BYTE* e = Entry(p.m_tblP, 100, 1);
         e[1] = 0x13, e[56] = 2;
         e[17] = 0x01, e[18] = 0x23, e[19] = 0x45;
         e[14] = 0xB2, e[15] = 0, e[16] = 0;
         e[50] = 'M', e[51] = 1, e[52] = 'M', e[53] = 2, e[54] = 'M', e[55] = 3;
     }},
    {"modbus", 'M', 'U',
     [](CLadProgram& p) {
         BYTE* e = Entry(p.m_tblMU, 10, 1);
         e[1] = 0x10, e[2] = 0x00, e[3] = 0x46, e[4] = 0x60, e[6] = 0x05, e[8] = 0x01, e[9] = 0x02;
     }},
};

// Pages checked by the table's rows: the first three (and the mode 8 counter with references) have stops of the
// table that are cells Up and Down do not step (the counter's mode 8 input label, PI's unsigned sign cell); the
// multiplexer, ramp and counter preset pages with references are checked against the painted stops too.
const PageCase kTablePages[] = {
    {"counter, mode 8, numbers", ' ', 'C',
     [](CLadProgram& p) {
         BYTE* e = Entry(p.m_tblC, 10, 1);
         e[1] = 0x81, e[2] = 0x00, e[3] = 0x01, e[6] = 0x00, e[4] = 0x00, e[5] = 0x02, e[7] = 0x00;
         e[8] = 0x01, e[9] = 0x50; // gate time 01.50
     }},
    {"timer, mode 2, second input I03", ' ', 'T',
     [](CLadProgram& p) {
         BYTE* e = Entry(p.m_tblT, 10, 1);
         e[1] = 0x21, e[2] = 0x01, e[3] = 0x50, e[4] = 'I', e[5] = 0x03;
     }},
    {"PID, numbers", 'P', 'I',
     [](CLadProgram& p) {
         BYTE* e = Entry(p.m_tblPI, 30, 1);
         e[2] = 0x01, e[3] = 0x00, e[4] = 0x00;  // 10000
         e[5] = 0x02, e[6] = 0x00, e[7] = 0x00;  // 20000
         e[8] = 0x01, e[9] = 0x23, e[10] = 0x45; // 123.45
         e[20] = 1, e[21] = 0x05;                // output M05
     }},
    {"multiplexer, numbers, inputs M01 and I02", 'M', 'X',
     [](CLadProgram& p) {
         BYTE* e = Entry(p.m_tblMX, 20, 1);
         e[2] = 0x01, e[3] = 0x23, e[4] = 0x45;  // 12345
         e[5] = 0x02, e[6] = 0x00, e[7] = 0x01;  // 20001
         e[8] = 0x13, e[9] = 0x00, e[10] = 0x02; // -30002
         e[11] = 0x04, e[12] = 0x00, e[13] = 0x03;
         e[14] = 'M', e[15] = 0x01, e[16] = 'I', e[17] = 0x02;
     }},
    {"multiplexer, references V01 V05 AT01 V07", 'M', 'X',
     [](CLadProgram& p) {
         BYTE* e = Entry(p.m_tblMX, 20, 1);
         e[2] = 0x20, e[3] = 0x01;  // V01
         e[5] = 0x20, e[6] = 0x05;  // V05
         e[8] = 0x60, e[9] = 0x01;  // AT01
         e[11] = 0x20, e[12] = 0x07; // V07
         e[14] = 'M', e[15] = 0x01, e[16] = 'I', e[17] = 0x02;
     }},
    {"ramp, mode 1, references V05 AT01 V07, output M03", 'A', 'R',
     [](CLadProgram& p) {
         BYTE* e = Entry(p.m_tblAR, 30, 1);
         e[1] = 0x10;
         e[2] = 0x20, e[3] = 0x05; // V05
         e[5] = 0x60, e[6] = 0x01; // AT01
         e[8] = 0x20, e[9] = 0x07; // V07
         e[23] = 'M', e[24] = 0x01, e[25] = 'I', e[26] = 0x02;
         e[27] = 1, e[28] = 0x03;
     }},
    {"counter, mode 8, references V05 V06 V07", ' ', 'C',
     [](CLadProgram& p) {
         BYTE* e = Entry(p.m_tblC, 10, 1);
         e[1] = 0x81;
         e[2] = 0xD5, e[3] = 0x05, e[6] = 0x00; // high limit V05
         e[4] = 0xD6, e[5] = 0x06, e[7] = 0x00; // low limit V06
         e[8] = 0xD7, e[9] = 0x07;             // gate time V07
     }},
    {"counter, mode 1, preset AT01", ' ', 'C',
     [](CLadProgram& p) {
         BYTE* e = Entry(p.m_tblC, 10, 1);
         e[1] = 0x10, e[2] = 0xA0, e[3] = 0x01, e[8] = 0x01;
         e[4] = 'I', e[5] = 0x01, e[6] = 'L', e[7] = 'o';
     }},
    {"PWM, mode 2 (no steps), references V05 V06", ' ', 'P',
     [](CLadProgram& p) {
         BYTE* e = Entry(p.m_tblP, 100, 1);
         e[1] = 0x20, e[56] = 1;
         e[2] = 0xD5, e[3] = 0x05, e[4] = 0x00; // line 2: V05
         e[5] = 0xD6, e[6] = 0x06, e[7] = 0x00; // line 3: V06
     }},
};

TEST(LadValuePageMoves, LeftAndRightLandOnTheStopsOfThePaintedPage) {
    std::vector<PageCase> pages(std::begin(kPages), std::end(kPages));
    for (int i : {3, 4, 5, 7})
        pages.push_back(kTablePages[i]);
    for (const PageCase& c : pages) {
        SCOPED_TRACE(c.name);
        MovesFixture f;
        c.fill(f.program);
        f.page = &c;
        const std::set<int> stops = f.Stops();
        ASSERT_FALSE(stops.empty());
        std::string shown;
        for (int s : stops)
            shown += std::to_string(s) + " ";
        SCOPED_TRACE("stops " + shown);
        for (int s : stops) {
            for (int key : {kKeyLeft, kKeyRight}) {
                const int to = f.Move(s, key);
                // The output field's letter (cell 28 of AS, MD, PI, AR) is a stop of the moves' table though
                // Up and Down step only its number.
                const bool bOutputLetter = to == 28 && c.first != ' ' && c.first != 'D' && c.kind != 'U' && c.kind != 'X';
                EXPECT_TRUE(to == s || to == kIdentity || stops.count(to) || bOutputLetter)
                    << (key == kKeyLeft ? "Left" : "Right") << " from " << s << " lands on " << to << " glyph "
                    << f.panel.m_lcdCells[to];
            }
        }
        // Right from the last stop of line 2 reaches the identity; Left from it lands on a stop of line 2.
        int last = -1;
        for (int s : stops)
            if (s >= 32 && s < 44)
                last = s;
        // The data link and the shift register have their own fixed stops (the ends their pages work out are
        // none): their moves are checked in test_value_page_keys.cpp.
        if (last >= 0 && !(c.first == ' ' && (c.kind == 'L' || c.kind == 'S'))) {
            EXPECT_EQ(f.Move(last, kKeyRight), kIdentity) << "from " << last;
            const int back = f.Move(kIdentity, kKeyLeft);
            EXPECT_TRUE(stops.count(back) && back >= 32 && back < 48) << "Left from the identity to " << back;
        }
    }
}

// The moves the block value pages' table gives for the page opened from the main menu while browsing, from
// cells where the cursor can stand, on pages whose fields sit where the table has them.
TEST(LadValuePageMoves, MovesOfTheTable) {
    struct Case {
        const PageCase* page;
        std::vector<std::array<int, 2>> left, right;
        // In a field's edit (edit mode 4): moves across a gap into another field are not made.
        std::vector<std::array<int, 2>> left4 = {}, right4 = {};
    } cases[] = {
        // Timer, time base 1: the preset t0 t1 . t2 t3 in cells 36-40.
        // Left from cell 42 goes to the third stop, 39, over the last digit.
        {&kPages[0], {{37, 36}, {39, 37}, {40, 39}, {42, 39}, {45, 40}}, {{36, 37}, {37, 39}, {39, 40}, {40, 45}}},
        // Timer with the reference T05 in cells 37-39: its number's digits, then the identity.
        {&kPages[2], {{39, 38}, {42, 39}, {45, 39}}, {{38, 39}, {39, 45}}},
        // Counter, mode 1: the input I01 in 16-18, the preset's six digits in 37-42, the input Low in 48-50.
        {&kPages[3], {{17, 16}, {18, 17}, {38, 37}, {39, 38}, {40, 39}, {41, 40}, {42, 41}, {45, 42}},
         {{16, 17}, {17, 18}, {37, 38}, {38, 39}, {39, 40}, {40, 41}, {41, 42}, {42, 45}}},
        // Add/subtract: sign cells 20, 36, 52 before the five digits; line 2 ends at the identity.
        {&kPages[7], {{21, 20}, {25, 24}, {37, 36}, {41, 40}, {45, 41}, {53, 52}, {57, 56}},
         {{20, 21}, {24, 25}, {36, 37}, {40, 41}, {41, 45}, {52, 53}, {56, 57}}},
        // Add/subtract: line 1's last digit and the output field M05 in 28-30; line 3's last digit to the
        // identity on the value pages' menu. Editing, the cursor stays in its field.
        {&kPages[7], {{28, 25}, {29, 28}, {30, 29}}, {{25, 28}, {28, 29}, {29, 30}, {57, 45}}, {{29, 28}},
         {{25, 25}, {57, 57}}},
        // PID: the same output moves; line 3 (123.45 in 53-55, 57, 58) steps over its point and ends there.
        {&kTablePages[2], {{28, 25}, {29, 28}, {45, 41}, {57, 55}, {58, 57}},
         {{25, 28}, {28, 29}, {41, 45}, {55, 57}, {58, 58}}, {{29, 28}}, {{25, 25}}},
        // Counter, mode 8: the edge digit in 18, the gate time 01.50 in 21-25 (point in 23), the two limits'
        // six digits in 37-42 and 53-58.
        {&kTablePages[0], {{17, 16}, {18, 17}, {21, 18}, {22, 21}, {24, 22}, {25, 24}, {38, 37}, {45, 42}, {54, 53}},
         {{16, 17}, {17, 18}, {18, 21}, {21, 22}, {22, 24}, {24, 25}, {37, 38}, {41, 42}, {42, 45}, {53, 54}},
         {{21, 21}, {24, 22}}, {{18, 18}, {22, 24}}},
        // PWM with steps: the mode digit 4 and the step 11; the output's digit 31 beside the first input (16-18)
        // and after line 2's value (37-41), which on the value pages' menu goes to the identity instead.
        {&kPages[10], {{11, 4}, {31, 18}, {37, 34}, {45, 41}}, {{4, 11}, {18, 31}, {34, 37}, {41, 45}},
         {{31, 31}, {37, 37}}, {{18, 18}, {34, 34}}},
        // Timer, mode 2: the second input I03 in 48-50 after the preset, walked by Right only (Left stays).
        {&kTablePages[1], {{50, 50}, {49, 49}, {48, 48}, {45, 40}}, {{48, 49}, {49, 50}, {40, 45}}},
        // Multiplexer, numbers: inputs M01 (16-18) and I02 (32-34) beside the values of lines 1 and 2 (sign
        // cells 20 and 36). Browsing, both keys cross the box between an input's number and the value's first
        // digit; in the value's edit Left reaches its sign and no further.
        {&kTablePages[3], {{21, 18}, {37, 34}, {6, 5}, {45, 41}}, {{18, 21}, {20, 21}, {34, 37}, {36, 37}},
         {{21, 20}, {37, 36}, {5, 4}, {20, 20}}, {{18, 18}, {34, 34}}},
        // Multiplexer, references: " V05" in 21-24 (number 23, 24), "AT01" in 37-40 (number 39, 40); the
        // letters and the blank sign cell are passed over.
        {&kTablePages[4], {{23, 18}, {24, 23}, {39, 34}, {40, 39}, {45, 40}, {8, 7}},
         {{18, 23}, {23, 24}, {34, 39}, {39, 40}, {40, 45}}, {{23, 23}, {39, 39}}, {{18, 18}, {34, 34}}},
        // Ramp, references: the same jumps over the letters to the inputs (line 2's to the input number's first
        // digit, 33), and line 1's reference to the output field M03 (28-30) and back.
        {&kTablePages[5], {{23, 18}, {39, 33}, {40, 39}, {28, 24}, {45, 40}},
         {{18, 23}, {34, 39}, {24, 28}, {40, 45}}, {{23, 23}, {39, 39}}, {{18, 18}, {34, 34}}},
        // Counter, mode 8, references: the edge digit 18 and the gate time V07 (number in 23, 24) across
        // column 3; the limits V05 and V06 (numbers 39, 40 and 55, 56).
        {&kTablePages[6], {{23, 18}, {24, 23}, {40, 39}, {45, 40}, {56, 55}},
         {{18, 23}, {23, 24}, {39, 40}, {40, 45}, {55, 56}}, {{23, 23}}, {{18, 18}}},
        // Counter, mode 1, preset "AT01" from cell 37 (its number in 39, 40): Left from the identity lands
        // on the number's last digit, not on a letter.
        {&kTablePages[7], {{45, 40}, {40, 39}, {39, 39}}, {{39, 40}, {40, 45}}},
        // PWM without steps, references " V05" and " V06" (numbers in 39, 40 and 55, 56): browsing, Left from
        // a number's first digit goes to cell 34 or 50 beside the box (the steps' input cells, blank here),
        // from which Right has no move; in the value's edit it stays.
        {&kTablePages[8], {{39, 34}, {40, 39}, {45, 40}, {55, 50}, {56, 55}}, {{39, 40}, {55, 56}, {34, 34}, {50, 50}},
         {{39, 39}, {55, 55}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page->name);
        MovesFixture f;
        c.page->fill(f.program);
        f.page = c.page;
        for (const auto& m : c.left)
            EXPECT_EQ(f.Move(m[0], kKeyLeft), m[1]) << "Left from " << m[0];
        for (const auto& m : c.right)
            EXPECT_EQ(f.Move(m[0], kKeyRight), m[1]) << "Right from " << m[0];
        for (const auto& m : c.left4)
            EXPECT_EQ(f.MoveInEdit(m[0], kKeyLeft), m[1]) << "Left in the edit from " << m[0];
        for (const auto& m : c.right4)
            EXPECT_EQ(f.MoveInEdit(m[0], kKeyRight), m[1]) << "Right in the edit from " << m[0];
    }
}

// A timer's second input on its value page: Up steps its letter through the operand cycle, its number as an
// operand's; OK stores the letter's character and the packed number into bytes 4 and 5, Back drops the steps.
TEST(LadValuePageMoves, TimerSecondInputEditedOnItsValuePage) {
    MovesFixture f;
    f.page = &kTablePages[1];
    f.page->fill(f.program);
    BYTE* e = Entry(f.program.m_tblT, 10, 1);
    f.Paint();
    f.At(50);
    f.Press(kKeySelect);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 4);
    f.Press(kKeyUp);
    f.Press(panel::kKeyOk);
    EXPECT_EQ(e[4], 'I');
    EXPECT_EQ(e[5], 0x04);
    f.Paint();
    f.At(48);
    f.Press(kKeySelect);
    f.Press(kKeyUp);
    f.Press(panel::kKeyBack);
    EXPECT_EQ(e[4], 'I') << "Back keeps the table";
    f.Press(kKeySelect);
    f.Press(kKeyUp);
    f.Press(panel::kKeyOk);
    EXPECT_NE(e[4], 'I') << "the next letter of the operand cycle";
    EXPECT_EQ(e[5], 0x01) << "a new letter starts at number 01";
}

} // namespace
} // namespace lad::test
