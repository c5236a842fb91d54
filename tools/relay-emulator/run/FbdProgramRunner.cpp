// The emulated relay's FBD program in RUN: the kept records rebuilt and evaluated, and the monitor's reads
// answered from the running diagram.
#include "tools/relay-emulator/run/FbdProgramRunner.h"

#include "tools/relay-emulator/RelayFrame.h"

#include "fbd/program/OperandPool.h"
#include "fbd/program/ProgramData.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/link/image/ProgramImageReader.h"
#include "fbd/view/simulator/SimEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace relayemu {

using namespace fbd;

namespace {

constexpr int kScanMs = 400;
constexpr int kCounterMs = 500;
// After a long pause the program catches up at most this many scans (ten minutes); the rest is skipped.
constexpr long long kMaxCatchUpScans = 1500;

// The relay's operand counts: as many of each kind as any relay of the family offers, so the reader takes
// every number a record may carry and still refuses a number beyond them. Order: inputs, analog inputs, AT,
// AQ, DR, Q, X, Y, H, HS, L, M, N, P, S, T, C, R, G, Z, AS, MD, PID, MX, AR, MU.
OperandCounts RelayCounts() {
    return {12, 8, 4, 4, 240, 8, 12, 12, 31, 2, 8, 63, 63, 2, 1, 255, 255, 255, 255, 4, 255, 255, 30, 30, 30, 30};
}

std::string ReplyFrameOf(const std::string& key, const std::string& data) {
    std::string f;
    f += kStx;
    f += kReplyMark;
    f += "01";
    f += 'D';
    f += key.substr(0, 2);
    f += data;
    return CloseFrame(f);
}


// A six-character value field: a negative value keeps its sign in front of five digits.
std::string SignedDigits6(long long n) {
    if (n >= 0)
        return DecimalDigits(n, 6);
    return "-" + DecimalDigits(-n, 5);
}

std::string Hex2(int n) {
    std::string s;
    s += HexDigit((n >> 4) & 15);
    s += HexDigit(n & 15);
    return s;
}

int Hex2Value(const std::string& s, size_t pos) {
    if (pos + 1 >= s.size())
        return -1;
    const int a = HexValue(s[pos]), b = HexValue(s[pos + 1]);
    return a < 0 || b < 0 ? -1 : a * 16 + b;
}

// A time in the timer's display units: hundredths (base 0), tenths (base 1), else whole units.
long long TimeDigits(float fValue, int nBase) {
    const float scale = nBase == 0 ? 100.0f : nBase == 1 ? 10.0f : 1.0f;
    return std::llround(std::max(0.0f, fValue) * scale);
}

// The element table of a forcible kind and its size.
int* IoTable(IoStateTables& io, char kind, int& size) {
    switch (kind) {
        case 'I':
            return size = 12, io.I;
        case 'X':
            return size = 12, io.X;
        case 'Q':
            return size = 8, io.Q;
        case 'Y':
            return size = 12, io.Y;
        case 'M':
            return size = 63, io.M;
        case 'N':
            return size = 63, io.N;
        case 'Z':
            return size = 4, io.Z;
        default:
            return size = 0, nullptr;
    }
}

} // namespace

FbdProgramRunner::FbdProgramRunner() = default;
FbdProgramRunner::~FbdProgramRunner() = default;

const std::deque<CItemBase*>& FbdProgramRunner::Blocks() {
    static const std::deque<CItemBase*> none;
    return m_program ? m_program->m_blockList.m_blocks : none;
}

CItemBase* FbdProgramRunner::FindBlock(const std::string& symbol) {
    if (!m_program)
        return nullptr;
    for (CItemBase* p : m_program->m_blockList.m_blocks)
        if (p && p->m_strSymbol == symbol.c_str())
            return p;
    return nullptr;
}

bool FbdProgramRunner::Rebuild(const std::map<std::string, std::string>& image) {
    m_program = std::make_unique<CFbdProgram>();
    COperandPool pool{RelayCounts()};
    image::CProgramImageReader reader(*m_program, pool);
    reader.Begin();
    // The map's order is the Read's: blocks ("DRB"), then coils ("OR"), then analog outputs ("PR").
    for (const auto& [key, data] : image) {
        const std::string frame = ReplyFrameOf(key, data);
        const BYTE* bytes = reinterpret_cast<const BYTE*>(frame.data());
        const int len = (int)frame.size();
        image::ReadResult r = image::ReadResult::Skipped;
        if (key.rfind("DRB", 0) == 0 && key.size() == 6 && key != "DRB999")
            r = reader.DecodeBlockReply(bytes, len);
        else if (key.rfind("DRB", 0) == 0 && key.size() == 5)
            r = reader.DecodeBlockReplyOld(bytes, len);
        else if (key.rfind("OR", 0) == 0)
            r = m_older ? reader.DecodeCoilReplyOld(bytes, len) : reader.DecodeCoilReply(bytes, len);
        else if (key.rfind("PRAQ0", 0) == 0 && key.size() == 8 && key[5] >= '1' && key[5] <= '4')
            r = reader.DecodeAnalogOutputReply(bytes, len, key[5] - '1');
        if (r == image::ReadResult::Refused) {
            m_buildError = std::string(reader.m_strError.GetString()) + " (" + key + ")";
            m_program = std::make_unique<CFbdProgram>();
            return false;
        }
    }
    reader.PlaceInputBlocks();
    reader.PlaceOutputCoils();
    reader.ResolveSources();
    // Every input with a source is wired to it, as the sheet's links would be.
    auto& pins = m_program->m_pinTable.m_pins;
    for (PinRecord& in : pins) {
        if (in.m_nPinKind != 0 || in.m_nSourceId == 0)
            continue;
        in.m_bConnected = 1;
        for (PinRecord& out : pins)
            if (out.m_nPinId == in.m_nSourceId)
                out.m_nLinkCount++;
        LinkRecord link;
        link.m_strFrom = in.m_strConnection;
        link.m_strTo = in.m_strBlockSymbol;
        link.m_nFromId = in.m_nSourceId;
        link.m_nToId = in.m_nPinId;
        m_program->m_linkTable.Add(link);
    }
    m_buildError.clear();
    return true;
}

void FbdProgramRunner::Start(const std::map<std::string, std::string>& image, const RunnerSetup& setup) {
    Stop();
    m_older = setup.olderFirmware;
    m_longPwm = setup.longPwmReplies;
    Rebuild(image);
    m_engine = std::make_unique<CSimEngine>(*m_program);
    m_engine->Start();
    m_running = true;
    m_haveLast = false;
    m_counterMs = 0;
    for (const auto& [name, level] : m_forced)
        ApplyForced(name, level);
    Scan();
}

void FbdProgramRunner::Stop() {
    if (m_engine)
        m_engine->Stop();
    m_engine.reset();
    m_program.reset();
    m_running = false;
}

void FbdProgramRunner::Scan() {
    if (m_engine)
        m_engine->Scan();
}

void FbdProgramRunner::Advance(std::chrono::steady_clock::time_point now) {
    if (!m_running)
        return;
    const long long steps = DueRunSteps(now, m_last, m_haveLast, kScanMs, kMaxCatchUpScans);
    for (long long k = 0; k < steps; ++k) {
        m_engine->Scan();
        m_engine->TimerTick();
        m_engine->PwmTickA();
        m_engine->PwmTickB();
        m_counterMs += kScanMs;
        while (m_counterMs >= kCounterMs) {
            m_engine->CounterTick();
            m_counterMs -= kCounterMs;
        }
    }
}

bool FbdProgramRunner::Force(const std::string& name, bool on) {
    if (name.size() != 3)
        return false;
    const int n = Hex2Value(name, 1);
    IoStateTables probe;
    int size = 0;
    if (!IoTable(probe, name[0], size) || n < 1 || n > size)
        return false;
    m_forced[name] = on ? 1 : 0;
    if (m_running) {
        // A relay scans in milliseconds: the change is seen before the next request comes.
        ApplyForced(name, on ? 1 : 0);
        Scan();
    }
    return true;
}

void FbdProgramRunner::ApplyForced(const std::string& name, int level) {
    if (!m_program)
        return;
    int size = 0;
    if (int* table = IoTable(m_program->m_ioState, name[0], size)) {
        const int n = Hex2Value(name, 1);
        if (n >= 1 && n <= size)
            table[n - 1] = level;
    }
    if (CItemBase* p = FindBlock(name); p && p->m_nValue != level) {
        p->m_nPrevValue = p->m_nValue;
        p->m_nValue = level;
        if (CSwitchedElement* marks = SwitchMarksOf(p))
            marks->m_bJustSet = 1;
    }
}

int FbdProgramRunner::StateOf(const std::string& name) {
    const CItemBase* p = FindBlock(name);
    return p ? p->m_nValue : -1;
}

int FbdProgramRunner::ElementState(char kind, int n) {
    if (!m_program)
        return 0;
    const std::string name = std::string(1, kind) + Hex2(n);
    if (const CItemBase* p = FindBlock(name))
        return p->m_nValue ? 1 : 0;
    int size = 0;
    if (int* table = IoTable(m_program->m_ioState, kind, size); table && n >= 1 && n <= size)
        return table[n - 1] ? 1 : 0;
    return 0;
}

int FbdProgramRunner::BlockState(int number) {
    char name[8];
    std::snprintf(name, sizeof name, "B%03d", number);
    const CItemBase* p = FindBlock(name);
    return p && p->m_nValue ? 1 : 0;
}

std::string FbdProgramRunner::AreaData(char area) {
    int count = 0;
    switch (area) {
        case 'B': {
            // Four block states a hex digit, the lowest bit first: 65 digits for 260 blocks, 25 for the
            // older relay's first hundred.
            const int digits = m_older ? 25 : 65;
            std::string d;
            for (int k = 0; k < digits; ++k) {
                int v = 0;
                for (int b = 0; b < 4; ++b)
                    v |= BlockState(4 * k + b + 1) << b;
                d += HexDigit(v);
            }
            return d;
        }
        case 'I':
        case 'X':
        case 'Y':
            count = 12;
            break;
        case 'Q':
        case 'L':
            count = 8;
            break;
        case 'M':
        case 'N':
            count = m_older ? 15 : 63;
            break;
        case 'H':
            count = m_older ? 15 : 31;
            break;
        case 'Z':
            count = 4;
            break;
        case 'S':
            count = 1;
            break;
        case 'P':
            count = m_older ? 1 : 2;
            break;
        default:
            return std::string();
    }
    std::string d;
    for (int n = 1; n <= count; ++n)
        d += ElementState(area, n) ? '1' : '0';
    return d;
}

std::optional<std::string> FbdProgramRunner::BlockValueRead(const std::string& body) {
    if (body == "BRG01") {
        std::string d;
        for (int n = 1; n <= 8; ++n)
            d += DecimalDigits(m_program ? std::llround(m_program->m_analogValues[n] * 100.0f) : 0, 4);
        return d;
    }
    if (body == "BRP01" || body == "BRP02") {
        const CPWM* pwm = dynamic_cast<const CPWM*>(FindBlock(body == "BRP01" ? "P01" : "P02"));
        const int stage = pwm ? std::clamp(pwm->m_nRunStage, 0, 7) : -1;
        const char stageChar = stage < 0 ? '0' : char('1' + stage);
        if (m_older)
            return std::string(1, stageChar) + std::string(11, '0');
        const int period = pwm ? pwm->m_nLivePeriod : 0, width = pwm ? pwm->m_nLiveWidth : 0;
        // The long form: width first, five digits each; the short one: period first, four digits each.
        if (m_longPwm)
            return body.substr(2, 3) + stageChar + DecimalDigits(width, 5) + DecimalDigits(period, 5);
        return body.substr(2, 3) + stageChar + DecimalDigits(period, 4) + DecimalDigits(width, 4);
    }
    if (body.size() != 5 || (body.compare(0, 3, "BRT") != 0 && body.compare(0, 3, "BRC") != 0))
        return std::nullopt;
    // The older relay numbers its timers and counters with one hex digit after a '0'.
    const int n = m_older ? (body[3] == '0' ? HexValue(body[4]) : -1) : Hex2Value(body, 3);
    if (n < 0)
        return std::nullopt;
    if (body[2] == 'T') {
        long long value = 0;
        for (CItemBase* p : Blocks()) {
            const CTimer* t = dynamic_cast<const CTimer*>(p);
            if (t && t->m_nTimerNo == n) {
                value = TimeDigits(t->m_fCurValue1, t->m_nTimeBase1);
                break;
            }
            if (t && t->m_nMode == 6 && t->m_nTimerNo2 == n) {
                value = TimeDigits(t->m_fCurValue2, t->m_nTimeBase2);
                break;
            }
        }
        return m_older ? "0" + DecimalDigits(value, 4) : body.substr(3, 2) + "00" + DecimalDigits(value, 4);
    }
    const CCounter* counter = nullptr;
    for (CItemBase* p : Blocks())
        if (const CCounter* c = dynamic_cast<const CCounter*>(p); c && c->m_nCounterNo == n) {
            counter = c;
            break;
        }
    const std::string count = DecimalDigits(counter ? counter->m_nCurValue : 0, 6);
    const bool window = counter && counter->m_nMode == 7;
    const std::string windowDigits =
        DecimalDigits(counter ? std::llround(std::max(0.0f, counter->m_fCurFixedTime) * 100.0f) : 0, 4);
    if (m_older)
        return window ? windowDigits + count : count;
    return body.substr(3, 2) + "0" + (window ? windowDigits : std::string()) + count;
}

std::optional<std::string> FbdProgramRunner::TableRead(const std::string& body) {
    if (m_older || body.size() != 8 || !m_program)
        return std::nullopt;
    const std::string kind = body.substr(2, 2);
    const auto& blocks = m_program->m_blockList.m_blocks;
    if ((kind == "AT" || kind == "AQ") && body.compare(4, 4, "0104") == 0) {
        std::string d = body.substr(2);
        for (int n = 1; n <= 4; ++n)
            d += SignedDigits6(kind == "AT" ? m_program->m_nTempValues[n] : m_program->m_nAnalogOutValues[n]);
        return d;
    }
    if ((kind == "PI" || kind == "AR") && (body.compare(4, 4, "010F") == 0 || body.compare(4, 4, "100F") == 0)) {
        const int first = body[4] == '0' ? 1 : 16;
        std::string d = body.substr(2);
        for (int n = first; n < first + 15; ++n) {
            long long v = 0;
            for (CItemBase* p : blocks) {
                if (const CPID* pid = dynamic_cast<const CPID*>(p); kind == "PI" && pid && pid->m_nBlockNo == n)
                    v = pid->m_nCurValue;
                if (const CAR* ar = dynamic_cast<const CAR*>(p); kind == "AR" && ar && ar->m_nBlockNo == n)
                    v = ar->m_nCurValue;
            }
            d += SignedDigits6(v);
        }
        return d;
    }
    if (body.compare(6, 2, "01") != 0 || Hex2Value(body, 4) < 0)
        return std::nullopt;
    const int n = Hex2Value(body, 4);
    long long v = 0;
    if (kind == "DR") {
        v = m_engine ? m_engine->FindDrValue(n) : 0;
    } else if (kind == "AS" || kind == "MD") {
        const int type = kind == "AS" ? Code(BlockType::AddSub) : Code(BlockType::MulDiv);
        for (CItemBase* p : blocks)
            if (const CArithBlock* a = dynamic_cast<const CArithBlock*>(p);
                a && a->m_nType == type && a->m_nBlockNo == n)
                v = a->m_nCurValue;
    } else if (kind == "MX") {
        for (CItemBase* p : blocks)
            if (const CMX* mx = dynamic_cast<const CMX*>(p); mx && mx->m_nMxNo == n)
                v = mx->m_nCurValue;
    } else {
        return std::nullopt;
    }
    return body.substr(2) + SignedDigits6(v);
}

std::optional<std::string> FbdProgramRunner::Answer(const std::string& body) {
    if (!m_running)
        return std::nullopt;
    if (body.size() == 5 && body.compare(0, 2, "CR") == 0 && body.compare(3, 2, "FF") == 0) {
        Scan();
        std::string d = AreaData(body[2]);
        if (d.empty())
            return std::nullopt;
        return d;
    }
    if (body.compare(0, 2, "BR") == 0 && body != "BRR01") {
        Scan();
        return BlockValueRead(body);
    }
    if (body.compare(0, 2, "HR") == 0) {
        Scan();
        return TableRead(body);
    }
    return std::nullopt;
}

} // namespace relayemu
