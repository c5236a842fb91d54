// QuarnFBD's panel words beside the ones both editors share (common/panel/PanelWords.h). The words the relay
// writes in its panel language are tables of the ten languages (panel::LanguageWord, element k = language
// k + 1), spelt into glyphs with the panel's own glyph map and Cyrillic glyphs
// (CPanelEmulator::PutLanguageWord); each word fits the cells its screen gives it in every language (a
// built-in 16 x 16 character of Chinese takes two cells). Chinese words use only the characters of the
// built-in table.
#pragma once

#include "common/panel/PanelWords.h"

namespace fbd {

using panel::LanguageWord;

// Shared with QuarnLAD: the run and stop words, the long weekday words, the yes and no choices, the clock
// page's title and the clear-program word.
using panel::kClearProgramWord;
using panel::kClockTitleWord;
using panel::kNoWord;
using panel::kRunWord;
using panel::kStopWord;
using panel::kWeekdayLong;
using panel::kYesWord;

// The same in every language: the summer-time page's words and the expansion label of status page 1.
using panel::DstBeginWord;
using panel::DstEndWord;
using panel::DstModeWord;
using panel::DstTitleWord;
using panel::ExpansionWord;

// The two-cell weekday words (clock page with a link, HMI screens, an HMI clock switch's edit), Sunday first.
// Chinese writes the English letter pairs: its two cells are read back by their letters, as in English. The
// seven words of a language are all different, so the cells read back as one weekday.
inline const LanguageWord kWeekdayPair[7] = {
    {"SU", "SO", "DI", "DO", "DO", "DO", "SU", "ZO", "ВС", "SO"},
    {"MO", "MO", "LU", "LU", "LU", "SG", "MO", "MA", "ПН", "MA"},
    {"TU", "DI", "MA", "MA", "MA", "TE", "TU", "DI", "ВТ", "TI"},
    {"WE", "MI", "ME", "ME", "MI", "QA", "WE", "WO", "СР", "ON"},
    {"TH", "DO", "JE", "GI", "JU", "QI", "TH", "DO", "ЧТ", "TO"},
    {"FR", "FR", "VE", "VE", "VI", "SX", "FR", "VR", "ПТ", "FR"},
    {"SA", "SA", "SA", "SA", "SA", "SA", "SA", "ZA", "СБ", "LO"},
};

// Main menu entries (Key Pad lines 0-12; line 2, the run/stop line, is written apart). At most 13 cells from
// column 1. The clear-program entry is the shared word; the password entry's word is also the password page's
// title and the refusal notice's word (at most 11 cells: the notice's mark stands in column 11); the option
// entry's word is also the option page's title.
inline const LanguageWord kMenuProgramWord = {"PROGRAM",  "PROGRAMM", "PROGRAMME", "PROGRAMMA", "PROGRAMA",
                                              "PROGRAMA", "程序",     "PROGRAMMA", "ПРОГРАММА", "PROGRAM"};
inline const LanguageWord kMenuParamWord = {"PARAMETER",  "PARAMETER",  "PARAMÈTRES", "PARAMETRI",
                                            "PARÁMETROS", "PARÂMETROS", "参数",       "PARAMETERS",
                                            "ПАРАМЕТРЫ",  "PARAMETRAR"};
inline const LanguageWord kMenuDrWord = {"DATA REG",   "DATENREG.", "REG.DONNÉES", "REG. DATI",  "REG. DATOS",
                                         "REG. DADOS", "寄存器",    "DATAREG.",    "РЕГ.ДАННЫХ", "DATAREG."};
inline const LanguageWord kMenuWriteWord = {"WRITE",    "SCHREIBEN", "ÉCRIRE",    "SCRIVI", "ESCRIBIR",
                                            "ESCREVER", "写入",      "SCHRIJVEN", "ЗАПИСЬ", "SKRIV"};
inline const LanguageWord kMenuReadWord = {"READ", "LESEN", "LIRE",  "LEGGI",  "LEER",
                                           "LER",  "读入",  "LEZEN", "ЧТЕНИЕ", "LÄS"};
inline const LanguageWord kMenuSetupWord = {"SET MODULE",    "MODUL EINST.",  "RÉGL.MODULE", "IMP. MODULO",
                                            "AJUSTE MÓDULO", "AJUSTE MÓDULO", "系统设置",    "MODULE INST.",
                                            "УСТ.МОДУЛЯ",    "MODULINST."};
inline const LanguageWord kMenuClockWord = {"SET CLOCK",    "UHR EINST.",  "RÉGL.HORLOGE", "IMP. OROLOGIO",
                                            "AJUSTE RELOJ", "AJ. RELÓGIO", "设置时钟",     "KLOK INST.",
                                            "УСТ.ЧАСОВ",    "STÄLL KLOCKA"};
inline const LanguageWord kMenuAnalogWord = {
    "SET ANALOG",    "ANALOG EINST.", "RÉGL.ANALOG.",  "IMP. ANALOG.", "AJUSTE ANALOG",
    "AJUSTE ANALOG", "模拟量设置",    "ANALOOG INST.", "УСТ.АНАЛОГ",   "ANALOGINST."};
inline const LanguageWord kPasswordWord = {"PASSWORD", "PASSWORT", "CODE ACCÈS", "PASSWORD", "CONTRASEÑA",
                                           "SENHA",    "密码",     "WACHTWOORD", "ПАРОЛЬ",   "LÖSENORD"};
inline const LanguageWord kMenuLanguageWord = {"LANGUAGE", "SPRACHE", "LANGUE", "LINGUA", "IDIOMA",
                                               "IDIOMA",   "语言",    "TAAL",   "ЯЗЫК",   "SPRÅK"};
inline const LanguageWord kMenuOptionWord = {"INIT OPTION",  "INIT. OPTION", "OPTION INIT.", "OPZIONE INIZ.",
                                             "OPCIÓN INIC.", "OPÇÃO INIC.",  "功能选择",     "INIT OPTIE",
                                             "ОПЦИЯ ИНИЦ.",  "INIT ALTERN."};

// The main menu's word by line: Key Pad mode lines 0-12, the live menu lines 0-8; null for the run/stop line
// and outside the menu.
inline const LanguageWord* MenuWord(int line, bool bLive) {
    static const LanguageWord* const keyPad[13] = {
        &kMenuProgramWord, &kMenuParamWord,    nullptr,         &kMenuDrWord,    &kClearProgramWord,
        &kMenuWriteWord,   &kMenuReadWord,     &kMenuSetupWord, &kMenuClockWord, &kMenuAnalogWord,
        &kPasswordWord,    &kMenuLanguageWord, &kMenuOptionWord};
    static const LanguageWord* const live[9] = {&kMenuProgramWord, &kMenuParamWord,    nullptr,
                                                &kMenuDrWord,      &kMenuWriteWord,    &kMenuClockWord,
                                                &kPasswordWord,    &kMenuLanguageWord, &kMenuLanguageWord};
    if (bLive)
        return line >= 0 && line < 9 ? live[line] : nullptr;
    return line >= 0 && line < 13 ? keyPad[line] : nullptr;
}

// The run/stop page's second word (five cells after the run or stop word). Chinese writes the run or stop
// word alone, its two characters.
inline const LanguageWord kProgramWord = {"PROG.", "PROG.", "PROG.", "PROG.", "PROG.",
                                          "PROG.", "",      "PROG.", "ПРОГ.", "PROG."};

// The option page's two choices from column 0, where the pointer stands (at most seven and ten cells). The
// Chinese choices start with a blank so that the pointer never covers half of a two-cell character.
inline const LanguageWord kOptionOnWord = {"ENABLE", "AKTIV", "ACTIVER", "ABILITA", "ACTIVAR",
                                           "ATIVAR", " 是",   "ACTIEF",  "ВКЛ.",    "AKTIV"};
inline const LanguageWord kOptionOffWord = {"DISABLE",   "INAKTIV", "DÉSACTIVER", "DISABILITA", "DESACTIVAR",
                                            "DESATIVAR", " 否",     "INACTIEF",   "ВЫКЛ.",      "INAKTIV"};

// Set-up page labels (page 1-3, line 0-3; null: no label), from column 0: line 0 at most 12 cells (the value
// stands in columns 13-14), the other lines at most 13 (the value in column 14).
inline const LanguageWord kSetupLabels[3][4] = {
    {
        {"STATION ID", "STATIONS-ID", "ID STATION", "ID STAZIONE", "ID ESTACIÓN", "ID ESTAÇÃO", "通讯ID",
         "STATION ID", "ID СТАНЦИИ", "STATIONS-ID"},
        {"DISPLAY", "ANZEIGE", "AFFICHAGE", "DISPLAY", "PANTALLA", "VISOR", "LCD", "DISPLAY", "ДИСПЛЕЙ",
         "DISPLAY"},
        {"BACKLIGHT", "BELEUCHTUNG", "ÉCLAIRAGE", "RETROILLUM.", "RETROILUM.", "LUZ DE FUNDO", "背光",
         "VERLICHTING", "ПОДСВЕТКА", "BELYSNING"},
        {"RETENTIVE", "REMANENT", "RÉMANENCE", "RITENTIVO", "RETENTIVO", "RETENTIVO", "保持", "REMANENT",
         "СОХРАНЕНИЕ", "REMANENT"},
    },
    {
        {"EXT.MODULE", "ERW.MODULE", "MODULES EXT.", "MODULI EST.", "MÓDULOS EXT.", "MÓDULOS EXT.", "EXT模块",
         "UITBR.MOD.", "МОДУЛИ РАСШ.", "EXP.MODULER"},
        {"PROTECT", "SCHUTZ", "PROTECTION", "PROTEZIONE", "PROTECCIÓN", "PROTEÇÃO", "保密", "BEVEILIGING",
         "ЗАЩИТА", "SKYDD"},
        {"RS485", "RS485", "RS485", "RS485", "RS485", "RS485", "RS485", "RS485", "RS485", "RS485"},
        {"KEY INPUT", "TASTENEING.", "ENTRÉE TOUCHE", "INGR. TASTI", "ENTR. TECLAS", "ENTR. TECLAS", "Z输入",
         "TOETSINVOER", "ВВОД КНОПОК", "KNAPPINMATN."},
    },
    {
        {"SRM ADDR", "SRM-ADRESSE", "ADRESSE SRM", "INDIR. SRM", "DIREC. SRM", "ENDER. SRM", "SRM通讯",
         "SRM-ADRES", "АДРЕС SRM", "SRM-ADRESS"},
        {"SIGNED", "VORZEICHEN", "SIGNE", "SEGNO", "SIGNO", "SINAL", "+-数", "TEKEN", "ЗНАК", "TECKEN"},
        {"FILTER", "FILTER", "FILTRE", "FILTRO", "FILTRO", "FILTRO", "滤波", "FILTER", "ФИЛЬТР", "FILTER"},
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    },
};

// The set-up page's label of a line, null when the page or line has none.
inline const LanguageWord* SetupLabel(int page, int line) {
    if (page < 1 || page > 3 || line < 0 || line > 3 || !kSetupLabels[page - 1][line][0])
        return nullptr;
    return &kSetupLabels[page - 1][line];
}

// The analog page's words: the gain after the input's label (columns 4-9, at most six cells) and the offset
// from column 2 (at most eight cells); the colon stands in column 10.
inline const LanguageWord kAnalogGainWord = {"GAIN",  "VERST.", "GAIN",   "GUAD.", "GANAN.",
                                             "GANHO", "增益",   "VERST.", "УСИЛ.", "FÖRST."};
inline const LanguageWord kAnalogOffsetWord = {"OFFSET", "OFFSET", "DÉCALAGE", "OFFSET", "DESPLAZ.",
                                               "DESVIO", "偏置",   "OFFSET",   "СМЕЩ.",  "OFFSET"};

} // namespace fbd
