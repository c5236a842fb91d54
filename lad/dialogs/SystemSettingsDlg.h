// CSystemSetDlg, the relay's station number and system settings (template 223) over SystemSettingsForm. OK
// checks the station number (0-99) and the option value (6-90 while switched on), converts the data register
// constants when the signed-value choice changed, stores the settings into the program and the new station
// number through the opener, and, while the view is linked, writes them into the relay in order (IW, SW, SWM
// above firmware 2.5, SWU above 3.099, XW), each only after the one before succeeded; a failed exchange keeps
// the dialog open with the settings stored, so OK sends them again.
#pragma once

#include "lad/dialogs/SystemSettings.h"

#include "common/link/RelayProtocol.h"
#include "platform/ui/Ui.h"

#include <functional>
#include <vector>

namespace lad {

// What the dialog needs of the view's link.
struct SystemSettingsLink {
    bool bLinked = false;
    float fFirmware = 3.0f;
    CString strVariant; // the relay variant text ("YPT" or empty)
    int nAltBrand = 0;  // the view's brand flag (1 in a DRAVIK or PELLAM build), sent x 16 in the SWU frame
};

class CSystemSetDlg : public CDialog, public CRelayProtocol {
public:
    enum { IDD = 223 };
    static constexpr int kOldStation = 1194, kStation = 1195, kSetting6 = 1197, kSetting5Off = 1199;
    static constexpr int kSetting1 = 1200, kSetting3Off = 1203, kSetting4 = 1204, kSetting2 = 1205;
    static constexpr int kSetting0 = 1206, kSearch = 1207, kOptA = 1235, kOptB = 1237, kOptC = 1011;
    static constexpr int kOptD = 1241, kOptValue = 1242, kSigned = 1244, kOptValueOff = 1294;
    static constexpr int kOptValueOn = 1267, kGroupNone = 1324, kGroupFirst = 1109, kGroupSecond = 1299;
    static constexpr int kSetting8Choice = 1327, kPreview = 1302;
    static constexpr UINT kPreviewText = 61775;

    CSystemSetDlg(CLadProgram& program, int nDocStation, ILinkOwner* pOwner, CWnd* pParent = nullptr);

    SystemSettingsLink m_link;
    // Called once OK stored the settings, with the new station number (the view takes it into the document
    // and renumbers its data links when it changed, marks the document and repaints).
    std::function<void(int nStation)> m_onStored;

    SystemSettingsForm m_form;
    // The frames sent by the last OK, by their letters ("IW", "SW", "SWM", "SWU", "XW").
    std::vector<CString> m_sent;

    // The preview text of the form's setting 8.
    CString PreviewText() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnOptValueOff();
    afx_msg void OnOptValueOn();
    afx_msg void OnSetting8Change();
    DECLARE_MESSAGE_MAP()

private:
    void ShowSetting8();
    // The exchanges of OK; false at the first failed one (XW's result is not checked).
    bool SendSettings();
    bool Send(BYTE* pRequest, int nCommand, const char* pszLetters);

    CLadProgram& m_program;
    int m_nDocStation;
};

} // namespace lad
