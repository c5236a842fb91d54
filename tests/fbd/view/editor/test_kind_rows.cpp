// The kinds table row by row: each kind is built from its row, and the pins each mode gives a placed block
// (count, outputs first, bit or analog per pin) and its program bytes are those of the editor's pin tables,
// written out here by hand.
#include "EditorTestSupport.h"

#include <algorithm>
#include <memory>
#include <string>

using namespace fbd;

namespace {

using T = BlockType;

// One kind in one mode: the pins of a placed block in pin order (outputs "0", "1" ..., then inputs "1",
// "2" ...), 'b' for a bit pin and 'a' for an analog one, the number of outputs, and the program bytes.
struct PinCase {
    T type;
    int mode;
    const char* pins;
    int outputs;
    int bytes;
};

const PinCase kPinCases[] = {
    {T::Input, 0, "b", 1, 0},
    {T::AnalogInput, 0, "a", 1, 0},
    {T::HsInput, 0, "b", 1, 0},
    {T::Output, 0, "bb", 1, 0},
    {T::XInput, 0, "b", 1, 0},
    {T::YOutput, 0, "bb", 1, 0},
    {T::Marker, 0, "bb", 1, 0},
    {T::NMarker, 0, "bb", 1, 0},
    {T::Hmi, 0, "b", 0, 0},
    {T::Pwm, 0, "bbbb", 0, 0},
    {T::Shift, 0, "bb", 0, 0},
    {T::DataLink, 0, "b", 0, 0},
    {T::High, 0, "b", 1, 0},
    {T::Low, 0, "b", 1, 0},
    {T::Pulse, 0, "bb", 1, 4},
    {T::RsTrigger, 0, "bbb", 1, 6},
    {T::Dif, 0, "bb", 1, 0},
    {T::Ddif, 0, "bb", 1, 0},
    // Timer: output 1 carries the current time; the time values come in on input 2 and 3 by mode.
    {T::Timer, 0, "baba", 2, 10},
    {T::Timer, 1, "babba", 2, 10},
    {T::Timer, 2, "babba", 2, 10},
    {T::Timer, 3, "babba", 2, 10},
    {T::Timer, 4, "baba", 2, 10},
    {T::Timer, 5, "babba", 2, 10},
    {T::Timer, 6, "baabaa", 3, 12},
    {T::Timer, 7, "baba", 2, 5},
    // Counter: the preset on input 4, in mode 7 on inputs 3 to 5.
    {T::Counter, 0, "babbba", 2, 14},
    {T::Counter, 1, "babbba", 2, 14},
    {T::Counter, 2, "babbba", 2, 14},
    {T::Counter, 3, "babbba", 2, 14},
    {T::Counter, 4, "babbba", 2, 14},
    {T::Counter, 5, "babbba", 2, 14},
    {T::Counter, 6, "babbba", 2, 14},
    {T::Counter, 7, "babbaaa", 2, 16},
    {T::Counter, 8, "babbba", 2, 5},
    {T::Rtc, 0, "bb", 1, 11},
    {T::Rtc, 1, "bb", 1, 11},
    {T::Rtc, 2, "bb", 1, 11},
    {T::Rtc, 3, "bb", 1, 11},
    {T::Rtc, 4, "bb", 1, 5},
    // Analog comparator: a bit output; the compared values on inputs 2 to 4 or 2 and 3.
    {T::Comparator, 0, "bbaaa", 1, 12},
    {T::Comparator, 1, "bbaaa", 1, 12},
    {T::Comparator, 2, "bbaaa", 1, 12},
    {T::Comparator, 3, "bbaa", 1, 12},
    {T::Comparator, 4, "bbaa", 1, 12},
    {T::Comparator, 5, "bbaab", 1, 5},
    {T::Comparator, 6, "bbaa", 1, 12},
    {T::Comparator, 7, "bbaa", 1, 12},
    {T::And, 0, "bbbb", 1, 8},
    {T::AndEdge, 0, "bbbb", 1, 8},
    {T::Nand, 0, "bbbb", 1, 8},
    {T::NandEdge, 0, "bbbb", 1, 8},
    {T::Or, 0, "bbbb", 1, 8},
    {T::Nor, 0, "bbbb", 1, 8},
    {T::Xor, 0, "bbb", 1, 6},
    {T::Not, 0, "bb", 1, 4},
    {T::Z, 0, "b", 1, 0},
    {T::AnalogValue, 0, "a", 1, 0},
    {T::TempInput, 0, "a", 1, 0},
    {T::AnalogOutput, 0, "aa", 1, 0},
    {T::DataRegister, 0, "baba", 2, 6},
    {T::AddSub, 0, "babaaa", 2, 11},
    {T::MulDiv, 0, "babaaa", 2, 11},
    {T::Pid, 0, "babaaaaaa", 2, 17},
    {T::Mx, 0, "babbbaaaa", 2, 17},
    // Analog ramp by its own mode field: mode 2 has one input less.
    {T::Ar, 1, "babbbaaaaaaa", 2, 23},
    {T::Ar, 2, "babbbaaaaaa", 2, 23},
    {T::Mu, 0, "bb", 1, 12},
    {T::Boolean, 0, "bbbbb", 1, 12},
};

PinRecord PinOf(int kind, int number) {
    PinRecord p;
    p.m_nPinKind = kind;
    p.m_strPinNo.Format("%d", number);
    return p;
}

// Whether a free pin carries an analog value: the linking rule's analog pins, and the output of the analog
// operands (Ai, V, AT), which feed analog inputs only.
char Nature(const BlockKind& kind, int mode, const PinRecord& pin) {
    const int code = Code(kind.type);
    if (CSheetEditor::IsAnalogPin(pin, code, mode))
        return 'a';
    return (pin.m_nPinKind == 1 && kind.Is(kKindAnalogSource)) ? 'a' : 'b';
}

} // namespace

// Each row builds its kind: the object's type code and pin count are the row's, and the table finds the row
// by the code and by the name of the type.
TEST(KindRows, EveryRowBuildsItsKind) {
    for (const BlockKind& kind : BlockKinds()) {
        const int code = Code(kind.type);
        SCOPED_TRACE(code);
        EXPECT_EQ(&KindOf(kind.type), &kind);
        EXPECT_EQ(FindBlockKind(code), &kind);
        std::unique_ptr<CItemBase> made(kind.create());
        ASSERT_NE(made, nullptr);
        std::unique_ptr<CItemBase> block(CreateBlock(code));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(typeid(*block), typeid(*made));
        EXPECT_EQ(block->m_nType, code);
        EXPECT_EQ(block->m_nPinCount, kind.pinCount);
        EXPECT_STREQ(BlockKindName(code), kind.name);
        // A kind with a number field finds it in its own object.
        if (kind.number != nullptr) {
            EXPECT_TRUE(kind.operand.has_value());
            int* field = kind.number(*block);
            ASSERT_NE(field, nullptr);
            *field = 7;
            EXPECT_EQ(kind.NumberOf(*block), 7);
        }
    }
}

// The pins a placed block gets in each mode, bit or analog, and its program bytes; every kind but the split
// item (which no tool places) has its cases.
TEST(KindRows, PinsPerModeAreThoseOfThePinTables) {
    for (const BlockKind& kind : BlockKinds()) {
        if (kind.type == T::Split)
            continue;
        bool found = false;
        for (const PinCase& c : kPinCases)
            found = found || c.type == kind.type;
        EXPECT_TRUE(found) << "no pin cases for type " << Code(kind.type);
    }
    for (const PinCase& c : kPinCases) {
        const BlockKind& kind = KindOf(c.type);
        SCOPED_TRACE(testing::Message() << "type " << Code(c.type) << " mode " << c.mode);
        const PinLayout& layout = kind.Layout(c.mode);
        const int count = (int)std::string(c.pins).size();
        EXPECT_EQ(layout.pins, count);
        EXPECT_EQ(layout.outputs, c.outputs);
        EXPECT_EQ(layout.programBytes, c.bytes);
        std::string natures;
        for (int k = 0; k < c.outputs; ++k)
            natures += Nature(kind, c.mode, PinOf(1, k));
        for (int n = 1; n <= count - c.outputs; ++n)
            natures += Nature(kind, c.mode, PinOf(0, n));
        EXPECT_EQ(natures, c.pins);
        // The block placed in that mode has exactly these pins.
        std::unique_ptr<CItemBase> block(CreateBlock(Code(c.type)));
        ASSERT_NE(block, nullptr);
        block->m_nPinCount = layout.pins;
        if (auto* t = dynamic_cast<CTimer*>(block.get()))
            t->m_nMode = c.mode;
        if (auto* n = dynamic_cast<CCounter*>(block.get()))
            n->m_nMode = c.mode;
        if (auto* r = dynamic_cast<CRTC*>(block.get()))
            r->m_nMode = c.mode;
        if (auto* a = dynamic_cast<CAnalogCompare*>(block.get()))
            a->m_nMode = c.mode;
        if (auto* ar = dynamic_cast<CAR*>(block.get()))
            ar->m_nMode = c.mode;
        EXPECT_EQ(kind.ModeOf(*block), c.mode);
        EXPECT_EQ(BlockProgramBytes(*block), c.bytes);
    }
}

// Modes beyond the table: the timer and the comparator keep the pin count the block has, the counter and
// the ramp take their ordinary layout; a code without a row has no pins and the ordinary route.
TEST(KindRows, ModesBeyondTheTable) {
    EXPECT_EQ(KindOf(T::Timer).Layout(9).pins, kKeepPins);
    EXPECT_EQ(KindOf(T::Timer).Layout(-1).pins, kKeepPins);
    EXPECT_EQ(KindOf(T::Comparator).Layout(8).pins, kKeepPins);
    EXPECT_EQ(KindOf(T::Counter).Layout(12).pins, 6);
    EXPECT_EQ(KindOf(T::Ar).Layout(0).pins, 12);
    EXPECT_EQ(KindOf(T::Ar).Layout(5).pins, 12);
    EXPECT_EQ(LayoutOf(40, 0).pins, 0);
    EXPECT_EQ(CSheetEditor::InputPinCount(40, 0), 1);
}

// The codes a block can have are exactly those of the table, in code order; any other code makes nothing.
TEST(KindRows, TheTableHoldsExactlyTheKnownCodes) {
    const std::vector<int> known = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                    17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                                    32, 33, 36, 37, 38, 39, 50, 51, 52, 53, 54, 57, 58};
    std::vector<int> rows;
    for (const BlockKind& kind : BlockKinds())
        rows.push_back(Code(kind.type));
    EXPECT_EQ(rows, known);
    for (int code = -2; code <= 100; ++code) {
        const bool isKnown = std::find(known.begin(), known.end(), code) != known.end();
        EXPECT_EQ(FindBlockKind(code) != nullptr, isKnown) << code;
        std::unique_ptr<CItemBase> block(CreateBlock(code));
        EXPECT_EQ(block != nullptr, isKnown) << code;
    }
}

// The tool table repeats two things of a kind, the pins of a new block and the operand group its enabling
// rule counts: they agree with the kind's row. Every kind has one tool but the split item and the 1 kHz
// input, which no tool places.
TEST(KindRows, ToolTableAgreesWithTheKinds) {
    int n = 0;
    const ToolRow* rows = ToolRows(&n);
    std::vector<int> tools;
    for (int i = 0; i < n; ++i) {
        const ToolRow& r = rows[i];
        if (r.nPins == 0)
            continue;
        SCOPED_TRACE(r.nTool);
        const BlockKind* kind = FindBlockKind(r.nTool);
        ASSERT_NE(kind, nullptr);
        tools.push_back(r.nTool);
        EXPECT_EQ(r.nPins, kind->pinCount);
        const bool countsFree = r.rule == ToolRule::Free || r.rule == ToolRule::FreeBelowLimit ||
                                r.rule == ToolRule::FreeFirstFile || r.rule == ToolRule::FreeBelowFirst ||
                                r.rule == ToolRule::ModelHas;
        EXPECT_EQ(countsFree, kind->operand.has_value());
        if (countsFree) {
            EXPECT_EQ(r.kind, *kind->operand);
        }
    }
    for (const BlockKind& kind : BlockKinds())
        EXPECT_EQ(std::count(tools.begin(), tools.end(), Code(kind.type)),
                  kind.type == T::Split ? 0 : 1)
            << Code(kind.type);
}
