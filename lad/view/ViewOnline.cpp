// The view's online commands: Link (the link settings dialog and the link test), Read and Write. The
// exchanges around a transfer are the window-free online commands' (lad/link/transfer/OnlineCommands.h); the
// view answers their questions, arms the transfer timers and runs the pass on the timer's tick. A Read fills a
// scratch program that the project takes over only when the whole read went through. Every end of a command
// that stopped the link poll or set the writing flag restores both while the link is open.
#include "lad/view/FrameHost.h"
#include "lad/view/LadGlobals.h"
#include "lad/view/ZephLADDERView.h"

#include "lad/link/image/LadCompare.h"
#include "lad/link/image/LadImageOld.h"
#include "lad/link/transfer/LadTransfer.h"
#include "lad/link/transfer/ReadResult.h"
#include "lad/sim/LadScan.h"
#include "lad/sim/ProgramCheck.h"

#include "common/app/PostedText.h"
#include "common/dialogs/MessageDlg.h"
#include "common/dialogs/PasswordDlgs.h"
#include "common/dialogs/QuestionDlg.h"
#include "common/dialogs/StationScanDlg.h"
#include "common/link/LinkOwner.h"
#include "common/link/SerialLink.h"
#include "common/link/dialogs/LinkComPortDlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lad {

int g_bLinkRetestPending = 0;

namespace {

inline constexpr UINT kStrStopSimulation = 61631;
inline constexpr UINT kStrWriteDone = 61708;
inline constexpr UINT kStrRunAfterWrite = 61707;
inline constexpr UINT kStrPaneRun = 61617;
inline constexpr UINT kStrPaneStop = 61618;
inline constexpr UINT kStrLinkLost = 61586;

// The progress caption of the analog inputs' read.
constexpr UINT kStrReadAnalogInputs = 61612;

CString Loaded(UINT nId) {
    CString s;
    s.LoadString(nId);
    return s;
}

// The progress of a pass shown in the view's progress window.
class ViewProgress : public ITransferProgress {
public:
    explicit ViewProgress(CZephLADDERView& view) : m_view(view) {}
    void ShowProgress(const CString& strCaption, int nPos, int nRange) override {
        m_view.ShowTransferProgress(strCaption, nPos, nRange);
    }

private:
    CZephLADDERView& m_view;
};

} // namespace

// ---- the online host

void CZephLADDERView::ShowMessageId(UINT nStringId) {
    ShowProgramMessage(Loaded(nStringId));
}

// The framework's box: the program's title, and the exclamation mark it gives an OK box.
void CZephLADDERView::ShowSystemMessage(const CString& strText) {
    if (GetSafeHwnd())
        AfxMessageBox(strText, MB_OK);
}

void CZephLADDERView::ShowViewMessage(const CString& strText, BOOL bInformationIcon) {
    if (GetSafeHwnd())
        MessageBox(strText, Loaded(transfer::kStrBoxCaption), MB_OK | (bInformationIcon ? MB_ICONINFORMATION : 0));
}

BOOL CZephLADDERView::AskQuestion(UINT nStringId) {
    return AskRelayQuestion(Loaded(nStringId));
}

BOOL CZephLADDERView::AskRelayQuestion(const CString& strText) {
    return AskProgramQuestion(strText);
}

void CZephLADDERView::ShowRelayMessage(const CString& strText) {
    ShowProgramMessage(strText);
}

BOOL CZephLADDERView::PromptPassword(BOOL& bAccepted, int& nTyped) {
    CPasswordPromptDlg dlg(&m_session, this);
    dlg.m_bForced = 1;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    bAccepted = dlg.m_bForcedOk ? TRUE : FALSE;
    nTyped = dlg.m_nPassword;
    return TRUE;
}

BOOL CZephLADDERView::SearchRelayStation(int nFrom, int nTo, BOOL bQuiet, int& nFound) {
    CStationScanDlg dlg(this, EditorBuild::Lad, &m_session);
    dlg.m_nFirst = nFrom;
    dlg.m_nLast = nTo;
    dlg.m_bQuiet = bQuiet ? 1 : 0;
    dlg.DoModal();
    if (!dlg.m_bFound)
        return FALSE;
    nFound = dlg.m_nFoundId;
    return TRUE;
}

bool CZephLADDERView::CheckProgramForWrite() {
    return m_simulator.CheckProgram() != FALSE;
}

void CZephLADDERView::ProjectChanged() {
    if (CDocument* pDocument = GetDocument())
        pDocument->SetModifiedFlag(TRUE);
}

bool CZephLADDERView::LinkUp() {
    return m_session.m_bCommPoll != 0;
}

int CZephLADDERView::IdentifyRelayModel(int nModelCode, BOOL bInstall) {
    return IdentifyModel(nModelCode, bInstall ? FALSE : TRUE);
}

// The Write stops a running relay with the Stop command: a simulation under way ends with it, and pane 2 says
// "Stop" as after Online > Stop.
void CZephLADDERView::StopRelay() {
    OnStop();
}

void CZephLADDERView::SetLinkPoll(BOOL bOn) {
    if (bOn)
        m_session.StartLinkPoll();
    else
        m_session.KillLinkPoll();
}

void CZephLADDERView::WriteConfirmed() {
    if (m_panel.m_bRunScreen)
        KillPanelTimer(kTimerPanelBlink);
}

void CZephLADDERView::KeepSearchRange(int nFrom, int nTo) {
    m_session.m_nIdSearchFrom = nFrom;
    m_session.m_nIdSearchTo = nTo;
}

void CZephLADDERView::SetRelayTimer(UINT nId, UINT nMilliseconds) {
    if (GetSafeHwnd())
        SetTimer(nId, nMilliseconds, nullptr);
}

void CZephLADDERView::KillRelayTimer(UINT nId) {
    if (GetSafeHwnd())
        KillTimer(nId);
}

int CZephLADDERView::RelayDocStationId() {
    const CLadDocModel* pDoc = DocModel();
    return pDoc ? pDoc->m_nStationId : m_session.m_nStationId;
}

void CZephLADDERView::SetRelayDocStationId(int nStation) {
    if (CLadDocModel* pDoc = DocModel())
        pDoc->m_nStationId = nStation;
    m_session.m_nStationId = nStation;
}

void CZephLADDERView::RelayStationAdopted() {
    BYTE before[sizeof m_program.m_tblL];
    std::memcpy(before, m_program.m_tblL, sizeof before);
    UpdateLinkBlockStations(m_program, PanelModelCode(), RelayDocStationId());
    if (std::memcmp(before, m_program.m_tblL, sizeof before) == 0)
        return;
    // The project's links changed: saving keeps them.
    if (CDocument* pDocument = GetDocument())
        pDocument->SetModifiedFlag(TRUE);
    RepaintView();
}

// The progress window of a pass, made hidden on first use; null without the view's window or the template.
CTransferProgressDlg* CZephLADDERView::RelayProgressWindow() {
    if (!GetSafeHwnd())
        return nullptr;
    if (!m_pProgressDlg) {
        m_pProgressDlg = std::make_unique<CTransferProgressDlg>();
        m_pProgressDlg->CreateHidden();
    }
    return m_pProgressDlg->GetSafeHwnd() ? m_pProgressDlg.get() : nullptr;
}

// Placed and shown by the window's own rule when it is hidden.
bool CZephLADDERView::PlaceRelayProgress() {
    CTransferProgressDlg* pWnd = RelayProgressWindow();
    if (pWnd == nullptr)
        return false;
    pWnd->PlaceIfHidden(*this);
    return true;
}

// A pass's start: the window, when it is up already, takes the focus; else it is placed and shown.
void CZephLADDERView::BringUpRelayProgress() {
    if (CTransferProgressDlg* pWnd = RelayProgressWindow())
        pWnd->BringUp(*this);
}

// A step's caption (an empty one keeps the caption shown), the bar's range and its position.
void CZephLADDERView::ShowTransferProgress(const CString& strCaption, int nPos, int nRange) {
    if (!PlaceRelayProgress())
        return;
    CString caption = strCaption;
    if (caption.IsEmpty())
        m_pProgressDlg->GetDlgItemText(CTransferProgressDlg::kCaption, caption);
    m_pProgressDlg->SetProgress(caption, nPos, nRange ? nRange : 100);
    m_pProgressDlg->UpdateWindow();
}

// Status pane 1 shows no firmware, as Close Link leaves it, and pane 2 the simulation's run state or "Stop".
void CZephLADDERView::RelayLinkGivenUp() {
    SetStatusPane(1, kLadLinkClosedFirmwareText);
    if (!m_simulator.m_bSimulation)
        SetStatusPane(2, Loaded(kStrPaneStop));
}

void CZephLADDERView::HideRelayProgress() {
    if (m_pProgressDlg && m_pProgressDlg->GetSafeHwnd())
        m_pProgressDlg->ShowWindow(SW_HIDE);
}

// The panel's analog read: the bar at input j of nCount under the caption the Read gives the same inputs.
void CZephLADDERView::PanelProgress(int j, int nCount) {
    ShowTransferProgress(Loaded(kStrReadAnalogInputs), j, nCount);
}

// ---- Link

void CZephLADDERView::OnCommSettings() {
    if (m_simulator.m_bSimulation) {
        if (AfxMessageBox(Loaded(kStrStopSimulation), MB_YESNO) != IDYES)
            return;
        m_simulator.OnSimulation();
    }
    // A cell being keyed on the run screen ends as Back ends it: the link's pages do not take it over.
    if (m_panel.m_bRunScreen)
        m_panel.LeavePanelEdit();
    if (g_bLinkRetestPending) {
        LinkRetest();
        return;
    }
    const BYTE bWasLinked = m_session.m_bCommPoll;
    CLinkComPortDlg dlg(this, &m_session);
    dlg.DoModal();
    if (bWasLinked && !m_session.m_bCommPoll) {
        // The dialog closed the link: no poll without it.
        m_session.KillLinkPoll();
        SetStatusPane(3, Loaded(m_session.LinkStateText()));
    }
    if (!dlg.m_bPortOpened || m_session.m_bCommPoll)
        return;
    g_link.ClaimFor(&m_session);
    g_pCurrentView = this;
    BeginWaitCursor();
    transfer::LinkChoice choice;
    choice.bSearchStation = dlg.m_nSearchStation ? TRUE : FALSE;
    choice.nSearchFrom = dlg.m_nSearchFrom;
    choice.nSearchTo = dlg.m_nSearchTo;
    int station = RelayDocStationId();
    CRelayProtocol relay(RelayProgram::Lad, &m_session);
    transfer::COnlineCommands commands(relay, *this, m_session.m_online);
    const transfer::OnlineEnd end = commands.LinkTest(choice, station);
    EndWaitCursor();
    if (end == transfer::OnlineEnd::OtherModel) {
        // The project takes the relay's model, then the link is tested again without the dialog.
        SetRelayDocStationId(station);
        g_bLinkRetestPending = 1;
        SetDocModel(m_editor.m_nModelIndex, g_nStationId);
        OnCommSettings();
        return;
    }
    if (!g_link.IsOpen())
        return;
    SetRelayDocStationId(station);
    m_session.SetNetLink(dlg.m_nLinkType == 1);
    TakeLinkedRelay();
    EndLinkTest(end);
    // The run screen shows the linked relay's display page, unless it shows the program page or HMI pages.
    CLadPanel& panel = m_panel;
    if (panel.m_bRunScreen && panel.m_nPanelMenu != 1 && !panel.m_bHmiShown && panel.m_nHmiCount == 0) {
        panel.ShowDisplayLevel();
        RepaintView();
    }
}

void CZephLADDERView::EndLinkTest(transfer::OnlineEnd end) {
    if (end == transfer::OnlineEnd::Monitor) {
        // The relay runs: Monitor on, with its offer to read the relay's program first.
        OnMonitor();
        return;
    }
    // Linked, also when an exchange after the link was made failed (the firmware's third digit, the re-test's
    // settings read) and left the link open: the status poll runs.
    m_session.StartLinkPoll();
}

void CZephLADDERView::TakeLinkedRelay() {
    RelayStationAdopted();
    m_session.m_bCommPoll = 1;
    m_session.m_fFirmwareVersion = m_session.m_online.fFirmwareVersion;
    m_session.m_strRelayBrand = m_session.m_online.strModuleBrand;
    // A relay of firmware 3.0 or below is a basic model, a newer one a full model. The project takes the relay's
    // kind with its grid, as it takes the relay's model (unmarked: no edit of the user's), and only where nothing
    // is lost: a full project that does not fit the basic model whole (a line beyond 200, an element the basic
    // model lacks) stays full, so a relay's firmware never shrinks a project.
    const int bRelayBasic = m_session.m_online.bBasicModel ? 1 : 0;
    if (bRelayBasic != (m_program.m_bBasicModel ? 1 : 0) && (!bRelayBasic || FitsBasicModel()))
        SetBasicModel(bRelayBasic);
    SetStatusPane(1, m_session.m_online.strFirmwareVersion);
    CString station;
    station.Format("%.2d", g_nStationId.load());
    SetStatusPane(5, station);
    SetStatusPane(3, Loaded(m_session.LinkStateText()));
    if (ILadFrame* pFrame = GetLadFrame())
        pFrame->RecalcFrameLayout();
    RepaintView();
}

void CZephLADDERView::LinkRetest() {
    CRelayProtocol relay(RelayProgram::Lad, &m_session);
    transfer::COnlineCommands commands(relay, *this, m_session.m_online);
    const transfer::OnlineEnd end = commands.Retest(RelayDocStationId());
    // A failed re-test drops the mark too: the next Link opens the dialog again.
    g_bLinkRetestPending = 0;
    if (!g_link.IsOpen())
        return;
    if (const CLadDocModel* pDoc = DocModel())
        SetStatusPane(4, pDoc->ModelName(pDoc->m_nModelIndexDoc));
    TakeLinkedRelay();
    EndLinkTest(end);
}

void CZephLADDERView::OnUpdateCommSettings(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_session.m_bMonitor);
}

// ---- Read and Write

void CZephLADDERView::OnUpdateTransfer(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_session.m_bCommPoll && !m_session.m_bMonitor && !m_session.m_bReading && !m_session.m_bWriting);
}

void CZephLADDERView::RestoreLinkPoll() {
    m_session.m_bWriting = 0;
    if (m_session.m_bCommPoll && g_link.IsOpen())
        m_session.StartLinkPoll();
}

void CZephLADDERView::OnReadFromRelay() {
    if (m_simulator.m_bSimulation)
        m_simulator.OnSimulation();
    CRelayProtocol relay(RelayProgram::Lad, &m_session);
    transfer::COnlineCommands commands(relay, *this, m_session.m_online);
    BYTE sr[CRelayProtocol::kReplyRoom] = {};
    CDocument* pDocument = GetDocument();
    const bool modifiedBefore = pDocument && pDocument->IsModified();
    const transfer::OnlineEnd end = commands.PrepareRead(m_program, RelayDocStationId(), sr);
    if (end == transfer::OnlineEnd::Monitor) {
        // The relay runs its program: Monitor, which checks the program and offers to read the relay's first
        // (its save question about the changes made before this command, not the password typed for it).
        MonitorOn(modifiedBefore);
        return;
    }
    if (end != transfer::OnlineEnd::Armed) {
        RestoreLinkPoll();
        return;
    }
    m_session.m_fFirmwareVersion = m_session.m_online.fFirmwareVersion;
    m_session.KillLinkPoll();
    CDocument* pDoc = GetDocument();
    if (!SavedBeforeRead(pDoc && pDoc->IsModified())) {
        RestoreLinkPoll();
        return;
    }
    // The relay's model, its display settings and the file name the next save asks for wait for the whole
    // program (TakeReadRelay): a Read that breaks off leaves the project as it was.
    if (!commands.ReadPanelSettings(m_session.m_online.read.panel, sr)) {
        RestoreLinkPoll();
        return;
    }
    m_session.m_online.read.bPending = true;
    m_session.StartLinkPoll();
    m_session.m_bReading = 1;
    SetRelayTimer(kTimerRead, 200);
}

// The offer to save a modified project before a Read replaces it (Yes and No). No reads on. Yes is Save As;
// when that wrote nothing (its dialog cancelled, the program check or the write refused it) the Read is called
// off, so the changes the user chose to keep are never read over. False: the Read does not go on.
bool CZephLADDERView::SavedBeforeRead(bool bModified) {
    if (!bModified || !AskQuestion(transfer::kStrSaveFirst))
        return true;
    CLadDocModel* pModel = DocModel();
    return pModel && pModel->SaveAs();
}

void CZephLADDERView::TakeReadRelay() {
    transfer::PendingRead& read = m_session.m_online.read;
    read.panel.ApplyTo(m_program);
    if (read.nPassword >= 0)
        m_program.m_nPassword = read.nPassword;
    IdentifyModel(m_session.m_online.nModelCode, TRUE);
    SetDocModel(m_editor.m_nModelIndex, RelayDocStationId());
    // A program read from the relay is saved under a name the user gives.
    if (read.bPending)
        if (CLadDocModel* pModel = DocModel())
            pModel->m_bNeedsFileName = 1;
    read = transfer::PendingRead{};
}

image::ImageTarget CZephLADDERView::RelayImageTarget() const {
    image::ImageTarget target;
    char version[16];
    std::snprintf(version, sizeof version, "%.2f", double(m_session.m_online.fFirmwareVersion));
    target.strFirmware = version;
    target.nModelCode = m_session.m_online.nModelCode < 0 ? DocModelCode() : m_session.m_online.nModelCode;
    return target;
}

void CZephLADDERView::ReadPass() {
    KillRelayTimer(kTimerRead);
    if (!m_session.m_bReading)
        return;
    CRelayProtocol relay(RelayProgram::Lad, &m_session);
    ViewProgress progress(*this);
    transfer::CLadTransfer pass(relay, &progress);
    BringUpRelayProgress();
    const image::ImageTarget target = RelayImageTarget();
    CLadProgram scratch;
    scratch.m_bBasicModel = m_program.m_bBasicModel;
    transfer::ReadExtras extras;
    const int told = m_session.m_nFailuresTold;
    const bool ok = pass.Read(scratch, target, transfer::UsageOfProgram, extras);
    m_session.m_bReading = 0;
    // A Read broken off does not hide the progress window itself (an error reply's exchange has hidden it):
    // the view's repaint after every pass does, once no transfer runs (OnDraw).
    RepaintView();
    if (ok)
        HideRelayProgress();
    if (!ok) {
        // The project stays as it was; the exchange has said why.
        m_session.m_online.read = transfer::PendingRead{};
        TellSilentFailure(told);
        return;
    }
    transfer::ReadCoverage coverage;
    coverage.entries = pass.EntriesRead();
    coverage.nGlyphs = pass.GlyphsRead();
    coverage.bNewerImage = !image::TakesOlderImage(target.strFirmware);
    TakeRelayProgram(scratch, coverage, extras);
}

void CZephLADDERView::TakeRelayProgram(const CLadProgram& read, const transfer::ReadCoverage& coverage,
                                       const transfer::ReadExtras& extras) {
    // The whole program came in: the project takes what the relay sent and keeps the rest (its comment rows,
    // operand comments, title block, stimuli and settings of its own).
    transfer::TakeReadProgram(m_program, read, coverage, extras);
    m_session.m_online.nRelayExpCount = extras.nRelayExpCount;
    TakeReadRelay();
    // The editor stays as the user left it (cursor, tool, marked lines, clipboard, display options); a cursor
    // on a row the program read no longer has goes to the last row.
    m_editor.KeepCursorOnRows();
    if (m_session.m_bNotesStale) {
        // The comments may belong to another program than the relay's: the operand comments go, and the
        // comment rows with them.
        m_program.m_notes.RemoveAll();
        m_editor.OnTrimLines();
    }
    // The program as read is the bottom of the undo ring, as a program opened from a file is: the Read takes no
    // step, so the ring's newest step would still be the project before it, and Undo and Redo would put back
    // the old project over the program read and lose it.
    m_editor.RestartUndoRing();
    m_editor.RefreshUsageStrings();
    if (CDocument* pDoc = GetDocument())
        pDoc->SetModifiedFlag(TRUE);
    if (GetSafeHwnd())
        OnInitialUpdate();
    // The relay's display settings came with the program: its characters; the program page shows the
    // program read.
    m_panel.BuildGlyphMap();
    if (m_panel.m_bRunScreen && m_panel.m_nPanelLevel == 2 && m_panel.m_nPanelMenu == 1) {
        m_panel.m_nPanelEditMode = 0;
        m_panel.BuildLcdProgramPage(0);
    }
    m_panel.LayoutPanel(1, 0, 0);
    RepaintView();
}

void CZephLADDERView::OnCompareWithRelay() {
    if (!m_session.m_bCommPoll)
        return;
    CRelayProtocol relay(RelayProgram::Lad, &m_session);
    transfer::COnlineCommands commands(relay, *this, m_session.m_online);
    if (commands.PrepareCompare(m_program, RelayDocStationId()) != transfer::OnlineEnd::Armed)
        return;
    m_session.m_fFirmwareVersion = m_session.m_online.fFirmwareVersion;
    ViewProgress progress(*this);
    transfer::CLadTransfer pass(relay, &progress);
    // The model's tables (PWM, data link, MU) are read, and kept in the copy, by the project's model: the
    // compare puts the relay's program beside the project as the project's model has it.
    image::ImageTarget target = RelayImageTarget();
    target.nModelCode = DocModelCode();
    CLadProgram copy = image::MakeCompareCopy(m_program, DocModelCode());
    std::array<int, 20> regs{};
    const int told = m_session.m_nFailuresTold;
    BringUpRelayProgress();
    const bool ok = pass.ReadForCompare(copy, target, regs);
    HideRelayProgress();
    if (!ok) {
        TellSilentFailure(told);
        return;
    }
    ShowCompareResult(image::CompareWithRelay(m_program, copy, image::TakesOlderImage(target.strFirmware)));
}

// A pass that broke off where its exchange told nothing (it found the relay again by a station search, took
// another number for the project, or the user declined the relay's number): the user still hears that it
// failed. A link lost while monitoring (Monitor's read first) is told by the monitor's end, once.
void CZephLADDERView::TellSilentFailure(int nToldBefore) {
    if (m_session.m_nFailuresTold == nToldBefore && !m_session.m_bLinkLostMessage)
        ShowRelayMessage(CRelayProtocol(RelayProgram::Lad).CommunicationErrorText());
}

// A relay of firmware 2.0 and below cannot be compared.
void CZephLADDERView::OnUpdateRelayCompare(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_session.m_bCommPoll && m_session.m_fFirmwareVersion > 2.0f + 1e-4f && !m_session.m_bMonitor &&
                   !m_session.m_bReading && !m_session.m_bWriting);
}

// ---- Monitor, Run, Stop, End online

namespace {

inline constexpr UINT kTimerRunFrame = 13;
inline constexpr UINT kTimerOlderValues = 100;
inline constexpr UINT kTimerOlderParams = 101;
// The cursor glyph the main menu starts with.
inline constexpr int kMenuCursorGlyph = 309;

} // namespace

void CZephLADDERView::OnMonitor() {
    if (m_simulator.m_bSimulation)
        m_simulator.OnSimulation();
    CRelayProtocol relay(RelayProgram::Lad, &m_session);
    transfer::COnlineCommands commands(relay, *this, m_session.m_online);
    if (m_session.m_bMonitor) {
        // Off: the running worker is joined and its result dropped, the run state cleared, a lost link told
        // once, then the relay stops (unless the link was lost: nothing would answer).
        m_session.OnMonitor();
        m_bRunPending = 0;
        MonitorEnded(false);
        TellLinkLost();
        if (!m_session.m_bLinkLost && m_session.m_bCommPoll && g_link.IsOpen())
            commands.SendStop();
        RepaintView();
        return;
    }
    CDocument* pDoc = GetDocument();
    MonitorOn(pDoc && pDoc->IsModified());
}

void CZephLADDERView::MonitorOn(bool bModifiedBefore) {
    if (!m_session.m_bCommPoll || !m_simulator.CheckProgram())
        return;
    CRelayProtocol relay(RelayProgram::Lad, &m_session);
    transfer::COnlineCommands commands(relay, *this, m_session.m_online);
    bool readFirst = false;
    // The save question before the Read is about the user's own changes (and a password typed at the relay's
    // prompt); the relay's display settings come into the project after it.
    if (commands.PrepareMonitor(m_program, RelayDocStationId(), readFirst) != transfer::OnlineEnd::Armed)
        return;
    if (readFirst) {
        const bool saved = SavedBeforeRead(bModifiedBefore);
        // The link poll runs under the question: a relay it lost meanwhile (and told of) ends the command.
        if (!m_session.m_bCommPoll)
            return;
        // The user kept the changes and the save did not happen: no monitor, nothing read over them.
        if (!saved) {
            m_session.m_online.monitorPanel = transfer::PanelSettings{};
            m_session.StartLinkPoll();
            return;
        }
        // The relay's display settings are the project's from here, after the copy the user keeps was saved.
        commands.TakeMonitorSettings(m_program);
        // The relay's model comes with its whole program (TakeReadRelay).
        m_session.m_bReading = 1;
        SetRelayTimer(kTimerRead, 200);
        // The run frame follows the Read.
        m_bRunPending = 1;
        SetRelayTimer(kTimerRunFrame, 400);
    }
    // The characters of the relay's firmware and display settings (an older relay has the older set).
    m_session.m_fFirmwareVersion = m_session.m_online.fFirmwareVersion;
    m_panel.BuildGlyphMap();
    m_session.StartMonitor();
    MonitorStarted();
}

// The run screen's main menu from its first line (its window too, so the cursor on line 0 is in sight), the
// cursor blinking again. The display page the display level shows stays the user's.
void CZephLADDERView::RestartPanelMenu() {
    m_panel.BuildLcdMainMenu();
    m_panel.m_nLcdTopRow = 0;
    m_panel.m_nPanelMenu = 0;
    m_panel.m_nLcdCursor = 0;
    m_panel.m_nLcdCursorGlyph = kMenuCursorGlyph;
    KillPanelTimer(kTimerPanelBlink);
    SetPanelTimer(kTimerPanelBlink, 700);
}

void CZephLADDERView::MonitorStarted() {
    CLadPanel& panel = m_panel;
    panel.ProgramRunSwitched(true);
    if (panel.m_nPanelLevel == 2 && panel.m_nPanelMenu == 0) {
        panel.BuildLcdMainMenu();
        panel.m_nLcdTopRow = 0;
        panel.m_nLcdCursor = 0;
        panel.m_nLcdCursorGlyph = kMenuCursorGlyph;
    }
    panel.m_bHmiShown = panel.m_bHmiEditing = panel.m_bHmiValueEdit = 0;
    panel.m_nPanelEditMode = 0;
    // The cells start from the program's own: every power pair on, each '-' passing.
    m_simulator.m_state.RearmCells(m_program);
    // The relay's registers the monitor reads are the run's: Save and Write carry the project's as they were.
    m_simulator.m_state.HoldOwnRegisters(m_program);
    // The tool windows of a monitor: the input status tool when it was open (on the run screen too: it
    // forces the relay's inputs), the switch panel on a model with the data link, the analog input panel
    // when it was open.
    if (m_bToolWndShown[4] && !ToolShown(m_inputStatusDlg))
        OnInputStatusTool();
    if ((DocModelCode() & 0x20) && !ToolShown(m_switchPanelDlg))
        OnSwitchPanel();
    if (m_bToolWndShown[2] && !ToolShown(m_analogInDlg))
        OnAnalogInputPanel();
    if (panel.m_bRunScreen) {
        RestartPanelMenu();
    }
    panel.LayoutPanel(1, 0, 0);
    // Timer 15 starts the link poll's monitor ticks and the older relays' readers a second from now.
    KillRelayTimer(kTimerLinkPoll);
    SetRelayTimer(kTimerMonitorStart, 1000);
    SetStatusPane(2, Loaded(kStrPaneRun));
    if (ILadFrame* pFrame = GetLadFrame())
        pFrame->RecalcFrameLayout();
    RepaintView();
}

void CZephLADDERView::MonitorEnded(bool bEndOnline) {
    CLadPanel& panel = m_panel;
    panel.m_nPanelEditMode = 0;
    panel.ProgramRunSwitched(false);
    KillRelayTimer(kTimerOlderValues);
    KillRelayTimer(kTimerOlderParams);
    KillRelayTimer(kTimerMonitorStart);
    KillRelayTimer(kTimerRunFrame);
    // The link poll goes on as the status poll of a linked relay.
    if (m_session.m_bCommPoll && g_link.IsOpen())
        m_session.StartLinkPoll();
    SetStatusPane(2, Loaded(kStrPaneStop));
    // The tool windows keep their places for the next start and go.
    PutAwayToolWindows();
    // The run-time reset: nothing of the relay stays on the ladder.
    m_simulator.m_state.Reset(m_program, bEndOnline);
    m_live = LadLiveState();
    panel.m_nHmiCount = 0;
    panel.m_bHmiShown = panel.m_bHmiEditing = panel.m_bHmiValueEdit = 0;
    if (panel.m_nPanelLevel == 1 && !panel.m_bPasswordPrompt)
        panel.BuildLcdScreen();
    if (panel.m_bRunScreen) {
        if (panel.m_nPanelLevel == 2 && panel.m_nPanelMenu == 1)
            panel.UpdateLcdContactGlyphs();
        // Monitor off opens the main menu. End online leaves the page shown: the display page, and the
        // program page and page 2, which are the same pages in the menu's RUN and STOP forms; any other page's
        // number names another page in the STOP form, so that page gives way to the main menu.
        const bool bKeepPage = panel.m_nPanelLevel != 2 || panel.m_nPanelMenu == 1 || panel.m_nPanelMenu == 2;
        if (!bEndOnline || !bKeepPage)
            RestartPanelMenu();
    }
    panel.LayoutPanel(1, 0, 0);
}

void CZephLADDERView::TellLinkLost() {
    if (!m_session.m_bLinkLostMessage)
        return;
    m_session.m_bLinkLostMessage = 0;
    m_session.m_bLossTold = 1;
    ShowMessageId(kStrLinkLost);
}

void CZephLADDERView::PlanMonitorPoll(transfer::MonitorPollPlan& plan) {
    plan.nModelCode = DocModelCode();
    plan.fFirmwareVersion = m_session.m_fFirmwareVersion;
    const CString& text = m_session.m_online.strFirmwareVersion;
    plan.fFirmwareText = text.IsEmpty() ? m_session.m_fFirmwareVersion : (float)std::atof(text.GetString());
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd())
        GetClientRect(&client);
    transfer::VisibleMonitorLines(m_program, GetScrollPosition().y, client.Height(), plan);
}

void CZephLADDERView::TakeMonitorPoll(const CLadRunState& polled, const std::vector<transfer::ForcedInput>& forced) {
    const ShownState before = TakeShownState();
    transfer::TakePolledState(m_simulator.m_state, polled, forced);
    // The data links of the powered lines exchange their states with the link table.
    CLadScan scan(m_program, m_simulator.m_state);
    scan.m_nStationId = RelayDocStationId();
    scan.ExchangeLinkStates();
    if (scan.m_bLinkExchanged && m_switchPanelDlg.GetSafeHwnd())
        m_switchPanelDlg.UpdateButtons();
    TakeScanStates();
    if (m_inputStatusDlg.GetSafeHwnd())
        m_inputStatusDlg.RefreshButtons();
    if (m_panel.m_bRunScreen && m_panel.m_nPanelLevel == 2 && m_panel.m_nPanelMenu == 1)
        m_panel.UpdateLcdContactGlyphs();
    InvalidateShownChanges(before);
}

void CZephLADDERView::OnMonitorTimer(UINT nId) {
    if (nId == kTimerMonitorStart) {
        KillRelayTimer(kTimerMonitorStart);
        SetRelayTimer(kTimerLinkPoll, 100);
        SetRelayTimer(kTimerOlderValues, 800);
        SetRelayTimer(kTimerOlderParams, 800);
        return;
    }
    if (nId == kTimerRunFrame) {
        KillRelayTimer(kTimerRunFrame);
        if (!m_session.m_bMonitor || !m_bRunPending)
            return;
        if (m_session.m_bReading) {
            // The Read has not run yet: the run frame waits for it.
            SetRelayTimer(kTimerRunFrame, 400);
            return;
        }
        CRelayProtocol relay(RelayProgram::Lad, &m_session);
        transfer::COnlineCommands commands(relay, *this, m_session.m_online);
        if (commands.SendRun()) {
            m_bRunPending = 0;
            return;
        }
        // The relay did not start: no poll would ever run, so the monitoring ends here (the link failed: no
        // stop frame).
        m_session.OnMonitor();
        m_bRunPending = 0;
        MonitorEnded(false);
        TellLinkLost();
        RepaintView();
        return;
    }
    // 100 and 101: the older relays' block values and parameters on the window thread.
    if (!m_session.m_bMonitor) {
        KillRelayTimer(nId);
        return;
    }
    // Above 2.5 these timers read nothing: a repaint would show the same pixels again.
    if (m_session.m_fFirmwareVersion <= 2.5f)
        ReadOlderBlockValues(nId == kTimerOlderParams);
}

void CZephLADDERView::ReadOlderBlockValues(bool bParams) {
    // Never while a worker polls: the worker's state would overwrite what this reads, and the two would
    // interleave their exchanges for nothing.
    if (m_session.m_worker.IsRunning() || m_session.m_bReading || m_bRunPending)
        return;
    const ShownState before = TakeShownState();
    transfer::MonitorPollPlan plan;
    PlanMonitorPoll(plan);
    CRelayProtocol relay(RelayProgram::Lad, &m_session);
    transfer::CLadMonitor monitor(relay, m_program, m_simulator.m_state, plan);
    if (bParams)
        monitor.RefreshMonitorParams();
    else
        monitor.ReadMonitorBlockValuesOld();
    m_session.NoteBlockReads(monitor.m_blockReads);
    InvalidateShownChanges(before);
}

void CZephLADDERView::OnUpdateMonitor(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_session.m_bCommPoll && !m_session.m_bWriting && !m_session.m_bReading);
    pCmdUI->SetCheck(m_session.m_bMonitor ? 1 : 0);
}

void CZephLADDERView::OnRun() {
    if (!m_session.m_bCommPoll) {
        // Offline, Run is the simulation.
        if (!m_simulator.m_bSimulation)
            m_simulator.OnSimulation();
    } else if (!m_session.m_bMonitor) {
        OnMonitor();
    }
    RepaintView();
}

void CZephLADDERView::OnUpdateRun(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_session.m_bMonitor && !m_session.m_bReading && !m_session.m_bWriting);
    pCmdUI->SetCheck(m_simulator.m_bSimulation || m_session.m_bMonitor ? 1 : 0);
}

void CZephLADDERView::OnStop() {
    if (m_simulator.m_bSimulation)
        m_simulator.OnSimulation();
    else if (m_session.m_bCommPoll && m_session.m_bMonitor)
        OnMonitor();
    if (m_session.m_bCommPoll && g_link.IsOpen()) {
        CRelayProtocol relay(RelayProgram::Lad, &m_session);
        transfer::COnlineCommands commands(relay, *this, m_session.m_online);
        if (!commands.SendStop())
            return;
    }
    SetStatusPane(2, Loaded(kStrPaneStop));
    RepaintView();
}

void CZephLADDERView::OnUpdateStop(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(!m_simulator.m_bSimulation && !m_session.m_bMonitor ? 1 : 0);
}

void CZephLADDERView::OnEndOnline() {
    if (m_simulator.m_bSimulation)
        m_simulator.OnSimulation();
    if (m_session.m_bMonitor) {
        // Nothing is sent: the monitor ends here only. Pane 2 tells the editor's state, as the Online menu
        // ticks it: neither monitoring nor simulating is "Stop", whatever the relay goes on doing.
        m_session.OnMonitor();
        m_bRunPending = 0;
        MonitorEnded(true);
    }
    RepaintView();
}

void CZephLADDERView::OnWriteToRelay() {
    CRelayProtocol relay(RelayProgram::Lad, &m_session);
    transfer::COnlineCommands commands(relay, *this, m_session.m_online);
    const transfer::OnlineEnd end = commands.PrepareWrite(m_program, RelayDocStationId(), m_session.m_bMonitor);
    // The run screen's blink, stopped once the Write was confirmed, starts again at 400 ms with the pass; also
    // when the relay's program was cleared and the last frame failed, where the pass does not run.
    if ((end == transfer::OnlineEnd::Armed || end == transfer::OnlineEnd::BrokeOff) && m_panel.m_bRunScreen)
        SetPanelTimer(kTimerPanelBlink, 400);
    if (end == transfer::OnlineEnd::BrokeOff)
        WriteBrokeOff();
    if (end != transfer::OnlineEnd::Armed) {
        RestoreLinkPoll();
        return;
    }
    m_session.m_fFirmwareVersion = m_session.m_online.fFirmwareVersion;
    m_session.m_bWriting = 1;
    SetRelayTimer(kTimerWrite, 400);
    m_session.StartLinkPoll();
}

// The pass runs on a relay whose program the Write cleared: after the exchange's own message the user hears
// that the relay now holds part of the program. Nothing starts it.
void CZephLADDERView::WriteBrokeOff() {
    posted::ShowPendingTexts();
    ShowSystemMessage(kIncompleteWriteNotice);
}

void CZephLADDERView::WritePass() {
    KillRelayTimer(kTimerWrite);
    if (!m_session.m_bWriting)
        return;
    CRelayProtocol relay(RelayProgram::Lad, &m_session);
    ViewProgress progress(*this);
    transfer::CLadTransfer pass(relay, &progress);
    BringUpRelayProgress();
    image::ImageTarget target = RelayImageTarget();
    target.strFirmware = m_session.m_online.strFirmwareVersion; // the Write's frames carry the relay's own text
    target.used = transfer::UsageOfProgram(m_program);
    // The data registers 202-241 go out as the project keeps them (the analog outputs' modes and raw values,
    // the panel's menu entries mask among them).
    for (size_t k = 0; k < target.sysRegs.size(); ++k)
        target.sysRegs[k] = m_program.StoredRegister(image::kFirstImageRegister + (int)k);
    const bool older = image::TakesOlderImage(target.strFirmware);
    // The closing "PA" gives the relay the project's password, whatever the user typed to open it.
    const bool ok = pass.Write(m_program, target, m_program.m_nPassword, RelayDocStationId());
    // A page record carries blanks for zero bytes of its page (the newer record every zero of bytes 1-63 not
    // after 0xFF, the older one the zeros of its plain rows' first 12 bytes): each page the pass reached holds
    // them in the project too, as the relay has it, whichever firmware took it.
    for (int n = 1; n < kHmiPages; ++n)
        if (pass.EntriesWritten().Used(LadTable::H, n)) {
            if (older)
                image::BlankOldHmiPageZeros(m_program.m_hmiPages[n]);
            else
                image::BlankHmiPageZeros(m_program.m_hmiPages[n]);
        }
    // The relay's version as its three digits tell it: the view's from now on, as the link poll reads it.
    if (pass.FirmwareRead() > 0.0f)
        m_session.m_fFirmwareVersion = m_session.m_online.fFirmwareVersion = pass.FirmwareRead();
    m_session.m_bWriting = 0;
    // A pass broken off does not hide the progress window itself (an error reply's exchange has hidden it):
    // the view's repaint after every pass does, once no transfer runs (OnDraw).
    RepaintView();
    if (ok)
        HideRelayProgress();
    if (!ok) {
        WriteBrokeOff();
        return;
    }
    // The relay holds the project's program: its comments belong to it again (the older image leaves the
    // mark).
    if (!older)
        m_session.m_bNotesStale = 0;
    ShowSystemMessage(Loaded(kStrWriteDone));
    if (m_session.m_online.bRestartAfterWrite) {
        if (AskQuestion(kStrRunAfterWrite))
            OnRun();
    }
}

} // namespace lad
