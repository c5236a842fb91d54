// Undo and redo after each kind of edit: the tables, the comments, the sheet size and the operand pool come
// back exactly, an entry can be restored any number of times, a new edit drops the redo part, and the running
// modes disable both commands.
#include "EditorTestSupport.h"

using namespace fbd;
using fbd::test::DumpDiagram;
using fbd::test::DumpPool;
using fbd::test::TestEditor;

namespace {

struct Edit {
    const char* name;
    std::function<void(TestEditor&)> run;
    std::function<void(TestEditor&)> setup = nullptr;
};

void Prepare(TestEditor& e) {
    fbd::test::DrawSmallProgram(e);
    e.commentText = "Start";
    e.OnEditorCommand(ID_TOOL_COMMENTS);
    e.Move(200, 500);
    e.Click(200, 500);
    e.OnEditorCommand(ID_TOOL_SELECT);
}

} // namespace

TEST(Undo, EveryKindOfEditComesBack) {
    const Edit edits[] = {
        {"place a block", [](TestEditor& e) { e.PlaceWithMouse(ID_TOOL_COUNTER, 500, 400); }},
        {"place a comment",
         [](TestEditor& e) {
             e.commentText = "More";
             e.OnEditorCommand(ID_TOOL_COMMENTS);
             e.Move(600, 500);
             e.Click(600, 500);
         }},
        {"connect",
         [](TestEditor& e) {
             e.ConnectWithMouse({160, 130}, {300, 145});
         }},
        {"cut a link",
         [](TestEditor& e) {
             e.OnEditorCommand(ID_TOOL_CUTER);
             e.Click(630, 125);
         }},
        {"join a cut link",
         [](TestEditor& e) {
             e.OnEditorCommand(ID_TOOL_CUTER);
             const CPoint p = e.FindBlock("1001")->m_ptPos;
             e.Click(p.x + 20, p.y + 10);
         },
         [](TestEditor& e) {
             e.CutLink(3, 0, 0);
             e.PushUndoSnapshot();
         }},
        {"delete a block",
         [](TestEditor& e) {
             e.Click(330, 110);
             e.OnEditorCommand(ID_EDIT_DELETE_KEY);
         }},
        {"cut",
         [](TestEditor& e) {
             e.Click(530, 110);
             e.OnEditorCommand(ID_EDIT_CUT);
         }},
        {"paste",
         [](TestEditor& e) {
             e.Click(130, 110);
             e.OnEditorCommand(ID_EDIT_COPY);
             e.OnEditorCommand(ID_EDIT_PASTE);
         }},
        {"move",
         [](TestEditor& e) {
             e.DragTo({330, 110}, {330, 410});
         }},
        {"drag a segment",
         [](TestEditor& e) {
             e.Click(630, 125);
             e.DragTo({630, 125}, {650, 125});
         }},
        {"move a link end",
         [](TestEditor& e) {
             e.Click(630, 125);
             e.Move(560, 120);
             e.DragTo({560, 120}, {560, 140});
             e.Move(0, 0);
         }},
        {"align",
         [](TestEditor& e) {
             e.DragTo({80, 80}, {380, 320});
             e.OnEditorCommand(ID_ALIGN_UP);
         }},
        {"automatic alignment", [](TestEditor& e) { e.OnEditorCommand(ID_ALIGN_AUTO); }},
        {"delete all comments", [](TestEditor& e) { e.OnEditorCommand(ID_EDIT_DELETE_ALL_COMMENTS); }},
        {"edit a comment's text",
         [](TestEditor& e) {
             e.ClearEditMarks();
             e.SelectComment(0);
             e.commentText = "Changed";
             e.EditCommentText();
         }},
    };
    for (const Edit& edit : edits) {
        TestEditor e;
        Prepare(e);
        if (edit.setup)
            edit.setup(e);
        const std::string before = DumpDiagram(e), poolBefore = DumpPool(e);
        const int entries = e.m_undo.n;
        edit.run(e);
        const std::string after = DumpDiagram(e), poolAfter = DumpPool(e);
        EXPECT_NE(before, after) << edit.name << ": the edit changed nothing";
        EXPECT_GT(e.m_undo.n, entries) << edit.name;
        EXPECT_TRUE(e.Consistent()) << edit.name;
        while (e.m_undo.i > entries)
            e.OnEditorCommand(ID_EDIT_UNDO);
        EXPECT_EQ(DumpDiagram(e), before) << edit.name;
        EXPECT_EQ(DumpPool(e), poolBefore) << edit.name;
        while (e.CanRedo())
            e.OnEditorCommand(ID_EDIT_REDO);
        EXPECT_EQ(DumpDiagram(e), after) << edit.name;
        EXPECT_EQ(DumpPool(e), poolAfter) << edit.name;
        EXPECT_TRUE(e.Consistent()) << edit.name;
    }
}

TEST(Undo, HistoryRules) {
    TestEditor e;
    EXPECT_FALSE(e.CanUndo());
    EXPECT_FALSE(e.CanRedo());
    e.PlaceWithMouse(ID_TOOL_INPUT, 100, 100);
    e.PlaceWithMouse(ID_TOOL_INPUT, 100, 200);
    e.PlaceWithMouse(ID_TOOL_INPUT, 100, 300);
    EXPECT_EQ(e.m_undo.n, 3);
    EXPECT_EQ(e.m_undo.i, 3);
    EXPECT_TRUE(e.CanUndo());
    EXPECT_FALSE(e.CanRedo());
    e.OnEditUndo();
    EXPECT_TRUE(e.CanUndo());
    EXPECT_TRUE(e.CanRedo());
    EXPECT_EQ(e.m_blockList.Size(), 2);
    // The same entry restored twice gives the same diagram: the view always gets fresh copies.
    e.OnEditRedo();
    const std::string three = DumpDiagram(e);
    e.OnEditUndo();
    e.OnEditRedo();
    EXPECT_EQ(DumpDiagram(e), three);
    // Two undos and a new edit: the undone states are gone.
    e.OnEditUndo();
    e.OnEditUndo();
    e.PlaceWithMouse(ID_TOOL_OUTPUT, 300, 300);
    EXPECT_FALSE(e.CanRedo());
    EXPECT_EQ(e.m_undo.n, 2);
    EXPECT_STREQ(e.BlockAt(1)->m_strSymbol, "Q01");
    // Undo brings a deleted input back with its address used again.
    e.ClearEditMarks();
    e.SelectBlock(0);
    e.OnEditDelete();
    EXPECT_FALSE(e.doc.m_pOperandPool->IsUsed(OperandKind::Input, 0));
    e.OnEditUndo();
    EXPECT_TRUE(e.doc.m_pOperandPool->IsUsed(OperandKind::Input, 0));
    EXPECT_STREQ(e.PlaceWithMouse(ID_TOOL_INPUT, 500, 500)->m_strSymbol, "I02");
    // The running modes disable both commands.
    for (int* mode : {&e.m_bSimulation, &e.m_bMonitoring, &e.m_bKeyPad}) {
        *mode = 1;
        EXPECT_FALSE(e.CanUndo());
        *mode = 0;
    }
    // The sheet size comes back.
    e.m_nPagesAcross = 3;
    e.PushUndoSnapshot();
    e.m_nPagesAcross = 1;
    e.PushUndoSnapshot();
    e.OnEditUndo();
    EXPECT_EQ(e.m_nPagesAcross, 3);
}

// Undo drops the block under the mouse; Redo keeps it, so the hover label of the block the mouse rests on
// stays on the sheet.
TEST(Undo, RedoKeepsTheBlockUnderTheMouse) {
    TestEditor e;
    e.PlaceWithMouse(ID_TOOL_INPUT, 100, 100);
    e.PlaceWithMouse(ID_TOOL_INPUT, 100, 300);
    e.OnEditorCommand(ID_TOOL_SELECT);
    e.Move(110, 310);
    ASSERT_EQ(e.m_nHoverItem, 1);
    e.OnEditorCommand(ID_EDIT_UNDO);
    EXPECT_EQ(e.m_nHoverItem, -1);
    EXPECT_EQ(e.m_blockList.Size(), 1);
    e.Move(110, 110);
    ASSERT_EQ(e.m_nHoverItem, 0);
    e.OnEditorCommand(ID_EDIT_REDO);
    EXPECT_EQ(e.m_blockList.Size(), 2);
    EXPECT_EQ(e.m_nHoverItem, 0);
    // The hovered block is I01, the one the mouse rests on.
    EXPECT_STREQ(e.BlockAt(e.m_nHoverItem)->m_strSymbol, "I01");
}

TEST(Undo, ResetAfterSelectModel) {
    TestEditor e;
    CModelTypeRec small = fbd::test::TestModel();
    small.m_strName = "SMALL";
    small.m_nInput = 6;
    e.doc.m_pModels.push_back(small);
    e.PlaceWithMouse(ID_TOOL_INPUT, 100, 100);
    EXPECT_TRUE(e.ApplySelectedModel(1, 0, e.doc.m_pModels));
    EXPECT_FALSE(e.CanUndo());
    EXPECT_FALSE(e.CanRedo());
    EXPECT_STREQ(e.m_statusPanes[4], "SMALL");
    EXPECT_EQ(e.doc.m_pOperandPool->Count(OperandKind::Input), 6);
    EXPECT_TRUE(e.doc.m_pOperandPool->IsUsed(OperandKind::Input, 0));
    const std::string afterSelect = DumpDiagram(e);
    e.PlaceWithMouse(ID_TOOL_INPUT, 100, 200);
    e.OnEditUndo();
    EXPECT_EQ(DumpDiagram(e), afterSelect);
    // OK on the current model and file changes nothing.
    const int marks = e.m_nModifiedMarks;
    EXPECT_FALSE(e.ApplySelectedModel(1, 0, e.doc.m_pModels));
    EXPECT_EQ(e.m_nModifiedMarks, marks);
}
