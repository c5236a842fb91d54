// The pages' live values from the run records.
#include "lad/dialogs/blocktable/LiveValues.h"

#include "lad/program/ElementKinds.h"

#include <iterator>

namespace lad {

namespace {

template <typename T, size_t N>
const T* At(const T (&records)[N], int nIndex) {
    return nIndex >= 0 && nIndex < (int)N ? &records[nIndex] : nullptr;
}

} // namespace

int BlockLiveValue(const CLadProgram& program, const CLadRunState& state, int nKind, int nIndex) {
    switch (nKind) {
    case kKindT: return At(state.m_runT, nIndex) ? state.m_runT[nIndex].nCur : 0;
    case kKindC: return At(state.m_runC, nIndex) ? state.m_runC[nIndex].nCount : 0;
    case kKindDR: return RegisterValue(program, state, nIndex);
    default: return 0;
    }
}

int BlockLiveOperand(const CLadRunState& state, int nKind, int nIndex, int nOperand) {
    switch (nKind) {
    case kKindC:
        // A counter's record in its order: the count, the preset, and in mode 8 the gate time and the time
        // passed in the current gate (both in 0.01 s).
        if (const CounterRun* r = At(state.m_runC, nIndex)) {
            const int values[] = {r->nCount, r->nPreset, r->nGateCopy, r->nGateElapsed};
            return nOperand >= 0 && nOperand < (int)std::size(values) ? values[nOperand] : 0;
        }
        return 0;
    case kKindG:
        if (const CompareRun* r = At(state.m_runG, nIndex))
            return nOperand == 1 ? r->nAx : nOperand == 2 ? r->nAy : nOperand == 3 ? r->nR : 0;
        return 0;
    case kKindAS:
    case kKindMD:
        if (const ArithRun* r = At(nKind == kKindAS ? state.m_runAS : state.m_runMD, nIndex)) {
            const int values[] = {r->nResult, r->nV1, r->nV2, r->nV3};
            return nOperand >= 0 && nOperand < (int)std::size(values) ? values[nOperand] : 0;
        }
        return 0;
    case kKindPI:
        if (const PidRun* r = At(state.m_simPI, nIndex)) {
            const int values[] = {r->nMV, r->nSV, r->nPV, r->nTs, r->nKp, r->nTi, r->nTd};
            return nOperand >= 0 && nOperand < (int)std::size(values) ? values[nOperand] : 0;
        }
        return 0;
    case kKindMX:
        if (const MuxRun* r = At(state.m_runMX, nIndex))
            return nOperand == 0 ? r->nOut : nOperand >= 1 && nOperand <= 4 ? r->nV[nOperand - 1] : 0;
        return 0;
    case kKindP:
        if (const PwmRun* r = At(state.m_runP, nIndex)) {
            const int values[] = {(int)(state.m_fPwmTime[nIndex] * 1000.0f + 0.1f), r->nLastCode, r->nPeriod,
                                  r->nOnTime, r->nPulses};
            return nOperand >= 0 && nOperand < (int)std::size(values) ? values[nOperand] : 0;
        }
        return 0;
    case kKindMU:
        // The exchange as the run uses it: the device number (1, the record's code) and the register address
        // (2, its first value: the constant address or the data register's value), as the block's panel shows
        // them.
        if (const MuRun* r = At(state.m_runMU, nIndex))
            return nOperand == 1 ? r->nCode : nOperand == 2 ? r->nV1 : 0;
        return 0;
    case kKindAR:
        if (const RampRun* r = At(state.m_simAR, nIndex))
            return nOperand == 0 ? r->nOut : nOperand >= 1 && nOperand <= 7 ? r->nParam[nOperand - 1] : 0;
        return 0;
    default: return 0;
    }
}

} // namespace lad
