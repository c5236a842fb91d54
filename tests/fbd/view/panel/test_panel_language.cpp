// The display-language page of the relay's menu: the ten languages with the chosen one and the character-set
// variant marked, the pointer and its window under Up and Down (all ten in Key Pad mode, seven while live),
// OK taking the language into the project and staying on the page, Back to the menu's line.
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

using namespace fbd;
using namespace fbd::paneltest;

namespace {

class PanelLanguage : public ::testing::Test {
protected:
    PanelFixture f;
    void Press(int key, int times = 1) {
        for (int i = 0; i < times; ++i)
            f.panel.PressKey(key);
    }
    // From the status screen to the main menu's line of the language page, and OK.
    void OpenFromMenu(int line) {
        Press(panel::kKeyBack);
        Press(panel::kKeyDown, line);
        Press(panel::kKeyOk);
    }
};

} // namespace

TEST_F(PanelLanguage, KeyPadPageOpensOnTheChosenLanguage) {
    f.panel.EnterKeyPad();
    OpenFromMenu(11);
    ASSERT_EQ(f.panel.m_nPanelMenu, 12);
    EXPECT_EQ(f.panel.m_nPanelCursor, 0);
    ExpectWindow(f.panel, {"{309}English       {482}", " German         ", " French         ", " Italian        "});

    // Language 7 opens with its line in the window, the pointer on it.
    PanelFixture g;
    g.prog.m_nPanelLanguage = 7;
    OpenMenuLine(g.panel, 11);
    EXPECT_EQ(g.panel.m_nPanelCursor, 96);
    EXPECT_EQ(g.panel.m_nBlockListTopLine, 3);
    ExpectWindow(g.panel, {" Italian        ", " Spanish        ", " Portuguese     ", "{309}Chinese       {482}"});
}

TEST_F(PanelLanguage, UpAndDownMoveThePointerWithinTheList) {
    struct Case {
        bool live;
        int downs, ups;
        int cursor, top;
    };
    const Case cases[] = {
        {false, 3, 0, 48, 0}, {false, 4, 0, 64, 1},   {false, 20, 0, 144, 6}, {false, 20, 6, 48, 3},
        {false, 0, 2, 0, 0},  {true, 20, 0, 96, 3},   {true, 6, 6, 0, 0},
    };
    for (const Case& c : cases) {
        PanelFixture g;
        g.modes.bSimulation = c.live;
        OpenMenuLine(g.panel, c.live ? 7 : 11);
        ASSERT_EQ(g.panel.m_nPanelMenu, c.live ? 8 : 12) << "live " << c.live;
        for (int i = 0; i < c.downs; ++i)
            g.panel.PressKey(panel::kKeyDown);
        for (int i = 0; i < c.ups; ++i)
            g.panel.PressKey(panel::kKeyUp);
        EXPECT_EQ(g.panel.m_nPanelCursor, c.cursor) << "live " << c.live << " downs " << c.downs << " ups " << c.ups;
        EXPECT_EQ(g.panel.m_nBlockListTopLine, c.top) << "live " << c.live << " downs " << c.downs << " ups " << c.ups;
        // One pointer on the page.
        int pointers = 0;
        for (int cell = 0; cell < 160; ++cell)
            pointers += g.panel.m_lcd.At(cell) == panel::kGlyphMenuMark;
        EXPECT_EQ(pointers, 1);
    }
}

TEST_F(PanelLanguage, OkTakesTheLanguageIntoTheProjectAndBackReturnsToTheMenu) {
    f.panel.EnterKeyPad();
    OpenFromMenu(11);
    Press(panel::kKeyDown, 9); // Swedish: language 10, the second character set
    Press(panel::kKeyOk);
    EXPECT_EQ(f.prog.m_nPanelLanguage, 10);
    EXPECT_EQ(f.prog.m_nPanelCharset, 1);
    EXPECT_EQ(f.host.modified, 1);
    EXPECT_EQ(f.panel.m_nPanelMenu, 12) << "the panel stays on the page";
    ExpectWindow(f.panel, {" Chinese        ", " Dutch          ", " Russian        ", "{309}Swedish      {289}{482}"});
    Press(panel::kKeyUp, 8);
    Press(panel::kKeyOk); // German: the character set is kept
    EXPECT_EQ(f.prog.m_nPanelLanguage, 2);
    EXPECT_EQ(f.prog.m_nPanelCharset, 1);
    EXPECT_EQ(f.panel.m_lcd.At(16 + 15), panel::kGlyphSetMark);
    EXPECT_EQ(f.panel.m_lcd.At(16 * 9 + 15), panel::kGlyphBlank);
    Press(panel::kKeyBack);
    EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    EXPECT_EQ(f.panel.m_nPanelCursor, 16 * 11);
}
