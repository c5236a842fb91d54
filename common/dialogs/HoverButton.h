// CHoverButton: a push button that paints itself: a raised or sunken three-dimensional frame, a background
// and text colour by state, the caption centred and wrapped, and a focus rectangle. In hover mode it follows
// the mouse and repaints when the cursor enters or leaves it. A dialog subclasses its buttons with it; the
// button keeps the default-button behaviour of the dialog manager and sends no notifications of its own.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Ui.h"

class CHoverButton : public CButton {
    DECLARE_DYNAMIC(CHoverButton)
public:
    CHoverButton();

    int m_bHoverMode = 1; // mouse tracking on; the focus rectangle is drawn only while it is off
    int m_bMouseOver = 0;
    int m_bPressed = 0;
    int m_bFocused = 0;
    int m_bDefault = 0;  // the default push button of its dialog
    int m_bCheckBox = 0; // the template gave it a check-box type
    int m_bPushed = 0;   // drawn held down, as while pressed: an on/off indicator's "on"
    COLORREF m_crHoverBack = 0;
    COLORREF m_crHoverText = 0;
    COLORREF m_crNormalBack = 0;
    COLORREF m_crNormalText = 0;
    COLORREF m_crFocusBack = 0;

    int SetHoverMode(int bOn, int bRepaint);
    int ResetColors(int bRepaint);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    virtual void FillBackground(CDC* pDC, const CRect& rect);

protected:
    void PreSubclassWindow() override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnCancelMode();
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnSysColorChange();
    afx_msg LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg BOOL OnClicked();
    DECLARE_MESSAGE_MAP()

    // Leaves the hover look (when it was on).
    void CancelHover();
};
