// The LCD pages of a printed FBD program.
#include "fbd/dialogs/PrintLcd.h"

#include "common/panel/LcdModel.h"

#include "platform/gdi/GdiApi.h"

namespace fbd {

namespace {

// The picture's dots are stored row by row, so the dot at (row, col) sits at row * kGlyphWidth +
// col; DrawVectorGlyph walks them in that order.
constexpr int kGlyphWidth = panel::kGlyphPictureWidth, kGlyphHeight = panel::kGlyphPictureHeight;
// The side of the scratch bitmap for one 16 x 16 word pattern: the dots start at offset 2, which
// leaves a 2-pixel white border (2 + 16 + 2 = 20).
constexpr int kPatternSquare = 20;

// The relay's up-arrow sign, at the code of '^'.
constexpr int kGlyphUpSign = '^' + 247;

// The LCD characters printed from their picture although their code is ASCII: the placeholder dots of a value
// that is not live (in '#''s place), the masked password digit (in '*''s place) and the up-arrow sign, whose
// picture the print font's caret does not draw.
bool DrawnAsFigure(int nGlyph) {
    return nGlyph == panel::kGlyphPlaceholder || nGlyph == panel::kGlyphMasked || nGlyph == kGlyphUpSign;
}

} // namespace

// Each unit is the page's right or bottom edge divided by a fixed count for that paper. The
// division is integer before the cast, so fractions are dropped: a right edge of 4110 on paper 1
// gives ux 10. Any paper number other than 1 or 2 takes the default layout.
LcdPageLayout LcdPageLayoutFor(int nPaperSize, const RECT& rc) {
    LcdPageLayout l;
    switch (nPaperSize) {
        case 1:
            // Fields in declaration order: ux, uy, fontPoints, cellWidth, cellHeight, screenTop,
            // slotHeight.
            l = {(float)(rc.right / 411), (float)(rc.bottom / 288), 11.5f, 6, 8, 15, 52};
            break;
        case 2:
            l = {(float)(rc.right / 201), (float)(rc.bottom / 144), 8.5f, 2, 6, 5, 28};
            break;
        default:
            l = {(float)(rc.right / 288), (float)(rc.bottom / 201), 10.0f, 4, 7, 10, 40};
            break;
    }
    return l;
}

// A slot outside the 4 x 4 grid is empty. Otherwise the slots count row by row from 1, and page 2
// adds 16. For example, row 2, column 1 is block 10 on page 1 and block 26 on page 2.
int LcdSlotBlock(int nLcdPage, int i, int k, bool bTyp2) {
    if (i < 0 || i > 3 || k < 0 || k > 3)
        return 0;
    const bool shortLastRow = nLcdPage == 2 || bTyp2;
    // The bottom-right slot would be block 32 on page 2, or block 16 on page 1 with bTyp2, so it
    // stays empty.
    if (i == 3 && k == 3 && shortLastRow)
        return 0;
    const int n = k + 1 + 4 * i;
    return nLcdPage == 2 ? n + 16 : n;
}

// Slot numbers are written in hex. Page 2 prefixes a literal "1", so slot 15 reads "H1F". On page
// 1, slot 16 reads "H10". Page 2's slot 16 would read "H110", but LcdSlotBlock leaves that slot
// empty.
CString LcdSlotLabel(int nLcdPage, int i, int k) {
    const int n = k + 1 + 4 * i;
    CString s;
    if (nLcdPage == 2)
        s.Format("H1%X", n);
    else
        s.Format("H%.2X", n);
    return s;
}

char LcdPrintChar(int nGlyph) {
    // The relay's codes 33-122 are ASCII, glyph id = code + 247; the blank (279) prints nothing.
    if (nGlyph <= panel::kGlyphBlank || nGlyph > 122 + 247 || DrawnAsFigure(nGlyph))
        return 0;
    // For example, glyph 312 gives 312 - 247 = 65, 'A'. The upper bound 122 + 247 = 369 stops at
    // 'z'.
    return (char)(nGlyph - 247);
}

// Slots are drawn row by row: first the label, then the 64 cells of the block's screen. After
// that, the grid lines are drawn over them.
void CLcdPagePrinter::PrintLcdScreens(int nLcdPage, int mR, int mL, int mT, int mB, RECT rc, float s,
                                      int nPaperSize, bool bTyp2, const LcdScreenSource& screen) {
    CDC* pDC = m_pDC;
    const LcdPageLayout l = LcdPageLayoutFor(nPaperSize, rc);
    const int R = rc.right, L = rc.left, T = rc.top;
    const int slotWidth = (R - L - mR - mL) / 4;
    CFont font;
    // CreatePointFont takes tenths of a point, so A4 (10.0) at scale 1 asks for 100, a 10-point
    // label.
    font.CreatePointFont((int)(l.fontPoints * s * 10), "Syetem");
    CFont* pOldFont = pDC->SelectObject(&font);

    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) {
            const int nBlock = LcdSlotBlock(nLcdPage, i, k, bTyp2);
            if (nBlock == 0)
                continue;
            const int slotX = mL + k * slotWidth;
            // An empty source function leaves every slot with its label only. A null answer for
            // one block leaves that slot with its label only.
            const int* cells = screen ? screen(nBlock) : nullptr;
            pDC->TextOut((int)(slotX + 6 * l.ux), (int)((i * l.slotHeight + 3) * l.uy + mB),
                         LcdSlotLabel(nLcdPage, i, k));
            if (cells == nullptr)
                continue;
            // Cell c sits in row c / 16 and column c % 16 of the screen, so c = 17 is row 1,
            // column 1.
            for (int c = 0; c < panel::kLcdWindowCells; ++c) {
                const int x = (int)(((c % 16) * l.cellWidth + 6) * l.ux + slotX);
                const int y = (int)(((c / 16) * l.cellHeight + i * l.slotHeight + l.screenTop) * l.uy + mB);
                const int g = cells[c];
                // A 16 x 16 word or user character takes two cells: its kind code, then its
                // pattern index. The ++c below skips the index cell, so it is never drawn as a
                // glyph.
                if (g == panel::kGlyphWord16 || g == panel::kGlyphUser16) {
                    // The index sits in the next cell; a pair cut by the screen's end has none.
                    if (c + 1 < panel::kLcdWindowCells)
                        RenderLcdCell(x, y, g, cells[c + 1], s);
                    ++c;
                    continue;
                }
                // Kind 0 marks a plain LCD glyph id.
                RenderLcdCell(x, y, 0, g, s);
            }
        }

    // There is one horizontal line under each of the four slot rows. None is drawn at the top of
    // row 0.
    for (int k = 1; k <= 4; ++k) {
        const int y = (int)(k * l.slotHeight * l.uy + mT + T);
        pDC->MoveTo(mL, y);
        pDC->LineTo(R - mR, y);
    }
    // Three vertical lines divide the four columns, reaching down to the bottom of the fourth row.
    for (int k = 1; k <= 3; ++k) {
        pDC->MoveTo(mL + k * slotWidth, mT + T);
        pDC->LineTo(mL + k * slotWidth, (int)(4 * l.slotHeight * l.uy + mT + T));
    }
    // The old font is selected back before the created one is deleted, because a font still
    // selected in a DC cannot be freed.
    pDC->SelectObject(pOldFont);
    font.DeleteObject();
}

void CLcdPagePrinter::RenderLcdCell(int x, int y, int nKind, int nGlyph, float s) {
    if (m_bNotPrinting)
        DrawLcdCell(x, y, nKind, nGlyph, s);
    else
        PrintLcdCell(x, y, nKind, nGlyph, s);
}

// Each table entry is 32 bytes: 16 rows of 2 bytes. Built-in words also need the word font open. A
// null answer makes the caller draw nothing.
const BYTE* CLcdPagePrinter::WordPattern(int nKind, int nIndex) const {
    const bool builtin = nKind == panel::kGlyphWord16;
    const BYTE(*table)[32] = builtin ? m_words.pBuiltin : m_words.pUser;
    const int size = builtin ? m_words.nBuiltin : m_words.nUser;
    // A damaged screen record can name any index: outside its table nothing is drawn.
    if (table == nullptr || nIndex < 0 || nIndex >= size || (builtin && !m_words.bFontOpen))
        return nullptr;
    return table[nIndex];
}

void CLcdPagePrinter::DrawWordPattern(int x, int y, const BYTE* pPattern, float s) {
    CDC mem;
    mem.CreateCompatibleDC(m_pDC);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(m_pDC, kPatternSquare, kPatternSquare);
    CBitmap* pOldBitmap = mem.SelectObject(&bitmap);
    CGdiObject* pOldPen = mem.SelectStockObject(NULL_PEN);
    CGdiObject* pOldBrush = mem.SelectStockObject(WHITE_BRUSH);
    // The null pen leaves the rectangle's outline undrawn. The oversize rectangle makes sure the
    // white fill covers the whole 20 x 20 bitmap.
    mem.Rectangle(-1, -1, 32, 32);
    for (int row = 0; row < 16; ++row) {
        // The first byte of a row holds the left eight dots, and mask 0x8000 is column 0. For
        // example, bytes 0x80, 0x01 set columns 0 and 15.
        const unsigned bits = ((unsigned)pPattern[2 * row] << 8) | pPattern[2 * row + 1];
        for (int col = 0; col < 16; ++col)
            if (bits & (0x8000u >> col))
                mem.SetPixel(2 + col, 2 + row, RGB(0, 0, 0));
    }
    // The 20-pixel square is stretched to the print scale: s = 1.5 gives 30 x 30.
    const int size = (int)(kPatternSquare * s);
    m_pDC->StretchBlt(x, y, size, size, &mem, 0, 0, kPatternSquare, kPatternSquare, SRCCOPY);
    // The stock objects and the old bitmap are restored before deleting, so the created bitmap is
    // no longer selected when it is freed.
    mem.SelectObject(pOldBrush);
    mem.SelectObject(pOldPen);
    mem.SelectObject(pOldBitmap);
    bitmap.DeleteObject();
    mem.DeleteDC();
}

void CLcdPagePrinter::DrawLcdCell(int x, int y, int nKind, int nGlyph, float s) {
    if (nKind == panel::kGlyphWord16 || nKind == panel::kGlyphUser16) {
        if (const BYTE* p = WordPattern(nKind, nGlyph))
            DrawWordPattern(x, y, p, s);
        return;
    }
    if (nGlyph == panel::kGlyphBlank)
        return;
    // Only the picture's dark dots mark the page.
    if (const panel::GlyphDots* pDots = m_dots.Dots(nGlyph))
        panel::DrawGlyphDotsAnd(m_pDC, x, y, *pDots, s);
}

// On paper, word and user characters are drawn the same as in the preview. A glyph with a print
// character is drawn as text. Any other glyph except the blank is drawn as filled rectangles from
// its dots.
void CLcdPagePrinter::PrintLcdCell(int x, int y, int nKind, int nGlyph, float s) {
    if (nKind == panel::kGlyphWord16 || nKind == panel::kGlyphUser16) {
        DrawLcdCell(x, y, nKind, nGlyph, s);
        return;
    }
    const char ch = LcdPrintChar(nGlyph);
    if (ch == 0) {
        if (nGlyph != panel::kGlyphBlank)
            DrawVectorGlyph(x, y, s, nGlyph);
        return;
    }
    CFont font;
    font.CreateFont((int)(-18 * s), (int)(10 * s), 0, 0, 900, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0x20,
                    "Syetem");
    CFont* pOldFont = m_pDC->SelectObject(&font);
    // Transparent mode keeps the text from painting a background box over the grid or neighbouring
    // cells.
    const int nOldMode = m_pDC->SetBkMode(TRANSPARENT);
    const char text[2] = {ch, 0};
    m_pDC->TextOut(x, y, text);
    m_pDC->SetBkMode(nOldMode);
    m_pDC->SelectObject(pOldFont);
    font.DeleteObject();
}

// Runs of set dots in a row become one rectangle each. For a row 0,1,1,1,0, one rectangle covers
// columns 1 to 4. Edges are x + n * s truncated, so at small scales a run can shrink to nothing
// and is then skipped.
void CLcdPagePrinter::DrawVectorGlyph(int x, int y, float s, int nGlyph) {
    const panel::GlyphDots* pDots = m_dots.Dots(nGlyph);
    if (pDots == nullptr)
        return; // an id without a picture prints nothing, as the preview shows nothing
    // This is a stock brush: it is used and never deleted.
    CBrush* pBlack = CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    auto at = [s](int base, int n) { return base + (int)(n * s); };
    for (int row = 0; row < kGlyphHeight; ++row)
        for (int col = 0; col < kGlyphWidth;) {
            if (!(*pDots)[(size_t)(row * kGlyphWidth + col)]) {
                ++col;
                continue;
            }
            int end = col;
            while (end < kGlyphWidth && (*pDots)[(size_t)(row * kGlyphWidth + end)])
                ++end;
            const CRect r(at(x, col), at(y, row), at(x, end), at(y, row + 1));
            if (!r.IsRectEmpty())
                m_pDC->FillRect(&r, pBlack);
            col = end;
        }
}

} // namespace fbd
