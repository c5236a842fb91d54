// The run state the panel shows and the keys change: the element states the simulation scan or the monitor
// poll computes, the live analog values, the contact states of each ladder line and the link. The view keeps
// it (the simulation and the relay session fill it) and hands it to the panel through its host; tests build
// their own.
#pragma once

#include "lad/sim/LadRunState.h"

#include "platform/core/String.h"

namespace lad {

inline constexpr int kLadderLines = 300;

struct LadRunState {
    int bSimulation = 0;
    int bMonitor = 0;
    int bCommPoll = 0; // the link is open and polled
    float fFirmwareVersion = 3.0f;
    CString strModuleVersion; // version text of the linked relay ("2.6")
    int nRelayExpCount = 0;   // expansion groups the relay reported

    // Element states, element 01 at index 0.
    int simI[12] = {};
    int simX[12] = {};
    int simQ[8] = {};
    int simY[12] = {};
    int simM[63] = {};
    int simN[63] = {};
    int simT[31] = {};
    int simC[31] = {};
    int simR[31] = {};
    int simG[31] = {};
    // Live values: the analog inputs A05-A08 (A01-A04 are the panel's own inputs while simulating), the
    // temperature inputs in degrees Celsius, the analog outputs.
    float analogValues[8] = {};
    float tempValues[4] = {};
    float aqValues[4] = {};
    // The three contact states (1 on) of each ladder line.
    int lineStates[kLadderLines][3] = {};
    // The function blocks' run records (timers, counters, comparators, PWM, shift register, data registers) the
    // block value and parameter pages show while the program runs; null when none are kept.
    const CLadRunState* pRecords = nullptr;
};

} // namespace lad
