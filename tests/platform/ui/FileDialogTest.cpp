// The layer's own file dialog (what shows when the hook gives no answer): the folder's files filtered by the
// chosen type, moving through folders, the name picked or typed, and the replace question on save.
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

} // namespace
