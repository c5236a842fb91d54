// The run state of a ladder program: every element's state, every cell's state and power, the function blocks'
// run records, the analog values and the system registers. The scan (LadScan.h) and the monitor write it, the
// painters and the panel read it. A plain value: Reset returns it to the state a simulation starts from.
#pragma once

#include "lad/program/LadProgram.h"

#include "common/app/LinkBits.h"

#include <cstdint>

namespace lad {

inline constexpr int kMaxGridLines = kNarrowGridLines; // 300 lines of 4 cells, or 200 of 6
inline constexpr int kMaxCells = kWideLineBytes / kCellBytes;
inline constexpr int kSysRegRecords = 40;
inline constexpr int kLinkSlots = 64;
inline constexpr int kStateRows = 13;
inline constexpr int kStateRowChars = 20;
// Indices of the system markers in the M states.
inline constexpr int kMarkerFirstScan = 48; // M31
inline constexpr int kMarkerBlink = 49;     // M32
// System register records (the first int of record k is data register 202 + k).
inline constexpr int kFirstSystemRegister = 202;
inline constexpr int kRegAnalogOutMode = 5;  // + k: output mode of analog output k (1-4)
inline constexpr int kRegAnalogOutRaw = 9;   // + k: raw value of analog output k
inline constexpr int kRegClockYear = 15;     // 15-21: year, month, day, hour, minute, second, weekday
inline constexpr int kRegMarkerRange = 22;

// Timer: current value (in the time base's units), preset, running flag, power now and before, elapsed time
// in tenths of a second, preset in seconds (minutes for the minute base).
struct TimerRun {
    int nCur = 0, nPreset = 0, bRunning = 0, nSpare = 0, nPower = 0, nPowerPrev = 0;
    float fElapsed = 0, fPreset = 0;
    int nSpare2 = 0;
    bool operator==(const TimerRun&) const = default;
};
// Counter: count, preset (mode 8: gate time), gate copy, gate elapsed x 100, high and low limit, power now and
// before (mode 7: the input's state before), the input's state before (mode 8).
struct CounterRun {
    int nCount = 0, nPreset = 0, nGateCopy = 0, nGateElapsed = 0, nHigh = 0, nLow = 0, nSpare = 0;
    int nPower = 0, nPowerPrev = 0, nInputPrev = 0;
    bool operator==(const CounterRun&) const = default;
};
struct CompareRun {
    int nPower = 0, nAx = 0, nAy = 0, nR = 0;
    bool operator==(const CompareRun&) const = default;
};
// PWM: power, power before, period (or rate), on time (or maximum pulses), the last pattern code, the pulses
// due before and the pulses given, and whether its phase clock (timer 14 or 19) runs.
struct PwmRun {
    int nPower = 0, nPowerPrev = 0, nPeriod = 0, nOnTime = 0, nLastCode = 0, nPulsesPrev = 0, nPulses = 0;
    int bTimerOn = 0;
    bool operator==(const PwmRun&) const = default;
};
struct LinkRun {
    int nPower = 0;
    bool operator==(const LinkRun&) const = default;
};
// Add/subtract and multiply/divide.
struct ArithRun {
    int nResult = 0, nV1 = 0, nV2 = 0, nV3 = 0, nResultPrev = 0, nPower = 0, nPowerPrev = 0;
    bool operator==(const ArithRun&) const = default;
};
struct PidRun {
    int nMV = 0, nPower = 0, nPowerPrev = 0, nSV = 0, nPV = 0, nTs = 0, nKp = 0, nTi = 0, nTd = 0;
    int nSpare[2] = {};
    int nErrPrev = 0, nPV1 = 0, nPV2 = 0;
    int64_t nStamp = 0;
    float fMV = 0;
    int bError = 0;
    bool operator==(const PidRun&) const = default;
};
struct MuxRun {
    int nOut = 0, nPower = 0, nPowerPrev = 0, nSpare = 0;
    int nV[4] = {};
    bool operator==(const MuxRun&) const = default;
};
// Analog ramp: output, the seven parameters of its mode, the select and stop contacts with their states
// before, power, hold flag, stamp of the performance counter, stopping flag, level.
struct RampRun {
    int nOut = 0;
    int nParam[7] = {};
    int nSpare = 0;
    int nSel = 0, nSelPrev = 0, nStop = 0, nStopPrev = 0, nPower = 0, nPowerPrev = 0, bHold = 0;
    int64_t nStamp = 0;
    int bStopping = 0;
    float fLevel = 0;
    int bError = 0;
    // Mode 1: the hold after the stop has run and the output gives the offset; the ramp rests until its next
    // stop edge or the power going off.
    int bStopDone = 0;
    bool operator==(const RampRun&) const = default;
};
struct RegisterRun {
    int nValue = 0, nSource = 0, nPower = 0, nPowerPrev = 0;
    bool operator==(const RegisterRun&) const = default;
};
struct MuRun {
    int nPower = 0, nPowerPrev = 0, nCode = 0, nV1 = 0, nV2 = 0;
    bool operator==(const MuRun&) const = default;
};
struct ShiftRun {
    int nPower = 0, nPowerPrev = 0, nContact = 0, nContactPrev = 0, nPosition = 1;
    bool operator==(const ShiftRun&) const = default;
};

struct CLadRunState {
    // Everything back to the start of a simulation (the run-time reset): states, records and analog values
    // cleared, every cell's power pair +1, every '-' cell of the program passing power. What the tools set
    // (the high-speed inputs' steps, the link table) and the system registers stay; the run's own values of
    // registers 201-240 go, and the project's stand again (RegisterValue). End online keeps the N states and
    // the PWM records as well; bKeepMarkers keeps the M states (the project's setting that keeps markers from
    // one run to the next).
    void Reset(const CLadProgram& program, bool bEndOnline = false, bool bKeepMarkers = false);
    // The reset's last step alone (the monitor's start): every cell's power pair +1, each '-' cell passing.
    void RearmCells(const CLadProgram& program);
    // The run holds its own values of registers 201-240 from here, starting from the project's: a
    // simulation's and a monitor's start. The run-time reset drops them.
    void HoldOwnRegisters(const CLadProgram& program);

    // Element states (index = number - 1), 0 off, 1 on.
    int m_simI[12] = {}, m_simX[12] = {}, m_simQ[8] = {}, m_simY[12] = {};
    int m_simM[63] = {}, m_simN[63] = {}, m_simZ[4] = {};
    int m_simT[31] = {}, m_simC[31] = {}, m_simR[31] = {}, m_simG[31] = {}, m_simH[31] = {}, m_simHPrev[31] = {};
    int m_simP[2] = {}, m_simL[8] = {};
    int m_stateAS[31] = {}, m_stateMD[31] = {};
    int m_statePI[15] = {}, m_stateMX[15] = {}, m_stateAR[15] = {}, m_stateMU[15] = {};
    int m_stateDR[240] = {};
    int m_stateShift = 0;

    // Cells: the state each cell shows, and the power at its left edge {now, before}, +1 powered, -1 not.
    int m_cellState[kMaxGridLines][kMaxCells] = {};
    int m_cellPower[kMaxGridLines][kMaxCells][2] = {};

    // Run records.
    TimerRun m_runT[31];
    CounterRun m_runC[31];
    CompareRun m_runG[31];
    int m_runR[31] = {};
    PwmRun m_runP[2];
    LinkRun m_runL[8];
    ArithRun m_runAS[31], m_runMD[31];
    PidRun m_simPI[15];
    MuxRun m_runMX[15];
    RampRun m_simAR[15];
    // Data registers 1-240 (index = number - 1). The values of registers 201-240 are the project's
    // (CLadProgram::StoredRegister) unless m_bOwnStoredRegisters is set: read a register's value through
    // RegisterValue.
    RegisterRun m_runDR[240];
    // A simulation and a monitor hold their own values of registers 201-240 in m_runDR, loaded from the
    // project's when they start: a simulation's coils and system registers and the relay's values a monitor
    // reads change these, never what Save and Write produce.
    int m_bOwnStoredRegisters = 0;
    MuRun m_runMU[15];
    ShiftRun m_runShift;

    // Analog values and system registers.
    float m_fAnalogIn[8] = {};  // volts
    float m_fAnalogOut[4] = {};
    int m_nAnalogScaled[8] = {};
    int m_analogRecs[8][3] = {}; // AT 1-4, then AQ 1-4; the first int is the value
    float m_tempInValues[4] = {};
    int m_tempF10[4] = {};         // AT 1-4 in tenths of a degree Fahrenheit
    int m_analogInCounts[4] = {};  // Ai05-Ai08 as converter counts (10 V is 4096)
    int m_analogIn400[4] = {};     // Ai05-Ai08: four times the hundredths of a volt, at most 2000
    int m_sysRegs[kSysRegRecords][4] = {};

    // Clocks and counts the view's timers move.
    float m_fGateTime = 0; // seconds, the gate clock of the frequency counters
    int m_bGateTimerOn = 0;
    float m_fPwmTime[2] = {}; // seconds of the phase of P1 and P2
    int m_nPulseTotal = 0;
    int m_hsInputValue[2] = {1, 1}; // counting step of the high-speed inputs I01 and I02
    // The switch panel's link table (the data links' bits).
    CSwitchStateTable m_linkBits;

    int m_bFirstScan = 0;
    // Run screen state rows: one character an element from position 2, '*' on, ' ' off.
    char m_strStateRows[kStateRows][kStateRowChars + 1] = {};

    // A value the run writes into system register nRegister (202-241): its record in m_sysRegs and, while the
    // run holds its own registers 201-240, that register, which every reader takes (RegisterValue): the
    // clock, the marker range, the analog outputs' modes and raw values, the input panels' counts and
    // Fahrenheit tenths reach the blocks and the register displays as the relay's own registers do.
    void SetSystemRegister(int nRegister, int nValue);
    // The run's value of system register nRegister (202-241): the run's own register while it holds one, else
    // its record.
    int SystemRegister(int nRegister) const;

    // Two states are equal when every state, record and value is: what the painters and the panel read of
    // one is what they read of the other.
    bool operator==(const CLadRunState&) const = default;
};

// The value of data register nIndex + 1 (index 0-239; 0 for any other): registers 201-240 the simulation's
// own values while one runs, else the values the project keeps (saved with it, sent by the Write, set by
// Edit > Analog Outputs, a Read and the monitor), the others their run records' values.
int RegisterValue(const CLadProgram& program, const CLadRunState& state, int nIndex);
// Whether register index nIndex (0-239) is one of the project's stored registers 201-240.
inline bool IsStoredRegisterIndex(int nIndex) {
    return nIndex >= kFirstStoredRegister - 1 && nIndex < kFirstStoredRegister - 1 + kStoredDrValues;
}
// The user changed the project's stored registers (a settings dialog) from the values before[] while a
// simulation holds its own copy of them: each changed register's new value reaches the run too, the others keep
// what the run made of them. Without a copy the run reads the project's values anyway.
void TakeStoredRegisterEdits(const int (&before)[kStoredDrValues], const CLadProgram& program, CLadRunState& state);

} // namespace lad
