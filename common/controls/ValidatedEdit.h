// The validating edit controls the dialogs place on their templates: CValidatedEdit is a CEdit that runs
// CValidatedEditCore over its own window (each primitive of the core is one edit message), and the six
// classes join it with their behaviours. Both editors use the same classes; the build is a constructor
// argument, and the namespaces fbd and lad give each editor its classes with its build already chosen.
#pragma once

#include "common/controls/ValidatedEdits.h"

#include "platform/gdi/Gdi.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Ui.h"

class CValidatedEdit : public CEdit, public CValidatedEditCore {
public:
    explicit CValidatedEdit(EditClass nClass = EditClass::Masked);
    ~CValidatedEdit() override;

    // Own colours, answered when the parent asks the edit for them (a brush, or flag bit 0).
    void SetColors(COLORREF crText, COLORREF crBackground);

    CBrush m_brBackground;
    COLORREF m_crText = 0;
    int m_nFlags = 0;

    // ---- CValidatedEditCore primitives, forwarded to the window ----
    CString GetEditText() const override;
    void GetEditSel(int& nStart, int& nEnd) const override;
    void SetEditSel(int nStart, int nEnd) override;
    void ReplaceEditSel(const char* psz, BOOL bCanUndo) override;
    void ScrollEditCaret() override;
    BOOL HasEditWindow() const override;
    void DefaultChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void DefaultKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void DefaultPaste() override;
    void DefaultSetText(const char* psz) override;
    void CopySelection() override;
    void SendKeyDown(UINT nVirtKey) override;
    void SendChar(UINT nChar) override;
    void SendSetText(const char* psz) override;
    void PostKeyPress(UINT nVirtKey) override;
    void Beep(UINT nType) override;

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnCutMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnClearMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPasteMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetTextMessage(WPARAM wParam, LPARAM lParam);
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()
};

// Digits in the shape of a mask ("##.##"); LAD: the plain rules, FBD: '.' right-aligns the whole part.
class CMaskedEdit : public CValidatedEdit {
public:
    explicit CMaskedEdit(EditorBuild build, const char* pszMask = "")
        : m_behaviors(this, EditClass::Masked, build, pszMask), m_behavior(m_behaviors.m_behavior) {}

private:
    CMaskedEditBehaviors m_behaviors;

public:
    CMaskedBehavior& m_behavior;
};

// The masked edit whose '.' right-aligns the whole part (LAD).
class CDecimalMaskedEdit : public CValidatedEdit {
public:
    explicit CDecimalMaskedEdit(const char* pszMask = "")
        : m_behaviors(this, EditClass::DecimalMasked, EditorBuild::Lad, pszMask),
          m_behavior(m_behaviors.m_behavior) {}

private:
    CMaskedEditBehaviors m_behaviors;

public:
    CMaskedBehavior& m_behavior;
};

// Hexadecimal digits in the shape of a mask; a text set with SetWindowText is not validated (SetText is).
class CHexMaskedEdit : public CValidatedEdit {
public:
    explicit CHexMaskedEdit(EditorBuild build, const char* pszMask = "")
        : m_behaviors(this, EditClass::HexMasked, build, pszMask), m_behavior(m_behaviors.m_behavior) {}

private:
    CMaskedEditBehaviors m_behaviors;

public:
    CMaskedBehavior& m_behavior;
};

// A decimal number of at most nMaxWholeDigits whole digits (negative: no sign allowed) and
// nMaxDecimalPlaces decimals (LAD).
class CNumericEdit : public CValidatedEdit {
public:
    CNumericEdit(int nMaxWholeDigits, int nMaxDecimalPlaces)
        : m_behaviors(this, EditClass::Numeric, EditorBuild::Lad, nMaxWholeDigits, nMaxDecimalPlaces),
          m_behavior(m_behaviors.m_behavior) {}

protected:
    CNumericEdit(EditClass nClass, int nMaxWholeDigits)
        : m_behaviors(this, nClass, EditorBuild::Lad, nMaxWholeDigits, 0),
          m_behavior(m_behaviors.m_behavior) {}

private:
    CNumericEditBehaviors m_behaviors;

public:
    CNumericBehavior& m_behavior;
};

// A whole number (LAD); Delete is the plain edit's.
class CIntegerEdit : public CNumericEdit {
public:
    explicit CIntegerEdit(int nMaxWholeDigits = 9) : CNumericEdit(EditClass::Integer, nMaxWholeDigits) {}
};

// One of four behaviours chosen by SetMask: free text, number, masked digits or date.
class CMultiMaskEdit : public CValidatedEdit {
public:
    explicit CMultiMaskEdit(EditorBuild build) : m_behaviors(this, build) {}
    void SetMask(const char* pszMask) { m_behaviors.SetMask(pszMask); }

    CMultiMaskBehaviors m_behaviors;
};

// Sets a window's text from a CString.
void SetWindowTextFromString(CWnd* pWnd, const CString& strText);

// Each editor's classes, its build chosen: a dialog of the editor declares `CMaskedEdit m_edit;`.
namespace fbd {
class CMaskedEdit : public ::CMaskedEdit {
public:
    explicit CMaskedEdit(const char* pszMask = "") : ::CMaskedEdit(EditorBuild::Fbd, pszMask) {}
};
class CHexMaskedEdit : public ::CHexMaskedEdit {
public:
    explicit CHexMaskedEdit(const char* pszMask = "") : ::CHexMaskedEdit(EditorBuild::Fbd, pszMask) {}
};
class CMultiMaskEdit : public ::CMultiMaskEdit {
public:
    CMultiMaskEdit() : ::CMultiMaskEdit(EditorBuild::Fbd) {}
};
} // namespace fbd

namespace lad {
class CMaskedEdit : public ::CMaskedEdit {
public:
    explicit CMaskedEdit(const char* pszMask = "") : ::CMaskedEdit(EditorBuild::Lad, pszMask) {}
};
using ::CDecimalMaskedEdit;
class CHexMaskedEdit : public ::CHexMaskedEdit {
public:
    explicit CHexMaskedEdit(const char* pszMask = "") : ::CHexMaskedEdit(EditorBuild::Lad, pszMask) {}
};
using ::CIntegerEdit;
using ::CNumericEdit;
class CMultiMaskEdit : public ::CMultiMaskEdit {
public:
    CMultiMaskEdit() : ::CMultiMaskEdit(EditorBuild::Lad) {}
};
} // namespace lad
