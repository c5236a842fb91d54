// The operand comment dialog.
#include "lad/dialogs/blocktable/OperandNoteDlg.h"

namespace lad {

namespace {

struct NoteKindRow {
    char letter;
    int rows;
};
// Each kind's letter and how many of the fifteen rows it uses, in the order of the radio buttons
// from kFirstKindRadio.
constexpr NoteKindRow kNoteKinds[COperandNoteDlg::kKindCount] = {
    {'I', 12}, {'Z', 4}, {'X', 12}, {'Q', 8}, {'Y', 12}, {'M', 15}, {'T', 15},
    {'C', 15}, {'R', 15}, {'G', 15}, {'H', 15}, {'P', 1},  {'L', 8},
};

} // namespace

COperandNoteDlg::COperandNoteDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// Any kind outside 0-12 gives a blank letter, and KindRows below gives no rows, so ShowKind hides
// every label for it.
char COperandNoteDlg::KindLetter(int k) { return k >= 0 && k < kKindCount ? kNoteKinds[k].letter : ' '; }

int COperandNoteDlg::KindRows(int k) { return k >= 0 && k < kKindCount ? kNoteKinds[k].rows : 0; }

void COperandNoteDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kTextEdit, m_strText);
    DDV_MaxChars(pDX, m_strText, kMaxChars);
}

BOOL COperandNoteDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // m_nShownKind is still -1 here, so the first ShowKind saves nothing and only fills the rows
    // of kind 0.
    CheckRadioButton(kFirstKindRadio, kFirstKindRadio + kKindCount - 1, kFirstKindRadio);
    ShowKind(0);
    return TRUE;
}

BOOL COperandNoteDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = (int)LOWORD(wParam);
    // Only clicks on the thirteen kind radios switch the table; every other command goes on to
    // CDialog.
    if (HIWORD(wParam) == BN_CLICKED && id >= kFirstKindRadio && id < kFirstKindRadio + kKindCount) {
        ShowKind(id - kFirstKindRadio);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void COperandNoteDlg::ShowKind(int k) {
    // Reading the controls may refuse a too long comment; the rows follow the radio all the same.
    UpdateData(TRUE);
    // The fields still hold the texts of the kind being left, so they are saved before being
    // overwritten with the new kind's texts.
    if (m_nShownKind >= 0) {
        for (int r = 0; r < kRows; ++r)
            GetDlgItemText(RowField(r), m_rowTexts[m_nShownKind][r]);
    }
    const int rows = KindRows(k);
    for (int r = 0; r < kRows; ++r) {
        CWnd* label = GetDlgItem(kFirstRowLabel + r);
        CWnd* field = GetDlgItem(RowField(r));
        const bool used = r < rows;
        if (label != nullptr) {
            CString text;
            if (used)
                text.Format("%c%X", KindLetter(k), r + 1);
            label->SetWindowText(text);
            label->ShowWindow(used ? SW_SHOW : SW_HIDE);
        }
        if (field != nullptr) {
            // Unused rows are disabled but still get their stored text, which stays empty unless
            // typed while the row was in use.
            field->EnableWindow(used ? TRUE : FALSE);
            field->SetWindowText(m_rowTexts[k][r]);
        }
    }
    m_nShownKind = k;
    // Writes m_strText back, since the UpdateData(TRUE) above also ran while the rows were being
    // rewritten.
    UpdateData(FALSE);
}

} // namespace lad
