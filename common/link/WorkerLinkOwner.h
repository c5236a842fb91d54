// The link owner of a monitor worker's exchanges: a view that monitors a linked relay, as the exchange sees it
// from a worker thread. Nothing is shown, asked or searched from a worker, and no view flag is touched: the
// few answers that differ between the editors' polls (the firmware and station of the poll's plan, what a
// failed exchange marks and where its post goes) are the derived poll's.
#pragma once

#include "common/link/LinkOwner.h"

class CWorkerLinkOwner : public ILinkOwner {
public:
    BOOL IsMonitoring() override { return TRUE; }
    BOOL IsUploading() override { return FALSE; }
    BOOL IsDownloading() override { return FALSE; }
    BOOL IsLinked() override { return TRUE; }
    void SetLinked(BOOL) override {}
    void StopUpload() override {}
    void StopDownload() override {}
    void KillLinkPoll() override {}
    void StartLinkPoll() override {}
    void HideProgress() override {}
    void Repaint() override {}
    void SetDocStationId(int) override {}
    void SyncLinkBlockStations() override {}
    int GetIdSearchFrom() override { return 0; }
    int GetIdSearchTo() override { return 99; }
    void ShowMessage(const CString&) override {}
    BOOL AskYesNo(const CString&) override { return FALSE; }
    BOOL SearchStation(int, int, BOOL, int&) override { return FALSE; }
};
