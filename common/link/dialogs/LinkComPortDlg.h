// The Link Com Port dialog of both editors (template 522) and the module address dialog it opens (template
// 281). The dialog moves CLinkSettingsModel's state to and from its controls; every decision about ports,
// modules, the file and the link lives in the model. The editor comes from g_link (QuarnLAD's copy differs in
// a few texts, in its set-up and in what its close button tells the view).
#pragma once

#include "common/link/LinkSettings.h"
#include "common/link/RelayProtocol.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ToolTipCtrl.h"

// Template and control ids.
inline constexpr UINT kLinkComPortTemplate = 522;
inline constexpr UINT kIpAddressTemplate = 281;
inline constexpr UINT kTextEntryTemplate = 282;
namespace linkdlg {
inline constexpr int kFullFrame = 1410;     // hidden static spanning the dialog's full size
inline constexpr int kShortBottom = 1407;   // hidden static: the dialog ends here without the TCP/IP part
inline constexpr int kTcpTop = 1406;        // separator above the TCP/IP part
inline constexpr int kLowerTop = 1408;      // separator above the lower block in the TCP/IP layout
inline constexpr int kModuleLabel = 1409;   // static beside the module combo
inline constexpr int kStationGroup = 1094;  // group box of the station choice
inline constexpr int kTcpGroup = 1245;      // group box of the TCP/IP part
inline constexpr int kPortCombo = 1311;     // ports and "TCPIP"
inline constexpr int kModuleCombo = 1312;   // discovered modules (their MAC texts)
inline constexpr int kModuleButton = 1313;  // the chosen module's caption; opens the address dialog
inline constexpr int kLinkSerial = 1314;    // radio group of the link type: serial, TCP/IP
inline constexpr int kLinkTcpIp = 1334;     //   its second button
inline constexpr int kByMacButton = 1317;   // gives a module an address by its MAC
inline constexpr int kStationOwn = 1332;    // radio group: the project's station number
inline constexpr int kStationSearch = 1333; //   search a range
inline constexpr int kSearchFrom = 1003;    // edit, 0-99
inline constexpr int kSearchTo = 1007;      // edit, 0-99
inline constexpr int kCloseLink = 1141;     // closes an open link
// Module address dialog.
inline constexpr int kAddressField = 1315;
inline constexpr int kModuleName = 1316;
// Address-by-MAC dialog.
inline constexpr int kMacEdit = 1318;
} // namespace linkdlg

// A discovered module's new address and the user's name for it.
class CIpAddressDlg : public CDialog {
public:
    explicit CIpAddressDlg(CWnd* pParent = nullptr);

    // In and out: the dotted address (control 1315) and the name (edit 1316, at most 26 characters).
    CString m_strAddress;
    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class CLinkComPortDlg : public CDialog, public CRelayProtocol {
public:
    // pOwner: the view the dialog opens and closes the link for (SetLinkOwner can give it later).
    explicit CLinkComPortDlg(CWnd* pParent = nullptr, ILinkOwner* pOwner = nullptr);

    // Results for the caller after OK.
    BOOL m_bPortOpened = FALSE;
    int m_nSearchStation = 0;
    int m_nSearchFrom = 0;
    int m_nSearchTo = 99;

    // 0 serial, 1 TCP/IP (-1 until the dialog starts); the port combo's selection.
    int m_nLinkType = -1;
    int m_nPort = -1;
    // The dialog is laid out with its TCP/IP part.
    BOOL m_bTcpLayout = TRUE;
    // The module button's caption (its tool tip shows it).
    CString m_strButtonText;

    // The state behind the controls (ports, modules, the file).
    CLinkSettingsModel& Model() { return m_model; }

    // Fills the port combo from the model; the selected index or -1.
    int FillPortList();
    // Discovers the modules, lists their MAC texts in the module combo, takes their names from the file and
    // closes the link object; the number found, or -1.
    int ScanModules();
    // ScanModules with the wait shown: the dialog painted as it stands, the busy cursor during the scan.
    int ScanModulesShowingTheWait();

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnCloseLink();
    afx_msg void OnModuleButton();
    afx_msg void OnAddressByMac();
    afx_msg void OnPortChange();
    // The link type's radio buttons choose the port: TCP/IP the "TCPIP" entry, Serial port the serial port
    // chosen last (the first one when none was).
    afx_msg void OnLinkSerial();
    afx_msg void OnLinkTcpIp();
    afx_msg void OnModuleChange();
    afx_msg void OnStationOwn();
    afx_msg void OnStationSearch();
    afx_msg void OnSearchFromChange();
    afx_msg void OnSearchToChange();
    DECLARE_MESSAGE_MAP()

private:
    struct ChildPlace {
        HWND hwnd;
        RECT rect; // in the dialog's client area, as the template placed it
    };

    bool IsLad() const { return GetProgram() == RelayProgram::Lad; }
    CString NoModuleCaption() const;
    // The module combo again from the model, with the model's selection.
    void ListModules();
    // The selected module's caption on the module button (the no-module text without one), and the tip.
    void ShowModuleCaption();
    void SetButtonText(const CString& strText);
    void EnableItem(int nID, BOOL bEnable);
    void EnableLinkTypeRadios(BOOL bEnable);
    void CheckLinkType();
    // Lays the dialog out with or without its TCP/IP part.
    void ApplyLayout(BOOL bTcpLayout);
    // Clamps a range edit after a change; nValue is the member behind it.
    void ClampRangeEdit(int nID, int& nValue, bool bTo);
    // A message in the program's message dialog (through the view), else a message box.
    void ShowText(const CString& strText);

    CLinkSettingsModel m_model;
    CToolTipCtrl m_toolTip;
    // The port combo (1311) and the module combo (1312).
    CComboBox m_comboPorts;
    CComboBox m_comboModules;
    std::vector<ChildPlace> m_places;
    RECT m_rcFull{};
    bool m_bAdjusting = false;
    int m_nLastSerialPort = -1;
};
