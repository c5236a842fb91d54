// The sample program ./start.sh gives the relay emulator (tools/relay-emulator/sample/sample.gfb; the FBD
// application tests draw and save it). The emulator started with --program serves that program; a damaged
// file ends it with a message and exit code 3 before it serves anything.
#include "tools/relay-emulator/RelayFrame.h"

#include "lad/program/CliFile.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const std::string kSampleProgram = std::string(QUARN_BIN_DIR) + "/relay-emulator";
const std::string kSample = std::string(QUARN_SOURCE_DIR) + "/tools/relay-emulator/sample/sample.gfb";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

struct SampleChild {
    pid_t pid = -1;
    int out = -1;
};

SampleChild StartSample(const std::vector<std::string>& args) {
    SampleChild c;
    int fds[2];
    if (pipe(fds) != 0)
        return c;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv{const_cast<char*>(kSampleProgram.c_str())};
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&c.pid, kSampleProgram.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    c.out = fds[0];
    return c;
}

// Everything the child prints until it ends or the deadline passes (or up to the first line when firstLine).
std::string Output(int fd, bool firstLine) {
    std::string text;
    char ch;
    while (text.size() < 2000) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0 || read(fd, &ch, 1) != 1)
            break;
        if (firstLine && ch == '\n')
            break;
        text += ch;
    }
    return text;
}

int FinishSample(SampleChild& c, bool terminate) {
    if (terminate)
        kill(c.pid, SIGTERM);
    int status = 0;
    waitpid(c.pid, &status, 0);
    close(c.out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One request to the emulator at port; the reply (up to its ETX).
std::string Ask(int port, const std::string& body, in_addr_t host = INADDR_LOOPBACK) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(host);
    if (connect(fd, (sockaddr*)&addr, sizeof addr) != 0) {
        close(fd);
        return {};
    }
    const std::string frame = relayemu::CloseFrame("\x02?01D" + body);
    std::string reply;
    if (write(fd, frame.data(), frame.size()) == ssize_t(frame.size())) {
        char buf[256];
        while (reply.empty() || reply.back() != '\x03') {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 10000) <= 0)
                break;
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0)
                break;
            reply.append(buf, size_t(n));
        }
    }
    close(fd);
    return reply;
}

} // namespace

TEST(SampleProgram, TheEmulatorServesTheProgramItStartsWith) {
    SampleChild c = StartSample({"--tcp", "0", "--program", kSample});
    ASSERT_GT(c.pid, 0);
    const std::string line = Output(c.out, true);
    int port = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "tcp 127.0.0.1:%d", &port), 1) << line;
    // Blocks 1-3 used; block 2 the timer, read back 38 bytes long.
    const std::string map = Ask(port, "DRB999");
    ASSERT_EQ(map.size(), 75u);
    EXPECT_EQ(map.substr(7, 65), "7" + std::string(64, '0'));
    const std::string timer = Ask(port, "DRB002");
    ASSERT_EQ(timer.size(), 38u);
    EXPECT_EQ(timer.substr(5, 8), "DRB0021T");
    const std::string coil = Ask(port, "ORQ01");
    ASSERT_EQ(coil.size(), 17u);
    EXPECT_EQ(coil.substr(7, 7), "Q01B002");
    EXPECT_EQ(FinishSample(c, true), 0);
}

TEST(SampleProgram, ADamagedProgramFileIsRefusedBeforeAnythingIsServed) {
    const std::string sample = ReadFile(kSample);
    ASSERT_GT(sample.size(), 100u);
    char dir[] = "/tmp/quarn-sample-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string good = relayemu::CloseFrame("\x02?01DEW");
    std::string badChecksum = good;
    badChecksum[badChecksum.size() - 2] ^= 1;
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"cut.gfb", sample.substr(0, sample.size() / 2), "damaged"},
        {"empty.gfb", "", "empty"},
        {"noise.img", good + "xx", "damaged"},
        {"checksum.img", badChecksum, "refused"},
        {"run.img", relayemu::CloseFrame("\x02?01DRU"), "no program record"},
    };
    for (const Case& k : cases) {
        const std::string path = std::string(dir) + "/" + k.name;
        WriteFile(path, k.bytes);
        SampleChild c = StartSample({"--tcp", "0", "--program", path});
        ASSERT_GT(c.pid, 0);
        const std::string text = Output(c.out, false);
        EXPECT_EQ(FinishSample(c, false), 3) << k.name;
        EXPECT_EQ(text.find("tcp 127.0.0.1"), std::string::npos) << k.name << ": " << text;
        EXPECT_NE(text.find("cannot load the program"), std::string::npos) << k.name << ": " << text;
        EXPECT_NE(text.find(k.says), std::string::npos) << k.name << ": " << text;
    }
    SampleChild missing = StartSample({"--tcp", "0", "--program", std::string(dir) + "/none.gfb"});
    EXPECT_EQ(FinishSample(missing, false), 3);
    std::system(("rm -rf " + std::string(dir)).c_str());
}

// A saved image (a Write's frames one after the other) is served as written; the password its "PA" record set
// stays, and the relay starts locked.
TEST(SampleProgram, ASavedImageKeepsItsPassword) {
    char dir[] = "/tmp/quarn-image-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/program.img";
    WriteFile(path, relayemu::CloseFrame("\x02?01DDWB00501I01 I02  000") +
                        relayemu::CloseFrame("\x02?01DEW") + relayemu::CloseFrame("\x02?01DPA1234"));
    SampleChild c = StartSample({"--tcp", "0", "--program", path});
    ASSERT_GT(c.pid, 0);
    const std::string line = Output(c.out, true);
    int port = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "tcp 127.0.0.1:%d", &port), 1) << line;
    const std::string mr = Ask(port, "MR");
    ASSERT_EQ(mr.size(), 16u);
    EXPECT_EQ(mr[12], '1'); // a password is set
    EXPECT_EQ(Ask(port, "DRB005").substr(0, 6), relayemu::CloseFrame("\x02%01D3").substr(0, 6)); // locked
    EXPECT_EQ(Ask(port, "PA1234").substr(7, 1), "0");
    EXPECT_EQ(Ask(port, "DRB005"), relayemu::CloseFrame("\x02#01DDRB00501I01 I02  000"));
    EXPECT_EQ(FinishSample(c, true), 0);
    std::system(("rm -rf " + std::string(dir)).c_str());
}

// As ./start.sh starts it (--run): the relay runs the sample. I01 and I02 forced on switch the AND (block 1);
// five pulses on I03 bring the counter to its preset and switch Q02.
TEST(SampleProgram, TheEmulatorInRunRunsTheSample) {
    SampleChild c = StartSample({"--tcp", "0", "--run", "--program", kSample});
    ASSERT_GT(c.pid, 0);
    const std::string line = Output(c.out, true);
    int port = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "tcp 127.0.0.1:%d", &port), 1) << line;
    EXPECT_EQ(Ask(port, "CRQFF").substr(7, 8), "00000000");
    EXPECT_EQ(Ask(port, "CWI011").substr(5, 2), "CW");
    EXPECT_EQ(Ask(port, "CWI021").substr(5, 2), "CW");
    const std::string blocks = Ask(port, "CRBFF");
    ASSERT_EQ(blocks.size(), 75u);
    EXPECT_TRUE(blocks[7] == '1' || blocks[7] == '3') << blocks; // the timer may have run out already
    for (int k = 0; k < 5; ++k) {
        Ask(port, "CWI031");
        Ask(port, "CWI030");
    }
    EXPECT_EQ(Ask(port, "CRQFF").substr(8, 1), "1");
    EXPECT_EQ(FinishSample(c, true), 0);
}

// A QuarnLAD project (.cli): the relay keeps its ladder records in ladder edit mode and, started with --run,
// runs it: I01 forced on switches Q01 through the line's wires.
TEST(SampleProgram, ALadderProjectIsServedAndRun) {
    char dir[] = "/tmp/quarn-ladder-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/line.cli";
    lad::CLadProgram program;
    std::memcpy(program.m_cells + program.CellOffset(0, 0), "I01-", 4);
    std::memcpy(program.m_cells + program.CellOffset(0, 1), "----", 4);
    std::memcpy(program.m_cells + program.CellOffset(0, 2), "----", 4);
    std::memcpy(program.m_cells + program.CellOffset(0, 3), "\x07Q01", 4);
    ASSERT_TRUE(lad::SaveCliFile(path.c_str(), program, lad::CliDocFields{}));
    SampleChild c = StartSample({"--tcp", "0", "--run", "--program", path});
    ASSERT_GT(c.pid, 0);
    const std::string line = Output(c.out, true);
    int port = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "tcp 127.0.0.1:%d", &port), 1) << line;
    const std::string sr = Ask(port, "SR");
    ASSERT_EQ(sr.size(), 16u);
    EXPECT_EQ(sr[8], '0'); // ladder edit mode
    const std::string lines = Ask(port, "LR01");
    ASSERT_EQ(lines.size(), 67u);
    EXPECT_EQ(lines.substr(9, 3), "I01");
    EXPECT_EQ(Ask(port, "CRQFF").substr(7, 8), "00000000");
    EXPECT_EQ(Ask(port, "CWI011").substr(1, 1), "#");
    EXPECT_EQ(Ask(port, "CRQFF").substr(7, 8), "10000000");
    EXPECT_EQ(FinishSample(c, true), 0);
    std::system(("rm -rf " + std::string(dir)).c_str());
}


// The ladder relay ./start.sh starts for QuarnLAD beside the function block one: on its own loopback address
// at the same port numbers, in ladder edit mode, running tools/relay-emulator/sample/sample.cli (I01 drives Q01,
// I02 and Q01 drive Q02, I03 sets M01, which drives Q03).
TEST(SampleProgram, TheLadderSampleRunsOnItsOwnLoopbackAddress) {
    const std::string sample = std::string(QUARN_SOURCE_DIR) + "/tools/relay-emulator/sample/sample.cli";
    SampleChild c = StartSample({"--tcp", "0", "--address", "127.0.0.2", "--ladder", "--run", "--program", sample});
    ASSERT_GT(c.pid, 0);
    const std::string line = Output(c.out, true);
    int port = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "tcp 127.0.0.2:%d", &port), 1) << line;
    const in_addr_t second = 0x7F000002;
    EXPECT_EQ(Ask(port, "SR", INADDR_LOOPBACK), "") << "nothing listens on 127.0.0.1 at that port";
    const std::string sr = Ask(port, "SR", second);
    ASSERT_EQ(sr.size(), 16u);
    EXPECT_EQ(sr[8], '0'); // ladder edit mode
    EXPECT_EQ(Ask(port, "MR", second).substr(7, 1), "1"); // running
    const std::string lines = Ask(port, "LR01", second);
    ASSERT_EQ(lines.size(), 67u);
    EXPECT_EQ(lines.substr(9, 3), "I01");
    EXPECT_EQ(Ask(port, "CRQFF", second).substr(7, 3), "000");
    EXPECT_EQ(Ask(port, "CWI011", second).substr(1, 1), "#");
    EXPECT_EQ(Ask(port, "CWI021", second).substr(1, 1), "#");
    EXPECT_EQ(Ask(port, "CWI031", second).substr(1, 1), "#");
    EXPECT_EQ(Ask(port, "CRQFF", second).substr(7, 3), "111");
    // The monitor's value reads of the analog outputs and temperature inputs are answered by the running
    // ladder (a poll that stopped at them ended every monitor of this relay).
    EXPECT_EQ(Ask(port, "HRAQ0104", second), relayemu::CloseFrame("\x02#01DHRAQ0104+00000+00000+00000+00000"));
    EXPECT_EQ(Ask(port, "HRAT0104", second), relayemu::CloseFrame("\x02#01DHRAT0104+00000+00000+00000+00000"));
    EXPECT_EQ(FinishSample(c, true), 0);
}

// The address must be a loopback one: the emulator is never reachable from elsewhere.
TEST(SampleProgram, AnAddressOutsideLoopbackIsRefused) {
    for (const char* address : {"10.0.0.1", "0.0.0.0", "127.0.0", "localhost"}) {
        SampleChild c = StartSample({"--tcp", "0", "--address", address});
        ASSERT_GT(c.pid, 0);
        const std::string out = Output(c.out, false);
        EXPECT_NE(out.find("bad option --address"), std::string::npos) << address << ": " << out;
        EXPECT_EQ(FinishSample(c, false), 2) << address;
    }
}
