// An edit control held in memory: text, selection, text limit and a clipboard of its own, with the default
// processing of a single-line edit. It lets the validating edit's logic run exactly as in a window (messages
// sent to itself go through the same handlers, a posted key press arrives after the current message) and
// shows what the user would see. Used by the tests; the window class forwards the same primitives to its
// CEdit.
#pragma once

#include "common/controls/ValidatedEditCore.h"

#include <deque>

class CEditModel : public CValidatedEditCore {
public:
    explicit CEditModel(EditClass nClass = EditClass::Masked);

    // What a user does; each action ends by delivering the key presses it posted.
    void Char(UINT nChar);                // WM_CHAR
    void TypeText(const char* psz);       // WM_CHAR per character
    void KeyDown(UINT nVirtKey);          // WM_KEYDOWN
    void Paste(const char* pszClipboard); // clipboard text, then WM_PASTE
    void Cut();                           // WM_CUT
    void Clear();                         // WM_CLEAR
    void SetWindowText(const char* psz);  // WM_SETTEXT
    void Select(int nStart, int nEnd);
    // Delivers posted key presses (key-down, then its character) until none is left.
    void Pump();

    int GetCaret() const { return m_nEnd; }

    CString m_strText;
    int m_nStart = 0;
    int m_nEnd = 0;
    int m_nLimit = 0; // most characters the edit holds; 0 = no limit
    CString m_strClipboard;
    int m_nBeeps = 0;
    std::deque<UINT> m_posted;

    // ---- CValidatedEditCore primitives ----
    CString GetEditText() const override { return m_strText; }
    void GetEditSel(int& nStart, int& nEnd) const override;
    void SetEditSel(int nStart, int nEnd) override;
    void ReplaceEditSel(const char* psz, BOOL bCanUndo) override;
    void ScrollEditCaret() override {}
    BOOL HasEditWindow() const override { return TRUE; }
    void DefaultChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void DefaultKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void DefaultPaste() override;
    void DefaultSetText(const char* psz) override;
    void CopySelection() override;
    void SendKeyDown(UINT nVirtKey) override { HandleKeyDown(nVirtKey, 1, 0); }
    void SendChar(UINT nChar) override { HandleChar(nChar, 1, 0); }
    void SendSetText(const char* psz) override { HandleSetText(psz); }
    void PostKeyPress(UINT nVirtKey) override { m_posted.push_back(nVirtKey); }
    void Beep(UINT) override { m_nBeeps++; }

private:
    void Insert(const CString& strInsert);
};
