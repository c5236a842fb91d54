// The pin and link edits of mode changes on the editor's tables: which pins a block has afterwards, where
// its links end, and that the tables stay consistent.
#include "EditorTestSupport.h"

#include "fbd/program/OperandPool.h"
#include "fbd/blocks/BlockFactory.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/view/editor/ModePins.h"

#include <set>
#include <string>

using namespace fbd;
using fbd::test::TestEditor;

namespace {

// The symbol of the block the link ending at input p of sym comes from; empty when none.
CString SourceOf(const TestEditor& e, const char* sym, const char* p) {
    // Kind 0 asks for the input pin. When the block has no such pin, Pin gives a negative index
    // and the result is "-", so a missing pin reads differently from a pin that is present but
    // unlinked (empty string).
    const int i = e.Pin(sym, p, 0);
    if (i < 0)
        return "-";
    // A link ends at the pin when its destination id equals the pin's id; the first such link
    // gives the source symbol.
    for (const LinkRecord& l : e.m_linkTable.m_links)
        if (l.m_nToId == e.m_pinTable.m_pins[(size_t)i].m_nPinId)
            return l.m_strFrom;
    return "";
}

// k is the pin kind as the tests pass it: 0 for an input, 1 for an output.
bool HasPin(const TestEditor& e, const char* sym, const char* p, int k) {
    return e.Pin(sym, p, k) >= 0;
}

} // namespace

TEST(ModePins, TimerMovesItsPresetLinkBetweenGroups) {
    TestEditor e;
    e.Add(2, "I01", 0, 100);
    e.Add(2, "I02", 0, 300);
    CItemBase* t = e.Add(20, "B001", 300, 100, 0);
    e.Link("I01", "0", "B001", "2");
    e.Link("I02", "0", "B001", "1");
    ASSERT_STREQ(SourceOf(e, "B001", "2"), "I01");

    // Each test sets the new mode on the block first and then passes the old and new modes to the
    // edit function.
    static_cast<CTimer*>(t)->m_nMode = 1;
    EditTimerPins(e, t, 0, 1, nullptr);
    // Going from mode 0 to mode 1 takes the timer from four pins to five. Input 2 is renumbered 3
    // and keeps its link, and a fresh input 2 is created in its place.
    EXPECT_EQ(t->m_nPinCount, 5);
    EXPECT_STREQ(SourceOf(e, "B001", "3"), "I01") << "the link went with its pin to number 3";
    EXPECT_STREQ(SourceOf(e, "B001", "2"), "") << "a new input 2, unlinked";
    EXPECT_STREQ(SourceOf(e, "B001", "1"), "I02");
    EXPECT_TRUE(e.Consistent());

    static_cast<CTimer*>(t)->m_nMode = 0;
    // The reverse edit removes the fresh input 2 and renumbers 3 back to 2, so I01's link ends
    // where it started.
    EditTimerPins(e, t, 1, 0, nullptr);
    EXPECT_EQ(t->m_nPinCount, 4);
    EXPECT_FALSE(HasPin(e, "B001", "3", 0));
    EXPECT_STREQ(SourceOf(e, "B001", "2"), "I01") << "input 3 renumbered 2 with its link";
    EXPECT_TRUE(e.Consistent());
}

// Leaving the two-timer mode: output 2 goes with its links; the links from outputs 0 and 1 are laid anew at
// the outputs' new places (the editor's clearing of a pin re-creates the links it removes), and the second
// timer number is free again.
TEST(ModePins, TimerLeavingModeSixDropsItsThirdOutput) {
    TestEditor e;
    CItemBase* t = e.Add(20, "B001", 100, 100, 6);
    auto* timer = static_cast<CTimer*>(t);
    timer->m_nTimerNo = 1;
    timer->m_nTimerNo2 = 2;
    // Both timer numbers are marked before freeBefore is read, so the count after the edit shows
    // exactly one number given back.
    COperandPool pool(fbd::test::TestModel());
    pool.MarkNumber(OperandKind::Timer, 1);
    pool.MarkNumber(OperandKind::Timer, 2);
    const int freeBefore = pool.FreeCount(OperandKind::Timer);
    e.Add(5, "Q01", 400, 100);
    e.Add(5, "Q02", 400, 200);
    e.Add(5, "Q03", 400, 300);
    e.Link("B001", "0", "Q01", "1");
    e.Link("B001", "1", "Q02", "1");
    e.Link("B001", "2", "Q03", "1");
    ASSERT_EQ(e.m_linkTable.Size(), 3);

    timer->m_nMode = 3;
    EditTimerPins(e, t, 6, 3, &pool);
    // The timer goes from the six pins of mode 6 to five; output 2 is the pin that disappears.
    EXPECT_EQ(t->m_nPinCount, 5);
    EXPECT_FALSE(HasPin(e, "B001", "2", 1));
    ASSERT_EQ(e.m_linkTable.Size(), 2);
    EXPECT_GE(e.LinkIndex("B001", "Q01"), 0);
    EXPECT_GE(e.LinkIndex("B001", "Q02"), 0);
    EXPECT_EQ(e.LinkIndex("B001", "Q03"), -1);
    // The second timer number is cleared to -1 and returned to the pool, while the first number
    // stays in use.
    EXPECT_EQ(timer->m_nTimerNo2, -1);
    EXPECT_FALSE(pool.IsUsed(OperandKind::Timer, 1));
    EXPECT_TRUE(pool.IsUsed(OperandKind::Timer, 0));
    EXPECT_EQ(pool.FreeCount(OperandKind::Timer), freeBefore + 1);
    EXPECT_TRUE(e.Consistent());
}

// Mode 7 of a timer and mode 8 of a counter unlink their input and the links of output 1, also without a
// change of mode.
TEST(ModePins, SpecialModesUnlinkEvenWithoutAChange) {
    TestEditor e;
    e.Add(2, "I01", 0, 100);
    CItemBase* t = e.Add(20, "B001", 300, 100, 7);
    CItemBase* c = e.Add(21, "B002", 300, 400, 8);
    e.Add(5, "Q01", 600, 100);
    e.Add(5, "Q02", 600, 400);
    e.Link("I01", "0", "B001", "2");
    e.Link("B001", "1", "Q01", "1");
    e.Link("I01", "0", "B002", "4");
    e.Link("B002", "1", "Q02", "1");
    ASSERT_EQ(e.m_linkTable.Size(), 4);
    // Old and new mode are equal, yet the edit still removes links, so calling it without a real
    // mode change is not a no-op in these modes.
    EditTimerPins(e, t, 7, 7, nullptr);
    EditCounterPins(e, c, 8, 8);
    // All four links are gone: the links into timer input 2 and counter input 4, and those out of
    // each block's output 1.
    EXPECT_EQ(e.m_linkTable.Size(), 0);
    EXPECT_TRUE(e.Consistent());
}

TEST(ModePins, CounterIntoModeSevenKeepsThePresetLinkAtInputThree) {
    TestEditor e;
    e.Add(2, "I01", 0, 100);
    CItemBase* c = e.Add(21, "B001", 300, 100, 0);
    e.Link("I01", "0", "B001", "4");
    static_cast<CCounter*>(c)->m_nMode = 7;
    // Going from mode 0 to mode 7 takes the counter from six pins to seven. The preset link moves
    // from input 4 to input 3, and inputs 4 and 5 are left unlinked.
    EditCounterPins(e, c, 0, 7);
    EXPECT_EQ(c->m_nPinCount, 7);
    EXPECT_STREQ(SourceOf(e, "B001", "3"), "I01");
    EXPECT_STREQ(SourceOf(e, "B001", "5"), "");
    EXPECT_STREQ(SourceOf(e, "B001", "4"), "");
    EXPECT_TRUE(e.Consistent());

    static_cast<CCounter*>(c)->m_nMode = 0;
    // Back in mode 0 input 5 is removed, and the link returns to input 4.
    EditCounterPins(e, c, 7, 0);
    EXPECT_EQ(c->m_nPinCount, 6);
    EXPECT_FALSE(HasPin(e, "B001", "5", 0));
    EXPECT_STREQ(SourceOf(e, "B001", "4"), "I01");
    EXPECT_TRUE(e.Consistent());
}

TEST(ModePins, ComparatorLosesAyAndMovesTheReference) {
    TestEditor e;
    e.Add(3, "Ai01", 0, 100);
    e.Add(3, "Ai02", 0, 300);
    e.Add(3, "Ai03", 0, 500);
    CItemBase* a = e.Add(23, "B001", 300, 100, 0);
    e.Link("Ai01", "0", "B001", "2");
    e.Link("Ai02", "0", "B001", "3");
    e.Link("Ai03", "0", "B001", "4");
    ASSERT_EQ(e.m_linkTable.Size(), 3);
    static_cast<CAnalogCompare*>(a)->m_nMode = 3;
    // Mode 3 has one pin fewer than mode 0. Input 4 is dropped, its link moves to input 3, and the
    // link that was on the old input 3 (from Ai02) is removed, which leaves two links.
    EditComparatorPins(e, a, 0, 3);
    EXPECT_EQ(a->m_nPinCount, 4);
    EXPECT_STREQ(SourceOf(e, "B001", "2"), "Ai01");
    EXPECT_STREQ(SourceOf(e, "B001", "3"), "Ai03") << "the reference went with its pin from 4 to 3";
    EXPECT_FALSE(HasPin(e, "B001", "4", 0));
    EXPECT_EQ(e.m_linkTable.Size(), 2);
    EXPECT_TRUE(e.Consistent());

    static_cast<CAnalogCompare*>(a)->m_nMode = 5;
    // Going from mode 3 to mode 5 restores input 4, but every link into the block is removed.
    EditComparatorPins(e, a, 3, 5);
    EXPECT_EQ(a->m_nPinCount, 5);
    EXPECT_TRUE(HasPin(e, "B001", "4", 0));
    EXPECT_EQ(e.m_linkTable.Size(), 0) << "mode 5 takes its values by links of its own";
    EXPECT_TRUE(e.Consistent());
}

TEST(ModePins, PwmAndRampPinsComeAndGo) {
    TestEditor e;
    CItemBase* p = e.Add(11, "P01", 300, 100);
    ASSERT_TRUE(HasPin(e, "P01", "2", 0));
    static_cast<CPWM*>(p)->m_nMode = 2;
    // PWM mode 2 keeps a single pin; inputs 2 to 4 are removed.
    EditPwmPins(e, p, 1, 2);
    EXPECT_EQ(p->m_nPinCount, 1);
    for (const char* n : {"2", "3", "4"})
        EXPECT_FALSE(HasPin(e, "P01", n, 0)) << n;
    static_cast<CPWM*>(p)->m_nMode = 1;
    // Returning to mode 1 recreates the three inputs without links and brings the count back to
    // four.
    EditPwmPins(e, p, 2, 1);
    EXPECT_EQ(p->m_nPinCount, 4);
    for (const char* n : {"2", "3", "4"}) {
        EXPECT_TRUE(HasPin(e, "P01", n, 0)) << n;
        EXPECT_STREQ(SourceOf(e, "P01", n), "") << n;
    }
    EXPECT_TRUE(e.Consistent());

    CItemBase* r = e.Add(54, "B001", 300, 400);
    ASSERT_TRUE(HasPin(e, "B001", "10", 0));
    static_cast<CAR*>(r)->m_nMode = 2;
    // In the ramp's mode 2 input 10 is removed, which takes the block from twelve pins to eleven;
    // mode 1 puts it back.
    EditRampPins(e, r, 1, 2);
    EXPECT_EQ(r->m_nPinCount, 11);
    EXPECT_FALSE(HasPin(e, "B001", "10", 0));
    static_cast<CAR*>(r)->m_nMode = 1;
    EditRampPins(e, r, 2, 1);
    EXPECT_EQ(r->m_nPinCount, 12);
    EXPECT_TRUE(HasPin(e, "B001", "10", 0));
    EXPECT_TRUE(e.Consistent());
}

// Every change between the timer's groups, and the counter's, comparator's, ramp's and PWM's changes, leave
// the block with the pins a block placed in the new mode has, and consistent tables.
TEST(ModePins, EveryChangeLeavesThePinsOfTheNewMode) {
    struct Case {
        int type;
        int from, to;
    };
    const Case cases[] = {{20, 0, 6}, {20, 1, 6}, {20, 6, 1}, {20, 0, 1}, {20, 6, 0}, {20, 1, 0},
                          {20, 4, 7}, {21, 7, 0}, {21, 0, 7}, {21, 3, 8}, {23, 0, 3}, {23, 3, 0},
                          {23, 6, 5}, {54, 1, 2}, {54, 2, 1}, {11, 1, 2}, {11, 2, 1}};
    // Each block type matches at most one of these casts, so only the matching class gets its mode
    // field set.
    auto setMode = [](CItemBase* b, int m) {
        if (auto* t = dynamic_cast<CTimer*>(b))
            t->m_nMode = m;
        if (auto* c = dynamic_cast<CCounter*>(b))
            c->m_nMode = m;
        if (auto* a = dynamic_cast<CAnalogCompare*>(b))
            a->m_nMode = m;
        if (auto* r = dynamic_cast<CAR*>(b))
            r->m_nMode = m;
        if (auto* p = dynamic_cast<CPWM*>(b))
            p->m_nMode = m;
    };
    // The set holds only (pin number, kind) pairs, so pin ids and table order do not affect the
    // comparison. Pins with an empty block symbol are also counted.
    auto pinSet = [](const std::vector<PinRecord>& pins, const CString& sym) {
        std::set<std::pair<std::string, int>> s;
        for (const PinRecord& p : pins)
            if (p.m_strBlockSymbol == sym || p.m_strBlockSymbol.IsEmpty())
                s.insert({std::string((const char*)p.m_strPinNo), p.m_nPinKind});
        return s;
    };
    // A block laid out as placed in a mode.
    auto make = [&](TestEditor& e, int type, const char* sym, int mode) {
        CItemBase* b = CreateBlock(type);
        setMode(b, mode);
        // The ramp and the PWM get their pin counts from the modes used here; every other type
        // takes PinCountFor.
        b->m_nPinCount = type == 54   ? (mode == 2 ? 11 : 12)
                         : type == 11 ? (mode == 2 ? 1 : 4)
                                      : fbd::test::PinCountFor(type, mode);
        b->m_strSymbol = sym;
        b->m_ptPos = CPoint(300, 100);
        e.AppendBlock(b);
        e.CreateBlockPins(b);
        return b;
    };
    for (const Case& c : cases) {
        TestEditor e;
        const char* sym = c.type == 11 ? "P01" : "B001";
        // The block is built as placed in the old mode, switched to the new mode and then edited.
        // The result is compared with a block placed directly in the new mode.
        CItemBase* b = make(e, c.type, sym, c.from);
        setMode(b, c.to);
        switch (c.type) {
            case 20:
                EditTimerPins(e, b, c.from, c.to, nullptr);
                break;
            case 21:
                EditCounterPins(e, b, c.from, c.to);
                break;
            case 23:
                EditComparatorPins(e, b, c.from, c.to);
                break;
            case 54:
                EditRampPins(e, b, c.from, c.to);
                break;
            case 11:
                EditPwmPins(e, b, c.from, c.to);
                break;
        }
        // A separate editor keeps the reference block's pins out of the table that is being
        // checked.
        TestEditor fresh;
        CItemBase* n = make(fresh, c.type, sym, c.to);
        const int count = n->m_nPinCount;
        EXPECT_EQ(b->m_nPinCount, count) << c.type << ": " << c.from << " -> " << c.to;
        std::vector<PinRecord> have(e.m_pinTable.m_pins.begin(), e.m_pinTable.m_pins.end());
        std::vector<PinRecord> want(fresh.m_pinTable.m_pins.begin(), fresh.m_pinTable.m_pins.end());
        // The two blocks must agree on pin count, on the set of pin numbers and kinds, and the
        // edited tables must stay consistent.
        EXPECT_EQ(pinSet(have, sym), pinSet(want, sym)) << c.type << ": " << c.from << " -> " << c.to;
        EXPECT_TRUE(e.Consistent()) << c.type << ": " << c.from << " -> " << c.to;
    }
}
