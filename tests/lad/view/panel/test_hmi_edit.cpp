// Editing and forcing on the HMI pages, window-free: key scripts over page records written by hand (Select
// marks and starts the edit, Left/Right/Up/Down change the line, OK stores it) checked against table bytes
// assembled by hand; the operand number steps against the ranges of their kinds (a brute-force oracle); the
// "PW" request of each kind against frames assembled by hand.
#include "PanelTestHost.h"

#include "lad/view/panel/HmiParamFrame.h"

#include "lad/sim/LadRunState.h"

#include "common/link/RelayProtocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace lad::test {
namespace {

using panel::kKeyBack;
using panel::kKeyDown;
using panel::kKeyLeft;
using panel::kKeyOk;
using panel::kKeyRight;
using panel::kKeySelect;
using panel::kKeyUp;

class EditHost : public RecordingPanelHost {
public:
    void SetSimElement(char kind, int n, int nState) override { simSets.push_back({kind, n, nState}); }
    void ForcePanelElement(const CString& strName, int nState) override {
        forces.push_back({std::string((const char*)strName), nState});
    }
    int SendPanelCommand(BYTE* pRequest, int nCommand, BYTE* pReply) override {
        sent.push_back({nCommand, std::string((const char*)pRequest, (size_t)CRelayProtocol(RelayProgram::Lad)
                                                                           .RequestLength(nCommand))});
        return CRelayProtocol::kReplyOk;
    }
    struct SimSet {
        char kind;
        int n, state;
    };
    int PanelBrandVariant() override { return brandVariant; }
    int brandVariant = 0;
    std::vector<SimSet> simSets;
    std::vector<std::pair<std::string, int>> forces;
    std::vector<std::pair<int, std::string>> sent;
};

struct EditFixture : PanelFixtureOn<EditHost> {
    EditFixture() {
        host.run.pRecords = records.get();
        g_nStationId = 1;
        CRelayProtocol::SetFrameBrand("D");
    }
    void Line(int page, int r, std::vector<BYTE> bytes) {
        std::memset(program.m_hmiPages[page] + 16 * r, ' ', 16);
        std::memcpy(program.m_hmiPages[page] + 16 * r, bytes.data(), bytes.size());
    }
    // Page 1 shown by hand (offline, or running with no HMI block on): Select held at the display level (its timer
    // runs out while the button is down) shows the pages set up; the release is no Select on the page.
    void ShowOffline() {
        program.m_tblH[1 + 1] = 0x10;
        ASSERT_TRUE(ShowHmiPagesBySelectHeld(panel, host));
        panel.TakeCursorGlyphForTest();
    }
    void Keys(const std::vector<int>& keys) {
        for (int k : keys)
            Press(k);
    }
    // Line r as text, one character a cell ('?' for a glyph that is no character), the cursor cell showing
    // its own glyph.
    std::string Text(int r) {
        std::string t;
        for (int k = 16 * r; k < 16 * r + 16; ++k) {
            const int g = k == panel.m_nLcdCursor ? panel.m_nLcdCursorGlyph : panel.m_lcdCells[k];
            const char c = g == 293 ? '.' : panel::GlyphToChar(g);
            t += c ? c : '?';
        }
        return t;
    }
    BYTE* T(int n) { return program.m_tblT + 1 + 10 * (n - 1); }
    BYTE* C(int n) { return program.m_tblC + 1 + 10 * (n - 1); }
    BYTE* G(int n) { return program.m_tblG + 1 + 10 * (n - 1); }
    BYTE* R(int n) { return program.m_tblR + 1 + 10 * (n - 1); }
    // Clock switch R01 with its bytes 1-7 (mode, weekdays or years, on, off), its three lines on page 1.
    BYTE* ClockSwitchOnPage1(const std::array<BYTE, 7>& bytes) {
        BYTE* r = R(1);
        std::copy(bytes.begin(), bytes.end(), r + 1);
        for (int k = 0; k < 3; ++k)
            Line(1, k, {0xF0, 'R', '0', '1', ' ', (BYTE)('1' + k)});
        return r;
    }

    std::unique_ptr<CLadRunState> records = std::make_unique<CLadRunState>();
};

// ---- set values offline

TEST(LadHmiEdit, TimerPresetKeyedOfflineIsStoredAsPackedDigits) {
    EditFixture f;
    // Timer 15, mode 1, base 1 (0.01 s), preset 00.50.
    f.T(15)[1] = 0x11, f.T(15)[2] = 0x00, f.T(15)[3] = 0x50;
    f.Line(1, 1, {0xF0, 'T', '0', 'F', ' ', '1'});
    f.ShowOffline();
    EXPECT_EQ(f.Text(1).substr(1, 9), "T0F 00.50");
    f.Press(kKeySelect);
    EXPECT_EQ(f.panel.m_nLcdCursor, 16 + 5) << "the first editable cell: the preset's first digit";
    f.Press(kKeySelect);
    EXPECT_EQ(f.panel.m_bHmiValueEdit, 1);
    // 00.50 -> 12.34: the high digit steps the pair by tens, the point is passed over.
    f.Keys({kKeyUp, kKeyRight, kKeyUp, kKeyUp, kKeyRight});
    EXPECT_EQ(f.panel.m_nLcdCursor, 16 + 8);
    f.Keys({kKeyDown, kKeyDown, kKeyRight, kKeyUp, kKeyUp, kKeyUp, kKeyUp});
    EXPECT_EQ(f.Text(1).substr(5, 5), "12.34");
    EXPECT_EQ(f.T(15)[2], 0x00) << "nothing stored before OK";
    f.Press(kKeyOk);
    EXPECT_EQ(f.T(15)[2], 0x12);
    EXPECT_EQ(f.T(15)[3], 0x34);
    EXPECT_EQ(f.T(15)[6], 0x00);
    EXPECT_EQ(f.panel.m_bHmiValueEdit, 0);
    EXPECT_GE(f.host.modified, 1);
    EXPECT_EQ(f.host.undoSteps, 1) << "the stored preset is one undo step";
    EXPECT_TRUE(f.host.sent.empty()) << "no link: nothing goes to a relay";
    EXPECT_EQ(f.Text(1).substr(5, 5), "12.34") << "the page shows the stored preset";
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_bHmiEditing, 0);
}

// Back on a page shown by hand: with key-hold nothing at all (the edit and its digits stay);
// without it the value edit ends with the page's values again and the field still selected, then the
// selection ends, then the page gives way to the display page.
TEST(LadHmiEdit, BackLeavesTheEditThenTheSelectionAndNothingWithKeyHold) {
    EditFixture f;
    f.T(15)[1] = 0x11, f.T(15)[2] = 0x00, f.T(15)[3] = 0x50; // 00.50
    f.Line(1, 1, {0xF0, 'T', '0', 'F', ' ', '1'});
    f.ShowOffline();
    f.Keys({kKeySelect, kKeySelect, kKeyUp});
    ASSERT_EQ(f.panel.m_bHmiValueEdit, 1);
    ASSERT_EQ(f.Text(1).substr(5, 5), "10.50");
    f.panel.OnPanelRightButton();
    ASSERT_EQ(f.panel.m_bKeyHold, 1);
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_bHmiValueEdit, 1) << "key-hold Back at the display level does nothing";
    EXPECT_EQ(f.Text(1).substr(5, 5), "10.50");
    f.panel.OnPanelRightButton();
    ASSERT_EQ(f.panel.m_bKeyHold, 0);
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_bHmiValueEdit, 0);
    EXPECT_EQ(f.panel.m_bHmiEditing, 1);
    EXPECT_EQ(f.Text(1).substr(1, 9), "T0F 00.50") << "the page from the tables, the steps dropped";
    EXPECT_EQ(f.panel.m_nLcdCursor, 16 + 5);
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_bHmiEditing, 0);
    EXPECT_EQ(f.panel.m_bHmiShown, 1);
    EXPECT_EQ(f.Text(1).substr(1, 9), "T0F 00.50");
    f.Press(kKeyBack);
    EXPECT_EQ(f.panel.m_bHmiShown, 0);
    EXPECT_EQ(f.panel.m_nPanelLevel, 1);
    EXPECT_EQ(f.T(15)[3], 0x50) << "nothing stored";
}

TEST(LadHmiEdit, SelectCyclesThePresetToAReferenceAndOkStoresItsCode) {
    EditFixture f;
    f.T(2)[1] = 0x11, f.T(2)[2] = 0x01, f.T(2)[3] = 0x00;
    f.Line(1, 0, {0xF0, 'T', '0', '2', ' ', '1'});
    f.ShowOffline();
    f.Keys({kKeySelect, kKeySelect});
    // The number's next kinds in the reference cycle: V01, A01, T01 (the cursor on the number's low digit).
    f.Press(kKeySelect);
    EXPECT_EQ(f.Text(0).substr(5, 4), " V01");
    f.Keys({kKeySelect, kKeySelect});
    EXPECT_EQ(f.Text(0).substr(5, 4), " T01");
    EXPECT_EQ(f.panel.m_nLcdCursor, 8);
    // T1A: the high digit up (T11), then the low digit up nine times.
    f.Keys({kKeyLeft, kKeyUp, kKeyRight});
    for (int i = 0; i < 9; ++i)
        f.Press(kKeyUp);
    EXPECT_EQ(f.Text(0).substr(5, 4), " T1A");
    f.Press(kKeyOk);
    EXPECT_EQ(f.T(2)[2], 0xEA) << "T1A";
    EXPECT_EQ(f.T(2)[3], 0x00);
}

// Under the view's brand variant flag Select in a value edit leaves the field's source as it is; the digits
// still step and OK stores them.
TEST(LadHmiEdit, UnderTheBrandVariantSelectKeepsTheSource) {
    EditFixture f;
    f.host.brandVariant = 1;
    f.T(2)[1] = 0x11, f.T(2)[2] = 0x01, f.T(2)[3] = 0x00;
    f.Line(1, 0, {0xF0, 'T', '0', '2', ' ', '1'});
    f.ShowOffline();
    f.Keys({kKeySelect, kKeySelect});
    ASSERT_EQ(f.panel.m_bHmiValueEdit, 1);
    f.Press(kKeySelect);
    EXPECT_EQ(f.Text(0).substr(5, 5), "01.00");
    EXPECT_EQ(f.panel.m_bHmiValueEdit, 1);
    f.Keys({kKeyUp, kKeyOk});
    EXPECT_EQ(f.T(2)[2], 0x11);
}

TEST(LadHmiEdit, CounterPresetKeepsItsSixDigits) {
    EditFixture f;
    f.C(1)[1] = 0x10, f.C(1)[2] = 0x12, f.C(1)[3] = 0x34, f.C(1)[8] = 0x56;
    f.Line(1, 2, {0xF0, 'C', '0', '1', ' ', '1'});
    f.ShowOffline();
    EXPECT_EQ(f.Text(2).substr(5, 6), "123456");
    f.Keys({kKeySelect, kKeySelect});
    EXPECT_EQ(f.Text(2).substr(5, 6), "123456") << "the edit starts from the table's six digits";
    f.Keys({kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight});
    EXPECT_EQ(f.panel.m_nLcdCursor, 32 + 10);
    f.Keys({kKeyUp, kKeyOk});
    EXPECT_EQ(f.C(1)[2], 0x12);
    EXPECT_EQ(f.C(1)[3], 0x34);
    EXPECT_EQ(f.C(1)[8], 0x57);
}

// The comparator's reference value keyed into each form from the constant 00.00 (Select cycles the kind: V, A,
// T, C, AT, AQ, DR; Up and Down step the number's digit under the cursor), OK storing the bytes of the form.
TEST(LadHmiEdit, ComparatorReferenceValueTakesEachReferenceForm) {
    using K = std::vector<int>;
    const K nine(9, kKeyUp), ten(10, kKeyUp);
    auto join = [](std::initializer_list<K> parts) {
        K all;
        for (const K& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    struct Case {
        const char* text; // cells 5-9 of the line before OK
        K keys;           // after the edit opened on the constant's first digit
        BYTE b2, b3, b8;
    } cases[] = {
        {"12.34", {kKeyUp, kKeyRight, kKeyUp, kKeyUp, kKeyRight, kKeyUp, kKeyUp, kKeyUp, kKeyRight, kKeyUp, kKeyUp,
                   kKeyUp, kKeyUp},
         0x12, 0x34, 0x00},
        {" T05 ", {kKeySelect, kKeySelect, kKeySelect, kKeyUp, kKeyUp, kKeyUp, kKeyUp}, 0xB5, 0x00, 0x00},
        {" T1A ", join({{kKeySelect, kKeySelect, kKeySelect, kKeyLeft, kKeyUp, kKeyRight}, nine}), 0xEA, 0x00, 0x00},
        {" C0B ", join({{kKeySelect, kKeySelect, kKeySelect, kKeySelect}, ten}), 0xCB, 0x00, 0x00},
        {" V03 ", {kKeySelect, kKeyUp, kKeyUp}, 0xD3, 0x00, 0x00},
        {"DR12 ", {kKeySelect, kKeySelect, kKeySelect, kKeySelect, kKeySelect, kKeySelect, kKeySelect, kKeyLeft,
                   kKeyUp, kKeyRight, kKeyUp},
         0xA0, 0x03, 0x12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EditFixture f;
        f.G(4)[1] = 0x40;
        f.Line(1, 3, {0xF0, 'G', '0', '4', ' ', '3'});
        f.ShowOffline();
        f.Keys({kKeySelect, kKeySelect});
        ASSERT_EQ(f.Text(3).substr(5, 5), "00.00");
        f.Keys(c.keys);
        EXPECT_EQ(f.Text(3).substr(5, 5), c.text);
        f.Press(kKeyOk);
        EXPECT_EQ(f.G(4)[2], c.b2);
        EXPECT_EQ(f.G(4)[3], c.b3);
        EXPECT_EQ(f.G(4)[8], c.b8);
    }
}

// ---- forcing

// A marker's on/off label edited on an HMI page: while simulating on the page H01 shows, the state goes into the
// run; while monitoring, the page H01 shows opens no edit (nothing forced, nothing sent), and the same page shown
// by hand (no block on, Select held) edits the label and forces the marker on the relay.
TEST(LadHmiEdit, MarkerForcedOffWhileSimulatingAndOnTheRelayWhileMonitoring) {
    enum Round { Simulating, MonitoringActivePage, MonitoringByHand };
    for (Round round : {Simulating, MonitoringActivePage, MonitoringByHand}) {
        SCOPED_TRACE(round == Simulating ? "simulating" : round == MonitoringActivePage ? "monitoring, H01 on"
                                                                                         : "monitoring, by hand");
        EditFixture f;
        if (round == Simulating)
            f.StartSimulation();
        else
            f.StartMonitor();
        f.host.run.simM[9] = 1;
        f.Line(1, 1, {0xF1, 'M', '0', 'A', ' ', '1'});
        if (round == MonitoringByHand) {
            f.ShowOffline();
        } else {
            f.records->m_simH[0] = 1;
            f.panel.UpdateHmiPages();
            f.panel.TakeCursorGlyphForTest();
        }
        ASSERT_EQ(f.panel.m_nCurHmiPage, 1);
        EXPECT_EQ(f.Text(1).substr(5, 3), "ON ");
        f.Press(kKeySelect);
        EXPECT_EQ(f.panel.m_nLcdCursor, 21);
        EXPECT_EQ(f.panel.m_hmiForceState, 1);
        f.Press(kKeyUp); // only a field selected: no other field above, the label stays
        EXPECT_EQ(f.Text(1).substr(5, 3), "ON ");
        f.Press(kKeyOk);
        EXPECT_TRUE(f.host.simSets.empty()) << "OK on a field only selected forces nothing";
        f.Press(kKeySelect);
        if (round == MonitoringActivePage) {
            EXPECT_EQ(f.panel.m_bHmiValueEdit, 0) << "no edit on the page a block shows while monitoring";
            f.Keys({kKeyUp, kKeyOk});
            EXPECT_EQ(f.Text(1).substr(5, 3), "ON ");
            EXPECT_TRUE(f.host.simSets.empty());
            EXPECT_TRUE(f.host.forces.empty());
            EXPECT_TRUE(f.host.sent.empty());
            continue;
        }
        ASSERT_EQ(f.panel.m_bHmiValueEdit, 1);
        f.Press(kKeyUp);
        EXPECT_EQ(f.Text(1).substr(5, 3), "OFF");
        EXPECT_EQ(f.panel.m_hmiForceState, 0);
        f.Press(kKeyOk);
        ASSERT_EQ(f.host.simSets.size(), 1u);
        EXPECT_EQ(f.host.simSets[0].kind, 'M');
        EXPECT_EQ(f.host.simSets[0].n, 10);
        EXPECT_EQ(f.host.simSets[0].state, 0);
        if (round == MonitoringByHand)
            EXPECT_EQ(f.host.forces, (std::vector<std::pair<std::string, int>>{{"M0A", 0}}));
        else
            EXPECT_TRUE(f.host.forces.empty());
    }
}

// While monitoring, a page an HMI block shows (H01 on) opens no value edit, a marker's on/off label no more
// than a setting: Select selects the field and stays there, Up has no other field to go to, OK stores nothing,
// and nothing goes to the relay or into the run.
TEST(LadHmiEdit, WhileMonitoringAnActivePagesMarkerOpensNoEdit) {
    EditFixture f;
    f.StartMonitor();
    f.host.run.simM[9] = 1;
    f.records->m_simH[0] = 1;
    f.Line(1, 1, {0xF1, 'M', '0', 'A', ' ', '1'});
    f.panel.UpdateHmiPages();
    ASSERT_EQ(f.panel.m_nCurHmiPage, 1);
    f.panel.TakeCursorGlyphForTest();
    f.Press(kKeySelect);
    ASSERT_EQ(f.panel.m_nLcdCursor, 21) << "the marker's field selected";
    f.Press(kKeySelect);
    EXPECT_EQ(f.panel.m_bHmiEditing, 1);
    EXPECT_EQ(f.panel.m_bHmiValueEdit, 0) << "no edit of the on/off label while monitoring";
    f.Keys({kKeyUp, kKeyOk});
    EXPECT_EQ(f.Text(1).substr(5, 3), "ON ") << "the label shows the relay's state";
    EXPECT_TRUE(f.host.forces.empty());
    EXPECT_TRUE(f.host.simSets.empty());
    EXPECT_TRUE(f.host.sent.empty());
    EXPECT_EQ(f.host.modified, 0);
}

TEST(LadHmiEdit, WhileMonitoringSelectDoesNotStartAValueEdit) {
    EditFixture f;
    f.StartMonitor();
    f.records->m_simH[0] = 1;
    f.T(1)[1] = 0x11;
    f.Line(1, 0, {0xF0, 'T', '0', '1', ' ', '1'});
    f.panel.UpdateHmiPages();
    f.panel.TakeCursorGlyphForTest();
    f.Keys({kKeySelect, kKeySelect, kKeySelect});
    EXPECT_EQ(f.panel.m_bHmiEditing, 1);
    EXPECT_EQ(f.panel.m_bHmiValueEdit, 0);
}

// ---- the link

TEST(LadHmiEdit, WithTheLinkUpTheNewPresetGoesToTheRelay) {
    EditFixture f;
    f.host.run.bCommPoll = 1;
    f.T(15)[1] = 0x11;
    f.Line(1, 1, {0xF0, 'T', '0', 'F', ' ', '1'});
    f.ShowOffline();
    f.Keys({kKeySelect, kKeySelect, kKeyUp, kKeyRight, kKeyUp, kKeyUp, kKeyRight, kKeyUp, kKeyUp, kKeyUp,
            kKeyRight, kKeyUp, kKeyUp, kKeyUp, kKeyUp, kKeyOk});
    ASSERT_EQ(f.host.sent.size(), 1u);
    EXPECT_EQ(f.host.sent[0].first, 51);
    EXPECT_EQ(f.host.sent[0].second.substr(0, 15), std::string("\x02?01DPWT0F01234"));
}

// ---- operand fields

// The kind's numbers: the set of every number an operand of the kind may name.
std::set<int> KindNumbers(const std::string& letters) {
    std::set<int> s;
    auto range = [&](int lo, int hi) {
        for (int v = lo; v <= hi; ++v)
            s.insert(v);
    };
    if (letters == " I" || letters == " X" || letters == " Y")
        range(1, 12);
    else if (letters == " Z" || letters == "AT" || letters == "AQ")
        range(1, 4);
    else if (letters == " Q" || letters == " V" || letters == " A" || letters == " L")
        range(1, 8);
    else if (letters == " M" || letters == " N")
        range(1, 0x3F);
    else if (letters == " T" || letters == " C" || letters == " G" || letters == " R" || letters == " H" ||
             letters == "AS" || letters == "MD")
        range(1, 0x1F);
    else if (letters == "PI" || letters == "MX" || letters == "AR")
        range(1, 0x0F);
    else if (letters == "DR")
        range(1, 0xF0);
    return s;
}

TEST(LadOperandDigits, EveryStepStaysWithinTheKindsNumbers) {
    for (const char* letters : {" I", " X", " Y", " Z", "AT", "AQ", " Q", " V", " A", " L", " M", " N", " T", " C",
                                " G", " R", " H", "AS", "MD", "PI", "MX", "AR", "DR"}) {
        SCOPED_TRACE(letters);
        const std::set<int> legal = KindNumbers(letters);
        ASSERT_FALSE(legal.empty());
        std::set<int> reached;
        for (int v : legal)
            for (bool bLow : {true, false})
                for (bool bUp : {true, false}) {
                    EditFixture f;
                    f.panel.m_lcdCells[16 + 4] = panel::GlyphFromChar(letters[0]);
                    f.panel.m_lcdCells[16 + 5] = panel::GlyphFromChar(letters[1]);
                    f.panel.m_lcdCells[16 + 6] = panel::GlyphFromHexDigit(v >> 4);
                    f.panel.m_lcdCells[16 + 7] = panel::GlyphFromHexDigit(v & 15);
                    f.panel.m_nLcdCursor = bLow ? 16 + 7 : 16 + 6;
                    f.panel.TakeCursorGlyphForTest();
                    f.panel.StepOperandDigit(bUp);
                    const int got = 16 * panel::GlyphToChar(f.panel.m_lcdCells[16 + 6]) % 16;
                    const char hi = panel::GlyphToChar(f.panel.m_lcdCells[16 + 6]);
                    const char lo = panel::GlyphToChar(f.panel.m_lcdCells[16 + 7]);
                    const int r = 16 * (hi <= '9' ? hi - '0' : hi - 'A' + 10) + (lo <= '9' ? lo - '0' : lo - 'A' + 10);
                    (void)got;
                    EXPECT_TRUE(legal.count(r)) << std::hex << v << (bLow ? " low " : " high ")
                                                << (bUp ? "up -> " : "down -> ") << r;
                    reached.insert(r);
                }
        EXPECT_EQ(reached, legal) << "the steps reach every number of the kind";
    }
}

TEST(LadOperandDigits, StepsOfTheEdgeCases) {
    struct Case {
        const char* before; // four cells: two letters, two digits
        bool bLow, bUp;
        const char* after;
    } cases[] = {
        {" I0C", true, true, " I01"},   {" M2A", false, true, " M3A"},  {" M3A", false, true, " M0A"},
        {" M30", false, true, " M10"},  {" T05", false, false, " T15"}, {"DRFF", true, true, "DRF0"},
        {"DRE5", false, true, "DRF0"},  {"DRF0", true, false, "DRF0"},  {"DRF0", true, true, "DRF0"},
        {"DR01", false, false, "DRF0"}, {"DR10", false, false, "DR01"}, {"DR01", true, false, "DR0F"},
        {" Q08", true, true, " Q01"},   {" Z01", true, false, " Z04"},  {"PI05", false, true, "PI05"},
        {"  09", true, true, "  00"},   {"  95", false, true, "  05"},  {"  05", false, false, "  95"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + (c.bLow ? " low " : " high ") + (c.bUp ? "up" : "down"));
        EditFixture f;
        for (int i = 0; i < 4; ++i)
            f.panel.m_lcdCells[17 + i] = panel::GlyphFromChar(c.before[i]);
        f.panel.m_nLcdCursor = c.bLow ? 20 : 19;
        f.panel.TakeCursorGlyphForTest();
        f.panel.StepOperandDigit(c.bUp);
        std::string got;
        for (int i = 0; i < 4; ++i)
            got += panel::GlyphToChar(f.panel.m_lcdCells[17 + i]);
        EXPECT_EQ(got, c.after);
    }
}

TEST(LadOperandDigits, LetterCycleAndFieldCodes) {
    struct LetterCase {
        char letter;
        bool bUp, bBasic;
        char after;
    } letters[] = {{'T', false, false, 'N'}, {'T', false, true, 'M'}, {'X', false, false, 'I'},
                   {'I', true, false, 'X'},   {'M', true, true, 'T'},   {'G', true, false, 'I'}};
    for (const LetterCase& c : letters) {
        SCOPED_TRACE(std::string(1, c.letter) + (c.bUp ? " up" : " down") + (c.bBasic ? " basic" : ""));
        EditFixture f;
        f.program.m_bBasicModel = c.bBasic;
        f.panel.m_lcdCells[16] = panel::GlyphFromChar(c.letter);
        f.panel.m_lcdCells[17] = 295 + 0x0;
        f.panel.m_lcdCells[18] = 295 + 7;
        f.panel.m_nLcdCursor = 16;
        f.panel.TakeCursorGlyphForTest();
        f.panel.CycleOperandLetter(c.bUp);
        EXPECT_EQ(panel::GlyphToChar(f.panel.m_lcdCells[16]), c.after);
        EXPECT_EQ(f.panel.m_lcdCells[17], 295);
        EXPECT_EQ(f.panel.m_lcdCells[18], 296) << "the number becomes 01";
    }
    struct FieldCase {
        const char* text;
        int width, code;
    } fields[] = {{"12.34", 4, 0x123400}, {"123456", 6, 0x123456}, {" T15", 4, 0xE50000}, {" T0A", 4, 0xBA0000},
                  {" C0B", 4, 0xCB0000}, {" C11", 4, 0xF10000},      {" V03", 4, 0xD30000}, {" A05", 4, 0xA50000},
                  {"DR12", 4, 0xA00312}, {"AR0F", 4, 0xA0080F},    {"XY01", 4, 0}};
    for (const FieldCase& c : fields) {
        SCOPED_TRACE(c.text);
        EditFixture f;
        for (int i = 0; c.text[i]; ++i)
            f.panel.m_lcdCells[32 + i] = c.text[i] == '.' ? 293 : panel::GlyphFromChar(c.text[i]);
        EXPECT_EQ(f.panel.LcdFieldToParam(32, c.width), c.code);
    }
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// A set value whose text names no reference: nothing is stored (no 0xFF code) and the edit stays open.
TEST(LadHmiEdit, ReferenceNamingNothingKeepsTheEditOpen) {
    EditFixture f;
    f.T(3)[1] = 0x11, f.T(3)[2] = 0x01, f.T(3)[3] = 0x00;
    f.Line(1, 0, {0xF0, 'T', '0', '3', ' ', '1'});
    f.ShowOffline();
    f.Keys({kKeySelect, kKeySelect});
    const char* text = " QQ9";
    for (int i = 0; i < 4; ++i)
        f.panel.m_lcdCells[5 + i] = panel::GlyphFromChar(text[i]);
    f.panel.m_lcdCells[6] = panel::GlyphFromChar('Q');
    f.panel.m_nLcdCursor = 8;
    f.panel.TakeCursorGlyphForTest();
    f.Press(kKeyOk);
    EXPECT_EQ(f.T(3)[2], 0x01);
    EXPECT_EQ(f.T(3)[3], 0x00);
    EXPECT_EQ(f.T(3)[6], 0x00);
    EXPECT_EQ(f.panel.m_bHmiValueEdit, 1);
    EXPECT_EQ(f.host.modified, 0);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// Select held shows the pages set up; its release selects no field, the next Select does.
TEST(LadHmiEdit, ReleaseOfTheHeldSelectSelectsNothing) {
    EditFixture f;
    f.program.m_tblH[1 + 1] = 0x10;
    f.T(1)[1] = 0x11;
    f.Line(1, 0, {0xF0, 'T', '0', '1', ' ', '1'});
    const CPoint pt = f.panel.KeypadPoint(kKeySelect);
    f.panel.PanelButtonDown(MK_LBUTTON, pt.x, pt.y);
    ASSERT_TRUE(f.host.timers.count(kTimerSelectHold));
    f.panel.OnTimer(kTimerSelectHold);
    ASSERT_EQ(f.panel.m_bHmiShown, 1);
    f.panel.OnPanelButtonUp(0, pt.x, pt.y);
    EXPECT_EQ(f.panel.m_bHmiEditing, 0);
    f.Press(kKeySelect);
    EXPECT_EQ(f.panel.m_bHmiEditing, 1);
    EXPECT_EQ(f.panel.m_nLcdCursor, 5);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// ---- pages of several fields, keyed as a user keys them

// T01's preset on line 0 and T02's on line 2: Select selects the first field, Down the next one below, Up the
// one above; Select then edits the field selected, and OK stores it into that timer alone.
TEST(LadHmiFields, UpAndDownSelectAnotherFieldAndSelectEditsIt) {
    EditFixture f;
    f.T(1)[1] = 0x11, f.T(1)[2] = 0x01, f.T(1)[3] = 0x50; // 01.50
    f.T(2)[1] = 0x11, f.T(2)[2] = 0x02, f.T(2)[3] = 0x50; // 02.50
    f.Line(1, 0, {0xF0, 'T', '0', '1', ' ', '1'});
    f.Line(1, 1, {'S', 'E', 'T'});
    f.Line(1, 2, {0xF0, 'T', '0', '2', ' ', '1'});
    f.ShowOffline();
    f.Press(kKeySelect);
    EXPECT_EQ(f.panel.m_nLcdCursor, 5);
    f.Press(kKeyDown);
    EXPECT_EQ(f.panel.m_nLcdCursor, 32 + 5) << "T02's preset, past the text line";
    f.Press(kKeyDown);
    EXPECT_EQ(f.panel.m_nLcdCursor, 32 + 5) << "no field below: the selection stays";
    f.Press(kKeyUp);
    EXPECT_EQ(f.panel.m_nLcdCursor, 5);
    f.Press(kKeyUp);
    EXPECT_EQ(f.panel.m_nLcdCursor, 5);
    EXPECT_EQ(f.Text(0).substr(5, 5), "01.50") << "moving the selection changes no value";
    f.Keys({kKeyDown, kKeySelect, kKeyUp, kKeyOk});
    EXPECT_EQ(f.T(2)[2], 0x12);
    EXPECT_EQ(f.T(2)[3], 0x50);
    EXPECT_EQ(f.T(1)[2], 0x01) << "T01 untouched";
    EXPECT_EQ(f.T(1)[3], 0x50);
    EXPECT_EQ(f.Text(2).substr(5, 5), "12.50");
    // OK again with the field only selected stores nothing more.
    const int steps = f.host.undoSteps;
    f.Press(kKeyOk);
    EXPECT_EQ(f.host.undoSteps, steps);
}

// Select acts on a shown page when it goes down on the key, key-hold on or off: with key-hold it still
// selects the first field; pressed on the key and let go off it, it starts the field's edit; pressed off the
// key and let go on it, it does nothing to the page.
TEST(LadHmiFields, SelectActsOnThePageWhenItGoesDown) {
    EditFixture f;
    f.T(1)[1] = 0x11, f.T(1)[2] = 0x01, f.T(1)[3] = 0x50; // 01.50
    f.Line(1, 0, {0xF0, 'T', '0', '1', ' ', '1'});
    f.ShowOffline();
    f.panel.OnPanelRightButton();
    ASSERT_EQ(f.panel.m_bKeyHold, 1);
    f.Press(kKeySelect);
    EXPECT_EQ(f.panel.m_bHmiEditing, 1) << "key-hold Select selects the first field";
    EXPECT_EQ(f.panel.m_nLcdCursor, 5);
    f.panel.OnPanelRightButton();
    ASSERT_EQ(f.panel.m_bKeyHold, 0);
    const CPoint select = f.panel.KeypadPoint(kKeySelect);
    f.panel.PanelButtonDown(MK_LBUTTON, select.x, select.y);
    f.panel.OnPanelButtonUp(0, -500, -500);
    EXPECT_EQ(f.panel.m_bHmiValueEdit, 1) << "the edit starts as the key goes down";
    const std::string line = f.Text(0);
    f.panel.PanelButtonDown(MK_LBUTTON, -500, -500);
    f.panel.OnPanelButtonUp(0, select.x, select.y);
    EXPECT_EQ(f.panel.m_bHmiValueEdit, 1);
    EXPECT_EQ(f.Text(0), line) << "a release alone cycles no source";
    // The numeric keypad presses the key as a click does.
    EXPECT_TRUE(f.panel.MoveCursorToPanelKey(9));
    f.panel.OnNumpadKeyUp(9);
    EXPECT_NE(f.Text(0), line) << "the keypad's Select cycles the source";
}

// Key-hold (the right button) leaves a selected field to the arrow keys: Up and Down move the selection
// between the page's fields and, in the field's edit, step the value under the cursor; OK (key-hold off
// again) stores it.
TEST(LadHmiFields, KeyHoldUpAndDownActOnTheSelectedField) {
    EditFixture f;
    f.T(1)[1] = 0x11, f.T(1)[2] = 0x01, f.T(1)[3] = 0x50; // 01.50
    f.T(2)[1] = 0x11, f.T(2)[2] = 0x02, f.T(2)[3] = 0x50; // 02.50
    f.Line(1, 0, {0xF0, 'T', '0', '1', ' ', '1'});
    f.Line(1, 2, {0xF0, 'T', '0', '2', ' ', '1'});
    f.ShowOffline();
    f.Press(kKeySelect);
    ASSERT_EQ(f.panel.m_nLcdCursor, 5);
    f.panel.OnPanelRightButton();
    ASSERT_EQ(f.panel.m_bKeyHold, 1);
    f.Press(kKeyDown);
    EXPECT_EQ(f.panel.m_nLcdCursor, 32 + 5) << "the next field";
    f.Press(kKeyUp);
    EXPECT_EQ(f.panel.m_nLcdCursor, 5) << "the field above";
    f.Press(kKeyDown);
    EXPECT_EQ(f.panel.m_nCurHmiPage, 1) << "a selected field keeps the page";
    f.panel.OnPanelRightButton();
    f.Press(kKeySelect);
    ASSERT_EQ(f.panel.m_bHmiValueEdit, 1);
    f.panel.OnPanelRightButton();
    ASSERT_EQ(f.panel.m_bKeyHold, 1);
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(2).substr(5, 5), "12.50");
    f.panel.OnPanelRightButton();
    f.Press(kKeyOk);
    EXPECT_EQ(f.T(2)[2], 0x12);
    EXPECT_EQ(f.T(2)[3], 0x50);
}

// With the arrow keys as the inputs Z01-Z04 and key-hold off, Up and Down do nothing while a display page
// other than page 0 is behind the HMI page: neither the selection moves nor the value under an edit steps,
// and the panel is not repainted. Over display page 0 they act on the field as always.
TEST(LadHmiFields, ArrowKeysAsInputsLeaveTheFieldOverADisplayPageOtherThan0) {
    for (bool bPage13 : {true, false}) {
        SCOPED_TRACE(bPage13 ? "display page 13" : "display page 0");
        EditFixture f;
        f.T(1)[1] = 0x11, f.T(1)[2] = 0x01, f.T(1)[3] = 0x50; // 01.50
        f.T(2)[1] = 0x11, f.T(2)[2] = 0x02, f.T(2)[3] = 0x50; // 02.50
        f.Line(1, 0, {0xF0, 'T', '0', '1', ' ', '1'});
        f.Line(1, 2, {0xF0, 'T', '0', '2', ' ', '1'});
        if (bPage13) {
            f.Press(kKeyDown);
            ASSERT_EQ(f.panel.m_nMenuItem, 13);
        }
        f.program.m_sysSettings[0] = 1;
        f.ShowOffline();
        f.Press(kKeySelect);
        ASSERT_EQ(f.panel.m_nLcdCursor, 5);
        // The key's release (where it acts) repaints nothing when the key does nothing.
        const auto release = [&f](int k) {
            const CPoint pt = f.panel.KeypadPoint(k);
            f.panel.PanelButtonDown(MK_LBUTTON, pt.x, pt.y);
            const int before = f.host.repaints;
            f.panel.OnPanelButtonUp(0, pt.x, pt.y);
            return f.host.repaints - before;
        };
        const int repaintsDown = release(kKeyDown);
        if (!bPage13) {
            EXPECT_EQ(f.panel.m_nLcdCursor, 32 + 5) << "the next field";
            continue;
        }
        EXPECT_EQ(f.panel.m_nLcdCursor, 5) << "the selection stays";
        EXPECT_EQ(repaintsDown, 0);
        f.Press(kKeySelect);
        ASSERT_EQ(f.panel.m_bHmiValueEdit, 1);
        EXPECT_EQ(release(kKeyUp), 0);
        EXPECT_EQ(f.Text(0).substr(5, 5), "01.50") << "the value stays";
    }
}

// Left and Right with key-hold in a field's edit: over display page 13 (the display level lets the keys on
// there) they move over the value's digits as without key-hold, and the page stays; over display page 0 they
// do nothing.
TEST(LadHmiFields, KeyHoldLeftAndRightMoveInTheEditOverDisplayPage13) {
    for (bool bPage13 : {true, false}) {
        SCOPED_TRACE(bPage13 ? "display page 13" : "display page 0");
        EditFixture f;
        f.T(1)[1] = 0x11, f.T(1)[2] = 0x01, f.T(1)[3] = 0x50;
        f.Line(1, 0, {0xF0, 'T', '0', '1', ' ', '1'});
        if (bPage13) {
            f.Press(kKeyDown);
            ASSERT_EQ(f.panel.m_nMenuItem, 13);
        }
        f.ShowOffline();
        f.Keys({kKeySelect, kKeySelect});
        ASSERT_EQ(f.panel.m_bHmiValueEdit, 1);
        ASSERT_EQ(f.panel.m_nLcdCursor, 5);
        f.panel.OnPanelRightButton();
        ASSERT_EQ(f.panel.m_bKeyHold, 1);
        f.Press(kKeyRight);
        if (!bPage13) {
            EXPECT_EQ(f.panel.m_nLcdCursor, 5);
            EXPECT_EQ(f.Text(0).substr(1, 9), "T01 01.50");
            continue;
        }
        EXPECT_EQ(f.panel.m_nLcdCursor, 6);
        f.Press(kKeyRight);
        EXPECT_EQ(f.panel.m_nLcdCursor, 8) << "over the point";
        f.Press(kKeyLeft);
        EXPECT_EQ(f.panel.m_nLcdCursor, 6);
        EXPECT_EQ(f.panel.m_bHmiShown, 1);
        EXPECT_EQ(f.Text(0).substr(1, 9), "T01 01.50");
    }
}

// A timer's preset of each time base on the second field of a page: Right passes over the point to every digit
// and stops on the last; Up steps the digit under the cursor only (the unit stays); OK stores the two packed
// pairs. Base 1 dd.dd, base 2 ddd.d, bases 3 and 4 dddd (seconds, minutes).
TEST(LadHmiFields, TimerPresetOfEachTimeBase) {
    struct Case {
        int base;
        BYTE b2, b3;           // the preset before
        const char* before;    // cells 5-12 when the edit opens
        std::vector<int> cols; // the cursor's column after each Right
        const char* after;     // cells 5-12 after Up on the last digit
        BYTE s2, s3;           // stored
    } cases[] = {
        {1, 0x12, 0x34, "12.34Sec", {6, 8, 9, 9}, "12.35Sec", 0x12, 0x35},
        {2, 0x01, 0x23, "012.3Sec", {6, 7, 9, 9}, "012.4Sec", 0x01, 0x24},
        {3, 0x01, 0x23, "0123 Sec", {6, 7, 8, 8}, "0124 Sec", 0x01, 0x24},
        {4, 0x01, 0x23, "0123 Min", {6, 7, 8, 8}, "0124 Min", 0x01, 0x24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "time base " << c.base);
        EditFixture f;
        f.C(1)[1] = 0x10;
        f.T(3)[1] = (BYTE)(0x10 | c.base), f.T(3)[2] = c.b2, f.T(3)[3] = c.b3;
        f.Line(1, 0, {0xF0, 'C', '0', '1', ' ', '1'});
        f.Line(1, 2, {0xF0, 'T', '0', '3', ' ', '1'});
        f.ShowOffline();
        f.Keys({kKeySelect, kKeyDown, kKeySelect});
        ASSERT_EQ(f.panel.m_bHmiValueEdit, 1);
        ASSERT_EQ(f.panel.m_nLcdCursor, 32 + 5);
        EXPECT_EQ(f.Text(2).substr(5, 8), c.before);
        for (int col : c.cols) {
            f.Press(kKeyRight);
            EXPECT_EQ(f.panel.m_nLcdCursor % 16, col);
        }
        f.Press(kKeyUp);
        EXPECT_EQ(f.Text(2).substr(5, 8), c.after);
        f.Press(kKeyOk);
        EXPECT_EQ(f.T(3)[2], c.s2);
        EXPECT_EQ(f.T(3)[3], c.s3);
        EXPECT_EQ(f.T(3)[1], 0x10 | c.base) << "the time base stays";
        EXPECT_EQ(f.C(1)[2], 0x00) << "the counter on line 0 untouched";
    }
}

// A clock switch's field takes three lines (weekdays, on time, off time): Down selects the on time and then the
// off time; each is edited and stored into its own bytes (4-5 on, 6-7 off), the weekdays kept.
TEST(LadHmiFields, ClockSwitchOnAndOffTimesAreReachable) {
    EditFixture f;
    BYTE* r = f.ClockSwitchOnPage1({0x10, 1, 5, 0x08, 0x30, 0x17, 0x45}); // MO-FR 08:30 17:45
    f.ShowOffline();
    EXPECT_EQ(f.Text(0).substr(5, 5), "MO-FR");
    f.Press(kKeySelect);
    EXPECT_EQ(f.panel.m_nLcdCursor, 6);
    f.Press(kKeyDown);
    EXPECT_EQ(f.panel.m_nLcdCursor, 16 + 6) << "the on time's hour";
    f.Keys({kKeySelect, kKeyUp, kKeyRight, kKeyUp, kKeyOk});
    EXPECT_EQ(r[4], 0x09);
    EXPECT_EQ(r[5], 0x31);
    f.Press(kKeyDown);
    EXPECT_EQ(f.panel.m_nLcdCursor, 32 + 6) << "the off time's hour";
    f.Keys({kKeySelect, kKeyDown, kKeyOk});
    EXPECT_EQ(r[6], 0x16);
    EXPECT_EQ(r[7], 0x45);
    EXPECT_EQ(r[2], 1);
    EXPECT_EQ(r[3], 5);
    EXPECT_EQ(r[4], 0x09) << "the on time kept";
    f.Keys({kKeyUp, kKeyUp});
    EXPECT_EQ(f.panel.m_nLcdCursor, 6) << "Up back to the weekdays";
}

// A clock switch in mode 3 (dates): its field's years (line 0) step digit by digit from cell 5, and its on
// and off dates (lines 1 and 2, month and day with the point between) are selected on the month (cell 6),
// whose Up and Down step the month; Right reaches the day (cell 9). A month stepped to a shorter month shows
// the day it takes (31 January to February gives 29: the dates have no year), and OK stores both pairs as
// shown.
TEST(LadHmiFields, ClockSwitchDatesAreSteppedAndStored) {
    EditFixture f;
    BYTE* r = f.ClockSwitchOnPage1({0x30, 0x26, 0x27, 0x01, 0x31, 0x12, 0x25});
    f.ShowOffline();
    EXPECT_EQ(f.Text(0).substr(5, 5), "26-27");
    EXPECT_EQ(f.Text(1).substr(5, 5), "01.31");
    EXPECT_EQ(f.Text(2).substr(5, 5), "12.25");
    f.Press(kKeySelect);
    EXPECT_EQ(f.panel.m_nLcdCursor, 5) << "the years, digit by digit";
    f.Press(kKeyDown);
    EXPECT_EQ(f.panel.m_nLcdCursor, 16 + 6) << "the on date's month";
    f.Keys({kKeySelect, kKeyUp});
    EXPECT_EQ(f.Text(1).substr(5, 5), "02.29");
    f.Keys({kKeyRight, kKeyDown});
    EXPECT_EQ(f.panel.m_nLcdCursor, 16 + 9) << "the day";
    EXPECT_EQ(f.Text(1).substr(5, 5), "02.28");
    f.Press(kKeyOk);
    EXPECT_EQ(r[4], 0x02);
    EXPECT_EQ(r[5], 0x28);
    f.Press(kKeyDown);
    EXPECT_EQ(f.panel.m_nLcdCursor, 32 + 6) << "the off date's month";
    f.Keys({kKeySelect, kKeyUp, kKeyOk});
    EXPECT_EQ(r[6], 0x01);
    EXPECT_EQ(r[7], 0x25);
    EXPECT_EQ(r[2], 0x26) << "the years kept";
    EXPECT_EQ(r[3], 0x27);
}

// The cursor on a clock switch's lines in the edit: the years of a mode-3 switch (a digit in cell 5, the dash
// in cell 7) take Left and Right digit by digit within cells 5-9, passing over the dash (5, 6, 8, 9 and no
// further), and Up steps the digit under the cursor; a date line (the point in cell 7) jumps between cells 6
// and 9 (as a weekday line does, ClockSwitchWeekdaysInAnotherLanguage). OK stores the years as shown.
TEST(LadHmiFields, ClockSwitchCursorMovesOnItsLines) {
    EditFixture f;
    BYTE* r = f.ClockSwitchOnPage1({0x30, 0x26, 0x27, 0x01, 0x31, 0x12, 0x25});
    f.ShowOffline();
    f.Keys({kKeySelect, kKeySelect});
    ASSERT_EQ(f.panel.m_nLcdCursor, 5);
    const std::vector<std::pair<int, int>> moves = {{kKeyLeft, 5},  {kKeyRight, 6}, {kKeyRight, 8}, {kKeyRight, 9},
                                                    {kKeyRight, 9}, {kKeyLeft, 8},  {kKeyLeft, 6},  {kKeyRight, 8}};
    for (const auto& [key, cell] : moves) {
        f.Press(key);
        EXPECT_EQ(f.panel.m_nLcdCursor, cell);
    }
    f.Press(kKeyUp);
    EXPECT_EQ(f.Text(0).substr(5, 5), "26-37");
    f.Press(kKeyOk);
    EXPECT_EQ(r[2], 0x26);
    EXPECT_EQ(r[3], 0x37);
    // The on date: month (6) and day (9) by jumps.
    f.Keys({kKeyDown, kKeySelect});
    ASSERT_EQ(f.panel.m_nLcdCursor, 16 + 6);
    for (const auto& [key, cell] : std::vector<std::pair<int, int>>{{kKeyRight, 9}, {kKeyRight, 9}, {kKeyLeft, 6},
                                                                    {kKeyLeft, 6}}) {
        f.Press(key);
        EXPECT_EQ(f.panel.m_nLcdCursor, 16 + cell);
    }
}

// A clock switch's weekdays on an HMI page in another panel language (chosen on the menu's language page): the
// field shows its own pairs (MO-FR) in every language; Up on the first weekday steps from the day shown to
// Tuesday, written in the language's two cells (French M A, Chinese 二 as 1216 and 7, Russian В Т as the Latin B
// and T); Right jumps to the second weekday (the Chinese and Cyrillic words are letters too); OK stores Tuesday
// and keeps Friday, which still shows the field's pair.
TEST(LadHmiFields, ClockSwitchWeekdaysInAnotherLanguage) {
    struct Case {
        int language;
        std::vector<int> tuesday; // cells 5-6
    } cases[] = {{3, {324, 312}}, {7, {1216, 7}}, {9, {313, 331}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        EditFixture f;
        f.Press(kKeyBack); // the main menu, line 0
        ASSERT_EQ(f.panel.m_nPanelLevel, 2);
        ASSERT_EQ(f.panel.m_nLcdCursor, 0);
        for (int i = 0; i < 12; ++i)
            f.Press(kKeyDown);
        f.Press(kKeyOk);
        ASSERT_EQ(f.panel.m_nPanelMenu, 13);
        for (int i = 1; i < c.language; ++i)
            f.Press(kKeyDown);
        f.Press(kKeyOk);
        ASSERT_EQ(f.program.m_nPanelLanguage, c.language);
        f.Keys({kKeyBack, kKeyBack});
        ASSERT_EQ(f.panel.m_nPanelLevel, 1);

        BYTE* r = f.ClockSwitchOnPage1({0x10, 1, 5, 0x08, 0x30, 0x17, 0x45}); // MO-FR 08:30 17:45
        f.ShowOffline();
        EXPECT_EQ(f.Text(0).substr(5, 5), "MO-FR");
        f.Press(kKeySelect);
        ASSERT_EQ(f.panel.m_nLcdCursor, 6);
        f.Keys({kKeySelect, kKeyUp});
        EXPECT_EQ(std::vector<int>(f.panel.m_lcdCells + 5, f.panel.m_lcdCells + 7), c.tuesday);
        f.Press(kKeyRight);
        EXPECT_EQ(f.panel.m_nLcdCursor, 9) << "the second weekday";
        f.Press(kKeyOk);
        EXPECT_EQ(r[2], 2);
        EXPECT_EQ(r[3], 5) << "Friday kept";
    }
}

// A register's field (sign cell 6, digits 7-11) steps by the register list's rule: within 0-65535, or
// -32768-32767 when the project's registers are signed; Right stops on the last digit, Left reaches the sign
// cell of a positive value when signed, and OK stores sign and digits into the register's entry.
TEST(LadHmiFields, DataRegisterFieldStepsWithinTheRange) {
    struct Case {
        const char* what;
        bool bSigned;
        BYTE e1, e2, e3;       // the register's entry before
        std::vector<int> keys; // after the edit opened on the first digit
        const char* shown;     // cells 6-11
        BYTE s1, s2, s3;       // stored
    } cases[] = {
        {"65535 up on the ten-thousands", false, 0x06, 0x55, 0x35, {kKeyUp}, " 05535", 0x00, 0x55, 0x35},
        {"65529 down on the tens", false, 0x06, 0x55, 0x29, {kKeyRight, kKeyRight, kKeyRight, kKeyDown}, " 65519",
         0x06, 0x55, 0x19},
        {"65505 down on the tens 0", false, 0x06, 0x55, 0x05, {kKeyRight, kKeyRight, kKeyRight, kKeyDown},
         " 65535", 0x06, 0x55, 0x35},
        {"Right stops on the units", false, 0x00, 0x12, 0x34,
         {kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyUp}, " 01235", 0x00, 0x12, 0x35},
        {"signed 32767 up on the ten-thousands", true, 0x03, 0x27, 0x67, {kKeyUp}, " 02767", 0x00, 0x27, 0x67},
        {"signed positive: its sign set", true, 0x00, 0x12, 0x34, {kKeyLeft, kKeyDown}, "-01234", 0x10, 0x12, 0x34},
        {"signed -32768 down on the thousands", true, 0x13, 0x27, 0x68, {kKeyRight, kKeyDown}, "-31768", 0x13,
         0x17, 0x68},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditFixture f;
        f.program.m_swmSettings[5] = c.bSigned ? 1 : 0;
        BYTE* e = f.program.m_tblDR + 1 + 10 * (12 - 1); // DR0C
        e[1] = c.e1, e[2] = c.e2, e[3] = c.e3;
        f.T(1)[1] = 0x11;
        f.Line(1, 0, {0xF0, 'T', '0', '1', ' ', '1'});
        f.Line(1, 1, {0xF0, 'D', '0', 'C', ' ', '1'});
        f.ShowOffline();
        f.Keys({kKeySelect, kKeyDown});
        ASSERT_EQ(f.panel.m_nLcdCursor, 16 + 7);
        f.Press(kKeySelect);
        f.Keys(c.keys);
        std::string shown = f.Text(1).substr(6, 6);
        if (f.panel.m_lcdCells[16 + 6] == 292 || (f.panel.m_nLcdCursor == 22 && f.panel.m_nLcdCursorGlyph == 292))
            shown[0] = '-';
        EXPECT_EQ(shown, c.shown);
        f.Press(kKeyOk);
        EXPECT_EQ(e[1], c.s1);
        EXPECT_EQ(e[2], c.s2);
        EXPECT_EQ(e[3], c.s3);
    }
}

// A comparator's constants keep their point: the reference 08.90 opened and stored with OK stays 08.90; the
// first input's constant on the second field is keyed (01.23 to 01.24) and stored into bytes 6 and 4.
TEST(LadHmiFields, ComparatorConstantsKeepTheirPoint) {
    EditFixture f;
    BYTE* g = f.G(2);
    g[1] = 0x10, g[2] = 0x08, g[3] = 0x90, g[6] = 0x01, g[4] = 0x23, g[7] = 0xF3, g[5] = 0x02;
    f.Line(1, 0, {0xF0, 'G', '0', '2', ' ', '3'});
    f.Line(1, 2, {0xF0, 'G', '0', '2', ' ', '1'});
    f.ShowOffline();
    EXPECT_EQ(f.Text(0).substr(5, 5), "08.90");
    EXPECT_EQ(f.Text(2).substr(5, 5), "01.23");
    f.Keys({kKeySelect, kKeySelect});
    EXPECT_EQ(f.Text(0).substr(5, 5), "08.90") << "the edit keeps the point";
    f.Press(kKeyOk);
    EXPECT_EQ(g[2], 0x08);
    EXPECT_EQ(g[3], 0x90);
    f.Keys({kKeyDown, kKeySelect, kKeyRight, kKeyRight, kKeyRight, kKeyUp});
    EXPECT_EQ(f.Text(2).substr(5, 5), "01.24");
    f.Press(kKeyOk);
    EXPECT_EQ(f.panel.m_bHmiValueEdit, 0) << "the constant is stored";
    EXPECT_EQ(g[6], 0x01);
    EXPECT_EQ(g[4], 0x24);
    EXPECT_EQ(g[7], 0xF3) << "the second input kept";
    EXPECT_EQ(g[5], 0x02);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// The digits of a preset step in pairs as an operand number does (the point and a unit between the pairs): Up
// on the tens of 90.50 gives 10.50 (a pair 90 stepped past 99 takes its low digit alone, and a pair of 0 after
// a high-digit Up becomes 10); Down on the tens of 05.50 gives 95.50; the units step alone, 9 to 0.
TEST(LadHmiFields, PresetDigitsStepInPairs) {
    struct Case {
        const char* what;
        BYTE b2, b3;
        std::vector<int> keys; // after the edit opened on the first digit
        const char* shown;     // cells 5-9
        BYTE s2, s3;
    } cases[] = {
        {"tens of 90 up", 0x90, 0x50, {kKeyUp}, "10.50", 0x10, 0x50},
        {"tens of 95 up", 0x95, 0x50, {kKeyUp}, "05.50", 0x05, 0x50},
        {"tens of 05 down", 0x05, 0x50, {kKeyDown}, "95.50", 0x95, 0x50},
        {"units of 19 up", 0x19, 0x50, {kKeyRight, kKeyUp}, "10.50", 0x10, 0x50},
        {"tenths of 90 up", 0x01, 0x90, {kKeyRight, kKeyRight, kKeyUp}, "01.10", 0x01, 0x10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditFixture f;
        f.T(1)[1] = 0x11;
        f.T(2)[1] = 0x11, f.T(2)[2] = c.b2, f.T(2)[3] = c.b3;
        f.Line(1, 0, {0xF0, 'T', '0', '1', ' ', '1'});
        f.Line(1, 1, {0xF0, 'T', '0', '2', ' ', '1'});
        f.ShowOffline();
        f.Keys({kKeySelect, kKeyDown, kKeySelect});
        ASSERT_EQ(f.panel.m_nLcdCursor, 16 + 5);
        f.Keys(c.keys);
        EXPECT_EQ(f.Text(1).substr(5, 5), c.shown);
        f.Press(kKeyOk);
        EXPECT_EQ(f.T(2)[2], c.s2);
        EXPECT_EQ(f.T(2)[3], c.s3);
    }
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// An analog output's set value on the second field of a page: its value starts in column 6 (column 5 holds the
// line's label), so Left from the tens digit stays there; Right, Up steps the ones (02.50 to 03.50) and OK
// stores the two packed pairs into the output's slot.
TEST(LadHmiFields, AnalogOutputValueStartsAfterItsLabel) {
    EditFixture f;
    f.T(1)[1] = 0x11;
    BYTE* slot = f.program.m_tblAQ + 1;
    slot[0] = 0x00, slot[1] = 0x02, slot[2] = 0x50;
    f.Line(1, 0, {0xF0, 'T', '0', '1', ' ', '1'});
    f.Line(1, 2, {0xF0, 'O', '0', '1', ' ', '1'});
    f.ShowOffline();
    EXPECT_EQ(f.Text(2).substr(6, 5), "02.50");
    f.Keys({kKeySelect, kKeyDown, kKeySelect});
    ASSERT_EQ(f.panel.m_nLcdCursor, 32 + 6);
    f.Keys({kKeyRight, kKeyLeft, kKeyLeft});
    EXPECT_EQ(f.panel.m_nLcdCursor, 32 + 6) << "the label is no stop";
    f.Keys({kKeyRight, kKeyUp});
    EXPECT_EQ(f.Text(2).substr(6, 5), "03.50");
    f.Press(kKeyOk);
    EXPECT_EQ(slot[1], 0x03);
    EXPECT_EQ(slot[2], 0x50);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// Left on an HMI page shown over display page 11 switches that page's value form as it does on the page itself:
// the page shows milliamperes when it comes back.
TEST(LadHmiEdit, LeftUnderAnHmiPageSwitchesTheFormOfPage11) {
    EditFixture f;
    f.T(1)[1] = 0x11;
    f.Line(1, 0, {0xF0, 'T', '0', '1', ' ', '1'});
    for (int i = 0; i < 20 && f.panel.m_nMenuItem != 11; ++i)
        f.Press(kKeyDown);
    ASSERT_EQ(f.panel.m_nMenuItem, 11);
    f.ShowOffline();
    ASSERT_EQ(f.panel.m_bHmiShown, 1);
    f.Press(kKeyLeft);
    EXPECT_EQ(f.panel.m_bAnalogShowMa, 1);
    EXPECT_EQ(f.panel.m_bHmiShown, 1);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// OK in an HMI value edit marks the document modified, a marker forced into the simulation or on the relay too,
// not only a setting stored into a table.
TEST(LadHmiEdit, OkOnAForcedMarkerMarksTheDocumentModified) {
    // Simulating, on the page H01 shows; monitoring, on the page shown by hand (a page a block shows opens no
    // edit under the monitor).
    for (bool monitor : {false, true}) {
        SCOPED_TRACE(monitor ? "monitoring, by hand" : "simulating");
        EditFixture f;
        if (monitor)
            f.StartMonitor();
        else
            f.StartSimulation();
        f.host.run.simM[9] = 1;
        f.Line(1, 1, {0xF1, 'M', '0', 'A', ' ', '1'});
        if (monitor) {
            f.ShowOffline();
        } else {
            f.records->m_simH[0] = 1;
            f.panel.UpdateHmiPages();
            f.panel.TakeCursorGlyphForTest();
        }
        ASSERT_EQ(f.panel.m_nCurHmiPage, 1);
        f.Keys({kKeySelect, kKeySelect});
        ASSERT_EQ(f.panel.m_bHmiValueEdit, 1);
        f.Press(kKeyUp);
        const int before = f.host.modified;
        f.Press(kKeyOk);
        ASSERT_EQ(f.host.simSets.size(), 1u);
        EXPECT_EQ(f.panel.m_bHmiValueEdit, 0);
        EXPECT_GT(f.host.modified, before);
    }
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// While monitoring, a marker's label on a page shown by hand starts its edit from the state the page shows (the
// relay's), as in simulation: OK without a step forces the marker to the state it has, never to a state left
// from an earlier edit.
TEST(LadHmiEdit, ByHandWhileMonitoringOkWithoutAStepKeepsTheMarkersState) {
    EditFixture f;
    f.StartMonitor();
    f.host.run.simM[9] = 1;
    f.Line(1, 1, {0xF1, 'M', '0', 'A', ' ', '1'});
    f.ShowOffline();
    ASSERT_EQ(f.Text(1).substr(5, 3), "ON ");
    f.Keys({kKeySelect, kKeySelect});
    ASSERT_EQ(f.panel.m_bHmiValueEdit, 1);
    f.Press(kKeyOk);
    EXPECT_EQ(f.host.forces, (std::vector<std::pair<std::string, int>>{{"M0A", 1}}));
}

} // namespace
} // namespace lad::test
