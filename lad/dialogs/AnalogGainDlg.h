// CAnalogGainDlg, the gain and offset of the relay's eight analog inputs (template 214): per input k a gain
// edit (1137 + 2k), read as an integer as it is typed and kept within 1-999, and an offset edit (1138 + 2k),
// which holds only what its typing rule allows (AnalogGain.h).
// OK checks every gain first, stores all eight inputs into the program's analog input table and, while the
// view is linked, writes each input that does not hold the defaults or that this dialog changed into the
// relay ("AW", one frame per input, stopping at the first failed exchange).
#pragma once

#include "lad/dialogs/AnalogGain.h"

#include "common/link/RelayProtocol.h"
#include "platform/ui/Ui.h"

#include <functional>

namespace lad {

class CAnalogGainDlg : public CDialog, public CRelayProtocol {
public:
    enum { IDD = 214 };
    static constexpr int kAwCommand = 62;
    static constexpr int GainEdit(int k) { return 1137 + 2 * k; }
    static constexpr int OffsetEdit(int k) { return 1138 + 2 * k; }

    CAnalogGainDlg(CLadProgram& program, ILinkOwner* pOwner, CWnd* pParent = nullptr);

    // Set before DoModal: whether the view is linked, and the relay's firmware.
    bool m_bLinked = false;
    float m_fFirmware = 3.0f;
    // Called once OK stored the inputs (the view marks the document and takes an undo step when they changed).
    std::function<void()> m_onStored;

    // The gains as last read (1-999), and the offset texts as last allowed.
    int m_nGain[kAnalogGainInputs];
    CString m_strOffset[kAnalogGainInputs];
    // The inputs sent by the last OK, in order (a failed one last).
    std::vector<int> m_sent;

protected:
    // The integer exchange of one gain edit (m_nExchangeGain, 0-7), as a gain's change reads it.
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnEditChange(UINT nId);
    DECLARE_MESSAGE_MAP()

private:
    CString Text(int nId);
    void ShowGain(int i);
    CLadProgram& m_program;
    bool m_bRefreshing = false;
    int m_nExchangeGain = -1;
};

// The dialog over the view's program and link (the opener of command 32815 and of the HMI editor's button).
INT_PTR RunAnalogGainDialog(CWnd* pParent, CLadProgram& program, ILinkOwner* pOwner, bool bLinked, float fFirmware,
                            const std::function<void()>& onStored);

} // namespace lad
