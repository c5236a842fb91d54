// CMUDlg, the property dialog of a MODBUS block (template 5782): its MU number (two hexadecimal digits), the
// station ID (00-7F), one of six functions, the register address (a constant, or the data register that holds
// it), the data register of the data, and two lines that say what the chosen combination does; the label.
// The caller fills the public members and reads them back after IDOK; OK refuses a number another MODBUS
// block has (from the pool the caller hands in).
#pragma once

#include "common/controls/ValidatedEdit.h"
#include "fbd/dialogs/BlockDialogRun.h"
#include "fbd/dialogs/NumberField.h"
#include "platform/ui/Ui.h"

#include <utility>

namespace fbd {

class COperandPool;

class CMUDlg : public CDialog {
public:
    enum { IDD = 5782 };
    static constexpr int kFunctionCombo = 1002;
    static constexpr int kNumberEdit = 1003;
    static constexpr int kStationList = 1013;
    static constexpr int kFunctionText = 1020;
    static constexpr int kAddressEdit = 1036;
    static constexpr int kLabelEdit = 1093;
    static constexpr int kDataRegCombo = 1289;
    static constexpr int kIdEdit = 1296;
    static constexpr int kAddrRegRadio = 1298;
    static constexpr int kAddrConstRadio = 1299;
    static constexpr int kAddrRegCombo = 1300;
    static constexpr int kHintAddress = 1414;
    static constexpr int kHintData = 1317;
    static constexpr int kMaxNumber = 250;
    static constexpr int kRegisters = 240;

    explicit CMUDlg(CWnd* pParent = nullptr);

    // The two hint lines for an address mode (0 constant, 1 register), function and registers; both " " when
    // the brand word is "VXL" or "MIRREN".
    static std::pair<CString, CString> HintTexts(int nAddrMode, int nFunction, int nAddrReg, int nDataReg,
                                                 const CString& strBrand);
    // The caption of a function (1-6).
    static CString FunctionText(int nFunction);

    int m_nLastKey = 0;
    CEdit m_editNumber;
    fbd::CHexMaskedEdit m_editId;
    fbd::CHexMaskedEdit m_editAddress;
    CComboBox m_comboFunction;
    CComboBox m_comboAddrReg;
    CComboBox m_comboDataReg;
    int m_nId = 0;
    int m_nFunction = 1;
    int m_nAddrReg = 0;
    int m_nAddress = 0;
    int m_nDataReg = 1;
    BOOL m_bUpdating = FALSE;
    BOOL m_bEditable = TRUE;
    int m_nOldNumber = 0;
    CString m_strNumber;
    int m_nAddrMode = -1;
    CString m_strText;
    const COperandPool* m_pPool = nullptr;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnChangeAddress();
    afx_msg void OnChangeId();
    afx_msg void OnAddrConstant();
    afx_msg void OnAddrRegister();
    afx_msg void OnSelChangeFunction();
    afx_msg void OnSelChangeAddrReg();
    afx_msg void OnSelChangeDataReg();
    afx_msg void OnChangeNumber();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateTexts();
    int Capacity() const;
    CNumberField m_number;
};

// The block property dispatcher's run function of a MODBUS block (type 57).
INT_PTR RunMuDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result);

} // namespace fbd
