// The relay's clock and daylight-saving exchanges: read and write the clock, read back the daylight-saving
// choice. Every number a reply carries is taken only when its characters are digits and the value lies in its
// range, so a garbled reply leaves the value the program had.
#include "common/link/RelayProtocol.h"

RelayClockRecord g_relayClock;
int g_bClockFlag = 0;

namespace {

// Two decimal digits, tens first; -1 when either is not a digit.
int Decimal2(const BYTE* p) {
    if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9')
        return -1;
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// One hexadecimal digit (upper case, as the relay sends it); -1 otherwise.
int Hex1(BYTE c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void KeepIfIn(int value, int lo, int hi, int& target) {
    if (value >= lo && value <= hi)
        target = value;
}

void PutDecimal2(BYTE* p, int v) {
    v = v < 0 ? 0 : v > 99 ? 99 : v;
    p[0] = BYTE('0' + v / 10);
    p[1] = BYTE('0' + v % 10);
}

} // namespace

void CRelayProtocol::BuildClockReadFrame(BYTE* pFrame) {
    FillHeader(pFrame);
    const char* letters = "BRR01";
    for (int i = 0; i < 5; ++i)
        pFrame[5 + i] = BYTE(letters[i]);
    AppendChecksum(pFrame, RequestLength(42));
}

void CRelayProtocol::BuildClockWriteFrame(BYTE* pFrame, const RelayClockRecord& clock) {
    FillHeader(pFrame);
    const char* letters = "BWR010";
    for (int i = 0; i < 6; ++i)
        pFrame[5 + i] = BYTE(letters[i]);
    pFrame[11] = BYTE(HexDigit(clock.nWeekday));
    PutDecimal2(pFrame + 12, clock.nHour);
    PutDecimal2(pFrame + 14, clock.nMinute);
    PutDecimal2(pFrame + 16, clock.nSecond);
    PutDecimal2(pFrame + 18, clock.nYear);
    PutDecimal2(pFrame + 20, clock.nMonth);
    PutDecimal2(pFrame + 22, clock.nDay);
    AppendChecksum(pFrame, RequestLength(44));
}

void CRelayProtocol::BuildSrnFrame(BYTE* pFrame) {
    FillHeader(pFrame);
    pFrame[5] = 'S';
    pFrame[6] = 'R';
    pFrame[7] = 'N';
    AppendChecksum(pFrame, RequestLength(95));
}

void CRelayProtocol::DecodeClockReply(const BYTE* r, RelayClockRecord& clock, int& nClockFlag) {
    nClockFlag = r[7] != '1' ? 1 : 0;
    const int weekday = r[8] >= '0' && r[8] <= '9' ? r[8] - '0' : -1;
    KeepIfIn(weekday, 0, 6, clock.nWeekday);
    KeepIfIn(Decimal2(r + 9), 0, 23, clock.nHour);
    KeepIfIn(Decimal2(r + 11), 0, 59, clock.nMinute);
    KeepIfIn(Decimal2(r + 13), 0, 59, clock.nSecond);
    KeepIfIn(Decimal2(r + 15), 0, 99, clock.nYear);
    KeepIfIn(Decimal2(r + 17), 0, 12, clock.nMonth);
    KeepIfIn(Decimal2(r + 19), 0, 31, clock.nDay);
}

void CRelayProtocol::DecodeSrnReply(const BYTE* r, DstSettings& dst) {
    KeepIfIn(r[8] >= '0' && r[8] <= '9' ? r[8] - '0' : -1, 0, 3, dst.nMode);
    DstRule& user = dst.rules[2];
    // The week lists hold five entries, the third value's list 23 (value = index + 1).
    KeepIfIn(Decimal2(r + 25), 1, 12, user.nStartMonth);
    KeepIfIn(Hex1(r[27]), 0, 4, user.nStartWeek);
    KeepIfIn(Decimal2(r + 28), 1, 12, user.nEndMonth);
    KeepIfIn(Hex1(r[30]), 0, 4, user.nEndWeek);
    KeepIfIn(Decimal2(r + 31), 1, 23, user.nThird);
}

int CRelayProtocol::ReadClock() {
    BYTE request[kReplyRoom] = {};
    BYTE reply[kReplyRoom] = {};
    BuildClockReadFrame(request);
    const int result = SendCommand(request, 42, reply);
    // Only a reply that passed its checks is the relay's clock: what a failed monitor read brought back is
    // not.
    if (result == kReplyOk)
        DecodeClockReply(reply, g_relayClock, g_bClockFlag);
    return result;
}

void CRelayProtocol::WriteClock(const DstSettings* pDst) {
    BYTE request[kReplyRoom] = {};
    BYTE reply[kReplyRoom] = {};
    BuildIdReadFrame(request);
    if (SendCommand(request, 0, reply) == kFailed)
        return;
    const int station = Decimal2(reply + 7);
    if (station >= 0)
        g_nStationId = station;

    BuildClockWriteFrame(request, g_relayClock);
    if (SendCommand(request, 44, reply) == kFailed)
        return;

    ILinkOwner* pOwner = GetLinkOwner();
    if (pDst == nullptr || pOwner == nullptr)
        return;
    if (pOwner->GetFirmwareVersion() > 2.5f && !pOwner->IsMonitoring()) {
        BuildSwnFrame(request, pDst->nMode, pDst->rules);
        SendCommand(request, 94, reply);
    }
}

int CRelayProtocol::ReadSrnSettings(DstSettings& dst) {
    BYTE request[kReplyRoom] = {};
    BYTE reply[kReplyRoom] = {};
    BuildSrnFrame(request);
    if (SendCommand(request, 95, reply) == kFailed)
        return 0;
    DecodeSrnReply(reply, dst);
    return 1;
}
