// The editors' command line: what a start names after the open switch is the one project to open, its path
// taken as it stands (no pattern, no home folder, no variable) and made full against the folder the program was
// started in; a path without the switch opens nothing.
#include "common/app/EditorCommandLine.h"

#include "platform/os/Folders.h"
#include "platform/testing/TestApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

class CEditorApp : public CWinApp {
public:
    CEditorApp() : CWinApp("Editor") {}
};

// Runs in a folder of its own whose name holds a blank; puts the current folder back at the end.
class EditorCommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        m_old = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "quarn-cmdline-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        m_folder = m_root / "my projects";
        fs::create_directories(m_folder);
        fs::current_path(m_folder);
    }
    void TearDown() override {
        fs::current_path(m_old);
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    platform::test::UiEnvironment env;
    fs::path m_old, m_root, m_folder;
};

TEST_F(EditorCommandLine, APathAfterTheOpenSwitchIsOneProjectToOpen) {
    const std::string here = fs::current_path().string();
    struct Case {
        std::vector<CString> args;
        int command;
        std::string file; // checked for an open only
    };
    const Case cases[] = {
        // Nothing named: nothing to do, no new document either.
        {{}, CCommandLineInfo::FileNothing, ""},
        {{"/dde"}, CCommandLineInfo::FileDDE, ""},
        // A path without the open switch (the shell's open command, a terminal) opens nothing.
        {{"/home/u/a.cli"}, CCommandLineInfo::FileNothing, ""},
        {{"e.cli"}, CCommandLineInfo::FileNothing, ""},
        {{"/p/one.cli", "/p/two.cli"}, CCommandLineInfo::FileNothing, ""},
        // The desktop entry's Exec line: the switch and the path.
        {{"/dde", "/home/u/b.gfb"}, CCommandLineInfo::FileOpen, "/home/u/b.gfb"},
        {{"-dde", "/home/u/c d.gfb"}, CCommandLineInfo::FileOpen, "/home/u/c d.gfb"},
        // A backslash separates as a slash does: a path that begins with one is full already (and is kept with
        // slashes, the form of every full path).
        {{"/dde", "\\home\\u\\d.cli"}, CCommandLineInfo::FileOpen, "/home/u/d.cli"},
        // Relative paths are the current folder's.
        {{"/dde", "e.cli"}, CCommandLineInfo::FileOpen, here + "/e.cli"},
        {{"/dde", "./f.gfb"}, CCommandLineInfo::FileOpen, here + "/f.gfb"},
        {{"/dde", "sub dir/g h.cli"}, CCommandLineInfo::FileOpen, here + "/sub dir/g h.cli"},
        // "." and ".." are taken out: the path is the file's own, as the document and the recent lists keep it.
        {{"/dde", "../up.cli"}, CCommandLineInfo::FileOpen, fs::path(here).parent_path().string() + "/up.cli"},
        {{"/dde", "src/./x/../work/k.cli"}, CCommandLineInfo::FileOpen, here + "/src/work/k.cli"},
        {{"/dde", "/home/u/../v/l.cli"}, CCommandLineInfo::FileOpen, "/home/v/l.cli"},
        // Taken as they stand: no pattern, home folder or variable is expanded.
        {{"/dde", "*.cli"}, CCommandLineInfo::FileOpen, here + "/*.cli"},
        {{"/dde", "~/a.cli"}, CCommandLineInfo::FileOpen, here + "/~/a.cli"},
        {{"/dde", "$HOME/a.cli"}, CCommandLineInfo::FileOpen, here + "/$HOME/a.cli"},
        {{"/dde", "a.cli; rm -rf x"}, CCommandLineInfo::FileOpen, here + "/a.cli; rm -rf x"},
        // The first path is the project; a second is not opened.
        {{"/dde", "/p/one.cli", "/p/two.cli"}, CCommandLineInfo::FileOpen, "/p/one.cli"},
    };
    CEditorApp app;
    for (const Case& c : cases) {
        app.SetCommandLineArguments(c.args);
        CCommandLineInfo info;
        ParseEditorCommandLine(app, info);
        const std::string line = c.args.empty() ? "(none)" : std::string(c.args.back());
        EXPECT_EQ((int)info.m_nShellCommand, c.command) << line;
        if (c.command == CCommandLineInfo::FileOpen) {
            EXPECT_EQ(std::string(info.m_strFileName), c.file) << line;
        }
    }
}

TEST_F(EditorCommandLine, APathWhereNoProjectIsNamesThePath) {
    EXPECT_EQ(ProjectNotFoundText("/home/u/gone.cli"), "/home/u/gone.cli was not found.");
}

} // namespace
