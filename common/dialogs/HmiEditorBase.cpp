// The HMI screen editors' common window: painting from the LCD character pictures, the blinking cursor, the
// mouse, the keys of the character palette and the palette change.
#include "common/dialogs/HmiEditorBase.h"

#include "common/panel/HmiPalette.h"
#include "common/panel/LcdPainter.h"

#include "platform/gdi/Dc.h"
#include "platform/os/Locale.h"
#include "platform/os/Resource.h"
#include "platform/ui/Input.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CHmiEditorBase, CDialog)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {
constexpr COLORREF kLcdGround = RGB(150, 190, 120);
constexpr COLORREF kInk = RGB(20, 30, 20);
// The glyph ids that stand for the ASCII characters '!' to 'z' (code + 247).
constexpr int kFirstAsciiGlyph = 33 + 247;
constexpr int kLastAsciiGlyph = 122 + 247;
// The width of a character's picture on the LCD of the large layout.
constexpr int kLargeGlyphWidth = 13;
} // namespace

CHmiEditorBase::CHmiEditorBase(UINT nIDTemplate, CWnd* pParent, const HmiEditorControls& controls)
    : CDialog(nIDTemplate, pParent), m_controls(controls) {}

void CHmiEditorBase::InitEditorControls() {
    const LANGID lang = GetSystemDefaultLangID();
    // User glyphs are offered on a Chinese system only (Traditional 1028, Simplified 2052).
    if (lang != 1028 && lang != 2052)
        GetDlgItem(m_controls.nRadioUser)->ShowWindow(SW_HIDE);
    GetDlgItem(m_controls.nHiddenButton)->ShowWindow(SW_HIDE);
    GetDlgItem(m_controls.nEditGlyphs)->ShowWindow(SW_HIDE);
    SetTimer(kBlinkTimer, 400, nullptr);
}

// ---------------------------------------------------------------------------------------------------------------
// Painting

void CHmiEditorBase::DrawPattern(CDC& dc, const CRect& rc, const BYTE* pattern) {
    if (pattern == nullptr)
        return;
    const int dot = std::max(1, std::min(rc.Width(), rc.Height()) / 16);
    const int x0 = rc.left + (rc.Width() - 16 * dot) / 2, y0 = rc.top + (rc.Height() - 16 * dot) / 2;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (pattern[2 * y + x / 8] & (0x80 >> (x % 8)))
                dc.FillSolidRect(x0 + x * dot, y0 + y * dot, dot, dot, kInk);
}

void CHmiEditorBase::DrawGlyph(CDC& dc, const CRect& rc, int nGlyph, bool bPaletteCut) {
    if (nGlyph > 0 && panel::StretchResourceBitmap(&dc, (UINT)nGlyph, 8, bPaletteCut ? 16 : 18, rc.left, rc.top,
                                                   rc.Width(), rc.Height()))
        return;
    if (nGlyph < kFirstAsciiGlyph || nGlyph > kLastAsciiGlyph)
        return;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kInk);
    CString s((char)(nGlyph - 247));
    CRect r = rc;
    dc.DrawText(s, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void CHmiEditorBase::PaintEditor(CDC& dc) {
    const CRect lcd = LcdArea(), palette = PaletteArea();
    dc.FillSolidRect(&lcd, kLcdGround);
    for (int c = 0; c < kLcdCells; ++c) {
        const int g = CellGlyph(c);
        const bool bPair = (g == kPairBuiltin || g == kPairUser) && c % kLcdColumns != kLcdColumns - 1;
        if (!bPair) {
            // In the large layout a character's picture is 13 pixels wide; a wider cell (as the mouse finds
            // it) keeps the LCD's ground in its last columns, like the gap between cells.
            CRect rc = LcdCell(c);
            if (m_bLargeLayout)
                rc.right = std::min(rc.right, rc.left + kLargeGlyphWidth);
            DrawGlyph(dc, rc, g, false);
            continue;
        }
        CRect rc = LcdCell(c);
        rc.right = LcdCell(c + 1).right;
        DrawPattern(dc, rc, PairPattern(g == kPairUser, CellGlyph(c + 1)));
        ++c;
    }
    dc.FillSolidRect(&palette, RGB(255, 255, 255));
    for (int k = 0; k < PaletteSize(); ++k) {
        const CRect rc = PaletteDraw(k);
        if (m_nPalette == 0) {
            DrawGlyph(dc, rc, PaletteGlyph(k), true);
            continue;
        }
        dc.Draw3dRect(&rc, RGB(128, 128, 128), RGB(128, 128, 128));
        DrawPattern(dc, rc, PairPattern(m_nPalette == 2, m_nPalette == 2 ? k : panel::HmiTablePattern(k)));
    }
}

void CHmiEditorBase::DrawCursorUnderline(CDC& dc) {
    const CRect cur = LcdCell(std::clamp(CursorCell(), 0, kLcdCells - 1));
    const CRect line(cur.left, cur.bottom - 2, cur.left + (m_bLargeLayout ? 13 : 8), cur.bottom);
    const UINT underline = m_bBlink ? m_nUnderlineOn : m_nUnderlineOff;
    const auto drawn = [&] {
        return m_bStretchUnderline ? panel::StretchResourceBitmap(&dc, underline, 8, 2, line.left, line.top,
                                                                  line.Width(), line.Height())
                                   : panel::DrawResourceBitmap(&dc, underline, line.left, line.top);
    };
    if ((underline == 0 || !drawn()) && m_bBlink)
        dc.FillSolidRect(&line, kInk);
}

void CHmiEditorBase::OnPaint() {
    CPaintDC dc(this);
    PaintEditor(dc);
}

void CHmiEditorBase::Repaint() {
    const CRect lcd = LcdArea(), palette = PaletteArea();
    InvalidateRect(&lcd, FALSE);
    InvalidateRect(&palette, FALSE);
}

void CHmiEditorBase::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kBlinkTimer)
        return CDialog::OnTimer(nIDEvent);
    // The blink paints the screen and the palette again, then the underline of the phase it found, and
    // only then turns the phase: a paint of its own (a change, an uncovered window) shows no underline.
    CClientDC dc(this);
    PaintEditor(dc);
    DrawCursorUnderline(dc);
    m_bBlink = !m_bBlink;
}

// ---------------------------------------------------------------------------------------------------------------
// Mouse and keys

void CHmiEditorBase::ClickAt(CPoint pt) {
    if (pt.y < 200) {
        for (int c = 0; c < kLcdCells; ++c)
            if (LcdCell(c).PtInRect(pt)) {
                m_bBlink = 1;
                m_bScreenKeysOverText = true;
                OnCellClicked(c);
                Repaint();
                SetMouseCursor(true);
                return;
            }
        SetMouseCursor(false);
        return;
    }
    for (int k = 0; k < PaletteSize(); ++k)
        if (PaletteHit(k).PtInRect(pt)) {
            OnPaletteClicked(k);
            Repaint();
            SetMouseCursor(true);
            return;
        }
}

bool CHmiEditorBase::OverCellOrItem(CPoint pt) const {
    for (int c = 0; c < kLcdCells; ++c)
        if (LcdCell(c).PtInRect(pt))
            return true;
    for (int k = 0; k < PaletteSize(); ++k)
        if (PaletteHit(k).PtInRect(pt))
            return true;
    return false;
}

void CHmiEditorBase::SetMouseCursor(bool bEdit) {
    const UINT nCursor = bEdit ? m_controls.nEditCursor : 0;
    HCURSOR hCursor = nCursor != 0 ? ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(nCursor)) : nullptr;
    if (hCursor == nullptr)
        hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    m_nMouseCursor = nCursor;
    if (hCursor != nullptr)
        ::SetCursor(hCursor);
}

void CHmiEditorBase::OnLButtonDown(UINT nFlags, CPoint point) {
    ClickAt(point);
    CDialog::OnLButtonDown(nFlags, point);
}

void CHmiEditorBase::OnLButtonUp(UINT nFlags, CPoint point) {
    SetMouseCursor(OverCellOrItem(point));
    CDialog::OnLButtonUp(nFlags, point);
}

void CHmiEditorBase::OnMouseMove(UINT nFlags, CPoint point) {
    SetMouseCursor(OverCellOrItem(point));
    CDialog::OnMouseMove(nFlags, point);
}

// The mouse handlers choose the cursor; the window's own choice would undo theirs at every move.
BOOL CHmiEditorBase::OnSetCursor(CWnd*, UINT, UINT) {
    return TRUE;
}

BOOL CHmiEditorBase::PreTranslateMessage(MSG* pMsg) {
    // Keys typed while the text edit has the focus are the edit's, unless the LCD was clicked since the edit
    // took the focus or was last clicked: then the screen takes them, as it does with the focus anywhere else.
    CWnd* pText = GetDlgItem(m_controls.nTextEdit);
    const HWND hText = pText != nullptr ? pText->GetSafeHwnd() : nullptr;
    const bool bFocusInText = hText != nullptr && ::GetFocus() == hText;
    if (!bFocusInText || (pMsg->message == WM_LBUTTONDOWN && pMsg->hwnd == hText))
        m_bScreenKeysOverText = false;
    if (pMsg->message == WM_KEYDOWN && m_nPalette == 0) {
        const UINT vk = (UINT)pMsg->wParam;
        const bool bKey = (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) ||
                          vk == VK_SPACE;
        const bool bInText = bFocusInText && !m_bScreenKeysOverText;
        if (bKey && !bInText) {
            int code = -1;
            if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
                code = '0' + (int)(vk - VK_NUMPAD0);
            } else {
                BYTE state[256] = {};
                ::GetKeyboardState(state);
                WORD ch = 0;
                if (::ToAscii(vk, 0, state, &ch, 0) == 1)
                    code = ch & 0xFF;
            }
            OnCharTyped(code);
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------------------------------------------
// Palettes and the text edit

void CHmiEditorBase::SetPalette(int nPalette) {
    UpdateData(TRUE);
    m_nPalette = nPalette;
    OnPaletteShown(nPalette);
    GetDlgItem(m_controls.nHiddenButton)->ShowWindow(SW_HIDE);
    GetDlgItem(m_controls.nEditGlyphs)->ShowWindow(nPalette == 2 ? SW_SHOW : SW_HIDE);
    UpdateData(FALSE);
    Repaint();
}

void CHmiEditorBase::LimitTitleText() {
    const CString kept = m_strTitle;
    UpdateData(TRUE);
    if (m_strTitle.GetLength() > kTitleEditChars) {
        m_strTitle = kept;
        UpdateData(FALSE);
    }
}
