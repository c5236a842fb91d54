// CHoverBitmapButton: an owner-drawn picture button. It paints the part of the window picture (bitmap 138)
// that lies under it and marks its state with a 3-D frame: raised while the pointer is over it (hot), sunken
// while the left button is held on it (pressed); dragged off while pressed it shows no frame until the
// pointer returns or the button is released. It asks the window layer to report when the pointer leaves it.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Ui.h"

namespace launcher {

// The frame a button draws for its state (1 normal, 2 hot, 3 pressed) and the item's selected bit.
enum class ButtonFrame { None, Raised, Sunken };
ButtonFrame FrameForState(int nState, bool bSelected);

class CHoverBitmapButton : public CButton {
    DECLARE_DYNAMIC(CHoverBitmapButton)
public:
    CHoverBitmapButton();
    ~CHoverBitmapButton() override;

    CFont m_font;             // selected into the item's context while drawing (when it holds a font)
    BOOL m_bSelected = FALSE; // the item's selected bit at the last drawing
    HICON m_hIcon = nullptr;
    HICON m_hIconHot = nullptr;
    HDC m_hBackDC = nullptr; // memory context holding picture 138
    int m_nState = 1;        // 1 normal, 2 hot, 3 pressed
    COLORREF m_crText = RGB(255, 255, 255);
    COLORREF m_crTextHot = RGB(255, 255, 255);
    BOOL m_bFirstMove = TRUE; // the next mouse move is the first since the pointer came in

    // The frame of the last drawing (for the tests and for anyone who asks what the button shows).
    ButtonFrame m_lastFrame = ButtonFrame::None;

    // Gives the button its copy of the window picture; FALSE when the picture cannot be loaded.
    BOOL LoadBackground();
    // Paints the picture part under the button into the item's context.
    void PaintParentBackground(HDC hDC);
    // Back to the plain look with the leave tracking ended: a click's command hides the window or opens a
    // dialog over the button, and the pointer's next move over it is a first move again.
    void ResetHover();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

private:
    HBITMAP m_hBackBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
};

} // namespace launcher
