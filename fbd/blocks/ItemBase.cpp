// The base block: defaults, hit boxes, page bookkeeping and the one drawing routine that every kind uses.
// A block drawn on its own creates and deletes its font and memory DC within the call; a walk over the list
// (BlockPaintKit) makes them once for all its blocks.
#include "fbd/blocks/ItemBase.h"

#include "fbd/blocks/BlockView.h"
#include "fbd/blocks/PaintKit.h"
#include "fbd/blocks/RecordArena.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/ResourceBitmaps.h"
#include "platform/os/Resource.h"

#include <algorithm>
#include <climits>

namespace fbd {

IMPLEMENT_SERIAL(CItemBase, CObject, 1)

// ---------------------------------------------------------------------------------------------------------
// Pages

int PageWidth() {
    return std::max(1, g_nPageWidth);
}
int PageHeight() {
    return std::max(1, g_nPageHeight);
}

int PageOfPoint(int x, int y) {
    return (x / PageWidth()) * ActivePagesDown() + y / PageHeight() + 1;
}

void UpdatePageFields(const CPoint& pos, const CPoint& screen, int& nPage, int& nPageBelow, int& nPageRight,
                      int& nPageBelowRight) {
    const int w = PageWidth(), h = PageHeight(), d = ActivePagesDown();
    const int col = pos.x / w, row = pos.y / h;
    nPage = row + col * d + 1;
    const bool below = h * (row + 1) - screen.y > 48;
    const bool right = w * (col + 1) - screen.x > 48;
    if (below)
        nPageBelow = nPage + 1;
    // The page of the next column is counted from the block's own page, (col + 1) columns on.
    if (right)
        nPageRight = nPage + (col + 1) * d;
    if (below && right)
        nPageBelowRight = nPageRight + 1;
}

// ---------------------------------------------------------------------------------------------------------
// CItemBase

CItemBase::CItemBase() = default;

CItemBase::~CItemBase() = default;

void* CItemBase::operator new(std::size_t n) {
    return arena::Allocate(n);
}

void CItemBase::operator delete(void* p, std::size_t n) noexcept {
    arena::Free(p, n);
}

void CItemBase::Serialize(CArchive&) {}

void CItemBase::AssertValid() const {
    CObject::AssertValid();
}

void CItemBase::Dump(CDumpContext& dc) const {
    CObject::Dump(dc);
    dc << "type " << m_nType << " symbol " << m_strSymbol << "\n";
}

CItemBase* CItemBase::Clone() const {
    return nullptr;
}

void CItemBase::SetSymbol(CString strSymbol) {
    m_strSymbol = strSymbol;
}
void CItemBase::SetLabel(CString strLabel) {
    m_strLabel = strLabel;
}
void CItemBase::SetText3(CString strText) {
    m_strText3 = strText;
}

void CItemBase::CopyBaseTo(CItemBase* pCopy, bool bWithText3) const {
    pCopy->m_fScale = m_fScale;
    pCopy->m_nPinCount = m_nPinCount;
    pCopy->m_nType = m_nType;
    pCopy->m_ptPos = m_ptPos;
    pCopy->m_strLabel = m_strLabel;
    pCopy->m_strSymbol = m_strSymbol;
    if (bWithText3)
        pCopy->m_strText3 = m_strText3;
}

BOOL CItemBase::HitTest(int x, int y) const {
    const int px = m_ptPos.x, py = m_ptPos.y;
    if (m_nType == kTypeSplit)
        return x >= px && x < px + 48 && y >= py && y < py + 24;
    const int bottom = IsTallType(m_nType) ? py + 120 : py + 60;
    return x >= px + 6 && x < px + 54 && y >= py && y < bottom;
}

BOOL CItemBase::TouchesRect(RECT r) const {
    const int px = m_ptPos.x, py = m_ptPos.y;
    int left = px, top = py, right = px + 60, bottom = py + 60;
    if (m_nType == kTypeSplit) {
        right = px + 48;
        bottom = py + 24;
    } else if (IsTallType(m_nType)) {
        left = px + 6;
        right = px + 54;
        bottom = py + 120;
    }
    return std::max<LONG>(r.left, left) < std::min<LONG>(r.right, right) &&
           std::max<LONG>(r.top, top) < std::min<LONG>(r.bottom, bottom);
}

namespace {

struct BaseImages {
    int type;
    UINT normal, simulation, monitor;
};

constexpr BaseImages kBaseImages[] = {
    {2, 205, 534, 601},  {5, 207, 210, 618},  {6, 219, 552, 628},  {7, 221, 222, 629},  {8, 212, 214, 612},
    {9, 743, 745, 744},  {10, 225, 532, 610}, {12, 781, 782, 783}, {13, 577, 535, 611}, {14, 630, 631, 632},
    {15, 633, 633, 633}, {16, 195, 544, 620}, {17, 597, 598, 621}, {18, 198, 531, 609}, {19, 199, 530, 608},
    {24, 231, 526, 604}, {25, 188, 527, 605}, {26, 189, 537, 614}, {27, 190, 538, 613}, {28, 191, 541, 617},
    {29, 192, 539, 615}, {30, 193, 553, 627}, {31, 194, 540, 616}, {32, 227, 251, 252}, {58, 937, 939, 938},
};

} // namespace

UINT CItemBase::BaseBitmapId(bool bPrinting) const {
    for (const BaseImages& e : kBaseImages) {
        if (e.type != m_nType)
            continue;
        const bool live = bPrinting ? m_nValue != 0 : (m_nValue != 0 && (m_bSimulating || m_bMonitoring));
        if (!live)
            return e.normal;
        return m_bSimulating ? e.simulation : e.monitor;
    }
    return 0;
}

UINT CItemBase::LiveBitmap(UINT nNormal, UINT nSimulation, UINT nMonitor) const {
    if (m_nValue == 0)
        return nNormal;
    return m_bSimulating ? nSimulation : nMonitor;
}

void CItemBase::UpdateScreenAndPages(SheetXform& xf) {
    m_ptScreen.x = static_cast<int>(static_cast<float>(m_ptPos.x) * xf.zoom + static_cast<float>(xf.offX));
    m_ptScreen.y = static_cast<int>(static_cast<float>(m_ptPos.y) * xf.zoom + static_cast<float>(xf.offY));
    UpdatePageFields(m_ptPos, m_ptScreen, m_nPage, m_nPageBelow, m_nPageRight, m_nPageBelowRight);
    if (!m_bPrinting)
        return;
    // Printed pages start at their own origin: move the scroll origin to the page being printed.
    const int w = PageWidth(), h = PageHeight();
    const int col = m_ptPos.x / w, row = m_ptPos.y / h;
    int prow, pcol;
    if (m_nPrintPage == m_nPage) {
        prow = row;
        pcol = col;
    } else if (m_nPrintPage == m_nPageBelow) {
        prow = row + 1;
        pcol = col;
    } else if (m_nPrintPage == m_nPageRight) {
        prow = row;
        pcol = col + 1;
    } else if (m_nPrintPage == m_nPageBelowRight) {
        prow = row + 1;
        pcol = col + 1;
    } else {
        return;
    }
    xf.scrollY = static_cast<int>(static_cast<float>(prow * h) * xf.zoom + static_cast<float>(xf.scrollY));
    xf.scrollX = static_cast<int>(static_cast<float>(pcol * w) * xf.zoom + static_cast<float>(xf.scrollX));
}

void CItemBase::DrawPicture(CDC* pDC, const SheetXform& xf, const BlockLook& look, bool bPrint) {
    if (look.bitmapId == 0)
        return;
    const int x = xf.X(m_ptPos.x), y = xf.Y(m_ptPos.y);
    const int cx = static_cast<int>(xf.zoom * static_cast<float>(look.imageW));
    const int cy = static_cast<int>(xf.zoom * static_cast<float>(look.imageH));
    if (bPrint)
        PrintLibraryBitmap(m_dib, pDC, look.bitmapId, x, y, cx, cy, look.srcW, look.srcH);
    else
        BlitResourceBitmap(pDC, look.bitmapId, x, y, cx, cy, look.srcW, look.srcH);
}

namespace {

// Device pixels a block's drawing (DrawBlock) can reach at most, nChar the reach of one character.
RECT BlockReach(const CItemBase& block, const SheetXform& xf, const BlockLook& look, int nChar) {
    // Device pixels, each text taken at nChar pixels a byte with a margin of nChar all round it (overhangs,
    // glyphs above their cell), every mark and the picture whole.
    const int x = block.m_ptPos.x, y = block.m_ptPos.y;
    long long l = xf.X(x - 4), t = xf.Y(y - 4);
    long long r = xf.X(x + std::max(look.imageW, look.markW) + 4) + 1;
    long long b = xf.Y(y + std::max(look.imageH, look.markH) + 4) + 1;
    r = std::max<long long>(r,
                            xf.X(x) + static_cast<long long>(xf.zoom * static_cast<float>(look.imageW)) + 1);
    b = std::max<long long>(b,
                            xf.Y(y) + static_cast<long long>(xf.zoom * static_cast<float>(look.imageH)) + 1);
    auto text = [&](long long left, long long top, const CString& s, long long lines) {
        l = std::min(l, left - nChar);
        t = std::min(t, top - nChar);
        r = std::max(r, left + static_cast<long long>(s.GetLength() + 1) * nChar);
        b = std::max(b, top + (lines + 1) * nChar);
    };
    if (!block.m_strLabel.IsEmpty())
        text(xf.X(x + (look.labelWidth - 8 * block.m_strLabel.GetLength()) / 2),
             xf.Y(y - (look.drawSymbol ? 32 : 16)), block.m_strLabel, 1);
    if (look.drawSymbol)
        text(xf.X(x + (look.labelWidth - 8 * block.m_strSymbol.GetLength()) / 2), xf.Y(y - 16),
             block.m_strSymbol, 1);
    if (look.text != nullptr) {
        long long lines = 1;
        for (int i = 0; i < look.text->GetLength(); ++i)
            lines += (*look.text)[i] == '\n' || (*look.text)[i] == '\r';
        text(xf.X(x), xf.Y(y + look.textTop), *look.text, lines);
    }
    auto clamp = [](long long v) { return static_cast<LONG>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    return RECT{clamp(l), clamp(t), clamp(r), clamp(b)};
}

} // namespace

void CItemBase::DrawBlock(CDC* pDC, SheetXform xf, const BlockLook& look, bool bPrint) {
    // A block off every sheet (only a damaged diagram has one) is not drawn: its text and marker positions
    // would not fit an int.
    if (!IsSheetPoint(m_ptPos))
        return;
    const int pointSize = static_cast<int>(xf.zoom * 100.0f);
    BlockPaintKit* kit = BlockPaintKit::For(pDC);
    CFont font;
    CFont* pOldFont = nullptr;
    bool kitFont = false;
    if (kit != nullptr) {
        kitFont = kit->SelectPointFont(pointSize, look.face);
    } else {
        font.CreatePointFont(pointSize, look.face);
        pOldFont = pDC->SelectObject(&font);
    }

    UpdateScreenAndPages(xf);
    pDC->SetBkMode(TRANSPARENT);
    if (kitFont && !bPrint && kit->Outside(BlockReach(*this, xf, look, kit->CharReach()))) {
        // Wholly outside the clip: nothing to draw, only the text colour the lines would leave behind.
        if (look.text != nullptr && look.blueText)
            pDC->SetTextColor(RGB(0, 0, 0));
        return;
    }

    const int x = m_ptPos.x, y = m_ptPos.y;
    if (!m_strLabel.IsEmpty()) {
        const int lx = x + (look.labelWidth - 8 * m_strLabel.GetLength()) / 2;
        pDC->TextOut(xf.X(lx), xf.Y(y - (look.drawSymbol ? 32 : 16)), m_strLabel);
    }
    if (look.drawSymbol) {
        const int sx = x + (look.labelWidth - 8 * m_strSymbol.GetLength()) / 2;
        pDC->TextOut(xf.X(sx), xf.Y(y - 16), m_strSymbol);
    }

    DrawPicture(pDC, xf, look, bPrint);

    if (look.text != nullptr) {
        if (look.blueText)
            pDC->SetTextColor(RGB(0, 0, 250));
        CRect rc(xf.X(x), xf.Y(y + look.textTop), 0, 0);
        pDC->DrawText(*look.text, &rc, DT_CALCRECT);
        pDC->DrawText(*look.text, &rc, 0);
        if (look.blueText)
            pDC->SetTextColor(RGB(0, 0, 0));
    }

    if (m_bSelected) {
        CBrush brush(RGB(250, 0, 0));
        CBrush* pOldBrush = pDC->SelectObject(&brush);
        const int cornersX[2] = {x, x + look.markW};
        const int cornersY[2] = {y, y + look.markH};
        for (int cyi = 0; cyi < 2; ++cyi)
            for (int cxi = 0; cxi < 2; ++cxi) {
                const int mx = cornersX[cxi], my = cornersY[cyi];
                pDC->Rectangle(xf.X(mx - 4), xf.Y(my - 4), xf.X(mx + 4), xf.Y(my + 4));
            }
        pDC->SelectObject(pOldBrush);
    }

    if (kit == nullptr)
        pDC->SelectObject(pOldFont);
}

void CItemBase::Draw(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    BlockLook look;
    look.bitmapId = BaseBitmapId(false);
    DrawBlock(pDC, SheetXform{zoom, offX, offY, scrollX, scrollY}, look, false);
}

void CItemBase::Print(CDC* pDC, int offX, int offY, int scrollX, int scrollY, float zoom) {
    BlockLook look;
    look.bitmapId = BaseBitmapId(true);
    DrawBlock(pDC, SheetXform{zoom, offX, offY, scrollX, scrollY}, look, true);
}

// ---------------------------------------------------------------------------------------------------------
// Bitmaps

void BlitResourceBitmap(CDC* pDC, UINT nId, int x, int y, int cx, int cy, int srcW, int srcH) {
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(nId), RT_BITMAP);
    if (module == nullptr)
        return;
    // Decoded once per resource and kept (with its scaled pictures), rather than loaded on every draw.
    HBITMAP bitmap = platform::SharedResourceBitmap(module, nId);
    if (bitmap == nullptr)
        return;
    if (BlockPaintKit* kit = BlockPaintKit::For(pDC)) {
        HDC source = kit->SourceDC();
        if (source == nullptr)
            return;
        // Selected for this blit only: a bitmap is selected into one memory DC at a time.
        HGDIOBJ old = ::SelectObject(source, bitmap);
        ::StretchBlt(pDC->GetSafeHdc(), x, y, cx, cy, source, 0, 0, srcW, srcH, SRCAND);
        ::SelectObject(source, old);
        return;
    }
    // Compatible with the target itself: every surface here has the same format, so no view is needed.
    CDC memDC;
    if (!memDC.CreateCompatibleDC(pDC))
        return;
    HGDIOBJ old = ::SelectObject(memDC.GetSafeHdc(), bitmap);
    pDC->StretchBlt(x, y, cx, cy, &memDC, 0, 0, srcW, srcH, SRCAND);
    ::SelectObject(memDC.GetSafeHdc(), old);
}

void PrintLibraryBitmap(CDib& dib, CDC* pDC, UINT nId, int x, int y, int cx, int cy, int srcW, int srcH) {
    HINSTANCE hLib = ::LoadLibrary(g_strAppDir + "\\VEVuvu.dll");
    if (hLib == nullptr)
        return;
    HRSRC hRes = ::FindResource(hLib, MAKEINTRESOURCE(nId), RT_BITMAP);
    HGLOBAL hData = hRes != nullptr ? ::LoadResource(hLib, hRes) : nullptr;
    const void* pData = hData != nullptr ? ::LockResource(hData) : nullptr;
    if (pData != nullptr && dib.LoadFromMemory(pData, ::SizeofResource(hLib, hRes))) {
        dib.SelectPaletteInto(pDC);
        dib.m_rcDest = CDib::Area{x, y, cx, cy};
        dib.m_rcSrc = CDib::Area{0, 0, srcW, srcH};
        dib.Draw(pDC);
    }
    // After a draw the bitmap lives in the dib's own block; never keep a pointer into a library we release.
    if (dib.UsesHandedMemory())
        dib.Clear();
    ::FreeLibrary(hLib);
}

// ---------------------------------------------------------------------------------------------------------
// BlockPaintKit

namespace {
thread_local BlockPaintKit* t_paintKit = nullptr;
} // namespace

BlockPaintKit::BlockPaintKit(CDC* pDC)
    : m_hDC(pDC != nullptr ? pDC->GetSafeHdc() : nullptr), m_pOuter(t_paintKit) {
    t_paintKit = this;
    if (m_hDC != nullptr && ::GetMapMode(m_hDC) == MM_TEXT) {
        RECT box{};
        const int kind = ::GetClipBox(m_hDC, &box);
        m_bClip = kind != ERROR && kind != 0;
        m_clip = box;
    }
}

BlockPaintKit::~BlockPaintKit() {
    t_paintKit = m_pOuter;
    if (m_bFontSelected)
        ::SelectObject(m_hDC, m_oldFont);
    if (m_bPenSelected)
        ::SelectObject(m_hDC, m_oldPen);
    for (const Font& f : m_fonts)
        ::DeleteObject(f.font);
    for (const Pen& p : m_pens)
        ::DeleteObject(p.pen);
    if (m_source != nullptr)
        ::DeleteDC(m_source);
}

BlockPaintKit* BlockPaintKit::For(const CDC* pDC) {
    BlockPaintKit* kit = t_paintKit;
    return kit != nullptr && pDC != nullptr && kit->m_hDC != nullptr && kit->m_hDC == pDC->GetSafeHdc()
               ? kit
               : nullptr;
}

bool BlockPaintKit::SelectPointFont(int nPointSize, const char* face) {
    const Font* found = nullptr;
    for (const Font& f : m_fonts)
        if (f.pointSize == nPointSize && f.face == face)
            found = &f;
    if (found == nullptr) {
        CFont made;
        made.CreatePointFont(nPointSize, face);
        HFONT font = static_cast<HFONT>(made.Detach());
        if (font == nullptr)
            return false; // as a font that cannot be made: the DC keeps the one it has
        m_fonts.push_back(Font{nPointSize, face, font, 0});
        found = &m_fonts.back();
    }
    if (found->font != m_selected) {
        HGDIOBJ old = ::SelectObject(m_hDC, found->font);
        if (!m_bFontSelected) {
            m_oldFont = old;
            m_bFontSelected = true;
        }
        m_selected = found->font;
        if (found->reach == 0) {
            TEXTMETRIC tm{};
            ::GetTextMetrics(m_hDC, &tm);
            const_cast<Font*>(found)->reach = std::max<int>({1, tm.tmMaxCharWidth, tm.tmHeight});
        }
        m_nCharReach = found->reach;
    }
    return true;
}

void BlockPaintKit::SelectSolidPen(COLORREF colour) {
    HPEN pen = nullptr;
    for (const Pen& p : m_pens)
        if (p.colour == colour)
            pen = p.pen;
    if (pen == nullptr) {
        pen = ::CreatePen(PS_SOLID, 1, colour);
        if (pen == nullptr)
            return;
        m_pens.push_back(Pen{colour, pen});
    }
    if (pen == m_selectedPen)
        return;
    HGDIOBJ old = ::SelectObject(m_hDC, pen);
    if (!m_bPenSelected) {
        m_oldPen = old;
        m_bPenSelected = true;
    }
    m_selectedPen = pen;
}

void BlockPaintKit::RestorePen() {
    if (!m_bPenSelected || m_selectedPen == nullptr)
        return;
    ::SelectObject(m_hDC, m_oldPen);
    m_selectedPen = nullptr;
}

bool BlockPaintKit::Outside(const RECT& r) const {
    return m_bClip && (r.right <= m_clip.left || r.left >= m_clip.right || r.bottom <= m_clip.top ||
                       r.top >= m_clip.bottom);
}

HDC BlockPaintKit::SourceDC() {
    if (m_source == nullptr && !m_bSourceFailed) {
        m_source = ::CreateCompatibleDC(m_hDC);
        m_bSourceFailed = m_source == nullptr;
    }
    return m_source;
}

// ---------------------------------------------------------------------------------------------------------
// BlockList

BlockList::~BlockList() {
    m_blocks.clear();
}

int BlockList::Size() const {
    return std::min(m_nCount, static_cast<int>(m_blocks.size()));
}

void BlockList::Add(CItemBase* pBlock) {
    m_blocks.push_back(pBlock);
    m_nCount = static_cast<int>(m_blocks.size());
}

void BlockList::DrawAll(CDC* pDC, int page, int offX, int offY, int scrollX, int scrollY, float zoom) {
    const BlockPaintKit kit(pDC);
    for (int i = 0; i < Size(); ++i) {
        CItemBase* p = m_blocks[static_cast<std::size_t>(i)];
        if (p == nullptr)
            continue;
        if (page == -1) {
            p->Draw(pDC, offX, offY, scrollX, scrollY, zoom);
        } else if (p->m_nPage == page || p->m_nPageBelow == page) {
            p->m_nPrintPage = page;
            p->Draw(pDC, offX, offY, scrollX, scrollY, zoom);
        }
    }
}

void BlockList::PrintAll(CDC* pDC, int page, int offX, int offY, int scrollX, int scrollY, float zoom) {
    const BlockPaintKit kit(pDC);
    for (int i = 0; i < Size(); ++i) {
        CItemBase* p = m_blocks[static_cast<std::size_t>(i)];
        if (p == nullptr)
            continue;
        if (page == -1) {
            p->Print(pDC, offX, offY, scrollX, scrollY, zoom);
        } else if (p->m_nPage == page || p->m_nPageBelow == page || p->m_nPageRight == page ||
                   p->m_nPageBelowRight == page) {
            p->m_nPrintPage = page;
            p->Print(pDC, offX, offY, scrollX, scrollY, zoom);
        }
    }
}

int BlockList::HitTest(int x, int y) const {
    int hit = -1;
    for (int i = 0; i < Size(); ++i) {
        const CItemBase* p = m_blocks[static_cast<std::size_t>(i)];
        if (p != nullptr && p->HitTest(x, y))
            hit = i;
    }
    return hit;
}

int BlockList::BlockExists(const CString& strSymbol, int nType) const {
    for (int i = 0; i < Size(); ++i) {
        const CItemBase* p = m_blocks[static_cast<std::size_t>(i)];
        if (p != nullptr && p->m_nType == nType && p->m_strSymbol == strSymbol)
            return 1;
    }
    return 0;
}

CSwitchedElement* SwitchMarksOf(CItemBase* pBlock) {
    return dynamic_cast<CSwitchedElement*>(pBlock);
}

} // namespace fbd
