// Clicks on the sheet while the diagram runs: in simulation and while monitoring, a click switches an input
// or marker instead of editing; the state goes into the block, the state tables, the analog slider panel and,
// while monitoring, to the relay. Nothing of it is an edit: no undo entry, no modified mark.
#include "EditorTestSupport.h"

using namespace fbd;
using fbd::test::TestEditor;

namespace {

// An editor whose analog slider panel is open, recording the commands sent to it.
class RunningEditor : public TestEditor {
public:
    bool sliderOpen = false;
    std::vector<UINT> sliderCommands;
    int panelRefreshes = 0;
    bool SliderPanelOpen() const override { return sliderOpen; }
    void SendSliderPanelCommand(UINT nId) override { sliderCommands.push_back(nId); }
    void RefreshIoStatusPanel() override { ++panelRefreshes; }
};

// A click in the middle of the block placed at (x, y).
void ClickBlock(TestEditor& e, int x, int y) {
    e.Press(x + 30, y + 30);
    e.Release(x + 30, y + 30);
}

} // namespace

// Inputs I07, I08, I0B and I0C switch only on models whose code has bit 0x10; every other input always.
TEST(RunClicks, InputsThatTheModelLacksDoNotSwitch) {
    struct Case {
        const char* symbol;
        int modelCode;
        int expected;
    } cases[] = {{"I07", 0x00, 0}, {"I07", 0x10, 1}, {"I08", 0x20, 0}, {"I0B", 0x00, 0},
                 {"I0C", 0x30, 1}, {"I01", 0x00, 1}, {"I09", 0x00, 1}};
    for (const Case& c : cases) {
        RunningEditor e;
        e.doc.m_nModelCode = c.modelCode;
        CItemBase* b = e.Add(2, c.symbol, 100, 100);
        e.m_bSimulation = 1;
        ClickBlock(e, 100, 100);
        EXPECT_EQ(b->m_nValue, c.expected) << c.symbol << " on model code " << c.modelCode;
        EXPECT_EQ(e.m_nCursor, kCursorToggle) << c.symbol;
        const int n = SymbolOperandNumber(CString(c.symbol));
        EXPECT_EQ(*IoStateEntry(e.m_ioState, 2, n), c.expected) << c.symbol;
    }
}

TEST(RunClicks, AnalogInputsFollowTheSliderPanel) {
    RunningEditor e;
    e.doc.m_nModelCode = 0x10;
    e.sliderOpen = true;
    CItemBase* b = e.Add(2, "I0A", 100, 100);
    e.m_bSimulation = 1;
    ClickBlock(e, 100, 100);
    EXPECT_EQ(b->m_nValue, 1);
    EXPECT_FLOAT_EQ(e.m_analogValues[10], 9.8f);
    ClickBlock(e, 100, 100);
    EXPECT_EQ(b->m_nValue, 0);
    EXPECT_EQ(b->m_nPrevValue, 1);
    EXPECT_FLOAT_EQ(e.m_analogValues[10], 4.99f);
    EXPECT_EQ(e.sliderCommands, (std::vector<UINT>{2015, 2016}));

    // Below I09 the panel is not told; with the panel closed neither.
    RunningEditor low;
    low.sliderOpen = true;
    low.Add(2, "I08", 100, 100);
    low.doc.m_nModelCode = 0x10;
    low.m_bSimulation = 1;
    ClickBlock(low, 100, 100);
    EXPECT_TRUE(low.sliderCommands.empty());
}

// The switched kinds in simulation: the block flips, inputs and markers are marked as set from outside and
// their state table follows; the analog output and the data register flip their own words only.
TEST(RunClicks, SimulationSwitchesEachKind) {
    struct Case {
        int type;
        const char* symbol;
        bool tabled;
    } cases[] = {{6, "X03", true},  {8, "M0F", true},    {9, "N02", true},
                 {32, "Z04", true}, {38, "AQ01", false}, {39, "B001", false}};
    for (const Case& c : cases) {
        RunningEditor e;
        CItemBase* b = e.Add(c.type, c.symbol, 100, 100);
        e.m_bSimulation = 1;
        const int undoDepth = e.m_undo.n;
        ClickBlock(e, 100, 100);
        EXPECT_EQ(b->m_nValue, 1) << c.symbol;
        EXPECT_EQ(e.panelRefreshes, 1) << c.symbol;
        CSwitchedElement* marks = SwitchMarksOf(b);
        ASSERT_NE(marks, nullptr) << c.symbol;
        EXPECT_EQ(marks->m_bJustSet, c.tabled ? 1 : 0) << c.symbol;
        const int* entry = IoStateEntry(e.m_ioState, c.type, SymbolOperandNumber(CString(c.symbol)));
        if (c.tabled)
            EXPECT_EQ(entry ? *entry : -1, 1) << c.symbol;
        else
            EXPECT_EQ(entry, nullptr) << c.symbol;
        EXPECT_EQ(e.m_undo.n, undoDepth) << "a switch is not an edit";
        EXPECT_EQ(e.m_nModifiedMarks, 0) << c.symbol;
    }
}

TEST(RunClicks, ForcedElementsRefuseTheSwitch) {
    for (int monitoring = 0; monitoring <= 1; ++monitoring) {
        RunningEditor e;
        CItemBase* b = e.Add(8, "M01", 100, 100);
        SwitchMarksOf(b)->m_bForced = 1;
        (monitoring ? e.m_bMonitoring : e.m_bSimulation) = 1;
        ClickBlock(e, 100, 100);
        EXPECT_EQ(b->m_nValue, 0);
        EXPECT_EQ(b->m_nPrevValue, 0);
        EXPECT_EQ(SwitchMarksOf(b)->m_bJustSet, 0);
        EXPECT_EQ(e.m_ioState.M[0], 0);
    }
}

// While monitoring only I, X, M, N and Z switch, and the relay gets the new state of the element.
TEST(RunClicks, MonitoringForcesTheElementOnTheRelay) {
    RunningEditor e;
    CItemBase* z = e.Add(32, "Z02", 100, 100);
    CItemBase* aq = e.Add(38, "AQ01", 300, 100);
    e.m_bMonitoring = 1;
    ClickBlock(e, 100, 100);
    EXPECT_EQ(z->m_nValue, 1);
    ASSERT_EQ(e.forced.size(), 1u);
    EXPECT_EQ(e.forced[0].first, "Z02");
    EXPECT_EQ(e.forced[0].second, 1);
    EXPECT_EQ(e.m_ioState.Z[1], 1);
    EXPECT_EQ(e.panelRefreshes, 1);

    ClickBlock(e, 300, 100);
    EXPECT_EQ(aq->m_nValue, 0) << "an analog output is not switched on the relay";
    EXPECT_EQ(e.forced.size(), 1u);
}

// Hovering in simulation: I, X, M and N show the switch cursor, the high-speed input its own, a Z input
// none although a click switches it.
TEST(RunClicks, HoverCursorsInSimulation) {
    struct Case {
        int type;
        const char* symbol;
        UINT cursor;
    } cases[] = {{2, "I01", kCursorToggle},
                 {9, "N01", kCursorToggle},
                 {4, "HS-I1", kCursorHsInput},
                 {32, "Z01", 12345},
                 {24, "B001", 12345}};
    for (const Case& c : cases) {
        RunningEditor e;
        e.Add(c.type, c.symbol, 100, 100);
        e.m_bSimulation = 1;
        e.m_nCursor = 12345;
        e.Move(130, 130);
        EXPECT_EQ(e.m_nCursor, c.cursor) << c.symbol;
    }
}
