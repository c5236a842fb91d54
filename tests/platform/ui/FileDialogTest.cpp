// The layer's own file dialog (what shows when the hook gives no answer): the folder's files filtered by the
// chosen type, moving through folders, the name picked or typed, and the replace question on save.
#include "platform/os/DocumentsFolder.h"
#include "platform/testing/Snapshot.h"
#include "platform/testing/TestApp.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

constexpr const char* kFilter = "Project (*.gfb)|*.gfb|All Files (*.*)|*.*||";

std::vector<std::string> ListItems(HWND list) {
    std::vector<std::string> out;
    int n = (int)::SendMessage(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        char text[512] = {};
        ::SendMessage(list, LB_GETTEXT, i, (LPARAM)text);
        out.push_back(text);
    }
    return out;
}

class FileDialogTest : public ::testing::Test {
protected:
    platform::test::UiEnvironment env;
    std::string root;
    void SetUp() override {
        root = env.Folder() + "/files";
        std::filesystem::create_directories(root + "/sub");
        for (const char* f : {"b.gfb", "a.GFB", "c.txt", "sub/inner.gfb"})
            std::ofstream(root + "/" + f) << "x";
        // The window answers, not the responder's file hook.
        platform::SetFileDialogHook(nullptr);
    }
};

TEST_F(FileDialogTest, OpenListsTheFilteredFilesAndMovesThroughFolders) {
    CFileDialog dlg(TRUE, "gfb", (root + "/").c_str(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kFilter);
    env.Respond().Expect(platform::kFileOpenDialogTemplateId, [&](platform::test::DialogDriver& d) {
        EXPECT_EQ(d.Caption(), "Open");
        EXPECT_EQ(d.Text(platform::kFileDialogFolder), root.c_str());
        EXPECT_EQ(d.Text(platform::kFileDialogType), "Project (*.gfb)");
        EXPECT_EQ(ListItems(d.Control(platform::kFileDialogFiles)),
                  (std::vector<std::string>{"a.GFB", "b.gfb"}))
            << "the pattern ignores case";
        EXPECT_EQ(ListItems(d.Control(platform::kFileDialogFolders)),
                  (std::vector<std::string>{"[..]", "[sub]"}));
        d.SelectComboIndex(platform::kFileDialogType, 1);
        EXPECT_EQ(ListItems(d.Control(platform::kFileDialogFiles)),
                  (std::vector<std::string>{"a.GFB", "b.gfb", "c.txt"}));
        d.SelectComboIndex(platform::kFileDialogType, 0);
        // Into "sub" and back up.
        d.SelectListIndex(platform::kFileDialogFolders, 1);
        ::SendMessage(d.Window(), WM_COMMAND, MAKEWPARAM(platform::kFileDialogFolders, LBN_DBLCLK),
                      (LPARAM)d.Control(platform::kFileDialogFolders));
        EXPECT_EQ(d.Text(platform::kFileDialogFolder), (root + "/sub").c_str());
        EXPECT_EQ(ListItems(d.Control(platform::kFileDialogFiles)), (std::vector<std::string>{"inner.gfb"}));
        d.SelectListIndex(platform::kFileDialogFolders, 0);
        ::SendMessage(d.Window(), WM_COMMAND, MAKEWPARAM(platform::kFileDialogFolders, LBN_DBLCLK),
                      (LPARAM)d.Control(platform::kFileDialogFolders));
        EXPECT_EQ(d.Text(platform::kFileDialogFolder), root.c_str());
        // A folder typed as the name is entered too.
        d.Type(platform::kFileDialogName, "sub");
        d.Ok();
        EXPECT_EQ(d.Text(platform::kFileDialogFolder), (root + "/sub").c_str());
        d.Type(platform::kFileDialogName, "..");
        d.Ok();
        EXPECT_EQ(d.Text(platform::kFileDialogFolder), root.c_str());
        // Picking a file fills the name.
        d.SelectListIndex(platform::kFileDialogFiles, 1);
        EXPECT_EQ(d.Text(platform::kFileDialogName), "b.gfb");
        platform::test::SaveSnapshot(d.Window(), std::string(QUARN_ARTEFACT_DIR) + "/file-dialog-open.png");
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), (root + "/b.gfb").c_str());
    EXPECT_EQ(dlg.GetFileName(), "b.gfb");

    // Cancel answers IDCANCEL.
    CFileDialog again(TRUE, "gfb", nullptr, OFN_HIDEREADONLY, kFilter);
    env.Respond().Expect(platform::kFileOpenDialogTemplateId,
                         [](platform::test::DialogDriver& d) { d.Cancel(); });
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(FileDialogTest, SaveAsksBeforeReplacingAndAddsTheExtension) {
    CFileDialog dlg(FALSE, "gfb", (root + "/untitled").c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    kFilter);
    env.Respond().Expect(platform::kFileSaveDialogTemplateId, [](platform::test::DialogDriver& d) {
        EXPECT_EQ(d.Caption(), "Save As");
        EXPECT_EQ(d.Text(platform::kFileDialogName), "untitled");
        d.Type(platform::kFileDialogName, "b");
        d.Ok();
    });
    env.Respond().ExpectMessageBox("already exists", IDNO);
    env.Respond().Expect(platform::kFileSaveDialogTemplateId, [](platform::test::DialogDriver& d) {
        EXPECT_EQ(d.Text(platform::kFileDialogName), "b") << "asked again with the name given";
        d.Type(platform::kFileDialogName, "fresh");
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), (root + "/fresh.gfb").c_str());
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Where a dialog starts when no initial name, no initial folder and no earlier answer of this run says: in
// the folder of the program's last file (the head of its recent files, however many it keeps, one included);
// with no recent file, in the current folder when it holds files of the dialog's types, else in the user's
// documents folder (a new user's first Save As, the program started from a folder of its own).
TEST_F(FileDialogTest, WithNothingRememberedItStartsAtTheLastFileElseWhereProjectsAre) {
    const std::string documents = env.Folder() + "/My Documents";
    const std::string started = env.Folder() + "/program";
    std::filesystem::create_directories(documents);
    std::filesystem::create_directories(started);
    std::ofstream(started + "/start.sh") << "x";
    platform::SetDocumentsFolderOverride(documents);
    struct Case {
        const char* name;
        int recentCapacity; // 0: no recent files
        std::string recent; // the one recent file
        std::string current;
        std::string shown;
    };
    const Case cases[] = {
        {"one recent file, a list of one", 1, root + "/sub/inner.gfb", started, root + "/sub"},
        {"one recent file, a list of eight", 8, root + "/sub/inner.gfb", started, root + "/sub"},
        {"no recent file, projects in the current folder", 0, "", root, root},
        {"no recent file, no project in the current folder", 0, "", started, documents},
        {"an empty recent list, no project in the current folder", 8, "", started, documents},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::current_path(c.current);
        CWinApp app("FileDialogStart");
        if (c.recentCapacity)
            app.LoadStdProfileSettings(c.recentCapacity);
        if (!c.recent.empty())
            app.AddToRecentFileList(c.recent.c_str());
        CFileDialog dlg(FALSE, "gfb", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        "Project (*.gfb)|*.gfb||");
        std::string shown;
        env.Respond().Expect(platform::kFileSaveDialogTemplateId, [&](platform::test::DialogDriver& d) {
            shown = (const char*)d.Text(platform::kFileDialogFolder);
            d.Type(platform::kFileDialogName, "plant");
            d.Ok();
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(dlg.GetPathName(), (c.shown + "/plant.gfb").c_str()) << "a bare name is the shown folder's";
        platform::ForgetFileDialogFolder();
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

} // namespace
