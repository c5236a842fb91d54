// Spelling the panel's words into LCD glyphs per panel language.
#include "common/panel/PanelLanguage.h"

#include "common/panel/LcdModel.h"

#include <cstring>

namespace panel {

namespace {

// The built-in table's 96 characters in index order (16 a row), as the default brand has them.
constexpr const char* kBuiltinChars = "置远端控制日一二三四五六七八九十"
                                      "梯形图功能块运行停止清除程序读入"
                                      "记忆卡设中时间密码选择语言第文背"
                                      "光简体是否无偏定保持实钟版本增益"
                                      "德拉维克多重输模拟量空存储器出参"
                                      "数写系统方错误告警通讯寄滤波扫描";

// The next UTF-8 character of text from i on (i moves past it); its code point, 0 at the end, U+FFFD for a
// broken sequence (one byte skipped).
char32_t NextChar(const char* text, size_t& i) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    const unsigned char c = s[i];
    if (c == 0)
        return 0;
    int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (n < 0) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= n; ++k) {
        const unsigned char t = s[i + static_cast<size_t>(k)];
        if ((t & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (t & 0x3F);
    }
    i += static_cast<size_t>(n) + 1;
    return cp;
}

std::vector<char32_t> CodePoints(const char* text) {
    std::vector<char32_t> out;
    size_t i = 0;
    for (char32_t cp; text && (cp = NextChar(text, i)) != 0;)
        out.push_back(cp);
    return out;
}

// Without a map: GlyphFromChar for ASCII, and the western letters' codes 128-159 at code + 247, the glyphs
// both editors' maps give them under every firmware (GlyphFromChar alone would turn them into the blank).
int MapGlyph(const WordSpeller& speller, int code) {
    if (code < 0 || code > 255)
        return kGlyphBlank;
    if (speller.pGlyphMap)
        return speller.pGlyphMap[code];
    if (code >= 128 && code <= 159)
        return code + 247;
    return GlyphFromChar(static_cast<char>(code));
}

// The relay's western letters: the code of each letter in the codes 128-159.
struct Western {
    char32_t cp;
    int code;
};
constexpr Western kWestern[] = {
    {U'Ç', 128}, {U'ü', 129}, {U'é', 130}, {U'â', 131}, {U'ä', 132}, {U'à', 133}, {U'å', 134}, {U'ç', 135},
    {U'ê', 136}, {U'ë', 137}, {U'è', 138}, {U'ï', 139}, {U'î', 140}, {U'ì', 141}, {U'Ä', 142}, {U'Å', 143},
    {U'É', 144}, {U'æ', 145}, {U'Æ', 146}, {U'ô', 147}, {U'ö', 148}, {U'ò', 149}, {U'û', 150}, {U'ù', 151},
    {U'ÿ', 152}, {U'Ö', 153}, {U'Ü', 154},
};
// The letters the languages add beyond the western codes, as glyph ids.
struct Extra {
    char32_t cp;
    int glyph;
};
constexpr Extra kExtra[] = {{U'ß', 470}, {U'ñ', 471}, {U'Ñ', 473}, {U'á', 475}};

// An accented letter without a glyph of its own: its plain letter.
char PlainLetter(char32_t cp) {
    struct Plain {
        const char* letters;
        char plain;
    };
    static const Plain plains[] = {
        {"ÀÁÂÃ", 'A'}, {"ãá", 'a'}, {"ÈÊË", 'E'}, {"ÌÍÎÏ", 'I'}, {"í", 'i'}, {"ÒÓÔÕ", 'O'}, {"óõ", 'o'},
        {"ÙÚÛ", 'U'},  {"ú", 'u'},  {"Ý", 'Y'},   {"ý", 'y'},    {"Ç", 'C'}, {"Ñ", 'N'},    {"Ø", 'O'},
        {"ø", 'o'},
    };
    for (const Plain& p : plains)
        for (char32_t c : CodePoints(p.letters))
            if (c == cp)
                return p.plain;
    return 0;
}

void SpellLatin(char32_t cp, const WordSpeller& speller, std::vector<int>& out) {
    if (cp < 0x80) {
        out.push_back(MapGlyph(speller, static_cast<int>(cp)));
        return;
    }
    for (const Western& w : kWestern)
        if (w.cp == cp) {
            out.push_back(MapGlyph(speller, w.code));
            return;
        }
    for (const Extra& e : kExtra)
        if (e.cp == cp) {
            out.push_back(e.glyph);
            return;
        }
    if (char plain = PlainLetter(cp))
        out.push_back(MapGlyph(speller, static_cast<unsigned char>(plain)));
}

void SpellCyrillic(char32_t cp, const WordSpeller& speller, std::vector<int>& out) {
    if (cp >= 0x0430 && cp <= 0x044F)
        cp -= 0x20; // small letters as their capitals
    else if (cp == 0x0451)
        cp = 0x0401;
    if (cp < 0x80) {
        out.push_back(MapGlyph(speller, static_cast<int>(cp)));
        return;
    }
    const std::vector<char32_t> own = CodePoints(kCyrillicOwnShapes);
    for (size_t k = 0; k < own.size(); ++k)
        if (own[k] == cp) {
            out.push_back(speller.nCyrillicFirst + static_cast<int>(k));
            return;
        }
    // The capitals drawn as the Latin letter of the same shape.
    static const struct {
        char32_t cp;
        char latin;
    } sameShape[] = {{U'А', 'A'}, {U'В', 'B'}, {U'Е', 'E'}, {U'Ё', 'E'}, {U'К', 'K'}, {U'М', 'M'},
                     {U'Н', 'H'}, {U'О', 'O'}, {U'Р', 'P'}, {U'С', 'C'}, {U'Т', 'T'}, {U'Х', 'X'}};
    for (const auto& s : sameShape)
        if (s.cp == cp) {
            out.push_back(MapGlyph(speller, s.latin));
            return;
        }
}

} // namespace

const char* LanguageOwnName(int language) {
    static const LanguageWord names = {"ENGLISH",   "DEUTSCH", "FRANÇAIS",   "ITALIANO", "ESPAÑOL",
                                       "PORTUGUÊS", "中文",    "NEDERLANDS", "РУССКИЙ",  "SVENSKA"};
    return language >= 1 && language <= kPanelLanguages ? names[static_cast<size_t>(language - 1)] : "";
}

std::vector<int> LanguageNameGlyphs(int language, const WordSpeller& speller) {
    return SpellText(LanguageOwnName(language), language, speller);
}

int BuiltinWordIndex(const std::string& utf8Char) {
    size_t i = 0;
    const char32_t want = NextChar(utf8Char.c_str(), i);
    if (want == 0 || want == 0xFFFD)
        return -1;
    const std::vector<char32_t> table = CodePoints(kBuiltinChars);
    for (size_t k = 0; k < table.size(); ++k)
        if (table[k] == want)
            return static_cast<int>(k);
    return -1;
}

std::vector<int> SpellText(const char* utf8, int language, const WordSpeller& speller) {
    std::vector<int> out;
    if (!utf8 || language < 1 || language > kPanelLanguages)
        return out;
    const std::vector<char32_t> table = language == kLanguageChinese ? CodePoints(kBuiltinChars)
                                                                     : std::vector<char32_t>{};
    for (char32_t cp : CodePoints(utf8)) {
        if (cp == 0xFFFD)
            continue;
        if (language == kLanguageChinese) {
            if (cp < 0x80) {
                out.push_back(MapGlyph(speller, static_cast<int>(cp)));
                continue;
            }
            for (size_t k = 0; k < table.size(); ++k)
                if (table[k] == cp) {
                    out.push_back(kGlyphWord16);
                    out.push_back(static_cast<int>(k));
                    break;
                }
        } else if (language == kLanguageRussian) {
            SpellCyrillic(cp, speller, out);
        } else {
            SpellLatin(cp, speller, out);
        }
    }
    return out;
}

std::vector<int> SpellWord(const LanguageWord& word, int language, const WordSpeller& speller) {
    if (language < 1 || language > kPanelLanguages)
        return {};
    return SpellText(word[static_cast<size_t>(language - 1)], language, speller);
}

} // namespace panel
