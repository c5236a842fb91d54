// The view's side of Link, Write and Read: the three commands, and the window hooks of the relay session
// (the progress window, notices, the document's model and pool, Save As, taking over a read program).
#include "fbd/app/shell/LorvoPCApp.h"
#include "fbd/app/shell/LorvoPCDoc.h"
#include "fbd/app/shell/LorvoPCView.h"
#include "fbd/app/shell/MainFrame.h"
#include "fbd/app/shell/ShellIds.h"

#include "common/dialogs/PasswordDlgs.h"
#include "common/link/SerialLink.h"
#include "common/link/dialogs/LinkComPortDlg.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/ProgressCtrl.h"

#include <algorithm>

namespace fbd {

// Online > Link Com Port (Ctrl+L): the link settings dialog opens the port, then LinkOpenedPort.
void CLorvoPCView::OnLinkComPort() {
    if (m_simulator.m_bSimulation)
        OnSimulator();
    // A field edit open on the Key Pad ends first, as its Back key ends it.
    if (m_panel.m_bKeyPad && (m_panel.m_nPanelEditMode == 1 || m_panel.m_nPanelEditMode == 2))
        m_panel.OnPanelBackKey();
    // The link is one for the whole program: while another project holds it open, the dialog shows it open
    // (only closing is offered) and its Close Link closes it for that project.
    CLorvoPCView* pHolder = LinkHolderView();
    const BOOL bWasLinked = pHolder->m_session.m_bLinked;
    CLinkComPortDlg dlg(this, &pHolder->m_session);
    dlg.DoModal();
    if (bWasLinked && !pHolder->m_session.m_bLinked) {
        // Close Link: the holder's monitor ends (nothing more is sent to the relay), its link poll ends and
        // the status bar shows the link closed, as after a lost link.
        if (pHolder->m_session.m_bMonitoring)
            pHolder->OnMonitor();
        pHolder->m_session.KillLinkPoll();
        SetFrameStatusPane(1, "*.*");
        SetFrameStatusPane(3, " OFFLINE");
        if (pHolder != this && pHolder->GetSafeHwnd())
            pHolder->Invalidate(TRUE);
    }
    if (!dlg.m_bPortOpened || m_session.m_bLinked)
        return;
    m_session.SetNetLink(dlg.m_nLinkType == 1);
    LinkOpenedPort(dlg.m_nSearchStation, dlg.m_nSearchFrom, dlg.m_nSearchTo);
}

// The project whose session holds the open link: this one, unless another project's linked session does.
CLorvoPCView* CLorvoPCView::LinkHolderView() {
    if (!g_link.IsOpen() || g_link.GetHolder() == &m_session || g_pDocTemplate == nullptr)
        return this;
    POSITION pos = g_pDocTemplate->GetFirstDocPosition();
    while (pos) {
        auto* pDoc = dynamic_cast<CLorvoPCDoc*>(g_pDocTemplate->GetNextDoc(pos));
        CLorvoPCView* pView = pDoc ? pDoc->FirstView() : nullptr;
        if (pView && g_link.GetHolder() == &pView->m_session && pView->m_session.m_bLinked)
            return pView;
    }
    return this;
}

// The session identifies the relay on the open port. A relay that cannot run this diagram gets a new
// project of its own model, which takes the link; this view stays unlinked.
void CLorvoPCView::LinkOpenedPort(BOOL bSearchStation, int nSearchFrom, int nSearchTo) {
    g_link.ClaimFor(&m_session);
    const CRelaySession::LinkResult result = m_session.LinkRelay(bSearchStation, nSearchFrom, nSearchTo);
    if (result == CRelaySession::LinkResult::OtherModel) {
        const int index = m_session.m_nLinkedModelIndex;
        CLorvoPCDoc* pNewDoc = nullptr;
        if (g_pDocTemplate != nullptr) {
            g_bModelPreset = 1; // the new document takes its model from the link, without asking
            pNewDoc = dynamic_cast<CLorvoPCDoc*>(g_pDocTemplate->OpenDocumentFile(nullptr));
            g_bModelPreset = 0;
        }
        CLorvoPCView* pNewView = pNewDoc ? pNewDoc->FirstView() : nullptr;
        if (pNewView == nullptr || !pNewDoc->SetModel(index, g_nStationId.load())) {
            g_link.Close();
        } else {
            pNewDoc->m_nModelIndex = index;
            pNewDoc->m_nModelCode = ModelCode((unsigned)index);
            pNewView->m_session.SetNetLink(m_session.m_bNetLink);
            // A later station search of the new project covers the range the dialog gave, smaller end first.
            pNewView->m_session.m_nIdSearchFrom = std::min(nSearchFrom, nSearchTo);
            pNewView->m_session.m_nIdSearchTo = std::max(nSearchFrom, nSearchTo);
            g_link.ClaimFor(&pNewView->m_session);
            pNewView->m_session.TakeOverLink();
            // The new project's sheet is drawn again with the link's state (its model name is in the status
            // bar since the model was set).
            if (pNewView->GetSafeHwnd())
                pNewView->Invalidate(TRUE);
        }
    }
    if (CMainFrame* pFrame = GetMainFrame(); pFrame && pFrame->GetSafeHwnd())
        pFrame->RecalcLayout();
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

// Online > Read.
void CLorvoPCView::OnOnlineRead() {
    if (m_simulator.m_bSimulation)
        OnSimulator();
    m_session.OnRead();
}

// Online > Write.
void CLorvoPCView::OnOnlineWrite() {
    m_session.OnWrite();
}

// The progress window, made hidden on first use; null without the view's window or the template.
CTransferProgressDlg* CLorvoPCView::TransferProgressWindow() {
    if (!GetSafeHwnd())
        return nullptr;
    if (m_pProgressDlg == nullptr) {
        m_pProgressDlg = new CTransferProgressDlg;
        m_pProgressDlg->CreateHidden();
    }
    return m_pProgressDlg->GetSafeHwnd() ? m_pProgressDlg : nullptr;
}

// A hidden progress window is placed by the window's own rule and shown only with bShow.
void CLorvoPCView::PlaceTransferProgress(bool bShow) {
    m_pProgressDlg->PlaceIfHidden(*this, bShow);
}

void CLorvoPCView::BeginTransferProgress(bool bShow) {
    if (TransferProgressWindow() == nullptr)
        return;
    m_pProgressDlg->BringUp(*this, bShow);
}

void CLorvoPCView::ShowTransferProgress(const CString& strCaption, int nPos, int nRange, bool bShow) {
    if (TransferProgressWindow() == nullptr)
        return;
    PlaceTransferProgress(bShow);
    m_pProgressDlg->SetProgress(strCaption, nPos, nRange);
}

void CLorvoPCView::ShowNotice(const CString& strText) {
    AfxMessageBox(strText, MB_OK);
}

int CLorvoPCView::AskYesNoCancel(const CString& strText) {
    return AfxMessageBox(strText, MB_YESNOCANCEL);
}

// The brand word the model codes are mapped by (not the frames' brand letter).
CString CLorvoPCView::BrandText() {
    return BuildBrandWord();
}

int CLorvoPCView::DocModelIndex() {
    CLorvoPCDoc* pDoc = GetDocument();
    return pDoc ? pDoc->m_nModelIndex : 0;
}

int CLorvoPCView::DocModelCode() {
    return ModelCodeOfDoc();
}

// The monitor poll reads the areas of data links, shift blocks and PWM outputs when the project's model has
// them, whatever the diagram holds.
bool CLorvoPCView::DocModelAreas(bool& bL, bool& bShift, bool& bPwm) {
    CLorvoPCDoc* pDoc = GetDocument();
    if (pDoc == nullptr || !pDoc->m_pModel)
        return false;
    bL = pDoc->m_pModel->m_nL > 0;
    bShift = pDoc->m_pModel->m_nShift > 0;
    bPwm = pDoc->m_pModel->m_nPWM > 0;
    return true;
}

std::unique_ptr<COperandPool> CLorvoPCView::ModelPool(int nModelIndex) {
    CLorvoPCDoc* pDoc = GetDocument();
    if (pDoc == nullptr || nModelIndex < 0 || nModelIndex >= (int)pDoc->m_pModels.size())
        return nullptr;
    return std::make_unique<COperandPool>(pDoc->m_pModels[(size_t)nModelIndex]);
}

BOOL CLorvoPCView::IsDocModified() {
    CLorvoPCDoc* pDoc = GetDocument();
    return pDoc ? pDoc->IsModified() : FALSE;
}

BOOL CLorvoPCView::SaveDocumentAs() {
    CLorvoPCDoc* pDoc = GetDocument();
    return pDoc ? pDoc->SaveProjectFileAs() : FALSE;
}

void CLorvoPCView::MarkDocReadFromRelay() {
    if (CLorvoPCDoc* pDoc = GetDocument())
        pDoc->m_bReadFromModule = 1;
}

CPoint CLorvoPCView::ReadOrigin() {
    return m_editor.ReadOrigin();
}

BOOL CLorvoPCView::IsProgramComplete() {
    return m_editor.CheckProgramComplete() ? TRUE : FALSE;
}

void CLorvoPCView::StartMonitor() {
    if (!m_session.m_bMonitoring)
        OnMonitor();
}

// The read program replaces the open one whole: the document takes the relay's model and the pool the read
// marked, the sheet draws the links the read resolved and aligns, and the undo history starts again: the empty
// sheet, the diagram as read, the diagram laid out.
void CLorvoPCView::AdoptReadProgram(CFbdProgram& read, COperandPool& pool, int nModelIndex) {
    if (CLorvoPCDoc* pDoc = GetDocument()) {
        if (nModelIndex != pDoc->m_nModelIndex && pDoc->SetModel(nModelIndex, pDoc->m_nStationId)) {
            pDoc->m_nModelIndex = nModelIndex;
            pDoc->m_nModelCode = ModelCode((unsigned)nModelIndex);
        }
        if (pDoc->m_pOperandPool)
            *pDoc->m_pOperandPool = pool;
    }
    m_program.SwapProjectData(read);
    // The diagram the Read replaced goes with all that was selected of it: the selection named places in its
    // tables, so the Delete key would have removed blocks of the program just read.
    m_editor.ClearEditMarks();
    m_editor.m_nHoverItem = -1;
    // The count of 1 kHz counters is the project's, as File Open counts it: the counter dialog and the
    // placing of a counter offer the fast modes by it, so it follows the diagram read, not the one replaced.
    if (CLorvoPCDoc* pDoc = GetDocument()) {
        const auto& blocks = m_program.m_blockList.m_blocks;
        pDoc->m_nHighModeCounters = (int)std::count_if(blocks.begin(), blocks.end(), [](const CItemBase* p) {
            return p != nullptr && IsHighModeCounter(*p);
        });
    }
    m_session.ProgramReplaced();
    // The undo history starts again from the emptied diagram (the sheet's size as it was before the Read):
    // the diagram the Read replaced is not in it.
    CFbdProgram emptied;
    emptied.m_nPagesDown = read.m_nPagesDown;
    emptied.m_nPagesAcross = read.m_nPagesAcross;
    m_editor.StartUndoHistoryFrom(emptied);
    // The read pins are linked by their connections (the reader names a source by its block) before the
    // alignment, so a diagram too large to align keeps its links; the alignment lays the blocks out along
    // them. The diagram as read and linked, before the alignment, is the history's second entry. A diagram
    // too large to align (the alignment has said so) ends monitoring as Quit does.
    m_editor.RelinkFromPins();
    m_editor.PushUndoSnapshot();
    if (!m_editor.AutoAlign())
        OnQuit();
    // Read while monitoring (Monitor's offer to read first): the read blocks and links show the relay's live
    // values from the start, as the ones they replaced did.
    if (m_session.m_bMonitoring) {
        m_program.SetLiveLook(0, 1);
        if (CMainFrame* pFrame = GetMainFrame(); pFrame && pFrame->GetSafeHwnd()) {
            pFrame->Invalidate(TRUE);
            pFrame->RecalcLayout();
        }
    }
    // The laid-out diagram is the history's last entry: Undo goes back to the diagram as read, then to the
    // empty sheet. The bars show Undo and Redo of this history at once (the Read ends in a timer tick, after
    // which no idle time refreshes them).
    m_editor.PushUndoSnapshot();
    UndoHistoryReset();
    m_panel.ProgramRead();
    m_panel.BuildGlyphMap();
    SetDocModified();
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

// The password prompt of Write and Read: without the "no password" box, since only a password the relay
// accepts lets the transfer go on.
BOOL CLorvoPCView::PromptRelayPassword(int& nPassword, BOOL* pbCancelled) {
    CPasswordPromptDlg dlg(&m_session);
    dlg.m_bForced = 1;
    const INT_PTR nResult = dlg.DoModal();
    if (pbCancelled)
        *pbCancelled = nResult == IDCANCEL ? TRUE : FALSE;
    if (nResult != IDOK || !dlg.m_bForcedOk)
        return FALSE;
    nPassword = dlg.m_nPassword;
    return TRUE;
}

// Only the view of the active child window takes the relay's model from the link poll.
BOOL CLorvoPCView::IsActiveLinkView() {
    return GetActiveFbdView() == this ? TRUE : FALSE;
}

// The document takes the linked relay's model: a copy of that entry of its model list becomes the model
// record and the operand pool is rebuilt from the previous one (the used flags and names carried over); the
// model's name shows in status pane 4. The same model again changes nothing. The model follows the relay the
// project is linked to: no edit of the user's, so the project is not marked modified (a save of the user's
// changes keeps the relay's model).
void CLorvoPCView::TakeLinkedModel(int nModelIndex) {
    CLorvoPCDoc* pDoc = GetDocument();
    if (pDoc == nullptr || nModelIndex < 0 || nModelIndex >= (int)pDoc->m_pModels.size())
        return;
    if (nModelIndex != pDoc->m_nModelIndex) {
        std::unique_ptr<CModelTypeRec> pOld = pDoc->ReplaceModelRecord(pDoc->m_pModels[(size_t)nModelIndex].Clone());
        pDoc->m_pModel->m_nIndex = nModelIndex;
        pDoc->RebuildOperandPool(pOld.get());
        pDoc->m_nModelIndex = nModelIndex;
        pDoc->m_nModelCode = ModelCode((unsigned)nModelIndex);
    }
    if (pDoc->m_pModel)
        SetFrameStatusPane(4, pDoc->m_pModel->m_strName);
}

void CLorvoPCView::AdoptLinkedModel(int nModelIndex) {
    TakeLinkedModel(nModelIndex);
    m_panel.LayoutPanel();
    m_editor.ResetUndoHistory();
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

// The capacity file follows the linked relay's firmware as the model does: the project is not marked.
void CLorvoPCView::SetDocUseTyp2(BOOL bUseTyp2) {
    if (CLorvoPCDoc* pDoc = GetDocument())
        pDoc->m_bUseTyp2 = bUseTyp2 ? 1 : 0;
}

// While linked the clock switches read the relay's clock as last read from it or set from the PC.
const CSimEngine::ClockReading* CLorvoPCView::LinkedRelayClock() {
    if (!m_session.m_bLinked)
        return nullptr;
    const RelayClockRecord& r = g_relayClock;
    m_linkedRelayClock.weekday = r.nWeekday;
    m_linkedRelayClock.hour = r.nHour;
    m_linkedRelayClock.minute = r.nMinute;
    m_linkedRelayClock.second = r.nSecond;
    m_linkedRelayClock.year2 = r.nYear;
    m_linkedRelayClock.month = r.nMonth;
    m_linkedRelayClock.day = r.nDay;
    return &m_linkedRelayClock;
}

} // namespace fbd
