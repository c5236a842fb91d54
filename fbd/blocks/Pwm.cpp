// The PWM block and the parser of source references. Its texts are drawn in the DC's current colour: on the
// screen only while the panel shows live values, on paper only while the block's value is on.
#include "fbd/blocks/Pwm.h"

#include "fbd/blocks/BlockText.h"
#include "fbd/blocks/BlockView.h"

#include <algorithm>
#include <cstring>

namespace fbd {

IMPLEMENT_SERIAL(CPWM, CItemBase, 1)

int CPWM::ParseSourceRef(const char* ref, int* number) {
    if (ref == nullptr)
        return 0;
    return ParseSourceRef(ref, static_cast<int>(std::strlen(ref)), number);
}

int CPWM::ParseSourceRef(const char* ref, int nLength, int* number) {
    if (ref == nullptr)
        return 0;
    // Characters past the field read as a terminator.
    auto at = [&](int i) -> char {
        if (i >= nLength)
            return '\0';
        for (int k = 0; k < i; ++k)
            if (ref[k] == '\0')
                return '\0';
        return ref[i];
    };
    if (at(0) != '1')
        return 0;
    if (at(1) == 'B') {
        unsigned value = 0;
        for (int i = 2; i < 5 && at(i) >= '0' && at(i) <= '9'; ++i)
            value = value * 10 + static_cast<unsigned>(at(i) - '0');
        if (number != nullptr)
            *number = static_cast<int>(value);
        return kSourceBlock;
    }
    int kind = kSourceConstant;
    int start = 2;
    if (at(1) == 'A') {
        if (at(2) == 'Q') {
            kind = kSourceAQ;
            start = 3;
        } else if (at(2) == 'T') {
            kind = kSourceAT;
            start = 3;
        } else {
            kind = kSourceA;
        }
    } else if (at(1) == 'V') {
        kind = kSourceV;
    }
    unsigned value = 0;
    for (int i = start; i < start + 2 && HexDigitValue(at(i)) >= 0; ++i)
        value = value * 16 + static_cast<unsigned>(HexDigitValue(at(i)));
    if (number != nullptr)
        *number = static_cast<int>(value);
    return kind;
}

CPWM::CPWM() {
    m_nType = 10;
}

CItemBase* CPWM::Clone() const {
    auto* p = new CPWM;
    CopyBaseTo(p);
    std::copy(std::begin(m_nWidth), std::end(m_nWidth), p->m_nWidth);
    std::copy(std::begin(m_nPeriod), std::end(m_nPeriod), p->m_nPeriod);
    std::copy(std::begin(m_nWidthSource), std::end(m_nWidthSource), p->m_nWidthSource);
    std::copy(std::begin(m_nPeriodSource), std::end(m_nPeriodSource), p->m_nPeriodSource);
    p->m_nMode = m_nMode;
    p->m_nOutput = m_nOutput;
    p->m_nPwmIndex = m_nPwmIndex;
    return p;
}

UINT CPWM::BitmapId() const {
    return m_nMode == 1 ? LiveBitmap(230, 543, 619) : LiveBitmap(3037, 3039, 3038);
}

void CPWM::Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    CBlockViewData* view = GetActiveBlockView();
    const bool live = view != nullptr && view->IsPanelLive();
    CString pulseText;
    const CString* text = nullptr;
    if (live && m_nMode == 1) {
        m_strText3.Format("%s%d", ResourceText(IDS_PWM_OUTPUT), ShownStage() + 1);
        m_strText3 += "\n";
        m_strText3.AppendFormat("%s%d %s%d", "T:", m_nLivePeriod, "t:", m_nLiveWidth);
        text = &m_strText3;
    } else if (live && m_nMode == 2) {
        pulseText.Format("%s%d \r\n%s%d", "PN:", m_nLiveWidth, "PF:", m_nLivePeriod);
        text = &pulseText;
    }
    BlockLook look = ParameterLook(BitmapId(), text);
    look.blueText = false;
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY}, look, false);
}

void CPWM::Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    const CString* text = nullptr;
    if (m_nValue != 0) {
        const int stage = ShownStage();
        m_strText3.Format("%s%d", ResourceText(IDS_PWM_MODE), stage + 1);
        m_strText3 += "\n";
        if (stage >= 0 && stage < kPwmStages)
            m_strText3.AppendFormat("%s%d %s%d", "T:", m_nPeriod[stage], "t:", m_nWidth[stage]);
        text = &m_strText3;
    }
    BlockLook look = ParameterLook(BitmapId(), text);
    look.blueText = false;
    DrawBlock(pDC, {zoom, offX, offY, scrollX, scrollY}, look, true);
}

} // namespace fbd
