// Starting programs: small shell scripts written by the test stand in for the editors.
#include "OsTestSupport.h"

#include <sys/stat.h>

namespace {

using ostest::OsTest;
using ostest::ReadFile;
using ostest::WriteFile;
namespace fs = std::filesystem;

// ProcessTest adds two helpers on top of OsTest's per-test root folder. Shell scripts written
// there stand in for programs, and RunToEnd drives the Win32-style process calls through one
// complete start, wait and close.
class ProcessTest : public OsTest {
protected:
    // A program file (a script) in the test folder.
    fs::path MakeProgram(const std::string& name, const std::string& body) {
        fs::path p = root / name;
        // The "#!/bin/sh" line lets the file run as a shell script once chmod gives it mode 0755.
        // With mode 0644 the start is refused, as the NotExecutable case in
        // MissingProgramGivesFalse expects.
        WriteFile(p, "#!/bin/sh\n" + body + "\n");
        ::chmod(p.c_str(), 0755);
        return p;
    }

    // Starts, waits without time-out, and returns the exit code.
    DWORD RunToEnd(const char* app, char* cmdLine, const char* cwd = nullptr) {
        // cb carries the structure size, as STARTUPINFO requires; every other field stays zero.
        STARTUPINFO si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        EXPECT_TRUE(CreateProcess(app, cmdLine, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, cwd,
                                  &si, &pi));
        // The process handle is waited on without a time-out. The thread handle is then polled
        // with a zero wait, so the helper also checks that the thread handle is signalled once the
        // process has ended.
        EXPECT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), WAIT_OBJECT_0);
        EXPECT_EQ(WaitForSingleObject(pi.hThread, 0), WAIT_OBJECT_0);
        // Starts at 0 so that a failed GetExitCodeProcess yields 0 rather than an unset value.
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
        // Both handles are closed, and expecting TRUE checks that each one was still valid.
        EXPECT_TRUE(CloseHandle(pi.hProcess));
        EXPECT_TRUE(CloseHandle(pi.hThread));
        return code;
    }
};

// The last two cases use a backslash before the name and an ".exe" or ".EXE" ending. For example,
// root + "\\Three.exe" must still run the file "Three" and give 3, and a doubled backslash is
// accepted too.
TEST_F(ProcessTest, StartsWaitsAndGivesTheExitCode) {
    MakeProgram("Ok", "exit 0");
    MakeProgram("Three", "exit 3");
    struct Case {
        std::string app;
        DWORD code;
    } cases[] = {
        {(root / "Ok").string(), 0},
        {(root / "Three").string(), 3},
        {root.string() + "\\Three.exe", 3}, // the Windows spelling reaches the file "Three"
        {root.string() + "\\\\Ok.EXE", 0},
    };
    // A null command line starts the program with no arguments; streaming c.app into the message
    // names the spelling that failed.
    for (auto& c : cases)
        EXPECT_EQ(RunToEnd(c.app.c_str(), nullptr), c.code) << c.app;
}

// The script loops until the gate file exists, so the test, not a timer, decides when it ends.
TEST_F(ProcessTest, RunningChildIsStillActiveUntilItEnds) {
    fs::path gate = root / "gate";
    MakeProgram("Waiter", "while [ ! -e '" + gate.string() + "' ]; do sleep 0.01; done; exit 9");
    STARTUPINFO si{};
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcess((root / "Waiter").c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &si, &pi));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    // Queried straight after the start, before the gate exists, so the script cannot have finished
    // yet.
    EXPECT_EQ(code, STILL_ACTIVE);
    // Creating the gate only after the STILL_ACTIVE check keeps the order fixed; the loop then
    // exits with 9.
    WriteFile(gate, "");
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), WAIT_OBJECT_0);
    GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 9u);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
}

TEST_F(ProcessTest, ArgumentsFolderAndEnvironmentReachTheChild) {
    fs::path out = root / "out.txt";
    // The script writes its working folder, then each argument in brackets, then QUARN_X, all into
    // out.txt.
    MakeProgram("Echo", "pwd > '" + out.string() + "'; for a in \"$@\"; do echo \"[$a]\" >> '" +
                            out.string() + "'; done; echo \"$QUARN_X\" >> '" + out.string() + "'");
    fs::create_directories(root / "work dir");
    // The first token, Echo, is the program name. The rest splits under the rules tested in
    // CommandLine: "two words" stays one argument, say \"hi\" loses its backslashes, and $HOME;rm
    // stays one plain token.
    std::string cmd = "Echo \"two words\" plain \"say \\\"hi\\\"\" $HOME;rm";
    // CreateProcess takes a writable char*, so the text is copied into a vector with its own
    // terminating zero.
    std::vector<char> cmdLine(cmd.begin(), cmd.end());
    cmdLine.push_back(0);
    // The environment block is a series of NUL-terminated NAME=value strings. The literal's own
    // terminator supplies the second NUL that ends the block.
    const char env[] = "QUARN_X=from block\0OTHER=1\0";
    STARTUPINFO si{};
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcess((root / "Echo").c_str(), cmdLine.data(), nullptr, nullptr, FALSE, 0,
                              (LPVOID)env, (root / "work dir").c_str(), &si, &pi));
    // Waiting for the process to end ensures the script has finished writing before out.txt is
    // read.
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    // No shell ever saw the command line: "$HOME;rm" arrives as it was written.
    EXPECT_EQ(ReadFile(out), (root / "work dir").string() +
                                 "\n[two words]\n[plain]\n[say \"hi\"]\n[$HOME;rm]\n" + "from block\n");
}

TEST_F(ProcessTest, MissingProgramGivesFalse) {
    // MakeProgram sets mode 0755; the chmod below takes the execute bits off again, so the file
    // exists but cannot run.
    MakeProgram("NotExecutable", "exit 0");
    ::chmod((root / "NotExecutable").c_str(), 0644);
    fs::create_directories(root / "Folder");
    MakeProgram("Ok", "exit 0");
    struct Case {
        std::string app;
        const char* cwd;
        DWORD error;
    } cases[] = {
        {(root / "Missing").string(), nullptr, ERROR_FILE_NOT_FOUND},
        {root.string() + "\\QuarnFBD.exe", nullptr, ERROR_FILE_NOT_FOUND},
        {(root / "NotExecutable").string(), nullptr, ERROR_ACCESS_DENIED},
        {(root / "Folder").string(), nullptr, ERROR_ACCESS_DENIED},
        {(root / "Ok").string(), "/no/such/folder", ERROR_PATH_NOT_FOUND},
    };
    for (auto& c : cases) {
        STARTUPINFO si{};
        PROCESS_INFORMATION pi{};
        // A marker value lets the test confirm that a failed start leaves PROCESS_INFORMATION
        // untouched.
        pi.hProcess = (HANDLE)(ULONG_PTR)0x77;
        EXPECT_FALSE(
            CreateProcess(c.app.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, c.cwd, &si, &pi))
            << c.app;
        // GetLastError is read straight after the failed call, before anything else can change it.
        EXPECT_EQ(GetLastError(), c.error) << c.app;
        EXPECT_EQ(pi.hProcess, (HANDLE)(ULONG_PTR)0x77); // untouched
    }
}

TEST_F(ProcessTest, TerminateEndsTheChildWithTheGivenCode) {
    // The script never exits by itself, so only TerminateProcess can end it.
    MakeProgram("Forever", "while true; do sleep 1; done");
    STARTUPINFO si{};
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcess((root / "Forever").c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &si, &pi));
    EXPECT_TRUE(TerminateProcess(pi.hProcess, 77));
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 77u);
    // Terminating a process that has already ended reports FALSE.
    EXPECT_FALSE(TerminateProcess(pi.hProcess, 1)); // already ended
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
}

TEST_F(ProcessTest, FakeLauncherRecordsTheStart) {
    std::vector<platform::ProcessLaunch> seen;
    // The launcher callback replaces real starts. It records each ProcessLaunch and returns a
    // result whose first field decides whether the start succeeds and whose second field is the
    // exit code.
    platform::SetProcessLauncher([&](const platform::ProcessLaunch& l) {
        seen.push_back(l);
        // "root\\QuarnLAD.exe" arrives as root + "/QuarnLAD", so ends_with matches and RunToEnd
        // reads 5. QuarnFBD gets false and its start fails.
        return platform::FakeProcessResult{l.program.ends_with("/QuarnLAD"), 5};
    });
    std::string lad = root.string() + "\\QuarnLAD.exe";
    EXPECT_EQ(RunToEnd(lad.c_str(), nullptr, (root / "tmp").c_str()), 5u);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].program, (root / "QuarnLAD").string());
    // With a null command line the argument list holds only the program path.
    EXPECT_EQ(seen[0].arguments, std::vector<std::string>{(root / "QuarnLAD").string()});
    EXPECT_EQ(seen[0].currentDirectory, (root / "tmp").string());

    STARTUPINFO si{};
    PROCESS_INFORMATION pi{};
    std::string fbd = root.string() + "\\QuarnFBD.exe";
    // No QuarnFBD file exists, yet seen grows to 2. The launcher is therefore consulted before any
    // check for the file.
    EXPECT_FALSE(CreateProcess(fbd.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    EXPECT_EQ(seen.size(), 2u);
}

TEST(CommandLine, SplitsAsTheWindowsRuntimeDoes) {
    // The rules under test: whitespace separates arguments and quotes group them. Backslashes are
    // literal unless a run of them ends at a quote, where each pair gives one backslash and an odd
    // leftover makes the quote literal. A doubled quote inside quotes gives one quote, and an
    // unclosed quote runs to the end.
    struct Case {
        const char* line;
        std::vector<std::string> args;
    } cases[] = {
        {"", {}},
        {"  a  b\tc ", {"a", "b", "c"}},
        {"\"a b\" c", {"a b", "c"}},
        {"a\\\\b c", {"a\\\\b", "c"}},          // backslashes not before a quote are literal
        {"a\\\"b", {"a\"b"}},                   // 1 backslash + quote: a literal quote
        {"a\\\\\"b c\"", {"a\\b c"}},           // 2 backslashes + quote: one backslash, quote groups
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}}, // doubled quote inside quotes
        {"\"unterminated arg", {"unterminated arg"}},
        {"C:\\Program Files\\x.exe /dde", {"C:\\Program", "Files\\x.exe", "/dde"}},
    };
    // Worked case: a\\"b c" holds two backslashes before a quote, giving one backslash, and the
    // quote opens a group, so the single argument is a\b c.
    for (auto& c : cases)
        EXPECT_EQ(platform::SplitCommandLine(c.line), c.args) << c.line;
}

} // namespace
