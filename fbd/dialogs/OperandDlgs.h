// The operand selection dialogs: the property dialogs of the blocks that stand for one operand of the relay
// (inputs I, 1 kHz inputs HS-I, outputs Q, X and Y operands, markers M and N, text screens H, Z operands, AT
// inputs). Each chooses the block's operand from the operands no other block uses yet (plus the block's own
// one) and edits the block's label; CHMIDlg also sets whether the screen is displayed, CHSInputDlg the
// input's value. The dialogs read the pool, never write it: the dispatcher renames the block and moves the
// flags.
#pragma once

#include "common/controls/ValidatedEdit.h"
#include "fbd/blocks/BlockKinds.h"
#include "fbd/dialogs/BlockDialogRun.h"
#include "common/dialogs/ResourceFormat.h"
#include "platform/ui/Ui.h"

namespace fbd {

class CModelTypeRec;
class COperandPool;

// The family shared by every dialog that picks an operand of one kind by name.
class COperandDlg : public CDialog {
public:
    static constexpr int kNameCombo = 1002;

    CComboBox m_combo;
    CString m_strText; // the block's label
    int m_nSel = 0;    // selected entry of the list
    CString m_strName; // in: the block's operand name; out: the chosen name
    const CModelTypeRec* m_pModel = nullptr;
    const COperandPool* m_pPool = nullptr;
    BOOL m_bEnableCombo = TRUE; // FALSE while a simulation runs: the list is shown but fixed

    // Position of a name among the kind's operands in the pool, first match, exact comparison; -1 when the
    // pool has no such name (a block whose name the current model lacks), never a position another block
    // owns.
    int IndexOfName(const CString& strName) const;
    OperandKind Kind() const { return m_kind; }

protected:
    COperandDlg(UINT nIDD, int nTextControl, int nComboControl, OperandKind kind, CWnd* pParent);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Class extras: before the list is filled, and OK's own check (false: the dialog stays open).
    virtual void InitExtras() {}
    virtual bool CheckOk() { return true; }
    // A new entry was selected (m_nSel set, the controls read into the members); the members are written back
    // into the controls afterwards.
    virtual void NameChanged() {}

    afx_msg void OnSelChangeName();
    DECLARE_MESSAGE_MAP()

    // The text of the selected list entry, or m_strName when the list holds nothing.
    CString SelectedName() const;
    // Fills the list with the free operands and the block's own, selects the block's name.
    void FillList();

    int m_nTextControl;
    int m_nComboControl;
    OperandKind m_kind;
};

class CInputDlg : public COperandDlg {
public:
    enum { IDD = 186 };
    explicit CInputDlg(CWnd* pParent = nullptr)
        : COperandDlg(IDD, 1004, kNameCombo, OperandKind::Input, pParent) {}
};

class COutputDlg : public COperandDlg {
public:
    enum { IDD = 208 };
    explicit COutputDlg(CWnd* pParent = nullptr)
        : COperandDlg(IDD, 1093, kNameCombo, OperandKind::Output, pParent) {}
};

class CXDlg : public COperandDlg {
public:
    enum { IDD = 218 };
    explicit CXDlg(CWnd* pParent = nullptr)
        : COperandDlg(IDD, 1093, kNameCombo, OperandKind::XInput, pParent) {}
};

class CYOutDlg : public COperandDlg {
public:
    enum { IDD = 220 };
    explicit CYOutDlg(CWnd* pParent = nullptr)
        : COperandDlg(IDD, 1093, kNameCombo, OperandKind::YOutput, pParent) {}
};

class CMarkerDlg : public COperandDlg {
public:
    enum { IDD = 217 };
    explicit CMarkerDlg(CWnd* pParent = nullptr)
        : COperandDlg(IDD, 1093, kNameCombo, OperandKind::Marker, pParent) {}
};

class CNDlg : public COperandDlg {
public:
    enum { IDD = 746 };
    explicit CNDlg(CWnd* pParent = nullptr)
        : COperandDlg(IDD, 1007, kNameCombo, OperandKind::NMarker, pParent) {}
};

class CZDlg : public COperandDlg {
public:
    enum { IDD = 861 };
    explicit CZDlg(CWnd* pParent = nullptr) : COperandDlg(IDD, 1093, kNameCombo, OperandKind::Z, pParent) {}
};

class CATDlg : public COperandDlg {
public:
    enum { IDD = 999 };
    explicit CATDlg(CWnd* pParent = nullptr)
        : COperandDlg(IDD, 1004, kNameCombo, OperandKind::TempInput, pParent) {}
};

// The text screen H: the list, the label and whether the screen is displayed (combo 1006: entry 0 displayed,
// any other not).
class CHMIDlg : public COperandDlg {
public:
    enum { IDD = 226 };
    static constexpr int kDisplayCombo = 1006;
    static constexpr int kDisplayText = 1094;
    static constexpr UINT kStrDisplay = 61533;
    static constexpr UINT kStrNoDisplay = 61534;
    explicit CHMIDlg(CWnd* pParent = nullptr)
        : COperandDlg(IDD, 1093, kNameCombo, OperandKind::Hmi, pParent) {}

    CComboBox m_comboDisplay;
    CString m_strDisplayText;
    int m_nDisplayMode = 0; // 0 display, 1 no display

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void InitExtras() override;
    afx_msg void OnSelChangeDisplay();
    DECLARE_MESSAGE_MAP()
};

// The 1 kHz input HS-I: the list, the label and the input's value, 1 to 1000 ("Range over!" on OK otherwise).
class CHSInputDlg : public COperandDlg {
public:
    enum { IDD = 516 };
    static constexpr int kValueEdit = 1003;
    static constexpr UINT kStrRangeOver = 62118;
    explicit CHSInputDlg(CWnd* pParent = nullptr)
        : COperandDlg(IDD, 1007, kNameCombo, OperandKind::HsInput, pParent) {}

    fbd::CMaskedEdit m_editValue{"####"};
    int m_nValue = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void InitExtras() override;
    bool CheckOk() override;
};

// The dialog of the operand kinds above (type codes 2, 4, 5, 6, 7, 8, 9, 10, 32, 37): label, operand name
// and, for H and HS-I, the display mode or value; HS-I also keeps its value in the program's table at the
// pool position of the chosen name.
INT_PTR RunOperandDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result);

} // namespace fbd
