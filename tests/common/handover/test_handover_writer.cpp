// The hand-over file's writer: the bytes of each request, assembled here by hand; a stale file or a planted
// link replaced without being followed; a path that could not be read back refused; the reader acting on
// what the writer made, whatever the project's name (the editor's document opening takes it, not File Open).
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

class HandOverWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("quarn_handover_writer_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "private");
        fs::permissions(root / "private", fs::perms::owner_all, fs::perm_options::replace);
        platform::SetPrivateTempFolderOverride((root / "private").string());
        project = (root / "Ladder Projects" / "pump.cli").string();
        fs::create_directories(root / "Ladder Projects");
        std::ofstream(project) << "x";
    }
    void TearDown() override {
        platform::SetPrivateTempFolderOverride("");
        fs::remove_all(root);
    }
    fs::path FilePath() const { return root / "private" / kHandOverFileName; }
    std::string Bytes() const {
        std::ifstream in(FilePath(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path root;
    std::string project;
};

} // namespace

TEST_F(HandOverWriterTest, WritesTheRequestsBytesPrivately) {
    struct Case {
        HandOverAction action;
        std::string path;
        std::string bytes;
    };
    const Case cases[] = {
        {HandOverAction::Open, project, std::string("1\r\n") + project + "\r\n"},
        {HandOverAction::New, "", "0\r\n"},
        {HandOverAction::New, "/ignored/for/new.gfb", "0\r\n"},
        {HandOverAction::Open, "/a b/\xD6\xD0.gfb", "1\r\n/a b/\xD6\xD0.gfb\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        ASSERT_EQ(WriteHandOverFile(c.action, c.path.c_str()), HandOverWrite::Written);
        EXPECT_EQ(Bytes(), c.bytes);
        struct stat st;
        ASSERT_EQ(::lstat(FilePath().c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(st.st_uid, ::geteuid());
    }
}

TEST_F(HandOverWriterTest, RefusesWhatCouldNotBeReadBack) {
    std::ofstream(FilePath(), std::ios::binary) << "0\r\n";
    for (const char* path : {"/p/a\nb.gfb", "/p/a\rb.gfb", "/p/ab.gfb\n", ""}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(WriteHandOverFile(HandOverAction::Open, path), HandOverWrite::BadPath);
    }
    EXPECT_EQ(WriteHandOverFile(HandOverAction::None, project.c_str()), HandOverWrite::BadPath);
    // A refused request changes nothing already there.
    EXPECT_EQ(Bytes(), "0\r\n");
}

TEST_F(HandOverWriterTest, ReplacesAStaleFileOrLinkWithoutFollowingIt) {
    // A stale request of another day, with wide permissions.
    std::ofstream(FilePath(), std::ios::binary) << "1\r\n/old/project.gfb\r\n";
    fs::permissions(FilePath(), fs::perms::all, fs::perm_options::replace);
    ASSERT_EQ(WriteHandOverFile(HandOverAction::New), HandOverWrite::Written);
    EXPECT_EQ(Bytes(), "0\r\n");
    struct stat st;
    ASSERT_EQ(::lstat(FilePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // A link planted under the name: the link goes, its target keeps its bytes.
    fs::remove(FilePath());
    const fs::path target = root / "victim.txt";
    std::ofstream(target, std::ios::binary) << "precious";
    fs::create_symlink(target, FilePath());
    ASSERT_EQ(WriteHandOverFile(HandOverAction::Open, project.c_str()), HandOverWrite::Written);
    EXPECT_FALSE(fs::is_symlink(FilePath()));
    EXPECT_EQ(Bytes(), "1\r\n" + project + "\r\n");
    std::ifstream in(target, std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "precious");

    // A dangling link, which an exclusive create through the name would otherwise make its target.
    fs::remove(FilePath());
    fs::create_symlink(root / "made-through-link", FilePath());
    ASSERT_EQ(WriteHandOverFile(HandOverAction::New), HandOverWrite::Written);
    EXPECT_FALSE(fs::exists(root / "made-through-link"));
    EXPECT_EQ(Bytes(), "0\r\n");
}

TEST_F(HandOverWriterTest, NoPrivateFolderNoFile) {
    fs::permissions(root / "private", fs::perms::all, fs::perm_options::replace);
    EXPECT_EQ(WriteHandOverFile(HandOverAction::New), HandOverWrite::NoFolder);
    EXPECT_FALSE(fs::exists(FilePath()));
}

// The reader on what the writer made and on hand-made files: the name of the project is not looked at (the
// launcher sends a ladder project named "plant1cli" to the ladder editor as it is), a file must be there.
TEST_F(HandOverWriterTest, TheReaderOpensAnyRegularFileItNames) {
    struct Case {
        std::string text;
        HandOverAction action;
        ProjectPathCheck check;
    };
    const std::string noDot = (root / "Ladder Projects" / "plant1cli").string();
    std::ofstream(noDot) << "x";
    const Case cases[] = {
        {std::string(HandOverText(HandOverAction::Open, project.c_str())), HandOverAction::Open,
         ProjectPathCheck::Ok},
        {std::string(HandOverText(HandOverAction::New, "")), HandOverAction::New, ProjectPathCheck::Ok},
        {std::string(HandOverText(HandOverAction::Open, noDot.c_str())), HandOverAction::Open, ProjectPathCheck::Ok},
        {"1\r\n" + (root / "Ladder Projects").string() + "\r\n", HandOverAction::None, ProjectPathCheck::NotAFile},
        {"1\r\n", HandOverAction::None, ProjectPathCheck::Ok},
        {" 1\r\n" + project + "\r\n", HandOverAction::None, ProjectPathCheck::Ok},
        {"1\r\n" + project + ".gone.cli\r\n", HandOverAction::None, ProjectPathCheck::NotAFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(FilePath(), std::ios::binary) << c.text;
        HandOver h = ReadHandOverFile();
        EXPECT_TRUE(h.bFound);
        EXPECT_EQ(h.action, c.action);
        EXPECT_EQ(h.check, c.check);
        EXPECT_FALSE(fs::exists(fs::symlink_status(FilePath())));
    }
}
