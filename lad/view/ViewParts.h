// The parts of the LAD view besides the program value, each with the narrow host interface it reaches the
// window through. The view owns them and implements the hosts. Until the subsystems that fill them are built,
// each part is a seat: it holds the state the shell reads and writes and answers the shell as a part with
// nothing to do would (the program check passes, a mode asked to stop stops, the panel lays out nothing).
//
//   CLadderEditor     the ladder editor (lad/view/editor)                       --> ILadderHost
//   CLadSimulator     the simulation, its timers, the program check (lad/view/sim) --> ILadSimHost
//   CLadRelaySession  monitoring, transfer and link flags, the monitor worker --> ILadRelayHost
//   CLadPanel         the relay's panel on the run screen (lad/view/panel)     --> ILadPanelHost
//   CLadPrintJob      the printout (lad/view/print)                            --> ILadPrintHost
#pragma once

#include "lad/view/MonitorWorker.h"
#include "lad/link/transfer/OnlineCommands.h"
#include "lad/view/editor/LadderEditor.h"
#include "lad/view/ProgramSeat.h"
#include "lad/view/panel/LadPanel.h"
#include "lad/view/sim/ElemList.h"
#include "lad/view/sim/InputPanels.h"
#include "lad/view/sim/InputStatusDlg.h"
#include "lad/view/sim/LadSimulator.h"
#include "lad/view/sim/SimAnalogDlg.h"
#include "lad/view/print/LadPrintJob.h"

#include "platform/core/Geometry.h"
#include "platform/core/String.h"

#include <map>
#include <string>
#include <vector>

class CDC;

namespace lad {

// ---- ladder editor: CLadderEditor and ILadderHost (lad/view/editor/LadderEditor.h)

// ---- simulation: CLadSimulator (lad/view/sim/LadSimulator.h), with its host ILadSimHost

// ---- relay session

class ILadRelayHost {
public:
    virtual ~ILadRelayHost() = default;
    virtual void SetStatusPane(int nPane, const CString& strText) {}
    virtual void RepaintView() {}
    // The poll's exchanges run for this window (the failure post goes to the main frame).
    virtual HWND PollWindow() { return nullptr; }
    // What the exchanges of the online commands need of the window: the message dialog, a yes/no question,
    // the station search, the link poll and transfer timers, the project's station number and the progress
    // window.
    virtual void ShowRelayMessage(const CString& strText) {}
    virtual BOOL AskRelayQuestion(const CString& strText) { return FALSE; }
    virtual BOOL SearchRelayStation(int nFrom, int nTo, BOOL bQuiet, int& nFound) { return FALSE; }
    virtual void SetRelayTimer(UINT nId, UINT nMilliseconds) {}
    virtual void KillRelayTimer(UINT nId) {}
    virtual int RelayDocStationId() { return 1; }
    virtual void SetRelayDocStationId(int nStation) {}
    virtual void HideRelayProgress() {}
    // The monitor: what a poll is planned from (the program and the run state it copies, the model code,
    // the firmware text and the lines on screen), and where the state it polled goes.
    virtual const CLadProgram* MonitorProgram() { return nullptr; }
    virtual const CLadRunState* MonitorRunState() { return nullptr; }
    virtual void PlanMonitorPoll(transfer::MonitorPollPlan& plan) {}
    // The poll's states and values become the view's run state (the relay's registers among them; the
    // project keeps its own); the view shows what they changed on the screen.
    virtual void TakeMonitorPoll(const CLadRunState& polled, const std::vector<transfer::ForcedInput>& forced) {}
    // The project's station number changed with an exchange: the data link blocks' word numbers follow.
    virtual void RelayStationAdopted() {}
    // The link was given up: the panes of the relay's firmware and run state show no relay.
    virtual void RelayLinkGivenUp() {}
};

// The relay session's timers: the link poll, the Read and the Write (one tick each runs the pass).
inline constexpr UINT kTimerRelayPoll = 6;
inline constexpr UINT kTimerRead = 11;
inline constexpr UINT kTimerWrite = 12;

// The session is the link owner of the view's exchanges (the link settings dialog's and the online commands').
class CLadRelaySession : public ILinkOwner {
public:
    explicit CLadRelaySession(ILadRelayHost& host) : m_host(host) {}
    // Joins a running worker and gives the link back: the link object never keeps a gone session.
    ~CLadRelaySession();

    // Command 32775: called while monitoring, it ends the monitor: the running worker is joined and its
    // result dropped.
    void OnMonitor();
    // The monitor tick of the link poll: joins a finished worker and applies its result on this (the window)
    // thread, then starts the next worker unless one still runs. FALSE when nothing was started.
    BOOL MonitorTick();
    // The plan a worker polls from: what the window thread knows now.
    MonitorPlan MakePlan() const;
    // The link state text of status pane 3 (61587 with the link poll on, else 61525).
    UINT LinkStateText() const { return m_bCommPoll ? 61587u : 61525u; }

    int m_bMonitor = 0;
    int m_bMonitorStarting = 0; // kept by File New
    BYTE m_bCommPoll = 0;
    int m_bReading = 0, m_bWriting = 0;
    int m_bPollEnabled = 1;
    int m_bMonitorFailed = 0; // an exchange failed while monitoring: later workers send nothing
    // The link was lost while monitoring (a monitor exchange failed): the monitor's end sends no stop frame;
    // the message mark is shown once, by the monitor's end, and cleared there.
    int m_bLinkLost = 0;
    int m_bLinkLostMessage = 0;
    // The failures the exchanges told (shown, or posted to the main window) since the session began.
    int m_nFailuresTold = 0;
    // The monitor's end told the lost link: the status poll that follows finding the relay still gone is the
    // same loss, given up without a second message. Cleared by a poll that reads the relay and by a new link.
    int m_bLossTold = 0;
    // A failure an exchange tells: false when it is the loss the monitor's end told already (counted as told).
    bool FailureToTell();
    void NoteLinkLost();
    // The operand comments and comment rows may belong to another program than the relay's: set from the
    // start and whenever the link is given up, cleared by a Write of the newer image that went through. A
    // Read then drops the operand comments and the comment rows.
    int m_bNotesStale = 1;
    float m_fFirmwareVersion = 3.0f;
    CString m_strRelayBrand; // kept by File New
    int m_nStationId = 1;
    // The last result applied, and how many were.
    MonitorResult m_lastResult;
    int m_nResultsApplied = 0;
    // Inputs forced while a worker polls: the state it brings back keeps them as forced.
    std::vector<transfer::ForcedInput> m_forcedSincePlan;
    // An input forced on the relay from the window thread (element kind I or X, number - 1, state).
    void NoteForced(int nKind, int nIndex, int nState);
    // The block reads of one poll while monitoring (a read sent more than once in it counts as answered when
    // any reply came). A block read whose reply fails its check costs its values only; one that fails in
    // kBlockReadPollsTold polls in a row ends the monitor as a lost link does, told once: its values would
    // otherwise stay on screen as live while every poll waits out its time-out.
    static constexpr int kBlockReadPollsTold = 3;
    void NoteBlockReads(const std::vector<transfer::BlockReadOutcome>& reads);
    // Polls in a row in which each block read failed, by its letters; cleared when monitoring starts.
    std::map<std::string, int> m_blockReadFailures;
    CMonitorWorkerStarter m_worker;
    // The online commands' knowledge of the relay (firmware text, brand, model code).
    transfer::OnlineState m_online;
    int m_bNetLink = 0;
    int m_nIdSearchFrom = 0, m_nIdSearchTo = 99;

    // Monitoring starts (the link poll's ticks run its workers).
    void StartMonitor();

    // ILinkOwner
    float GetFirmwareVersion() override { return m_fFirmwareVersion; }
    BOOL IsMonitoring() override { return m_bMonitor; }
    BOOL IsUploading() override { return m_bReading; }
    BOOL IsDownloading() override { return m_bWriting; }
    BOOL IsLinked() override { return m_bCommPoll; }
    // Giving the link up marks the operand comments stale (the station search's own unlink, which links the
    // station it found again, leaves the mark as it was), and the link state pane follows.
    void SetLinked(BOOL bLinked) override;
    void StopUpload() override;
    void StopDownload() override;
    void KillLinkPoll() override { m_host.KillRelayTimer(kTimerRelayPoll); }
    void StartLinkPoll() override { m_host.SetRelayTimer(kTimerRelayPoll, 400); }
    void SetLinkFailed() override {
        m_bMonitorFailed = 1;
        NoteLinkLost();
    }
    void HideProgress() override { m_host.HideRelayProgress(); }
    void Repaint() override { m_host.RepaintView(); }
    int GetDocStationId() override { return m_host.RelayDocStationId(); }
    void SetDocStationId(int nStation) override { m_host.SetRelayDocStationId(nStation); }
    void SyncLinkBlockStations() override { m_host.RelayStationAdopted(); }
    int GetIdSearchFrom() override { return m_nIdSearchFrom; }
    int GetIdSearchTo() override { return m_nIdSearchTo; }
    void ShowMessage(const CString& strText) override {
        if (FailureToTell())
            m_host.ShowRelayMessage(strText);
    }
    BOOL AskYesNo(const CString& strText) override { return m_host.AskRelayQuestion(strText); }
    BOOL SearchStation(int nFrom, int nTo, BOOL bQuiet, int& nFound) override {
        return m_host.SearchRelayStation(nFrom, nTo, bQuiet, nFound);
    }
    void PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL IsMonitorFailureReported() override { return m_bMonitorFailed; }
    void SetMonitorFailureReported() override { m_bMonitorFailed = 1; }
    BOOL IsNetLink() override { return m_bNetLink; }
    void SetNetLink(BOOL bNetLink) override { m_bNetLink = bNetLink ? 1 : 0; }
    void SetPollEnabled(BOOL bEnabled) override { m_bPollEnabled = bEnabled ? 1 : 0; }
    void SetStatusPane(int nPane, const CString& strText) override { m_host.SetStatusPane(nPane, strText); }

private:
    void ApplyResult(const MonitorResult& result);
    ILadRelayHost& m_host;
    int m_bStaleBeforeUnlink = -1; // the mark before the last unlink; -1 once linked again
};

// ---- the relay panel: CLadPanel and ILadPanelHost (lad/view/panel/LadPanel.h)

// ---- printing: CLadPrintJob (lad/view/print/LadPrintJob.h) with its host ILadPrintHost

} // namespace lad
