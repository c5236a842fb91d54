// The HMI pages' relay exchanges against the relay emulator over loopback TCP: a set value stored with the
// link up goes to the relay as "PW" (timer, counter of mode 8, comparator with a register reference), a marker
// forced from a page shown by hand while monitoring as "CW"; each request equal to the frame assembled by hand,
// a refused one told to the user with the table keeping the value.
#include "tests/common/link/LinkFixture.h"
#include "tests/lad/view/panel/PanelTestHost.h"

#include "lad/view/panel/HmiParamFrame.h"
#include "lad/view/sim/SimTools.h"

#include "lad/sim/LadRunState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace lad::test {
namespace {

using panel::kKeyBack;
using panel::kKeyOk;
using panel::kKeyRight;
using panel::kKeySelect;
using panel::kKeyUp;

// The panel's host on a real link: frames go to the relay through the protocol's exchange.
class LinkedPanelHost : public RecordingPanelHost {
public:
    explicit LinkedPanelHost(ILinkOwner& owner) : relay(RelayProgram::Lad, &owner) {}
    void ForcePanelElement(const CString& strName, int nState) override { ForceElement(relay, strName, nState); }
    int SendPanelCommand(BYTE* pRequest, int nCommand, BYTE* pReply) override {
        sent.emplace_back((const char*)pRequest, (size_t)relay.RequestLength(nCommand));
        results.push_back(relay.SendCommand(pRequest, nCommand, pReply));
        return results.back();
    }
    CRelayProtocol relay;
    std::vector<std::string> sent;
    std::vector<int> results;
};

// The "PW" request of each kind, window-free, against frames assembled by hand.
TEST(PanelParameterWriteFrame, EachKindAgainstTheBytesByHand) {
    struct Case {
        const char* what;
        char kind;
        int n;
        std::vector<std::pair<int, BYTE>> bytes; // entry bytes
        int command;
        std::string body;
    } cases[] = {
        {"timer 12.34", 'T', 15, {{1, 0x11}, {2, 0x12}, {3, 0x34}}, 51, "PWT0F01234"},
        {"timer T1A", 'T', 3, {{1, 0x11}, {2, 0xEA}}, 51, "PWT03T1A  "},
        {"timer DR12", 'T', 3, {{1, 0x11}, {2, 0xA0}, {3, 3}, {6, 0x12}}, 51, "PWT03DR12 "},
        {"counter 123456", 'C', 1, {{1, 0x10}, {2, 0x12}, {3, 0x34}, {8, 0x56}}, 53, "PWC01123456"},
        {"counter C0B", 'C', 2, {{1, 0x10}, {2, 0xCB}}, 53, "PWC02C0B   "},
        {"counter mode 8", 'C', 1, {{1, 0x81}, {2, 0x00}, {3, 0x12}, {6, 0x34}, {4, 0x00}, {5, 0x00}, {7, 0x05},
                                    {8, 0x01}, {9, 0x50}}, 55, "PWC0100150001234000005"},
        {"comparator DR12", 'G', 5, {{1, 0x10}, {2, 0xA0}, {3, 3}, {8, 0x12}, {4, 1}, {5, 2}, {6, 0xF3}, {7, 0xF3}},
         58, "PWG05A01A02DR12"},
        {"comparator 12.34 of T01", 'G', 5, {{1, 0x10}, {2, 0x12}, {3, 0x34}, {4, 1}, {6, 0xF4}}, 58,
         "PWG05T01A021234"},
        {"clock switch mode 1", 'R', 2, {{1, 0x10}, {2, 1}, {3, 5}, {4, 0x08}, {5, 0x30}, {6, 0x17}, {7, 0x45}}, 56,
         "PWR021508301745"},
        {"clock switch mode 3", 'R', 2, {{1, 0x30}, {2, 0x26}, {3, 0x27}, {4, 0x03}, {5, 0x14}, {6, 0x12}, {7, 0x25}},
         57, "PWR02262703141225"},
        {"clock switch mode 4", 'R', 2, {{1, 0x40}, {3, 3}, {4, 0x22}, {5, 0x10}, {7, 0x06}}, 56,
         "PWR02032210" "0006"},
        // Byte 8 is '0' and byte 9 the number's character: 17 + 55 is 'H', 31 + 55 is 'V'.
        {"timer 17", 'T', 17, {{1, 0x11}, {2, 0x00}, {3, 0x05}}, 51, "PWT0H00005"},
        {"counter 31", 'C', 31, {{1, 0x10}, {2, 0x00}, {3, 0x02}, {8, 0x50}}, 53, "PWC0V000250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLadProgram program;
        g_nStationId = 1;
        CRelayProtocol::SetFrameBrand("D");
        BYTE* table = c.kind == 'T' ? program.m_tblT : c.kind == 'C' ? program.m_tblC
                                    : c.kind == 'G' ? program.m_tblG : program.m_tblR;
        for (const auto& [k, v] : c.bytes)
            table[1 + 10 * (c.n - 1) + k] = v;
        BYTE frame[64] = {};
        ASSERT_EQ(BuildHmiParamWriteFrame(program, c.kind, c.n, frame), c.command);
        const std::string want = RawRequest(c.body);
        EXPECT_EQ(std::string((const char*)frame, want.size()), want);
        EXPECT_EQ((int)want.size(), CRelayProtocol(RelayProgram::Lad).RequestLength(c.command));
    }
    // Nothing to send: a clock switch outside modes 1-4, another kind, a number past 31.
    CLadProgram program;
    program.m_tblR[1 + 1] = 0x00; // clock switch 1 in mode 0
    BYTE frame[64] = {};
    EXPECT_EQ(BuildHmiParamWriteFrame(program, 'R', 1, frame), 0);
    EXPECT_EQ(BuildHmiParamWriteFrame(program, 'D', 1, frame), 0);
    EXPECT_EQ(BuildHmiParamWriteFrame(program, 'T', 32, frame), 0);
}

class PanelRelayWritesTest : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        g_link.SetProgram(RelayProgram::Lad);
        m_relay.SetLadderMode(true);
        OpenLink(true);
        std::memcpy(program.m_header, "QUARNLAD Ver26", 14);
        panel.LayoutPanel(1, 0, 0);
        host.run.pRecords = records.get();
        host.run.bCommPoll = 1;
    }
    void Press(int k) {
        const CPoint pt = panel.KeypadPoint(k);
        panel.PanelButtonDown(MK_LBUTTON, pt.x, pt.y);
        panel.OnPanelButtonUp(0, pt.x, pt.y);
    }
    void Line(int r, std::vector<BYTE> bytes) {
        std::memset(program.m_hmiPages[1] + 16 * r, ' ', 16);
        std::memcpy(program.m_hmiPages[1] + 16 * r, bytes.data(), bytes.size());
    }
    // The request frames the relay logged, as FrameForLog shows them.
    std::vector<std::string> LoggedRequests() {
        std::vector<std::string> out;
        for (const std::string& line : m_relay.Log())
            if (line.rfind("> ", 0) == 0)
                out.push_back(line.substr(2));
        return out;
    }
    std::string Kept(const std::string& key) {
        return m_relay.With([&](relayemu::RelayState& st) {
            auto it = st.image.find(key);
            return it == st.image.end() ? std::string() : it->second;
        });
    }

    CLadProgram program;
    LinkedPanelHost host{m_owner};
    CLadPanel panel{program, host};
    std::unique_ptr<CLadRunState> records = std::make_unique<CLadRunState>();
};

TEST_F(PanelRelayWritesTest, TimerPresetKeyedOnAnHmiPageGoesToTheRelay) {
    // T0F: mode 1, base 1, preset 00.00; page 1 shows its preset.
    program.m_tblT[1 + 10 * 14 + 1] = 0x11;
    program.m_tblH[1 + 1] = 0x10;
    Line(1, {0xF0, 'T', '0', 'F', ' ', '1'});
    ASSERT_TRUE(ShowHmiPagesBySelectHeld(panel, host));
    panel.TakeCursorGlyphForTest();
    m_relay.ClearLog();
    for (int k : {kKeySelect, kKeySelect, kKeyUp, kKeyRight, kKeyUp, kKeyUp, kKeyRight, kKeyUp, kKeyUp, kKeyUp,
                  kKeyRight, kKeyUp, kKeyUp, kKeyUp, kKeyUp, kKeyOk})
        Press(k);
    EXPECT_EQ(program.m_tblT[1 + 10 * 14 + 2], 0x12);
    EXPECT_EQ(program.m_tblT[1 + 10 * 14 + 3], 0x34);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0], RawRequest("PWT0F01234"));
    EXPECT_EQ(host.results[0], CRelayProtocol::kReplyOk);
    EXPECT_EQ(LoggedRequests(), (std::vector<std::string>{
                                    (const char*)CRelayProtocol::FrameForLog((const BYTE*)host.sent[0].data(), 18)}));
    EXPECT_EQ(Kept("PWT0F"), "T0F01234");
}

TEST_F(PanelRelayWritesTest, EachKindsParameterWriteIsTakenByTheRelay) {
    struct Case {
        const char* what;
        char kind;
        int n;
        std::vector<std::pair<int, BYTE>> bytes;
        std::string body;
    } cases[] = {
        {"counter mode 8", 'C', 3, {{1, 0x81}, {2, 0x00}, {3, 0x12}, {6, 0x34}, {4, 0x00}, {5, 0x00}, {7, 0x05},
                                    {8, 0x01}, {9, 0x50}}, "PWC0300150001234000005"},
        {"comparator DR12", 'G', 5, {{1, 0x10}, {2, 0xA0}, {3, 3}, {8, 0x12}, {4, 1}, {5, 2}, {6, 0xF3}, {7, 0xF3}},
         "PWG05A01A02DR12"},
        {"clock switch mode 3", 'R', 2, {{1, 0x30}, {2, 0x26}, {3, 0x27}, {4, 0x03}, {5, 0x14}, {6, 0x12}, {7, 0x25}},
         "PWR02262703141225"},
        {"counter", 'C', 1, {{1, 0x10}, {2, 0x00}, {3, 0x01}, {8, 0x00}}, "PWC01000100"},
        {"timer 17", 'T', 17, {{1, 0x11}, {2, 0x00}, {3, 0x05}}, "PWT0H00005"},
        {"counter 31", 'C', 31, {{1, 0x10}, {2, 0x00}, {3, 0x02}, {8, 0x50}}, "PWC0V000250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BYTE* table = c.kind == 'T' ? program.m_tblT : c.kind == 'C' ? program.m_tblC
                                    : c.kind == 'G' ? program.m_tblG : program.m_tblR;
        for (const auto& [k, v] : c.bytes)
            table[1 + 10 * (c.n - 1) + k] = v;
        BYTE frame[64] = {};
        const int command = BuildHmiParamWriteFrame(program, c.kind, c.n, frame);
        ASSERT_NE(command, 0);
        EXPECT_EQ(std::string((const char*)frame, (size_t)host.relay.RequestLength(command)), RawRequest(c.body));
        BYTE reply[CRelayProtocol::kReplyRoom] = {};
        EXPECT_EQ(host.SendPanelCommand(frame, command, reply), CRelayProtocol::kReplyOk);
        EXPECT_EQ(Kept(c.body.substr(0, 5)), c.body.substr(2));
    }
}

// While monitoring, the marker's label on the page H01 shows opens no edit: Select, Up and OK send nothing. With
// no block on the same page shown by hand edits it: OK forces the marker on the relay as "CW".
TEST_F(PanelRelayWritesTest, MarkerForcedWhileMonitoringGoesOutAsCw) {
    host.run.bMonitor = 1; // the monitor's start as the view tells the panel
    panel.ProgramRunSwitched(true);
    records->m_simH[0] = 1;
    host.run.simM[9] = 1;
    Line(0, {0xF1, 'M', '0', 'A', ' ', '1'});
    panel.UpdateHmiPages();
    ASSERT_EQ(panel.m_nCurHmiPage, 1);
    panel.TakeCursorGlyphForTest();
    m_relay.ClearLog();
    for (int k : {kKeySelect, kKeySelect, kKeyUp, kKeyOk})
        Press(k);
    EXPECT_EQ(panel.m_bHmiValueEdit, 0);
    EXPECT_TRUE(LoggedRequests().empty()) << "nothing forced from the page a block shows";
    Press(kKeyBack); // the field deselected
    records->m_simH[0] = 0;
    panel.UpdateHmiPages();
    ASSERT_EQ(panel.m_nHmiCount, 0);
    program.m_tblH[1 + 1] = 0x10;
    ASSERT_TRUE(ShowHmiPagesBySelectHeld(panel, host));
    panel.TakeCursorGlyphForTest();
    m_relay.ClearLog();
    for (int k : {kKeySelect, kKeySelect, kKeyUp, kKeyOk})
        Press(k);
    const std::vector<std::string> requests = LoggedRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], (const char*)CRelayProtocol::FrameForLog((const BYTE*)RawRequest("CWM0A0").data(), 14));
    EXPECT_TRUE(host.sent.empty()) << "forcing sends no parameter write";
}

TEST_F(PanelRelayWritesTest, RefusedWriteIsToldAndTheTableKeepsTheValue) {
    m_relay.SetLadderMode(false); // a relay in function block mode refuses ladder records
    program.m_tblT[1 + 1] = 0x11;
    program.m_tblH[1 + 1] = 0x10;
    Line(0, {0xF0, 'T', '0', '1', ' ', '1'});
    ASSERT_TRUE(ShowHmiPagesBySelectHeld(panel, host));
    panel.TakeCursorGlyphForTest();
    for (int k : {kKeySelect, kKeySelect, kKeyUp, kKeyOk})
        Press(k);
    EXPECT_EQ(program.m_tblT[1 + 2], 0x10);
    ASSERT_EQ(host.results.size(), 1u);
    EXPECT_EQ(host.results[0], CRelayProtocol::kFailed);
    EXPECT_EQ(host.messages, (std::vector<UINT>{61586})) << "the communication error is shown";
    EXPECT_TRUE(Kept("PWT01").empty());
}

} // namespace
} // namespace lad::test
