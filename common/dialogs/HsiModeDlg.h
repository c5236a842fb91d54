// The high-speed input window both editors show in a simulation (template 784): the simulated values of
// HS-I01 and HS-I02, 1-1000 each in QuarnFBD and 0-1000 in QuarnLAD (0: the input counts nothing), which Set
// (1145, or Enter) hands to the view.
#pragma once

#include "common/controls/EditorBuild.h"
#include "common/dialogs/SimToolOwners.h"

#include "platform/ui/Ui.h"

class CHsiModeDlg : public CDialog {
public:
    enum { IDD = 784 };
    static constexpr int kValue1Edit = 1003;
    static constexpr int kValue2Edit = 1007;
    static constexpr int kApplyButton = 1145;
    static constexpr int kMinValue = 1;    // QuarnFBD's lowest value
    static constexpr int kLadMinValue = 0; // QuarnLAD's
    static constexpr int kMaxValue = 1000;

    explicit CHsiModeDlg(EditorBuild build = EditorBuild::Fbd, CWnd* pParent = nullptr);

    int m_nValue1 = 1;
    int m_nValue2 = 1;
    IHsiOwner* m_pView = nullptr;
    const int m_nMinValue; // the lowest value of the editor's range

    // Enter sets the values (as Set does) and Escape is kept, so neither key closes the window; its close box
    // is the framework's Cancel, which hides it.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnApply();
    DECLARE_MESSAGE_MAP()
};
