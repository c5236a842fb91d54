// CStationScanDlg (template 789): finds the station number of the relay on the link by sending the mode read
// "MR" to each number of a range in turn and taking the first that answers; a progress bar shows how far the
// search has come and Cancel stops it. When the range is exhausted it makes one last try with the project's
// own number. Every exchange goes through CRelayProtocol::SendCommand on the window thread, one per timer
// step. QuarnLAD compiles the same source with its own failure message.
#pragma once

#include "common/controls/EditorBuild.h"
#include "common/link/RelayProtocol.h"

#include "platform/ui/Button.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/Ui.h"

class CStationScanDlg : public CDialog, public CRelayProtocol {
public:
    enum { IDD = 789 };
    static constexpr int kProgress = 1327;
    static constexpr int kScanFrameLength = 10;

    // pOwner: the view whose station number the last try falls back to (SetLinkOwner can give it later).
    explicit CStationScanDlg(CWnd* pParent = nullptr, EditorBuild build = EditorBuild::Fbd,
                             ILinkOwner* pOwner = nullptr);

    CProgressCtrl m_progress;
    CButton m_btnCancel;
    int m_bQuiet = 0;   // in: no message when nothing answers (the caller reports it)
    int m_nCurrent = 0; // the station number of the next step
    int m_bFound = 0;   // out: a station answered
    int m_nFoundId = 0; // out: the number that answered
    int m_nFirst = 0;   // in: the range, both ends included, smaller first
    int m_nLast = 0;
    BYTE m_request[20] = {};
    BYTE m_reply[20] = {};

    // The 10-byte mode read addressed to a station: STX '?' tens units brand 'M' 'R' checksum ETX.
    static void BuildScanFrame(BYTE* pFrame, int nStation, char chBrand);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    // One step of the search (timer 1).
    void SearchStep();
    // The range is exhausted: one try with the project's own number.
    void LastTry();
    // The failure message of the build, in the program's message dialog.
    virtual void ShowFailure();

private:
    EditorBuild m_build;
};
