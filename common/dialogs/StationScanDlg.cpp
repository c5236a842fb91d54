// The station search.
#include "common/dialogs/StationScanDlg.h"

#include "common/dialogs/MessageDlg.h"

#include <cstring>
#include <memory>

namespace {
constexpr UINT kCommunicationError = 62126; // QuarnFBD: "Communication Error!!!"
constexpr UINT kLadSearchFailed = 61586;
constexpr UINT kLadMessageTemplate = 158;
constexpr int kModeRead = 3;
} // namespace

BEGIN_MESSAGE_MAP(CStationScanDlg, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

CStationScanDlg::CStationScanDlg(CWnd* pParent, EditorBuild build, ILinkOwner* pOwner)
    : CDialog(IDD, pParent),
      CRelayProtocol(build == EditorBuild::Lad ? RelayProgram::Lad : RelayProgram::Fbd, pOwner),
      m_build(build) {}

// The station number is split into its tens and units digit, each passed through HexDigit, so
// station 47 puts HexDigit(4) in byte 2 and HexDigit(7) in byte 3. Only a number from 0 to 99
// keeps its two places. The bytes after 'R' are left to AppendChecksum over kScanFrameLength
// bytes.
void CStationScanDlg::BuildScanFrame(BYTE* pFrame, int nStation, char chBrand) {
    pFrame[0] = 0x02;
    pFrame[1] = '?';
    pFrame[2] = BYTE(HexDigit(nStation / 10));
    pFrame[3] = BYTE(HexDigit(nStation % 10));
    pFrame[4] = BYTE(chBrand);
    pFrame[5] = 'M';
    pFrame[6] = 'R';
    AppendChecksum(pFrame, kScanFrameLength);
}

void CStationScanDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kProgress, m_progress);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
}

// The reply buffer is cleared so that the error check of the first SearchStep cannot see an error
// left from an earlier search. Timer 1 gives the first step after 300 ms.
BOOL CStationScanDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bFound = 0;
    m_nFoundId = 0;
    SetTimer(1, 300);
    m_nCurrent = m_nFirst;
    std::memset(m_reply, 0, sizeof m_reply);
    return TRUE;
}

void CStationScanDlg::OnCancel() {
    KillTimer(1);
    KillTimer(2);
    CDialog::OnCancel();
}

// The two timers alternate: timer 1 runs one step and arms timer 2 for 40 ms, and timer 2 arms
// timer 1 again. One exchange thus runs per pair, and the message loop runs between steps, which
// lets Cancel reach OnCancel. For example, a range of 1 to 3 takes steps for stations 1, 2 and 3,
// and the fourth step calls LastTry.
void CStationScanDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == 1) {
        KillTimer(1);
        SetTimer(2, 40);
        SearchStep();
        ++m_nCurrent;
    } else if (nIDEvent == 2) {
        KillTimer(2);
        SetTimer(1, 40);
    }
    CDialog::OnTimer(nIDEvent);
}

void CStationScanDlg::SearchStep() {
    // The range is counted from zero. With m_nFirst 1 and m_nLast 32, the bar runs from 0 to 31,
    // and the step for station 5 sets position 4.
    m_progress.SetRange(0, short(m_nLast - m_nFirst));
    if (m_nCurrent > m_nLast) {
        LastTry();
        return;
    }
    m_progress.SetPos(m_nCurrent - m_nFirst);
    BuildScanFrame(m_request, m_nCurrent, GetBrandLetter());
    // An error reply left by the previous step ends the search: the relay is there but refuses.
    if (m_reply[0] == 0x02 && m_reply[1] == '%') {
        KillTimer(1);
        KillTimer(2);
        m_bFound = 0;
        OnOK();
        return;
    }
    // Any result other than kFailed counts as an answer, so the search ends at the lowest station
    // number that answers.
    if (SendCommand(m_request, kModeRead, m_reply, sizeof m_reply) != kFailed) {
        m_bFound = 1;
        m_nFoundId = m_nCurrent;
        OnOK();
    }
}

void CStationScanDlg::LastTry() {
    KillTimer(1);
    KillTimer(2);
    if (m_bFound)
        return;
    // With no link owner, g_nStationId keeps whatever value it already holds.
    if (ILinkOwner* pOwner = GetLinkOwner())
        g_nStationId = pOwner->GetDocStationId();
    BYTE request[200];
    BYTE reply[200];
    std::memset(request, 0, sizeof request);
    std::memset(reply, 0, sizeof reply);
    BuildModeReadFrame(request);
    // The dialog ends on either outcome, and the caller reads m_bFound and m_nFoundId. The failure
    // message appears only when m_bQuiet is zero.
    if (SendCommand(request, kModeRead, reply, sizeof reply) != kFailed) {
        m_bFound = 1;
        m_nFoundId = g_nStationId;
    } else {
        m_bFound = 0;
        if (!m_bQuiet)
            ShowFailure();
    }
    OnOK();
}

// The LAD build shows its message in template kLadMessageTemplate with the title "System". Any
// other build uses the default message dialog. The unique_ptr destroys the dialog once DoModal
// returns.
void CStationScanDlg::ShowFailure() {
    const bool bLad = m_build == EditorBuild::Lad;
    std::unique_ptr<CMessageDlg> pDlg =
        bLad ? std::make_unique<CMessageDlg>(kLadMessageTemplate, "System") : std::make_unique<CMessageDlg>();
    pDlg->m_strText.LoadString(bLad ? kLadSearchFailed : kCommunicationError);
    pDlg->DoModal();
}
