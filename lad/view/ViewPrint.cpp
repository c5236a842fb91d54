// Printing of the LAD view: the framework's print protocol and the print commands handed to the print job,
// and what the job asks of the view (the framework's preparation, the panel's glyph map and run state, the
// message dialog).
#include "lad/view/ZephLADDERView.h"

#include "lad/view/LadGlobals.h"
#include "lad/view/panel/HmiFieldGlyphs.h"

#include "lad/dialogs/PrintOptionsDlgs.h"

#include "common/dialogs/MessageDlg.h"

namespace lad {

BOOL CZephLADDERView::OnPreparePrinting(CPrintInfo* pInfo) {
    return m_printJob.PreparePrinting(pInfo);
}

void CZephLADDERView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    m_printJob.OnPrint(pDC, pInfo);
}

// File Print: the options, then the framework's print command (the printer dialog and the pages).
void CZephLADDERView::OnFilePrint() {
    m_printJob.OnFilePrint([this] { CScrollView::OnFilePrint(); });
}

void CZephLADDERView::OnFilePrintPreview() {
    PRINTDLG pd{};
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || !pApp->GetPrinterDeviceDefaults(&pd)) {
        ShowPrintMessage(IDS_PRINT_NO_PRINTER);
        return;
    }
    if (!DoPrintPreview(0, this, nullptr, nullptr))
        ShowPrintMessage(IDS_PRINT_PREVIEW_FAILED);
}

void CZephLADDERView::OnUpdatePrint(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_simulator.m_bSimulation && !m_session.m_bMonitor);
}

// While the program runs the printed HMI pages build the screen the panel shows, and the panel is online
// (it shows the live states) with the monitor and with the simulation alike.
HmiRunState CZephLADDERView::PrintRunState() const {
    HmiRunState run;
    run.bRunning = m_simulator.m_bSimulation || m_session.m_bMonitor;
    run.nCurHmiPage = m_panel.m_nCurHmiPage;
    run.bPanelOnline = run.bRunning;
    return run;
}

// The glyphs of an embedded field, from the program's tables (an analog output in its project mode).
void CZephLADDERView::BuildHmiFieldGlyphs(int nLetter, int nNumber, int nFormat, int nCell, int nScreen,
                                          HmiGlyphBuffer& glyphs) {
    if (nScreen >= 0 && nScreen < kHmiScreens)
        lad::BuildHmiFieldGlyphs(m_program, (char)nLetter, nNumber, nFormat, nCell, nScreen, glyphs[nScreen]);
}

void CZephLADDERView::ShowPrintMessage(UINT nTextId) {
    CString strText;
    strText.LoadString(nTextId);
    ShowProgramMessage(strText);
}

// The options dialog on the job's options, the offered range and the paper row; OK and Preview write the
// options, the range and the paper into the job (and the range and the paper row through nRange and
// nPaperIndex, as the job's File Print takes them).
int CZephLADDERView::RunPrintOptionsDialog(CLadPrintJob& job, int nRange[2], int& nPaperIndex) {
    int* options[kPrintOptionCount] = {&job.m_bPrintHeader, &job.m_bPrintNotes, &job.m_bPrintComments,
                                       &job.m_bPrintParams, &job.m_bPrintHmi};
    CPrintRangeDlg dlg(this);
    dlg.m_nFirstLine = nRange[0];
    dlg.m_nLastLine = nRange[1];
    for (int i = 0; i < kPrintOptionCount; ++i)
        dlg.m_options[i] = *options[i];
    dlg.m_bOption6 = job.m_bPrintOption6;
    dlg.m_nPaperIndex = nPaperIndex;
    // OK and Preview store the values before the dialog ends (the preview's command may run first).
    dlg.m_onStore = [&](const CPrintRangeDlg& d) {
        for (int i = 0; i < kPrintOptionCount; ++i)
            *options[i] = d.m_options[i] ? 1 : 0;
        job.m_bPrintOption6 = d.m_bOption6 ? 1 : 0;
        nRange[0] = job.m_printRange[0] = d.m_nFirstLine;
        nRange[1] = job.m_printRange[1] = d.m_nLastLine;
        if (d.m_nPaperIndex >= 0)
            nPaperIndex = d.m_nPaperIndex;
        job.m_nPaperSize = PaperCodeOfIndex(nPaperIndex);
        job.m_bPrintOptsSet = 1;
    };
    dlg.DoModal();
    if (dlg.m_nResult != CPrintRangeDlg::kResultOk && dlg.m_nResult != CPrintRangeDlg::kResultPreview)
        return kPrintDlgCancel;
    return dlg.m_nResult == CPrintRangeDlg::kResultOk ? kPrintDlgOk : kPrintDlgPreview;
}

void CZephLADDERView::OnProjectInfo() {
    bool bChanged = false;
    RunProjectInfoDialog(this, m_program, bChanged);
    if (bChanged)
        if (CDocument* pDoc = GetDocument())
            pDoc->SetModifiedFlag(TRUE);
    if (GetSafeHwnd())
        SetFocus();
}

} // namespace lad
