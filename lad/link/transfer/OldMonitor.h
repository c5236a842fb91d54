// What a monitor of a relay of firmware 2.5 and lower reads, without any window: the element states of one
// poll stored into the run state (15 markers, timers, counters, clock switches, comparators and HMI coils; no N
// markers), and the block values the view's timers read on the window thread: the analog inputs and the present
// value of every timer and counter whose coil stands on one of the 300 lines, into the same run records the
// simulation fills, so the painters show them unchanged. Every exchange goes through the protocol object given.
#pragma once

#include "lad/program/LadProgram.h"
#include "lad/sim/LadRunState.h"

#include "common/link/RelayProtocol.h"

#include <array>
#include <string_view>

namespace lad::transfer {

// The element letters of a poll, in the order of its reply buffers (index = buffer).
inline constexpr char kMonitorLetters[] = "XYQIPMNHLSZTCRG";
inline constexpr int kMonitorBuffers = 15;

// The store of one older poll's replies (one digit an element from byte 7; buffers by kMonitorLetters): I, X, Y
// 12, Q and L 8, Z 4, P1, the first 15 M, T, C, R, G and H states (the H states before into the previous H
// states), and the first 15 N states 0. A digit a reply does not hold leaves its state as it was.
void StoreOldMonitorStates(const std::array<std::string_view, kMonitorBuffers>& replies, CLadRunState& run);

// The older block value replies: a timer's present value (4 digits at 8-11), a counter's (command 40: its count,
// 6 digits at 7-12; command 41, mode 8: the gate time, 4 digits at 7-10, and the count at 11-16) and the eight
// analog inputs in hundredths of a volt (4 digits each from byte 7). A character that is no digit counts 0.
int DecodeOldTimerValue(std::string_view reply);
void DecodeOldCounterValue(std::string_view reply, CounterRun& counter);
void DecodeAnalogInputs(std::string_view reply, CLadRunState& run);

// The block values of an older relay: the analog inputs ("BRG01"), then for every line 0-299 whose coil is a
// timer ("BRT", the next timer too for a timer of mode 7) or a counter ("BRC", command 41 in mode 8) its
// present value. A reply whose check failed while monitoring skips its line; a failed exchange ends the reader
// (false). Coil numbers outside the tables are skipped.
bool ReadMonitorBlockValuesOld(CRelayProtocol& protocol, const CLadProgram& program, CLadRunState& run);

// One operand's present value from an older relay, stored in its run record: timers (kind 7) and counters (8)
// read, analog inputs with gain and offset (27) and plain (28) from the last analog values; other kinds 0.
int ReadOperandValueOld(CRelayProtocol& protocol, const CLadProgram& program, CLadRunState& run, int nKind,
                        int nNumber);

} // namespace lad::transfer
