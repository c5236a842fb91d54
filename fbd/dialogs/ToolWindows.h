// The modeless tool windows of the FBD view for simulation and monitoring: the analog slider panel, the
// analog input panel, the I/O status panel, the high-speed input window and the switch panel. Each is bound
// to its template, can live without a window (the view builds the objects with itself and creates and
// destroys their windows), and talks to its view only through IToolWindowOwner. The windows' content here is
// what the view's commands rely on; the panel and dialog work completes the rest of each window.
#pragma once

#include "fbd/dialogs/ToolWindowOwner.h"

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

protected:
    BOOL OnInitDialog() override;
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

// Analog inputs Ai05-Ai08 (template 846).
class CAnalogInputPanelDlg : public CDialog {
public:
    enum { IDD = 846 };
    explicit CAnalogInputPanelDlg(CWnd* pParent = nullptr);
    IToolWindowOwner* m_pView = nullptr;
};

// The I/O status panel (template 555): buttons for the inputs and markers, lamps for the outputs.
class CInputStatusDlg : public CDialog {
public:
    enum { IDD = 555 };
    static constexpr int kFirstI = 1145;
    static constexpr int kFirstX = 1157;
    static constexpr int kFirstM = 1216;
    static constexpr int kFirstN = 3100;
    static constexpr int kFirstZ = 1184;
    static constexpr int kFirstQ = 1245;
    static constexpr int kFirstY = 1253;
    static constexpr int kMPageCombo = 1407;
    static constexpr int kNPageCombo = 1408;

    explicit CInputStatusDlg(CWnd* pParent = nullptr);

    // Shows the view's element states on the buttons and lamps.
    void RefreshButtons();

    IToolWindowOwner* m_pView = nullptr;
    int m_nMPage = 0; // 16 markers a page, pages 0-3
    int m_nNPage = 0;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSelChangeMPage();
    afx_msg void OnSelChangeNPage();
    DECLARE_MESSAGE_MAP()
};

// The 64 data-link bits as push buttons captioned "1" or "0" (template 569).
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
    IToolWindowOwner* m_pView = nullptr;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

} // namespace fbd
