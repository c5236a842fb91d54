// The analog comparator's members, copy and drawing. Screen and paper show the same lines.
#include "fbd/blocks/AnalogCompare.h"

#include "fbd/blocks/BlockText.h"

namespace fbd {

CAnalogCompare::CAnalogCompare() {
    m_nType = 23;
    m_nPinCount = 4;
}

CItemBase* CAnalogCompare::Clone() const {
    auto* p = new CAnalogCompare;
    CopyBaseTo(p);
    p->m_nMode = m_nMode;
    p->m_fCurValue1 = m_fCurValue1;
    p->m_fCurValue2 = m_fCurValue2;
    p->m_fRefValue = m_fRefValue;
    p->m_fPreValue1 = m_fPreValue1;
    p->m_fPreValue2 = m_fPreValue2;
    p->m_nParam = m_nParam;
    p->m_nBlockNo = m_nBlockNo;
    return p;
}

int CAnalogCompare::ShownMode(int nModeIndex) {
    if (nModeIndex >= 0 && nModeIndex <= 4)
        return nModeIndex + 1;
    if (nModeIndex == 5)
        return 0;
    return nModeIndex;
}

UINT CAnalogCompare::BitmapId() const {
    switch (m_nMode) {
        case 3:
        case 4:
        case 6:
        case 7:
            return LiveBitmap(245, 525, 603);
        case 0:
        case 1:
        case 2:
        case 5:
            return LiveBitmap(203, 523, 602);
        default:
            return 0;
    }
}

void CAnalogCompare::BuildText() {
    m_strText3.Empty();
    const CString mode = ResourceText(IDS_MODE);
    const CString analog = ResourceText(IDS_ANALOG);
    if (m_nMode == 5) {
        // The relay's mode 0 has no values to show.
        AppendLine(m_strText3, "%s%d", mode, 0);
        AppendLine(m_strText3, "%s%.2X", analog, m_nBlockNo);
        return;
    }
    AppendLine(m_strText3, "%s%d", mode, ShownMode(m_nMode));
    AppendLine(m_strText3, "%s%.2X", analog, m_nBlockNo);
    AppendLine(m_strText3, "%s%4.2f", ResourceText(IDS_CUR_VALUE1), m_fCurValue1);
    if (m_nMode >= 0 && m_nMode <= 2)
        AppendLine(m_strText3, "%s%4.2f", ResourceText(IDS_CUR_VALUE2), m_fCurValue2);
    AppendLine(m_strText3, "%s%4.2f", ResourceText(IDS_REF_VALUE), m_fRefValue);
}

void CAnalogCompare::Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    BuildText();
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY}, ParameterLook(BitmapId(), &m_strText3), false);
}

void CAnalogCompare::Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    BuildText();
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY}, ParameterLook(BitmapId(), &m_strText3), true);
}

} // namespace fbd
