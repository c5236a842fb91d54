// The panel's words in its ten languages, and how a panel spells one into LCD glyphs.
//
// A word is written once per language as UTF-8 text. The Latin languages (1-6, 8, 10) spell with ASCII letters and
// the relay's western letters (the accented letters of the codes 128-159, and the few glyphs the languages add:
// 470 sharp s, 471 n tilde, 473 N tilde, 475 a acute); language 7 spells with the characters of the relay's
// built-in 16 x 16 table, each as the two-cell pair 1216, index; language 9 spells in Cyrillic, the capitals
// whose shape is not a Latin letter's drawn at the panel's own glyph ids (QuarnLAD from 664, QuarnFBD from 1431)
// and the others as the Latin letter of the same shape.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace panel {

inline constexpr int kPanelLanguages = 10;
inline constexpr int kLanguageChinese = 7;
inline constexpr int kLanguageRussian = 9;

// One word in the ten panel languages: element k is language k + 1.
using LanguageWord = std::array<const char*, kPanelLanguages>;

// The Cyrillic capitals with a shape of their own, in the order of their glyphs (glyph = first + index) and of
// the relay's character codes from 179 on.
inline constexpr int kCyrillicLetters = 21;
inline constexpr const char* kCyrillicOwnShapes = "БГДЖЗИЙЛПУФЦЧШЩЪЫЬЭЮЯ";
inline constexpr int kLadCyrillicFirst = 664;
inline constexpr int kFbdCyrillicFirst = 1431;

// How a panel turns characters into its glyphs: its character map (256 entries, the relay's character codes:
// ASCII and the western letters 128-159; null for GlyphFromChar, with the western letters at code + 247 as in
// both editors' maps) and the glyph of its first Cyrillic letter.
struct WordSpeller {
    const int* pGlyphMap = nullptr;
    int nCyrillicFirst = kLadCyrillicFirst;
};

// The glyph ids of UTF-8 text in a language. Language 7: each character of the built-in table becomes 1216 and
// its index (a character outside the table is left out); language 9: Cyrillic capitals (a small letter is taken
// as its capital); the other languages: ASCII through the map, the western letters as the relay's codes or
// glyphs, any other accented letter as its plain letter. Characters with no glyph at all are left out.
std::vector<int> SpellText(const char* utf8, int language, const WordSpeller& speller);
// The word's text for the language (1-10); an empty vector outside 1-10 or for a null text.
std::vector<int> SpellWord(const LanguageWord& word, int language, const WordSpeller& speller);

// The name of panel language 1-10 in its own language and script, in capitals as the panel's other words
// ("ENGLISH", "DEUTSCH", ... "中文", ... "РУССКИЙ", "SVENSKA"); "" outside 1-10. Each fits the language page's
// line between the pointer and the marks (at most 13 cells).
const char* LanguageOwnName(int language);
// The glyphs of that name, spelt in its own language: language 7 as pairs of the built-in table, language 9
// in the panel's Cyrillic glyphs. Empty outside 1-10.
std::vector<int> LanguageNameGlyphs(int language, const WordSpeller& speller);

// The index 0-95 of a character (UTF-8, one character) in the built-in 16 x 16 table as the default brand has it;
// -1 when the table does not hold it.
int BuiltinWordIndex(const std::string& utf8Char);

// The number of LCD cells a spelt word takes (its glyph count: a 1216 pair is two cells).
inline int WordCells(const std::vector<int>& glyphs) { return static_cast<int>(glyphs.size()); }

} // namespace panel
