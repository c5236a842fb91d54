// QuarnLAD's panel words beside the ones both editors share (common/panel/PanelWords.h). The words the relay
// writes in its panel language are LanguageWord tables of the ten languages (1 English, 2 German, 3 French,
// 4 Italian, 5 Spanish, 6 Portuguese, 7 Chinese, 8 Dutch, 9 Russian, 10 Swedish), spelt by CLadPanel::PutWord
// with the panel's glyph map; a Chinese character takes two cells (glyph 1216 and its index), so a word's cell
// count is its spelt glyph count. Each word fits the cells its line leaves it, in every language.
#pragma once

#include "common/panel/PanelWords.h"

namespace lad {

using namespace panel;

// ---- The main menu. Its lines' words by the line of the STOP form (0-13), each at most 15 cells (from column
// 1). Line 3 is the run word (kRunWord) in the STOP form and the stop word (kStopWord) in the RUN form; line 5
// is the shared clear-program word. Line 0 is also the first option of the option page, where its mark stands in
// column 11 (at most ten cells); line 11 is the title of the password page and of the locked-entry notice, whose
// mark stands in column 11 (at most eleven cells).
inline const LanguageWord kMenuLadderWord = {"LADDER", "LADDER", "LADDER", "LADDER", "ESCALERA",
                                             "ESCADA", "梯形图", "LADDER", "ЛЕСТНИЦА", "LADDER"};
inline const LanguageWord kMenuFunctionWord = {"FUNCTION", "FUNKTION", "FONCTION", "FUNZIONE", "FUNCIÓN",
                                               "FUNÇÃO",   "功能块",   "FUNCTIE",  "ФУНКЦИЯ",  "FUNKTION"};
inline const LanguageWord kMenuParameterWord = {"PARAMETER", "PARAMETER", "PARAMÈTRE", "PARAMETRO", "PARÁMETRO",
                                                "PARÂMETRO", "参数",      "PARAMETER", "ПАРАМЕТР",  "PARAMETER"};
inline const LanguageWord kMenuDataRegWord = {"DATA REG", "DATENREG",  "REG DONNÉES", "REG DATI", "REG DATOS",
                                              "REG DADOS", "寄存器",   "DATAREG",     "РЕГ ДАННЫХ", "DATAREG"};
inline const LanguageWord kMenuWriteWord = {"WRITE",    "SCHREIBEN", "ÉCRIRE",    "SCRIVI", "ESCRIBIR",
                                            "ESCREVER", "写入",      "SCHRIJVEN", "ЗАПИСЬ", "SKRIV"};
inline const LanguageWord kMenuReadWord = {"READ", "LESEN", "LIRE",   "LEGGI",  "LEER",
                                           "LER",  "读出",  "LEZEN", "ЧТЕНИЕ", "LÄS"};
inline const LanguageWord kMenuModuleWord = {"SET MODULE",    "MODUL EINST", "RÉGL MODULE", "IMP MODULO",
                                             "AJUSTE MÓDULO", "AJUSTE MÓDULO", "系统设置",  "MODULE INST",
                                             "НАСТР МОДУЛЯ",  "STÄLL MODUL"};
inline const LanguageWord kMenuClockWord = {"SET CLOCK",    "UHR EINST",      "RÉGL HORLOGE", "IMP OROLOGIO",
                                            "AJUSTE RELOJ", "AJUSTE RELÓGIO", "设置时钟",     "KLOK INST",
                                            "НАСТР ЧАСОВ",  "STÄLL KLOCKA"};
inline const LanguageWord kMenuAnalogWord = {"SET ANALOG",    "ANALOG EINST",  "RÉGL ANALOG", "IMP ANALOGICO",
                                             "AJUSTE ANALOG", "AJUSTE ANALOG", "模拟量设置",  "ANALOOG INST",
                                             "НАСТР АНАЛОГ",  "STÄLL ANALOG"};
inline const LanguageWord kMenuPasswordWord = {"PASSWORD", "PASSWORT", "MOT PASSE",  "PASSWORD", "CONTRASEÑA",
                                               "SENHA",    "密码",     "WACHTWOORD", "ПАРОЛЬ",   "LÖSENORD"};
inline const LanguageWord kMenuLanguageWord = {"LANGUAGE", "SPRACHE", "LANGUE", "LINGUA", "IDIOMA",
                                               "IDIOMA",   "语言",    "TAAL",   "ЯЗЫК",   "SPRÅK"};
inline const LanguageWord kMenuOptionWord = {"INIT OPTION",   "STARTOPTION",   "OPTION INIT", "OPZIONE INIZ",
                                             "OPCIÓN INICIO", "OPÇÃO INICIAL", "程序选择",    "STARTOPTIE",
                                             "ОПЦИЯ СТАРТА",  "STARTVAL"};

// Main menu line 0-13 in the STOP form (14 lines) or the RUN form (9 lines); null outside the form. The RUN form's
// lines are the STOP form's entries program, value and parameter pages, stop, DR list, write, clock, password and
// language.
inline const LanguageWord* MainMenuWord(int line, bool bRun) {
    static const LanguageWord* const stop[14] = {
        &kMenuLadderWord,   &kMenuFunctionWord, &kMenuParameterWord, &kRunWord,          &kMenuDataRegWord,
        &kClearProgramWord, &kMenuWriteWord,    &kMenuReadWord,      &kMenuModuleWord,   &kMenuClockWord,
        &kMenuAnalogWord,   &kMenuPasswordWord, &kMenuLanguageWord,  &kMenuOptionWord};
    static const LanguageWord* const run[9] = {&kMenuLadderWord,  &kMenuFunctionWord, &kMenuParameterWord,
                                               &kStopWord,        &kMenuDataRegWord,  &kMenuWriteWord,
                                               &kMenuClockWord,   &kMenuPasswordWord, &kMenuLanguageWord};
    if (bRun)
        return line >= 0 && line < 9 ? run[line] : nullptr;
    return line >= 0 && line < 14 ? stop[line] : nullptr;
}

// The option page's second option (its first is the ladder word): three cells; Chinese five characters (ten
// cells, up to the mark in column 11); Dutch the letters of its own name for the diagram.
inline const LanguageWord kOptionFbdWord = {"FBD", "FBD", "FBD", "FBD", "FBD", "FBD", "功能块程序", "FBS", "ФБД", "FBD"};

// The clock page's title: two words of three cells (columns 0-2 and 4-6); column 0 then takes the page's mark
// (the glyph of 'R'), so the first word's first letter never shows. Chinese: its word in columns 4-7 (column 8
// holds the version mark).
inline const LanguageWord kLadClockTitleWord[2] = {
    {"SET", "RTC", "REG", "REG", "REG", "REG", "RTC", "RTC", "RTC", "RTC"},
    {"RTC", "UHR", "HOR", "ORA", "REL", "REL", "时钟", "KLK", "ЧАС", "KLO"},
};

// The set-up pages' labels, lines 0-3 from column 0 of each page: page 1 line 0 and page 3 line 0 at most twelve
// cells (values from column 13), the others at most thirteen (values in column 14).
inline const LanguageWord kSetupLabelWords[3][4] = {
    {
        {"STATION NO", "STATION NR", "NO STATION", "N STAZIONE", "N ESTACIÓN", "N ESTAÇÃO", "通讯设置", "STATION NR",
         "НОМЕР СТАНЦ", "STATION NR"},
        {"SETTING 1", "EINSTELL 1", "RÉGLAGE 1", "IMPOST 1", "AJUSTE 1", "AJUSTE 1", "设置一", "INSTELL 1",
         "НАСТР 1", "INSTÄLLN 1"},
        {"SETTING 2", "EINSTELL 2", "RÉGLAGE 2", "IMPOST 2", "AJUSTE 2", "AJUSTE 2", "设置二", "INSTELL 2",
         "НАСТР 2", "INSTÄLLN 2"},
        {"SETTING 3", "EINSTELL 3", "RÉGLAGE 3", "IMPOST 3", "AJUSTE 3", "AJUSTE 3", "设置三", "INSTELL 3",
         "НАСТР 3", "INSTÄLLN 3"},
    },
    {
        {"SETTING 6", "EINSTELL 6", "RÉGLAGE 6", "IMPOST 6", "AJUSTE 6", "AJUSTE 6", "设置六", "INSTELL 6",
         "НАСТР 6", "INSTÄLLN 6"},
        {"SETTING 5", "EINSTELL 5", "RÉGLAGE 5", "IMPOST 5", "AJUSTE 5", "AJUSTE 5", "设置五", "INSTELL 5",
         "НАСТР 5", "INSTÄLLN 5"},
        {"SETTING 4", "EINSTELL 4", "RÉGLAGE 4", "IMPOST 4", "AJUSTE 4", "AJUSTE 4", "设置四", "INSTELL 4",
         "НАСТР 4", "INSTÄLLN 4"},
        {"KEYS AS Z", "TASTEN ALS Z", "TOUCHES EN Z", "TASTI COME Z", "TECLAS COMO Z", "TECLAS COMO Z", "Z输入",
         "TOETS ALS Z", "КЛАВ КАК Z", "TANGENT SOM Z"},
    },
    {
        {"DIGITS", "STELLEN", "CHIFFRES", "CIFRE", "DÍGITOS", "DÍGITOS", "数", "CIJFERS", "ЦИФРЫ", "SIFFROR"},
        {"DR SIGN", "DR VORZEICH", "SIGNE DR", "SEGNO DR", "SIGNO DR", "SINAL DR", "DR 设置", "DR TEKEN", "ЗНАК DR",
         "DR TECKEN"},
        {"SETTING 8", "EINSTELL 8", "RÉGLAGE 8", "IMPOST 8", "AJUSTE 8", "AJUSTE 8", "设置八", "INSTELL 8",
         "НАСТР 8", "INSTÄLLN 8"},
        {"", "", "", "", "", "", "", "", "", ""},
    },
};

// The analog page's labels: the gain word from column 5 (at most five cells, the gain from column 11) and the
// offset word from column 1 of the next line (at most nine cells, the sign in column 11).
inline const LanguageWord kAnalogGainWord = {"GAIN",  "VERST", "GAIN", "GUAD", "GAN.",
                                             "GANHO", "增益",  "VERST", "УСИЛ", "FÖRST"};
inline const LanguageWord kAnalogOffsetWord = {"OFFSET", "OFFSET", "DÉCALAGE", "OFFSET", "DESVÍO",
                                               "DESVIO", "偏置",   "OFFSET",   "СМЕЩ",   "FÖRSKJ"};

// The program page's questions. The delete-line question's word stands before the line number in column 9 (at
// most eight cells); the clear-block question's in columns 0-11, before the identity the page shows in 12-15
// (at most twelve).
inline const LanguageWord kDeleteLineWord = {"DEL LINE", "LÖSCHEN", "EFFACER", "CANCELLA", "BORRAR",
                                             "APAGAR",   "清除行",  "WISSEN",  "УДАЛ СТР", "RADERA"};
inline const LanguageWord kClearBlockWord = {"CLEAR BLOCK", "BLOCK LÖSCH", "EFF. BLOC",   "CANC BLOCCO", "BORRAR BLOQ",
                                             "APAG BLOCO",  "清除功能块",  "WIS BLOK",    "СБРОС БЛОКА", "RADERA BLOK"};

// A timer's unit label after its preset: seconds for time bases 1-3, minutes for base 4.
inline const char* TimeUnit(int base) { return base >= 1 && base <= 3 ? "Sec" : "Min"; }

} // namespace lad
