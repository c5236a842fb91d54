// Drawing a program with the mouse: tools, placing, connecting, the tables that result and the completeness
// check; then selecting, dragging with re-routing, the rubber band, the temporary Connect tool, the right
// press and the zoom sequence, all through the handlers the view's mouse messages call.
#include "EditorTestSupport.h"

using namespace fbd;
using fbd::test::TestEditor;

namespace {

struct PinRow {
    int id;
    const char* symbol;
    const char* no;
    int kind;
    CPoint at;
    const char* connection;
    int source, links;
};

} // namespace

TEST(MouseDrawing, SmallProgramGivesTheTables) {
    TestEditor e;
    fbd::test::DrawSmallProgram(e);
    ASSERT_EQ(e.m_blockList.Size(), 5);
    const char* symbols[] = {"I01", "I02", "B001", "B002", "Q01"};
    const int types[] = {2, 2, 24, 20, 5};
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(e.BlockAt(i)->m_strSymbol, symbols[i]);
        EXPECT_EQ(e.BlockAt(i)->m_nType, types[i]);
    }
    const PinRow pins[] = {
        {1, "I01", "0", 1, {160, 130}, "", 0, 1},      {2, "I02", "0", 1, {160, 280}, "", 0, 1},
        {3, "B001", "0", 1, {360, 130}, "", 0, 1},     {4, "B001", "1", 0, {300, 115}, "I01", 1, 0},
        {5, "B001", "2", 0, {300, 130}, "I02", 2, 0},  {6, "B001", "3", 0, {300, 145}, "", 0, 0},
        {7, "B002", "0", 1, {560, 120}, "", 0, 1},     {8, "B002", "1", 1, {560, 140}, "", 0, 0},
        {9, "B002", "1", 0, {500, 120}, "B001", 3, 0}, {10, "B002", "2", 0, {500, 140}, "", 0, 0},
        {11, "Q01", "0", 1, {760, 130}, "", 0, 0},     {12, "Q01", "1", 0, {700, 130}, "B002", 7, 0},
    };
    ASSERT_EQ(e.m_pinTable.Size(), 12);
    for (int i = 0; i < 12; ++i) {
        const PinRecord& p = e.m_pinTable.m_pins[(size_t)i];
        const PinRow& r = pins[i];
        EXPECT_EQ(p.m_nPinId, r.id);
        EXPECT_STREQ(p.m_strBlockSymbol, r.symbol) << i;
        EXPECT_STREQ(p.m_strPinNo, r.no) << i;
        EXPECT_EQ(p.m_nPinKind, r.kind) << i;
        EXPECT_EQ(p.m_ptPin, r.at) << i;
        EXPECT_STREQ(p.m_strConnection, r.connection) << i;
        EXPECT_EQ(p.m_bConnected, r.connection[0] ? 1 : 0) << i;
        EXPECT_EQ(p.m_nSourceId, r.source) << i;
        EXPECT_EQ(p.m_nLinkCount, r.links) << i;
    }
    struct LinkRow {
        const char *from, *to;
        int fromId, toId;
        std::vector<CPoint> points;
    } links[] = {
        {"I01", "B001", 1, 4, {{230, 130}, {230, 130}, {230, 115}, {230, 115}}},
        // Halfway (225) this wire would end along I01's first run at y = 130 (160 to 230) and the two inputs
        // would read as joined; at 235 its run up lies 5 units beside I01's run at 230 and its run into input
        // 2 starts 5 units after the end of I01's first run, in line with it, so the two still read as one
        // wire; 245 is the nearest place 5 units at a time that keeps clear of the other net.
        {"I02", "B001", 2, 5, {{245, 280}, {245, 280}, {245, 130}, {245, 130}}},
        {"B001", "B002", 3, 9, {{430, 130}, {430, 130}, {430, 120}, {430, 120}}},
        {"B002", "Q01", 7, 12, {{630, 120}, {630, 120}, {630, 130}, {630, 130}}},
    };
    ASSERT_EQ(e.m_linkTable.Size(), 4);
    for (int i = 0; i < 4; ++i) {
        const LinkRecord& l = e.LinkAt(i);
        EXPECT_STREQ(l.m_strFrom, links[i].from);
        EXPECT_STREQ(l.m_strTo, links[i].to);
        EXPECT_EQ(l.m_nFromId, links[i].fromId);
        EXPECT_EQ(l.m_nToId, links[i].toId);
        EXPECT_EQ(std::vector<CPoint>(l.m_points.begin(), l.m_points.end()), links[i].points) << i;
    }
    EXPECT_TRUE(e.Consistent());
    EXPECT_EQ(e.CheckProgramComplete(), 1);
    EXPECT_EQ(e.CountBlocks(), 2);
    EXPECT_EQ(e.ProgramBytesUsed(), 18);
    EXPECT_TRUE(e.doc.m_pOperandPool->IsUsed(OperandKind::Timer, 0));
    EXPECT_EQ(e.doc.m_pOperandPool->FreeCount(OperandKind::Input), 10);

    // Without the link into the output the timer feeds nothing: the check fails with the program's text.
    e.ClearEditMarks();
    e.SelectLink(3);
    e.OnEditorCommand(ID_EDIT_DELETE_KEY);
    EXPECT_EQ(e.CheckProgramCompleteOrTell(), FALSE);
    ASSERT_FALSE(e.m_messages.empty());
    EXPECT_STREQ(e.m_messages.back(), kTextProgramIncomplete);
}

TEST(MouseDrawing, PlacingNumbersAndRefusals) {
    TestEditor e;
    EXPECT_STREQ(e.PlaceWithMouse(ID_TOOL_OUTPUT, 100, 100)->m_strSymbol, "Q01");
    EXPECT_STREQ(e.PlaceWithMouse(ID_TOOL_OUTPUT, 100, 200)->m_strSymbol, "Q02");
    e.ClearEditMarks();
    e.SelectBlock(0);
    e.OnEditDelete();
    EXPECT_STREQ(e.PlaceWithMouse(ID_TOOL_OUTPUT, 100, 300)->m_strSymbol, "Q01");
    // A timer dialog may pick another number; the proposal is the lowest free one.
    std::vector<CString> proposals;
    e.placeDialog = [&](PlaceDialogData& d) {
        proposals.push_back(d.strNumber);
        return (INT_PTR)1;
    };
    e.PlaceWithMouse(ID_TOOL_TIMER, 300, 100);
    e.PlaceWithMouse(ID_TOOL_TIMER, 300, 200);
    e.PlaceWithMouse(ID_TOOL_TIMER, 300, 300);
    EXPECT_EQ(proposals, (std::vector<CString>{"01", "02", "03"}));
    // Cancel places nothing, except for the truth table.
    e.placeDialog = [](PlaceDialogData&) { return (INT_PTR)2; };
    EXPECT_EQ(e.PlaceWithMouse(ID_TOOL_TIMER, 500, 100), nullptr);
    CItemBase* truth = e.PlaceWithMouse(ID_TOOL_TRUTH_TABLE, 500, 200);
    ASSERT_NE(truth, nullptr);
    EXPECT_EQ(truth->m_nPinCount, 5);
    // A number outside the kind's range is refused, never marked.
    e.placeDialog = [](PlaceDialogData& d) {
        d.strNumber = "ZZ";
        return (INT_PTR)1;
    };
    EXPECT_EQ(e.PlaceWithMouse(ID_TOOL_TIMER, 700, 100), nullptr);
    // A mode-6 timer with one timer number left shows the program's text and places nothing.
    TestEditor f;
    f.doc.m_pOperandPool->Group(OperandKind::Timer).m_nFree = 1;
    f.placeDialog = [](PlaceDialogData& d) {
        static_cast<CTimer*>(d.pBlock)->m_nMode = 6;
        return (INT_PTR)1;
    };
    EXPECT_EQ(f.PlaceWithMouse(ID_TOOL_TIMER, 100, 100), nullptr);
    ASSERT_EQ(f.m_messages.size(), 1u);
    EXPECT_STREQ(f.m_messages[0], kTextTimerOverRange);
}

TEST(MouseDrawing, TimerNumbersSkipUsedOnesAndMode6TakesTwo) {
    TestEditor e;
    for (int no : {1, 2, 4}) {
        CString s;
        s.Format("B%.3d", no);
        static_cast<CTimer*>(e.Add(20, s, 100 * no, 100))->m_nTimerNo = no;
    }
    e.RecountOperands();
    CString proposed;
    e.placeDialog = [&](PlaceDialogData& d) {
        proposed = d.strNumber;
        static_cast<CTimer*>(d.pBlock)->m_nMode = 6;
        return (INT_PTR)1;
    };
    auto* t = dynamic_cast<CTimer*>(e.PlaceWithMouse(ID_TOOL_TIMER, 100, 400));
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(proposed, "03");
    EXPECT_EQ(t->m_nTimerNo, 3);
    EXPECT_EQ(t->m_nTimerNo2, 5);
    EXPECT_EQ(t->m_nPinCount, 6);
}

TEST(MouseDrawing, BlockLimitAndProgramBytes) {
    TestEditor e;
    for (int i = 0; i < 260; ++i) {
        CString s;
        s.Format("B%.3d", i + 1);
        e.Add(16, s, 10, 10); // pulse: 4 bytes each
    }
    EXPECT_EQ(e.PlaceWithMouse(ID_TOOL_AND, 300, 300), nullptr) << "260 numbered blocks";
    EXPECT_NE(e.PlaceWithMouse(ID_TOOL_HIGH, 300, 300), nullptr) << "High still places";
    EXPECT_FALSE(e.IsToolEnabled(ID_TOOL_AND));
    EXPECT_TRUE(e.IsToolEnabled(ID_TOOL_HIGH));

    // The byte limit: a diagram of 6000 bytes refuses every numbered block, one of 5999 takes one more.
    for (int extra : {19, 20}) {
        TestEditor f;
        f.maxBlocks = 1000;
        for (int i = 0; i < 260; ++i) {
            CString s;
            s.Format("B%.3d", i + 1);
            f.Add(54, s, 10, 10); // analog ramp: 23 bytes
        }
        if (extra == 19) {
            f.Add(17, "B900", 10, 10);    // 6
            f.Add(24, "B901", 10, 10);    // 8
            f.Add(20, "B902", 10, 10, 7); // 5
        } else {
            f.Add(24, "B901", 10, 10);    // 8
            f.Add(20, "B902", 10, 10, 6); // 12
        }
        ASSERT_EQ(f.ProgramBytesUsed(), 5980 + extra);
        const bool placed = f.PlaceWithMouse(ID_TOOL_AND, 300, 300) != nullptr;
        EXPECT_EQ(placed, extra == 19) << f.ProgramBytesUsed();
    }
}

TEST(MouseDrawing, SelectDragAndReroute) {
    TestEditor e;
    fbd::test::DrawSmallProgram(e);
    // Select Q01 and drag it left of the timer: its input link turns into the five-segment shape.
    e.Press(730, 110);
    ASSERT_EQ(e.m_nSelBlocks, 1);
    e.Move(450, 310, MK_LBUTTON);
    e.Release(450, 310);
    EXPECT_EQ(e.FindBlock("Q01")->m_ptPos, CPoint(420, 300));
    const LinkRecord& l = e.LinkAt(3);
    EXPECT_EQ(std::vector<CPoint>(l.m_points.begin(), l.m_points.end()),
              (std::vector<CPoint>{{580, 120}, {580, 225}, {400, 225}, {400, 330}}));
    EXPECT_TRUE(e.Consistent());
    // Dragged back right of the timer: three segments halfway between the pins.
    e.Press(450, 310);
    e.Move(730, 110, MK_LBUTTON);
    e.Release(730, 110);
    EXPECT_EQ(std::vector<CPoint>(l.m_points.begin(), l.m_points.end()),
              (std::vector<CPoint>{{630, 120}, {630, 120}, {630, 130}, {630, 130}}));
    // Dragged away and back to the press point: no undo entry.
    const int entries = e.m_undo.n;
    e.Press(730, 110);
    e.Move(800, 200, MK_LBUTTON);
    e.Move(730, 110, MK_LBUTTON);
    e.Release(730, 110);
    EXPECT_EQ(e.m_undo.n, entries);
    // With Shift held the move does nothing.
    e.Press(730, 110);
    e.Move(800, 200, MK_LBUTTON | MK_SHIFT);
    e.Release(800, 200);
    EXPECT_EQ(e.FindBlock("Q01")->m_ptPos, CPoint(700, 100));
}

TEST(MouseDrawing, RubberBand) {
    for (bool reversed : {false, true}) {
        TestEditor e;
        fbd::test::DrawSmallProgram(e);
        const CPoint a(80, 80), b(380, 320);
        const CPoint from = reversed ? b : a, to = reversed ? a : b;
        e.DragTo(from, to);
        EXPECT_EQ(e.m_nSelBlocks, 3) << reversed; // I01, I02 and B001
        EXPECT_EQ(e.m_nSelLinks, 2) << reversed;  // the two links between them lie wholly inside
    }
    TestEditor e;
    fbd::test::DrawSmallProgram(e);
    e.Click(900, 500);
    EXPECT_EQ(e.m_bHasSelection, 0);
    // A band that only grazes a block selects it.
    e.DragTo({1000, 600}, {755, 150});
    EXPECT_EQ(e.m_nSelBlocks, 1);
    EXPECT_TRUE(e.FindBlock("Q01")->m_bSelected);
}

TEST(MouseDrawing, RestingOnAPinStartsAConnection) {
    TestEditor e;
    fbd::test::DrawSmallProgram(e);
    e.OnEditorCommand(ID_TOOL_AND); // AND tool
    e.Move(560, 140);         // timer output 1
    EXPECT_EQ(e.m_nCurTool, kToolConnect);
    e.Move(600, 400); // away from the pin, nothing started: the AND tool comes back
    EXPECT_EQ(e.m_nCurTool, 24);
    e.Move(300, 145); // AND input 3
    e.Click(300, 145);
    e.Move(160, 280);
    e.Click(160, 280); // I02's output
    EXPECT_EQ(e.m_nCurTool, 24);
    EXPECT_GE(e.LinkIndex("I02", "B001"), 0);
    EXPECT_STREQ(e.PinOf("B001", "3", 0).m_strConnection, "I02");
    EXPECT_TRUE(e.Consistent());
}

TEST(MouseDrawing, RightPressAndDoubleClick) {
    TestEditor e;
    fbd::test::DrawSmallProgram(e);
    e.OnEditorCommand(ID_TOOL_AND);
    e.OnSheetRButtonDown(MK_RBUTTON, CPoint(900, 500));
    EXPECT_EQ(e.m_nCurTool, kToolSelect);
    EXPECT_EQ(e.m_nLastMenu, 0u) << "the tool is cancelled, no menu";
    e.OnSheetRButtonDown(MK_RBUTTON, CPoint(330, 110));
    EXPECT_EQ(e.m_nLastMenu, kMenuItem);
    EXPECT_TRUE(e.FindBlock("B001")->m_bSelected);
    e.OnSheetRButtonDown(MK_RBUTTON, CPoint(900, 500));
    EXPECT_EQ(e.m_nLastMenu, kMenuSheet);
    EXPECT_EQ(e.m_bHasSelection, 0);
    EXPECT_EQ(e.m_ptRightClick, CPoint(900, 500));
    e.m_nLastMenu = 0;
    e.OnSheetRButtonDown(MK_RBUTTON, CPoint(1200, 500)); // outside the page
    EXPECT_EQ(e.m_nLastMenu, 0u);
}

TEST(MouseDrawing, ZoomSequence) {
    TestEditor e;
    e.m_fZoom = 0.8f;
    const float in[] = {1.0f,        1.25f,         1.5625f,         1.953125f,
                        2.44140625f, 3.0517578125f, 3.814697265625f, 4.76837158203125f};
    for (float z : in) {
        EXPECT_TRUE(e.IsEditorCommandEnabled(ID_VIEW_ZOOM_IN));
        e.OnEditorCommand(ID_VIEW_ZOOM_IN);
        EXPECT_FLOAT_EQ(e.m_fZoom, z);
    }
    EXPECT_FALSE(e.IsEditorCommandEnabled(ID_VIEW_ZOOM_IN));
    e.OnEditorCommand(ID_VIEW_ZOOM_IN);
    EXPECT_FLOAT_EQ(e.m_fZoom, 4.76837158203125f);
    e.OnEditorCommand(ID_VIEW_ZOOM_BACK);
    EXPECT_FLOAT_EQ(e.m_fZoom, 0.8f);
    const float out[] = {0.64f, 0.512f, 0.4096f, 0.32768f, 0.262144f, 0.2097152f};
    for (float z : out) {
        e.OnEditorCommand(ID_VIEW_ZOOM_OUT);
        EXPECT_FLOAT_EQ(e.m_fZoom, z);
    }
    EXPECT_FALSE(e.IsEditorCommandEnabled(ID_VIEW_ZOOM_OUT));
    e.m_bKeyPad = 1;
    const int before = e.m_nInvalidations;
    e.OnEditorCommand(ID_VIEW_ZOOM_IN);
    EXPECT_FLOAT_EQ(e.m_fZoom, 0.2097152f);
    EXPECT_GT(e.m_nInvalidations, before) << "still redraws";
}

TEST(MouseDrawing, CoordinatesWithZoomScrollAndCentring) {
    TestEditor e;
    e.m_fZoom = 0.5f;
    e.m_viewport.client = CSize(1000, 600);
    // The page is 545 x 340 at this zoom: centred with offsets 227 and 130.
    int offX, offY;
    e.CenteringOffsets(offX, offY);
    EXPECT_EQ(offX, 227);
    EXPECT_EQ(offY, 130);
    EXPECT_EQ(e.SheetPointOf(CPoint(327, 230)), CPoint(200, 200));
    e.m_fZoom = 2.0f;
    e.m_viewport.scroll = CPoint(100, 50);
    e.CenteringOffsets(offX, offY);
    EXPECT_EQ(offX, 0);
    EXPECT_EQ(e.SheetPointOf(CPoint(300, 350)), CPoint(200, 200));
    // The page pane names the page under the pointer.
    e.m_nPagesAcross = 3;
    e.m_nPagesDown = 2;
    e.m_fZoom = 0.25f;
    e.m_viewport.scroll = CPoint(0, 0);
    e.Press(1000 / 2 - 408 + 272 * 2 + 10, 600 / 2 - 170 + 170 + 10); // second row, third column
    EXPECT_STREQ(e.m_statusPanes[5], "2-C");
}

TEST(MouseDrawing, AStalePinIdIsNoPin) {
    TestEditor e;
    e.Add(2, "I01", 100, 100);
    e.Add(5, "Q01", 300, 100);
    e.OnEditorCommand(ID_TOOL_CONNECT);
    e.m_nWireState[2] = 99; // the pin under the pointer was removed since the last move
    e.Press(10, 10);
    EXPECT_EQ(e.m_nWireState[0], 0) << "no wire starts at a pin that does not exist";
    e.Move(160, 130);
    e.Click(160, 130);
    EXPECT_EQ(e.m_nWireState[0], 1);
    e.m_nWireState[2] = 99;
    e.Press(10, 10);
    EXPECT_EQ(e.m_linkTable.Size(), 0) << "and none ends at one";
    EXPECT_EQ(e.m_nWireState[0], 1);
}

// Moving the mouse over the sheet redraws it only when the hovered block changes (its label comes or goes):
// a pointer resting on one block or crossing empty paper costs no repaint.
TEST(MouseDrawing, HoverRedrawsOnlyWhenTheHoveredBlockChanges) {
    TestEditor e;
    e.Add(2, "I01", 100, 100);
    e.Add(5, "Q01", 300, 100);
    e.Move(600, 500); // empty paper
    const struct {
        int x, y;
        bool redraw;
        const char* where;
    } steps[] = {
        {610, 510, false, "still on empty paper"}, {110, 110, true, "onto I01"},
        {115, 112, false, "within I01"},           {310, 110, true, "from I01 onto Q01"},
        {600, 500, true, "off Q01"},               {620, 520, false, "empty paper again"},
    };
    for (const auto& s : steps) {
        const int before = e.m_nInvalidations;
        e.Move(s.x, s.y);
        EXPECT_EQ(e.m_nInvalidations > before, s.redraw) << s.where;
    }
}

// A link selected with a click is the selection: Delete, Cut and Copy take it, and a click on another link
// selects that one alone.
TEST(MouseDrawing, AClickedLinkIsTheSelection) {
    TestEditor e;
    fbd::test::DrawSmallProgram(e);
    auto pointOn = [&](const char* from, const char* to) {
        const CPoint a = e.PinOf(from, "0", 1).m_ptPin;
        const CPoint p0 = e.LinkAt(e.LinkIndex(from, to)).m_points[0];
        EXPECT_EQ(a.y, p0.y);
        return CPoint((a.x + p0.x) / 2, a.y);
    };
    const CPoint onFirst = pointOn("I02", "B001"), onSecond = pointOn("I01", "B001");
    e.Click(onFirst.x, onFirst.y);
    EXPECT_TRUE(e.LinkAt(e.LinkIndex("I02", "B001")).m_bSelected);
    EXPECT_EQ(e.m_bHasSelection, 1);
    EXPECT_TRUE(e.IsEditorCommandEnabled(ID_EDIT_DELETE_KEY));
    EXPECT_TRUE(e.IsEditorCommandEnabled(ID_EDIT_COPY));

    e.Click(onSecond.x, onSecond.y);
    EXPECT_FALSE(e.LinkAt(e.LinkIndex("I02", "B001")).m_bSelected) << "the earlier link is let go";
    EXPECT_TRUE(e.LinkAt(e.LinkIndex("I01", "B001")).m_bSelected);
    EXPECT_EQ(e.m_nSelLinks, 1);

    e.OnEditorCommand(ID_EDIT_DELETE_KEY);
    EXPECT_LT(e.LinkIndex("I01", "B001"), 0);
    EXPECT_EQ(e.PinOf("B001", "1", 0).m_bConnected, 0);
    EXPECT_STREQ(e.PinOf("B001", "1", 0).m_strConnection, "");
    EXPECT_EQ(e.m_blockList.Size(), 5) << "the blocks stay";
    EXPECT_TRUE(e.Consistent());
}
namespace {

// An input I01 at i linked to an output Q01 at q, built without the mouse.
void AddInputToOutput(TestEditor& e, CPoint i, CPoint q) {
    e.Add(2, "I01", i.x, i.y);
    e.Add(5, "Q01", q.x, q.y);
    e.Link("I01", "0", "Q01", "1");
}

std::vector<CPoint> RoutePoints(const TestEditor& e, int nLink) {
    const LinkRecord& l = e.m_linkTable.m_links[(size_t)nLink];
    return std::vector<CPoint>(l.m_points.begin(), l.m_points.end());
}

} // namespace

// A selected link's segment dragged with the mouse: the vertical run of a forward link moves sideways only
// between its two pins, the middle run of a backward link up and down; the pointer shows which way it
// moves, and the release records one undo step.
TEST(MouseDrawing, SegmentDragStaysBetweenThePins) {
    TestEditor f; // forward: from (160, 130) to (400, 280), the run at x 280
    AddInputToOutput(f, {100, 100}, {400, 250});
    ASSERT_EQ(RoutePoints(f, 0), (std::vector<CPoint>{{280, 130}, {280, 130}, {280, 280}, {280, 280}}));
    const int entries = f.m_undo.n, marks = f.m_nModifiedMarks;
    f.Press(280, 200);
    EXPECT_EQ(f.m_nSelLinks, 1);
    f.Move(300, 200, MK_LBUTTON);
    EXPECT_EQ(f.m_nCursor, kCursorVerticalSegment);
    EXPECT_EQ(RoutePoints(f, 0), (std::vector<CPoint>{{300, 130}, {300, 130}, {300, 280}, {300, 280}}));
    for (int x : {401, 159}) { // past either pin: the run stays where it was, the pointer still shows the way
        f.Move(x, 200, MK_LBUTTON);
        EXPECT_EQ(f.m_nCursor, kCursorVerticalSegment) << x;
        EXPECT_EQ(RoutePoints(f, 0)[1], CPoint(300, 130)) << x;
    }
    f.Move(160, 200, MK_LBUTTON); // on the source pin's x: still inside
    EXPECT_EQ(RoutePoints(f, 0)[2], CPoint(160, 280));
    f.Release(160, 200);
    EXPECT_EQ(f.m_undo.n, entries + 1);
    EXPECT_EQ(f.m_nModifiedMarks, marks + 1);
    EXPECT_EQ(f.m_bDragLink, 0);
    EXPECT_TRUE(f.Consistent());
    f.Move(160, 250); // hovering on the selected link's run
    EXPECT_EQ(f.m_nCursor, kCursorVerticalSegment);

    TestEditor b; // backward: from (460, 130) to (100, 330), the middle run at y 230
    AddInputToOutput(b, {400, 100}, {100, 300});
    ASSERT_EQ(RoutePoints(b, 0), (std::vector<CPoint>{{480, 130}, {480, 230}, {80, 230}, {80, 330}}));
    b.Press(300, 230);
    b.Move(310, 270, MK_LBUTTON);
    EXPECT_EQ(b.m_nCursor, kCursorHorizontalSegment);
    EXPECT_EQ(RoutePoints(b, 0), (std::vector<CPoint>{{480, 130}, {480, 270}, {80, 270}, {80, 330}}));
    b.Move(310, 2, MK_LBUTTON); // never to 2 units from the sheet's top
    EXPECT_EQ(b.m_nCursor, kCursorHorizontalSegment);
    EXPECT_EQ(RoutePoints(b, 0)[1], CPoint(480, 270));
    b.Release(310, 2);
    EXPECT_EQ(b.m_undo.n, entries + 1);
    b.Move(400, 270);
    EXPECT_EQ(b.m_nCursor, kCursorHorizontalSegment);
}

// A block dragged with the mouse takes its links along, each by the row of the re-routing rules that fits
// where its pin went: the source's rows (C1, C2, B, A1, A2), the destination's (DC1, DC2, DB, DA1', DA1,
// DA2), and the stagger of input 3 on a gate (20 units) deciding when a link turns backward. Every drag grabs
// the block 20 units right of and below its corner.
TEST(MouseDrawing, DraggedBlocksReRouteTheirLinksRowByRow) {
    struct Step {
        const char* row;
        CPoint from, to;
        std::vector<CPoint> points;
    };
    auto run = [](TestEditor& e, int link, const std::vector<Step>& steps) {
        for (const Step& st : steps) {
            e.ClearEditMarks();
            e.DragTo(st.from, st.to);
            EXPECT_EQ(RoutePoints(e, link), st.points) << st.row;
            EXPECT_TRUE(e.Consistent()) << st.row;
        }
    };
    {
        TestEditor e; // the source I01 moves; Q01's input at (400, 130)
        AddInputToOutput(e, {100, 100}, {400, 100});
        run(e, 0,
            {{"C1", {120, 120}, {120, 170}, {{280, 180}, {280, 180}, {280, 130}, {280, 130}}},
             {"C2", {120, 170}, {270, 170}, {{310, 180}, {310, 180}, {310, 130}, {310, 130}}},
             {"B", {270, 170}, {400, 320}, {{460, 330}, {460, 230}, {380, 230}, {380, 130}}},
             {"A1", {400, 320}, {420, 340}, {{480, 350}, {480, 230}, {380, 230}, {380, 130}}},
             {"A2", {420, 340}, {120, 340}, {{280, 350}, {280, 130}, {400, 130}, {400, 130}}}});
    }
    {
        TestEditor e; // the destination Q01 moves; I01's output at (160, 130)
        AddInputToOutput(e, {100, 100}, {400, 100});
        run(e, 0,
            {{"DC1", {420, 120}, {320, 170}, {{280, 130}, {280, 130}, {280, 180}, {280, 180}}},
             {"DC2", {320, 170}, {270, 170}, {{250, 130}, {250, 130}, {250, 180}, {250, 180}}},
             {"DB", {270, 170}, {120, 320}, {{180, 130}, {180, 230}, {80, 230}, {80, 330}}},
             {"DA1'", {120, 320}, {110, 330}, {{180, 130}, {180, 230}, {80, 230}, {80, 340}}},
             {"DA1", {110, 330}, {90, 330}, {{180, 130}, {180, 230}, {70, 230}, {70, 340}}},
             {"DA2", {90, 330}, {420, 330}, {{280, 130}, {280, 130}, {280, 340}, {280, 340}}}});
    }
    {
        TestEditor e; // input 3 of an AND at (400, 145): forward while the source stands 20 units short of it
        e.Add(2, "I01", 100, 100);
        e.Add(24, "B001", 400, 100);
        e.Link("I01", "0", "B001", "3");
        ASSERT_EQ(e.LinkAt(0).m_points[0], CPoint(270, 130));
        run(e, 0,
            {{"C2 at x - 20", {120, 120}, {340, 120}, {{380, 130}, {380, 130}, {380, 145}, {380, 145}}},
             {"B one unit on", {340, 120}, {341, 120}, {{401, 130}, {401, 137}, {380, 137}, {380, 145}}}});
    }
}

// The user's way to a stale pin id: with Connect current the pointer rests on an output's input pin, and Undo
// (its key) takes that output away. A press there, on empty paper now, starts no wire from another pin, and a
// click on Q01's input after it makes no link.
TEST(MouseDrawing, APinTakenAwayByUndoUnderThePointerIsNoPin) {
    TestEditor e;
    ASSERT_NE(e.PlaceWithMouse(ID_TOOL_INPUT, 100, 100), nullptr);
    ASSERT_NE(e.PlaceWithMouse(ID_TOOL_OUTPUT, 300, 100), nullptr);
    CItemBase* last = e.PlaceWithMouse(ID_TOOL_OUTPUT, 300, 300);
    ASSERT_NE(last, nullptr);
    const CString sym = last->m_strSymbol;
    e.OnEditorCommand(ID_TOOL_CONNECT);
    const CPoint pin = e.PinOf(sym, "1", 0).m_ptPin;
    e.Move(pin.x, pin.y);
    e.OnEditorCommand(ID_EDIT_UNDO);
    ASSERT_EQ(e.FindBlock(sym), nullptr);
    e.Press(pin.x, pin.y);
    e.Release(pin.x, pin.y);
    EXPECT_EQ(e.m_nWireState[0], 0) << "no wire starts at another pin";
    const CPoint q1 = e.PinOf("Q01", "1", 0).m_ptPin;
    e.Move(q1.x, q1.y);
    e.Click(q1.x, q1.y);
    EXPECT_EQ(e.m_linkTable.Size(), 0);
}
