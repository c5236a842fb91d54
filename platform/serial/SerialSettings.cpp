// The serial module's settings and its port list. Values live in one process-wide record guarded by a mutex;
// the port list is built from the explicit map and the devices present, each device once.
#include "platform/serial/SerialSettings.h"

#include "platform/os/Profile.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <dirent.h>
#include <fstream>
#include <mutex>
#include <strings.h>
#include <set>
#include <unistd.h>

namespace platform {

namespace {

// Kept for the whole life of the process: the link object reads them until it is destroyed at exit.
struct Globals {
    std::mutex mutex;
    // Defaults, then the profile's values, then what the setters changed.
    SerialSettings settings;
    const ProfileStore* loadedFrom = nullptr;
    bool loaded = false;
    // Fields the setters changed keep their value when the profile is read again.
    unsigned setMask = 0;
    std::map<int, std::string> setPorts;
    // Where the present devices are looked for.
    std::string deviceFolder = "/dev";
};
Globals& G() {
    static auto* g = new Globals;
    return *g;
}
enum : unsigned {
    kSetMap = 1,
    kSetListing = 2,
    kSetTcp = 4,
    kSetDiscovery = 8,
    kSetScale = 16,
};

// Reads the "Serial" section of the application's profile into G().settings (the mutex held).
void LoadLocked() {
    ProfileStore* profile = GetAppProfile();
    if (G().loaded && profile == G().loadedFrom)
        return;
    G().loaded = true;
    G().loadedFrom = profile;
    SerialSettings s;
    if (profile) {
        const char* section = "Serial";
        for (const CString& entry : profile->GetSectionEntries(section)) {
            if (entry.GetLength() > 3 && strncasecmp(entry, "COM", 3) == 0) {
                const int n = std::atoi((const char*)entry + 3);
                const CString path = profile->GetString(section, entry, "");
                if (n >= 1 && !path.IsEmpty())
                    s.portMap[n] = (const char*)path;
            }
        }
        s.listDevices = profile->GetInt(section, "ListDevices", 1) != 0;
        s.tcpDataPort = int(profile->GetInt(section, "TcpDataPort", s.tcpDataPort));
        s.discoveryAddress =
            (const char*)profile->GetString(section, "DiscoveryAddress", s.discoveryAddress.c_str());
        s.discoveryPort = int(profile->GetInt(section, "DiscoveryPort", s.discoveryPort));
        s.discoveryLocalPort = int(profile->GetInt(section, "DiscoveryLocalPort", s.discoveryLocalPort));
        s.discoveryWaitMs = int(profile->GetInt(section, "DiscoveryWaitMs", s.discoveryWaitMs));
        s.discoveryFirstWaitMs =
            int(profile->GetInt(section, "DiscoveryFirstWaitMs", s.discoveryFirstWaitMs));
        const double scale = std::atof(profile->GetString(section, "TimeoutScale", "1"));
        s.timeoutScale = scale > 0 ? scale : 1.0;
    }
    // QUARN_LINK_MODULE=HOST:PORT names the link module that discovery asks (a relay emulator on this machine,
    // ./start.sh): it is asked directly, with replies to any free local port.
    if (const char* module = std::getenv("QUARN_LINK_MODULE")) {
        const std::string text = module;
        const size_t colon = text.rfind(':');
        const int port = colon == std::string::npos ? 0 : std::atoi(text.c_str() + colon + 1);
        if (colon != std::string::npos && colon > 0 && port > 0 && port < 65536) {
            s.discoveryAddress = text.substr(0, colon);
            s.discoveryPort = port;
            s.discoveryLocalPort = 0;
        }
    }
    const SerialSettings& old = G().settings;
    if (G().setMask & kSetMap)
        s.portMap = old.portMap;
    else
        for (const auto& [n, path] : G().setPorts)
            s.portMap[n] = path;
    if (G().setMask & kSetListing)
        s.listDevices = old.listDevices;
    if (G().setMask & kSetTcp)
        s.tcpDataPort = old.tcpDataPort;
    if (G().setMask & kSetDiscovery) {
        s.discoveryAddress = old.discoveryAddress;
        s.discoveryPort = old.discoveryPort;
        s.discoveryLocalPort = old.discoveryLocalPort;
        s.discoveryWaitMs = old.discoveryWaitMs;
        s.discoveryFirstWaitMs = old.discoveryFirstWaitMs;
    }
    if (G().setMask & kSetScale)
        s.timeoutScale = old.timeoutScale;
    G().settings = s;
}

// The device names present under /dev that look like ports, in a stable order.
std::vector<std::string> PresentDevices() {
    std::string folder;
    {
        std::lock_guard<std::mutex> lock(G().mutex);
        folder = G().deviceFolder;
    }
    std::vector<std::string> usb, acm, uart;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return {};
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name.rfind("ttyUSB", 0) == 0)
            usb.push_back(folder + "/" + name);
        else if (name.rfind("ttyACM", 0) == 0)
            acm.push_back(folder + "/" + name);
        else if (name.rfind("ttyS", 0) == 0 && name.size() > 4 && std::isdigit((unsigned char)name[4]))
            uart.push_back(folder + "/" + name);
    }
    closedir(dir);
    auto byNumber = [](const std::string& a, const std::string& b) {
        auto num = [](const std::string& s) {
            size_t i = s.size();
            while (i > 0 && std::isdigit((unsigned char)s[i - 1]))
                --i;
            return std::atoi(s.c_str() + i);
        };
        return num(a) < num(b);
    };
    std::sort(usb.begin(), usb.end(), byNumber);
    std::sort(acm.begin(), acm.end(), byNumber);
    std::sort(uart.begin(), uart.end(), byNumber);
    // Most machines carry dozens of ttyS nodes without a UART behind them: keep the ones whose port type (as
    // the kernel reports it, without opening the device) is known.
    std::vector<std::string> out = usb;
    out.insert(out.end(), acm.begin(), acm.end());
    for (const auto& path : uart) {
        std::ifstream type("/sys/class/tty/" + path.substr(path.rfind('/') + 1) + "/type");
        int value = 0;
        if (type >> value && value != 0)
            out.push_back(path);
    }
    return out;
}

} // namespace

SerialSettings GetSerialSettings() {
    std::lock_guard<std::mutex> lock(G().mutex);
    LoadLocked();
    return G().settings;
}

void SetSerialSettings(const SerialSettings& settings) {
    std::lock_guard<std::mutex> lock(G().mutex);
    LoadLocked();
    G().settings = settings;
    G().setMask = kSetMap | kSetListing | kSetTcp | kSetDiscovery | kSetScale;
}

void SetSerialPortMapping(int comNumber, const std::string& devicePath) {
    std::lock_guard<std::mutex> lock(G().mutex);
    LoadLocked();
    if (comNumber < 1)
        return;
    if (devicePath.empty()) {
        G().settings.portMap.erase(comNumber);
        G().setPorts.erase(comNumber);
    } else {
        G().settings.portMap[comNumber] = devicePath;
        G().setPorts[comNumber] = devicePath;
    }
}

void ClearSerialPortMap() {
    std::lock_guard<std::mutex> lock(G().mutex);
    LoadLocked();
    G().settings.portMap.clear();
    G().setPorts.clear();
    G().setMask |= kSetMap;
}

void SetSerialDeviceListing(bool on) {
    std::lock_guard<std::mutex> lock(G().mutex);
    LoadLocked();
    G().settings.listDevices = on;
    G().setMask |= kSetListing;
}

void SetSerialTcpDataPort(int port) {
    std::lock_guard<std::mutex> lock(G().mutex);
    LoadLocked();
    G().settings.tcpDataPort = port;
    G().setMask |= kSetTcp;
}

void SetSerialDiscovery(const std::string& address, int port, int localPort, int waitMs, int firstWaitMs) {
    std::lock_guard<std::mutex> lock(G().mutex);
    LoadLocked();
    G().settings.discoveryAddress = address;
    G().settings.discoveryPort = port;
    G().settings.discoveryLocalPort = localPort;
    G().settings.discoveryWaitMs = waitMs;
    G().settings.discoveryFirstWaitMs = firstWaitMs;
    G().setMask |= kSetDiscovery;
}

void SetSerialTimeoutScale(double scale) {
    std::lock_guard<std::mutex> lock(G().mutex);
    LoadLocked();
    G().settings.timeoutScale = scale > 0 ? scale : 1.0;
    G().setMask |= kSetScale;
}

void SetSerialDeviceFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(G().mutex);
    G().deviceFolder = folder.empty() ? std::string("/dev") : folder;
}

void ResetSerialSettings() {
    std::lock_guard<std::mutex> lock(G().mutex);
    G().deviceFolder = "/dev";
    G().settings = SerialSettings{};
    G().setMask = 0;
    G().setPorts.clear();
    G().loaded = false;
}

void InstallSerialPortKey() {
    static std::once_flag once;
    std::call_once(once, [] {
        SetRegistryKeyProvider(HKEY_LOCAL_MACHINE, "Hardware\\DeviceMap\\SerialComm", [] {
            std::vector<NamedValue> values;
            for (const auto& [name, path] : EnumerateSerialPorts())
                values.push_back({path, ProfileValue::String((const char*)name)});
            return values;
        });
    });
}

DWORD ScaleSerialWait(DWORD ms) {
    if (ms == INFINITE)
        return ms;
    const double scale = GetSerialSettings().timeoutScale;
    const double scaled = std::ceil(double(ms) * scale);
    if (scaled < 1)
        return 1;
    return scaled >= double(INT_MAX) ? DWORD(INT_MAX) : DWORD(scaled);
}

std::vector<std::pair<CString, CString>> EnumerateSerialPorts() {
    const SerialSettings s = GetSerialSettings();
    std::vector<std::pair<CString, CString>> ports;
    std::set<std::string> paths;
    for (const auto& [number, path] : s.portMap) {
        CString name;
        name.Format("COM%d", number);
        ports.emplace_back(name, CString(path.c_str()));
        paths.insert(path);
    }
    if (s.listDevices) {
        // A present device goes by its own name, as its user knows it from the system (/dev/ttyUSB0).
        for (const auto& path : PresentDevices()) {
            if (paths.count(path))
                continue;
            ports.emplace_back(CString(path.c_str()), CString(path.c_str()));
        }
    }
    return ports;
}

std::string SerialDeviceForName(const std::string& name) {
    for (const auto& [portName, path] : EnumerateSerialPorts()) {
        const bool device = portName.GetLength() > 0 && ((const char*)portName)[0] == '/';
        if (device ? name == (const char*)portName : strcasecmp(portName, name.c_str()) == 0)
            return std::string((const char*)path);
    }
    return {};
}

} // namespace platform
