// CShiftDlg, the property dialog of a shift register block (template 780): the range of bits the register
// drives, as an operand area (Q, Y, M, N), the first bit (two hexadecimal digits) and the number of bits
// (1-8), and the label. The caller fills the public members and reads them back after IDOK.
#pragma once

#include "fbd/dialogs/BlockDialogRun.h"
#include "platform/ui/Ui.h"

#include <optional>

namespace fbd {

class CModelTypeRec;
class COperandPool;

class CShiftDlg : public CDialog {
public:
    enum { IDD = 780 };
    static constexpr int kStartEdit = 1003;
    static constexpr int kLabelEdit = 1008;
    static constexpr int kAreaCombo = 1069;
    static constexpr int kCountCombo = 1071;

    explicit CShiftDlg(CWnd* pParent = nullptr);

    // The highest first bit of an area (0 for an area outside 0-3: any), and the last bit the range may reach.
    static int FirstBitLimit(int nArea);
    static int LastBitLimit(int nArea);
    // How many bits the count list offers from a first bit: up to 8, not past the area's last bit (none from a
    // first bit past it, which only a project written elsewhere holds).
    static int CountLimit(int nArea, int nFirst);
    // The typing rules of the first-bit field: "0" stands; "00" is refused; one character gets a "0" in front;
    // a third character (typed into a full field at nCaret) takes the place of the one behind it and the last
    // two are kept; two hexadecimal digits within the area's first bits. The accepted text as "%.2X" ("0"
    // stays "0"); nothing when refused.
    static std::optional<CString> ValidateStartText(const CString& strText, int nArea, int nCaret);
    // Position of a name among the pool's shift names, 0 when absent.
    int IndexOfName(const CString& strName) const;

    CComboBox m_comboCount;
    CComboBox m_comboArea;
    CEdit m_editStart;

    int m_nCount = 8;     // bits, 1-8
    int m_nStartCode = 0; // area x 256 + first bit
    CString m_strStart;
    CString m_strText;
    CString m_strName;
    const CModelTypeRec* m_pModel = nullptr;
    const COperandPool* m_pPool = nullptr;
    BOOL m_bRunning = FALSE; // a simulation or the monitor runs: nothing can be changed
    BOOL m_bUseTyp2 = FALSE; // the program uses the second capacity file: areas Q and Y only

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnSelChangeCount();
    afx_msg void OnSelChangeArea();
    afx_msg void OnChangeStart();
    DECLARE_MESSAGE_MAP()

private:
    void ShowRange();
    void FillCountList(int nArea, int nFirst);
    int Area() const;
    bool m_bBusy = false;
};

// The block property dispatcher's run function of a shift register block (type 12).
INT_PTR RunShiftDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result);
// The same for a document on the second capacity file (bUseTyp2), read-only also while the monitor runs.
INT_PTR RunShiftDialogOf(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result, BOOL bUseTyp2,
                         BOOL bMonitoring);

} // namespace fbd
