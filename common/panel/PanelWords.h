// The LCD words both editors' panels show. The relay shows them in its panel language; this build holds one
// word table (English, spelt with the Latin glyphs), which every panel language uses, so a language choice
// changes the relay's setting but not these words. Each word fits the cells its screen gives it.
#pragma once

namespace panel {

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

// The two choices of the question pages (line 2 confirms, line 3 refuses).
inline const char* YesWord() { return "YES"; }
inline const char* NoWord() { return "NO"; }
inline const char* ClearProgramWord() { return "CLEAR PROG"; }

// The panel languages 1-10 by index 0-9, as their list shows them.
inline const char* LanguageName(int k) {
    static const char* const names[10] = {"English", "German",  "French", "Italian", "Spanish",
                                          "Portuguese", "Chinese", "Dutch",  "Russian", "Swedish"};
    return k >= 0 && k < 10 ? names[k] : "";
}

inline const char* AnalogGainWord() { return "GAIN"; }
inline const char* AnalogOffsetWord() { return "OFFSET"; }

} // namespace panel
