// The timer block's members, copy and drawing.
#include "fbd/blocks/Timer.h"

#include "fbd/blocks/BlockText.h"

namespace fbd {

IMPLEMENT_SERIAL(CTimer, CItemBase, 1)

const char* TimeFormat(int nBase, bool bPrint) {
    if (nBase == 0)
        return "%s%4.2f";
    if (nBase == 1)
        return "%s%4.1f";
    return bPrint ? "%s%4.0f" : "%s%.0f";
}

CTimer::CTimer() = default;

CItemBase* CTimer::Clone() const {
    auto* p = new CTimer;
    CopyBaseTo(p);
    p->m_nMode = m_nMode;
    p->m_nTimeBase1 = m_nTimeBase1;
    p->m_nTimeBase2 = m_nTimeBase2;
    p->m_fCurValue1 = m_fCurValue1;
    p->m_fCurValue2 = m_fCurValue2;
    p->m_fRunPreset1 = m_fRunPreset1;
    p->m_fRunPreset2 = m_fRunPreset2;
    p->m_bRunning1 = m_bRunning1;
    p->m_bRunning2 = m_bRunning2;
    p->m_nTicks1 = m_nTicks1;
    p->m_nTicks2 = m_nTicks2;
    p->m_fPreset1 = m_fPreset1;
    p->m_fPreset2 = m_fPreset2;
    p->m_nTimerNo = m_nTimerNo;
    p->m_nTimerNo2 = m_nTimerNo2;
    return p;
}

UINT CTimer::BitmapId() const {
    switch (m_nMode) {
        case 0:
        case 4:
        case 7:
            return LiveBitmap(200, 550, 625);
        case 6:
            return LiveBitmap(950, 951, 952);
        default:
            return LiveBitmap(234, 551, 626);
    }
}

void CTimer::BuildText(bool bPrint) {
    m_strText3.Empty();
    // Shown in a wider type: a mode that came from outside may be any int.
    AppendLine(m_strText3, "%s%lld", ResourceText(IDS_MODE), m_nMode == 7 ? 0LL : m_nMode + 1LL);
    AppendLine(m_strText3, "%s%.2X", ResourceText(IDS_TIMER), m_nTimerNo);
    if (m_nMode != 7 || bPrint) {
        AppendLine(m_strText3, TimeFormat(m_nTimeBase1, bPrint), ResourceText(IDS_CUR_VALUE1), m_fCurValue1);
        AppendLine(m_strText3, TimeFormat(m_nTimeBase1, bPrint), ResourceText(IDS_PRE_VALUE1), m_fPreset1);
    }
    if (m_nMode == 6) {
        AppendLine(m_strText3, "%s%.2X", ResourceText(IDS_TIMER), m_nTimerNo2);
        AppendLine(m_strText3, TimeFormat(m_nTimeBase2, bPrint), ResourceText(IDS_CUR_VALUE2), m_fCurValue2);
        AppendLine(m_strText3, TimeFormat(m_nTimeBase2, bPrint), ResourceText(IDS_PRE_VALUE2), m_fPreset2);
    }
}

void CTimer::Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    BuildText(false);
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY}, ParameterLook(BitmapId(), &m_strText3), false);
}

void CTimer::Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    BuildText(true);
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY}, ParameterLook(BitmapId(), &m_strText3), true);
}

} // namespace fbd
