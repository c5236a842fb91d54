// The line comment dialog and its opener.
#include "lad/dialogs/LineCommentDlg.h"

#include "lad/program/LadderEdits.h"

#include <cstring>

namespace lad {

BEGIN_MESSAGE_MAP(CLineCommentDlg, CDialog)
ON_EN_CHANGE(1042, OnChangeText1)
ON_EN_CHANGE(1044, OnChangeText2)
ON_EN_CHANGE(1010, OnChangeText3)
ON_EN_CHANGE(1011, OnChangeText4)
END_MESSAGE_MAP()

CLineCommentDlg::CLineCommentDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CLineCommentDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < kCommentsPerRow; ++i)
        DDX_Text(pDX, kEdits[i], m_strText[i]);
}

void CLineCommentDlg::OnChangeText(int i) {
    if (m_bRestoring)
        return;
    m_strPrevious[i] = m_strText[i];
    UpdateData(TRUE);
    if (m_strText[i].GetLength() > kLineCommentChars) {
        m_strText[i] = m_strPrevious[i];
        m_bRestoring = true;
        UpdateData(FALSE);
        m_bRestoring = false;
    }
}

void CLineCommentDlg::OnChangeText1() {
    OnChangeText(0);
}
void CLineCommentDlg::OnChangeText2() {
    OnChangeText(1);
}
void CLineCommentDlg::OnChangeText3() {
    OnChangeText(2);
}
void CLineCommentDlg::OnChangeText4() {
    OnChangeText(3);
}

INT_PTR RunLineCommentTexts(CWnd* pParent, CString texts[kCommentsPerRow]) {
    CLineCommentDlg dlg(pParent);
    for (int i = 0; i < kCommentsPerRow; ++i)
        dlg.m_strText[i] = dlg.m_strPrevious[i] = texts[i];
    const INT_PTR result = dlg.DoModal();
    if (result == IDOK)
        for (int i = 0; i < kCommentsPerRow; ++i)
            texts[i] = dlg.m_strText[i];
    return result;
}

INT_PTR RunLineCommentDialog(CWnd* pParent, CLadProgram& program, int nLine, bool& bChanged) {
    bChanged = false;
    if (nLine < 0 || nLine >= kDisplayRows)
        return IDCANCEL;
    CString texts[kCommentsPerRow];
    for (int i = 0; i < kCommentsPerRow; ++i)
        texts[i] = program.Comment(nLine, i);
    const INT_PTR result = RunLineCommentTexts(pParent, texts);
    if (result == IDOK)
        bChanged = SetCommentRowTexts(program, nLine, texts);
    return result;
}

} // namespace lad
