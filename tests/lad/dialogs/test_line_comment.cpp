// The line comment dialog through the responder: a change that makes a text longer than 51 characters is
// undone whole, 51 are taken; OK stores the texts in the slots of edits 1042, 1044, 1010, 1011 in this order
// and tells whether a text changed; Cancel changes nothing.
#include "lad/dialogs/LineCommentDlg.h"

#include "tests/common/controls/UiSupport.h"

#include "platform/testing/Input.h"
#include "platform/ui/Clipboard.h"

#include <gtest/gtest.h>

#include <string>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

class LineCommentTest : public ::testing::Test {
protected:
    platform::test::UiEnvironment env;
    ResourceLibrary lad{"laddll.dll"};
    CLadProgram program;
    void SetUp() override {
        program.m_lineFlags[4] = 1;
        program.SetComment(4, 0, "first");
        program.SetComment(4, 2, "third");
    }
};

TEST_F(LineCommentTest, TextsKeepTheirLimitAndGoToTheirSlots) {
    const std::string s51(51, 'a'), s60(60, 'b');
    bool changed = true;
    env.Respond().Expect(CLineCommentDlg::IDD, [&](DialogDriver& d) {
        EXPECT_STREQ(d.Text(1042), "first");
        EXPECT_STREQ(d.Text(1010), "third");
        d.SetText(1044, s60.c_str()); // a paste of 60 characters is refused whole
        EXPECT_STREQ(d.Text(1044), "");
        d.SetText(1044, s51.c_str());
        EXPECT_STREQ(d.Text(1044), s51.c_str());
        d.SetText(1044, (s51 + "c").c_str()); // the 52nd character
        EXPECT_STREQ(d.Text(1044), s51.c_str());
        d.SetText(1011, "fourth");
        d.Ok();
    });
    ASSERT_EQ(RunLineCommentDialog(nullptr, program, 4, changed), IDOK);
    EXPECT_TRUE(changed);
    EXPECT_STREQ(program.Comment(4, 0), "first");
    EXPECT_STREQ(program.Comment(4, 1), s51.c_str());
    EXPECT_STREQ(program.Comment(4, 2), "third");
    EXPECT_STREQ(program.Comment(4, 3), "fourth");
    EXPECT_EQ(program.m_comments[4][1][51], 0);
    // OK with the texts unchanged: no change reported; Cancel: nothing changes.
    env.Respond().Expect(CLineCommentDlg::IDD, [](DialogDriver& d) { d.Ok(); });
    ASSERT_EQ(RunLineCommentDialog(nullptr, program, 4, changed), IDOK);
    EXPECT_FALSE(changed);
    const CLadProgram before = program;
    env.Respond().Expect(CLineCommentDlg::IDD, [](DialogDriver& d) {
        d.SetText(1042, "other");
        d.Cancel();
    });
    EXPECT_EQ(RunLineCommentDialog(nullptr, program, 4, changed), IDCANCEL);
    EXPECT_TRUE(program == before);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The user's own way into the edits: a paste (Ctrl+V) and a typed key are judged as a whole, as any change is.
TEST_F(LineCommentTest, APasteOrAKeyBeyond51CharactersIsRefusedWhole) {
    using platform::test::kCtrl;
    const std::string s51(51, 'a'), s60(60, 'b');
    bool changed = false;
    env.Respond().Expect(CLineCommentDlg::IDD, [&](DialogDriver& d) {
        auto paste = [&](int nId, const std::string& text) {
            d.Focus(nId);
            d.Press('A', kCtrl);
            platform::SetClipboardText(text.c_str());
            d.Press('V', kCtrl);
        };
        paste(1044, s60);
        EXPECT_STREQ(d.Text(1044), "") << "60 characters pasted into an empty edit";
        paste(1044, s51);
        EXPECT_STREQ(d.Text(1044), s51.c_str()) << "51 characters pasted";
        d.Press(VK_END);
        d.Press('C');
        EXPECT_STREQ(d.Text(1044), s51.c_str()) << "the 52nd character typed";
        d.Focus(1011);
        d.Press('X');
        EXPECT_EQ(d.Text(1011).GetLength(), 1) << "a key within the limit is taken";
        d.Ok();
    });
    ASSERT_EQ(RunLineCommentDialog(nullptr, program, 4, changed), IDOK);
    EXPECT_TRUE(changed);
    EXPECT_STREQ(program.Comment(4, 1), s51.c_str());
    EXPECT_STREQ(program.Comment(4, 0), "first");
    EXPECT_STREQ(program.Comment(4, 2), "third");
    EXPECT_EQ(CString(program.Comment(4, 3)).GetLength(), 1);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

} // namespace
} // namespace lad::test
