// Printing of the LAD view: the framework's print protocol and the print commands handed to the print job,
// and what the job asks of the view (the framework's preparation, the panel's glyph map and run state, the
// message dialog).
#include "lad/view/ZephLADDERView.h"

#include "lad/view/LadGlobals.h"
#include "lad/view/panel/HmiFieldGlyphs.h"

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

HmiRunState CZephLADDERView::PrintRunState() const {
    HmiRunState run;
    run.bRunning = m_simulator.m_bSimulation || m_session.m_bMonitor;
    return run;
}

// The glyphs of an embedded field, from the program's tables (analog outputs read as voltage outputs).
void CZephLADDERView::BuildHmiFieldGlyphs(int nLetter, int nNumber, int nFormat, int nCell, int nScreen,
                                          HmiGlyphBuffer& glyphs) {
    if (nScreen >= 0 && nScreen < kHmiScreens)
        lad::BuildHmiFieldGlyphs(m_program, nullptr, (char)nLetter, nNumber, nFormat, nCell, nScreen, glyphs[nScreen]);
}

void CZephLADDERView::ShowPrintMessage(UINT nTextId) {
    CMessageDlg& dlg = ProgramMessageDlg();
    dlg.m_strText.LoadString(nTextId);
    dlg.DoModal();
}

} // namespace lad
