// The panel's fixed LCD words. The relay shows them in its panel language; this build holds one word table
// (English, spelt with the Latin glyphs), which every panel language uses, so a language choice changes the
// relay's setting but not these words. Each word fits the cells its screen gives it.
#pragma once

namespace fbd {

inline const char* RunWord() { return "RUN"; }   // three cells
inline const char* StopWord() { return "STOP"; } // four cells
inline const char* ExpansionWord() { return "EXT"; }

inline const char* WeekdayLong(int w) {
    static const char* const words[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    return w >= 0 && w < 7 ? words[w] : "";
}
inline const char* WeekdayShort(int w) {
    static const char* const words[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    return w >= 0 && w < 7 ? words[w] : "  ";
}

inline const char* ClockTitleWord(int k) { return k == 0 ? "SET" : "RTC"; }
inline const char* DstTitleWord(int k) { return k == 0 ? "SUMMER" : "SET"; }
inline const char* DstBeginWord() { return "BEG"; }
inline const char* DstEndWord() { return "END"; }
// The rule's word by mode: 0 none (two cells), 1 six cells, 2 three, 3 five; null outside 0-3.
inline const char* DstModeWord(int mode) {
    static const char* const words[4] = {"NO", "EUROPE", "USA", "OTHER"};
    return mode >= 0 && mode < 4 ? words[mode] : nullptr;
}

// Set-up page labels (page 1-3, line 0-3), never beyond column 12 (line 0: 11 cells).
inline const char* SetupLabel(int page, int line) {
    static const char* const labels[3][4] = {
        {"STATION ID", "DISPLAY", "BACKLIGHT", "RETENTIVE"},
        {"EXT.MODULE", "PROTECT", "RS485", "KEY INPUT"},
        {"SRM ADDR", "SIGNED", "FILTER", nullptr},
    };
    return page >= 1 && page <= 3 && line >= 0 && line < 4 ? labels[page - 1][line] : nullptr;
}

// The two choices of the question pages (line 2 confirms, line 3 refuses) and the run/stop page's second word.
inline const char* YesWord() { return "YES"; }
inline const char* NoWord() { return "NO"; }
inline const char* ProgramWord() { return "PROG."; }
inline const char* ClearProgramWord() { return "CLEAR PROG"; }
// The option page's two choices (at most seven and ten cells).
inline const char* OptionOnWord() { return "ENABLE"; }
inline const char* OptionOffWord() { return "DISABLE"; }

inline const char* AnalogGainWord() { return "GAIN"; }
inline const char* AnalogOffsetWord() { return "OFFSET"; }

// Main menu lines (the run/stop line 2 is written apart).
inline const char* MenuWord(int line, bool bLive) {
    static const char* const keyPad[13] = {"PROGRAM", "PARAMETER", nullptr, "DATA REG", "CLEAR PROG", "WRITE",
                                           "READ", "SET MODULE", "SET CLOCK", "SET ANALOG", "PASSWORD",
                                           "LANGUAGE", "INIT OPTION"};
    static const char* const live[9] = {"PROGRAM", "PARAMETER", nullptr, "DATA REG", "WRITE", "SET CLOCK",
                                        "PASSWORD", "LANGUAGE", "LANGUAGE"};
    if (bLive)
        return line >= 0 && line < 9 ? live[line] : nullptr;
    return line >= 0 && line < 13 ? keyPad[line] : nullptr;
}

} // namespace fbd
