// The operand chooser and the block-table dialog opened from QuarnLAD's real view: the chooser's preset from the
// tool or the cell, and the number typed as one digit: the chooser's Enter first closes the list the digit
// opened (a second Enter is its OK), the block table's Enter places it at once.
#include "LadViewTest.h"

#include "lad/dialogs/OperandChooserDlg.h"
#include "lad/dialogs/blocktable/BlockTableDlg.h"
#include "lad/program/ElementKinds.h"
#include "lad/program/LadBrand.h"

#include "platform/testing/Input.h"

#include <cstring>
#include <string>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

class KeysOnViewTest : public LadViewTest {
protected:
    CPoint CellClient(int column, int row) const { return LadShellSession::CellClient(view, column, row); }
    std::string CellAt(int column, int row) const {
        const CLadProgram& p = view->m_program;
        return std::string(p.m_cells + row * p.m_nLineBytes + column * 2, 4);
    }
};

// The chooser opens on what the cell will get: with a placing tool its letter and number 01 (D without a
// number), without one the cell as it stands (R0A normally closed stays R0A closed).
TEST_F(KeysOnViewTest, ChooserPresetFromTheToolOrTheCell) {
    CLadProgram& program = view->m_program;
    const struct {
        UINT tool; // 0: no tool, a double click on the cell
        char letter;
        const char* number; // "" for a kind without a list
        bool closed;
    } cases[] = {
        {ID_TOOL_T, 'T', "01", false},
        {ID_TOOL_N, 'N', "01", false},
        {ID_TOOL_D, 'D', "", false},
        {0, 'R', "0A", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter));
        std::memcpy(program.m_cells, "r0A-", 4);
        char letter = 0;
        CString number;
        int closed = -1;
        env.Respond().Expect(COperandChooserDlg::IDD, [&](DialogDriver& d) {
            auto& dlg = *static_cast<COperandChooserDlg*>(d.Dialog());
            letter = dlg.Tabs()[(size_t)dlg.CurrentTab()].letter;
            number = d.IsEnabled(COperandChooserDlg::kNumber) ? d.Text(COperandChooserDlg::kNumber) : CString();
            closed = d.Checked(COperandChooserDlg::kClosed);
            d.Cancel();
        });
        if (c.tool != 0) {
            Command(c.tool);
            platform::test::Click(view->GetSafeHwnd(), CellClient(0, 0));
            platform::test::PressKey(VK_ESCAPE);
        } else {
            platform::test::DoubleClick(view->GetSafeHwnd(), CellClient(0, 0));
        }
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_EQ(letter, c.letter);
        EXPECT_STREQ(number, c.number);
        EXPECT_EQ(closed, c.closed ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(CellAt(0, 0), "r0A-") << "Cancel leaves the cell";
    }
}

// The I key on the first cell opens the chooser on I01 with the focus in the number list; typing 3 opens the
// list on I03. The list keeps its own Enter: the first Enter chooses and closes it and the chooser goes on,
// the second is the chooser's OK and places I03. In the block table, End and M open the M page; typing 3 and
// one Enter places M03 in the coil. A list the user opened himself (F4) takes Enter the same way.
TEST_F(KeysOnViewTest, TheChoosersListTakesTheFirstEnterTheBlockTablePlacesAtOnce) {
    view->SetFocus();
    bool chooserShown = false, openAfterEnter = true, goesOnAfterEnter = false, goesOnAfterSecond = true;
    env.Respond().Expect(COperandChooserDlg::IDD, [&](DialogDriver& d) {
        chooserShown = true;
        EXPECT_TRUE(d.HasFocus(COperandChooserDlg::kNumber));
        d.Press('3');
        EXPECT_STREQ(d.Text(COperandChooserDlg::kNumber), "03");
        EXPECT_TRUE(::SendMessage(d.Control(COperandChooserDlg::kNumber), CB_GETDROPPEDSTATE, 0, 0));
        d.Press(VK_RETURN);
        openAfterEnter = ::SendMessage(d.Control(COperandChooserDlg::kNumber), CB_GETDROPPEDSTATE, 0, 0) != 0;
        goesOnAfterEnter = d.Dialog()->ContinueModal() != FALSE;
        d.Press(VK_RETURN);
        goesOnAfterSecond = d.Dialog()->ContinueModal() != FALSE;
    });
    platform::test::PressKey('I');
    EXPECT_TRUE(chooserShown);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_FALSE(openAfterEnter);
    EXPECT_TRUE(goesOnAfterEnter) << "the first Enter only closes the list";
    EXPECT_FALSE(goesOnAfterSecond) << "the second Enter is the chooser's OK";
    EXPECT_EQ(CellAt(0, 0), "I03-");

    bool pageShown = false;
    env.Respond().Expect(CBlockTableDlg::IDD, [&](DialogDriver& d) {
        pageShown = true;
        EXPECT_TRUE(d.HasFocus(CBlockPage::kNumberCombo));
        d.Press('3');
        EXPECT_STREQ(d.Text(CBlockPage::kNumberCombo), "03");
        d.Press(VK_RETURN);
    });
    platform::test::PressKey(VK_END);
    platform::test::PressKey('M');
    EXPECT_TRUE(pageShown);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    const char m03[4] = {7, 'M', '0', '3'};
    EXPECT_EQ(CellAt(6, 0), std::string(m03, 4));

    // The list opened with F4: Enter chooses and closes it; the dialog stays until the second Enter.
    bool stillShown = false;
    openAfterEnter = true;
    env.Respond().Expect(COperandChooserDlg::IDD, [&](DialogDriver& d) {
        d.Press(VK_F4);
        EXPECT_TRUE(::SendMessage(d.Control(COperandChooserDlg::kNumber), CB_GETDROPPEDSTATE, 0, 0));
        d.Press(VK_RETURN);
        openAfterEnter = ::SendMessage(d.Control(COperandChooserDlg::kNumber), CB_GETDROPPEDSTATE, 0, 0) != 0;
        stillShown = ::IsWindowVisible(d.Window()) != FALSE;
        d.Press(VK_RETURN);
    });
    platform::test::DoubleClick(view->GetSafeHwnd(), CellClient(0, 0)); // I03
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_FALSE(openAfterEnter);
    EXPECT_TRUE(stillShown);
}

// The I tab lists I01-I0C on every model: on the new project's model, which has six inputs, I on the first
// cell, 7 and Enter (which closes the list) and Enter place I07 (the program check, not the chooser, tells the
// model has no such input).
TEST_F(KeysOnViewTest, TheInputTabListsTwelveInputsOnASixInputModel) {
    ASSERT_FALSE(ModelHasInput(view->SimModelCode() & 0xFF, 6)) << "the model lacks I07";
    ASSERT_TRUE(ModelHasInput(view->SimModelCode() & 0xFF, 5));
    view->SetFocus();
    int count = 0;
    env.Respond().Expect(COperandChooserDlg::IDD, [&](DialogDriver& d) {
        count = (int)::SendMessage(d.Control(COperandChooserDlg::kNumber), CB_GETCOUNT, 0, 0);
        d.Press('7');
        EXPECT_STREQ(d.Text(COperandChooserDlg::kNumber), "07");
        d.Press(VK_RETURN);
        d.Press(VK_RETURN);
    });
    platform::test::PressKey('I');
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(count, 12);
    EXPECT_EQ(CellAt(0, 0), "I07-");
}

// A key taken with Shift held leaves the editor presetting the normally closed form after Shift is released:
// Shift+Right, then the I tool and a click on a cell open the chooser with 1005 checked, and OK writes i01. The
// flag stays until File New, after which the same steps open on the normally open form and write I01.
TEST_F(KeysOnViewTest, AKeyWithShiftPresetsTheNormallyClosedFormUntilFileNew) {
    for (const bool bAfterNew : {false, true}) {
        SCOPED_TRACE(bAfterNew ? "after File New" : "after Shift+Right");
        if (bAfterNew) {
            env.Respond().ExpectMessageBox("Do you want to save it?", IDNO); // the i01 placed
            ASSERT_NE(NewProject(0), nullptr);
            view = ActiveView();
            ASSERT_NE(view, nullptr);
        } else {
            view->SetFocus();
            platform::test::PressKey(VK_RIGHT, platform::test::kShift);
            ASSERT_EQ(::GetKeyState(VK_SHIFT) & 0x8000, 0) << "Shift is up again";
        }
        int open = -1, closed = -1;
        env.Respond().Expect(COperandChooserDlg::IDD, [&](DialogDriver& d) {
            open = d.Checked(COperandChooserDlg::kOpen);
            closed = d.Checked(COperandChooserDlg::kClosed);
            d.Ok();
        });
        Command(ID_TOOL_I);
        platform::test::Click(view->GetSafeHwnd(), CellClient(2, 1));
        platform::test::PressKey(VK_ESCAPE);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_EQ(open, bAfterNew ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(closed, bAfterNew ? BST_UNCHECKED : BST_CHECKED);
        EXPECT_EQ(CellAt(2, 1), bAfterNew ? "I01-" : "i01-");
    }
}

// The chooser's hint (1211) names the kind of the tab shown: this build's brand text is "DRAVIK", which is not
// the brand text "Dravik" under which the template's sentence stays. Opened by the I key on the first cell, the
// I tab shows string 61634; Right on the tab row to the T tab (the eighth on the full model) shows 61639.
TEST_F(KeysOnViewTest, TheHintNamesTheKindOfTheTabUnderThisBuildsBrand) {
    ASSERT_EQ(LadBrandText(), "DRAVIK");
    auto text = [](UINT id) {
        CString s;
        s.LoadString(id);
        return s;
    };
    ASSERT_FALSE(text(61634).IsEmpty());
    ASSERT_FALSE(text(61639).IsEmpty());
    view->SetFocus();
    CString onI, onT;
    CString tabT;
    env.Respond().Expect(COperandChooserDlg::IDD, [&](DialogDriver& d) {
        auto& dlg = *static_cast<COperandChooserDlg*>(d.Dialog());
        onI = d.Text(COperandChooserDlg::kHint);
        d.Focus(COperandChooserDlg::kTab);
        for (int i = 0; i < 7; ++i)
            d.Press(VK_RIGHT);
        tabT = dlg.Tabs()[(size_t)dlg.CurrentTab()].label;
        onT = d.Text(COperandChooserDlg::kHint);
        d.Cancel();
    });
    platform::test::PressKey('I');
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(onI, text(61634));
    EXPECT_EQ(tabT, "T");
    EXPECT_EQ(onT, text(61639));
}

} // namespace
} // namespace lad::test
