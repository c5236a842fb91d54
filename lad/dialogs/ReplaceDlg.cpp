// The Replace window: Replace and Replace All over the rules of ReplaceOperand.h.
#include "lad/dialogs/ReplaceDlg.h"

#include "common/dialogs/QuestionDlg.h"
#include "common/dialogs/ResourceFormat.h"

#include "platform/ui/Edit.h"

#include <vector>

namespace lad {

BEGIN_MESSAGE_MAP(CReplaceDlg, CDialog)
ON_BN_CLICKED(CReplaceDlg::kReplaceAll, OnReplaceAll)
END_MESSAGE_MAP()

namespace {

// The byte of the cell plane holding the letter of the operand at a hit (a coil's letter follows its code).
int LetterByteOf(const CLadProgram& program, const FindHit& hit) {
    const int cell = hit.column / 2;
    return program.CellOffset(RowOfDisplayLine(program, hit.line), cell) +
           (cell == program.CellsPerLine() - 1 ? 1 : 0);
}

// The cell plane as it stands: a replacement that leaves every byte as it was (a data register at a coil, a
// text replaced by itself) is no change of the program.
std::vector<char> CellPlane(const CLadProgram& program) {
    return {program.m_cells, program.m_cells + kCellPlaneBytes};
}

} // namespace

CReplaceDlg::CReplaceDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CReplaceDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, kUpward, m_nDirection);
    DDX_Text(pDX, kReplaceEdit, m_strReplace);
    DDV_MaxChars(pDX, m_strReplace, 4);
    DDX_Text(pDX, kFindEdit, m_strFind);
    DDV_MaxChars(pDX, m_strFind, 4);
}

BOOL CReplaceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int id : {kFindEdit, kReplaceEdit})
        if (CEdit* p = static_cast<CEdit*>(GetDlgItem(id)))
            p->LimitText(4);
    return TRUE;
}

void CReplaceDlg::OnCancel() {
    ShowWindow(SW_HIDE);
}

bool CReplaceDlg::PrepareTexts(CString& F, CString& P) {
    if (!UpdateData(TRUE) || m_pHost == nullptr)
        return false;
    const int model = m_pHost->FindModelCode();
    F = PrepareReplaceText(m_strFind);
    P = PrepareReplaceText(m_strReplace);
    int result = ValidateOperandText(F, model);
    if (result != kOperandValid) {
        ShowInvalidOperand(this, m_strFind, result);
        return false;
    }
    result = P.GetLength() < 2 ? kOperandInvalid : ValidateOperandText(P, model);
    if (result != kOperandValid) {
        ShowInvalidOperand(this, m_strReplace, result);
        return false;
    }
    return true;
}

bool CReplaceDlg::FindMatch(const CString& F, int nDirection, FindHit& hit) {
    int line = 0, column = 0;
    m_pHost->GetCursorCell(line, column);
    const CLadProgram& program = m_pHost->FindProgram();
    if (!FindReplaceFromCursor(program, F, line, column, nDirection, hit))
        return false;
    m_nMatchIndex = LetterByteOf(program, hit);
    m_pHost->SetCursorCell(hit.line, hit.column);
    return true;
}

void CReplaceDlg::StepCursor(int n) {
    int line = 0, column = 0;
    m_pHost->GetCursorCell(line, column);
    StepCursorColumns(m_pHost->FindProgram(), line, column, n);
    m_pHost->SetCursorCell(line, column);
}

bool CReplaceDlg::Ask(const CString& strText) {
    CQuestionDlg dlg(this, EditorBuild::Lad);
    dlg.m_strText = strText;
    return dlg.DoModal() == IDOK;
}

CString CReplaceDlg::ReplaceQuestion() const {
    return FormatResourceChecked(61543, "Replace %s with %s?", {m_strFind, m_strReplace});
}

CString CReplaceDlg::RefusedText(const CString& F, const CString& P, PlaceResult result) const {
    static const char* const kFallback = "%s cannot be replaced by %s.";
    if (result == PlaceResult::AskContactOnly)
        return FormatResourceChecked(61544, kFallback, {m_strFind, m_strReplace});
    if (result == PlaceResult::AskCoilOnly)
        return FormatResourceChecked(61544, kFallback, {F, P});
    return FormatResourceChecked(61544, kFallback, {F, P}) + "\r\n" +
           FormatResourceChecked(61518, "%s double used!", {P});
}

void CReplaceDlg::OnOK() {
    CString F, P;
    if (!PrepareTexts(F, P))
        return;
    FindHit hit;
    if (!FindMatch(F, m_nDirection, hit)) {
        ShowOperandNotFound(this, m_strFind);
        return;
    }
    if (!Ask(ReplaceQuestion())) {
        StepCursor(2);
        return;
    }
    CLadProgram& program = m_pHost->ReplaceProgram();
    const std::vector<char> before = CellPlane(program);
    const PlaceResult result =
        PlaceReplacement(program, RowOfDisplayLine(program, hit.line), hit.column / 2, P, false);
    switch (result) {
        case PlaceResult::AskContactOnly:
            if (Ask(RefusedText(F, P, result)))
                StepCursor(m_nDirection == kReplaceUp ? -1 : 1);
            return;
        case PlaceResult::AskCoilOnly:
            if (Ask(RefusedText(F, P, result)))
                StepCursor(2);
            return;
        case PlaceResult::DuplicateCoil:
            Ask(RefusedText(F, P, result));
            return;
        case PlaceResult::Written:
        case PlaceResult::NotWritten:
            break;
    }
    // Written, or a data register at a coil that writes nothing: the step is taken either way.
    m_nMatchIndex = -1;
    m_pHost->ProgramReplaced(CellPlane(program) != before);
}

// Replace All goes on past each cell it handled (the next search starts at the cell after it, so a cell left
// matching is not found again) and, for the whole program, runs downward from the cursor and then upward from
// it. The run is one undo step, taken however the run ends; the project is marked only when a cell's bytes
// changed (a text replaced by itself changes nothing).
void CReplaceDlg::OnReplaceAll() {
    CString F, P;
    if (!PrepareTexts(F, P))
        return;
    const int nDirection = m_nDirection;
    int startLine = 0, startColumn = 0;
    m_pHost->GetCursorCell(startLine, startColumn);
    int phase = nDirection == kReplaceWhole ? kReplaceDown : nDirection;
    m_nMatchIndex = -1;
    FindHit hit;
    bool found = FindMatch(F, phase, hit);
    if (!found && nDirection == kReplaceWhole) {
        phase = kReplaceUp;
        found = FindMatch(F, phase, hit);
    }
    if (!found) {
        ShowOperandNotFound(this, m_strFind);
        return;
    }
    if (!Ask(ReplaceQuestion()))
        return;
    const std::vector<char> before = CellPlane(m_pHost->FindProgram());
    for (;;) {
        CLadProgram& program = m_pHost->ReplaceProgram();
        const PlaceResult result =
            PlaceReplacement(program, RowOfDisplayLine(program, hit.line), hit.column / 2, P, true);
        bool bEnd = false;
        switch (result) {
            case PlaceResult::AskContactOnly:
            case PlaceResult::AskCoilOnly:
                if (Ask(RefusedText(F, P, result)))
                    StepCursor(result == PlaceResult::AskContactOnly ? 1 : 2);
                else
                    bEnd = true;
                break;
            case PlaceResult::DuplicateCoil:
                Ask(RefusedText(F, P, result));
                bEnd = true;
                break;
            case PlaceResult::Written:
            case PlaceResult::NotWritten:
                break;
        }
        if (bEnd)
            break;
        m_nMatchIndex = -1;
        const int cell = hit.column / 2;
        const CLadProgram& now = m_pHost->FindProgram();
        found = FindReplaceCell(now, F, hit.line, phase == kReplaceUp ? cell - 1 : cell + 1, phase, hit);
        if (!found && nDirection == kReplaceWhole && phase == kReplaceDown) {
            phase = kReplaceUp;
            found = FindReplaceFromCursor(now, F, startLine, startColumn, kReplaceUp, hit);
        }
        if (!found)
            break;
        m_nMatchIndex = LetterByteOf(now, hit);
        m_pHost->SetCursorCell(hit.line, hit.column);
    }
    m_nDirection = nDirection;
    m_pHost->ProgramReplaced(CellPlane(m_pHost->FindProgram()) != before);
}

} // namespace lad
