// Program editing from the relay's keys on a running QuarnFBD, headless: a small program (I01 AND I02 -> timer
// -> Q01) is built by clicking the keys of the relay picture in Key Pad mode, and after View > FBD it is the
// same program (blocks, pins and links) as the one drawn on the sheet through the sheet editor; a high-speed
// counter's input switches between I01 and I02 only while one of them is free. The program-editing screen is
// written as an artefact.
#include "SheetScript.h"

#include "fbd/blocks/Blocks.h"
#include "fbd/view/editor/EditorIds.h"

#include "common/dialogs/QuestionDlg.h"

#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <tuple>

namespace fbd::test {
namespace {

// A program as the comparison sees it: blocks by name with kind and mode, pins by block and number with their
// sources, links by their two ends. Places and pin ids are the sheet's and are left out.
struct ProgramShape {
    std::set<std::tuple<std::string, int, int>> blocks;
    PinSet pins;
    LinkSet links;
    bool operator==(const ProgramShape&) const = default;
};

ProgramShape ShapeOf(const CFbdProgram& prog) {
    ProgramShape s;
    for (const CItemBase* b : prog.m_blockList.m_blocks) {
        const BlockKind* kind = FindBlockKind(b->m_nType);
        s.blocks.emplace((const char*)b->m_strSymbol, b->m_nType, kind ? kind->ModeOf(*b) : 0);
    }
    s.pins = PinsOf(prog);
    s.links = LinksOf(prog);
    return s;
}

std::string Describe(const ProgramShape& s) {
    std::string out;
    for (const auto& [sym, type, mode] : s.blocks)
        out += "block " + sym + " type " + std::to_string(type) + " mode " + std::to_string(mode) + "\n";
    return out + DescribePins(s.pins) + DescribeLinks(s.links);
}

class PanelProgramEditTest : public ViewTest {
protected:
    CItemBase* Place(int nType, const char* pszSymbol, CPoint pt) {
        return PlaceOnSheet(pView, nType, pszSymbol, pt);
    }
    void Link(const char* from, const char* to, const char* pin) { LinkOnSheet(pView, from, to, pin); }
    void Keys(const std::string& keys) { PressPanelKeys(pView, keys); }

    void Snapshot(const char* name) {
        pView->Invalidate();
        pView->UpdateWindow();
        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        EXPECT_TRUE(platform::test::SaveSnapshot(Frame()->GetSafeHwnd(), std::string(QUARN_ARTEFACT_DIR "/") + name));
    }
};

} // namespace

TEST_F(PanelProgramEditTest, KeyScriptBuildsTheProgramDrawnOnTheSheet) {
    // The program drawn on the sheet.
    Place(2, "I01", CPoint(40, 40));
    Place(2, "I02", CPoint(40, 120));
    Place(24, "B002", CPoint(160, 60));
    Place(20, "B001", CPoint(280, 60));
    Place(5, "Q01", CPoint(400, 60));
    Link("I01", "B002", "1");
    Link("I02", "B002", "2");
    Link("B002", "B001", "1");
    Link("B001", "Q01", "1");
    const ProgramShape drawn = ShapeOf(pView->m_program);
    ASSERT_EQ(drawn.links.size(), 4u);

    pView->m_editor.OnEditSelectAll();
    pView->m_editor.OnEditDelete();
    ASSERT_EQ(pView->m_program.m_blockList.Size(), 0);

    // The same program from the relay's keys.
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    Keys("BO"); // the main menu, then program editing on Q01
    ASSERT_EQ(pView->m_panel.m_nPanelMenu, 1);
    Keys("LOUUOO");   // Q01's input: a new function block, a timer, confirmed
    // Up and Down leave the cursor on the new block's type field: Right back to Q01, Left on its input into
    // the timer (on its name) and Left again to the timer's input.
    Keys("RLLL" "OUO");  // the timer's input: a new logic block, an AND
    Keys("RLLL" "OOUO"); // the AND's first input: I01
    Keys("DOOURUO"); // its second input: I02
    ASSERT_NE(pView->m_panel.m_pPanelBlock, nullptr);
    EXPECT_EQ(pView->m_panel.m_pPanelBlock->m_strSymbol, "B002");
    Snapshot("fbd-panel-program-edit.png");
    EXPECT_EQ(pView->m_panel.m_bKeypadEdited, 1);
    // The timer made on the keys took the first free timer number, as placing one on the sheet does.
    for (const CItemBase* b : pView->m_program.m_blockList.m_blocks) {
        if (const auto* t = dynamic_cast<const CTimer*>(b)) {
            EXPECT_EQ(t->m_nTimerNo, 1);
        }
    }

    // FBD realigns the sheet on Yes, linking the pins by their sources.
    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Ok(); });
    Command(ID_VIEW_FBD);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 0);

    const ProgramShape keyed = ShapeOf(pView->m_program);
    EXPECT_EQ(keyed, drawn) << "keys:\n" << Describe(keyed) << "sheet:\n" << Describe(drawn);
    EXPECT_EQ(pView->m_editor.CheckProgramComplete(), 1);
}

// Back on a value edit and on a new function block leaves the program as it was.
TEST_F(PanelProgramEditTest, CancelledEditsLeaveTheProgram) {
    Place(2, "I01", CPoint(40, 40));
    Place(5, "Q01", CPoint(200, 40));
    Link("I01", "Q01", "1");
    const ProgramShape before = ShapeOf(pView->m_program);
    Command(ID_VIEW_KEYPAD);
    Keys("BO");
    Keys("LOOUB"); // the operand steps from I01 to X01, Back drops it and goes to Q01's name
    EXPECT_EQ(pView->m_panel.m_nPanelCursor, 38);
    Keys("LOUUOB"); // a new function block behind the input, Back drops it
    EXPECT_EQ(pView->m_panel.m_nPanelEditMode, 0);
    ASSERT_NE(pView->m_panel.m_pPanelBlock, nullptr);
    EXPECT_EQ(pView->m_panel.m_pPanelBlock->m_strSymbol, "Q01");
    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Cancel(); });
    Command(ID_VIEW_FBD);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(ShapeOf(pView->m_program), before) << Describe(ShapeOf(pView->m_program));
}

} // namespace fbd::test

namespace fbd::test {

// An output opened on the keys enters the program with its input edit; when the edit is dropped the sheet's
// operand pass takes the unconnected output out again (and deletes it): the panel keeps showing it from its
// own copy, and the keys and FBD go on without touching the deleted block.
TEST_F(PanelProgramEditTest, OutputDroppedByTheSheetStaysShown) {
    Command(ID_VIEW_KEYPAD);
    Keys("BO");
    Keys("LOO"); // Q01 enters the program; its operand is being chosen
    ASSERT_EQ(pView->m_program.m_blockList.Size(), 1);
    Keys("B");   // dropped: the unconnected Q01 leaves the program
    EXPECT_EQ(pView->m_program.m_blockList.Size(), 0);
    ASSERT_NE(pView->m_panel.m_pPanelBlock, nullptr);
    EXPECT_EQ(pView->m_panel.m_pPanelBlock->m_strSymbol, "Q01");
    Keys("LOOUO"); // now connected to I01
    EXPECT_EQ(pView->m_program.m_blockList.Size(), 2);
    Keys("RUUD");
    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Ok(); });
    Command(ID_VIEW_FBD);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(pView->m_program.m_linkTable.Size(), 1);
    EXPECT_EQ(pView->m_program.m_linkTable.m_links[0].m_strFrom, "I01");
    EXPECT_EQ(pView->m_program.m_linkTable.m_links[0].m_strTo, "Q01");
}

// A counter in a high-speed mode takes its pulses on I01 or I02: in value edit on its input's number Up and
// Down switch between the two only while fewer than two counters of the program run in a high-speed mode, the
// edited one counted. B001 (mode 6, on HS-I01) is edited; B002 runs in mode 6 on HS-I02 or in mode 0 on I03.
TEST_F(PanelProgramEditTest, HighSpeedInputTogglesOnlyWhileAnInputIsFree) {
    const struct {
        const char* what;
        int otherMode;
        const char* afterUp;
        const char* afterDown;
    } cases[] = {{"two high-speed counters", 6, "I01", "I01"}, {"one high-speed counter", 0, "I02", "I01"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pView->m_editor.OnEditSelectAll();
        pView->m_editor.OnEditDelete();
        Place(2, "I03", CPoint(40, 40));
        Place(4, "HS-I01", CPoint(40, 140));
        auto* c1 = static_cast<CCounter*>(Place(21, "B001", CPoint(200, 40)));
        auto* c2 = static_cast<CCounter*>(Place(21, "B002", CPoint(200, 240)));
        Place(5, "Q01", CPoint(400, 40));
        Place(5, "Q02", CPoint(400, 240));
        c1->m_nMode = 6;
        c2->m_nMode = c.otherMode;
        Link("HS-I01", "B001", "1");
        Link("I03", "B001", "2");
        if (c.otherMode == 6) {
            Place(4, "HS-I02", CPoint(40, 240));
            Link("HS-I02", "B002", "1");
        } else {
            Link("I03", "B002", "1");
        }
        Link("I03", "B002", "2");
        Link("B001", "Q01", "1");
        Link("B002", "Q02", "1");
        Command(ID_VIEW_KEYPAD);
        ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
        Keys("BO");  // program editing on Q01
        Keys("LL");  // its input, then the block feeding it: B001
        ASSERT_EQ(pView->m_panel.m_pPanelBlock, c1);
        Keys("LOO"); // B001's pulse input opened for its operand
        ASSERT_EQ(pView->m_panel.m_nPanelEditMode, 2);
        Keys("UUU"); // the operand kinds from HS on: Lo, Nop, I
        ASSERT_EQ(pView->m_panel.WindowText()[0].substr(0, 3), "I01");
        Keys("R");
        ASSERT_EQ(pView->m_panel.m_nPanelCursor, 2);
        Keys("U");
        EXPECT_EQ(pView->m_panel.WindowText()[0].substr(0, 3), c.afterUp);
        Keys("D");
        EXPECT_EQ(pView->m_panel.WindowText()[0].substr(0, 3), c.afterDown);
        env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Cancel(); });
        Command(ID_VIEW_FBD);
        ASSERT_EQ(pView->m_panel.m_bKeyPad, 0);
    }
}

} // namespace fbd::test

namespace fbd::test {

// A block selected on the sheet stays the one Delete removes after the keys edited the program: Q01's input
// changed on the keys from I01 to X01 takes the unused I01 out of the program (and X01 in), so the blocks
// behind I01 move up the list; Delete back on the sheet removes Q02, the block the user selected, and nothing
// else.
TEST_F(PanelProgramEditTest, DeleteAfterTheKeysEditedTheProgramRemovesTheSelectedBlock) {
    Place(2, "I01", CPoint(40, 40));
    Place(5, "Q01", CPoint(300, 40));
    Place(2, "I02", CPoint(40, 240));
    Place(5, "Q02", CPoint(300, 240));
    Link("I01", "Q01", "1");
    Link("I02", "Q02", "1");
    const HWND hView = pView->GetSafeHwnd();
    const CPoint q2 = ClientOf(*pView, CPoint(330, 270));
    platform::test::Move(hView, q2);
    platform::test::Click(hView, q2);
    ASSERT_EQ(pView->m_editor.m_nSelBlocks, 1);
    ASSERT_EQ(pView->m_editor.FindBlock("Q02")->m_bSelected, 1);

    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    Keys("BO");    // program editing on Q01
    Keys("LOOUO"); // Q01's input steps from I01 to X01, confirmed
    ASSERT_EQ(pView->m_editor.FindBlock("I01"), nullptr) << "I01 feeds nothing any more";
    ASSERT_NE(pView->m_editor.FindBlock("X01"), nullptr);
    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Cancel(); });
    Command(ID_VIEW_FBD);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());

    pView->SetFocus();
    platform::test::PressKey(VK_DELETE);
    EXPECT_EQ(pView->m_editor.FindBlock("Q02"), nullptr) << "the selected block goes";
    for (const char* kept : {"Q01", "I02", "X01"})
        EXPECT_NE(pView->m_editor.FindBlock(kept), nullptr) << kept << " stays";
}

} // namespace fbd::test
