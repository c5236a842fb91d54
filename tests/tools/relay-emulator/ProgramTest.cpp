// The relay-emulator program: started as a user would start it, it says where it listens and answers there
// with the relay its options describe; it ends on SIGTERM and refuses bad options.
#include "tools/relay-emulator/RelayFrame.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Declared here so that posix_spawn hands the child the test's own environment.
extern char** environ;

namespace {

// QUARN_BIN_DIR is fixed at build time, so the test always runs the program from its own build
// tree.
const std::string kProgram = std::string(QUARN_BIN_DIR) + "/relay-emulator";

// A pid of -1 means the spawn failed. `out` is the read end of the pipe that the child's output
// goes to.
struct Child {
    pid_t pid = -1;
    int out = -1;
};

// With mergeStderr the program's messages come through `out` too.
Child Start(const std::vector<std::string>& args, bool mergeStderr = false) {
    Child c;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return c;
    // In the child, fd 1 becomes the pipe's write end and the read end is closed, so only the test
    // holds the read end.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    if (mergeStderr)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kProgram.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // If the spawn fails, pid is set to -1, but `out` is still returned.
    if (posix_spawn(&c.pid, kProgram.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its copy of the write end; otherwise a read would never see end of file
    // after the child exits.
    close(pipeFds[1]);
    c.out = pipeFds[0];
    return c;
}

// Reads one byte at a time so that nothing past the newline is taken. It stops at the newline
// (which it leaves out), at end of file, after 60 s without data, or at 200 characters.
std::string ReadLine(int fd) {
    std::string line;
    char ch;
    while (line.size() < 200) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0 || read(fd, &ch, 1) != 1 || ch == '\n')
            break;
        line += ch;
    }
    return line;
}

// Sends SIGTERM only when asked, then reaps the child. It returns the exit code, or -1 if a signal
// ended the child.
int Finish(Child& c, bool terminate) {
    if (terminate)
        kill(c.pid, SIGTERM);
    int status = 0;
    waitpid(c.pid, &status, 0);
    close(c.out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(RelayEmulatorProgram, ServesTheRelayItsOptionsDescribe) {
    Child c = Start({"--tcp", "0", "--station", "7", "--firmware", "2.5", "--model", "0x4A", "--run"});
    ASSERT_GT(c.pid, 0);
    const std::string line = ReadLine(c.out);
    int port = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "tcp 127.0.0.1:%d", &port), 1) << line;

    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, (sockaddr*)&addr, sizeof addr), 0);
    // A request to station 07, brand D, asking for MR.
    const std::string mr = relayemu::CloseFrame(std::string("\x02?07DMR"));
    ASSERT_EQ(write(fd, mr.data(), mr.size()), ssize_t(mr.size()));
    std::string reply;
    char buf[64];
    // TCP may deliver the 16-byte reply in pieces, so reading goes on until it is whole, the peer
    // closes, or 60 s pass with no data.
    while (reply.size() < 16) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0)
            break;
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        reply.append(buf, size_t(n));
    }
    close(fd);
    ASSERT_EQ(reply.size(), 16u);
    // Running, firmware 2.5, model 4A, no password.
    EXPECT_EQ(reply.substr(7, 6), "1254A0");
    // SIGTERM must end the program with exit code 0.
    EXPECT_EQ(Finish(c, true), 0);
}

TEST(RelayEmulatorProgram, RefusesBadOptions) {
    // A station of 100, the firmware given as 25, a five-digit password, an unknown option and no
    // options at all must each end the program with code 2 without any signal.
    for (std::vector<std::string> args : {std::vector<std::string>{"--station", "100", "--tcp", "0"},
                                          std::vector<std::string>{"--firmware", "25", "--tcp", "0"},
                                          std::vector<std::string>{"--password", "12345", "--tcp", "0"},
                                          std::vector<std::string>{"--bogus"}, std::vector<std::string>{}}) {
        Child c = Start(args);
        ASSERT_GT(c.pid, 0);
        EXPECT_EQ(Finish(c, false), 2);
    }
}
