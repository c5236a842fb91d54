// QuarnLAD's message dialog (template 158, the "System" face) through the responder, as a table of texts: a
// short line keeps the template's size with the text at (20, 10); line feeds make it taller, a long line
// wider (its width plus 40), the button stays centred at its distance from the bottom; the caption is
// replaced only when one is given; one object reused for a long and then a short text shows the template's
// size again. A grown box keeps the corner of the box of the template's size: it grows to the right and down.
#include "common/dialogs/MessageDlg.h"

#include "tests/common/controls/UiSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

struct Shown {
    CRect window, client, button, buttonOnScreen, text;
    CString caption;
};

class MessageDialogTest : public ::testing::Test {
protected:
    platform::test::UiEnvironment env;
    ResourceLibrary lad{"laddll.dll"};
    CMessageDlg dlg{158, "System", nullptr};

    Shown Show(const CString& text, const CString& caption = CString()) {
        Shown s;
        dlg.m_strText = text;
        dlg.m_strCaption = caption;
        env.Respond().Expect(158, [&](DialogDriver& d) {
            CWnd* w = d.Dialog();
            w->GetWindowRect(&s.window);
            w->GetClientRect(&s.client);
            ::GetWindowRect(d.Control(IDCANCEL), &s.button);
            s.buttonOnScreen = s.button;
            w->ScreenToClient(&s.button);
            s.text = dlg.m_rcText;
            s.caption = d.Caption();
            d.Cancel();
        });
        dlg.DoModal();
        return s;
    }
};

TEST_F(MessageDialogTest, GeometryFollowsTheText) {
    const Shown plain = Show("Short text.");
    EXPECT_EQ(plain.text.left, 20);
    EXPECT_EQ(plain.text.top, 10);
    EXPECT_STREQ(plain.caption, "Message");
    const int gap = plain.client.Height() - plain.button.bottom;
    // Line feeds: taller, never narrower, the button at the same distance from the bottom and centred.
    const Shown tall = Show("one\ntwo\nthree\nfour\nfive\nsix\nseven", "Find");
    EXPECT_STREQ(tall.caption, "Find");
    EXPECT_GT(tall.window.Height(), plain.window.Height());
    EXPECT_EQ(tall.window.Width(), plain.window.Width());
    EXPECT_EQ(tall.client.Height() - tall.button.bottom, gap);
    // Taller by exactly what the text's height exceeds the room above the button: the button's top less the
    // window's top, less caption and frames (window height less client height), less 20.
    const int frames = plain.window.Height() - plain.client.Height();
    const int room = (plain.buttonOnScreen.top - plain.window.top) - frames - 20;
    EXPECT_EQ(tall.window.Height() - plain.window.Height(), tall.text.Height() - room);
    EXPECT_EQ(tall.button.left, tall.client.Width() / 2 - tall.button.Width() / 2);
    EXPECT_EQ(tall.window.TopLeft(), plain.window.TopLeft()) << "it grows down from its corner";
    // A long line: the text's width plus 40, no wrapping.
    const Shown wide = Show(CString(std::string(120, 'W').c_str()));
    EXPECT_EQ(wide.window.Width(), wide.text.Width() + 40);
    EXPECT_EQ(wide.text.Height(), plain.text.Height());
    EXPECT_EQ(wide.button.left, wide.client.Width() / 2 - wide.button.Width() / 2);
    EXPECT_EQ(wide.window.TopLeft(), plain.window.TopLeft()) << "it grows to the right from its corner";
    // Reused for a short text again: the template's size.
    const Shown again = Show("Short text.");
    EXPECT_EQ(again.window.Size(), plain.window.Size());
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

} // namespace
} // namespace lad::test
