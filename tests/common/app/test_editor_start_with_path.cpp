// Both editors started with a project path, as a user meets it: the built QuarnLAD and QuarnFBD run as
// processes with a private home, started the way the shell's open command starts them ("<program> <path>"),
// the way the desktop's file association does (the Exec line of the desktop entry the program registered,
// expanded here as a file manager expands it), and from a terminal with a relative path. Each start runs with
// the start-up report (QUARN_START_REPORT): once start-up is done the program writes its main window's title
// and ends, so the test reads what the user would see (the title names the opened project) without waiting on
// time. The starts run on an Xvfb of the test's own, where a message the program shows is a window the test
// sees at once (headless where Xvfb is missing or X tests are turned off: a message there would wait for a
// user until the deadline). A path that holds no project brings the program's message, answered with Return:
// QuarnLAD goes on to the editor without a project, QuarnFBD's start ends; those starts need X.
#include "tests/support/XvfbProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// X headers last (their macros must not reach other headers).
#include "tests/support/XdndSource.h"
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;

// Far beyond what a loaded machine needs: every wait ends as soon as its state is there.
constexpr auto kDeadline = std::chrono::seconds(120);

// The arguments of a desktop entry's Exec value for one file, as a freedesktop file manager builds them from
// the entry: the string value's escapes first, then the words with their double-quoted parts (where
// '\' escapes '"', '`', '$' and '\'), then the field codes: %f, %F, %u and %U the file (a local one), %% a
// '%'; any other code is dropped.
std::vector<std::string> ExpandExec(const std::string& value, const std::string& file) {
    std::string text;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char c = value[++i];
            text += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        } else {
            text += value[i];
        }
    }
    std::vector<std::string> args;
    std::string word;
    bool inWord = false, quoted = false, droppedCode = false;
    auto endWord = [&] {
        if (inWord && !(droppedCode && word.empty()))
            args.push_back(word);
        word.clear();
        inWord = droppedCode = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"')
                quoted = false;
            else
                word += c == '\\' && i + 1 < text.size() ? text[++i] : c;
        } else if (c == '"') {
            quoted = inWord = true;
        } else if (c == ' ') {
            endWord();
        } else if (c == '%' && i + 1 < text.size()) {
            const char code = text[++i];
            inWord = true;
            if (code == '%')
                word += '%';
            else if (code == 'f' || code == 'F' || code == 'u' || code == 'U')
                word += file;
            else
                droppedCode = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    endWord();
    return args;
}

TEST(DesktopExecLine, ExpandsAsAFileManagerDoes) {
    EXPECT_EQ(ExpandExec("/opt/q/QuarnLAD /dde %f", "/home/u/a b.cli"),
              (std::vector<std::string>{"/opt/q/QuarnLAD", "/dde", "/home/u/a b.cli"}));
    EXPECT_EQ(ExpandExec("\"/opt/My \\\\$HOME/QuarnLAD\" /dde %f", "/x.cli"),
              (std::vector<std::string>{"/opt/My $HOME/QuarnLAD", "/dde", "/x.cli"}));
    EXPECT_EQ(ExpandExec("prog 100%% %i %f", "/y.gfb"), (std::vector<std::string>{"prog", "100%", "/y.gfb"}));
}

// One program of the build: its file name, and the title of its main window while no project is open.
struct Editor {
    const char* program;
    const char* frameTitle;
};
constexpr Editor kLad{"QuarnLAD", "Zeph LAD"};
constexpr Editor kFbd{"QuarnFBD", "Zeph FBD Version:1.7"};

std::string ProgramPath(const Editor& editor) {
    return std::string(QUARN_BIN_DIR) + "/" + editor.program;
}

// The title of the main window with a project open: the frame's title and the project's file name.
std::string ProjectTitle(const Editor& editor, const std::string& name) {
    return std::string(editor.frameTitle) + " - [" + name + "]";
}

class EditorStartWithPath : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* skip = std::getenv("QUARN_SKIP_X11_TESTS");
        if (skip && std::string(skip) == "1")
            return;
        const char* path = std::getenv("PATH");
        const std::string xvfb = testsupport::FindOnPath(path ? path : "", "Xvfb");
        if (!xvfb.empty())
            s_display = testsupport::StartXvfb(xvfb, "1280x1024x24", s_xvfb, kDeadline);
    }
    static void TearDownTestSuite() {
        testsupport::EndChild(s_xvfb);
        s_display.clear();
    }

    void SetUp() override {
        if (!s_display.empty()) {
            m_dpy = XOpenDisplay(s_display.c_str());
            ASSERT_NE(m_dpy, nullptr);
            // A window may go between listing and asking about it: no fault here.
            XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
            int ev = 0, er = 0, major = 0, minor = 0;
            ASSERT_TRUE(XTestQueryExtension(m_dpy, &ev, &er, &major, &minor)) << "the X server has no XTest";
        }
        char pattern[] = "/tmp/quarn-start-path-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_home = pattern;
        fs::create_directories(m_home / "config");
        fs::create_directories(m_home / "run");
        chmod((m_home / "run").c_str(), 0700);
        // The projects: the ladder sample and a function block project, under names with blanks and letters
        // outside ASCII, a file of another kind and a folder named like a project.
        m_projects = m_home / "my projects";
        fs::create_directories(m_projects / "sub dir");
        const fs::path ladder = fs::path(QUARN_SOURCE_DIR) / "tools/relay-emulator/sample/sample.cli";
        const fs::path blocks = fs::path(QUARN_SOURCE_DIR) / "tests/fbd/app/fixtures/panel-language-0.gfb";
        fs::copy_file(ladder, m_projects / "sample.cli");
        fs::copy_file(ladder, m_projects / "Prüf 项目.cli");
        fs::copy_file(blocks, m_projects / "sub dir" / "my plant.gfb");
        fs::copy_file(blocks, m_projects / "Zähler Ost.gfb");
        std::ofstream(m_projects / "notes.txt") << "not a project\n";
        fs::create_directories(m_projects / "folder.cli");
    }

    void TearDown() override {
        testsupport::EndChild(m_program);
        if (m_dpy)
            XCloseDisplay(m_dpy);
        m_dpy = nullptr;
        if (!m_home.empty()) {
            std::error_code ec;
            fs::remove_all(m_home, ec);
        }
    }

    // Starts a program with these arguments from a folder, in the private home, on the test's X server (else
    // headless), with the start-up report. No desktop database tool is found on its PATH: one would outlive
    // the home.
    void Start(const std::string& program, const std::vector<std::string>& args, const fs::path& folder,
               bool bReport = true) {
        testsupport::EndChild(m_program);
        fs::remove(Report());
        std::vector<std::string> env;
        if (bReport)
            env.push_back("QUARN_START_REPORT=" + Report().string());
        if (s_display.empty())
            env.push_back("QUARN_DISPLAY=headless");
        m_program = testsupport::StartInPrivateHome(program, args, s_display, m_home.string(), "/nonexistent",
                                                    folder.c_str(), env);
        ASSERT_GT(m_program, 0) << program;
    }

    bool Running() {
        int status = 0;
        if (m_program <= 0)
            return false;
        if (waitpid(m_program, &status, WNOHANG) == 0)
            return true;
        m_status = status;
        m_program = -1;
        return false;
    }

    // Waits for the start to end; the main window's title the report gives, or nothing when start-up failed
    // (the program wrote no report). Without bAnswered a window beside the main window (a message nobody is
    // to answer) ends the wait and the program.
    std::optional<std::string> ReportedTitle(const Editor& editor, bool bAnswered = false) {
        bool message = false;
        if (!testsupport::WaitFor(
                [&] { return !Running() || (message = !bAnswered && HasWindowBeside(editor)); }, kDeadline)) {
            ADD_FAILURE() << "the program did not end its start";
            testsupport::EndChild(m_program);
            return std::nullopt;
        }
        if (message) {
            testsupport::EndChild(m_program);
            return "(a message: " + Log() + ")";
        }
        // It ends as a program ends: no crash, no sanitizer's report (whose exit code is not 0).
        EXPECT_TRUE(WIFEXITED(m_status) && WEXITSTATUS(m_status) == 0)
            << "the program's end: " << m_status << "\n"
            << Log();
        std::ifstream in(Report());
        std::string times, title;
        if (!std::getline(in, times) || !std::getline(in, title))
            return std::nullopt;
        return title;
    }

    // Starts the program and expects the title the user would see once start-up is done.
    void ExpectStartShows(const Editor& editor, const std::string& program,
                          const std::vector<std::string>& args, const fs::path& folder,
                          const std::string& title, const std::string& what) {
        Start(program, args, folder);
        const std::optional<std::string> shown = ReportedTitle(editor);
        EXPECT_EQ(shown.value_or("(no start: the program ended)"), title) << what << "\n" << Log();
    }

    fs::path Report() const { return m_home / "report.txt"; }

    std::string Log() {
        std::ifstream in(m_home / "program.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // "@" at the start of an argument stands for the projects' folder.
    std::vector<std::string> Arguments(const std::vector<std::string>& args) const {
        std::vector<std::string> out;
        for (const std::string& a : args)
            out.push_back(!a.empty() && a[0] == '@' ? m_projects.string() + a.substr(1) : a);
        return out;
    }

    // The titles of the mapped windows under the root (the UTF-8 names the program gives them); none
    // headless.
    std::vector<std::string> WindowTitles() {
        std::vector<std::string> titles;
        for (const auto& [w, t] : TitledWindows())
            titles.push_back(t);
        return titles;
    }
    std::vector<std::pair<Window, std::string>> TitledWindows() {
        std::vector<std::pair<Window, std::string>> titles;
        if (!m_dpy)
            return titles;
        Window root = 0, parent = 0, *kids = nullptr;
        unsigned n = 0;
        XSync(m_dpy, False);
        if (!XQueryTree(m_dpy, DefaultRootWindow(m_dpy), &root, &parent, &kids, &n))
            return titles;
        const Atom name = XInternAtom(m_dpy, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(m_dpy, "UTF8_STRING", False);
        for (unsigned i = 0; i < n; ++i) {
            XWindowAttributes a{};
            if (!XGetWindowAttributes(m_dpy, kids[i], &a) || a.map_state != IsViewable)
                continue;
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(m_dpy, kids[i], name, 0, 1024, False, utf8, &type, &format, &count, &after,
                                   &data) == Success &&
                data) {
                titles.emplace_back(kids[i], std::string(reinterpret_cast<const char*>(data), count));
                XFree(data);
            }
        }
        if (kids)
            XFree(kids);
        return titles;
    }
    bool HasWindow(const std::string& title) { return WindowTitled(title) != 0; }
    // The mapped window under the root with this title; 0 when there is none.
    Window WindowTitled(const std::string& title) {
        for (const auto& [w, t] : TitledWindows())
            if (t == title)
                return w;
        return 0;
    }
    // A titled window beside the editor's main window: a message, or a dialog.
    bool HasWindowBeside(const Editor& editor) {
        for (const std::string& t : WindowTitles())
            if (!t.empty() && t.rfind(editor.frameTitle, 0) != 0)
                return true;
        return false;
    }

    void PressReturn() {
        const KeyCode key = XKeysymToKeycode(m_dpy, XK_Return);
        XTestFakeKeyEvent(m_dpy, key, True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, key, False, CurrentTime);
        XSync(m_dpy, False);
    }

    static pid_t s_xvfb;
    static std::string s_display;
    Display* m_dpy = nullptr;
    pid_t m_program = -1;
    int m_status = 0; // the wait status of the program that ended last
    fs::path m_home, m_projects;
};

pid_t EditorStartWithPath::s_xvfb = -1;
std::string EditorStartWithPath::s_display;

TEST_F(EditorStartWithPath, AProjectPathOpensThatProject) {
    struct Case {
        const char* what;
        Editor editor;
        std::vector<std::string> args;
        bool fromProjects; // started in the projects' folder (else in the home)
        const char* name;  // the project's file name in the title
    };
    const Case cases[] = {
        {"the open switch and a full path", kLad, {"/dde", "@/sample.cli"}, false, "sample.cli"},
        {"the open switch and a full path", kLad, {"/dde", "@/Prüf 项目.cli"}, false, "Prüf 项目.cli"},
        {"the open switch and a relative path", kLad, {"/dde", "Prüf 项目.cli"}, true, "Prüf 项目.cli"},
        {"the open switch and a full path", kFbd, {"/dde", "@/Zähler Ost.gfb"}, false, "Zähler Ost.gfb"},
        {"the open switch and a full path", kFbd, {"/dde", "@/sub dir/my plant.gfb"}, false, "my plant.gfb"},
        {"the open switch and a relative path", kFbd, {"/dde", "./sub dir/my plant.gfb"}, true, "my plant.gfb"},
    };
    for (const Case& c : cases)
        ExpectStartShows(c.editor, ProgramPath(c.editor), Arguments(c.args),
                         c.fromProjects ? m_projects : m_home, ProjectTitle(c.editor, c.name),
                         std::string(c.editor.program) + ", " + c.what);
}

// A project path without the open switch (the shell's open command, a terminal) opens nothing: the editor
// shows its empty main frame, as a start without arguments.
TEST_F(EditorStartWithPath, APathWithoutTheOpenSwitchOpensNothing) {
    struct Case {
        const char* what;
        Editor editor;
        std::vector<std::string> args;
        bool fromProjects;
    };
    const Case cases[] = {
        {"a full path", kLad, {"@/sample.cli"}, false},
        {"a relative path from a terminal", kLad, {"Prüf 项目.cli"}, true},
        {"a full path", kFbd, {"@/Zähler Ost.gfb"}, false},
        {"a relative path from a terminal", kFbd, {"./sub dir/my plant.gfb"}, true},
    };
    for (const Case& c : cases)
        ExpectStartShows(c.editor, ProgramPath(c.editor), Arguments(c.args),
                         c.fromProjects ? m_projects : m_home, c.editor.frameTitle,
                         std::string(c.editor.program) + ", " + c.what);
}

TEST_F(EditorStartWithPath, WithoutAPathNoProjectIsMade) {
    for (const Editor& editor : {kLad, kFbd})
        ExpectStartShows(editor, ProgramPath(editor), {}, m_home, editor.frameTitle, editor.program);
}

// The desktop entry each editor registers at its start, run as a file manager runs it for a project that a
// user double-clicked: from the file manager's own folder, with the project's full path.
TEST_F(EditorStartWithPath, TheRegisteredDesktopEntryOpensTheProject) {
    struct Case {
        Editor editor;
        const char* entry;
        std::string project;
    };
    const Case cases[] = {
        {kLad, "quarn-cli.desktop", "Prüf 项目.cli"},
        {kFbd, "quarn-gfb.desktop", "Zähler Ost.gfb"},
    };
    for (const Case& c : cases) {
        // A first start registers the type.
        ExpectStartShows(c.editor, ProgramPath(c.editor), {}, m_home, c.editor.frameTitle, "the first start");
        const fs::path entry = m_home / ".local/share/applications" / c.entry;
        std::ifstream in(entry);
        std::string line, exec;
        while (std::getline(in, line))
            if (line.rfind("Exec=", 0) == 0)
                exec = line.substr(5);
        ASSERT_FALSE(exec.empty()) << entry << " has no Exec line";
        const std::vector<std::string> argv = ExpandExec(exec, (m_projects / c.project).string());
        ASSERT_GE(argv.size(), 2u) << exec;
        EXPECT_EQ(argv[0], ProgramPath(c.editor)) << exec;
        ExpectStartShows(c.editor, argv[0], std::vector<std::string>(argv.begin() + 1, argv.end()), "/",
                         ProjectTitle(c.editor, c.project),
                         std::string(c.editor.program) + " from " + c.entry);
    }
}

// A path that holds no project brings the program's message over its main window. After OK the start with
// that project has failed, and the program ends in both editors (no start is reported, and it ends as a
// program ends).
TEST_F(EditorStartWithPath, APathWithoutAProjectIsReportedAndTheEditorEnds) {
    if (!m_dpy)
        GTEST_SKIP() << "the message needs X: no Xvfb (not installed, or QUARN_SKIP_X11_TESTS=1)";
    struct Case {
        const char* what;
        Editor editor;
        std::vector<std::string> args; // from the projects' folder, where the program starts
    };
    const Case cases[] = {
        {"a file that is not there", kLad, {"/dde", "gone.cli"}},
        {"a file of another kind", kLad, {"/dde", "notes.txt"}},
        {"a folder", kLad, {"/dde", "folder.cli"}},
        {"a file that is not there, by its full path", kLad, {"/dde", "@/gone.cli"}},
        {"a file that is not there", kFbd, {"/dde", "gone.gfb"}},
        {"a file of another kind", kFbd, {"/dde", "notes.txt"}},
        {"a ladder project", kFbd, {"/dde", "@/sample.cli"}},
    };
    const std::string kEnded = "(no start: the program ended)";
    for (const Case& c : cases) {
        const std::string what = std::string(c.editor.program) + ", " + c.what;
        Start(ProgramPath(c.editor), Arguments(c.args), m_projects);
        ASSERT_TRUE(
            testsupport::WaitFor([&] { return HasWindowBeside(c.editor) || !Running(); }, kDeadline) &&
            Running())
            << what << ": no message\n"
            << Log();
        EXPECT_TRUE(HasWindow("Message")) << what << ": not the program's message";
        EXPECT_TRUE(HasWindow(c.editor.frameTitle)) << what << ": the message does not stand over the editor";
        PressReturn();
        const std::optional<std::string> shown = ReportedTitle(c.editor, true);
        EXPECT_EQ(shown.value_or(kEnded), kEnded) << what << "\n" << Log();
    }
}

// A project dragged from a desktop's file manager and dropped on the editor's main window opens there, as
// File Open would open it; a file that holds no project brings the program's message, and the editor stays
// up. The file manager is the test's own X client speaking XDND to the running program.
TEST_F(EditorStartWithPath, AProjectDroppedOnTheMainWindowOpens) {
    if (!m_dpy)
        GTEST_SKIP() << "a drop needs X: no Xvfb (not installed, or QUARN_SKIP_X11_TESTS=1)";
    struct Case {
        Editor editor;
        std::string file;  // in the projects' folder
        std::string title; // the main window's title after the drop; empty: the program's message shows
    };
    const Case cases[] = {
        {kFbd, "Zähler Ost.gfb", ProjectTitle(kFbd, "Zähler Ost.gfb")},
        {kLad, "Prüf 项目.cli", ProjectTitle(kLad, "Prüf 项目.cli")},
        {kFbd, "notes.txt", ""},
    };
    testsupport::XdndSource fileManager(s_display);
    ASSERT_TRUE(fileManager.Ok());
    for (const Case& c : cases) {
        const std::string what = std::string(c.editor.program) + ", " + c.file;
        Start(ProgramPath(c.editor), {}, m_home, false);
        Window frame = 0;
        ASSERT_TRUE(
            testsupport::WaitFor([&] { return (frame = WindowTitled(c.editor.frameTitle)) != 0; }, kDeadline))
            << what << ": the editor did not come up\n"
            << Log();
        XWindowAttributes a{};
        ASSERT_TRUE(XGetWindowAttributes(m_dpy, frame, &a));
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(m_dpy, frame, DefaultRootWindow(m_dpy), a.width / 2, a.height / 2, &x, &y,
                              &child);
        const testsupport::XdndResult r = fileManager.Drag(
            frame, x, y, testsupport::XdndSource::FileUri((m_projects / c.file).string()) + "\r\n");
        EXPECT_TRUE(r.aware && r.accepted && r.asked && r.taken) << what << ": the drop was not taken";
        if (c.title.empty()) {
            EXPECT_TRUE(testsupport::WaitFor([&] { return HasWindow("Message"); }, kDeadline))
                << what << ": no message\n"
                << Log();
            PressReturn();
            EXPECT_TRUE(testsupport::WaitFor([&] { return !HasWindow("Message"); }, kDeadline));
            EXPECT_TRUE(HasWindow(c.editor.frameTitle)) << what << ": the editor did not stay up";
        } else {
            EXPECT_TRUE(testsupport::WaitFor([&] { return HasWindow(c.title); }, kDeadline))
                << what << ": the project did not open\n"
                << Log();
        }
        EXPECT_TRUE(Running()) << what;
        testsupport::EndChild(m_program);
    }
}

} // namespace
