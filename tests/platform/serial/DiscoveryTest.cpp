// Discovery of link modules and their re-addressing, against the emulator's module responder on loopback: the
// discovery address and port are settings, so the query goes to 127.0.0.1 instead of the broadcast address.
#include "platform/serial/Discovery.h"
#include "platform/serial/Serial.h"
#include "platform/serial/SerialSettings.h"
#include "tools/relay-emulator/ModuleResponder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A UDP socket bound to a free loopback port (-1 when none), and that port.
int BindLoopbackUdp(int& port) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, (sockaddr*)&a, sizeof a) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    socklen_t len = sizeof a;
    getsockname(fd, (sockaddr*)&a, &len);
    port = ntohs(a.sin_port);
    return fd;
}

class DiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetSerialSettings();
        platform::SetSerialTimeoutScale(0.3);
        ASSERT_TRUE(m_module.Listen(0));
        m_module.SetMac({0x00, 0x20, 0x4a, 0x01, 0x02, 0x03});
        ASSERT_TRUE(m_module.Start());
        // Local port 0: the answers come back to a free port of our own.
        platform::SetSerialDiscovery("127.0.0.1", m_module.Port(), 0, 300);
    }
    void TearDown() override {
        m_module.Stop();
        platform::ResetSerialSettings();
    }
    relayemu::ModuleResponder m_module;
};

} // namespace

TEST_F(DiscoveryTest, FindsTheModuleWithItsMacAndAddress) {
    const auto modules = platform::DiscoverLinkModules();
    ASSERT_EQ(modules.size(), 1u);
    const BYTE mac[6] = {0x00, 0x20, 0x4a, 0x01, 0x02, 0x03};
    EXPECT_EQ(std::memcmp(modules[0].mac, mac, 6), 0);
    EXPECT_EQ(modules[0].addr.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
    EXPECT_EQ(ntohs(modules[0].addr.sin_port), m_module.Port());
}

// The 12-byte "answer" cannot hold a MAC and is no module; each whole answer is an entry in arrival order, so
// the module that answered twice is listed twice, with its MAC and address each time.
TEST_F(DiscoveryTest, IgnoresShortAnswersAndListsEveryAnswer) {
    m_module.SetSendShortAnswer(true);
    m_module.SetAnswerTwice(true);
    const auto modules = platform::DiscoverLinkModules();
    ASSERT_EQ(modules.size(), 2u);
    const BYTE mac[6] = {0x00, 0x20, 0x4a, 0x01, 0x02, 0x03};
    for (const auto& m : modules) {
        EXPECT_EQ(std::memcmp(m.mac, mac, 6), 0);
        EXPECT_EQ(ntohs(m.addr.sin_port), m_module.Port());
    }
}

// A host on the network that answers the query without pause, each time with another MAC (and again with the
// same ones): discovery ends at its limits (the list full long before a MAC comes again), and the window
// thread is free again long before the host stops.
TEST(DiscoveryLimits, AHostAnsweringWithoutPauseIsCutOffByTimeAndCount) {
    platform::ResetSerialSettings();
    int floodPort = 0;
    const int flood = BindLoopbackUdp(floodPort);
    ASSERT_GE(flood, 0);
    // The host waits for the query at most this long (discovery that never asks ends the test, not a hang).
    timeval wait{30, 0};
    setsockopt(flood, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    platform::SetSerialDiscovery("127.0.0.1", floodPort, 0, 300);
    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    std::thread host([&] {
        BYTE query[16];
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        if (recvfrom(flood, query, sizeof query, 0, (sockaddr*)&from, &fromLen) < 4)
            return;
        BYTE answer[30] = {0x00, 0x00, 0x00, platform::kModuleAnswer};
        // Answers for a minute at most: far beyond the limit, and the test ends it when discovery returns.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (long i = 0; !stop && std::chrono::steady_clock::now() < until; ++i) {
            const long n = i % 5000; // every MAC comes again after 5,000 answers
            answer[27] = BYTE(n >> 16), answer[28] = BYTE(n >> 8), answer[29] = BYTE(n);
            sendto(flood, answer, sizeof answer, 0, (sockaddr*)&from, sizeof from);
            ++sent;
        }
    });
    const auto start = std::chrono::steady_clock::now();
    const auto modules = platform::DiscoverLinkModules();
    const auto took = std::chrono::steady_clock::now() - start;
    stop = true;
    host.join();
    close(flood);
    platform::ResetSerialSettings();
    EXPECT_LE(modules.size(), platform::kMaxDiscoveredModules);
    // The answers in arrival order: the host's count goes up from entry to entry (the loopback may drop some).
    for (size_t i = 1; i < modules.size(); ++i) {
        auto count = [](const platform::DiscoveredModule& m) { return m.mac[3] << 16 | m.mac[4] << 8 | m.mac[5]; };
        EXPECT_LT(count(modules[i - 1]), count(modules[i])) << i;
    }
    // The limit is a second; a loaded machine may take longer to return, never the host's minute.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(took).count(), 30);
    EXPECT_GT(sent.load(), 0);
}

TEST_F(DiscoveryTest, IgnoresItsOwnDatagrams) {
    // The query goes to the port discovery itself listens on: only our own datagram comes back.
    int port = 0;
    const int probe = BindLoopbackUdp(port);
    ASSERT_GE(probe, 0);
    close(probe);
    platform::SetSerialDiscovery("127.0.0.1", port, port, 50);
    EXPECT_TRUE(platform::DiscoverLinkModules().empty());
}

TEST_F(DiscoveryTest, NoModuleGivesAnEmptyList) {
    m_module.Stop();
    EXPECT_TRUE(platform::DiscoverLinkModules().empty());
}

// The program's own waits: 2 ms between answers, the first answer waited for 500 ms after the query. A module
// answering 20 ms after the query (a wireless network, a busy PC) is found, and a second answer 2 ms behind
// the first is listed too; without a module the list is empty once the first answer's wait has passed.
TEST_F(DiscoveryTest, AModuleAnsweringLateIsFound) {
    platform::SetSerialDiscovery("127.0.0.1", m_module.Port(), 0, 2);
    m_module.SetAnswerDelayMs(20);
    const auto modules = platform::DiscoverLinkModules();
    ASSERT_EQ(modules.size(), 1u);
    const BYTE mac[6] = {0x00, 0x20, 0x4a, 0x01, 0x02, 0x03};
    EXPECT_EQ(std::memcmp(modules[0].mac, mac, 6), 0);
    EXPECT_EQ(m_module.QueriesAnswered(), 1);

    m_module.SetAnswerTwice(true);
    EXPECT_EQ(platform::DiscoverLinkModules().size(), 2u);

    m_module.Stop();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(platform::DiscoverLinkModules().empty());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

// The link trace (QUARN_LINK_TRACE) tells both waits, the module's late answer and the end of the search. The
// trace is set for a whole process, so the search runs in a child of this test program.
TEST_F(DiscoveryTest, TheLinkTraceShowsTheFirstAnswersWait) {
    if (std::getenv("QUARN_DISCOVERY_TRACE_CHILD")) {
        platform::SetSerialDiscovery("127.0.0.1", m_module.Port(), 0, 2);
        m_module.SetAnswerDelayMs(20);
        EXPECT_EQ(platform::DiscoverLinkModules().size(), 1u);
        return;
    }
    char dir[] = "/tmp/quarn-discovery-trace-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string trace = std::string(dir) + "/trace";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("QUARN_LINK_TRACE", trace.c_str(), 1);
        setenv("QUARN_DISCOVERY_TRACE_CHILD", "1", 1);
        execl("/proc/self/exe", "/proc/self/exe",
              "--gtest_filter=DiscoveryTest.TheLinkTraceShowsTheFirstAnswersWait", (char*)nullptr);
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(trace);
    std::stringstream text;
    text << in.rdbuf();
    const std::string lines = text.str();
    std::filesystem::remove_all(dir);
    for (const char* expected :
         {"discovery: query sent, waiting up to 500 ms for the first answer, then 2 ms for each next",
          "module: answered a discovery query from port", "(20 ms after it came)", "discovery: an answer",
          "discovery: 1 module, no answer came within 2 ms"})
        EXPECT_NE(lines.find(expected), std::string::npos) << expected << "\n" << lines;
}

TEST_F(DiscoveryTest, ReaddressByMac) {
    CSerial s;
    EXPECT_NE(s.setIPAddress("192.168.0.50", "00-20-4A-01-02-03"), 0);
    EXPECT_EQ(m_module.AssignedAddress(), "192.168.0.50");
    // Another module's MAC, a refusing module, and malformed texts are all "not done".
    EXPECT_EQ(s.setIPAddress("192.168.0.51", "00-20-4a-09-09-09"), 0);
    m_module.SetRefuseReaddress(true);
    EXPECT_EQ(s.setIPAddress("192.168.0.52", "00-20-4a-01-02-03"), 0);
    EXPECT_EQ(s.setIPAddress("300.1.1.1", "00-20-4a-01-02-03"), 0);
    EXPECT_EQ(s.setIPAddress("192.168.0.53", "00:20:4a:01:02:03"), 0);
    EXPECT_EQ(m_module.AssignedAddress(), "192.168.0.50");
}

TEST(MacText, Parsing) {
    BYTE mac[6];
    EXPECT_TRUE(platform::ParseMacText("00-20-4a-AB-cd-EF", mac));
    EXPECT_EQ(mac[3], 0xAB);
    EXPECT_FALSE(platform::ParseMacText("00-20-4a-AB-cd", mac));
    EXPECT_FALSE(platform::ParseMacText("00-20-4a-AB-cd-EG", mac));
    EXPECT_FALSE(platform::ParseMacText(nullptr, mac));
}

// QUARN_LINK_MODULE names the module discovery asks (./start.sh points it at the emulator); a value without a
// usable port leaves the defaults.
TEST(DiscoverySettings, TheEnvironmentNamesTheModuleToAsk) {
    const struct {
        const char* value;
        const char* address;
        int port, localPort;
    } rows[] = {
        {"127.0.0.1:30719", "127.0.0.1", 30719, 0},
        {"127.0.0.1", "255.255.255.255", 30718, 30718},
        {"127.0.0.1:0", "255.255.255.255", 30718, 30718},
        {":30719", "255.255.255.255", 30718, 30718},
        {"127.0.0.1:70000", "255.255.255.255", 30718, 30718},
    };
    for (const auto& r : rows) {
        setenv("QUARN_LINK_MODULE", r.value, 1);
        platform::ResetSerialSettings();
        const platform::SerialSettings s = platform::GetSerialSettings();
        EXPECT_EQ(s.discoveryAddress, r.address) << r.value;
        EXPECT_EQ(s.discoveryPort, r.port) << r.value;
        EXPECT_EQ(s.discoveryLocalPort, r.localPort) << r.value;
    }
    unsetenv("QUARN_LINK_MODULE");
    platform::ResetSerialSettings();
}
