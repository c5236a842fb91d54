// Quarn Edit on an X server (an Xvfb of the test program's own; skipped where there is none or
// QUARN_SKIP_X11_TESTS is set). The launcher in the test process on the X display starts a stand-in editor as
// a real child: the test's own X connection sees the launcher's window unmapped while the child runs and
// mapped again after it ended. Then the built programs end to end: Quarn Edit started with the shipped sample
// project starts the real QuarnFBD, which shows that project while no launcher window is there; closing it
// brings the launcher's window up, and closing that ends the launcher. Every wait is for the state it checks,
// with a generous deadline.
#include "LauncherSession.h"

#include "tests/platform/display/X11TestSupport.h"
#include "tests/support/XvfbProcess.h"

#include <atomic>
#include <optional>

namespace launcher::test {
namespace {

using namespace std::chrono_literals;
using testsupport::WaitFor; // for waits on other processes
using x11test::Person;
using x11test::PumpUntil;
using x11test::Xvfb;

// XSync first, so the answer covers every request already sent on this connection. A failed query,
// such as on a window that is already gone, counts as not viewable. So does a mapped window under
// an unmapped parent (IsUnviewable).
bool Viewable(Display* d, Window w) {
    XWindowAttributes a{};
    XSync(d, False);
    return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

// Installed around queries of windows that another process may destroy at any moment; returning 0
// drops the error instead of leaving it to Xlib's default handler, which ends the process.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The environment variable is checked before the server; `why` is filled only when the answer is
// true, for the caller to pass to GTEST_SKIP.
bool SkipX(std::string* why) {
    if (std::getenv("QUARN_SKIP_X11_TESTS")) {
        *why = "QUARN_SKIP_X11_TESTS is set";
        return true;
    }
    if (!Xvfb::Get().Running()) {
        *why = "no X server for this test: " + Xvfb::Get().Why();
        return true;
    }
    return false;
}

class LauncherX11Test : public LauncherTest {
protected:
    // Skipping before LauncherTest::SetUp leaves m_appDir empty for TearDown; the X display is
    // opened only after the base setup has run.
    void SetUp() override {
        std::string why;
        if (SkipX(&why))
            GTEST_SKIP() << why;
        LauncherTest::SetUp();
        m_x = platform::X11Display::Open(Xvfb::Get().Name().c_str(), &why);
        ASSERT_TRUE(m_x) << why;
        m_x->Install();
    }
    void TearDown() override {
        if (m_appDir.empty())
            return; // skipped before anything was set up
        // The session is ended and its pending work pumped while the X display still exists. Only
        // then is the display released and the process-wide backend and screen metrics reset, so
        // the next test starts without them.
        End();
        platform::PumpUntilIdle();
        if (m_x) {
            m_x.reset();
            platform::SetDisplayBackend(nullptr);
            platform::SetScreenMetrics(platform::ScreenMetrics{});
        }
    }
    std::unique_ptr<platform::X11Display> m_x;
};

TEST_F(LauncherX11Test, TheWindowIsUnmappedWhileTheEditorRunsAndMappedAgainAfter) {
    ASSERT_TRUE(Start());
    HWND hFrame = Frame()->GetSafeHwnd();
    // Two waits: first until the platform layer reports the frame mapped, then until a separate
    // client connection sees it viewable, so every later check comes from outside the launcher's
    // own connection.
    ASSERT_TRUE(PumpUntil(m_x.get(), [&] { return m_x->IsMapped(hFrame); }));
    const Window xFrame = (Window)m_x->XWindowOf(hFrame);
    Person person(Xvfb::Get().Name());
    ASSERT_TRUE(person.Ok());
    ASSERT_TRUE(PumpUntil(m_x.get(), [&] { return Viewable(person.Dpy(), xFrame); }));

    const std::string fbd = Project("pump.gfb");
    setenv("QUARN_FAKE_EDITOR_WAIT", "1", 1);
    // act runs on the window thread and, per the watcher comment, returns after the child ends;
    // editor names the record file whose appearance shows the child started, and record is the
    // content that file must hold.
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* editor;
        std::string record;
    };
    const Case cases[] = {
        {"button new FBD", [&] { ClickButton(141); }, "QuarnFBD", kNewRecord},
        {"open a project", [&] { app->OpenDocumentFile(fbd.c_str()); }, "QuarnFBD", OpenRecord(fbd)},
        {"recent file", [&] { Command(ID_FILE_MRU_FILE1); }, "QuarnFBD", OpenRecord(fbd)},
        {"button new LAD", [&] { ClickButton(140); }, "QuarnLAD", kNewRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the previous case's records and release file keeps leftovers from satisfying
        // this case's waits.
        ClearRecords();
        fs::remove(m_records + "/release");
        std::atomic<bool> unmapped{false};
        // The person watches from another thread while the window thread waits for the child.
        std::thread watcher([&] {
            // The watcher opens its own connection, so the person's display is only ever used from
            // the main thread; without a connection it returns at once and unmapped stays false.
            Display* d = XOpenDisplay(Xvfb::Get().Name().c_str());
            if (!d)
                return;
            XErrorHandler old = XSetErrorHandler(IgnoreXError);
            const std::string record = m_records + "/" + c.editor + ".record";
            // The frame is expected to vanish only once the record file exists. If either wait
            // times out, unmapped stays false, but the release file is still written whatever the
            // waits found.
            if (WaitFor([&] { return fs::exists(record); }))
                unmapped = WaitFor([&] { return !Viewable(d, xFrame); });
            std::ofstream(m_records + "/release") << "go";
            XSetErrorHandler(old);
            XCloseDisplay(d);
        });
        // act blocks here while the child runs; the watcher's checks happen during that time.
        c.act();
        watcher.join();
        EXPECT_TRUE(unmapped) << "the launcher's window stayed on the screen while the editor ran";
        // After act has returned, the frame must become viewable again to the outside connection.
        EXPECT_TRUE(PumpUntil(m_x.get(), [&] { return Viewable(person.Dpy(), xFrame); }))
            << "the launcher's window did not come back";
        EXPECT_EQ(Record(c.editor), c.record);
        EXPECT_FALSE(HandOverLeft());
    }
    // After the open and recent-file cases, fbd must head the recent list.
    EXPECT_EQ(RecentHead(), CString(fbd.c_str()));
}

// The mapped top-level windows of the X screen, with their titles.
std::vector<std::pair<Window, std::string>> Shown(Person& person) {
    // XQueryTree lists only the root's direct children; viewable ones are kept with their
    // _NET_WM_NAME, and a failed query gives an empty list.
    std::vector<std::pair<Window, std::string>> out;
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    XSync(person.Dpy(), False);
    if (!XQueryTree(person.Dpy(), DefaultRootWindow(person.Dpy()), &root, &parent, &kids, &n))
        return out;
    for (unsigned i = 0; i < n; ++i)
        if (Viewable(person.Dpy(), kids[i]))
            out.emplace_back(kids[i], person.Property(kids[i], "_NET_WM_NAME"));
    if (kids)
        XFree(kids);
    return out;
}

std::optional<Window> ShownWithTitle(Person& person, const std::string& fragment) {
    // A substring match, so the first viewable window whose title contains the fragment wins;
    // nullopt when none does.
    for (const auto& [w, title] : Shown(person))
        if (title.find(fragment) != std::string::npos)
            return w;
    return std::nullopt;
}

TEST(LauncherProgramX11, QuarnFbdStartedOnTheSampleShowsItAndClosingItBringsTheLauncherBack) {
    std::string why;
    if (SkipX(&why))
        GTEST_SKIP() << why;
    const std::string program = std::string(QUARN_BIN_DIR) + "/Quarn Edit";
    // Both binaries must be executable, so a missing build fails with a plain message rather than
    // a spawn error.
    ASSERT_EQ(access(program.c_str(), X_OK), 0) << program << " is not built";
    ASSERT_EQ(access(QUARN_BIN_DIR "/QuarnFBD", X_OK), 0) << "QuarnFBD is not built";
    // mkdtemp fills in the XXXXXX in place; the directory serves as the programs' home and the
    // root of all their XDG folders.
    char pattern[] = "/tmp/quarn-launcher-x11-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path home = pattern;
    fs::create_directories(home / "config");
    fs::create_directories(home / "run" / "quarn");
    // replace sets owner-only access (0700) whatever the umask left, as XDG_RUNTIME_DIR requires.
    fs::permissions(home / "run", fs::perms::owner_all, fs::perm_options::replace);
    fs::permissions(home / "run" / "quarn", fs::perms::owner_all, fs::perm_options::replace);
    const std::string sample = std::string(QUARN_SOURCE_DIR) + "/tools/relay-emulator/sample/sample.gfb";

    // A fresh environment, so the programs see only this private home and the test's display; PATH
    // names a missing folder, so no program can be found through a PATH search.
    std::vector<std::string> env = {"DISPLAY=" + Xvfb::Get().Name(),
                                    "HOME=" + home.string(),
                                    "XDG_CONFIG_HOME=" + (home / "config").string(),
                                    "XDG_DATA_HOME=" + (home / "data").string(),
                                    "XDG_RUNTIME_DIR=" + (home / "run").string(),
                                    "TMPDIR=" + home.string(),
                                    "PATH=/nonexistent"};
    // envp points into the strings of env, which must outlive posix_spawn; the trailing null ends
    // the list.
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const char* argv[] = {program.c_str(), sample.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdout is opened onto programs.log first and then duplicated onto stderr, so both streams
    // land in one file; in the reverse order stderr would get the test's own stdout.
    posix_spawn_file_actions_addopen(&actions, 1, (home / "programs.log").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv), envp.data()),
              0);
    posix_spawn_file_actions_destroy(&actions);
    // With WNOHANG, waitpid returns 0 only while the child is alive; once it has been reaped,
    // later calls fail and running stays false.
    auto running = [&pid] {
        int status = 0;
        return pid > 0 && waitpid(pid, &status, WNOHANG) == 0;
    };

    Person person(Xvfb::Get().Name());
    ASSERT_TRUE(person.Ok());
    // Windows may vanish between XQueryTree and the reads of their attributes and titles, so X
    // errors are dropped until the programs are gone.
    XErrorHandler old = XSetErrorHandler(IgnoreXError);
    std::optional<Window> editor;
    // The wait also ends if the launcher exits, so an early exit does not sit out the full 120
    // seconds.
    EXPECT_TRUE(
        WaitFor([&] { return (editor = ShownWithTitle(person, "sample")).has_value() || !running(); }, 120s))
        << "QuarnFBD did not show the sample project";
    // Checked at the moment the editor first shows.
    EXPECT_FALSE(ShownWithTitle(person, "Zeph Client"))
        << "the launcher's window is up while the editor runs";
    if (editor) {
        person.AskToClose(*editor);
        std::optional<Window> launcherWindow;
        EXPECT_TRUE(WaitFor(
            [&] { return (launcherWindow = ShownWithTitle(person, "Zeph Client")).has_value(); }, 120s))
            << "the launcher did not come back";
        EXPECT_FALSE(ShownWithTitle(person, "sample"));
        if (launcherWindow) {
            person.AskToClose(*launcherWindow);
            EXPECT_TRUE(WaitFor([&] { return !running(); }));
        }
    }
    // A process still running here, after a failed or skipped wait, is stopped and reaped, so none
    // outlives the test.
    if (running()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    XSetErrorHandler(old);
    std::ifstream log(home / "programs.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    // The programs' output is attached only when something failed.
    if (::testing::Test::HasFailure())
        ADD_FAILURE() << "what the programs wrote:\n" << text;
    std::error_code ec;
    // With an error_code, a failed cleanup does not throw.
    fs::remove_all(home, ec);
}

} // namespace
} // namespace launcher::test
