// The kinds table. Pin counts are those of a newly created block; a mode's layout gives the count a placed
// block of that mode gets. Pin sets name pins by number; a set beyond the pins a mode has is harmless, since
// no pin of that number exists.
#include "fbd/blocks/BlockKinds.h"

#include "fbd/blocks/Blocks.h"

namespace fbd {

namespace {

// The creator stored in each row of the table. It returns a bare object; CreateBlock then stores
// the type code and pin count.
template <class T> CItemBase* Make() {
    return new T;
}

// The mode and the number field of the kinds that have them; 0 and null when the object is of another class.
template <class T> int ModeField(const CItemBase& b) {
    // dynamic_cast yields null when the block is of another class. The kind then reports mode 0
    // instead of reading a field that does not exist.
    auto* p = dynamic_cast<const T*>(&b);
    return p != nullptr ? p->m_nMode : 0;
}

// Returns the field's address, so a caller may read or write the number; nullptr when the block is
// not a T. The AS and MD rows both use T = CArithBlock, since the number lives in that shared
// base.
template <class T, int T::*Field> int* NumberField(CItemBase& b) {
    auto* p = dynamic_cast<T*>(&b);
    return p != nullptr ? &(p->*Field) : nullptr;
}

using L = PinLayout;

// Kinds without modes: one layout each.
constexpr L kNone[] = {{}};
// A single pin that is an output is output "0"; with no outputs the single pin is input 1.
constexpr L kOneOut[] = {{.pins = 1, .outputs = 1}};
constexpr L kOneIn[] = {{.pins = 1, .outputs = 0}};
constexpr L kOutIn[] = {{.pins = 2, .outputs = 1}};
// Four pins with no output, so inputs 1 to 4; each input's first link route is staggered, both in
// the editor and in a link record.
constexpr L kPwm[] = {{.pins = 4, .outputs = 0, .routeInputs = 4, .linkRouteInputs = 4}};
constexpr L kShift[] = {{.pins = 2, .outputs = 0, .routeInputs = 2, .linkRouteInputs = 2}};
// Output 0 and input 1, with input 1 walked by the feedback search.
constexpr L kPulse[] = {{.pins = 2, .outputs = 1, .loopInputs = 1, .programBytes = 4}};
// Output 0 and bit inputs 1 and 2, both carrying the signal for the feedback search and both with
// staggered routes.
constexpr L kRs[] = {
    {.pins = 3, .outputs = 1, .loopInputs = 2, .routeInputs = 2, .linkRouteInputs = 2, .programBytes = 6}};
constexpr L kEdge[] = {{.pins = 2, .outputs = 1}};
// Three bit inputs behind one output, all three walked by the feedback search.
constexpr L kGate[] = {
    {.pins = 4, .outputs = 1, .loopInputs = 3, .routeInputs = 3, .linkRouteInputs = 3, .programBytes = 8}};
constexpr L kXor[] = {
    {.pins = 3, .outputs = 1, .loopInputs = 2, .routeInputs = 2, .linkRouteInputs = 2, .programBytes = 6}};
constexpr L kNot[] = {{.pins = 2, .outputs = 1, .loopInputs = 1, .programBytes = 4}};
// Indexed by the split item's mode: mode 0 is a lone input and mode 1 a lone output. Mode 2, every
// higher mode and every negative mode take the last row, a lone input again.
constexpr L kSplit[] = {{.pins = 1, .outputs = 0}, {.pins = 1, .outputs = 1}, {.pins = 1, .outputs = 0}};
// Output 0 and input 1, where input 1 is the analog input in every sense: it carries an analog
// value, takes an analog link while free, counts as analog where a link starts, and may be fed by
// an analog operand block.
constexpr L kAq[] = {{.pins = 2,
                      .outputs = 1,
                      .analogIn = Pins(1, 1),
                      .acceptIn = Pins(1, 1),
                      .nearIn = Pins(1, 1),
                      .operandIn = Pins(1, 1)}};
// Four pins: outputs 0 and 1, then inputs 1 and 2. Input 1 is the bit the feedback search follows;
// input 2 is the analog one. Output 1 counts as analog where a link starts.
constexpr L kDr[] = {{.pins = 4,
                      .outputs = 2,
                      .analogIn = Pins(2, 2),
                      .acceptIn = Pins(2, 2),
                      .nearIn = Pins(2, 2),
                      .nearOut1 = true,
                      .operandIn = Pins(2, 2),
                      .loopInputs = 1,
                      .routeInputs = 2,
                      .programBytes = 6}};
// Six pins: outputs 0 and 1, then inputs 1 to 4. Input 1 is the bit input; inputs 2 to 4 are the
// three analog operands.
constexpr L kArith[] = {{.pins = 6,
                         .outputs = 2,
                         .analogIn = Pins(2, 4),
                         .acceptIn = Pins(2, 4),
                         .nearIn = Pins(2, 4),
                         .nearOut1 = true,
                         .operandIn = Pins(2, 4),
                         .loopInputs = 1,
                         .routeInputs = 4,
                         .programBytes = 11}};
// Nine pins give two outputs and seven inputs. Input 1 is the bit input and inputs 2 to 7 are
// analog.
constexpr L kPid[] = {{.pins = 9,
                       .outputs = 2,
                       .analogIn = Pins(2, 7),
                       .acceptIn = Pins(2, 7),
                       .nearIn = Pins(2, 7),
                       .nearOut1 = true,
                       .operandIn = Pins(2, 7),
                       .loopInputs = 1,
                       .routeInputs = 7,
                       .programBytes = 17}};
// Like PID in size, but inputs 1 to 3 are bits the feedback search follows and only inputs 4 to 7
// are analog.
constexpr L kMx[] = {{.pins = 9,
                      .outputs = 2,
                      .analogIn = Pins(4, 7),
                      .acceptIn = Pins(4, 7),
                      .nearIn = Pins(4, 7),
                      .nearOut1 = true,
                      .operandIn = Pins(4, 7),
                      .loopInputs = 3,
                      .routeInputs = 7,
                      .programBytes = 17}};
constexpr L kMu[] = {{.pins = 2, .outputs = 1, .loopInputs = 1, .programBytes = 12}};
// Four bit inputs, all walked by the feedback search, feeding one output.
constexpr L kBoolean[] = {{.pins = 5, .outputs = 1, .loopInputs = 4, .programBytes = 12}};

// Analog ramp by its mode field (1 or 2): mode 2 has one input less.
constexpr L Ar(int pins) {
    // Inputs 1 to 3 are bits and 4 to 10 are analog. With 11 pins there are only nine inputs, so
    // input 10 in these sets names no pin and has no effect.
    return {.pins = pins,
            .outputs = 2,
            .analogIn = Pins(4, 10),
            .acceptIn = Pins(4, 10),
            .nearIn = Pins(4, 10),
            .nearOut1 = true,
            .operandIn = Pins(4, 10),
            .loopInputs = 3,
            .routeInputs = 10,
            .programBytes = 23};
}
// Row 2 gives mode 2 eleven pins. Modes 0, 1, 3, every higher mode and every negative mode get
// twelve, the last row serving all modes past 2.
constexpr L kAr[] = {Ar(12), Ar(12), Ar(11), Ar(12)};

// Timer modes 0 .. 8, then every other mode. Inputs: 1 trigger, 2 reset or second value, 3 the time value.
constexpr L Timer(int pins, int outputs, PinSet analog, PinSet nearIn, PinSet operandIn, int loop, int route,
                  int bytes) {
    // The set of analog inputs also serves as the set that takes analog links while free. The
    // editor's and the link record's route staggering are kept equal.
    return {.pins = pins,
            .outputs = outputs,
            .analogIn = analog,
            .acceptIn = analog,
            .nearIn = nearIn,
            .nearOut1 = true,
            .operandIn = operandIn,
            .loopInputs = loop,
            .routeInputs = route,
            .linkRouteInputs = route,
            .programBytes = bytes};
}
// Input 2, input 3, and inputs 2 and 3.
constexpr PinSet k2 = Pins(2, 2), k3 = Pins(3, 3), k23 = Pins(2, 3);
// Starts from a four-pin layout, then shuts input 2 and output 1 so nothing links to them.
constexpr L TimerMode7() {
    L l = Timer(4, 2, k23, k2, 0, 1, 2, 5);
    l.unusedIn = k2;
    l.unusedOut1 = true;
    return l;
}
// Ten rows: index 9 serves modes 9 and above and negative modes. Modes 8 and up keep whatever pin
// count the block has instead of setting one.
constexpr L kTimer[] = {
    Timer(4, 2, k23, k2, k2, 1, 3, 10),                // 0
    Timer(5, 2, k3, k3, k3, 2, 2, 10),                 // 1
    Timer(5, 2, k3, k3, k3, 2, 3, 10),                 // 2
    Timer(5, 2, k3, k3, k3, 2, 3, 10),                 // 3
    Timer(4, 2, k23, k2, k2, 1, 2, 10),                // 4
    Timer(5, 2, k3, k3, k3, 2, 3, 10),                 // 5
    Timer(6, 3, k23, k23, k23, 1, 3, 12),              // 6: two timers, three outputs
    TimerMode7(),                                      // 7
    Timer(kKeepPins, 2, k3, k3, Pins(1, 3), 2, 3, 10), // 8
    Timer(kKeepPins, 2, k3, k3, 0, 2, 3, 10),          // any other
};

// Counter modes 0 .. 8, then every other mode. Modes 6 and 7 count the 1 kHz input on input 1.
constexpr L Counter(int pins, PinSet analog, PinSet operandIn, int loop, int route, int bytes, bool hs) {
    // Unlike the timer, a counter treats the same inputs as analog at both ends of a new link.
    return {.pins = pins,
            .outputs = 2,
            .analogIn = analog,
            .acceptIn = analog,
            .nearIn = analog,
            .nearOut1 = true,
            .operandIn = operandIn,
            .hsCountIn1 = hs,
            .loopInputs = loop,
            .routeInputs = route,
            .linkRouteInputs = route,
            .programBytes = bytes};
}
constexpr PinSet k4 = Pins(4, 4), k345 = Pins(3, 5);
// Six pins, of which inputs 2 to 4 and output 1 are marked unused, leaving input 1 and output 0 to
// link.
constexpr L CounterMode8() {
    L l = Counter(6, k4, 0, 3, 4, 5, false);
    l.unusedIn = Pins(2, 4);
    l.unusedOut1 = true;
    return l;
}
// Mode 7 has seven pins, so inputs 1 to 5: two bit inputs and analog inputs 3 to 5. The final row,
// for modes 9 and up, lets no analog operand block feed an input.
constexpr L kCounter[] = {
    Counter(6, k4, k4, 3, 4, 14, false),    // 0
    Counter(6, k4, k4, 3, 4, 14, false),    // 1
    Counter(6, k4, k4, 3, 4, 14, false),    // 2
    Counter(6, k4, k4, 3, 4, 14, false),    // 3
    Counter(6, k4, k4, 3, 4, 14, false),    // 4
    Counter(6, k4, k4, 3, 4, 14, false),    // 5
    Counter(6, k4, k4, 3, 4, 14, true),     // 6
    Counter(7, k345, k345, 2, 5, 16, true), // 7
    CounterMode8(),                         // 8
    Counter(6, k4, 0, 3, 4, 14, false),     // any other
};

// Clock switch modes 0 .. 4, then every other mode: only the program bytes differ.
constexpr L Rtc(int bytes) {
    // Two pins: output 0 and input 1, with input 1 walked by the feedback search.
    return {.pins = 2, .outputs = 1, .loopInputs = 1, .programBytes = bytes};
}
// Mode 4 needs 5 program bytes and the others 11. Index 5 serves mode 5 and every mode outside 0
// to 4.
constexpr L kRtc[] = {Rtc(11), Rtc(11), Rtc(11), Rtc(11), Rtc(5), Rtc(11)};

// Analog comparator modes 0 .. 8, then every other mode. Its output is a bit.
constexpr L Comparator(int pins, PinSet analog, PinSet accept, PinSet operandIn, int route, int bytes) {
    // No nearOut1 here, since the single output is a bit.
    return {.pins = pins,
            .outputs = 1,
            .analogIn = analog,
            .acceptIn = accept,
            .nearIn = analog,
            .operandIn = operandIn,
            .loopInputs = 1,
            .routeInputs = route,
            .linkRouteInputs = route,
            .programBytes = bytes};
}
constexpr PinSet k234 = Pins(2, 4);
// Five pins give inputs 1 to 4. Inputs 2 to 4 are marked unused and none accepts a free analog
// link or an operand block, so only input 1 links.
constexpr L ComparatorMode5() {
    L l = Comparator(5, k23, 0, 0, 4, 5);
    l.unusedIn = k234;
    return l;
}
// Modes 6 and 7: a link record's own first route staggers four inputs, the editor's three.
constexpr L ComparatorMode67() {
    L l = Comparator(4, k23, k23, k234, 3, 12);
    l.linkRouteInputs = 4;
    return l;
}
// Modes 3, 4, 6 and 7 have four pins, modes 0 to 2 and 5 have five. Mode 8 and the last row keep
// the block's count.
constexpr L kComparator[] = {
    Comparator(5, k234, k234, k234, 4, 12),        // 0
    Comparator(5, k234, k234, k234, 4, 12),        // 1
    Comparator(5, k234, k234, k234, 4, 12),        // 2
    Comparator(4, k23, k23, k234, 3, 12),          // 3
    Comparator(4, k23, k23, k234, 3, 12),          // 4
    ComparatorMode5(),                             // 5
    ComparatorMode67(),                            // 6
    ComparatorMode67(),                            // 7
    Comparator(kKeepPins, k23, k234, k234, 4, 12), // 8
    Comparator(kKeepPins, k23, k23, k234, 4, 12),  // any other
};

using K = OperandKind;
using T = BlockType;
constexpr std::nullopt_t kNoOperand = std::nullopt;

// Flags shared by groups of kinds.
constexpr unsigned kOp = kKindNamedOperand;
// A block with this group shows the switch pointer both while simulating and while monitoring.
constexpr unsigned kSwitched = kKindSimulationSwitch | kKindMonitorSwitch;
// Each addition builds on the last. kFnDialog adds the placing dialog. kAnalogFn further adds
// analog pins, the second capacity file, number marking on load and number-less records in old
// files.
constexpr unsigned kFn = kKindNumbered | kKindBlockLimit | kKindLoopWalk;
constexpr unsigned kFnDialog = kFn | kKindPlacingDialog;
constexpr unsigned kAnalogFn =
    kFnDialog | kKindAnalogCapable | kKindNewFirmware | kKindMarkNumberOnLoad | kKindNoNumberInOldFiles;

// The inputs the kinds' evaluations read first.
constexpr FirstReads kReadsFirstInput{FirstReads::Pins::FirstInput, 1};
constexpr FirstReads kReadsPins3{FirstReads::Pins::Numbered, 3};
constexpr FirstReads kReadsPins4{FirstReads::Pins::Numbered, 4};
constexpr FirstReads kReadsInput1{FirstReads::Pins::Inputs, 1};
constexpr FirstReads kReadsInputs2{FirstReads::Pins::Inputs, 2};
constexpr FirstReads kReadsInputs3{FirstReads::Pins::Inputs, 3};
// A timer reads its second input in modes 1, 2, 3 and 5 only.
constexpr FirstReads kReadsTimer{FirstReads::Pins::Inputs, 2, (1u << 1) | (1u << 2) | (1u << 3) | (1u << 5)};

// Rows in ascending type code order, one per BlockType enumerator. A row's pinCount is the count
// of a new block and may differ from its mode layouts: a counter starts with 4 pins, but mode 0
// gives a placed one 6. Rows that omit the last two fields take the defaults. The DR, AS, MD, PID,
// MX and AR rows set cancelCloses to false.
constexpr BlockKind kKinds[] = {
    {T::Input, "Input", "CInput", true, &Make<CInput>, 1, "I", K::Input, nullptr, nullptr, kOneOut, 205, 186,
     kSwitched | kOp,
     {EditingFlag::NoSimulation, HmiRenewal::OkNameChanged}},
    {T::AnalogInput, "Analog Input", "CAinput", true, &Make<CAinput>, 1, "Ai", K::AnalogInput, nullptr,
     nullptr, kOneOut, 206, 204, kOp | kKindAnalogSource | kKindAnalogOperand | kKindAnalogWhileFree,
     {EditingFlag::NoSimulation, HmiRenewal::Never}},
    {T::HsInput, "1KHz Input", "CHSInput", true, &Make<CHSInput>, 1, "HS-I", K::HsInput, nullptr, nullptr,
     kOneOut, 517, 516, kOp | kKindHighSpeedSource,
     {EditingFlag::NoSimulation, HmiRenewal::Never}},
    {T::Output, "Output", "COutput", true, &Make<COutput>, 2, "Q", K::Output, nullptr, nullptr, kOutIn, 207,
     208, kOp,
     {EditingFlag::NoSimulation, HmiRenewal::Never}, kReadsFirstInput},
    {T::XInput, "X Input", "CX", true, &Make<CX>, 1, "X", K::XInput, nullptr, nullptr, kOneOut, 219, 218,
     kSwitched | kOp,
     {EditingFlag::NoSimulation, HmiRenewal::OkNameChanged}},
    {T::YOutput, "Y Output", "CYOut", true, &Make<CYOut>, 2, "Y", K::YOutput, nullptr, nullptr, kOutIn, 221,
     220, kOp,
     {EditingFlag::NoSimulation, HmiRenewal::Never}, kReadsFirstInput},
    {T::Marker, "Marker", "CMarker", true, &Make<CMarker>, 2, "M", K::Marker, nullptr, nullptr, kOutIn, 212,
     217, kSwitched | kOp,
     {EditingFlag::NoSimulation, HmiRenewal::OkNameChanged}, kReadsFirstInput},
    {T::NMarker, "N marker", "CN", false, &Make<CN>, 2, "N", K::NMarker, nullptr, nullptr, kOutIn, 743, 746,
     kSwitched | kOp,
     {EditingFlag::NoSimulation, HmiRenewal::OkNameChanged}, kReadsFirstInput},
    {T::Hmi, "HMI", "CHMI", true, &Make<CHMI>, 1, "H", K::Hmi, nullptr, nullptr, kOneIn, 225, 226, kOp,
     {EditingFlag::NoSimulation, HmiRenewal::Never}, kReadsFirstInput},
    {T::Pwm, "PWM", "CPWM", true, &Make<CPWM>, 4, "P", K::Pwm, nullptr, nullptr, kPwm, 230, 229, kOp,
     {EditingFlag::NoSimulation, HmiRenewal::Never}},
    {T::Shift, "Shift", "CShift", true, &Make<CShift>, 2, "S", K::Shift, nullptr, nullptr, kShift, 781, 780,
     kOp,
     {EditingFlag::NoSimulation, HmiRenewal::Never}, kReadsInput1},
    {T::DataLink, "Link", "CLink", true, &Make<CLink>, 1, "L", K::DataLink, nullptr, nullptr, kOneIn, 577,
     556, kOp,
     {EditingFlag::NoSimulation, HmiRenewal::Never}, kReadsFirstInput},
    {T::High, "High", "CHighInput", true, &Make<CHighInput>, 1, "High", kNoOperand, nullptr, nullptr, kOneOut,
     630, 250, 0},
    {T::Low, "Low", "CLowInput", true, &Make<CLowInput>, 1, "Low", kNoOperand, nullptr, nullptr, kOneOut, 633,
     250, 0},
    {T::Pulse, "Pulse", "CPulse", true, &Make<CPulse>, 2, "B", kNoOperand, nullptr, nullptr, kPulse, 195, 250,
     kFn, {}, kReadsFirstInput},
    {T::RsTrigger, "RS Trigger", "CRSTrigger", true, &Make<CRSTrigger>, 3, "B", kNoOperand, nullptr, nullptr,
     kRs, 597, 250, kFn, {}, kReadsInputs2},
    {T::Dif, "D", "CDif", true, &Make<CDif>, 2, "B", kNoOperand, nullptr, nullptr, kEdge, 198, 250,
     kKindBlockLimit | kKindLoopWalk, {}, kReadsFirstInput},
    {T::Ddif, "d", "CDdif", true, &Make<CDdif>, 2, "B", kNoOperand, nullptr, nullptr, kEdge, 199, 250,
     kKindBlockLimit | kKindLoopWalk, {}, kReadsFirstInput},
    {T::Timer, "Timer", "CTimer", true, &Make<CTimer>, 2, "B", K::Timer,
     &NumberField<CTimer, &CTimer::m_nTimerNo>, &ModeField<CTimer>, kTimer, 200, 232,
     kFnDialog | kKindRuleMode | kKindAnalogCapable | kKindMarkNumberOnLoad,
     {EditingFlag::NoSimulationMonitor, HmiRenewal::Closed}, kReadsTimer},
    {T::Counter, "Counter", "CCounter", false, &Make<CCounter>, 4, "B", K::Counter,
     &NumberField<CCounter, &CCounter::m_nCounterNo>, &ModeField<CCounter>, kCounter, 201, 240,
     kFnDialog | kKindRuleMode | kKindAnalogCapable | kKindMarkNumberOnLoad,
     {EditingFlag::NoSimulationMonitor, HmiRenewal::Ok}, kReadsInputs2},
    {T::Rtc, "RTC", "CRTC", false, &Make<CRTC>, 2, "B", K::Rtc, &NumberField<CRTC, &CRTC::m_nRtcNo>,
     &ModeField<CRTC>, kRtc, 202, 242, kFnDialog | kKindMarkNumberOnLoad,
     {EditingFlag::NoSimulationMonitor, HmiRenewal::Ok}},
    {T::Comparator, "Analog", "CAnalogCompare", false, &Make<CAnalogCompare>, 4, "B", K::Comparator,
     &NumberField<CAnalogCompare, &CAnalogCompare::m_nBlockNo>, &ModeField<CAnalogCompare>, kComparator, 203,
     246, kFnDialog | kKindRuleMode | kKindAnalogCapable | kKindMarkNumberOnLoad,
     {EditingFlag::NoSimulationMonitor, HmiRenewal::Ok}, kReadsInput1},
    {T::And, "AND", "CAnd", true, &Make<CAnd>, 4, "B", kNoOperand, nullptr, nullptr, kGate, 231, 250, kFn,
     {}, kReadsPins3},
    {T::AndEdge, "AND(Edge)", "CAndEdge", true, &Make<CAndEdge>, 4, "B", kNoOperand, nullptr, nullptr, kGate,
     188, 250, kFn, {}, kReadsPins3},
    {T::Nand, "NAND", "CNAnd", true, &Make<CNAnd>, 4, "B", kNoOperand, nullptr, nullptr, kGate, 189, 250,
     kFn, {}, kReadsPins3},
    {T::NandEdge, "NAND(Edge)", "CNAndEdge", true, &Make<CNAndEdge>, 4, "B", kNoOperand, nullptr, nullptr,
     kGate, 190, 250, kFn, {}, kReadsPins3},
    {T::Or, "OR", "COR", true, &Make<COR>, 4, "B", kNoOperand, nullptr, nullptr, kGate, 191, 250, kFn, {}, kReadsPins3},
    {T::Nor, "NOR", "CNOR", true, &Make<CNOR>, 4, "B", kNoOperand, nullptr, nullptr, kGate, 192, 250, kFn,
     {}, kReadsPins3},
    {T::Xor, "XOR", "CXOR", true, &Make<CXOR>, 3, "B", kNoOperand, nullptr, nullptr, kXor, 193, 250, kFn,
     {}, kReadsInputs2},
    {T::Not, "NOT", "CNOT", true, &Make<CNOT>, 2, "B", kNoOperand, nullptr, nullptr, kNot, 194, 250, kFn,
     {}, kReadsFirstInput},
    {T::Z, "Z Input", "CZ", true, &Make<CZ>, 1, "Z", K::Z, nullptr, nullptr, kOneOut, 227, 861,
     kSwitched | kOp | kKindLoopWalk,
     {EditingFlag::NoSimulation, HmiRenewal::OkNameChanged}},
    {T::AnalogValue, "V Input", "CV", true, &Make<CV>, 1, "V", K::AnalogValue, nullptr, nullptr, kOneOut,
     3007, 858, kOp | kKindLoopWalk | kKindAnalogSource | kKindAnalogOperand,
     {EditingFlag::NoSimulation, HmiRenewal::Never}},
    {T::Split, "", "CSplitBlock", true, &Make<CSplitBlock>, 1, "B", kNoOperand, nullptr,
     &ModeField<CSplitBlock>, kSplit, 574, 0, kKindLoopWalk},
    {T::TempInput, "AT Input", "CAT", true, &Make<CAT>, 1, "AT", K::TempInput, nullptr, nullptr, kOneOut,
     3012, 999,
     kKindSimulationSwitch | kOp | kKindLoopWalk | kKindAnalogSource | kKindAnalogOperand | kKindNewFirmware,
     {EditingFlag::NoSimulation, HmiRenewal::Never}},
    {T::AnalogOutput, "AQ Output", "CAQ", true, &Make<CAQ>, 2, "AQ", K::AnalogOutput, nullptr, nullptr, kAq,
     3010, 2034,
     kKindSimulationSwitch | kOp | kKindLoopWalk | kKindAnalogCapable | kKindAnalogSource |
         kKindAnalogOutputs | kKindNewFirmware,
     {EditingFlag::NoSimulation, HmiRenewal::Never}},
    {T::DataRegister, "DR", "CDR", true, &Make<CDR>, 4, "B", K::DataRegister,
     &NumberField<CDR, &CDR::m_nDrNo>, nullptr, kDr, 3011, 2035, kAnalogFn,
     {EditingFlag::NoSimulationMonitor, HmiRenewal::Ok, false}, kReadsInput1},
    {T::AddSub, "AS", "CAS", true, &Make<CAS>, 6, "B", K::AddSub,
     &NumberField<CArithBlock, &CArithBlock::m_nBlockNo>, nullptr, kArith, 882, 884, kAnalogFn,
     {EditingFlag::NoSimulationMonitor, HmiRenewal::Never, false}, kReadsInput1},
    {T::MulDiv, "MD", "CMD", true, &Make<CMD>, 6, "B", K::MulDiv,
     &NumberField<CArithBlock, &CArithBlock::m_nBlockNo>, nullptr, kArith, 888, 885, kAnalogFn,
     {EditingFlag::NoSimulationMonitor, HmiRenewal::Never, false}, kReadsInput1},
    {T::Pid, "PID", "CPID", true, &Make<CPID>, 9, "B", K::Pid, &NumberField<CPID, &CPID::m_nBlockNo>, nullptr,
     kPid, 3008, 886, kAnalogFn | kKindTall,
     {EditingFlag::NoSimulationMonitor, HmiRenewal::Never, false}, kReadsInput1},
    {T::Mx, "MX", "CMX", false, &Make<CMX>, 9, "B", K::Mx, &NumberField<CMX, &CMX::m_nMxNo>, nullptr, kMx,
     908, 888, kAnalogFn | kKindTall,
     {EditingFlag::NoSimulationMonitor, HmiRenewal::Never, false}, kReadsInputs3},
    {T::Ar, "AR", "CAR", false, &Make<CAR>, 12, "B", K::Ar, &NumberField<CAR, &CAR::m_nBlockNo>,
     &ModeField<CAR>, kAr, 3009, 889, kAnalogFn | kKindTall,
     {EditingFlag::NoSimulationMonitor, HmiRenewal::Never, false}, kReadsInputs3},
    {T::Mu, "MU", "CMU", false, &Make<CMU>, 2, "B", K::Mu, &NumberField<CMU, &CMU::m_nMuNo>, nullptr, kMu,
     934, 5782, kFnDialog | kKindNewFirmware | kKindNotInOldFiles | kKindMarkNumberOnLoad,
     {EditingFlag::NoSimulationMonitor, HmiRenewal::Never}, kReadsInput1},
    {T::Boolean, "BL", "CBoolean", false, &Make<CBoolean>, 5, "B", kNoOperand, nullptr, nullptr, kBoolean,
     937, 940, kFnDialog | kKindNewFirmware | kKindNotInOldFiles,
     {EditingFlag::NoSimulationMonitor, HmiRenewal::Never}, kReadsPins4},
};

// A default layout with no pins and route staggering of 1. It has static lifetime, so references
// to it stay valid.
const PinLayout kNoLayout{};

} // namespace

// Modes 0 to last - 1 index their own row; the last row, negative modes and modes past the table
// all get the final row. Example: kTimer has 10 rows, so last is 9; mode 7 gives row 7, while
// modes 9, 12 and -1 give row 9. A one-row table gives row 0 for every mode.
const PinLayout& BlockKind::Layout(int nMode) const {
    const int last = static_cast<int>(layouts.size()) - 1;
    if (last < 0)
        return kNoLayout;
    return (nMode >= 0 && nMode < last) ? layouts[static_cast<size_t>(nMode)]
                                        : layouts[static_cast<size_t>(last)];
}

// A kind without an accessor reports 0. A kind with one still reports 0 for a block of another
// class.
int BlockKind::ModeOf(const CItemBase& block) const {
    return mode != nullptr ? mode(block) : 0;
}

// The number is read and returned as a value. It is empty when the kind has no accessor or the
// block is not of the accessor's class.
std::optional<int> BlockKind::NumberOf(const CItemBase& block) const {
    // The accessor only takes the field's address; nothing is written through it here.
    const int* field = number != nullptr ? number(const_cast<CItemBase&>(block)) : nullptr;
    return field != nullptr ? std::optional<int>(*field) : std::nullopt;
}

// A view over the static table, valid for the program's lifetime.
std::span<const BlockKind> BlockKinds() {
    return kKinds;
}

// A linear scan that returns the first row with the code. Codes without a row, such as 34 or 50's
// neighbour 55, give nullptr.
const BlockKind* FindBlockKind(int nType) {
    for (const BlockKind& kind : kKinds)
        if (Code(kind.type) == nType)
            return &kind;
    return nullptr;
}

// Every BlockType enumerator has a row, so for those the search finds one before the dereference.
const BlockKind& KindOf(BlockType type) {
    return *FindBlockKind(Code(type));
}

// False for a code without a row as well as for a row lacking the flag.
bool KindHas(int nType, KindFlag f) {
    const BlockKind* kind = FindBlockKind(nType);
    return kind != nullptr && kind->Is(f);
}

// Unknown codes get the empty layout, so callers can always read a layout without a null check.
const PinLayout& LayoutOf(int nType, int nMode) {
    const BlockKind* kind = FindBlockKind(nType);
    return kind != nullptr ? kind->Layout(nMode) : kNoLayout;
}

// Only rows flagged kKindTall count: PID, MX and AR in this table.
bool IsTallType(int nType) {
    return KindHas(nType, kKindTall);
}

} // namespace fbd
