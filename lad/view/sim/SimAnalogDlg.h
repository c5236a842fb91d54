// The simulation analog tool (template 2000, modeless): per analog input A1-A4 an edit field of volts, a spin
// button, a slider and an ON and an OFF lamp button; it writes the volts, the converter count and the digital
// input of the same terminal (SimAnalogChannels) and reaches the view through ISimAnalogHost.
#pragma once

#include "lad/view/sim/SimTools.h"

#include "common/controls/ValidatedEdit.h"
#include "common/dialogs/HoverButton.h"

#include "platform/ui/Ui.h"

namespace lad {

inline constexpr UINT kSimAnalogTemplate = 2000;

class ISimAnalogHost {
public:
    virtual ~ISimAnalogHost() = default;
    virtual CLadRunState& AnalogRunState() = 0;
    virtual int AnalogModelCode() { return 8; }
    // A value was written: the input status tool refreshes, the view repaints.
    virtual void AnalogChanged() {}
    // The remembered place of the tool, or null before its first showing.
    virtual const CRect* AnalogPlace() { return nullptr; }
};

class CSimAnalogDlg : public CDialog {
public:
    explicit CSimAnalogDlg(ISimAnalogHost& host) : m_host(host) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    // Shows channel c's value (edit, spin, slider, lamps) and writes it to the view.
    void SetChannelValue(int c, float v);
    void UpdateDigitalState(int c, int h) { m_channels.UpdateDigitalState(c, h); }
    // The controls from the channels' values and states.
    void ShowChannel(int c);

    SimAnalogChannels m_channels;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void ShowPositionAndLamps(int c, int h);
    ISimAnalogHost& m_host;
    bool m_bShowing = false;
    // The eight on/off lamps, controls 2013 + 2c (on) and 2014 + 2c (off) of channel c: owner-drawn buttons
    // without a hover look, the channel's state shown as the lamp held down.
    CHoverButton m_lamps[8];
    // The channels' edit fields take volts from 0.00 to 9.99 only.
    CMaskedEdit m_edits[4] = {CMaskedEdit("#.##"), CMaskedEdit("#.##"), CMaskedEdit("#.##"),
                              CMaskedEdit("#.##")};
};

} // namespace lad
