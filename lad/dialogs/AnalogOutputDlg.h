// CAnalogOutputDlg, the ladder's four analog output channels (template 269): per channel a source (combo: a
// fixed value or an element kind), the fixed value's raw output value (value edit) or the element's number
// (number edit), the mode (combo), and its description; text 1043 describes the focused channel. It works on
// copies of the channels (AnalogOutput.h); RunAnalogOutputDialog is the view's opener.
#pragma once

#include "lad/dialogs/AnalogOutput.h"

#include "platform/ui/Ui.h"

namespace lad {

class CAnalogOutputDlg : public CDialog {
public:
    enum { IDD = 269 };
    static constexpr int kValueEdits[kAnalogOutputs] = {1003, 1007, 1230, 1286};
    static constexpr int kNumberEdits[kAnalogOutputs] = {1246, 1247, 1248, 1249};
    static constexpr int kSourceCombos[kAnalogOutputs] = {1282, 1283, 1284, 1285};
    static constexpr int kModeCombos[kAnalogOutputs] = {1292, 1293, 1294, 1295};
    static constexpr int kDescriptions[kAnalogOutputs] = {1311, 1312, 1313, 1314};
    static constexpr int kInfo = 1043;

    explicit CAnalogOutputDlg(CWnd* pParent = nullptr);

    AnalogOutChannel m_channels[kAnalogOutputs];
    CString m_strInfo;

    // The channel a control belongs to, or -1.
    static int ChannelOfControl(int nId);

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSourceChange(UINT nId);
    afx_msg void OnModeChange(UINT nId);
    afx_msg void OnValueChange(UINT nId);
    afx_msg void OnNumberChange(UINT nId);
    afx_msg void OnChannelFocus(UINT nId);
    DECLARE_MESSAGE_MAP()

private:
    // Every channel's controls from m_channels, and the focused channel's text.
    void RefreshChannels();
    void ShowDescription(int n);
    void SetText(int nId, const CString& text);
    CString GetText(int nId);
    bool m_bRefreshing = false;
    CString m_strShown[2][kAnalogOutputs]; // the value and number texts last accepted
};

// The dialog on the program's four channels; on OK they go back into the output table and registers D0-D7.
INT_PTR RunAnalogOutputDialog(CWnd* pParent, CLadProgram& program);

} // namespace lad
