// Folders: environment rules, buffer rules, and the private folder's refusals.
#include "OsTestSupport.h"

#include "platform/os/DocumentsFolder.h"

#include <sys/stat.h>

namespace {

using ostest::OsTest;
namespace fs = std::filesystem;

// Sets an environment variable for the scope's life (nullptr unsets it).
class EnvScope {
public:
    // The old value is copied into a string at once, because the pointer getenv returns may not
    // survive the setenv or unsetenv that follows.
    EnvScope(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Only a variable that was unset before is unset again. One that held an empty string gets
    // that empty string back, since m_old tells the two apart.
    ~EnvScope() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Only the caller's pointer is kept, so the name must outlive the scope. Every use here passes
    // a literal.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST_F(OsTest, TempPathFollowsTmpdirAndEndsWithSlash) {
    // With the override emptied, GetTempPath reads TMPDIR. A relative or empty TMPDIR falls back
    // to /tmp/, and a trailing slash is not doubled.
    platform::SetTempFolderOverride("");
    struct Case {
        const char* tmpdir;
        const char* expected;
    } cases[] = {
        {nullptr, "/tmp/"}, {"/var/tmp", "/var/tmp/"}, {"/var/tmp/", "/var/tmp/"}, {"relative/dir", "/tmp/"},
        {"", "/tmp/"},
    };
    for (auto& c : cases) {
        EnvScope env("TMPDIR", c.tmpdir);
        char buf[MAX_PATH];
        DWORD n = GetTempPath(MAX_PATH, buf);
        EXPECT_STREQ(buf, c.expected) << (c.tmpdir ? c.tmpdir : "(unset)");
        // The count leaves out the terminator: "/var/tmp/" gives 9.
        EXPECT_EQ(n, std::strlen(c.expected));
    }
}

TEST_F(OsTest, TempPathReportsTheSizeNeededWhenTheBufferIsShort) {
    std::string expected = (root / "tmp").string() + "/";
    char small[4] = "xyz";
    // A buffer too short gets the size needed, terminator included, and is left untouched. A
    // buffer of exactly that size gets the length without the terminator.
    EXPECT_EQ(GetTempPath(sizeof small, small), expected.size() + 1);
    EXPECT_STREQ(small, "xyz"); // untouched
    std::vector<char> exact(expected.size() + 1);
    EXPECT_EQ(GetTempPath((DWORD)exact.size(), exact.data()), expected.size());
    EXPECT_EQ(std::string(exact.data()), expected);
}

TEST_F(OsTest, ModuleFileNameIsTheRunningProgram) {
    char buf[4096];
    DWORD n = GetModuleFileName(nullptr, buf, sizeof buf);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(fs::path(buf), fs::canonical("/proc/self/exe"));
    EXPECT_EQ(std::string(platform::GetProgramFolder()),
              fs::canonical("/proc/self/exe").parent_path().string());

    char tiny[5];
    // A five-byte buffer gets four characters and a terminator, and the call returns the buffer
    // size, 5.
    EXPECT_EQ(GetModuleFileName(nullptr, tiny, sizeof tiny), 5u);
    EXPECT_EQ(std::strlen(tiny), 4u);

    // Backslashes in the override become slashes, and the ".exe" ending is dropped.
    platform::SetProgramPathOverride("/opt/quarn\\bin\\QuarnFBD.exe");
    EXPECT_STREQ(platform::GetProgramPath(), "/opt/quarn/bin/QuarnFBD");
    EXPECT_STREQ(platform::GetProgramFolder(), "/opt/quarn/bin");
}

TEST_F(OsTest, ConfigAndDataFoldersFollowXdgThenHome) {
    platform::ResetFolderOverrides();
    {
        // The trailing slash is dropped before "quarn" is appended.
        EnvScope config("XDG_CONFIG_HOME", "/xdg/config/");
        EnvScope data("XDG_DATA_HOME", "/xdg/data");
        EXPECT_STREQ(platform::GetConfigFolder(), "/xdg/config/quarn");
        EXPECT_STREQ(platform::GetDataHome(), "/xdg/data");
    }
    {
        // A value that is not absolute is ignored, as is an unset one; both folders then come from
        // HOME.
        EnvScope config("XDG_CONFIG_HOME", "not/absolute");
        EnvScope data("XDG_DATA_HOME", nullptr);
        EnvScope home("HOME", "/home/someone");
        EXPECT_STREQ(platform::GetConfigFolder(), "/home/someone/.config/quarn");
        EXPECT_STREQ(platform::GetDataHome(), "/home/someone/.local/share");
    }
}

// The documents folder: XDG_DOCUMENTS_DIR from the environment, else the user-dirs.dirs line (after $HOME),
// else ~/Documents, else the home folder; a named folder that is not there is passed over.
TEST_F(OsTest, DocumentsFolderFollowsXdgUserDirsThenHome) {
    platform::ResetFolderOverrides();
    const std::string home = (root / "home").string();
    fs::create_directories(home + "/.config");
    fs::create_directories(home + "/Dokumente");
    fs::create_directories(home + "/Papers");
    const std::string userDirs = home + "/.config/user-dirs.dirs";
    const std::string papers = home + "/Papers";
    struct Case {
        const char* name;
        const char* envDocuments;
        const char* userDirsLine; // nullptr: no user-dirs.dirs
        bool documentsMade;       // ~/Documents exists
        std::string expected;
    };
    // The environment wins over user-dirs.dirs. A folder that user-dirs.dirs names but that does
    // not exist, like Gone, falls through to ~/Documents.
    const Case cases[] = {
        {"environment", papers.c_str(), "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"", true, home + "/Papers"},
        {"user-dirs.dirs after $HOME", nullptr, "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"", true,
         home + "/Dokumente"},
        {"user-dirs.dirs, a folder not there", nullptr, "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"", true,
         home + "/Documents"},
        {"no user-dirs.dirs", nullptr, nullptr, true, home + "/Documents"},
        {"nothing: the home folder", nullptr, nullptr, false, home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnvScope homeEnv("HOME", home.c_str());
        EnvScope config("XDG_CONFIG_HOME", nullptr);
        EnvScope documents("XDG_DOCUMENTS_DIR", c.envDocuments);
        // The file is removed on each pass so that no line from an earlier case lingers.
        fs::remove(userDirs);
        if (c.userDirsLine)
            std::ofstream(userDirs)
                << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                << c.userDirsLine << "\n";
        // ~/Documents is made or removed on each pass, because the last case needs it gone after
        // the earlier ones made it.
        if (c.documentsMade)
            fs::create_directories(home + "/Documents");
        else
            fs::remove_all(home + "/Documents");
        EXPECT_STREQ(platform::GetDocumentsFolder(), c.expected.c_str());
    }
    // The override's trailing slash is dropped.
    platform::SetDocumentsFolderOverride(root.string() + "/elsewhere/");
    EXPECT_STREQ(platform::GetDocumentsFolder(), (root.string() + "/elsewhere").c_str());
    // The override is cleared so that later tests start with none.
    platform::ResetFolderOverrides();
}

TEST_F(OsTest, CurrentDirectoryAcceptsBackslashes) {
    fs::create_directories(root / "a" / "b");
    fs::path saved = fs::current_path();
    // Single and doubled backslashes both act as one separator, so the path leads to root/a/b.
    std::string windowsStyle = root.string() + "\\a\\\\b";
    EXPECT_TRUE(SetCurrentDirectory(windowsStyle.c_str()));
    char buf[4096];
    DWORD n = GetCurrentDirectory(sizeof buf, buf);
    EXPECT_EQ(std::string(buf, n), fs::canonical(root / "a" / "b").string());
    EXPECT_FALSE(SetCurrentDirectory((root / "missing").c_str()));
    // A folder that does not exist fails the call and sets ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // The previous working directory is restored so that later tests do not start inside root.
    fs::current_path(saved);
}

TEST_F(OsTest, PrivateFolderIsCreatedForTheUserOnly) {
    platform::SetPrivateTempFolderOverride((root / "private").string());
    CString folder = platform::GetPrivateTempFolder();
    EXPECT_EQ(std::string(folder), (root / "private").string() + "/");
    struct stat st {};
    // lstat, not stat, so that a symbolic link would show up as a link and fail S_ISDIR.
    ASSERT_EQ(::lstat((root / "private").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    // Asking again finds the same folder.
    EXPECT_EQ(std::string(platform::GetPrivateTempFolder()), std::string(folder));
}

TEST_F(OsTest, PrivateFolderRefusesLinksAndFoldersOthersCanWrite) {
    fs::create_directories(root / "target");
    ::chmod((root / "target").c_str(), 0700);
    fs::create_directory_symlink(root / "target", root / "link");
    fs::create_directories(root / "open");
    ::chmod((root / "open").c_str(), 0777);
    fs::create_directories(root / "readable");
    ::chmod((root / "readable").c_str(), 0755);
    ostest::WriteFile(root / "file", "x");

    struct Case {
        const char* name;
        bool accepted;
        // A modeAfter of zero means the mode is not checked. The "link", "file" and missing cases
        // have no folder of their own to check.
        mode_t modeAfter;
    } cases[] = {
        {"link", false, 0},          // a symbolic link, even to a private folder of ours
        {"open", false, 0777},       // others could have put things in it: refused, left as it is
        {"readable", true, 0700},    // ours and unwritable by others: tightened
        {"file", false, 0},          // not a folder
        {"missing/deeper", false, 0} // the parent is missing: nothing is created
    };
    for (auto& c : cases) {
        platform::SetPrivateTempFolderOverride((root / c.name).string());
        CString folder = platform::GetPrivateTempFolder();
        // An empty name means the folder was refused.
        EXPECT_EQ(!folder.IsEmpty(), c.accepted) << c.name;
        if (c.modeAfter) {
            struct stat st {};
            ASSERT_EQ(::lstat((root / c.name).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, c.modeAfter) << c.name;
        }
    }
    // Even the missing parent was not created.
    EXPECT_FALSE(fs::exists(root / "missing"));
}

TEST_F(OsTest, PrivateFolderDefaultsUnderTheRuntimeOrTemporaryFolder) {
    fs::create_directories(root / "runtime");
    ::chmod((root / "runtime").c_str(), 0700);
    {
        EnvScope runtime("XDG_RUNTIME_DIR", (root / "runtime").c_str());
        EXPECT_EQ(std::string(platform::GetPrivateTempFolder()), (root / "runtime" / "quarn").string() + "/");
    }
    {
        // A runtime folder others can enter is not used.
        ::chmod((root / "runtime").c_str(), 0755);
        EnvScope runtime("XDG_RUNTIME_DIR", (root / "runtime").c_str());
        EXPECT_EQ(std::string(platform::GetPrivateTempFolder()),
                  (root / "tmp").string() + "/quarn-" + std::to_string(::geteuid()) + "/");
    }
}

TEST_F(OsTest, CreateFolderTreeMakesEveryLevel) {
    // Backslashes and slashes are mixed in the path, and both act as separators.
    std::string path = root.string() + "\\x\\y/z";
    EXPECT_TRUE(platform::CreateFolderTree(path.c_str(), 0700));
    EXPECT_TRUE(fs::is_directory(root / "x" / "y" / "z"));
    // A tree that already exists still counts as success.
    EXPECT_TRUE(platform::CreateFolderTree(path.c_str(), 0700)); // already there
    ostest::WriteFile(root / "plain", "");
    // A plain file in the path cannot hold a subfolder, so the call fails.
    EXPECT_FALSE(platform::CreateFolderTree((root / "plain" / "sub").c_str(), 0700));
}

} // namespace
