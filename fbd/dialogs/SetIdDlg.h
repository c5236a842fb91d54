// CSetIdDlg, the station number and the relay's system settings (template 579). The dialog edits the
// project's copy of them and, with a link open, writes them all into the relay in one sequence: the new
// station number ("IW"), the system settings ("SW"), the further settings ("SWM", firmware above 2.5), the
// 'U' settings (firmware above 3.099) and the expansion settings ("XW").
#pragma once

#include "fbd/dialogs/RelaySettingsHost.h"

#include "common/link/RelayProtocol.h"
#include "platform/ui/Ui.h"

namespace fbd {

class CSetIdDlg : public CDialog, public CRelayProtocol {
public:
    enum { IDD = 579 };
    static constexpr int kExpansionCombo = 1331;
    static constexpr int kCharModeRadio = 1324; // 1324, 1109, 1299
    static constexpr int kCharMode2 = 1109;
    static constexpr int kCharMode3 = 1299;
    static constexpr int kCharCombo = 1327;
    static constexpr int kRelayStationEdit = 1305;
    static constexpr int kStationEdit = 1004;
    static constexpr int kReadButton = 1304;
    static constexpr int kExpansionCheck = 1330;
    static constexpr int kLinkRoleRadio = 1306;
    static constexpr int kKeysCheck = 1314;
    static constexpr int kRetentiveCheck = 1329;
    static constexpr int kBacklightCheck = 1328;
    static constexpr int kZKeysCheck = 1339;
    static constexpr int kSpeedCombo = 1235;
    static constexpr int kFormatCombo = 1237;
    static constexpr int kCellsRadio = 1241;
    static constexpr int kSignedRadio = 1244;
    static constexpr int kProtocolRadio = 1011;
    static constexpr int kTimeoutEdit = 1242;
    static constexpr int kTimeoutOff = 1294;
    static constexpr int kTimeoutOn = 1267;
    static constexpr int kPreview = 1302;

    explicit CSetIdDlg(IFbdSettingsHost* pHost, CWnd* pParent = nullptr);

    int m_nExpansion = 0; // combo 1331
    int m_nCharMode = -1;
    int m_nCharIndex = -1;
    int m_nRelayStation = 0;
    int m_nStation = 0;
    int m_bCheck1330 = 0;
    int m_nRadio1306 = -1;
    int m_bCheck1314 = 0;
    int m_bCheck1329 = 0;
    int m_bCheck1328 = 0;
    int m_bCheck1339 = 0;
    int m_nList1235 = -1;
    int m_nList1237 = -1;
    int m_nRadio1241 = -1;
    int m_nRadio1244 = -1;
    int m_nRadio1011 = -1;
    int m_nValue1242 = 0;
    int m_nUseValue1242 = -1;
    // Set once OK has stored the station and settings into the project, whatever the relay's write does then.
    BOOL m_bProgramChanged = FALSE;

    // The mapping between the project's settings and the controls, both ways (the station number apart).
    void LoadFromProject(const CFbdProgram& prog);
    void StoreToProject(CFbdProgram& prog) const;
    // The preview character for the leading-mark choice: 0x10, ' ', '0' or '?' by list index with the second
    // or third radio, 0 with the first.
    static char PreviewChar(int nCharMode, int nCharIndex);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnReadStation();
    afx_msg void OnChangeStation();
    afx_msg void OnTimeoutOn();
    afx_msg void OnTimeoutOff();
    afx_msg void OnCharModeNone();
    afx_msg void OnCharModeSet();
    DECLARE_MESSAGE_MAP()

private:
    void ShowPreview();
    // Runs the write sequence; false when an exchange of it failed.
    bool WriteToRelay(const CFbdProgram& prog);

    IFbdSettingsHost* m_pHost;
    bool m_bEditing = false;
};

} // namespace fbd
