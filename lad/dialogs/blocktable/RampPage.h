// CBlockPageAR (template 5777), the analog ramps AR01-AR0F: one 30-byte entry (bytes counted from 1) with
// the ramp type (high nibble of byte 2: 1 two-level, 2 four-level) and the mode (its low nibble), seven
// ramp parameters as kind-nibble operands (bytes 3-23; the seventh only for the two-level ramp), the select
// contacts (bytes 24-25 and 26-27) and the output marker (bytes 28, 29). The captions and the ranges of the
// constants follow the ramp type; the sixth parameter is the gain in hundredths ("##.##", two-level) or
// the ramp time in tenths of a second ("####.#", four-level), each in its own edit.
#pragma once

#include "lad/dialogs/blocktable/KindNibblePage.h"

namespace lad {

class CBlockPageAR : public CKindNibblePage {
public:
    enum { IDD = 5777 };
    static constexpr int kType = 1019, kTypeText = 1020, kGainEdit = 1257, kTimeEdit = 1299;

    CBlockPageAR();

    // The range a constant of parameter nParam (1-7) takes in a ramp of type nType (1 two-level, else
    // four-level).
    static void ConstantRange(int nParam, int nType, int& nMin, int& nMax);
    // The stored value of a gain typed as text under "##.##" (hundredths), or -1 when refused; bCaretAtOne:
    // the caret stands right after the first character (a value 10.01-19.99 is then taken as 10.00).
    static int GainOfText(const CString& strText, bool bCaretAtOne);
    // The stored value of a ramp time typed as text under "####.#" (tenths), or -1 when refused.
    static int RampTimeOfText(const CString& strText);
    // The sixth live value as the page shows it: hundredths "%.2d.%.2d" (two-level) or tenths "%.4d.%.1d" of
    // the integer part and the remainder, each signed (-5 tenths: "0000.-5").
    static CString ParamSixLiveText(int nValue, int nType);

    void ShowEntry(int nIndex) override;

    CDecimalMaskedEdit m_editGain{""};
    CDecimalMaskedEdit m_editTime{""};
    CString m_strTime; // the four-level constant text of parameter 6

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void ShowMore(EntryBytes& e) override;
    bool OnOwnCommand(int nId, int nCode) override;
    void EnableEditing(bool bEnable) override;
    void ConstantTyped(int g) override;

private:
    int RampType() { return Entry().Get(2) >> 4; }
    void TypeChosen();
    void GainTyped();
    void TimeTyped();
    void StoreParamSix(int nValue);
};

} // namespace lad
