// Hit and selection boxes, page bookkeeping, the pin table, link routing, page flags and segment hit tests.
#include "BlockTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace fbd;
using fbd::test::ActiveViewScope;

TEST(BlockGeometry, HitBoxesAreHalfOpen) {
    struct Case {
        int type;
        int x, y;
        bool hit;
    };
    // Blocks at (100, 200).
    const Case cases[] = {
        {24, 106, 200, true},  {24, 105, 200, false}, {24, 153, 259, true},  {24, 154, 230, false},
        {24, 130, 260, false}, {24, 130, 199, false}, {52, 130, 319, true},  {52, 130, 320, false},
        {53, 106, 300, true},  {54, 153, 250, true},  {20, 130, 280, false}, {36, 100, 200, true},
        {36, 147, 223, true},  {36, 148, 210, false}, {36, 120, 224, false}, {36, 99, 210, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.x << "," << c.y);
        std::unique_ptr<CItemBase> block(CreateBlock(c.type));
        block->m_ptPos = CPoint(100, 200);
        EXPECT_EQ(block->HitTest(c.x, c.y) != 0, c.hit);
    }
}

TEST(BlockGeometry, SelectionBoxIsWiderThanTheHitBox) {
    struct Case {
        int type;
        RECT r;
        bool touches;
    };
    const Case cases[] = {
        {24, {95, 190, 101, 205}, true},   // covers x 100: inside the selection box, outside the hit box
        {24, {159, 250, 170, 270}, true},  // x 159 is the box's last column
        {24, {160, 250, 170, 270}, false}, // right edge excluded
        {24, {0, 0, 100, 200}, false},     // ends where the box starts
        {52, {100, 250, 106, 260}, false}, // tall kinds start at x + 6
        {52, {100, 318, 107, 330}, true},  {36, {147, 223, 200, 300}, true},
        {36, {148, 200, 200, 300}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<CItemBase> block(CreateBlock(c.type));
        block->m_ptPos = CPoint(100, 200);
        EXPECT_EQ(block->TouchesRect(c.r) != 0, c.touches);
    }
}

TEST(BlockGeometry, PageFieldsFollowTheWorkedExamples) {
    ActiveViewScope scope;
    scope.view.m_nPagesDown = 3;
    struct Case {
        CPoint pos;
        int page, below, right, belowRight;
    };
    // 0 marks a field that the call does not set.
    const Case cases[] = {
        {{100, 100}, 1, 2, 4, 5},      // first column: the page to the right is page + D
        {{1190, 100}, 4, 5, 10, 11},   // second column: page + (col + 1) x D
        {{100, 700}, 2, 3, 5, 6},      // second row
        {{1060, 100}, 1, 2, 0, 0},     // 30 units from the right edge
        {{100, 650}, 1, 0, 4, 0},      // 30 units from the bottom edge
        {{2200, 1400}, 9, 10, 18, 19}, // third column, third row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x << "," << c.pos.y);
        int page = 0, below = 0, right = 0, belowRight = 0;
        UpdatePageFields(c.pos, c.pos, page, below, right, belowRight);
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(below, c.below);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(belowRight, c.belowRight);
    }
    // A field keeps an earlier value when a later call does not set it.
    int page = 0, below = 0, right = 0, belowRight = 0;
    UpdatePageFields({100, 100}, {100, 100}, page, below, right, belowRight);
    UpdatePageFields({1060, 650}, {1060, 650}, page, below, right, belowRight);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(below, 2);
    EXPECT_EQ(right, 4);
    EXPECT_EQ(belowRight, 5);
    EXPECT_EQ(PageOfPoint(1190, 700), 5);
}

TEST(BlockGeometry, BlockListHitTakesTheLastBlockAndDeletesNothing) {
    auto* first = CreateBlock(24);
    auto* second = CreateBlock(28);
    first->m_ptPos = CPoint(100, 100);
    second->m_ptPos = CPoint(120, 100);
    {
        BlockList list;
        list.Add(first);
        list.Add(second);
        EXPECT_EQ(list.HitTest(130, 110), 1);
        EXPECT_EQ(list.HitTest(110, 110), 0);
        EXPECT_EQ(list.HitTest(10, 10), -1);
        // The count bounds every walk.
        list.m_nCount = 1;
        EXPECT_EQ(list.HitTest(130, 110), 0);
        list.m_nCount = 5; // more than the queue holds: walks stop at its end
        EXPECT_EQ(list.HitTest(130, 110), 1);
    }
    EXPECT_EQ(first->m_nType, 24); // still alive after the list is gone
    delete first;
    delete second;
}

// ---------------------------------------------------------------------------------------------------------

namespace {

PinRecord Pin(int id, int x, int y, int kind, const char* symbol, const char* pinNo) {
    PinRecord pin;
    pin.m_nPinId = id;
    pin.m_ptPin = CPoint(x, y);
    pin.m_nPinKind = kind;
    pin.m_strBlockSymbol = symbol;
    pin.m_strPinNo = pinNo;
    return pin;
}

LinkRecord Link(int from, int to) {
    LinkRecord link;
    link.m_nFromId = from;
    link.m_nToId = to;
    return link;
}

} // namespace

TEST(PinTable, HitTestsAndIds) {
    PinTable pins;
    EXPECT_EQ(pins.GetMaxId(), 0);
    pins.Add(Pin(3, 100, 100, 0, "B001", "1"));
    pins.Add(Pin(7, 104, 100, 0, "B002", "1")); // 4 units to the right
    pins.Add(Pin(9, 200, 200, 1, "12", "0"));   // a split item's pin
    pins.Add(Pin(4, 300, 300, 0, "", "1"));     // empty symbol: hit like any other
    pins.Add(Pin(8, 101, 101, 0, "B003", "1")); // overlaps the first
    EXPECT_EQ(pins.GetMaxId(), 9);
    EXPECT_EQ(pins.HitTest(96, 96), 3);
    EXPECT_EQ(pins.HitTest(103, 103), 3); // the earlier record wins
    EXPECT_EQ(pins.HitTest(104, 100), 7); // the right edge of the first square belongs to the second
    EXPECT_EQ(pins.HitTest(200, 200), -1);
    EXPECT_EQ(pins.HitTest(300, 300), 4);
    EXPECT_EQ(pins.HitTest(96, 95), -1);

    PinTable copy(pins);
    EXPECT_EQ(copy.m_nCount, 5);
    EXPECT_STREQ(copy.m_pins[2].m_strBlockSymbol, "12");
    PinTable negatives;
    negatives.Add(Pin(-4, 0, 0, 0, "B1", "1"));
    EXPECT_EQ(negatives.GetMaxId(), 0);
}

TEST(LinkRouting, FirstRouteFollowsTheWorkedExamples) {
    ActiveViewScope scope;
    auto* gate = CreateBlock(24); // AND: 3 inputs
    gate->m_strSymbol = "B001";
    scope.view.m_blockList.Add(gate);
    struct Case {
        CPoint in;
        const char* pinNo;
        CPoint other;
        CPoint expected[4];
    };
    const Case cases[] = {
        {{200, 100}, "2", {300, 50}, {{190, 75}, {190, 75}, {300, 75}, {300, 75}}},
        {{200, 100}, "2", {100, 50}, {{145, 100}, {145, 100}, {145, 50}, {145, 50}}},
        {{200, 100}, "1", {300, 50}, {{200, 75}, {200, 75}, {300, 75}, {300, 75}}}, // pin 1: no stagger
        {{200, 100}, "4", {300, 50}, {{200, 75}, {200, 75}, {300, 75}, {300, 75}}}, // above the input count
        {{200, 100}, "1", {300, 100}, {{250, 100}, {250, 100}, {250, 100}, {250, 100}}}, // same height
        {{200, 100}, "1", {200, 30}, {{200, 65}, {200, 65}, {200, 65}, {200, 65}}}, // one above the other
        {{200, 101}, "1", {300, 50}, {{200, 75}, {200, 75}, {300, 75}, {300, 75}}}, // halves truncate
        // A pin number that is no digit (only a damaged file has one) gets no stagger either.
        {{200, 100}, "", {300, 50}, {{200, 75}, {200, 75}, {300, 75}, {300, 75}}},
        {{200, 100}, "x", {300, 50}, {{200, 75}, {200, 75}, {300, 75}, {300, 75}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pinNo << " to " << c.other.x << "," << c.other.y);
        PinTable pins;
        pins.Add(Pin(1, c.other.x, c.other.y, 1, "I01", "0"));
        pins.Add(Pin(2, c.in.x, c.in.y, 0, "B001", c.pinNo));
        // A link drawn from its input end takes the points as computed.
        LinkRecord link = Link(2, 1);
        link.Route(pins);
        ASSERT_EQ(link.m_points.size(), 4u);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(link.m_points[static_cast<std::size_t>(k)], c.expected[k]) << k;
        // Bend points that exist stay as they are.
        link.Route(pins);
        EXPECT_EQ(link.m_points.size(), 4u);
        // Drawn from its output end, the same points run the other way.
        LinkRecord forward = Link(1, 2);
        forward.Route(pins);
        ASSERT_EQ(forward.m_points.size(), 4u);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(forward.m_points[static_cast<std::size_t>(k)], c.expected[3 - k]) << k;
    }
}

TEST(LinkRouting, InputCountsOfTheStagger) {
    struct Case {
        int type, mode, inputs;
    };
    const Case cases[] = {{11, 0, 4}, {20, 1, 2}, {20, 4, 2}, {20, 7, 2}, {20, 0, 3}, {20, 6, 3},
                          {12, 0, 2}, {17, 0, 2}, {30, 0, 2}, {21, 7, 5}, {21, 0, 4}, {23, 3, 3},
                          {23, 4, 3}, {23, 0, 4}, {24, 0, 3}, {29, 0, 3}, {5, 0, 1},  {58, 0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(RouteInputCount(c.type, c.mode), c.inputs) << c.type << "/" << c.mode;
}

TEST(LinkRouting, PageFlagsAlongTheRoute) {
    ActiveViewScope scope;
    scope.view.m_nPagesDown = 2;
    // From page 1 (column 0) across to page 5 (column 2) along one page row.
    PinTable pins;
    pins.Add(Pin(1, 100, 100, 1, "I01", "0"));
    pins.Add(Pin(2, 2300, 100, 0, "Q01", "1"));
    LinkRecord link = Link(1, 2);
    link.Route(pins);
    EXPECT_EQ(link.m_nFromPage, 1);
    EXPECT_EQ(link.m_nToPage, 5);
    std::vector<int> flagged;
    for (int p = 0; p < kMaxPages; ++p)
        if (link.m_bOnPage[p])
            flagged.push_back(p + 1);
    EXPECT_EQ(flagged, (std::vector<int>{1, 3, 5}));

    // A segment that changes both page row and page column marks nothing.
    LinkRecord diagonal;
    diagonal.MarkPages(100, 100, 1200, 800);
    for (int p = 0; p < kMaxPages; ++p)
        EXPECT_EQ(diagonal.m_bOnPage[p], 0);
    diagonal.MarkPages(100, 100, 100, 800); // down one column: pages 1 and 2
    EXPECT_EQ(diagonal.m_bOnPage[0] + diagonal.m_bOnPage[1], 2);
    // Points far off the sheet have no flags and write nothing out of range.
    LinkRecord off;
    off.MarkPages(-50000, 100, 90000, 100);
    off.MarkPages(100, 0, 100, 900000);
    int count = 0;
    for (int p = 0; p < kMaxPages; ++p)
        count += off.m_bOnPage[p];
    EXPECT_GT(count, 0);
}

TEST(LinkHitTest, SegmentsFollowTheWorkedExamples) {
    struct Case {
        int px, py;
        bool hit;
    };
    const Case cases[] = {{50, -3, true}, {50, 3, false},  {2, 2, true},  {1, 2, false},
                          {-3, 0, false}, {103, 0, false}, {50, 0, true}, {50, -4, false}};
    for (const Case& c : cases)
        EXPECT_EQ(LinkRecord::HitSegment(c.px, c.py, 0, 0, 100, 0) != 0, c.hit) << c.px << "," << c.py;
    // A segment of no length is hit only at its point.
    EXPECT_TRUE(LinkRecord::HitSegment(5, 5, 5, 5, 5, 5));
    EXPECT_FALSE(LinkRecord::HitSegment(7, 5, 5, 5, 5, 5));
}

TEST(LinkHitTest, LinksTablesAndRectangles) {
    ActiveViewScope scope;
    PinTable pins;
    pins.Add(Pin(1, 0, 0, 1, "I01", "0"));
    pins.Add(Pin(2, 100, 50, 0, "Q01", "1"));
    pins.Add(Pin(3, 0, 200, 1, "I02", "0"));
    LinkTable links;
    LinkRecord straight = Link(1, 2); // no bend points: tested along the straight segment
    links.Add(straight);
    LinkRecord routed = Link(3, 2);
    routed.m_points = {CPoint(50, 200), CPoint(50, 200), CPoint(50, 50), CPoint(50, 50)};
    links.Add(routed);
    LinkRecord dangling = Link(1, 99); // its to-pin is missing
    links.Add(dangling);

    EXPECT_EQ(links.HitTest(50, 25, pins), 0);
    EXPECT_EQ(links.HitTest(50, 120, pins), 1);
    EXPECT_EQ(links.HitTest(75, 50, pins), 1); // the last link wins where both run
    EXPECT_EQ(links.HitTest(300, 300, pins), -1);

    RECT all{0, 0, 101, 201};
    RECT tight{0, 0, 100, 200};
    EXPECT_TRUE(links.m_links[1].IsInsideRect(all, pins));
    EXPECT_FALSE(links.m_links[1].IsInsideRect(tight, pins)); // right and bottom edges excluded
    EXPECT_FALSE(links.m_links[2].IsInsideRect(all, pins));

    links.RouteAll(pins);
    EXPECT_EQ(links.m_links[0].m_points.size(), 4u);
    EXPECT_TRUE(links.m_links[2].m_points.empty());

    LinkRecord& reset = links.m_links[1];
    reset.m_bSelected = 1;
    reset.Reset();
    EXPECT_TRUE(reset.m_points.empty());
    EXPECT_EQ(reset.m_nFromId + reset.m_nToId + reset.m_bSelected, 0);
}
