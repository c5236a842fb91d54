// Construction of the editor's state, the default hooks that stand in while no window is attached, selection
// marks, and the routing of editing commands with their update rules.
#include "fbd/view/editor/SheetEditor.h"

namespace fbd {

CSheetEditor::CSheetEditor() {
    ResetUndoHistory();
}

CSheetEditor::~CSheetEditor() = default;

void CSheetEditor::SetStatusPane(int nPane, const CString& strText) {
    if (nPane >= 0 && nPane < 7)
        m_statusPanes[nPane] = strText;
}

INT_PTR CSheetEditor::RunPlacingDialog(PlaceDialogData& data) {
    return 1; // IDOK: the defaults and the proposed number
}

INT_PTR CSheetEditor::RunCommentTextDialog(CString& strText, CPoint ptScreen) {
    return 2; // IDCANCEL: no text without a dialog
}

} // namespace fbd
