// The analog inputs' gain and offset dialog (template 771): a gain of 0-999 and an offset of -50..50 for each
// of the relay's eight analog inputs. The dialog edits the project's copies, refuses a keystroke that breaks a
// field's rule by putting the field's last text back, and on OK writes the values into the project and, while
// a relay is linked, sends them to it with one "AW" frame per input (inputs 1-4 on firmware 1.6 and below).
#pragma once

#include "fbd/dialogs/RelaySettingsHost.h"

#include "common/link/RelayProtocol.h"

#include "platform/ui/Ui.h"

namespace fbd {

class CSetAnalogDlg : public CDialog {
public:
    enum { IDD = 771 };
    static constexpr int kChannels = 8;
    // Gain and offset edits of input c + 1.
    static constexpr int kGainEdits[kChannels] = {1307, 1008, 1010, 1012, 1014, 1016, 1018, 1020};
    static constexpr int kOffsetEdits[kChannels] = {1308, 1009, 1011, 1013, 1015, 1017, 1019, 1021};
    static constexpr int kAnalogWriteCommand = 62;
    static constexpr int kFrameLength = 17;

    explicit CSetAnalogDlg(IFbdSettingsHost* pHost, CWnd* pParent = nullptr);

    CRelayProtocol m_relay;
    int m_nGain[kChannels] = {10, 10, 10, 10, 10, 10, 10, 10};
    CString m_strOffset[kChannels]; // an optional sign and up to two digits

    // Whether an offset text has an allowed shape (empty, a sign alone, "+5", "-50", "7", "45"...).
    static bool OffsetShapeAllowed(const CString& strText);
    // The 17-byte "AW" frame of input n (1-8) with a gain, a sign and an offset's absolute value.
    void BuildFrame(BYTE* pFrame, int nInput, int nGain, int bPositive, int nOffset);
    // Sends the project's values of inputs 1 to n (n by the relay's firmware); stops at the first failed
    // exchange. Returns the number of inputs the relay took.
    int WriteToRelay();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void OnChangeGain(int nChannel);
    void OnChangeOffset(int nChannel);
    IFbdSettingsHost* m_pHost;
    bool m_bReady = false; // the fields hold the values: their change notifications count from here
};

} // namespace fbd
