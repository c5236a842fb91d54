// The speller of the panel's words: a word's UTF-8 text in a panel language turned into LCD glyph ids, each case
// worked by hand from the glyph rules (ASCII code + 247; the relay's western letters at their codes 128-159,
// code + 247 in both editors' maps; sharp s 470, n tilde 471, N tilde 473, a acute 475; the built-in 16 x 16
// table as the pair 1216, index; the Cyrillic capitals of their own shape from the panel's first Cyrillic glyph).
#include "common/panel/PanelLanguage.h"

#include "common/panel/LcdModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace panel;

namespace {

using Glyphs = std::vector<int>;

const WordSpeller kLad{nullptr, kLadCyrillicFirst};
const WordSpeller kFbd{nullptr, kFbdCyrillicFirst};

struct SpellCase {
    const char* text;
    int language;
    Glyphs want;
    const char* what;
};

} // namespace

TEST(PanelSpeller, WordsOfEveryScriptByHand) {
    const SpellCase cases[] = {
        // German: O diaeresis code 153, U diaeresis 154, A diaeresis 142, sharp s 470, small u diaeresis 129.
        {"GRÖßE", 2, {318, 329, 400, 470, 316}, "German capitals with sharp s"},
        {"ÄNDERN ÜBER", 2, {389, 325, 315, 316, 329, 325, 279, 401, 313, 316, 329}, "German A and U diaeresis"},
        {"grüße", 2, {350, 361, 376, 470, 348}, "German small letters"},
        // French: E acute code 144, small e grave 138; the capital E grave has no code: its plain letter.
        {"ÉCRIRE", 3, {391, 314, 329, 320, 329, 316}, "French E acute"},
        {"PROGRÈS", 3, {327, 329, 326, 318, 329, 316, 330}, "French E grave as plain E"},
        {"très", 3, {363, 361, 385, 362}, "French small e grave"},
        // Spanish: N tilde 473, n tilde 471, a acute 475.
        {"AÑO", 5, {312, 473, 326}, "Spanish N tilde"},
        {"mañána", 5, {356, 344, 471, 475, 357, 344}, "Spanish small n tilde and a acute"},
        // Portuguese: C cedilla code 128, small c cedilla 135; A tilde has no code: its plain letter.
        {"AÇÃO", 6, {312, 375, 312, 326}, "Portuguese C cedilla and A tilde"},
        {"ação", 6, {344, 382, 344, 358}, "Portuguese small letters"},
        // Swedish: A ring code 143.
        {"SPRÅK", 10, {330, 327, 329, 390, 322}, "Swedish A ring"},
        // Chinese: the table's second row holds yun, xing at 22, 23; the third zhong at 36, wen at 46.
        {"运行", 7, {1216, 22, 1216, 23}, "Chinese run"},
        {"中文", 7, {1216, 36, 1216, 46}, "Chinese language name"},
        {"RUN 运行", 7, {329, 332, 325, 279, 1216, 22, 1216, 23}, "Chinese with Latin letters"},
        {"汉字", 7, {}, "Chinese outside the table left out"},
        // Russian on QuarnLAD: R, S, K, capitals of Latin shape; U, I, short I of their own (9, 5, 6).
        {"РУССКИЙ", 9, {327, 673, 314, 314, 322, 669, 670}, "Russian own and Latin shapes"},
        {"стоп", 9, {314, 331, 326, 672}, "Russian small letters as capitals"},
        {"БЯ Ё", 9, {664, 684, 279, 316}, "first and last own shape, Yo as E"},
        // Latin text has no Cyrillic, Chinese text no Latin accents.
        {"ДА", 1, {}, "Cyrillic in English left out"},
        {"É", 7, {}, "accent in Chinese left out"},
        // Broken UTF-8: a stray continuation, a lead byte before ASCII, a truncated sequence, 0xFF.
        {"A\x80" "B", 1, {312, 313}, "stray continuation byte"},
        {"\xC3Z", 1, {337}, "lead byte without its continuation"},
        {"AB\xE4\xB8", 1, {312, 313}, "truncated at the end"},
        {"\xFF" "E", 1, {316}, "invalid byte"},
    };
    for (const SpellCase& c : cases)
        EXPECT_EQ(SpellText(c.text, c.language, kLad), c.want) << c.what;
}

TEST(PanelSpeller, TheCyrillicBaseIsThePanels) {
    EXPECT_EQ(SpellText("РУССКИЙ", 9, kFbd), (Glyphs{327, 1440, 314, 314, 322, 1436, 1437}));
    EXPECT_EQ(SpellText("БЯ", 9, kFbd), (Glyphs{1431, 1451}));
    // Every own-shape capital in its order: the first glyph + its index.
    Glyphs lad, fbd;
    for (int k = 0; k < kCyrillicLetters; ++k)
        lad.push_back(664 + k), fbd.push_back(1431 + k);
    EXPECT_EQ(SpellText(kCyrillicOwnShapes, 9, kLad), lad);
    EXPECT_EQ(SpellText(kCyrillicOwnShapes, 9, kFbd), fbd);
}

// With the panel's character map the ASCII and western letters go through it; the glyphs the languages add
// are fixed ids. Without a map the western letters keep the glyphs both editors' maps give them.
TEST(PanelSpeller, CharacterMapAndItsAbsence) {
    int map[256];
    for (int c = 0; c < 256; ++c)
        map[c] = 1000 + c;
    const WordSpeller mapped{map, kLadCyrillicFirst};
    EXPECT_EQ(SpellText("GRÖßE", 2, mapped), (Glyphs{1071, 1082, 1153, 470, 1069}));
    EXPECT_EQ(SpellText("ÇA", 3, mapped), (Glyphs{1128, 1065}));
    EXPECT_EQ(SpellText("СУП", 9, mapped), (Glyphs{1067, 673, 672}));
    EXPECT_EQ(SpellText("中 文", 7, mapped), (Glyphs{1216, 36, 1032, 1216, 46}));
    // No map: code + 247 for the western letters as for ASCII.
    EXPECT_EQ(SpellText("ÄÖÜ", 2, kLad), (Glyphs{389, 400, 401}));
    EXPECT_EQ(SpellText("ÇÉæ", 3, kFbd), (Glyphs{375, 391, 392}));
}

TEST(PanelSpeller, LanguagesOutsideTheTenAndWordTables) {
    const LanguageWord run = {"RUN", "LAUF", "MARCHE", "RUN", "MARCHA", "EXECUTAR", "运行", "RUN", "ПУСК", "KÖR"};
    for (int language : {0, 11, -1}) {
        EXPECT_TRUE(SpellWord(run, language, kLad).empty()) << language;
        EXPECT_TRUE(SpellText("RUN", language, kLad).empty()) << language;
    }
    EXPECT_TRUE(SpellText(nullptr, 1, kLad).empty());
    EXPECT_EQ(SpellWord(run, 1, kLad), (Glyphs{329, 332, 325}));
    EXPECT_EQ(SpellWord(run, 7, kLad), (Glyphs{1216, 22, 1216, 23}));
    EXPECT_EQ(SpellWord(run, 9, kFbd), (Glyphs{1439, 1440, 314, 322}));
    EXPECT_EQ(SpellWord(run, 10, kLad), (Glyphs{322, 400, 329}));
    EXPECT_EQ(WordCells(SpellWord(run, 7, kLad)), 4);

    EXPECT_EQ(BuiltinWordIndex("运"), 22);
    EXPECT_EQ(BuiltinWordIndex("中"), 36);
    EXPECT_EQ(BuiltinWordIndex("置"), 0);
    EXPECT_EQ(BuiltinWordIndex("描"), 95);
    EXPECT_EQ(BuiltinWordIndex("汉"), -1);
    EXPECT_EQ(BuiltinWordIndex("A"), -1);
    EXPECT_EQ(BuiltinWordIndex(""), -1);
}

// The ten languages' names, each spelt in its own language: capitals, the accented letters of French, Spanish
// and Portuguese as their codes or plain letters, Chinese as two pairs, Russian on both Cyrillic bases; each
// fits the 13 cells between the page's pointer and its marks.
TEST(PanelSpeller, LanguageNamesInTheirOwnScripts) {
    const Glyphs names[10] = {
        {316, 325, 318, 323, 320, 330, 319},                // ENGLISH
        {315, 316, 332, 331, 330, 314, 319},                // DEUTSCH
        {317, 329, 312, 325, 375, 312, 320, 330},           // FRANÇAIS
        {320, 331, 312, 323, 320, 312, 325, 326},           // ITALIANO
        {316, 330, 327, 312, 473, 326, 323},                // ESPAÑOL
        {327, 326, 329, 331, 332, 318, 332, 316, 330},      // PORTUGUÊS, E circumflex as E
        {1216, 36, 1216, 46},                               // zhong wen
        {325, 316, 315, 316, 329, 323, 312, 325, 315, 330}, // NEDERLANDS
        {327, 673, 314, 314, 322, 669, 670},                // RUSSKIY
        {330, 333, 316, 325, 330, 322, 312},                // SVENSKA
    };
    for (int language = 1; language <= 10; ++language) {
        const Glyphs spelt = LanguageNameGlyphs(language, kLad);
        EXPECT_EQ(spelt, names[language - 1]) << LanguageOwnName(language);
        EXPECT_LE(WordCells(spelt), 13) << language;
    }
    EXPECT_EQ(LanguageNameGlyphs(9, kFbd), (Glyphs{327, 1440, 314, 314, 322, 1436, 1437}));
    for (int language : {0, 11}) {
        EXPECT_STREQ(LanguageOwnName(language), "");
        EXPECT_TRUE(LanguageNameGlyphs(language, kLad).empty());
    }
}
