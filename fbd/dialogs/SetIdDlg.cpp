// The station number and relay settings dialog: the mapping table between the project's settings and the
// controls, the preview of the leading mark, and the write sequence of OK.
#include "fbd/dialogs/SetIdDlg.h"

#include "fbd/blocks/Counter.h"

#include <algorithm>
#include <cstdlib>

namespace fbd {

namespace {

// String resource holding the preview's format. ShowPreview falls back to "%c" when it does not
// load.
constexpr UINT kPreviewText = 62449;

// The language code the relay is sent: code 8 is beyond relays below 3.2 of other brands than "YPT".
int RelayLanguageCode(int nCode, float fFirmware, const CString& strBrand) {
    // For example, code 8 with firmware 3.1 and brand "ABC" gives 0. Firmware 3.2, or brand "YPT",
    // keeps 8. Every other code passes through unchanged.
    if (nCode == 8 && FirmwareBelow(fFirmware, 3.2f) && strBrand != "YPT")
        return 0;
    return nCode;
}

} // namespace

// The protocol base gets the host's link owner, or null without a host. The handlers check m_pHost
// before using it, and WriteToRelay is reached only after OnOK has checked for a host.
CSetIdDlg::CSetIdDlg(IFbdSettingsHost* pHost, CWnd* pParent)
    : CDialog(IDD, pParent), CRelayProtocol(RelayProgram::Fbd, pHost ? pHost->SettingsLinkOwner() : nullptr),
      m_pHost(pHost) {}

// The second and third leading-mark radios and the list's selection change all go to
// OnCharModeSet, which reads the mode again from the radio buttons.
BEGIN_MESSAGE_MAP(CSetIdDlg, CDialog)
ON_BN_CLICKED(CSetIdDlg::kReadButton, OnReadStation)
ON_EN_CHANGE(CSetIdDlg::kStationEdit, OnChangeStation)
ON_BN_CLICKED(CSetIdDlg::kTimeoutOn, OnTimeoutOn)
ON_BN_CLICKED(CSetIdDlg::kTimeoutOff, OnTimeoutOff)
ON_BN_CLICKED(CSetIdDlg::kCharModeRadio, OnCharModeNone)
ON_BN_CLICKED(CSetIdDlg::kCharMode2, OnCharModeSet)
ON_BN_CLICKED(CSetIdDlg::kCharMode3, OnCharModeSet)
ON_CBN_SELCHANGE(CSetIdDlg::kCharCombo, OnCharModeSet)
END_MESSAGE_MAP()

void CSetIdDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, kExpansionCombo, m_nExpansion);
    // Radio index 0-2 within the group that starts at kCharModeRadio: 0 means no mark, 1 and 2
    // take the list index.
    DDX_Radio(pDX, kCharModeRadio, m_nCharMode);
    DDX_CBIndex(pDX, kCharCombo, m_nCharIndex);
    DDX_Text(pDX, kRelayStationEdit, m_nRelayStation);
    DDX_Text(pDX, kStationEdit, m_nStation);
    // OnChangeStation already cuts typed values of 100 or more to "99", so this check mostly
    // catches an empty or non-numeric field.
    DDV_MinMaxInt(pDX, m_nStation, 0, 99);
    DDX_Check(pDX, kExpansionCheck, m_bCheck1330);
    DDX_Radio(pDX, kLinkRoleRadio, m_nRadio1306);
    DDX_Check(pDX, kKeysCheck, m_bCheck1314);
    DDX_Check(pDX, kRetentiveCheck, m_bCheck1329);
    DDX_Check(pDX, kBacklightCheck, m_bCheck1328);
    DDX_Check(pDX, kZKeysCheck, m_bCheck1339);
    DDX_CBIndex(pDX, kSpeedCombo, m_nList1235);
    DDX_CBIndex(pDX, kFormatCombo, m_nList1237);
    DDX_Radio(pDX, kCellsRadio, m_nRadio1241);
    DDX_Radio(pDX, kSignedRadio, m_nRadio1244);
    DDX_Radio(pDX, kProtocolRadio, m_nRadio1011);
    // The group starts at kTimeoutOff, so index 1 means the time-out is switched on.
    DDX_Radio(pDX, kTimeoutOff, m_nUseValue1242);
    // The reply time-out is read and checked only while it is switched on: off, its edit is greyed and the
    // relay is sent "00" whatever it holds.
    if (!pDX->m_bSaveAndValidate || m_nUseValue1242 == 1) {
        DDX_Text(pDX, kTimeoutEdit, m_nValue1242);
        DDV_MinMaxInt(pDX, m_nValue1242, 6, 90);
    }
}

void CSetIdDlg::LoadFromProject(const CFbdProgram& prog) {
    const int* sys = prog.m_sysSettings;
    const int* swm = prog.m_relaySettings;
    // Link role: project value 1-3 becomes radio index 0-2, so 2 gives index 1. Out-of-range
    // values are clamped to the nearest end.
    m_nRadio1306 = std::clamp(sys[0] - 1, 0, 2);
    m_bCheck1328 = sys[1] == 1;
    // Inverted boxes: project values sys[2] and sys[4] of 1 mean unchecked, and StoreToProject
    // writes them back the same way.
    m_bCheck1314 = sys[2] != 1;
    m_bCheck1329 = sys[3] == 1;
    m_bCheck1330 = sys[4] != 1;
    m_nExpansion = std::clamp(sys[5], 0, 3);
    m_bCheck1339 = sys[6] == 1;
    // sys[8] encoding: 0 is no mark; 1-4 is mode 1 with index 0-3; anything else is mode 2 with
    // index sys[8]-5 clamped to 0-3. For example, 7 gives mode 2, index 2. A negative value also
    // lands in mode 2, index 0.
    if (sys[8] == 0) {
        m_nCharMode = 0;
        m_nCharIndex = 0;
    } else if (sys[8] >= 1 && sys[8] <= 4) {
        m_nCharMode = 1;
        m_nCharIndex = sys[8] - 1;
    } else {
        m_nCharMode = 2;
        m_nCharIndex = std::clamp(sys[8] - 5, 0, 3);
    }
    m_nList1235 = std::clamp(swm[0], 0, 3);
    m_nList1237 = std::clamp(swm[1], 0, 3);
    m_nRadio1011 = std::clamp(swm[2], 0, 1);
    m_nRadio1241 = std::clamp(swm[3], 0, 1);
    // Values outside 6-90, including 0, mean switched off. The edit is then preset to 6, so
    // switching it on shows a value that passes validation.
    if (swm[4] >= 6 && swm[4] <= 90) {
        m_nUseValue1242 = 1;
        m_nValue1242 = swm[4];
    } else {
        m_nUseValue1242 = 0;
        m_nValue1242 = 6;
    }
    m_nRadio1244 = prog.m_bSignedValues ? 1 : 0;
}

void CSetIdDlg::StoreToProject(CFbdProgram& prog) const {
    int* sys = prog.m_sysSettings;
    int* swm = prog.m_relaySettings;
    // Each inverse of LoadFromProject. Selections still at -1 (none chosen) are stored as the
    // lowest value, so radio 1306 at -1 gives sys[0] = 1.
    sys[0] = std::max(m_nRadio1306, 0) + 1;
    sys[1] = m_bCheck1328 ? 1 : 0;
    sys[2] = m_bCheck1314 ? 0 : 1;
    sys[3] = m_bCheck1329 ? 1 : 0;
    sys[4] = m_bCheck1330 ? 0 : 1;
    sys[5] = std::max(m_nExpansion, 0);
    sys[6] = m_bCheck1339 ? 1 : 0;
    const int index = std::max(m_nCharIndex, 0);
    // Mode 2 with index 2 gives 7, and mode 1 with index 0 gives 1, matching the decoding in
    // LoadFromProject.
    sys[8] = m_nCharMode == 1 ? index + 1 : m_nCharMode == 2 ? index + 5 : 0;
    swm[0] = std::max(m_nList1235, 0);
    swm[1] = std::max(m_nList1237, 0);
    swm[2] = std::max(m_nRadio1011, 0);
    swm[3] = std::max(m_nRadio1241, 0);
    // Switched off, or out of range, is stored as 0, which LoadFromProject reads back as off.
    swm[4] = (m_nUseValue1242 == 1 && m_nValue1242 >= 6 && m_nValue1242 <= 90) ? m_nValue1242 : 0;
    prog.m_bSignedValues = m_nRadio1244 == 1 ? 1 : 0;
}

char CSetIdDlg::PreviewChar(int nCharMode, int nCharIndex) {
    static const char kChars[4] = {0x10, ' ', '0', '?'};
    if ((nCharMode == 1 || nCharMode == 2) && nCharIndex >= 0 && nCharIndex < 4)
        return kChars[nCharIndex];
    return 0;
}

BOOL CSetIdDlg::OnInitDialog() {
    // Both station fields start from the document's number. OnReadStation may later replace the
    // relay one.
    const int station = m_pHost ? m_pHost->GetDocStation() : 0;
    m_nRelayStation = station;
    m_nStation = station;
    if (m_pHost)
        LoadFromProject(m_pHost->SettingsProgram());
    // The base OnInitDialog runs the data exchange, and filling kStationEdit raises EN_CHANGE; the
    // flag makes OnChangeStation ignore it.
    m_bEditing = true;
    CDialog::OnInitDialog();
    m_bEditing = false;
    // With no expansion models, both expansion controls stay greyed whatever the project holds.
    if (m_pHost && m_pHost->ModelXCount() == 0) {
        if (CWnd* p = GetDlgItem(kExpansionCombo))
            p->EnableWindow(FALSE);
        if (CWnd* p = GetDlgItem(kExpansionCheck))
            p->EnableWindow(FALSE);
    }
    // The read button starts greyed. OnReadStation still checks the link itself.
    if (CWnd* p = GetDlgItem(kReadButton))
        p->EnableWindow(FALSE);
    if (CWnd* p = GetDlgItem(kTimeoutEdit))
        p->EnableWindow(m_nUseValue1242 == 1);
    if (CWnd* p = GetDlgItem(kCharCombo))
        p->EnableWindow(m_nCharMode != 0);
    // Runs after the exchange, so m_nCharMode and m_nCharIndex hold the project's values.
    ShowPreview();
    return TRUE;
}

void CSetIdDlg::ShowPreview() {
    CString format;
    if (!format.LoadString(kPreviewText))
        format = "%c";
    CString text;
    text.Format(format, PreviewChar(m_nCharMode, m_nCharIndex));
    SetDlgItemText(kPreview, text);
}

void CSetIdDlg::OnReadStation() {
    // Without a host or an open link, nothing is sent and the field keeps its number.
    if (!m_pHost || !m_pHost->IsRelayLinked())
        return;
    BYTE request[kReplyRoom] = {};
    BYTE reply[kReplyRoom] = {};
    BuildIdReadFrame(request);
    if (SendCommand(request, 0, reply) == kFailed)
        return;
    // Reply bytes 7 and 8 must be ASCII digits. For example, '4' and '2' give station 42. Anything
    // else leaves the field as it is.
    if (reply[7] < '0' || reply[7] > '9' || reply[8] < '0' || reply[8] > '9')
        return;
    m_nRelayStation = (reply[7] - '0') * 10 + (reply[8] - '0');
    SetDlgItemInt(kRelayStationEdit, UINT(m_nRelayStation));
}

void CSetIdDlg::OnChangeStation() {
    // Setting the text below raises EN_CHANGE again, and m_bEditing stops that second call. The
    // window check skips notifications that arrive before the dialog exists.
    if (m_bEditing || GetSafeHwnd() == nullptr)
        return;
    CString text;
    GetDlgItemText(kStationEdit, text);
    // atoi gives 0 for non-numeric text, so only numbers of 100 or more are replaced.
    if (std::atoi(text) >= 100) {
        m_bEditing = true;
        SetDlgItemText(kStationEdit, "99");
        m_bEditing = false;
    }
}

// Only the edit's state changes; DoDataExchange reads the value on OK by the radio index.
void CSetIdDlg::OnTimeoutOn() {
    if (CWnd* p = GetDlgItem(kTimeoutEdit))
        p->EnableWindow(TRUE);
}

void CSetIdDlg::OnTimeoutOff() {
    if (CWnd* p = GetDlgItem(kTimeoutEdit))
        p->EnableWindow(FALSE);
}

void CSetIdDlg::OnCharModeNone() {
    // m_nCharIndex keeps its value, so choosing a mode again restores the previous list entry.
    m_nCharMode = 0;
    if (CWnd* p = GetDlgItem(kCharCombo))
        p->EnableWindow(FALSE);
    ShowPreview();
}

void CSetIdDlg::OnCharModeSet() {
    // The third radio gives 2, the second gives 1, and otherwise 0. This one handler serves both
    // radios and the list.
    m_nCharMode = IsDlgButtonChecked(kCharMode3) == BST_CHECKED   ? 2
                  : IsDlgButtonChecked(kCharMode2) == BST_CHECKED ? 1
                                                                  : 0;
    if (CComboBox* p = static_cast<CComboBox*>(GetDlgItem(kCharCombo))) {
        p->EnableWindow(m_nCharMode != 0);
        // GetCurSel returns -1 with no entry selected. PreviewChar then gives 0, and
        // StoreToProject counts it as index 0.
        m_nCharIndex = p->GetCurSel();
    }
    ShowPreview();
}

// The exchanges run in a fixed order, and the first failure returns false. Steps already accepted
// stay in the relay.
bool CSetIdDlg::WriteToRelay(const CFbdProgram& prog) {
    BYTE request[kReplyRoom] = {};
    BYTE reply[kReplyRoom] = {};
    const float fw = m_pHost->RelayFirmware();
    const CString brand = m_pHost->RelayBrand();
    const int* sys = prog.m_sysSettings;
    const int* swm = prog.m_relaySettings;

    BuildIdWriteFrame(request, 0, m_nStation);
    if (SendCommand(request, 1, reply) == kFailed)
        return false;
    // The global station number follows only after the relay has accepted the new one.
    g_nStationId = m_nStation;

    // The same adjusted language code goes into both the system frame and the 'U' frame.
    const int language = RelayLanguageCode(prog.m_nPanelLanguage, fw, brand);
    BuildSystemWriteFrame(request, language, sys[2], sys[0], sys[1], sys[3]);
    if (SendCommand(request, 60, reply) == kFailed)
        return false;

    if (FirmwareAbove(fw, 2.5f)) {
        BuildSwmFrame(request, swm[0], swm[1], swm[2], swm[3], swm[4], prog.m_bSignedValues);
        if (SendCommand(request, SwmCommand(), reply) == kFailed)
            return false;
    }
    if (FirmwareAbove(fw, 3.099f)) {
        BuildSettingsWriteFrame(request, 'U', language, std::max(prog.m_nPanelCharset, 0),
                                m_pHost->GetSwuThird() * 16, sys[8], 0, 0);
        if (SendCommand(request, SettingsWriteCommand(), reply) == kFailed)
            return false;
    }
    // The firmware text is parsed on its own; atof gives 0 for text that is not a number, which
    // adds nothing below.
    const float fwText = float(std::atof(m_pHost->RelayFirmwareText()));
    // For example, sys[4] = 1 with firmware text "2.0" and the box checked gives 3, while firmware
    // "1.6" gives 1.
    const int xw = sys[4] + ((fwText > 1.6f + 0.0005f && m_bCheck1339) ? 2 : 0);
    BuildXwFrame(request, std::max(m_nExpansion, 0), xw);
    SendCommand(request, 69, reply); // the relays without expansion refuse it; nothing more depends on it
    return true;
}

void CSetIdDlg::OnOK() {
    // When validation fails, the dialog stays open with the focus on the bad field.
    if (!UpdateData(TRUE))
        return;
    // Without a host, OK closes and nothing is stored or sent.
    if (m_pHost == nullptr) {
        EndDialog(IDOK);
        return;
    }
    CFbdProgram& prog = m_pHost->SettingsProgram();
    m_pHost->SetDocStation(m_nStation);
    StoreToProject(prog);
    // From here the project holds the new settings, also when the relay then refuses them and the user
    // cancels: the caller marks the project for them.
    m_bProgramChanged = TRUE;
    // A failed write keeps the dialog open, so the user can retry or cancel.
    if (m_pHost->IsRelayLinked() && !WriteToRelay(prog))
        return;
    // With the kRetentiveCheck box unchecked, every counter block's current value is reset. This
    // happens only after a successful write, or when no link is open.
    if (!m_bCheck1329)
        for (CItemBase* pBlock : prog.m_blockList.m_blocks)
            if (CCounter* pCounter = dynamic_cast<CCounter*>(pBlock))
                pCounter->m_nCurValue = 0;
    EndDialog(IDOK);
}

} // namespace fbd
