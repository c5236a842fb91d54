// CDRDlg, the property dialog of a data register block (template 2035): its register number (01 to F0 on
// every model), its value (signed or unsigned 16 bits as the program shows values) and the label. A keystroke
// that would make the value text invalid is undone on the spot; OK refuses a number another register block
// has, or one past the model's count of registers (from the pool the caller hands in, m_pPool).
#pragma once

#include "fbd/dialogs/NumberField.h"
#include "platform/ui/Ui.h"

namespace fbd {

class COperandPool;

class CDRDlg : public CDialog {
public:
    enum { IDD = 2035 };
    static constexpr int kNumberEdit = 1003;
    static constexpr int kLabelEdit = 1008;
    static constexpr int kCurrent = 1408;
    static constexpr int kValueEdit = 1409;
    static constexpr int kMaxNumber = 0xF0;

    explicit CDRDlg(CWnd* pParent = nullptr);

    // Whether a value text may stand: digits only (a '-' first when signed), at most six characters, a
    // value within 0..65535 or -32768..32767. A lone "-" or an empty text stand while typing.
    static bool ValueTextAcceptable(const CString& strText, BOOL bSigned);

    CEdit m_editValue;
    CEdit m_editNumber;
    CString m_strText;
    int m_nCurValue = 0;
    CString m_strNumber;
    CString m_strValue;
    BOOL m_bSigned = FALSE;
    int m_nOldNumber = 0;
    BOOL m_bEditable = TRUE;
    BOOL m_bLockValue = FALSE;
    const COperandPool* m_pPool = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnChangeValue();
    afx_msg void OnChangeNumber();
    DECLARE_MESSAGE_MAP()

private:
    CNumberField m_number{CNumberField::CaretAfterKey::SelectRest};
    bool m_bInValueChange = false;
};

} // namespace fbd
