// The tool commands: the enabling rule of every row of the tool table, what the tool handlers change, Select
// All and Delete All Comments, and the clicks that switch elements while the diagram runs.
#include "EditorTestSupport.h"

#include <vector>

using namespace fbd;
using fbd::test::TestEditor;

TEST(Tools, EnablingRules) {
    int count = 0;
    const ToolRow* rows = ToolRows(&count);
    ASSERT_EQ(count, 46);
    // The 1 kHz input tool follows whether the model has such inputs at all, free or not.
    auto modelHas = [](const TestEditor& e, const ToolRow& r) {
        return r.rule == ToolRule::ModelHas && e.doc.m_pOperandPool->Count(r.kind) > 0;
    };
    {
        TestEditor e;
        for (int i = 0; i < count; ++i) {
            const ToolRow& r = rows[i];
            const bool want = r.rule == ToolRule::ModelHas ? modelHas(e, r) : r.rule != ToolRule::Cuter;
            EXPECT_EQ(e.IsToolEnabled(r.nCmd), want) << r.nCmd << " " << r.pszTip;
        }
    }
    {
        // The second capacity file: AT, AQ, DR, AS, MD, PID, MX, AR, MU and the truth table are off.
        TestEditor e;
        e.doc.m_bUseTyp2 = 1;
        for (int i = 0; i < count; ++i) {
            const ToolRow& r = rows[i];
            const bool second = r.nTool == 37 || r.nTool == 38 || r.nTool == 39 ||
                                (r.nTool >= 50 && r.nTool <= 54) || r.nTool == 57 || r.nTool == 58;
            const bool want = r.rule == ToolRule::ModelHas ? modelHas(e, r) : !second && r.rule != ToolRule::Cuter;
            EXPECT_EQ(e.IsToolEnabled(r.nCmd), want) << r.nCmd;
        }
    }
    {
        // No free operand of any kind and the block limit reached: only the rows without a capacity rule.
        TestEditor e;
        for (int k = 0; k < kOperandKinds; ++k)
            e.doc.m_pOperandPool->Group((OperandKind)k).m_nFree = 0;
        for (int i = 0; i < 260; ++i) {
            CString s;
            s.Format("B%.3d", i + 1);
            e.Add(16, s, 10, 10);
        }
        for (int i = 0; i < count; ++i) {
            const ToolRow& r = rows[i];
            const bool always = r.rule == ToolRule::Always || r.rule == ToolRule::SelectAlways ||
                                r.rule == ToolRule::NotMonitoring || modelHas(e, r);
            EXPECT_EQ(e.IsToolEnabled(r.nCmd), always) << r.nCmd << " " << r.pszTip;
        }
        for (int t : {14, 15, 18, 19}) {
            bool found = false;
            for (int i = 0; i < count; ++i)
                found = found || (rows[i].nTool == t && rows[i].rule == ToolRule::Always);
            EXPECT_TRUE(found) << t;
        }
    }
    {
        TestEditor e;
        e.Add(2, "I01", 0, 0);
        e.Add(5, "Q01", 200, 0);
        e.Link("I01", "0", "Q01", "1");
        EXPECT_TRUE(e.IsToolEnabled(ID_TOOL_CUTER));
        e.m_bSimulation = 1;
        EXPECT_FALSE(e.IsToolEnabled(ID_TOOL_CUTER));
        e.m_bSimulation = 0;
        e.m_bMonitoring = 1;
        EXPECT_FALSE(e.IsToolEnabled(ID_TOOL_CONNECT));
        EXPECT_FALSE(e.IsToolEnabled(ID_TOOL_COMMENTS));
    }
}

TEST(Tools, HandlersAndCheckMarks) {
    TestEditor e;
    e.m_bSimulation = 1;
    e.OnEditorCommand(ID_TOOL_AND);
    EXPECT_EQ(e.m_nCurTool, 24);
    EXPECT_EQ(e.m_bPlacing, 1);
    EXPECT_EQ(e.m_bSimulation, 1) << "a block tool leaves the simulation running";
    BOOL check = FALSE;
    e.IsToolEnabled(ID_TOOL_AND, &check);
    EXPECT_TRUE(check);
    e.OnEditorCommand(ID_TOOL_CONNECT);
    EXPECT_EQ(e.m_bSimulation, 0) << "Connect stops it";
    e.OnEditorCommand(ID_TOOL_CUTER);
    EXPECT_EQ(e.m_bPlacing, 0);
    EXPECT_EQ(e.m_nCurTool, kToolCuter);
    e.OnEditorCommand(ID_PALETTE_ALL);
    EXPECT_EQ(e.m_nCurTool, 2) << "the palette switch arms the Input tool";
    e.OnEditorCommand(ID_PALETTE_ALL);
    EXPECT_EQ(e.m_nCurTool, kToolSelect);
    EXPECT_EQ(e.m_nWireState[1], 1);
    EXPECT_EQ(e.m_nWireState[2], -1);
    e.StopPlacing();
    EXPECT_EQ(e.m_nCurTool, kToolNone);
}

// Every tool of the table carries the check mark while it is the current one, through the command table the
// menu and the toolbar read, Select too (its update rule checks it while the tool is 0): a new editor shows
// Select checked and nothing else, and each tool chosen after another is the one checked mark.
TEST(Tools, EveryToolIsCheckedWhileCurrent) {
    int count = 0;
    const ToolRow* rows = ToolRows(&count);
    auto checked = [&](const TestEditor& e) {
        std::vector<UINT> ids;
        for (int i = 0; i < count; ++i) {
            BOOL check = FALSE, handled = FALSE;
            e.IsEditorCommandEnabled(rows[i].nCmd, &check, &handled);
            EXPECT_TRUE(handled) << rows[i].nCmd;
            if (check)
                ids.push_back(rows[i].nCmd);
        }
        return ids;
    };
    {
        TestEditor e;
        ASSERT_EQ(e.m_nCurTool, kToolSelect);
        EXPECT_EQ(checked(e), std::vector<UINT>{ID_TOOL_SELECT}) << "a new editor";
    }
    for (int i = 0; i < count; ++i) {
        const ToolRow& r = rows[i];
        TestEditor e;
        e.OnEditorCommand(ID_TOOL_CONNECT); // another tool first
        e.OnEditorCommand(r.nCmd);
        ASSERT_EQ(e.m_nCurTool, r.nTool) << r.nCmd;
        EXPECT_EQ(checked(e), std::vector<UINT>{r.nCmd}) << r.nCmd << " " << r.pszTip;
        BOOL check = FALSE;
        EXPECT_TRUE(e.IsEditorCommandEnabled(ID_TOOL_SELECT, &check)) << "Select is always offered";
    }
}

TEST(Tools, SelectAllAndDeleteAllComments) {
    TestEditor e;
    e.OnEditSelectAll();
    EXPECT_EQ(e.m_bHasSelection, 0);
    e.Add(2, "I01", 0, 0);
    CommentRecord c;
    c.m_strText = "x";
    e.m_commentTable.Add(c);
    e.m_commentTable.Add(c);
    e.OnEditSelectAll();
    EXPECT_EQ(e.m_nSelBlocks, 1);
    EXPECT_EQ(e.m_nSelComments, 2);
    EXPECT_TRUE(e.IsEditorCommandEnabled(ID_EDIT_DELETE_ALL_COMMENTS));
    e.OnEditorCommand(ID_EDIT_DELETE_ALL_COMMENTS);
    EXPECT_EQ(e.m_commentTable.Size(), 0);
    EXPECT_EQ(e.m_nSelComments, 0);
    EXPECT_EQ(e.m_bHasSelection, 1) << "a block is still selected";
    EXPECT_FALSE(e.IsEditorCommandEnabled(ID_EDIT_DELETE_ALL_COMMENTS));
}

TEST(Tools, ClicksWhileRunning) {
    TestEditor e;
    e.Add(2, "I07", 100, 100);
    e.Add(2, "I0A", 100, 300);
    e.Add(32, "Z01", 300, 100);
    e.Add(38, "AQ01", 300, 300);
    e.m_bSimulation = 1;
    e.doc.m_nModelCode = 0;
    e.Click(130, 130);
    EXPECT_EQ(e.FindBlock("I07")->m_nValue, 0) << "inputs 7, 8, 11 and 12 need model bit 0x10";
    e.doc.m_nModelCode = 0x10;
    e.Click(130, 130);
    EXPECT_EQ(e.FindBlock("I07")->m_nValue, 1);
    EXPECT_EQ(e.lastState.type, 2);
    EXPECT_EQ(e.lastState.n, 7);
    e.Click(330, 330);
    EXPECT_EQ(e.FindBlock("AQ01")->m_nValue, 1);
    EXPECT_EQ(e.lastState.type, 2) << "an analog output changes only its own state";
    e.m_bSimulation = 0;
    e.m_bMonitoring = 1;
    e.Click(330, 130);
    ASSERT_EQ(e.forced.size(), 1u);
    EXPECT_STREQ(e.forced[0].first, "Z01");
    EXPECT_EQ(e.forced[0].second, 1);
    e.Click(330, 330);
    EXPECT_EQ(e.FindBlock("AQ01")->m_nValue, 1) << "monitoring does not toggle an analog output";
    EXPECT_EQ(e.forced.size(), 1u);
}
