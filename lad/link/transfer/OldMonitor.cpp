/*
 * Polls and decodes the monitor of an older relay. StoreOldMonitorStates spreads one poll's
 * replies, one buffer per letter, into the run state's element arrays. The Decode functions pull
 * fixed-width decimal fields out of "BR" block-value replies. ReadMonitorBlockValuesOld and
 * ReadOperandValueOld send those requests through the given protocol and put the decoded values
 * into the run records. A failed exchange stops the reader, while a reply whose check failed is
 * stored as 0 or skipped.
 */
#include "lad/link/transfer/OldMonitor.h"

#include "lad/program/ImageOperands.h"
#include "lad/sim/LadScan.h"

#include "common/HexDigits.h"

#include <cstdio>
#include <cstring>

namespace lad::transfer {

namespace {

constexpr int kOldEntries = 15;
constexpr int kCmdTimerOld = 38;
constexpr int kCmdCounterOld = 40;
constexpr int kCmdCounter8Old = 41;
constexpr int kCmdAnalogIn = 43;
constexpr BYTE kEtx = 0x03;

int BufferOf(char letter) {
    const char* at = std::strchr(kMonitorLetters, letter);
    // The letter test is needed because strchr also finds the terminating zero, so '\0' would
    // otherwise map to index 15 instead of -1.
    return at && letter ? int(at - kMonitorLetters) : -1;
}

// States 0..count-1 from byte 7 of a reply.
void Take(std::string_view reply, int* states, int count) {
    // Each state is the character minus '0', so reply bytes 7, 8 and 9 holding "101" give states
    // 1, 0 and 1; indexes past the reply's end keep their old state.
    for (int i = 0; i < count; ++i)
        if (7 + (size_t)i < reply.size())
            states[i] = reply[7 + (size_t)i] - '0';
}

// Reads count characters as one decimal number: positions past the reply count as '0' and
// non-digits add 0, so "0512" gives 512 and "05x2" gives 502.
int Digits(std::string_view reply, size_t from, int count) {
    int v = 0;
    for (size_t i = from; i < from + (size_t)count; ++i) {
        const char c = i < reply.size() ? reply[i] : '0';
        v = v * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
    }
    return v;
}

// The request of a block value: "BR", the letter and the number as two hex digits.
int Exchange(CRelayProtocol& protocol, char letter, int nNumber, int nCommand, BYTE* reply) {
    BYTE frame[32] = {};
    char text[16];
    // The number goes out as two hex digits, so timer 12 is requested as "BRT0C", exactly the five
    // bytes copied below.
    std::snprintf(text, sizeof text, "BR%c%02X", letter, nNumber & 0xFF);
    char head[8];
    std::snprintf(head, sizeof head, "%02d", g_nStationId.load() % 100);
    frame[0] = 0x02, frame[1] = '?', frame[2] = BYTE(head[0]), frame[3] = BYTE(head[1]);
    frame[4] = BYTE(CRelayProtocol::GetBrandLetter());
    std::memcpy(frame + 5, text, 5);
    CRelayProtocol::AppendChecksum(frame, 13);
    // The reply is zeroed first so that bytes of an earlier reply are never decoded as this one's.
    std::memset(reply, 0, CRelayProtocol::kReplyRoom);
    return protocol.SendCommand(frame, nCommand, reply, CRelayProtocol::kReplyRoom);
}

std::string_view View(const BYTE* reply) {
    return std::string_view(reinterpret_cast<const char*>(reply), CRelayProtocol::kReplyRoom);
}

// Timer n (0-based) into its record: false when the exchange failed. A reply that failed its check gives 0.
bool ReadTimer(CRelayProtocol& protocol, int n, CLadRunState& run, int& value) {
    BYTE reply[CRelayProtocol::kReplyRoom];
    const int r = Exchange(protocol, 'T', n + 1, kCmdTimerOld, reply);
    if (r == CRelayProtocol::kFailed)
        return false;
    // A reply that failed its check still counts as a finished exchange: the timer shows 0 and the
    // caller goes on.
    value = r == CRelayProtocol::kMonitorReadFailed ? 0 : DecodeOldTimerValue(View(reply));
    run.m_runT[n].nCur = value;
    return true;
}

bool ReadCounter(CRelayProtocol& protocol, const CLadProgram& program, int n, CLadRunState& run, int& value) {
    // Counter entries are 10 bytes each after one leading byte, and the mode is the high nibble of
    // the entry's byte 1; mode 8 asks with command 41, whose reply also carries the gate time.
    const BYTE* e = program.m_tblC + 1 + 10 * n;
    const bool mode8 = (e[1] >> 4) == 8;
    BYTE reply[CRelayProtocol::kReplyRoom];
    const int r = Exchange(protocol, 'C', n + 1, mode8 ? kCmdCounter8Old : kCmdCounterOld, reply);
    if (r == CRelayProtocol::kFailed)
        return false;
    value = 0;
    if (r != CRelayProtocol::kMonitorReadFailed) {
        DecodeOldCounterValue(View(reply), run.m_runC[n]);
        value = run.m_runC[n].nCount;
    }
    return true;
}

} // namespace

void StoreOldMonitorStates(const std::array<std::string_view, kMonitorBuffers>& replies, CLadRunState& run) {
    auto buffer = [&](char letter) { return replies[(size_t)BufferOf(letter)]; };
    Take(buffer('P'), run.m_simP, 1);
    Take(buffer('Q'), run.m_simQ, 8);
    Take(buffer('L'), run.m_simL, 8);
    Take(buffer('I'), run.m_simI, 12);
    Take(buffer('X'), run.m_simX, 12);
    Take(buffer('Y'), run.m_simY, 12);
    Take(buffer('Z'), run.m_simZ, 4);
    Take(buffer('M'), run.m_simM, kOldEntries);
    // Older relays are not polled for N markers, so they are cleared rather than left at old
    // values.
    std::fill(run.m_simN, run.m_simN + kOldEntries, 0);
    Take(buffer('T'), run.m_simT, kOldEntries);
    Take(buffer('C'), run.m_simC, kOldEntries);
    Take(buffer('R'), run.m_simR, kOldEntries);
    Take(buffer('G'), run.m_simG, kOldEntries);
    // The H states of the previous poll are kept before this poll overwrites them.
    std::copy(run.m_simH, run.m_simH + kOldEntries, run.m_simHPrev);
    Take(buffer('H'), run.m_simH, kOldEntries);
}

int DecodeOldTimerValue(std::string_view reply) {
    return Digits(reply, 8, 4);
}

void DecodeOldCounterValue(std::string_view reply, CounterRun& counter) {
    // An ETX at byte 15 marks the short reply, which holds only the 6 count digits at 7-12; any
    // other reply holds the 4-digit gate time first.
    if (reply.size() > 15 && BYTE(reply[15]) == kEtx) {
        counter.nCount = Digits(reply, 7, 6);
        return;
    }
    counter.nGateElapsed = Digits(reply, 7, 4);
    counter.nCount = Digits(reply, 11, 6);
}

void DecodeAnalogInputs(std::string_view reply, CLadRunState& run) {
    for (int i = 0; i < 8; ++i)
        run.m_fAnalogIn[i] = float(Digits(reply, 7 + 4 * (size_t)i, 4)) * 0.01f;
}

bool ReadMonitorBlockValuesOld(CRelayProtocol& protocol, const CLadProgram& program, CLadRunState& run) {
    BYTE frame[32] = {}, reply[CRelayProtocol::kReplyRoom] = {};
    char head[8];
    std::snprintf(head, sizeof head, "%02d", g_nStationId.load() % 100);
    frame[0] = 0x02, frame[1] = '?', frame[2] = BYTE(head[0]), frame[3] = BYTE(head[1]);
    frame[4] = BYTE(CRelayProtocol::GetBrandLetter());
    std::memcpy(frame + 5, "BRG01", 5);
    CRelayProtocol::AppendChecksum(frame, 13);
    const int r = protocol.SendCommand(frame, kCmdAnalogIn, reply, CRelayProtocol::kReplyRoom);
    if (r == CRelayProtocol::kFailed)
        return false;
    if (r != CRelayProtocol::kMonitorReadFailed)
        DecodeAnalogInputs(View(reply), run);
    for (int line = 0; line < kNarrowGridLines; ++line) {
        // The coil is the fourth cell of each narrow line, and its bytes 2-3 are the 1-based
        // number in hex: "0C" gives n = 11, the twelfth entry.
        const char* coil = program.m_cells + line * kNarrowLineBytes + 3 * kCellBytes;
        const int hi = HexDigitValue(coil[2]), lo = HexDigitValue(coil[3]);
        const int n = hi * 16 + lo - 1;
        if (hi < 0 || lo < 0 || n < 0 || n >= kOldEntries)
            continue;
        int value = 0;
        if (coil[1] == 'T') {
            if (!ReadTimer(protocol, n, run, value))
                return false;
            const BYTE mode = program.m_tblT[1 + 10 * n + 1] >> 4;
            // A mode-7 timer also reads the next timer, whose value replaces the first in value;
            // the last entry has no next one.
            if (mode == 7 && n + 1 < kOldEntries && !ReadTimer(protocol, n + 1, run, value))
                return false;
        } else if (coil[1] == 'C') {
            if (!ReadCounter(protocol, program, n, run, value))
                return false;
        }
    }
    return true;
}

int ReadOperandValueOld(CRelayProtocol& protocol, const CLadProgram& program, CLadRunState& run, int nKind,
                        int nNumber) {
    const int n = nNumber - 1;
    int value = 0;
    switch (nKind) {
        case kImageTimer:
            // The result stays 0 when the number is out of range or the exchange failed, because
            // value is written only after a completed exchange.
            if (n >= 0 && n < kOldEntries)
                ReadTimer(protocol, n, run, value);
            return value;
        case kImageCounter:
            if (n >= 0 && n < kOldEntries)
                ReadCounter(protocol, program, n, run, value);
            return value;
        case kImageAnalogScaled:
            return CLadScan(program, run).ScaledAnalogIn(nNumber);
        case kImageAnalog:
            // The +0.1 absorbs float error: 5.12 V times 100 may be 511.99, which would truncate
            // to 511 but gives 512 here.
            return n >= 0 && n < 8 ? int(run.m_fAnalogIn[n] * 100 + 0.1) : 0;
        default:
            return 0;
    }
}

} // namespace lad::transfer
