// The modeless tool windows of the FBD view for simulation and monitoring that live here: the analog slider
// panel and the switch panel (the input panels, the high-speed input windows and the simulation dialogs have
// their own files; this header brings in the input panels the view's tool-window code uses with them). Each is
// bound to its template, can live without a window (the view builds the objects with itself and creates and
// destroys their windows), and talks to its view only through IToolWindowOwner.
#pragma once

#include "fbd/dialogs/AnalogInputPanel.h"
#include "fbd/dialogs/IoStatusPanel.h"
#include "fbd/dialogs/TemperaturePanel.h"
#include "fbd/dialogs/ToolWindowOwner.h"

#include "common/dialogs/HoverButton.h"
#include "common/dialogs/SwitchPanelDlg.h"

#include "common/controls/ValidatedEdit.h"

#include "platform/ui/Ui.h"

namespace fbd {

// Simulated analog inputs Ai01-Ai04, which share their terminals with I09-I0C (template 2000). Each channel
// has a volts edit ("#.##"), a spin and a slider of hundredths (0-999) and two indicators: on sets 9.80 V,
// off 4.99 V. The digital state follows the value with the relay's hysteresis: on from 9.80 V, off from
// 4.99 V down. Every change goes at once to the view (analog value, I state, the blocks, the sheet).
class CSimAnalogDlg : public CDialog {
public:
    enum { IDD = 2000 };
    static constexpr int kFirstEdit = 2001;      // volts of channel c: 2001 + c
    static constexpr int kFirstSpin = 2005;      // 2005 + c
    static constexpr int kFirstSlider = 2009;    // 2009 + c
    static constexpr int kFirstIndicator = 2013; // on: 2013 + 2c, off: 2014 + 2c
    static constexpr float kOnValue = 9.8f;
    static constexpr float kOffValue = 4.99f;
    static constexpr int kOnHundredths = 980;  // the input switches on from here
    static constexpr int kOffHundredths = 499; // and off from here down
    static constexpr int kMaxHundredths = 999;

    explicit CSimAnalogDlg(CWnd* pParent = nullptr);

    // Channel c (0-3) shows a value in volts (edit, spin, slider); the edit's change applies it.
    void SetChannelValue(int nChannel, float fValue);
    // The digital state of channel c after a value of so many hundredths, shown on the indicators.
    void UpdateDigitalState(int nChannel, int nHundredths);
    // Hands channel c's value and state to the view.
    void ApplyChannel(int nChannel, float fValue);
    // The hundredths a value in volts stands for.
    static int Hundredths(float fValue) { return (int)(fValue * 100 + 0.1f); }

    float m_fValue[8] = {};
    int m_bOn[8] = {};
    IToolWindowOwner* m_pView = nullptr;
    // The eight on/off indicators, bound to 2019, 2020, 2017, 2018, 2015, 2016, 2013 and 2014 in this order:
    // channel c's on indicator is entry 6 - 2c, its off indicator entry 7 - 2c. The state shows as the
    // indicator held down.
    CHoverButton m_btnIndicator[8];
    CHoverButton& OnIndicator(int c) { return m_btnIndicator[6 - 2 * c]; }
    CHoverButton& OffIndicator(int c) { return m_btnIndicator[7 - 2 * c]; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnChangeValue1() { OnChangeValue(0); }
    afx_msg void OnChangeValue2() { OnChangeValue(1); }
    afx_msg void OnChangeValue3() { OnChangeValue(2); }
    afx_msg void OnChangeValue4() { OnChangeValue(3); }
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()

private:
    void OnChangeValue(int nChannel);
    void ShowIndicators(int nChannel);
    void SetControlPositions(int nChannel, int nHundredths);
    CMaskedEdit m_edit[4];
    bool m_bInSetValue = false;
};

} // namespace fbd
