// One monitor poll of the linked relay, on the monitor worker: reads into its own result only.
#include "fbd/link/MonitorPoll.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fbd {

namespace monitorfields {

int ReplyLength(const BYTE* pReply, int nRoom) {
    for (int i = 0; i < nRoom; ++i)
        if (pReply[i] == 0x03)
            return i + 1;
    return 0;
}

long long Number(const BYTE* pReply, int nLength, int nPos, int nWidth) {
    // The data end before the checksum (two characters) and the ETX.
    if (nPos < 0 || nWidth <= 0 || nPos + nWidth > nLength - 3)
        return -1;
    long long v = 0;
    int digits = 0;
    for (int i = 0; i < nWidth; ++i) {
        const BYTE c = pReply[nPos + i];
        if (c < '0' || c > '9')
            break;
        v = v * 10 + (c - '0');
        ++digits;
    }
    return digits ? v : -1;
}

long long SignedNumber(const BYTE* pReply, int nLength, int nPos, int nWidth, bool& bOk) {
    bOk = false;
    if (nPos < 0 || nWidth <= 1 || nPos + nWidth > nLength - 3)
        return 0;
    int sign = 1;
    int pos = nPos;
    // The sign stands where the zeros end ("00-0007") or in front ("-00012").
    int end = nPos;
    while (end < nPos + nWidth - 1 && pReply[end] == '0')
        ++end;
    if (pReply[end] == '-') {
        sign = -1;
        pos = end + 1;
    }
    const long long v = Number(pReply, nLength, pos, nPos + nWidth - pos);
    if (v < 0)
        return 0;
    bOk = true;
    return sign * v;
}

std::vector<int> BlockStates(const BYTE* pReply, int nLength, int nPos, int nDigits, int nMaxStates) {
    std::vector<int> states;
    const int end = std::min(nPos + nDigits, nLength - 3);
    for (int i = nPos; i < end && (int)states.size() < nMaxStates; ++i) {
        // The relay writes its digits in upper case: any other character, a lower-case letter included, is
        // skipped and uses up no states.
        const BYTE c = pReply[i];
        const int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (v < 0)
            continue;
        for (int b = 0; b < 4 && (int)states.size() < nMaxStates; ++b)
            states.push_back((v >> b) & 1);
    }
    return states;
}

int SymbolNumber(const std::string& symbol) {
    if (symbol.size() >= 2 && symbol[0] == 'B') {
        int v = 0;
        for (size_t i = 1; i < symbol.size(); ++i) {
            if (symbol[i] < '0' || symbol[i] > '9' || v > 100000)
                return -1;
            v = v * 10 + (symbol[i] - '0');
        }
        return v;
    }
    if (symbol.size() < 3)
        return -1;
    auto hex = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    const int a = hex(symbol[symbol.size() - 2]), b = hex(symbol[symbol.size() - 1]);
    return a < 0 || b < 0 ? -1 : a * 16 + b;
}

} // namespace monitorfields

using namespace monitorfields;

namespace {

// Type codes the poll tells apart.
enum : int {
    kInput = 2,
    kAnalogInput = 3,
    kOutput = 5,
    kXInput = 6,
    kYOutput = 7,
    kMarker = 8,
    kNMarker = 9,
    kHmi = 10,
    kPwm = 11,
    kShift = 12,
    kDataLink = 13,
    kHigh = 14,
    kLow = 15,
    kTimer = 20,
    kCounter = 21,
    kRtc = 22,
    kComparator = 23,
    kZ = 32,
    kAnalogValue = 33,
    kTempInput = 37,
    kAnalogOutput = 38,
    kDataRegister = 39,
    kAddSub = 50,
    kMulDiv = 51,
    kPid = 52,
    kMx = 53,
    kAr = 54,
};

// A time field in the timer's display units: hundredths (base 0), tenths (base 1), else whole units.
float ScaledTime(long long digits, int nBase) {
    return (float)digits * (nBase == 0 ? 0.01f : nBase == 1 ? 0.1f : 1.0f);
}

std::string Hex2(int n) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    s += digits[(n >> 4) & 15];
    s += digits[n & 15];
    return s;
}

} // namespace

void CMonitorPoll::Prepare(const MonitorPlan& plan) {
    m_plan = plan;
    m_result = MonitorResult{};
}

void CMonitorPoll::PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_post)
        m_post(message, wParam, lParam);
    else if (message == CRelayProtocol::kMsgShowText)
        delete reinterpret_cast<CString*>(wParam);
}

int CMonitorPoll::Ask(const std::string& body, int nCommand) {
    const int length = m_proto.RequestLength(nCommand);
    if (length < 10 || (int)body.size() + 8 > length)
        return 0;
    BYTE frame[256];
    std::memset(frame, '0', sizeof frame);
    frame[0] = 0x02;
    frame[1] = '?';
    const int station = std::clamp(m_plan.nStation, 0, 99);
    frame[2] = BYTE('0' + station / 10);
    frame[3] = BYTE('0' + station % 10);
    frame[4] = BYTE(CRelayProtocol::GetBrandLetter());
    std::memcpy(frame + 5, body.data(), body.size());
    CRelayProtocol::AppendChecksum(frame, length);
    std::memset(m_reply, 0, sizeof m_reply);
    const int r = m_proto.SendCommand(frame, nCommand, m_reply, CRelayProtocol::kReplyRoom);
    if (r == CRelayProtocol::kFailed)
        return 0;
    if (r == CRelayProtocol::kMonitorReadFailed)
        return -1;
    return ReplyLength(m_reply, CRelayProtocol::kReplyRoom);
}

// An area read: nCount characters from byte 7, '1' on and anything else off.
bool CMonitorPoll::ReadArea(char area, int nCommand, int nCount, int* pStates) {
    const int len = Ask(std::string("CR") + area + "FF", nCommand);
    if (len == 0)
        return false;
    for (int i = 0; i < nCount; ++i) {
        const int pos = 7 + i;
        pStates[i] = len > 0 && pos < len - 3 && m_reply[pos] == '1' ? 1 : 0;
    }
    return true;
}

// "MR": the relay still runs. Not in RUN: the view is told to end monitoring.
bool CMonitorPoll::RunState() {
    const int len = Ask("MR", 3);
    if (len <= 0)
        return false;
    if (len < 8 || m_reply[7] == '0') {
        m_result.bNotRunning = true;
        // The newer relay's poll marks the link failed, so the end of monitoring it asks for sends no "ST";
        // the older relay's poll only asks for the end, which stops the relay's program as Monitor off does.
        if (m_plan.fFirmware > 2.5f)
            m_result.bLinkFailed = true;
        PostToMainWindow(CRelayProtocol::kMsgStopMonitor, 0, 0);
        return false;
    }
    return true;
}

void CMonitorPoll::StoreBlockStates(int nMaxBlocks, bool bZeroBeyond) {
    for (const MonitorPlanBlock& b : m_plan.blocks) {
        const int n = SymbolNumber(b.symbol);
        MonitorBlockLive& live = m_result.blocks[b.symbol];
        auto from = [&](const int* states, int count) {
            if (n >= 1 && n <= count) {
                live.bHasValue = true;
                live.nValue = states[n - 1];
            }
        };
        switch (b.type) {
            case kInput:
                from(m_result.I.data(), 12);
                break;
            case kXInput:
                from(m_result.X.data(), 12);
                break;
            case kYOutput:
                from(m_result.Y.data(), 12);
                break;
            case kOutput:
                from(m_result.Q.data(), 8);
                break;
            case kMarker:
                from(m_result.M.data(), 63);
                break;
            case kNMarker:
                from(m_result.N.data(), 63);
                break;
            case kZ:
                from(m_result.Z.data(), 4);
                break;
            case kHmi:
                from(m_areaH.data(), (int)m_areaH.size());
                break;
            case kDataLink:
                from(m_areaL.data(), (int)m_areaL.size());
                break;
            case kShift:
                from(m_areaS.data(), (int)m_areaS.size());
                break;
            case kPwm:
                from(m_areaP.data(), (int)m_areaP.size());
                break;
            case kHigh:
                live.bHasValue = true, live.nValue = 1;
                break;
            case kLow:
                live.bHasValue = true, live.nValue = 0;
                break;
            default:
                if (b.symbol.empty() || b.symbol[0] != 'B')
                    break;
                if (n >= 1 && n <= nMaxBlocks && n <= (int)m_result.blockStates.size()) {
                    live.bHasValue = true;
                    live.nValue = m_result.blockStates[(size_t)n - 1];
                } else if (bZeroBeyond) {
                    // The newer relay's block states: a number the area does not carry (B261 and above, a
                    // "B" without digits) reads 0.
                    live.bHasValue = true;
                    live.nValue = 0;
                }
                break;
        }
    }
}

void CMonitorPoll::PollModuleStatus() {
    m_result = MonitorResult{};
    if (!RunState())
        return;
    // Function block outputs: 65 hex digits, four blocks each.
    int len = Ask("CRBFF", 119);
    if (len == 0)
        return;
    m_result.blockStates = len > 0 ? BlockStates(m_reply, len, 7, 65, 260) : std::vector<int>{};
    if (!ReadArea('I', 49, 12, m_result.I.data()) || !ReadArea('Q', 48, 8, m_result.Q.data()) ||
        !ReadArea('M', 120, 63, m_result.M.data()) || !ReadArea('N', 120, 63, m_result.N.data()))
        return;
    m_areaH.assign(31, 0);
    if (!ReadArea('H', 121, 31, m_areaH.data()) || !ReadArea('X', 49, 12, m_result.X.data()))
        return;
    if (std::atof(m_plan.strFirmwareText.c_str()) > 1.65 && !ReadArea('Z', 71, 4, m_result.Z.data()))
        return;
    if (!ReadArea('Y', 49, 12, m_result.Y.data()))
        return;
    if (m_plan.bHasL) {
        m_areaL.assign(8, 0);
        if (!ReadArea('L', 48, 8, m_areaL.data()))
            return;
    }
    if (m_plan.bHasShift) {
        m_areaS.assign(1, 0);
        if (!ReadArea('S', 46, 1, m_areaS.data()))
            return;
    }
    int pwm[2][3] = {};
    if (m_plan.bHasPwm) {
        m_areaP.assign(2, 0);
        if (!ReadArea('P', 122, 2, m_areaP.data()))
            return;
        for (int k = 0; k < 2; ++k) {
            // A failed read of the stage is no failure of the poll. The exchange reports these reads while
            // monitoring as failed monitor reads; what the reply holds is decoded all the same (a buffer the
            // exchange left cleared gives stage, period and width 0).
            len = Ask(k == 0 ? "BRP01" : "BRP02", 63);
            if (len == 0)
                return;
            if (len < 0)
                len = ReplyLength(m_reply, CRelayProtocol::kReplyRoom);
            if (len < 12)
                continue;
            pwm[k][0] = m_reply[10] >= '1' && m_reply[10] <= '8' ? m_reply[10] - '1' : 0;
            // The short form (ETX at byte 21): period in bytes 11-14, width in 15-18. The long form (24
            // bytes): width in bytes 11-15, period in 16-20.
            const bool shortForm = len == 22;
            const long long period = shortForm ? Number(m_reply, len, 11, 4) : Number(m_reply, len, 16, 5);
            const long long width = shortForm ? Number(m_reply, len, 15, 4) : Number(m_reply, len, 11, 5);
            pwm[k][1] = (int)std::max(0LL, period);
            pwm[k][2] = (int)std::max(0LL, width);
        }
    }
    StoreBlockStates(260, true);
    for (const MonitorPlanBlock& b : m_plan.blocks)
        if (b.type == kPwm) {
            const int k = SymbolNumber(b.symbol) == 1 ? 0 : 1;
            MonitorBlockLive& live = m_result.blocks[b.symbol];
            live.nPwmStage = pwm[k][0], live.nPwmPeriod = pwm[k][1], live.nPwmWidth = pwm[k][2];
        }
    if (!ReadValues(false))
        return;
    // The relay is asked once more before the parameters fed by links are taken from the values read.
    if (Ask("MR", 3) == 0)
        return;
    m_result.bComplete = true;
}

void CMonitorPoll::PollModuleStatusOld() {
    m_result = MonitorResult{};
    if (!RunState())
        return;
    int len = Ask("CRBFF", 45);
    if (len == 0)
        return;
    m_result.blockStates = len > 0 ? BlockStates(m_reply, len, 7, 25, 100) : std::vector<int>{};
    m_areaH.assign(15, 0);
    if (!ReadArea('I', 49, 12, m_result.I.data()) || !ReadArea('Q', 48, 8, m_result.Q.data()) ||
        !ReadArea('M', 47, 15, m_result.M.data()) || !ReadArea('N', 47, 15, m_result.N.data()) ||
        !ReadArea('H', 47, 15, m_areaH.data()) || !ReadArea('X', 49, 12, m_result.X.data()))
        return;
    if (std::atof(m_plan.strFirmwareText.c_str()) > 1.65 && !ReadArea('Z', 71, 4, m_result.Z.data()))
        return;
    if (!ReadArea('Y', 49, 12, m_result.Y.data()))
        return;
    if (m_plan.bHasL) {
        m_areaL.assign(8, 0);
        if (!ReadArea('L', 48, 8, m_areaL.data()))
            return;
    }
    if (m_plan.bHasShift) {
        m_areaS.assign(1, 0);
        if (!ReadArea('S', 46, 1, m_areaS.data()))
            return;
    }
    int stage = 0;
    if (m_plan.bHasPwm) {
        m_areaP.assign(1, 0);
        if (!ReadArea('P', 46, 1, m_areaP.data()))
            return;
        len = Ask("BRP01", 63);
        if (len == 0)
            return;
        if (len > 10 && m_reply[7] >= '0' && m_reply[7] <= '8')
            stage = m_reply[7] == '0' ? -1 : m_reply[7] - '1';
        // The output as it stands after its stage was read.
        if (!ReadArea('P', 46, 1, m_areaP.data()))
            return;
    }
    StoreBlockStates(100, false);
    for (const MonitorPlanBlock& b : m_plan.blocks)
        if (b.type == kPwm)
            m_result.blocks[b.symbol].nPwmStage = stage;
    if (!ReadValues(true) || !ReadBlockParamsOld())
        return;
    m_result.bComplete = true;
}

// The older relay's block parameters that no source gives (a pin unlinked, or linked to a block that gives no
// value): timers, counters, clock switches and comparators, one "DRB" each (the exchange switches to the
// command of the kind the reply names). With a password set the relay is not asked. False when an exchange
// failed.
bool CMonitorPoll::ReadBlockParamsOld() {
    int len = Ask("MR", 3);
    if (len == 0)
        return false;
    m_result.bPasswordSet = len > 0 && 12 < len - 3 && m_reply[12] == '1';
    if (m_result.bPasswordSet)
        return true;
    // The sources are looked at with this poll's inputs, times and counts.
    if (m_plan.markValuedPins)
        m_plan.markValuedPins(m_result, m_plan.blocks);
    // Whether the pin's source gives its value (else the relay's record is read for it).
    auto linked = [](const MonitorPlanBlock& b, int pin) { return (b.valuedPins >> pin & 1u) != 0; };
    for (const MonitorPlanBlock& b : m_plan.blocks) {
        // Each field: its position and width in the reply of the kind.
        struct Field {
            int pos, width;
        };
        std::vector<Field> fields;
        int command = 0;
        if (b.type == kTimer && b.mode >= 0 && b.mode <= 5) {
            if (linked(b, b.mode == 0 || b.mode == 4 ? 2 : 3))
                continue;
            command = 9, fields = {{24, 4}};
        } else if (b.type == kTimer && b.mode == 6) {
            if (linked(b, 2) && linked(b, 3))
                continue;
            command = 10, fields = {{21, 4}, {26, 4}};
        } else if (b.type == kCounter && b.mode == 7) {
            if (linked(b, 3) && linked(b, 4) && linked(b, 5))
                continue;
            command = 13, fields = {{21, 5}, {26, 6}, {32, 6}};
        } else if (b.type == kCounter) {
            if (linked(b, 4))
                continue;
            command = 10, fields = {{24, 6}};
        } else if (b.type == kRtc) {
            command = 8, fields = {{18, 2}, {20, 2}, {22, 2}, {24, 2}, {26, 2}, {28, 2}};
        } else if (b.type == kComparator) {
            if (linked(b, b.mode >= 0 && b.mode <= 2 ? 4 : 3))
                continue;
            command = 9, fields = {{24, 4}};
        } else {
            continue;
        }
        // The older relay numbers its blocks B01-B99.
        const int n = SymbolNumber(b.symbol);
        if (b.symbol.empty() || b.symbol[0] != 'B' || n < 1 || n > 99)
            continue;
        char body[8];
        std::snprintf(body, sizeof body, "DRB%02d", n);
        const int l = Ask(body, command);
        if (l == 0)
            return false;
        if (l < 0)
            continue;
        MonitorBlockLive& live = m_result.blocks[b.symbol];
        for (size_t k = 0; k < fields.size(); ++k) {
            const long long v = Number(m_reply, l, fields[k].pos, fields[k].width);
            if (v >= 0) {
                live.params[k] = v;
                live.nParamMask |= 1 << k;
            }
        }
    }
    return true;
}

// The analog inputs, the timer and counter values and (newer relays) the value tables. False when an
// exchange failed.
bool CMonitorPoll::ReadValues(bool bOlder) {
    int len = Ask("BRG01", 43);
    if (len == 0)
        return false;
    if (len > 0) {
        m_result.bHasAnalog = true;
        for (int k = 0; k < 8; ++k) {
            const long long v = Number(m_reply, len, 7 + 4 * k, 4);
            m_result.analog[(size_t)k] = v < 0 ? 0.0f : (float)v * 0.01f;
        }
    }
    bool needAt = false, needAq = false;
    for (const MonitorPlanBlock& b : m_plan.blocks) {
        MonitorBlockLive& live = m_result.blocks[b.symbol];
        if (b.type == kTimer) {
            // Relay timer numbers: one hex digit on the older relay, two on the newer. A reply whose value
            // field is no number gives no time.
            auto readTime = [&](int number, int command, float& out, bool& got, int base) -> int {
                if (number < 0 || number > (bOlder ? 15 : 255))
                    return -1;
                const std::string body = bOlder ? std::string("BRT0") + "0123456789ABCDEF"[number]
                                                : "BRT" + Hex2(number);
                const int l = Ask(body, command);
                if (l <= 0)
                    return l;
                const long long v = Number(m_reply, l, bOlder ? 8 : 11, 4);
                got = v >= 0;
                if (got)
                    out = ScaledTime(v, base);
                return l;
            };
            float t1 = 0, t2 = 0;
            bool got1 = false, got2 = false;
            const int r = readTime(b.number, bOlder ? 38 : 126, t1, got1, b.timeBase1);
            if (r == 0)
                return false;
            if (b.mode == 6) {
                // Both times are read before either is stored: a second read that fails its check leaves
                // the block's two shown times as they were (the older relay's first time excepted).
                if (r < 0)
                    continue;
                const int r2 = readTime(b.number2, bOlder ? 39 : 126, t2, got2, b.timeBase2);
                if (r2 == 0)
                    return false;
                if (r2 < 0) {
                    // The older relay's first time is taken as soon as it is read.
                    if (bOlder)
                        live.bHasTime = got1, live.fTime1 = t1;
                    continue;
                }
            }
            live.bHasTime = got1, live.fTime1 = t1;
            live.bHasTime2 = got2, live.fTime2 = t2;
        } else if (b.type == kCounter) {
            if (b.number < 0 || b.number > (bOlder ? 15 : 255))
                continue;
            const bool window = b.mode == 7;
            const std::string body =
                bOlder ? std::string("BRC0") + "0123456789ABCDEF"[b.number] : "BRC" + Hex2(b.number);
            const int l = Ask(body, bOlder ? (window ? 41 : 40) : (window ? 128 : 127));
            if (l == 0)
                return false;
            if (l < 0)
                continue;
            long long count;
            if (bOlder) {
                // The count follows the window when the reply is the long one.
                count = Number(m_reply, l, l == 16 ? 7 : 11, 6);
                if (window && l != 16) {
                    const long long w = Number(m_reply, l, 7, 4);
                    live.fWindow = w < 0 ? 0.0f : (float)w * 0.01f;
                }
            } else {
                count = Number(m_reply, l, l == 19 ? 10 : 14, 6);
                if (window && l != 19) {
                    const long long w = Number(m_reply, l, 10, 4);
                    live.fWindow = w < 0 ? 0.0f : (float)w * 0.01f;
                }
            }
            if (count >= 0) {
                live.bHasCount = true;
                live.nCount = (int)count;
            }
        } else if (b.type == kTempInput) {
            needAt = true;
        } else if (b.type == kAnalogOutput) {
            needAq = true;
        }
    }
    if (bOlder)
        return true;

    // The value tables of the newer relay.
    auto table4 = [&](const char* body, std::array<int, 4>& out, bool& has) -> bool {
        const int l = Ask(body, 124);
        if (l == 0)
            return false;
        for (int k = 0; k < 4 && l > 0; ++k) {
            bool ok = false;
            const long long v = SignedNumber(m_reply, l, 13 + 6 * k, 6, ok);
            if (ok) {
                out[(size_t)k] = (int)v;
                has = true;
            }
        }
        return true;
    };
    if (needAt && !table4("HRAT0104", m_result.at, m_result.bHasAt))
        return false;
    if (needAq && !table4("HRAQ0104", m_result.aq, m_result.bHasAq))
        return false;
    // PID and AR outputs, fifteen a request: the ranges the blocks need, all read before the blocks' own
    // values, PI01-PI15, PI16-PI30, AR01-AR15, then AR16-AR30.
    auto rangeOf = [](const MonitorPlanBlock& b) {
        return std::string(b.type == kPid ? "HRPI" : "HRAR") + (b.number <= 15 ? "010F" : "100F");
    };
    auto hasRange = [](const MonitorPlanBlock& b) {
        return (b.type == kPid || b.type == kAr) && b.number >= 1 && b.number <= 30;
    };
    std::map<std::string, std::array<long long, 15>> ranges;
    std::map<std::string, std::array<bool, 15>> rangeOk;
    for (const char* body : {"HRPI010F", "HRPI100F", "HRAR010F", "HRAR100F"}) {
        if (std::none_of(m_plan.blocks.begin(), m_plan.blocks.end(),
                         [&](const MonitorPlanBlock& b) { return hasRange(b) && rangeOf(b) == body; }))
            continue;
        const int l = Ask(body, 125);
        if (l == 0)
            return false;
        auto& values = ranges[body];
        auto& ok = rangeOk[body];
        for (int k = 0; k < 15; ++k) {
            bool good = false;
            values[(size_t)k] = l > 0 ? SignedNumber(m_reply, l, 13 + 6 * k, 6, good) : 0;
            ok[(size_t)k] = good;
        }
    }
    // Then the blocks in their order: PID and AR from their range, DR, AS, MD and MX one request each.
    for (const MonitorPlanBlock& b : m_plan.blocks) {
        MonitorBlockLive& live = m_result.blocks[b.symbol];
        if (b.type == kPid || b.type == kAr) {
            if (!hasRange(b))
                continue;
            const std::string body = rangeOf(b);
            const int k = (b.number - 1) % 15;
            if (rangeOk[body][(size_t)k]) {
                live.bHasCurValue = true;
                live.nCurValue = (int)ranges[body][(size_t)k];
            }
        } else if (b.type == kDataRegister || b.type == kAddSub || b.type == kMulDiv || b.type == kMx) {
            if (b.number < 0 || b.number > 255)
                continue;
            const char* kind = b.type == kDataRegister ? "DR" : b.type == kAddSub ? "AS" : b.type == kMulDiv ? "MD" : "MX";
            const int l = Ask(std::string("HR") + kind + Hex2(b.number) + "01", 123);
            if (l == 0)
                return false;
            bool ok = false;
            const long long v = l > 0 ? SignedNumber(m_reply, l, 13, 6, ok) : 0;
            if (ok) {
                live.bHasCurValue = true;
                live.nCurValue = (int)v;
            }
        }
    }
    return true;
}

} // namespace fbd
