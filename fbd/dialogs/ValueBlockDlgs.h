// The property dialogs of the numbered function blocks with constant parameters: add/subtract AS, multiply/
// divide MD, multiplexer MX and PID. Each edits the block number (one or two hexadecimal digits up to the
// kind's limit, FA or PID's 1E, on every model), integer parameters as decimal texts (a keystroke that would
// make a text invalid is undone on the spot), the current value and the label; OK refuses a number another
// block of the kind has, and one past the model's count of the kind (the pool has no flag for it).
#pragma once

#include "fbd/blocks/BlockKinds.h"
#include "fbd/dialogs/BlockDialogRun.h"
#include "fbd/dialogs/NumberField.h"
#include "platform/ui/Ui.h"

#include <span>

namespace fbd {

class COperandPool;

class CValueBlockDlg : public CDialog {
public:
    static constexpr int kNumberEdit = 1003;
    static constexpr int kLabelEdit = 1008;
    static constexpr int kCurrent = 1408;
    static constexpr int kOptionCombo = 1404;
    static constexpr int kMaxParams = 6;

    // One parameter: its edit and whether it is signed (-32768..32767, six characters) or unsigned
    // (1..32767, five characters).
    struct Param {
        int id;
        bool bSigned;
    };
    // Whether a parameter text may stand after a keystroke.
    static bool ParamTextAcceptable(const CString& strText, bool bSigned);

    CString m_strText;
    int m_nCurValue = 0;
    CString m_strNumber;
    int m_nOldNumber = 0;
    BOOL m_bEditable = TRUE;
    BOOL m_bLockValue[kMaxParams] = {};
    int m_nOption = 0;
    const COperandPool* m_pPool = nullptr;

    // The parameter texts in control order.
    CString m_strValues[kMaxParams];
    int ParamCount() const { return (int)m_params.size(); }
    OperandKind Kind() const { return m_kind; }

protected:
    CValueBlockDlg(UINT nIDD, OperandKind kind, int nMaxNumber, std::span<const Param> params, bool bOption,
                   CWnd* pParent);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // OK's refusal of a number in use; the MX dialog words it its own way.
    virtual CString DoubleUseText(int nNumber) const;

    afx_msg void OnChangeNumber();
    afx_msg void OnChangeParam(UINT nId);
    DECLARE_MESSAGE_MAP()

    CEdit m_editNumber;
    CEdit m_editParams[kMaxParams];
    CComboBox m_comboOption;

private:
    int IndexOf(int nId) const;
    OperandKind m_kind;
    int m_nMaxNumber;
    std::span<const Param> m_params;
    bool m_bOption;
    CNumberField m_number{CNumberField::CaretAfterKey::SelectRest};
    bool m_bInParamChange = false;
};

class CASDlg : public CValueBlockDlg {
public:
    enum { IDD = 884 };
    explicit CASDlg(CWnd* pParent = nullptr);
    CString& m_strValue1 = m_strValues[0];
    CString& m_strValue2 = m_strValues[1];
    CString& m_strValue3 = m_strValues[2];
};

class CMDDlg : public CValueBlockDlg {
public:
    enum { IDD = 885 };
    explicit CMDDlg(CWnd* pParent = nullptr);
    CString& m_strValue1 = m_strValues[0];
    CString& m_strValue2 = m_strValues[1];
    CString& m_strValue3 = m_strValues[2];
};

class CMXDlg : public CValueBlockDlg {
public:
    enum { IDD = 888 };
    static constexpr UINT kStrDoubleUsed = 62380; // "%.2X double used!" after "MX "
    explicit CMXDlg(CWnd* pParent = nullptr);
    CString& m_strValue1 = m_strValues[0];
    CString& m_strValue2 = m_strValues[1];
    CString& m_strValue3 = m_strValues[2];
    CString& m_strValue4 = m_strValues[3];

protected:
    CString DoubleUseText(int nNumber) const override;
};

class CPIDDlg : public CValueBlockDlg {
public:
    enum { IDD = 886 };
    explicit CPIDDlg(CWnd* pParent = nullptr);
    CString& m_strSetValue = m_strValues[0];
    CString& m_strProcessValue = m_strValues[1];
    CString& m_strSampleTime = m_strValues[2];
    CString& m_strGain = m_strValues[3];
    CString& m_strIntegralTime = m_strValues[4];
    CString& m_strDerivativeTime = m_strValues[5];
};

INT_PTR RunAsDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result);
INT_PTR RunMdDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result);
INT_PTR RunPidDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result);
INT_PTR RunMxDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result);

} // namespace fbd
