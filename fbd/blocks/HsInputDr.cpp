// High-speed input and data register: members, copy and drawing; screen and paper show the same lines.
#include "fbd/blocks/HsInputDr.h"

#include "fbd/blocks/BlockText.h"

namespace fbd {

IMPLEMENT_SERIAL(CHSInput, CItemBase, 1)
IMPLEMENT_SERIAL(CDR, CItemBase, 1)

CHSInput::CHSInput() {
    m_nType = 4;
}

CItemBase* CHSInput::Clone() const {
    auto* p = new CHSInput;
    CopyBaseTo(p);
    p->m_nInputValue = m_nInputValue;
    return p;
}

void CHSInput::BuildText() {
    m_strText3.Empty();
    AppendLine(m_strText3, "%s%d", ResourceText(IDS_HS_VALUE), m_nInputValue);
}

// One picture in every state: the high-speed input shows no live image.
void CHSInput::Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    BuildText();
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY}, ParameterLook(517, &m_strText3), false);
}

void CHSInput::Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    BuildText();
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY}, ParameterLook(517, &m_strText3), true);
}

CDR::CDR() {
    m_nType = 39;
    m_nValue = 0;
}

CItemBase* CDR::Clone() const {
    auto* p = new CDR;
    CopyBaseTo(p);
    p->m_nPreset = m_nPreset;
    p->m_nCurValue = m_nCurValue;
    p->m_nDrNo = m_nDrNo;
    p->m_nValue = m_nValue;
    return p;
}

void CDR::BuildText() {
    m_strText3.Empty();
    AppendLine(m_strText3, "%s%.2X", ResourceText(IDS_DR_NUMBER), m_nDrNo);
    AppendLine(m_strText3, "%s%d", ResourceText(IDS_CUR_VALUE), m_nCurValue);
    AppendLine(m_strText3, "%s%d", ResourceText(IDS_PRE_VALUE), m_nPreset);
}

void CDR::Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    BuildText();
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY},
              ParameterLook(LiveBitmap(3011, 3032, 3031), &m_strText3), false);
}

void CDR::Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    BuildText();
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY},
              ParameterLook(LiveBitmap(3011, 3032, 3031), &m_strText3), true);
}

} // namespace fbd
