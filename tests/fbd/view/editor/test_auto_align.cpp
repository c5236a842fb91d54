// Automatic alignment: the grid layout from right to left, bands of rows, the cut that finds a start point in
// a diagram without sinks (every cut link comes back), the page fit, the give-up with its message, and its
// end on adversarial diagrams; and the four alignment commands.
#include "EditorTestSupport.h"

using namespace fbd;
using fbd::test::TestEditor;

namespace {

// The cell of row r and column c on the default page (1090 by 680): five rows to a page, 124 units apart,
// each page's first row 40 units below its top.
CPoint Cell(int r, int c) {
    return CPoint(65 + c * 128, 40 + (r / 5) * 680 + (r % 5) * 124);
}

CString Sym(const char* prefix, int n) {
    CString s;
    s.Format("%s%.3d", prefix, n);
    return s;
}

} // namespace

TEST(AutoAlign, InputAndOutput) {
    TestEditor e;
    e.Add(2, "I01", 400, 400);
    e.Add(5, "Q01", 50, 50);
    e.Link("I01", "0", "Q01", "1");
    e.m_nPagesAcross = 2;
    e.m_nPagesDown = 2;
    e.OnEditorCommand(ID_ALIGN_AUTO);
    EXPECT_EQ(e.FindBlock("Q01")->m_ptPos, Cell(0, 7));
    EXPECT_EQ(e.FindBlock("I01")->m_ptPos, Cell(0, 6));
    EXPECT_EQ(e.PinOf("Q01", "1", 0).m_ptPin, CPoint(961, 70));
    ASSERT_EQ(e.m_linkTable.Size(), 1);
    EXPECT_EQ(e.LinkAt(0).m_points.size(), 4u);
    EXPECT_EQ(e.m_nPagesAcross, 1);
    EXPECT_EQ(e.m_nPagesDown, 1);
    EXPECT_TRUE(e.Consistent());
}

TEST(AutoAlign, TwoSinksAndTheirFeeders) {
    TestEditor e;
    e.Add(24, "B001", 10, 10);
    e.Add(5, "Q02", 20, 20);
    e.Add(2, "I01", 30, 30);
    e.Add(2, "I02", 40, 40);
    e.Add(2, "I03", 50, 50);
    e.Link("I01", "0", "B001", "1");
    e.Link("I02", "0", "B001", "2");
    e.Link("I03", "0", "Q02", "1");
    e.AutoAlign();
    EXPECT_EQ(e.FindBlock("B001")->m_ptPos, Cell(0, 7));
    EXPECT_EQ(e.FindBlock("Q02")->m_ptPos, Cell(2, 7));
    EXPECT_EQ(e.FindBlock("I01")->m_ptPos, Cell(0, 6));
    EXPECT_EQ(e.FindBlock("I02")->m_ptPos, Cell(1, 6));
    EXPECT_EQ(e.FindBlock("I03")->m_ptPos, Cell(2, 6));
}

TEST(AutoAlign, LongChainContinuesInANewBand) {
    TestEditor e;
    e.Add(2, "I01", 0, 0);
    CString prev = "I01";
    for (int i = 1; i <= 9; ++i) {
        e.Add(31, Sym("B", i), 0, 0);
        e.Link(prev, "0", Sym("B", i), "1");
        prev = Sym("B", i);
    }
    e.Add(5, "Q01", 0, 0);
    e.Link(prev, "0", "Q01", "1");
    e.AutoAlign();
    EXPECT_EQ(e.FindBlock("Q01")->m_ptPos, Cell(0, 7));
    EXPECT_EQ(e.FindBlock("B003")->m_ptPos, Cell(0, 0));
    EXPECT_EQ(e.FindBlock("B002")->m_ptPos, Cell(1, 7));
    EXPECT_EQ(e.FindBlock("I01")->m_ptPos, Cell(1, 5));
    EXPECT_TRUE(e.Consistent());
}

// Sinks of every kind that draws lines under it, one under the other in the right column, each fed by an
// input: the sixth row starts the second page 40 units below its top (not 660, across the line between the
// pages), and every block, from its label 32 units above it to the end of its symbol and its lines, stands on
// one page, so none is printed half on one sheet and half on the next.
TEST(AutoAlign, NoBlockStandsAcrossALineBetweenPages) {
    TestEditor e;
    const int kinds[] = {5, 5, 5, 5, 5, 5, 20, 21, 52, 23, 20, 54, 21, 53, 5, 52};
    int n = 0;
    for (int kind : kinds) {
        ++n;
        const CString sink = kind == 5 ? Sym("Q", n) : Sym("B", n);
        e.Add(kind, sink, 10 * n, 10);
        e.Add(2, Sym("I", n), 10 * n, 300);
        e.Link(Sym("I", n), "0", sink, "1");
    }
    e.m_nPagesDown = 1;
    ASSERT_EQ(e.AutoAlign(), 1);
    EXPECT_EQ(e.FindBlock("Q006")->m_ptPos, Cell(5, 7));
    EXPECT_EQ(e.FindBlock("Q006")->m_ptPos, CPoint(961, 720));
    int lowest = 0;
    for (int i = 0; i < e.m_blockList.Size(); ++i) {
        const CItemBase* b = e.BlockAt(i);
        const int top = b->m_ptPos.y - 32;
        int bottom = b->m_ptPos.y + (IsTallType(b->m_nType) ? 120 : 60);
        const CRect lines = e.CaptionReach(b);
        if (!lines.IsRectEmpty())
            bottom = std::max<int>(bottom, lines.bottom);
        EXPECT_EQ(top / 680, (bottom - 1) / 680)
            << (const char*)b->m_strSymbol << " from " << top << " to " << bottom;
        EXPECT_TRUE(b->m_ptPos.x == Cell(0, 7).x || b->m_ptPos.x == Cell(0, 6).x) << (const char*)b->m_strSymbol;
        lowest = std::max<int>(lowest, b->m_ptPos.y);
    }
    EXPECT_EQ(e.m_nPagesDown, (lowest + 64) / 680 + 1);
    EXPECT_TRUE(e.Consistent());
}

// Sinks one under the other in the right column, each fed by an input: n outputs (one row each), then a PID
// block, whose eight parameter lines (of at least 11 units each at any zoom) run more than 88 units below its
// symbol. Its turn comes at the last row of a page (row 4, 536 units below the page's top, or row 9): there the
// lines would run past the page's lower edge at 680, so the PID starts at the next page's first row instead (720
// or 1400 units down), label, symbol and lines on one sheet.
TEST(AutoAlign, ABlockWhoseLinesPassThePageEdgeStartsOnTheNextPage) {
    const struct {
        int outputs;
        CPoint at;
    } rows[] = {{4, CPoint(961, 720)}, {9, CPoint(961, 1400)}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.outputs);
        TestEditor e;
        for (int n = 1; n <= r.outputs + 1; ++n) {
            const bool pid = n == r.outputs + 1;
            const CString sink = pid ? Sym("B", n) : Sym("Q", n);
            e.Add(pid ? 52 : 5, sink, 10 * n, 10);
            e.Add(2, Sym("I", n), 10 * n, 300);
            e.Link(Sym("I", n), "0", sink, "1");
        }
        ASSERT_EQ(e.AutoAlign(), 1);
        EXPECT_EQ(e.FindBlock(Sym("Q", r.outputs))->m_ptPos, Cell(r.outputs - 1, 7));
        const CItemBase* pid = e.FindBlock(Sym("B", r.outputs + 1));
        EXPECT_EQ(pid->m_ptPos, r.at);
        EXPECT_EQ(pid->m_ptPos, Cell(r.outputs + 1, 7));
        const CRect lines = e.CaptionReach(pid);
        EXPECT_GT(lines.bottom - lines.top, 88);
        EXPECT_EQ((pid->m_ptPos.y - 32) / 680, (lines.bottom - 1) / 680) << "on one page";
        EXPECT_TRUE(e.Consistent());
    }
}

// A wire from I01 to Q01 whose run down between them would lie on the AND block B001 standing there: down its
// input strokes (12 units right of each input pin) and through its symbol. The run moves aside, so the wire
// does not look linked to B001's inputs.
TEST(AutoAlign, AWireKeepsOffAnotherBlocksPinsAndSymbol) {
    TestEditor e;
    e.Add(2, "I01", 100, 40);
    e.Add(5, "Q01", 400, 270);
    e.Add(24, "B001", 272, 130);
    e.Link("I01", "0", "Q01", "1");
    ASSERT_EQ(e.m_linkTable.Size(), 1);
    const LinkRecord& link = e.LinkAt(0);
    std::vector<CPoint> route{e.PinOf("I01", "0", 1).m_ptPin};
    route.insert(route.end(), link.m_points.begin(), link.m_points.end());
    route.push_back(e.PinOf("Q01", "1", 0).m_ptPin);
    auto crosses = [](CPoint a, CPoint b, const CRect& r) {
        return std::max(a.x, b.x) >= r.left && std::min(a.x, b.x) < r.right && std::max(a.y, b.y) >= r.top &&
               std::min(a.y, b.y) < r.bottom;
    };
    const CRect body(272 + 6, 130, 272 + 55, 130 + 61);
    int strokes = 0;
    for (size_t i = 1; i < route.size(); ++i) {
        EXPECT_FALSE(crosses(route[i - 1], route[i], body)) << "through B001 at segment " << i;
        for (const PinRecord& pin : e.m_pinTable.m_pins) {
            if (pin.m_strBlockSymbol != "B001")
                continue;
            ++strokes;
            const int inner = pin.m_nPinKind == 1 ? pin.m_ptPin.x - 12 : pin.m_ptPin.x + 12;
            const CRect stroke(std::min<int>(pin.m_ptPin.x, inner), pin.m_ptPin.y,
                               std::max<int>(pin.m_ptPin.x, inner) + 1, pin.m_ptPin.y + 1);
            EXPECT_FALSE(crosses(route[i - 1], route[i], stroke))
                << "along B001's pin " << (const char*)pin.m_strPinNo << " at segment " << i;
        }
    }
    EXPECT_GT(strokes, 0);
}

TEST(AutoAlign, LoopThroughAMarkerKeepsEveryLink) {
    // No block feeds nothing: M01 feeds B001 and B002, both feed the OR B003, which feeds M01. Both links
    // leaving M01 are cut to find a start point, and both come back.
    TestEditor e;
    e.Add(8, "M01", 0, 0);
    e.Add(31, "B001", 0, 0);
    e.Add(31, "B002", 0, 0);
    e.Add(28, "B003", 0, 0);
    e.Link("M01", "0", "B001", "1");
    e.Link("M01", "0", "B002", "1");
    e.Link("B001", "0", "B003", "1");
    e.Link("B002", "0", "B003", "2");
    e.Link("B003", "0", "M01", "1");
    EXPECT_EQ(e.AutoAlign(), 1);
    EXPECT_EQ(e.m_linkTable.Size(), 5);
    EXPECT_GE(e.LinkIndex("M01", "B001"), 0);
    EXPECT_GE(e.LinkIndex("M01", "B002"), 0);
    EXPECT_EQ(e.FindBlock("M01")->m_ptPos, Cell(0, 7));
    EXPECT_EQ(e.m_bAligning, 0);
    EXPECT_TRUE(e.Consistent());
}

TEST(AutoAlign, ALoopThroughACutWireKeepsTheWire) {
    // Drawn with the mouse: the AND B001 feeds M01, and M01 feeds B001's input 1 over a wire the Cuter cut
    // into the split points 1001 and 1002. Nothing is a sink, so the layout cuts M01's first outgoing link to
    // find a start point: the link into the cut wire. It comes back with the cut wire whole.
    TestEditor e;
    ASSERT_NE(e.PlaceWithMouse(ID_TOOL_AND, 300, 100), nullptr);
    ASSERT_NE(e.PlaceWithMouse(ID_TOOL_MARKER, 600, 100), nullptr);
    e.ConnectWithMouse({360, 130}, {600, 130}); // B001 -> M01
    e.ConnectWithMouse({660, 130}, {300, 115}); // M01 -> B001 input 1, routed back under the blocks
    ASSERT_EQ(e.m_linkTable.Size(), 2);
    e.OnEditorCommand(ID_TOOL_CUTER);
    const LinkRecord& back = e.LinkAt(e.LinkIndex("M01", "B001"));
    const CPoint run((back.m_points[1].x + back.m_points[2].x) / 2, back.m_points[1].y);
    e.Move(run.x, run.y);
    e.Click(run.x, run.y);
    ASSERT_NE(e.FindBlock("1001"), nullptr);
    ASSERT_NE(e.FindBlock("1002"), nullptr);
    e.OnEditorCommand(ID_TOOL_SELECT);
    const std::string cut = fbd::test::DumpDiagram(e);

    e.OnEditorCommand(ID_ALIGN_AUTO);
    EXPECT_EQ(e.m_blockList.Size(), 4) << "both split points stay";
    EXPECT_EQ(e.m_linkTable.Size(), 3);
    EXPECT_GE(e.LinkIndex("B001", "M01"), 0);
    EXPECT_GE(e.LinkIndex("M01", "1001"), 0);
    EXPECT_GE(e.LinkIndex("1002", "B001"), 0);
    EXPECT_STREQ(e.PinOf("B001", "1", 0).m_strConnection, "1002");
    EXPECT_STREQ(e.PinOf("1001", "1", 0).m_strConnection, "M01");
    EXPECT_EQ(e.FindBlock("M01")->m_ptPos, Cell(0, 7));
    EXPECT_EQ(e.FindBlock("B001")->m_ptPos, Cell(0, 6));
    EXPECT_EQ(e.m_bAligning, 0);
    EXPECT_TRUE(e.Consistent());
    e.OnEditorCommand(ID_EDIT_UNDO);
    EXPECT_EQ(fbd::test::DumpDiagram(e), cut);
}

TEST(AutoAlign, BlocksThatAreNoStartPointKeepTheirPlace) {
    TestEditor e;
    e.Add(10, "H01", 333, 444);
    e.Add(2, "I01", 0, 0);
    e.Add(5, "Q01", 0, 0);
    e.Link("I01", "0", "Q01", "1");
    e.AutoAlign();
    EXPECT_EQ(e.FindBlock("H01")->m_ptPos, CPoint(333, 444));
}

TEST(AutoAlign, UndoReturnsToThePreviousLayout) {
    TestEditor e;
    fbd::test::DrawSmallProgram(e);
    e.LinkAt(3).m_points[0].x = 650; // a route the user changed
    e.LinkAt(3).m_points[1].x = 650;
    e.LinkAt(3).m_points[2].x = 650;
    e.LinkAt(3).m_points[3].x = 650;
    e.PushUndoSnapshot();
    const std::string before = fbd::test::DumpDiagram(e);
    e.OnEditorCommand(ID_ALIGN_AUTO);
    EXPECT_NE(fbd::test::DumpDiagram(e), before);
    e.OnEditorCommand(ID_EDIT_UNDO);
    EXPECT_EQ(fbd::test::DumpDiagram(e), before);
}

TEST(AutoAlign, GivesUpWhenTheLayoutNeedsMoreThanEightPages) {
    // 45 gates in the right column, each fed by two inputs of its own, need 90 rows.
    TestEditor e;
    e.maxBlocks = 1000;
    int n = 0;
    for (int i = 1; i <= 45; ++i) {
        e.Add(24, Sym("B", i), 10 * i, 10);
        for (int k = 1; k <= 2; ++k) {
            e.Add(24, Sym("C", ++n), 10 * i, 100);
            e.Link(Sym("C", n), "0", Sym("B", i), k == 1 ? "1" : "2");
        }
    }
    e.PushUndoSnapshot();
    const std::string before = fbd::test::DumpDiagram(e);
    EXPECT_EQ(e.AutoAlign(), 0);
    EXPECT_EQ(fbd::test::DumpDiagram(e), before);
    ASSERT_FALSE(e.m_messages.empty());
    EXPECT_STREQ(e.m_messages.back(), "The blocks is too many to align automatically");
}

TEST(AutoAlign, EndsOnAdversarialDiagrams) {
    {
        // Gates feeding each other in a ring, no sink and no marker: nothing moves, the links are made again.
        TestEditor e;
        e.Add(24, "B001", 111, 222);
        e.Add(24, "B002", 333, 222);
        e.Link("B001", "0", "B002", "1");
        e.Link("B002", "0", "B001", "1");
        EXPECT_EQ(e.AutoAlign(), 1);
        EXPECT_EQ(e.FindBlock("B001")->m_ptPos, CPoint(111, 222));
        EXPECT_EQ(e.m_linkTable.Size(), 2);
        EXPECT_TRUE(e.Consistent());
    }
    {
        // Pins that name their sources while the link table lost the links: the marker's output counts as
        // used, but there is no link to cut. The search for a start point ends.
        TestEditor e;
        e.Add(8, "M01", 0, 0);
        e.Add(31, "B001", 0, 0);
        e.Link("M01", "0", "B001", "1");
        e.Link("B001", "0", "M01", "1");
        e.m_linkTable.m_links.clear();
        e.m_linkTable.m_nCount = 0;
        EXPECT_EQ(e.AutoAlign(), 1);
        EXPECT_EQ(e.m_linkTable.Size(), 2) << "the links are made again from the pins";
        EXPECT_TRUE(e.Consistent());
    }
    {
        // A marker in a ring whose only way out is cut again and again.
        TestEditor e;
        e.Add(8, "M01", 0, 0);
        e.Link("M01", "0", "M01", "1");
        e.AutoAlign();
        EXPECT_TRUE(e.Consistent());
    }
    {
        // 260 blocks with feedback everywhere: chains that feed back into every fifth block before them, and
        // a few markers. The layout ends and the netlist stays whole.
        TestEditor e;
        for (int i = 1; i <= 250; ++i) {
            e.Add(28, Sym("B", i), (i * 37) % 1000, (i * 53) % 600);
            if (i > 1)
                e.Link(Sym("B", i - 1), "0", Sym("B", i), "1");
            if (i > 5 && i % 5 == 0)
                e.Link(Sym("B", i), "0", Sym("B", i - 4), "2");
            if (i > 10 && i % 7 == 0)
                e.Link(Sym("B", i - 9), "0", Sym("B", i), "3");
        }
        for (int m = 1; m <= 10; ++m) {
            CString sym;
            sym.Format("M%.2X", m);
            e.Add(8, sym, 0, 0);
            e.Link(Sym("B", 20 * m), "0", sym, "1");
        }
        e.AutoAlign();
        EXPECT_TRUE(e.Consistent());
    }
}

TEST(AlignCommands, RightDownAndEnabling) {
    TestEditor e;
    e.m_nPagesAcross = 2;
    e.Add(24, "B001", 200, 100);
    e.Add(24, "B002", 1500, 300);
    e.Add(24, "B003", 700, 500);
    e.ClearEditMarks();
    e.SelectBlock(0);
    EXPECT_FALSE(e.IsEditorCommandEnabled(ID_ALIGN_RIGHT));
    e.SelectBlock(1);
    e.SelectBlock(2);
    EXPECT_TRUE(e.IsEditorCommandEnabled(ID_ALIGN_RIGHT));
    e.OnEditorCommand(ID_ALIGN_RIGHT);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(e.BlockAt(i)->m_ptPos.x, 1038);
    EXPECT_EQ(e.BlockAt(1)->m_ptPos.y, 300) << "only one coordinate changes";
    EXPECT_EQ(e.PinOf("B002", "0", 1).m_ptPin, CPoint(1098, 330)) << "pins move with their block";

    TestEditor d;
    d.Add(24, "B001", 100, 100);
    d.Add(24, "B002", 300, 650);
    d.OnEditSelectAll();
    d.OnEditorCommand(ID_ALIGN_DOWN);
    EXPECT_EQ(d.BlockAt(0)->m_ptPos.y, 628);
    EXPECT_EQ(d.BlockAt(1)->m_ptPos.y, 628);

    TestEditor u;
    u.Add(24, "B001", 100, 300);
    u.Add(24, "B002", 300, 200);
    CommentRecord c;
    c.m_ptPos = CPoint(500, 150);
    u.m_commentTable.Add(c);
    u.OnEditSelectAll();
    u.OnEditorCommand(ID_ALIGN_UP);
    EXPECT_EQ(u.BlockAt(0)->m_ptPos.y, 150);
    EXPECT_EQ(u.m_commentTable.m_comments[0].m_ptPos.y, 150);
    EXPECT_EQ(u.m_undo.n, 1);
}
