// COperandNoteDlg, the comment of one operand (template 283): one edit of at most 12 characters. The caller
// hands the current comment in m_strText and takes it back after IDOK; storing it is the caller's business.
// Below the comment a scratch table of fifteen rows per operand kind (radio buttons 1104-1116 choose the
// kind, the first one at the start): its texts live only while the dialog is open and start empty.
#pragma once

#include "platform/core/String.h"
#include "platform/ui/Ui.h"

#include <array>

namespace lad {

class COperandNoteDlg : public CDialog {
public:
    enum { IDD = 283 };
    static constexpr int kTextEdit = 1169;
    static constexpr int kMaxChars = 12;
    static constexpr int kFirstKindRadio = 1104;
    static constexpr int kKindCount = 13;
    static constexpr int kRows = 15;
    static constexpr int kFirstRowLabel = 1089;

    explicit COperandNoteDlg(CWnd* pParent = nullptr);

    // The row field of row r (0-14): 1072, then 1075-1088.
    static int RowField(int r) { return r == 0 ? 1072 : 1074 + r; }
    // The letter and the row count of kind k (0-12, radio 1104 + k).
    static char KindLetter(int k);
    static int KindRows(int k);

    CString m_strText;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // Shows the rows of kind k, keeping the texts of the kind shown so far.
    void ShowKind(int k);

    int m_nShownKind = -1;
    std::array<std::array<CString, kRows>, kKindCount> m_rowTexts;
};

} // namespace lad
