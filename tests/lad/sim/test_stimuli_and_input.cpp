// The timed stimuli the scan judges and applies, and scans of programs and tables of arbitrary bytes.
#include "LadSimSupport.h"

#include <random>

namespace lad::test {

// Fixture for the stimulus checks: each test lays its ladder lines, starts the run, then drives
// inputs scan by scan.
class StimulusTest : public LadSimTest {
protected:
    // Builds a record whose condition is output A on its edge, and also output B on its edge when
    // useB is set; the defaults leave B unused.
    static StimulusRecord Record(int a, int edgeA, int useB = 0, int b = 0, int edgeB = 0) {
        StimulusRecord r;
        r.m_nOutputA = a;
        r.m_nEdgeA = edgeA;
        r.m_bUseB = useB;
        r.m_nOutputB = b;
        r.m_nEdgeB = edgeB;
        return r;
    }
    // Runs one scan first, so the records are judged on that scan's output changes, then returns
    // the indexes of the records that fired.
    std::vector<int> ScanAndCheck(const std::vector<StimulusRecord>& records) {
        Step();
        std::vector<int> fired;
        scan.CheckStimuli(records, fired);
        return fired;
    }
};

TEST_F(StimulusTest, ConditionsAreJudgedOnTheScansChanges) {
    Line(0, {"I01", "-", "-"}, "Q01");
    Line(1, {"I02", "-", "-"}, "Y02");
    const std::vector<StimulusRecord> records = {
        Record(25, 0),           // out of range and first: never
        Record(0, 0),            // Q01 turns on
        Record(0, 0, 1, 9, 0),   // Q01 on and Y02 on, either changing
        Record(-1, 0),           // out of range: takes the record before's values (Q01 turns on)
        Record(0, 1),            // Q01 turns off
        Record(9, 0, 1, 0, 1),   // Y02 on while Q01 off
    };
    // The first scan after the start changes no output, so no record fires.
    Start();
    EXPECT_EQ(ScanAndCheck(records), (std::vector<int>{}));
    s.m_simI[0] = 1;
    // Q01 turns on, so record 1 fires. Record 3 is out of range, copies record 1's condition and
    // fires with it. Record 2 waits because Y02 is still off.
    EXPECT_EQ(ScanAndCheck(records), (std::vector<int>{1, 3}));
    s.m_simI[1] = 1; // Y02 changes while Q01 already holds its state
    // Only the two-output record 2 fires. Records 1 and 3 do not fire again while Q01 holds its
    // state.
    EXPECT_EQ(ScanAndCheck(records), (std::vector<int>{2}));
    // A scan with no change fires nothing.
    EXPECT_EQ(ScanAndCheck(records), (std::vector<int>{}));
    s.m_simI[0] = 0;
    // Q01 turning off fires record 4. It also fires record 5, since Y02 is on while Q01 is off.
    EXPECT_EQ(ScanAndCheck(records), (std::vector<int>{4, 5}));
}

TEST_F(StimulusTest, OutOfRangeAfterAFiringRecordFiresWithIt) {
    Line(0, {"I01", "-", "-"}, "Q01");
    // Record 1's output 20 is out of range, so it takes record 0's values and fires in the same
    // scan.
    const std::vector<StimulusRecord> records = {Record(0, 0), Record(20, 0)};
    Start();
    s.m_simI[0] = 1;
    EXPECT_EQ(ScanAndCheck(records), (std::vector<int>{0, 1}));
}

TEST_F(StimulusTest, TargetsByModelCode) {
    struct Case {
        int code, target, level;
        bool bSet;
        int nAnalog;
    };
    const Case cases[] = {
        {0x00, 6, 0, false, 0}, {0x00, 8, 0, true, 1},  {0x00, 9, 1, true, 2},   {0x00, 10, 0, false, 0},
        {0x08, 6, 0, true, 0},  {0x08, 7, 0, true, 0},  {0x08, 10, 0, true, 3}, {0x08, 11, 0, true, 4},
        {0x24, 8, 0, true, 1},  {0x24, 10, 0, false, 0}, {0x0A, 6, 0, true, 0},  {0x0A, 11, 0, true, 0},
        {0x02, 8, 0, false, 0}, {0x00, 3, 0, true, 0},  {0x00, 12, 0, true, 0},  {0x00, 23, 0, true, 0},
        {0x00, 24, 0, false, 0}, {0x00, -1, 0, false, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh run state, so earlier cases' inputs leave nothing behind.
        s = CLadRunState();
        StimulusRecord r;
        r.m_nInput = c.target;
        r.m_nInputLevel = c.level;
        // Level 0 drives the input on (v is 1); any other level drives it off (v is 0).
        const int v = c.level == 0 ? 1 : 0;
        if (!v) // a stimulus that switches off: the input starts on
            std::fill(std::begin(s.m_simI), std::end(s.m_simI), 1);
        // ApplyStimulus returns the 1-based analog input it drove, or 0 when it drove none.
        EXPECT_EQ(scan.ApplyStimulus(r, c.code), c.nAnalog) << c.code << " " << c.target;
        int now;
        if (c.target >= 12 && c.target < 24)
            now = s.m_simX[c.target - 12];
        else if (c.target >= 0 && c.target < 12)
            now = s.m_simI[c.target];
        else
            now = -1;
        if (c.bSet) {
            EXPECT_EQ(now, v) << c.code << " " << c.target;
        } else if (now != -1) {
            EXPECT_EQ(now, v ? 0 : 1) << c.code << " " << c.target;
        }
        // A driven analog input reads 9.8 when switched on and 4.99 when switched off.
        if (c.nAnalog) {
            EXPECT_FLOAT_EQ(s.m_fAnalogIn[c.nAnalog - 1], v ? 9.8f : 4.99f);
        }
    }
}

// Every byte of every cell, link and table arbitrary: the scan, the cell refresh, the timers and the stimuli
// stay inside their arrays (run under the sanitizers too).
TEST(LadScanInput, ArbitraryBytesKeepTheScanInsideItsArrays) {
    // Installs the virtual clock so the timers advance only by Advance, 400 ms a scan; it is
    // removed after the last round.
    platform::VirtualClock clock;
    platform::SetClock(&clock);
    // The fixed seed makes every round repeat exactly from run to run.
    std::mt19937 rng(1234);
    for (int round = 0; round < 40; ++round) {
        auto byte = [&] { return (BYTE)(rng() & 0xFF); };
        CLadProgram p;
        // Wide lines alternate by round, and every third round takes the basic model; the grid
        // geometry is set after both flags.
        p.m_bWideLines = round % 2;
        p.m_bBasicModel = round % 3 == 0;
        p.SetGridGeometry();
        for (char& c : p.m_cells)
            c = (char)(round % 4 == 0 ? byte() : "IXQYMNTCRGHLPSUDd-ixyqm 0F19"[rng() % 28]);
        for (char& c : p.m_links)
            c = (char)(rng() % 5 == 0 ? 3 : byte());
        for (BYTE& b : p.m_lineFlags)
            b = rng() % 7 == 0 ? 1 : 0;
        // The line count runs from -100 to 1099, so negative counts are tried too.
        p.m_nLineCount = (int)(rng() % 1200) - 100;
        p.m_nSysSetting8 = (int)(rng() % 12) - 2;
        for (LadTable t : {LadTable::T, LadTable::C, LadTable::G, LadTable::R, LadTable::H, LadTable::L, LadTable::A,
                           LadTable::P, LadTable::AS, LadTable::MD, LadTable::MX, LadTable::AR, LadTable::PI,
                           LadTable::Shift, LadTable::DR, LadTable::AQ, LadTable::MU})
            for (BYTE& b : p.TableBytes(t))
                b = byte();
        CLadRunState s;
        CLadScan scan(p, s);
        scan.m_nStationId = (int)byte();
        for (int k = 0; k < 8; ++k)
            p.m_drStoredValues[208 - 201 + k % 4] = (int)byte() - 128; // the analog outputs' modes
        s.Reset(p);
        scan.Start();
        s.m_hsInputValue[0] = 7;
        std::vector<StimulusRecord> stimuli(4);
        for (StimulusRecord& r : stimuli) {
            // The stimuli's outputs and inputs range from -100 to 155, past both ends of the real
            // ranges.
            r.m_nOutputA = (int)byte() - 100;
            r.m_nOutputB = (int)byte() - 100;
            r.m_bUseB = byte() & 1;
            r.m_nInput = (int)byte() - 100;
        }
        std::vector<int> fired;
        for (int k = 0; k < 12; ++k) {
            for (int& v : s.m_simI)
                v = rng() & 1;
            // One analog input a scan, cycling over the first eight, takes a value from -5.00 to
            // 14.99.
            s.m_fAnalogIn[k % 8] = (float)(rng() % 2000) / 100.0f - 5.0f;
            scan.Scan();
            scan.TickTimers();
            scan.TickGate();
            // The PWM tick's argument alternates between 0 and 1 from one scan to the next.
            scan.TickPwm(k % 2);
            scan.CheckStimuli(stimuli, fired);
            for (const StimulusRecord& r : stimuli)
                scan.ApplyStimulus(r, byte());
            clock.Advance(400);
        }
        // After all the scans, each Q output must still hold 0 or 1.
        for (int v : s.m_simQ)
            EXPECT_TRUE(v == 0 || v == 1);
    }
    platform::SetClock(nullptr);
}

} // namespace lad::test
