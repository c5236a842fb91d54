// The relay display language dialog: the choice into the project, then "SR", "SW" with the language and the
// relay's own four settings, and on firmware above 3.099 the 'U' settings frame.
#include "common/dialogs/LanguageDlg.h"

#include "common/HexDigits.h"
#include "common/link/SerialLink.h"

#include <algorithm>

CLanguageDlg::CLanguageDlg(IRelaySettingsHost* pHost, CWnd* pParent)
    : CDialog(IDD, pParent), CRelayProtocol(g_link.GetProgram(), pHost ? pHost->SettingsLinkOwner() : nullptr),
      m_pHost(pHost) {}

void CLanguageDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, kFirstRadio, m_nLanguage);
    DDX_CBIndex(pDX, MoreCombo(), m_nLanguage2);
}

int CLanguageDlg::LanguageCode(int nChoice, int nMore) {
    if (nChoice >= 8)
        return std::max(nMore, 0) + 9;
    return std::max(nChoice, 0) + 1;
}

int CLanguageDlg::CodeForRelay(int nChoice, int nCode, float fFirmware, const CString& strBrand,
                               RelayProgram program) {
    const float eighthStep = program == RelayProgram::Lad ? 3.199f : 3.2f;
    if (nChoice == 7 && strBrand != "YPT" && FirmwareBelow(fFirmware, eighthStep))
        return 0;
    if (nChoice == 8 && FirmwareBelow(fFirmware, 3.099f))
        return 0;
    return nCode;
}

BOOL CLanguageDlg::OnInitDialog() {
    if (m_pHost) {
        int code = 1, charset = 0;
        m_pHost->GetPanelLanguage(code, charset);
        m_nLanguage = std::clamp(code - 1, 0, 8);
        m_nLanguage2 = charset;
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
    m_pHost->SetPanelLanguage(code, m_nLanguage >= 8 ? m_nLanguage2 : std::max(m_nLanguage2, 0));
    m_bProgramChanged = TRUE;
    m_pHost->RebuildGlyphMap();
    if (!m_pHost->IsRelayLinked()) {
        EndDialog(IDOK);
        return;
    }

    const float fw = m_pHost->RelayFirmware();
    const CString brand = m_pHost->RelayBrand();
    const int v = CodeForRelay(m_nLanguage, code, fw, brand, GetProgram());
    BYTE request[kReplyRoom] = {};
    BYTE reply[kReplyRoom] = {};
    BuildSrFrame(request);
    if (SendCommand(request, 59, reply) == kFailed)
        return;
    // The relay's four other settings go back as it sent them.
    int keep[4];
    for (int i = 0; i < 4; ++i)
        keep[i] = std::max(HexDigitValue(static_cast<char>(reply[9 + i])), 0);
    BuildSystemWriteFrame(request, v, keep[0], keep[1], keep[2], keep[3]);
    if (SendCommand(request, 60, reply) == kFailed)
        return;
    if (FirmwareAbove(fw, 3.099f)) {
        const int u = (FirmwareBelow(fw, 3.2f) && brand != "YPT" && v == 8) ? 0 : v;
        BuildSettingsWriteFrame(request, 'U', u, std::max(m_nLanguage2, 0), m_pHost->GetSwuThird() * 16,
                                m_pHost->SystemSetting9(), 0, 0);
        if (SendCommand(request, SettingsWriteCommand(), reply) == kFailed)
            return;
    }
    EndDialog(IDOK);
}
