// The text entry dialogs: the short text that never grows past 15 characters (an edit that would is undone
// whole), and the module address dialog whose module text is limited by the data exchange.
#include "DialogTestSupport.h"

#include "common/dialogs/TextEntryDlg.h"

using platform::test::DialogDriver;
using platform::test::MakeControl;

class TextEntryTest : public DialogTest {
protected:
    platform::test::TestResources res{env.Folder()};

    // The library's template 282 holds an IP address control for 1315, a class the window layer does not
    // have yet; the dialog's logic is tested on the same layout with a plain edit there.
    void UseAddressTemplateWithEdit() {
        platform::DialogTemplate t;
        t.caption = "Set Address by MAC";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        t.cx = 290;
        t.cy = 96;
        t.controls = {
            MakeControl("Edit", CTextEntryDlg::kModuleEdit, "", 110, 7, 173, 21,
                        ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
            MakeControl("Edit", CTextEntryDlg::kAddressEdit, "", 110, 35, 173, 21, WS_BORDER | WS_TABSTOP),
            MakeControl("Button", IDOK, "OK", 127, 66, 75, 23, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
            MakeControl("Button", IDCANCEL, "Cancel", 208, 66, 75, 23, WS_TABSTOP),
        };
        res.Dialog(CTextEntryDlg::IDD, t);
        ASSERT_TRUE(res.Install());
        AfxSetResourceHandle(nullptr);
    }
};

TEST_F(TextEntryTest, ShortTextStopsAtFifteenCharacters) {
    CString strTyped, strAfterLongSet;
    env.Respond().Expect(CShortTextDlg::IDD, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(1341), "ABC");
        d.Type(1341, "0123456789ABCDEFGH");
        strTyped = d.Text(1341);
        // A program-set (pasted) text that is too long is undone whole, not cut.
        d.SetText(1341, "a text that is far too long");
        strAfterLongSet = d.Text(1341);
        d.Ok();
    });
    CShortTextDlg dlg;
    dlg.m_strText = "ABC";
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(strTyped, "0123456789ABCDE");
    EXPECT_EQ(strAfterLongSet, "0123456789ABCDE");
    EXPECT_EQ(dlg.m_strText, "0123456789ABCDE");
}

TEST_F(TextEntryTest, ShortTextShowsALongPresetUntilTheFirstEdit) {
    const CString strLong = "twenty characters!!!";
    CString strShown, strAfterKey;
    env.Respond().Expect(CShortTextDlg::IDD, [&](DialogDriver& d) {
        strShown = d.Text(1341);
        d.Focus(1341);
        d.Press(VK_END);
        d.Press('X');
        strAfterKey = d.Text(1341);
        d.Cancel();
    });
    CShortTextDlg dlg;
    dlg.m_strText = strLong;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(strShown, strLong);
    EXPECT_EQ(strAfterKey, strLong) << "the edit that keeps it over 15 characters is undone";
}

TEST_F(TextEntryTest, ModuleTextLongerThanSeventeenKeepsTheDialogOpen) {
    UseAddressTemplateWithEdit();
    int nOkPresses = 0;
    env.Respond().ExpectMessageBox("17", IDOK);
    env.Respond().Expect(CTextEntryDlg::IDD, [&](DialogDriver& d) {
        d.SetText(CTextEntryDlg::kAddressEdit, "192.168.1.20");
        d.SetText(CTextEntryDlg::kModuleEdit, "00-11-22-33-44-55X");
        d.Ok();
        ++nOkPresses;
        EXPECT_TRUE(::IsWindowVisible(d.Window())) << "refused by the length check";
        d.SetText(CTextEntryDlg::kModuleEdit, "00-11-22-33-44-55");
        d.Ok();
        ++nOkPresses;
    });
    CTextEntryDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(nOkPresses, 2);
    EXPECT_EQ(dlg.m_strModule, "00-11-22-33-44-55");
    EXPECT_EQ(dlg.m_strAddress, "192.168.1.20");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(TextEntryTest, CancelGivesNothing) {
    UseAddressTemplateWithEdit();
    env.Respond().Expect(CTextEntryDlg::IDD, [](DialogDriver& d) { d.Cancel(); });
    CTextEntryDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(dlg.m_strAddress.IsEmpty());
}
