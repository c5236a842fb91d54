// A run on the view keeps what the project stores: the block fields a scan writes (a linked parameter takes
// its source's value, a current value follows the run, Stop clears it) show the run's values while it is on
// and take their stored values back after Stop; what was edited while the run was on stays; registers 201-240
// start the next run from the value the last one left them.
#include "SimTestSupport.h"
#include "StoredValuesSupport.h"

#include "fbd/blocks/Blocks.h"

#include <functional>
#include <string>

using namespace fbd;
using fbd::test::SimProgram;

namespace {

// A run as the view's simulator seat makes it: the stored values kept from the start, put back after Stop.
void StartRun(SimProgram& s) {
    s.engine.KeepStoredValues();
    s.Start();
}

void StopRun(SimProgram& s) {
    s.engine.Stop();
    s.engine.PutBackStoredValues();
}

template <class T> T& BlockAs(SimProgram& s, const char* symbol) {
    return *static_cast<T*>(s.Block(symbol));
}

// The program of StoredValuesSupport.h: every kind of parameter pin fed by Ai01 and Ai02, every kind with a
// current value the project stores, each holding stored values unlike anything the run gives them.
void BuildLinkedProgram(SimProgram& s) {
    for (const auto& b : fbd::test::kLinkedProgramBlocks)
        fbd::test::SetUpLinkedProgramBlock(*s.Add(b.type, b.symbol, b.nInputs));
    for (const auto& l : fbd::test::kLinkedProgramLinks)
        s.Link(l.from, l.to, l.pin);
}

// A field the run writes: its stored value, and what it shows after a scan with Ai01 at 6.75 V and Ai02 at
// 2.50 V (source values 675 and 250) and after one with Ai01 at 3.20 V (320); NaN where the scan's value is
// not the point (the ramp's output, the PID's without its enable).
struct FieldCase {
    const char* name;
    std::function<double(SimProgram&)> field;
    double stored, first, second;
};

constexpr double kAny = __builtin_nan("");

const FieldCase kFields[] = {
    {"timer preset (base 0.01 s)", [](SimProgram& s) { return BlockAs<CTimer>(s, "B001").m_fPreset1; }, 1.5,
     6.75, 3.2},
    {"mode 6 timer, first preset", [](SimProgram& s) { return BlockAs<CTimer>(s, "B002").m_fPreset1; }, 1.5,
     6.75, 3.2},
    {"mode 6 timer, second preset (base 0.1 s)",
     [](SimProgram& s) { return BlockAs<CTimer>(s, "B002").m_fPreset2; }, 4.0, 25.0, 25.0},
    {"counter preset", [](SimProgram& s) { return BlockAs<CCounter>(s, "B003").m_nPreset; }, 10, 675, 320},
    {"frequency counter time", [](SimProgram& s) { return BlockAs<CCounter>(s, "B004").m_fFixedTime; }, 1.0,
     6.75, 3.2},
    {"frequency counter on level", [](SimProgram& s) { return BlockAs<CCounter>(s, "B004").m_nUpper; }, 100,
     250, 250},
    {"frequency counter off level", [](SimProgram& s) { return BlockAs<CCounter>(s, "B004").m_nLower; }, 50,
     675, 320},
    {"comparator reference", [](SimProgram& s) { return BlockAs<CAnalogCompare>(s, "B005").m_fRefValue; },
     0.3, 2.5, 2.5},
    {"AQ value", [](SimProgram& s) { return BlockAs<CAQ>(s, "AQ01").m_nParam; }, 123, 675, 320},
    {"data register input", [](SimProgram& s) { return BlockAs<CDR>(s, "B006").m_nPreset; }, 40, 675, 320},
    {"data register value", [](SimProgram& s) { return BlockAs<CDR>(s, "B006").m_nCurValue; }, 77, 675, 320},
    {"data register output", [](SimProgram& s) { return BlockAs<CDR>(s, "B006").m_nValue; }, 1, 1, 1},
    {"add/subtract V1", [](SimProgram& s) { return BlockAs<CArithBlock>(s, "B007").m_nPreValue1; }, 1, 675,
     320},
    {"add/subtract V2", [](SimProgram& s) { return BlockAs<CArithBlock>(s, "B007").m_nPreValue2; }, 5, 250,
     250},
    {"add/subtract V3, no link", [](SimProgram& s) { return BlockAs<CArithBlock>(s, "B007").m_nPreValue3; },
     3, 3, 3},
    // 675 + 250 - 3; 320 + 250 - 3
    {"add/subtract result", [](SimProgram& s) { return BlockAs<CArithBlock>(s, "B007").m_nCurValue; }, 11,
     922, 567},
    {"multiply/divide V3", [](SimProgram& s) { return BlockAs<CArithBlock>(s, "B008").m_nPreValue3; }, 3, 675,
     320},
    // 250 x 5 / 675 = 1.9; 250 x 5 / 320 = 3.9
    {"multiply/divide result", [](SimProgram& s) { return BlockAs<CArithBlock>(s, "B008").m_nCurValue; }, 11,
     1, 3},
    {"PID set value", [](SimProgram& s) { return BlockAs<CPID>(s, "B009").m_nSV; }, 100, 675, 320},
    {"PID process value", [](SimProgram& s) { return BlockAs<CPID>(s, "B009").m_nPV; }, 200, 250, 250},
    {"PID sampling time", [](SimProgram& s) { return BlockAs<CPID>(s, "B009").m_nTs; }, 10, 250, 250},
    {"PID gain", [](SimProgram& s) { return BlockAs<CPID>(s, "B009").m_nKp; }, 100, 250, 250},
    {"PID integral time", [](SimProgram& s) { return BlockAs<CPID>(s, "B009").m_nTi; }, 5, 250, 250},
    {"PID derivative time", [](SimProgram& s) { return BlockAs<CPID>(s, "B009").m_nTd; }, 6, 250, 250},
    {"PID output", [](SimProgram& s) { return BlockAs<CPID>(s, "B009").m_nCurValue; }, 22, kAny, kAny},
    {"multiplexer V1", [](SimProgram& s) { return BlockAs<CMX>(s, "B010").m_nPreset[0]; }, 1, 675, 320},
    {"multiplexer V2", [](SimProgram& s) { return BlockAs<CMX>(s, "B010").m_nPreset[1]; }, 2, 250, 250},
    {"multiplexer V4", [](SimProgram& s) { return BlockAs<CMX>(s, "B010").m_nPreset[3]; }, 4, 250, 250},
    // Both selection inputs off: V1.
    {"multiplexer output", [](SimProgram& s) { return BlockAs<CMX>(s, "B010").m_nCurValue; }, 33, 675, 320},
    {"ramp level 1", [](SimProgram& s) { return BlockAs<CAR>(s, "B011").m_nLevel[0]; }, 10, 675, 320},
    {"ramp level 2", [](SimProgram& s) { return BlockAs<CAR>(s, "B011").m_nLevel[1]; }, 20, 250, 250},
    {"ramp level 4", [](SimProgram& s) { return BlockAs<CAR>(s, "B011").m_nLevel[3]; }, 40, 250, 250},
    {"ramp maximum", [](SimProgram& s) { return BlockAs<CAR>(s, "B011").m_nRate; }, 7, 675, 320},
    {"ramp rate (x 0.01)", [](SimProgram& s) { return BlockAs<CAR>(s, "B011").m_fRatio; }, 0.5, 2.5, 2.5},
    {"ramp offset", [](SimProgram& s) { return BlockAs<CAR>(s, "B011").m_nOffset; }, 8, 675, 320},
    {"ramp output", [](SimProgram& s) { return BlockAs<CAR>(s, "B011").m_nCurValue; }, 44, kAny, kAny},
};

// A run started on the linked program, Ai01 at 6.75 V, Ai02 at 2.50 V, I01 on, and one scan.
void StartAndScan(SimProgram& s) {
    StartRun(s);
    s.program.m_analogValues[1] = 6.75f;
    s.program.m_analogValues[2] = 2.5f;
    s.Set("I01", 1);
    s.Step();
}

void ExpectFields(SimProgram& s, double FieldCase::*column, const char* when) {
    for (const FieldCase& c : kFields) {
        const double want = c.*column;
        if (want == want) { // not kAny
            EXPECT_NEAR(c.field(s), want, 1e-4) << c.name << " " << when;
        }
    }
}

TEST(SimStoredValues, TheRunShowsLinkedAndCurrentValuesAndStopPutsTheStoredOnesBack) {
    SimProgram s;
    BuildLinkedProgram(s);
    StartAndScan(s);
    ExpectFields(s, &FieldCase::first, "while the run is on");
    s.program.m_analogValues[1] = 3.2f;
    s.Step();
    ExpectFields(s, &FieldCase::second, "after the source changed");
    StopRun(s);
    ExpectFields(s, &FieldCase::stored, "after Stop");
    // A second run shows the same and ends on the stored values again.
    StartRun(s);
    s.program.m_analogValues[1] = 3.2f;
    s.program.m_analogValues[2] = 2.5f;
    s.Set("I01", 1);
    s.Step();
    ExpectFields(s, &FieldCase::second, "in the second run");
    StopRun(s);
    ExpectFields(s, &FieldCase::stored, "after the second Stop");
}

// What the user edits while the run is on is the project's from then on: an edit the next scan overwrites
// with the source's value comes back at Stop, as does one made after the last scan, an edited current value,
// and an operand no link feeds.
TEST(SimStoredValues, EditsWhileTheRunIsOnStay) {
    struct Edit {
        const char* name;
        std::function<void(SimProgram&)> edit;
        bool bScanAfter; // a scan follows the edit
        std::function<double(SimProgram&)> field;
        double after;
    };
    const Edit edits[] = {
        {"linked timer preset, scanned over",
         [](SimProgram& s) { BlockAs<CTimer>(s, "B001").m_fPreset1 = 9.0f; }, true,
         [](SimProgram& s) { return BlockAs<CTimer>(s, "B001").m_fPreset1; }, 9.0},
        {"linked timer preset after the last scan",
         [](SimProgram& s) { BlockAs<CTimer>(s, "B001").m_fPreset1 = 9.0f; }, false,
         [](SimProgram& s) { return BlockAs<CTimer>(s, "B001").m_fPreset1; }, 9.0},
        {"data register value, latched over", [](SimProgram& s) { BlockAs<CDR>(s, "B006").m_nCurValue = 55; },
         true, [](SimProgram& s) { return BlockAs<CDR>(s, "B006").m_nCurValue; }, 55},
        {"multiply/divide V2, no link",
         [](SimProgram& s) { BlockAs<CArithBlock>(s, "B008").m_nPreValue2 = -9; }, true,
         [](SimProgram& s) { return BlockAs<CArithBlock>(s, "B008").m_nPreValue2; }, -9},
        {"PID output while disabled", [](SimProgram& s) { BlockAs<CPID>(s, "B009").m_nCurValue = 500; }, true,
         [](SimProgram& s) { return BlockAs<CPID>(s, "B009").m_nCurValue; }, 500},
    };
    for (const Edit& e : edits) {
        SimProgram s;
        BuildLinkedProgram(s);
        StartAndScan(s);
        e.edit(s);
        if (e.bScanAfter)
            s.Step();
        StopRun(s);
        EXPECT_NEAR(e.field(s), e.after, 1e-4) << e.name;
        // The fields nobody edited are back as stored.
        EXPECT_FLOAT_EQ(BlockAs<CTimer>(s, "B002").m_fPreset1, 1.5f) << e.name;
        EXPECT_EQ(BlockAs<CArithBlock>(s, "B007").m_nCurValue, 11) << e.name;
    }
}

// A value the user confirms as the run shows it (OK on the Key Pad without changing a digit) is the project's
// from then on, though the field holds what the run last wrote: after Ai01 went from 6.75 V to 3.20 V and the
// run wrote that, Stop puts the confirmed value back, not the one stored before the run.
TEST(SimStoredValues, AValueConfirmedAsTheRunShowsItIsTheProjects) {
    struct Confirmation {
        const char* name; // the field's case in kFields
        const char* symbol;
        std::function<const void*(CItemBase&)> member; // the member the commit writes
        double after;
    };
    const Confirmation confirmations[] = {
        {"timer preset (base 0.01 s)", "B001",
         [](CItemBase& b) { return &static_cast<CTimer&>(b).m_fPreset1; }, 6.75},
        {"counter preset", "B003", [](CItemBase& b) { return &static_cast<CCounter&>(b).m_nPreset; }, 675},
        {"frequency counter off level", "B004",
         [](CItemBase& b) { return &static_cast<CCounter&>(b).m_nLower; }, 675},
        {"data register input", "B006", [](CItemBase& b) { return &static_cast<CDR&>(b).m_nPreset; }, 675},
        {"AQ value", "AQ01", [](CItemBase& b) { return &static_cast<CAQ&>(b).m_nParam; }, 675},
        {"add/subtract V1", "B007", [](CItemBase& b) { return &static_cast<CArithBlock&>(b).m_nPreValue1; },
         675},
        {"multiplexer V1", "B010", [](CItemBase& b) { return &static_cast<CMX&>(b).m_nPreset[0]; }, 675},
    };
    for (const Confirmation& c : confirmations) {
        const FieldCase* field = nullptr;
        for (const FieldCase& f : kFields)
            if (std::string(f.name) == c.name)
                field = &f;
        ASSERT_NE(field, nullptr) << c.name;
        SimProgram s;
        BuildLinkedProgram(s);
        StartAndScan(s);
        ASSERT_NEAR(field->field(s), field->first, 1e-4) << c.name << ": the run shows its value";
        CItemBase* block = s.Block(c.symbol);
        s.engine.StoredValueConfirmed(block, c.member(*block));
        s.program.m_analogValues[1] = 3.2f;
        s.Step();
        StopRun(s);
        EXPECT_NEAR(field->field(s), c.after, 1e-4) << c.name;
        // The fields nobody confirmed are back as stored.
        EXPECT_FLOAT_EQ(BlockAs<CTimer>(s, "B002").m_fPreset1, 1.5f) << c.name;
        EXPECT_EQ(BlockAs<CArithBlock>(s, "B007").m_nCurValue, 11) << c.name;
        EXPECT_EQ(BlockAs<CDR>(s, "B006").m_nCurValue, 77) << c.name;
    }
}

// Registers 201-240 keep their value over Stop and the next start: the next run starts from the value the
// last one left (a parameter fed by the register reads it in the first scan), while between runs the block
// holds its stored value. A register edited between runs starts from the edit; registers 1-200 start from
// their stored value.
TEST(SimStoredValues, RegistersAbove200StartTheNextRunFromTheirLastValue) {
    SimProgram s;
    s.Add(BlockType::Input, "I01");
    auto* d205 = s.Add<CDR>(BlockType::DataRegister, "B001", 2);
    d205->m_nDrNo = 205;
    d205->m_nPreset = 99;
    d205->m_nCurValue = 5;
    auto* d12 = s.Add<CDR>(BlockType::DataRegister, "B002", 2);
    d12->m_nDrNo = 12;
    d12->m_nPreset = 98;
    d12->m_nCurValue = 6;
    auto* t = s.Add<CTimer>(BlockType::Timer, "B003", 2);
    t->m_nTimeBase1 = 2; // seconds: the register's value as it is
    t->m_fPreset1 = 1.0f;
    s.Add(BlockType::Output, "Q01", 1);
    s.Link("I01", "B001", 1);
    s.Link("I01", "B002", 1);
    s.Link("B001", "B003", 2);
    s.Link("B003", "Q01", 1);
    StartRun(s);
    s.Set("I01", 1);
    s.Step();
    ASSERT_EQ(d205->m_nCurValue, 99);
    ASSERT_EQ(d12->m_nCurValue, 98);
    StopRun(s);
    EXPECT_EQ(d205->m_nCurValue, 5);
    EXPECT_EQ(d12->m_nCurValue, 6);
    EXPECT_FLOAT_EQ(t->m_fPreset1, 1.0f);

    StartRun(s);
    EXPECT_EQ(d205->m_nCurValue, 99);
    EXPECT_EQ(d12->m_nCurValue, 6);
    s.Step(); // I01 is off: the timer's preset reads the register before it is evaluated
    EXPECT_FLOAT_EQ(t->m_fPreset1, 99.0f);
    StopRun(s);
    EXPECT_EQ(d205->m_nCurValue, 5);

    d205->m_nCurValue = 7; // edited between runs
    StartRun(s);
    EXPECT_EQ(d205->m_nCurValue, 7);
    StopRun(s);
    EXPECT_EQ(d205->m_nCurValue, 7);
}

} // namespace
