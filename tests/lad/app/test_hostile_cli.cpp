// The hostile project files kept in tests/lad/program/fixtures (README there) through QuarnLAD's real File
// Open: a station number outside 0-99 is refused with its message and the open project stays; a wide-lines
// word of INT_MIN opens as six-cell lines, paints, shows the run screen and saves the word as 1; an old
// project whose HMI rows hold a field marker right after a field opens, paints and saves as what it opened
// as; a project whose one comment group counts more entries than a group can use is refused at that count,
// and one of 256 entries opens with each comment under its operand; a comment of length 0 is none, and the
// fuzzers' file that holds one and is damaged further on is refused as damaged. Run under the sanitizers by
// QUARN_SANITIZE=1 ./test.sh, where a negative copy or an overflow while painting is a report.
#include "CliTestSupport.h"
#include "LadShellSession.h"

#include "lad/program/CliFile.h"

#include "common/dialogs/MessageDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

std::string FixturePath(const char* name) {
    return std::string(QUARN_SOURCE_DIR "/tests/lad/program/fixtures/") + name;
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class HostileCliTest : public ::testing::Test, public LadShellSession {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }

    // A copy of a fixture in the session's folder (File Open gets a writable project, as a user's would be).
    std::string Copy(const char* name) {
        const std::string path = env.Folder() + "/" + name;
        std::filesystem::copy_file(FixturePath(name), path,
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::owner_write);
        return path;
    }

    // File Open on a copy of the fixture; the view it opened in, or null when it did not open there.
    CZephLADDERView* OpenCopy(const char* name, std::string& path) {
        path = Copy(name);
        env.Respond().ExpectFileDialog(CString(path.c_str()));
        Command(ID_FILE_OPEN);
        CZephLADDERView* pView = ActiveView();
        if (pView == nullptr || ActiveDoc()->GetPathName() != CString(path.c_str()))
            return nullptr;
        return pView;
    }

    // File Open on a file the program refuses: the text of the message it shows (answered with Cancel).
    CString OpenRefused(const std::string& path) {
        CString shown;
        env.Respond().ExpectFileDialog(CString(path.c_str()));
        env.Respond().Expect(kMessageDialog, [&shown](DialogDriver& d) {
            if (auto* pDlg = dynamic_cast<CMessageDlg*>(d.Dialog()))
                shown = pDlg->m_strText;
            d.Cancel();
        });
        Command(ID_FILE_OPEN);
        return shown;
    }

    void Paint() {
        CZephLADDERView* pView = ActiveView();
        ASSERT_NE(pView, nullptr);
        pView->Invalidate();
        pView->UpdateWindow();
        env.Pump();
    }
};

TEST_F(HostileCliTest, AStationOutsideZeroToNinetyNineIsRefusedWithItsMessage) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    const CLadProgram before = pView->m_program;
    for (const char* name : {"30-station-intmax.cli", "30-station-swm-extremes.cli"}) {
        SCOPED_TRACE(name);
        const std::string path = Copy(name);
        EXPECT_EQ(OpenRefused(path), CliReadMessage(CliReadStatus::BadStation));
        ASSERT_EQ(Docs().size(), 1u);
        EXPECT_EQ(ActiveView(), pView);
        EXPECT_TRUE(pView->m_program == before);
        EXPECT_EQ(FileBytes(path), FileBytes(FixturePath(name))) << "the refused file is left as it was";
    }
}

// File Open of a project whose one comment group holds 200,000 one-character entries (1.8 MB, every count
// within the file's bytes): an operand's number is two hex digits, so a group uses the entries -1 to 254, and
// the file is refused as damaged at the group's count, the open project staying as it was. A group of 256
// entries opens, T00 (entry -1) to TFF (entry 254) each with its comment.
TEST_F(HostileCliTest, ACommentGroupOfMoreEntriesThanOperandsIsRefusedAtItsCount) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    const CLadProgram before = pView->m_program;

    const std::string big = env.Folder() + "/one-group.cli";
    std::ofstream(big, std::ios::binary) << ladtest::WithOneTimerCommentGroup(200000, 199998);
    EXPECT_EQ(OpenRefused(big), CliReadMessage(CliReadStatus::Damaged));
    ASSERT_EQ(Docs().size(), 1u);
    EXPECT_EQ(ActiveView(), pView);
    EXPECT_TRUE(pView->m_program == before);

    const std::string full = env.Folder() + "/full-group.cli";
    std::ofstream(full, std::ios::binary) << ladtest::WithOneTimerCommentGroup(256, 254);
    env.Respond().ExpectFileDialog(CString(full.c_str()));
    Command(ID_FILE_OPEN);
    CZephLADDERView* pOpened = ActiveView();
    ASSERT_NE(pOpened, nullptr);
    ASSERT_EQ(ActiveDoc()->GetPathName(), CString(full.c_str()));
    EXPECT_EQ(pOpened->m_program.m_notes.GetNote("T00"), "cFFFFF");
    EXPECT_EQ(pOpened->m_program.m_notes.GetNote("T01"), "c0");
    EXPECT_EQ(pOpened->m_program.m_notes.GetNote("TFF"), "cFE");
}

TEST_F(HostileCliTest, AWideLinesWordOfIntMinOpensAsSixCellLinesAndSavesAsOne) {
    ASSERT_TRUE(Start());
    std::string path;
    CZephLADDERView* pView = OpenCopy("30-wide-intmin.cli", path);
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->m_program.m_bWideLines, 1);
    EXPECT_EQ(pView->m_program.m_nGridLines, 200);
    Paint();
    Command(ID_VIEW_RUN_SCREEN);
    Paint();
    Command(ID_VIEW_LADDER);
    Paint();

    // The file holds the word 32 bytes before its end (wide-lines word, daylight-saving block, eighth
    // setting).
    const std::string original = FileBytes(path);
    ASSERT_EQ(original.substr(original.size() - 32, 4), std::string("\0\0\0\x80", 4));
    ActiveDoc()->SetModifiedFlag(TRUE);
    Command(ID_FILE_SAVE);
    const std::string saved = FileBytes(path);
    ASSERT_EQ(saved.size(), original.size());
    EXPECT_EQ(saved.substr(saved.size() - 32, 4), std::string("\1\0\0\0", 4));
}

TEST_F(HostileCliTest, AnOldProjectWithAFieldAtTheRowEndOpensAndSavesAsItOpened) {
    ASSERT_TRUE(Start());
    std::string path;
    CZephLADDERView* pView = OpenCopy("51-old-hmi-field-at-row-end.cli", path);
    ASSERT_NE(pView, nullptr);
    const std::string row = "\xF2I0xxxxxxxx\xF2M0  ";
    EXPECT_EQ(std::string((const char*)pView->m_program.m_hmiPages[15] + 48, 16), row);
    Paint();
    Command(ID_VIEW_RUN_SCREEN);
    Paint();
    Command(ID_VIEW_LADDER);
    const CLadProgram opened = pView->m_program;

    const std::string saved = env.Folder() + "/saved.cli";
    env.Respond().ExpectFileDialog(CString(saved.c_str()));
    Command(ID_FILE_SAVE_AS);
    // Read under the program's own header, as File Open reads: the program as it was opened.
    CLadProgram back;
    std::memcpy(back.m_header, opened.m_header, kHeaderBytes);
    CliDocFields doc;
    ASSERT_TRUE(OpenCliFile(saved.c_str(), back, doc).Ok());
    EXPECT_TRUE(back == opened);
}

// A file the file fuzzers made, whose one comment entry (I01's) has length 0 and which is damaged further on, is
// refused as damaged with its message, the open project staying (reading the empty comment on the way handed
// its empty buffer's null pointer to the zero-byte search). A project whose T01 comment has length 0 and T02
// comment is "c" opens with no comment on T01 and "c" on T02.
TEST_F(HostileCliTest, AnEmptyCommentIsNoCommentAndTheFuzzersFileIsRefusedAsDamaged) {
    ASSERT_TRUE(Start());
    ASSERT_NE(NewProject(0), nullptr);
    CZephLADDERView* pView = ActiveView();
    const CLadProgram before = pView->m_program;
    EXPECT_EQ(OpenRefused(Copy("ub-empty-comment.cli")), CliReadMessage(CliReadStatus::Damaged));
    ASSERT_EQ(Docs().size(), 1u);
    EXPECT_EQ(ActiveView(), pView);
    EXPECT_TRUE(pView->m_program == before);

    const std::string empty = env.Folder() + "/empty-comment.cli";
    std::ofstream(empty, std::ios::binary) << ladtest::WithTimerComments({{0, ""}, {1, "c"}});
    env.Respond().ExpectFileDialog(CString(empty.c_str()));
    Command(ID_FILE_OPEN);
    CZephLADDERView* pOpened = ActiveView();
    ASSERT_NE(pOpened, nullptr);
    ASSERT_EQ(ActiveDoc()->GetPathName(), CString(empty.c_str()));
    EXPECT_EQ(pOpened->m_program.m_notes.GetNote("T01"), "");
    EXPECT_EQ(pOpened->m_program.m_notes.GetNote("T02"), "c");
    Paint();
}

} // namespace
} // namespace lad::test
