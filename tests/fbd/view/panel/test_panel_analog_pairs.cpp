// The analog set-up page (menu 10) in browsing: Up and Down leaving the page at its top or bottom turn to the
// previous or next pair of analog inputs, except on a model with two analog inputs, which has only the first
// pair: there the cursor stays on its line.
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

using namespace fbd;
using namespace fbd::paneltest;

namespace {

// The pair shown: 0 for inputs 1/2 (no flag), 1-3 for the second to fourth.
int PairShown(const CPanelEmulator& panel) {
    return panel.m_bAnalogPage4 ? 3 : panel.m_bAnalogPage3 ? 2 : panel.m_bAnalogPage2 ? 1 : 0;
}

void SetPair(CPanelEmulator& panel, int pair) {
    panel.m_bAnalogPage2 = pair == 1, panel.m_bAnalogPage3 = pair == 2, panel.m_bAnalogPage4 = pair == 3;
}

} // namespace

TEST(PanelAnalogPairs, UpAndDownOffThePage) {
    struct Case {
        int inputs;
        int pair;
        int cursor;
        int key;
        int wantPair;
        int wantCursor;
    };
    const Case cases[] = {
        // Two analog inputs: the first pair only; the cursor keeps its line and column.
        {2, 0, 59, panel::kKeyDown, 0, 59},
        {2, 0, 11, panel::kKeyUp, 0, 11},
        {2, 0, 60, panel::kKeyDown, 0, 60},
        {2, 0, 27, panel::kKeyDown, 0, 43},
        {2, 0, 43, panel::kKeyUp, 0, 27},
        {2, 2, 59, panel::kKeyDown, 0, 59}, // a pair the model does not have goes back to the first
        {2, 1, 12, panel::kKeyUp, 0, 12},
        // Eight analog inputs (four pairs): Down goes on to the next pair at the column on line 0, Up back to
        // the previous one at cell 11; the fourth and the first wrap.
        {8, 0, 59, panel::kKeyDown, 1, 11},
        {8, 1, 60, panel::kKeyDown, 2, 12},
        {8, 3, 59, panel::kKeyDown, 0, 11},
        {8, 0, 11, panel::kKeyUp, 3, 11},
        {8, 2, 13, panel::kKeyUp, 1, 11},
        {8, 0, 27, panel::kKeyDown, 0, 43},
    };
    for (const Case& k : cases) {
        PanelFixture f;
        f.modes.nAnalogInputs = k.inputs;
        OpenMenuLine(f.panel, 9);
        ASSERT_EQ(f.panel.m_nPanelMenu, 10);
        SetPair(f.panel, k.pair);
        f.panel.ShowAnalogGainPage();
        f.panel.m_nPanelCursor = k.cursor;
        f.panel.m_nPanelCursorGlyph = f.panel.m_lcd.At(k.cursor);
        f.panel.PressKey(k.key);
        EXPECT_EQ(PairShown(f.panel), k.wantPair)
            << k.inputs << " inputs, pair " << k.pair << " cursor " << k.cursor;
        EXPECT_EQ(f.panel.m_nPanelCursor, k.wantCursor)
            << k.inputs << " inputs, pair " << k.pair << " cursor " << k.cursor;
        EXPECT_EQ(f.panel.m_nPanelCursorGlyph, f.panel.m_lcd.At(f.panel.m_nPanelCursor));
        const char first = static_cast<char>('1' + 2 * k.wantPair);
        ExpectLine(f.panel, 0, std::string("A0") + first + "{308}GAIN  :010  ");
    }
}
