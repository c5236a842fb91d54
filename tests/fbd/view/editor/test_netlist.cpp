// The pin and link tables: free symbols, making links in either pin order, first routes with their input
// stagger and shared trunks, and the queries over the tables.
#include "EditorTestSupport.h"

using namespace fbd;
using fbd::test::TestEditor;

namespace {

std::vector<CPoint> Points(const LinkRecord& l) {
    return std::vector<CPoint>(l.m_points.begin(), l.m_points.end());
}

void PrintPoints(const std::vector<CPoint>& v, std::ostream* os) {
    for (const CPoint& p : v)
        *os << "(" << p.x << "," << p.y << ")";
}

} // namespace

TEST(Netlist, NextFreeLabel) {
    TestEditor e;
    EXPECT_STREQ(e.NextFreeLabel("B"), "B001");
    EXPECT_STREQ(e.NextFreeLabel("Q"), "Q001");
    e.Add(24, "B001", 100, 100);
    e.Add(24, "B002", 200, 100);
    e.Add(24, "B004", 300, 100);
    EXPECT_STREQ(e.NextFreeLabel("B"), "B003");

    TestEditor splits;
    for (int n = 1001; n <= 1099; ++n) {
        CString s;
        s.Format("%d", n);
        splits.Add(36, s, 10, 10, n % 2 == 0);
    }
    EXPECT_STREQ(splits.NextFreeLabel("1"), "201");
}

TEST(Netlist, AddLinkCountsAndNamesTheSource) {
    TestEditor e;
    e.Add(2, "I01", 100, 100);
    e.Add(5, "Q01", 300, 100);
    e.Add(5, "Q02", 300, 200);
    e.Link("I01", "0", "Q01", "1");
    e.AddLink(e.Pin("I01", "0", 1), e.Pin("Q02", "1", 0));
    EXPECT_EQ(e.PinOf("I01", "0", 1).m_nLinkCount, 2);
    EXPECT_STREQ(e.PinOf("Q02", "1", 0).m_strConnection, "I01");
    EXPECT_EQ(e.PinOf("Q02", "1", 0).m_nSourceId, e.PinOf("I01", "0", 1).m_nPinId);
    EXPECT_EQ(e.LinkAt(1).m_points.size(), 4u);
    EXPECT_TRUE(e.Consistent());
}

TEST(Netlist, CheckedLinkTakesItsDirectionFromThePinKinds) {
    TestEditor e;
    e.Add(2, "I01", 100, 100);
    e.Add(5, "Q01", 300, 100);
    e.UpdatePinsAndLinks(e.PinOf("Q01", "1", 0), e.PinOf("I01", "0", 1), 0);
    ASSERT_EQ(e.m_linkTable.Size(), 1);
    EXPECT_STREQ(e.LinkAt(0).m_strFrom, "I01");
    EXPECT_STREQ(e.LinkAt(0).m_strTo, "Q01");
    EXPECT_TRUE(e.Consistent());
    // A refused pair changes nothing.
    e.UpdatePinsAndLinks(e.PinOf("Q01", "1", 0), e.PinOf("I01", "0", 1), 0);
    EXPECT_EQ(e.m_linkTable.Size(), 1);
}

struct RouteCase {
    const char* name;
    CPoint from;
    int destType, destMode;
    const char* destPin;
    CPoint to;
    bool reversed; // the link runs from the input pin to the output pin (a forced link)
    std::vector<CPoint> expected;
};

TEST(Netlist, FirstRouteRows) {
    const RouteCase cases[] = {
        {"same height, destination right",
         {100, 100},
         5,
         0,
         "1",
         {300, 100},
         false,
         {{200, 100}, {200, 100}, {200, 100}, {200, 100}}},
        {"same height, destination left",
         {300, 100},
         5,
         0,
         "1",
         {100, 100},
         false,
         {{300, 100}, {300, 100}, {95, 100}, {95, 100}}},
        {"straight below",
         {100, 100},
         5,
         0,
         "1",
         {100, 200},
         false,
         {{100, 100}, {100, 100}, {100, 200}, {100, 200}}},
        {"backward",
         {300, 100},
         5,
         0,
         "1",
         {100, 200},
         false,
         {{320, 100}, {320, 150}, {80, 150}, {80, 200}}},
        {"forward",
         {100, 100},
         5,
         0,
         "1",
         {300, 200},
         false,
         {{200, 100}, {200, 100}, {200, 200}, {200, 200}}},
        {"input 2 of an AND runs 10 further left",
         {100, 100},
         24,
         0,
         "2",
         {300, 200},
         false,
         {{195, 100}, {195, 100}, {195, 200}, {195, 200}}},
        {"input 3 of a timer with two inputs gets no stagger",
         {100, 100},
         20,
         1,
         "3",
         {300, 200},
         false,
         {{200, 100}, {200, 100}, {200, 200}, {200, 200}}},
        {"from the input side, forward",
         {100, 200},
         5,
         0,
         "1",
         {300, 100},
         true,
         {{100, 200}, {200, 200}, {200, 100}, {200, 100}}},
        {"from the input side, backward",
         {300, 200},
         5,
         0,
         "1",
         {100, 100},
         true,
         {{300, 200}, {300, 150}, {100, 150}, {100, 150}}},
        {"from the input side, same height",
         {300, 200},
         5,
         0,
         "1",
         {100, 200},
         true,
         {{200, 200}, {200, 200}, {200, 200}, {200, 200}}},
    };
    for (const RouteCase& c : cases) {
        TestEditor e;
        e.Add(2, "I01", 0, 0);
        e.Add(c.destType, "B001", 500, 500, c.destMode);
        const int out = e.Pin("I01", "0", 1), in = e.Pin("B001", c.destPin, 0);
        ASSERT_GE(in, 0) << c.name;
        e.PinAt(out).m_ptPin = c.from;
        e.PinAt(in).m_ptPin = c.to;
        if (c.reversed) {
            e.PinAt(in).m_ptPin = c.from;
            e.PinAt(out).m_ptPin = c.to;
            e.UpdatePinsAndLinks(e.PinAt(in), e.PinAt(out), 1);
        } else {
            e.UpdatePinsAndLinks(e.PinAt(out), e.PinAt(in), 1);
        }
        const std::vector<CPoint> got = Points(e.LinkAt(0));
        EXPECT_EQ(got, c.expected) << c.name << ": got " << testing::PrintToString(got.size()) << " points";
        if (got != c.expected) {
            PrintPoints(got, &std::cerr);
            std::cerr << "\n";
        }
        // A routed link keeps its route.
        e.RouteNewLink(0);
        EXPECT_EQ(Points(e.LinkAt(0)), got) << c.name;
    }
}

TEST(Netlist, SecondLinkFollowsTheTrunkOfTheFirst) {
    TestEditor e;
    e.Add(2, "I01", 100, 100); // output at (160, 130)
    e.Add(5, "Q01", 400, 300); // input at (400, 330)
    e.Add(5, "Q02", 500, 300); // input at (500, 330), level with the first
    e.Link("I01", "0", "Q01", "1");
    e.Link("I01", "0", "Q02", "1");
    // Neither route is bent and the source lies left of the trunk: the new link runs to its own column.
    EXPECT_EQ(Points(e.LinkAt(1)), (std::vector<CPoint>{{500, 130}, {500, 130}, {500, 330}, {500, 330}}));
    EXPECT_TRUE(e.Consistent());
}

// I01 right of an AND block feeds its input 2, higher up, by a route that turns back; a second wire from I01 to
// Q01, level with that input and right of the AND, would follow the first wire's trunk to the AND's input and
// run on from there straight through the AND and past its output pin, so the picture would show Q01 fed by the
// AND. The second wire takes a route of its own that keeps off the AND.
TEST(Netlist, ASharedTrunkDoesNotRunThroughTheFirstWiresBlock) {
    TestEditor e;
    e.Add(2, "I01", 700, 200);  // output at (760, 230)
    e.Add(24, "B001", 300, 100); // inputs at x 300 (input 2 at y 130), output at (360, 130)
    e.Add(5, "Q01", 450, 100);   // input at (450, 130), level with B001's input 2
    e.Link("I01", "0", "B001", "2");
    e.Link("I01", "0", "Q01", "1");
    ASSERT_EQ(e.m_linkTable.Size(), 2);
    std::vector<CPoint> route{e.PinOf("I01", "0", 1).m_ptPin};
    const std::vector<CPoint> bends = Points(e.LinkAt(1));
    route.insert(route.end(), bends.begin(), bends.end());
    route.push_back(e.PinOf("Q01", "1", 0).m_ptPin);
    const CRect body(300, 100, 360, 160);
    for (size_t i = 1; i < route.size(); ++i) {
        const CPoint a = route[i - 1], b = route[i];
        const bool through = std::max(a.x, b.x) > body.left && std::min(a.x, b.x) < body.right &&
                             std::max(a.y, b.y) > body.top && std::min(a.y, b.y) < body.bottom;
        EXPECT_FALSE(through) << "segment " << i << " from (" << a.x << "," << a.y << ") to (" << b.x << ","
                              << b.y << ")";
    }
    EXPECT_TRUE(e.Consistent());
}

TEST(Netlist, InputPinCountTable) {
    struct Row {
        int type, mode, count;
    } rows[] = {{11, 0, 4}, {50, 0, 4}, {51, 0, 4}, {12, 0, 2},  {17, 0, 2}, {30, 0, 2}, {39, 0, 2},
                {20, 1, 2}, {20, 4, 2}, {20, 7, 2}, {20, 0, 3},  {20, 6, 3}, {21, 7, 5}, {21, 0, 4},
                {23, 3, 3}, {23, 4, 3}, {23, 6, 3}, {23, 7, 3},  {23, 0, 4}, {23, 5, 4}, {24, 0, 3},
                {29, 0, 3}, {52, 0, 7}, {53, 0, 7}, {54, 0, 10}, {5, 0, 1},  {31, 0, 1}};
    for (const Row& r : rows)
        EXPECT_EQ(CSheetEditor::InputPinCount(r.type, r.mode), r.count) << r.type << "/" << r.mode;
}

TEST(Netlist, OutputUseIgnoresASecondOutputFeedingItsOwnBlock) {
    TestEditor e;
    e.Add(21, "B001", 100, 100); // counter: outputs 0 and 1, inputs 1-4
    e.Add(5, "Q01", 400, 100);
    EXPECT_EQ(e.IsOutputPinLinked("B001", 0), 0);
    e.Link("B001", "0", "B001", "1");
    EXPECT_EQ(e.IsOutputPinLinked("B001", 0), 1);
    e.Link("B001", "1", "Q01", "1");
    EXPECT_EQ(e.IsOutputPinLinked("B001", 1), 0); // the block feeds one of its own inputs
    e.UnlinkPin(e.FindBlock("B001"), 1, 0);
    EXPECT_EQ(e.IsOutputPinLinked("B001", 1), 1);
}

TEST(Netlist, SplitPointsJoinTheSelectionOfTheirBlock) {
    TestEditor e;
    e.Add(2, "I01", 100, 100);
    e.Add(5, "Q01", 500, 100);
    e.Link("I01", "0", "Q01", "1");
    e.CutLink(0, 0, 0);
    ASSERT_EQ(e.m_blockList.Size(), 4);
    e.ClearEditMarks();
    e.SelectBlock(e.FindBlockIndex("I01"));
    e.SelectLinkedSplitPoints();
    EXPECT_EQ(e.m_nSelBlocks, 3); // I01, the split point at its side, and that point's partner
    EXPECT_TRUE(e.FindBlock("1001")->m_bSelected);
    EXPECT_TRUE(e.FindBlock("1002")->m_bSelected);
    EXPECT_FALSE(e.FindBlock("Q01")->m_bSelected);
}
