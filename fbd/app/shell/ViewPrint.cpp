// Printing of the FBD view: the framework's print protocol handed to the print job, File Print, the print
// set-up with its paper and page size, and the page format window.
#include "fbd/app/shell/LorvoPCDoc.h"
#include "fbd/app/shell/LorvoPCView.h"
#include "fbd/app/shell/MainFrame.h"

#include "fbd/blocks/BlockView.h"
#include "fbd/dialogs/ParamList.h"
#include "fbd/dialogs/PrintLcd.h"
#include "fbd/dialogs/PrintSetupDlg.h"

#include "fbd/app/Globals.h"
#include "common/controls/ModelFiles.h"

#include <algorithm>
#include <iterator>

namespace fbd {

const CModelTypeRec* CLorvoPCView::PrintModel() const {
    const CLorvoPCDoc* pDoc = GetDocument();
    return pDoc ? pDoc->m_pModel.get() : nullptr;
}

bool CLorvoPCView::PrintUsesTyp2() const {
    const CLorvoPCDoc* pDoc = GetDocument();
    return pDoc && pDoc->m_bUseTyp2 == 1;
}

int CLorvoPCView::PrintBlockNumberLimit() const {
    const CLorvoPCDoc* pDoc = GetDocument();
    return pDoc ? pDoc->BlockLimit() : kBlockLimitPlain;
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

// One LCD page: the panel part lays out each HMI block's screen in its cell buffer, which the page then
// draws. The panel's own screen (and what an HMI field edit keeps beside it) is put back afterwards, so a
// print leaves the relay picture as it was.
void CLorvoPCView::PrintLcdScreens(CDC* pDC, int nLcdPage, int nLeftMargin, int nRightMargin, int nTopMargin,
                                   int nBottomMargin, CRect rectDraw, float fScale) {
    const CPanelEmulator::HmiScreenState kept = m_panel.SaveHmiScreenState();
    m_panel.m_bHmiValueEdit = 0; // a screen is laid out whole, whatever line the panel is editing

    panel::LcdWordTables words;
    words.pBuiltin = g_builtinGlyphs;
    words.nBuiltin = panel::kBuiltinWordGlyphs;
    words.pUser = reinterpret_cast<const BYTE(*)[32]>(m_program.m_userGlyphs);
    words.nUser = panel::kUserWordGlyphs;
    words.bFontOpen = g_pFontFile != nullptr;
    CLcdPagePrinter printer(pDC, m_printJob.m_bNotPrinting, words);
    printer.PrintLcdScreens(nLcdPage, nRightMargin, nLeftMargin, nTopMargin, nBottomMargin, rectDraw, fScale,
                            m_printJob.m_nPaperSize, PrintUsesTyp2(), [this](int nBlock) -> const int* {
                                m_panel.ShowHmiScreen(nBlock);
                                return m_panel.m_lcd.Data();
                            });

    m_panel.RestoreHmiScreenState(kept);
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
        // The title-block texts are saved with the project: a changed text is a change of the project.
        bool bTextsChanged = false;
        for (int i = 0; i < kTitleBlockTexts; ++i) {
            bTextsChanged = bTextsChanged || m_program.m_strTitleBlock[i] != dlg.m_strTexts[i];
            m_program.m_strTitleBlock[i] = dlg.m_strTexts[i];
        }
        if (bTextsChanged)
            SetDocModified();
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
