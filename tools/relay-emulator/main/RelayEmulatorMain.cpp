// relay-emulator: a relay on a loopback TCP port or a pseudo-terminal, for trying the editors without
// hardware. It prints where it listens ("tcp 127.0.0.1:PORT", "pty /dev/pts/N", "module udp 127.0.0.1:PORT")
// and serves until it is interrupted.
#include "tools/relay-emulator/run/FbdProgramRunner.h"
#include "tools/relay-emulator/run/LadProgramRunner.h"
#include "tools/relay-emulator/ModuleResponder.h"
#include "tools/relay-emulator/Relay.h"
#include "tools/relay-emulator/RelayServer.h"
#include "tools/relay-emulator/main/ProgramLoader.h"

#include <arpa/inet.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) {
    g_stop = 1;
}

void Usage() {
    std::fprintf(
        stderr,
        "usage: relay-emulator [--tcp PORT] [--pty] [--module-port PORT] [--module-delay MS]\n"
        "                      [--address 127.X.Y.Z] [--station N]\n"
        "                      [--firmware X.Y]\n"
        "                      [--model CODE] [--brand LETTER] [--password HEX] [--run] [--ladder]\n"
        "                      [--mac AA-BB-CC-DD-EE-FF] [--baud RATE] [--program FILE] [--monitor FILE]\n"
        "                      [--long-pwm] [--verbose]\n"
        "  --tcp PORT        listen on 127.0.0.1:PORT (0: a free port)\n"
        "  --pty             make a pseudo-terminal and print its path\n"
        "  --module-port P   answer link-module discovery on 127.0.0.1:P (UDP)\n"
        "  --module-delay MS answer each discovery query MS milliseconds after it came\n"
        "  --address A       listen on the loopback address A (127.X.Y.Z) instead of 127.0.0.1, for both\n"
        "                    ports: a second relay beside one on 127.0.0.1, at the same port numbers\n"
        "  --station N       station number 0-99 (default 1)\n"
        "  --firmware X.Y    firmware version, X.Y or X.YZ (default 3.1)\n"
        "  --model CODE      model code byte, decimal or 0x.. (default 0x10)\n"
        "  --brand LETTER    the relay's brand letter (default D)\n"
        "  --password HEX    a password of up to four hex digits\n"
        "  --run             start in RUN\n"
        "  --ladder          start in ladder edit mode\n"
        "  --baud RATE       pace replies like a serial line at RATE baud\n"
        "  --program FILE    start with this program: a QuarnFBD project (.gfb), a QuarnLAD project (.cli, "
        "in\n"
        "                    ladder edit mode) or a saved program image\n"
        "  --monitor FILE    scripted monitor replies, one a line: the request's letters and data (from\n"
        "                    byte 5, e.g. CRIFF), a blank, the reply's data (from byte 7)\n"
        "  --long-pwm        answer the PWM reads of firmware above 2.5 in the long form (width, then\n"
        "                    period, five digits each)\n"
        "  --verbose         print every frame (password digits masked)\n");
}

bool ParseInt(const char* text, int base, int lo, int hi, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, base);
    if (!end || *end || end == text || v < lo || v > hi)
        return false;
    out = int(v);
    return true;
}

bool ParseMac(const char* text, std::array<unsigned char, 6>& mac) {
    unsigned v[6];
    if (std::sscanf(text, "%x-%x-%x-%x-%x-%x", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6)
        return false;
    for (int i = 0; i < 6; ++i) {
        if (v[i] > 255)
            return false;
        mac[size_t(i)] = (unsigned char)v[i];
    }
    return true;
}

// The folder of this program (the resource library and model files of the project reader are there).
std::string ProgramFolder() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    std::string path(buf, size_t(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

} // namespace

int main(int argc, char** argv) {
    relayemu::RelayConfig config;
    int tcpPort = -1, modulePort = -1, moduleDelayMs = 0, baud = 0;
    uint32_t address = INADDR_LOOPBACK;
    std::string addressText = "127.0.0.1";
    bool pty = false, verbose = false;
    std::string programFile;
    std::string monitorFile;
    std::array<unsigned char, 6> mac{0x00, 0x20, 0x4a, 0x12, 0x34, 0x56};

    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "relay-emulator: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        bool ok = true;
        if (a == "--tcp") {
            ok = ParseInt(next(), 10, 0, 65535, tcpPort);
        } else if (a == "--address") {
            // Loopback only: the emulator is never reachable from another machine.
            addressText = next();
            in_addr parsed{};
            ok = inet_pton(AF_INET, addressText.c_str(), &parsed) == 1 && (ntohl(parsed.s_addr) >> 24) == 127;
            address = ntohl(parsed.s_addr);
        } else if (a == "--pty") {
            pty = true;
        } else if (a == "--module-port") {
            ok = ParseInt(next(), 10, 0, 65535, modulePort);
        } else if (a == "--module-delay") {
            ok = ParseInt(next(), 10, 0, 5000, moduleDelayMs);
        } else if (a == "--station") {
            ok = ParseInt(next(), 10, 0, 99, config.station);
        } else if (a == "--firmware") {
            const std::string v = next();
            ok = (v.size() == 3 || v.size() == 4) && std::isdigit((unsigned char)v[0]) && v[1] == '.' &&
                 std::isxdigit((unsigned char)v[2]) && (v.size() == 3 || std::isxdigit((unsigned char)v[3]));
            config.firmware = v;
        } else if (a == "--model") {
            ok = ParseInt(next(), 0, 0, 255, config.modelCode);
        } else if (a == "--brand") {
            const std::string v = next();
            ok = v.size() == 1;
            config.brand = v.empty() ? 'D' : v[0];
        } else if (a == "--password") {
            int p = 0;
            const char* v = next();
            ok = std::strlen(v) <= 4 && ParseInt(v, 16, 0, 0xFFFF, p);
            config.password = unsigned(p);
        } else if (a == "--run") {
            config.running = true;
        } else if (a == "--ladder") {
            config.ladderMode = true;
        } else if (a == "--mac") {
            ok = ParseMac(next(), mac);
        } else if (a == "--baud") {
            ok = ParseInt(next(), 10, 300, 4000000, baud);
        } else if (a == "--program") {
            programFile = next();
        } else if (a == "--monitor") {
            monitorFile = next();
        } else if (a == "--long-pwm") {
            config.longPwmReplies = true;
        } else if (a == "--verbose") {
            verbose = true;
        } else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "relay-emulator: bad option %s\n", a.c_str());
            Usage();
            return 2;
        }
    }
    if (tcpPort < 0 && !pty && modulePort < 0) {
        Usage();
        return 2;
    }

    // The program goes in as a Write would put it: into a stopped relay with no password, which then takes
    // the run state and password it was given. A file that cannot be loaded whole ends the program before
    // anything is served.
    relayemu::RelayConfig start = config;
    start.running = false;
    start.password = 0;
    relayemu::Relay relay(start);
    if (!programFile.empty()) {
        std::string error;
        if (!relayemu::LoadProgramFile(relay, programFile, ProgramFolder(), error)) {
            std::fprintf(stderr, "relay-emulator: cannot load the program: %s\n", error.c_str());
            return 3;
        }
    }
    if (!monitorFile.empty()) {
        std::ifstream in(monitorFile);
        if (!in) {
            std::fprintf(stderr, "relay-emulator: cannot read %s\n", monitorFile.c_str());
            return 3;
        }
        std::string line;
        while (std::getline(in, line)) {
            const size_t blank = line.find(' ');
            if (line.empty() || line[0] == '#' || blank == std::string::npos || blank == 0)
                continue;
            relay.SetMonitorReply(line.substr(0, blank), line.substr(blank + 1));
        }
    }
    // In RUN the relay evaluates the program it keeps (a ladder program or function blocks), and the monitor's
    // reads see that running program.
    relay.SetProgramRunner(std::make_shared<relayemu::EditModeRunner>(std::make_shared<relayemu::FbdProgramRunner>()));
    relay.SetRunning(config.running);
    // A password the program's records set stays, unless --password names another; either way the relay
    // starts locked, as after a power cycle.
    const unsigned written = relay.With([](relayemu::RelayState& s) { return s.config.password; });
    relay.SetPassword(config.password != 0 ? config.password : written);
    // The program's relay keeps time from the computer's clock, as a relay set up that morning would.
    {
        const time_t now = time(nullptr);
        std::tm t{};
        localtime_r(&now, &t);
        relayemu::RelayClock c;
        c.year = t.tm_year % 100;
        c.month = t.tm_mon + 1;
        c.day = t.tm_mday;
        c.weekday = t.tm_wday;
        c.hour = t.tm_hour;
        c.minute = t.tm_min;
        c.second = t.tm_sec;
        relay.SetClock(c);
        relay.SetClockRuns(true);
    }

    relayemu::RelayServer server(relay);
    server.SetBaudPacing(baud);
    if (tcpPort >= 0) {
        if (!server.ListenTcp(tcpPort, address)) {
            std::fprintf(stderr, "relay-emulator: cannot listen on %s:%d\n", addressText.c_str(), tcpPort);
            return 1;
        }
        std::printf("tcp %s:%d\n", addressText.c_str(), server.TcpPort());
    }
    if (pty) {
        if (!server.OpenPty()) {
            std::fprintf(stderr, "relay-emulator: cannot make a pseudo-terminal\n");
            return 1;
        }
        std::printf("pty %s\n", server.PtyPath().c_str());
    }
    relayemu::ModuleResponder module;
    if (modulePort >= 0) {
        module.SetMac(mac);
        module.SetAnswerDelayMs(moduleDelayMs);
        if (!module.Listen(modulePort, address)) {
            std::fprintf(stderr, "relay-emulator: cannot listen on udp %s:%d\n", addressText.c_str(), modulePort);
            return 1;
        }
        std::printf("module udp %s:%d mac %s\n", addressText.c_str(), module.Port(), module.MacText().c_str());
        module.Start();
    }
    std::fflush(stdout);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // A PC that closes its end while a reply is on its way ends that exchange, not the emulator.
    std::signal(SIGPIPE, SIG_IGN);
    if (tcpPort >= 0 || pty)
        server.Start();
    size_t shown = 0;
    while (!g_stop) {
        usleep(100000);
        if (verbose) {
            const auto log = relay.Log();
            for (; shown < log.size(); ++shown)
                std::printf("%s\n", log[shown].c_str());
            std::fflush(stdout);
        }
    }
    server.Stop();
    module.Stop();
    return 0;
}
