// The arithmetic blocks. Draw keeps its lines in the third text; Print builds them in a text of its own.
#include "fbd/blocks/ArithBlocks.h"

#include "fbd/blocks/BlockText.h"

namespace fbd {

// CAS and CMD are each registered for serialization with CItemBase as the base and schema 1.
IMPLEMENT_SERIAL(CAS, CItemBase, 1)
IMPLEMENT_SERIAL(CMD, CItemBase, 1)

CArithBlock::CArithBlock(int nDefault, UINT nNumberCaption, UINT nNormal, UINT nSimulation, UINT nMonitor)
    : m_nPreValue1(nDefault), m_nPreValue2(nDefault), m_nPreValue3(nDefault),
      m_nNumberCaption(nNumberCaption), m_nImages{nNormal, nSimulation, nMonitor} {}

// Copies the base part first, then the five values. The number caption and the three picture ids
// are not copied, because the clone's own constructor already set them for its class.
void CArithBlock::CopyArithTo(CArithBlock* pCopy) const {
    CopyBaseTo(pCopy);
    pCopy->m_nPreValue1 = m_nPreValue1;
    pCopy->m_nPreValue2 = m_nPreValue2;
    pCopy->m_nPreValue3 = m_nPreValue3;
    pCopy->m_nCurValue = m_nCurValue;
    pCopy->m_nBlockNo = m_nBlockNo;
}

// Builds five lines. The block number is shown in at least two upper-case hex digits (block 10
// shows "0A", block 300 "12C"). The result and the three operands follow, each after its caption.
CString CArithBlock::BuildText() const {
    CString text;
    AppendLine(text, "%s%.2X", ResourceText(m_nNumberCaption), m_nBlockNo);
    AppendLine(text, "%s%d", ResourceText(IDS_CUR_VALUE), m_nCurValue);
    AppendLine(text, "%s%d", ResourceText(IDS_PRE_VALUE1), m_nPreValue1);
    AppendLine(text, "%s%d", ResourceText(IDS_PRE_VALUE2), m_nPreValue2);
    AppendLine(text, "%s%d", ResourceText(IDS_THIRD_VALUE), m_nPreValue3);
    return text;
}

// Rebuilds the text on every draw so it shows the current values. It is kept in the member that
// the parameter look points at; false marks drawing on screen.
void CArithBlock::Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    m_strText3 = BuildText();
    const UINT id = LiveBitmap(m_nImages[0], m_nImages[1], m_nImages[2]);
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY}, ParameterLook(id, &m_strText3), false);
}

// Gives the same look as Draw, but from a local text that lives until DrawBlock returns, with true
// for printing. Printing therefore leaves m_strText3 as it was.
void CArithBlock::Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    const CString text = BuildText();
    const UINT id = LiveBitmap(m_nImages[0], m_nImages[1], m_nImages[2]);
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY}, ParameterLook(id, &text), true);
}

// Add/subtract presets its three operands to 0.
CAS::CAS() : CArithBlock(0, IDS_AS_NUMBER, 882, 3022, 3021) {}

// The caller receives the new heap block. CopyArithTo fills in every value field.
CItemBase* CAS::Clone() const {
    auto* p = new CAS;
    CopyArithTo(p);
    return p;
}

// Multiply/divide presets its three operands to 1 instead of 0; otherwise it is built like CAS.
CMD::CMD() : CArithBlock(1, IDS_MD_NUMBER, 888, 3024, 3023) {}

CItemBase* CMD::Clone() const {
    auto* p = new CMD;
    CopyArithTo(p);
    return p;
}

} // namespace fbd
