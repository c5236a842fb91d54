// Where the block-table dialog's timing pictures (302 x 115) put their signals: a title row, then one row per
// signal with its name at the left and its level drawn step by step from kLeft to the right edge, the high
// level on HighY and the low level on LowY. The generator draws by these numbers; a reader of the finished
// picture finds each step's level at StepMidX.
#pragma once

#include <algorithm>

namespace panelgen::timing {

constexpr int kWidth = 302, kHeight = 115, kLeft = 48, kTop = 16;

inline int Pitch(int traces) { return std::min(33, (kHeight - kTop) / std::max(1, traces)); }
inline int TraceTop(int traces, int trace) { return kTop + trace * Pitch(traces); }
inline int HighY(int traces, int trace) { return TraceTop(traces, trace) + 5; }
inline int LowY(int traces, int trace) { return TraceTop(traces, trace) + 17; }
inline int StepWidth(int steps) { return (kWidth - 6 - kLeft) / std::max(1, steps); }
inline int StepX(int steps, int step) { return kLeft + step * StepWidth(steps); }
inline int StepMidX(int steps, int step) { return StepX(steps, step) + StepWidth(steps) / 2; }

} // namespace panelgen::timing
