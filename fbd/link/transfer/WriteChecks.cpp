/*
 * Checks a program, before it is written, against what an older relay firmware can run. Each check
 * walks the block list in order, skips null entries and stops at the first block that breaks a
 * limit. CheckFirmwareFeatures gathers flag bits, which FeatureRefusalText turns into one message.
 * The other checks return the message itself, loaded from a string resource and formatted with the
 * block's symbol where the text names it, or an empty string when the program passes.
 */
#include "fbd/link/transfer/WriteChecks.h"

#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/Blocks.h"

namespace fbd::transfer {

namespace {

constexpr UINT IDS_FEATURE_RTC_MODE = 62466;
constexpr UINT IDS_FEATURE_Z = 62467;
constexpr UINT IDS_FEATURE_V_AT = 62468;
constexpr UINT IDS_AR_MU_MODE = 62469; // operand, "AR"/"MU", number, mode
constexpr UINT IDS_FW20_TIMER = 62470;
constexpr UINT IDS_FW20_RTC = 62471;
constexpr UINT IDS_FW20_COMPARE = 62472;
constexpr UINT IDS_FW26_BLOCK_NO = 62473;
constexpr UINT IDS_FW26_M = 62474;
constexpr UINT IDS_FW26_N = 62475;
constexpr UINT IDS_FW26_H = 62476;
constexpr UINT IDS_FW26_PWM_NO = 62477;
constexpr UINT IDS_FW26_PWM_MODE = 62478;
constexpr UINT IDS_FW26_PWM_SOURCE = 62479;
constexpr UINT IDS_FW26_SHIFT = 62480;
constexpr UINT IDS_FW26_TIMER_NO = 62481;
constexpr UINT IDS_FW26_COUNTER_MODE = 62482;
constexpr UINT IDS_FW26_COUNTER_NO = 62483;
constexpr UINT IDS_FW26_RTC_NO = 62484;
constexpr UINT IDS_FW26_COMPARE_NO = 62485;
constexpr UINT IDS_FW26_COMPARE_MODE = 62486;
constexpr UINT IDS_FW26_KIND = 62487;

CString Plain(UINT nId) {
    CString s;
    s.LoadString(nId);
    return s;
}

// The resource text takes one argument, the block's symbol.
CString Named(UINT nId, const CItemBase& b) {
    CString s;
    s.Format(nId, b.m_strSymbol.GetString());
    return s;
}

// The two hex digits after the first letter of an operand name ("M1A" is 0x1A); -1 when they are not hex.
int HexNumberOf(const CString& strName) {
    // A name under three characters gives -1, which passes every "> 15" and "> 1" test below.
    if (strName.GetLength() < 3)
        return -1;
    int v = 0;
    for (int i = 1; i <= 2; ++i) {
        const char c = strName[i];
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        if (d < 0)
            return -1;
        v = v * 16 + d;
    }
    return v;
}

} // namespace

int CheckFirmwareFeatures(const CFbdProgramData& program, double fVersion) {
    // From 1.8 on, every feature is supported. Below it, an RTC in mode 3 sets bit 4, and only
    // below 1.7 does a Z block set bit 2 and an analog value or temperature input set bit 1.
    if (fVersion >= 1.8)
        return 0;
    int flags = 0;
    for (const CItemBase* b : program.m_blockList.m_blocks) {
        if (b == nullptr)
            continue;
        // The branches exclude each other: an RTC block never sets bit 2 or bit 1, whatever its
        // mode.
        if (IsType(b->m_nType, BlockType::Rtc)) {
            if (const auto* r = dynamic_cast<const CRTC*>(b); r && r->m_nMode == 3)
                flags |= 4;
        } else if (fVersion < 1.7 && IsType(b->m_nType, BlockType::Z)) {
            flags |= 2;
        } else if (fVersion < 1.7 && IsTypeIn(b->m_nType, {BlockType::AnalogValue, BlockType::TempInput})) {
            flags |= 1;
        }
    }
    return flags;
}

// With several bits set, only one message is shown, bit 4 before 2 before 1; 0 gives an empty
// string.
CString FeatureRefusalText(int nFlags) {
    if (nFlags & 4)
        return Plain(IDS_FEATURE_RTC_MODE);
    if (nFlags & 2)
        return Plain(IDS_FEATURE_Z);
    if (nFlags & 1)
        return Plain(IDS_FEATURE_V_AT);
    return CString();
}

CString CheckFirmware20Limits(const CFbdProgramData& program) {
    for (const CItemBase* b : program.m_blockList.m_blocks) {
        if (b == nullptr)
            continue;
        // Both the cast and the type number must match before the mode is looked at.
        if (const auto* t = dynamic_cast<const CTimer*>(b);
            t && IsType(b->m_nType, BlockType::Timer) && t->m_nMode == 7)
            return Named(IDS_FW20_TIMER, *b);
        if (const auto* r = dynamic_cast<const CRTC*>(b);
            r && IsType(b->m_nType, BlockType::Rtc) && r->m_nMode == 4)
            return Named(IDS_FW20_RTC, *b);
        if (const auto* c = dynamic_cast<const CAnalogCompare*>(b);
            c && IsType(b->m_nType, BlockType::Comparator) && c->m_nMode == 5)
            return Named(IDS_FW20_COMPARE, *b);
    }
    return CString();
}

CString CheckFirmware26Limits(const CFbdProgramData& program) {
    for (const CItemBase* b : program.m_blockList.m_blocks) {
        if (b == nullptr)
            continue;
        const CString& name = b->m_strSymbol;
        // A block name of 'B' and three digits must be 99 or below: "B100" is refused and "B099"
        // is not. A name with a non-digit in those places is not checked.
        if (name.GetLength() >= 4 && name[0] == 'B') {
            int n = 0;
            bool digits = true;
            for (int i = 1; i <= 3; ++i) {
                if (name[i] < '0' || name[i] > '9')
                    digits = false;
                else
                    n = n * 10 + (name[i] - '0');
            }
            if (digits && n > 99)
                return Named(IDS_FW26_BLOCK_NO, *b);
        }
        switch (static_cast<BlockType>(b->m_nType)) {
            case BlockType::Marker:
                // M, N and H elements above 15 are refused: "M10" is 0x10, which is 16.
                if (HexNumberOf(name) > 15)
                    return Plain(IDS_FW26_M);
                break;
            case BlockType::NMarker:
                if (HexNumberOf(name) > 15)
                    return Plain(IDS_FW26_N);
                break;
            case BlockType::Hmi:
                if (HexNumberOf(name) > 15)
                    return Plain(IDS_FW26_H);
                break;
            case BlockType::Pwm: {
                // Only PWM elements 0 and 1 pass. A PWM in mode 2, or with any stage taking its
                // width or period from a source, is refused.
                if (HexNumberOf(name) > 1)
                    return Plain(IDS_FW26_PWM_NO);
                if (const auto* p = dynamic_cast<const CPWM*>(b)) {
                    if (p->m_nMode == 2)
                        return Plain(IDS_FW26_PWM_MODE);
                    for (int i = 0; i < kPwmStages; ++i)
                        if (p->m_nWidthSource[i] != 0 || p->m_nPeriodSource[i] != 0)
                            return Plain(IDS_FW26_PWM_SOURCE);
                }
                break;
            }
            case BlockType::Shift:
                if (const auto* s = dynamic_cast<const CShift*>(b); s && s->m_nParam[0] > 1)
                    return Plain(IDS_FW26_SHIFT);
                break;
            case BlockType::Timer:
                if (const auto* t = dynamic_cast<const CTimer*>(b))
                    if (t->m_nTimerNo > (t->m_nMode == 6 ? 14 : 15))
                        return Named(IDS_FW26_TIMER_NO, *b);
                break;
            case BlockType::Counter:
                if (const auto* c = dynamic_cast<const CCounter*>(b)) {
                    if (c->m_nMode == 8)
                        return Named(IDS_FW26_COUNTER_MODE, *b);
                    if (c->m_nCounterNo > 15)
                        return Named(IDS_FW26_COUNTER_NO, *b);
                }
                break;
            case BlockType::Rtc:
                if (const auto* r = dynamic_cast<const CRTC*>(b); r && r->m_nRtcNo > 15)
                    return Named(IDS_FW26_RTC_NO, *b);
                break;
            case BlockType::Comparator:
                if (const auto* c = dynamic_cast<const CAnalogCompare*>(b)) {
                    if (c->m_nBlockNo > 15)
                        return Named(IDS_FW26_COMPARE_NO, *b);
                    if (c->m_nMode == 6 || c->m_nMode == 7)
                        return Named(IDS_FW26_COMPARE_MODE, *b);
                }
                break;
            // These kinds are refused whatever their settings.
            case BlockType::TempInput:
            case BlockType::AnalogOutput:
            case BlockType::DataRegister:
            case BlockType::AddSub:
            case BlockType::MulDiv:
            case BlockType::Pid:
            case BlockType::Mx:
            case BlockType::Ar:
                return Named(IDS_FW26_KIND, *b);
            default:
                break;
        }
    }
    return CString();
}

CString CheckArMuLimits(const CFbdProgramData& program, double fVersion) {
    CString s;
    // Below 3.21, an AR in mode 2 is refused, and that message comes before any MU check.
    if (fVersion < 3.21)
        for (const CItemBase* b : program.m_blockList.m_blocks)
            if (const auto* ar = dynamic_cast<const CAR*>(b);
                ar && IsType(b->m_nType, BlockType::Ar) && ar->m_nMode == 2) {
                s.Format(IDS_AR_MU_MODE, b->m_strSymbol.GetString(), "AR", ar->m_nBlockNo, 2);
                return s;
            }
    // From 3.81 on, only the AR check runs, and its s is still empty here. Between 3.21 and 3.81,
    // only the MU check runs: at 3.5 the AR test is skipped and an MU in mode 6 is refused.
    if (fVersion >= 3.81)
        return s;
    for (const CItemBase* b : program.m_blockList.m_blocks)
        if (const auto* mu = dynamic_cast<const CMU*>(b);
            mu && IsType(b->m_nType, BlockType::Mu) && mu->m_nMode == 6) {
            s.Format(IDS_AR_MU_MODE, b->m_strSymbol.GetString(), "MU", mu->m_nSlaveId,
                     6); // the first parameter
            return s;
        }
    return s;
}

} // namespace fbd::transfer
