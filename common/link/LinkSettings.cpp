// The link settings file and the Link Com Port dialog's logic. The file is small text: it is read whole (at
// most 64 KiB, at most 256 modules) and every count in it is checked against the lines that follow.
#include "common/link/LinkSettings.h"

#include "platform/core/Clock.h"
#include "platform/core/SafeFile.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/Folders.h"
#include "platform/os/Profile.h"
#include "platform/serial/SerialSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

constexpr size_t kMaxFileBytes = 64 * 1024;
constexpr int kMaxModules = 256;

// The file's lines, without their line ends (a "\r" left by another system's writer goes too).
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(pos, end - pos));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        pos = end + 1;
    }
    return lines;
}

// The file's text when it is a regular file of at most kMaxFileBytes; anything else (missing, a FIFO, a
// device, an oversized file) reads as no file.
bool ReadWholeFile(const CString& strPath, std::string& text) {
    return platform::ReadRegularFile(std::string((const char*)strPath), kMaxFileBytes, text);
}

// A whole non-negative decimal number, or -1.
int ParseCount(const std::string& s) {
    if (s.empty() || s.size() > 6)
        return -1;
    for (char c : s)
        if (!std::isdigit((unsigned char)c))
            return -1;
    return std::atoi(s.c_str());
}

bool IsDevicePath(const CString& name) {
    return name.GetLength() > 1 && ((const char*)name)[0] == '/';
}

// The number after "COM" of a port name; names without it sort first.
int PortNumber(const CString& name) {
    if (name.GetLength() < 3 || name.Left(3) != "COM")
        return 0;
    return std::atoi((const char*)name + 3);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// The file

CString LinkSettingsPath() {
    return platform::GetConfigFolder() + "/" + kLinkSettingsFileName;
}

std::string FormatLinkSettings(const CString& strPort, const CString& strModule,
                               const ModuleList& discovered) {
    std::string text;
    text += (const char*)strPort;
    text += '\n';
    if (strPort == kTcpIpPortName) {
        text += (const char*)strModule;
        text += '\n';
    }
    if (!discovered.empty()) {
        text += std::to_string(discovered.size());
        text += '\n';
        for (const ModuleEntry& m : discovered) {
            text += (const char*)m.m_strMac;
            text += '\n';
            text += m.m_strName.IsEmpty() ? std::string(" ") : std::string((const char*)m.m_strName);
            text += '\n';
        }
    }
    return text;
}

BOOL ParseLinkSettings(std::string_view text, LinkSettingsFile& out) {
    out = LinkSettingsFile{};
    const std::vector<std::string> lines = SplitLines(text);
    if (!lines.empty())
        out.strPort = lines[0].c_str();
    if (text.size() <= 3)
        return FALSE;
    size_t next = 1;
    if (out.strPort == kTcpIpPortName) {
        if (next < lines.size())
            out.strModule = lines[next].c_str();
        ++next;
    }
    if (next >= lines.size())
        return TRUE;
    const int count = ParseCount(lines[next++]);
    for (int i = 0; i < std::min(count, kMaxModules); ++i) {
        if (next + 1 >= lines.size())
            break;
        ModuleEntry m;
        m.m_strMac = lines[next].c_str();
        m.m_strName = lines[next + 1].c_str();
        out.modules.push_back(m);
        next += 2;
    }
    return TRUE;
}

CString ReadLinkSettingsPort(const CString& strPath) {
    std::string text;
    if (!ReadWholeFile(strPath, text))
        return CString();
    const std::vector<std::string> lines = SplitLines(text);
    return lines.empty() ? CString() : CString(lines[0].c_str());
}

BOOL ReadLinkSettingsFile(LinkSettingsFile& out, const CString& strPath) {
    std::string text;
    if (!ReadWholeFile(strPath, text)) {
        out = LinkSettingsFile{};
        return FALSE;
    }
    return ParseLinkSettings(text, out);
}

BOOL WriteLinkSettingsFile(const CString& strPort, const CString& strModule, const ModuleList& discovered,
                           const CString& strPath) {
    // The configuration folder is the user's own; it is made (private) when missing.
    CString folder = strPath;
    const int slash = folder.ReverseFind('/');
    if (slash > 0) {
        folder = folder.Left(slash);
        platform::CreateFolderTree(folder, 0700);
    }
    const std::string text = FormatLinkSettings(strPort, strModule, discovered);
    return platform::WriteFileAtomically(strPath, text, 0600) ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------------------------------
// Ports, names, ranges

PortList BuildPortList(BOOL bKeyOpened, const std::vector<CString>& keyValues, const CString& strLine1) {
    PortList list;
    if (!bKeyOpened)
        return list;
    std::map<int, CString> byNumber;
    std::vector<CString> devices;
    for (CString name : keyValues) {
        // A device path of this system ("/dev/ttyUSB0") is a name whose case matters and that carries no COM
        // number: it is listed as it is, after the COM names, in the system's order (upper-cased it would
        // name no device, and sorted by a COM number every path would be number 0, so only the first stayed).
        if (IsDevicePath(name)) {
            if (std::find(devices.begin(), devices.end(), name) == devices.end())
                devices.push_back(name);
            continue;
        }
        name.MakeUpper();
        const int number = PortNumber(name);
        if (!byNumber.count(number))
            byNumber.emplace(number, name);
    }
    for (const auto& [number, name] : byNumber)
        list.names.push_back(name);
    list.names.insert(list.names.end(), devices.begin(), devices.end());
    list.names.push_back(kTcpIpPortName);
    for (int i = 0; i < int(list.names.size()); ++i)
        if (list.names[size_t(i)] == strLine1)
            list.selected = i;
    if (list.selected < 0 && !list.names.empty())
        list.selected = 0;
    return list;
}

BOOL ReadSerialCommKey(std::vector<CString>& values) {
    values.clear();
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Hardware\\DeviceMap\\SerialComm", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return FALSE;
    for (DWORD index = 0;; ++index) {
        char name[256];
        BYTE data[256];
        DWORD nameLength = sizeof name;
        DWORD dataLength = sizeof data - 1;
        DWORD type = 0;
        const LSTATUS r = RegEnumValue(key, index, name, &nameLength, nullptr, &type, data, &dataLength);
        if (r == ERROR_NO_MORE_ITEMS)
            break;
        if (r != ERROR_SUCCESS || type != REG_SZ)
            continue;
        data[std::min<DWORD>(dataLength, sizeof data - 1)] = 0;
        values.emplace_back((const char*)data);
    }
    RegCloseKey(key);
    return TRUE;
}

CString PortNameForOpen(const CString& strComboText) {
    CString name = strComboText;
    name.Trim();
    if (name.GetLength() > 4)
        name = CString("\\\\.\\") + name;
    return name;
}

CString ModuleCaption(const ModuleEntry& module) {
    // The address and the name in brackets; a module without a name shows the brackets with the name as it
    // stands (empty, or the blank the settings file keeps for it).
    return module.m_strIp + "(" + module.m_strName + ")";
}

int FindModuleByMac(const ModuleList& modules, const CString& strMac) {
    for (size_t i = 0; i < modules.size(); ++i)
        if (modules[i].m_strMac == strMac)
            return int(i);
    return -1;
}

int ClampSearchFrom(int nValue, int nPrevious) {
    if (nValue >= 100)
        return nPrevious;
    return nValue < 0 ? 0 : nValue;
}

int ClampSearchTo(int nValue, int nPrevious) {
    if (nValue >= 100)
        return nPrevious;
    return nValue < 0 ? 99 : nValue;
}

// ---------------------------------------------------------------------------------------------------------------
// CLinkSettingsModel

int CLinkSettingsModel::FillPortList() {
    std::vector<CString> values;
    const BOOL opened = ReadSerialCommKey(values);
    m_ports = BuildPortList(opened, values, ReadLinkSettingsPort());
    return m_ports.selected;
}

void CLinkSettingsModel::ReadModuleNames() {
    LinkSettingsFile file;
    if (!ReadLinkSettingsFile(file))
        return;
    if (file.strPort == kTcpIpPortName)
        m_strLastModule = file.strModule;
    for (const ModuleEntry& known : file.modules) {
        m_knownModules.push_back(known);
        for (ModuleEntry& m : m_modules)
            if (m.m_strMac == known.m_strMac)
                m.m_strName = known.m_strName;
    }
}

int CLinkSettingsModel::ScanModules() {
    m_link.DiscoverModules(m_modules);
    ReadModuleNames();
    m_link.Close();
    m_nModule = m_modules.empty() ? -1 : 0;
    return m_modules.empty() ? -1 : int(m_modules.size());
}

BOOL CLinkSettingsModel::WriteLinkFile() {
    // A known MAC takes the discovered entry's name; a new one joins the known list.
    for (const ModuleEntry& m : m_modules) {
        const int known = FindModuleByMac(m_knownModules, m.m_strMac);
        if (known >= 0)
            m_knownModules[size_t(known)].m_strName = m.m_strName;
        else
            m_knownModules.push_back(m);
    }
    const ModuleEntry* module = SelectedModule();
    return WriteLinkSettingsFile(SelectedPortName(), module ? module->m_strMac : CString(), m_modules);
}

CString CLinkSettingsModel::SelectedPortName() const {
    if (m_ports.selected < 0 || m_ports.selected >= int(m_ports.names.size()))
        return CString();
    return m_ports.names[size_t(m_ports.selected)];
}

const ModuleEntry* CLinkSettingsModel::SelectedModule() const {
    if (m_nModule < 0 || m_nModule >= int(m_modules.size()))
        return nullptr;
    return &m_modules[size_t(m_nModule)];
}

int CLinkSettingsModel::SelectModuleByMac(const CString& strMac) {
    if (m_modules.empty())
        return m_nModule = -1;
    const int i = FindModuleByMac(m_modules, strMac);
    return m_nModule = i >= 0 ? i : 0;
}

CLinkSettingsModel::OpenResult CLinkSettingsModel::OpenLink(BOOL bReadTimer) {
    CString name = PortNameForOpen(SelectedPortName());
    if (m_nLinkType == 1)
        name = kTcpIpPortName;
    if (name.IsEmpty())
        return OpenResult::NoPort;
    if (name == kTcpIpPortName) {
        // Without a module to reach, an Open could only fail (or reach whatever answers at no address).
        const ModuleEntry* module = SelectedModule();
        if (!module)
            return OpenResult::NoModule;
        m_link.m_peerAddr = module->m_addr;
    }
    m_link.m_bOpenFlag = 1;
    m_link.m_nOpenMode = 3;
    const LONG r = m_link.Open(name, 19200, 2048, 2048);
    if (r == platform::kSerialAlreadyOpen)
        return OpenResult::AlreadyOpen;
    if (r != 0)
        return OpenResult::Failed;
    m_bPortOpened = TRUE;
    m_link.Setup(19200, 8, 0, 0);
    m_link.SetupHandshaking(2);
    if (bReadTimer)
        m_link.SetupReadTimer(19200, 130);
    WriteLinkFile();
    return OpenResult::Opened;
}

BOOL CLinkSettingsModel::CloseLink() {
    if (!m_link.IsOpen() || m_link.Close() != 0)
        return FALSE;
    m_bPortOpened = FALSE;
    return TRUE;
}

BOOL CLinkSettingsModel::ReaddressSelected(const CString& strNewIp) {
    const ModuleEntry* module = SelectedModule();
    if (!module)
        return FALSE;
    const CString mac = module->m_strMac;
    const BOOL done = m_link.setIPAddress(strNewIp, mac) != 0;
    if (done) {
        ScanModules();
        SelectModuleByMac(mac);
    }
    m_link.Close();
    return done;
}

BOOL CLinkSettingsModel::ReaddressByMac(const CString& strIp, const CString& strMac) {
    const BOOL done = m_link.setIPAddress(strIp, strMac) != 0;
    if (done) {
        Sleep(5000);
        ScanModules();
        SelectModuleByMac(strMac);
    }
    m_link.Close();
    return done;
}
