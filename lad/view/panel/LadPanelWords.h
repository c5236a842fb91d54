// QuarnLAD's panel words beside the ones both editors share (common/panel/PanelWords.h): one English word
// table every panel language uses; each word fits the cells its line gives it (15 from column 1).
#pragma once

#include "common/panel/PanelWords.h"

namespace lad {

using namespace panel;

// Main menu line 0-13 in the STOP form (14 lines) or the RUN form (9 lines); line 3 offers the other state.
inline const char* MainMenuWord(int line, bool bRun) {
    static const char* const stop[14] = {"LADDER",     "FUNCTION",  "PARAMETER",  "RUN",       "DATA REG",
                                         "CLEAR PROG", "WRITE",     "READ",       "SET MODULE", "SET CLOCK",
                                         "SET ANALOG", "PASSWORD",  "LANGUAGE",   "INIT OPTION"};
    static const char* const run[9] = {"LADDER",   "FUNCTION",  "PARAMETER", "STOP",    "DATA REG",
                                       "WRITE",    "SET CLOCK", "PASSWORD",  "LANGUAGE"};
    if (bRun)
        return line >= 0 && line < 9 ? run[line] : nullptr;
    return line >= 0 && line < 14 ? stop[line] : nullptr;
}

// The refusal notice's word (a password locks the entry).
inline const char* RefusalWord() { return "LOCKED"; }

// A timer's unit label after its preset: seconds for time bases 1-3, minutes for base 4.
inline const char* TimeUnit(int base) { return base >= 1 && base <= 3 ? "Sec" : "Min"; }

} // namespace lad
