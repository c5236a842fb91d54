// The analog/digital linking rule as a pure function: every row of the near-side table (the analog pins of
// the pin a wire starts at), every row of the far-side table (which pins are analog and which accept an
// analog link), the direction asymmetry and the worked cases.
#include "EditorTestSupport.h"

using namespace fbd;

namespace {

PinRecord MakePin(int kind, const char* no, int connected = 0, int links = 0) {
    PinRecord p;
    p.m_nPinKind = kind;
    p.m_strPinNo = no;
    p.m_bConnected = connected;
    p.m_nLinkCount = links;
    return p;
}

PinRecord Out(const char* no, int links = 0) {
    return MakePin(1, no, 0, links);
}
PinRecord In(const char* no, int connected = 0) {
    return MakePin(0, no, connected, 0);
}

struct Side {
    int type, mode;
    PinRecord pin;
};

struct Case {
    const char* name;
    Side a, b;
    int reattach, dest;
    int expected;
};

// Far pins that tell whether the near pin is analog: an analog output's free input 1 accepts an analog link
// and is itself an analog pin; an AND input is neither.
const Side kAnalogSink{38, 0, In("1")};
const Side kBitSink{24, 0, In("1")};
// Near pins of a known nature for the far-side rows: output 1 of a timer in mode 0 is analog, its main output
// a bit.
const Side kAnalogSource{20, 0, Out("1")};
const Side kBitSource{20, 0, Out("0")};

void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_EQ(CSheetEditor::CanLink(c.a.pin, c.b.pin, c.a.type, c.b.type, c.a.mode, c.b.mode, c.reattach,
                                        c.dest),
                  c.expected)
            << c.name;
}

} // namespace

// Near side: for each row an analog pin (allowed into the analog sink, refused into a bit input) and a bit
// pin of the same block (the reverse).
TEST(LinkRules, NearSideAnalogPins) {
    struct Row {
        const char* name;
        int type, mode;
        PinRecord analog, bit;
    } rows[] = {
        {"timer mode 0", 20, 0, In("2"), In("1")},
        {"timer mode 0 output 1", 20, 0, Out("1"), Out("0")},
        {"timer mode 4", 20, 4, In("2"), In("3")},
        {"timer mode 7", 20, 7, Out("1"), In("3")},
        {"timer mode 6 pin 2", 20, 6, In("2"), In("1")},
        {"timer mode 6 pin 3", 20, 6, In("3"), Out("0")},
        {"timer mode 1", 20, 1, In("3"), In("2")},
        {"timer mode 5", 20, 5, Out("1"), In("2")},
        {"counter mode 7 pin 3", 21, 7, In("3"), In("2")},
        {"counter mode 7 pin 5", 21, 7, In("5"), In("1")},
        {"counter mode 0", 21, 0, In("4"), In("3")},
        {"counter mode 0 output 1", 21, 0, Out("1"), Out("0")},
        {"comparator mode 0", 23, 0, In("4"), Out("1")},
        {"comparator mode 2", 23, 2, In("2"), In("1")},
        {"comparator mode 3", 23, 3, In("3"), In("4")},
        {"comparator mode 5", 23, 5, In("2"), Out("1")},
        {"analog output input", 38, 0, In("1"), Out("0")},
        {"analog output pin 1", 38, 0, Out("1"), In("2")},
        {"data register", 39, 0, In("2"), In("1")},
        {"data register output 1", 39, 0, Out("1"), Out("0")},
        {"add/subtract", 50, 0, In("4"), In("1")},
        {"multiply/divide", 51, 0, Out("1"), In("1")},
        {"PID", 52, 0, In("7"), In("8")},
        {"multiplexer", 53, 0, In("4"), In("3")},
        {"analog ramp", 54, 0, In("10"), In("3")},
        {"analog ramp output 1", 54, 0, Out("1"), Out("0")},
        {"timer mode 7 pin 2", 20, 7, In("2"), In("3")},
        {"timer mode 6 output 2, by number", 20, 6, Out("2"), In("1")},
        {"timer mode 8 pin 3", 20, 8, In("3"), In("2")},
        {"counter mode 8", 21, 8, In("4"), In("3")},
        {"comparator mode 8", 23, 8, In("3"), In("4")},
        {"PID output 1", 52, 0, Out("1"), Out("0")},
        {"multiplexer output 1", 53, 0, Out("1"), In("8")},
    };
    for (const Row& r : rows) {
        const Side analog{r.type, r.mode, r.analog}, bit{r.type, r.mode, r.bit};
        Check({{r.name, analog, kAnalogSink, 0, 0, 1},
               {r.name, analog, kBitSink, 0, 0, 0},
               {r.name, bit, kAnalogSink, 0, 0, 0},
               {r.name, bit, kBitSink, 0, 0, 1}});
    }
}

// Far side: a pin is analog when a bit is refused into it, and accepts when an analog value is allowed.
TEST(LinkRules, FarSideAnalogAndAcceptingPins) {
    struct Row {
        const char* name;
        Side far;
        int analog, accepts;
    } rows[] = {
        {"analog input without links", {3, 0, Out("0", 0)}, 1, 1},
        {"analog input with a link", {3, 0, Out("1", 1)}, 0, 0},
        {"any far kind: output 1", {21, 0, Out("1")}, 1, 1},
        {"any far kind: output 2", {20, 6, Out("2")}, 1, 1},
        {"timer mode 0 pin 2", {20, 0, In("2")}, 1, 1},
        {"timer mode 7 pin 3", {20, 7, In("3")}, 1, 1},
        {"timer mode 6 pin 2 linked", {20, 6, In("2", 1)}, 1, 0},
        {"timer mode 1 pin 3", {20, 1, In("3")}, 1, 1},
        {"timer mode 1 pin 2", {20, 1, In("2")}, 0, 0},
        {"counter mode 7 pin 5", {21, 7, In("5")}, 1, 1},
        {"counter mode 7 pin 2", {21, 7, In("2")}, 0, 0},
        {"counter mode 0 pin 4", {21, 0, In("4")}, 1, 1},
        {"counter mode 0 pin 3", {21, 0, In("3")}, 0, 0},
        {"comparator mode 1 pin 4", {23, 1, In("4")}, 1, 1},
        {"comparator mode 4 pin 3", {23, 4, In("3")}, 1, 1},
        {"comparator mode 4 pin 4", {23, 4, In("4")}, 0, 0},
        {"comparator mode 5 pin 2", {23, 5, In("2")}, 1, 0},
        {"comparator mode 8 pin 2", {23, 8, In("2")}, 1, 1},
        {"comparator mode 8 pin 4", {23, 8, In("4")}, 0, 1},
        {"analog output: any output", {38, 0, Out("0")}, 1, 1},
        {"analog output: input 1", {38, 0, In("1")}, 1, 1},
        {"analog output: input 1 linked", {38, 0, In("1", 1)}, 1, 0},
        {"data register pin 2", {39, 0, In("2")}, 1, 1},
        {"data register pin 1", {39, 0, In("1")}, 0, 0},
        {"add/subtract pin 3", {50, 0, In("3")}, 1, 1},
        {"multiply/divide pin 4 linked", {51, 0, In("4", 1)}, 1, 0},
        {"PID pin 2", {52, 0, In("2")}, 1, 1},
        {"PID pin 10 is a bit", {52, 0, In("10")}, 0, 0},
        {"multiplexer pin 7", {53, 0, In("7")}, 1, 1},
        {"multiplexer pin 3", {53, 0, In("3")}, 0, 0},
        {"analog ramp pin 4", {54, 0, In("4")}, 1, 1},
        {"analog ramp pin 3 is a bit", {54, 0, In("3")}, 0, 0},
        {"a bit-only block", {24, 0, In("2")}, 0, 0},
        {"timer mode 0 pin 3", {20, 0, In("3")}, 1, 1},
        {"timer mode 4 pin 3", {20, 4, In("3")}, 1, 1},
        {"timer mode 5 pin 2", {20, 5, In("2")}, 0, 0},
        {"comparator mode 0 pin 2", {23, 0, In("2")}, 1, 1},
        {"comparator mode 6 pin 2", {23, 6, In("2")}, 1, 1},
        {"comparator mode 7 pin 4", {23, 7, In("4")}, 0, 0},
        {"comparator mode 5 pin 3", {23, 5, In("3")}, 1, 0},
        {"comparator mode 8 pin 4 linked", {23, 8, In("4", 1)}, 0, 0},
        {"analog output: input 2", {38, 0, In("2")}, 0, 0},
        {"data register output 0", {39, 0, Out("0")}, 0, 0},
        {"add/subtract pin 5", {50, 0, In("5")}, 0, 0},
        {"analog ramp pin 10 linked", {54, 0, In("10", 1)}, 1, 0},
        {"analog input: output 2 with links", {3, 0, Out("2", 2)}, 0, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(CSheetEditor::IsAnalogPin(r.far.pin, r.far.type, r.far.mode) != 0, r.analog != 0) << r.name;
        EXPECT_EQ(CSheetEditor::AcceptsAnalogLink(r.far.pin, r.far.type, r.far.mode) != 0, r.accepts != 0)
            << r.name;
        Check({{r.name, kAnalogSource, r.far, 0, 0, r.accepts},
               {r.name, kBitSource, r.far, 0, 0, r.analog ? 0 : 1}});
    }
}

TEST(LinkRules, WorkedCases) {
    Check({
        {"timer output 1 into a free AQ input", {20, 0, Out("1")}, {38, 0, In("1")}, 0, 0, 1},
        {"timer main output into the same input", {20, 0, Out("0")}, {38, 0, In("1")}, 0, 0, 0},
        {"timer output 1 into an AND", {20, 0, Out("1")}, {24, 0, In("1")}, 0, 0, 0},
        {"counter main output into timer input 1", {21, 0, Out("0")}, {20, 0, In("1")}, 0, 0, 1},
        {"comparator output into DR input 2", {23, 0, Out("0")}, {39, 0, In("2")}, 0, 0, 0},
        {"linked AS input 2 as the near pin", {50, 0, In("2", 1)}, {20, 0, Out("1")}, 0, 0, 0},
        {"its own link's source moved to a timer output 1", {20, 0, Out("1")}, {50, 0, In("2", 1)}, 1, 0, 1},
        {"bit-only near block while a source end moves", {24, 0, Out("0")}, {20, 0, In("2")}, 1, 0, 0},
        {"bit-only near block, destination moved", {24, 0, Out("0")}, {5, 0, In("1")}, 1, 1, 1},
        {"empty pin number is a bit", {20, 0, Out("")}, {24, 0, In("1")}, 0, 0, 1},
        // The direction matters: a comparator in mode 5 takes no analog wire at its pin 2, but a wire started
        // there and ended at a timer's output 1 is allowed.
        {"timer output 1 to comparator mode 5 pin 2", {20, 0, Out("1")}, {23, 5, In("2")}, 0, 0, 0},
        {"comparator mode 5 pin 2 to timer output 1", {23, 5, In("2")}, {20, 0, Out("1")}, 0, 0, 1},
    });
}
