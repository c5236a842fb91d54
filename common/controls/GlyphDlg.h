// The user glyph dialog: CGlyphCore (the 60 glyphs, the cells, Clear and Take) on its template, 215 in the
// LAD build and 777 in the FBD build, with the painting of the cells, the blinking underline of the selected
// cell (timer 1, 400 ms) and the mouse. The caller hands in the open font file and the program folder
// (where b2g.dat lies), copies its glyphs into m_glyphs before DoModal and takes them back after IDOK.
#pragma once

#include "common/controls/MessageSink.h"

#include "common/controls/GlyphCore.h"

#include "platform/ui/Ui.h"

class CGlyphDlg : public CDialog, public CGlyphCore {
public:
    CGlyphDlg(CWnd* pParent, EditorBuild build, CFile* pFontFile, const CString& strProgramDir);

    // Where the dialog's messages go (null: the program's default sink).
    IMessageSink* m_pMessageSink = nullptr;

    CWnd* m_pParent;
    CFile* m_pFontFile;
    CString m_strProgramDir;
    // Whether the typed text is Big5 (then Take converts it through b2g.dat). The layer hands typed text over
    // as GB18030 on every system, so this stays FALSE unless a caller knows its text is Big5.
    BOOL m_bBig5Text = FALSE;
    // The cell grid of large screen fonts: the view's flag; -1 takes the screen's (more than 96 dpi).
    int m_nViewLargeFonts = -1;
    // FBD: the owner's modified flag, which OK sets to m_bModified (null: none).
    int* m_pOwnerModified = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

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
