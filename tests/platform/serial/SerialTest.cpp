// CSerial against the relay emulator: over a pseudo-terminal reached through the port map, and over loopback
// TCP as an Ethernet link module; the port helpers; the serial-port registry key; the settings.
#include "platform/os/Folders.h"
#include "platform/os/Profile.h"
#include "platform/serial/Serial.h"
#include "platform/serial/SerialSettings.h"
#include "tools/relay-emulator/RelayFrame.h"
#include "tools/relay-emulator/RelayServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <thread>
#include <unistd.h>

namespace {

std::string Request(int station, const std::string& body) {
    std::string f;
    f += relayemu::kStx;
    f += '?';
    f += relayemu::Decimal2(station);
    f += 'D';
    f += body;
    return relayemu::CloseFrame(f);
}

class SerialTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quarn-serial-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        platform::SetConfigFolderOverride(m_dir + "/config");
        platform::ResetSerialSettings();
        platform::SetSerialDeviceListing(false);
        platform::SetSerialTimeoutScale(0.3);
        ASSERT_TRUE(m_server.ListenTcp(0));
        ASSERT_TRUE(m_server.OpenPty());
        ASSERT_TRUE(m_server.Start());
        platform::SetSerialPortMapping(3, m_server.PtyPath());
        platform::SetSerialTcpDataPort(m_server.TcpPort());
    }
    void TearDown() override {
        m_server.Stop();
        platform::ResetSerialSettings();
        platform::ResetFolderOverrides();
        std::system(("rm -rf " + m_dir).c_str());
    }
    static SOCKADDR_IN Loopback() {
        SOCKADDR_IN a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }
    std::string Exchange(CSerial& s, const std::string& body, int replyLength) {
        const std::string f = Request(1, body);
        BYTE reply[256] = {};
        const int got = s.CommandSend((const BYTE*)f.data(), int(f.size()), reply, replyLength);
        return std::string((const char*)reply, size_t(got));
    }

    std::string m_dir;
    relayemu::Relay m_relay;
    relayemu::RelayServer m_server{m_relay};
};

} // namespace

TEST_F(SerialTest, OpensAMappedPortAndExchanges) {
    CSerial s;
    EXPECT_FALSE(s.IsOpen());
    ASSERT_EQ(s.Open("COM3", 19200, 2048, 2048), 0);
    EXPECT_TRUE(s.IsOpen());
    EXPECT_EQ(s.Setup(19200, 8, 0, 0), 0);
    EXPECT_EQ(s.SetupHandshaking(2), 0);
    EXPECT_EQ(s.SetupReadTimer(19200, 130), 0);
    const std::string reply = Exchange(s, "MR", 16);
    EXPECT_EQ(reply.size(), 16u);
    EXPECT_TRUE(relayemu::FrameChecksumOk(reply));
    // A second Open of an open link object is refused with 1247.
    EXPECT_EQ(s.Open("COM3", 19200, 2048, 2048), platform::kSerialAlreadyOpen);
    EXPECT_EQ(s.Close(), 0);
    EXPECT_FALSE(s.IsOpen());
    EXPECT_EQ(s.Close(), 0);
}

TEST_F(SerialTest, NamesAndPrefixes) {
    CSerial s;
    // The device name space prefix is dropped; a path is taken as it is; names outside the list are not
    // ports.
    EXPECT_EQ(s.Open("\\\\.\\COM3"), 0);
    s.Close();
    EXPECT_EQ(s.Open(m_server.PtyPath().c_str()), 0);
    s.Close();
    EXPECT_NE(s.Open("COM9"), 0);
    EXPECT_NE(s.Open("/dev/null-not-there"), 0);
    // A regular file is not a port.
    const std::string file = m_dir + "/plain";
    std::ofstream(file) << "x";
    EXPECT_NE(s.Open(file.c_str()), 0);
    EXPECT_FALSE(s.IsOpen());
}

TEST_F(SerialTest, TcpIpReachesTheModuleAtThePeerAddress) {
    CSerial s;
    s.m_peerAddr = Loopback();
    ASSERT_EQ(s.Open("TCPIP", 19200, 2048, 2048), 0);
    EXPECT_EQ(s.Setup(19200, 8, 0, 0), 0);
    EXPECT_EQ(Exchange(s, "SR", 16).size(), 16u);
    s.Close();
    // No peer address: nothing to connect to.
    CSerial t;
    EXPECT_NE(t.Open("TCPIP"), 0);
}

TEST_F(SerialTest, MissingReplyEndsWithinTheReadTimer) {
    CSerial s;
    ASSERT_EQ(s.Open("COM3"), 0);
    s.SetupReadTimer(19200, 130);
    m_relay.InjectFault({relayemu::FaultKind::NoReply, 1, "", 0});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Exchange(s, "MR", 16).size(), 0u);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    // (130 ms + 16 bytes at 19200 baud) x 0.3 is about 45 ms.
    EXPECT_LT(ms, 1000);
    // A short reply gives what came. Its bytes must arrive before the read's wait ends, so the wait is
    // stretched (about 2 s) to let the relay's thread answer on a loaded machine; the exchange still ends with
    // the wait, the reply's frame being incomplete.
    platform::SetSerialTimeoutScale(15.0);
    m_relay.InjectFault({relayemu::FaultKind::ShortReply, 1, "", 6});
    EXPECT_EQ(Exchange(s, "MR", 16).size(), 10u);
}

// A reply shorter than the most its command may answer (an error reply, a reply of variable length) ends the
// exchange when its frame is complete, not when the read's wait runs out: with the wait stretched to about
// 20 s, each exchange must be back well before that.
TEST_F(SerialTest, WholeShorterFrameEndsTheExchange) {
    platform::SetSerialTimeoutScale(100.0);
    struct Case {
        const char* port;
        const char* body;
        bool errorReply;
    };
    for (const Case& c : {Case{"COM3", "MR", true}, Case{"TCPIP", "MR", true}, Case{"COM3", "ORP01", false},
                          Case{"TCPIP", "ORP01", false}}) {
        SCOPED_TRACE(std::string(c.port) + " " + c.body);
        CSerial s;
        s.m_peerAddr = Loopback();
        ASSERT_EQ(s.Open(c.port), 0);
        s.SetupReadTimer(19200, 130);
        if (c.errorReply)
            m_relay.InjectFault({relayemu::FaultKind::ErrorCode, 1, "", '4'});
        auto reply = std::async(std::launch::async, [&] { return Exchange(s, c.body, 128); });
        ASSERT_EQ(reply.wait_for(std::chrono::seconds(10)), std::future_status::ready)
            << "the exchange waited for bytes after a complete frame";
        const std::string got = reply.get();
        ASSERT_GE(got.size(), 8u);
        EXPECT_LT(got.size(), 128u);
        EXPECT_EQ(got.front(), relayemu::kStx);
        EXPECT_EQ(got.back(), '\x03');
        EXPECT_EQ(got[1], c.errorReply ? '%' : '#');
        EXPECT_TRUE(relayemu::FrameChecksumOk(got));
    }
}

TEST_F(SerialTest, PortHelpersSeeAndDropPendingInput) {
    for (const char* name : {"COM3", "TCPIP"}) {
        SCOPED_TRACE(name);
        CSerial s;
        s.m_peerAddr = Loopback();
        ASSERT_EQ(s.Open(name), 0);
        // Ask for 5 bytes of a 16-byte reply: the rest waits in the queue.
        EXPECT_EQ(Exchange(s, "MR", 5).size(), 5u);
        DWORD errors = 1;
        COMSTAT stat{};
        for (int i = 0; i < 200 && stat.cbInQue < 11; ++i) {
            platform::WaitForCommInput(s.m_hPort, 10);
            ASSERT_TRUE(ClearCommError(s.m_hPort, &errors, &stat));
        }
        EXPECT_EQ(stat.cbInQue, 11u);
        EXPECT_EQ(errors, 0u);
        EXPECT_TRUE(PurgeComm(s.m_hPort, PURGE_RXCLEAR));
        ASSERT_TRUE(ClearCommError(s.m_hPort, &errors, &stat));
        EXPECT_EQ(stat.cbInQue, 0u);
        COMMTIMEOUTS t{};
        EXPECT_TRUE(GetCommTimeouts(s.m_hPort, &t));
        EXPECT_EQ(t.ReadTotalTimeoutConstant, 1000u);
        // The read constant set is the one read back, and the one a read without its own time-out waits.
        t.ReadTotalTimeoutConstant = 250;
        EXPECT_TRUE(SetCommTimeouts(s.m_hPort, &t));
        COMMTIMEOUTS back{};
        EXPECT_TRUE(GetCommTimeouts(s.m_hPort, &back));
        EXPECT_EQ(back.ReadTotalTimeoutConstant, 250u);
        const HANDLE stale = s.m_hPort;
        s.Close();
        EXPECT_FALSE(PurgeComm(stale, PURGE_RXCLEAR));
        EXPECT_FALSE(ClearCommError(stale, &errors, &stat));
        EXPECT_FALSE(SetCommTimeouts(stale, &t));
    }
}

TEST_F(SerialTest, WriteAndReadForTheStationProbe) {
    CSerial s;
    ASSERT_EQ(s.Open("COM3"), 0);
    const std::string ir = Request(1, "IR");
    EXPECT_EQ(s.Write(ir.data(), DWORD(ir.size()), nullptr, nullptr, 800), 0);
    while (!platform::WaitForCommInput(s.m_hPort, 50)) {
    }
    BYTE buf[32] = {};
    DWORD got = 0;
    EXPECT_EQ(s.Read(buf, 14, &got, nullptr, DWORD(-1)), 0);
    EXPECT_EQ(got, 14u);
    EXPECT_TRUE(relayemu::FrameChecksumOk(std::string((const char*)buf, got)));
}

TEST_F(SerialTest, CloseWaitsForARunningExchange) {
    // The relay holds its reply back until the Close has begun; the exchange waits 30 s (1000 ms x 30) for
    // it, so it is still waiting then on any machine.
    platform::SetSerialTimeoutScale(30.0);
    CSerial s;
    ASSERT_EQ(s.Open("COM3"), 0);
    m_relay.InjectFault({relayemu::FaultKind::Stalled, 1, "", 0});
    std::string reply;
    std::thread worker([&] { reply = Exchange(s, "MR", 16); });
    // Close once the relay holds the reply, so the exchange is surely under way.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m_server.HeldReplies() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(m_server.HeldReplies(), 1) << "the exchange never reached the relay";
    std::atomic<bool> closing{false};
    LONG closed = -1;
    std::thread closer([&] {
        closing = true;
        closed = s.Close();
    });
    while (!closing)
        std::this_thread::yield();
    m_server.ReleaseHeld();
    closer.join();
    worker.join();
    EXPECT_EQ(closed, 0);
    // The reply left once the Close had begun: Close waited for the exchange instead of cutting it.
    EXPECT_EQ(reply.size(), 16u);
    EXPECT_FALSE(s.IsOpen());
}

TEST_F(SerialTest, RegistryKeyListsThePortMap) {
    CSerial s; // the link object answers the key
    platform::SetSerialPortMapping(1, "/dev/ttyUSB7");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Hardware\\DeviceMap\\SerialComm", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    std::vector<std::string> names;
    for (DWORD i = 0;; ++i) {
        char name[256];
        BYTE data[64];
        DWORD nameLength = sizeof name, dataLength = sizeof data, type = 0;
        if (RegEnumValue(key, i, name, &nameLength, nullptr, &type, data, &dataLength) != ERROR_SUCCESS)
            break;
        names.emplace_back((const char*)data);
    }
    RegCloseKey(key);
    EXPECT_EQ(names, (std::vector<std::string>{"COM1", "COM3"}));
    EXPECT_EQ(platform::SerialDeviceForName("com3"), m_server.PtyPath());
}

TEST_F(SerialTest, SettingsComeFromTheProfile) {
    platform::ResetSerialSettings();
    const std::string path = m_dir + "/app.ini";
    platform::ProfileStore store(path.c_str());
    store.WriteString("Serial", "COM5", "/dev/ttyUSB3");
    store.WriteInt("Serial", "TcpDataPort", 4001);
    store.WriteString("Serial", "TimeoutScale", "0.5");
    platform::SetAppProfile(&store);
    platform::SerialSettings s = platform::GetSerialSettings();
    EXPECT_EQ(s.portMap.at(5), "/dev/ttyUSB3");
    EXPECT_EQ(s.tcpDataPort, 4001);
    EXPECT_DOUBLE_EQ(s.timeoutScale, 0.5);
    EXPECT_EQ(platform::ScaleSerialWait(100), 50u);
    // A setter wins over the profile.
    platform::SetSerialTcpDataPort(5555);
    EXPECT_EQ(platform::GetSerialSettings().tcpDataPort, 5555);
    platform::SetAppProfile(nullptr);
}
