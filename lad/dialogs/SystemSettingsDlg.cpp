// The system settings dialog: its controls over the form, OK's checks, storage and the relay exchanges.
#include "lad/dialogs/SystemSettingsDlg.h"

#include "common/dialogs/ResourceFormat.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"

namespace lad {

// Each option-value radio has its own handler, while all three group radios and the setting 8
// choice combo share OnSetting8Change.
BEGIN_MESSAGE_MAP(CSystemSetDlg, CDialog)
ON_BN_CLICKED(CSystemSetDlg::kOptValueOff, OnOptValueOff)
ON_BN_CLICKED(CSystemSetDlg::kOptValueOn, OnOptValueOn)
ON_BN_CLICKED(CSystemSetDlg::kGroupNone, OnSetting8Change)
ON_BN_CLICKED(CSystemSetDlg::kGroupFirst, OnSetting8Change)
ON_BN_CLICKED(CSystemSetDlg::kGroupSecond, OnSetting8Change)
ON_CBN_SELCHANGE(CSystemSetDlg::kSetting8Choice, OnSetting8Change)
END_MESSAGE_MAP()

CSystemSetDlg::CSystemSetDlg(CLadProgram& program, int nDocStation, ILinkOwner* pOwner, CWnd* pParent)
    : CDialog(IDD, pParent), CRelayProtocol(RelayProgram::Lad, pOwner), m_program(program),
      m_nDocStation(nDocStation) {}

void CSystemSetDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kOldStation, m_form.nOldStation);
    DDX_Text(pDX, kStation, m_form.nStation);
    DDV_MinMaxInt(pDX, m_form.nStation, 0, 99);
    DDX_Check(pDX, kSetting5Off, m_form.bSetting5Off);
    DDX_Radio(pDX, kSetting1, m_form.nSetting1Index);
    DDX_Check(pDX, kSetting3Off, m_form.bSetting3Off);
    DDX_Check(pDX, kSetting4, m_form.bSetting4);
    DDX_Check(pDX, kSetting2, m_form.bSetting2);
    DDX_Check(pDX, kSetting0, m_form.bSetting0);
    DDX_CBIndex(pDX, kSetting6, m_form.nSetting6);
    DDX_CBIndex(pDX, kOptA, m_form.nOptA);
    DDX_CBIndex(pDX, kOptB, m_form.nOptB);
    DDX_Radio(pDX, kOptC, m_form.nOptC);
    DDX_Radio(pDX, kOptD, m_form.nOptD);
    DDX_Radio(pDX, kSigned, m_form.nSignedIndex);
    // nOptValueOn is the index of the checked radio in the group that begins at kOptValueOff, and
    // 0 means off, as SystemFormOf and StoreSystemForm read it.
    DDX_Radio(pDX, kOptValueOff, m_form.nOptValueOn);
    // The option value is read and checked only while it is switched on (the edit shows 6 otherwise).
    if (!pDX->m_bSaveAndValidate || m_form.nOptValueOn) {
        DDX_Text(pDX, kOptValue, m_form.nOptValue);
        DDV_MinMaxInt(pDX, m_form.nOptValue, 6, 90);
    }
    DDX_Radio(pDX, kGroupNone, m_form.nSetting8Group);
    DDX_CBIndex(pDX, kSetting8Choice, m_form.nSetting8Choice);
}

CString CSystemSetDlg::PreviewText() const {
    const char c = (char)Setting8PreviewChar(m_form.nSetting8Group, m_form.nSetting8Choice);
    return FormatResourceChecked(kPreviewText, "Display example: %c125", {c});
}

BOOL CSystemSetDlg::OnInitDialog() {
    // The form is filled before CDialog::OnInitDialog because that base call runs
    // UpdateData(FALSE), which copies the form into the controls.
    m_form = SystemFormOf(m_program, m_nDocStation);
    CDialog::OnInitDialog();
    GetDlgItem(kSearch)->EnableWindow(FALSE);
    GetDlgItem(kOptValue)->EnableWindow(m_form.nOptValueOn);
    ShowSetting8();
    return TRUE;
}

void CSystemSetDlg::ShowSetting8() {
    GetDlgItem(kSetting8Choice)->EnableWindow(m_form.nSetting8Group != 0);
    SetDlgItemText(kPreview, PreviewText());
    // Writes the whole form back into the controls after the enable state and the preview were set
    // from it.
    UpdateData(FALSE);
}

void CSystemSetDlg::OnOptValueOff() {
    m_form.nOptValueOn = 0;
    // The edit is reset to 6 here because DoDataExchange skips it while the value is off, so
    // nothing else would put 6 back.
    m_form.nOptValue = 6;
    SetDlgItemText(kOptValue, "6");
    GetDlgItem(kOptValue)->EnableWindow(FALSE);
}

void CSystemSetDlg::OnOptValueOn() {
    m_form.nOptValueOn = 1;
    GetDlgItem(kOptValue)->EnableWindow(TRUE);
}

// A group or a choice of setting 8: the fields are read, the combo follows the group, the preview the choice.
void CSystemSetDlg::OnSetting8Change() {
    if (!UpdateData(TRUE))
        return;
    ShowSetting8();
}

void CSystemSetDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    // The comparison uses the program's value from before StoreSystemForm overwrites
    // m_swmSettings[5]. After a failed exchange the stored value already matches, so a second OK
    // does not convert again.
    if (m_form.nSignedIndex != m_program.m_swmSettings[5])
        ConvertDrConstants(m_program, m_form.nSignedIndex != 0);
    StoreSystemForm(m_program, m_form);
    // This is updated before SendSettings, which copies m_nDocStation into g_nStationId once the
    // IW frame has succeeded.
    m_nDocStation = m_form.nStation;
    if (m_onStored)
        m_onStored(m_form.nStation);
    // Cleared on each OK so that m_sent lists only the frames of this attempt; when unlinked, no
    // frame is sent and it stays empty.
    m_sent.clear();
    if (m_link.bLinked && !SendSettings())
        return;
    EndDialog(IDOK);
}

bool CSystemSetDlg::Send(BYTE* pRequest, int nCommand, const char* pszLetters) {
    BYTE reply[kReplyRoom] = {};
    // The letters are recorded before the exchange, so a failed frame is the last entry in m_sent.
    // The reply is discarded and only its result code is checked.
    m_sent.emplace_back(pszLetters);
    return SendCommand(pRequest, nCommand, reply) == kReplyOk;
}

bool CSystemSetDlg::SendSettings() {
    const CLadProgram& p = m_program;
    const float v = m_link.fFirmware;
    const int language = SettingsFrameLanguage(p.m_nPanelLanguage, v, m_link.strVariant);
    BYTE f[kReplyRoom] = {};
    // The IW frame carries the form's new station number. The global station id changes only after
    // IW succeeds, so a failed IW leaves it as it was.
    BuildIdWriteFrame(f, 0, m_form.nStation);
    if (!Send(f, 1, "IW"))
        return false;
    g_nStationId = m_nDocStation;
    BuildSystemWriteFrame(f, language, p.m_sysSettings[3], p.m_sysSettings[1], p.m_sysSettings[2],
                          p.m_sysSettings[4]);
    if (!Send(f, 60, "SW"))
        return false;
    // Both firmware thresholds are strict: 2.5 itself sends no SWM, while 3.1 passes the 3.099
    // test for SWU. The same buffer f is rebuilt for each frame.
    if (v > 2.5f) {
        BuildSwmFrame(f, p.m_swmSettings[0], p.m_swmSettings[1], p.m_swmSettings[2], p.m_bWideLines,
                      p.m_swmSettings[4], p.m_swmSettings[5]);
        if (!Send(f, SwmCommand(), "SWM"))
            return false;
    }
    if (v > 3.099f) {
        BuildSettingsWriteFrame(f, 'U', language, p.m_nPanelLanguage2, 16 * m_link.nAltBrand, p.m_nSysSetting8, 0,
                                0);
        if (!Send(f, SettingsWriteCommand(), "SWU"))
            return false;
    }
    BuildXwFrame(f, p.m_sysSettings[6], XwFlags(p, v));
    // XW's result is ignored, so SendSettings returns true whenever IW, SW and the
    // firmware-dependent frames have succeeded.
    Send(f, 69, "XW");
    return true;
}

} // namespace lad
