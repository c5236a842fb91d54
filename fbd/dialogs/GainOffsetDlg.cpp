// The gain and offset dialog: the keystroke rules of the two kinds of field, the write-back on OK and the
// "AW" frames that carry the values to a linked relay.
#include "fbd/dialogs/GainOffsetDlg.h"

#include "fbd/program/ProgramData.h"

#include <algorithm>
#include <cstdlib>

namespace fbd {

namespace {

bool IsDigitIn(char c, char lo, char hi) {
    return c >= lo && c <= hi;
}

bool IsSign(char c) {
    return c == '+' || c == '-';
}

} // namespace

CSetAnalogDlg::CSetAnalogDlg(IFbdSettingsHost* pHost, CWnd* pParent)
    : CDialog(IDD, pParent), m_relay(RelayProgram::Fbd, pHost ? pHost->SettingsLinkOwner() : nullptr),
      m_pHost(pHost) {}

void CSetAnalogDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    for (int c = 0; c < kChannels; ++c) {
        DDX_Text(pDX, kGainEdits[c], m_nGain[c]);
        DDX_Text(pDX, kOffsetEdits[c], m_strOffset[c]);
    }
}

BOOL CSetAnalogDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_pHost) {
        g_nStationId = m_pHost->GetDocStation();
        const CFbdProgram& prog = m_pHost->SettingsProgram();
        for (int c = 0; c < kChannels; ++c) {
            m_nGain[c] = prog.m_analogGain[c];
            m_strOffset[c].Format("%s%d", prog.m_analogOffsetPos[c] ? "+" : "-", std::abs(prog.m_analogOffset[c]));
        }
    }
    UpdateData(FALSE);
    m_bReady = true;
    return TRUE;
}

// The edits' change notifications, one gain and one offset handler per input.
BOOL CSetAnalogDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == EN_CHANGE && lParam != 0) {
        // The edits' own texts while the window is made are no typing.
        if (!m_bReady)
            return TRUE;
        const int id = LOWORD(wParam);
        for (int c = 0; c < kChannels; ++c) {
            if (id == kGainEdits[c]) {
                OnChangeGain(c);
                return TRUE;
            }
            if (id == kOffsetEdits[c]) {
                OnChangeOffset(c);
                return TRUE;
            }
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// A gain of 1000 or more, or below 0, gives the last one back.
void CSetAnalogDlg::OnChangeGain(int nChannel) {
    const int nKept = m_nGain[nChannel];
    UpdateData(TRUE);
    if (m_nGain[nChannel] >= 1000 || m_nGain[nChannel] < 0)
        m_nGain[nChannel] = nKept;
    UpdateData(FALSE);
}

bool CSetAnalogDlg::OffsetShapeAllowed(const CString& strText) {
    const int n = strText.GetLength();
    const char* s = strText;
    switch (n) {
        case 0:
            return true;
        case 1:
            return IsDigitIn(s[0], '1', '9') || IsSign(s[0]);
        case 2:
            return (IsDigitIn(s[0], '1', '9') || IsSign(s[0])) && IsDigitIn(s[1], '0', '9');
        case 3:
            return (IsDigitIn(s[0], '0', '9') || IsSign(s[0])) && IsDigitIn(s[1], '1', '5') &&
                   IsDigitIn(s[2], '0', '9');
        default:
            return false;
    }
}

// A text of the wrong shape or beyond -50..50 gives the last one back.
void CSetAnalogDlg::OnChangeOffset(int nChannel) {
    const CString strKept = m_strOffset[nChannel];
    UpdateData(TRUE);
    const CString& strNew = m_strOffset[nChannel];
    const int nValue = std::atoi(strNew);
    if (!OffsetShapeAllowed(strNew) || nValue > 50 || nValue < -50)
        m_strOffset[nChannel] = strKept;
    UpdateData(FALSE);
}

void CSetAnalogDlg::BuildFrame(BYTE* pFrame, int nInput, int nGain, int bPositive, int nOffset) {
    m_relay.BuildAnalogWriteHeader(pFrame);
    // Values from a damaged project stay within their digits.
    const int gain = std::clamp(nGain, 0, 999);
    const int offset = std::clamp(std::abs(nOffset), 0, 99);
    pFrame[7] = (BYTE)CRelayProtocol::HexDigit(nInput & 0x0F);
    pFrame[8] = (BYTE)('0' + gain / 100);
    pFrame[9] = (BYTE)('0' + gain / 10 % 10);
    pFrame[10] = (BYTE)('0' + gain % 10);
    pFrame[11] = bPositive ? '+' : '-';
    pFrame[12] = (BYTE)('0' + offset / 10);
    pFrame[13] = (BYTE)('0' + offset % 10);
    CRelayProtocol::AppendChecksum(pFrame, kFrameLength);
}

int CSetAnalogDlg::WriteToRelay() {
    if (m_pHost == nullptr)
        return 0;
    g_nStationId = m_pHost->GetDocStation();
    const float fFirmware = (float)std::atof(m_pHost->RelayFirmwareText());
    const int nInputs = FirmwareAbove(fFirmware, 1.6f) ? 8 : 4;
    const CFbdProgram& prog = m_pHost->SettingsProgram();
    for (int i = 1; i <= nInputs; ++i) {
        BYTE request[CRelayProtocol::kReplyRoom] = {};
        BYTE reply[CRelayProtocol::kReplyRoom] = {};
        BuildFrame(request, i, prog.m_analogGain[i - 1], prog.m_analogOffsetPos[i - 1], prog.m_analogOffset[i - 1]);
        // A failed exchange has told the user; the rest is not sent.
        if (m_relay.SendCommand(request, kAnalogWriteCommand, reply) == CRelayProtocol::kFailed)
            return i - 1;
    }
    return nInputs;
}

void CSetAnalogDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    if (m_pHost) {
        CFbdProgram& prog = m_pHost->SettingsProgram();
        for (int c = 0; c < kChannels; ++c)
            prog.SetAnalogSettings(c + 1, m_nGain[c], std::atoi(m_strOffset[c]),
                                   m_strOffset[c].Left(1) == "-" ? 0 : 1);
        if (m_pHost->IsRelayLinked())
            WriteToRelay();
        m_pHost->MarkModified();
    }
    EndDialog(IDOK);
}

} // namespace fbd
