// Printing of the FBD view: the framework's print protocol handed to the print job, File Print, the print
// set-up with its paper and page size, and the page format window.
#include "fbd/app/shell/LorvoPCDoc.h"
#include "fbd/app/shell/LorvoPCView.h"
#include "fbd/app/shell/MainFrame.h"

#include "fbd/blocks/BlockView.h"
#include "fbd/dialogs/ParamList.h"
#include "fbd/dialogs/PrintSetupDlg.h"

namespace fbd {

const CModelTypeRec* CLorvoPCView::PrintModel() const {
    const CLorvoPCDoc* pDoc = GetDocument();
    return pDoc ? pDoc->m_pModel.get() : nullptr;
}

bool CLorvoPCView::PrintUsesTyp2() const {
    const CLorvoPCDoc* pDoc = GetDocument();
    return pDoc && pDoc->m_bUseTyp2 == 1;
}

// File Print: this job draws for paper (vector symbols), then the framework's print loop runs.
void CLorvoPCView::OnFilePrint() {
    m_printJob.BeginRealPrint();
    m_editor.ClearEditMarks();
    CScrollView::OnFilePrint();
    // A job refused before it began leaves the flag as it was set: the next preview must draw for the screen.
    m_printJob.m_bNotPrinting = 1;
}

BOOL CLorvoPCView::OnPreparePrinting(CPrintInfo* pInfo) {
    return m_printJob.PreparePrinting(pInfo);
}

void CLorvoPCView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {}

void CLorvoPCView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    m_printJob.PrintPage(pDC, pInfo);
}

void CLorvoPCView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {
    CScrollView::OnEndPrinting(pDC, pInfo);
    m_bScreenOutput = 1;
    m_printJob.EndPrinting();
}

void CLorvoPCView::PrintPreviewEnded() {
    if (CMainFrame* pFrame = GetMainFrame(); pFrame && pFrame->m_bPrintPreview) {
        pFrame->m_bPrintPreview = 0;
        pFrame->UpdateBarSet();
    }
}

// The print set-up: a new paper row changes the sheet's page size and aligns the blocks on the new pages.
void CLorvoPCView::OnPrintSetup() {
    CPrintSetupDlg dlg;
    for (int i = 0; i < kTitleBlockTexts; ++i)
        dlg.m_strTexts[i] = m_program.m_strTitleBlock[i];
    dlg.m_bSheet = m_printJob.m_nPrintOptions[1];
    dlg.m_bParamList = m_printJob.m_nPrintOptions[2];
    dlg.m_bLcd = m_printJob.m_nPrintOptions[3];
    dlg.m_bTitle = m_printJob.m_nPrintOptions[0];
    dlg.m_nPaperRow = m_printJob.m_nPrintPaperChoice;
    const int nBefore = m_printJob.m_nPrintPaperChoice;
    if (dlg.DoModal() == IDOK) {
        for (int i = 0; i < kTitleBlockTexts; ++i)
            m_program.m_strTitleBlock[i] = dlg.m_strTexts[i];
        m_printJob.m_nPrintOptions[1] = dlg.m_bSheet;
        m_printJob.m_nPrintOptions[2] = dlg.m_bParamList;
        m_printJob.m_nPrintOptions[3] = dlg.m_bLcd;
        m_printJob.m_nPrintOptions[0] = dlg.m_bTitle;
        m_printJob.m_nPrintPaperChoice = dlg.m_nPaperRow;
        m_printJob.m_nPaperSize = CFbdPrintJob::PaperOfRow(dlg.m_nPaperRow, m_printJob.m_nPaperSize);
    }
    if (m_printJob.m_nPrintPaperChoice != nBefore) {
        int nWidth = 0, nHeight = 0;
        if (CFbdPrintJob::PageSizeOfRow(m_printJob.m_nPrintPaperChoice, nWidth, nHeight)) {
            g_nPageWidth = nWidth;
            g_nPageHeight = nHeight;
        }
        m_editor.OnAutoAlign();
    }
    Invalidate(TRUE);
}

void CLorvoPCView::OnUpdatePrintSetup(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_simulator.m_bSimulation && !m_session.m_bMonitoring);
}

// The page format window, made anew and centred over the view.
void CLorvoPCView::OnPageFormat() {
    if (m_pageSelDlg.GetSafeHwnd())
        m_pageSelDlg.DestroyWindow();
    m_pageSelDlg.SetOwner(this);
    if (!m_pageSelDlg.Create(CPageFormatDlg::IDD, nullptr))
        return;
    CRect rcView, rcDlg;
    GetWindowRect(&rcView);
    m_pageSelDlg.GetWindowRect(&rcDlg);
    m_pageSelDlg.SetWindowPos(nullptr, rcView.Width() / 2 - rcDlg.Width() / 2,
                              rcView.Height() / 2 - rcDlg.Height() / 3, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_pageSelDlg.ShowWindow(SW_SHOW);
}

} // namespace fbd
