// The emulator's transports: a loopback TCP client and a pseudo-terminal slave exchange real frames with it,
// and the module responder answers discovery and re-address datagrams.
#include "tools/relay-emulator/ModuleResponder.h"
#include "tools/relay-emulator/RelayFrame.h"
#include "tools/relay-emulator/RelayServer.h"

#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace relayemu;

namespace {

std::string ServerRequest(int station, const std::string& body) {
    std::string f;
    f += relayemu::kStx;
    f += '?';
    f += Decimal2(station);
    f += 'D';
    f += body;
    return CloseFrame(f);
}

// Reads until `count` bytes or a generous deadline passed.
std::string ReadBytes(int fd, size_t count) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char buf[256];
        const ssize_t n = read(fd, buf, std::min(sizeof buf, count - got.size()));
        if (n <= 0)
            break;
        got.append(buf, size_t(n));
    }
    return got;
}

} // namespace

TEST(RelayServer, AnswersOverLoopbackTcp) {
    Relay relay;
    RelayServer server(relay);
    ASSERT_TRUE(server.ListenTcp(0));
    ASSERT_TRUE(server.Start());
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(server.TcpPort()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, (sockaddr*)&addr, sizeof addr), 0);
    const std::string mr = ServerRequest(1, "MR");
    ASSERT_EQ(write(fd, mr.data(), mr.size()), ssize_t(mr.size()));
    const std::string reply = ReadBytes(fd, 16);
    EXPECT_EQ(reply.size(), 16u);
    EXPECT_TRUE(FrameChecksumOk(reply));

    // A reset drops the connection, as a module does.
    relay.InjectFault({FaultKind::Reset, 1, "", 0});
    ASSERT_EQ(write(fd, mr.data(), mr.size()), ssize_t(mr.size()));
    char c;
    pollfd p{fd, POLLIN, 0};
    ASSERT_GT(poll(&p, 1, 2000), 0);
    EXPECT_EQ(read(fd, &c, 1), 0);
    close(fd);
}

TEST(RelayServer, AnswersOverAPseudoTerminal) {
    Relay relay;
    RelayServer server(relay);
    ASSERT_TRUE(server.OpenPty());
    ASSERT_TRUE(server.Start());
    const int fd = open(server.PtyPath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    for (const char* body : {"MR", "SR", "IR"}) {
        const std::string f = ServerRequest(1, body);
        ASSERT_EQ(write(fd, f.data(), f.size()), ssize_t(f.size()));
        const std::string reply = ReadBytes(fd, body[0] == 'I' ? 14 : 16);
        EXPECT_TRUE(FrameChecksumOk(reply)) << FrameForLog(reply);
    }
    close(fd);
}

TEST(RelayServer, PacesRepliesLikeTheWire) {
    Relay relay;
    RelayServer server(relay);
    ASSERT_TRUE(server.OpenPty());
    server.SetBaudPacing(19200);
    ASSERT_TRUE(server.Start());
    const int fd = open(server.PtyPath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    const std::string f = ServerRequest(1, "MR");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(write(fd, f.data(), f.size()), ssize_t(f.size()));
    EXPECT_EQ(ReadBytes(fd, 16).size(), 16u);
    // 26 bytes at 19200 baud take 13.5 ms on a wire; the pacing must not make it quicker.
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(std::chrono::duration_cast<std::chrono::microseconds>(took).count(), 13000);
    close(fd);
}

namespace {

int OpenRawPty(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
    if (fd >= 0) {
        termios t{};
        tcgetattr(fd, &t);
        cfmakeraw(&t);
        tcsetattr(fd, TCSANOW, &t);
    }
    return fd;
}

// Waits until the server holds back part of a reply on `lines` lines (or a generous deadline passed).
bool HoldsBack(const RelayServer& server, int lines) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server.HeldReplies() != lines && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    return server.HeldReplies() == lines;
}

bool NothingToRead(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 0;
}

} // namespace

// A held reply: its head (six bytes) leaves at once and nothing more, until the next request comes; then the
// rest of it leaves first, then that request's own reply. So the order of a late reply's parts and the PC's
// next attempt is the test's, whatever the machine's speed.
TEST(RelayServer, AHeldReplysRestLeavesWhenTheNextRequestComes) {
    Relay relay;
    RelayServer server(relay);
    ASSERT_TRUE(server.OpenPty());
    ASSERT_TRUE(server.Start());
    const int fd = OpenRawPty(server.PtyPath());
    ASSERT_GE(fd, 0);
    relay.InjectFault({FaultKind::Held, 1, "MR", 6});
    const std::string mr = ServerRequest(1, "MR");
    ASSERT_EQ(write(fd, mr.data(), mr.size()), ssize_t(mr.size()));
    const std::string head = ReadBytes(fd, 6);
    ASSERT_EQ(head.size(), 6u);
    ASSERT_TRUE(HoldsBack(server, 1));
    EXPECT_TRUE(NothingToRead(fd)) << "the rest waits for the next request";
    const std::string sr = ServerRequest(1, "SR");
    ASSERT_EQ(write(fd, sr.data(), sr.size()), ssize_t(sr.size()));
    const std::string rest = ReadBytes(fd, 10 + 16);
    ASSERT_EQ(rest.size(), 26u);
    const std::string first = head + rest.substr(0, 10), second = rest.substr(10);
    EXPECT_TRUE(FrameChecksumOk(first)) << FrameForLog(first);
    EXPECT_EQ(first.substr(5, 2), "MR");
    EXPECT_TRUE(FrameChecksumOk(second)) << FrameForLog(second);
    EXPECT_EQ(second.substr(5, 2), "SR");
    EXPECT_EQ(server.HeldReplies(), 0);
    close(fd);
}

// A stalled relay: no byte of its reply leaves and it reads nothing more until the test releases it; then its
// reply leaves, and the requests that came meanwhile are answered in the order they came. Over TCP the same,
// and a new connection owes nothing of what the old one's relay held.
TEST(RelayServer, AStalledRelayAnswersWhenReleasedAndThenWhatCameMeanwhile) {
    Relay relay;
    RelayServer server(relay);
    ASSERT_TRUE(server.OpenPty());
    ASSERT_TRUE(server.ListenTcp(0));
    ASSERT_TRUE(server.Start());
    const int fd = OpenRawPty(server.PtyPath());
    ASSERT_GE(fd, 0);
    relay.InjectFault({FaultKind::Stalled, 1, "MR", 0});
    const std::string mr = ServerRequest(1, "MR"), sr = ServerRequest(1, "SR"), ir = ServerRequest(1, "IR");
    ASSERT_EQ(write(fd, mr.data(), mr.size()), ssize_t(mr.size()));
    ASSERT_TRUE(HoldsBack(server, 1));
    ASSERT_EQ(write(fd, sr.data(), sr.size()), ssize_t(sr.size()));
    ASSERT_EQ(write(fd, ir.data(), ir.size()), ssize_t(ir.size()));
    EXPECT_TRUE(NothingToRead(fd));
    EXPECT_EQ(relay.RequestCount(), 1) << "a stalled relay reads nothing";
    server.ReleaseHeld();
    const std::string replies = ReadBytes(fd, 16 + 16 + 14);
    ASSERT_EQ(replies.size(), 46u);
    EXPECT_EQ(replies.substr(5, 2), "MR");
    EXPECT_EQ(replies.substr(16 + 5, 2), "SR");
    EXPECT_EQ(replies.substr(32 + 5, 2), "IR");
    EXPECT_EQ(relay.RequestCount(), 3);
    EXPECT_EQ(server.HeldReplies(), 0);
    close(fd);

    // Over TCP: the stalled connection is replaced, and the new one is answered at once.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(server.TcpPort()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int first = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(connect(first, (sockaddr*)&addr, sizeof addr), 0);
    relay.InjectFault({FaultKind::Stalled, 1, "MR", 0});
    ASSERT_EQ(write(first, mr.data(), mr.size()), ssize_t(mr.size()));
    ASSERT_TRUE(HoldsBack(server, 1));
    const int second = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(connect(second, (sockaddr*)&addr, sizeof addr), 0);
    ASSERT_EQ(write(second, mr.data(), mr.size()), ssize_t(mr.size()));
    const std::string reply = ReadBytes(second, 16);
    EXPECT_EQ(reply.size(), 16u);
    EXPECT_TRUE(FrameChecksumOk(reply));
    EXPECT_EQ(server.HeldReplies(), 0);
    close(first);
    close(second);
}

// The PC closes the connection while a delayed, paced reply is on its way: the emulator (with SIGPIPE at its
// default, which would end it) drops that exchange and answers the next connection. It runs in a child
// process so that the signal, were it raised, ends only the child.
TEST(RelayServer, APcThatClosesDuringAPacedReplyEndsOnlyThatExchange) {
    const int rc = testsupport::RunInChild([]() -> int {
        std::signal(SIGPIPE, SIG_DFL);
        Relay relay;
        RelayServer server(relay);
        if (!server.ListenTcp(0))
            return 10;
        server.SetBaudPacing(9600);
        if (!server.Start())
            return 11;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(uint16_t(server.TcpPort()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const std::string mr = ServerRequest(1, "MR");
        relay.InjectFault({FaultKind::Delay, 1, "", 200});
        const int first = socket(AF_INET, SOCK_STREAM, 0);
        if (connect(first, (sockaddr*)&addr, sizeof addr) != 0)
            return 12;
        if (write(first, mr.data(), mr.size()) != ssize_t(mr.size()))
            return 13;
        // Gone before the reply leaves: the emulator's first byte draws a reset, the next would raise SIGPIPE.
        close(first);
        const int second = socket(AF_INET, SOCK_STREAM, 0);
        if (connect(second, (sockaddr*)&addr, sizeof addr) != 0)
            return 14;
        if (write(second, mr.data(), mr.size()) != ssize_t(mr.size()))
            return 15;
        const std::string reply = ReadBytes(second, 16);
        close(second);
        return reply.size() == 16 && FrameChecksumOk(reply) ? 0 : 16;
    });
    EXPECT_EQ(rc, 0) << "a negative code is the signal that ended the emulator";
}

TEST(ModuleResponder, AnswersDiscoveryAndReaddress) {
    ModuleResponder module;
    ASSERT_TRUE(module.Listen(0));
    module.SetMac({0x00, 0x20, 0x4a, 0xab, 0xcd, 0xef});
    ASSERT_TRUE(module.Start());
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(module.Port()));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const unsigned char query[4] = {0, 0, 0, 0xF6};
    sendto(fd, query, 4, 0, (sockaddr*)&to, sizeof to);
    unsigned char buf[1024];
    pollfd p{fd, POLLIN, 0};
    ASSERT_GT(poll(&p, 1, 2000), 0);
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    ASSERT_GE(n, 30);
    EXPECT_EQ(buf[3], 0xF7);
    EXPECT_EQ(buf[24], 0x00);
    EXPECT_EQ(buf[27], 0xab);
    EXPECT_EQ(buf[29], 0xef);
    EXPECT_EQ(module.QueriesAnswered(), 1);

    unsigned char request[14] = {0, 0, 0, 0xF8, 0x00, 0x20, 0x4a, 0xab, 0xcd, 0xef, 192, 168, 1, 77};
    sendto(fd, request, sizeof request, 0, (sockaddr*)&to, sizeof to);
    ASSERT_GT(poll(&p, 1, 2000), 0);
    ASSERT_GE(recv(fd, buf, sizeof buf, 0), 30);
    EXPECT_EQ(buf[3], 0xF9);
    EXPECT_EQ(module.AssignedAddress(), "192.168.1.77");
    EXPECT_EQ(module.MacText(), "00-20-4a-ab-cd-ef");
    close(fd);
}
