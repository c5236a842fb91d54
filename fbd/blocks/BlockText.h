// Helpers for the parameter lines that blocks write under their symbol: captions come from the string table
// of the resource library, each line is formatted with the checked printf and ends with "\n".
#pragma once

#include "platform/core/String.h"

namespace fbd {

// Caption ids of the parameter lines.
inline constexpr UINT IDS_VALUE = 62261;          // "value"
inline constexpr UINT IDS_MODE = 62262;           // "mode: "
inline constexpr UINT IDS_ANALOG = 62263;         // "Analog: "
inline constexpr UINT IDS_CUR_VALUE1 = 62264;     // "Cur Value1: "
inline constexpr UINT IDS_CUR_VALUE2 = 62265;     // "Cur Value2: "
inline constexpr UINT IDS_REF_VALUE = 62266;      // "Ref Value: "
inline constexpr UINT IDS_COUNTER = 62275;        // "Counter: "
inline constexpr UINT IDS_FIXED_TIME = 62276;     // "Fixed Time: "
inline constexpr UINT IDS_UPPER = 62277;          // "Upper: "
inline constexpr UINT IDS_LOWER = 62278;          // "Lower: "
inline constexpr UINT IDS_CUR_FIXED_TIME = 62279; // "Cur Fixed Time: "
inline constexpr UINT IDS_CUR_VALUE = 62280;      // "Cur Value: "
inline constexpr UINT IDS_PRE_VALUE = 62281;      // "Pre Value: "
inline constexpr UINT IDS_HS_VALUE = 62304;       // "Value:"
inline constexpr UINT IDS_TIMER = 62309;          // "Timer: "
inline constexpr UINT IDS_PRE_VALUE1 = 62310;     // "Pre Value1: "
inline constexpr UINT IDS_PRE_VALUE2 = 62311;     // "Pre Value2: "
inline constexpr UINT IDS_AS_NUMBER = 62334;
inline constexpr UINT IDS_THIRD_VALUE = 62335;
inline constexpr UINT IDS_MD_NUMBER = 62336;
inline constexpr UINT IDS_PID_NUMBER = 62337;
inline constexpr UINT IDS_PID_SV = 62338;
inline constexpr UINT IDS_PID_PV = 62339;
inline constexpr UINT IDS_PID_TS = 62340;
inline constexpr UINT IDS_PID_TD = 62341;
inline constexpr UINT IDS_PID_TI = 62342;
inline constexpr UINT IDS_PID_KP = 62343;
inline constexpr UINT IDS_FOURTH_VALUE = 62344;
inline constexpr UINT IDS_MX_NUMBER = 62345;
inline constexpr UINT IDS_AR_NUMBER = 62346;
inline constexpr UINT IDS_AR_LEVEL1 = 62347;
inline constexpr UINT IDS_AR_LEVEL2 = 62348;
inline constexpr UINT IDS_AR_LEVEL3 = 62349; // also the rate caption of the four-level ramp
inline constexpr UINT IDS_AR_RATIO = 62350;
inline constexpr UINT IDS_AR_STARTSTOP = 62351;
inline constexpr UINT IDS_AR_OFFSET = 62352;
inline constexpr UINT IDS_AR_RATE = 62353;
inline constexpr UINT IDS_DR_NUMBER = 62357;
inline constexpr UINT IDS_AR_LEVEL = 62402;
inline constexpr UINT IDS_MU_WORD1 = 62423;
inline constexpr UINT IDS_MU_WORD2 = 62424;
inline constexpr UINT IDS_AR_TIME = 62443;
inline constexpr UINT IDS_PWM_MODE = 61480;   // "Mode:"
inline constexpr UINT IDS_WEEKDAY0 = 61483;   // "SU"; the day names are 61483 + weekday
inline constexpr UINT IDS_PWM_OUTPUT = 61563; // "Output"

// The text of a string of the resource library; empty when it is missing.
CString ResourceText(UINT nID);

// Appends one formatted line and its "\n".
template <class... Args> void AppendLine(CString& text, const char* format, const Args&... args) {
    CString line;
    line.Format(format, args...);
    text += line;
    text += "\n";
}

} // namespace fbd
