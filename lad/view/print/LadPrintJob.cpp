// The print job's options, commands, page counts and routing, and the framework's print protocol.
#include "lad/view/print/LadPrintJob.h"

#include "lad/program/LadBrand.h"

#include "common/panel/LcdModel.h"

#include "platform/core/Clock.h"
#include "platform/os/MemoryMap.h"

#include <algorithm>

namespace lad {

std::time_t ILadPrintHost::PrintTime() const {
    // The program's clock, so a print and its preview made in one moment of a test show the same minute.
    platform::Clock& clock = platform::GetClock();
    const int64_t utc = clock.WallMicros() / 1000000;
    return (std::time_t)(utc + clock.LocalOffsetSeconds(utc));
}

CString ILadPrintHost::PrintBrandWord() const {
    return LadBrandText();
}

int PaperIndexOfCode(int nPaperCode) {
    switch (nPaperCode) {
    case kPaperA4:
        return 1;
    case kPaperA3:
        return 2;
    default:
        return 0;
    }
}

int PaperCodeOfIndex(int nIndex) {
    switch (nIndex) {
    case 1:
        return kPaperA4;
    case 2:
        return kPaperA3;
    default:
        return kPaperLetter;
    }
}

void CLadPrintJob::Reset(int nGridLines) {
    m_bPrintHeader = m_bPrintNotes = m_bPrintComments = m_bPrintParams = m_bPrintHmi = m_bPrintOption6 = 1;
    m_bPrintOptsSet = 0;
    m_printRange[0] = 1;
    m_printRange[1] = nGridLines;
    m_nPrintLinesPerPage = 12;
}

int CLadPrintJob::OnFilePrint(const std::function<void()>& runFramePrint) {
    int range[2] = {m_printRange[0], m_printRange[1]};
    if (!m_bPrintOptsSet)
        DefaultPrintRange(UsedRowCount(), range[0], range[1]);
    int nPaperIndex = PaperIndexOfCode(m_nPaperSize);
    const int nResult = m_host.RunPrintOptionsDialog(*this, range, nPaperIndex);
    if (nResult != kPrintDlgOk && nResult != kPrintDlgPreview)
        return nResult;
    m_printRange[0] = range[1] > 0 && range[0] == 0 ? 1 : range[0];
    m_printRange[1] = range[1];
    m_nPaperSize = PaperCodeOfIndex(nPaperIndex);
    m_bPrintOptsSet = 1;
    if (nResult == kPrintDlgOk && runFramePrint)
        runFramePrint();
    return nResult;
}

void CLadPrintJob::EffectiveRange(int& nFirst, int& nLast) const {
    nFirst = m_printRange[0];
    nLast = std::min(m_printRange[1], std::min(m_program.m_nLineCount, kDisplayRows));
    if (nLast <= 0 || nFirst > nLast) {
        nFirst = nLast = 0;
        return;
    }
    nFirst = std::max(nFirst, 1);
}

LadPrintOptions CLadPrintJob::Options() const {
    LadPrintOptions o;
    o.bTitleBlock = m_bPrintHeader != 0;
    o.bNotes = m_bPrintNotes != 0;
    o.bCommentRows = m_bPrintComments != 0;
    o.bParameters = m_bPrintParams != 0;
    o.bHmiPages = m_bPrintHmi != 0;
    return o;
}

LadPrintPages CLadPrintJob::Pages() const {
    int nFirst, nLast;
    EffectiveRange(nFirst, nLast);
    return CountPrintPages(m_program, nFirst, nLast, Options(), ParamLineCount(), m_nParamPageRows);
}

LadPageRoute CLadPrintJob::RoutePage(int nPage, int nMaxPage) const {
    const int L = LadderPageCount(), K = HmiPageCount();
    if (nPage >= 1 && nPage <= L)
        return {LadPrintPart::Ladder, nPage};
    const int nFirstHmi = nMaxPage - K + 1;
    if (K > 0 && nPage >= nFirstHmi && nPage <= nMaxPage)
        return {LadPrintPart::Hmi, nPage - nFirstHmi + 1};
    if (m_bPrintParams && nPage > L && nPage < nFirstHmi)
        return {LadPrintPart::Param, nPage - L};
    return {};
}

void CLadPrintJob::BuildHmiPageText(bool bPreparing) {
    const HmiRunState run = m_host.PrintRunState();
    if (bPreparing || !run.bRunning)
        BlankHmiGlyphs(m_hmiGlyphs);
    int blankMap[256];
    const int* pMap = m_host.PrintGlyphMap();
    if (!pMap) {
        std::fill(std::begin(blankMap), std::end(blankMap), kHmiGlyphBlank);
        pMap = blankMap;
    }
    lad::BuildHmiPageText(m_program, *reinterpret_cast<const int(*)[256]>(pMap), run,
                          m_hmiGlyphs, [this](int l, int n, int f, int c, int s, HmiGlyphBuffer& g) {
                              m_host.BuildHmiFieldGlyphs(l, n, f, c, s, g);
                          });
}

// Portrait and the paper go into the application's printer settings; the range, the rows a page, the
// listing, the marks and the HMI glyphs are prepared; the page count follows them.
int CLadPrintJob::ParamPageRowsOf(HDC hdc) const {
    if (!hdc)
        return kParamPageRows;
    CDC dc;
    dc.Attach(hdc);
    const int nBottom = dc.GetDeviceCaps(VERTRES);
    const int nRows = ParamPageRowsFor(LadPageGeometryFor(&dc, nBottom, m_bPrintHeader != 0), nBottom);
    dc.Detach();
    return nRows;
}

BOOL CLadPrintJob::PreparePrinting(CPrintInfo* pInfo) {
    PRINTDLG& pd = pInfo->m_pPD->m_pd;
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || !pApp->GetPrinterDeviceDefaults(&pd))
        return m_host.StandardPreparePrinting(pInfo);
    if (auto* pDevMode = (DEVMODE*)GlobalLock(pd.hDevMode)) {
        pDevMode->dmOrientation = DMORIENT_PORTRAIT;
        pDevMode->dmPaperSize = (short)m_nPaperSize;
        pDevMode->dmFields |= DM_ORIENTATION | DM_PAPERSIZE;
        GlobalUnlock(pd.hDevMode);
    }
    // The parameter pages hold the rows the paper holds: counted on the paper the print dialog starts with,
    // and again on the printer's own DC once the dialog has chosen it.
    {
        CPrintDialog probe(FALSE);
        probe.m_pd.hDevMode = pd.hDevMode;
        probe.m_pd.hDevNames = pd.hDevNames;
        if (HDC hdc = probe.CreatePrinterDC()) {
            m_nParamPageRows = ParamPageRowsOf(hdc);
            ::DeleteDC(hdc);
        }
    }
    if (!m_bPrintOptsSet)
        m_printRange[1] = UsedRowCount();
    m_nPrintLinesPerPage = Pages().nLinesPerPage;
    // The listing is rebuilt only when it prints; the marks and the HMI glyphs every time.
    if (m_bPrintParams)
        BuildPrintListing(m_program, [](UINT nId) {
            CString s;
            s.LoadString(nId);
            return s;
        }, m_paramList);
    BuildLinkMarks(m_program, m_bPrintComments != 0, m_printVLinks);
    BuildHmiPageText(true);
    pInfo->SetMaxPage((UINT)std::max(PageCount(), 1));
    if (!m_host.StandardPreparePrinting(pInfo))
        return FALSE;
    if (pd.hDC) {
        const int nRows = ParamPageRowsOf(pd.hDC);
        if (nRows != m_nParamPageRows) {
            // The printer chosen holds other rows: the count follows, and a range that ended on the last page
            // (the title block's "page/last") ends on the new last page.
            const UINT nOldMax = pInfo->GetMaxPage();
            m_nParamPageRows = nRows;
            pInfo->SetMaxPage((UINT)std::max(PageCount(), 1));
            if (pd.nToPage == nOldMax)
                pd.nToPage = (WORD)pInfo->GetMaxPage();
        }
    }
    return TRUE;
}

void CLadPrintJob::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    if (m_program.m_bWideLines) {
        PrintPage(pDC, pInfo);
        return;
    }
    const PRINTDLG& pd = pInfo->m_pPD->m_pd;
    DrawPage(pDC, (int)pInfo->m_nCurPage, (int)pd.nMaxPage, (int)pd.nToPage, pInfo->m_rectDraw.bottom,
             FourCellRowGeometry());
}

void CLadPrintJob::PrintPage(CDC* pDC, CPrintInfo* pInfo) {
    const PRINTDLG& pd = pInfo->m_pPD->m_pd;
    DrawPage(pDC, (int)pInfo->m_nCurPage, (int)pd.nMaxPage, (int)pd.nToPage, pInfo->m_rectDraw.bottom,
             SixCellRowGeometry());
}

} // namespace lad
