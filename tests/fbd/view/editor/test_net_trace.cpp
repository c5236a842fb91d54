// Net tracing: whether two pins of a diagram may be linked, by kinds and connections, unused pins, the
// high-speed counter inputs, the analog operand blocks, the counter-to-timer rule and the feedback-loop
// search, which ends on any diagram, also on loops that were made by force and on diagrams with very many
// paths.
#include "EditorTestSupport.h"

using namespace fbd;
using fbd::test::TestEditor;

namespace {

int Trace(TestEditor& e, const char* a, const char* an, int ak, const char* b, const char* bn, int bk,
          int reattach = 0, int dest = 0) {
    const int ia = e.Pin(a, an, ak), ib = e.Pin(b, bn, bk);
    EXPECT_GE(ia, 0) << a << "/" << an;
    EXPECT_GE(ib, 0) << b << "/" << bn;
    if (ia < 0 || ib < 0)
        return -1;
    return e.TraceNet(e.PinAt(ia), e.PinAt(ib), reattach, dest);
}

} // namespace

TEST(NetTrace, KindsConnectionsAndOwnInputs) {
    TestEditor e;
    e.Add(24, "B001", 100, 100);
    e.Add(21, "B002", 300, 100);
    e.Add(2, "I01", 0, 100);
    e.Add(2, "I02", 0, 300);
    e.Add(5, "Q01", 500, 100);
    EXPECT_EQ(Trace(e, "B001", "0", 1, "B001", "1", 0), 0) << "main output into its own input";
    EXPECT_EQ(Trace(e, "B002", "1", 1, "B002", "4", 0), 1) << "counter output 1 into its own input 4";
    EXPECT_EQ(Trace(e, "I01", "0", 1, "I02", "0", 1), 0) << "two outputs";
    EXPECT_EQ(Trace(e, "B001", "1", 0, "Q01", "1", 0), 0) << "two inputs";
    e.Link("I01", "0", "Q01", "1");
    EXPECT_EQ(Trace(e, "I02", "0", 1, "Q01", "1", 0), 0) << "input already fed";
    EXPECT_EQ(Trace(e, "I02", "0", 1, "Q01", "1", 0, 1, 0), 1) << "moving the source end of that link";
    EXPECT_EQ(Trace(e, "I02", "0", 1, "Q01", "1", 0, 1, 1), 0) << "moving a destination end onto it";
}

TEST(NetTrace, ModesHighSpeedAndAnalogOperands) {
    TestEditor e;
    e.Add(4, "HS-I01", 0, 0);
    e.Add(21, "B001", 200, 0, 6);   // high-speed counter
    e.Add(21, "B002", 200, 200, 7); // high-speed counter
    e.Add(21, "B003", 200, 400, 0);
    e.Add(24, "B004", 400, 0);
    e.Add(3, "Ai01", 0, 200);
    e.Add(23, "B005", 400, 200, 0);
    e.Add(23, "B006", 400, 400, 5);
    e.Add(20, "B007", 600, 0, 7);
    struct Case {
        const char* name;
        const char *a, *an;
        int ak;
        const char *b, *bn;
        int bk, expected;
    } cases[] = {
        {"1 kHz input into a mode-6 counter's input 1", "HS-I01", "0", 1, "B001", "1", 0, 1},
        {"1 kHz input into an AND", "HS-I01", "0", 1, "B004", "1", 0, 0},
        {"1 kHz input into a mode-0 counter", "HS-I01", "0", 1, "B003", "1", 0, 0},
        {"an AND into a mode-7 counter's input 1", "B004", "0", 1, "B002", "1", 0, 0},
        {"analog input into comparator mode 0 input 2", "Ai01", "0", 1, "B005", "2", 0, 1},
        {"analog input into comparator mode 0 input 1", "Ai01", "0", 1, "B005", "1", 0, 0},
        {"analog input into comparator mode 5 input 2", "Ai01", "0", 1, "B006", "2", 0, 0},
        {"anything into input 2 of a timer in mode 7", "B004", "0", 1, "B007", "2", 0, 0},
        {"counter output A into a mode-7 timer B", "B003", "0", 1, "B007", "1", 0, 0},
        {"the same pins the other way round", "B007", "1", 0, "B003", "0", 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Trace(e, c.a, c.an, c.ak, c.b, c.bn, c.bk), c.expected) << c.name;
    e.Link("HS-I01", "0", "B001", "1");
    EXPECT_EQ(Trace(e, "HS-I01", "0", 1, "B002", "1", 0), 0) << "a second link from the 1 kHz input";
}

TEST(NetTrace, FeedbackLoops) {
    TestEditor e;
    e.Add(24, "B001", 100, 100);
    e.Add(24, "B002", 300, 100);
    e.Add(24, "B003", 500, 100);
    e.Add(8, "M01", 400, 300);
    e.Add(24, "B004", 600, 300);
    e.Link("B001", "0", "B002", "1");
    e.Link("B002", "0", "B003", "1");
    EXPECT_EQ(Trace(e, "B003", "0", 1, "B001", "2", 0), 0);
    EXPECT_EQ(e.m_bLinkLoop, 1);
    EXPECT_EQ(Trace(e, "B001", "2", 0, "B003", "0", 1), 0) << "either pin order";
    EXPECT_EQ(e.m_bLinkLoop, 1);
    // Through a marker the chain is broken.
    e.Link("B003", "0", "M01", "1");
    e.Link("M01", "0", "B004", "1");
    EXPECT_EQ(Trace(e, "B004", "0", 1, "B001", "2", 0), 1);
    EXPECT_EQ(e.m_bLinkLoop, 0);

    // A timer in mode 0 carries its signal on input 1 only.
    TestEditor t;
    t.Add(20, "B001", 300, 100, 0);
    t.Add(24, "B002", 100, 100);
    t.Link("B002", "0", "B001", "2");
    EXPECT_EQ(Trace(t, "B001", "0", 1, "B002", "1", 0), 1);
    TestEditor t1;
    t1.Add(20, "B001", 300, 100, 1);
    t1.Add(24, "B002", 100, 100);
    t1.Link("B002", "0", "B001", "2");
    EXPECT_EQ(Trace(t1, "B001", "0", 1, "B002", "1", 0), 0);
}

TEST(NetTrace, LoopSearchEndsOnALoopMadeByForce) {
    TestEditor e;
    e.Add(24, "B001", 100, 100);
    e.Add(24, "B002", 300, 100);
    e.Add(24, "B003", 500, 300);
    e.Add(24, "B004", 700, 300);
    // B001 and B002 feed each other: a loop that does not pass the blocks being linked.
    e.Link("B001", "0", "B002", "1");
    e.Link("B002", "0", "B001", "1");
    e.Link("B002", "0", "B003", "1");
    EXPECT_EQ(Trace(e, "B003", "0", 1, "B004", "1", 0), 1);
    EXPECT_EQ(Trace(e, "B004", "0", 1, "B003", "2", 0), 1);
    // And a loop through the target is still found.
    EXPECT_EQ(Trace(e, "B003", "0", 1, "B001", "2", 0), 0);
    EXPECT_EQ(e.m_bLinkLoop, 1);
}

TEST(NetTrace, LoopSearchOnADiagramWithVeryManyPaths) {
    // 40 layers of two OR blocks, each fed by both blocks of the layer before: 2^40 paths lead upstream from
    // the last layer. Every block is walked once, so the check answers at once.
    TestEditor e;
    CString a, b, pa, pb;
    for (int layer = 0; layer < 40; ++layer) {
        a.Format("B%.3d", 2 * layer + 1);
        b.Format("B%.3d", 2 * layer + 2);
        e.Add(28, a, 100 + layer * 10, 100);
        e.Add(28, b, 100 + layer * 10, 300);
        if (layer > 0) {
            e.Link(pa, "0", a, "1");
            e.Link(pb, "0", a, "2");
            e.Link(pa, "0", b, "1");
            e.Link(pb, "0", b, "2");
        }
        pa = a;
        pb = b;
    }
    e.Add(28, "B200", 50, 500);
    EXPECT_EQ(Trace(e, pa, "0", 1, "B200", "1", 0), 1);
    EXPECT_EQ(Trace(e, pa, "0", 1, "B001", "3", 0), 0);
    EXPECT_EQ(e.m_bLinkLoop, 1);
}

TEST(NetTrace, SplitPointsTakeNoNewLinks) {
    TestEditor e;
    e.Add(2, "I01", 0, 0);
    e.Add(5, "Q01", 300, 0);
    e.Add(2, "I02", 0, 200);
    e.Link("I01", "0", "Q01", "1");
    e.CutLink(0, 0, 0);
    const int splitIn = e.Pin("1001", "1", 0);
    ASSERT_GE(splitIn, 0);
    EXPECT_EQ(e.TraceNet(e.PinOf("I02", "0", 1), e.PinAt(splitIn), 1, 0), 0);
}

// The loop search follows a cut wire through the label of its downstream split point.
TEST(NetTrace, ALoopThroughACutWireIsFound) {
    TestEditor e;
    e.Add(24, "B001", 100, 100);
    e.Add(24, "B002", 400, 100);
    e.Add(24, "B003", 700, 100);
    e.Link("B001", "0", "B002", "1");
    e.Link("B002", "0", "B003", "1");
    e.CutLink(0, 0, 0);
    ASSERT_NE(e.FindBlock("1002"), nullptr);
    EXPECT_EQ(Trace(e, "B002", "0", 1, "B001", "2", 0), 0) << "the label names the target";
    EXPECT_EQ(e.m_bLinkLoop, 1);
    EXPECT_EQ(Trace(e, "B003", "0", 1, "B001", "2", 0), 0) << "the walk goes on behind the label";
    EXPECT_EQ(e.m_bLinkLoop, 1);
    EXPECT_EQ(Trace(e, "B001", "0", 1, "B003", "2", 0), 1) << "no loop the other way";
}
