// The monitor's poll and block-value readers.
#include "lad/link/transfer/LadMonitor.h"

#include "lad/program/ImageOperands.h"
#include "lad/sim/LadScan.h"

#include <algorithm>
#include <cstring>

namespace lad::transfer {

namespace {

// kStx opens each request frame that Exchange builds.
constexpr BYTE kStx = 0x02;
// Finding kEtx at a fixed reply byte tells which reply layout came back, and so where the digits
// sit.
constexpr BYTE kEtx = 0x03;
// VisibleMonitorLines divides the view's top and height by this to count grid lines.
constexpr int kRowHeight = 62;

// A number of nCount reply digits from pos, most significant first (each digit the character less '0').
int Digits(const BYTE* r, int pos, int nCount) {
    // The read stops at kReplyRoom, so a digit run reaching past the buffer yields only its
    // leading digits. For example, "0123" gives 123.
    int v = 0;
    for (int i = 0; i < nCount && pos + i < CRelayProtocol::kReplyRoom; ++i)
        v = v * 10 + (int(r[pos + i]) - '0');
    return v;
}

// A signed value: sign at pos ('-' negative), five digits after it.
int SignedDigits(const BYTE* r, int pos) {
    // For example, "-00250" gives -250.
    const int v = Digits(r, pos + 1, 5);
    return r[pos] == '-' ? -v : v;
}

// Keeps only the low byte: 31 gives "1F". Block numbers go into requests in this form.
std::string Hex2(int n) {
    const char* hex = "0123456789ABCDEF";
    return {hex[(n >> 4) & 15], hex[n & 15]};
}

// Entry nIndex (0-based) of a table of nEntryBytes-byte entries, byte k at p[k]; a zero entry outside it.
const BYTE* EntryOf(const CLadProgram& program, LadTable table, int nEntryBytes, int nIndex, int nCount) {
    // A lookup out of range returns kZero, so callers may read any of the entry's first 100 bytes
    // without checking.
    static const BYTE kZero[100] = {};
    const std::span<const BYTE> bytes = program.TableBytes(table);
    if (nIndex < 0 || nIndex >= nCount || nEntryBytes > 100)
        return kZero;
    // Byte 0 of the table is skipped. With 10-byte entries, index 2 starts at offset 21.
    const size_t off = 1 + size_t(nEntryBytes) * size_t(nIndex);
    if (off + size_t(nEntryBytes) > bytes.size())
        return kZero;
    return bytes.data() + off;
}

// The element requests of one poll. Each stores its reply from byte 7 into an element array of the run
// state, one digit an element.
enum class StoreTo { I, Q, M, N, H, T, C, G, R, S, P, X, Z, Y, L };

struct PollStep {
    char letter;
    int nCommand;    // firmware above 2.5
    int nCommandOld; // 2.5 and lower; 0: not polled
    StoreTo to;
    int nCount;      // states stored above 2.5
    int nCountOld;   // states stored at 2.5 and lower
};

// Steps run in this order. Steps with an old command of 0 (N, and S on every generation) are
// skipped on older relays. S is requested on newer relays but has no state array, so its reply is
// not stored. I, X and Y share a command and differ only in the letter sent.
constexpr PollStep kPollSteps[] = {
    {'I', kCmdMonInputs, kCmdMonInputs, StoreTo::I, 12, 12},
    {'Q', kCmdMonOutputs, kCmdMonOutputs, StoreTo::Q, 8, 8},
    {'M', kCmdMonMarkers, kCmdMonOldArea, StoreTo::M, 63, 15},
    {'N', kCmdMonMarkers, 0, StoreTo::N, 63, 0},
    {'H', kCmdMonBlocks, kCmdMonOldArea, StoreTo::H, 31, 15},
    {'T', kCmdMonBlocks, kCmdMonOldArea, StoreTo::T, 31, 15},
    {'C', kCmdMonBlocks, kCmdMonOldArea, StoreTo::C, 31, 15},
    {'G', kCmdMonBlocks, kCmdMonOldArea, StoreTo::G, 31, 15},
    {'R', kCmdMonBlocks, kCmdMonOldArea, StoreTo::R, 31, 15},
    {'S', kCmdMonShift, 0, StoreTo::S, 0, 0},
    {'P', kCmdMonPwm, kCmdMonPwmOld, StoreTo::P, 1, 1},
    {'X', kCmdMonInputs, kCmdMonInputs, StoreTo::X, 12, 12},
    {'Z', kCmdMonKeys, kCmdMonKeys, StoreTo::Z, 4, 4},
    {'Y', kCmdMonInputs, kCmdMonInputs, StoreTo::Y, 12, 12},
    {'L', kCmdMonOutputs, kCmdMonOutputs, StoreTo::L, 8, 8},
};

int* StatesOf(CLadRunState& s, StoreTo to) {
    switch (to) {
        case StoreTo::I: return s.m_simI;
        case StoreTo::Q: return s.m_simQ;
        case StoreTo::M: return s.m_simM;
        case StoreTo::N: return s.m_simN;
        case StoreTo::H: return s.m_simH;
        case StoreTo::T: return s.m_simT;
        case StoreTo::C: return s.m_simC;
        case StoreTo::G: return s.m_simG;
        case StoreTo::R: return s.m_simR;
        case StoreTo::P: return s.m_simP;
        case StoreTo::X: return s.m_simX;
        case StoreTo::Z: return s.m_simZ;
        case StoreTo::Y: return s.m_simY;
        case StoreTo::L: return s.m_simL;
        // With no array for S, MonitorPoll drops its reply.
        case StoreTo::S: return nullptr;
    }
    return nullptr;
}

} // namespace

void VisibleMonitorLines(const CLadProgram& program, int nTop, int nHeight, MonitorPollPlan& plan) {
    const int nGrid = std::clamp(program.m_nGridLines, 0, kMaxGridLines);
    // nSpan is the visible lines plus three. nAbove starts two lines above the first visible line.
    // For nTop 620 and nHeight 310, nAbove is 8 and nSpan is 8, so value lines are 8 to 16,
    // clamped to the grid.
    const int nSpan = std::max(0, nHeight) / kRowHeight + 3;
    const int nAbove = std::max(0, nTop) / kRowHeight - 2;
    plan.nValueFirst = std::clamp(nAbove, 0, nGrid);
    plan.nValueLast = std::clamp(plan.nValueFirst + nSpan, plan.nValueFirst, nGrid);
    // The parameter refresh counts program lines: the comment rows above the screen are left out.
    int nComments = 0;
    // Only rows 0 to nAbove-1, capped at kDisplayRows, are checked; a flag of 1 marks a comment
    // row.
    for (int row = 0; row < std::min(nAbove, kDisplayRows); ++row)
        if (program.m_lineFlags[row] == 1)
            ++nComments;
    // Its last line is counted from the first before that is held to the grid: at the top of the ladder the
    // range ends two lines before the value lines'.
    plan.nParamFirst = std::clamp(nAbove - nComments, 0, nGrid);
    plan.nParamLast = std::clamp(nAbove - nComments + nSpan, plan.nParamFirst, nGrid);
}

int CLadMonitor::Exchange(const std::string& letters, int nCommand, BYTE* pReply) {
    // The reply is zeroed before any return, so callers that read a rejected reply see zeros.
    std::memset(pReply, 0, CRelayProtocol::kReplyRoom);
    // After a failed exchange the monitoring ends: nothing more is sent (each further request of a lost link
    // would only wait out its time-outs).
    if (m_bFailed)
        return CRelayProtocol::kFailed;
    const int nLength = m_protocol.RequestLength(nCommand);
    // The frame needs 5 header bytes, the letters, and 3 closing bytes for AppendChecksum, and
    // must fit in f's 64 bytes. A bad length also ends the monitoring.
    if (nLength < 8 + (int)letters.size() || nLength > 64) {
        m_bFailed = true;
        return CRelayProtocol::kFailed;
    }
    BYTE f[64] = {};
    const int station = g_nStationId;
    f[0] = kStx;
    f[1] = '?';
    // The station is sent as two decimal digits: 7 gives "07", and 123 keeps only "23".
    f[2] = BYTE('0' + (station / 10) % 10);
    f[3] = BYTE('0' + station % 10);
    f[4] = BYTE(CRelayProtocol::GetBrandLetter());
    std::memcpy(f + 5, letters.data(), letters.size());
    for (int i = 5 + (int)letters.size(); i < nLength - 3; ++i)
        f[i] = '0';
    CRelayProtocol::AppendChecksum(f, nLength);
    ++m_nExchanges;
    const int result = m_protocol.SendCommand(f, nCommand, pReply);
    // Block reads are logged with their outcome before the failure check, so failed ones are
    // recorded too.
    if (letters.compare(0, 2, "BR") == 0)
        m_blockReads.push_back({letters, result == CRelayProtocol::kReplyOk});
    if (result == CRelayProtocol::kFailed || result == CRelayProtocol::kEmptyOrSettled) {
        // A result that carries no reply is no reply.
        m_bFailed = true;
        return CRelayProtocol::kFailed;
    }
    // Results other than kFailed and kEmptyOrSettled return without setting m_bFailed;
    // ReadAnalogInputs counts on this.
    return result;
}

MonitorPollEnd CLadMonitor::MonitorPoll() {
    BYTE r[CRelayProtocol::kReplyRoom];
    if (Exchange("MR", kCmdMonModeRead, r) != CRelayProtocol::kReplyOk)
        return MonitorPollEnd::Failed;
    // The stored mode reply is clamped to between 8 bytes and kReplyRoom.
    m_modeReply.assign(r, r + std::clamp(m_protocol.ReplyLength(kCmdMonModeRead), 8, CRelayProtocol::kReplyRoom));
    // Byte 7 of '0' means the relay is not running, and no states are changed.
    if (r[7] == '0')
        return MonitorPollEnd::NotRunning;

    const bool bOld = Older();
    // The replies of this poll, stored only when every request went through.
    struct Received {
        StoreTo to;
        int nCount;
        BYTE reply[CRelayProtocol::kReplyRoom];
    };
    std::vector<Received> received;
    received.reserve(std::size(kPollSteps));
    for (const PollStep& step : kPollSteps) {
        const int nCommand = bOld ? step.nCommandOld : step.nCommand;
        const int nCount = bOld ? step.nCountOld : step.nCount;
        if (nCommand == 0)
            continue;
        // P is polled only with model bit 0x04, and L only with bit 0x20.
        if (step.to == StoreTo::P && !(m_plan.nModelCode & 0x04))
            continue;
        if (step.to == StoreTo::L && !(m_plan.nModelCode & 0x20))
            continue;
        if (step.to == StoreTo::Z && !(m_plan.fFirmwareText > 1.65f)) {
            // Without the keypad inputs the Z states read 0.
            Received z{StoreTo::Z, 4, {}};
            // No request is sent. Byte 7 onward reads '0', so Z's four states become 0.
            std::memset(z.reply, '0', 47);
            received.push_back(z);
            continue;
        }
        Received got{step.to, nCount, {}};
        // Letters are "CR", the element letter and "FF", such as "CRMFF". Any failure returns
        // before anything is stored, so a poll updates all states or none.
        if (Exchange(std::string("CR") + step.letter + "FF", nCommand, got.reply) != CRelayProtocol::kReplyOk)
            return MonitorPollEnd::Failed;
        received.push_back(got);
        if (step.to == StoreTo::P && bOld) {
            // The older relays tell the PWM block's pattern in a block read of its own.
            BYTE p[CRelayProtocol::kReplyRoom];
            if (Exchange("BRP01", kCmdMonPwmPattern, p) != CRelayProtocol::kReplyOk)
                return MonitorPollEnd::Failed;
            // Only PWM blocks 1 and 2 take the pattern digit from reply byte 7.
            if (m_plan.nPwmPanelBlock == 1 || m_plan.nPwmPanelBlock == 2)
                m_state.m_runP[m_plan.nPwmPanelBlock - 1].nLastCode = int(p[7]) - '0';
        }
    }

    // The cell states from the states as they stood, and the column flow: the edge contacts follow the
    // relay one poll late.
    CLadScan scan(m_program, m_state);
    scan.EvalLadder(true);
    scan.ColumnFlow();

    // The H states of the poll before, for the H states this poll brings (15 from the older relays).
    std::copy(m_state.m_simH, m_state.m_simH + (bOld ? 15 : 31), m_state.m_simHPrev);
    for (const Received& got : received) {
        int* states = StatesOf(m_state, got.to);
        if (!states)
            continue;
        // Each reply character less '0' is one state: '1' gives 1.
        for (int i = 0; i < got.nCount; ++i)
            states[i] = int(got.reply[7 + i]) - '0';
    }
    // Older relays are not polled for N, so their 15 N states are cleared.
    if (bOld)
        std::fill(m_state.m_simN, m_state.m_simN + 15, 0);

    // Re-evaluates with the fresh states, after the first evaluation ran on the old ones.
    scan.EvalLadder(true);
    return MonitorPollEnd::Stored;
}

// ---- the present values of operands

int CLadMonitor::ReadTimer(int nNumber, int nCommand, int nValuePos) {
    // Only timers 1 to 31 are read. A failed exchange returns 0 and leaves nCur as it was.
    if (nNumber < 1 || nNumber > 31)
        return 0;
    BYTE r[CRelayProtocol::kReplyRoom];
    if (Exchange("BRT" + Hex2(nNumber), nCommand, r) != CRelayProtocol::kReplyOk)
        return 0;
    const int v = Digits(r, nValuePos, 4);
    m_state.m_runT[nNumber - 1].nCur = v;
    return v;
}

int CLadMonitor::ReadTimerPair(int nNumber, bool bOld) {
    const int nCommand = bOld ? kCmdMonTimerOld : kCmdMonTimer;
    // The four value digits start at byte 8 in the older reply and at byte 11 in the newer.
    const int nPos = bOld ? 8 : 11;
    const int v = ReadTimer(nNumber, nCommand, nPos);
    // A two-phase timer keeps its second phase in the next timer.
    if (nNumber >= 1 && nNumber < 31 && (EntryOf(m_program, LadTable::T, 10, nNumber - 1, 31)[1] >> 4) == 7)
        ReadTimer(nNumber + 1, nCommand, nPos);
    // The value returned is the first timer's, even when the second phase was read too.
    return v;
}

int CLadMonitor::AnalogValue(int nKind, int nNumber) {
    if (nNumber < 1 || nNumber > 8)
        return 0;
    // The stored input is scaled by 100; the added 0.1 stops a float just under the mark from
    // truncating down, so 2.35 gives 235. No request is sent: the value comes from the last
    // ReadAnalogInputs.
    if (nKind == kImageAnalog)
        return int(m_state.m_fAnalogIn[nNumber - 1] * 100.0f + 0.1f);
    CLadScan scan(m_program, m_state);
    return scan.ScaledAnalogIn(nNumber);
}

int CLadMonitor::ReadCounter(int nIndex, bool bOld) {
    if (nIndex < 0 || nIndex >= 31)
        return 0;
    BYTE r[CRelayProtocol::kReplyRoom];
    CounterRun& c = m_state.m_runC[nIndex];
    if (!bOld) {
        if (Exchange("BRC" + Hex2(nIndex + 1), kCmdMonCounter, r) != CRelayProtocol::kReplyOk)
            return 0;
        // When the reply ends at byte 18, only the count is present (six digits at byte 10).
        // Otherwise four gate digits at byte 10 come before the count at byte 14.
        if (r[18] == kEtx) {
            c.nCount = Digits(r, 10, 6);
        } else {
            c.nGateElapsed = Digits(r, 10, 4);
            c.nCount = Digits(r, 14, 6);
        }
        return c.nCount;
    }
    // The counter's mode is the high nibble of entry byte 1. Mode 8 uses its own command and
    // reply, with four gate digits at byte 7.
    const int nMode = EntryOf(m_program, LadTable::C, 10, nIndex, 31)[1] >> 4;
    if (Exchange("BRC" + Hex2(nIndex + 1), nMode == 8 ? kCmdMonCounterOld8 : kCmdMonCounterOld, r) !=
        CRelayProtocol::kReplyOk)
        return 0;
    if (nMode == 8)
        c.nGateElapsed = Digits(r, 7, 4);
    // The count sits at byte 7 when the reply ends at byte 15, else at byte 11.
    c.nCount = r[15] == kEtx ? Digits(r, 7, 6) : Digits(r, 11, 6);
    return c.nCount;
}

int CLadMonitor::ReadBlockResult(int nKind, int nNumber) {
    struct Row {
        int nKind;
        const char* letters;
        int nCount;
    };
    // Each kind gives its request letters and highest block number; an unknown kind or a number
    // out of range returns 0 with no request.
    static constexpr Row kRows[] = {{kImageAS, "AS", 31}, {kImageMD, "MD", 31}, {kImagePI, "PI", 15},
                                    {kImageMX, "MX", 15}, {kImageAR, "AR", 15}};
    const Row* row = nullptr;
    for (const Row& k : kRows)
        if (k.nKind == nKind)
            row = &k;
    if (!row || nNumber < 1 || nNumber > row->nCount)
        return 0;
    BYTE r[CRelayProtocol::kReplyRoom];
    // For example, AS block 5 sends "HRAS0501".
    if (Exchange(std::string("HR") + row->letters + Hex2(nNumber) + "01", kCmdMonValue, r) != CRelayProtocol::kReplyOk)
        return 0;
    const int v = SignedDigits(r, 13);
    const int i = nNumber - 1;
    switch (nKind) {
        case kImageAS: m_state.m_runAS[i].nResult = v; break;
        case kImageMD: m_state.m_runMD[i].nResult = v; break;
        case kImagePI: m_state.m_simPI[i].nMV = v; break;
        case kImageMX: m_state.m_runMX[i].nOut = v; break;
        case kImageAR: m_state.m_simAR[i].nOut = v; break;
    }
    return v;
}

int CLadMonitor::ReadOperandValue(int nKind, int nNumber) {
    // Older relays go to ReadOperandValueOld, which serves only timers, counters and analog
    // inputs.
    if (Older())
        return ReadOperandValueOld(nKind, nNumber);
    BYTE r[CRelayProtocol::kReplyRoom];
    switch (nKind) {
        case kImageTimer:
            return ReadTimerPair(nNumber, false);
        case kImageCounter:
            return ReadCounter(nNumber - 1, false);
        case kImageAS:
        case kImageMD:
        case kImagePI:
        case kImageMX:
        case kImageAR:
            return ReadBlockResult(nKind, nNumber);
        case kImageAnalogScaled:
        case kImageAnalog:
            return AnalogValue(nKind, nNumber);
        // One operand's own value: "HR", its letters, its number and "01"; the sign at byte 13, five digits
        // after it (an analog output's digits alone).
        case kImageAT: {
            if (nNumber < 1 || nNumber > 4 || Exchange("HRAT" + Hex2(nNumber) + "01", kCmdMonValue, r) !=
                                                   CRelayProtocol::kReplyOk)
                return 0;
            const int k = nNumber - 1;
            const int v = SignedDigits(r, 13);
            m_state.m_analogRecs[k][0] = v;
            // The signed value is kept raw in m_analogRecs and divided by 100 in m_tempInValues,
            // so 2150 gives 21.5.
            m_state.m_tempInValues[k] = float(v) * 0.01f;
            return v;
        }
        case kImageAQ: {
            if (nNumber < 1 || nNumber > 4 || Exchange("HRAQ" + Hex2(nNumber) + "01", kCmdMonValue, r) !=
                                                   CRelayProtocol::kReplyOk)
                return 0;
            const int v = Digits(r, 14, 5);
            // AQ 1 to 4 go to m_analogRecs rows 4 to 7 (AQ1 is row 4).
            m_state.m_analogRecs[nNumber + 3][0] = v;
            return v;
        }
        case kImageDR: {
            if (nNumber < 1 || nNumber > 240 ||
                Exchange("HRDR" + Hex2(nNumber) + "01", kCmdMonValue, r) != CRelayProtocol::kReplyOk)
                return 0;
            const int v = SignedDigits(r, 13);
            // Registers 201-240 too are the run's own while monitoring, not the project's.
            m_state.m_runDR[nNumber - 1].nValue = v;
            return v;
        }
        default:
            return 0;
    }
}

// Every other kind returns 0 without a request.
int CLadMonitor::ReadOperandValueOld(int nKind, int nNumber) {
    switch (nKind) {
        case kImageTimer:
            return ReadTimerPair(nNumber, true);
        case kImageCounter:
            return ReadCounter(nNumber - 1, true);
        case kImageAnalogScaled:
        case kImageAnalog:
            return AnalogValue(nKind, nNumber);
        default:
            return 0;
    }
}

// ---- the block-value readers

bool CLadMonitor::ReadAnalogInputs() {
    BYTE r[CRelayProtocol::kReplyRoom];
    const int result = Exchange("BRG01", kCmdMonAnalogIn, r);
    // A block read whose reply did not check costs its values only.
    if (result == CRelayProtocol::kReplyOk)
        for (int i = 0; i < 8; ++i)
            m_state.m_fAnalogIn[i] = float(Digits(r, 7 + 4 * i, 4)) * 0.01f;
    return result != CRelayProtocol::kFailed;
}

// Order: analog inputs, then AQ, then the system registers, then AT, then visible line blocks. Any
// failed exchange stops the rest and returns false.
bool CLadMonitor::ReadMonitorBlockValues() {
    BYTE r[CRelayProtocol::kReplyRoom];
    if (!ReadAnalogInputs())
        return false;
    {
        // The scan is built only after the fresh inputs are stored, so ScaledAnalogIn works from
        // them; the values it returns are not kept here.
        CLadScan scan(m_program, m_state);
        for (int n = 1; n <= 8; ++n)
            scan.ScaledAnalogIn(n);
    }
    if (Exchange("HRAQ0104", kCmdMonTable4, r) != CRelayProtocol::kReplyOk)
        return false;
    // Four AQ values in one reply, four digits each, at bytes 15, 21, 27 and 33.
    for (int k = 0; k < 4; ++k)
        m_state.m_fAnalogOut[k] = float(Digits(r, 15 + 6 * k, 4)) * 0.01f;
    if (m_plan.fFirmwareVersion > 3.09f) {
        // Registers 208 to 239 come in eight reads of four: m is 208, 212, and so on up to 236.
        for (int m = 208; m <= 236; m += 4) {
            if (Exchange("HRDR" + Hex2(m) + "04", kCmdMonTable4, r) != CRelayProtocol::kReplyOk)
                return false;
            for (int k = 0; k < 4; ++k) {
                // The relay's registers are the run's (the monitor holds its own registers 201-240), among
                // them the analog outputs' modes the run screen shows; the project keeps its own.
                const int v = SignedDigits(r, 13 + 6 * k);
                m_state.SetSystemRegister(m + k, v);
                if (m + k >= 212 && m + k <= 215)
                    m_state.m_analogRecs[4 + m + k - 212][0] = v;
            }
        }
    }
    if (Exchange("HRAT0104", kCmdMonTable4, r) != CRelayProtocol::kReplyOk)
        return false;
    for (int k = 0; k < 4; ++k) {
        const int v = SignedDigits(r, 13 + 6 * k);
        m_state.m_analogRecs[k][0] = v;
        m_state.m_tempInValues[k] = float(v) * 0.01f;
    }
    // Only the value lines the plan marks as visible are read.
    for (int line = m_plan.nValueFirst; line < m_plan.nValueLast; ++line)
        if (!ReadLineBlock(line))
            return false;
    return true;
}

bool CLadMonitor::ReadLineBlock(int nLine) {
    const int nCells = m_program.CellsPerLine();
    // Lines out of range, and blank or unnumbered coils below, are skipped with true, so only a
    // failed exchange stops the caller's loop.
    if (nLine < 0 || nLine >= std::min(m_program.m_nGridLines, kMaxGridLines) || nCells < 1)
        return true;
    // The coil is the last cell of the line.
    const char* coil = m_program.m_cells + m_program.CellOffset(nLine, nCells - 1);
    if (coil[2] == ' ' && coil[3] == ' ')
        return true;
    const int n = CellNumber(coil[2], coil[3]);
    if (n < 1)
        return true;
    BYTE r[CRelayProtocol::kReplyRoom];
    switch (CLadScan::CoilKind((BYTE)coil[0], coil[1])) {
        case kKindT:
            ReadOperandValue(kImageTimer, n);
            break;
        case kKindC:
            ReadCounter(n - 1, false);
            break;
        case kKindP: {
            if (n > 2)
                break;
            const int result = Exchange("BRP" + Hex2(n), kCmdMonPwmValues, r);
            if (result != CRelayProtocol::kReplyOk)
                break;
            PwmRun& p = m_state.m_runP[n - 1];
            // A reply ending at byte 21 holds period and pulse count. The other layout holds a
            // code digit at byte 10, and on-time and period only when that code is nonzero.
            if (r[21] == kEtx) {
                p.nPeriod = Digits(r, 10, 4);
                p.nPulses = Digits(r, 14, 5);
            } else {
                p.nLastCode = int(r[10]) - '0';
                if (p.nLastCode != 0) {
                    p.nOnTime = Digits(r, 11, 5);
                    p.nPeriod = Digits(r, 16, 5);
                }
            }
            break;
        }
        // The element letter S names the add/subtract block: a shift register's coil reads AS n too.
        case kKindAS:
        case kKindShift: ReadBlockResult(kImageAS, n); break;
        case kKindMD: ReadBlockResult(kImageMD, n); break;
        case kKindPI: ReadBlockResult(kImagePI, n); break;
        case kKindMX: ReadBlockResult(kImageMX, n); break;
        case kKindAR: ReadBlockResult(kImageAR, n); break;
        case kKindDR: ReadOperandValue(kImageDR, n); break;
        default: break;
    }
    return !m_bFailed;
}

bool CLadMonitor::ReadMonitorBlockValuesOld() {
    if (!ReadAnalogInputs())
        return false;
    // Every line of the four-cell grid, on screen or not.
    const int nLines = std::min({m_program.m_nGridLines, kMaxGridLines, kCellPlaneBytes / kNarrowLineBytes});
    // The loop stops at the first failed exchange.
    for (int line = 0; line < nLines && !m_bFailed; ++line) {
        // The coil is cell 3 of the narrow line.
        const char* coil = m_program.m_cells + line * kNarrowLineBytes + 3 * kCellBytes;
        const int n = CellNumber(coil[2], coil[3]);
        if (n < 1)
            continue;
        const int kind = CLadScan::CoilKind((BYTE)coil[0], coil[1]);
        if (kind == kKindT)
            ReadOperandValueOld(kImageTimer, n);
        else if (kind == kKindC)
            ReadCounter(n - 1, true);
    }
    return !m_bFailed;
}

// ---- the parameters

int CLadMonitor::ResolveMonitorParam(const BYTE* ref, int nForm, bool& bConstant) {
    int v = 0;
    const int kind = DecodeImageOperand(ref, &v, nForm);
    // A kind of 0 or less means a constant. It reads as 0 here, and the caller resolves it itself
    // without a request.
    bConstant = kind <= 0;
    return bConstant ? 0 : ReadOperandValue(kind, v);
}

void CLadMonitor::RefreshMonitorParams() {
    BYTE r[CRelayProtocol::kReplyRoom];
    // A mode read goes first. If it fails, no parameter is refreshed.
    if (Exchange("MR", kCmdMonModeRead, r) != CRelayProtocol::kReplyOk)
        return;
    for (int line = m_plan.nParamFirst; line < m_plan.nParamLast && !m_bFailed; ++line)
        RefreshLineParams(line);
}

void CLadMonitor::RefreshLineParams(int nLine) {
    const int nCells = m_program.CellsPerLine();
    if (nLine < 0 || nLine >= std::min(m_program.m_nGridLines, kMaxGridLines) || nCells < 1)
        return;
    const char* coil = m_program.m_cells + m_program.CellOffset(nLine, nCells - 1);
    const int n = CellNumber(coil[2], coil[3]);
    if (n < 1)
        return;
    const int i = n - 1;
    CLadScan scan(m_program, m_state);
    // A reference: an operand's present value read from the relay (clamped as given), or a constant as the
    // simulation's parameter loading takes it (with the simulation's clamp).
    auto param = [&](BYTE b0, BYTE b1, BYTE b2, int nForm, int nWidth, long long lo, long long hi) {
        const BYTE ref[3] = {b0, b1, b2};
        bool bConstant = false;
        long long v = ResolveMonitorParam(ref, nForm, bConstant);
        if (bConstant)
            v = nForm == kFormParamRef ? scan.ResolveParam(b0, b1, b2, nWidth) : scan.ResolveValueRef(b0, b1, b2);
        return int(std::clamp(v, lo, hi));
    };
    // 2^40 works as no practical limit for these clamps.
    constexpr long long kAny = 1LL << 40;
    switch (CLadScan::CoilKind((BYTE)coil[0], coil[1])) {
        case kKindT: {
            if (i >= 31)
                break;
            const BYTE* e = EntryOf(m_program, LadTable::T, 10, i, 31);
            m_state.m_runT[i].nPreset = param(e[2], e[3], e[6], kFormParamRef, 2, 0, 9999);
            // A mode-7 timer also refreshes the next timer's preset, unless it is timer 31.
            if ((e[1] >> 4) == 7 && i + 1 < 31) {
                const BYTE* e2 = EntryOf(m_program, LadTable::T, 10, i + 1, 31);
                m_state.m_runT[i + 1].nPreset = param(e2[2], e2[3], e2[6], kFormParamRef, 2, 0, 9999);
            }
            break;
        }
        case kKindC: {
            if (i >= 31)
                break;
            const BYTE* e = EntryOf(m_program, LadTable::C, 10, i, 31);
            CounterRun& c = m_state.m_runC[i];
            if ((e[1] >> 4) == 8) {
                const std::span<const BYTE> table = m_program.TableBytes(LadTable::C);
                // In the C table, the preset's third reference byte for mode 8 sits at
                // kCounterExtraBase + n; past the table's end it reads 0.
                const size_t x = size_t(kCounterExtraBase + n);
                const BYTE extra = x < table.size() ? table[x] : 0;
                c.nHigh = param(e[2], e[3], e[6], kFormParamRef, 3, 0, kAny);
                c.nLow = param(e[4], e[5], e[7], kFormParamRef, 3, 0, kAny);
                c.nPreset = param(e[8], e[9], extra, kFormParamRef, 2, 0, 9999);
                // nGateCopy starts equal to the refreshed preset.
                c.nGateCopy = c.nPreset;
            } else {
                c.nPreset = param(e[2], e[3], e[8], kFormParamRef, 3, 0, kAny);
            }
            break;
        }
        case kKindG: {
            if (i >= 31)
                break;
            const BYTE* e = EntryOf(m_program, LadTable::G, 10, i, 31);
            CompareRun& g = m_state.m_runG[i];
            g.nR = param(e[2], e[3], e[8], kFormParamRef, 2, 0, 9999);
            // Ax and Ay as the simulation's comparator takes them: 0 to 9999.
            g.nAx = param(e[6], e[4], 0xFF, kFormValueSlot, 0, 0, 9999);
            g.nAy = param(e[7], e[5], 0xFF, kFormValueSlot, 0, 0, 9999);
            break;
        }
        // The element letter S names the add/subtract block: a shift register's coil refreshes AS n's values.
        case kKindAS:
        case kKindShift:
        case kKindMD: {
            if (i >= 31)
                break;
            // The kind is read again to choose between the MD and AS tables; a shift coil takes
            // AS.
            const bool bMd = CLadScan::CoilKind((BYTE)coil[0], coil[1]) == kKindMD;
            const BYTE* e = EntryOf(m_program, bMd ? LadTable::MD : LadTable::AS, 20, i, 31);
            ArithRun& a = bMd ? m_state.m_runMD[i] : m_state.m_runAS[i];
            a.nV1 = param(e[1], e[2], e[3], kFormValueSlot, 0, -32768, 32767);
            a.nV2 = param(e[4], e[5], e[6], kFormValueSlot, 0, -32768, 32767);
            a.nV3 = param(e[7], e[8], e[9], kFormValueSlot, 0, -32768, 32767);
            break;
        }
        case kKindPI: {
            if (i >= 15)
                break;
            const BYTE* e = EntryOf(m_program, LadTable::PI, 30, i, 15);
            PidRun& p = m_state.m_simPI[i];
            p.nSV = param(e[2], e[3], e[4], kFormValueSlot, 0, -32768, 32767);
            p.nPV = param(e[5], e[6], e[7], kFormValueSlot, 0, -32768, 32767);
            // Ts, Kp, Ti and Td are held to at least 1; SV and PV may be negative.
            p.nTs = param(e[8], e[9], e[10], kFormValueSlot, 0, 1, 32767);
            p.nKp = param(e[11], e[12], e[13], kFormValueSlot, 0, 1, 32767);
            p.nTi = param(e[14], e[15], e[16], kFormValueSlot, 0, 1, 32767);
            p.nTd = param(e[17], e[18], e[19], kFormValueSlot, 0, 1, 32767);
            break;
        }
        case kKindP: {
            if (i >= 2)
                break;
            const BYTE* e = EntryOf(m_program, LadTable::P, 100, i, 2);
            PwmRun& p = m_state.m_runP[i];
            if ((e[1] >> 4) == 1) {
                // Mode 1 picks the group of the last code (1 to 8, else 1) at e + 6s - 4. s = 1
                // reads e[2..7], and s = 2 reads e[8..13].
                const int s = p.nLastCode >= 1 && p.nLastCode <= 8 ? p.nLastCode : 1;
                const BYTE* g = e + 6 * s - 4;
                p.nPeriod = param(g[0], g[1], g[2], kFormParamRef, 3, -kAny, kAny);
                p.nOnTime = param(g[3], g[4], g[5], kFormParamRef, 3, -kAny, kAny);
            } else if ((e[1] >> 4) == 2) {
                // Mode 2 has one fixed group at e[2..7]. Other modes leave period and on-time
                // unchanged.
                p.nPeriod = param(e[2], e[3], e[4], kFormParamRef, 3, -kAny, kAny);
                p.nOnTime = param(e[5], e[6], e[7], kFormParamRef, 3, -kAny, kAny);
            }
            break;
        }
        case kKindAR: {
            if (i >= 15)
                break;
            const BYTE* e = EntryOf(m_program, LadTable::AR, 30, i, 15);
            RampRun& a = m_state.m_simAR[i];
            for (int k = 0; k < 5; ++k)
                a.nParam[k] = param(e[2 + 3 * k], e[3 + 3 * k], e[4 + 3 * k], kFormValueSlot, 0, -65534, 65535);
            // The ramp's time: hundredths of a second up to 10 s in mode 1, else tenths.
            a.nParam[5] = (e[1] >> 4) == 1 ? param(e[17], e[18], e[19], kFormValueSlot, 0, 0, 1000)
                                           : param(e[17], e[18], e[19], kFormValueSlot, 0, -kAny, kAny);
            a.nParam[6] = param(e[20], e[21], e[22], kFormValueSlot, 0, -10000, 10000);
            break;
        }
        case kKindDR: {
            if (i >= 240)
                break;
            const BYTE* e = EntryOf(m_program, LadTable::DR, 10, i, 240);
            // The program decides whether the register source is held to a signed or an unsigned
            // 16-bit range.
            const bool bSigned = m_program.SignedValues();
            m_state.m_runDR[i].nSource =
                param(e[1], e[2], e[3], kFormValueSlot, 0, bSigned ? -32768 : 0, bSigned ? 32767 : 65535);
            break;
        }
        case kKindMU: {
            if (i >= 15)
                break;
            const BYTE* e = EntryOf(m_program, LadTable::MU, 10, i, 15);
            MuRun& u = m_state.m_runMU[i];
            u.nV1 = param(e[2], e[3], e[4], kFormValueSlot, 0, 0, 65535);
            u.nV2 = param(e[5], e[6], e[7], kFormValueSlot, 0, -kAny, kAny);
            // The code is e[8] times 100 plus Bcd of e[9].
            u.nCode = e[8] * 100 + Bcd(e[9]);
            break;
        }
        case kKindMX: {
            if (i >= 15)
                break;
            const BYTE* e = EntryOf(m_program, LadTable::MX, 20, i, 15);
            MuxRun& x = m_state.m_runMX[i];
            for (int k = 0; k < 4; ++k)
                x.nV[k] = param(e[2 + 3 * k], e[3 + 3 * k], e[4 + 3 * k], kFormValueSlot, 0, -32768, 32767);
            break;
        }
        default:
            break;
    }
}

MonitorPollEnd CLadMonitor::RunWorkerPoll() {
    const MonitorPollEnd end = MonitorPoll();
    // Parameters and block values are read only after a poll stored its states.
    if (end != MonitorPollEnd::Stored)
        return end;
    RefreshMonitorParams();
    if (Older())
        ReadMonitorBlockValuesOld();
    else
        ReadMonitorBlockValues();
    // A failure during the parameter or block reads still reports the whole poll as failed.
    return m_bFailed ? MonitorPollEnd::Failed : MonitorPollEnd::Stored;
}

void TakePolledState(CLadRunState& view, const CLadRunState& polled, const std::vector<ForcedInput>& forcedSince) {
    // What only the window thread sets stays the view's.
    const CSwitchStateTable link = view.m_linkBits;
    const int hs[2] = {view.m_hsInputValue[0], view.m_hsInputValue[1]};
    // The whole polled state replaces the view. Only the link bits and the two m_hsInputValue
    // entries are saved and put back.
    view = polled;
    view.m_linkBits = link;
    view.m_hsInputValue[0] = hs[0];
    view.m_hsInputValue[1] = hs[1];
    // Each input forced since the poll began is applied again over the polled states, in order, so
    // a later force on the same index wins.
    for (const ForcedInput& f : forcedSince)
        CLadScan::StatesOfKind(view, f.nKind).Set(f.nIndex, f.nState);
}

} // namespace lad::transfer
