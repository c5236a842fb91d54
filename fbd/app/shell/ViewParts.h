// The parts of the FBD view besides the sheet editor: the simulator, the relay session (transfer, monitor,
// the link's owner), the panel emulator (the relay's keypad and LCD), the HMI editor and the print job. Each
// works on the program it is given and reaches the window only through its own host interface, which the view
// implements. Where a subsystem is still to come its part is a seat: the state it will own and the least
// behaviour the shell needs today (switching a running mode off).
#pragma once

#include "fbd/program/ProgramData.h"
#include "fbd/dialogs/FbdPrintJob.h"
#include "fbd/view/editor/SheetEditor.h"
#include "fbd/view/panel/PanelEmulator.h"
#include "fbd/view/simulator/SimEngine.h"
#include "fbd/view/simulator/StoredInputKeeper.h"

#include "fbd/app/shell/SessionSettings.h"
#include "fbd/link/MonitorPoll.h"
#include "fbd/link/MonitorWorker.h"

#include "common/link/LinkOwner.h"
#include "common/link/RelayProtocol.h"
#include "fbd/link/image/ImageRecord.h"
#include "fbd/link/transfer/ProgramTransfer.h"

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/ui/Messages.h"

#include <memory>
#include <vector>

class CDC;

namespace fbd {

// ---------------------------------------------------------------------------------------------------------------
// Simulator

// What the simulator needs of the window: its timers and a repaint.
class ISimulatorHost {
public:
    virtual ~ISimulatorHost() = default;
    virtual void SetPartTimer(UINT nId, UINT nElapse) = 0;
    virtual void KillPartTimer(UINT nId) = 0;
    virtual void RepaintView() = 0;
    // The steps of a simulation scan that show it outside the sheet: the relay panel's screen before the
    // scan, the switch panel and the I/O status panel after it. A host without them does nothing.
    virtual void ShowScanPanelScreen() {}
    virtual void RefreshScanToolWindows() {}
    // The relay's clock while a relay is linked (the clock switches of modes 1 to 3 read it), else null: the
    // PC's clock. Read before every scan.
    virtual const CSimEngine::ClockReading* LinkedRelayClock() { return nullptr; }
    // A timed stimulus switched analog channel nChannel (0-3) on or off: the simulated analog panel, when
    // open, goes to that state's value.
    virtual void StimulusSwitchedChannel(int nChannel, int bOn) {}
    // The document's model code as it stands (Select Model stays open while simulating): which inputs a timed
    // stimulus also drives as analog inputs.
    virtual int DocModelCode() { return 0; }
};

// Runs the program it is given: the seat of the simulation engine (fbd/view/simulator), which it drives from
// the view's timers. The sheet editor's rules read its run flag (bound to m_bSimulation).
class CFbdSimulator {
public:
    CFbdSimulator(CFbdProgram& program, ISimulatorHost& host)
        : m_engine(program), m_prog(program), m_host(host) {}

    // The simulation starts: the input values the project stores are kept, live marks, the scan list, the
    // scan and timer clocks (400 ms each).
    void Start();
    // The simulation ends: its timers stop, the blocks lose their run-time values and take back the stored
    // values the run wrote over (what the user edited meanwhile stays), the link poll runs again when
    // bRestartLinkPoll (the relay is linked).
    void Stop(bool bRestartLinkPoll);
    // After Stop, once the simulation's tool windows were put away (they set input values as they go): the
    // input values kept at the start are back in the program.
    void PutBackStoredInputs() { m_inputs.PutBack(m_prog); }
    // A block's property dialog set an input value (Ai, V, HS-I) while the simulation runs: that value is the
    // project's from now on, so Simulator off keeps it (with what the dialog wrote beside it).
    void InputValueEdited(CItemBase& block) { m_inputs.Adopt(m_prog, block); }
    // A block field's value confirmed on the Key Pad while the simulation runs: the project's from now on.
    void StoredValueConfirmed(const CItemBase* p, const void* pField) {
        m_engine.StoredValueConfirmed(p, pField);
    }
    // For the time of a save while the simulation runs (bInPlace, then not): the fields the run wrote hold
    // the project's values, then the run's again. Nothing while no simulation runs.
    void StoredValuesInPlace(bool bInPlace);
    // Pause (33056) while simulating: the scan and timer timers stop; again, they run on.
    void TogglePause();
    // The timers the simulation arms (scan, timers, counters, PWM clocks, timed stimuli).
    static bool OwnsTimer(UINT nId);
    void OnTimer(UINT nId);
    // After a block's parameters were edited while the simulation runs: a counter's count stays within its
    // new preset.
    void ClampBlockRuntimeValues(const CString& strSymbol) { m_engine.ClampBlockRuntimeValues(strSymbol); }

    int m_bSimulation = 0;
    int m_bRefresh = 0; // the simulation is paused
    CSimEngine m_engine;

private:
    // Arms or kills the clocks the last scan asked for (counter window, PWM clocks) and the fired stimuli.
    void SyncClocks();

    CFbdProgram& m_prog;
    ISimulatorHost& m_host;
    // The input values the project stores and the simulation's tool windows set (each Ai block's value with
    // the analog table, each AT block's temperature, each HS-I block's value with the program's two
    // high-speed values, each V block's value drawn from the table): kept from Start to PutBackStoredInputs,
    // for simulated values are not the project's.
    CStoredInputKeeper m_inputs;
    int m_bCounterClockArmed = 0;
    int m_bPwmClockAArmed = 0;
    int m_bPwmClockBArmed = 0;
};

// ---------------------------------------------------------------------------------------------------------------
// Relay session

// What the relay session needs of the window: timers, the progress window, a repaint, the document's station
// number, the message and question dialogs, the station search, the main window and its status panes.
class IRelayHost {
public:
    virtual ~IRelayHost() = default;
    virtual void SetPartTimer(UINT nId, UINT nElapse) = 0;
    virtual void KillPartTimer(UINT nId) = 0;
    virtual void HideProgressWindow() = 0;
    virtual void RepaintView() = 0;
    virtual int DocStationId() = 0;
    virtual void SetDocStation(int nStation) = 0;
    virtual void ShowMessageDialog(const CString& strText) = 0;
    virtual BOOL AskQuestion(const CString& strText) = 0;
    virtual BOOL RunStationSearch(int nFrom, int nTo, BOOL bQuiet, int& nFound) = 0;
    virtual void PostToMainFrame(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void SetFrameStatusPane(int nPane, const CString& strText) = 0;

    // ---- Link, Write and Read (fbd/app/shell/Session*.cpp); the bodies here are what a host without the
    // window has: no progress window, no notices, the document as it is.
    // The transfer's progress window: its caption and its bar. A hidden window is placed below the middle of
    // the view, and shown only with bShow (a Write of an empty diagram keeps it hidden).
    virtual void ShowTransferProgress(const CString& strCaption, int nPos, int nRange, bool bShow) {}
    // A pass's start (Write or Read): a progress window that is up already takes the focus; a hidden one is
    // placed as above and shown only with bShow.
    virtual void BeginTransferProgress(bool bShow) {}
    // A notice in a system message box (OK only).
    virtual void ShowNotice(const CString& strText) {}
    // Yes, No or Cancel (IDYES, IDNO, IDCANCEL).
    virtual int AskYesNoCancel(const CString& strText) { return IDNO; }
    // The brand text of the build (its first letter is the frames' brand letter).
    virtual CString BrandText() { return CString("D"); }
    // The document's model: its index and its model code; the operand pool of a model of the list, unused,
    // or null when the list has no such model.
    virtual int DocModelIndex() { return 0; }
    virtual int DocModelCode() { return 0; }
    virtual std::unique_ptr<COperandPool> ModelPool(int nModelIndex) { return nullptr; }
    // The document has changes; Save As (false when the user cancelled it).
    virtual BOOL IsDocModified() { return FALSE; }
    virtual BOOL SaveDocumentAs() { return TRUE; }
    // A Read of the relay's program is under way (Online > Read, or Monitor's Yes to reading): the document's
    // next Save asks for a file name, as Save As does.
    virtual void MarkDocReadFromRelay() {}
    // Where the blocks of a Read stand before its alignment (sheet units): 10 across and down, or the middle
    // of the client area along a side where the sheet at its zoom is narrower than the view.
    virtual CPoint ReadOrigin() { return CPoint(10, 10); }
    // Whether the diagram can be written (every input and block has its output, high-speed counters and
    // analog comparators have their inputs).
    virtual BOOL IsProgramComplete() { return TRUE; }
    // For the time a Write makes its records while a simulation runs (bInPlace, then not): the fields the run
    // wrote hold the project's values, then the run's again. A host without a run has nothing to put back.
    virtual void StoredValuesInPlace(bool bInPlace) {}
    // The Stop command's first step, for the Write that stops a running relay: a simulation under way ends
    // (the sheet is back to editing). A host without a simulator has none to end.
    virtual void EndSimulation() {}
    // The password prompt before a Read, Write or Monitor: the user types the relay's password and the dialog
    // sends it; TRUE with the password the relay accepted.
    // pbCancelled (optional): set when the prompt was closed with Cancel.
    virtual BOOL PromptRelayPassword(int& nPassword, BOOL* pbCancelled = nullptr) { return FALSE; }
    // The relay runs its program: the monitor starts instead of the link poll or the Read.
    virtual void StartMonitor() {}
    // A Read went through whole: the document takes the relay's model (nModelIndex), the read program and
    // its operand pool, and the sheet draws and aligns its links.
    virtual void AdoptReadProgram(CFbdProgram& read, COperandPool& pool, int nModelIndex) {}
    // ---- Monitor (SessionMonitor.cpp): the panel's glyph map after the relay's display language was read;
    // the read-password prompt when the relay refuses the project's password (TRUE with the accepted
    // password). Without them nothing is rebuilt and the password counts as refused.
    virtual void RebuildPanelGlyphs() {}
    virtual BOOL PromptReadPassword(int& nPassword) { return FALSE; }
    // ---- The link poll: whether this view is the active view of the active child window (only that view
    // takes the relay's model and shows its firmware); the document takes the linked relay's model (an index
    // of the build's model list whose code fits the diagram), showing its name in status pane 4.
    virtual BOOL IsActiveLinkView() { return TRUE; }
    virtual void TakeLinkedModel(int nModelIndex) {}
    // Link to a relay that can run the diagram: the document takes the relay's model as on the link poll, the
    // relay's picture is laid out for it and the undo history starts again from the diagram as it is.
    virtual void AdoptLinkedModel(int nModelIndex) { TakeLinkedModel(nModelIndex); }
    // After a Link: the document's second capacity file is in use for a relay of firmware 2.9 and lower.
    virtual void SetDocUseTyp2(BOOL bUseTyp2) {}
    // ---- The window steps of Monitor and Quit: the two top-level menu entries monitoring greys (File and
    // Options); the live tool windows put away (value dialog, switch panel, I/O status panel, their places
    // kept; bRecord: whether the I/O status panel was shown is kept for the next Monitor) and brought back
    // when monitoring starts; the panel's blink timer in Key Pad mode (0 stops it); the panel's screen and the
    // frame's bars after monitoring (TRUE when the panel shows a block's page, which the link poll then
    // refreshes).
    virtual void EnableMonitorMenus(BOOL bEnable) {}
    virtual void PutAwayLiveWindows(BOOL bRecord) {}
    virtual void ReopenLiveWindows() {}
    virtual void SetPanelBlink(UINT nElapse) {}
    virtual BOOL ShowPanelAfterMonitor() { return FALSE; }
    // A link poll tick while monitoring: the split items take the values of the blocks they stand for, before
    // the links show their sources' values; the data-link blocks copy their ranges into the switch panel's
    // bits (a receive link does nothing while monitoring). A host without a simulator does neither.
    virtual void UpdateMonitorSplitItems() {}
    virtual void UpdateMonitorLinkBlocks() {}
    // A link poll tick while monitoring: the tool windows and the Key Pad's screen show the monitored states.
    virtual void RefreshMonitorWindows() {}
    // Every link poll tick while monitoring: the Key Pad's display level shows the HMI screen the relay's
    // program has active (else the status screen), its fields with the values the last poll read.
    virtual void ShowLinkPollHmiScreen() {}
    // The document's model: whether it has data links (L), shift blocks and PWM outputs, which decide the
    // areas a monitor poll reads. False for a host without a document (the program's blocks decide then).
    virtual bool DocModelAreas(bool& bL, bool& bShift, bool& bPwm) { return false; }
    // The link poll lost the relay while monitoring: the view's own Monitor off (the panel starts over). A
    // host without it leaves the session to end monitoring itself.
    virtual void EndMonitorForLostLink() {}
};

// Write, Read, Monitor, Run/Stop and the other exchanges with the relay, on the program it is given; the
// owner of the link while its view is active (ILinkOwner). The sheet editor's rules read its mode flags
// (monitoring, uploading, downloading, linked).
class CRelaySession : public CRelayProtocol, public ILinkOwner {
public:
    CRelaySession(CFbdProgram& program, IRelayHost& host)
        : CRelayProtocol(RelayProgram::Fbd, this), m_prog(program), m_host(host) {}

    // Monitoring ends: its redraw timers stop, the blocks lose their live values, the run state reads "Stop".
    void StopMonitor();
    // The link poll's mode read failed: the link is closed as the link dialog's Close does (monitoring ended
    // with its worker joined and no "ST", the port closed, the session unlinked, the status bar offline), so a
    // new Link can start at once.
    void CloseFailedLink();
    // The timers the session arms (link poll, upload, download, monitor redraws).
    static bool OwnsTimer(UINT nId);
    void OnTimer(UINT nId) {
        OnTransferTimer(nId);
        OnMonitorTimer(nId);
    }

    // ILinkOwner
    float GetFirmwareVersion() override { return m_fFirmwareVersion; }
    BOOL IsMonitoring() override { return m_bMonitoring; }
    BOOL IsUploading() override { return m_bUploading; }
    BOOL IsDownloading() override { return m_bDownloading; }
    BOOL IsLinked() override { return m_bLinked; }
    void SetLinked(BOOL bLinked) override { m_bLinked = bLinked ? 1 : 0; }
    void StopUpload() override;
    void StopDownload() override;
    void KillLinkPoll() override;
    void StartLinkPoll() override;
    void SetLinkFailed() override { m_bLinkFailed = 1; }
    void HideProgress() override;
    void Repaint() override;
    int GetDocStationId() override;
    void SetDocStationId(int nStation) override;
    void SyncLinkBlockStations() override;
    int GetIdSearchFrom() override { return m_nIdSearchFrom; }
    int GetIdSearchTo() override { return m_nIdSearchTo; }
    void ShowMessage(const CString& strText) override;
    BOOL AskYesNo(const CString& strText) override;
    BOOL SearchStation(int nFrom, int nTo, BOOL bQuiet, int& nFound) override;
    void PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL IsNetLink() override { return m_bNetLink; }
    void SetNetLink(BOOL bNetLink) override { m_bNetLink = bNetLink ? 1 : 0; }
    void SetStatusPane(int nPane, const CString& strText) override;

    // Link state.
    int m_bMonitoring = 0;
    int m_bUploading = 0;
    int m_bDownloading = 0;
    int m_bLinked = 0;
    float m_fFirmwareVersion = 3.0f;
    CString m_strFirmwareText; // the linked relay's firmware as text
    int m_bLinkFailed = 0;
    int m_bNetLink = 0;
    int m_nIdSearchFrom = 0;
    int m_nIdSearchTo = 99;
    CString m_strModuleBrand;

    // ---- Link, Write and Read (SessionLink.cpp, SessionTransfer.cpp)
    enum class LinkResult { Failed, Linked, OtherModel };
    // After the link settings dialog opened g_link: identifies the relay (MR, SR, MR), takes over its
    // firmware, brand and model and marks the session linked; OtherModel when the relay cannot run the
    // project's diagram (m_nLinkedModelIndex names the relay's model).
    LinkResult LinkRelay(BOOL bSearchStation, int nSearchFrom, int nSearchTo);
    // The new project made for a relay of another model takes the link LinkRelay identified: one mode read
    // for the firmware, the model not checked again; the link poll runs, or the monitor when the relay runs.
    // The station-search choice is left as the dialog gave it.
    LinkResult TakeOverLink();
    // Write (32792): the checks, the relay's set-up and the records of the whole program, sent on timer 12.
    void OnWrite();
    // Read (32791): the relay's program into a new diagram, on timer 11; swapped in only when whole.
    void OnRead();
    // Timers 11 and 12: the whole Read or Write in one tick.
    void OnTransferTimer(UINT nId);
    void DownloadStep();
    void UploadStep();
    // The SWN values the Write sends, from the program's daylight-saving mode and rules.
    void SyncSwnSettings();
    int m_swnSettings[16] = {};
    int m_nLinkedModelIndex = 0;
    int m_bStoppedForWrite = 0; // a Write stopped the relay: the next Monitor keeps the diagram
    int m_bUnavailableElement = 0;
    int m_nSwuSetting = 0; // the brand setting the view hands over: the Write's 'U' frame sends it x 16
    std::vector<image::ImageFrame> m_pendingRecords; // the Write's records, built before the relay was cleared
    int m_nReadModelIndex = 0;                       // the relay's model for the Read under way
    int m_readPanel[4] = {-1, -1, -1, -1};           // language, charset, settings 2 and 8 the Read's set-up read
    // ---- relay settings: clock, daylight saving, passwords, station number, display language
    // (SessionSettings.cpp)
    CSessionSettings m_settings{*this};
    CFbdProgram& SessionProgram() { return m_prog; }
    IRelayHost& SessionHost() { return m_host; }
    // ---- end of relay settings

private:
    // The relay's firmware from MR bytes 8 and 9; false when they are no digits.
    bool TakeFirmware(const BYTE* pMr);
    // The model code of MR bytes 10 and 11, or -1.
    static int ModelCodeOf(const BYTE* pMr);
    bool SendPassword(bool bCancelEnds);
    bool SetupSequence(bool bLadderPath);
    // A Write cut off after the relay's program was cleared: the downloading state ends, the Key Pad blinks
    // again, and after the exchange's own message the user is told that the relay holds an incomplete
    // program.
    void EndCutWrite();
    bool CheckBeforeWrite();
    // The Read's preparation shared by Online > Read and Monitor's offer to read: the relay's model (the
    // read program is built for it; a code no brand table knows is refused with its message), the save
    // question of a modified project (Cancel, or a cancelled Save As, ends the Read: false) and the display
    // settings of the SR reply. TakeReadSrU takes those of the SR 'U' reply (above firmware 3.099); ArmRead
    // starts the Read on timer 11 and marks the document, whose diagram the relay's program replaces, so that
    // its next Save asks for a file name (both roads: Online > Read and Monitor's Yes to reading).
    bool PrepareRead(const BYTE* pSr, int nModelCode);
    // Status pane 2 reads "Stop" (the relay's program is stopped).
    void ShowStopPane();
    void TakeReadSrU(const BYTE* pSrU);
    void ArmRead();

public:
    // ---- Monitor, Run/Stop/Quit and forcing (SessionMonitor.cpp) ----
    // Monitor (32786): switches the online monitor of the linked relay on or off, once its check has passed.
    void OnMonitor() {
        if (MonitorCheckPasses())
            SwitchMonitor();
    }
    // Monitor's first step: below firmware 2.6 the monitor starts only for a diagram within the older relay's
    // limits; refused, the first reason is shown and the result is false (nothing is sent). A running monitor
    // always passes. The view runs it before its panel step, which only a Monitor that goes on takes.
    bool MonitorCheckPasses();
    // Monitor once its check passed: switches on (the relay's mode, model, read offer, RUN) or off.
    void SwitchMonitor();
    // Stop (32789) while linked and not monitoring: "ST" stops the relay's program. FALSE when the exchange
    // failed (it has reported).
    BOOL StopRelayProgram();
    // Quit (32790): monitoring ends without stopping the relay: the worker is joined, the live values are
    // cleared, the link poll runs on.
    void QuitMonitor();
    // Forcing: one element (I01, M0A ...; its first three characters) switched on or off while monitoring.
    void ForceElement(const CString& strName, int bOn);
    // The link poll (6), the RUN one-shot (13), the monitor start (15) and the monitor redraws (100, 101).
    void OnMonitorTimer(UINT nId);
    // The monitor's live values and states cleared (bQuit: as Quit does, the ramps and data registers keep
    // their last values).
    void ClearLiveValues(bool bQuit);
    // Takes over what the last finished poll read (window thread).
    void ApplyMonitorResult(const MonitorResult& result);
    // After a poll was taken over: the parameters of blocks whose parameter pins have a source take the
    // source's value (bounded to the parameter's range), the comparators their working operands; on the
    // older relay the parameters without a source take what the relay's "DRB" reply gave.
    void ApplyMonitorParameters(const MonitorResult& result);
    MonitorPlan BuildMonitorPlan() const;
    // The value a parameter pin's source gives (the engine's lookup on the program as the monitor left it):
    // false when the pin has no source or its source gives no value. For the older relay (`older`) a source
    // standing at -1 gives none too, as that relay's poll reads it.
    bool PinSourceValue(const CString& sym, int pin, int width, bool older, long long& value) const;
    // The program was replaced while monitoring (a Read): what was kept of the old one's fields is dropped,
    // and the new one's are kept from the monitor's first write of them; its input values are kept as the
    // Read left them.
    void ProgramReplaced();
    // A block field's value confirmed on the Key Pad while monitoring: the project's from now on, also when
    // it is the relay's value the field showed.
    void StoredValueConfirmed(const CItemBase* p, const void* pField) { m_kept.Confirmed(p, pField); }
    // The relay's values written into a block's fields outside a poll while monitoring (the panel's HMI
    // commit gives the parameters fed by links their sources' values): the monitor's writes, which Monitor
    // off takes back like the poll's.
    template <class Write> void RunWrites(CItemBase* p, Write&& write) { m_kept.RunWrites(p, write); }
    // For the time of a save while monitoring: the fields hold the project's values, then the relay's again.
    void StoredValuesInPlace(bool bInPlace) {
        m_kept.StoredInPlace(bInPlace, m_prog.m_blockList);
        m_keptInputs.StoredInPlace(bInPlace, m_prog);
    }

    int m_nLinkedModelCode = -1; // the model code of the last mode read
    // The poll before its worker: the worker is joined (destroyed) first, while the poll it runs still exists.
    CMonitorPoll m_monitorPoll{[this](UINT m, WPARAM w, LPARAM l) { PostToMainWindow(m, w, l); }};
    CMonitorWorkerStarter m_monitorWorker;

private:
    void StartMonitoring();
    void EndMonitoring();
    // After monitoring: the Key Pad's page, and the link poll of a linked relay.
    void ResumeLinkPoll();
    void LinkPollTick();
    // Joins a worker that exists (TRUE) and takes over its poll's link failure.
    bool JoinMonitorWorker();
    // A frame of the letters and data from byte 5, closed for nCommand, and its exchange: the reply's
    // length, 0 when it failed.
    // pResult (optional) receives the exchange's own result (kFailed, kEmptyOrSettled, kReplyOk ...).
    int Exchange(const char* pszBody, int nCommand, BYTE* pReply, int* pResult = nullptr);

    CFbdProgram& m_prog;
    IRelayHost& m_host;
    // The monitor's reader of source values (the engine's source lookup over the monitored block values);
    // it runs nothing.
    mutable CSimEngine m_sourceValues{m_prog};
    // The stored values of the fields the monitor writes (the relay's current values, linked parameters, an
    // older relay's parameters), put back when monitoring ends (ClearLiveValues), so monitoring changes
    // nothing a save writes.
    CStoredFieldKeeper m_kept;
    // The analog table the poll fills with the relay's analog inputs and the input values the project stores
    // (the V blocks draw their values from the table; the I/O status panel sets an analog input block's
    // value), kept from Monitor on and put back with the fields above.
    CStoredInputKeeper m_keptInputs;
};

// ---------------------------------------------------------------------------------------------------------------
// Panel emulator: CPanelEmulator and its host IPanelHost (fbd/view/panel/PanelEmulator.h).

// ---------------------------------------------------------------------------------------------------------------
// HMI editor: the screens of the program. (The print job is fbd/dialogs/FbdPrintJob.h.)

class CHmiEditor {
public:
    explicit CHmiEditor(CFbdProgram& program) : m_prog(program) {}

private:
    CFbdProgram& m_prog;
};

} // namespace fbd
