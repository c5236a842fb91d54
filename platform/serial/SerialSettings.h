// The serial module's own settings: the port map ("COMn" -> device path), the TCP data port of the link
// modules, where discovery queries go and which port it binds, how long it waits for answers, and the
// time-out scale of every wait. Kept in the profile store's "Serial" section when one is there; the setters
// change the running program's values (tests use them), and the port list answers the registry's serial-port
// key.
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct SerialSettings {
    // Explicit "COMn" -> device path entries (n >= 1).
    std::map<int, std::string> portMap;
    // Present /dev/ttyUSB*, /dev/ttyACM* and real /dev/ttyS* devices join the list after the explicit
    // entries, under their own device names.
    bool listDevices = true;
    int tcpDataPort = 10001;
    std::string discoveryAddress = "255.255.255.255";
    int discoveryPort = 30718;
    // The port discovery binds; 0 takes a free one.
    int discoveryLocalPort = 30718;
    // How long discovery waits for the next answer before it stops (ms, not scaled).
    int discoveryWaitMs = 2;
    // How long it waits for the first answer after the query (ms, not scaled; at least discoveryWaitMs): a
    // module behind a wireless network or a busy PC answers later than the wait between answers.
    int discoveryFirstWaitMs = 500;
    // Every wait of the module is its real duration times this (1 in the programs).
    double timeoutScale = 1.0;
};

// The current settings (read from the profile store once, then as the setters left them).
SerialSettings GetSerialSettings();
void SetSerialSettings(const SerialSettings& settings);
void SetSerialPortMapping(int comNumber, const std::string& devicePath);
void ClearSerialPortMap();
void SetSerialDeviceListing(bool on);
void SetSerialTcpDataPort(int port);
void SetSerialDiscovery(const std::string& address, int port, int localPort, int waitMs = 2,
                        int firstWaitMs = 500);
void SetSerialTimeoutScale(double scale);
// Where the present devices are looked for ("/dev"; a test's folder of its own, "" for /dev again).
void SetSerialDeviceFolder(const std::string& folder);
// Back to the defaults (and the profile store's values on the next read).
void ResetSerialSettings();

// Milliseconds scaled by the time-out scale, at least 1 (INFINITE stays INFINITE).
DWORD ScaleSerialWait(DWORD ms);

// The ports the programs may choose, as (name, device path): the explicit map entries first under their
// "COMn" names (in number order), then the present devices under their device paths ("/dev/ttyUSB0",
// "/dev/ttyS0"), the names a Linux user knows them by. No device appears twice.
std::vector<std::pair<CString, CString>> EnumerateSerialPorts();
// Answers the registry's "Hardware\DeviceMap\SerialComm" key (values: device path -> port name) from the
// port list. Done once; the link object's construction does it.
void InstallSerialPortKey();
// The device path of a name of that list ("COMn" without regard to case, a device path as it is), empty
// when it is not one of them.
std::string SerialDeviceForName(const std::string& name);

} // namespace platform
