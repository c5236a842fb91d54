// The PID block: members, drawing and the controller step.
#include "fbd/blocks/Pid.h"

#include "fbd/blocks/AnalogRamp.h"
#include "fbd/blocks/BlockText.h"

namespace fbd {

IMPLEMENT_SERIAL(CPID, CItemBase, 1)

namespace {

constexpr int kMin = -32768;
constexpr int kMax = 32767;

int ClampInt(long long v) {
    return v > kMax ? kMax : (v < kMin ? kMin : static_cast<int>(v));
}
float ClampFloat(float v) {
    return v > static_cast<float>(kMax) ? static_cast<float>(kMax)
                                        : (v < static_cast<float>(kMin) ? static_cast<float>(kMin) : v);
}

} // namespace

CPID::CPID() = default;

CItemBase* CPID::Clone() const {
    auto* p = new CPID;
    CopyBaseTo(p);
    p->m_nBlockNo = m_nBlockNo;
    p->m_nSV = m_nSV;
    p->m_nPV = m_nPV;
    p->m_nTs = m_nTs;
    p->m_nKp = m_nKp;
    p->m_nTi = m_nTi;
    p->m_nTd = m_nTd;
    p->m_nParam = m_nParam;
    p->m_nCurValue = m_nCurValue;
    return p;
}

CString CPID::BuildText() const {
    CString text;
    AppendLine(text, "%s%.2X", ResourceText(IDS_PID_NUMBER), m_nBlockNo);
    AppendLine(text, "%s%d", ResourceText(IDS_CUR_VALUE), m_nCurValue);
    AppendLine(text, "%s%d", ResourceText(IDS_PID_SV), m_nSV);
    AppendLine(text, "%s%d", ResourceText(IDS_PID_PV), m_nPV);
    AppendLine(text, "%s%d", ResourceText(IDS_PID_TS), m_nTs);
    AppendLine(text, "%s%d", ResourceText(IDS_PID_KP), m_nKp);
    AppendLine(text, "%s%d", ResourceText(IDS_PID_TI), m_nTi);
    AppendLine(text, "%s%d", ResourceText(IDS_PID_TD), m_nTd);
    return text;
}

void CPID::Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    m_strText3 = BuildText();
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY},
              ParameterLook(LiveBitmap(3008, 3028, 3027), &m_strText3, true), false);
}

void CPID::Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    const CString text = BuildText();
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY},
              ParameterLook(LiveBitmap(3008, 3028, 3027), &text, true), true);
}

void CPID::SimulateStep(int nEnable, int nPrevEnable, int* pError) {
    int error = 0;
    m_nSV = ClampInt(m_nSV);
    m_nPV = ClampInt(m_nPV);
    if (m_nTs > kMax)
        m_nTs = kMax;
    if (m_nTs == 0 && nEnable != 0) {
        error = 1;
    } else {
        if (m_nKp > kMax)
            m_nKp = kMax;
        if (m_nKp == 0 && nEnable != 0)
            error = 1;
    }
    if (error != 0) {
        if (pError != nullptr)
            *pError = 1;
        return;
    }
    if (m_nTi > kMax)
        m_nTi = kMax;
    if (m_nTd > kMax)
        m_nTd = kMax;
    if (pError != nullptr)
        *pError = 0;
    if (nEnable == 0)
        return;

    const float ts = static_cast<float>(m_nTs) * 0.01f;
    const float ti = static_cast<float>(m_nTi) * 0.1f;
    const float td = static_cast<float>(m_nTd) * 0.1f;
    const float kp = static_cast<float>(m_nKp) * 0.01f;
    const LONGLONG now = PerformanceCounterNow();
    const int e = ClampInt(static_cast<long long>(m_nSV) - m_nPV);

    if (nPrevEnable == 0) {
        // First scan after enabling: start the history; the shown output waits for the first full step. The
        // start value is not held to the 16-bit range: it stays a float, and the first full step holds the
        // sum to the range before the output takes it, so a large start keeps the output at its limit longer.
        m_nPrevError = e;
        m_nPrevPV = m_nPV;
        m_nPrevPV2 = m_nPV;
        m_llLastCount = now;
        const float fe = static_cast<float>(e);
        m_fOutput = m_nTi != 0 ? kp * (fe + ts * fe / ti) : kp * fe;
        return;
    }
    // The sampling time is in hundredths of a second: one step per m_nTs x 10 ms at most.
    if (PerformanceMillis(m_llLastCount, now) < static_cast<double>(m_nTs) * 10.0)
        return;

    const long long bracket = 2ll * m_nPrevPV - m_nPV - m_nPrevPV2;
    const float d = ClampFloat(static_cast<float>(bracket) * td / ts);
    float change;
    if (m_nTi != 0) {
        const float i = ClampFloat(static_cast<float>(e) * ts / ti);
        change = static_cast<float>(e - m_nPrevError) + d + i;
    } else {
        change = d + static_cast<float>(e - m_nPrevError);
    }
    change = ClampFloat(change * kp);
    m_fOutput = ClampFloat(m_fOutput + change);
    m_nCurValue = static_cast<int>(m_fOutput);
    m_nPrevPV2 = m_nPrevPV;
    m_llLastCount = now;
    m_nPrevError = e;
    m_nPrevPV = m_nPV;
}

} // namespace fbd
