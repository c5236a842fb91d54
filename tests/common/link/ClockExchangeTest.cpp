// The clock and daylight-saving exchanges against the emulated relay over loopback TCP: the frames they send
// equal frames assembled here from the byte layouts, the replies' values are taken only within their ranges,
// the daylight-saving frame carries each rule in the relay's order, and a failed exchange ends the sequence.
#include "tests/common/link/LinkFixture.h"

#include <cstring>

namespace {

// A request as the relay's log shows it, assembled by hand: STX, '?', station "01", brand 'D', the letters
// and data, the checksum (sum of every byte before it, two upper-case hex digits) and ETX.
std::string Logged(const std::string& body) {
    std::string frame = std::string("\x02?01D") + body;
    unsigned sum = 0;
    for (char c : frame)
        sum += (unsigned char)c;
    char cs[3];
    std::snprintf(cs, sizeof cs, "%02X", sum & 0xFF);
    return "> <02>" + frame.substr(1) + cs + "<03>";
}

class ClockExchangeTest : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        OpenLink(true);
        m_owner.firmware = 3.1f;
        g_relayClock = RelayClockRecord{};
        g_bClockFlag = 0;
    }
    std::vector<std::string> Requests(int expected) {
        RequestsSince(m_base, expected);
        std::vector<std::string> out;
        for (const std::string& line : m_relay.Log())
            if (line.rfind("> ", 0) == 0)
                out.push_back(line);
        return out;
    }
    void Mark() {
        m_relay.ClearLog();
        m_base = m_relay.RequestCount();
    }
    int m_base = 0;
};

TEST_F(ClockExchangeTest, ReadClockTakesTheRelaysClock) {
    relayemu::RelayClock c;
    c.year = 24, c.month = 3, c.day = 15, c.weekday = 5, c.hour = 13, c.minute = 30, c.second = 45;
    m_relay.SetClock(c);
    Mark();
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    p.ReadClock();
    EXPECT_EQ(Requests(1), std::vector<std::string>{Logged("BRR01")});
    EXPECT_EQ(g_relayClock.nYear, 24);
    EXPECT_EQ(g_relayClock.nMonth, 3);
    EXPECT_EQ(g_relayClock.nDay, 15);
    EXPECT_EQ(g_relayClock.nWeekday, 5);
    EXPECT_EQ(g_relayClock.nHour, 13);
    EXPECT_EQ(g_relayClock.nMinute, 30);
    EXPECT_GE(g_relayClock.nSecond, 45);
    EXPECT_EQ(g_bClockFlag, 0);
}

// Each value of a clock reply is kept only within its range; day "00" is stored.
TEST(ClockReplyDecode, KeepsOnlyValuesInRange) {
    const struct {
        const char* data; // bytes 7-20: flag, weekday, hour, minute, second, year, month, day
        RelayClockRecord expected;
        int flag;
    } rows[] = {
        {"1" "3" "10" "20" "30" "24" "05" "06", {24, 5, 6, 3, 10, 20, 30}, 0},
        {"0" "3" "24" "20" "30" "24" "13" "06", {24, 9, 6, 3, 7, 20, 30}, 1}, // hour 24, month 13 kept as were
        {"1" "3" "10" "20" "30" "24" "05" "00", {24, 5, 0, 3, 10, 20, 30}, 0}, // day 0 stored
        {"1" "7" "1x" "60" "3 " "99" "00" "32", {99, 0, 8, 4, 7, 8, 9}, 0},   // garbled and out of range
    };
    for (const auto& r : rows) {
        BYTE reply[64] = {};
        std::memcpy(reply, "\x02#01D", 5);
        reply[5] = 'B', reply[6] = 'R';
        std::memcpy(reply + 7, r.data, 14);
        RelayClockRecord clock{1, 9, 8, 4, 7, 8, 9};
        int flag = -1;
        CRelayProtocol::DecodeClockReply(reply, clock, flag);
        EXPECT_EQ(clock.nYear, r.expected.nYear) << r.data;
        EXPECT_EQ(clock.nMonth, r.expected.nMonth) << r.data;
        EXPECT_EQ(clock.nDay, r.expected.nDay) << r.data;
        EXPECT_EQ(clock.nWeekday, r.expected.nWeekday) << r.data;
        EXPECT_EQ(clock.nHour, r.expected.nHour) << r.data;
        EXPECT_EQ(clock.nMinute, r.expected.nMinute) << r.data;
        EXPECT_EQ(clock.nSecond, r.expected.nSecond) << r.data;
        EXPECT_EQ(flag, r.flag) << r.data;
    }
}

DstSettings ExampleDst() {
    DstSettings d;
    d.nMode = 3;
    d.rules[0] = DstRule{3, 0, 1, 10, 0};
    d.rules[1] = DstRule{3, 2, 2, 11, 1};
    d.rules[2] = DstRule{4, 3, 5, 9, 4}; // start month, start week, third value, end month, end week
    return d;
}

// The clock frame: weekday as one hex digit, then hour, minute, second, year, month, day; the rules follow in
// the relay's order (start month, start week, end month, end week, third value).
TEST_F(ClockExchangeTest, WriteClockSendsIdClockAndRulesOnNewerFirmware) {
    g_relayClock = RelayClockRecord{24, 3, 15, 6, 13, 30, 45};
    const DstSettings dst = ExampleDst();
    Mark();
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    p.WriteClock(&dst);
    const std::vector<std::string> expected = {
        Logged("IR"),
        Logged("BWR010" "6" "13" "30" "45" "24" "03" "15"),
        Logged("SWN" "3" "03" "0" "10" "0" "01" "03" "2" "11" "1" "02" "04" "3" "09" "4" "05"),
    };
    EXPECT_EQ(Requests(3), expected);
    const relayemu::RelayClock c = m_relay.Clock();
    EXPECT_EQ(c.weekday, 6);
    EXPECT_EQ(c.month, 3);
    EXPECT_EQ(c.day, 15);
    EXPECT_EQ(m_relay.With([](relayemu::RelayState& s) { return s.swn; }),
              "3" "03010001" "03211102" "04309405");
    EXPECT_EQ(g_nStationId.load(), 1);
}

TEST_F(ClockExchangeTest, WriteClockSendsNoRulesOnOlderFirmwareOrWhileMonitoring) {
    g_relayClock = RelayClockRecord{24, 3, 15, 5, 13, 30, 45};
    const DstSettings dst = ExampleDst();
    for (int row = 0; row < 2; ++row) {
        m_owner.firmware = row == 0 ? 2.5f : 3.1f;
        m_owner.monitoring = row == 1;
        Mark();
        CRelayProtocol p(RelayProgram::Fbd, &m_owner);
        p.WriteClock(&dst);
        const std::vector<std::string> expected = {Logged("IR"),
                                                   Logged("BWR010" "5" "13" "30" "45" "24" "03" "15")};
        EXPECT_EQ(Requests(2), expected) << row;
    }
}

TEST_F(ClockExchangeTest, AFailedClockWriteSendsNoRules) {
    g_relayClock = RelayClockRecord{24, 3, 15, 5, 13, 30, 45};
    const DstSettings dst = ExampleDst();
    m_relay.InjectFault({relayemu::FaultKind::ErrorCode, -1, "BWR", '4'});
    Mark();
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    p.WriteClock(&dst);
    // The exchange's attempts at the clock frame, and nothing after them.
    const std::vector<std::string> got = Requests(2);
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], Logged("IR"));
    for (size_t i = 1; i < got.size(); ++i)
        EXPECT_EQ(got[i], Logged("BWR010" "5" "13" "30" "45" "24" "03" "15")) << i;
    ASSERT_EQ(m_owner.messages.size(), 1u);
    EXPECT_EQ(m_owner.messages[0], "Data value over rang");
}

// "SRN" gives the mode and the user's rule; the fixed rules stay; a field out of its range keeps its value.
TEST_F(ClockExchangeTest, ReadSrnSettingsTakesTheModeAndTheUsersRule) {
    m_relay.With([](relayemu::RelayState& s) { s.swn = "2" "05111111" "06222222" "07310402"; });
    DstSettings dst = ExampleDst();
    Mark();
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    EXPECT_EQ(p.ReadSrnSettings(dst), 1);
    EXPECT_EQ(Requests(1), std::vector<std::string>{Logged("SRN")});
    EXPECT_EQ(dst.nMode, 2);
    EXPECT_EQ(dst.rules[2].nStartMonth, 7);
    EXPECT_EQ(dst.rules[2].nStartWeek, 3);
    EXPECT_EQ(dst.rules[2].nEndMonth, 10);
    EXPECT_EQ(dst.rules[2].nEndWeek, 4);
    EXPECT_EQ(dst.rules[2].nThird, 2);
    EXPECT_EQ(dst.rules[0].nEndMonth, 10); // not read back
    EXPECT_EQ(dst.rules[1].nEndMonth, 11);

    m_relay.With([](relayemu::RelayState& s) { s.swn = "7" "05111111" "06222222" "13915599"; });
    DstSettings kept = ExampleDst();
    EXPECT_EQ(p.ReadSrnSettings(kept), 1);
    EXPECT_EQ(kept.nMode, 3);
    EXPECT_EQ(kept.rules[2].nStartMonth, 4);
    EXPECT_EQ(kept.rules[2].nStartWeek, 3);
    EXPECT_EQ(kept.rules[2].nEndMonth, 9);
    EXPECT_EQ(kept.rules[2].nEndWeek, 4);
    EXPECT_EQ(kept.rules[2].nThird, 5);
}

} // namespace
