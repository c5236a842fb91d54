// The LCD words both editors' panels show. The words the relay writes in its panel language are tables of the
// ten languages (LanguageWord), spelt into glyphs by the panel's speller; the others are one word for every
// language. Each word fits the cells its screen gives it.
#pragma once

#include "common/panel/PanelLanguage.h"

namespace panel {

// ---- The words written per panel language (languages 1-10: English, German, French, Italian, Spanish,
// Portuguese, Chinese, Dutch, Russian, Swedish), spelt by SpellWord (PanelLanguage.h). Capitals throughout, as
// the relay writes them.

// The run and stop words: the Latin languages share the relay's RUN and STOP; Chinese and Russian have their own.
// The run word has three cells (Chinese two characters): Russian РАБ(ОТА).
inline const LanguageWord kRunWord = {"RUN", "RUN", "RUN", "RUN", "RUN", "RUN", "运行", "RUN", "РАБ", "RUN"};
inline const LanguageWord kStopWord = {"STOP", "STOP", "STOP", "STOP", "STOP", "STOP", "停止", "STOP", "СТОП", "STOP"};

// The weekday words, Sunday first. The long form: English three letters, Chinese one built-in character, every
// other language its two-letter word. The short form is two cells in every language (Chinese: the character).
// The seven short words of a language are all different, so a weekday can be read back from its two cells.
// Swedish spells them with plain letters (SO, MA, LO), as the relay writes that language's weekdays.
inline const LanguageWord kWeekdayLong[7] = {
    {"SUN", "SO", "DI", "DO", "DO", "DO", "日", "ZO", "ВС", "SO"},
    {"MON", "MO", "LU", "LU", "LU", "SG", "一", "MA", "ПН", "MA"},
    {"TUE", "DI", "MA", "MA", "MA", "TE", "二", "DI", "ВТ", "TI"},
    {"WED", "MI", "ME", "ME", "MI", "QA", "三", "WO", "СР", "ON"},
    {"THU", "DO", "JE", "GI", "JU", "QI", "四", "DO", "ЧТ", "TO"},
    {"FRI", "FR", "VE", "VE", "VI", "SX", "五", "VR", "ПТ", "FR"},
    {"SAT", "SA", "SA", "SA", "SA", "SA", "六", "ZA", "СБ", "LO"},
};
inline const LanguageWord kWeekdayShort[7] = {
    {"SU", "SO", "DI", "DO", "DO", "DO", "日", "ZO", "ВС", "SO"},
    {"MO", "MO", "LU", "LU", "LU", "SG", "一", "MA", "ПН", "MA"},
    {"TU", "DI", "MA", "MA", "MA", "TE", "二", "DI", "ВТ", "TI"},
    {"WE", "MI", "ME", "ME", "MI", "QA", "三", "WO", "СР", "ON"},
    {"TH", "DO", "JE", "GI", "JU", "QI", "四", "DO", "ЧТ", "TO"},
    {"FR", "FR", "VE", "VE", "VI", "SX", "五", "VR", "ПТ", "FR"},
    {"SA", "SA", "SA", "SA", "SA", "SA", "六", "ZA", "СБ", "LO"},
};

// The two choices of the question pages: line 2 confirms (two to four cells), line 3 refuses (two to five).
inline const LanguageWord kYesWord = {"YES", "JA", "OUI", "SÌ", "SÍ", "SIM", "是", "JA", "ДА", "JA"};
inline const LanguageWord kNoWord = {"NO", "NEIN", "NON", "NO", "NO", "NÃO", "否", "NEE", "НЕТ", "NEJ"};

// The clock page's title: two words of three cells (columns 0-2 and 4-6); Chinese one word of four built-in
// characters across columns 0-7, its second word empty.
inline const LanguageWord kClockTitleWord[2] = {
    {"SET", "EIN", "REG", "IMP", "AJU", "AJU", "设置时钟", "ZET", "УСТ", "STÄ"},
    {"RTC", "UHR", "HOR", "ORA", "REL", "REL", "", "KLK", "ЧАС", "KLO"},
};

// The clear-program entry and page title (at most ten cells).
inline const LanguageWord kClearProgramWord = {"CLEAR PROG", "PROG.LÖSCH", "EFFACER",  "CANCELLA", "BORRAR",
                                               "APAGAR",     "清除程序",   "WISSEN",   "СБРОС",    "RADERA"};

// ---- The words below are the same in every panel language.

inline const char* ExpansionWord() { return "EXT"; }

inline const char* DstTitleWord(int k) { return k == 0 ? "SUMMER" : "SET"; }
inline const char* DstBeginWord() { return "BEG"; }
inline const char* DstEndWord() { return "END"; }
// The rule's word by mode: 0 none (two cells), 1 six cells, 2 three, 3 five; null outside 0-3.
inline const char* DstModeWord(int mode) {
    static const char* const words[4] = {"NO", "EUROPE", "USA", "OTHER"};
    return mode >= 0 && mode < 4 ? words[mode] : nullptr;
}

} // namespace panel
