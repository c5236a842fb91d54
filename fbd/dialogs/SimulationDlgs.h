// The two modal dialogs of the simulation menu: the analog inputs' gains and offsets (CSetAnalogDlg,
// template 771) and the timed simulation stimuli (CTreeTabDlg, template 225). Gains and offsets travel in
// the dialog's members; the rule editor's content is completed by the dialog work.
#pragma once

#include "platform/ui/Ui.h"

namespace fbd {

class CSetAnalogDlg : public CDialog {
public:
    enum { IDD = 771 };
    static constexpr int kChannels = 8;
    // Gain and offset edits of channel c.
    static constexpr int kGainEdits[kChannels] = {1307, 1008, 1010, 1012, 1014, 1016, 1018, 1020};
    static constexpr int kOffsetEdits[kChannels] = {1308, 1009, 1011, 1013, 1015, 1017, 1019, 1021};

    explicit CSetAnalogDlg(CWnd* pParent = nullptr);

    int m_nGain[kChannels] = {10, 10, 10, 10, 10, 10, 10, 10}; // 0-999
    int m_nOffset[kChannels] = {};                             // -50..50

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CTreeTabDlg : public CDialog {
public:
    enum { IDD = 225 };
    explicit CTreeTabDlg(CWnd* pParent = nullptr);
};

} // namespace fbd
