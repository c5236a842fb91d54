// The pin table's id index: after every kind of change the editor, the project reader and the undo history
// make to the records (adding, erasing, clearing, renumbering in place, counts lowered by hand, copies,
// assignments, swaps), FindById still gives the last record of an id and IndexOfId the first, exactly as a
// walk over the table does; also for duplicate, negative and widely scattered ids.
#include "fbd/blocks/PinTable.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace fbd;

namespace {

// Only the id matters to the index; the point is set from the id as well, so each record's
// contents follow its id.
PinRecord Pin(int id) {
    PinRecord p;
    p.m_nPinId = id;
    p.m_ptPin = CPoint(id, id);
    return p;
}

// What a walk over the records answers: {first position, last position} of the id within Size().
std::pair<int, int> Walk(const PinTable& t, int id) {
    // Both stay -1 when the id is absent. first is set at the first match only, last at every
    // match, and the walk stops at Size(), so the answer follows whatever count the table reports.
    int first = -1, last = -1;
    for (int i = 0; i < t.Size(); ++i)
        if (t.m_pins[static_cast<std::size_t>(i)].m_nPinId == id) {
            if (first < 0)
                first = i;
            last = i;
        }
    return {first, last};
}

testing::AssertionResult AgreesWithWalk(const PinTable& t, const std::vector<int>& ids) {
    for (int id : ids) {
        const auto [first, last] = Walk(t, id);
        const PinRecord* found = t.FindById(id);
        // The expected answer is the address of the last matching record, so FindById must hand
        // back the record inside m_pins itself, or nullptr when the walk found none.
        const PinRecord* expected = last >= 0 ? &t.m_pins[static_cast<std::size_t>(last)] : nullptr;
        if (found != expected)
            return testing::AssertionFailure() << "FindById(" << id << ") is not the record at " << last;
        // IndexOfId must equal the walk's first position, including -1 for an absent id.
        if (t.IndexOfId(id) != first)
            return testing::AssertionFailure()
                   << "IndexOfId(" << id << ") = " << t.IndexOfId(id) << ", expected " << first;
    }
    return testing::AssertionSuccess();
}

// Both ends are included: Range(-3, 40) gives 44 ids, and from > to gives an empty vector.
std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

} // namespace

TEST(PinIndex, FollowsEveryKindOfChange) {
    PinTable t;
    // The probes reach below and above the added ids 1..20, so absent ids are checked as well as
    // present ones.
    const std::vector<int> ids = Range(-3, 40);
    EXPECT_TRUE(AgreesWithWalk(t, ids)) << "empty table";
    for (int i = 1; i <= 20; ++i)
        t.Add(Pin(i));
    EXPECT_TRUE(AgreesWithWalk(t, ids)) << "after Add";

    // The lambdas capture nothing, so they convert to plain function pointers. The steps run in
    // order on one table, each starting from the state the previous one left.
    struct Step {
        const char* what;
        void (*change)(PinTable&);
    };
    const Step steps[] = {
        {"push_back of a duplicate id", [](PinTable& p) { p.m_pins.push_back(Pin(5)); }},
        {"Add of an id far beyond the others", [](PinTable& p) { p.Add(Pin(1500000)); }},
        {"Add of an id below the others", [](PinTable& p) { p.Add(Pin(-3)); }},
        {"count set by hand", [](PinTable& p) { p.m_nCount = static_cast<int>(p.m_pins.size()); }},
        {"renumbered through operator[]", [](PinTable& p) { p.m_pins[3].m_nPinId = 33; }},
        {"erase from the middle",
         [](PinTable& p) {
             // Erasing position 7 shifts every later record down one; the count is then set to the
             // new size.
             p.m_pins.erase(p.m_pins.begin() + 7);
             p.m_nCount = static_cast<int>(p.m_pins.size());
         }},
        {"renumbered in a range-for",
         [](PinTable& p) {
             // The loop takes non-const references, so a record can be renumbered without any call
             // on the table.
             for (PinRecord& r : p.m_pins)
                 if (r.m_nPinId == 12)
                     r.m_nPinId = 35;
         }},
        {"count lowered below the records", [](PinTable& p) { p.m_nCount = 10; }},
        {"count raised past the records", [](PinTable& p) { p.m_nCount = 1000; }},
        {"negative id", [](PinTable& p) { p.m_pins.front().m_nPinId = -2; }},
        {"insert at the front",
         [](PinTable& p) {
             p.m_pins.insert(p.m_pins.begin(), Pin(9));
             p.m_nCount = static_cast<int>(p.m_pins.size());
         }},
        {"assigned from a copy with an extra record",
         [](PinTable& p) {
             // The copy gets one more record, and assigning it back replaces the whole table,
             // count included.
             PinTable copy(p);
             copy.Add(Pin(38));
             p = copy;
         }},
        {"scattered ids", [](PinTable& p) { p.m_pins.back().m_nPinId = 2000000000; }},
        {"records of a plain deque",
         [](PinTable& p) {
             // Only the records are replaced; the count keeps the value the previous step left.
             p.m_pins = std::deque<PinRecord>{Pin(4), Pin(4), Pin(6)};
         }},
        {"cleared",
         [](PinTable& p) {
             p.m_pins.clear();
             p.m_nCount = 0;
         }},
    };
    // The two far ids lie outside Range(-3, 40), so they are added to check the records given
    // them.
    std::vector<int> probe = ids;
    probe.push_back(2000000000);
    probe.push_back(1500000);
    for (const Step& step : steps) {
        step.change(t);
        EXPECT_TRUE(AgreesWithWalk(t, probe)) << "after " << step.what;
    }
}

TEST(PinIndex, ARecordChangedThroughAnEarlierReferenceIsStillFound) {
    PinTable t;
    for (int i = 1; i <= 8; ++i)
        t.Add(Pin(i));
    // The index must still notice changes made through this reference later, with no table call in
    // between.
    PinRecord& held = t.m_pins[2]; // taken before the lookups that make the index
    ASSERT_NE(t.FindById(3), nullptr);
    held.m_nPinId = 50;
    EXPECT_EQ(t.FindById(50), &t.m_pins[2]);
    EXPECT_EQ(t.FindById(3), nullptr);
    PinRecord& again = t.m_pins[4];
    ASSERT_NE(t.FindById(5), nullptr);
    again.m_nPinId = 3; // takes over an id no record had any more
    // Position 2 no longer holds 3, so position 4 is the first and only holder.
    EXPECT_EQ(t.IndexOfId(3), 4);
    EXPECT_EQ(t.FindById(5), nullptr);
}

TEST(PinIndex, CopiesMovesAndSwapsKeepTheirOwnIndex) {
    PinTable a;
    for (int i = 1; i <= 6; ++i)
        a.Add(Pin(i * 10));
    ASSERT_NE(a.FindById(30), nullptr);
    // The copy is renumbered, and the original's answers must not move with it.
    PinTable b(a);
    b.m_pins[2].m_nPinId = 31;
    EXPECT_EQ(a.FindById(30), &a.m_pins[2]) << "the copy's change leaves the original alone";
    EXPECT_EQ(b.FindById(30), nullptr);
    EXPECT_EQ(b.FindById(31), &b.m_pins[2]);
    PinTable c(std::move(b));
    EXPECT_EQ(c.FindById(31), &c.m_pins[2]);
    EXPECT_EQ(b.FindById(31), nullptr) << "a moved-from table finds nothing";
    // Only the deques are exchanged: c now holds ids 10..60, and a holds the records with 31 at
    // position 2.
    c.m_pins.swap(a.m_pins);
    EXPECT_EQ(c.FindById(30), &c.m_pins[2]);
    EXPECT_EQ(a.FindById(31), &a.m_pins[2]);
    const PinTable& constant = c;
    // The const overload must agree: 60 is the sixth record, at position 5.
    EXPECT_EQ(constant.FindById(60), &constant.m_pins[5]);
}

TEST(PinIndex, RandomEditsAgreeWithAWalk) {
    // A fixed seed gives the same 400 edits on every run.
    std::mt19937 random(17);
    PinTable t;
    const std::vector<int> ids = Range(0, 70);
    for (int round = 0; round < 400; ++round) {
        const int n = static_cast<int>(t.m_pins.size());
        // Cases 0 and 1 both add, so adds come twice as often. Ids fall in 0..63, which makes
        // duplicates common, while probes 64..70 are always absent.
        switch (random() % 6) {
            case 0:
            case 1:
                t.Add(Pin(static_cast<int>(random() % 64)));
                break;
            case 2:
                if (n > 0) {
                    t.m_pins.erase(t.m_pins.begin() + static_cast<int>(random() % n));
                    t.m_nCount = static_cast<int>(t.m_pins.size());
                }
                break;
            case 3:
                if (n > 0)
                    t.m_pins[random() % n].m_nPinId = static_cast<int>(random() % 64);
                break;
            case 4:
                // random() % (n + 1) gives a count from 0 to n, n included.
                t.m_nCount = n > 0 ? static_cast<int>(random() % (n + 1)) : 0;
                break;
            case 5: {
                PinTable copy(t);
                t = copy;
                break;
            }
        }
        // The first round that disagrees ends the test, and the message names that round.
        ASSERT_TRUE(AgreesWithWalk(t, ids)) << "round " << round;
    }
}
