// The panel's words in the project's panel language, chosen on the panel's own language page: the main menu,
// the question pages and their choices, the password and option pages, the status screen's run/stop and
// weekday words, the clock page's title, the set-up and analog labels; the weekday of a clock switch's page
// stepped and read back in the language's words; and every word of every language within its cells.
// Expected glyphs are worked by hand: a letter is its code + 247 (the western letters 128-159 too, so Ö 153
// is 400, É 144 is 391), a built-in 16 x 16 character is 1216 and its index in the table, a Cyrillic capital
// of its own shape is 1431 + its place in БГДЖЗИЙЛПУФЦЧШЩЪЫЬЭЮЯ and the others are the Latin letter.
#include "PanelTestSupport.h"

#include "fbd/view/panel/PanelWords.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace fbd;
using namespace fbd::paneltest;

namespace {

// The glyphs of cells [cell, cell + n).
std::vector<int> Cells(const CPanelEmulator& panel, int cell, int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(panel.m_lcd.At(cell + i));
    return v;
}

class PanelWords : public ::testing::Test {
protected:
    PanelFixture f;
    void Press(int key, int times = 1) {
        for (int i = 0; i < times; ++i)
            f.panel.PressKey(key);
    }
    // Key Pad on, the main menu's language line, Down to the language, OK, then Back to the display level.
    void ChooseLanguage(int language) {
        OpenMenuLine(f.panel, 11);
        ASSERT_EQ(f.panel.m_nPanelMenu, 12);
        Press(panel::kKeyDown, language - 1);
        Press(panel::kKeyOk);
        ASSERT_EQ(f.prog.m_nPanelLanguage, language);
        Press(panel::kKeyBack, 2);
        ASSERT_EQ(f.panel.m_nPanelLevel, 1);
    }
    // From the display level: the main menu, Down to the line, OK.
    void OpenLine(int line) {
        Press(panel::kKeyBack);
        Press(panel::kKeyDown, line);
        Press(panel::kKeyOk);
    }
};

} // namespace

// German: the menu's words with the relay's western letters, the clear-program page's title and its two
// choices, the status screen's stop word and two-letter weekday.
TEST_F(PanelWords, GermanMenuQuestionPageAndStatusScreen) {
    ChooseLanguage(2);
    // Status page 0, line 3: STOP, the PC's Wednesday as MI in columns 5-6, 14 and 05.
    EXPECT_EQ(Cells(f.panel, 48, 16), GlyphRow("STOP MI   14 05 "));

    Press(panel::kKeyBack);
    EXPECT_EQ(Cells(f.panel, 1, 15), GlyphRow("PROGRAMM       "));
    EXPECT_EQ(Cells(f.panel, 17, 15), GlyphRow("PARAMETER      "));
    EXPECT_EQ(Cells(f.panel, 33, 15), GlyphRow("RUN            "));
    EXPECT_EQ(Cells(f.panel, 49, 15), GlyphRow("DATENREG.      "));
    EXPECT_EQ(Cells(f.panel, 65, 15), GlyphRow("PROG.L{400}SCH     "));
    EXPECT_EQ(Cells(f.panel, 80 + 1, 9), GlyphRow("SCHREIBEN"));
    EXPECT_EQ(Cells(f.panel, 176 + 1, 7), GlyphRow("SPRACHE"));

    Press(panel::kKeyDown, 4);
    Press(panel::kKeyOk); // the clear-program page
    ASSERT_EQ(f.panel.m_nPanelMenu, 5);
    EXPECT_EQ(Cells(f.panel, 0, 16), GlyphRow("PROG.L{400}SCH      "));
    EXPECT_EQ(Cells(f.panel, 33, 15), GlyphRow("JA             "));
    EXPECT_EQ(Cells(f.panel, 49, 15), GlyphRow("NEIN           "));
}

// Chinese: two-cell built-in characters (1216, index). The menu's program entry 程序 (28, 29) and the run
// word 运行 (22, 23) on line 2; its run/stop page titled by the run word alone, the choices 是 (51) and 否
// (52); the status screen's stop word 停止 (24, 25) and Wednesday 三 (8); the clock page's title 设置时钟
// (35, 0, 37, 59) in columns 0-7 and, without a link, the weekday's character at line 2's columns 2-3.
TEST_F(PanelWords, ChineseWordsAreBuiltinCharacterPairs) {
    ChooseLanguage(7);
    EXPECT_EQ(Cells(f.panel, 48, 16), (std::vector<int>{1216, 24, 1216, 25, 279, 1216, 8, 279, 279, 279, 296,
                                                        299, 279, 295, 300, 279}));

    Press(panel::kKeyBack);
    EXPECT_EQ(Cells(f.panel, 1, 5), (std::vector<int>{1216, 28, 1216, 29, 279}));
    EXPECT_EQ(Cells(f.panel, 33, 5), (std::vector<int>{1216, 22, 1216, 23, 279}));
    Press(panel::kKeyDown, 2);
    Press(panel::kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelMenu, 3);
    EXPECT_EQ(Cells(f.panel, 0, 16), (std::vector<int>{1216, 22, 1216, 23, 279, 279, 279, 279, 279, 279, 279,
                                                       279, 279, 279, 279, 279}));
    EXPECT_EQ(Cells(f.panel, 33, 3), (std::vector<int>{1216, 51, 279}));
    EXPECT_EQ(Cells(f.panel, 49, 3), (std::vector<int>{1216, 52, 279}));
    Press(panel::kKeyBack);

    Press(panel::kKeyDown, 6); // line 8, the clock
    Press(panel::kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelMenu, 9);
    EXPECT_EQ(Cells(f.panel, 0, 13),
              (std::vector<int>{1216, 35, 1216, 0, 1216, 37, 1216, 59, 279, 279, 279, 279, 333}));
    EXPECT_EQ(Cells(f.panel, 34, 3), (std::vector<int>{1216, 8, 279}));
}

// Russian: the Cyrillic capitals of their own shape at QuarnFBD's glyphs from 1431 (П 1439, Г 1432, Б 1431,
// Л 1438, Ь 1448), the others as the Latin letter. The program entry ПРОГРАММА, the run word РАБ of three
// cells on line 2, and the password page's title ПАРОЛЬ with the no-password mark in column 11.
TEST_F(PanelWords, RussianWordsUseThePanelsCyrillicGlyphs) {
    ChooseLanguage(9);
    Press(panel::kKeyBack);
    EXPECT_EQ(Cells(f.panel, 1, 10), (std::vector<int>{1439, 327, 326, 1432, 327, 312, 324, 324, 312, 279}));
    EXPECT_EQ(Cells(f.panel, 33, 4), (std::vector<int>{327, 312, 1431, 279}));
    Press(panel::kKeyDown, 10);
    Press(panel::kKeyOk);
    ASSERT_EQ(f.panel.m_nPanelMenu, 11);
    EXPECT_EQ(Cells(f.panel, 0, 12),
              (std::vector<int>{1439, 312, 327, 326, 1438, 1448, 279, 279, 279, 279, 279, 367}));
}

// The option page in Chinese: the title 功能选择 (19, 20, 41, 42); the choices start with a blank under the
// pointer, so moving the pointer between lines 2 and 3 leaves both characters (是 51, 否 52) whole.
TEST_F(PanelWords, OptionPagePointerNeverCoversHalfACharacter) {
    ChooseLanguage(7);
    OpenLine(12);
    ASSERT_EQ(f.panel.m_nPanelMenu, 13);
    EXPECT_EQ(Cells(f.panel, 0, 9), (std::vector<int>{1216, 19, 1216, 20, 1216, 41, 1216, 42, 279}));
    EXPECT_EQ(f.panel.m_nPanelCursor, 48);
    for (int key : {panel::kKeyUp, panel::kKeyDown, panel::kKeyUp}) {
        Press(key);
        EXPECT_EQ(Cells(f.panel, 33, 2), (std::vector<int>{1216, 51}));
        EXPECT_EQ(Cells(f.panel, 49, 2), (std::vector<int>{1216, 52}));
    }
    EXPECT_EQ(f.panel.m_nPanelCursor, 32);
    EXPECT_EQ(f.panel.m_lcd.At(32), panel::kGlyphMenuMark);
}

// The set-up page's labels (Dutch, page 1) and the analog page's words (French: DÉCALAGE with É 144 at 391)
// stand before their values.
TEST_F(PanelWords, SetupAndAnalogLabelsFollowTheLanguage) {
    ChooseLanguage(8);
    OpenLine(7);
    ASSERT_EQ(f.panel.m_nPanelMenu, 8);
    EXPECT_EQ(Cells(f.panel, 0, 15), GlyphRow("STATION ID   01"));
    EXPECT_EQ(Cells(f.panel, 16, 13), GlyphRow("DISPLAY      "));
    EXPECT_EQ(Cells(f.panel, 32, 13), GlyphRow("VERLICHTING  "));
    EXPECT_EQ(Cells(f.panel, 48, 13), GlyphRow("REMANENT     "));
    Press(panel::kKeyBack, 2);

    Press(panel::kKeyBack);
    Press(panel::kKeyDown, 11);
    Press(panel::kKeyOk);
    Press(panel::kKeyUp, 5); // Dutch (line 7) up to French (line 2)
    Press(panel::kKeyOk);
    ASSERT_EQ(f.prog.m_nPanelLanguage, 3);
    Press(panel::kKeyBack, 2);
    OpenLine(9);
    ASSERT_EQ(f.panel.m_nPanelMenu, 10);
    EXPECT_EQ(Cells(f.panel, 0, 11), GlyphRow("A01{308}GAIN  {305}"));
    EXPECT_EQ(Cells(f.panel, 16, 11), GlyphRow("  D{391}CALAGE{305}"));
}

// A clock switch's page shows its weekday as SU-SA in every language; Up steps it into the language's
// two-cell words and reads those back, and OK stores the weekday shown. German: WE (Wednesday) Up gives DO,
// Up again FR, OK stores Friday. Russian: MO Up gives ВТ (В as B), Up СР (С, Р as C, P), OK stores Wednesday.
TEST_F(PanelWords, ClockSwitchWeekdayStepsAndReadsBackInTheLanguage) {
    struct Case {
        int language;
        int onWeekday;
        std::vector<int> afterOne, afterTwo;
        int stored;
    };
    const Case cases[] = {
        {2, 3, GlyphRow("DO"), GlyphRow("FR"), 5},
        {9, 1, GlyphRow("BT"), GlyphRow("CP"), 3},
    };
    for (const Case& c : cases) {
        PanelFixture g;
        auto* r = static_cast<CRTC*>(AddBlock(g.prog, BlockType::Rtc, "B003"));
        r->m_nRtcNo = 1;
        r->m_nMode = 0;
        r->m_nOnWeekday = c.onWeekday, r->m_nOnHour = 8, r->m_nOnMinute = 30;
        r->m_nOffWeekday = 5, r->m_nOffHour = 17, r->m_nOffMinute = 5;
        OpenMenuLine(g.panel, 11);
        for (int i = 1; i < c.language; ++i)
            g.panel.PressKey(panel::kKeyDown);
        g.panel.PressKey(panel::kKeyOk);
        ASSERT_EQ(g.prog.m_nPanelLanguage, c.language);
        g.panel.PressKey(panel::kKeyBack);
        g.panel.PressKey(panel::kKeyBack);
        g.panel.PressKey(panel::kKeyBack);
        g.panel.PressKey(panel::kKeyDown);
        g.panel.PressKey(panel::kKeyOk); // the parameter list, on B003
        ASSERT_EQ(g.panel.m_nPanelMenu, 2);
        g.panel.PressKey(panel::kKeyDown); // the ON weekday
        g.panel.PressKey(panel::kKeySelect);
        ASSERT_EQ(g.panel.m_nPanelCursor, 37);
        g.panel.PressKey(panel::kKeyUp);
        EXPECT_EQ(Cells(g.panel, 36, 2), c.afterOne) << "language " << c.language;
        g.panel.PressKey(panel::kKeyUp);
        EXPECT_EQ(Cells(g.panel, 36, 2), c.afterTwo) << "language " << c.language;
        g.panel.PressKey(panel::kKeyOk);
        EXPECT_EQ(r->m_nOnWeekday, c.stored) << "language " << c.language;
    }
}

// Every word of every language fits its cells (a built-in character two cells), loses no character to the
// speller (a Chinese character outside the built-in table, a letter without a glyph) and the seven two-cell
// weekday words of a language are all different.
TEST(PanelWordTables, EveryWordFitsItsCellsInEveryLanguage) {
    PanelFixture f;
    struct Budget {
        const char* name;
        const LanguageWord* word;
        int most;
        bool mayBeEmpty = false;
    };
    std::vector<Budget> budgets = {
        {"run", &kRunWord, 3},
        {"stop", &kStopWord, 4},
        {"program", &kProgramWord, 5, true},
        {"yes", &kYesWord, 4},
        {"no", &kNoWord, 5},
        {"clear", &kClearProgramWord, 13},
        {"password", &kPasswordWord, 11},
        {"option on", &kOptionOnWord, 7},
        {"option off", &kOptionOffWord, 10},
        {"gain", &kAnalogGainWord, 6},
        {"offset", &kAnalogOffsetWord, 8},
        {"clock title 1", &kClockTitleWord[1], 3, true},
    };
    for (int line = 0; line < 13; ++line)
        if (const LanguageWord* w = MenuWord(line, false))
            budgets.push_back({"menu line", w, 13});
    for (int page = 1; page <= 3; ++page)
        for (int line = 0; line < 4; ++line)
            if (const LanguageWord* w = SetupLabel(page, line))
                budgets.push_back({"set-up label", w, line == 0 ? 12 : 13});
    for (int language = 1; language <= 10; ++language) {
        f.prog.m_nPanelLanguage = language;
        auto cellsOf = [&](const LanguageWord& w) {
            return static_cast<int>(f.panel.SpellLanguageWord(w).size());
        };
        // The cells a word's text needs: two a non-ASCII character in Chinese, one a character otherwise.
        auto cellsNeeded = [&](const LanguageWord& w) {
            int n = 0;
            for (const unsigned char* p = reinterpret_cast<const unsigned char*>(w[language - 1]); *p; ++p) {
                if ((*p & 0xC0) != 0x80)
                    n += (*p >= 0x80 && language == 7) ? 2 : 1;
            }
            return n;
        };
        for (const Budget& b : budgets) {
            const int cells = cellsOf(*b.word);
            EXPECT_LE(cells, b.most + (language == 7 && b.word == &kRunWord ? 1 : 0))
                << b.name << " language " << language;
            EXPECT_EQ(cells, cellsNeeded(*b.word))
                << b.name << " language " << language << ": a character was lost";
            if (!b.mayBeEmpty) {
                EXPECT_GT(cells, 0) << b.name << " language " << language;
            }
        }
        EXPECT_EQ(cellsOf(kClockTitleWord[0]), language == 7 ? 8 : 3) << "language " << language;
        std::set<std::vector<int>> pairs;
        for (int w = 0; w < 7; ++w) {
            const std::vector<int> pair = f.panel.SpellLanguageWord(kWeekdayPair[w]);
            EXPECT_EQ(pair.size(), 2u) << "weekday " << w << " language " << language;
            pairs.insert(pair);
            const int longCells = cellsOf(kWeekdayLong[w]);
            EXPECT_EQ(longCells, language == 1 ? 3 : 2) << "weekday " << w << " language " << language;
        }
        EXPECT_EQ(pairs.size(), 7u) << "language " << language;
    }
}
