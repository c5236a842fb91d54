// Cutting links into split points and joining them back, with the Cuter and by code.
#include "EditorTestSupport.h"

using namespace fbd;
using fbd::test::TestEditor;

TEST(SplitPoints, PlacesLabelsAndPins) {
    TestEditor e;
    e.Add(2, "I01", 100, 100); // output at (160, 130)
    e.Add(5, "Q01", 500, 100);
    e.Add(5, "Q02", 500, 300);
    e.Add(5, "Q03", 500, 500);
    e.Link("I01", "0", "Q01", "1");
    e.Link("I01", "0", "Q02", "1");
    e.Link("I01", "0", "Q03", "1");
    e.CutLink(e.LinkIndex("I01", "Q01"), 0, 0);
    e.CutLink(e.LinkIndex("I01", "Q02"), 0, 0);
    e.CutLink(e.LinkIndex("I01", "Q03"), 0, 0);
    struct Row {
        const char *first, *second;
        int y;
        const char *firstLabel, *q;
    } rows[] = {{"1001", "1002", 82, "Q01/1", "Q01"},
                {"1003", "1004", 130, "Q02/1", "Q02"},
                {"1005", "1006", 178, "Q03/1", "Q03"}};
    for (const Row& r : rows) {
        CItemBase* a = e.FindBlock(r.first);
        auto* b = dynamic_cast<CSplitBlock*>(e.FindBlock(r.second));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->m_ptPos, CPoint(172, r.y));
        EXPECT_EQ(e.PinOf(r.first, "1", 0).m_ptPin, CPoint(172, r.y + 12));
        EXPECT_STREQ(a->m_strLabel, r.firstLabel);
        EXPECT_STREQ(b->m_strLabel, "I01");
        EXPECT_EQ(b->m_nMode, 1);
        const PinRecord& q = e.PinOf(r.q, "1", 0);
        EXPECT_EQ(e.PinOf(r.second, "", 1).m_ptPin, q.m_ptPin);
        EXPECT_STREQ(q.m_strConnection, r.second);
        EXPECT_GE(e.LinkIndex("I01", r.first), 0);
        EXPECT_GE(e.LinkIndex(r.second, r.q), 0);
    }
    EXPECT_EQ(e.PinOf("I01", "0", 1).m_nLinkCount, 3);
    EXPECT_TRUE(e.Consistent());
}

TEST(SplitPoints, SourceLabels) {
    struct Case {
        int type, mode;
        const char *symbol, *pin, *label;
    } cases[] = {{20, 6, "B003", "2", "B003/3"}, {20, 6, "B003", "1", "B003"}, {2, 0, "I01", "0", "I01"}};
    for (const Case& c : cases) {
        TestEditor e;
        e.Add(c.type, c.symbol, 100, 100, c.mode);
        e.Add(5, "Q01", 500, 100);
        e.Link(c.symbol, c.pin, "Q01", "1");
        e.CutLink(0, 0, 0);
        EXPECT_STREQ(e.FindBlock("1001")->m_strLabel, "Q01/1");
        EXPECT_STREQ(e.FindBlock("1002")->m_strLabel, c.label) << c.symbol << "/" << c.pin;
    }
}

TEST(SplitPoints, CuterCutsAndJoins) {
    TestEditor e;
    fbd::test::DrawSmallProgram(e);
    const std::string before = fbd::test::DumpDiagram(e);
    e.OnEditorCommand(ID_TOOL_CUTER);
    e.Move(630, 125);
    EXPECT_EQ(e.m_nCursor, kCursorCuter);
    e.Click(630, 125); // the vertical run of B002 -> Q01
    ASSERT_NE(e.FindBlock("1001"), nullptr);
    EXPECT_EQ(e.m_linkTable.Size(), 5);
    EXPECT_TRUE(e.Consistent());
    // Pressing the downstream half joins the pair back with a fresh route.
    const LinkRecord& half = e.LinkAt(e.LinkIndex("1002", "Q01"));
    const CPoint mid((half.m_points[1].x + half.m_points[2].x) / 2,
                     (half.m_points[1].y + half.m_points[2].y) / 2);
    e.Click(mid.x, mid.y);
    EXPECT_EQ(fbd::test::DumpDiagram(e), before);
    // Pressing a split point joins too.
    e.Click(630, 125);
    const CPoint p = e.FindBlock("1001")->m_ptPos;
    e.Click(p.x + 20, p.y + 10);
    EXPECT_EQ(fbd::test::DumpDiagram(e), before);
    // Pressing an ordinary block only clears the selection.
    e.SelectBlock(0);
    e.Click(330, 110);
    EXPECT_EQ(e.m_bHasSelection, 0);
    EXPECT_EQ(fbd::test::DumpDiagram(e), before);
    EXPECT_TRUE(e.m_messages.empty());
}

TEST(SplitPoints, CuterReportsABrokenPair) {
    TestEditor e;
    e.Add(36, "1001", 100, 100, 0);
    e.OnEditorCommand(ID_TOOL_CUTER);
    e.Click(120, 110);
    ASSERT_EQ(e.m_messages.size(), 1u);
    EXPECT_STREQ(e.m_messages[0], "error in onlbuttondown split!");
    EXPECT_EQ(e.m_blockList.Size(), 1);
}

TEST(SplitPoints, NoLinkEndAtASplitPointCanBeGrabbed) {
    // Split points numbered from 201 begin with "2": their link ends are as fixed as those of 1001. The press
    // lies within the end's reach of 201's pin but off the link's line, so only an end grab could take it.
    TestEditor e;
    e.Add(2, "I01", 100, 100);
    e.Add(24, "B001", 100, 400);
    e.Add(5, "Q01", 500, 300);
    e.Link("I01", "0", "Q01", "1");
    e.CutLink(0, 0, 0);
    e.FindBlock("1001")->m_strSymbol = "201";
    e.FindBlock("1002")->m_strSymbol = "202";
    e.RenameConnection("1001", "201");
    e.RenameConnection("1002", "202");
    const int l = e.LinkIndex("I01", "201");
    ASSERT_GE(l, 0);
    e.ClearEditMarks();
    e.SelectLink(l);
    const CPoint splitEnd = e.PinOf("201", "1", 0).m_ptPin;
    const CPoint gateIn = e.PinOf("B001", "1", 0).m_ptPin;
    e.Press(splitEnd.x - 3, splitEnd.y - 2);
    EXPECT_EQ(e.m_bDragLinkEnd, 0);
    e.Move(gateIn.x, gateIn.y, MK_LBUTTON);
    e.Release(gateIn.x, gateIn.y);
    e.Move(0, 0);
    // The cut wire stays whole: I01 still enters 201, B001 gets no link, and the Cuter joins the pair back.
    EXPECT_GE(e.LinkIndex("I01", "201"), 0);
    EXPECT_EQ(e.LinkIndex("I01", "B001"), -1);
    EXPECT_TRUE(e.PinOf("B001", "1", 0).m_strConnection.IsEmpty());
    e.OnEditorCommand(ID_TOOL_CUTER);
    const CItemBase* leaving = e.FindBlock("202");
    ASSERT_NE(leaving, nullptr);
    e.Click(leaving->m_ptPos.x + 5, leaving->m_ptPos.y + 5);
    EXPECT_TRUE(e.m_messages.empty());
    EXPECT_GE(e.LinkIndex("I01", "Q01"), 0);
}


TEST(SplitPoints, ACutBesideSplitPointsFrom201StandsBelowThem) {
    // I01 feeds three outputs; its first cut wire is the pair 201/202. The next cut from I01 counts 201 among
    // the split points I01 already feeds, so its first point stands 48 units lower, not on top of 201.
    TestEditor e;
    e.Add(2, "I01", 100, 100); // output at (160, 130)
    e.Add(5, "Q01", 500, 100);
    e.Add(5, "Q02", 500, 300);
    e.Link("I01", "0", "Q01", "1");
    e.Link("I01", "0", "Q02", "1");
    e.CutLink(e.LinkIndex("I01", "Q01"), 0, 0);
    e.FindBlock("1001")->m_strSymbol = "201";
    e.FindBlock("1002")->m_strSymbol = "202";
    e.RenameConnection("1001", "201");
    e.RenameConnection("1002", "202");
    ASSERT_EQ(e.FindBlock("201")->m_ptPos, CPoint(172, 82));
    e.CutLink(e.LinkIndex("I01", "Q02"), 0, 0);
    const CItemBase* next = e.FindBlock("1001");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->m_ptPos, CPoint(172, 130));
}
