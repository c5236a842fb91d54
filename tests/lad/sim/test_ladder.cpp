// Power flow over the lines, vertical links, edge contacts, the coil functions, the system markers, the marker
// range register and the run screen's state rows, scan by scan.
#include "LadSimSupport.h"

namespace lad::test {

using Seq = std::vector<int>;

// Sets I01 before each scan from the sequence and returns the element's state after each.
class LadderTest : public LadSimTest {
protected:
    Seq Drive(const Seq& inputs, const int* pState, int* pInput = nullptr) {
        int* in = pInput ? pInput : &s.m_simI[0];
        Seq out;
        for (int v : inputs) {
            *in = v;
            Step();
            out.push_back(*pState);
        }
        return out;
    }
};

TEST_F(LadderTest, WiresPowerTheCoilAndAnEmptyCellBreaksTheLine) {
    Line(0, {"-", "-", "-"}, "Q01");
    Line(1, {"-", " ", "-"}, "Q02");
    Line(2, {"I01", "i02", "-"}, "Q03");
    Start();
    s.m_simI[0] = 1;
    Step();
    EXPECT_EQ(s.m_simQ[0], 1);
    EXPECT_EQ(s.m_simQ[1], 0);
    EXPECT_EQ(s.m_simQ[2], 1); // I02 off: its inverted contact closes
    EXPECT_EQ(s.m_cellState[2][1], 1);
    s.m_simI[1] = 1;
    Step();
    EXPECT_EQ(s.m_simQ[2], 0);
    EXPECT_EQ(s.m_cellState[2][1], 0);
    EXPECT_EQ(s.m_cellState[0][3], 1); // the coil cell shows Q01
}

TEST_F(LadderTest, VerticalLinkJoinsTheLinesAtTheNode) {
    Line(0, {"I01", "-", "-"}, "Q01");
    Line(1, {"I02", "-", "-"}, "Q02");
    VLink(1, 0);
    Start();
    struct Case {
        int i1, i2, q1, q2;
    };
    for (const Case& c : {Case{0, 0, 0, 0}, Case{1, 0, 1, 1}, Case{0, 1, 1, 1}, Case{1, 1, 1, 1}}) {
        s.m_simI[0] = c.i1;
        s.m_simI[1] = c.i2;
        Step();
        EXPECT_EQ(s.m_simQ[0], c.q1) << c.i1 << c.i2;
        EXPECT_EQ(s.m_simQ[1], c.q2) << c.i1 << c.i2;
    }
}

TEST_F(LadderTest, LinkChainRunsDownToTheLastGridLine) {
    const int last = kNarrowGridLines - 1;
    for (int r = last - 3; r <= last; ++r) {
        Line(r, {r == last - 3 ? "I01" : " ", "-", "-"}, "Y01");
        if (r > last - 3)
            VLink(r, 0);
    }
    Line(last, {" ", "-", "-"}, "Y02");
    Start();
    s.m_simI[0] = 1;
    Step();
    EXPECT_EQ(s.m_simY[1], 1);
    EXPECT_EQ(s.m_cellPower[last][1][0], 1);
    s.m_simI[0] = 0;
    Step();
    EXPECT_EQ(s.m_simY[1], 0);
}

TEST_F(LadderTest, EdgeContactsPassPowerForExactlyOneScan) {
    Line(0, {"I01", "D", "-"}, "Q01");
    Line(1, {"I01", "d", "-"}, "Q02");
    Start();
    s.m_simI[0] = 1;
    Step(); // the reset left the power on: no edge yet
    const Seq in = {1, 0, 1, 1, 1, 0, 0, 0};
    Seq rising, falling;
    for (int v : in) {
        s.m_simI[0] = v;
        Step();
        rising.push_back(s.m_simQ[0]);
        falling.push_back(s.m_simQ[1]);
    }
    EXPECT_EQ(rising, (Seq{0, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(falling, (Seq{0, 1, 0, 0, 0, 1, 0, 0}));
}

TEST_F(LadderTest, RisingEdgeContactInTheFirstColumnNeverFires) {
    Line(0, {"D", "-", "-"}, "Q01");
    Start();
    EXPECT_EQ(Run(4, &s.m_simQ[0]), (Seq{0, 0, 0, 0}));
}

TEST_F(LadderTest, ToggleCoilChangesOncePerRisingEdgeAndInTheFirstScan) {
    Line(0, {"I01", "-", "-"}, "Q01", kCoilToggle);
    Start();
    EXPECT_EQ(Drive({1, 1, 0, 1, 1, 0, 1}, &s.m_simQ[0]), (Seq{1, 1, 1, 0, 0, 0, 1}));
}

TEST_F(LadderTest, SetAndResetCoilsTheLaterLineWins) {
    Line(0, {"I01", "-", "-"}, "M01", kCoilSet);
    Line(1, {"I02", "-", "-"}, "M01", kCoilReset);
    Line(2, {"M01", "-", "-"}, "Q01");
    Start();
    struct Case {
        int i1, i2, m1;
    };
    for (const Case& c : {Case{1, 0, 1}, Case{0, 0, 1}, Case{1, 1, 0}, Case{0, 1, 0}, Case{1, 0, 1}}) {
        s.m_simI[0] = c.i1;
        s.m_simI[1] = c.i2;
        Step();
        EXPECT_EQ(s.m_simM[0], c.m1) << c.i1 << c.i2;
    }
    // A contact reads the marker as the scan began: Q01 follows one scan later.
    s.m_simI[0] = 0;
    s.m_simI[1] = 1;
    Step();
    EXPECT_EQ(s.m_simQ[0], 1);
    Step();
    EXPECT_EQ(s.m_simQ[0], 0);
}

TEST_F(LadderTest, FirstScanMarkerAndBlinkMarker) {
    Line(0, {"M31", "-", "-"}, "Q01");
    Line(1, {"M32", "-", "-"}, "Q02");
    Start();
    Seq q1, q2, m31;
    for (int i = 0; i < 4; ++i) {
        Step();
        q1.push_back(s.m_simQ[0]);
        q2.push_back(s.m_simQ[1]);
        m31.push_back(s.m_simM[kMarkerFirstScan]);
    }
    EXPECT_EQ(q1, (Seq{1, 0, 0, 0}));
    EXPECT_EQ(q2, (Seq{1, 0, 1, 0}));
    EXPECT_EQ(m31, (Seq{0, 0, 0, 0})); // cleared at the end of the first scan
}

TEST_F(LadderTest, MarkerRangeRegister) {
    struct Case {
        int setting;
        std::vector<int> m, n;
        int reg;
    };
    const Case cases[] = {
        {2, {0x05, 0x12}, {}, 0x12},    // the highest within M01-M20
        {1, {0x05, 0x12}, {}, 0x05},    // M12 lies outside M01-M10
        {4, {0x3F}, {}, 0x3F},          // the whole range
        {6, {0x05}, {0x03, 0x21}, 0x03}, // N01-N20
        {2, {}, {}, 77},                // none on: the register keeps its value
        {0, {0x05}, {}, 77},            // another setting: kept
        {9, {0x05}, {}, 77},
    };
    for (const Case& c : cases) {
        p.m_nSysSetting8 = c.setting;
        s = CLadRunState();
        s.m_sysRegs[kRegMarkerRange][0] = 77;
        for (int m : c.m)
            s.m_simM[m - 1] = 1;
        for (int n : c.n)
            s.m_simN[n - 1] = 1;
        scan.EvalLadder(false);
        EXPECT_EQ(s.m_sysRegs[kRegMarkerRange][0], c.reg) << c.setting;
        s.m_sysRegs[kRegMarkerRange][0] = 5;
        scan.EvalLadder(true);
        EXPECT_EQ(s.m_sysRegs[kRegMarkerRange][0], 5) << "not while monitoring";
    }
}

TEST_F(LadderTest, StateRowsShowTheElements) {
    Start();
    s.m_simI[0] = 1;
    s.m_simI[11] = 1;
    s.m_simP[0] = 1;
    scan.EvalLadder(false);
    EXPECT_STREQ(s.m_strStateRows[0], "  *          *");
    EXPECT_STREQ(s.m_strStateRows[12], "  * ");
    s.m_simP[0] = 0;
    scan.EvalLadder(false);
    EXPECT_STREQ(s.m_strStateRows[12], "    ");
    EXPECT_EQ(std::strlen(s.m_strStateRows[4]), 18u);
}

TEST_F(LadderTest, TextLinesAreSkippedByTheCellRefresh) {
    Line(0, {"I01", "-", "-"}, "Q01");
    Line(1, {"I02", "-", "-"}, "Q02");
    p.m_lineFlags[0] = 1; // display line 0 is a text line: display line 1 shows grid line 0
    p.m_nLineCount = p.m_nGridLines + 1;
    Start();
    s.m_simI[1] = 1;
    scan.EvalLadder(false);
    EXPECT_EQ(s.m_cellState[1][0], 1);
    EXPECT_EQ(s.m_cellState[0][0], 0);
}

TEST_F(LadderTest, SixCellLines) {
    p.m_bWideLines = 1;
    p.SetGridGeometry();
    p.BlankGrid();
    Line(0, {"I01", "-", "I02", "-", "-"}, "Q01");
    Line(1, {"-", "-", "-", "I03", "-"}, "Q02");
    VLink(1, 3);
    Start();
    s.m_simI[2] = 1;
    Step();
    EXPECT_EQ(s.m_simQ[0], 1);
    EXPECT_EQ(s.m_simQ[1], 1);
    s.m_simI[2] = 0;
    s.m_simI[0] = s.m_simI[1] = 1;
    Step();
    EXPECT_EQ(s.m_simQ[0], 1);
    EXPECT_EQ(s.m_simQ[1], 1);
}

TEST_F(LadderTest, ResetArmsCellsAndPowers) {
    Line(0, {"-", "I01", " "}, "Q01");
    s.m_simQ[0] = 1;
    s.m_cellPower[0][2][0] = -1;
    Start();
    EXPECT_EQ(s.m_simQ[0], 0);
    EXPECT_EQ(s.m_cellState[0][0], 1);
    EXPECT_EQ(s.m_cellState[0][1], 0);
    EXPECT_EQ(s.m_cellPower[0][2][0], 1);
    EXPECT_EQ(s.m_cellPower[0][2][1], 1);
    EXPECT_EQ(s.m_bFirstScan, 1);
}

TEST_F(LadderTest, ContactStateOfControlInputs) {
    s.m_simM[4] = 1;
    s.m_simH[0] = 1;
    EXPECT_EQ(scan.GetContactState('M', 4), 1);
    EXPECT_EQ(scan.GetContactState('m', 4), 0);
    EXPECT_EQ(scan.GetContactState('m', 5), 1);
    EXPECT_EQ(scan.GetContactState('H', 0), 0); // not a control input
    EXPECT_EQ(scan.GetContactState('L', 'o' - 1), 0);
    EXPECT_EQ(scan.GetContactState('M', 200), 0);
    EXPECT_EQ(scan.GetContactState('m', -2), 1);
}

} // namespace lad::test

namespace lad::test {

TEST_F(LadderTest, FallingEdgeContactDoesNotFireInTheFirstScan) {
    Line(0, {"I01", "d", "-"}, "Q01");
    s.Reset(p);
    scan.Start();
    s.m_simI[0] = 0; // the reset left the power on: the first scan would see it fall
    scan.Scan();
    EXPECT_EQ(s.m_simQ[0], 0);
}

// A SHIFT coil's cell shows the shift register's own state: powered, its coil cell is on, whatever AS01 (the
// add/subtract block of the same number, whose coil carries the same letter) does.
TEST_F(LadderTest, ShiftCoilCellShowsTheShiftRegister) {
    Line(0, {"I01", "-", "-"}, "S01");
    Start();
    s.m_simI[0] = 1;
    Step();
    EXPECT_EQ(s.m_stateAS[0], 0);
    EXPECT_EQ(s.m_cellState[0][3], 1) << "powered";
    s.m_simI[0] = 0;
    Step();
    EXPECT_EQ(s.m_cellState[0][3], 0) << "off";
}

TEST_F(LadderTest, MarkersKeptFromTheLastRunWhenAsked) {
    Line(0, {"I01", "-", "-"}, "M05", kCoilSet);
    Start();
    s.m_simI[0] = 1;
    Step();
    EXPECT_EQ(s.m_simM[4], 1);
    s.Reset(p, false, true); // the stop, markers kept
    scan.Start(false);
    EXPECT_EQ(s.m_simM[4], 1);
    EXPECT_EQ(s.m_simI[0], 0);
    s.Reset(p);
    EXPECT_EQ(s.m_simM[4], 0);
}

} // namespace lad::test
