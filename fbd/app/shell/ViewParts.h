// The parts of the FBD view besides the sheet editor: the simulator, the relay session (transfer, monitor,
// the link's owner), the panel emulator (the relay's keypad and LCD), the HMI editor and the print job. Each
// works on the program it is given and reaches the window only through its own host interface, which the view
// implements. Where a subsystem is still to come its part is a seat: the state it will own and the least
// behaviour the shell needs today (switching a running mode off).
#pragma once

#include "fbd/app/ProgramData.h"
#include "fbd/view/editor/SheetEditor.h"
#include "fbd/view/simulator/SimEngine.h"

#include "fbd/link/MonitorPoll.h"
#include "fbd/link/MonitorWorker.h"

#include "common/link/LinkOwner.h"
#include "common/link/RelayProtocol.h"

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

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
};

// Runs the program it is given: the seat of the simulation engine (fbd/view/simulator), which it drives from
// the view's timers. The sheet editor's rules read its run flag (bound to m_bSimulation).
class CFbdSimulator {
public:
    CFbdSimulator(CFbdProgram& program, ISimulatorHost& host)
        : m_engine(program), m_prog(program), m_host(host) {}

    // The simulation starts: live marks, the scan list, the scan and timer clocks (400 ms each).
    void Start();
    // The simulation ends: its timers stop, the blocks lose their values, the link poll runs again when
    // bRestartLinkPoll (the relay is linked).
    void Stop(bool bRestartLinkPoll);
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
    // The document's model code: which inputs a timed stimulus also drives as analog inputs.
    int m_nModelCode = 0;
    CSimEngine m_engine;

private:
    // Arms or kills the clocks the last scan asked for (counter window, PWM clocks) and the fired stimuli.
    void SyncClocks();

    CFbdProgram& m_prog;
    ISimulatorHost& m_host;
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
    // ---- Monitor (SessionMonitor.cpp): the panel's glyph map after the relay's display language was read;
    // the read-password prompt when the relay refuses the project's password (TRUE with the accepted
    // password). Without them nothing is rebuilt and the password counts as refused.
    virtual void RebuildPanelGlyphs() {}
    virtual BOOL PromptReadPassword(int& nPassword) { return FALSE; }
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
    // The timers the session arms (link poll, upload, download, monitor redraws).
    static bool OwnsTimer(UINT nId);
    void OnTimer(UINT nId) { OnMonitorTimer(nId); }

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

    // ---- Monitor, Run/Stop/Quit and forcing (SessionMonitor.cpp) ----
    // Monitor (32786): switches the online monitor of the linked relay on or off.
    void OnMonitor();
    // Stop (32789) while linked and not monitoring: "ST" stops the relay's program. FALSE when the exchange
    // failed (it has reported).
    BOOL StopRelayProgram();
    // Quit (32790): monitoring ends without stopping the relay: the worker is joined, the live values are
    // cleared, the link poll runs on.
    void QuitMonitor();
    // Forcing: one element (I01, M0A ...; its first three characters) switched on or off while monitoring.
    void ForceElement(const CString& strName, int bOn);
    // Password (32795), the relay's side: 1 the relay has a password, 0 it has none, -1 the exchange failed.
    int QueryRelayPassword();
    // The link poll (6), the RUN one-shot (13), the monitor start (15) and the monitor redraws (100, 101).
    void OnMonitorTimer(UINT nId);
    // The monitor's live values and states cleared (bQuit: as Quit does, the ramps and data registers keep
    // their last values).
    void ClearLiveValues(bool bQuit);
    // Takes over what the last finished poll read (window thread).
    void ApplyMonitorResult(const MonitorResult& result);
    MonitorPlan BuildMonitorPlan() const;

    int m_bStoppedForWrite = 0; // a Write stopped the relay: the next Monitor keeps the diagram
    int m_nLinkedModelCode = -1; // the model code of the last mode read
    // The poll before its worker: the worker is joined (destroyed) first, while the poll it runs still exists.
    CMonitorPoll m_monitorPoll{[this](UINT m, WPARAM w, LPARAM l) { PostToMainWindow(m, w, l); }};
    CMonitorWorkerStarter m_monitorWorker;

private:
    void StartMonitoring();
    void EndMonitoring();
    void LinkPollTick();
    // Joins a worker that exists (TRUE) and takes over its poll's link failure.
    bool JoinMonitorWorker();
    // A frame of the letters and data from byte 5, closed for nCommand, and its exchange: the reply's
    // length, 0 when it failed.
    int Exchange(const char* pszBody, int nCommand, BYTE* pReply);

    CFbdProgram& m_prog;
    IRelayHost& m_host;
};

// ---------------------------------------------------------------------------------------------------------------
// Panel emulator

// What the panel emulator needs of the window: a repaint.
class IPanelHost {
public:
    virtual ~IPanelHost() = default;
    virtual void RepaintView() = 0;
};

// The relay's keypad and LCD, drawn in the view while Key Pad is on (m_bKeyPad; the sheet editor's rules read
// it).
class CPanelEmulator {
public:
    CPanelEmulator(CFbdProgram& program, IPanelHost& host) : m_prog(program), m_host(host) {}

    // The relay picture; the keypad editor draws it.
    void DrawPanel(CDC* pDC) {}

    int m_bKeyPad = 0;
    CSize m_szPanelArea; // where the relay picture is centred
    int m_nPanelEditMode = -1;
    int m_keypadEditState[4] = {8, 1, -1, 1};
    int m_nPanelLevel = 1;
    int m_nPanelHotKey = -1;
    int m_nPanelPage = 0;
    int m_analogValueGlyphs[4][4] = {};
    int m_nAnalogCtlHit = -1;
    int m_nSetupOption = 1;
    int m_nShiftStep = 1;
    int m_bKeyInputEnabled = 0; // the relay's arrow keys act as Z01-Z04
    int m_bKeyHold = 0;

    // ---- timer seats the view's timer hub calls (the panel's own work comes with the keypad editor):
    // 7 the HMI key's one-shot, 8 the return to the main menu, 10 the blink of the LCD cursor.
    void OnHmiKeyTimer() {}
    void OnMenuReturnTimer() {}
    void OnBlinkTimer() {}
    // The character-to-glyph map after the relay's display language was read (Monitor).
    void BuildGlyphMap() {}

private:
    CFbdProgram& m_prog;
    IPanelHost& m_host;
};

// ---------------------------------------------------------------------------------------------------------------
// HMI editor and print job: dialogs and pages given the program.

class CHmiEditor {
public:
    explicit CHmiEditor(CFbdProgram& program) : m_prog(program) {}
    int m_nCurHmi = 1; // the HMI screen shown

private:
    CFbdProgram& m_prog;
};

class CFbdPrintJob {
public:
    explicit CFbdPrintJob(CFbdProgram& program) : m_prog(program) {}
    int m_nPrintOptions[4] = {1, 1, 1, 1};
    int m_nPrintPaperChoice = 1;
    int m_nPaperSize = 0;
    int m_nLcdPrintPages = 2;

private:
    CFbdProgram& m_prog;
};

} // namespace fbd
