// Multiplexer and MODBUS blocks: members, copy and drawing.
#include "fbd/blocks/MxMu.h"

#include "fbd/blocks/BlockText.h"

namespace fbd {

CMX::CMX() = default;

CItemBase* CMX::Clone() const {
    auto* p = new CMX;
    CopyBaseTo(p);
    p->m_nMxNo = m_nMxNo;
    p->m_nExtra1 = m_nExtra1;
    p->m_nCurValue = m_nCurValue;
    for (int k = 0; k < 4; ++k)
        p->m_nPreset[k] = m_nPreset[k];
    p->m_nExtra2 = m_nExtra2;
    return p;
}

CString CMX::BuildText(bool bPrint) const {
    CString text;
    AppendLine(text, "%s%.2X", ResourceText(IDS_MX_NUMBER), m_nMxNo);
    AppendLine(text, "%s%d", ResourceText(IDS_CUR_VALUE), m_nCurValue);
    CString captions[4] = {ResourceText(IDS_PRE_VALUE1), ResourceText(IDS_PRE_VALUE1),
                           ResourceText(IDS_PRE_VALUE2), ResourceText(IDS_THIRD_VALUE)};
    if (bPrint) {
        captions[1] = ResourceText(IDS_PRE_VALUE2);
        captions[2] = ResourceText(IDS_THIRD_VALUE);
        captions[3] = ResourceText(IDS_FOURTH_VALUE);
    } else {
        captions[0].Replace("1", "0");
    }
    for (int k = 0; k < 4; ++k)
        AppendLine(text, "%s%d", captions[k], m_nPreset[k]);
    return text;
}

void CMX::Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    m_strText3 = BuildText(false);
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY},
              ParameterLook(LiveBitmap(908, 3026, 3025), &m_strText3, true), false);
}

void CMX::Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    const CString text = BuildText(true);
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY},
              ParameterLook(LiveBitmap(908, 3026, 3025), &text, true), true);
}

CMU::CMU() = default;

CItemBase* CMU::Clone() const {
    auto* p = new CMU;
    CopyBaseTo(p);
    p->m_nMuNo = m_nMuNo;
    p->m_nSlaveId = m_nSlaveId;
    p->m_nMode = m_nMode;
    p->m_nDataDr = m_nDataDr;
    p->m_nDataConst = m_nDataConst;
    p->m_nDr2 = m_nDr2;
    return p;
}

void CMU::BuildText(bool bPrint) {
    m_strText3.Empty();
    AppendLine(m_strText3, "%s%.2X", "MODBUS:", m_nMuNo);
    AppendLine(m_strText3, "%s%d", ResourceText(IDS_MODE), m_nMode);
    if (bPrint)
        return;
    AppendLine(m_strText3, "ID:%.2X", m_nSlaveId);
    AppendLine(m_strText3, "%s%.4X", ResourceText(IDS_MU_WORD1), m_nLiveWord1);
    AppendLine(m_strText3, "%s%.4X", ResourceText(IDS_MU_WORD2), m_nLiveWord2);
}

void CMU::Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    BuildText(false);
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY},
              ParameterLook(LiveBitmap(934, 936, 935), &m_strText3), false);
}

void CMU::Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    BuildText(true);
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY},
              ParameterLook(LiveBitmap(934, 936, 935), &m_strText3), true);
}

} // namespace fbd
