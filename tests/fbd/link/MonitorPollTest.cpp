// One monitor poll against the emulated relay with scripted replies (its monitor table, data assembled by hand
// from the reply layouts): the requests of each firmware generation in their order, the decoding of the
// block area, areas, timer, counter and table values, and the bounds of every field: a character that is no
// digit, an element or block number outside its area, a reply that is cut short leave their values out or end
// the poll, never read past the reply.
#include "fbd/link/MonitorPoll.h"
#include "tests/common/link/LinkFixture.h"
#include "tools/relay-emulator/RelayFrame.h"

#include <algorithm>
#include <cstring>
#include <mutex>

using namespace fbd;

namespace {

class MonitorPollTest : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        OpenLink(true);
        m_relay.SetRunning(true);
    }

    MonitorPlanBlock Block(const char* symbol, int type, int number = 0, int mode = 0, int base = 0) {
        MonitorPlanBlock b;
        b.symbol = symbol;
        b.type = type;
        b.number = number;
        b.mode = mode;
        b.timeBase1 = base;
        return b;
    }

    // The newer relay's element areas (Z aside) and block area, every element off.
    void AllAreasOff() {
        for (const char* area : {"CRIFF", "CRXFF", "CRYFF"})
            m_relay.SetMonitorReply(area, std::string(12, '0'));
        m_relay.SetMonitorReply("CRBFF", std::string(65, '0'));
        m_relay.SetMonitorReply("CRQFF", std::string(8, '0'));
        m_relay.SetMonitorReply("CRMFF", std::string(63, '0'));
        m_relay.SetMonitorReply("CRNFF", std::string(63, '0'));
        m_relay.SetMonitorReply("CRHFF", std::string(31, '0'));
    }

    // The request bodies (letters and data from byte 5) the relay got, in order.
    std::vector<std::string> Requests() { return relayemu::LoggedRequestBodies(m_relay.Log()); }

    void Poll(CMonitorPoll& poll, const MonitorPlan& plan) {
        poll.Prepare(plan);
        m_relay.ClearLog();
        if (plan.fFirmware > 2.5f)
            poll.PollModuleStatus();
        else
            poll.PollModuleStatusOld();
    }

    std::mutex m_mutex;
    std::vector<UINT> m_posts;
    std::vector<std::string> m_texts;
    CMonitorPoll::Poster Poster() {
        return [this](UINT m, WPARAM w, LPARAM) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_posts.push_back(m);
            if (m == CRelayProtocol::kMsgShowText && w) {
                CString* s = reinterpret_cast<CString*>(w);
                m_texts.emplace_back(s->GetString());
                delete s;
            }
        };
    }
};

std::string Zeros(size_t n) {
    return std::string(n, '0');
}

TEST_F(MonitorPollTest, NewerPollReadsAndDecodesInItsOrder) {
    // Block area: 'A' (1010) gives blocks 2 and 4, a 'G' is skipped without using up four blocks, '1' gives
    // block 5; 62 more digits.
    m_relay.SetMonitorReply("CRBFF", "AG1" + Zeros(62));
    m_relay.SetMonitorReply("CRIFF", "101000000001");
    m_relay.SetMonitorReply("CRQFF", "01000001");
    m_relay.SetMonitorReply("CRMFF", "1" + Zeros(61) + "1");
    m_relay.SetMonitorReply("CRNFF", Zeros(63));
    m_relay.SetMonitorReply("CRHFF", Zeros(31));
    m_relay.SetMonitorReply("CRXFF", "7" + Zeros(11)); // not '1': off
    m_relay.SetMonitorReply("CRZFF", "0010");
    m_relay.SetMonitorReply("CRYFF", Zeros(12));
    m_relay.SetMonitorReply("BRG01", "0123" "1000" + Zeros(24));
    // Timer 1: number, "00", time 1234 hundredths; counter 2: number, '0', count 000042.
    m_relay.SetMonitorReply("BRT01", "0100" "1234");
    m_relay.SetMonitorReply("BRC02", "020" "000042");
    // AT values with a sign where the zeros end; DR 5; PID 16-30.
    m_relay.SetMonitorReply("HRAT0104", "AT0104" "000012" "00-007" "-00005" "000000");
    m_relay.SetMonitorReply("HRDR0501", "DR0501" "001234");
    std::string pid = "PI100F";
    for (int k = 16; k <= 30; ++k)
        pid += k == 17 ? "000777" : "000000";
    m_relay.SetMonitorReply("HRPI100F", pid);

    MonitorPlan plan;
    plan.fFirmware = 3.1f;
    plan.strFirmwareText = "3.1";
    plan.blocks = {Block("I01", 2),       Block("I03", 2),         Block("I0F", 2),  Block("Q02", 5),
                   Block("M3F", 8),       Block("X01", 6),         Block("Z03", 32), Block("B002", 24),
                   Block("B005", 24),     Block("B300", 24),       Block("B", 24),   Block("H01", 14),
                   Block("B003", 20, 1, 0, 0),
                   Block("B004", 21, 2),  Block("AT01", 37),       Block("B006", 39, 5),
                   Block("B007", 52, 17)};
    CMonitorPoll poll(Poster());
    Poll(poll, plan);
    const MonitorResult& r = poll.Result();
    ASSERT_TRUE(r.bComplete);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"MR", "CRBFF", "CRIFF", "CRQFF", "CRMFF", "CRNFF", "CRHFF",
                                                    "CRXFF", "CRZFF", "CRYFF", "BRG01", "BRT01", "BRC02",
                                                    "HRAT0104", "HRPI100F", "HRDR0501", "MR"}));
    auto value = [&](const char* s) {
        auto it = r.blocks.find(s);
        return it == r.blocks.end() || !it->second.bHasValue ? -1 : it->second.nValue;
    };
    EXPECT_EQ(value("I01"), 1);
    EXPECT_EQ(value("I03"), 1);
    EXPECT_EQ(value("I0F"), -1); // beyond the twelve inputs
    EXPECT_EQ(value("Q02"), 1);
    EXPECT_EQ(value("M3F"), 1);
    EXPECT_EQ(value("X01"), 0);
    EXPECT_EQ(value("Z03"), 1);
    EXPECT_EQ(value("B002"), 1);
    EXPECT_EQ(value("B005"), 1);
    EXPECT_EQ(value("B300"), 0); // beyond the 260 blocks of the area
    EXPECT_EQ(value("B"), 0);    // no number
    EXPECT_EQ(value("H01"), 1);  // High
    EXPECT_EQ(r.blockStates.size(), 256u); // the skipped 'G' used up no states
    EXPECT_EQ(r.blockStates[0], 0);
    EXPECT_EQ(r.blockStates[3], 1);
    EXPECT_EQ(r.I[0], 1);
    EXPECT_EQ(r.I[11], 1);
    EXPECT_EQ(r.Q[7], 1);
    EXPECT_EQ(r.M[62], 1);
    EXPECT_FLOAT_EQ(r.analog[0], 1.23f);
    EXPECT_FLOAT_EQ(r.analog[1], 10.0f);
    EXPECT_FLOAT_EQ(r.blocks.at("B003").fTime1, 12.34f);
    EXPECT_EQ(r.blocks.at("B004").nCount, 42);
    ASSERT_TRUE(r.bHasAt);
    EXPECT_EQ(r.at, (std::array<int, 4>{12, -7, -5, 0}));
    EXPECT_EQ(r.blocks.at("B006").nCurValue, 1234);
    EXPECT_EQ(r.blocks.at("B007").nCurValue, 777);
}

// The relay writes the block area in upper-case hex digits: a lower-case letter uses up no states, so the
// next digit fills the group the letter would have filled. "a5": '5' (0101) gives blocks 1 and 3, and nothing
// of the 'a' (1010) shows in blocks 2 and 4 or moves '5' to blocks 5 and 7. Both generations' polls.
TEST_F(MonitorPollTest, BlockAreaSkipsLowerCaseLetters) {
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "older poll" : "newer poll");
        MonitorPlan plan;
        plan.fFirmware = older ? 2.1f : 3.1f;
        plan.strFirmwareText = "1.6"; // no Z read
        m_relay.SetFirmware(older ? "2.1" : "3.1");
        m_owner.firmware = plan.fFirmware;
        for (const char* area : {"CRIFF", "CRXFF", "CRYFF"})
            m_relay.SetMonitorReply(area, Zeros(12));
        m_relay.SetMonitorReply("CRQFF", Zeros(8));
        for (const char* area : {"CRMFF", "CRNFF"})
            m_relay.SetMonitorReply(area, Zeros(older ? 15 : 63));
        m_relay.SetMonitorReply("CRHFF", Zeros(older ? 15 : 31));
        m_relay.SetMonitorReply("BRG01", Zeros(32));
        const size_t digits = older ? 25 : 65;
        m_relay.SetMonitorReply("CRBFF", "a5" + Zeros(digits - 2));
        for (const char* symbol : {"B001", "B002", "B003", "B004", "B005", "B006", "B007", "B008"})
            plan.blocks.push_back(Block(symbol, 24));
        CMonitorPoll poll(Poster());
        Poll(poll, plan);
        const MonitorResult& r = poll.Result();
        ASSERT_TRUE(r.bComplete);
        // The digits left give four states each.
        EXPECT_EQ(r.blockStates.size(), 4 * (digits - 1));
        const int expected[8] = {1, 0, 1, 0, 0, 0, 0, 0};
        for (int n = 1; n <= 8; ++n) {
            const std::string symbol = "B00" + std::to_string(n);
            ASSERT_TRUE(r.blocks.count(symbol)) << symbol;
            EXPECT_TRUE(r.blocks.at(symbol).bHasValue) << symbol;
            EXPECT_EQ(r.blocks.at(symbol).nValue, expected[n - 1]) << symbol;
        }
    }
}

TEST_F(MonitorPollTest, FieldsThatAreNoNumbersAreLeftOut) {
    for (const char* garbage : {"01 0x123", "0100    ", "0100-123"}) {
        SCOPED_TRACE(garbage);
        m_relay.SetMonitorReply("BRT01", garbage);
        m_relay.SetMonitorReply("BRC02", "020abcdef");
        MonitorPlan plan;
        plan.fFirmware = 3.1f;
        plan.strFirmwareText = "1.6"; // no Z read
        plan.blocks = {Block("B001", 20, 1), Block("B002", 21, 2)};
        AllAreasOff();
        m_relay.SetMonitorReply("BRG01", "12x4" + Zeros(28));
        CMonitorPoll poll(Poster());
        Poll(poll, plan);
        const MonitorResult& r = poll.Result();
        ASSERT_TRUE(r.bComplete);
        EXPECT_FALSE(r.blocks.at("B001").bHasTime);
        EXPECT_FALSE(r.blocks.at("B002").bHasCount);
        // "12x4": the leading digits count, as the C library reads them.
        EXPECT_FLOAT_EQ(r.analog[0], 0.12f);
        for (const std::string& q : Requests())
            EXPECT_NE(q, "CRZFF");
    }
}

// A two-timer block (stored mode 6, timers 1 and 2): both times are read before either is given, so a
// second read that fails its check (a garbled reply, three times) gives neither and the block keeps the two
// it shows; a second reply that holds no number gives the first time only; with both reads answered the poll
// gives 12.34 s and 5.67 s.
// The newer relay's value tables come before the blocks' own values, whatever the order of the blocks: the
// PID ranges, then the ramp ranges (each once, only those the blocks need), then DR, AS, MD and MX in the order
// of the blocks. AR03 first, a DR, PI20, an AS and PI01 on the sheet: AR03 takes entry 3 of "HRAR010F", PI20
// entry 5 of "HRPI100F", PI01 entry 1 of "HRPI010F".
TEST_F(MonitorPollTest, NewerPollReadsTheValueTablesBeforeTheBlocks) {
    AllAreasOff();
    m_relay.SetMonitorReply("BRG01", Zeros(32));
    auto range = [](const char* head, int k, const char* value) {
        std::string r = head;
        for (int i = 1; i <= 15; ++i)
            r += i == k ? value : "000000";
        return r;
    };
    m_relay.SetMonitorReply("HRPI010F", range("PI010F", 1, "000101"));
    m_relay.SetMonitorReply("HRPI100F", range("PI100F", 5, "000120"));
    m_relay.SetMonitorReply("HRAR010F", range("AR010F", 3, "-00033"));
    m_relay.SetMonitorReply("HRDR0701", "DR0701" "000007");
    m_relay.SetMonitorReply("HRAS0201", "AS0201" "000022");
    MonitorPlan plan;
    plan.fFirmware = 3.1f;
    plan.strFirmwareText = "1.6"; // no Z read
    plan.blocks = {Block("B001", 54, 3), Block("B002", 39, 7), Block("B003", 52, 20), Block("B004", 50, 2),
                   Block("B005", 52, 1)};
    CMonitorPoll poll(Poster());
    Poll(poll, plan);
    const MonitorResult& r = poll.Result();
    ASSERT_TRUE(r.bComplete);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"MR", "CRBFF", "CRIFF", "CRQFF", "CRMFF", "CRNFF", "CRHFF",
                                                    "CRXFF", "CRYFF", "BRG01", "HRPI010F", "HRPI100F",
                                                    "HRAR010F", "HRDR0701", "HRAS0201", "MR"}));
    const struct {
        const char* symbol;
        int value;
    } values[] = {{"B001", -33}, {"B002", 7}, {"B003", 120}, {"B004", 22}, {"B005", 101}};
    for (const auto& v : values) {
        const MonitorBlockLive& live = r.blocks.at(v.symbol);
        EXPECT_TRUE(live.bHasCurValue) << v.symbol;
        EXPECT_EQ(live.nCurValue, v.value) << v.symbol;
    }
}

TEST_F(MonitorPollTest, TwoTimerBlockGetsBothTimesOrNone) {
    AllAreasOff();
    m_relay.SetMonitorReply("BRG01", Zeros(32));
    m_relay.SetMonitorReply("BRT01", "0100" "1234");
    m_relay.SetMonitorReply("BRT02", "0200" "0567");
    MonitorPlan plan;
    plan.fFirmware = 3.1f;
    plan.strFirmwareText = "1.6"; // no Z read
    MonitorPlanBlock t = Block("B001", 20, 1, 6, 0);
    t.number2 = 2;
    plan.blocks = {t};

    m_relay.InjectFault({relayemu::FaultKind::BadChecksum, -1, "BRT02", 0});
    CMonitorPoll failed(Poster());
    Poll(failed, plan);
    ASSERT_TRUE(failed.Result().bComplete);
    const MonitorBlockLive& none = failed.Result().blocks.at("B001");
    EXPECT_FALSE(none.bHasTime);
    EXPECT_FALSE(none.bHasTime2);

    // A second reply that passes its checks but holds no number gives the first time alone.
    m_relay.ClearFaults();
    m_relay.SetMonitorReply("BRT02", "0200" "    ");
    CMonitorPoll noNumber(Poster());
    Poll(noNumber, plan);
    ASSERT_TRUE(noNumber.Result().bComplete);
    const MonitorBlockLive& first = noNumber.Result().blocks.at("B001");
    ASSERT_TRUE(first.bHasTime);
    EXPECT_FLOAT_EQ(first.fTime1, 12.34f);
    EXPECT_FALSE(first.bHasTime2);

    m_relay.SetMonitorReply("BRT02", "0200" "0567");
    CMonitorPoll answered(Poster());
    Poll(answered, plan);
    ASSERT_TRUE(answered.Result().bComplete);
    const MonitorBlockLive& both = answered.Result().blocks.at("B001");
    ASSERT_TRUE(both.bHasTime && both.bHasTime2);
    EXPECT_FLOAT_EQ(both.fTime1, 12.34f);
    EXPECT_FLOAT_EQ(both.fTime2, 5.67f);
}

// The older relay (firmware 2.5 and lower) takes a two-timer block's first time as soon as it is read: a
// second read ("BRT0" and the second timer's hex digit, command 39) that fails its check leaves the second
// time as it was but gives the first, 2.50 s; both answered give 2.50 s and 0.75 s.
TEST_F(MonitorPollTest, OlderTwoTimerBlockKeepsItsFirstTimeWhenTheSecondReadFails) {
    m_relay.SetFirmware("2.1");
    m_owner.firmware = 2.1f;
    for (const char* area : {"CRIFF", "CRXFF", "CRYFF"})
        m_relay.SetMonitorReply(area, Zeros(12));
    m_relay.SetMonitorReply("CRBFF", Zeros(25));
    m_relay.SetMonitorReply("CRQFF", Zeros(8));
    for (const char* area : {"CRMFF", "CRNFF", "CRHFF"})
        m_relay.SetMonitorReply(area, Zeros(15));
    m_relay.SetMonitorReply("BRG01", Zeros(32));
    m_relay.SetMonitorReply("BRT01", "00250"); // time 0250 at bytes 8-11
    m_relay.SetMonitorReply("BRT0A", "00075");
    MonitorPlan plan;
    plan.fFirmware = 2.1f;
    plan.strFirmwareText = "1.6"; // no Z read
    MonitorPlanBlock t = Block("B001", 20, 1, 6, 0);
    t.number2 = 10;
    t.valuedPins = (1u << 2) | (1u << 3); // both presets from their sources: no block record read
    plan.blocks = {t};

    m_relay.InjectFault({relayemu::FaultKind::BadChecksum, -1, "BRT0A", 0});
    CMonitorPoll failed(Poster());
    Poll(failed, plan);
    ASSERT_TRUE(failed.Result().bComplete);
    const MonitorBlockLive& first = failed.Result().blocks.at("B001");
    ASSERT_TRUE(first.bHasTime);
    EXPECT_FLOAT_EQ(first.fTime1, 2.5f);
    EXPECT_FALSE(first.bHasTime2);

    m_relay.ClearFaults();
    CMonitorPoll answered(Poster());
    Poll(answered, plan);
    ASSERT_TRUE(answered.Result().bComplete);
    const MonitorBlockLive& both = answered.Result().blocks.at("B001");
    ASSERT_TRUE(both.bHasTime && both.bHasTime2);
    EXPECT_FLOAT_EQ(both.fTime1, 2.5f);
    EXPECT_FLOAT_EQ(both.fTime2, 0.75f);
}

TEST_F(MonitorPollTest, AReplyCutShortEndsThePollWithItsMessage) {
    m_relay.SetMonitorReply("CRBFF", Zeros(65));
    m_relay.SetMonitorReply("CRIFF", Zeros(12));
    m_relay.SetMonitorReply("CRQFF", "0101"); // four characters of eight
    MonitorPlan plan;
    plan.fFirmware = 3.1f;
    plan.blocks = {Block("Q01", 5)};
    CMonitorPoll poll(Poster());
    Poll(poll, plan);
    EXPECT_FALSE(poll.Result().bComplete);
    EXPECT_TRUE(poll.Result().bLinkFailed);
    EXPECT_EQ(Requests().back(), "CRQFF");
    EXPECT_EQ(m_posts, (std::vector<UINT>{CRelayProtocol::kMsgStopMonitor, CRelayProtocol::kMsgShowText}));
    EXPECT_EQ(m_texts, std::vector<std::string>{"Communication Error!!!"});
}

// The relay left RUN: the poll asks for the end of monitoring and reads nothing more. The newer relay's poll
// marks the link failed (the end of monitoring sends no "ST"); the older relay's does not.
TEST_F(MonitorPollTest, ARelayNotInRunIsToldOnceAndNothingElseIsRead) {
    m_relay.SetRunning(false);
    for (const float firmware : {3.1f, 2.1f}) {
        SCOPED_TRACE(firmware);
        m_posts.clear();
        MonitorPlan plan;
        plan.fFirmware = firmware;
        CMonitorPoll poll(Poster());
        Poll(poll, plan);
        EXPECT_TRUE(poll.Result().bNotRunning);
        EXPECT_FALSE(poll.Result().bComplete);
        EXPECT_EQ(poll.Result().bLinkFailed, firmware > 2.5f);
        EXPECT_EQ(Requests(), std::vector<std::string>{"MR"});
        EXPECT_EQ(m_posts, std::vector<UINT>{CRelayProtocol::kMsgStopMonitor});
    }
}

TEST_F(MonitorPollTest, OlderPollUsesTheOlderReads) {
    m_relay.SetFirmware("2.1");
    m_owner.firmware = 2.1f;
    m_relay.SetMonitorReply("CRBFF", "A" + Zeros(24));
    for (const char* area : {"CRIFF", "CRXFF", "CRYFF"})
        m_relay.SetMonitorReply(area, Zeros(12));
    m_relay.SetMonitorReply("CRQFF", Zeros(8));
    for (const char* area : {"CRMFF", "CRNFF", "CRHFF"})
        m_relay.SetMonitorReply(area, "1" + Zeros(14));
    m_relay.SetMonitorReply("BRG01", Zeros(32));
    m_relay.SetMonitorReply("BRT01", "00250"); // time 0250 at bytes 8-11
    m_relay.SetMonitorReply("BRC02", "000017");  // count at bytes 7-12 (16-byte reply)
    // The block records of the timer (31 bytes: preset at bytes 24-27) and the counter (33 bytes: preset at
    // bytes 24-29), from byte 7: name, kind, mode, number, blanks, then the fields.
    m_relay.SetMonitorReply("DRB03", std::string("B031T101") + "        " + "2" + "0150");
    m_relay.SetMonitorReply("DRB04", std::string("B041C102") + "         " + "000042");
    MonitorPlan plan;
    plan.fFirmware = 2.1f;
    plan.strFirmwareText = "1.6";
    plan.blocks = {Block("B002", 24), Block("B101", 24), Block("M0F", 8), Block("M01", 8),
                   Block("B003", 20, 1, 0, 1), Block("B004", 21, 2), Block("B005", 21, 3)};
    // B005's preset comes from the source of its pin 4: the relay is not asked for it.
    plan.blocks.back().valuedPins = 1u << 4;
    CMonitorPoll poll(Poster());
    Poll(poll, plan);
    const MonitorResult& r = poll.Result();
    ASSERT_TRUE(r.bComplete);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"MR", "CRBFF", "CRIFF", "CRQFF", "CRMFF", "CRNFF", "CRHFF",
                                                    "CRXFF", "CRYFF", "BRG01", "BRT01", "BRC02", "BRC03", "MR",
                                                    "DRB03", "DRB04"}));
    EXPECT_EQ(r.blocks.at("B003").nParamMask, 1);
    EXPECT_EQ(r.blocks.at("B003").params[0], 150);
    EXPECT_EQ(r.blocks.at("B004").nParamMask, 1);
    EXPECT_EQ(r.blocks.at("B004").params[0], 42);
    EXPECT_EQ(r.blocks.at("B005").nParamMask, 0);
    EXPECT_EQ(r.blocks.at("B002").nValue, 1);
    EXPECT_FALSE(r.blocks.at("B101").bHasValue); // the older relay has 100 blocks
    EXPECT_EQ(r.blocks.at("M01").nValue, 1);
    EXPECT_EQ(r.blocks.at("M0F").nValue, 0);
    EXPECT_FLOAT_EQ(r.blocks.at("B003").fTime1, 25.0f); // tenths
    EXPECT_EQ(r.blocks.at("B004").nCount, 17);
}

// The older relay's PWM output: area P, its stage ("BRP01"), then area P again; the stage character '3' is
// stage 2. The values and timers follow, then "MR" before the block records.
TEST_F(MonitorPollTest, OlderPollReadsThePwmAreaAroundItsStage) {
    m_relay.SetFirmware("2.1");
    m_owner.firmware = 2.1f;
    m_relay.SetMonitorReply("CRBFF", Zeros(25));
    for (const char* area : {"CRIFF", "CRXFF", "CRYFF"})
        m_relay.SetMonitorReply(area, Zeros(12));
    m_relay.SetMonitorReply("CRQFF", Zeros(8));
    for (const char* area : {"CRMFF", "CRNFF", "CRHFF"})
        m_relay.SetMonitorReply(area, Zeros(15));
    m_relay.SetMonitorReply("CRPFF", "1");
    m_relay.SetMonitorReply("BRP01", "3" + Zeros(11)); // 22 bytes: the stage at byte 7
    m_relay.SetMonitorReply("BRG01", Zeros(32));
    MonitorPlan plan;
    plan.fFirmware = 2.1f;
    plan.strFirmwareText = "1.6";
    plan.bHasPwm = true;
    plan.blocks = {Block("P01", 11)};
    CMonitorPoll poll(Poster());
    Poll(poll, plan);
    const MonitorResult& r = poll.Result();
    ASSERT_TRUE(r.bComplete);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"MR", "CRBFF", "CRIFF", "CRQFF", "CRMFF", "CRNFF", "CRHFF",
                                                    "CRXFF", "CRYFF", "CRPFF", "BRP01", "CRPFF", "BRG01",
                                                    "MR"}));
    EXPECT_EQ(r.blocks.at("P01").nValue, 1);
    EXPECT_EQ(r.blocks.at("P01").nPwmStage, 2);
}

// The newer relay's PWM outputs: area P, then "BRP01" and "BRP02", each reply the output's name and its stage
// character at byte 10 ('3': stage 2, '0': none, read as 0). The short form (22 bytes) has the period at
// bytes 11-14 and the width at 15-18; the long form (24 bytes, no ETX at byte 21) the width at 11-15 and the
// period at 16-20, values the short form's four digits cannot carry. The exchange reports these reads as
// failed monitor reads; their replies count all the same, each read one request with nothing left on the
// line.
TEST_F(MonitorPollTest, NewerPollReadsBothPwmStagesWithTheirPeriodAndWidth) {
    const struct {
        const char* form;
        std::string p1, p2;
        int stage1, period1, width1, stage2, period2, width2;
    } rows[] = {
        {"both short", std::string("P01") + "3" + "1200" + "1500", std::string("P02") + "0" + "0250" + "1000",
         2, 1200, 1500, 0, 250, 1000},
        {"P01 long", std::string("P01") + "8" + "20000" + "30000", std::string("P02") + "2" + "0400" + "0100",
         7, 30000, 20000, 1, 400, 100},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.form);
        AllAreasOff();
        m_relay.SetMonitorReply("CRPFF", "10");
        m_relay.SetMonitorReply("BRP01", row.p1);
        m_relay.SetMonitorReply("BRP02", row.p2);
        m_relay.SetMonitorReply("BRG01", Zeros(32));
        MonitorPlan plan;
        plan.fFirmware = 3.1f;
        plan.strFirmwareText = "1.6";
        plan.bHasPwm = true;
        plan.blocks = {Block("P01", 11), Block("P02", 11)};
        CMonitorPoll poll(Poster());
        Poll(poll, plan);
        const MonitorResult& r = poll.Result();
        ASSERT_TRUE(r.bComplete);
        const MonitorBlockLive& p1 = r.blocks.at("P01");
        EXPECT_EQ(p1.nValue, 1);
        EXPECT_EQ(p1.nPwmStage, row.stage1);
        EXPECT_EQ(p1.nPwmPeriod, row.period1);
        EXPECT_EQ(p1.nPwmWidth, row.width1);
        const MonitorBlockLive& p2 = r.blocks.at("P02");
        EXPECT_EQ(p2.nValue, 0);
        EXPECT_EQ(p2.nPwmStage, row.stage2);
        EXPECT_EQ(p2.nPwmPeriod, row.period2);
        EXPECT_EQ(p2.nPwmWidth, row.width2);
        const std::vector<std::string> requests = Requests();
        EXPECT_EQ(std::count(requests.begin(), requests.end(), std::string("BRP01")), 1);
        EXPECT_EQ(m_relay.NoiseBytes(), 0u);
    }
}

TEST(MonitorFields, NumbersAndSymbols) {
    const std::string reply = std::string("\x02#01DCR") + "12a4-0007 99" + "00\x03";
    const BYTE* r = reinterpret_cast<const BYTE*>(reply.data());
    const int len = (int)reply.size();
    using namespace monitorfields;
    EXPECT_EQ(ReplyLength(r, len), len);
    EXPECT_EQ(Number(r, len, 7, 4), 12);
    EXPECT_EQ(Number(r, len, 9, 2), -1);         // begins with no digit
    EXPECT_EQ(Number(r, len, 17, 4), -1);        // runs into the checksum
    EXPECT_EQ(Number(r, len, 1000000, 4), -1);   // far beyond
    bool ok = false;
    EXPECT_EQ(SignedNumber(r, len, 11, 5, ok), -7);
    EXPECT_TRUE(ok);
    EXPECT_EQ(SignedNumber(r, len, 16, 4, ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(SymbolNumber("B017"), 17);
    EXPECT_EQ(SymbolNumber("Q0A"), 10);
    EXPECT_EQ(SymbolNumber("B"), -1);
    EXPECT_EQ(SymbolNumber("I0G"), -1);
    EXPECT_EQ(SymbolNumber("B99999999999"), -1);
}

} // namespace
