// The text entry dialogs: the short text that never grows past 15 characters (an edit that would is undone
// whole), and the module address dialog whose module text is limited by the data exchange.
#include "DialogTestSupport.h"

#include "common/dialogs/TextEntryDlg.h"

using platform::test::DialogDriver;
// The dialogs run on the library's templates: 282 holds the module's MAC text in an edit (1318) and the new
// address in an IP address control (1315), typed into as the user types.
class TextEntryTest : public DialogTest {};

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
    int nOkPresses = 0;
    CString strTyped;
    // OK exchanges the module text, then the base OK exchanges it again: each exchange shows the length
    // message.
    env.Respond().ExpectMessageBox("17", IDOK);
    env.Respond().ExpectMessageBox("17", IDOK);
    env.Respond().Expect(CTextEntryDlg::IDD, [&](DialogDriver& d) {
        d.Type(CTextEntryDlg::kAddressEdit, "192.168.1.20");
        // The data exchange limits the edit: an 18th character typed is not taken.
        d.Type(CTextEntryDlg::kModuleEdit, "00-11-22-33-44-55X");
        strTyped = d.Text(CTextEntryDlg::kModuleEdit);
        // A longer text set into the edit is refused by the length checks at OK.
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
    EXPECT_EQ(strTyped, "00-11-22-33-44-55");
    EXPECT_EQ(dlg.m_strModule, "00-11-22-33-44-55");
    EXPECT_EQ(dlg.m_strAddress, "192.168.1.20");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(TextEntryTest, CancelGivesNothing) {
    env.Respond().Expect(CTextEntryDlg::IDD, [](DialogDriver& d) { d.Cancel(); });
    CTextEntryDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(dlg.m_strAddress.IsEmpty());
}
