// QuarnFBD itself on an X server: the built program runs under its own Xvfb with a private home, is handed
// "new project" the way the launcher hands it over, and a person clicks through XTest. The test talks to the
// program only through the X server, as a user would; it skips where Xvfb is missing or X tests are turned
// off.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Ends a child we started: asks it to stop, then forces it after a bounded wait.
void EndChild(pid_t& pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + 5s;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    pid = -1;
}

bool OnPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find(':', start);
        std::string dir = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

// Polls until the condition holds or the bound passes; the wait is for other processes.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds bound = 15s) {
    auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
}

// Windows come and go while the test reads them (a menu closes, a dialog ends): a request on a window that
// has just gone is answered with an error, which must not end the test program the way Xlib's default handler
// does.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

struct TopWindow {
    Window id = 0;
    std::string title;
    int x = 0, y = 0, width = 0, height = 0;
};

class X11ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* skip = std::getenv("QUARN_SKIP_X11_TESTS");
        if (skip && std::string(skip) == "1")
            GTEST_SKIP() << "QUARN_SKIP_X11_TESTS=1";
        if (!OnPath("Xvfb"))
            GTEST_SKIP() << "Xvfb is not installed";
        m_program = std::string(QUARN_BIN_DIR) + "/QuarnFBD";
        ASSERT_EQ(access(m_program.c_str(), X_OK), 0) << m_program << " is not built";

        char pattern[] = "/tmp/quarn-x11-program-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_home = pattern;
        fs::create_directories(m_home / "config");
        fs::create_directories(m_home / "run" / "quarn");
        chmod((m_home / "run").c_str(), 0700);
        chmod((m_home / "run" / "quarn").c_str(), 0700);

        StartXvfb();
        if (m_xvfb <= 0)
            GTEST_SKIP() << "Xvfb did not start";
        m_oldHandler = XSetErrorHandler(IgnoreXError);
        m_dpy = XOpenDisplay(m_display.c_str());
        ASSERT_NE(m_dpy, nullptr);
        int ev = 0, er = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(m_dpy, &ev, &er, &major, &minor))
            GTEST_SKIP() << "the X server has no XTest";
    }

    void TearDown() override {
        EndChild(m_fbd);
        if (m_dpy)
            XCloseDisplay(m_dpy);
        m_dpy = nullptr;
        if (m_oldHandler)
            XSetErrorHandler(m_oldHandler);
        m_oldHandler = nullptr;
        EndChild(m_xvfb);
        if (!m_home.empty()) {
            std::error_code ec;
            fs::remove_all(m_home, ec);
        }
    }

    void StartXvfb() {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        std::string fdText = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",        "-displayfd", fdText.c_str(), "-screen", "0",
                              "1024x768x24", "-nolisten",  "tcp",          nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            return;
        }
        m_xvfb = pid;
        // Xvfb writes the display number it took once it accepts connections.
        std::string number;
        auto deadline = std::chrono::steady_clock::now() + 15s;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 200) <= 0)
                continue;
            char c;
            if (read(fds[0], &c, 1) <= 0 || c == '\n')
                break;
            number.push_back(c);
        }
        close(fds[0]);
        if (number.empty())
            EndChild(m_xvfb);
        else
            m_display = ":" + number;
    }

    // Starts the program from its own folder with a private home, handed "new project" by the launcher's
    // file.
    void StartProgram() {
        std::ofstream(m_home / "run" / "quarn" / "curfile.ini", std::ios::binary) << "0\r\n";
        std::vector<std::string> env = {"DISPLAY=" + m_display,
                                        "HOME=" + m_home.string(),
                                        "XDG_CONFIG_HOME=" + (m_home / "config").string(),
                                        "XDG_RUNTIME_DIR=" + (m_home / "run").string(),
                                        "TMPDIR=" + m_home.string(),
                                        std::string("PATH=") +
                                            (std::getenv("PATH") ? std::getenv("PATH") : "")};
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const char* argv[] = {m_program.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, QUARN_BIN_DIR);
        posix_spawn_file_actions_addopen(&actions, 1, (m_home / "program.log").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        int rc =
            posix_spawn(&pid, m_program.c_str(), &actions, nullptr, const_cast<char**>(argv), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(rc, 0);
        m_fbd = pid;
    }

    bool ProgramRunning() {
        int status = 0;
        return m_fbd > 0 && waitpid(m_fbd, &status, WNOHANG) == 0;
    }

    std::string ProgramLog() {
        std::ifstream in(m_home / "program.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The mapped windows directly under the root, as the server shows them now.
    std::vector<TopWindow> TopWindows() {
        std::vector<TopWindow> out;
        Window root = 0, parent = 0, *kids = nullptr;
        unsigned n = 0;
        XSync(m_dpy, False);
        if (!XQueryTree(m_dpy, DefaultRootWindow(m_dpy), &root, &parent, &kids, &n))
            return out;
        for (unsigned i = 0; i < n; ++i) {
            XWindowAttributes a{};
            if (!XGetWindowAttributes(m_dpy, kids[i], &a) || a.map_state != IsViewable)
                continue;
            TopWindow w;
            w.id = kids[i];
            char* name = nullptr;
            if (XFetchName(m_dpy, kids[i], &name) && name) {
                w.title = name;
                XFree(name);
            }
            w.x = a.x;
            w.y = a.y;
            w.width = a.width;
            w.height = a.height;
            out.push_back(w);
        }
        if (kids)
            XFree(kids);
        return out;
    }

    bool FindWindow(const std::function<bool(const TopWindow&)>& match, TopWindow* found = nullptr) {
        for (const auto& w : TopWindows())
            if (match(w)) {
                if (found)
                    *found = w;
                return true;
            }
        return false;
    }

    void Click(int x, int y) {
        XTestFakeMotionEvent(m_dpy, -1, x, y, CurrentTime);
        XSync(m_dpy, False);
        XTestFakeButtonEvent(m_dpy, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_dpy, 1, False, CurrentTime);
        XSync(m_dpy, False);
    }

    fs::path m_home;
    std::string m_program;
    std::string m_display;
    pid_t m_xvfb = -1;
    pid_t m_fbd = -1;
    Display* m_dpy = nullptr;
    XErrorHandler m_oldHandler = nullptr;
};

bool IsModelDialog(const TopWindow& w) {
    return w.title == "Select Model";
}

bool IsFrame(const TopWindow& w) {
    return w.title.rfind("Zeph FBD Version:", 0) == 0;
}

// Counts the distinct colours of a window's picture: a drawn menu has text, lines and face, never one colour.
size_t ColoursOf(Display* dpy, const TopWindow& w) {
    XImage* image = XGetImage(dpy, w.id, 0, 0, (unsigned)w.width, (unsigned)w.height, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    std::vector<unsigned long> seen;
    for (int y = 0; y < w.height; ++y)
        for (int x = 0; x < w.width; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            bool known = false;
            for (unsigned long s : seen)
                known = known || s == p;
            if (!known && seen.size() < 64)
                seen.push_back(p);
        }
    XDestroyImage(image);
    return seen.size();
}

TEST_F(X11ProgramTest, NewProjectThroughTheModelDialogThenTheFileMenu) {
    StartProgram();

    // The launcher's "new" opens the model selection over the main frame.
    TopWindow dialog;
    ASSERT_TRUE(WaitFor([&] { return FindWindow(IsModelDialog, &dialog) || !ProgramRunning(); }))
        << "no model dialog appeared; program output:\n"
        << ProgramLog();
    ASSERT_TRUE(ProgramRunning()) << "the program ended; its output:\n" << ProgramLog();
    ASSERT_TRUE(FindWindow(IsFrame)) << "the main frame is not on the screen";
    ASSERT_GT(dialog.width, 200);
    ASSERT_GT(dialog.height, 100);

    // OK sits at the bottom right, left of Cancel; the press goes through the server like a real click.
    Click(dialog.x + dialog.width - 130, dialog.y + dialog.height - 22);
    ASSERT_TRUE(WaitFor([&] { return !FindWindow(IsModelDialog); })) << "the click did not reach OK";

    TopWindow frame;
    ASSERT_TRUE(WaitFor([&] {
        return FindWindow(
            [](const TopWindow& w) { return IsFrame(w) && w.title.find("[Untitled1]") != std::string::npos; },
            &frame);
    })) << "the frame does not name the new project";
    EXPECT_EQ(frame.title, "Zeph FBD Version:1.7 - [Untitled1]");

    // A click on "File" in the menu bar drops its menu: a new window below the bar, drawn, not blank.
    size_t before = TopWindows().size();
    Click(std::max(frame.x, 0) + 16, std::max(frame.y, 0) + 27);
    TopWindow menu;
    ASSERT_TRUE(WaitFor([&] {
        auto all = TopWindows();
        if (all.size() <= before)
            return false;
        for (const auto& w : all)
            if (!IsFrame(w) && w.y > 20 && w.y < 80 && w.x < 40) {
                menu = w;
                return true;
            }
        return false;
    })) << "the File menu did not open";
    EXPECT_GT(menu.height, 60);
    // The menu paints after it maps; polls until the picture holds more than the face colour.
    EXPECT_TRUE(WaitFor([&] { return ColoursOf(m_dpy, menu) >= 3; }, 5s)) << "the File menu stayed blank";
    EXPECT_TRUE(ProgramRunning());
}

} // namespace
