// The pin and link edits of parameter changes: unlinking, fresh routes for a pin's links, pins added and
// removed with the block's pins laid out again, renaming, the removal of a cut wire as a whole, the station
// fields of the data link blocks, and the pin positions of a block put back by code.
#include "EditorTestSupport.h"
#include "fbd/blocks/ArithBlocks.h"

using namespace fbd;
using fbd::test::TestEditor;

namespace {

std::vector<int> PinYs(const TestEditor& e, const char* sym, int kind, int from, int to) {
    std::vector<int> ys;
    for (int n = from; n <= to; ++n) {
        CString no;
        no.Format("%d", n);
        const int i = e.Pin(sym, no, kind);
        ys.push_back(i >= 0 ? e.m_pinTable.m_pins[(size_t)i].m_ptPin.y : -1);
    }
    return ys;
}

// I01 feeds Q01 through a cut wire: I01 -> 1001 ... 1002 -> Q01.
void CutWire(TestEditor& e) {
    e.Add(2, "I01", 0, 100);
    e.Add(5, "Q01", 500, 100);
    e.Link("I01", "0", "Q01", "1");
    e.CutLink(0, 0, 0);
}

} // namespace

TEST(PinEdits, UnlinkPinRemovesTheFirstLinkOnly) {
    TestEditor e;
    e.Add(2, "I01", 0, 100);
    for (const char* q : {"Q01", "Q02", "Q03"})
        e.Add(5, q, 300, 100 + 100 * (q[2] - '1'));
    e.Link("I01", "0", "Q01", "1");
    e.Link("I01", "0", "Q02", "1");
    e.Link("I01", "0", "Q03", "1");
    e.UnlinkPin(e.FindBlock("I01"), 0, 1);
    EXPECT_EQ(e.PinOf("I01", "0", 1).m_nLinkCount, 2);
    EXPECT_EQ(e.LinkIndex("I01", "Q01"), -1);
    EXPECT_TRUE(e.PinOf("Q01", "1", 0).m_strConnection.IsEmpty());
    EXPECT_TRUE(e.Consistent());
}

TEST(PinEdits, UnlinkingAnInputFedThroughACutWireRemovesTheWholeWire) {
    TestEditor e;
    CutWire(e);
    ASSERT_EQ(e.m_blockList.Size(), 4);
    e.UnlinkPin(e.FindBlock("Q01"), 1, 0);
    EXPECT_EQ(e.m_blockList.Size(), 2);
    EXPECT_EQ(e.m_linkTable.Size(), 0);
    EXPECT_EQ(e.m_pinTable.Size(), 3);
    EXPECT_EQ(e.PinOf("I01", "0", 1).m_nLinkCount, 0);
    EXPECT_TRUE(e.Consistent());
}

TEST(PinEdits, UnlinkInputPin1ClearsADefaultName) {
    TestEditor e;
    e.Add(23, "B001", 100, 100, 0);
    e.PinAt(e.Pin("B001", "1", 0)).m_strConnection = "Ai01";
    e.UnlinkInputPin1("B001");
    EXPECT_TRUE(e.PinOf("B001", "1", 0).m_strConnection.IsEmpty());
}

TEST(PinEdits, RemovePinLinkMakesEachLinkAgain) {
    TestEditor e;
    e.Add(2, "I01", 0, 100);
    e.Add(5, "Q01", 300, 100);
    e.Add(5, "Q02", 300, 300);
    e.Link("I01", "0", "Q01", "1");
    e.Link("I01", "0", "Q02", "1");
    // The user had dragged the first route elsewhere.
    e.LinkAt(0).m_points[0].x = 999;
    e.RemovePinLink(e.FindBlock("I01"), 0, 1);
    ASSERT_EQ(e.m_linkTable.Size(), 2);
    EXPECT_GE(e.LinkIndex("I01", "Q01"), 0);
    EXPECT_GE(e.LinkIndex("I01", "Q02"), 0);
    for (const LinkRecord& l : e.m_linkTable.m_links) {
        EXPECT_EQ(l.m_points.size(), 4u);
        EXPECT_NE(l.m_points[0].x, 999);
    }
    EXPECT_TRUE(e.Consistent());
}

TEST(PinEdits, RemovePinLinkKeepsACutWireAndMakesItsLinkAgain) {
    // The first link of I01 enters a cut wire. Every link at the pin is made again, that one too: the cut
    // wire stays (its split points, pins and second half), so Q01 is still fed over it.
    TestEditor e;
    CutWire(e);
    e.Add(5, "Q02", 500, 300);
    e.Link("I01", "0", "Q02", "1");
    const int pins = e.m_pinTable.Size();
    e.LinkAt(e.LinkIndex("I01", "1001")).m_points[0].x = 999; // a route the user dragged
    e.RemovePinLink(e.FindBlock("I01"), 0, 1);
    EXPECT_EQ(e.m_linkTable.Size(), 3);
    EXPECT_GE(e.LinkIndex("I01", "Q02"), 0);
    ASSERT_GE(e.LinkIndex("I01", "1001"), 0);
    EXPECT_NE(e.LinkAt(e.LinkIndex("I01", "1001")).m_points[0].x, 999) << "a fresh route";
    EXPECT_GE(e.LinkIndex("1002", "Q01"), 0);
    EXPECT_STREQ(e.PinOf("Q01", "1", 0).m_strConnection, "1002");
    EXPECT_STREQ(e.PinOf("1001", "1", 0).m_strConnection, "I01");
    EXPECT_EQ(e.PinOf("I01", "0", 1).m_nLinkCount, 2);
    EXPECT_EQ(e.m_pinTable.Size(), pins);
    EXPECT_TRUE(e.Consistent());
}

// Both ends of a pin's first link as places in the pin table, from either end; nothing found leaves both
// answers as they were. A mode change that moves an input learns its link's ends this way.
TEST(PinEdits, FindPinLinkGivesBothEndsOfThePinsFirstLink) {
    TestEditor e;
    e.Add(2, "I01", 0, 100);
    e.Add(24, "B001", 300, 100);
    e.Link("I01", "0", "B001", "2");
    const int out = e.Pin("I01", "0", 1), in = e.Pin("B001", "2", 0);
    int s = -7, d = -7;
    e.FindPinLink(e.FindBlock("B001"), 2, 0, s, d);
    EXPECT_EQ(std::make_pair(s, d), std::make_pair(out, in)) << "from the input";
    s = d = -7;
    e.FindPinLink(e.FindBlock("I01"), 0, 1, s, d);
    EXPECT_EQ(std::make_pair(s, d), std::make_pair(out, in)) << "from the output";
    s = d = -7;
    e.FindPinLink(e.FindBlock("B001"), 1, 0, s, d);
    EXPECT_EQ(std::make_pair(s, d), std::make_pair(-7, -7)) << "an input without a link";
    e.FindPinLink(e.FindBlock("B001"), 9, 0, s, d);
    EXPECT_EQ(std::make_pair(s, d), std::make_pair(-7, -7)) << "no such pin";
}

TEST(PinEdits, AddRemovePinLaysThePinsOut) {
    {
        TestEditor e;
        CItemBase* c = e.Add(21, "B001", 100, 100, 7);
        e.RemovePinAt(e.Pin("B001", "5", 0));
        e.AddRemovePin(c, 5, 1, 0);
        EXPECT_EQ(PinYs(e, "B001", 0, 1, 5), (std::vector<int>{103, 115, 127, 140, 152}));
    }
    {
        TestEditor e;
        CItemBase* t = e.Add(20, "B001", 100, 100, 6);
        e.RemovePinAt(e.Pin("B001", "2", 1));
        e.AddRemovePin(t, 2, 1, 1);
        EXPECT_EQ(PinYs(e, "B001", 1, 0, 2), (std::vector<int>{115, 130, 145}));
        EXPECT_EQ(e.PinOf("B001", "2", 1).m_ptPin.x, 160);
    }
    {
        TestEditor e;
        CItemBase* t = e.Add(20, "B001", 100, 100, 6);
        static_cast<CTimer*>(t)->m_nMode = 0;
        t->m_nPinCount = 4;
        e.AddRemovePin(t, 2, 0, 1);
        EXPECT_EQ(PinYs(e, "B001", 1, 0, 1), (std::vector<int>{120, 140}));
        EXPECT_EQ(e.Pin("B001", "2", 1), -1);
    }
    {
        TestEditor e;
        CItemBase* c = e.Add(21, "B001", 100, 100, 0);
        e.Add(21, "B002", 300, 100, 0);
        c->m_nPinCount = 6;
        e.AddRemovePin(c, 5, 1, 0);
        e.AddRemovePin(c, 5, 0, 0);
        EXPECT_EQ(PinYs(e, "B001", 0, 1, 4), (std::vector<int>{112, 124, 136, 148}));
    }
    {
        TestEditor e;
        CItemBase* r = e.Add(54, "B001", 100, 100);
        e.AddRemovePin(r, 10, 0, 0);
        e.AddRemovePin(r, 10, 1, 0);
        EXPECT_EQ(PinYs(e, "B001", 0, 1, 10),
                  (std::vector<int>{111, 122, 133, 144, 155, 166, 177, 188, 199, 210}));
    }
}

TEST(PinEdits, RenameConnection) {
    TestEditor e;
    CutWire(e); // 1002 is labelled I01 (the source), 1001 Q01/1
    e.Add(5, "Q02", 500, 300);
    e.Link("I01", "0", "Q02", "1");
    e.FindBlock("I01")->m_strSymbol = "I02";
    e.RenameConnection("I01", "I02");
    EXPECT_STREQ(e.FindBlock("1002")->m_strLabel, "I02");
    EXPECT_STREQ(e.PinOf("Q02", "1", 0).m_strConnection, "I02");
    EXPECT_GE(e.LinkIndex("I02", "Q02"), 0);
    EXPECT_TRUE(e.Consistent());
    e.FindBlock("Q01")->m_strSymbol = "Q03";
    e.RenameConnection("Q01", "Q03");
    EXPECT_STREQ(e.FindBlock("1001")->m_strLabel, "Q03/1");

    // Names of four characters follow a rename too, so a wire's label never names a block that is gone: an
    // analog input renamed in its dialog (Ai01 to Ai02) feeding input 2 of a comparator through a cut wire.
    TestEditor a;
    a.Add(3, "Ai01", 0, 100);
    a.Add(23, "B001", 500, 100);
    a.Link("Ai01", "0", "B001", "2");
    a.CutLink(0, 0, 0);
    ASSERT_STREQ(a.FindBlock("1002")->m_strLabel, "Ai01");
    a.FindBlock("Ai01")->m_strSymbol = "Ai02";
    a.RenameConnection("Ai01", "Ai02");
    EXPECT_STREQ(a.FindBlock("1002")->m_strLabel, "Ai02");
    EXPECT_STREQ(a.FindBlock("1001")->m_strLabel, "B001/2") << "the other end's label keeps its name";
    EXPECT_TRUE(a.Consistent());

    TestEditor f;
    f.Add(24, "B001", 0, 100);
    f.Add(5, "Q01", 500, 100);
    f.Link("B001", "0", "Q01", "1");
    f.CutLink(0, 0, 0);
    f.FindBlock("1001")->m_strLabel = "B001/1";
    f.FindBlock("B001")->m_strSymbol = "B009";
    f.RenameConnection("B001", "B009");
    EXPECT_STREQ(f.FindBlock("1002")->m_strLabel, "B009");
    EXPECT_STREQ(f.FindBlock("1001")->m_strLabel, "B009/1");
    f.FindBlock("1001")->m_strLabel = "B0";
    f.RenameConnection("B0", "XX");
    EXPECT_STREQ(f.FindBlock("1001")->m_strLabel, "B0") << "labels of two characters are never touched";
}

TEST(PinEdits, RemoveSplitPairLeavesNoPinsOfRemovedBlocks) {
    TestEditor e;
    CutWire(e);
    // The downstream half is already gone: the partner keeps no pin either.
    e.RemoveLinkAt(e.LinkIndex("1002", "Q01"));
    e.PinAt(e.Pin("Q01", "1", 0)).m_bConnected = 0;
    e.PinAt(e.Pin("Q01", "1", 0)).m_strConnection.Empty();
    e.PinAt(e.Pin("1002", "", 1)).m_nLinkCount = 0;
    e.UnlinkPin(e.FindBlock("I01"), 0, 1); // removes I01 -> 1001 and then the pair
    EXPECT_EQ(e.FindBlock("1001"), nullptr);
    EXPECT_EQ(e.FindBlock("1002"), nullptr);
    EXPECT_EQ(e.Pin("1002", "", 1), -1);
    EXPECT_TRUE(e.Consistent());
}

TEST(PinEdits, RemoveUnusedSplitBlocksRemovesAHalfCutWire) {
    TestEditor e;
    CutWire(e);
    e.UnlinkInputPin1("Q01"); // removes the wire's downstream half through RemoveSplitPair of 1002
    EXPECT_EQ(e.m_blockList.Size(), 2);
    TestEditor f;
    CutWire(f);
    const int l = f.LinkIndex("1002", "Q01");
    f.ClearEditMarks();
    f.SelectLink(l);
    // Only the downstream link goes (a deletion would take the split points with it, so remove by hand).
    f.RemoveLinkAt(l);
    f.PinAt(f.Pin("Q01", "1", 0)).m_bConnected = 0;
    f.PinAt(f.Pin("Q01", "1", 0)).m_strConnection.Empty();
    f.PinAt(f.Pin("1002", "", 1)).m_nLinkCount = 0;
    f.RemoveUnusedSplitBlocks();
    EXPECT_EQ(f.FindBlock("1001"), nullptr);
    EXPECT_EQ(f.FindBlock("1002"), nullptr);
    EXPECT_EQ(f.m_linkTable.Size(), 0);
    EXPECT_EQ(f.PinOf("I01", "0", 1).m_nLinkCount, 0);
    EXPECT_TRUE(f.Consistent());
}

// AS and MD have no counter mode: their third operand, which sits where a counter keeps its mode, never
// moves their inputs to a counter's mode-7 row. Whatever V3 holds (7 included), aligned inputs stay at
// y + 12n, where placing put them and where the block is drawn.
TEST(PinLayout, ArithmeticBlocksKeepTheirInputRowWhateverTheThirdOperand) {
    for (int type : {50, 51}) {
        for (int v3 : {0, 7}) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", V3 " << v3);
            TestEditor e;
            CItemBase* b = e.Add(type, "B001", 100, 100);
            auto* arith = dynamic_cast<CArithBlock*>(b);
            ASSERT_NE(arith, nullptr);
            arith->m_nPreValue3 = v3;
            b->m_ptPos = CPoint(200, 300);
            e.AlignPinsOfBlock(b);
            EXPECT_EQ(PinYs(e, "B001", 0, 1, 4), (std::vector<int>{312, 324, 336, 348}));
            EXPECT_EQ(PinYs(e, "B001", 1, 0, 1), (std::vector<int>{320, 340}));
        }
    }
}

// The rows of the layout that depend on the kind and its mode, each block placed at (100, 100), moved to
// (200, 300) and aligned: outputs at x + 60, inputs at x, with the y of the row. Timers: y + 20n + 20 for
// their outputs (y + 15n + 15 in mode 6), inputs y + 20n in modes 0, 4 and 7, y + 15n in the others;
// comparators: output y + 30, inputs y + 12n in modes 0-2 and 5, y + 15n in the others; a counter outside
// mode 7: outputs y + 20n + 20, inputs y + 12n; AR (12 pins): outputs y + 45 and y + 75, inputs
// y + n * (130 / 11) = y + 11n.
TEST(PinLayout, RowsOfTimersComparatorsCountersAndRamps) {
    struct Case {
        int type, mode;
        std::vector<int> outputs, inputs; // y of pins 0, 1 ... and of inputs 1, 2 ...
    };
    const Case cases[] = {
        {20, 0, {320, 340}, {320, 340}},
        {20, 1, {320, 340}, {315, 330, 345}},
        {20, 6, {315, 330, 345}, {315, 330, 345}},
        {20, 7, {320, 340}, {320, 340}},
        {23, 0, {330}, {312, 324, 336, 348}},
        {23, 3, {330}, {315, 330, 345}},
        {23, 5, {330}, {312, 324, 336, 348}},
        {21, 0, {320, 340}, {312, 324, 336, 348}},
        {54, 0, {345, 375}, {311, 322, 333, 344, 355, 366, 377, 388, 399, 410}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", mode " << c.mode);
        TestEditor e;
        CItemBase* b = e.Add(c.type, "B001", 100, 100, c.mode);
        b->m_ptPos = CPoint(200, 300);
        e.AlignPinsOfBlock(b);
        EXPECT_EQ(PinYs(e, "B001", 1, 0, (int)c.outputs.size() - 1), c.outputs);
        EXPECT_EQ(PinYs(e, "B001", 0, 1, (int)c.inputs.size()), c.inputs);
        EXPECT_EQ(PinYs(e, "B001", 0, (int)c.inputs.size() + 1, (int)c.inputs.size() + 1),
                  std::vector<int>{-1})
            << "no further input";
        for (const PinRecord& p : e.m_pinTable.m_pins)
            EXPECT_EQ(p.m_ptPin.x, p.m_nPinKind == 1 ? 260 : 200)
                << "pin " << p.m_strPinNo << " kind " << p.m_nPinKind;
    }
}

// The two halves of a cut wire, moved to (200, 300) and aligned: the output of each half at (x + 48, y + 12),
// the input at (x, y + 12).
TEST(PinLayout, SplitPointsOfACutWire) {
    TestEditor e;
    CutWire(e);
    for (const char* half : {"1001", "1002"}) {
        CItemBase* b = e.FindBlock(half);
        ASSERT_NE(b, nullptr) << half;
        b->m_ptPos = CPoint(200, 300);
        e.AlignPinsOfBlock(b);
    }
    int pins = 0;
    for (const PinRecord& p : e.m_pinTable.m_pins)
        if (p.m_strBlockSymbol == "1001" || p.m_strBlockSymbol == "1002") {
            ++pins;
            EXPECT_EQ(p.m_ptPin, p.m_nPinKind == 1 ? CPoint(248, 312) : CPoint(200, 312))
                << p.m_strBlockSymbol << " kind " << p.m_nPinKind;
        }
    EXPECT_GE(pins, 2);
}

TEST(PinLayout, AlignPinsOfBlock) {
    TestEditor e;
    CItemBase* c = e.Add(21, "B001", 100, 100, 7);
    e.Add(21, "B002", 400, 100, 7);
    e.AddRemovePin(c, 6, 1, 0); // an input numbered 6 keeps its position
    e.PinAt(e.Pin("B001", "6", 0)).m_ptPin = CPoint(1, 2);
    c->m_ptPos = CPoint(200, 300);
    e.AlignPinsOfBlock(c);
    EXPECT_EQ(PinYs(e, "B001", 0, 1, 5), (std::vector<int>{303, 315, 327, 340, 352}));
    EXPECT_EQ(e.PinOf("B001", "6", 0).m_ptPin, CPoint(1, 2));
    EXPECT_EQ(PinYs(e, "B001", 1, 0, 1), (std::vector<int>{320, 340}));
    EXPECT_EQ(e.PinOf("B002", "1", 0).m_ptPin, CPoint(400, 103)) << "another block is not touched";

    // Pins of a symbol differing only in letter case stay where they are.
    e.Add(24, "b003", 600, 100);
    CItemBase* and3 = e.Add(24, "B003", 700, 100);
    and3->m_ptPos = CPoint(0, 0);
    e.AlignPinsOfBlock(and3);
    EXPECT_EQ(e.PinOf("b003", "1", 0).m_ptPin, CPoint(600, 115));
    EXPECT_EQ(e.PinOf("B003", "1", 0).m_ptPin, CPoint(0, 15));

    // Placed pins and aligned pins agree for the ordinary kinds.
    for (int type : {2, 5, 8, 10, 11, 12, 13, 16, 17, 24, 30, 31, 39, 50, 52, 53}) {
        TestEditor f;
        CString sym;
        sym.Format("X%d", type);
        CItemBase* b = f.Add(type, sym, 100, 100);
        std::vector<CPoint> placed;
        for (const PinRecord& p : f.m_pinTable.m_pins)
            placed.push_back(p.m_ptPin);
        f.AlignPinsOfBlock(b);
        for (size_t i = 0; i < placed.size(); ++i)
            EXPECT_EQ(f.m_pinTable.m_pins[i].m_ptPin, placed[i]) << "type " << type << " pin " << i;
    }
}
