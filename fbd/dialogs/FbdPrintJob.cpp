// The print job: preparation, page routing, the title block and the end of a job.
#include "fbd/dialogs/FbdPrintJob.h"

#include "fbd/blocks/BlockText.h"

#include "fbd/blocks/BlockView.h"
#include "fbd/dialogs/ParamList.h"

#include "platform/gdi/GdiApi.h"
#include "platform/os/MemoryMap.h"

namespace fbd {

namespace {

constexpr UINT IDS_TITLE = 62198;      // "Title:"
constexpr UINT IDS_COMPANY = 62199;    // "Company Name:"
constexpr UINT IDS_PROGRAMMER = 62200; // "Programmer:"
constexpr UINT IDS_REMARK = 62201;     // "Remark:"
constexpr UINT IDS_VERSION = 62202;    // "Version:"
constexpr UINT IDS_DATE = 62203;       // "Date:"
constexpr UINT IDS_PAGE = 62204;       // " Page:"

short PaperCode(int nPaperSize) {
    switch (nPaperSize) {
        case 1:
            return DMPAPER_A3;
        case 2:
            return DMPAPER_A5;
        default:
            return DMPAPER_A4;
    }
}

} // namespace

PrintGeometry PrintGeometryFor(int nPaperSize, const CRect& rc) {
    const int B = rc.bottom;
    PrintGeometry g;
    int uy; // the title block's row unit
    switch (nPaperSize) {
        case 1:
            g.mX = 5 * (B / 411);
            g.mY = 2 * (B / 288);
            uy = B / 288;
            break;
        case 2:
            g.mX = 5 * (B / 201);
            g.mY = 2 * (B / 144);
            uy = B / 144;
            break;
        default:
            g.mX = 5 * (B / 288);
            g.mY = 2 * (B / 201);
            uy = B / 201;
            break;
    }
    const float sx = (float)(rc.right - 2 * g.mX) / (float)g_nPageWidth;
    const float sy = (float)(B - 2 * g.mY) / (float)g_nPageHeight;
    g.scale = sx < sy ? sx : sy;
    // The frame closes 28 title-block rows above its bottom line, with or without the title block, and the
    // masks drawn under that line hide what lies there. Scaled to the margins alone, the sheet page ran past
    // it (on A4 its last 6 to 10 units, on A3 nearly 100): a block's last parameter line or a whole block near a
    // page's bottom was cut or lost on paper. The sheet pages take the scale that ends them at that line.
    const float frameBottom = (float)(B - g.mY) - 28.0f * (float)uy;
    const float fit = frameBottom / (float)g_nPageHeight;
    g.sheetScale = fit < g.scale ? fit : g.scale;
    return g;
}

int CFbdPrintJob::PaperOfRow(int nRow, int nCurrent) {
    switch (nRow) {
        case 0:
            return 1;
        case 1:
            return 0;
        case 2:
            return 2;
        default:
            return nCurrent;
    }
}

bool CFbdPrintJob::PageSizeOfRow(int nRow, int& nWidth, int& nHeight) {
    switch (nRow) {
        case 0:
            nWidth = 1360, nHeight = 1090;
            return true;
        case 1:
            nWidth = 1090, nHeight = 680;
            return true;
        case 2:
            nWidth = 680, nHeight = 545;
            return true;
        default:
            return false;
    }
}

int CFbdPrintJob::SheetPageCount() const {
    return m_nPrintOptions[1] ? m_prog.m_nPagesAcross * m_prog.m_nPagesDown : 0;
}

int CFbdPrintJob::PageCount() const {
    return SheetPageCount() + (m_nPrintOptions[2] ? m_nParamListPages : 0) +
           (m_nPrintOptions[3] ? m_nLcdPages : 0);
}

PrintPageRoute CFbdPrintJob::RoutePage(int p) const {
    const int S = SheetPageCount();
    if (m_nPrintOptions[1] && p >= 1 && p <= S)
        return {PrintPart::Sheet, p};
    const int P = m_nPrintOptions[2] ? m_nParamListPages : 0;
    if (m_nPrintOptions[2] && m_nParamListPages > 0 && p > S && p <= S + P)
        return {PrintPart::ParamList, p - S};
    if (m_nPrintOptions[3] && p > S + P && p <= S + P + m_nLcdPages)
        return {PrintPart::Lcd, p - S - P};
    return {};
}

BOOL CFbdPrintJob::PreparePrinting(CPrintInfo* pInfo) {
    g_paramListPageEnds.clear();
    g_paramListOrder.clear();
    PRINTDLG& pd = pInfo->m_pPD->m_pd;
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || !pApp->GetPrinterDeviceDefaults(&pd))
        return m_host.StandardPreparePrinting(pInfo);

    auto* pDevMode = (DEVMODE*)GlobalLock(pd.hDevMode);
    auto* pDevNames = (DEVNAMES*)GlobalLock(pd.hDevNames);
    if (pDevMode) {
        // Landscape and the paper stay in the application's printer settings for later jobs.
        pDevMode->dmOrientation = DMORIENT_LANDSCAPE;
        pDevMode->dmPaperSize = PaperCode(m_nPaperSize);
        pDevMode->dmFields |= DM_ORIENTATION | DM_PAPERSIZE;
    }

    if (const CModelTypeRec* pModel = m_host.PrintModel())
        BuildParamListOrder(m_prog.m_blockList, *pModel, m_host.PrintBlockNumberLimit());
    PaginateParamList(m_prog.m_blockList);
    m_nParamListPages = (int)g_paramListPageEnds.size();

    HDC hTest = nullptr;
    if (pDevNames) {
        const char* base = (const char*)pDevNames;
        hTest = ::CreateDC(base + pDevNames->wDriverOffset, base + pDevNames->wDeviceOffset,
                           base + pDevNames->wOutputOffset, nullptr);
    }
    BOOL bResult;
    if (hTest) {
        // Each print counts its LCD pages by the capacity file the project uses now: a project that left the
        // second file (a Link to a newer relay, Select Model) holds 31 HMI blocks again, on two pages.
        m_nLcdPages = m_host.PrintUsesTyp2() ? 1 : 2;
        pInfo->SetMaxPage((UINT)PageCount());
        ::DeleteDC(hTest);
        bResult = m_host.StandardPreparePrinting(pInfo);
    } else {
        m_host.ShowPrintMessage(ResourceText(IDS_NO_PRINTER_DEVICE));
        bResult = FALSE;
    }
    // The links are routed again from the pins as they are now, on the printed program's pages.
    {
        BlockViewScope scope(&m_prog);
        m_prog.m_linkTable.RouteAll(PinTable(m_prog.m_pinTable));
    }
    if (pDevMode)
        GlobalUnlock(pd.hDevMode);
    if (pDevNames)
        GlobalUnlock(pd.hDevNames);
    return bResult;
}

void CFbdPrintJob::PrintSheetPage(CDC* pDC, int p, const PrintGeometry& g) {
    // The items find the pages down of the printed program (a link places page p by it): without this scope
    // they counted one page down, and the links of every page below the first were drawn a page aside.
    BlockViewScope scope(&m_prog);
    const int offH = -g.mX, offV = -g.mY;
    CommentTable& comments = m_prog.m_commentTable;
    if (comments.Size() > 0) {
        for (CommentRecord& c : comments.m_comments) {
            c.m_bPrinting = 1;
            c.m_bSelected = 0;
        }
        comments.DrawAll(pDC, p, 0, offV, offH, offV, g.sheetScale);
    }
    BlockList& blocks = m_prog.m_blockList;
    if (blocks.Size() > 0) {
        for (CItemBase* b : blocks.m_blocks)
            if (b) {
                b->m_bPrinting = 1;
                b->m_bSelected = 0;
            }
        blocks.PrintAll(pDC, p, 0, offV, offH, offV, g.sheetScale);
        if (m_bNotPrinting == 0)
            PrintBlock(pDC, p, (float)g.mX, g.sheetScale);
    }
    LinkTable& links = m_prog.m_linkTable;
    if (links.Size() > 0) {
        for (LinkRecord& l : links.m_links) {
            l.m_bPrinting = 1;
            l.m_bSelected = 0;
        }
        links.PrintAll(pDC, p, 0, offV, PinTable(m_prog.m_pinTable), offH, offV, g.sheetScale);
        const int nDown = m_prog.m_nPagesDown > 0 ? m_prog.m_nPagesDown : 1;
        const int c = (p - 1) / nDown, r = (p - 1) % nDown;
        const std::vector<CPoint>* pDots = m_host.PrintJunctionDots();
        if (pDots && r >= 0 && r < kMaxPagesDown) {
            CGdiObject* pOld = pDC->SelectStockObject(BLACK_BRUSH);
            const float s = g.sheetScale;
            const float colX = (float)c * (float)g_nPageWidth * s, rowY = (float)r * (float)g_nPageHeight * s;
            for (const CPoint& pt : pDots[r])
                pDC->Ellipse((int)((pt.x - 3) * s - colX + g.mX), (int)((pt.y - 3) * s - rowY),
                             (int)((pt.x + 3) * s - colX + g.mX), (int)((pt.y + 3) * s - rowY));
            if (pOld)
                pDC->SelectObject(pOld);
        }
    }
}

void CFbdPrintJob::PrintPage(CDC* pDC, CPrintInfo* pInfo) {
    const CRect rc = pInfo->m_rectDraw;
    const PrintGeometry g = PrintGeometryFor(m_nPaperSize, rc);
    pDC->SetMapMode(MM_TEXT);
    const int p = (int)pInfo->m_nCurPage;
    const PrintPageRoute route = RoutePage(p);
    if (route.part == PrintPart::Sheet)
        PrintSheetPage(pDC, p, g);
    PrintTitleBlock(pDC, g.mX, g.mX, g.mY, g.mY, rc, g.scale, p);
    if (route.part == PrintPart::ParamList) {
        const int k = route.nIndex;
        m_nParamListFirst = k == 1 ? 0 : g_paramListPageEnds[k - 2] + 1;
        m_nParamListEnd = g_paramListPageEnds[k - 1] + 1;
        PrintParameterList(pDC, m_prog.m_blockList, m_nPaperSize, m_nParamListFirst, m_nParamListEnd, g.mX,
                           g.mX, g.mY, g.mY, rc, g.scale);
    }
    if (m_nPrintOptions[3]) {
        m_host.PrintBuildGlyphMap();
        if (route.part == PrintPart::Lcd)
            m_host.PrintLcdScreens(pDC, route.nIndex, g.mX, g.mX, g.mY, g.mY, rc, g.scale);
    }
}

void CFbdPrintJob::ClearPrintFlags() {
    for (CommentRecord& c : m_prog.m_commentTable.m_comments)
        c.m_bPrinting = 0;
    for (CItemBase* b : m_prog.m_blockList.m_blocks)
        if (b)
            b->m_bPrinting = 0;
    for (LinkRecord& l : m_prog.m_linkTable.m_links)
        l.m_bPrinting = 0;
}

void CFbdPrintJob::EndPrinting() {
    m_bNotPrinting = 1;
    m_host.PrintPreviewEnded();
    ClearPrintFlags();
}

void CFbdPrintJob::PrintTitleBlock(CDC* pDC, int mR, int mL, int mT, int mB, RECT rectPage, float s,
                                   int nPage) {
    const int R = rectPage.right, B = rectPage.bottom, T = rectPage.top;
    float ux, uy;
    int c0, c1, c2, nPoints;
    switch (m_nPaperSize) {
        case 1:
            ux = (float)(R / 411), uy = (float)(B / 288), c0 = 67, c1 = 300, c2 = 340, nPoints = 10;
            break;
        case 2:
            ux = (float)(R / 201), uy = (float)(B / 144), c0 = 16, c1 = 100, c2 = 115, nPoints = 6;
            break;
        default:
            ux = (float)(R / 288), uy = (float)(B / 201), c0 = 35, c1 = 200, c2 = 225, nPoints = 8;
            break;
    }
    CFont font;
    font.CreatePointFont((int)(nPoints * s * 10), "Syetem");
    CFont* pOldFont = pDC->SelectObject(&font);

    // White masks over the margins and below the frame.
    CGdiObject* pOldPen = pDC->SelectStockObject(NULL_PEN);
    CGdiObject* pOldBrush = pDC->SelectStockObject(WHITE_BRUSH);
    const float yBase = (float)(B - mT);
    const int yTop = (int)(yBase - 28 * uy);
    pDC->Rectangle((int)(-3.333 * s), 0, mL, B);
    pDC->Rectangle(0, (int)(-1.667 * s), R, T + mT);
    pDC->Rectangle(R - mR, T - mT, R + 100, B);
    pDC->Rectangle(0, yTop, (int)(mR * s + R), B + mB);

    pDC->SelectStockObject(BLACK_PEN);
    pDC->SelectStockObject(NULL_BRUSH);
    if (!m_nPrintOptions[0]) {
        pDC->Rectangle(mL, mT, R - mR, yTop);
    } else {
        pDC->Rectangle(mL, mT, R - mR, B - mB);
        auto X = [&](int column) { return (int)(mL + column * ux); };
        auto Y = [&](int n) { return (int)(yBase - n * uy); };
        pDC->MoveTo(X(c0), yTop);
        pDC->LineTo(X(c0), (int)yBase);
        for (int c : {c1, c2}) {
            pDC->MoveTo(X(c), yTop);
            pDC->LineTo(X(c), Y(7));
        }
        for (int n : {7, 14, 21}) {
            pDC->MoveTo(mL, Y(n));
            pDC->LineTo(R - mR, Y(n));
        }
        pDC->MoveTo(mL, yTop);
        pDC->LineTo(R - mR, yTop);

        const int dy = (int)(3.333 * s);
        auto text = [&](int column, int nRowTop, const CString& str) {
            pDC->TextOut((int)(mL + (column + 1) * ux), (int)((float)Y(nRowTop) + dy), str);
        };
        const CString* t = m_prog.m_strTitleBlock;
        CString page;
        page.Format("%d", nPage);
        text(0, 28, ResourceText(IDS_TITLE));
        text(c0, 28, t[0]);
        text(c1, 28, ResourceText(IDS_VERSION));
        text(c2, 28, t[4]);
        text(0, 21, ResourceText(IDS_COMPANY));
        text(c0, 21, t[1]);
        text(c1, 21, ResourceText(IDS_DATE));
        text(c2, 21, t[5]);
        text(0, 14, ResourceText(IDS_PROGRAMMER));
        text(c0, 14, t[2]);
        text(c1, 14, ResourceText(IDS_PAGE));
        text(c2, 14, page);
        text(0, 7, ResourceText(IDS_REMARK));
        text(c0, 7, t[3]);
    }
    pDC->SelectStockObject(NULL_BRUSH);
    if (pOldPen)
        pDC->SelectObject(pOldPen);
    if (pOldBrush)
        pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldFont);
    font.DeleteObject();
}

} // namespace fbd
