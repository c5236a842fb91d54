// The validating edit without its window. CValidatedEditCore is everything CValidatedEdit does over an edit
// control: the handling of cut, clear, paste and set-text that keeps the text valid, and the routing of typed
// characters and keys to the behaviour that decides what valid means. The edit control underneath is reached
// through a few primitives: the window class forwards them to its CEdit, CEditModel (EditModel.h) keeps them
// in memory for tests. A behaviour never sees which one it serves.
#pragma once

#include "platform/core/String.h"
#include "platform/ui/Messages.h"

class CEditBehavior;

// The edit classes, by how their message maps route: every class hands WM_CHAR to its behaviour; CIntegerEdit
// leaves WM_KEYDOWN to the plain edit; CHexMaskedEdit does not validate WM_SETTEXT; only CMultiMaskEdit hands
// WM_PASTE to its behaviour (the others use the base paste).
enum class EditClass { Masked, DecimalMasked, HexMasked, Numeric, Integer, MultiMask };

class CValidatedEditCore {
public:
    explicit CValidatedEditCore(EditClass nClass);
    virtual ~CValidatedEditCore();
    CValidatedEditCore(const CValidatedEditCore&) = delete;
    CValidatedEditCore& operator=(const CValidatedEditCore&) = delete;

    // ---- The edit control underneath
    // --------------------------------------------------------------------------
    virtual CString GetEditText() const = 0;
    // Selection as EM_GETSEL gives it: start <= end; end is the caret when nothing is selected.
    virtual void GetEditSel(int& nStart, int& nEnd) const = 0;
    virtual void SetEditSel(int nStart, int nEnd) = 0;               // EM_SETSEL
    virtual void ReplaceEditSel(const char* psz, BOOL bCanUndo) = 0; // EM_REPLACESEL
    virtual void ScrollEditCaret() = 0;                              // EM_SCROLLCARET
    virtual BOOL HasEditWindow() const = 0;
    // The control's own processing of a message, as if no handler of ours had seen it.
    virtual void DefaultChar(UINT nChar, UINT nRepCnt, UINT nFlags) = 0;
    virtual void DefaultKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) = 0;
    virtual void DefaultPaste() = 0;
    virtual void DefaultSetText(const char* psz) = 0;
    virtual void CopySelection() = 0; // WM_COPY
    // Messages to the edit itself: they reach the Handle... operations below as any message of the window
    // would.
    virtual void SendKeyDown(UINT nVirtKey) = 0;
    virtual void SendChar(UINT nChar) = 0;
    virtual void SendSetText(const char* psz) = 0; // SetWindowText
    // A key press as if typed (keybd_event): its key-down and character arrive after the current message.
    virtual void PostKeyPress(UINT nVirtKey) = 0;
    virtual void Beep(UINT nType) = 0; // MessageBeep

    // ---- CValidatedEdit
    // --------------------------------------------------------------------------------------- Makes the shown
    // text valid: sets the valid text when it differs from the window text.
    virtual void Redraw();
    // The valid form of the current text: the behaviour's, or the text itself without one.
    virtual CString GetValidText() const;
    // Whether a character may be inserted at all.
    virtual BOOL CanAcceptChar(UINT nChar);
    CString GetText() const;
    // Sets the text and validates it as a typed one would be. A text the behaviour refuses (a number its
    // valid form would turn into another) is not set: the edit keeps its text and the answer is FALSE.
    BOOL SetText(const char* psz);
    // The text converted as atol does (0 without digits).
    long GetInt() const;

    // ---- Message handling: the window's message map calls these
    // ----------------------------------------------
    void HandleChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void HandleKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    LRESULT HandleCut();
    LRESULT HandleClear();
    LRESULT HandlePaste();
    // WM_SETTEXT: the text is set, then replaced by its valid form when that differs; a text the behaviour
    // refuses is not set (FALSE, as an edit answers a text it cannot take).
    LRESULT HandleSetText(const char* psz);
    // The base WM_PASTE: paste, and when the result is not valid show its valid form and put the selection
    // back; a result the behaviour refuses is taken back (the text and selection stay as they were) with a
    // beep.
    LRESULT PasteAndValidate();

    EditClass m_nEditClass;
    // The current behaviour; owned by the concrete class (none: a plain edit).
    CEditBehavior* m_pBehavior = nullptr;

private:
    int m_nSetTextDepth = 0;
};

// The behaviour of a validating edit: what a valid text is and how a typed character or key changes the text.
class CEditBehavior {
public:
    explicit CEditBehavior(CValidatedEditCore* pEdit) : m_pEdit(pEdit) {}
    virtual ~CEditBehavior() = default;
    CEditBehavior(const CEditBehavior&) = delete;
    CEditBehavior& operator=(const CEditBehavior&) = delete;

    virtual CString GetValidText() const = 0;
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) = 0;
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual LRESULT OnPaste(WPARAM wParam, LPARAM lParam);
    // The edit's own processing of the message being handled; only paste handlers call it.
    virtual void DefaultProc();
    // Whether a text (the edit's text after a paste, or one set by the program) is refused instead of being
    // shown in its valid form, because that form would read as another value. nKeptTail: how many characters
    // of the text before the paste stand behind the pasted text (0 for a set text). Default: never.
    virtual bool RefusesText(const CString& strText, int nKeptTail) const;

    CValidatedEditCore* m_pEdit;

protected:
    void Redraw() { m_pEdit->Redraw(); }
    BOOL CanAcceptChar(UINT nChar) { return m_pEdit->CanAcceptChar(nChar); }
    // Default processing of a character; a printable one only when the edit accepts it.
    void DefaultChar(UINT nChar, UINT nRepCnt = 1, UINT nFlags = 0);
    void DefaultKeyDown(UINT nChar, UINT nRepCnt = 1, UINT nFlags = 0) {
        m_pEdit->DefaultKeyDown(nChar, nRepCnt, nFlags);
    }
    // Replaces the selection with one character, when the edit accepts it.
    void ReplaceSelWithChar(UINT nChar);
};

// Keeps an edit's selection across a change of its text: reads it when made, sets it back when destroyed.
class CSelectionKeeper {
public:
    explicit CSelectionKeeper(CValidatedEditCore* pEdit);
    ~CSelectionKeeper();
    CSelectionKeeper(const CSelectionKeeper&) = delete;
    CSelectionKeeper& operator=(const CSelectionKeeper&) = delete;

    void Shift(int nCount) {
        m_nStart += nCount;
        m_nEnd += nCount;
    }
    void Set(int nStart, int nEnd) {
        m_nStart = nStart;
        m_nEnd = nEnd;
    }

    int m_nStart = 0;
    int m_nEnd = 0;

private:
    CValidatedEditCore* m_pEdit;
};

// Characters in the sense of the behaviours: printable is any byte from the blank up (but DEL).
inline bool IsPrintableChar(UINT nChar) {
    return nChar >= 0x20 && nChar != 0x7F && nChar <= 0xFF;
}
inline bool IsDigitChar(UINT nChar) {
    return nChar >= '0' && nChar <= '9';
}
inline bool IsHexDigitChar(UINT nChar) {
    return IsDigitChar(nChar) || (nChar >= 'A' && nChar <= 'F') || (nChar >= 'a' && nChar <= 'f');
}
