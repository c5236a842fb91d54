// The analog ramp: members, drawing, and its simulation step on the performance counter.
#include "fbd/blocks/AnalogRamp.h"

#include "fbd/blocks/BlockText.h"

#include "platform/core/Clock.h"

#include <cmath>
#include <limits>

namespace fbd {

namespace {

// The stop phase's states in m_bStopping (0: no stop): the ramp value runs from where it stood at the rising
// edge of input 3 toward the start/stop level + offset, down when it stood above the offset (1), else up (3),
// and holds the start/stop level on reaching it; once the hold has ended the output rests at the offset's
// position (2) until the block is disabled or input 3 rises again.
constexpr int kStopDown = 1;
constexpr int kStopResting = 2;
constexpr int kStopUp = 3;

} // namespace

LONGLONG PerformanceCounterNow() {
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double PerformanceMillis(LONGLONG llFrom, LONGLONG llTo) {
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    if (frequency.QuadPart <= 0)
        return 0;
    return static_cast<double>(llTo - llFrom) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

CAR::CAR() = default;

CItemBase* CAR::Clone() const {
    auto* p = new CAR;
    CopyBaseTo(p);
    p->m_nMode = m_nMode;
    p->m_nBlockNo = m_nBlockNo;
    p->m_nCurValue = m_nCurValue;
    for (int k = 0; k < 4; ++k)
        p->m_nLevel[k] = m_nLevel[k];
    p->m_nRate = m_nRate;
    p->m_fRatio = m_fRatio;
    p->m_nOffset = m_nOffset;
    p->m_nParam = m_nParam;
    p->m_llLastCount = m_llLastCount;
    p->m_bStartDelay = m_bStartDelay;
    p->m_bStopping = m_bStopping;
    return p;
}

UINT CAR::BitmapId() const {
    return m_nMode == 1 ? LiveBitmap(3009, 3030, 3029) : LiveBitmap(3040, 3042, 3041);
}

void CAR::BuildText(bool bPrint) {
    m_strText3.Empty();
    AppendLine(m_strText3, "%s%d", ResourceText(IDS_MODE), m_nMode);
    AppendLine(m_strText3, "%s%.2X", ResourceText(IDS_AR_NUMBER), m_nBlockNo);
    AppendLine(m_strText3, "%s%d", ResourceText(IDS_CUR_VALUE), m_nCurValue);
    if (m_nMode == 1) {
        AppendLine(m_strText3, "%s%d", ResourceText(IDS_AR_LEVEL1), m_nLevel[0]);
        AppendLine(m_strText3, "%s%d", ResourceText(IDS_AR_LEVEL2), m_nLevel[1]);
        AppendLine(m_strText3, "%s%d", ResourceText(IDS_AR_LEVEL3), m_nLevel[2]);
        AppendLine(m_strText3, "%s%d", ResourceText(IDS_AR_STARTSTOP), m_nLevel[3]);
        AppendLine(m_strText3, "%s%d", ResourceText(IDS_AR_RATE), m_nRate);
        AppendLine(m_strText3, "%s%.2f", ResourceText(IDS_AR_RATIO), m_fRatio);
        AppendLine(m_strText3, "%s%d", ResourceText(IDS_AR_OFFSET), m_nOffset);
        return;
    }
    static const char* const kLevelSuffix[4] = {"0:", "1:", "2:", "3:"};
    for (int k = 0; k < 4; ++k)
        AppendLine(m_strText3, "%s%d", ResourceText(IDS_AR_LEVEL) + kLevelSuffix[k], m_nLevel[k]);
    AppendLine(m_strText3, "%s%d", ResourceText(IDS_AR_LEVEL3), m_nRate);
    AppendLine(m_strText3, bPrint ? "%s%.f" : "%s%.1f", ResourceText(IDS_AR_TIME) + ":", m_fRatio);
}

void CAR::Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    BuildText(false);
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY}, ParameterLook(BitmapId(), &m_strText3, true), false);
}

void CAR::Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    BuildText(true);
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY}, ParameterLook(BitmapId(), &m_strText3, true), true);
}

namespace {

// A value truncated toward zero and held to the int range (a huge position saturates; no number gives 0), so
// that no ratio or rate makes the conversion undefined.
int HoldToIntRange(double fValue) {
    if (std::isnan(fValue))
        return 0;
    if (fValue >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (fValue <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(fValue);
}

} // namespace

void CAR::SetPosition(float fPosition) {
    m_fNormValue = fPosition;
    m_nCurValue = HoldToIntRange(fPosition);
}

void CAR::SimulateStep(int nIn1, int nIn2, int nIn3, int nPrevIn1, int nPrevIn3) {
    if (m_nMode == 1)
        StepTwoLevel(nIn1, nIn2, nIn3, nPrevIn1, nPrevIn3);
    else
        StepFourLevel(nIn1, nIn2, nIn3, nPrevIn1);
}

void CAR::StepTwoLevel(int nIn1, int nIn2, int nIn3, int nPrevIn1, int nPrevIn3) {
    const float ratio = m_fRatio;
    const float startStop = static_cast<float>(m_nLevel[3]);
    const float offset = static_cast<float>(m_nOffset);
    if (nIn1 == 0) {
        m_bStopping = 0;
        m_bStartDelay = 0;
        m_nCurValue = 0;
        m_fNormValue = 0;
        return;
    }
    // A ratio of 0, or one that is no finite number (a damaged file), makes the ramp impossible.
    if (ratio == 0.0f || !std::isfinite(ratio)) {
        m_nValue = 1;
        return;
    }
    m_nValue = 0;
    const LONGLONG now = PerformanceCounterNow();
    if (nPrevIn1 == 0) {
        // Just enabled: hold the start level for 100 ms.
        SetPosition(startStop / ratio);
        m_bStartDelay = 1;
        m_llLastCount = now;
        return;
    }
    if (nIn3 == 1 && nPrevIn3 == 0) {
        // Every rising edge of input 3 (re)starts the stop phase, a hold it comes in included.
        m_bStopping = m_fNormValue * ratio + offset > offset ? kStopDown : kStopUp;
        m_bStartDelay = 0;
        m_llLastCount = now;
        return;
    }
    const float elapsed = static_cast<float>(PerformanceMillis(m_llLastCount, now));
    if (m_bStartDelay) {
        if (elapsed < 100.0f) {
            SetPosition(startStop / ratio);
            return;
        }
        m_bStartDelay = 0;
        m_llLastCount = now;
        if (m_bStopping) {
            SetPosition(offset / ratio);
            m_bStopping = kStopResting;
        }
        return;
    }
    const float value = m_fNormValue * ratio + offset;
    // Milliseconds times units a second, scaled to seconds, all in single precision.
    const float amount = elapsed * static_cast<float>(m_nRate) * 0.001f;
    if (m_bStopping) {
        // The stop phase runs the ramp to the start/stop level, holds it for 100 ms and then rests at the
        // offset's position until the block is disabled. Resting is a state of its own: a ramp that already
        // stands at the offset's position when the stop comes (its level 1 there) still runs to the start/stop
        // level and holds it first. The direction is the one taken at the edge, so a ramp climbing from the
        // offset keeps climbing to its limit when it passes above the offset on the way.
        if (m_bStopping == kStopResting)
            return;
        const bool down = m_bStopping != kStopUp;
        const float candidate = down ? value - amount : value + amount;
        const float limit = startStop + offset;
        m_llLastCount = now;
        const bool reached = down ? candidate <= limit : candidate >= limit;
        if (reached && candidate != offset) {
            SetPosition(startStop / ratio);
            m_bStartDelay = 1;
            return;
        }
        SetPosition((candidate - offset) / ratio);
        return;
    }
    const float target = static_cast<float>(nIn2 != 0 ? m_nLevel[1] : m_nLevel[0]);
    float next;
    if (value < target)
        next = value + amount > target ? target : value + amount;
    else
        next = value - amount < target ? target : value - amount;
    SetPosition((next - offset) / ratio);
    m_llLastCount = now;
}

void CAR::StepFourLevel(int nIn1, int nIn2, int nIn3, int nPrevIn1) {
    if (nIn1 == 0) {
        m_llLastCount = 0;
        m_nCurValue = 0;
        m_nValue = 0;
        return;
    }
    int target = m_nLevel[2 * (nIn2 != 0 ? 1 : 0) + (nIn3 != 0 ? 1 : 0)];
    if (target > m_nRate)
        target = m_nRate;
    if (!std::isfinite(m_fRatio) || m_fRatio <= 0.0f) {
        m_nCurValue = 0;
        m_nValue = 1;
        return;
    }
    m_nValue = 0;
    const float rate = static_cast<float>(m_nRate) / m_fRatio;
    const LONGLONG now = PerformanceCounterNow();
    if (nPrevIn1 == 0) {
        m_llLastCount = now;
        m_nCurValue = 0;
        return;
    }
    if (PerformanceMillis(m_llLastCount, now) < 100.0)
        return;
    // From here every scan takes one step; the time base stays at the enabling.
    // A tiny ramp time makes the step huge (even infinite): the new output is held to the int range before
    // the target bounds it.
    const double step = 0.1 * rate;
    if (m_nCurValue >= target) {
        m_nCurValue = HoldToIntRange(m_nCurValue - step);
        if (m_nCurValue < target)
            m_nCurValue = target;
    } else {
        m_nCurValue = HoldToIntRange(m_nCurValue + step);
        if (m_nCurValue > target)
            m_nCurValue = target;
    }
}

} // namespace fbd
