// CBlockPageT (template 5771), the timers T01-T1F: one 10-byte entry of the timer table. Byte 1 holds the
// mode (high nibble, 0-7; 7 the timer pair) and the time base (low nibble, 1-4); bytes 2, 3 and 6 the preset
// as an image operand (a four-digit BCD constant, or a source with its number); bytes 4 and 5 the reset
// contact ('L', 'o' for none; in a pair 'T' and the second timer's number). A pair joins timer N and N + 1:
// both in mode 7, the second one's time base and preset edited here as the second preset.
#pragma once

#include "lad/dialogs/blocktable/AnalogAddrCombo.h"
#include "lad/dialogs/blocktable/BlockPage.h"
#include "lad/dialogs/blocktable/EntryBytes.h"

#include "common/controls/ValidatedEdit.h"

namespace lad {

class CBlockPageT : public CBlockPage {
public:
    enum { IDD = 5771 };
    static constexpr int kEntryBytes = 10;

    CBlockPageT();

    // The four digits a preset text stores under a mask with nDecimals decimals: missing decimals count as
    // zeros, the point is dropped, the digits are left-padded to four and only the first four kept.
    static int PresetDigits(const CString& strText, int nDecimals);
    // A live value as the page shows it: "%.4d", with a point after time base + 1 digits for time bases 1
    // and 2 when the text is shorter than five characters.
    static CString LiveText(int nValue, int nTimeBase);

    void ShowEntry(int nIndex) override;

    int m_nTimerMode = 0;
    int m_nTimeBase = 1;
    int m_nTimeBase2 = 1;
    CAnalogAddrCombo m_cbPresetSource;
    CAnalogAddrCombo m_cbPresetSource2;
    CDecimalMaskedEdit m_edPreset;
    CDecimalMaskedEdit m_edPreset2;
    CString m_strOperandNo, m_strSourceNo, m_strSourceNo2, m_strValue, m_strValue2;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void EnableEditing(bool bEnable) override;
    void OnSelChangeNumber() override;

    afx_msg void OnSingleTimer();
    afx_msg void OnTimerPair();
    afx_msg void OnSelChangeMode();
    afx_msg void OnSelChangeTimeBase();
    afx_msg void OnSelChangeTimeBase2();
    afx_msg void OnSelChangePresetSource();
    afx_msg void OnSelChangePresetSource2();
    afx_msg void OnSelChangeOperandKind();
    afx_msg void OnChangePreset();
    afx_msg void OnChangePreset2();
    afx_msg void OnChangeSourceNumber();
    afx_msg void OnChangeSourceNumber2();
    afx_msg void OnChangeOperandNumber();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    EntryBytes Entry(int nIndex);
    int TimerCount() const;
    // Shows the preset of entry nIndex in the given combo, constant edit and number edit.
    void ShowPreset(int nIndex, CAnalogAddrCombo& combo, CDecimalMaskedEdit& edit, int nNumberEdit,
                    CString& strNumber, CString& strConstant);
    void SourceChosen(int nIndex, CAnalogAddrCombo& combo);
    void PopupChosen(int nIndex, CAnalogAddrCombo& combo);
    void PresetTyped(int nIndex, CDecimalMaskedEdit& edit, int nTimeBase);
    void SourceNumberTyped(int nIndex, int nEdit, CString& strText, CAnalogAddrCombo& combo);
    static CString UnitText(const CString& strItem, int nItem);
    static const char* MaskOf(int nTimeBase);

    bool m_bShowing = false; // ShowEntry writes the controls: their change handlers stay out
    CString m_strPreset, m_strPreset2;
};

} // namespace lad
