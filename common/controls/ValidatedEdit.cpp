// The validating edit over a real edit window. Each primitive of the core is one message to the window: the
// edit's own processing (DefWindowProc) where the core asks for the default, our own map where it sends a
// message to itself, so a key the behaviour sends comes back through the behaviour. Ctrl+V, Ctrl+X and
// Shift+Insert reach the edit's paste and cut through WM_PASTE and WM_CUT, so they are validated too.
#include "common/controls/ValidatedEdit.h"

namespace {

constexpr UINT kValidatedCtrlV = 0x16;
constexpr UINT kValidatedCtrlX = 0x18;

} // namespace

CValidatedEdit::CValidatedEdit(EditClass nClass) : CValidatedEditCore(nClass) {}

CValidatedEdit::~CValidatedEdit() {
    m_brBackground.DeleteObject();
}

void CValidatedEdit::SetColors(COLORREF crText, COLORREF crBackground) {
    m_crText = crText;
    m_brBackground.DeleteObject();
    m_brBackground.CreateSolidBrush(crBackground);
    if (GetSafeHwnd())
        Invalidate();
}

CString CValidatedEdit::GetEditText() const {
    CString s;
    if (GetSafeHwnd())
        GetWindowText(s);
    return s;
}

void CValidatedEdit::GetEditSel(int& nStart, int& nEnd) const {
    nStart = nEnd = 0;
    if (GetSafeHwnd())
        GetSel(nStart, nEnd);
}

void CValidatedEdit::SetEditSel(int nStart, int nEnd) {
    if (GetSafeHwnd())
        ::SendMessage(m_hWnd, EM_SETSEL, (WPARAM)(LONG_PTR)nStart, (LPARAM)nEnd);
}

void CValidatedEdit::ReplaceEditSel(const char* psz, BOOL bCanUndo) {
    if (GetSafeHwnd())
        ReplaceSel(psz ? psz : "", bCanUndo);
}

void CValidatedEdit::ScrollEditCaret() {
    if (GetSafeHwnd())
        ::SendMessage(m_hWnd, EM_SCROLLCARET, 0, 0);
}

BOOL CValidatedEdit::HasEditWindow() const {
    return GetSafeHwnd() != nullptr;
}

void CValidatedEdit::DefaultChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (!GetSafeHwnd())
        return;
    if (nChar == kValidatedCtrlV) {
        SendMessage(WM_PASTE);
        return;
    }
    if (nChar == kValidatedCtrlX) {
        SendMessage(WM_CUT);
        return;
    }
    CEdit::DefWindowProc(WM_CHAR, nChar, MAKELPARAM(nRepCnt, nFlags));
}

void CValidatedEdit::DefaultKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (!GetSafeHwnd())
        return;
    if (nChar == VK_INSERT && ::GetKeyState(VK_SHIFT) < 0 && ::GetKeyState(VK_CONTROL) >= 0) {
        SendMessage(WM_PASTE);
        return;
    }
    CEdit::DefWindowProc(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
}

void CValidatedEdit::DefaultPaste() {
    if (GetSafeHwnd())
        CEdit::DefWindowProc(WM_PASTE, 0, 0);
}

void CValidatedEdit::DefaultSetText(const char* psz) {
    if (GetSafeHwnd())
        CEdit::DefWindowProc(WM_SETTEXT, 0, (LPARAM)(psz ? psz : ""));
}

void CValidatedEdit::CopySelection() {
    if (GetSafeHwnd())
        CEdit::DefWindowProc(WM_COPY, 0, 0);
}

void CValidatedEdit::SendKeyDown(UINT nVirtKey) {
    if (GetSafeHwnd())
        SendMessage(WM_KEYDOWN, nVirtKey, 1);
}

void CValidatedEdit::SendChar(UINT nChar) {
    if (GetSafeHwnd())
        SendMessage(WM_CHAR, nChar, 1);
}

void CValidatedEdit::SendSetText(const char* psz) {
    if (GetSafeHwnd())
        SetWindowText(psz ? psz : "");
}

void CValidatedEdit::PostKeyPress(UINT nVirtKey) {
    // Queued behind the message being handled: the key arrives again once this one is done.
    keybd_event((BYTE)nVirtKey, 0, 0, 0);
    keybd_event((BYTE)nVirtKey, 0, KEYEVENTF_KEYUP, 0);
}

void CValidatedEdit::Beep(UINT nType) {
    MessageBeep(nType);
}

// One map serves every class: the core routes by the class (CIntegerEdit leaves WM_KEYDOWN to the edit,
// CHexMaskedEdit does not validate WM_SETTEXT, only CMultiMaskEdit hands WM_PASTE to its behaviour).
BEGIN_MESSAGE_MAP(CValidatedEdit, CEdit)
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_MESSAGE(WM_CUT, OnCutMessage)
ON_MESSAGE(WM_CLEAR, OnClearMessage)
ON_MESSAGE(WM_PASTE, OnPasteMessage)
ON_MESSAGE(WM_SETTEXT, OnSetTextMessage)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

void CValidatedEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    HandleChar(nChar, nRepCnt, nFlags);
}

void CValidatedEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    HandleKeyDown(nChar, nRepCnt, nFlags);
}

LRESULT CValidatedEdit::OnCutMessage(WPARAM, LPARAM) {
    return HandleCut();
}

LRESULT CValidatedEdit::OnClearMessage(WPARAM, LPARAM) {
    return HandleClear();
}

LRESULT CValidatedEdit::OnPasteMessage(WPARAM, LPARAM) {
    return HandlePaste();
}

LRESULT CValidatedEdit::OnSetTextMessage(WPARAM, LPARAM lParam) {
    return HandleSetText((const char*)lParam);
}

HBRUSH CValidatedEdit::CtlColor(CDC* pDC, UINT) {
    if (!m_brBackground.GetSafeHandle() && !(m_nFlags & 1))
        return nullptr; // the parent's colours apply
    if (m_crText != 0)
        pDC->SetTextColor(m_crText);
    if (!m_brBackground.GetSafeHandle())
        m_brBackground.CreateSolidBrush(pDC->GetBkColor());
    LOGBRUSH lb{};
    if (m_brBackground.GetLogBrush(&lb))
        pDC->SetBkColor(lb.lbColor);
    return (HBRUSH)m_brBackground;
}

void SetWindowTextFromString(CWnd* pWnd, const CString& strText) {
    if (pWnd && pWnd->GetSafeHwnd())
        pWnd->SetWindowText(strText);
}
