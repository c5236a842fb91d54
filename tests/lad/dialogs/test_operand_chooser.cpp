// The operand chooser: its tabs per model, the cell encodings a choice writes, and the dialog through the test
// driver's responder (preset tab and form, two-key number entry, the comment of the number shown, OK's cell).
// The preset from the view's tool and cell: test_keys_on_view.cpp.
#include "lad/dialogs/OperandChooserDlg.h"

#include "lad/program/LadProgram.h"

#include "tests/common/controls/UiSupport.h"

#include "platform/testing/Snapshot.h"
#include "platform/testing/TestApp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

std::string Cell(const char c[4]) {
    return std::string(c, 4);
}

// Focuses the number list and types the keys one after the other, as the user does.
void TypeOnNumberList(DialogDriver& d, std::initializer_list<UINT> keys) {
    d.Focus(COperandChooserDlg::kNumber);
    for (UINT key : keys)
        d.Press(key);
}

TEST(OperandChooser, TabsPerModel) {
    const auto full = ChooserTabs(false);
    const auto basic = ChooserTabs(true);
    ASSERT_EQ(full.size(), 14u);
    ASSERT_EQ(basic.size(), 13u);
    EXPECT_EQ(full[6].letter, 'N');
    EXPECT_EQ(full[7].letter, 'T');
    EXPECT_EQ(full[7].nLastNumber, 0x1F);
    EXPECT_EQ(basic[6].letter, 'T');
    EXPECT_EQ(basic[6].nLastNumber, 0x0F);
    EXPECT_STREQ(basic[6].range, "01~0F");
    EXPECT_EQ(basic[5].nLastNumber, 0x0F);
    EXPECT_STREQ(full[12].label, "'-'");
    EXPECT_STREQ(full[13].label, "' '");
    const struct {
        char first;
        bool basic;
        int tab;
    } opens[] = {{'m', false, 5},  {'N', false, 6},  {'t', true, 6},   {'-', false, 12}, {'D', true, 10},
                 {'H', false, 13}, {'P', false, 13}, {' ', false, 13}, {0, true, 12}};
    for (const auto& o : opens)
        EXPECT_EQ(ChooserTabOfCell(o.first, o.basic), o.tab) << o.first;
}

TEST(OperandChooser, CellEncodings) {
    const auto tabs = ChooserTabs(false);
    const struct {
        int tab, entry;
        bool open;
        std::string cell;
    } cases[] = {
        {0, 11, true, "I0C-"},
        {5, 4, false, "m05-"},
        {6, 62, true, "N3F-"},
        {7, 30, false, "t1F-"},
        {11, 0, false, "d---"},
        {12, 3, true, "----"},
        {13, 0, true, std::string("   \0", 4)},
        {2, -1, true, "Z01-"}, // no entry chosen: number 01
    };
    for (const auto& c : cases) {
        char cell[4] = {'x', 'x', 'x', 'x'};
        ComposeChooserCell(tabs[(size_t)c.tab], c.entry, c.open, cell);
        EXPECT_EQ(Cell(cell), c.cell) << c.tab;
    }
    EXPECT_EQ(ChooserPresetEntry("m05-", tabs[5]), 4);
    EXPECT_EQ(ChooserPresetEntry("Z09-", tabs[2]), -1);
}

class ChooserHost : public IOperandChooserHost {
public:
    CLadProgram program;
    bool basic = false, shift = false;
    const CLadProgram& ChooserProgram() override { return program; }
    bool IsBasicModel() override { return basic; }
    bool IsShiftHeld() override { return shift; }
    CString brand = "DRAVIK";
    CString BrandText() override { return brand; }
};

class ChooserDlgTest : public ::testing::Test {
protected:
    platform::test::UiEnvironment env;
    ResourceLibrary lad{"laddll.dll"};
    ChooserHost host;
};

TEST_F(ChooserDlgTest, PresetTabFormAndTwoKeyEntry) {
    host.program.m_notes.SetNote("M05", "lamp");
    host.program.m_notes.SetNote("M1F", "pump");
    char cell[4] = {'m', '0', '5', '-'};
    int z = 0;
    CString note;
    env.Respond().Expect(COperandChooserDlg::IDD, [&](DialogDriver& d) {
        auto& dlg = *static_cast<COperandChooserDlg*>(d.Dialog());
        EXPECT_EQ(dlg.m_tabKinds.GetCurSel(), 5);
        EXPECT_STREQ(d.Text(COperandChooserDlg::kNumber), "05");
        EXPECT_EQ(d.Checked(COperandChooserDlg::kClosed), BST_CHECKED);
        EXPECT_STREQ(dlg.m_strNote, "lamp");
        EXPECT_FALSE(d.IsVisible(COperandChooserDlg::kZOption));
        // Two keys into the list: 1 then F selects 1F, and the comment shown follows.
        TypeOnNumberList(d, {'1', 'F'});
        EXPECT_STREQ(d.Text(COperandChooserDlg::kNumber), "1F");
        EXPECT_STREQ(dlg.m_strNote, "pump");
        d.Click(COperandChooserDlg::kOpen);
        platform::test::SaveSnapshot(d.Window(), QUARN_ARTEFACT_DIR "/lad-operand-chooser.png");
        d.Ok();
    });
    EXPECT_EQ(RunOperandChooser(host, nullptr, cell, z, note), IDOK);
    EXPECT_EQ(Cell(cell), "M1F-");
    EXPECT_STREQ(note, "pump");
}

TEST_F(ChooserDlgTest, KeysBeyondTheListAndTheLineTab) {
    char cell[4] = {'I', '0', '1', '-'};
    int z = 0;
    CString note;
    env.Respond().Expect(COperandChooserDlg::IDD, [&](DialogDriver& d) {
        // On the I tab (12 numbers) 1 then 5 makes 0x15, beyond the list: the second key alone, 05.
        TypeOnNumberList(d, {'1', '5'});
        EXPECT_STREQ(d.Text(COperandChooserDlg::kNumber), "05");
        d.Press(VK_NUMPAD0); // the pad's 0 opens the list, then C: 0C
        d.Press('C');
        EXPECT_STREQ(d.Text(COperandChooserDlg::kNumber), "0C");
        d.Ok();
    });
    ASSERT_EQ(RunOperandChooser(host, nullptr, cell, z, note), IDOK);
    EXPECT_EQ(Cell(cell), "I0C-");
    // A cell of four '-' opens on the line tab with the list and the forms disabled; the Z option on Z.
    char line[4] = {'-', '-', '-', '-'};
    env.Respond().Expect(COperandChooserDlg::IDD, [&](DialogDriver& d) {
        auto& dlg = *static_cast<COperandChooserDlg*>(d.Dialog());
        EXPECT_EQ(dlg.m_tabKinds.GetCurSel(), 12);
        EXPECT_FALSE(d.IsEnabled(COperandChooserDlg::kNumber));
        EXPECT_FALSE(d.IsEnabled(COperandChooserDlg::kOpen));
        EXPECT_FALSE(d.IsEnabled(COperandChooserDlg::kNote));
        d.Ok();
    });
    ASSERT_EQ(RunOperandChooser(host, nullptr, line, z, note), IDOK);
    EXPECT_EQ(Cell(line), "----");
    char zc[4] = {'Z', '0', '2', '-'};
    env.Respond().Expect(COperandChooserDlg::IDD, [&](DialogDriver& d) {
        EXPECT_TRUE(d.IsVisible(COperandChooserDlg::kZOption));
        EXPECT_FALSE(d.IsVisible(COperandChooserDlg::kRange));
        d.Click(COperandChooserDlg::kZOption);
        d.Ok();
    });
    ASSERT_EQ(RunOperandChooser(host, nullptr, zc, z, note), IDOK);
    EXPECT_EQ(z, 1);
    EXPECT_EQ(Cell(zc), "Z02-");
}

// The I tab lists 01-0C (the chooser does not know the model; the program check does). A cell's own number is
// chosen when the chooser opens; a key beyond the list selects nothing, and OK then keeps the cell's number.
TEST_F(ChooserDlgTest, InputTabListsTwelveAndAKeyBeyondKeepsTheCell) {
    char cell[4] = {'i', '0', '7', '-'};
    int z = 0;
    CString note;
    env.Respond().Expect(COperandChooserDlg::IDD, [&](DialogDriver& d) {
        HWND list = d.Control(COperandChooserDlg::kNumber);
        std::vector<std::string> shown;
        for (int i = 0; i < (int)::SendMessage(list, CB_GETCOUNT, 0, 0); ++i) {
            char text[8] = {};
            ::SendMessage(list, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
            shown.push_back(text);
        }
        EXPECT_EQ(shown, (std::vector<std::string>{"01", "02", "03", "04", "05", "06", "07", "08", "09", "0A",
                                                   "0B", "0C"}));
        EXPECT_STREQ(d.Text(COperandChooserDlg::kNumber), "07");
        d.Ok();
    });
    ASSERT_EQ(RunOperandChooser(host, nullptr, cell, z, note), IDOK);
    EXPECT_EQ(Cell(cell), "i07-");
    char zc[4] = {'Z', '0', '3', '-'};
    env.Respond().Expect(COperandChooserDlg::IDD, [&](DialogDriver& d) {
        TypeOnNumberList(d, {'9'}); // beyond Z01-Z04
        EXPECT_EQ(::SendMessage(d.Control(COperandChooserDlg::kNumber), CB_GETCURSEL, 0, 0), CB_ERR);
        d.Press(VK_RETURN); // closes the list
        d.Press(VK_RETURN); // the dialog's OK
    });
    ASSERT_EQ(RunOperandChooser(host, nullptr, zc, z, note), IDOK);
    EXPECT_EQ(Cell(zc), "Z03-");
}

// A '0' typed with the list closed opens no list but is the first of two keys: the user who then opens the
// list and types 2 gets 02, not a number made with a key typed before the 0.
TEST_F(ChooserDlgTest, ZeroIsTheFirstKeyOfTwo) {
    char cell[4] = {'M', '0', '5', '-'};
    int z = 0;
    CString note;
    env.Respond().Expect(COperandChooserDlg::IDD, [&](DialogDriver& d) {
        TypeOnNumberList(d, {'1', '5'});
        EXPECT_STREQ(d.Text(COperandChooserDlg::kNumber), "15");
        d.Press('0');
        ::SendMessage(d.Control(COperandChooserDlg::kNumber), CB_SHOWDROPDOWN, TRUE, 0);
        d.Press('2');
        EXPECT_STREQ(d.Text(COperandChooserDlg::kNumber), "02");
        d.Ok();
    });
    ASSERT_EQ(RunOperandChooser(host, nullptr, cell, z, note), IDOK);
    EXPECT_EQ(Cell(cell), "M02-");
}

// Every key typed on the closed list is the first key of two, also one that names no digit (an arrow key, F4
// that opens the list): the second key then makes the number alone, 02, not a number made with a digit typed
// before the arrow key.
TEST_F(ChooserDlgTest, AnyKeyOnTheClosedListIsTheFirstKey) {
    char cell[4] = {'M', '0', '5', '-'};
    int z = 0;
    CString note;
    env.Respond().Expect(COperandChooserDlg::IDD, [&](DialogDriver& d) {
        TypeOnNumberList(d, {'1', '5'});
        EXPECT_STREQ(d.Text(COperandChooserDlg::kNumber), "15");
        d.Press(VK_DOWN);
        EXPECT_STREQ(d.Text(COperandChooserDlg::kNumber), "16");
        ::SendMessage(d.Control(COperandChooserDlg::kNumber), CB_SHOWDROPDOWN, TRUE, 0);
        d.Press('2');
        EXPECT_STREQ(d.Text(COperandChooserDlg::kNumber), "02");
        d.Ok();
    });
    ASSERT_EQ(RunOperandChooser(host, nullptr, cell, z, note), IDOK);
    EXPECT_EQ(Cell(cell), "M02-");
}

TEST_F(ChooserDlgTest, BasicModelShiftAndEmptyCell) {
    host.basic = true;
    host.shift = true;
    char cell[4] = {'T', '0', '3', '-'};
    int z = 0;
    CString note;
    env.Respond().Expect(COperandChooserDlg::IDD, [&](DialogDriver& d) {
        auto& dlg = *static_cast<COperandChooserDlg*>(d.Dialog());
        EXPECT_EQ(dlg.m_tabKinds.GetItemCount(), 13);
        EXPECT_EQ(dlg.m_tabKinds.GetCurSel(), 6);
        EXPECT_EQ(d.Checked(COperandChooserDlg::kClosed), BST_CHECKED); // shift held
        TypeOnNumberList(d, {'1', 'F'});
        EXPECT_STREQ(d.Text(COperandChooserDlg::kNumber), "0F"); // 1F is beyond a basic model's list
        d.Ok();
    });
    ASSERT_EQ(RunOperandChooser(host, nullptr, cell, z, note), IDOK);
    EXPECT_EQ(Cell(cell), "t0F-");
    char h[4] = {'H', '0', '1', '-'};
    env.Respond().Expect(COperandChooserDlg::IDD, [&](DialogDriver& d) {
        auto& dlg = *static_cast<COperandChooserDlg*>(d.Dialog());
        EXPECT_EQ(dlg.m_tabKinds.GetCurSel(), 12); // H opens the empty cell
        d.Ok();
    });
    ASSERT_EQ(RunOperandChooser(host, nullptr, h, z, note), IDOK);
    EXPECT_EQ(Cell(h), std::string("   \0", 4));
}

// The preset's letter decides the form buttons: an upper-case letter checks the normally open form with both
// buttons enabled, also where the letter has no tab (the H, P and L tools open the empty-cell tab); a byte
// that is no letter (the line) checks it with both disabled.
TEST_F(ChooserDlgTest, FormButtonsFollowThePresetLetter) {
    struct Case {
        char cell[4];
        int tab;
        BOOL enabled;
    };
    const Case cases[] = {{{'H', '0', '1', '-'}, 13, TRUE},
                          {{'P', '0', '1', '-'}, 13, TRUE},
                          {{'L', '0', '1', '-'}, 13, TRUE},
                          {{'-', '-', '-', '-'}, 12, FALSE},
                          {{' ', ' ', ' ', 0}, 13, FALSE}};
    for (const Case& c : cases) {
        char cell[4];
        std::memcpy(cell, c.cell, 4);
        int z = 0;
        CString note;
        env.Respond().Expect(COperandChooserDlg::IDD, [&](DialogDriver& d) {
            auto& dlg = *static_cast<COperandChooserDlg*>(d.Dialog());
            EXPECT_EQ(dlg.m_tabKinds.GetCurSel(), c.tab) << c.cell[0];
            EXPECT_EQ(d.Checked(COperandChooserDlg::kOpen), BST_CHECKED) << c.cell[0];
            EXPECT_EQ(d.Checked(COperandChooserDlg::kClosed), BST_UNCHECKED) << c.cell[0];
            EXPECT_EQ(d.IsEnabled(COperandChooserDlg::kOpen), c.enabled) << c.cell[0];
            EXPECT_EQ(d.IsEnabled(COperandChooserDlg::kClosed), c.enabled) << c.cell[0];
            d.Ok();
        });
        ASSERT_EQ(RunOperandChooser(host, nullptr, cell, z, note), IDOK);
    }
}

// The hint (1211) names the kind of the tab shown, on opening and after a tab change (I 61634, Z 61644, T
// 61639 on a full model, the line 61645); under the brand text "Dravik", and no other spelling of it ("DRAVIK" is
// this build's), it keeps the template's text.
TEST_F(ChooserDlgTest, HintFollowsTheTabExceptUnderDravik) {
    auto hint = [](UINT id) {
        CString s;
        s.LoadString(id);
        return s;
    };
    ASSERT_FALSE(hint(61634).IsEmpty());
    ASSERT_NE(hint(61634), hint(61639));
    for (const char* brand : {"QZR", "Dravik", "DRAVIK"}) {
        host.brand = brand;
        const bool bKeep = CString(brand) == "Dravik";
        char cell[4] = {'I', '0', '1', '-'};
        int z = 0;
        CString note;
        env.Respond().Expect(COperandChooserDlg::IDD, [&](DialogDriver& d) {
            auto& dlg = *static_cast<COperandChooserDlg*>(d.Dialog());
            const CString templateText = "Choose the kind, the number and the form of the contact.";
            EXPECT_EQ(CString(d.Text(COperandChooserDlg::kHint)), bKeep ? templateText : hint(61634))
                << brand;
            for (const auto& [tab, id] :
                 {std::pair{2, 61644u}, std::pair{7, 61639u}, std::pair{12, 61645u}}) {
                ::SendMessage(d.Control(COperandChooserDlg::kTab), TCM_SETCURSEL, tab, 0);
                NMHDR nm{d.Control(COperandChooserDlg::kTab), (UINT_PTR)COperandChooserDlg::kTab,
                         TCN_SELCHANGE};
                ::SendMessage(d.Window(), WM_NOTIFY, COperandChooserDlg::kTab, (LPARAM)&nm);
                ASSERT_EQ(dlg.m_tabKinds.GetCurSel(), tab);
                EXPECT_EQ(CString(d.Text(COperandChooserDlg::kHint)), bKeep ? templateText : hint(id))
                    << brand << " tab " << tab;
            }
            d.Cancel();
        });
        EXPECT_EQ(RunOperandChooser(host, nullptr, cell, z, note), IDCANCEL);
    }
}

} // namespace
} // namespace lad::test
