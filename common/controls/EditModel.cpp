// The in-memory edit: the default processing of a single-line edit control, no more (no undo, no Shift
// selection), which is all the validating edits lean on.
#include "common/controls/EditModel.h"

#include <algorithm>

namespace {

// The WM_CHAR codes a Ctrl+letter produces, the letter's place in the alphabet: C is 3, V 22, X
// 24.
constexpr UINT kCtrlC = 0x03;
constexpr UINT kCtrlV = 0x16;
constexpr UINT kCtrlX = 0x18;
// A queue that keeps refilling itself would be a fault of a behaviour; stop rather than hang.
constexpr int kMaxPostedKeys = 1000;

// The character a posted key press types (no Shift): digits, letters in lower case, the blank.
UINT CharOfKey(UINT nVirtKey) {
    // A posted 'Q' types 'q'; any other key, such as VK_LEFT, gives 0 and arrives as a key-down
    // only.
    if ((nVirtKey >= '0' && nVirtKey <= '9') || nVirtKey == ' ')
        return nVirtKey;
    if (nVirtKey >= 'A' && nVirtKey <= 'Z')
        return nVirtKey - 'A' + 'a';
    return 0;
}

} // namespace

CEditModel::CEditModel(EditClass nClass) : CValidatedEditCore(nClass) {}

void CEditModel::Char(UINT nChar) {
    // The character goes through the validating handler first; key presses it posted are delivered
    // afterwards, as a window's message queue would deliver them.
    HandleChar(nChar, 1, 0);
    Pump();
}

void CEditModel::TypeText(const char* psz) {
    // Bytes are widened as unsigned, so characters above 0x7F are not passed as negative codes.
    for (const char* p = psz; *p; p++)
        Char((unsigned char)*p);
}

void CEditModel::KeyDown(UINT nVirtKey) {
    HandleKeyDown(nVirtKey, 1, 0);
    Pump();
}

void CEditModel::Paste(const char* pszClipboard) {
    m_strClipboard = pszClipboard;
    HandlePaste();
    Pump();
}

void CEditModel::Cut() {
    HandleCut();
    Pump();
}

void CEditModel::Clear() {
    HandleClear();
    Pump();
}

void CEditModel::SetWindowText(const char* psz) {
    HandleSetText(psz);
    Pump();
}

void CEditModel::Select(int nStart, int nEnd) {
    // No Pump: selecting posts nothing.
    SetEditSel(nStart, nEnd);
}

void CEditModel::Pump() {
    // Keys posted while a key is handled join the queue and come in this same loop; after
    // kMaxPostedKeys deliveries the rest is dropped.
    for (int n = 0; n < kMaxPostedKeys && !m_posted.empty(); n++) {
        UINT nVirtKey = m_posted.front();
        m_posted.pop_front();
        HandleKeyDown(nVirtKey, 1, 0);
        if (UINT nChar = CharOfKey(nVirtKey))
            HandleChar(nChar, 1, 0);
    }
    m_posted.clear();
}

void CEditModel::GetEditSel(int& nStart, int& nEnd) const {
    nStart = m_nStart;
    nEnd = m_nEnd;
}

void CEditModel::SetEditSel(int nStart, int nEnd) {
    int nLength = m_strText.GetLength();
    // A negative end means the text's end, so Select(0, -1) selects everything; a negative start
    // collapses to the current caret and ignores nEnd.
    if (nEnd < 0)
        nEnd = nLength;
    if (nStart < 0) { // (-1, x): no selection, the caret stays
        m_nStart = m_nEnd;
        return;
    }
    // Both ends are clamped and put in order: Select(4, 1) on abc gives 1 to 3.
    nStart = std::min(nStart, nLength);
    nEnd = std::min(nEnd, nLength);
    m_nStart = std::min(nStart, nEnd);
    m_nEnd = std::max(nStart, nEnd);
}

void CEditModel::Insert(const CString& strInsert) {
    CString strPut = strInsert;
    if (m_nLimit > 0) {
        // The room is the limit minus the text that stays: limit 5 and abcd with one character
        // selected leave 2, so pasting xyz puts in xy; a negative room puts in nothing.
        int nRoom = m_nLimit - (m_strText.GetLength() - (m_nEnd - m_nStart));
        if (nRoom < strPut.GetLength())
            strPut = strPut.Left(std::max(nRoom, 0));
    }
    m_strText = m_strText.Left(m_nStart) + strPut + m_strText.Mid(m_nEnd);
    // The caret ends after the inserted text, with no selection.
    m_nStart = m_nEnd = m_nStart + strPut.GetLength();
}

void CEditModel::ReplaceEditSel(const char* psz, BOOL) {
    // No undo is kept, so bCanUndo is ignored; a null text inserts nothing and only deletes the
    // selection.
    Insert(CString(psz ? psz : ""));
}

void CEditModel::DefaultChar(UINT nChar, UINT, UINT) {
    if (nChar == VK_BACK) {
        // Backspace with no selection first widens it one to the left; at position 0 it deletes
        // nothing.
        if (m_nStart == m_nEnd && m_nStart > 0)
            m_nStart--;
        Insert(CString());
    } else if (nChar == kCtrlV) {
        HandlePaste();
    } else if (nChar == kCtrlX) {
        HandleCut();
    } else if (nChar == kCtrlC) {
        CopySelection();
    } else if (IsPrintableChar(nChar)) {
        // A printable character at the limit beeps instead of being typed; one that replaces a
        // selection still fits.
        if (m_nLimit > 0 && m_strText.GetLength() - (m_nEnd - m_nStart) >= m_nLimit) {
            m_nBeeps++;
            return;
        }
        Insert(CString((char)nChar, 1));
    }
}

void CEditModel::DefaultKeyDown(UINT nChar, UINT, UINT) {
    int nLength = m_strText.GetLength();
    switch (nChar) {
        case VK_DELETE:
            // Delete with no selection widens it one to the right; at the text's end it deletes
            // nothing.
            if (m_nStart == m_nEnd && m_nEnd < nLength)
                m_nEnd++;
            Insert(CString());
            break;
        case VK_LEFT:
            // With a selection, Left and Right collapse it to its start or end instead of moving
            // past it.
            m_nEnd = m_nStart == m_nEnd ? std::max(m_nStart - 1, 0) : m_nStart;
            m_nStart = m_nEnd;
            break;
        case VK_RIGHT:
            m_nStart = m_nStart == m_nEnd ? std::min(m_nEnd + 1, nLength) : m_nEnd;
            m_nEnd = m_nStart;
            break;
        case VK_HOME:
            m_nStart = m_nEnd = 0;
            break;
        case VK_END:
            m_nStart = m_nEnd = nLength;
            break;
        default:
            break;
    }
}

void CEditModel::DefaultPaste() {
    // A single-line edit takes the clipboard text up to its first line end.
    CString strPaste = m_strClipboard;
    // A clipboard holding 12, a line end and 34 pastes as 12.
    int nBreak = strPaste.FindOneOf("\r\n");
    if (nBreak >= 0)
        strPaste = strPaste.Left(nBreak);
    Insert(strPaste);
}

void CEditModel::DefaultSetText(const char* psz) {
    m_strText = psz ? psz : "";
    // New text puts the caret at 0 with no selection.
    m_nStart = m_nEnd = 0;
}

void CEditModel::CopySelection() {
    // An empty selection leaves the clipboard as it was.
    if (m_nStart != m_nEnd)
        m_strClipboard = m_strText.Mid(m_nStart, m_nEnd - m_nStart);
}
