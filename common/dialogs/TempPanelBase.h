// The temperature input panel both editors show (template 892): the simulated temperature inputs AT01-AT04,
// in degrees Celsius from -100.0 to 600.0 in steps of 0.1. Each channel has an edit ("###.#"), a spin and a
// slider running 0 to 7000, where the position is the temperature x 10 + 1000. Where a change goes is each
// editor's own (the derived panel).
#pragma once

#include "common/controls/ValidatedEdit.h"

#include "platform/ui/Ui.h"

#include <memory>

class CTempPanelDlgBase : public CDialog {
public:
    enum { IDD = 892 };
    static constexpr int kChannels = 4;
    static constexpr int kEdit[kChannels] = {1366, 1004, 1005, 1006};
    static constexpr int kSpin[kChannels] = {1362, 1363, 1364, 1365};
    static constexpr int kSlider[kChannels] = {1146, 1147, 1148, 1149};
    static constexpr int kMaxPosition = 7000;
    static constexpr int kZeroPosition = 1000; // 0.0 degrees
    static constexpr float kMin = -100.0f;
    static constexpr float kMax = 600.0f;

    // The edits check their text as the editor's build does.
    explicit CTempPanelDlgBase(EditorBuild build, CWnd* pParent = nullptr);

    // Channel c shows a temperature: its edit (whose change applies it), slider and spin.
    void ShowChannelValue(int nChannel, float fValue);
    // Hands channel c's temperature to the view.
    virtual void ApplyChannel(int nChannel, float fValue) = 0;

    // The slider and spin position of a temperature; tenths of a degree Celsius and QuarnFBD's tenths of a
    // degree Fahrenheit (rounded half away from zero; a negative Fahrenheit value is 0 unless the program
    // takes signed values). QuarnLAD converts the Celsius tenths by its own integer rule
    // (LadFahrenheitTenths).
    static int Position(float fValue) { return (int)(fValue * 10.0f + 1000.01f); }
    static int CelsiusTenths(float fValue);
    static int FahrenheitTenths(float fValue, bool bSigned);

    float m_fValue[kChannels] = {};
    int m_bReady = 0;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()

    // Every input control of the panel enabled or disabled (a monitoring view shows the relay's values).
    void EnableInputs(BOOL bEnable);

private:
    void OnChangeValue(int nChannel);
    void SetPositions(int nChannel, int nPosition);
    static int ChannelOf(const int (&ids)[kChannels], int nId);

    std::unique_ptr<::CMultiMaskEdit> m_edit[kChannels]; // channels 3, 2, 1, 0
};
