// The analog input panel both editors show (template 846): the simulated values of the analog inputs
// Ai05-Ai08. Each channel has a volts edit ("#.##", 0.00-9.99) with a spin and a slider of hundredths
// (0-999), and a scaled edit ("##.##") for four times the volts (0.00-39.96). In volts mode the window is
// narrow and the volts column is edited; in scaled mode it has its full width, the volts column is disabled
// and follows the typed scaled values. What a channel's value changes in the view, where the mode lives, the
// mode captions and what a monitoring view locks are each editor's own (the derived panel).
#pragma once

#include "common/controls/ValidatedEdit.h"

#include "platform/ui/Ui.h"

#include <memory>

class CAnalogPanelDlgBase : public CDialog {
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
    static constexpr int kMaxHundredths = 999;
    static constexpr float kMaxScaled = 39.96f;

    // The edits check their text as the editor's build does.
    explicit CAnalogPanelDlgBase(EditorBuild build, CWnd* pParent = nullptr);

    // Channel c shows a value in volts: its edit (whose change applies it), slider and spin.
    virtual void ShowChannelValue(int nChannel, float fValue);
    // Hands channel c's value to the view.
    virtual void ApplyChannel(int nChannel, float fValue) = 0;
    // The hundredths of a value in volts, as the sliders and spins take them.
    static int Hundredths(float fValue) { return (int)(fValue * 100.0f + 0.0001f); }
    // The scaled text of a value in volts: four times it, "%4.2f", at least five characters.
    static CString ScaledText(float fValue);

    float m_fValue[kChannels] = {};
    int m_bScaledMode = 0;
    CRect m_rcFull;
    CRect m_rcSmall;

protected:
    // The view's mode flag (flipped by the mode button), or null without a view.
    virtual int* ScaledModeSetting() = 0;
    // The value channel c starts with when the window is made.
    virtual float StartValue(int nChannel) = 0;
    // The caption of the mode button in scaled mode and in volts mode.
    virtual UINT ModeCaption(bool bScaled) = 0;
    // After the mode's controls were shown and enabled (a monitoring view locks them here).
    virtual void AfterModeApplied() {}

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnToggleScaled();
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()

    // Every input control of the panel enabled or disabled: volts and scaled edits, spins, sliders and the
    // scaled-only controls.
    void EnableInputs(BOOL bEnable);

private:
    void OnChangeVolts(int nChannel);
    void OnChangeScaled(int nChannel);
    void ApplyMode();
    void SetPositions(int nChannel, int nHundredths);
    static int ChannelOf(const int (&ids)[kChannels], int nId);

    // Volts edits of channels 3, 2, 1, 0, then scaled edits 0-3.
    std::unique_ptr<::CMaskedEdit> m_edit[2 * kChannels];
    bool m_bReady = false;
};
