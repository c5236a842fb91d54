// The counter block's members, copy and drawing.
#include "fbd/blocks/Counter.h"

#include "fbd/blocks/BlockText.h"

namespace fbd {

CCounter::CCounter() = default;

// The run copies (m_nRunPreset, m_fRunFixedTime, m_nRunLower, m_nRunUpper) and m_fCurFixedTime are
// not copied and start at 0.
CItemBase* CCounter::Clone() const {
    auto* p = new CCounter;
    CopyBaseTo(p);
    p->m_nCurValue = m_nCurValue;
    p->m_nPreset = m_nPreset;
    p->m_nMode = m_nMode;
    p->m_fFixedTime = m_fFixedTime;
    p->m_nLower = m_nLower;
    p->m_nUpper = m_nUpper;
    p->m_bFirstScan = 1;
    p->m_nCounterNo = m_nCounterNo;
    return p;
}

UINT CCounter::BitmapId() const {
    // Mode 7 takes its own three bitmap ids; every other mode takes the common three.
    return m_nMode == 7 ? LiveBitmap(515, 529, 607) : LiveBitmap(201, 528, 606);
}

void CCounter::BuildText(bool bPrint) {
    m_strText3.Empty();
    // The argument must be 64-bit to match %lld. Mode 2 prints 3.
    AppendLine(m_strText3, "%s%lld", ResourceText(IDS_MODE), m_nMode == 8 ? 0LL : m_nMode + 1LL);
    // At least two uppercase hex digits: counter 10 prints "0A".
    AppendLine(m_strText3, "%s%.2X", ResourceText(IDS_COUNTER), m_nCounterNo);
    // On screen mode 8 stops after two lines; printing goes on to the current value and preset
    // lines.
    if (m_nMode == 8 && !bPrint)
        return;
    if (m_nMode == 7) {
        AppendLine(m_strText3, "%s%4.2f", ResourceText(IDS_FIXED_TIME), m_fFixedTime);
        AppendLine(m_strText3, "%s%d", ResourceText(IDS_UPPER), m_nUpper);
        AppendLine(m_strText3, "%s%d", ResourceText(IDS_LOWER), m_nLower);
        if (m_bSimulating || m_bMonitoring) {
            // A non-positive or NaN fixed time, or current fixed time, makes the current fixed
            // time 0, shown as 0.00.
            if (!(m_fFixedTime > 0) || !(m_fCurFixedTime > 0))
                m_fCurFixedTime = 0;
            AppendLine(m_strText3, "%s%4.2f", ResourceText(IDS_CUR_FIXED_TIME), m_fCurFixedTime);
            AppendLine(m_strText3, "%s%d", ResourceText(IDS_CUR_VALUE), m_nCurValue);
        }
        return;
    }
    AppendLine(m_strText3, "%s%d", ResourceText(IDS_CUR_VALUE), m_nCurValue);
    AppendLine(m_strText3, "%s%d", ResourceText(IDS_PRE_VALUE), m_nPreset);
}

void CCounter::Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    // The text is rebuilt on every draw, so it follows the simulator's and monitor's current
    // values.
    BuildText(false);
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY}, ParameterLook(BitmapId(), &m_strText3), false);
}

void CCounter::Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    BuildText(true);
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY}, ParameterLook(BitmapId(), &m_strText3), true);
}

} // namespace fbd
