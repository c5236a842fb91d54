// CLanguageDlg, the relay's display language (template 756): nine choices, the ninth with a list of further
// languages. OK keeps the choice for the project (the panel draws its texts by it) and, with a link open,
// writes it into the relay, keeping the relay's other settings.
#pragma once

#include "fbd/dialogs/RelaySettingsHost.h"

#include "common/link/RelayProtocol.h"
#include "platform/ui/Ui.h"

namespace fbd {

class CLanguageDlg : public CDialog, public CRelayProtocol {
public:
    enum { IDD = 756 };
    static constexpr int kFirstRadio = 1285;
    static constexpr int kMoreCombo = 1414;

    explicit CLanguageDlg(IRelaySettingsHost* pHost, CWnd* pParent = nullptr);

    int m_nLanguage = 0;   // radio group 1285, choices 0-8
    int m_nLanguage2 = -1; // combo 1414, the languages beyond the ninth choice

    // The language code of a choice: choice + 1 for 0-7, list index + 9 for the ninth.
    static int LanguageCode(int nChoice, int nMore);
    // The value the relay is sent for a code: 0 where the relay's firmware (and brand) does not have it.
    static int CodeForRelay(int nChoice, int nCode, float fFirmware, const CString& strBrand);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    IRelaySettingsHost* m_pHost;
};

} // namespace fbd
