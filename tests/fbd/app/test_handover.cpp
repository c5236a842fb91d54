// The launcher's hand-over file: what each content asks for, that the file is gone afterwards whatever it
// held, and that a link, a file of another user, a FIFO or an oversized file in its place is never read.
// The named path goes to the document opening whatever its name (the launcher picks the editor by the last
// three letters, dot or not); only a full path to a regular file is opened. Also the File Open checks.
#include "fbd/app/HandOver.h"

#include "platform/os/Folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace fbd;
namespace fs = std::filesystem;

namespace {

class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("quarn_handover_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "private");
        fs::permissions(root / "private", fs::perms::owner_all, fs::perm_options::replace);
        platform::SetPrivateTempFolderOverride((root / "private").string());
        folder = CString((root / "private").string().c_str()) + "/";
        project = (root / "My Projects" / "pump.gfb").string();
        fs::create_directories(root / "My Projects");
        std::ofstream(project) << "x";
    }
    void TearDown() override {
        platform::SetPrivateTempFolderOverride("");
        fs::remove_all(root);
    }
    fs::path HandOverPath() const { return root / "private" / kHandOverFileName; }
    void Write(const std::string& text) const { std::ofstream(HandOverPath(), std::ios::binary) << text; }

    fs::path root;
    CString folder;
    std::string project;
};

} // namespace

TEST_F(HandOverTest, ContentsAndTheirActions) {
    struct Case {
        std::string text;
        HandOverAction action;
        ProjectPathCheck check;
        std::string opened = {}; // the path an Open names, when it is not the project
    };
    const std::string other = (root / "My Projects" / "missing.gfb").string();
    const std::string otherName = (root / "My Projects" / "pump.txt").string();
    const std::string noDot = (root / "My Projects" / "plant1gfb").string();
    std::ofstream(otherName) << "x";
    std::ofstream(noDot) << "x";
    const Case cases[] = {
        {"1\n" + project + "\n", HandOverAction::Open, ProjectPathCheck::Ok},
        {"1\r\n" + project + "\r\n", HandOverAction::Open, ProjectPathCheck::Ok},
        {"1\n" + project, HandOverAction::Open, ProjectPathCheck::Ok},
        {"0\n", HandOverAction::New, ProjectPathCheck::Ok},
        {"0", HandOverAction::New, ProjectPathCheck::Ok},
        {"1\n", HandOverAction::None, ProjectPathCheck::Ok}, // no second line: nothing opens
        {"1", HandOverAction::None, ProjectPathCheck::Ok},
        {"2\n" + project + "\n", HandOverAction::None, ProjectPathCheck::Ok},
        {" 1\n" + project + "\n", HandOverAction::None, ProjectPathCheck::Ok}, // compared exactly
        {"", HandOverAction::None, ProjectPathCheck::Ok},
        {"1\n" + other + "\n", HandOverAction::None, ProjectPathCheck::NotAFile},
        {"1\r\n" + noDot + "\r\n", HandOverAction::Open, ProjectPathCheck::Ok, noDot},
        {"1\n" + otherName + "\n", HandOverAction::Open, ProjectPathCheck::Ok, otherName},
        {"1\npump.gfb\n", HandOverAction::None, ProjectPathCheck::NotAbsolute},
        {"1\n" + (root / "My Projects").string() + "/\n", HandOverAction::None, ProjectPathCheck::NotAFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Write(c.text);
        HandOver h = ReadHandOverFile();
        EXPECT_TRUE(h.bFound);
        EXPECT_EQ(h.action, c.action);
        EXPECT_EQ(h.check, c.check);
        if (c.action == HandOverAction::Open) {
            EXPECT_EQ(h.strPath, CString((c.opened.empty() ? project : c.opened).c_str()));
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(HandOverPath())));
    }
}

TEST_F(HandOverTest, NoFileStartsEmpty) {
    HandOver h = ReadHandOverFile();
    EXPECT_FALSE(h.bFound);
    EXPECT_EQ(h.action, HandOverAction::None);
    EXPECT_EQ(HandOverFilePath(), folder + "curfile.ini");
}

TEST_F(HandOverTest, ALinkIsRemovedNotFollowed) {
    fs::path target = root / "target.ini";
    std::ofstream(target) << "0\n";
    fs::create_symlink(target, HandOverPath());
    HandOver h = ReadHandOverFile();
    EXPECT_TRUE(h.bFound);
    EXPECT_EQ(h.action, HandOverAction::None);
    EXPECT_FALSE(fs::exists(fs::symlink_status(HandOverPath())));
    EXPECT_TRUE(fs::exists(target)); // what the link pointed to is untouched
}

TEST_F(HandOverTest, OversizedFifoAndForeignFilesAreNotRead) {
    Write("0\n" + std::string(kMaxHandOverBytes, '#'));
    EXPECT_EQ(ReadHandOverFile().action, HandOverAction::None);
    EXPECT_FALSE(fs::exists(HandOverPath()));

    ASSERT_EQ(::mkfifo(HandOverPath().c_str(), 0600), 0);
    HandOver h = ReadHandOverFile();
    EXPECT_EQ(h.action, HandOverAction::None);
    EXPECT_FALSE(fs::exists(fs::symlink_status(HandOverPath())));

    if (::geteuid() == 0) {
        // A file another user owns is not the launcher's.
        Write("0\n");
        ASSERT_EQ(::chown(HandOverPath().c_str(), 12345, 12345), 0);
        EXPECT_EQ(ReadHandOverFile().action, HandOverAction::None);
        EXPECT_FALSE(fs::exists(HandOverPath()));
    }
}

TEST_F(HandOverTest, APrivateFolderThatIsNotPrivateIsNotUsed) {
    fs::permissions(root / "private", fs::perms::all, fs::perm_options::replace);
    Write("0\n");
    // The private folder refuses to be used when others may write to it.
    EXPECT_TRUE(platform::GetPrivateTempFolder().IsEmpty());
    EXPECT_EQ(ReadHandOverFile().action, HandOverAction::None);
}

TEST(ProjectPath, FileOpenChecks) {
    fs::path dir = fs::temp_directory_path() / ("quarn_paths_" + std::to_string(::getpid()));
    fs::create_directories(dir / "sub.gfb");
    for (const char* name : {"a.gfb", "b.GFB", "c.Bfb", "d.gfb.txt", "e"})
        std::ofstream(dir / name) << "x";
    struct Case {
        const char* name;
        ProjectPathCheck check;
    };
    const Case cases[] = {
        {"a.gfb", ProjectPathCheck::Ok},        {"b.GFB", ProjectPathCheck::Ok},
        {"c.Bfb", ProjectPathCheck::Ok},        {"d.gfb.txt", ProjectPathCheck::BadExtension},
        {"e", ProjectPathCheck::BadExtension},  {"missing.gfb", ProjectPathCheck::NotAFile},
        {"sub.gfb", ProjectPathCheck::NotAFile}};
    for (const Case& c : cases)
        EXPECT_EQ(CheckProjectPath(CString((dir / c.name).string().c_str())), c.check) << c.name;
    fs::remove_all(dir);
}

// What the launcher's writer makes is what QuarnFBD acts on.
TEST_F(HandOverTest, TheLaunchersRequestsAreTaken) {
    ASSERT_EQ(handover::WriteHandOverFile(HandOverAction::Open, project.c_str()),
              handover::HandOverWrite::Written);
    HandOver open = ReadHandOverFile();
    EXPECT_EQ(open.action, HandOverAction::Open);
    EXPECT_EQ(open.strPath, CString(project.c_str()));
    EXPECT_FALSE(fs::exists(fs::symlink_status(HandOverPath())));

    ASSERT_EQ(handover::WriteHandOverFile(HandOverAction::New), handover::HandOverWrite::Written);
    EXPECT_EQ(ReadHandOverFile().action, HandOverAction::New);
    EXPECT_FALSE(fs::exists(fs::symlink_status(HandOverPath())));
}
