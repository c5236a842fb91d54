// What the request/reply exchange needs of the view that owns the link: its link and transfer flags, its poll
// and transfer timers, the project's station number, and the few things the exchange shows or posts. Each
// editor's view implements it over its own members; tests implement it with a recorder. The exchange calls
// the dialog members only on the window thread, and PostToMainWindow from any thread.
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

// QuarnLAD's firmware version pane (status pane 1) once its link is closed or given up.
inline constexpr const char kLadLinkClosedFirmwareText[] = "x.x";

class ILinkOwner {
public:
    virtual ~ILinkOwner() = default;

    // Relay state of the view.
    virtual float GetFirmwareVersion() = 0;
    virtual BOOL IsMonitoring() = 0;
    virtual BOOL IsUploading() = 0;
    virtual BOOL IsDownloading() = 0;
    // The link is open and polled by the view's link timer.
    virtual BOOL IsLinked() = 0;
    virtual void SetLinked(BOOL bLinked) = 0;

    // Ends a Read (its flag cleared, its one-shot timer killed) or a Write.
    virtual void StopUpload() = 0;
    virtual void StopDownload() = 0;
    // The link poll timer: killed, or armed at 400 ms.
    virtual void KillLinkPoll() = 0;
    virtual void StartLinkPoll() = 0;
    // An exchange failed while monitoring (FBD m_bLinkFailed, LAD m_bMonitorFailed).
    virtual void SetLinkFailed() = 0;
    virtual void HideProgress() = 0;
    virtual void Repaint() = 0;

    // The project's station number and the search range for a lost relay.
    virtual int GetDocStationId() = 0;
    virtual void SetDocStationId(int nStation) = 0;
    virtual void SyncLinkBlockStations() = 0;
    virtual int GetIdSearchFrom() = 0;
    virtual int GetIdSearchTo() = 0;

    // Window thread only: the message dialog, the yes/no question (TRUE for Yes) and the station search over
    // a range (TRUE with the station found).
    virtual void ShowMessage(const CString& strText) = 0;
    virtual BOOL AskYesNo(const CString& strText) = 0;
    virtual BOOL SearchStation(int nFrom, int nTo, BOOL bQuiet, int& nFound) = 0;

    // Any thread: posts to the application's main window (WM_USER+10 stop monitoring, WM_USER+11 with a heap
    // CString* in wParam that the receiver deletes, QuarnLAD's WM_USER+1).
    virtual void PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    // QuarnLAD reports a failed monitor exchange once per period of monitoring (its g_bMonitorFailed).
    virtual BOOL IsMonitorFailureReported() { return FALSE; }
    virtual void SetMonitorFailureReported() {}

    // What the link settings dialog reads and sets besides the linked flag: whether the open link goes over
    // TCP/IP (FBD m_bNetLink, LAD the flag beside m_bCommPoll), QuarnLAD's m_bPollEnabled, and a pane of the
    // main frame's status bar (window thread only).
    virtual BOOL IsNetLink() { return FALSE; }
    virtual void SetNetLink(BOOL bNetLink) {}
    virtual void SetPollEnabled(BOOL bEnabled) {}
    virtual void SetStatusPane(int nPane, const CString& strText) {}
};
