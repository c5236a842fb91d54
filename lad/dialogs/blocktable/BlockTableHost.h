// What the block-table dialog needs of the window that opens it, besides the program value: the run state
// (pages are read-only while the program is simulated or monitored) and the document's model code (the P,
// L and MU tabs follow its bits). The LAD view implements it; tests hand in their own.
#pragma once

#include "platform/core/String.h"

#include <array>

class CWnd;

namespace lad {

// The relay's clock as the link keeps it (year 0-99).
struct BlockClock {
    int nYear = 0, nMonth = 1, nDay = 1, nHour = 0, nMinute = 0, nSecond = 0;
};

class IBlockTableHost {
public:
    virtual ~IBlockTableHost() = default;
    // The program is simulated or monitored: the pages only show.
    virtual bool ProgramRunning() const { return false; }
    // The live value of element nIndex (0-based) of a kind while the program runs (a timer's current time,
    // a counter's count ...): the first int of its run-time record; 0 when there is none.
    virtual int LiveValue(int nKind, int nIndex) const { return 0; }
    // The live values of element nIndex of a block while the program runs: its result (nOperand 0; a PID's
    // output, a multiplexer's output) and its operands in their order from 1 (a comparator's Ax, Ay and
    // reference value in hundredths; AS and MD V1-V3; PID SV, PV, Ts, Kp, Ti, Td; MX V0-V3); a PWM's
    // elapsed milliseconds (0), step (1), period or frequency (2), width or count (3), pulses (4); a
    // counter's count (0), preset (1), and in mode 8 its gate time (2) and the time passed in the gate (3),
    // both in 0.01 s; an MU exchange's device number (1) and register address (2); 0 when none.
    virtual int LiveOperand(int nKind, int nIndex, int nOperand) const { return 0; }
    // The link polls the relay (its clock is current), and the relay's clock as last read.
    virtual bool LinkPolled() const { return false; }
    virtual BlockClock LinkClock() const { return {}; }
    // The document's station value (the data link page's own link words).
    virtual int StationId() const { return 1; }
    // The HMI screen editor on screen nScreen (0-30), showing as display-mode-1 screens those flagged in
    // modeOne (the H page's copy); true when its OK wrote the screens and every H entry's display mode into
    // the program. No editor: false. The editor is owned by pOwner (the page, whose block-table dialog takes
    // no click while it is open).
    virtual bool EditHmiScreens(CWnd* pOwner, int nScreen, const std::array<bool, 31>& modeOne) { return false; }
    // The document's model code (bit 0x04 PWM, bit 0x20 data link and MU).
    virtual int DocModelCode() const = 0;
};

// The comment key of element number nNumber of a kind: the kind's two letters (a one-letter kind's letter
// twice, "SH" for SHIFT) and the number as two upper-case hex digits ("QQ03", "AS0A", "SH01"); empty for a
// kind without comments.
CString ElementNoteKey(int nKind, int nNumber);

} // namespace lad
