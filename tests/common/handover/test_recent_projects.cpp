// The editors' notes of the projects they opened or saved, which the launcher takes for its recent files:
// "recent.ini" in the private folder, its bytes assembled here by hand (full paths, one a line ending in
// CR LF, the newest last, each once, at most 8), written privately, never through a planted link and never
// with a path that could not be read back as one line; taking the notes removes the file.
#include "common/handover/HandOver.h"

#include "platform/os/Folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace handover;
namespace fs = std::filesystem;

namespace {

class RecentProjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("quarn_recent_projects_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "private");
        fs::permissions(root / "private", fs::perms::owner_all, fs::perm_options::replace);
        platform::SetPrivateTempFolderOverride((root / "private").string());
    }
    void TearDown() override {
        platform::SetPrivateTempFolderOverride("");
        fs::remove_all(root);
    }
    fs::path FilePath() const { return root / "private" / kRecentProjectsFileName; }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string Bytes() const { return Read(FilePath()); }

    fs::path root;
};

std::vector<CString> Paths(std::initializer_list<const char*> paths) {
    return std::vector<CString>(paths.begin(), paths.end());
}

} // namespace

TEST_F(RecentProjectsTest, NotesEachProjectOnceTheNewestLastAndPrivately) {
    ASSERT_TRUE(NoteRecentProject("/home/u/fan.cli"));
    EXPECT_EQ(Bytes(), "/home/u/fan.cli\r\n");
    ASSERT_TRUE(NoteRecentProject("/home/u/My Plants/pump 2.gfb"));
    // Noted again (written with a doubled separator and a backslash, the same file): it moves to the end.
    ASSERT_TRUE(NoteRecentProject("/home//u\\fan.cli"));
    EXPECT_EQ(Bytes(), "/home/u/My Plants/pump 2.gfb\r\n/home/u/fan.cli\r\n");
    struct stat st;
    ASSERT_EQ(::lstat(FilePath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    // Written under another name and renamed over the file: nothing else is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "private"), fs::directory_iterator()), 1);

    EXPECT_EQ(TakeRecentProjects(), Paths({"/home/u/My Plants/pump 2.gfb", "/home/u/fan.cli"}));
    EXPECT_FALSE(fs::exists(fs::symlink_status(FilePath())));
    EXPECT_TRUE(TakeRecentProjects().empty()) << "the notes are taken once";
}

TEST_F(RecentProjectsTest, KeepsTheEightNewest) {
    for (int i = 1; i <= 10; ++i)
        ASSERT_TRUE(NoteRecentProject(("/p/" + std::to_string(i) + ".cli").c_str()));
    EXPECT_EQ(Bytes(), "/p/3.cli\r\n/p/4.cli\r\n/p/5.cli\r\n/p/6.cli\r\n/p/7.cli\r\n/p/8.cli\r\n/p/9.cli\r\n"
                       "/p/10.cli\r\n");
}

TEST_F(RecentProjectsTest, RefusesAPathThatIsNotOneFullLine) {
    ASSERT_TRUE(NoteRecentProject("/p/kept.cli"));
    for (const char* path : {"", "fan.cli", "./fan.cli", "/p/a\nb.cli", "/p/a\rb.cli", "/p/fan.cli\r\n"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(NoteRecentProject(path));
    }
    EXPECT_EQ(Bytes(), "/p/kept.cli\r\n") << "a refused note changes nothing already there";
}

// Lines that are no full path (a file edited by hand, a stray blank line) are passed over when the notes are
// read; so is the last line without its line end.
TEST_F(RecentProjectsTest, TakesOnlyFullPaths) {
    std::ofstream(FilePath(), std::ios::binary) << "relative.cli\r\n\r\n/p/a.gfb\n  /p/blank.cli\r\n/p/b.cli";
    fs::permissions(FilePath(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    EXPECT_EQ(TakeRecentProjects(), Paths({"/p/a.gfb", "/p/b.cli"}));
}

TEST_F(RecentProjectsTest, APlantedLinkIsNeitherReadNorWrittenThrough) {
    const fs::path victim = root / "victim.txt";
    std::ofstream(victim, std::ios::binary) << "/p/planted.cli\r\n";

    // A link under the file's name: its target is not read as notes, and the note replaces the link.
    fs::create_symlink(victim, FilePath());
    ASSERT_TRUE(NoteRecentProject("/p/fan.cli"));
    EXPECT_FALSE(fs::is_symlink(FilePath()));
    EXPECT_EQ(Bytes(), "/p/fan.cli\r\n");
    EXPECT_EQ(Read(victim), "/p/planted.cli\r\n");

    // A link under the name the note is first written to (a dangling one would make its target).
    const fs::path temp = FilePath().string() + ".new";
    fs::create_symlink(victim, temp);
    ASSERT_TRUE(NoteRecentProject("/p/pump.gfb"));
    EXPECT_EQ(Bytes(), "/p/fan.cli\r\n/p/pump.gfb\r\n");
    EXPECT_EQ(Read(victim), "/p/planted.cli\r\n");
    fs::create_symlink(root / "made-through-link", temp);
    ASSERT_TRUE(NoteRecentProject("/p/fan.cli"));
    EXPECT_FALSE(fs::exists(root / "made-through-link"));
    EXPECT_EQ(Bytes(), "/p/pump.gfb\r\n/p/fan.cli\r\n");

    // Taking the notes from a link: nothing is taken, the link goes and its target stays.
    fs::remove(FilePath());
    fs::create_symlink(victim, FilePath());
    EXPECT_TRUE(TakeRecentProjects().empty());
    EXPECT_FALSE(fs::exists(fs::symlink_status(FilePath())));
    EXPECT_EQ(Read(victim), "/p/planted.cli\r\n");
}

TEST_F(RecentProjectsTest, NoPrivateFolderNoNote) {
    fs::permissions(root / "private", fs::perms::all, fs::perm_options::replace);
    EXPECT_FALSE(NoteRecentProject("/p/fan.cli"));
    EXPECT_FALSE(fs::exists(FilePath()));
    EXPECT_TRUE(TakeRecentProjects().empty());
}
