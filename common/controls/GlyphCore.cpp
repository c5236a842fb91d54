// The user glyph store and its editing. Text and files are outside input here: the text is walked character
// by character (a single byte is never taken for half of a pair), only GB2312 positions are looked up, and
// only a whole 32-byte pattern read from inside the font file is put into a cell.
#include "common/controls/GlyphCore.h"

#include "common/controls/BuiltinGlyphs.h"


#include <cstring>

namespace {

constexpr GlyphDlgIds kLadIds = {215, 1161, 1158, 1162};
constexpr GlyphDlgIds kFbdIds = {777, 1316, 1319, 1320};

constexpr int kCellsPerRow = 20;
constexpr int kCellSize = 20;

} // namespace

const GlyphDlgIds& GlyphDlgIdsFor(EditorBuild build) {
    return build == EditorBuild::Fbd ? kFbdIds : kLadIds;
}

CGlyphCore::CGlyphCore(EditorBuild build) : m_build(build) {}

void CGlyphCore::Open(BOOL bLargeLayout) {
    m_bLargeLayout = bLargeLayout;
    m_bBlinkPhase = 0;
    m_cells.clear();
    int nLeft = m_bLargeLayout ? 50 : 15, nTop = m_bLargeLayout ? 30 : 20, nStep = m_bLargeLayout ? 24 : 22;
    for (int i = 0; i < kUserGlyphs; i++) {
        int x = nLeft + nStep * (i % kCellsPerRow), y = nTop + nStep * (i / kCellsPerRow);
        m_cells.push_back(RECT{x, y, x + kCellSize, y + kCellSize});
    }
    m_nCurGlyph = 0;
}

int CGlyphCore::CellAt(POINT pt) const {
    for (size_t i = 0; i < m_cells.size(); i++) {
        const RECT& rc = m_cells[i];
        if (pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom)
            return (int)i;
    }
    return -1;
}

BOOL CGlyphCore::PressAt(POINT pt) {
    int nCell = CellAt(pt);
    if (nCell < 0)
        return FALSE;
    m_nCurGlyph = nCell;
    return TRUE;
}

void CGlyphCore::ClearCurrent() {
    m_bModified = 1;
    std::memset(m_glyphs[m_nCurGlyph], 0, kGlyphBytes);
    SelectNext();
}

long CGlyphCore::FontOffset(BYTE b1, BYTE b2) {
    return (long)FontGlyphOffset(b1, b2);
}

void CGlyphCore::TakeCharacters(CFile* pFontFile) {
    const CString strText = m_strText;
    const char* p = strText.GetString();
    size_t nLeft = (size_t)strText.GetLength();
    while (nLeft > 0) {
        int nChar = platform::CharLength(p, nLeft);
        if (nChar == 2) {
            long nOffset = FontOffset((BYTE)p[0], (BYTE)p[1]);
            if (nOffset >= 0 && ReadFontGlyph(pFontFile, nOffset, m_glyphs[m_nCurGlyph])) {
                m_bModified = 1;
                SelectNext();
            }
        }
        p += nChar;
        nLeft -= (size_t)nChar;
    }
    m_strText.Empty();
}

UINT CGlyphCore::Blink() {
    UINT nBitmap = m_bBlinkPhase ? kGlyphBlinkOnBitmap : kGlyphBlinkOffBitmap;
    m_bBlinkPhase = !m_bBlinkPhase;
    return nBitmap;
}

RECT CGlyphCore::UnderlineRect() const {
    if (m_cells.empty())
        return RECT{0, 0, 0, 0};
    const RECT& rc = m_cells[(size_t)m_nCurGlyph];
    return RECT{rc.left, rc.top + 18, rc.left + kCellSize, rc.top + kCellSize};
}

bool CGlyphCore::GlyphDot(const BYTE* pGlyph, int x, int y) {
    if (x < 0 || x >= 16 || y < 0 || y >= 16)
        return false;
    BYTE b = pGlyph[y * 2 + x / 8];
    return (b & (0x80 >> (x % 8))) != 0;
}
