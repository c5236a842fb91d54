// The validating edit's own message handling. Every way a text gets in (typing, paste, cut, clear, a text set
// by the program) ends in the behaviour's valid form; no handler reports an invalid text, it replaces it.
#include "common/controls/ValidatedEditCore.h"

#include <cstdlib>

CValidatedEditCore::CValidatedEditCore(EditClass nClass) : m_nEditClass(nClass) {}

CValidatedEditCore::~CValidatedEditCore() = default;

void CValidatedEditCore::Redraw() {
    if (!HasEditWindow())
        return;
    CString strValid = GetValidText();
    if (strValid != GetEditText())
        SendSetText(strValid);
}

CString CValidatedEditCore::GetValidText() const {
    return m_pBehavior ? m_pBehavior->GetValidText() : GetEditText();
}

BOOL CValidatedEditCore::CanAcceptChar(UINT) {
    return TRUE;
}

CString CValidatedEditCore::GetText() const {
    return GetEditText();
}

BOOL CValidatedEditCore::SetText(const char* psz) {
    if (m_pBehavior && m_pBehavior->RefusesText(CString(psz ? psz : ""), 0))
        return FALSE;
    SendSetText(psz);
    Redraw();
    return TRUE;
}

long CValidatedEditCore::GetInt() const {
    return std::atol(GetEditText());
}

void CValidatedEditCore::HandleChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (m_pBehavior)
        m_pBehavior->OnChar(nChar, nRepCnt, nFlags);
    else
        DefaultChar(nChar, nRepCnt, nFlags);
}

void CValidatedEditCore::HandleKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (m_pBehavior && m_nEditClass != EditClass::Integer)
        m_pBehavior->OnKeyDown(nChar, nRepCnt, nFlags);
    else
        DefaultKeyDown(nChar, nRepCnt, nFlags);
}

LRESULT CValidatedEditCore::HandleCut() {
    int nStart, nEnd;
    GetEditSel(nStart, nEnd);
    if (nStart != nEnd) {
        CopySelection();
        SendKeyDown(VK_DELETE); // the behaviour's Delete rules decide what goes
    }
    return 0;
}

LRESULT CValidatedEditCore::HandleClear() {
    int nStart, nEnd;
    GetEditSel(nStart, nEnd);
    if (nStart != nEnd)
        SendKeyDown(VK_DELETE);
    return 0;
}

LRESULT CValidatedEditCore::HandlePaste() {
    if (m_nEditClass == EditClass::MultiMask && m_pBehavior)
        return m_pBehavior->OnPaste(0, 0);
    return PasteAndValidate();
}

LRESULT CValidatedEditCore::PasteAndValidate() {
    const CString strBefore = GetEditText();
    int nStart, nEnd;
    GetEditSel(nStart, nEnd);
    DefaultPaste();
    if (m_pBehavior && m_pBehavior->RefusesText(GetEditText(), strBefore.GetLength() - nEnd)) {
        // Cut to the valid form the pasted number would read as another one: the paste is taken back.
        DefaultSetText(strBefore);
        SetEditSel(nStart, nEnd);
        ScrollEditCaret();
        Beep(MB_ICONEXCLAMATION);
        return 0;
    }
    CString strValid = GetValidText();
    if (strValid != GetEditText()) {
        SendSetText(strValid);
        SetEditSel(nStart, nEnd);
        ScrollEditCaret();
    }
    return 0;
}

LRESULT CValidatedEditCore::HandleSetText(const char* psz) {
    CString strSet(psz ? psz : "");
    if (m_nEditClass == EditClass::HexMasked) {
        DefaultSetText(strSet);
        return TRUE;
    }
    // A number the valid form would cut into another is not set at all: the edit keeps the text it had.
    if (m_pBehavior && m_pBehavior->RefusesText(strSet, 0))
        return FALSE;
    DefaultSetText(strSet);
    // The second WM_SETTEXT finds its text valid; the depth guard keeps a behaviour whose valid form is not
    // stable from recursing.
    if (m_nSetTextDepth == 0) {
        m_nSetTextDepth++;
        CString strValid = GetValidText();
        if (strValid != strSet)
            SendSetText(strValid);
        m_nSetTextDepth--;
    }
    return TRUE;
}

void CEditBehavior::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    m_pEdit->DefaultKeyDown(nChar, nRepCnt, nFlags);
}

LRESULT CEditBehavior::OnPaste(WPARAM, LPARAM) {
    return m_pEdit->PasteAndValidate();
}

void CEditBehavior::DefaultProc() {
    m_pEdit->DefaultPaste();
}

bool CEditBehavior::RefusesText(const CString&, int) const {
    return false;
}

void CEditBehavior::DefaultChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (IsPrintableChar(nChar) && !CanAcceptChar(nChar))
        return;
    m_pEdit->DefaultChar(nChar, nRepCnt, nFlags);
}

void CEditBehavior::ReplaceSelWithChar(UINT nChar) {
    if (!CanAcceptChar(nChar))
        return;
    char sz[2] = {(char)nChar, 0};
    m_pEdit->ReplaceEditSel(sz, TRUE);
}

CSelectionKeeper::CSelectionKeeper(CValidatedEditCore* pEdit) : m_pEdit(pEdit) {
    m_pEdit->GetEditSel(m_nStart, m_nEnd);
}

CSelectionKeeper::~CSelectionKeeper() {
    m_pEdit->SetEditSel(m_nStart < 0 ? 0 : m_nStart, m_nEnd < 0 ? 0 : m_nEnd);
}
