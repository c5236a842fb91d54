// The operand comment dialog (template 283) through the test driver's responder, and the operand index
// function by model.
#include "BlockTableTestSupport.h"

#include "common/dialogs/OperandEdit.h"
#include "lad/dialogs/blocktable/OperandIndex.h"
#include "lad/dialogs/blocktable/OperandNoteDlg.h"
#include "platform/testing/Snapshot.h"

namespace lad::test {
namespace {

using platform::test::DialogDriver;

TEST(OperandIndex, ByModelAndTheInverseOfTheLetterFunction) {
    const char* letters = "IXZQYMNTCRGixzqymntcrg";
    const int full[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    const int basic[] = {1, 2, 3, 4, 5, 6, 7, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 17, 18, 19, 20};
    for (int i = 0; i < 22; ++i) {
        EXPECT_EQ(OperandIndexFromLetter(letters[i], false), full[i]) << letters[i];
        EXPECT_EQ(OperandIndexFromLetter(letters[i], true), basic[i]) << letters[i];
        // Every letter comes back from its position on a full model.
        EXPECT_EQ(OperandLetterFromIndex(OperandIndexFromLetter(letters[i], false), false), letters[i]);
    }
    // On a basic model the letters it lists come back from their positions too.
    for (char c : std::string("IXZQYMTCRGixzqymtcrg"))
        EXPECT_EQ(OperandLetterFromIndex(OperandIndexFromLetter(c, true), true), c) << c;
    for (char c : {'D', 'H', 'P', 'L', ' ', '\0', '-', 'a', 'S', (char)0xC9})
        EXPECT_EQ(OperandIndexFromLetter(c, false), 0) << (int)c;
    EXPECT_EQ(OperandIndexFromLetter('T', false), 8);
    EXPECT_EQ(OperandIndexFromLetter('T', true), 7);
}

class OperandNoteTest : public LadDialogTest {};

TEST_F(OperandNoteTest, OkReturnsTheEditedComment) {
    const struct {
        const char* preset;
        const char* typed; // null: left as it is
        bool ok;
        const char* result;
    } rows[] = {
        {"pump", "motor on", true, "motor on"},
        {"pump", "", true, ""},               // an empty comment: the caller removes it
        {"pump", "changed", false, "pump"},   // Cancel keeps the caller's text
        {"", "twelve chars", true, "twelve chars"},
        {"keep", nullptr, true, "keep"},
    };
    for (const auto& r : rows) {
        CString shown;
        env.Respond().Expect(COperandNoteDlg::IDD, [&](DialogDriver& d) {
            shown = d.Text(COperandNoteDlg::kTextEdit);
            if (r.typed != nullptr)
                d.Type(COperandNoteDlg::kTextEdit, r.typed);
            if (r.ok)
                d.Ok();
            else
                d.Cancel();
        });
        COperandNoteDlg dlg;
        dlg.m_strText = r.preset;
        const INT_PTR result = dlg.DoModal();
        EXPECT_EQ(result, r.ok ? IDOK : IDCANCEL);
        EXPECT_EQ(shown, r.preset);
        CString text = r.ok ? dlg.m_strText : CString(r.preset);
        EXPECT_EQ(text, r.result) << r.preset;
    }
}

TEST_F(OperandNoteTest, ThirteenCharactersCannotBeConfirmed) {
    int nOkPresses = 0;
    env.Respond().SetDefaultMessageBoxAnswer(IDOK);
    env.Respond().Expect(COperandNoteDlg::IDD, [&](DialogDriver& d) {
        d.SetText(COperandNoteDlg::kTextEdit, "thirteen char");
        d.Ok();
        ++nOkPresses;
        d.Cancel();
    });
    COperandNoteDlg dlg;
    dlg.m_strText = "old";
    EXPECT_EQ(dlg.DoModal(), IDCANCEL) << "the OK with 13 characters kept the dialog open";
    EXPECT_EQ(nOkPresses, 1);
}

// The scratch rows: labels and enabled fields per kind; texts kept per kind while the dialog is open.
TEST_F(OperandNoteTest, KindRadiosRelabelTheRows) {
    env.Respond().Expect(COperandNoteDlg::IDD, [&](DialogDriver& d) {
        // Kind I at the start: I1-IC, rows 13-15 hidden and disabled, every row empty.
        EXPECT_EQ(d.Checked(1104), BST_CHECKED);
        EXPECT_EQ(d.Text(1089), "I1");
        EXPECT_EQ(d.Text(1089 + 11), "IC");
        EXPECT_FALSE(d.IsVisible(1089 + 12));
        EXPECT_FALSE(d.IsEnabled(COperandNoteDlg::RowField(12)));
        for (int r = 0; r < COperandNoteDlg::kRows; ++r)
            EXPECT_EQ(d.Text(COperandNoteDlg::RowField(r)), "");
        d.SetText(COperandNoteDlg::RowField(0), "start button");
        d.Click(1105); // Z: four rows
        EXPECT_EQ(d.Text(1089), "Z1");
        EXPECT_EQ(d.Text(1089 + 3), "Z4");
        EXPECT_FALSE(d.IsVisible(1089 + 4));
        EXPECT_TRUE(d.IsEnabled(COperandNoteDlg::RowField(3)));
        EXPECT_FALSE(d.IsEnabled(COperandNoteDlg::RowField(4)));
        EXPECT_EQ(d.Text(COperandNoteDlg::RowField(0)), "");
        d.Click(1115); // P: one row
        EXPECT_EQ(d.Text(1089), "P1");
        EXPECT_FALSE(d.IsVisible(1090));
        d.Click(1109); // M: fifteen rows, M1-MF
        EXPECT_EQ(d.Text(1089 + 14), "MF");
        EXPECT_TRUE(d.IsEnabled(COperandNoteDlg::RowField(14)));
        d.Click(1104); // back to I: its text is still there
        EXPECT_EQ(d.Text(COperandNoteDlg::RowField(0)), "start button");
        SaveArtefact(d.Window(), "blocktable-operand-note.png");
        d.Ok();
    });
    COperandNoteDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

} // namespace
} // namespace lad::test
