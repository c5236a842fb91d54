// CLineCommentDlg, the four texts of a comment line of the ladder (template 169: edits 1042, 1044, 1010,
// 1011), each kept at 51 characters while it is typed: a change that makes a text longer is undone whole.
// RunLineCommentDialog is the opener of an existing comment line (the ladder editor's click on it, through the
// view): it fills the dialog from the line's slots and writes them back on OK; the editor then moves the cursor
// and records an undo step when a text changed. RunLineCommentTexts runs the same dialog on four texts (the
// texts of a comment row about to be inserted).
#pragma once

#include "lad/program/LadProgram.h"

#include "platform/ui/Ui.h"

namespace lad {

inline constexpr int kLineCommentChars = kCommentSlotBytes - 1; // 51

class CLineCommentDlg : public CDialog {
public:
    enum { IDD = 169 };
    static constexpr int kEdits[kCommentsPerRow] = {1042, 1044, 1010, 1011};

    explicit CLineCommentDlg(CWnd* pParent = nullptr);

    CString m_strPrevious[kCommentsPerRow];
    CString m_strText[kCommentsPerRow];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnChangeText1();
    afx_msg void OnChangeText2();
    afx_msg void OnChangeText3();
    afx_msg void OnChangeText4();
    DECLARE_MESSAGE_MAP()

private:
    void OnChangeText(int i);
    bool m_bRestoring = false;
};

// The dialog on the four texts of display line nLine (a comment line); on OK the line's slots take the texts
// (SetCommentRowTexts). IDOK or IDCANCEL; bChanged tells whether a text differs from its value before.
INT_PTR RunLineCommentDialog(CWnd* pParent, CLadProgram& program, int nLine, bool& bChanged);
// The dialog on four texts; on OK they take what the dialog holds. IDOK or IDCANCEL.
INT_PTR RunLineCommentTexts(CWnd* pParent, CString texts[kCommentsPerRow]);

} // namespace lad
