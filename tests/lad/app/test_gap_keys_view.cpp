// The A key and End on QuarnLAD's real view, through its mouse and keys: the seven equal columns of a 4-cell
// line are three contact cells, three link places between them and the coil. A click on the second column
// marks the link place after the first contact, where A chooses no tool and draws nothing; on a contact cell
// A draws the horizontal line. End moves the cursor to the coil and a coil key places only the coil: the
// cells between stay empty until A fills them.
#include "LadShellSession.h"

#include "lad/dialogs/OperandChooserDlg.h"
#include "lad/dialogs/blocktable/BlockTableDlg.h"

#include "platform/testing/Input.h"

#include <gtest/gtest.h>

#include <string>

namespace lad::test {
namespace {

namespace input = platform::test;
using platform::test::DialogDriver;

class GapKeysViewTest : public ::testing::Test, public LadShellSession {
protected:
    // A new project of the first model on the real view.
    void SetUp() override {
        Begin();
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject(0), nullptr);
        pView = ActiveView();
        ASSERT_NE(pView, nullptr);
        hView = pView->GetSafeHwnd();
    }
    void TearDown() override { End(); }
    static std::string Cell(CZephLADDERView* pView, int line, int cell) {
        return std::string(pView->m_program.m_cells + pView->m_program.CellOffset(line, cell), 4);
    }
    CZephLADDERView* pView = nullptr;
    HWND hView = nullptr;
    const std::string empty{"   \0", 4};
};

TEST_F(GapKeysViewTest, AInALinkPlaceDrawsNothingEndAndACoilKeyPlaceOnlyTheCoil) {
    // I, 1, Enter (the list closes), Enter on line 0's first cell: I01; the cursor moves on to the second cell
    // (column 2).
    env.Respond().Expect(COperandChooserDlg::IDD, [](DialogDriver& d) {
        d.Press('1');
        d.Press(VK_RETURN);
        d.Press(VK_RETURN);
    });
    input::Click(hView, CellClient(pView, 0, 0));
    input::PressKey('I');
    ASSERT_EQ(Cell(pView, 0, 0), "I01-");
    const CLadProgram withContact = pView->m_program;

    // The second column is the link place after I01: A there changes nothing.
    input::Click(hView, CellClient(pView, 1, 0));
    input::PressKey('A');
    EXPECT_TRUE(pView->m_program == withContact) << "A in a link place chooses no tool";
    // On the second contact cell (column 2) A draws the line.
    input::Click(hView, CellClient(pView, 2, 0));
    input::PressKey('A');
    EXPECT_EQ(Cell(pView, 0, 1), "----");

    // End and Q: Q01 in the coil (OK on the preset); the third cell stays empty.
    env.Respond().Expect(CBlockTableDlg::IDD, [](DialogDriver& d) { d.Ok(); });
    input::PressKey(VK_END);
    input::PressKey('Q');
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    const char q01[4] = {7, 'Q', '0', '1'};
    EXPECT_EQ(Cell(pView, 0, 3), std::string(q01, 4));
    EXPECT_EQ(Cell(pView, 0, 2), empty);
    // A on the third cell joins the line to the coil.
    input::Click(hView, CellClient(pView, 4, 0));
    input::PressKey('A');
    EXPECT_EQ(Cell(pView, 0, 2), "----");
}

// Home, End and the paging keys with a tool armed from the Tools menu: like every key but Space and the arrows
// they apply the tool at the cell the cursor stood on before they moved it, and leave no tool armed (a click
// afterwards only selects).
TEST_F(GapKeysViewTest, HomeEndAndPagingApplyTheArmedToolWhereTheCursorWas) {
    const struct {
        UINT key;
        int line;   // the line drawn on
        int column; // the half-column clicked with the tool armed
        int cell;   // the cell the key draws in (the cursor moved there from the click)
    } cases[] = {
        {VK_END, 0, 0, 1},  // the click draws cell 0, the cursor moves on to cell 1; End draws cell 1
        {VK_HOME, 1, 2, 2}, // the click draws cell 1, the cursor moves on to cell 2; Home draws cell 2
        {VK_PRIOR, 3, 2, 2},
        {VK_NEXT, 2, 0, 1}, // last: the page scrolls the view
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Command(ID_TOOL_HLINE);
        input::Click(hView, CellClient(pView, c.column, c.line));
        ASSERT_EQ(Cell(pView, c.line, c.column / 2), "----");
        ASSERT_EQ(Cell(pView, c.line, c.cell), empty);
        input::PressKey(c.key);
        EXPECT_EQ(Cell(pView, c.line, c.cell), "----") << "the key applies the armed tool";
        // The tool is dropped: a click on an empty cell of another line only selects it.
        input::Click(hView, CellClient(pView, 2, 6));
        EXPECT_EQ(Cell(pView, 6, 1), empty) << "no tool stays armed after the key";
    }
}

// The same keys with the cursor on a comment row: the row has no cells, so a contact tool or the horizontal
// line armed from the Tools menu places nothing there, neither on the program line shown below it, and the
// project stays unmarked. (Taken by the cell arithmetic alone, the comment row's point names the cell of the
// next program line: Home with the X tool armed opened the Operand dialog on line 1's first cell and OK put X01
// there, a line the cursor was not on.)
TEST_F(GapKeysViewTest, KeysOnACommentRowApplyNoCellTool) {
    // W on display row 1: a comment row; program line 1 is shown on row 2.
    env.Respond().Expect(169, [](DialogDriver& d) {
        d.SetText(1042, "Pumps");
        d.Ok();
    });
    input::Click(hView, CellClient(pView, 0, 1));
    input::PressKey('W');
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(pView->m_program.m_lineFlags[1], 1);
    ActiveDoc()->SetModifiedFlag(FALSE);
    const CLadProgram before = pView->m_program;
    for (UINT tool : {(UINT)ID_TOOL_X, (UINT)ID_TOOL_HLINE}) {
        for (UINT key : {(UINT)VK_HOME, (UINT)VK_END}) {
            SCOPED_TRACE(testing::Message() << tool << " " << key);
            env.Time().Advance(1000); // a click of its own, no double click
            input::Click(hView, CellClient(pView, key == VK_HOME ? 0 : 2, 1)); // the cursor on the comment row
            Command(tool);
            input::PressKey(key);
            EXPECT_TRUE(env.Respond().VerifyAllAnswered()) << "no Operand dialog";
            EXPECT_TRUE(pView->m_program == before);
            EXPECT_EQ(Cell(pView, 1, 0), empty);
            EXPECT_FALSE(ActiveDoc()->IsModified());
        }
    }
}

} // namespace
} // namespace lad::test
