// The run-time reset.
#include "lad/sim/LadRunState.h"

#include <algorithm>
#include <iterator>

namespace lad {

// Reset saves every value that may survive into locals first, because assigning a
// default-constructed object wipes every member. It then copies back only what the flags and the
// tools' settings call for, and it rearms the cells last.
void CLadRunState::Reset(const CLadProgram& program, bool bEndOnline, bool bKeepMarkers) {
    int keptN[63];
    std::copy(std::begin(m_simN), std::end(m_simN), keptN);
    int keptM[63];
    std::copy(std::begin(m_simM), std::end(m_simM), keptM);
    const PwmRun keptP[2] = {m_runP[0], m_runP[1]};
    // The counting steps of the high-speed inputs and the link table are the tools'.
    const int keptHs[2] = {m_hsInputValue[0], m_hsInputValue[1]};
    const CSwitchStateTable keptLink = m_linkBits;
    int keptRegs[kSysRegRecords][4];
    // The two-dimensional array is copied as one flat run of ints, kSysRegRecords × 4 = 40 × 4 =
    // 160 values. The copy back at the end uses the same length.
    std::copy(&m_sysRegs[0][0], &m_sysRegs[0][0] + kSysRegRecords * 4, &keptRegs[0][0]);

    *this = CLadRunState();

    if (bEndOnline) {
        std::copy(std::begin(keptN), std::end(keptN), m_simN);
        m_runP[0] = keptP[0];
        m_runP[1] = keptP[1];
        // Only the phase clocks stop. The rest of each PWM record stays as it was at the end of
        // the online run.
        m_runP[0].bTimerOn = m_runP[1].bTimerOn = 0; // the phase clocks end with the run
    } else {
        // A reset that does not end online leaves each PWM record at its defaults, except the last
        // pattern code, which is set to -1 rather than 0.
        m_runP[0].nLastCode = m_runP[1].nLastCode = -1;
    }
    if (bKeepMarkers)
        std::copy(std::begin(keptM), std::end(keptM), m_simM);
    m_hsInputValue[0] = keptHs[0];
    m_hsInputValue[1] = keptHs[1];
    m_linkBits = keptLink;
    std::copy(&keptRegs[0][0], &keptRegs[0][0] + kSysRegRecords * 4, &m_sysRegs[0][0]);
    // This runs after the copy-back, so the cells' power pairs are +1 and the '-' cells pass,
    // whatever the default-constructed state held.
    RearmCells(program);
}

// Without a run copy the function returns at once. Otherwise only the entries that differ from
// before[] are written, so a register the run has changed and the user left alone keeps the run's
// value. Slot k goes to m_runDR index kFirstStoredRegister - 1 + k.
void TakeStoredRegisterEdits(const int (&before)[kStoredDrValues], const CLadProgram& program, CLadRunState& state) {
    if (!state.m_bOwnStoredRegisters)
        return;
    for (int k = 0; k < kStoredDrValues; ++k)
        if (program.m_drStoredValues[k] != before[k])
            state.m_runDR[kFirstStoredRegister - 1 + k].nValue = program.m_drStoredValues[k];
}

void CLadRunState::HoldOwnRegisters(const CLadProgram& program) {
    for (int k = 0; k < kStoredDrValues; ++k)
        m_runDR[kFirstStoredRegister - 1 + k].nValue = program.StoredRegister(kFirstStoredRegister + k);
    m_bOwnStoredRegisters = 1;
}

void CLadRunState::SetSystemRegister(int nRegister, int nValue) {
    // Record k is register 202 + k, so 202 is record 0 and 241 is record 39 (kSysRegRecords = 40).
    // Any other number is ignored.
    const int k = nRegister - kFirstSystemRegister;
    if (k < 0 || k >= kSysRegRecords)
        return;
    m_sysRegs[k][0] = nValue;
    // nRegister - 1 is the m_runDR index. Only the system registers that are also stored registers
    // reach the run's own copy.
    if (m_bOwnStoredRegisters && IsStoredRegisterIndex(nRegister - 1))
        m_runDR[nRegister - 1].nValue = nValue;
}

int CLadRunState::SystemRegister(int nRegister) const {
    const int k = nRegister - kFirstSystemRegister;
    // An out-of-range number reads 0, the same range rule as SetSystemRegister.
    if (k < 0 || k >= kSysRegRecords)
        return 0;
    if (m_bOwnStoredRegisters && IsStoredRegisterIndex(nRegister - 1))
        return m_runDR[nRegister - 1].nValue;
    return m_sysRegs[k][0];
}

int RegisterValue(const CLadProgram& program, const CLadRunState& state, int nIndex) {
    if (IsStoredRegisterIndex(nIndex) && !state.m_bOwnStoredRegisters)
        return program.StoredRegister(nIndex + 1);
    return nIndex >= 0 && nIndex < (int)std::size(state.m_runDR) ? state.m_runDR[nIndex].nValue : 0;
}

void CLadRunState::RearmCells(const CLadProgram& program) {
    const int nCells = std::min(program.CellsPerLine(), kMaxCells);
    // Lines are limited by the program's count, by kMaxGridLines and by how many whole lines fit
    // the cell plane. std::max(1, …) keeps a zero line width from dividing by zero. Cells outside
    // these bounds keep their values.
    const int nLines = std::min({program.m_nGridLines, kMaxGridLines, kCellPlaneBytes / std::max(1, program.m_nLineBytes)});
    for (int r = 0; r < nLines; ++r)
        for (int c = 0; c < nCells; ++c) {
            m_cellState[r][c] = program.m_cells[program.CellOffset(r, c)] == '-' ? 1 : 0;
            m_cellPower[r][c][0] = m_cellPower[r][c][1] = 1;
        }
}

} // namespace lad
