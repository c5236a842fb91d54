// The monitor of a running relay, without any window: one poll reads the relay's element states and stores
// them into the run state the simulation fills (lad/sim/LadRunState.h), and the block-value readers fetch the
// present values of the blocks and their parameters into the same run records, so every painter that shows a
// simulation (the ladder's live pen, the block panels, the block-table dialog, the front panel's pages) shows
// the relay unchanged.
//
// The poll works on the run state it is given. The view's worker runs it on a copy of the view's state and the
// window thread takes the copy over when it joins the worker (TakePolledState), so nothing the window thread
// paints is written by another thread.
#pragma once

#include "lad/program/LadProgram.h"
#include "lad/sim/LadRunState.h"

#include "common/link/RelayProtocol.h"

#include <string>
#include <vector>

namespace lad::transfer {

// Command numbers of the monitor's requests.
inline constexpr int kCmdMonModeRead = 3;
inline constexpr int kCmdMonInputs = 49;     // I, X, Y: 12 states
inline constexpr int kCmdMonOutputs = 48;    // Q, L: 8 states
inline constexpr int kCmdMonMarkers = 126;   // M, N: 63 states
inline constexpr int kCmdMonBlocks = 47;     // H, T, C, G, R: 31 states
inline constexpr int kCmdMonOldArea = 124;   // firmware 2.5 and lower: M, H, T, C, G, R, 15 states
inline constexpr int kCmdMonShift = 123;     // S
inline constexpr int kCmdMonPwm = 46;        // P
inline constexpr int kCmdMonPwmOld = 125;    // P, firmware 2.5 and lower
inline constexpr int kCmdMonPwmPattern = 63; // "BRP01", firmware 2.5 and lower
inline constexpr int kCmdMonKeys = 71;       // Z: 4 states
inline constexpr int kCmdMonTimer = 134;
inline constexpr int kCmdMonCounter = 135;
inline constexpr int kCmdMonPwmValues = 138;
inline constexpr int kCmdMonValue = 133;    // "HR" and two letters: one block's result
inline constexpr int kCmdMonAnalogIn = 43;  // "BRG01": eight analog inputs
inline constexpr int kCmdMonTable4 = 139;   // "HR" and a table: four values
inline constexpr int kCmdMonTimerOld = 38;
inline constexpr int kCmdMonCounterOld = 40;
inline constexpr int kCmdMonCounterOld8 = 41;

// What the window thread plans a poll from.
struct MonitorPollPlan {
    float fFirmwareVersion = 3.0f; // the view's firmware number: 2.5 and lower take the older layouts
    float fFirmwareText = 3.0f;    // the firmware text as a number: the keypad inputs Z are polled above 1.65
    int nModelCode = 0;            // the project's model code: bit 0x04 polls P, bit 0x20 polls L
    // Grid lines whose blocks the value reader reads, and those whose parameters are refreshed (first
    // inclusive, last exclusive): the lines on screen (VisibleMonitorLines).
    int nValueFirst = 0, nValueLast = 0;
    int nParamFirst = 0, nParamLast = 0;
    // Firmware 2.5 and lower with a PWM model: the PWM record the pattern digit of "BRP01" goes to: PWM 1's,
    // the block that read asks (1-2; any other number stores nothing).
    int nPwmPanelBlock = 1;
};

// The lines of the screen as the two readers count them, from the scroll position and the client height in
// logical units (62 a row). The value reader takes display rows as grid lines; the parameter refresh first
// leaves out the comment rows above the screen.
void VisibleMonitorLines(const CLadProgram& program, int nTop, int nHeight, MonitorPollPlan& plan);

// A block read ("BR" and the block) of a poll and whether its reply came: a block read whose reply fails its
// check costs its values only, but one that keeps failing poll after poll is told (CLadRelaySession).
struct BlockReadOutcome {
    std::string letters; // "BRG01", "BRT03" ...
    bool bAnswered = false;
    bool operator==(const BlockReadOutcome&) const = default;
};

// How a poll ended.
enum class MonitorPollEnd {
    Stored,     // every request went through: the states were stored
    NotRunning, // the relay is not in RUN: nothing stored (the caller ends the monitor)
    Failed,     // an exchange failed: nothing stored
};

class CLadMonitor {
public:
    CLadMonitor(CRelayProtocol& protocol, const CLadProgram& program, CLadRunState& state, const MonitorPollPlan& plan)
        : m_protocol(protocol), m_program(program), m_state(state), m_plan(plan) {}

    // One monitor poll: the relay's mode, the element requests of the firmware's table in order, then the
    // cell states from the states as they stood, the column flow (edge contacts follow one poll late), the
    // store of the new states and the cell states from them.
    MonitorPollEnd MonitorPoll();
    // The parameters of the blocks on the plan's parameter lines: each reference to an operand is read from
    // the relay, a constant taken as the simulation takes it; into the fields the simulation's parameter
    // loading fills.
    void RefreshMonitorParams();
    // Firmware above 2.5: analog inputs and outputs, system registers (above 3.09), temperature inputs, and
    // the present value of every block whose coil stands on a value line. False when an exchange failed.
    bool ReadMonitorBlockValues();
    // Firmware 2.5 and lower: analog inputs, then every timer and counter coil of the four-cell grid.
    bool ReadMonitorBlockValuesOld();
    // The present value of one operand (DecodeImageOperand's kinds), read from the relay and stored in its
    // run record; 0 for a kind without a read.
    int ReadOperandValue(int nKind, int nNumber);
    int ReadOperandValueOld(int nKind, int nNumber);

    // The worker's whole poll: MonitorPoll, RefreshMonitorParams, then the firmware's block-value reader
    // (these run after a failed poll too; an exchange that failed has ended the monitoring).
    MonitorPollEnd RunWorkerPoll();

    // Exchanges made and whether one failed; the mode reply that began the poll (empty when none came); the
    // block reads sent, in order.
    int m_nExchanges = 0;
    bool m_bFailed = false;
    std::vector<BlockReadOutcome> m_blockReads;
    std::vector<BYTE> m_modeReply;

private:
    // One exchange of a request built from its letters (after the brand letter) for nCommand; the result of
    // CRelayProtocol::SendCommand, with a result that carries no reply counted as failed.
    int Exchange(const std::string& letters, int nCommand, BYTE* pReply);
    bool Older() const { return m_plan.fFirmwareVersion <= 2.5f; }
    int ReadTimer(int nNumber, int nCommand, int nValuePos);
    // Timer n, and the next timer too for a two-phase timer (mode 7).
    int ReadTimerPair(int nNumber, bool bOld);
    // Analog input n as it stands (kind 28) or with its gain and offset (kind 27): no frame.
    int AnalogValue(int nKind, int nNumber);
    int ReadCounter(int nIndex, bool bOld);
    int ReadBlockResult(int nKind, int nNumber);
    bool ReadLineBlock(int nLine);
    // "BRG01": the eight analog inputs; false only when the exchange failed.
    bool ReadAnalogInputs();
    void RefreshLineParams(int nLine);
    int ResolveMonitorParam(const BYTE* ref, int nForm, bool& bConstant);

    CRelayProtocol& m_protocol;
    const CLadProgram& m_program;
    CLadRunState& m_state;
    MonitorPollPlan m_plan;
};

// The window thread's side of a poll: the view's run state takes over what the worker's copy holds, but for
// what only the window thread sets (the link table of the switch panel, the counting steps of the high-speed
// inputs) and the inputs forced since the copy was made, which stay as forced.
struct ForcedInput {
    int nKind = 0;   // element kind code: I, X, Z, M or N (the elements the input status tool forces)
    int nIndex = 0;  // number - 1
    int nState = 0;
};
void TakePolledState(CLadRunState& view, const CLadRunState& polled, const std::vector<ForcedInput>& forcedSince);

} // namespace lad::transfer
