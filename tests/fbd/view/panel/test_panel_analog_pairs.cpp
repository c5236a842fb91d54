// The analog set-up page (menu 10) in browsing: Up and Down leaving the page at its top or bottom turn to the
// previous or next pair of analog inputs, the cursor on the first gain digit (cell 11); the wraps (Up from the
// first pair to the fourth, Down from the fourth to the first) keep the cursor's column on line 0. A model with
// two analog inputs has only the first pair: there the cursor stays on its line. OK on the menu's analog entry
// opens the page again on the pair last shown.
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

using namespace fbd;
using namespace fbd::paneltest;

namespace {

// The pair shown: 0 for inputs 1/2 (no flag), 1-3 for the second to fourth.
int PairShown(const CPanelEmulator& panel) {
    return panel.m_bAnalogPage4 ? 3 : panel.m_bAnalogPage3 ? 2 : panel.m_bAnalogPage2 ? 1 : 0;
}

// Keys by letter: U Up, D Down, L Left, R Right, B Back, O OK.
void Keys(CPanelEmulator& panel, const std::string& keys) {
    for (char k : keys) {
        switch (k) {
            case 'U': panel.PressKey(panel::kKeyUp); break;
            case 'D': panel.PressKey(panel::kKeyDown); break;
            case 'L': panel.PressKey(panel::kKeyLeft); break;
            case 'R': panel.PressKey(panel::kKeyRight); break;
            case 'B': panel.PressKey(panel::kKeyBack); break;
            case 'O': panel.PressKey(panel::kKeyOk); break;
            default: break;
        }
    }
}

} // namespace

TEST(PanelAnalogPairs, UpAndDownOffThePage) {
    struct Case {
        int inputs;
        const char* keys; // from the page as the menu opens it: inputs 1/2, cursor on cell 11
        int wantPair;
        int wantCursor;
    };
    const Case cases[] = {
        // Two analog inputs: the first pair only; the cursor keeps its line and column.
        {2, "DDDD", 0, 59},
        {2, "RRDDDD", 0, 61},
        {2, "U", 0, 11},
        {2, "RRU", 0, 13},
        {2, "D", 0, 27},
        {2, "DU", 0, 11},
        // Eight analog inputs (four pairs): the next or previous pair starts on cell 11, whatever the column.
        {8, "DDDD", 1, 11},
        {8, "RRDDDD", 1, 11},
        {8, "RRDDDDRDDDD", 2, 11},
        {8, "DDDDRRU", 0, 11},
        {8, "DDDDDDDDRU", 1, 11},
        // The wraps keep the column on line 0.
        {8, "RRU", 3, 13},
        {8, "RU", 3, 12},
        {8, "URDDDD", 0, 12},
        {8, "UDDDD", 0, 11},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.inputs << " inputs, keys " << k.keys);
        PanelFixture f;
        f.modes.nAnalogInputs = k.inputs;
        OpenMenuLine(f.panel, 9);
        ASSERT_EQ(f.panel.m_nPanelMenu, 10);
        ASSERT_EQ(f.panel.m_nPanelCursor, 11);
        Keys(f.panel, k.keys);
        EXPECT_EQ(PairShown(f.panel), k.wantPair);
        EXPECT_EQ(f.panel.m_nPanelCursor, k.wantCursor);
        EXPECT_EQ(f.panel.m_nPanelCursorGlyph, f.panel.m_lcd.At(f.panel.m_nPanelCursor));
        const char first = static_cast<char>('1' + 2 * k.wantPair);
        ExpectLine(f.panel, 0, std::string("A0") + first + "{308}GAIN  :010  ");
    }
}

// Back to the main menu and OK on the analog entry again: the page shows the pair last shown, cursor on 11.
TEST(PanelAnalogPairs, EntryReopensOnThePairLastShown) {
    PanelFixture f;
    f.modes.nAnalogInputs = 8;
    OpenMenuLine(f.panel, 9);
    Keys(f.panel, "U"); // inputs 7/8
    ASSERT_EQ(PairShown(f.panel), 3);
    Keys(f.panel, "B");
    ASSERT_EQ(f.panel.m_nPanelMenu, 0);
    Keys(f.panel, "O");
    ASSERT_EQ(f.panel.m_nPanelMenu, 10);
    EXPECT_EQ(PairShown(f.panel), 3);
    EXPECT_EQ(f.panel.m_nPanelCursor, 11);
    ExpectLine(f.panel, 0, "A07{308}GAIN  :010  ");
    ExpectLine(f.panel, 2, "A08{308}GAIN  :010  ");
    // The second pair the same way.
    Keys(f.panel, "DDDDDDDD"); // 7/8 -> 1/2 -> 3/4
    ASSERT_EQ(PairShown(f.panel), 1);
    Keys(f.panel, "BO");
    EXPECT_EQ(PairShown(f.panel), 1);
    ExpectLine(f.panel, 0, "A03{308}GAIN  :010  ");
}
