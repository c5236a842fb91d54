// CLanguageDlg, the relay's display language (template 756 of either editor): nine choices, the ninth with a
// list of further languages. OK keeps the choice for the project (the panel draws its texts by it) and, with a
// link open, writes it into the relay, keeping the relay's other settings. The editor (g_link's program) picks
// the list's control id, the firmware step of the eighth choice and the settings frame's command.
#pragma once

#include "common/dialogs/RelaySettingsHost.h"

#include "common/link/RelayProtocol.h"
#include "platform/ui/Ui.h"

class CLanguageDlg : public CDialog, public CRelayProtocol {
public:
    enum { IDD = 756 };
    static constexpr int kFirstRadio = 1285;
    static constexpr int kMoreCombo = 1414;    // QuarnFBD's template
    static constexpr int kLadMoreCombo = 1307; // QuarnLAD's template

    explicit CLanguageDlg(IRelaySettingsHost* pHost, CWnd* pParent = nullptr);

    int m_nLanguage = 0;   // radio group 1285, choices 0-8
    int m_nLanguage2 = -1; // combo 1414, the languages beyond the ninth choice
    // The program took the chosen language (OK was pressed), whether or not the relay's exchange then went
    // through: the caller marks the project for it even when the window is then cancelled.
    BOOL m_bProgramChanged = FALSE;

    // The language code of a choice: choice + 1 for 0-7, list index + 9 for the ninth.
    static int LanguageCode(int nChoice, int nMore);
    // The value the relay is sent for a code: 0 where the relay's firmware (and brand) does not have it.
    // QuarnLAD's eighth choice needs firmware 3.199, QuarnFBD's 3.2.
    static int CodeForRelay(int nChoice, int nCode, float fFirmware, const CString& strBrand,
                            RelayProgram program = RelayProgram::Fbd);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    int MoreCombo() const { return GetProgram() == RelayProgram::Lad ? kLadMoreCombo : kMoreCombo; }

    IRelaySettingsHost* m_pHost;
};
