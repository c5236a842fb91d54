// The switch panel both editors show in a simulation or a monitor (template 569): the 64 data-link bits as push
// buttons captioned "1" or "0". A click flips a bit in the panel and in the view's table; while the view
// monitors a relay the bits are the relay's and a click changes nothing.
#pragma once

#include "common/dialogs/SimToolOwners.h"

#include "platform/ui/Ui.h"

class CSwitchPanelDlg : public CDialog {
public:
    enum { IDD = 569 };
    static constexpr int kFirstButton = 1145;
    static constexpr int kButtons = 64;

    explicit CSwitchPanelDlg(CWnd* pParent = nullptr);

    // Copies the view's link bits into the panel and onto the buttons.
    void UpdateButtons();
    // Flips the bit of button nId in the panel and in the view's table.
    void ToggleSwitch(int nId);

    int m_bState[kButtons] = {};
    ISwitchPanelOwner* m_pView = nullptr;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
