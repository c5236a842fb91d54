// Up and Down on the parameter pages: the browsing cursor table per block type and mode (start cell, the
// sub-page flag, the key, the cell and page after it, worked out by hand from the relay's table and the page
// each block paints), and the value steps: the add/subtract digit limits against a brute-force search, the
// six-cell value step, the clock switch's month ends and leap years, the shift register, PWM, timer, MODBUS and
// data link fields.
#include "PanelTestSupport.h"

#include "fbd/blocks/Blocks.h"
#include "fbd/view/panel/PanelDigitRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fbd;
using namespace fbd::paneltest;
using panel::kGlyphBlank;

namespace {

constexpr int kFirst = 296, kSecond = 297; // the page marks of cell 63

struct Page {
    PanelFixture f;

    // The block's page as program editing opens it (sub = 1) or as the main menu's list shows it (sub = 0),
    // on the given page, with the cursor put on cell `start`.
    void Open(CItemBase* p, bool sub, int page, int start) {
        f.panel.EnterKeyPad();
        f.panel.OpenBlockParamPage(p);
        f.panel.m_bPanelSubPage = sub ? 1 : 0;
        f.panel.m_lcd.Put(63, page == 2 ? kSecond : page == 1 ? kFirst : kGlyphBlank);
        f.panel.ShowBlockParamScreen(p, -1, -1);
        f.panel.m_nPanelCursor = start;
        f.panel.m_nPanelCursorGlyph = f.panel.m_lcd.At(start);
    }
    void Press(int key) { f.panel.PressKey(key); }
    int Cursor() const { return f.panel.m_nPanelCursor; }
    int Mark() const { return f.panel.m_lcd.At(63); }
    std::string Cells(int cell, int width) {
        f.panel.m_lcd.Put(f.panel.m_nPanelCursor, f.panel.m_nPanelCursorGlyph);
        return FieldText(f.panel, cell, width);
    }
};

// One block of each kind the table names, with values that put digits, points and blanks where the rows test
// them.
CItemBase* MakeParamBlock(CFbdProgram& prog, BlockType type, int mode, int variant) {
    CItemBase* p = AddBlock(prog, type, "B005");
    switch (type) {
        case BlockType::Timer: {
            CTimer* t = static_cast<CTimer*>(p);
            t->m_nMode = mode;
            t->m_fPreset1 = 12.34f; // "12.34" in 36-40, "Sec" from 41
            t->m_fPreset2 = 1.5f;   // "01.50" in 52-56 (mode 6)
            break;
        }
        case BlockType::Counter:
            static_cast<CCounter*>(p)->m_nMode = mode;
            break;
        case BlockType::Rtc:
            static_cast<CRTC*>(p)->m_nMode = mode;
            break;
        case BlockType::Comparator: {
            CAnalogCompare* g = static_cast<CAnalogCompare*>(p);
            g->m_nMode = mode;
            g->m_fPreValue1 = 12.34f; // "12.34" in 20-24
            g->m_fPreValue2 = 1.0f;
            g->m_fRefValue = 2.0f;
            break;
        }
        case BlockType::Ar:
            static_cast<CAR*>(p)->m_nMode = mode;
            break;
        case BlockType::Mu:
            static_cast<CMU*>(p)->m_nDataDr = variant; // 0: four hex digits in 36-39; else "DR" and two digits
            break;
        case BlockType::Pwm: {
            CPWM* w = static_cast<CPWM*>(p);
            w->m_nMode = mode;
            w->m_nWidth[0] = 100;
            if (variant == 1)
                w->m_nWidthSource[0] = kSourceV, w->m_nWidth[0] = 1; // " V01 " in 37-41
            break;
        }
        default:
            break;
    }
    return p;
}

struct BrowseCase {
    const char* what;
    BlockType type;
    int mode;
    int variant;
    bool sub;
    int page; // 0 a one-page screen, 1 or 2 the page shown
    int start;
    int key;
    int cell;     // the cursor after the key
    int pageMark; // cell 63 after the key (0: not checked)
};

constexpr int U = panel::kKeyUp, D = panel::kKeyDown;

const BrowseCase kBrowse[] = {
    // Timer, mode 0: 0 -> 36, back to the name unless opened from program editing.
    {"timer 0 up from name", BlockType::Timer, 0, 0, false, 0, 0, U, 36, 0},
    {"timer 0 up from preset", BlockType::Timer, 0, 0, false, 0, 38, U, 0, 0},
    {"timer 0 up from preset, sub-page", BlockType::Timer, 0, 0, true, 0, 39, U, 36, 0},
    {"timer 0 down from name", BlockType::Timer, 0, 0, false, 0, 0, D, 36, 0},
    {"timer 0 down from preset", BlockType::Timer, 0, 0, false, 0, 37, D, 0, 0},
    {"timer 0 down from preset, sub-page", BlockType::Timer, 0, 0, true, 0, 40, D, 36, 0},
    {"timer 0 down from the unit to cell 57 (no second preset)", BlockType::Timer, 0, 0, false, 0, 41, D, 57, 0},
    {"timer 1 down from the unit to cell 57, sub-page", BlockType::Timer, 1, 0, true, 0, 41, D, 57, 0},
    {"timer 0 up from cell 57 to the unit", BlockType::Timer, 0, 0, false, 0, 57, U, 41, 0},
    {"timer 0 down on cell 57 stays", BlockType::Timer, 0, 0, false, 0, 57, D, 57, 0},
    // Timer, mode 6: two presets.
    {"timer 6 up from name", BlockType::Timer, 6, 0, false, 0, 0, U, 52, 0},
    {"timer 6 up from preset 1, sub-page", BlockType::Timer, 6, 0, true, 0, 37, U, 53, 0},
    {"timer 6 up from preset 1", BlockType::Timer, 6, 0, false, 0, 37, U, 0, 0},
    {"timer 6 up from preset 2", BlockType::Timer, 6, 0, false, 0, 55, U, 36, 0},
    {"timer 6 up from unit 2", BlockType::Timer, 6, 0, false, 0, 57, U, 41, 0},
    {"timer 6 down from unit 1", BlockType::Timer, 6, 0, false, 0, 41, D, 57, 0},
    {"timer 6 down onto the point goes right", BlockType::Timer, 6, 0, false, 0, 38, D, 55, 0},
    {"timer 6 down from preset 2", BlockType::Timer, 6, 0, false, 0, 53, D, 0, 0},
    {"timer 7 no move", BlockType::Timer, 7, 0, false, 0, 0, U, 0, 0},
    // Counter.
    {"counter 0 up", BlockType::Counter, 0, 0, false, 0, 0, U, 36, 0},
    {"counter 0 up from preset", BlockType::Counter, 0, 0, false, 0, 38, U, 0, 0},
    {"counter 0 down from preset, sub-page", BlockType::Counter, 0, 0, true, 0, 38, D, 36, 0},
    {"counter 7 up from name", BlockType::Counter, 7, 0, false, 0, 0, U, 36, 0},
    {"counter 7 up from line 2", BlockType::Counter, 7, 0, false, 0, 38, U, 20, 0},
    {"counter 7 up from line 1", BlockType::Counter, 7, 0, false, 0, 21, U, 0, 0},
    {"counter 7 up from line 1, sub-page", BlockType::Counter, 7, 0, true, 0, 21, U, 36, 0},
    {"counter 7 down from name", BlockType::Counter, 7, 0, false, 0, 0, D, 20, 0},
    {"counter 7 down from line 1", BlockType::Counter, 7, 0, false, 0, 22, D, 36, 0},
    {"counter 7 down from line 2 to line 3", BlockType::Counter, 7, 0, false, 0, 36, D, 52, 0},
    {"counter 7 down from line 3", BlockType::Counter, 7, 0, false, 0, 53, D, 0, 0},
    {"counter 7 up from line 3", BlockType::Counter, 7, 0, false, 0, 53, U, 36, 0},
    {"counter 8 no move", BlockType::Counter, 8, 0, false, 0, 0, D, 0, 0},
    // Clock switch, on the page's cells.
    {"rtc 0 up from name", BlockType::Rtc, 0, 0, false, 0, 0, U, 53, 0},
    {"rtc 0 up from OFF minute", BlockType::Rtc, 0, 0, false, 0, 59, U, 43, 0},
    {"rtc 0 up from ON hour", BlockType::Rtc, 0, 0, false, 0, 40, U, 0, 0},
    {"rtc 0 up from ON hour, sub-page", BlockType::Rtc, 0, 0, true, 0, 40, U, 53, 0},
    {"rtc 1 down from name", BlockType::Rtc, 1, 0, false, 0, 0, D, 37, 0},
    {"rtc 1 down from ON minute", BlockType::Rtc, 1, 0, false, 0, 43, D, 59, 0},
    {"rtc 1 down from OFF hour", BlockType::Rtc, 1, 0, false, 0, 56, D, 0, 0},
    {"rtc 1 down from OFF hour, sub-page", BlockType::Rtc, 1, 0, true, 0, 56, D, 37, 0},
    {"rtc 2 up from name", BlockType::Rtc, 2, 0, false, 0, 0, U, 52, 0},
    {"rtc 2 down from name", BlockType::Rtc, 2, 0, false, 0, 0, D, 36, 0},
    {"rtc 2 down from year digit 2", BlockType::Rtc, 2, 0, false, 0, 37, D, 53, 0},
    {"rtc 2 down from OFF day", BlockType::Rtc, 2, 0, true, 0, 59, D, 36, 0},
    {"rtc 3 up from name (page's weekday)", BlockType::Rtc, 3, 0, false, 0, 0, U, 50, 0},
    {"rtc 3 up from the weekday, sub-page", BlockType::Rtc, 3, 0, true, 0, 50, U, 36, 0},
    {"rtc 3 down from the weekday", BlockType::Rtc, 3, 0, false, 0, 50, D, 0, 0},
    {"rtc 4 no move", BlockType::Rtc, 4, 0, false, 0, 0, D, 0, 0},
    // Analog comparator: the point snaps onto the next digit.
    {"cmp 0 up from name", BlockType::Comparator, 0, 0, false, 0, 0, U, 52, 0},
    {"cmp 0 up from Ay", BlockType::Comparator, 0, 0, false, 0, 37, U, 21, 0},
    {"cmp 0 up from Ax", BlockType::Comparator, 0, 0, false, 0, 21, U, 0, 0},
    {"cmp 0 up from Ax, sub-page", BlockType::Comparator, 0, 0, true, 0, 21, U, 52, 0},
    {"cmp 0 down from the point of Ax", BlockType::Comparator, 1, 0, false, 0, 22, D, 39, 0},
    {"cmp 2 down from reference", BlockType::Comparator, 2, 0, false, 0, 53, D, 0, 0},
    {"cmp 3 up from name", BlockType::Comparator, 3, 0, false, 0, 0, U, 20, 0},
    {"cmp 3 up from Ax", BlockType::Comparator, 3, 0, false, 0, 20, U, 52, 0},
    {"cmp 4 down from reference", BlockType::Comparator, 4, 0, false, 0, 52, D, 0, 0},
    {"cmp 4 down from reference, sub-page", BlockType::Comparator, 4, 0, true, 0, 52, D, 20, 0},
    // Data register.
    {"dr up from name", BlockType::DataRegister, 0, 0, false, 0, 0, U, 42, 0},
    {"dr down from value", BlockType::DataRegister, 0, 0, false, 0, 40, D, 0, 0},
    // Add/subtract, multiply/divide (values "00000" from 21).
    {"as up from name", BlockType::AddSub, 0, 0, false, 0, 0, U, 53, 0},
    {"as up from V3", BlockType::AddSub, 0, 0, false, 0, 55, U, 39, 0},
    {"as up from V1", BlockType::AddSub, 0, 0, false, 0, 21, U, 0, 0},
    {"as up from V1, sub-page", BlockType::AddSub, 0, 0, true, 0, 21, U, 53, 0},
    {"md down from name", BlockType::MulDiv, 0, 0, false, 0, 0, D, 21, 0},
    {"md down from V2", BlockType::MulDiv, 0, 0, false, 0, 40, D, 56, 0},
    {"md down from V3", BlockType::MulDiv, 0, 0, false, 0, 53, D, 0, 0},
    {"md down from V3, sub-page", BlockType::MulDiv, 0, 0, true, 0, 53, D, 21, 0},
    // PID: Up on the name turns to the second page on its line 3, Down from line 3 comes back to the name.
    {"pid up from name", BlockType::Pid, 0, 0, false, 1, 0, U, 53, kSecond},
    {"pid up from line 2", BlockType::Pid, 0, 0, false, 2, 37, U, 21, kSecond},
    {"pid up from line 1 to the name", BlockType::Pid, 0, 0, false, 2, 21, U, 0, kSecond},
    {"pid up from line 1, sub-page", BlockType::Pid, 0, 0, true, 1, 21, U, 53, kFirst},
    {"pid down from name", BlockType::Pid, 0, 0, false, 1, 0, D, 21, kFirst},
    {"pid down from cell 31", BlockType::Pid, 0, 0, false, 1, 31, D, 37, kFirst},
    {"pid down from line 3", BlockType::Pid, 0, 0, false, 2, 53, D, 0, kFirst},
    {"pid down from line 3, sub-page", BlockType::Pid, 0, 0, true, 2, 53, D, 21, kSecond},
    // Multiplexer.
    {"mx up from name", BlockType::Mx, 0, 0, false, 1, 0, U, 37, kSecond},
    {"mx up from line 2", BlockType::Mx, 0, 0, false, 2, 38, U, 22, kSecond},
    {"mx up from line 1", BlockType::Mx, 0, 0, false, 2, 21, U, 0, kSecond},
    {"mx up from line 1, sub-page", BlockType::Mx, 0, 0, true, 1, 21, U, 37, kFirst},
    {"mx down from line 1", BlockType::Mx, 0, 0, false, 1, 21, D, 37, kFirst},
    {"mx down from line 2", BlockType::Mx, 0, 0, false, 2, 37, D, 0, kFirst},
    {"mx down from line 2, sub-page", BlockType::Mx, 0, 0, true, 2, 37, D, 21, kSecond},
    // Analog ramp, mode 1: the second page has no name (its line 0 holds a value from cell 5).
    {"ar 1 up from name", BlockType::Ar, 1, 0, false, 1, 0, U, 53, kSecond},
    {"ar 1 up from line 1 of page 1", BlockType::Ar, 1, 0, false, 1, 21, U, 0, kFirst},
    {"ar 1 up from line 1 of page 2", BlockType::Ar, 1, 0, false, 2, 21, U, 5, kSecond},
    {"ar 1 up from line 0 of page 2", BlockType::Ar, 1, 0, false, 2, 5, U, 53, kFirst},
    {"ar 1 down from line 0 of page 2 (no move)", BlockType::Ar, 1, 0, false, 2, 5, D, 5, kSecond},
    {"ar 1 down from line 3 of page 1", BlockType::Ar, 1, 0, false, 1, 53, D, 5, kSecond},
    {"ar 1 down from line 3 of page 2", BlockType::Ar, 1, 0, false, 2, 53, D, 0, kFirst},
    {"ar 2 down from line 3 of page 1 (name on page 2)", BlockType::Ar, 2, 0, false, 1, 53, D, 0, kSecond},
    {"ar 2 up from line 1 of page 2", BlockType::Ar, 2, 0, false, 2, 21, U, 0, kSecond},
    {"ar 2 down from cell 31", BlockType::Ar, 2, 0, false, 1, 31, D, 37, kFirst},
    // MODBUS: a register in 36-39 ("DR") sends Down from the slave number to its digits.
    {"mu up from name", BlockType::Mu, 0, 0, false, 0, 0, U, 55, 0},
    {"mu up from V2", BlockType::Mu, 0, 0, false, 0, 54, U, 38, 0},
    {"mu up from V1 digits", BlockType::Mu, 0, 0, false, 0, 39, U, 21, 0},
    {"mu up from V1 first digits", BlockType::Mu, 0, 0, false, 0, 36, U, 20, 0},
    {"mu up from ID", BlockType::Mu, 0, 0, false, 0, 20, U, 0, 0},
    {"mu down from name", BlockType::Mu, 0, 0, false, 0, 0, D, 21, 0},
    {"mu down from ID (address)", BlockType::Mu, 0, 0, false, 0, 20, D, 36, 0},
    {"mu down from ID (register)", BlockType::Mu, 0, 3, false, 0, 20, D, 39, 0},
    {"mu down from V1", BlockType::Mu, 0, 3, false, 0, 38, D, 54, 0},
    {"mu down from V1 first digits", BlockType::Mu, 0, 0, false, 0, 37, D, 55, 0},
    {"mu down from V2", BlockType::Mu, 0, 0, false, 0, 55, D, 0, 0},
    // PWM.
    {"pwm 1 up from the step", BlockType::Pwm, 1, 0, true, 0, 21, U, 53, 0},
    {"pwm 1 up from line 2", BlockType::Pwm, 1, 0, true, 0, 39, U, 21, 0},
    {"pwm 1 up from line 3", BlockType::Pwm, 1, 0, true, 0, 55, U, 39, 0},
    {"pwm 1 down from the step", BlockType::Pwm, 1, 0, true, 0, 21, D, 37, 0},
    {"pwm 1 down from line 2", BlockType::Pwm, 1, 0, true, 0, 38, D, 54, 0},
    {"pwm 1 down from line 3", BlockType::Pwm, 1, 0, true, 0, 54, D, 21, 0},
    {"pwm 1 up onto an operand's blank snaps", BlockType::Pwm, 1, 1, true, 0, 53, U, 39, 0},
    {"pwm 1 up onto an operand's letter snaps", BlockType::Pwm, 1, 1, true, 0, 54, U, 39, 0},
    {"pwm 1 down onto a blank snaps", BlockType::Pwm, 1, 1, true, 0, 21, D, 39, 0},
    {"pwm 0 up from line 2", BlockType::Pwm, 0, 0, true, 0, 38, U, 54, 0},
    {"pwm 0 up from line 3", BlockType::Pwm, 0, 0, true, 0, 54, U, 38, 0},
    {"pwm 0 down does not move", BlockType::Pwm, 0, 0, true, 0, 38, D, 38, 0},
    {"pwm 2 down from line 2", BlockType::Pwm, 2, 0, true, 0, 38, D, 54, 0},
    {"pwm 2 down from line 3", BlockType::Pwm, 2, 0, true, 0, 54, D, 38, 0},
    // Shift register and data link.
    {"shift up from the kind", BlockType::Shift, 0, 0, true, 0, 38, U, 54, 0},
    {"shift down from the start", BlockType::Shift, 0, 0, true, 0, 40, D, 54, 0},
    {"shift up from the count", BlockType::Shift, 0, 0, true, 0, 54, U, 38, 0},
    {"link down from the mode", BlockType::DataLink, 0, 0, true, 0, 22, D, 35, 0},
    {"link up from the kind", BlockType::DataLink, 0, 0, true, 0, 35, U, 22, 0},
    {"link down from the register", BlockType::DataLink, 0, 0, true, 0, 40, D, 22, 0},
    {"link up from the count", BlockType::DataLink, 0, 0, true, 0, 28, U, 35, 0},
    // No move.
    {"hmi", BlockType::Hmi, 0, 0, true, 0, 22, U, 22, 0},
};

class ParamBrowse : public ::testing::TestWithParam<BrowseCase> {};

TEST_P(ParamBrowse, CursorFollowsTheTable) {
    const BrowseCase& k = GetParam();
    Page pg;
    CItemBase* p = MakeParamBlock(pg.f.prog, k.type, k.mode, k.variant);
    pg.Open(p, k.sub, k.page, k.start);
    pg.Press(k.key);
    EXPECT_EQ(pg.Cursor(), k.cell) << k.what;
    if (k.pageMark) {
        EXPECT_EQ(pg.Mark(), k.pageMark) << k.what;
    }
    EXPECT_EQ(pg.f.panel.m_nPanelCursorGlyph, pg.f.panel.m_lcd.At(pg.Cursor())) << k.what << ": the glyph saved";
    EXPECT_EQ(pg.f.panel.m_pPanelBlock, p);
}

INSTANTIATE_TEST_SUITE_P(Table, ParamBrowse, ::testing::ValuesIn(kBrowse));

// Browsing keys do nothing while the program runs (without key hold).
TEST(ParamBrowseLive, NoMoveWhileSimulating) {
    Page pg;
    CItemBase* p = MakeParamBlock(pg.f.prog, BlockType::AddSub, 0, 0);
    pg.Open(p, false, 0, 0);
    pg.f.panel.m_bPanelLive = 1;
    pg.Press(U);
    EXPECT_EQ(pg.Cursor(), 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Add/subtract digits: the table's largest digit equals a brute-force search, for every value 0-32767.

TEST(ArithDigits, LargestDigitAgreesWithSearch) {
    for (int v = 0; v <= 32767; ++v) {
        int d[5] = {v / 10000, v / 1000 % 10, v / 100 % 10, v / 10 % 10, v % 10};
        for (int i = 0; i < 5; ++i) {
            int p = 1;
            for (int k = i; k < 4; ++k)
                p *= 10;
            const int rest = v - d[i] * p;
            int largest = 0;
            for (int c = 0; c <= 9; ++c)
                if (rest + c * p <= 32767)
                    largest = c;
            ASSERT_EQ(paneldigits::ArithLargestDigit(d, i), largest) << v << " digit " << i;
            const int up = paneldigits::StepArithDigit(d, i, true);
            const int down = paneldigits::StepArithDigit(d, i, false);
            ASSERT_EQ(up, d[i] + 1 > largest ? 0 : d[i] + 1) << v << " digit " << i;
            ASSERT_EQ(down, d[i] == 0 ? largest : d[i] - 1) << v << " digit " << i;
            ASSERT_LE(rest + up * p, 32767);
            ASSERT_LE(rest + down * p, 32767);
        }
    }
}

// The worked values, on the keys: 32767 Up on the units gives 32760, Down on the ten thousands 22767; 02768
// Down on the ten thousands 22768; the sign cell swaps the blank and the minus.
TEST(ArithDigits, KeysOnTheValues) {
    struct Case {
        int value, cell, key;
        const char* shown; // cells 20-25 after the key
    } cases[] = {
        {32767, 25, U, " 32760"}, {32767, 21, D, " 22767"}, {2768, 21, D, " 22768"}, {2767, 21, D, " 32767"},
        {32767, 22, U, " 30767"}, {29999, 21, U, " 09999"}, {32767, 20, U, "-32767"}, {0, 23, D, " 00900"},
    };
    for (const Case& c : cases) {
        Page pg;
        CArithBlock* a = static_cast<CArithBlock*>(MakeParamBlock(pg.f.prog, BlockType::AddSub, 0, 0));
        a->m_nPreValue1 = c.value;
        pg.Open(a, false, 0, 0);
        pg.Press(D); // onto V1
        pg.Press(panel::kKeySelect);
        ASSERT_EQ(pg.f.panel.m_nPanelEditMode, 2);
        pg.f.panel.m_lcd.Put(pg.Cursor(), pg.f.panel.m_nPanelCursorGlyph);
        pg.f.panel.m_nPanelCursor = c.cell;
        pg.f.panel.m_nPanelCursorGlyph = pg.f.panel.m_lcd.At(c.cell);
        pg.Press(c.key);
        std::string shown = pg.Cells(20, 6);
        EXPECT_EQ(shown, c.shown) << c.value << " cell " << c.cell;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The six-cell value step.

std::vector<int> Six(const char* text) {
    std::vector<int> g;
    for (int k = 0; k < 6; ++k)
        g.push_back(text[k] == ' ' ? kGlyphBlank : text[k] == '-' ? panel::kGlyphMinus : panel::kGlyphDigit0 + (text[k] - '0'));
    return g;
}

TEST(ValueDigit, WorkedCases) {
    struct Case {
        const char* before;
        int index;
        bool up;
        int lo, hi;
        const char* after;
    } cases[] = {
        {" 32767", 1, true, -32768, 32767, " 02767"},  // 4xxxx leaves the range: 0
        {" 02767", 1, false, -32768, 32767, " 32767"}, // 0 down: 9, 8 ... 4 leave it: 3
        {"-32768", 5, true, -32768, 32767, "-32760"},  // -32769 leaves the range: 0
        {" 65535", 5, true, 0, 65535, " 65530"},
        {" 00000", 0, true, -32768, 32767, "-00000"},  // the sign toggles
        {"-00012", 0, false, -32768, 32767, " 00012"},
        {" 00012", 0, true, 0, 65535, " 00012"},      // no sign in an unsigned range
        {" 10000", 1, true, 1, 10000, " 10000"},      // 2 leaves it, 0 too: the lowest that keeps it
        {" 00001", 5, false, 1, 10000, " 00009"},      // 0 leaves a range from 1: 9
        {" 01000", 2, true, 0, 1000, " 00000"},
        {"-10000", 1, false, -10000, 20000, "-00000"},
    };
    for (const Case& c : cases) {
        std::vector<int> g = Six(c.before);
        paneldigits::StepValueDigit(g.data(), c.index, c.up, c.lo, c.hi, panel::kGlyphMinus);
        EXPECT_EQ(g, Six(c.after)) << c.before << " index " << c.index << (c.up ? " up" : " down");
    }
}

// A brute-force check: from every in-range value of a few ranges, each key on each digit keeps the value in its
// range, Up gives d + 1 when that stays in range, and Down the largest in-range digit below d when there is one.
TEST(ValueDigit, StaysInRange) {
    struct Range {
        int lo, hi;
    } ranges[] = {{-32768, 32767}, {0, 65535}, {1, 10000}, {0, 1000}, {-10000, 20000}};
    for (const Range& r : ranges)
        for (int v = r.lo; v <= r.hi; v += 7) {
            const int mag = v < 0 ? -v : v;
            char text[16];
            std::snprintf(text, sizeof text, "%c%05d", v < 0 ? '-' : ' ', mag);
            for (int i = 1; i <= 5; ++i)
                for (bool up : {true, false}) {
                    std::vector<int> g = Six(text);
                    paneldigits::StepValueDigit(g.data(), i, up, r.lo, r.hi, panel::kGlyphMinus);
                    int m = 0;
                    for (int k = 1; k <= 5; ++k)
                        m = m * 10 + (g[k] - panel::kGlyphDigit0);
                    const int nv = v < 0 ? -m : m;
                    ASSERT_TRUE(nv >= r.lo && nv <= r.hi) << text << " index " << i << " -> " << nv;
                    int p = 1;
                    for (int k = i; k < 5; ++k)
                        p *= 10;
                    const int d = text[i] - '0', nd = g[i] - panel::kGlyphDigit0;
                    const int sign = v < 0 ? -1 : 1, rest = mag - d * p;
                    auto ok = [&](int c) { return sign * (rest + c * p) >= r.lo && sign * (rest + c * p) <= r.hi; };
                    if (up && d < 9 && ok(d + 1)) {
                        ASSERT_EQ(nd, d + 1) << text << " index " << i;
                    }
                    if (!up && d > 0 && ok(d - 1)) {
                        ASSERT_EQ(nd, d - 1) << text << " index " << i;
                    }
                }
        }
}

// ---------------------------------------------------------------------------------------------------------------
// Value edits on the keys.

// Opens the field under `cell` with Select and puts the cursor on `cell`.
void EditAt(Page& pg, int cell) {
    pg.f.panel.m_nPanelCursor = cell;
    pg.f.panel.m_nPanelCursorGlyph = pg.f.panel.m_lcd.At(cell);
    pg.Press(panel::kKeySelect);
    ASSERT_NE(pg.f.panel.m_nPanelEditMode, 0);
    pg.f.panel.m_lcd.Put(pg.Cursor(), pg.f.panel.m_nPanelCursorGlyph);
    pg.f.panel.m_nPanelCursor = cell;
    pg.f.panel.m_nPanelCursorGlyph = pg.f.panel.m_lcd.At(cell);
}

// The clock switch's date fields: the month's last day (30 for April, June, September and November; February
// 29 when the line's year is divisible by 4, else 28; 31 otherwise), both keys around the ends.
TEST(ClockSwitchDate, MonthEndsAndLeapYears) {
    struct Case {
        const char* year;
        int month, day, key;
        int after;
    } cases[] = {
        {"24", 2, 28, U, 29}, {"24", 2, 29, U, 1}, {"23", 2, 28, U, 1}, {"24", 2, 1, D, 29}, {"23", 2, 1, D, 28},
        {"00", 2, 29, U, 1},  {"00", 2, 28, U, 29}, {"96", 2, 1, D, 29}, {"25", 4, 30, U, 1}, {"25", 4, 1, D, 30},
        {"25", 6, 30, U, 1},  {"25", 9, 1, D, 30}, {"25", 11, 30, U, 1}, {"25", 1, 31, U, 1}, {"25", 12, 1, D, 31},
        {"25", 7, 30, U, 31}, {"25", 8, 31, U, 1}, {"25", 3, 1, D, 31},
    };
    for (const Case& c : cases)
        for (int line : {2, 3}) {
            Page pg;
            CRTC* r = static_cast<CRTC*>(MakeParamBlock(pg.f.prog, BlockType::Rtc, 2, 0));
            (line == 2 ? r->m_strOnYear : r->m_strOffYear) = c.year;
            (line == 2 ? r->m_nOnMonth : r->m_nOffMonth) = c.month;
            (line == 2 ? r->m_nOnDay : r->m_nOffDay) = c.day;
            pg.Open(r, true, 0, 0);
            const int dayCell = 16 * line + 11;
            EditAt(pg, dayCell);
            pg.Press(c.key);
            char want[3];
            std::snprintf(want, sizeof want, "%02d", c.after);
            EXPECT_EQ(pg.Cells(dayCell - 1, 2), want) << "20" << c.year << "-" << c.month << "-" << c.day << " line " << line;
        }
}

// Modes 0 and 1: the hour 00 Down gives 23, the weekday SA Up gives SU, the minute 59 Up gives 00.
TEST(ClockSwitchWeek, Wraps) {
    Page pg;
    CRTC* r = static_cast<CRTC*>(MakeParamBlock(pg.f.prog, BlockType::Rtc, 0, 0));
    r->m_nOnWeekday = 6;
    r->m_nOnHour = 0;
    r->m_nOnMinute = 59;
    pg.Open(r, true, 0, 0);
    EditAt(pg, 40);
    pg.Press(D);
    EXPECT_EQ(pg.Cells(39, 2), "23");
    EditAt(pg, 37);
    pg.Press(U);
    EXPECT_EQ(pg.Cells(36, 2), "SU");
    EditAt(pg, 43);
    pg.Press(U);
    EXPECT_EQ(pg.Cells(42, 2), "00");
}

// A Shift block of kind Q from 01 with 8 operands: Up on the count gives 1 and the end 01; Up on the kind turns
// it to N with the start 01 and the end N0 and the count digit.
TEST(ShiftKeys, CountAndKind) {
    Page pg;
    CShift* s = static_cast<CShift*>(MakeParamBlock(pg.f.prog, BlockType::Shift, 0, 0));
    s->m_nParam[0] = 0, s->m_nParam[1] = 8, s->m_nParam[2] = 1;
    pg.Open(s, true, 0, 38);
    EditAt(pg, 54);
    pg.Press(U);
    EXPECT_EQ(pg.Cells(54, 1), "1");
    EXPECT_EQ(pg.Cells(38, 7), "Q01 Q01");
    pg.Press(panel::kKeyBack);
    pg.Open(s, true, 0, 38);
    EditAt(pg, 38);
    pg.Press(U);
    EXPECT_EQ(pg.Cells(38, 7), "N01 N08");
    pg.Press(D);
    EXPECT_EQ(pg.Cells(38, 1), "Q");
    pg.Press(D);
    EXPECT_EQ(pg.Cells(38, 1), "Y");
}

// The shift register's start steps as an operand of its kind (the high digit by sixteen) and goes back to 01
// when the range would pass the kind's last operand (Q 8, Y 12, M and N 63); the end follows.
TEST(ShiftKeys, Start) {
    struct Case {
        int kind, start, count, cell, key;
        const char* shown; // cells 38-44
    } cases[] = {
        {3, 1, 8, 39, U, "N11 N18"},  // 01 + 16
        {3, 1, 8, 40, U, "N02 N09"},
        {0, 1, 1, 40, U, "Q02 Q02"},
        {0, 1, 8, 40, U, "Q01 Q08"},  // Q02..Q09 passes Q08: back to 01
        {1, 5, 8, 40, U, "Y01 Y08"},  // Y06..Y0D passes Y0C
        {1, 4, 8, 40, D, "Y03 Y0A"},
        {2, 0x38, 8, 40, U, "M01 M08"}, // M39..M40 passes M3F
    };
    for (const Case& c : cases) {
        Page pg;
        CShift* s = static_cast<CShift*>(MakeParamBlock(pg.f.prog, BlockType::Shift, 0, 0));
        s->m_nParam[0] = c.kind, s->m_nParam[1] = c.count, s->m_nParam[2] = c.start;
        pg.Open(s, true, 0, 38);
        EditAt(pg, c.cell);
        pg.Press(c.key);
        EXPECT_EQ(pg.Cells(38, 7), c.shown) << c.kind << " " << c.start << " " << c.count << " cell " << c.cell;
    }
}

// The PWM step (mode 1): Up from 8 gives 1, Down from 1 gives 8; a width digit that would pass 32767 is refused.
TEST(PwmKeys, StepAndLimit) {
    Page pg;
    CPWM* w = static_cast<CPWM*>(MakeParamBlock(pg.f.prog, BlockType::Pwm, 1, 0));
    w->m_nStage = 7;
    w->m_nWidth[7] = 32767;
    pg.Open(w, true, 0, 21);
    EditAt(pg, 21);
    EXPECT_EQ(pg.f.panel.m_nPanelFieldKind, 8);
    pg.Press(U);
    EXPECT_EQ(pg.f.panel.m_nPanelFieldKind, 1);
    EXPECT_EQ(pg.Cells(21, 1), "1");
    pg.Press(D);
    EXPECT_EQ(pg.f.panel.m_nPanelFieldKind, 8);
    EXPECT_EQ(pg.Cells(21, 1), "8");
    pg.Press(panel::kKeyBack);
    pg.Open(w, true, 0, 37);
    EditAt(pg, 41);
    pg.Press(U); // 32768: refused
    EXPECT_EQ(pg.Cells(37, 5), "32767");
    pg.Press(D);
    EXPECT_EQ(pg.Cells(37, 5), "32766");
}

// A PWM width showing an operand steps it the other way round: Up to the previous number.
TEST(PwmKeys, OperandOnLineTwoStepsReversed) {
    Page pg;
    CPWM* w = static_cast<CPWM*>(MakeParamBlock(pg.f.prog, BlockType::Pwm, 1, 1));
    w->m_nWidth[0] = 3; // " V03 "
    pg.Open(w, true, 0, 40);
    EXPECT_EQ(pg.Cells(37, 5), " V03 ");
    EditAt(pg, 40);
    pg.Press(U);
    EXPECT_EQ(pg.Cells(37, 5), " V02 ");
    pg.Press(D);
    pg.Press(D);
    EXPECT_EQ(pg.Cells(37, 5), " V04 ");
}

// A timer preset of 12.34: Up on the 4 gives 12.35, Up on the point nothing, Up on the unit turns hundredths to
// tenths and the page shows 123.4.
TEST(TimerKeys, DigitPointAndTimeBase) {
    Page pg;
    CTimer* t = static_cast<CTimer*>(MakeParamBlock(pg.f.prog, BlockType::Timer, 0, 0));
    pg.Open(t, true, 0, 36);
    EditAt(pg, 40);
    pg.Press(U);
    EXPECT_EQ(pg.Cells(36, 5), "12.35");
    pg.Press(panel::kKeyBack);
    pg.Open(t, true, 0, 36);
    EditAt(pg, 38);
    pg.Press(U);
    EXPECT_EQ(pg.Cells(36, 5), "12.34");
    pg.Press(panel::kKeyBack);
    pg.Open(t, true, 0, 36);
    EditAt(pg, 41);
    pg.Press(U);
    EXPECT_EQ(pg.f.panel.m_nPanelFieldKind, 1);
    EXPECT_EQ(pg.Cells(36, 5), "123.4");
}

// The data register's value steps within its range: signed -32768..32767, unsigned 0..65535.
TEST(RegisterKeys, ValueStepWithinTheRange) {
    for (bool bSigned : {true, false}) {
        Page pg;
        pg.f.prog.m_bSignedValues = bSigned ? 1 : 0;
        CDR* d = static_cast<CDR*>(MakeParamBlock(pg.f.prog, BlockType::DataRegister, 0, 0));
        d->m_nPreset = bSigned ? 32767 : 65535;
        pg.Open(d, false, 0, 0);
        pg.Press(U); // onto 42
        ASSERT_EQ(pg.Cursor(), 42);
        EditAt(pg, 39);
        pg.Press(U);
        EXPECT_EQ(pg.Cells(39, 5), bSigned ? "02767" : "05535") << bSigned;
        pg.f.panel.m_lcd.Put(pg.Cursor(), pg.f.panel.m_nPanelCursorGlyph);
        pg.f.panel.m_nPanelCursor = 43; // the units, in the same edit
        pg.f.panel.m_nPanelCursorGlyph = pg.f.panel.m_lcd.At(43);
        pg.Press(U);
        EXPECT_EQ(pg.Cells(39, 5), bSigned ? "02768" : "05536") << bSigned;
    }
}

// The MODBUS slave number's first digit is 0-7; its second and the address digits are hexadecimal.
TEST(MuKeys, SlaveDigits) {
    Page pg;
    CMU* u = static_cast<CMU*>(MakeParamBlock(pg.f.prog, BlockType::Mu, 0, 0));
    u->m_nSlaveId = 0x7F;
    pg.Open(u, false, 0, 0);
    EditAt(pg, 20);
    pg.Press(U);
    EXPECT_EQ(pg.Cells(20, 2), "0F");
    pg.Press(D);
    EXPECT_EQ(pg.Cells(20, 2), "7F");
    EditAt(pg, 21);
    pg.Press(U);
    EXPECT_EQ(pg.Cells(20, 2), "70");
}

// Stepping the data link's kind sets the block's first operand to 1.
TEST(LinkKeys, KindStepResetsTheStart) {
    Page pg;
    CLink* l = static_cast<CLink*>(MakeParamBlock(pg.f.prog, BlockType::DataLink, 0, 0));
    l->m_nParam[0] = 1, l->m_nParam[1] = 4, l->m_nParam[2] = 5, l->m_nParam[4] = 2;
    pg.Open(l, true, 0, 35);
    EditAt(pg, 35);
    EXPECT_EQ(pg.f.panel.m_nPanelFieldKind, 5);
    pg.Press(U);
    EXPECT_EQ(pg.f.panel.m_nPanelFieldKind, 6);
    EXPECT_EQ(l->m_nParam[2], 1);
    EXPECT_EQ(pg.Cells(35, 3), "N01");
}

} // namespace

namespace {

// Left and Right while browsing the pages whose fields Up and Down do not all reach.
struct SideCase {
    const char* what;
    BlockType type;
    int mode;
    int start, key, cell;
};

constexpr int L = panel::kKeyLeft, R = panel::kKeyRight;

const SideCase kSide[] = {
    {"timer right along the preset", BlockType::Timer, 0, 36, R, 37},
    {"timer right past the point", BlockType::Timer, 0, 37, R, 39},
    {"timer right onto the unit", BlockType::Timer, 0, 40, R, 41},
    {"timer left off the unit", BlockType::Timer, 0, 41, L, 40},
    {"timer left past the point", BlockType::Timer, 0, 39, L, 37},
    {"timer left at the field's start", BlockType::Timer, 0, 36, L, 36},
    {"timer 6 right onto the second unit", BlockType::Timer, 6, 56, R, 57},
    {"shift right", BlockType::Shift, 0, 38, R, 39},
    {"shift right to the end", BlockType::Shift, 0, 39, R, 40},
    {"shift left", BlockType::Shift, 0, 40, L, 39},
    {"link right to the count", BlockType::DataLink, 0, 22, R, 28},
    {"link right to the start", BlockType::DataLink, 0, 35, R, 37},
    {"link right, no register in mode 1", BlockType::DataLink, 0, 37, R, 37},
    {"link left to the kind", BlockType::DataLink, 0, 37, L, 35},
    {"link left to the mode", BlockType::DataLink, 0, 28, L, 22},
    {"pwm right", BlockType::Pwm, 1, 37, R, 38},
    {"pwm left", BlockType::Pwm, 1, 54, L, 53},
    {"pwm left off the field stays", BlockType::Pwm, 1, 37, L, 37},
};

class ParamSide : public ::testing::TestWithParam<SideCase> {};

TEST_P(ParamSide, CursorMovesAlongTheFields) {
    const SideCase& k = GetParam();
    Page pg;
    CItemBase* p = MakeParamBlock(pg.f.prog, k.type, k.mode, 0);
    pg.Open(p, true, 0, k.start);
    pg.Press(k.key);
    EXPECT_EQ(pg.Cursor(), k.cell) << k.what;
    EXPECT_EQ(pg.f.panel.m_pPanelBlock, p);
}

INSTANTIATE_TEST_SUITE_P(Table, ParamSide, ::testing::ValuesIn(kSide));

} // namespace

namespace {

// Left and Right off the name of the pages the relay's rows name, on a page opened from the parameter list (a
// second block in the list, which a key that stepped the blocks would show) or from program editing. The
// cells are the pages' own: values of five digits from column 5 with the sign cell in column 4, the PID's
// sample time 000.01 (point 56), Ti 0000.1 in 37-42 (point 41) on its second page, the ramp's A 00.00 (point
// 39) and its second page's first value in 5-9 with "AR" in 12-13, the MODBUS ID in 20-21 and its values in
// 36-39 and 52-55, the counter's preset in 36-41 and in mode 7 its time 00.00 in 20-24.
struct RowCase {
    const char* what;
    BlockType type;
    int mode;
    int variant;
    bool listed; // opened from the parameter list (else from program editing)
    int page;    // 0 a one-page screen, 1 or 2 the page shown
    int start, key, cell;
};

const RowCase kRows[] = {
    // Add/subtract and multiply/divide: along the digits, from the first digit onto the sign cell.
    {"as right along", BlockType::AddSub, 0, 0, true, 0, 22, R, 23},
    {"as left along", BlockType::AddSub, 0, 0, true, 0, 22, L, 21},
    {"as left onto the sign", BlockType::AddSub, 0, 0, true, 0, 21, L, 20},
    {"as left from the sign stays", BlockType::AddSub, 0, 0, true, 0, 20, L, 20},
    {"as right from the sign", BlockType::AddSub, 0, 0, true, 0, 20, R, 21},
    {"as right at the end stays", BlockType::AddSub, 0, 0, true, 0, 25, R, 25},
    {"md left onto the third sign", BlockType::MulDiv, 0, 0, false, 0, 53, L, 52},
    // PID: Left snaps back onto the value; the point is passed over both ways.
    {"pid left from the first digit snaps back", BlockType::Pid, 0, 0, true, 1, 21, L, 21},
    {"pid left past the point", BlockType::Pid, 0, 0, true, 1, 57, L, 55},
    {"pid right past the point", BlockType::Pid, 0, 0, true, 1, 55, R, 57},
    {"pid right at the end stays", BlockType::Pid, 0, 0, true, 1, 25, R, 25},
    {"pid left from 31 to 25", BlockType::Pid, 0, 0, false, 1, 31, L, 25},
    {"pid right on 31 stays", BlockType::Pid, 0, 0, false, 1, 31, R, 31},
    {"pid page 2 left past the point", BlockType::Pid, 0, 0, true, 2, 42, L, 40},
    {"pid page 2 left along", BlockType::Pid, 0, 0, true, 2, 38, L, 37},
    {"pid page 2 left at the start stays", BlockType::Pid, 0, 0, true, 2, 37, L, 37},
    // Multiplexer: Left from the first digit onto the sign cell, no snap.
    {"mx left onto the sign", BlockType::Mx, 0, 0, true, 1, 21, L, 20},
    {"mx right along", BlockType::Mx, 0, 0, true, 1, 22, R, 23},
    {"mx page 2 left onto the sign", BlockType::Mx, 0, 0, true, 2, 37, L, 36},
    // Analog ramp, mode 1.
    {"ar left from the first digit snaps back", BlockType::Ar, 1, 0, true, 1, 21, L, 21},
    {"ar right off the end to 31", BlockType::Ar, 1, 0, true, 1, 25, R, 31},
    {"ar left from 31 to 25", BlockType::Ar, 1, 0, true, 1, 31, L, 25},
    {"ar right on 31 stays", BlockType::Ar, 1, 0, true, 1, 31, R, 31},
    {"ar page 2 right off the first value to 13", BlockType::Ar, 1, 0, true, 2, 9, R, 13},
    {"ar page 2 left from 13 to 9", BlockType::Ar, 1, 0, true, 2, 13, L, 9},
    {"ar page 2 left past the point", BlockType::Ar, 1, 0, true, 2, 40, L, 38},
    {"ar page 2 right past the point", BlockType::Ar, 1, 0, true, 2, 38, R, 40},
    {"ar page 2 left from 53 snaps back", BlockType::Ar, 1, 0, true, 2, 53, L, 53},
    // MODBUS: the ID's two digits, the four cells of each value.
    {"mu left on the id", BlockType::Mu, 0, 0, true, 0, 21, L, 20},
    {"mu right on the id", BlockType::Mu, 0, 0, true, 0, 20, R, 21},
    {"mu right at the id's end stays", BlockType::Mu, 0, 0, true, 0, 21, R, 21},
    {"mu left along the address", BlockType::Mu, 0, 0, true, 0, 39, L, 38},
    {"mu left from 38 without D stays", BlockType::Mu, 0, 0, true, 0, 38, L, 38},
    {"mu left from 38 of DR05", BlockType::Mu, 0, 5, true, 0, 38, L, 37},
    {"mu right along the address", BlockType::Mu, 0, 0, true, 0, 36, R, 37},
    {"mu right at the address's end stays", BlockType::Mu, 0, 0, true, 0, 39, R, 39},
    {"mu left on the register", BlockType::Mu, 0, 0, true, 0, 55, L, 54},
    {"mu right on the register", BlockType::Mu, 0, 0, false, 0, 54, R, 55},
    // Counter: along the preset, past the time's point in mode 7.
    {"counter left along", BlockType::Counter, 0, 0, true, 0, 38, L, 37},
    {"counter right along", BlockType::Counter, 0, 0, true, 0, 38, R, 39},
    {"counter left at the start stays", BlockType::Counter, 0, 0, true, 0, 36, L, 36},
    {"counter right at the end stays", BlockType::Counter, 0, 0, true, 0, 41, R, 41},
    {"counter 7 left past the point", BlockType::Counter, 7, 0, true, 0, 23, L, 21},
    {"counter 7 right past the point", BlockType::Counter, 7, 0, false, 0, 21, R, 23},
    // A page without rows: the cursor stays, and no block is stepped.
    {"data register left stays", BlockType::DataRegister, 0, 0, true, 0, 42, L, 42},
    {"data register right stays", BlockType::DataRegister, 0, 0, true, 0, 42, R, 42},
};

class ParamRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(ParamRows, CursorFollowsTheRowsAndNoBlockIsStepped) {
    const RowCase& k = GetParam();
    Page pg;
    CItemBase* p = MakeParamBlock(pg.f.prog, k.type, k.mode, k.variant);
    if (k.type == BlockType::Mu && k.variant != 0)
        static_cast<CMU*>(p)->m_nDataDr = 5; // "DR05" in 36-39
    CTimer* other = static_cast<CTimer*>(AddBlock(pg.f.prog, BlockType::Timer, "B009"));
    other->m_nTimerNo = 9;
    if (k.listed) {
        pg.f.panel.EnterKeyPad();
        pg.f.panel.OpenParameterList();
        ASSERT_EQ(pg.f.panel.m_paramBlocks.size(), 2u);
        if (pg.f.panel.m_pPanelBlock != p)
            pg.Press(R); // on the name: the next block of the list
        ASSERT_EQ(pg.f.panel.m_pPanelBlock, p);
        pg.f.panel.m_lcd.Put(63, k.page == 2 ? kSecond : k.page == 1 ? kFirst : kGlyphBlank);
        pg.f.panel.ShowBlockParamScreen(p, -1, -1);
        pg.f.panel.m_nPanelCursor = k.start;
        pg.f.panel.m_nPanelCursorGlyph = pg.f.panel.m_lcd.At(k.start);
    } else {
        pg.Open(p, true, k.page, k.start);
    }
    ASSERT_EQ(pg.f.panel.m_nPanelEditMode, 0);
    pg.Press(k.key);
    EXPECT_EQ(pg.Cursor(), k.cell) << k.what;
    EXPECT_EQ(pg.f.panel.m_pPanelBlock, p) << k.what;
    EXPECT_EQ(pg.f.panel.m_nPanelMenu, 2);
}

INSTANTIATE_TEST_SUITE_P(Table, ParamRows, ::testing::ValuesIn(kRows));

// Select on an arithmetic value opens the value of the cursor's line where the cursor is, and Left reaches
// its sign cell: V2 = 123 becomes -123 on the keys.
TEST(ArithmeticEdit, SelectOpensTheLineUnderTheCursorAndLeftReachesTheSign) {
    Page pg;
    CArithBlock* as = static_cast<CArithBlock*>(AddBlock(pg.f.prog, BlockType::AddSub, "B005"));
    as->m_nBlockNo = 5;
    as->m_nPreValue1 = 7;
    as->m_nPreValue2 = 123;
    pg.f.panel.EnterKeyPad();
    pg.f.panel.OpenParameterList();
    ASSERT_EQ(pg.f.panel.m_pPanelBlock, as);
    pg.Press(D); // name -> V1
    pg.Press(D); // V1 -> V2
    ASSERT_EQ(pg.Cursor(), 37);
    pg.Press(panel::kKeySelect);
    EXPECT_EQ(pg.f.panel.m_nPanelEditMode, 2);
    EXPECT_EQ(pg.Cursor(), 37) << "the value under the cursor opens";
    pg.Press(L);
    EXPECT_EQ(pg.Cursor(), 36) << "the sign cell";
    pg.Press(U);
    pg.Press(panel::kKeyOk);
    EXPECT_EQ(as->m_nPreValue2, -123);
    EXPECT_EQ(as->m_nPreValue1, 7);
    EXPECT_EQ(pg.f.panel.m_pPanelBlock, as);
}

// The data link in a value edit: Right from the kind takes the kind chosen into the block (marking the
// project) and opens the first operand; Left goes back to the kind.
TEST(LinkKeys, ValueEditRightTakesTheKindLeftGoesBack) {
    Page pg;
    CLink* l = static_cast<CLink*>(MakeParamBlock(pg.f.prog, BlockType::DataLink, 0, 0));
    l->m_nParam[0] = 1, l->m_nParam[1] = 4, l->m_nParam[2] = 3, l->m_nParam[4] = 2;
    pg.Open(l, true, 0, 35);
    pg.Press(panel::kKeySelect);
    ASSERT_EQ(pg.f.panel.m_nPanelEditMode, 2);
    ASSERT_EQ(pg.f.panel.m_nPanelFieldKind, 5); // kind 4 (M) shown as 5
    pg.Press(U);                                // M -> N
    const int modified = pg.f.host.modified;
    pg.Press(R);
    EXPECT_EQ(pg.Cursor(), 37);
    EXPECT_EQ(l->m_nParam[1], 5) << "the kind chosen is the block's";
    EXPECT_EQ(pg.f.panel.m_nPanelFieldKind, l->m_nParam[2]) << "the first operand is the field now";
    EXPECT_GT(pg.f.host.modified, modified);
    pg.Press(L);
    EXPECT_EQ(pg.Cursor(), 35);
    EXPECT_EQ(pg.f.panel.m_nPanelFieldKind, 6);
    EXPECT_EQ(pg.f.panel.m_nPanelEditMode, 2);
}

} // namespace

namespace {

// A mode-0 timer with the preset 12.34 (time base 0), its preset opened from the parameter list: the main
// menu's parameter line, Up from the name to the preset, Select.
CTimer* OpenTimerPresetFromTheList(PanelFixture& f) {
    CTimer* t = static_cast<CTimer*>(AddBlock(f.prog, BlockType::Timer, "B001"));
    t->m_nTimerNo = 1;
    t->m_nMode = 0;
    t->m_nTimeBase1 = 0;
    t->m_fPreset1 = 12.34f;
    f.panel.EnterKeyPad();
    f.panel.PressKey(panel::kKeyBack);
    f.panel.PressKey(panel::kKeyDown);
    f.panel.PressKey(panel::kKeyOk); // the parameter list on the timer's name
    EXPECT_EQ(f.panel.m_nPanelMenu, 2);
    EXPECT_EQ(f.panel.m_pPanelBlock, t);
    f.panel.PressKey(U);
    EXPECT_EQ(f.panel.m_nPanelCursor, 36);
    f.panel.PressKey(panel::kKeySelect);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 2);
    return t;
}

// A timer preset of 12.34 (time base 0) edited from the parameter list: Right walks the open preset past its
// point and on to the unit (cell 41), where Up turns hundredths into tenths (the page shows 123.4); OK stores
// the base first, then the preset as the page shows it. Left walks back the same way.
TEST(TimerKeys, RightLeavesThePresetForItsUnitInAValueEdit) {
    PanelFixture f;
    CTimer* t = OpenTimerPresetFromTheList(f);
    ASSERT_EQ(f.panel.m_nPanelCursor, 36);
    ASSERT_EQ(f.panel.m_nPanelCursor, 36);
    for (int cell : {37, 39, 40, 41}) {
        f.panel.PressKey(R);
        EXPECT_EQ(f.panel.m_nPanelCursor, cell);
    }
    EXPECT_EQ(f.panel.m_nPanelEditMode, 2);
    EXPECT_EQ(f.panel.m_nPanelFieldKind, 0) << "the unit's field holds the block's time base";
    for (int cell : {40, 39, 37, 36, 36}) {
        f.panel.PressKey(L);
        EXPECT_EQ(f.panel.m_nPanelCursor, cell);
    }
    for (int i = 0; i < 4; ++i)
        f.panel.PressKey(R);
    ASSERT_EQ(f.panel.m_nPanelCursor, 41);
    f.panel.PressKey(U);
    EXPECT_EQ(f.panel.m_nPanelFieldKind, 1);
    f.panel.m_lcd.Put(41, f.panel.m_nPanelCursorGlyph);
    EXPECT_EQ(FieldText(f.panel, 36, 8), "123.4Sec");
    f.panel.PressKey(panel::kKeyOk);
    EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(t->m_nTimeBase1, 1);
    EXPECT_NEAR(t->m_fPreset1, 123.4f, 1e-3);
}

// The rows of the timer and the shift register move the cursor from one field of the line to the next in a
// value edit as they do while browsing: from the preset onto its unit and back (a four-digit preset of the
// time bases 2 and 3 leaves the blank cell 40 out), the second preset of mode 6 likewise, and the shift
// register's kind, start and end digits. A unit reached loads its time base as the field's value.
struct EditRowCase {
    const char* what;
    int mode;  // timer mode (shift: unused)
    int base;  // the time base of both presets
    int start; // the cell Select opens
    int key, cell;
    int kind; // m_nPanelFieldKind after the key on a unit (-1: not checked)
};

const EditRowCase kTimerEditRows[] = {
    {"right from the preset's last digit onto the unit", 0, 0, 40, R, 41, 0},
    {"left from the unit onto the preset", 0, 0, 41, L, 40, -1},
    {"right past the point", 0, 0, 37, R, 39, -1},
    {"left past the point", 0, 0, 39, L, 37, -1},
    {"right on the unit stays", 0, 0, 41, R, 41, -1},
    {"left at the preset's start stays", 0, 0, 36, L, 36, -1},
    {"base 2: right over the blank cell onto the unit", 0, 2, 39, R, 41, 2},
    {"base 3: left from the unit over the blank cell", 0, 3, 41, L, 39, -1},
    {"mode 6: right onto the second unit", 6, 1, 56, R, 57, 1},
    {"mode 6: left from the second unit", 6, 1, 57, L, 56, -1},
};

class TimerEditRows : public ::testing::TestWithParam<EditRowCase> {};

TEST_P(TimerEditRows, CursorFollowsTheRowsInAValueEdit) {
    const EditRowCase& k = GetParam();
    Page pg;
    CTimer* t = static_cast<CTimer*>(MakeParamBlock(pg.f.prog, BlockType::Timer, k.mode, 0));
    t->m_nTimeBase1 = t->m_nTimeBase2 = k.base;
    t->m_fPreset1 = k.base == 0 ? 12.34f : k.base == 1 ? 123.4f : 1234.0f;
    t->m_fPreset2 = k.base == 0 ? 1.5f : k.base == 1 ? 15.0f : 150.0f;
    pg.Open(t, true, 0, k.start);
    pg.Press(panel::kKeySelect);
    ASSERT_EQ(pg.f.panel.m_nPanelEditMode, 2);
    ASSERT_EQ(pg.Cursor(), k.start);
    pg.Press(k.key);
    EXPECT_EQ(pg.Cursor(), k.cell) << k.what;
    EXPECT_EQ(pg.f.panel.m_nPanelEditMode, 2);
    if (k.kind >= 0) {
        EXPECT_EQ(pg.f.panel.m_nPanelFieldKind, k.kind) << k.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TimerEditRows, ::testing::ValuesIn(kTimerEditRows));

// The relay's Left and Right rows hold in a value edit as while browsing, on every page that has rows: the
// PID's and the ramp's Left from a value's first digit reaches the blank sign cell and snaps back off it, the
// ramp's Right goes on from a value's end to its option digit (31) and from its second page's first value to
// cell 13, the MODBUS address stops Left on cell 38 and a register's Left goes on to its "R", and a timer
// preset that shows an operand (" V01", cycled by Select) is left for its unit as a number is. The cells are
// worked from the rows and the pages: "00000" from column 5 with the sign cell in column 4, the ramp's second
// page's first value in 5-9, the MODBUS values in 36-39, " V01" in 36-39 with the blank 40.
struct ValueEditRowCase {
    const char* what;
    BlockType type;
    int mode;
    int variant;
    int page;    // 0 a one-page screen, 1 or 2 the page shown
    int start;   // the cell Select opens
    int selects; // further Selects inside the edit (the field's source cycled)
    int open;    // the cursor after the Selects
    std::vector<int> keys, cells;
};

const ValueEditRowCase kValueEditRows[] = {
    {"pid left from the first digit snaps back off the blank sign",
     BlockType::Pid,
     0,
     0,
     1,
     21,
     0,
     21,
     {L, L},
     {21, 21}},
    {"pid page 2 left past the point", BlockType::Pid, 0, 0, 2, 42, 0, 42, {L, L}, {40, 39}},
    {"pid right at the value's end stays", BlockType::Pid, 0, 0, 1, 25, 0, 25, {R}, {25}},
    {"ar left from the first digit snaps back off the blank sign",
     BlockType::Ar,
     1,
     0,
     1,
     37,
     0,
     37,
     {L},
     {37}},
    {"ar right from the first value's end to 31 and back",
     BlockType::Ar,
     1,
     0,
     1,
     25,
     0,
     25,
     {R, R, L},
     {31, 31, 25}},
    {"ar page 2 right from the first value's end to 13 and back",
     BlockType::Ar,
     1,
     0,
     2,
     9,
     0,
     9,
     {R, L, L},
     {13, 9, 8}},
    {"mu address: right along, left stops on 38", BlockType::Mu, 0, 0, 0, 38, 0, 38, {R, L, L}, {39, 38, 38}},
    {"mu register: left from 38 onto the R", BlockType::Mu, 0, 5, 0, 38, 0, 38, {R, L, L}, {39, 38, 37}},
    {"mx left from the first digit onto the sign", BlockType::Mx, 0, 0, 1, 21, 0, 21, {L}, {20}},
    {"timer operand: right from its last digit to the unit and back",
     BlockType::Timer,
     0,
     0,
     0,
     36,
     1,
     39,
     {R, L, L},
     {41, 39, 38}},
};

class ValueEditRows : public ::testing::TestWithParam<ValueEditRowCase> {};

TEST_P(ValueEditRows, CursorFollowsTheRowsInAValueEdit) {
    const ValueEditRowCase& k = GetParam();
    Page pg;
    CItemBase* p = MakeParamBlock(pg.f.prog, k.type, k.mode, k.variant);
    if (k.type == BlockType::Mu && k.variant != 0)
        static_cast<CMU*>(p)->m_nDataDr = 5; // "DR05" in 36-39
    pg.Open(p, true, k.page, k.start);
    pg.Press(panel::kKeySelect);
    for (int i = 0; i < k.selects; ++i)
        pg.Press(panel::kKeySelect);
    ASSERT_EQ(pg.f.panel.m_nPanelEditMode, 2) << k.what;
    ASSERT_EQ(pg.Cursor(), k.open) << k.what;
    for (size_t i = 0; i < k.keys.size(); ++i) {
        pg.Press(k.keys[i]);
        EXPECT_EQ(pg.Cursor(), k.cells[i]) << k.what << ", key " << i;
    }
    EXPECT_EQ(pg.f.panel.m_nPanelEditMode, 2) << k.what;
    EXPECT_EQ(pg.f.panel.m_pPanelBlock, p) << k.what;
}

INSTANTIATE_TEST_SUITE_P(Table, ValueEditRows, ::testing::ValuesIn(kValueEditRows));

// A unit turned on cell 41 and then left with Left: the page shows the preset in the new base (12.34 under
// hundredths turned to tenths shows 123.4), and OK on a digit, or back on the unit, stores that base with the
// preset as shown: tenths and 123.4. Read by the stored base the cells would give 12.34 again (the turn lost)
// or, read as two digits, the point and two decimals, 11.14.
TEST(TimerKeys, AUnitTurnedAndLeftIsStoredAsShown) {
    for (const bool backOnTheUnit : {false, true}) {
        PanelFixture f;
        CTimer* t = OpenTimerPresetFromTheList(f);
        for (int i = 0; i < 4; ++i)
            f.panel.PressKey(R);
        ASSERT_EQ(f.panel.m_nPanelCursor, 41);
        f.panel.PressKey(U); // hundredths -> tenths
        f.panel.PressKey(L);
        EXPECT_EQ(f.panel.m_nPanelCursor, 40);
        if (backOnTheUnit) {
            f.panel.PressKey(R);
            ASSERT_EQ(f.panel.m_nPanelCursor, 41);
            EXPECT_EQ(f.panel.m_nPanelFieldKind, 1) << "the unit shows tenths";
        }
        f.panel.m_lcd.Put(f.panel.m_nPanelCursor, f.panel.m_nPanelCursorGlyph);
        EXPECT_EQ(FieldText(f.panel, 36, 8), "123.4Sec");
        f.panel.PressKey(panel::kKeyOk);
        EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
        EXPECT_EQ(t->m_nTimeBase1, 1) << (backOnTheUnit ? "OK on the unit" : "OK on a digit");
        EXPECT_NEAR(t->m_fPreset1, 123.4f, 1e-3) << (backOnTheUnit ? "OK on the unit" : "OK on a digit");
        f.panel.m_lcd.Put(f.panel.m_nPanelCursor, f.panel.m_nPanelCursorGlyph);
        EXPECT_EQ(FieldText(f.panel, 36, 8), "123.4Sec");
    }
}

// A timer without a second preset, in mode 0 and in mode 1 with its preset fed by V01 (pin 3), opened from the
// parameter list; its second preset's fields hold 7 s in seconds (base 2). Down to the preset, Right along it
// onto the unit (41), then Down: the cursor goes on to cell 57, a blank cell of the blank line 3, as in mode 6
// (it went back to the name). There Up goes back to the unit, Down stays, Left goes to 55 (over the blank 56)
// and Right back. Select opens cell 57 as the second unit: the field holds the block's second time base (2),
// Up turns it to minutes (3) and the page shows nothing of it. OK closes the field and stores nothing: no time
// base, no preset, no link taken from pin 3 and no change marked (read as the second preset, the blank cells
// would have given a preset of nothing and unlinked pin 3, which in mode 1 feeds the first preset). Select, Up
// and Back drop the step as well.
TEST(TimerKeys, DownFromTheUnitReachesCell57WhereOkStoresNothing) {
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        PanelFixture f;
        CTimer* t = static_cast<CTimer*>(AddBlock(f.prog, BlockType::Timer, "B001"));
        t->m_nTimerNo = 1;
        t->m_nMode = mode;
        t->m_nTimeBase1 = 0, t->m_fPreset1 = 12.34f;
        t->m_nTimeBase2 = 2, t->m_fPreset2 = 7.0f;
        if (mode == 1)
            AddInputPin(f.prog, t, 3, "V01");
        f.panel.EnterKeyPad();
        f.panel.PressKey(panel::kKeyBack);
        f.panel.PressKey(D);
        f.panel.PressKey(panel::kKeyOk); // the parameter list on the timer's name
        ASSERT_EQ(f.panel.m_pPanelBlock, t);
        ExpectLine(f.panel, 2, mode == 1 ? " T {308} V01 Sec    " : " T {308}12.34Sec    ");
        f.panel.PressKey(D);
        for (int i = 0; i < 5 && f.panel.m_nPanelCursor != 41; ++i)
            f.panel.PressKey(R);
        ASSERT_EQ(f.panel.m_nPanelCursor, 41);
        f.panel.PressKey(D);
        EXPECT_EQ(f.panel.m_nPanelCursor, 57);
        EXPECT_EQ(f.panel.m_nPanelCursorGlyph, kGlyphBlank);
        ExpectLine(f.panel, 3, "                ");
        const struct {
            int key, cell;
        } walk[] = {{U, 41}, {D, 57}, {D, 57}, {L, 55}, {R, 57}};
        for (const auto& w : walk) {
            f.panel.PressKey(w.key);
            EXPECT_EQ(f.panel.m_nPanelCursor, w.cell);
        }

        f.panel.PressKey(panel::kKeySelect);
        EXPECT_EQ(f.panel.m_nPanelEditMode, 2);
        EXPECT_EQ(f.panel.m_nPanelCursor, 57);
        EXPECT_EQ(f.panel.m_nPanelFieldKind, 2) << "the block's second time base";
        f.panel.PressKey(U);
        EXPECT_EQ(f.panel.m_nPanelFieldKind, 3);
        ExpectLine(f.panel, 3, "                ");
        f.panel.PressKey(panel::kKeyOk);
        EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
        EXPECT_EQ(f.panel.m_nPanelCursor, 57);
        EXPECT_EQ(t->m_nTimeBase2, 2);
        EXPECT_FLOAT_EQ(t->m_fPreset2, 7.0f);
        EXPECT_EQ(t->m_nTimeBase1, 0);
        EXPECT_FLOAT_EQ(t->m_fPreset1, 12.34f);
        EXPECT_TRUE(f.host.unlinked.empty());
        EXPECT_EQ(f.host.modified, 0);
        if (mode == 1) {
            const PinRecord* preset = FindPin(f.prog, "B001", "3", 0);
            ASSERT_NE(preset, nullptr);
            EXPECT_EQ(preset->m_strConnection, "V01") << "the first preset stays fed by V01";
        }
        ExpectLine(f.panel, 2, mode == 1 ? " T {308} V01 Sec    " : " T {308}12.34Sec    ");

        f.panel.PressKey(panel::kKeySelect);
        f.panel.PressKey(U);
        f.panel.PressKey(panel::kKeyBack);
        EXPECT_EQ(f.panel.m_nPanelEditMode, 0);
        EXPECT_EQ(t->m_nTimeBase2, 2);
    }
}

// The shift register (kind Q from 01, four operands): Select on the kind, Up turns it to N; Right reaches the
// start's two digits, where Up steps the start; Left goes back to the kind. OK stores the kind and the start.
TEST(ShiftKeys, RightAndLeftCrossFromTheKindToTheStartInAValueEdit) {
    Page pg;
    CShift* s = static_cast<CShift*>(MakeParamBlock(pg.f.prog, BlockType::Shift, 0, 0));
    s->m_nParam[0] = 0, s->m_nParam[1] = 4, s->m_nParam[2] = 1;
    pg.f.panel.EnterKeyPad();
    pg.f.panel.OpenBlockParamPage(s); // as program editing opens it: the cursor on the kind
    ASSERT_EQ(pg.Cursor(), 38);
    pg.Press(panel::kKeySelect);
    ASSERT_EQ(pg.f.panel.m_nPanelEditMode, 2);
    pg.Press(U);
    const struct {
        int key, cell;
    } walk[] = {{R, 39}, {R, 40}, {R, 40}, {L, 39}, {L, 38}, {L, 38}, {R, 39}, {R, 40}};
    for (const auto& w : walk) {
        pg.Press(w.key);
        EXPECT_EQ(pg.Cursor(), w.cell);
    }
    pg.Press(U); // the start's low digit: 01 -> 02
    EXPECT_EQ(pg.Cells(38, 7), "N02 N05");
    pg.Press(panel::kKeyOk);
    EXPECT_EQ(pg.f.panel.m_nPanelEditMode, 0);
    EXPECT_EQ(s->m_nParam[0], 3) << "N";
    EXPECT_EQ(s->m_nParam[2], 2);
    EXPECT_EQ(s->m_nParam[1], 4);
}

} // namespace

// Every timer mode that has a parameter page (0-6), opened from the parameter list: Down from the name to the
// preset, Right along it onto its unit (41), then Down: the cursor lands on cell 57 in every mode (the second
// preset's unit in mode 6, a blank cell in the others), and Up from there goes back to the unit.
TEST(TimerKeys, DownFromTheUnitGoesToCell57InEveryMode) {
    for (int mode = 0; mode <= 6; ++mode) {
        SCOPED_TRACE(mode);
        PanelFixture f;
        CTimer* t = static_cast<CTimer*>(AddBlock(f.prog, BlockType::Timer, "B001"));
        t->m_nTimerNo = 1;
        t->m_nMode = mode;
        if (mode == 6)
            t->m_nTimerNo2 = 2;
        t->m_nTimeBase1 = 0, t->m_fPreset1 = 12.34f;
        t->m_nTimeBase2 = 0, t->m_fPreset2 = 1.5f;
        f.panel.EnterKeyPad();
        f.panel.PressKey(panel::kKeyBack);
        f.panel.PressKey(D);
        f.panel.PressKey(panel::kKeyOk); // the parameter list on the timer's name
        ASSERT_EQ(f.panel.m_pPanelBlock, t);
        ASSERT_EQ(f.panel.m_nPanelCursor, 0);
        f.panel.PressKey(D);
        EXPECT_EQ(f.panel.m_nPanelCursor, 36);
        for (int i = 0; i < 5 && f.panel.m_nPanelCursor != 41; ++i)
            f.panel.PressKey(R);
        ASSERT_EQ(f.panel.m_nPanelCursor, 41);
        f.panel.PressKey(D);
        EXPECT_EQ(f.panel.m_nPanelCursor, 57);
        f.panel.PressKey(U);
        EXPECT_EQ(f.panel.m_nPanelCursor, 41);
    }
}
