// The scan: power flow over the grid, the coil pass, the cell states and the steps after the coils.
#include "lad/sim/LadScan.h"

#include "common/HexDigits.h"

#include "platform/core/Clock.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <array>
#include <climits>

namespace lad {

namespace {

// What a letter in a contact cell names: its element kind, whether it is the inverted contact, and whether a
// block's control input may read it.
struct ContactLetter {
    unsigned char nKind = 0;
    bool bInverted = false;
    bool bControl = false;
};

constexpr std::array<ContactLetter, 256> MakeContactLetters() {
    std::array<ContactLetter, 256> t{};
    struct Row {
        char c;
        int kind;
        bool control;
    };
    const Row rows[] = {{'I', kKindI, true},  {'X', kKindX, true},  {'Z', kKindZ, true},  {'Q', kKindQ, true},
                        {'Y', kKindY, true},  {'M', kKindM, true},  {'N', kKindN, true},  {'T', kKindT, true},
                        {'C', kKindC, true},  {'R', kKindR, true},  {'G', kKindG, true},  {'H', kKindH, false},
                        {'L', kKindL, false}, {'P', kKindP, false}, {'S', kKindAS, false}, {'U', kKindMU, false}};
    for (const Row& r : rows) {
        t[(unsigned char)r.c] = {(unsigned char)r.kind, false, r.control};
        if (r.control)
            t[(unsigned char)(r.c - 'A' + 'a')] = {(unsigned char)r.kind, true, true};
    }
    return t;
}

constexpr std::array<ContactLetter, 256> kContactLetterTable = MakeContactLetters();

// The coil kinds by the cell's key byte, with the kinds a leading letter selects (AR and DR over R, AS over
// SHIFT), derived once from the program's element kinds table.
struct CoilKey {
    unsigned char nPlain = 0;
    char lead[2] = {};
    unsigned char nLeadKind[2] = {};
};

// The table is built on the first call. A kind with no lead letter takes its key's plain slot, and
// a later plain kind with the same key replaces it. A kind with a lead letter takes the first free
// of the two lead slots, and a third is not stored.
const std::array<CoilKey, 256>& CoilKeys() {
    static const std::array<CoilKey, 256> table = [] {
        std::array<CoilKey, 256> t{};
        for (const ElementKind& k : ElementKinds()) {
            if (k.cCoilKey == 0 || k.cCoilKey == ' ')
                continue;
            CoilKey& key = t[(unsigned char)k.cCoilKey];
            if (k.cCoilLead == 0) {
                key.nPlain = (unsigned char)k.nCode;
            } else {
                for (int i = 0; i < 2; ++i)
                    if (key.lead[i] == 0) {
                        key.lead[i] = k.cCoilLead;
                        key.nLeadKind[i] = (unsigned char)k.nCode;
                        break;
                    }
            }
        }
        return t;
    }();
    return table;
}

// Clamping in 64 bits before narrowing means, for example, 3,000,000,000 with hi = INT_MAX gives
// INT_MAX rather than a wrapped value.
int Clamp(long long v, long long lo, long long hi) {
    return (int)std::clamp(v, lo, hi);
}

bool IsCoilFunctionSet(int f) {
    return (BYTE)f == 0xE2;
}
bool IsCoilFunctionReset(int f) {
    return (BYTE)f == 0xE3;
}

} // namespace

// Two hex digit characters form an element number, for example '1','F' gives 31. A non-digit gives
// -1, so the callers' index (number - 1) comes out negative.
int CellNumber(int hi, int lo) {
    const int h = HexDigitValue((char)hi), l = HexDigitValue((char)lo);
    return h < 0 || l < 0 ? -1 : h * 16 + l;
}

int64_t LadPerfMillis() {
    LARGE_INTEGER count{}, freq{};
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&freq);
    // Multiplying by 1000 before dividing keeps the fraction of a second. A zero frequency yields
    // 0.
    return freq.QuadPart > 0 ? count.QuadPart * 1000 / freq.QuadPart : 0;
}

int CLadScan::ContactKind(int letter) {
    // Letters that are not in the table give kind 0.
    return kContactLetterTable[(unsigned char)letter].nKind;
}

// A lead byte equal to one of the key's stored lead letters selects that kind. Otherwise the plain
// kind is returned, which is 0 when the key has none.
int CLadScan::CoilKind(int lead, int key) {
    const CoilKey& k = CoilKeys()[(unsigned char)key];
    for (int i = 0; i < 2; ++i)
        if (k.lead[i] != 0 && k.lead[i] == (char)lead)
            return k.nLeadKind[i];
    return k.nPlain;
}

// Returns the state array and its length for a kind. An unknown kind gives an empty array with
// nCount 0, which callers test.
ElementArray CLadScan::StatesOfKind(CLadRunState& s, int nKind) {
    switch (nKind) {
        case kKindI: return {s.m_simI, 12};
        case kKindX: return {s.m_simX, 12};
        case kKindZ: return {s.m_simZ, 4};
        case kKindQ: return {s.m_simQ, 8};
        case kKindY: return {s.m_simY, 12};
        case kKindM: return {s.m_simM, 63};
        case kKindN: return {s.m_simN, 63};
        case kKindT: return {s.m_simT, 31};
        case kKindC: return {s.m_simC, 31};
        case kKindR: return {s.m_simR, 31};
        case kKindG: return {s.m_simG, 31};
        case kKindH: return {s.m_simH, 31};
        case kKindP: return {s.m_simP, 2};
        case kKindL: return {s.m_simL, 8};
        case kKindAS: return {s.m_stateAS, 31};
        case kKindMD: return {s.m_stateMD, 31};
        case kKindPI: return {s.m_statePI, 15};
        case kKindMX: return {s.m_stateMX, 15};
        case kKindAR: return {s.m_stateAR, 15};
        case kKindMU: return {s.m_stateMU, 15};
        case kKindDR: return {s.m_stateDR, 240};
        case kKindShift: return {&s.m_stateShift, 1};
        default: return {};
    }
}

int CLadScan::GetContactState(int letter, int nIndex) const {
    const ContactLetter& l = kContactLetterTable[(unsigned char)letter];
    // Letters a control input may not read (H, L, P, S, U and unmapped letters) read 0. Inverted
    // letters turn any nonzero state into 0 and 0 into 1.
    if (!l.bControl)
        return 0;
    const int v = StatesOfKind(l.nKind).State(nIndex);
    return l.bInverted ? (v == 0 ? 1 : 0) : v;
}

// ---- geometry

namespace {

struct Geometry {
    int nLines = 0;
    int nCells = 0;
};

Geometry GridOf(const CLadProgram& p) {
    Geometry g;
    // Cells per line are clamped to 2 through kMaxCells and then to what one line's bytes hold;
    // for example, 6 cells in a line holding 4 give 4. Raising the line width to at least one cell
    // keeps the division below off zero.
    g.nCells = std::clamp(p.CellsPerLine(), 2, kMaxCells);
    const int nLineBytes = std::max(p.m_nLineBytes, kCellBytes);
    g.nLines = std::clamp(p.m_nGridLines, 0, std::min(kMaxGridLines, kCellPlaneBytes / nLineBytes));
    if (g.nCells * kCellBytes > nLineBytes)
        g.nCells = nLineBytes / kCellBytes;
    return g;
}

} // namespace

// ---- cell states

void CLadScan::UpdateCellState(int prefix, int letter, int nIndex, int nLine, int nCell) {
    int nKind;
    bool bInverted = false;
    // A prefix of 0 means a contact cell, which takes its kind and inversion from the letter
    // table. Any other prefix is the coil's lead byte, and a coil is never inverted.
    if (prefix == 0) {
        const ContactLetter& l = kContactLetterTable[(unsigned char)letter];
        nKind = l.nKind;
        bInverted = l.bInverted;
    } else {
        nKind = CoilKind(prefix, letter);
    }
    const ElementArray a = StatesOfKind(nKind);
    // A kind with no state array leaves the cell's shown state as it was.
    if (a.nCount == 0)
        return;
    const int v = a.State(nIndex);
    m_state.m_cellState[nLine][nCell] = bInverted ? (v == 0 ? 1 : 0) : v;
}

void CLadScan::EvalLadder(bool bMonitoring) {
    const Geometry g = GridOf(m_program);
    const int nRows = std::clamp(m_program.m_nLineCount, 0, kDisplayRows);
    int r = 0;
    // Display rows flagged 1 are skipped without advancing r, so grid line r follows the unflagged
    // rows in order. The loop stops at the grid's line count.
    for (int row = 0; row < nRows && r < g.nLines; ++row) {
        if (m_program.m_lineFlags[row] == 1)
            continue;
        // Every cell but the last is a contact cell. The last cell of the line is the coil.
        for (int c = 0; c < g.nCells - 1; ++c) {
            const char* cell = m_program.m_cells + m_program.CellOffset(r, c);
            switch (cell[0]) {
                case ' ':
                    m_state.m_cellState[r][c] = 0;
                    break;
                case '-':
                    m_state.m_cellState[r][c] = 1;
                    break;
                // Edge contacts keep the state PowerFlow computed, except in the first column,
                // where they always show off.
                case 'D':
                case 'd':
                    if (c == 0)
                        m_state.m_cellState[r][c] = 0;
                    break;
                default:
                    // A contact has its letter in byte 0 and its number as two hex digits in bytes
                    // 1-2.
                    UpdateCellState(0, cell[0], CellNumber(cell[1], cell[2]) - 1, r, c);
            }
        }
        const char* coil = m_program.m_cells + m_program.CellOffset(r, g.nCells - 1);
        // A coil cell holds the lead or function in byte 0, the key in byte 1 and the number in
        // bytes 2-3. A zero lead is passed as 1 because UpdateCellState reads prefix 0 as a
        // contact. Since 1 matches no lead letter, the plain kind is used.
        if (coil[1] == ' ')
            m_state.m_cellState[r][g.nCells - 1] = 0;
        else
            UpdateCellState((BYTE)coil[0] == 0 ? 1 : (BYTE)coil[0], coil[1], CellNumber(coil[2], coil[3]) - 1, r,
                            g.nCells - 1);
        ++r;
    }

    // The run screen's state rows.
    struct StateRow {
        int nKind;
        int nElements;
        int nLength;
    };
    static constexpr StateRow kRows[kStateRows] = {
        {kKindI, 12, 14}, {kKindZ, 4, 6},   {kKindX, 12, 14}, {kKindQ, 8, 15},  {kKindY, 12, 18},
        {kKindM, 15, 18}, {kKindT, 15, 18}, {kKindC, 15, 18}, {kKindR, 15, 18}, {kKindG, 15, 18},
        {kKindH, 15, 18}, {kKindL, 8, 11},  {kKindP, 1, 4}};
    for (int i = 0; i < kStateRows; ++i) {
        char* s = m_state.m_strStateRows[i];
        std::fill(s, s + kRows[i].nLength, ' ');
        s[kRows[i].nLength] = 0;
        const ElementArray a = StatesOfKind(kRows[i].nKind);
        for (int k = 0; k < kRows[i].nElements; ++k)
            s[2 + k] = a.State(k) ? '*' : ' ';
    }

    // The marker range register: the highest marker on within the setting's range, plus 1.
    const int s8 = m_program.m_nSysSetting8;
    // Settings 1-4 scan M and 5-8 scan N, over the first 16, 32, 48 or 63 markers. Setting 6
    // checks N32 down to N1 and writes the number of the first one found on. If none is on, the
    // register keeps its value.
    if (!bMonitoring && s8 >= 1 && s8 <= 8) {
        static constexpr int kRange[4] = {16, 32, 48, 63};
        const ElementArray a = StatesOfKind(s8 <= 4 ? kKindM : kKindN);
        for (int i = kRange[(s8 - 1) % 4] - 1; i >= 0; --i)
            if (a.State(i)) {
                m_state.SetSystemRegister(kFirstSystemRegister + kRegMarkerRange, i + 1);
                break;
            }
    }
}

// ---- the scan

void CLadScan::Start(bool bClearMarkers) {
    // Start clears the element states of the listed kinds, the previous H states and each
    // falling-edge cell. M is cleared only on request; N, P, DR and the shift state stay. It then
    // loads the run's own registers 201-240 and flags the first scan.
    CLadRunState& s = m_state;
    if (bClearMarkers)
        std::fill(std::begin(s.m_simM), std::end(s.m_simM), 0);
    for (int kind : {kKindQ, kKindL, kKindZ, kKindI, kKindX, kKindY, kKindT, kKindC, kKindR, kKindG, kKindH, kKindAS,
                     kKindMD, kKindPI, kKindMX, kKindAR, kKindMU}) {
        const ElementArray a = StatesOfKind(kind);
        std::fill(a.pStates, a.pStates + a.nCount, 0);
    }
    std::fill(std::begin(s.m_simHPrev), std::end(s.m_simHPrev), 0);
    const Geometry g = GridOf(m_program);
    for (int r = 0; r < g.nLines; ++r)
        for (int c = 0; c < g.nCells - 1; ++c)
            if (m_program.m_cells[m_program.CellOffset(r, c)] == 'd') {
                s.m_cellState[r][c] = 0;
                s.m_cellPower[r][c][0] = 0;
            }
    s.HoldOwnRegisters(m_program);
    s.m_bFirstScan = 1;
}

void CLadScan::RunScan() {
    // Timer requests and link flags start each scan cleared.
    m_gateTimer = TimerRequest::None;
    m_pwmTimer[0] = m_pwmTimer[1] = TimerRequest::None;
    m_bLinkReceived = m_bLinkExchanged = 0;

    // Q and Y are saved before the coils run, so CheckStimuli can compare this scan's outputs with
    // the last.
    std::copy(std::begin(m_state.m_simQ), std::end(m_state.m_simQ), m_prevQ);
    std::copy(std::begin(m_state.m_simY), std::end(m_state.m_simY), m_prevY);

    int* m = m_state.m_simM;
    // The blink marker alternates every scan. The first-scan marker stays on until EndFirstScan
    // clears it.
    m[kMarkerBlink] = m[kMarkerBlink] ? 0 : 1;
    if (m_state.m_bFirstScan)
        m[kMarkerFirstScan] = 1;

    // A simulation never runs beside a monitor: the scan works out the marker range.
    EvalLadder(false);
    // The first EvalLadder gives the contacts the current element states that power flow reads.
    // The second, after the coils, shows the states the coils produced.
    PowerFlow();
    CoilPass();
    EvalLadder(false);
    UpdateShiftOutputs();
    UpdateAnalogOutputs();
    WriteClockRegisters();
}

void CLadScan::EndFirstScan() {
    if (m_state.m_bFirstScan) {
        m_state.m_bFirstScan = 0;
        m_state.m_simM[kMarkerFirstScan] = 0;
    }
}

// Power is computed column by column, left to right. Column 0 is never written here, so it keeps
// the +1 that RearmCells gave it. For column j, lines joined by a link value of 3 form one node.
// The node is powered when any of its lines passes at j-1 with power at its left. Each line stores
// +1 or -1, and the old value moves to index 1.
void CLadScan::PowerFlow() {
    const Geometry g = GridOf(m_program);
    auto& power = m_state.m_cellPower;
    auto& state = m_state.m_cellState;
    for (int j = 1; j < g.nCells; ++j) {
        int r = 0;
        while (r < g.nLines) {
            int e = r;
            while (e + 1 < g.nLines && m_program.m_links[m_program.CellOffset(e + 1, j - 1) + 2] == 3)
                ++e;
            const auto falling = [&](int k) {
                return j >= 2 && m_program.m_cells[m_program.CellOffset(k, j - 1)] == 'd';
            };
            bool bNode = false;
            for (int k = r; k <= e; ++k) {
                // A falling-edge contact's pulse joins the node of its linked lines, although the power at
                // its left has just gone.
                if (state[k][j - 1] == 1 && (power[k][j - 1][0] == 1 || falling(k)))
                    bNode = true;
            }
            // The coil column holds no edge contacts, so only the columns before it compute edge
            // states.
            const bool bEdgeColumn = j < g.nCells - 1;
            for (int k = r; k <= e; ++k) {
                power[k][j][1] = power[k][j][0];
                // The line behind a falling-edge contact is powered exactly while the contact pulses.
                const bool bOn = falling(k) ? state[k][j - 1] == 1 : bNode;
                power[k][j][0] = bOn ? 1 : -1;
                if (!bEdgeColumn)
                    continue;
                const char c = m_program.m_cells[m_program.CellOffset(k, j)];
                // 'D' is on for the one scan in which the power at its left rises from -1 to +1.
                // 'd' is on for the scan in which it falls from +1 to -1.
                if (c == 'D')
                    state[k][j] = power[k][j][1] == -1 && power[k][j][0] == 1 ? 1 : 0;
                else if (c == 'd')
                    state[k][j] = power[k][j][1] == 1 && power[k][j][0] == -1 ? 1 : 0;
            }
            r = e + 1;
        }
    }
}

// Each line's coil reads the power now and before at the coil column. Q, M, N and Y coils with
// lead 'P' toggle. The set and reset functions latch. Any other coil of these kinds follows the
// power.
void CLadScan::CoilPass() {
    const Geometry g = GridOf(m_program);
    const int c = g.nCells - 1;
    for (int r = 0; r < g.nLines; ++r) {
        const char* coil = m_program.m_cells + m_program.CellOffset(r, c);
        const int nOn = m_state.m_cellPower[r][c][0] == 1 ? 1 : 0;
        const int nWas = m_state.m_cellPower[r][c][1] == 1 ? 1 : 0;
        const int nIndex = CellNumber(coil[2], coil[3]) - 1;
        const int nKind = CoilKind((BYTE)coil[0], coil[1]);
        switch (nKind) {
            case 0:
                break;
            case kKindQ:
            case kKindM:
            case kKindN:
            case kKindY: {
                const ElementArray a = StatesOfKind(nKind);
                const int f = (BYTE)coil[0];
                if (f == 'P') {
                    // The state toggles on a rising edge, or on any powered first scan. For
                    // example, power 0 then 1 turns a state of 0 into 1, and a second powered scan
                    // leaves it at 1.
                    if (nOn && (!nWas || m_state.m_bFirstScan))
                        a.Set(nIndex, a.State(nIndex) ? 0 : 1);
                } else if (IsCoilFunctionSet(f)) {
                    if (nOn)
                        a.Set(nIndex, 1);
                } else if (IsCoilFunctionReset(f)) {
                    if (nOn)
                        a.Set(nIndex, 0);
                } else {
                    a.Set(nIndex, nOn);
                }
                break;
            }
            case kKindH:
                // H numbers outside 1-31 are ignored. Otherwise the old state moves to m_simHPrev
                // before the new one is written.
                if (nIndex >= 0 && nIndex < 31) {
                    m_state.m_simHPrev[nIndex] = m_state.m_simH[nIndex];
                    m_state.m_simH[nIndex] = nOn;
                }
                break;
            default: {
                const ElementArray a = StatesOfKind(nKind);
                if (nIndex < 0 || nIndex >= a.nCount)
                    break;
                // The block's return value becomes the element's state. Indexes outside the kind's
                // array skip the block entirely.
                a.Set(nIndex, SimulateBlock(nKind, nIndex, nOn, nWas));
            }
        }
    }
}

void CLadScan::ExchangeLinkStates() {
    const Geometry g = GridOf(m_program);
    const int c = g.nCells - 1;
    for (int r = 0; r < g.nLines; ++r) {
        const char* coil = m_program.m_cells + m_program.CellOffset(r, c);
        // Only link coils powered now call SimLink, always with power 1. Unpowered links are not
        // called at all.
        if (CoilKind((BYTE)coil[0], coil[1]) != kKindL || m_state.m_cellPower[r][c][0] != 1)
            continue;
        const int nIndex = CellNumber(coil[2], coil[3]) - 1;
        if (nIndex >= 0 && nIndex < 8)
            SimLink(nIndex, 1);
    }
}

// Dispatches a block by kind. Kinds with no block return 0.
int CLadScan::SimulateBlock(int nKind, int nIndex, int nPower, int nPowerPrev) {
    switch (nKind) {
        case kKindT: return SimTimer(nIndex, nPower, nPowerPrev);
        case kKindC: return SimCounter(nIndex, nPower, nPowerPrev);
        case kKindG: return SimCompare(nIndex, nPower);
        case kKindR: return SimClock(nIndex, nPower);
        case kKindP: return SimPwm(nIndex, nPower, nPowerPrev);
        case kKindL: return SimLink(nIndex, nPower);
        case kKindAS: return SimArith(nIndex, nPower, false);
        case kKindMD: return SimArith(nIndex, nPower, true);
        case kKindPI: return SimPid(nIndex, nPower, nPowerPrev);
        case kKindMX: return SimMux(nIndex, nPower);
        case kKindAR: return SimRamp(nIndex, nPower, nPowerPrev);
        case kKindDR: return SimRegister(nIndex, nPower);
        case kKindMU: return SimMu(nIndex, nPower, nPowerPrev);
        case kKindShift: return SimShift(nPower, nPowerPrev);
        default: return 0;
    }
}

// For each line whose coil key is 'T' with a valid number, a running timer gains 4 tenths (0.4 s)
// per call.
void CLadScan::TickTimers() {
    const Geometry g = GridOf(m_program);
    const int c = g.nCells - 1;
    for (int r = 0; r < g.nLines; ++r) {
        const char* coil = m_program.m_cells + m_program.CellOffset(r, c);
        if (coil[1] != 'T')
            continue;
        const int i = CellNumber(coil[2], coil[3]) - 1;
        if (i < 0 || i >= 31)
            continue;
        TimerRun& t = m_state.m_runT[i];
        if (t.bRunning)
            t.fElapsed += 4.0f;
        const BYTE* e = Entry(LadTable::T, 10, i, 31);
        // When the high nibble of byte 1 of the timer's entry is 7, the next timer also advances
        // if it is running.
        if ((e[1] >> 4) == 7 && i + 1 < 31 && m_state.m_runT[i + 1].bRunning)
            m_state.m_runT[i + 1].fElapsed += 4.0f;
    }
}

void CLadScan::UpdateShiftOutputs() {
    const Geometry g = GridOf(m_program);
    const int c = g.nCells - 1;
    const ShiftRun& s = m_state.m_runShift;
    // The shift table's single entry holds the output count in byte 1, the output letter in byte 2
    // and the first output number in byte 3.
    const BYTE* e = Entry(LadTable::Shift, 10, 0, 1);
    const ElementArray a = StatesOfKind(ContactKind(e[2]));
    // Only M, N, Q and Y outputs are driven. Any other letter leaves every output alone.
    const bool bOutputLetter = e[2] == 'M' || e[2] == 'N' || e[2] == 'Q' || e[2] == 'Y';
    for (int r = 0; r < g.nLines; ++r) {
        const char* coil = m_program.m_cells + m_program.CellOffset(r, c);
        if (CoilKind((BYTE)coil[0], coil[1]) != kKindShift || !bOutputLetter)
            continue;
        // While the coil is powered, output k is on only at nPosition. For example, with first
        // number 5, three outputs and position 2, outputs 5, 6 and 7 read off, on, off. On the
        // scan the power drops, all of them go off.
        if (s.nPower) {
            for (int k = 1; k <= e[1]; ++k)
                a.Set(e[3] + k - 2, k == s.nPosition ? 1 : 0);
        } else if (s.nPowerPrev) {
            for (int k = 1; k <= e[1]; ++k)
                a.Set(e[3] + k - 2, 0);
        }
    }
}

// Each scan writes the PC's local time into registers 217-223, which are records 15-21.
void CLadScan::WriteClockRegisters() {
    SYSTEMTIME st{};
    GetLocalTime(&st);
    const int v[7] = {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wDayOfWeek};
    for (int i = 0; i < 7; ++i)
        m_state.SetSystemRegister(kFirstSystemRegister + kRegClockYear + i, v[i]);
}

// nKind 1 is M and 2 is N, with a number counted from 1. Other kinds are ignored.
void CLadScan::SetMarker(int nKind, int nNumber, int nValue) {
    if (nKind == 1)
        StatesOfKind(kKindM).Set(nNumber - 1, nValue);
    else if (nKind == 2)
        StatesOfKind(kKindN).Set(nNumber - 1, nValue);
}

// Entry n from 0 starts at 1 + nEntryBytes × n, so 10-byte entry 2 is at 21. An index outside 0 to
// nCount - 1, an entry wider than 100 bytes or one past the table's end all return the shared zero
// block. This lets callers read e[k] up to k = 99.
const BYTE* CLadScan::Entry(LadTable table, int nEntryBytes, int nIndex, int nCount) const {
    static const BYTE kZero[100] = {};
    const std::span<const BYTE> bytes = m_program.TableBytes(table);
    if (nIndex < 0 || nIndex >= nCount)
        return kZero;
    // Entry n (from 1) has its byte 0 (the number) at 1 + size (n - 1): the pointer reads byte k as p[k].
    const size_t off = 1 + (size_t)nEntryBytes * (size_t)nIndex;
    if (nEntryBytes > 100 || off + (size_t)nEntryBytes > bytes.size())
        return kZero;
    return bytes.data() + off;
}

int CLadScan::ClampRegister(int v) const {
    // Values are clamped to a signed or an unsigned 16-bit range, as the program chooses.
    return m_program.SignedValues() ? std::clamp(v, -32768, 32767) : std::clamp(v, 0, 65535);
}

// ---- values

float CLadScan::TimerElapsedUnits(float fElapsedTenths, int nBase) {
    // Base 4 counts 600 tenths to a unit and reads 0 below 60 tenths; for example, 900 tenths
    // gives 1.5. Every other base gives tenths × 0.1, so 900 gives 90.
    if (nBase == 4)
        return fElapsedTenths < 60.0f ? 0.0f : fElapsedTenths / 600.0f;
    return fElapsedTenths * 0.1f;
}

long long CLadScan::ScaledAnalogInWhole(int n) const {
    if (n < 1 || n > 8)
        return 0;
    const BYTE* e = Entry(LadTable::A, 10, n - 1, 31);
    // The gain takes the low nibble of byte 1 as its hundreds. The offset's sign comes from the
    // high nibble of byte 3. The result is in hundredths, so a gain of 100 at 5.0 V with offset 0
    // gives 50000.
    const int nGain = (e[1] & 15) * 100 + Bcd(e[2]);
    const int nOffset = (e[3] >> 4) ? -Bcd(e[4]) : Bcd(e[4]);
    const long long v = (long long)(((double)nGain * m_state.m_fAnalogIn[n - 1] + nOffset) * 100.0);
    // The stored value is clamped to ±999999, while the return value is the unclamped one.
    m_state.m_nAnalogScaled[n - 1] = Clamp(v, -999999, 999999);
    return v;
}

int CLadScan::ScaledAnalogIn(int n) const {
    // This refreshes the stored value first, then returns it in its clamped form.
    ScaledAnalogInWhole(n);
    return n >= 1 && n <= 8 ? m_state.m_nAnalogScaled[n - 1] : 0;
}

int CLadScan::DataRegisterValue(int n) const {
    if (n < 1 || n > 240)
        return 0;
    return ClampRegister(RegisterValue(m_program, m_state, n - 1));
}

int CLadScan::ResolveParam(BYTE r0, BYTE r1, BYTE r2, int nWidth) const {
    long long v = 0;
    const int n = r0 & 15;
    // An r0 below 0xA0 is a constant of two or three groups. Ranges of r0 pick an operand by its
    // low nibble: B1-BF are timers 1-15 and E0-EF timers 16-31, C1-CF are counters 1-15 and F0-FF
    // counters 16-31. 0xA0 picks by r1, with r2 as the number. B0, C0 and D0 read 0.
    if (r0 < 0xA0) {
        v = nWidth == 2 ? Bcd(r0) * 100 + Bcd(r1) : Bcd(r0) * 10000 + Bcd(r1) * 100 + Bcd(r2);
    } else if (r0 >= 0xA1 && r0 <= 0xAF) {
        // The +0.1 lifts a value just under a hundredth, so 4.9999 V gives 500.
        v = n <= 8 ? (long long)(m_state.m_fAnalogIn[n - 1] * 100.0f + 0.1f) : 0;
    } else if (r0 >= 0xB1 && r0 <= 0xBF) {
        v = TimerValue(n);
    } else if (r0 >= 0xE0 && r0 <= 0xEF) {
        v = TimerValue(16 + n);
    } else if (r0 >= 0xC1 && r0 <= 0xCF) {
        v = CounterValue(n);
    } else if (r0 >= 0xF0) {
        v = CounterValue(16 + n);
    } else if (r0 >= 0xD1 && r0 <= 0xDF) {
        v = ScaledAnalogIn(n);
    } else if (r0 == 0xA0) {
        const int k = r2;
        switch (r1) {
            case 1: v = k >= 1 && k <= 8 ? m_state.m_analogRecs[k - 1][0] : 0; break;
            case 2: v = k >= 1 && k <= 4 ? (long long)(m_state.SystemRegister(kFirstSystemRegister + kRegAnalogOutRaw + k) * 0.24420024 + 0.5) : 0; break;
            case 3: v = DataRegisterValue(k); break;
            case 4: v = k >= 1 && k <= 31 ? m_state.m_runAS[k - 1].nResult : 0; break;
            case 5: v = k >= 1 && k <= 31 ? m_state.m_runMD[k - 1].nResult : 0; break;
            case 6: v = k >= 1 && k <= 15 ? m_state.m_simPI[k - 1].nMV : 0; break;
            case 7: v = k >= 1 && k <= 15 ? m_state.m_runMX[k - 1].nOut : 0; break;
            case 8: v = k >= 1 && k <= 15 ? m_state.m_simAR[k - 1].nOut : 0; break;
            default: v = 0;
        }
    }
    // Values are capped above at 9999 or 999999 by width. Negative values pass unchanged.
    return (int)std::min<long long>(v, nWidth == 2 ? 9999 : 999999);
}

int CLadScan::AnalogOutValue(int n, int nDepth) const {
    if (n < 1 || n > 4)
        return 0;
    // The slots are 10 bytes each after one lead byte. nDepth is passed on, so a chain of outputs
    // referring to outputs ends at kMaxRefDepth.
    const BYTE* slot = m_program.m_tblAQ + 10 * (n - 1) + 1;
    return ResolveValueRef(slot[0], slot[1], slot[2], nDepth);
}

int CLadScan::ResolveValueRef(BYTE x, BYTE y, BYTE z, int nDepth) const {
    if (nDepth > kMaxRefDepth)
        return 0;
    int nClass;
    // An F high nibble takes the class from the low nibble. Otherwise a z of 0xFF makes a
    // four-digit constant, and any other z takes the high nibble as the class. Classes 0 and 1 are
    // a five-digit constant with its top digit in x's low nibble and the sign chosen by the class.
    // The others read operand number y.
    if ((x >> 4) == 0xF)
        nClass = x & 15;
    else if (z == 0xFF)
        return Bcd(x) * 100 + Bcd(y);
    else
        nClass = x >> 4;
    const int k = y;
    switch (nClass) {
        case 0: return (x & 15) * 10000 + Bcd(y) * 100 + Bcd(z);
        case 1: return -((x & 15) * 10000 + Bcd(y) * 100 + Bcd(z));
        // A value slot takes the whole scaled value (a gain near 999 at 10 V passes six digits).
        case 2: return Clamp(ScaledAnalogInWhole(k), INT_MIN, INT_MAX);
        case 3: return k >= 1 && k <= 8 ? (int)(m_state.m_fAnalogIn[k - 1] * 100.0f + 0.1f) : 0;
        case 4: return TimerValue(k);
        case 5: return CounterValue(k);
        case 6: return k >= 1 && k <= 8 ? m_state.m_analogRecs[k - 1][0] : 0;
        case 7: return AnalogOutValue(k, nDepth + 1);
        case 8: return DataRegisterValue(k);
        case 9: return k >= 1 && k <= 31 ? m_state.m_runAS[k - 1].nResult : 0;
        case 10: return k >= 1 && k <= 31 ? m_state.m_runMD[k - 1].nResult : 0;
        case 11: return k >= 1 && k <= 15 ? m_state.m_simPI[k - 1].nMV : 0;
        case 12: return k >= 1 && k <= 15 ? m_state.m_runMX[k - 1].nOut : 0;
        case 13: return k >= 1 && k <= 15 ? m_state.m_simAR[k - 1].nOut : 0;
        default: return 0;
    }
}

void CLadScan::UpdateAnalogOutputs() {
    // Outputs 1-4 are worked out each scan. After them, all eight scaled inputs are refreshed, so
    // the displays see this scan's values.
    for (int k = 1; k <= 4; ++k) {
        const BYTE* slot = m_program.m_tblAQ + 10 * (k - 1) + 1;
        int v = ResolveValueRef(slot[0], slot[1], slot[2], 0);
        // The mode is the project's (Edit > Analog Outputs, a Read), kept in its record; the run's register
        // 208-211 starts from the same value and is the ladder's to change.
        const int m = m_program.StoredRegister(kRegAqModeFirst + k - 1);
        // Record 5 + k is register 207 + k, so output 1's mode lands in register 208.
        m_state.m_sysRegs[kRegAnalogOutMode + k][0] = m;
        // Modes 1 and 3 halve the limits: 2047 for a constant count, 500 for an operand's value.
        const bool bCurrent = m == 1 || m == 3;
        // A plain constant keeps the raw register its dialog or HMI page set (the constant's converter count,
        // 0-4095 for 0-10 V); taking the constant's hundredths for the count made a DR display of 212 and a
        // reference to the output read 500 and 122 for an output at 5.00 V. An operand's value gives the count.
        if (slot[0] == 0) {
            v = std::clamp(v, 0, bCurrent ? 2047 : 4095);
        } else {
            v = std::clamp(v, 0, bCurrent ? 500 : 1000);
            // For example, 500 gives 500 × 4095 / 1000 = 2047 in the raw register.
            m_state.SetSystemRegister(kFirstSystemRegister + kRegAnalogOutRaw + k, v * 4095 / 1000);
        }
        // Records 4-7 are AQ 1-4, and their first int takes the output's value.
        m_state.m_analogRecs[3 + k][0] = v;
        m_state.m_fAnalogOut[k - 1] = (float)v * 0.01f;
    }
    for (int n = 1; n <= 8; ++n)
        ScaledAnalogIn(n);
}

LadClockReading CLadScan::RtcClock() const {
    // While the relay is polled and a reading is held, that reading is returned. Otherwise the
    // PC's local time is used.
    if (m_bCommPoll && m_pRelayClock)
        return *m_pRelayClock;
    SYSTEMTIME st{};
    GetLocalTime(&st);
    LadClockReading c;
    c.year = st.wYear;
    c.month = st.wMonth;
    c.day = st.wDay;
    c.weekday = st.wDayOfWeek;
    c.hour = st.wHour;
    c.minute = st.wMinute;
    c.second = st.wSecond;
    return c;
}

} // namespace lad

namespace lad {

void CLadScan::CheckStimuli(const std::vector<StimulusRecord>& stimuli, std::vector<int>& fired) const {
    fired.clear();
    int oldA = 0, newA = 0, oldB = 0, newB = 0;
    // Codes 0-7 read Q1-Q8 and codes 8-19 read Y1-Y12. Any other code leaves the locals as they
    // were.
    auto read = [&](int code, int& o, int& n) {
        if (code >= 0 && code <= 7) {
            o = m_prevQ[code];
            n = m_state.m_simQ[code];
        } else if (code >= 8 && code <= 19) {
            o = m_prevY[code - 8];
            n = m_state.m_simY[code - 8];
        }
    };
    for (size_t k = 0; k < stimuli.size(); ++k) {
        const StimulusRecord& r = stimuli[k];
        read(r.m_nOutputA, oldA, newA);
        const int wantA = r.m_nEdgeA == 0 ? 1 : 0;
        bool bHolds;
        if (r.m_bUseB == 0) {
            // Edge 0 wants the output on and any other edge wants it off. A record fires only when
            // its outputs are at the wanted levels and at least one of them changed this scan. For
            // example, Q3 going from 0 to 1 fires edge 0, while Q3 staying at 1 does not.
            bHolds = newA == wantA && newA != oldA;
        } else {
            read(r.m_nOutputB, oldB, newB);
            const int wantB = r.m_nEdgeB == 0 ? 1 : 0;
            bHolds = newA == wantA && newB == wantB && (newA != oldA || newB != oldB);
        }
        if (bHolds)
            fired.push_back((int)k);
    }
}

int CLadScan::ApplyStimulus(const StimulusRecord& r, int nModelCode) {
    // Input level 0 sets the element on and any other level sets it off.
    const int v = r.m_nInputLevel == 0 ? 1 : 0;
    const int t = r.m_nInput;
    const ElementArray in = StatesOfKind(kKindI);
    if (t >= 12) {
        StatesOfKind(kKindX).Set(t - 12, v);
        return 0;
    }
    if (t < 0)
        return 0;
    if (t < 6) {
        in.Set(t, v);
        return 0;
    }
    // Codes 6-11 depend on the model code's bits. Some of them also drive analog input code - 7 to
    // 9.8 V or 4.99 V and return its number, so code 8 gives input 1. The function returns 0 when
    // no analog input is driven.
    int nDriven = 0;
    auto drive = [&](int n) {
        m_state.m_fAnalogIn[n - 1] = v ? 9.8f : 4.99f;
        nDriven = n;
    };
    if ((nModelCode & 0x0A) == 0 && (t == 8 || t == 9)) {
        in.Set(t, v);
        drive(t - 7);
    }
    if ((nModelCode & 0x0A) == 0x08) {
        in.Set(t, v);
        if (t >= 8)
            drive(t - 7);
    }
    if ((nModelCode & 0x24) == 0x24 && (t == 8 || t == 9))
        in.Set(t, v);
    if ((nModelCode & 0x0A) == 0x0A)
        in.Set(t, v);
    return nDriven;
}

} // namespace lad
