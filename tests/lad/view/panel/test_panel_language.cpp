// The run screen's words in the panel language, chosen the user's way (OK on the language page), then the pages
// keyed to and their cells checked against glyph ids worked by hand: Latin letters at code + 247 (A 312, Z 337,
// blank 279, point 293), the western letters at their code + 247 (O umlaut 153 -> 400), Cyrillic capitals of
// their own shape from 664 in the order Б Г Д Ж З И Й Л П У Ф Ц Ч Ш Щ Ъ Ы Ь Э Ю Я (П 672, У 673, Ф 674, Ц 675,
// Д 666, Б 664) and the others as the Latin letter of the same shape, a Chinese character as 1216 and its index
// in the built-in table (日 5, 一 6, 二 7, 三 8, 梯 16, 形 17, 图 18, 功 19, 能 20, 块 21, 运 22, 行 23, 停 24, 止 25,
// 清 26, 除 27, 程 28, 序 29, 时 37, 是 51, 否 52, 偏 54, 置 0, 钟 59, 增 62, 益 63).
#include "PanelTestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lad::test::language {
namespace {

using panel::kKeyBack;
using panel::kKeyDel;
using panel::kKeyDown;
using panel::kKeyOk;
using panel::kKeySelect;
using panel::kKeyUp;
using panel::kKeyLeft;
using panel::kKeyRight;

constexpr int W = 1216; // a built-in word character's first cell
constexpr int B = 279;  // blank

struct LanguageFixture : PanelFixture {
    LanguageFixture() { host.modelCode = 0x2C; }
    void Keys(int key, int n) {
        for (int i = 0; i < n; ++i)
            Press(key);
    }
    // Back to the main menu, to line 0, then OK on line n.
    void OpenLine(int n) {
        for (int i = 0; i < 4 && !(panel.m_nPanelLevel == 2 && panel.m_nPanelMenu == 0); ++i)
            Press(kKeyBack);
        Keys(kKeyUp, 14);
        Keys(kKeyDown, n);
        Press(kKeyOk);
    }
    // The language page (main menu line 12 in STOP), the language's line, OK; then Back to the main menu.
    void ChooseLanguage(int language) {
        OpenLine(12);
        ASSERT_EQ(panel.m_nPanelMenu, 13);
        Keys(kKeyUp, 10);
        Keys(kKeyDown, language - 1);
        Press(kKeyOk);
        ASSERT_EQ(program.m_nPanelLanguage, language);
        Press(kKeyBack);
        ASSERT_EQ(panel.m_nPanelMenu, 0);
    }
    std::vector<int> Cells(int from, int count) const {
        return std::vector<int>(panel.m_lcdCells + from, panel.m_lcdCells + from + count);
    }
};

using Glyphs = std::vector<int>;

// The main menu in both forms: German (line 5 with its O umlaut), Chinese (pairs) and Russian (Cyrillic ids and
// the Latin shapes); line 3 is the run word in STOP and the stop word in RUN.
TEST(LadPanelLanguage, MainMenuLinesInTheLanguage) {
    struct Case {
        int language;
        int line;
        bool bRun;
        Glyphs glyphs; // from column 1
    } cases[] = {
        // P R O G . L Ö S C H
        {2, 5, false, {327, 329, 326, 318, 293, 323, 400, 330, 314, 319, B}},
        // S P R A C H E
        {2, 12, false, {330, 327, 329, 312, 314, 319, 316, B}},
        // 梯形图
        {7, 0, false, {W, 16, W, 17, W, 18, B}},
        // 运行 (STOP form) and 停止 (RUN form)
        {7, 3, false, {W, 22, W, 23, B}},
        {7, 3, true, {W, 24, W, 25, B}},
        // Р А Б and С Т О П
        {9, 3, false, {327, 312, 664, B}},
        {9, 3, true, {314, 331, 326, 672, B}},
        // Ф У Н К Ц И Я: 674, У 673, Н as H, К as K, Ц 675, И 669, Я 684
        {9, 1, false, {674, 673, 319, 322, 675, 669, 684, B}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language << " line " << c.line << " run " << c.bRun);
        LanguageFixture f;
        f.ChooseLanguage(c.language);
        if (c.bRun) {
            f.StartSimulation();
            f.OpenLine(0);
            f.Press(kKeyBack);
        }
        ASSERT_EQ(f.panel.m_nPanelLevel, 2);
        ASSERT_EQ(f.panel.m_nPanelMenu, 0);
        EXPECT_EQ(f.Cells(16 * c.line + 1, static_cast<int>(c.glyphs.size())), c.glyphs);
    }
    // English as it always was.
    LanguageFixture f;
    f.ChooseLanguage(1);
    EXPECT_EQ(f.Cells(16 * 5 + 1, 11), (Glyphs{314, 323, 316, 312, 329, B, 327, 329, 326, 318, B}));
}

// The question pages: the run/stop page's title and yes/no, and the clear-program page's, in each script; the
// answer still goes by the cursor's line (Up to the first choice, OK runs the program).
TEST(LadPanelLanguage, QuestionPagesAskInTheLanguage) {
    struct Case {
        int language;
        Glyphs title, yes, no;
    } cases[] = {
        // RUN; J A; N E I N
        {2, {329, 332, 325, B}, {321, 312, B}, {325, 316, 320, 325, B}},
        // 运行; 是; 否
        {7, {W, 22, W, 23, B}, {W, 51, B}, {W, 52, B}},
        // Р А Б; Д А; Н Е Т
        {9, {327, 312, 664, B}, {666, 312, B}, {319, 316, 331, B}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LanguageFixture f;
        f.ChooseLanguage(c.language);
        f.OpenLine(3);
        ASSERT_EQ(f.panel.m_nPanelMenu, 4);
        EXPECT_EQ(f.Cells(0, static_cast<int>(c.title.size())), c.title);
        EXPECT_EQ(f.Cells(33, static_cast<int>(c.yes.size())), c.yes);
        EXPECT_EQ(f.Cells(49, static_cast<int>(c.no.size())), c.no);
        f.Press(kKeyUp);
        f.Press(kKeyOk);
        EXPECT_EQ(f.host.runs, 1) << "the first choice runs the program";
        EXPECT_EQ(f.panel.m_nPanelMenu, 0);
    }
    // The clear-program page in German: PROG.LÖSCH, JA, NEIN.
    LanguageFixture f;
    f.ChooseLanguage(2);
    f.OpenLine(5);
    ASSERT_EQ(f.panel.m_nPanelMenu, 6);
    EXPECT_EQ(f.Cells(0, 11), (Glyphs{327, 329, 326, 318, 293, 323, 400, 330, 314, 319, B}));
    EXPECT_EQ(f.Cells(33, 3), (Glyphs{321, 312, B}));
    EXPECT_EQ(f.Cells(49, 5), (Glyphs{325, 316, 320, 325, B}));

    // A project with a password refuses the entry with the notice whose title is the password entry's word in
    // the language, its mark 498 in column 11: German P A S S W O R T; Russian П А Р О Л Ь (Р and О as the
    // Latin P and O, Л 671, Ь 681); line 5 and, from the bottom of the menu, line 13 with the window moved.
    struct Notice {
        int language;
        int line;
        Glyphs title; // columns 0-11 of the window's first row
    } notices[] = {
        {2, 5, {327, 312, 330, 330, 334, 326, 329, 331, B, B, B, 498}},
        {9, 13, {672, 312, 327, 326, 671, 681, B, B, B, B, B, 498}},
    };
    for (const Notice& n : notices) {
        SCOPED_TRACE(n.language);
        LanguageFixture g;
        g.program.m_nPassword = 0x1234;
        g.ChooseLanguage(n.language);
        g.OpenLine(n.line);
        ASSERT_EQ(g.panel.m_bReturnPending, 1);
        const int row = 16 * g.panel.m_nLcdTopRow;
        EXPECT_EQ(g.Cells(row, 12), n.title);
    }
}

// Display page 0 and the clock page: the stop word and the weekday (the host's Wednesday) in the language; the
// clock page's title keeps its mark in column 0 and the version mark in column 8, the Chinese word between.
TEST(LadPanelLanguage, StatusAndClockPagesInTheLanguage) {
    struct Case {
        int language;
        Glyphs stop;    // cells 48-51
        Glyphs weekday; // from cell 53 (status) and 34 (clock)
        Glyphs title;   // cells 0-8 of the clock page
    } cases[] = {
        // STOP; M E; R E G  H O R V (French)
        {3, {330, 331, 326, 327}, {324, 316, B}, {329, 316, 318, B, 319, 326, 329, B, 333}},
        // 停止; 三; mark T C, 时钟, V
        {7, {W, 24, W, 25}, {W, 8, B}, {329, 331, 314, B, W, 37, W, 59, 333}},
        // С Т О П; С Р; mark T C  Ч А С  V
        {9, {314, 331, 326, 672}, {314, 327, B}, {329, 331, 314, B, 676, 312, 314, B, 333}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LanguageFixture f;
        f.ChooseLanguage(c.language);
        f.Press(kKeyBack);
        ASSERT_EQ(f.panel.m_nPanelLevel, 1);
        ASSERT_EQ(f.panel.m_nMenuItem, 0);
        EXPECT_EQ(f.Cells(48, 4), c.stop);
        EXPECT_EQ(f.Cells(53, static_cast<int>(c.weekday.size())), c.weekday);
        f.OpenLine(9);
        ASSERT_EQ(f.panel.m_nPanelMenu, 10);
        EXPECT_EQ(f.Cells(0, 9), c.title);
        EXPECT_EQ(f.Cells(34, static_cast<int>(c.weekday.size())), c.weekday);
    }
}

// A clock switch's start day on its value page, stepped and stored in Chinese, Russian, German and Swedish (whose
// words are plain letters): Monday (byte 1) shows 一, П Н, M O or M A, Up gives Tuesday (二, В Т, D I, T I) stored
// as 2, Down twice Sunday (日, В С, S O, S O) read back as 0 and stored as 7.
TEST(LadPanelLanguage, ClockSwitchWeekdayStepsAndReadsBackInTheLanguage) {
    struct Case {
        int language;
        Glyphs monday, tuesday, sunday, friday; // cells 5-6; the end day (byte 5) in cells 8-9
    } cases[] = {
        {7, {W, 6}, {W, 7}, {W, 5}, {W, 10}},
        {9, {672, 319}, {313, 331}, {313, 314}, {672, 331}},
        {2, {324, 326}, {315, 320}, {330, 326}, {317, 329}},
        // Swedish in plain letters: M A, T I, S O, F R.
        {10, {324, 312}, {331, 320}, {330, 326}, {317, 329}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LanguageFixture f;
        f.ChooseLanguage(c.language);
        BYTE* e = Entry(f.program.m_tblR, 10, 1);
        e[1] = 0x10, e[2] = 1, e[3] = 5, e[4] = 0x08, e[5] = 0x30, e[6] = 0x17, e[7] = 0x45;
        // Main menu line 1, the block choice up to the clock switch ( R in cells 44-45), OK.
        f.OpenLine(1);
        ASSERT_EQ(f.panel.m_nLcdCursor, 45);
        f.Press(kKeySelect);
        auto clockSwitch = [&] {
            return panel::CharFromGlyph(f.panel.m_lcdCells[44]) == ' ' && f.panel.m_lcdCells[45] == 329;
        };
        for (int i = 0; i < 16 && !clockSwitch(); ++i)
            f.Press(kKeyUp);
        ASSERT_TRUE(clockSwitch());
        f.Press(kKeyOk);
        EXPECT_EQ(f.Cells(5, 2), c.monday);
        EXPECT_EQ(f.Cells(8, 2), c.friday);
        // To the start day: the walk of the page's stops.
        for (int key : {kKeyLeft, kKeyDown, kKeyDown})
            f.Press(key);
        ASSERT_EQ(f.panel.m_nLcdCursor, 6);
        f.Press(kKeySelect);
        f.Press(kKeyUp);
        EXPECT_EQ(f.Cells(5, 2), c.tuesday);
        f.Press(kKeyOk);
        EXPECT_EQ(e[2], 2);
        f.Press(kKeySelect);
        f.Press(kKeyDown);
        f.Press(kKeyDown);
        EXPECT_EQ(f.Cells(5, 2), c.sunday);
        f.Press(kKeyOk);
        EXPECT_EQ(e[2], 7);
        EXPECT_EQ(e[3], 5) << "the end day read back as it was";
    }
}

// The pages with a mark after a word: the option page (Chinese: its second option five characters up to the mark
// in column 11; Dutch its own letters; Russian Cyrillic), the set-up page's labels before their values, the
// analog page's gain and offset, the password page's title before its mark.
TEST(LadPanelLanguage, OptionSetupAnalogAndPasswordPagesInTheLanguage) {
    {
        LanguageFixture f;
        f.ChooseLanguage(7);
        f.OpenLine(13);
        ASSERT_EQ(f.panel.m_nPanelMenu, 14);
        EXPECT_EQ(f.Cells(33, 7), (Glyphs{W, 16, W, 17, W, 18, B}));
        EXPECT_EQ(f.panel.m_lcdCells[43], 482) << "the first option chosen";
        f.Press(kKeyDown);
        f.Press(kKeyOk);
        EXPECT_EQ(f.panel.m_bMenuChoice14, 0);
        f.OpenLine(13);
        EXPECT_EQ(f.Cells(49, 11), (Glyphs{W, 19, W, 20, W, 21, W, 28, W, 29, 482}));
    }
    for (const auto& [language, glyphs] : {std::pair<int, Glyphs>{8, {317, 313, 330, B}},    // F B S
                                           std::pair<int, Glyphs>{9, {674, 664, 666, B}}}) { // Ф Б Д
        SCOPED_TRACE(language);
        LanguageFixture f;
        f.ChooseLanguage(language);
        f.OpenLine(13);
        EXPECT_EQ(f.Cells(49, 4), glyphs);
    }
    // Set-up page 1 in Russian: Н О М Е Р  С Т А Н Ц, the station number 01 after it.
    LanguageFixture f;
    f.ChooseLanguage(9);
    f.OpenLine(8);
    ASSERT_EQ(f.panel.m_nPanelMenu, 9);
    EXPECT_EQ(f.Cells(0, 15), (Glyphs{319, 326, 324, 316, 327, B, 314, 331, 312, 319, 675, B, B, 295, 296}));
    // Set-up page 2 line 3 (keys as Z inputs): К Л А В  К А К  Z, the setting in column 14.
    f.Keys(kKeyDown, 4);
    ASSERT_EQ(f.panel.m_nSetupPage, 2);
    EXPECT_EQ(f.Cells(48, 11), (Glyphs{322, 671, 312, 313, B, 322, 312, 322, B, 337, B}));
    // The analog page in Chinese: 增益 from column 5, 偏置 from column 1 of line 1, values where they were.
    LanguageFixture g;
    g.ChooseLanguage(7);
    g.OpenLine(10);
    ASSERT_EQ(g.panel.m_nPanelMenu, 11);
    EXPECT_EQ(g.Cells(5, 5), (Glyphs{W, 62, W, 63, B}));
    EXPECT_EQ(g.Cells(17, 5), (Glyphs{W, 54, W, 0, B}));
    EXPECT_EQ(g.Cells(11, 3), (Glyphs{295, 296, 295})) << "the stored gain 010";
    // The password page in Swedish: L Ö S E N O R D, the no-password mark in column 11.
    LanguageFixture h;
    h.ChooseLanguage(10);
    h.OpenLine(11);
    ASSERT_EQ(h.panel.m_nPanelMenu, 12);
    EXPECT_EQ(h.Cells(0, 12), (Glyphs{323, 400, 330, 316, 325, 326, 329, 315, B, B, B, 367}));
}

// The program page's questions: key-hold Delete on a line asks in the language (Chinese: 清除行, the line
// number after it), on a block page the clear-block question (Russian: С Б Р О С  Б Л О К А, the page's
// identity kept beside it).
TEST(LadPanelLanguage, DeleteQuestionsInTheLanguage) {
    {
        LanguageFixture f;
        f.ChooseLanguage(7);
        f.OpenLine(0);
        ASSERT_EQ(f.panel.m_nPanelMenu, 1);
        f.panel.OnTimer(kTimerProgramMessage);
        f.panel.OnPanelRightButton(); // key-hold
        f.Press(kKeyDel);
        ASSERT_EQ(f.panel.m_nPanelEditMode, 88);
        EXPECT_EQ(f.Cells(32, 12), (Glyphs{W, 26, W, 27, W, 23, B, B, B, 295, 295, 296}));
    }
    LanguageFixture f;
    Entry(f.program.m_tblT, 10, 1)[1] = 0x11;
    f.ChooseLanguage(9);
    f.OpenLine(1); // the value pages, T01
    ASSERT_EQ(f.panel.m_nPanelEditMode, 3);
    const int w = f.panel.WindowBase();
    const Glyphs identity = f.Cells(w + 44, 4);
    f.panel.OnPanelRightButton();
    f.Press(kKeyDel);
    ASSERT_EQ(f.panel.m_nPanelEditMode, 89);
    EXPECT_EQ(f.Cells(w + 32, 12), (Glyphs{314, 664, 327, 326, 314, B, 664, 671, 326, 322, 312, B}));
    EXPECT_EQ(f.Cells(w + 44, 4), identity);
}

} // namespace
} // namespace lad::test::language
