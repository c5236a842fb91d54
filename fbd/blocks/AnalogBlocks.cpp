// The analog value blocks. Their one line is a local text (the third text stays as it is). Channel numbers
// come from the symbol; a channel the view's tables do not have shows 0.
#include "fbd/blocks/AnalogBlocks.h"

#include "fbd/blocks/BlockText.h"
#include "fbd/blocks/BlockView.h"

#include <cstdlib>

namespace fbd {

IMPLEMENT_SERIAL(CAinput, CItemBase, 1)
IMPLEMENT_SERIAL(CV, CItemBase, 1)
IMPLEMENT_SERIAL(CAT, CItemBase, 1)
IMPLEMENT_SERIAL(CAQ, CItemBase, 1)

namespace {

CString ValueLine(const char* format, float value) {
    CString text;
    AppendLine(text, format, ResourceText(IDS_VALUE), value);
    return text;
}

} // namespace

int AnalogChannel(const CString& strSymbol, int nPrefixLength) {
    return std::atoi(strSymbol.Mid(nPrefixLength, 2));
}

// ---------------------------------------------------------------------------------------------------------

CAinput::CAinput() {
    m_nType = 3;
    m_nPinCount = 1;
}

CItemBase* CAinput::Clone() const {
    auto* p = new CAinput;
    CopyBaseTo(p);
    p->m_fValue = m_fValue;
    return p;
}

void CAinput::Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    float value = 0;
    CBlockViewData* view = GetActiveBlockView();
    if (view == nullptr || !view->GetAnalogValue(AnalogChannel(m_strSymbol, 2), value))
        value = 0;
    CString text = ValueLine("%s:%4.2f", value);
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY}, ParameterLook(206, &text), false);
}

void CAinput::Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    CString text = ValueLine("%s:%4.2f", m_fValue);
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY}, ParameterLook(206, &text), true);
}

// ---------------------------------------------------------------------------------------------------------

CV::CV() {
    m_nType = 33;
    m_nPinCount = 1;
}

CItemBase* CV::Clone() const {
    auto* p = new CV;
    CopyBaseTo(p);
    p->m_fValue = m_fValue;
    return p;
}

float CV::ComputeValue() const {
    CBlockViewData* view = GetActiveBlockView();
    if (view == nullptr)
        return 0;
    const int n = AnalogChannel(m_strSymbol, 1);
    float value = 0;
    int gain = 0, offset = 0;
    if (!view->GetAnalogValue(n, value) || !view->GetAnalogGain(n, gain) || !view->GetAnalogOffset(n, offset))
        return 0;
    return static_cast<float>(gain) * value + static_cast<float>(offset);
}

void CV::KeepShownValue() {
    m_fPrevValue = m_fValue;
    m_fValue = ComputeValue();
}

// The screen keeps what it shows: the V value the file stores is the one the sheet showed last.
void CV::Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    KeepShownValue();
    CString text = ValueLine("%s:%4.2f", m_fValue);
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY}, ParameterLook(3007, &text), false);
}

void CV::Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    CString text = ValueLine("%s:%4.2f", ComputeValue());
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY}, ParameterLook(3007, &text), true);
}

// ---------------------------------------------------------------------------------------------------------

CAT::CAT() {
    m_nType = 37;
    m_nPinCount = 1;
}

CItemBase* CAT::Clone() const {
    auto* p = new CAT;
    CopyBaseTo(p);
    p->m_nParam = m_nParam;
    return p;
}

namespace {
float Temperature(const CString& strSymbol) {
    int tenths = 0;
    CBlockViewData* view = GetActiveBlockView();
    if (view == nullptr || !view->GetTempValue(AnalogChannel(strSymbol, 2), tenths))
        tenths = 0;
    return static_cast<float>(tenths) * 0.1f;
}
} // namespace

void CAT::Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    CString text = ValueLine("%s:%4.1f", Temperature(m_strSymbol));
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY}, ParameterLook(LiveBitmap(3012, 3036, 3035), &text),
              false);
}

void CAT::Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    CString text = ValueLine("%s:%4.1f", Temperature(m_strSymbol));
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY}, ParameterLook(LiveBitmap(3012, 3036, 3035), &text),
              true);
}

// ---------------------------------------------------------------------------------------------------------

CAQ::CAQ() {
    m_nType = 38;
    m_nPinCount = 2;
}

CItemBase* CAQ::Clone() const {
    auto* p = new CAQ;
    CopyBaseTo(p);
    p->m_nParam = m_nParam;
    return p;
}

void CAQ::Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    CString text = ValueLine("%s:%4.2f", static_cast<float>(m_nCurValue) * 0.01f);
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY}, ParameterLook(LiveBitmap(3010, 3034, 3033), &text),
              false);
}

void CAQ::Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    int hundredths = 0;
    CBlockViewData* view = GetActiveBlockView();
    if (view == nullptr || !view->GetAnalogOutValue(AnalogChannel(m_strSymbol, 2), hundredths))
        hundredths = 0;
    CString text = ValueLine("%s:%4.2f", static_cast<float>(hundredths) * 0.01f);
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY}, ParameterLook(LiveBitmap(3010, 3034, 3033), &text),
              true);
}

} // namespace fbd
