// The display-language page of the relay's menu: the ten languages with the chosen one and the character-set
// variant marked, the pointer and its window under Up and Down (all ten in Key Pad mode, seven while live),
// OK taking the language into the project and staying on the page, Back to the menu's line. Each name is
// written in its own script: Chinese as pairs of the built-in 16 x 16 characters, Russian in the panel's
// Cyrillic glyphs, and the painter draws both from the program's font and the FBD library.
#include "PanelTestSupport.h"

#include "common/controls/BuiltinGlyphs.h"
#include "common/panel/LcdPainter.h"

#include "platform/gdi/GdiObject.h"
#include "platform/os/Resource.h"

#include <gtest/gtest.h>

#include <memory>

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
    ExpectWindow(f.panel, {"{309}ENGLISH       {482}", " DEUTSCH        ", " FRAN{375}AIS       ", " ITALIANO       "});

    // Language 7 opens with its line in the window, the pointer on it.
    PanelFixture g;
    g.prog.m_nPanelLanguage = 7;
    OpenMenuLine(g.panel, 11);
    EXPECT_EQ(g.panel.m_nPanelCursor, 96);
    EXPECT_EQ(g.panel.m_nBlockListTopLine, 3);
    ExpectWindow(g.panel, {" ITALIANO       ", " ESPA{473}OL        ", " PORTUGUES      ",
                           "{309}{1216}{36}{1216}{46}          {482}"});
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
    ExpectWindow(f.panel, {" {1216}{36}{1216}{46}           ", " NEDERLANDS     ", " P{1440}CCK{1436}{1437}        ",
                           "{309}SVENSKA      {289}{482}"});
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

// Down from English to the Chinese and Russian lines: line 6 holds zhong, wen of the built-in table (its third
// row: indices 36 and 46) as two pairs; line 8 "РУССКИЙ" with P, C, C, K as the Latin letters and U, I, short I
// as the Cyrillic glyphs 1431 + 9, + 5, + 6; the character-set mark (set 0) at column 14 of line 8.
TEST_F(PanelLanguage, NamesInTheirOwnScripts) {
    f.panel.EnterKeyPad();
    OpenFromMenu(11);
    Press(panel::kKeyDown, 6);
    ASSERT_EQ(f.panel.m_nPanelCursor, 96);
    const int chinese[] = {309, 1216, 36, 1216, 46, 279};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(f.panel.m_lcd.At(96 + i), chinese[i]) << "line 6 column " << i;
    ExpectWindow(f.panel, {" ITALIANO       ", " ESPA{473}OL        ", " PORTUGUES      ",
                           "{309}{1216}{36}{1216}{46}           "});
    Press(panel::kKeyDown, 2);
    ASSERT_EQ(f.panel.m_nPanelCursor, 128);
    const int russian[] = {309, 327, 1440, 314, 314, 322, 1436, 1437, 279};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(f.panel.m_lcd.At(128 + i), russian[i]) << "line 8 column " << i;
    ExpectWindow(f.panel, {" PORTUGUES      ", " {1216}{36}{1216}{46}           ", " NEDERLANDS     ",
                           "{309}P{1440}CCK{1436}{1437}      {289} "});

    // Painted as the panel paints: the built-in characters from the program's font, the rest from the FBD
    // library. Zhong's vertical stroke (pattern column 7) at pixel 2 + 7 of the white square, its frame's top
    // (row 4) from column 2; Pe's full top row, Short I's breve row above the letter.
    HINSTANCE module = ::LoadLibrary(QUARN_BIN_DIR "/VEVuvu.dll");
    ASSERT_NE(module, nullptr);
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(module);
    std::unique_ptr<CFile> font(OpenFontFile(QUARN_BIN_DIR));
    ASSERT_NE(font, nullptr) << "the program's font file";
    LoadBuiltinGlyphs(font.get(), "QUARN");
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 16 * 20, 4 * 24);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 16 * 20, 4 * 24, RGB(0, 255, 0));
    std::vector<RECT> rects;
    for (int i = 0; i < 64; ++i)
        rects.push_back(RECT{(i % 16) * 20, (i / 16) * 24, (i % 16) * 20 + 8, (i / 16) * 24 + 18});
    panel::LcdWordTables words;
    words.pBuiltin = g_builtinGlyphs;
    words.nBuiltin = panel::kBuiltinWordGlyphs;
    panel::PaintLcdCells(&dc, f.panel.m_lcd.Data(), kPanelCells, f.panel.WindowStart(), rects, words);
    auto at = [&](int line, int column, int x, int y) { return dc.GetPixel(column * 20 + x, line * 24 + y); };
    const COLORREF ink = RGB(0, 0, 0), white = RGB(255, 255, 255), back = RGB(0, 255, 0);
    // Line 1 of the window is language 7; its pair at column 1 draws the 20 x 20 square.
    EXPECT_EQ(at(1, 1, 0, 0), white);
    EXPECT_EQ(at(1, 1, 2 + 7, 2 + 0), ink) << "zhong's stroke";
    EXPECT_EQ(at(1, 1, 2 + 7, 2 + 15), ink);
    EXPECT_EQ(at(1, 1, 2 + 2, 2 + 4), ink) << "zhong's frame";
    EXPECT_EQ(at(1, 1, 2 + 0, 2 + 0), white);
    EXPECT_EQ(at(1, 3, 2 + 0, 2 + 0), white) << "wen, the second pair";
    EXPECT_EQ(at(1, 3, 2 + 6, 2 + 0), ink) << "wen's dot";
    // Line 3 of the window is language 9: Pe is not drawn there, U at column 2, I and short I at 6 and 7.
    for (int x = 1; x <= 5; ++x)
        EXPECT_EQ(at(3, 2, x, 2), x == 1 || x == 5 ? ink : back) << "U's arms, x " << x;
    EXPECT_EQ(at(3, 2, 2, 14), ink) << "U's foot";
    EXPECT_EQ(at(3, 7, 2, 0), ink) << "short I's breve";
    EXPECT_EQ(at(3, 6, 2, 0), back) << "I has none";
    dc.SelectObject(pOld);
    AfxSetResourceHandle(previous);
}
