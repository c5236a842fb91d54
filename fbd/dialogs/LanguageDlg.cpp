// The relay display language dialog: the choice into the project, then "SR", "SW" with the language and the
// relay's own four settings, and on firmware above 3.099 the 'U' settings frame.
#include "fbd/dialogs/LanguageDlg.h"

#include <algorithm>

namespace fbd {

namespace {

int HexValue(BYTE c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

CLanguageDlg::CLanguageDlg(IRelaySettingsHost* pHost, CWnd* pParent)
    : CDialog(IDD, pParent), CRelayProtocol(RelayProgram::Fbd, pHost ? pHost->SettingsLinkOwner() : nullptr),
      m_pHost(pHost) {}

void CLanguageDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, kFirstRadio, m_nLanguage);
    DDX_CBIndex(pDX, kMoreCombo, m_nLanguage2);
}

int CLanguageDlg::LanguageCode(int nChoice, int nMore) {
    if (nChoice >= 8)
        return std::max(nMore, 0) + 9;
    return std::max(nChoice, 0) + 1;
}

int CLanguageDlg::CodeForRelay(int nChoice, int nCode, float fFirmware, const CString& strBrand) {
    if (nChoice == 7 && strBrand != "YPT" && FirmwareBelow(fFirmware, 3.2f))
        return 0;
    if (nChoice == 8 && FirmwareBelow(fFirmware, 3.099f))
        return 0;
    return nCode;
}

BOOL CLanguageDlg::OnInitDialog() {
    if (m_pHost) {
        const CFbdProgram& prog = m_pHost->SettingsProgram();
        m_nLanguage = std::clamp(prog.m_nPanelLanguage - 1, 0, 8);
        m_nLanguage2 = prog.m_nPanelCharset;
    }
    return CDialog::OnInitDialog();
}

void CLanguageDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    if (m_nLanguage == 8 && m_nLanguage2 < 0)
        m_nLanguage2 = 0;
    const int code = LanguageCode(m_nLanguage, m_nLanguage2);
    if (m_pHost == nullptr) {
        EndDialog(IDOK);
        return;
    }
    CFbdProgram& prog = m_pHost->SettingsProgram();
    prog.m_nPanelLanguage = code;
    prog.m_nPanelCharset = m_nLanguage >= 8 ? m_nLanguage2 : std::max(m_nLanguage2, 0);
    m_pHost->RebuildGlyphMap();
    if (!m_pHost->IsRelayLinked()) {
        EndDialog(IDOK);
        return;
    }

    const float fw = m_pHost->RelayFirmware();
    const CString brand = m_pHost->RelayBrand();
    const int v = CodeForRelay(m_nLanguage, code, fw, brand);
    BYTE request[kReplyRoom] = {};
    BYTE reply[kReplyRoom] = {};
    BuildSrFrame(request);
    if (SendCommand(request, 59, reply) == kFailed)
        return;
    // The relay's four other settings go back as it sent them.
    int keep[4];
    for (int i = 0; i < 4; ++i)
        keep[i] = std::max(HexValue(reply[9 + i]), 0);
    BuildSystemWriteFrame(request, v, keep[0], keep[1], keep[2], keep[3]);
    if (SendCommand(request, 60, reply) == kFailed)
        return;
    if (FirmwareAbove(fw, 3.099f)) {
        const int u = (FirmwareBelow(fw, 3.2f) && brand != "YPT" && v == 8) ? 0 : v;
        BuildSettingsWriteFrame(request, 'U', u, std::max(m_nLanguage2, 0), m_pHost->GetSwuThird() * 16,
                                prog.m_sysSettings[8], 0, 0);
        if (SendCommand(request, SettingsWriteCommand(), reply) == kFailed)
            return;
    }
    EndDialog(IDOK);
}

} // namespace fbd
