// The analog input panel (template 846): the simulated values of the analog inputs Ai05-Ai08. Each channel
// has a volts edit ("#.##", 0.00-9.99) with a spin and a slider of hundredths (0-999), and a scaled edit
// ("##.##") for four times the volts (0.00-39.96). In volts mode the window is narrow and the volts column is
// edited; in scaled mode it has its full width, the volts column is disabled and follows the typed scaled
// values. The mode lives in the view. Every change of a channel goes to the view's analog value, the count of
// the input and the block of that name on the sheet.
#pragma once

#include "fbd/dialogs/InputPanelOwner.h"

#include "common/controls/ValidatedEdit.h"

#include "platform/ui/Ui.h"

namespace fbd {

class CAnalogInputPanelDlg : public CDialog {
public:
    enum { IDD = 846 };
    static constexpr int kChannels = 4;
    static constexpr int kFirstInput = 5; // channel c is Ai05 + c
    static constexpr int kVoltsEdit[kChannels] = {1366, 1004, 1005, 1006};
    static constexpr int kScaledEdit[kChannels] = {1385, 1386, 1387, 1388};
    static constexpr int kSpin[kChannels] = {1362, 1363, 1364, 1365};
    static constexpr int kSlider[kChannels] = {1146, 1147, 1148, 1149};
    static constexpr int kModeButton = 1384;
    static constexpr int kNarrowEdge = 1389;
    static constexpr int kFirstScaledOnly = 1390; // 1390-1393 show only in scaled mode
    static constexpr UINT kVoltsModeCaption = 62326;
    static constexpr UINT kScaledModeCaption = 62327;
    static constexpr int kMaxHundredths = 999;
    static constexpr float kMaxScaled = 39.96f;

    explicit CAnalogInputPanelDlg(CWnd* pParent = nullptr);

    // Channel c shows a value in volts: its edit (whose change applies it), slider and spin.
    void ShowChannelValue(int nChannel, float fValue);
    // Hands channel c's value to the view: analog value, count and block.
    void ApplyChannel(int nChannel, float fValue);
    // The hundredths of a value in volts, as the sliders and spins take them.
    static int Hundredths(float fValue) { return (int)(fValue * 100.0f + 0.0001f); }
    // The scaled text of a value in volts: four times it, "%4.2f", at least five characters.
    static CString ScaledText(float fValue);

    IInputPanelOwner* m_pView = nullptr;
    float m_fValue[kChannels] = {};
    int m_bScaledMode = 0;
    CRect m_rcFull;
    CRect m_rcSmall;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnToggleScaled();
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()

private:
    void OnChangeVolts(int nChannel);
    void OnChangeScaled(int nChannel);
    void ApplyMode();
    void SetPositions(int nChannel, int nHundredths);
    static int ChannelOf(const int (&ids)[kChannels], int nId);

    CMaskedEdit m_edit[2 * kChannels]; // volts edits of channels 3, 2, 1, 0, then scaled edits 0-3
    bool m_bReady = false;
};

} // namespace fbd
