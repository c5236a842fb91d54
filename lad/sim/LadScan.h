// One scan of a ladder program, and the steps the view's timers run between scans. The engine reads the
// program value and writes one run state (LadRunState.h); it needs no window. What the view must do with its
// timers (the counter gate clock, the PWM phase clocks, the timed stimuli) the engine asks through flags the
// simulator part reads after each call.
//
// Elements, blocks and references are reached by index: a cell's letter goes through a 256-entry table to its
// element kind, the kind's row gives the state array and the block evaluator, the number is two hex characters.
// Every index taken from a cell or a table is bounded before it is used.
#pragma once

#include "lad/sim/LadRunState.h"

#include "platform/core/WinTypes.h"

#include <cstdint>
#include <vector>

namespace lad {

// A reading of a clock: the PC's local time, or the relay's clock as the link poll last read it.
struct LadClockReading {
    int year = 2000; // four digits
    int month = 1, day = 1;
    int weekday = 0; // 0 Sunday to 6
    int hour = 0, minute = 0, second = 0;
};

// Element arrays by element kind (the rows of the one kind table the scan uses).
struct ElementArray {
    int* pStates = nullptr;
    int nCount = 0;
    int State(int nIndex) const { return nIndex >= 0 && nIndex < nCount ? pStates[nIndex] : 0; }
    void Set(int nIndex, int nValue) const {
        if (nIndex >= 0 && nIndex < nCount)
            pStates[nIndex] = nValue;
    }
};

// Requests to the view's timers, collected during one call.
enum class TimerRequest { None, Arm, Kill };

class CLadScan {
public:
    // A scan over the program: it reads the program and changes only the run state.
    CLadScan(const CLadProgram& program, CLadRunState& state) : m_program(program), m_state(state) {}

    // What the simulation's start does to a state the run-time reset has prepared: the element and block
    // states cleared (the markers only when asked: the project's setting keeps them from the last run), every
    // falling-edge contact with state 0 and no power so that none fires in the first scan, the first-scan
    // flag set, and registers 201-240 the run's own from the project's values.
    void Start(bool bClearMarkers = true);
    // One tick of timer 1 where nothing stands between the scan and the end of its first scan (no tool
    // windows, no timed stimuli): RunScan, then EndFirstScan.
    void Scan() {
        RunScan();
        EndFirstScan();
    }
    // The scan of one tick up to the clock registers: M32 turned (M31 set in the first scan), the cells from
    // the states, the power flow, the coils in line order, the cells again, the SHIFT and analog outputs,
    // the clock registers. M31 and the first-scan flag stay set until EndFirstScan.
    void RunScan();
    // The end of the first scan: the first-scan flag and M31 cleared. The simulator calls it after the tool
    // windows have shown the scan's states and the timed stimuli were checked, so that the input status tool
    // shows M31 on for the whole first scan.
    void EndFirstScan();
    // Every cell's state from the element states, the state rows and the marker range register. While the view
    // monitors a relay (bMonitoring) the marker range register is the relay's and is left as it is; the caller
    // passes the monitoring state it has at that moment, so no flag of the scan can outlive a monitor.
    void EvalLadder(bool bMonitoring);
    // The power flow alone, column boundary by column boundary (the edge contacts' states follow it): the
    // monitor runs it between two cell refreshes, the relay's states standing for the scan's coils.
    void ColumnFlow() { PowerFlow(); }
    // The monitor's data link exchange: each data link coil whose line carries power at the coil sends its
    // elements' states into the link table, or takes them from it, as the scan's coil does.
    void ExchangeLinkStates();
    // The state of a contact as a block's control input reads it (lower case: the inverse); 0 for any
    // other letter.
    int GetContactState(int letter, int nIndex) const;
    // Timer 2: running timers gain four tenths of a second for each line whose coil names them.
    void TickTimers();
    // Timer 5: the counters' gate clock gains half a second.
    void TickGate() { m_state.m_fGateTime += 0.5f; }
    // Timers 14 and 19: the phase clock of P1 (n = 0) or P2 (n = 1) gains 0.4 s.
    void TickPwm(int n) {
        if (n == 0 || n == 1)
            m_state.m_fPwmTime[n] += 0.4f;
    }

    // ---- timed stimuli

    // The records whose condition the last scan met, in record order: the view arms timer 1000 + k with the
    // record's delay for each k. A trigger code outside 0-19 takes the states read for the record before it.
    void CheckStimuli(const std::vector<StimulusRecord>& stimuli, std::vector<int>& fired) const;
    // Stimulus expiry: switches the record's input (I and X; inputs I07-I0C by the model code's rules, some
    // of them driving their analog input to 9.8 or 4.99 V). Returns the analog input (1-4) it drove, 0 none.
    int ApplyStimulus(const StimulusRecord& r, int nModelCode);

    // ---- values the blocks read

    // A parameter reference (three bytes) of width 2 (four digits) or 3 (six digits).
    int ResolveParam(BYTE r0, BYTE r1, BYTE r2, int nWidth) const;
    // A value slot or a comparator operand.
    int ResolveValueRef(BYTE x, BYTE y, BYTE z) const { return ResolveValueRef(x, y, z, 0); }
    // The value of data register n (1-240), in the registers' range.
    int DataRegisterValue(int n) const;
    // The current value of timer n (1-31) and the count of counter n.
    int TimerValue(int n) const { return n >= 1 && n <= 31 ? m_state.m_runT[n - 1].nCur : 0; }
    int CounterValue(int n) const { return n >= 1 && n <= 31 ? m_state.m_runC[n - 1].nCount : 0; }
    // Analog input n (1-8) with its gain and offset applied, x 100, held to -999999..999999 as it is kept.
    int ScaledAnalogIn(int n) const;
    // The same before the six-digit limit of the kept copy (which it refreshes).
    long long ScaledAnalogInWhole(int n) const;
    static float TimerElapsedUnits(float fElapsedTenths, int nBase);

    // ---- the element kind table

    // The state array of an element kind code (7 T, 20 AS ...); empty for a code without one.
    ElementArray StatesOfKind(int nKind) const { return StatesOfKind(m_state, nKind); }
    // The same in any run state (the monitor's copy of the relay's states, for one).
    static ElementArray StatesOfKind(CLadRunState& state, int nKind);
    // The kind of a contact letter (upper or lower case), 0 for none.
    static int ContactKind(int letter);
    // The kind a coil cell names (its bytes 0 and 1), 0 for none.
    static int CoilKind(int lead, int key);

    // ---- settings and requests

    // The clock switches read the relay's clock while the link poll is on and the pointer is set.
    const LadClockReading* m_pRelayClock = nullptr;
    int m_bCommPoll = 0;
    // The document's station number (the data link's send slots).
    int m_nStationId = 1;

    TimerRequest m_gateTimer = TimerRequest::None;
    TimerRequest m_pwmTimer[2] = {TimerRequest::None, TimerRequest::None};
    // The data link exchanged this scan: the input status tool and the switch panel refresh.
    int m_bLinkReceived = 0;
    int m_bLinkExchanged = 0;

    // Deepest chain of analog output slots naming each other that ResolveValueRef follows.
    static constexpr int kMaxRefDepth = 8;

private:
    int ResolveValueRef(BYTE x, BYTE y, BYTE z, int nDepth) const;
    int AnalogOutValue(int n, int nDepth) const;
    LadClockReading RtcClock() const;

    void PowerFlow();
    void CoilPass();
    void UpdateCellState(int prefix, int letter, int nIndex, int nLine, int nCell);
    int SimulateBlock(int nKind, int nIndex, int nPower, int nPowerPrev);
    void UpdateShiftOutputs();
    void UpdateAnalogOutputs();
    void WriteClockRegisters();
    void SetMarker(int nKind, int nNumber, int nValue);

    int SimTimer(int nIndex, int nPower, int nPowerPrev);
    int SimCounter(int nIndex, int nPower, int nPowerPrev);
    int SimCompare(int nIndex, int nPower);
    int SimClock(int nIndex, int nPower);
    int SimPwm(int nIndex, int nPower, int nPowerPrev);
    void PwmClock(int nIndex, int nPower);
    int SimLink(int nIndex, int nPower);
    int SimArith(int nIndex, int nPower, bool bMulDiv);
    int SimPid(int nIndex, int nPower, int nPowerPrev);
    int SimMux(int nIndex, int nPower);
    int SimRamp(int nIndex, int nPower, int nPowerPrev);
    int SimRegister(int nIndex, int nPower);
    int SimMu(int nIndex, int nPower, int nPowerPrev);
    int SimShift(int nPower, int nPowerPrev);
    void LoadTimerPreset(int nIndex);

    const BYTE* Entry(LadTable table, int nEntryBytes, int nIndex, int nCount) const;
    int ClampRegister(int v) const;

    const CLadProgram& m_program;
    CLadRunState& m_state;
    // The Q and Y states before the scan, for the timed stimuli.
    int m_prevQ[8] = {};
    int m_prevY[12] = {};
};

// Milliseconds of the performance counter (the platform clock's).
int64_t LadPerfMillis();
// Two hex characters of a cell as a number, or -1 when either is no hex digit.
int CellNumber(int hi, int lo);
// Packed BCD byte as a number.
inline int Bcd(BYTE b) {
    return (b >> 4) * 10 + (b & 15);
}

} // namespace lad
