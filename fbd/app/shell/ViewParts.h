// The parts of the FBD view besides the sheet editor: the simulator, the relay session (transfer, monitor,
// the link's owner), the panel emulator (the relay's keypad and LCD), the HMI editor and the print job. Each
// works on the program it is given and reaches the window only through its own host interface, which the view
// implements. Where a subsystem is still to come its part is a seat: the state it will own and the least
// behaviour the shell needs today (switching a running mode off).
#pragma once

#include "fbd/app/ProgramData.h"
#include "fbd/view/editor/SheetEditor.h"
#include "fbd/view/panel/PanelEmulator.h"
#include "fbd/view/simulator/SimEngine.h"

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
    void OnTimer(UINT nId) {}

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

private:
    CFbdProgram& m_prog;
    IRelayHost& m_host;
};

// ---------------------------------------------------------------------------------------------------------------
// Panel emulator: CPanelEmulator and its host IPanelHost (fbd/view/panel/PanelEmulator.h).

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
