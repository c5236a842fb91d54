// The program as a value and the editor without a window: a copy clones the blocks, two programs compare by
// what they hold (blocks by the fields of their kind), and an editor given a program and a host that does
// nothing places, links, deletes, undoes and redoes with one whole program kept per undo step.
#include "EditorTestSupport.h"

#include "fbd/blocks/Blocks.h"

#include "platform/gdi/Gdi.h"

using namespace fbd;
using fbd::test::TestClipboard;
using fbd::test::TestEditor;

namespace {

// A program of two inputs, an AND, a timer and an output, linked, with a comment.
CFbdProgram SmallProgram() {
    TestEditor e;
    fbd::test::DrawSmallProgram(e);
    e.ClearEditMarks();
    CommentRecord c;
    c.m_ptPos = CPoint(200, 500);
    c.m_strText = "Start";
    e.m_commentTable.Add(c);
    return e.program;
}

// The window of an editor that has none: every host entry keeps its do-nothing body but the client area,
// which is one page (sheet units and client pixels coincide at zoom 1).
class NoWindow : public ISheetHost {
public:
    SheetViewport GetViewport() const override {
        SheetViewport vp;
        vp.client = CSize(kDefaultPageWidth, kDefaultPageHeight);
        return vp;
    }
};

// A document with the tests' relay model.
struct TestDocument {
    CFbdDocData doc;
    TestDocument() {
        doc.m_pModels.push_back(fbd::test::TestModel());
        doc.m_nModelCount = 1;
        doc.SetModel(0, 1);
    }
};

void Click(CSheetEditor& e, int x, int y) {
    e.OnSheetMouseMove(0, CPoint(x, y));
    e.OnSheetLButtonDown(MK_LBUTTON, CPoint(x, y));
    e.OnSheetLButtonUp(0, CPoint(x, y));
}

// The program as an undo step keeps it: no item selected.
CFbdProgram Unmarked(CSheetEditor& e) {
    e.ClearEditMarks();
    return e.m_prog;
}

} // namespace

TEST(ProgramValue, CopyIsDeepAndEqual) {
    const CFbdProgram original = SmallProgram();
    ASSERT_EQ(original.m_blockList.Size(), 5);
    CFbdProgram copy = original;
    EXPECT_TRUE(copy == original);
    for (int i = 0; i < original.m_blockList.Size(); ++i)
        EXPECT_NE(copy.m_blockList.m_blocks[(size_t)i], original.m_blockList.m_blocks[(size_t)i])
            << "block " << i << " is shared";

    // Editing the copy's blocks leaves the original's as they were.
    CItemBase* pTimer = copy.m_blockList.m_blocks[3];
    ASSERT_NE(dynamic_cast<CTimer*>(pTimer), nullptr);
    const CPoint pos = original.m_blockList.m_blocks[3]->m_ptPos;
    pTimer->m_ptPos.Offset(40, 0);
    dynamic_cast<CTimer*>(pTimer)->m_nMode = 3;
    EXPECT_EQ(original.m_blockList.m_blocks[3]->m_ptPos, pos);
    EXPECT_EQ(dynamic_cast<const CTimer*>(original.m_blockList.m_blocks[3])->m_nMode, 0);
    EXPECT_FALSE(copy == original);

    // Assignment clones too, and a moved-from program is empty.
    CFbdProgram assigned;
    assigned = original;
    EXPECT_TRUE(assigned == original);
    CFbdProgram moved = std::move(assigned);
    EXPECT_TRUE(moved == original);
}

// Each difference a program can hold makes two programs unequal, the field of a block's kind included.
TEST(ProgramValue, EveryPartCounts) {
    const CFbdProgram base = SmallProgram();
    struct Case {
        const char* name;
        std::function<void(CFbdProgram&)> change;
    };
    const Case cases[] = {
        {"a kind's own field (timer number)",
         [](CFbdProgram& p) { dynamic_cast<CTimer*>(p.m_blockList.m_blocks[3])->m_nTimerNo += 1; }},
        {"a block's position", [](CFbdProgram& p) { p.m_blockList.m_blocks[0]->m_ptPos.y += 1; }},
        {"a block's label", [](CFbdProgram& p) { p.m_blockList.m_blocks[1]->m_strLabel = "Pump"; }},
        {"one block less",
         [](CFbdProgram& p) {
             delete p.m_blockList.m_blocks.back();
             p.m_blockList.m_blocks.pop_back();
             --p.m_blockList.m_nCount;
         }},
        {"a pin", [](CFbdProgram& p) { p.m_pinTable.m_pins[0].m_ptPin.x += 1; }},
        {"a link's bend point", [](CFbdProgram& p) { p.m_linkTable.m_links[0].m_points[1].y += 1; }},
        {"a comment", [](CFbdProgram& p) { p.m_commentTable.m_comments[0].m_strText = "Stop"; }},
        {"a user glyph", [](CFbdProgram& p) { p.m_userGlyphs[70] = 0x18; }},
        {"the sheet size", [](CFbdProgram& p) { p.m_nPagesAcross = 2; }},
        {"a relay setting", [](CFbdProgram& p) { p.m_sysSettings[6] = 1; }},
        {"a title text", [](CFbdProgram& p) { p.m_strTitleBlock[2] = "Line 2"; }},
        {"a stimulus", [](CFbdProgram& p) { p.m_stimuli.emplace_back(); }},
    };
    for (const Case& c : cases) {
        CFbdProgram changed = base;
        ASSERT_TRUE(changed == base) << c.name;
        c.change(changed);
        EXPECT_FALSE(changed == base) << c.name;
    }
}

TEST(ProgramValue, EditorWithoutAWindow) {
    TestDocument d;
    CFbdProgram program;
    NoWindow host;
    CSheetClipboard clip;
    CSheetEditor e(program, host, clip);
    e.m_pDoc = &d.doc;
    e.m_fZoom = 1.0f;
    e.ResetUndoHistory();
    const CFbdProgram empty = Unmarked(e);

    // Place an input and an output with their tools.
    e.OnEditorCommand(ID_TOOL_INPUT);
    Click(e, 100, 100);
    e.OnEditorCommand(ID_TOOL_OUTPUT);
    Click(e, 400, 100);
    ASSERT_EQ(program.m_blockList.Size(), 2);
    const CFbdProgram placed = Unmarked(e);
    EXPECT_FALSE(placed == empty);

    // Link the input's output to the output's input.
    e.OnEditorCommand(ID_TOOL_CONNECT);
    e.OnSheetMouseMove(0, CPoint(160, 130));
    Click(e, 160, 130);
    e.OnSheetMouseMove(0, CPoint(400, 130));
    Click(e, 400, 130);
    ASSERT_EQ(program.m_linkTable.Size(), 1);
    const CFbdProgram linked = Unmarked(e);
    EXPECT_FALSE(linked == placed);

    // Delete the output (its link goes with it).
    e.OnEditorCommand(ID_TOOL_SELECT);
    Click(e, 430, 110);
    ASSERT_EQ(e.m_nSelBlocks, 1);
    e.OnEditorCommand(ID_EDIT_DELETE_KEY);
    EXPECT_EQ(program.m_blockList.Size(), 1);
    EXPECT_EQ(program.m_linkTable.Size(), 0);
    const CFbdProgram deleted = Unmarked(e);
    EXPECT_FALSE(deleted == linked);

    // Undo walks back through every step exactly, redo forward again.
    const CFbdProgram* steps[] = {&empty, &placed, &linked, &deleted};
    const int last = e.m_undo.i;
    ASSERT_EQ(e.m_undo.n, last);
    EXPECT_TRUE(e.m_prog == deleted);
    std::vector<const CFbdProgram*> seen;
    while (e.CanUndo()) {
        e.OnEditorCommand(ID_EDIT_UNDO);
        seen.push_back(nullptr);
        for (const CFbdProgram* s : steps)
            if (program == *s)
                seen.back() = s;
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(program == empty) << "all the way back";
    EXPECT_TRUE(std::find(seen.begin(), seen.end(), &linked) != seen.end());
    EXPECT_TRUE(std::find(seen.begin(), seen.end(), &placed) != seen.end());
    while (e.CanRedo())
        e.OnEditorCommand(ID_EDIT_REDO);
    EXPECT_TRUE(program == deleted) << "all the way forward";
    EXPECT_EQ(e.m_undo.i, last);
}

// Each undo entry is a whole program, taken at the push, and comes back the same however often it is
// restored.
TEST(ProgramValue, OneSnapshotPerStep) {
    TestEditor e;
    fbd::test::DrawSmallProgram(e);
    e.ClearEditMarks();
    const int entries = e.m_undo.n;
    EXPECT_EQ((int)e.m_undo.entries.size(), entries + 1);
    EXPECT_TRUE(e.m_undo.entries.back() == e.program);
    const CFbdProgram before = Unmarked(e);

    e.Click(330, 110);
    e.OnEditorCommand(ID_EDIT_DELETE_KEY);
    EXPECT_EQ((int)e.m_undo.entries.size(), entries + 2);
    const CFbdProgram after = Unmarked(e);
    ASSERT_FALSE(after == before);

    for (int round = 0; round < 3; ++round) {
        e.OnEditUndo();
        EXPECT_TRUE(e.program == before) << "round " << round;
        e.OnEditRedo();
        EXPECT_TRUE(e.program == after) << "round " << round;
    }
    // The entries are the program's own copies: restoring does not hand out the entry's blocks.
    for (const CItemBase* p : e.program.m_blockList.m_blocks)
        for (const CItemBase* q : e.m_undo.entries.back().m_blockList.m_blocks)
            EXPECT_NE(p, q);
}

// The paint names the program it draws: a block's page numbers follow its own program's pages down, whatever
// other editor was made last, and no program stays named once the paint is over.
TEST(ProgramValue, PaintReadsTheProgramItDraws) {
    TestDocument d;
    NoWindow host;
    CSheetClipboard clip;
    CFbdProgram tall;
    tall.m_nPagesDown = 3;
    tall.m_nPagesAcross = 2;
    CSheetEditor drawn(tall, host, clip);
    drawn.m_pDoc = &d.doc;
    drawn.m_fZoom = 1.0f;
    CItemBase* pBlock = CreateBlock(24);
    pBlock->m_strSymbol = "B001";
    pBlock->m_ptPos = CPoint(kDefaultPageWidth + 100, kDefaultPageHeight + 20); // second column, second row
    drawn.AppendBlock(pBlock);
    CFbdProgram other; // one page down
    CSheetEditor later(other, host, clip);

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, kDefaultPageWidth, kDefaultPageHeight);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    ASSERT_EQ(GetActiveBlockView(), nullptr);
    drawn.PaintSheet(&dc, true);
    dc.SelectObject(pOld);
    EXPECT_EQ(pBlock->m_nPage, 1 + 1 * 3 + 1) << "row 1 of column 1 with three pages down";
    EXPECT_EQ(GetActiveBlockView(), nullptr);
}
