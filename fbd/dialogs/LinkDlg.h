// CLinkDlg, the property dialog of a data link block (template 556): the block's L operand among the free
// ones, the operand kind (I, X, Q, Y, M, N), its first bit and number of bits (1-8), and where they go in the
// 64-bit link area, by the project's station number or by a station chosen here; the label. The caller fills
// the public members and reads them back after IDOK.
#pragma once

#include "fbd/dialogs/BlockDialogRun.h"
#include "platform/ui/Ui.h"

#include <optional>

namespace fbd {

class CModelTypeRec;
class COperandPool;

class CLinkDlg : public CDialog {
public:
    enum { IDD = 556 };
    static constexpr int kNumberCombo = 1002;
    static constexpr int kKindCombo = 1006;
    static constexpr int kCountEdit = 1008;
    static constexpr int kStationCombo = 1009;
    static constexpr int kStationAuto = 1011;
    static constexpr int kStationManual = 1016;
    static constexpr int kLabelEdit = 1093;
    static constexpr int kStartEdit = 1237;
    static constexpr UINT kStrBitError = 62127;

    explicit CLinkDlg(CWnd* pParent = nullptr);

    // The capacity of an operand kind (0 I ... 5 N) in a model record; 0 for another kind or no record.
    static int KindCapacity(const CModelTypeRec* pModel, int nKind);
    // The first-bit field's text read as hexadecimal: nothing when a character is no hexadecimal digit; a value
    // above the capacity becomes the capacity. An empty text reads as 0.
    static std::optional<int> ReadStartText(const CString& strText, int nCapacity);
    // Whether a range fits: first bit + count at most capacity + 1, link bit + count at most 65, count 1 or more.
    static bool RangeFits(int nStart, int nCount, int nCapacity, int nLinkBit);
    // Position of a name among the pool's L names, 0 when absent.
    int IndexOfName(const CString& strName) const;

    CComboBox m_comboKind;
    CComboBox m_comboNumber;
    CComboBox m_comboStation;
    CString m_strStart = "1";
    CString m_strText;
    int m_nStationMode = 0; // 0 the project's station, 1 the station of list 1009
    int m_nStart = 1;
    int m_nCount = 8;
    int m_nLinkBit = 1;
    int m_nKind = 0;
    int m_nKindCount = 0;
    const COperandPool* m_pPool = nullptr;
    const CModelTypeRec* m_pModel = nullptr;
    int m_nStationGroup = 0;
    int m_nNumberSel = 0;
    CString m_strName;
    BOOL m_bEnableNumber = TRUE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnStationManual();
    afx_msg void OnStationAuto();
    afx_msg void OnSelChangeKind();
    afx_msg void OnSelChangeNumber();
    afx_msg void OnChangeCount();
    afx_msg void OnChangeStart();
    afx_msg void OnSelChangeStation();
    DECLARE_MESSAGE_MAP()

private:
    bool m_bBusy = false;
};

// The block property dispatcher's run function of a data link block (type 13).
INT_PTR RunLinkDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result);

} // namespace fbd
