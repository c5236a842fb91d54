// QuarnFBD's panel words beside the ones both editors share (common/panel/PanelWords.h): one English word
// table every panel language uses; each word fits the cells its screen gives it.
#pragma once

#include "common/panel/PanelWords.h"

namespace fbd {

using panel::AnalogGainWord;
using panel::AnalogOffsetWord;
using panel::ClearProgramWord;
using panel::ClockTitleWord;
using panel::DstBeginWord;
using panel::DstEndWord;
using panel::DstModeWord;
using panel::DstTitleWord;
using panel::ExpansionWord;
using panel::NoWord;
using panel::RunWord;
using panel::StopWord;
using panel::WeekdayLong;
using panel::WeekdayShort;
using panel::YesWord;

// Set-up page labels (page 1-3, line 0-3), never beyond column 12 (line 0: 11 cells).
inline const char* SetupLabel(int page, int line) {
    static const char* const labels[3][4] = {
        {"STATION ID", "DISPLAY", "BACKLIGHT", "RETENTIVE"},
        {"EXT.MODULE", "PROTECT", "RS485", "KEY INPUT"},
        {"SRM ADDR", "SIGNED", "FILTER", nullptr},
    };
    return page >= 1 && page <= 3 && line >= 0 && line < 4 ? labels[page - 1][line] : nullptr;
}

// The run/stop page's second word.
inline const char* ProgramWord() { return "PROG."; }
// The option page's two choices (at most seven and ten cells).
inline const char* OptionOnWord() { return "ENABLE"; }
inline const char* OptionOffWord() { return "DISABLE"; }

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

// The password entry's word: the password page's title and the refusal notice.
inline const char* PasswordWord() { return MenuWord(10, false); }

} // namespace fbd
