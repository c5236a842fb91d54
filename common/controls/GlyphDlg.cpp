// The glyph dialog's window. Each cell is a white 20 by 20 square with a black dot for every set bit of its
// glyph; the underline of the selected cell is the top two rows of bitmap 769 / 768 in turn (a black or a
// white line when the library has no such bitmap).
#include "common/controls/GlyphDlg.h"

#include "platform/os/Resource.h"

namespace {

constexpr int kCellDots = 20;
constexpr int kGlyphDots = 16;

} // namespace

CGlyphDlg::CGlyphDlg(CWnd* pParent, EditorBuild build, CFile* pFontFile)
    : CDialog(GlyphDlgIdsFor(build).nTemplate, pParent), CGlyphCore(build), m_pParent(pParent),
      m_pFontFile(pFontFile) {}

void CGlyphDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, (int)Ids().nTextEdit, m_strText);
    DDV_MaxChars(pDX, m_strText, kGlyphTextMaxChars);
}

BEGIN_MESSAGE_MAP(CGlyphDlg, CDialog)
ON_EN_CHANGE(1161, OnTextChange)
ON_EN_CHANGE(1316, OnTextChange)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_PAINT()
ON_BN_CLICKED(1158, OnClearGlyph)
ON_BN_CLICKED(1319, OnClearGlyph)
ON_BN_CLICKED(1162, OnTakeCharacters)
ON_BN_CLICKED(1320, OnTakeCharacters)
ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CGlyphDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    BOOL bLarge = FALSE;
    if (m_nViewLargeFonts >= 0) {
        bLarge = m_nViewLargeFonts != 0;
    } else {
        CClientDC dc(this);
        bLarge = dc.GetDeviceCaps(LOGPIXELSX) > 96;
    }
    Open(bLarge);
    SetTimer(kGlyphBlinkTimer, kGlyphBlinkPeriod);
    UpdateData(FALSE);
    return TRUE;
}

void CGlyphDlg::OnTextChange() {
    UpdateData(TRUE);
}

void CGlyphDlg::ShowCursorFor(POINT pt) {
    HCURSOR hCursor = nullptr;
    if (CellAt(pt) >= 0)
        hCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kGlyphCellCursor));
    ::SetCursor(hCursor ? hCursor : ::LoadCursor(nullptr, IDC_ARROW));
}

void CGlyphDlg::OnLButtonDown(UINT, CPoint point) {
    PressAt(point);
    ShowCursorFor(point);
    Invalidate();
}

void CGlyphDlg::OnLButtonUp(UINT, CPoint point) {
    ShowCursorFor(point);
}

void CGlyphDlg::OnMouseMove(UINT, CPoint point) {
    ShowCursorFor(point);
}

BOOL CGlyphDlg::OnSetCursor(CWnd*, UINT, UINT) {
    return TRUE; // the cursor chosen by the mouse handlers stays
}

void CGlyphDlg::OnPaint() {
    CPaintDC dc(this);
    for (size_t i = 0; i < m_cells.size(); i++) {
        const RECT& rc = m_cells[i];
        dc.FillSolidRect(rc.left, rc.top, kCellDots, kCellDots, RGB(255, 255, 255));
        for (int y = 0; y < kGlyphDots; y++)
            for (int x = 0; x < kGlyphDots; x++)
                if (GlyphDot(m_glyphs[i], x, y))
                    dc.SetPixel(rc.left + 2 + x, rc.top + 2 + y, RGB(0, 0, 0));
    }
}

void CGlyphDlg::OnClearGlyph() {
    ClearCurrent();
    Invalidate();
}

void CGlyphDlg::OnTakeCharacters() {
    UpdateData(TRUE);
    TakeCharacters(m_pFontFile);
    UpdateData(FALSE);
    Invalidate();
}

void CGlyphDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kGlyphBlinkTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    UINT nBitmap = Blink();
    RECT rc = UnderlineRect();
    CClientDC dc(this);
    CBitmap bitmap;
    if (bitmap.LoadBitmap(nBitmap)) {
        CDC memDC;
        memDC.CreateCompatibleDC(&dc);
        CBitmap* pOld = memDC.SelectObject(&bitmap);
        dc.BitBlt(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, &memDC, 0, 0, SRCCOPY);
        memDC.SelectObject(pOld);
    } else {
        COLORREF cr = nBitmap == kGlyphBlinkOffBitmap ? RGB(0, 0, 0) : RGB(255, 255, 255);
        dc.FillSolidRect(&rc, cr);
    }
}
