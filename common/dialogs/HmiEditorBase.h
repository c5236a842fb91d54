// CHmiEditorBase: what the two editors' HMI screen windows do alike. A 4 x 16 LCD with a blinking underline
// cursor (timer 1, 400 ms) above three palettes (characters, built-in two-cell glyphs, user glyphs); single
// cells drawn from the LCD's 8 x 18 character pictures of the resource library (the palette shows their
// upper 16 rows), two-cell glyphs dot by dot from their 16 x 16 patterns; a click on a cell moves the cursor,
// a click on a palette entry writes it, a key of the character palette types its character; the pencil over
// cells and entries, the arrow elsewhere. Each editor gives its geometry, its screen data and what a click or
// a key does to its own model.
#pragma once

#include "platform/ui/Ui.h"

class CDC;

struct HmiEditorControls {
    int nTextEdit = 0;     // the short text edit: keys typed there stay there (until a click on the LCD)
    int nHiddenButton = 0; // a button hidden at opening and at each palette change
    int nEditGlyphs = 0;   // the user glyph dialog's button, shown with the user palette only
    int nRadioUser = 0;    // the user palette's radio, offered by the system's language
    UINT nEditCursor = 0;  // the pencil over cells and palette entries
};

class CHmiEditorBase : public CDialog {
public:
    static constexpr UINT kBlinkTimer = 1;
    static constexpr int kLcdColumns = 16;
    static constexpr int kLcdCells = 64;
    // The glyph ids of the two-cell glyphs: the next cell holds the pattern's index.
    static constexpr int kPairBuiltin = 1216;
    static constexpr int kPairUser = 1210;
    // The longest short text the text edit keeps.
    static constexpr int kTitleEditChars = 11;

    CHmiEditorBase(UINT nIDTemplate, CWnd* pParent, const HmiEditorControls& controls);

    // Set before DoModal.
    int m_bLargeLayout = 0;      // the view's large-fonts flag

    int m_nPalette = 0; // 0 characters, 1 built-in glyphs, 2 user glyphs
    int m_bBlink = 0;   // the cursor's phase
    // The mouse cursor the editor set last: the pencil's id, or 0 for the arrow.
    UINT m_nMouseCursor = 0;
    CString m_strTitle; // the short text edit

    // Geometry of the layout in use (client coordinates).
    virtual CRect LcdCell(int nCell) const = 0;
    virtual CRect PaletteDraw(int nEntry) const = 0;
    virtual CRect PaletteHit(int nEntry) const { return PaletteDraw(nEntry); }
    virtual int PaletteSize() const = 0;
    virtual CRect LcdArea() const = 0;
    virtual CRect PaletteArea() const = 0;

    // What a left click at a client point does (the LCD above y 200, the palette below).
    void ClickAt(CPoint pt);
    // Whether a client point lies on an LCD cell or on an entry of the palette shown.
    bool OverCellOrItem(CPoint pt) const;
    // The LCD cells and the shown palette, without the cursor's underline (the blink timer draws that).
    void PaintEditor(CDC& dc);
    // The underline under the cursor's cell in the current blink phase.
    void DrawCursorUnderline(CDC& dc);

    // A single-cell glyph: its 8 x 18 picture stretched to the cell (the palette's its upper 16 rows). Without
    // a picture an ASCII character is drawn as text, anything else as nothing.
    static void DrawGlyph(CDC& dc, const CRect& rc, int nGlyph, bool bPaletteCut);
    // A 16 x 16 pattern (32 bytes, two per row, most significant bit leftmost) centred in the rectangle.
    static void DrawPattern(CDC& dc, const CRect& rc, const BYTE* pattern);

protected:
    // The glyph id of an LCD cell and of a character palette entry.
    virtual int CellGlyph(int nCell) const = 0;
    virtual int PaletteGlyph(int nEntry) const = 0;
    // The pattern of a two-cell glyph (built-in or user) of an index; null when there is none to draw.
    virtual const BYTE* PairPattern(bool bUser, int nIndex) const = 0;
    virtual int CursorCell() const = 0;
    virtual void OnCellClicked(int nCell) = 0;
    virtual void OnPaletteClicked(int nEntry) = 0;
    // A key of the character palette: its character code, -1 for a key that gives none.
    virtual void OnCharTyped(int nCode) = 0;
    // The model follows a palette change.
    virtual void OnPaletteShown(int nPalette) = 0;

    // From the editor's OnInitDialog: the user palette offered by language, the glyph buttons hidden, the
    // blink timer started.
    void InitEditorControls();
    void SetPalette(int nPalette);
    // The text edit keeps at most kTitleEditChars characters.
    void LimitTitleText();
    void SetMouseCursor(bool bEdit);
    virtual void Repaint();

    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

    // A click on an LCD cell gives the keys back to the screen while the text edit keeps the focus; the edit
    // takes them again when it is clicked or takes the focus anew.
    bool m_bScreenKeysOverText = false;
    // The cursor's bitmaps (on, off phase); 0: a line in the LCD's ink while on.
    UINT m_nUnderlineOn = 0;
    UINT m_nUnderlineOff = 0;
    // The bitmaps (8 x 2) are stretched to the bar (13 x 2 in the large layout) instead of copied 1:1.
    bool m_bStretchUnderline = false;
    HmiEditorControls m_controls;
};
