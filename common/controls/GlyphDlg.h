// The user glyph dialog: CGlyphCore (the 60 glyphs, the cells, Clear and Take) on its template, 215 in the
// LAD build and 777 in the FBD build, with the painting of the cells, the blinking underline of the selected
// cell (timer 1, 400 ms) and the mouse. The caller hands in the open font file, copies its glyphs into
// m_glyphs before DoModal and, after IDOK, takes them back with m_bModified, which says whether they changed.
#pragma once

#include "common/controls/GlyphCore.h"

#include "platform/ui/Ui.h"

class CGlyphDlg : public CDialog, public CGlyphCore {
public:
    CGlyphDlg(CWnd* pParent, EditorBuild build, CFile* pFontFile);

    CWnd* m_pParent;
    CFile* m_pFontFile;
    // The cell grid of large screen fonts: the view's flag; -1 takes the screen's (more than 96 dpi).
    int m_nViewLargeFonts = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnTextChange();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnPaint();
    afx_msg void OnClearGlyph();
    afx_msg void OnTakeCharacters();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    void ShowCursorFor(POINT pt);
};
