// CPWMDlg, the property dialog of a PWM block (template 229): the block's PWM operand (P01, P02 ...) among the
// free ones, the output type and the values of each stage. In the eight-stage type every stage has a period T
// and a pulse width t in milliseconds, each a constant or taken from a source (a V, A, AT or AQ operand or a
// block's output); in the pulse-train type one pair (pulse count and frequency). The caller fills the public
// members and reads them back after IDOK; the dialog changes no block and no pool.
#pragma once

#include "common/controls/ValidatedEdit.h"
#include "fbd/dialogs/BlockDialogRun.h"
#include "platform/ui/Ui.h"

#include <optional>

namespace fbd {

class CModelTypeRec;
class COperandPool;

class CPWMDlg : public CDialog {
public:
    enum { IDD = 229 };
    static constexpr int kNumberCombo = 1002;
    static constexpr int kSingleFirstEdit = 1004;
    static constexpr int kTSourceEdit = 1003;
    static constexpr int kOutputCombo = 1018;
    static constexpr int kTEdit = 1020;
    static constexpr int kTKindCombo = 1026;
    static constexpr int ktSourceEdit = 1029;
    static constexpr int ktEdit = 1036;
    static constexpr int ktKindCombo = 1037;
    static constexpr int kLabelEdit = 1093;
    static constexpr int kTypeCombo = 1394;
    static constexpr int kPicture = 1400;
    static constexpr int kSingleSecondEdit = 1401;
    static constexpr int kChannelCombo = 1412;
    static constexpr int kChannels = 8;
    // Source list index of a block output (its number is decimal).
    static constexpr int kBlockSourceIndex = 5;
    // Texts of the value checks.
    static constexpr UINT kStrStageRange = 62231;
    static constexpr UINT kStrSingleRange = 62379;
    // Pictures of the two types.
    static constexpr UINT kBitmapStages = 228;
    static constexpr UINT kBitmapSingle = 3014;

    explicit CPWMDlg(CWnd* pParent = nullptr);

    // A source text checked for a source list index (1 V, 2 A, 3 AT, 4 AQ, 5 block output) and rewritten:
    // V and A 01-08, AT and AQ 01-04 as two hexadecimal digits, a block output 001 up to one below the block
    // number limit as three decimal digits (0 is 001). Index 0 takes any text. No value: refused.
    static std::optional<CString> ValidateSourceText(const CString& strText, int nIndex, int nBlockNumberLimit);
    // Where the stage checks of OK fail: the stage and the field (kTEdit or ktEdit) of the last failing
    // check, checks (a) constant T outside 1-32767, (b) constant t above 32767, (c) both constant, t within
    // its range and T below t, each over the stages 0 to 7. Nothing: every stage passes.
    struct StageFault {
        int nChannel;
        int nField;
    };
    static std::optional<StageFault> CheckStages(const int* pT, const int* pt, const int* pTKind,
                                                 const int* ptKind);
    // Position of a name among the pool's PWM names, 0 when absent.
    int IndexOfName(const CString& strName) const;

    fbd::CMaskedEdit m_editt;
    fbd::CMaskedEdit m_editT;
    fbd::CMaskedEdit m_editSingleT;
    fbd::CMaskedEdit m_editSinglet;
    CComboBox m_comboNumber;

    CString m_strText;
    int m_nPwmType = 0; // 0 eight stages, 1 pulse train
    int m_nSel1018 = 0;
    CString m_strTSource;
    CString m_strtSource;
    int m_nChannel = 0;
    int m_nTSourceSel = 0;
    int m_ntSourceSel = 0;
    CString m_strNumber; // in: the operand name or its number; out: the two-digit number
    int m_nNumberSel = 0;
    CString m_strName;
    const CModelTypeRec* m_pModel = nullptr;
    const COperandPool* m_pPool = nullptr;
    int m_nt[kChannels] = {};
    int m_nT[kChannels] = {};
    int m_ntKind[kChannels] = {};
    int m_nTKind[kChannels] = {};
    BOOL m_bEditable = TRUE;
    BOOL m_bUseTyp2 = FALSE;       // the program uses the second capacity file
    int m_nBlockNumberLimit = 260; // one above the highest block number a source may name

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnSelChangeNumber();
    afx_msg void OnSelChangeType();
    afx_msg void PullControls();
    afx_msg void OnPaint();
    afx_msg void OnSelChangeChannel();
    afx_msg void OnChangeTSource();
    afx_msg void OnChangetSource();
    afx_msg void OnSelChangeTKind();
    afx_msg void OnSelChangetKind();
    DECLARE_MESSAGE_MAP()

private:
    void FillNumberList();
    void ShowChannel();
    void StoreChannel();
    void SetMasks();
    void EnableTypeList();
    void ChangeKind(bool bPeriod);
    void ChangeSource(bool bPeriod);
    void ShowMessage(UINT nText);
    void SetEditText(int nId, const CString& strText);
    CString EditText(int nId) const;
    int ComboSel(int nId);
    int ReadSource(const CString& strText, int nIndex) const;

    bool m_bBusy = false;
    int m_nShownChannel = 0;
    int m_nShownTSel = 0;
    int m_nShownTypeSel = 0;
    int m_nShowntSel = 0;
    CString m_strAcceptedT;
    CString m_strAcceptedt;
};

// Runs the property dialog of a PWM block (type 11) for a document on the first or second capacity file
// (bUseTyp2) with its block number limit; the view's dispatcher row calls it with the document's values.
INT_PTR RunPwmDialogOf(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result, BOOL bUseTyp2,
                       int nBlockNumberLimit);

} // namespace fbd
