// The link settings without their dialog: the link settings file zephcomfile.ini (its reader and writer), the
// port list, the module list of the last discovery with the names the user gave, the station search range,
// and the steps of opening, closing and re-addressing. CLinkSettingsModel holds what the Link Com Port dialog
// shows; the dialog class only moves it to and from its controls.
//
// The file lives in the user's configuration folder and is replaced atomically; a port named in it is only
// ever chosen among the ports the system lists, never opened by its name alone.
#pragma once

#include "common/link/SerialLink.h"
#include "platform/core/String.h"

#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kLinkSettingsFileName = "zephcomfile.ini";
// The port list's entry for a link over an Ethernet link module.
inline constexpr const char* kTcpIpPortName = "TCPIP";

// What the link settings file holds.
struct LinkSettingsFile {
    // Line 1: the chosen entry of the port list ("COMn" or "TCPIP").
    CString strPort;
    // Line 2, only with "TCPIP": the module combo's text (the chosen module's MAC text).
    CString strModule;
    // The modules of the last discovery: MAC and name (" " in the file for an empty name).
    ModuleList modules;
};

// <config folder>/zephcomfile.ini.
CString LinkSettingsPath();
// The file's text for these choices; discovered modules are written only when there are some.
std::string FormatLinkSettings(const CString& strPort, const CString& strModule,
                               const ModuleList& discovered);
// Reads the file's lines as the module reader does: FALSE (and `out` holds line 1 at most) for a missing file
// or one of 3 bytes or fewer. A count line or pair that is missing or malformed ends the list; names are kept
// as written (" " included).
BOOL ParseLinkSettings(std::string_view text, LinkSettingsFile& out);
// Line 1 of the file, empty without a file.
CString ReadLinkSettingsPort(const CString& strPath = LinkSettingsPath());
BOOL ReadLinkSettingsFile(LinkSettingsFile& out, const CString& strPath = LinkSettingsPath());
// Replaces the file atomically (the folder is made when missing); FALSE when it cannot be written.
BOOL WriteLinkSettingsFile(const CString& strPort, const CString& strModule, const ModuleList& discovered,
                           const CString& strPath = LinkSettingsPath());

// The port list: the serial-port key's names upper-cased, sorted by the number after "COM", one per number,
// then "TCPIP". The selection is the last entry equal to line 1 of the file, else entry 0; -1 for an empty
// list (the key could not be read).
struct PortList {
    std::vector<CString> names;
    int selected = -1;
};
PortList BuildPortList(BOOL bKeyOpened, const std::vector<CString>& keyValues, const CString& strLine1);
// The data of every value of HKEY_LOCAL_MACHINE "Hardware\DeviceMap\SerialComm"; FALSE when it cannot be
// opened.
BOOL ReadSerialCommKey(std::vector<CString>& values);

// The name given to Open: the combo text trimmed; a name longer than four characters gets the device name
// space prefix "\\.\".
CString PortNameForOpen(const CString& strComboText);
// "192.168.0.7(Hall)": the module's IP text, "(", its name, ")"; a module without a name shows "()".
CString ModuleCaption(const ModuleEntry& module);
// The index of the module with that MAC text (exact), -1 when there is none.
int FindModuleByMac(const ModuleList& modules, const CString& strMac);

// Station search range edits: a value of 100 or more returns to the previous one; a negative one becomes 0
// (from) or 99 (to).
int ClampSearchFrom(int nValue, int nPrevious);
int ClampSearchTo(int nValue, int nPrevious);

// The dialog's state and the steps of its buttons.
class CLinkSettingsModel {
public:
    explicit CLinkSettingsModel(CSerialLink& link = g_link) : m_link(link) {}

    // The link object the steps open, close and scan with.
    CSerialLink& Link() { return m_link; }

    // Results for the caller after OK.
    BOOL m_bPortOpened = FALSE;
    int m_nSearchStation = 0;
    int m_nSearchFrom = 0;
    int m_nSearchTo = 99;

    // 0 serial, 1 TCP/IP; -1 until known.
    int m_nLinkType = -1;
    // The port list and its selection.
    PortList m_ports;
    // The modules of the last discovery, the ones the file named, and the file's module line.
    ModuleList m_modules;
    ModuleList m_knownModules;
    CString m_strLastModule;
    // The module combo's selection (-1 none).
    int m_nModule = -1;

    // Fills m_ports from the serial-port key and line 1 of the file; returns the selection.
    int FillPortList();
    // Discovers the modules, takes their names from the file, closes the link object; the number found, or
    // -1.
    int ScanModules();
    // Reads the file: the last module line, the known modules, and the names of the discovered ones.
    void ReadModuleNames();
    // Writes the file for the current choices (after a successful Open).
    BOOL WriteLinkFile();

    // The selected port's name, or empty.
    CString SelectedPortName() const;
    BOOL IsTcpIpSelected() const { return SelectedPortName() == kTcpIpPortName; }
    // The selected module, or nullptr.
    const ModuleEntry* SelectedModule() const;
    // Selects the module with that MAC text, entry 0 when it is not in the list; -1 with an empty list.
    int SelectModuleByMac(const CString& strMac);

    enum class OpenResult {
        Opened,
        AlreadyOpen, // "the port opened already!"
        NoModule,    // TCPIP chosen without a module to reach: refused before Open
        NoPort,      // nothing chosen
        Failed,      // Open failed: nothing is shown, the caller does not start the link
    };
    // OK: prepares the name (and the peer for TCP/IP), opens the link, sets it up (QuarnFBD also sets the
    // read timer), writes the file. bReadTimer: QuarnFBD's set-up.
    OpenResult OpenLink(BOOL bReadTimer);
    // The close button: closes an open link; TRUE when it closed.
    BOOL CloseLink();
    // Gives the selected module a new address, then discovers again and reselects it by its old MAC text;
    // TRUE when the module acknowledged. The link object is closed afterwards.
    BOOL ReaddressSelected(const CString& strNewIp);
    // Gives the module with that MAC an address; when it acknowledged, waits 5000 ms for the module to
    // restart, discovers again and selects it by its MAC. TRUE when acknowledged. The link object is closed
    // afterwards.
    BOOL ReaddressByMac(const CString& strIp, const CString& strMac);

private:
    CSerialLink& m_link;
};
