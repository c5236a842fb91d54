// The frame builders of both editors against the frame layout, worked out independently here (header, letters
// and data, an 8-bit sum as two upper-case hex digits, ETX), and against the command tables: every builder's
// frame is as long as its command's request, and the emulated relay answers it with its command's reply
// length.
#include "common/link/RelayProtocol.h"
#include "tools/relay-emulator/Relay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

std::string Frame(const std::string& stationDigits, char brand, const std::string& body) {
    std::string f = "\x02?" + stationDigits + std::string(1, brand) + body;
    unsigned sum = 0;
    for (unsigned char c : f)
        sum += c;
    const char* hex = "0123456789ABCDEF";
    f += hex[(sum >> 4) & 15];
    f += hex[sum & 15];
    f += '\x03';
    return f;
}

std::string Bytes(const BYTE* p, int n) {
    return std::string((const char*)p, size_t(n));
}

struct BuilderCase {
    const char* name;
    int command;
    std::function<void(CRelayProtocol&, BYTE*)> build;
    std::string body;     // letters and data from byte 5
    bool fbdOnly = false; // QuarnLAD has no such builder (its table has its own commands there)
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_nStationId = 7;
        CRelayProtocol::SetFrameBrand("b");
    }
    void TearDown() override {
        g_nStationId = 0;
        CRelayProtocol::SetFrameBrand("D");
    }
};

} // namespace

TEST_F(FrameTest, ModeReadOfStation7) {
    CRelayProtocol p;
    BYTE f[32] = {};
    p.BuildModeReadFrame(f);
    EXPECT_EQ(Bytes(f, 10), Frame("07", 'b', "MR"));
    EXPECT_EQ(f[0], 0x02);
    EXPECT_EQ(f[9], 0x03);
    EXPECT_EQ(f[10], 0);
}

TEST_F(FrameTest, ChecksumOf0x1A3IsA3) {
    // STX '?' '0' '1' 'b' 'M' 'R' add up to 0x1A3: checked by summing, not assumed.
    g_nStationId = 1;
    CRelayProtocol p;
    BYTE f[16] = {};
    p.BuildModeReadFrame(f);
    unsigned sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += f[i];
    ASSERT_EQ(sum, 0x1A3u);
    EXPECT_EQ(f[7], 'A');
    EXPECT_EQ(f[8], '3');
    EXPECT_EQ(f[9], 0x03);
}

TEST_F(FrameTest, ShortLengthsAreLeftAlone) {
    BYTE f[4] = {1, 2, 3, 4};
    for (int n : {-1, 0, 1, 2})
        CRelayProtocol::AppendChecksum(f, n);
    EXPECT_EQ(Bytes(f, 4), std::string("\x01\x02\x03\x04", 4));
}

TEST_F(FrameTest, StationDigits) {
    CRelayProtocol p;
    BYTE f[16];
    for (auto [station, digits] : {std::pair{0, "00"}, {99, "99"}, {7, "07"}, {40, "40"}}) {
        g_nStationId = station;
        p.BuildStopFrame(f);
        EXPECT_EQ(Bytes(f, 10), Frame(digits, 'b', "ST"));
    }
}

TEST_F(FrameTest, HexDigit) {
    std::string all;
    for (int v = 0; v < 16; ++v)
        all += CRelayProtocol::HexDigit(v);
    EXPECT_EQ(all, "0123456789ABCDEF");
}

TEST_F(FrameTest, EveryBuilderBothEditors) {
    // The view's starting rules, as it stores them (start month, start week, third value, end month, end
    // week).
    const int rules[3][5] = {{3, 0, 1, 10, 0}, {3, 2, 2, 11, 1}, {1, 1, 1, 1, 1}};
    for (RelayProgram program : {RelayProgram::Fbd, RelayProgram::Lad}) {
        const bool fbd = program == RelayProgram::Fbd;
        CRelayProtocol p(program);
        const std::vector<BuilderCase> cases = {
            {"IR", 0, [](CRelayProtocol& r, BYTE* f) { r.BuildIdReadFrame(f); }, "IR"},
            {"IW", 1, [](CRelayProtocol& r, BYTE* f) { r.BuildIdWriteFrame(f, 55, 42); }, "IW42"},
            {"MR", 3, [](CRelayProtocol& r, BYTE* f) { r.BuildModeReadFrame(f); }, "MR"},
            {"CL", 4, [](CRelayProtocol& r, BYTE* f) { r.BuildClearFrame(f); }, "CL"},
            {"ST", 5, [](CRelayProtocol& r, BYTE* f) { r.BuildStopFrame(f); }, "ST"},
            {"RU", 6, [](CRelayProtocol& r, BYTE* f) { r.BuildRunFrame(f); }, "RU"},
            // Most significant digit first.
            {"PA", 7, [](CRelayProtocol& r, BYTE* f) { r.BuildPasswordFrame(f, 0x1A2F); }, "PA1A2F"},
            {"DRB", 8, [](CRelayProtocol& r, BYTE* f) { r.BuildBlockReadFrame(f, 9); }, "DRB09", true},
            {"OR Q", 16, [](CRelayProtocol& r, BYTE* f) { r.BuildOperandReadFrame(f, 16, 0x1C); }, "ORQ1C",
             true},
            {"OR S", 117, [](CRelayProtocol& r, BYTE* f) { r.BuildOperandReadFrame(f, 117, 1); }, "ORS01",
             true},
            {"OR P", 118, [](CRelayProtocol& r, BYTE* f) { r.BuildOperandReadFrame(f, 118, 0); }, "ORP00",
             true},
            {"SR", 59, [](CRelayProtocol& r, BYTE* f) { r.BuildSrFrame(f); }, "SR"},
            {"SW", 60, [](CRelayProtocol& r, BYTE* f) { r.BuildSystemWriteFrame(f, 12, 1, 0, 9, 15); },
             std::string("SWC") + (fbd ? "1" : "0") + "109F"},
            {"AR", 61, [](CRelayProtocol& r, BYTE* f) { r.BuildAnalogReadFrame(f, 8); }, "AR8", true},
            {"XR", 68, [](CRelayProtocol& r, BYTE* f) { r.BuildXrFrame(f); }, "XR"},
            {"XW", 69, [](CRelayProtocol& r, BYTE* f) { r.BuildXwFrame(f, 2, 11); }, "XW2B"},
            {"ER", 70, [](CRelayProtocol& r, BYTE* f) { r.BuildErrorReadFrame(f); }, "ER"},
            {"SWM e=5", p.SwmCommand(),
             [](CRelayProtocol& r, BYTE* f) { r.BuildSwmFrame(f, 1, 2, 3, 4, 5, 6); }, "SWM1234006"},
            {"SWM e=91", p.SwmCommand(),
             [](CRelayProtocol& r, BYTE* f) { r.BuildSwmFrame(f, 1, 2, 3, 4, 91, 6); }, "SWM1234006"},
            {"SWM e=6", p.SwmCommand(),
             [](CRelayProtocol& r, BYTE* f) { r.BuildSwmFrame(f, 10, 11, 0, 1, 6, 15); }, "SWMAB0106F"},
            {"SWM e=90", p.SwmCommand(),
             [](CRelayProtocol& r, BYTE* f) { r.BuildSwmFrame(f, 0, 0, 0, 0, 90, 1); }, "SWM0000901"},
            {"SWN", 94, [&](CRelayProtocol& r, BYTE* f) { r.BuildSwnFrame(f, 3, rules); },
             "SWN3"
             "03010001"
             "03211102"
             "01101101"},
            {"SRM", p.SrmCommand(), [](CRelayProtocol& r, BYTE* f) { r.BuildSrmFrame(f); }, "SRM"},
            {"DRB3", 97, [](CRelayProtocol& r, BYTE* f) { r.BuildBlockReadFrame3(f, 7); }, "DRB007", true},
            {"DRB999", 129, [](CRelayProtocol& r, BYTE* f) { r.BuildBlockReadFrame3(f, 999); }, "DRB999",
             true},
            {"PR AQ", 115, [](CRelayProtocol& r, BYTE* f) { r.BuildProgramReadFrame(f, 115, 2); }, "PRAQ0301",
             true},
            {"SW U", p.SettingsWriteCommand(),
             [](CRelayProtocol& r, BYTE* f) { r.BuildSettingsWriteFrame(f, 'U', 12, 3, 2 * 16, 0, 255, 0); },
             "SWU0C032000FF00"},
            {"SR U", p.SrUCommand(), [](CRelayProtocol& r, BYTE* f) { r.BuildSrSelectFrame(f, 'U'); }, "SRU"},
            {"SR V", p.SrVCommand(), [](CRelayProtocol& r, BYTE* f) { r.BuildSrSelectFrame(f, 'V'); }, "SRV"},
        };
        for (const auto& c : cases) {
            if (c.fbdOnly && !fbd)
                continue;
            SCOPED_TRACE(std::string(fbd ? "FBD " : "LAD ") + c.name);
            BYTE f[64];
            std::memset(f, 0xEE, sizeof f);
            c.build(p, f);
            // QuarnLAD's identity read always names station 01.
            const std::string digits = (!fbd && c.command == 0) ? "01" : "07";
            const std::string expected = Frame(digits, 'b', c.body);
            const int length = p.RequestLength(c.command);
            EXPECT_EQ(int(expected.size()), length);
            EXPECT_EQ(Bytes(f, length), expected);
            EXPECT_EQ(f[length], 0xEE) << "wrote past the frame";
        }
        // The analog write header: letters only, the caller adds the rest.
        BYTE f[32];
        std::memset(f, 0, sizeof f);
        p.BuildAnalogWriteHeader(f);
        EXPECT_EQ(Bytes(f, 7), std::string("\x02?07bAW"));
        EXPECT_EQ(f[7], 0);
    }
}

TEST_F(FrameTest, DaylightSavingRulesGoInTheRelaysOrder) {
    // Every value differs, so a field in the wrong place shows. The rules as the view stores them: start
    // month, start week, third value, end month, end week.
    const int stored[3][5] = {{4, 1, 3, 9, 2}, {11, 4, 7, 2, 3}, {12, 0, 5, 6, 1}};
    // The frame by its layout: byte 8 the mode (one digit); per rule, from bytes 9, 17 and 25: start month
    // (two digits), start week (one), end month (two), end week (one), third value (two); checksum and ETX.
    BYTE expected[36] = {0x02, '?', '0', '7', 'b', 'S', 'W', 'N'};
    const struct {
        int at;
        const char* text;
    } fields[] = {
        {8, "2"},                                                 // mode
        {9, "04"},  {11, "1"}, {12, "09"}, {14, "2"}, {15, "03"}, // rule 1
        {17, "11"}, {19, "4"}, {20, "02"}, {22, "3"}, {23, "07"}, // rule 2
        {25, "12"}, {27, "0"}, {28, "06"}, {30, "1"}, {31, "05"}, // rule 3
    };
    for (const auto& field : fields)
        std::memcpy(expected + field.at, field.text, std::strlen(field.text));
    unsigned sum = 0;
    for (int i = 0; i < 33; ++i)
        sum += expected[i];
    expected[33] = BYTE("0123456789ABCDEF"[(sum >> 4) & 15]);
    expected[34] = BYTE("0123456789ABCDEF"[sum & 15]);
    expected[35] = 0x03;

    CRelayProtocol p;
    ASSERT_EQ(p.RequestLength(94), 36);
    BYTE f[40];
    std::memset(f, 0xEE, sizeof f);
    p.BuildSwnFrame(f, 2, stored);
    EXPECT_EQ(Bytes(f, 36), Bytes(expected, 36));
    EXPECT_EQ(f[36], 0xEE) << "wrote past the frame";

    // The named record gives the same frame.
    const DstRule rules[3] = {
        {.nStartMonth = 4, .nStartWeek = 1, .nThird = 3, .nEndMonth = 9, .nEndWeek = 2},
        {.nStartMonth = 11, .nStartWeek = 4, .nThird = 7, .nEndMonth = 2, .nEndWeek = 3},
        {.nStartMonth = 12, .nStartWeek = 0, .nThird = 5, .nEndMonth = 6, .nEndWeek = 1},
    };
    std::memset(f, 0xEE, sizeof f);
    p.BuildSwnFrame(f, 2, rules);
    EXPECT_EQ(Bytes(f, 36), Bytes(expected, 36));
}

TEST(RelayTables, SizesAndTheDifferencesBetweenTheEditors) {
    EXPECT_EQ(relaytables::CommandCount(RelayProgram::Fbd), 141);
    EXPECT_EQ(relaytables::CommandCount(RelayProgram::Lad), 148);
    std::vector<int> differ;
    for (int n = 0; n < 72; ++n) {
        EXPECT_EQ(relaytables::RequestLength(RelayProgram::Fbd, n),
                  relaytables::RequestLength(RelayProgram::Lad, n))
            << n;
        if (relaytables::ReplyLength(RelayProgram::Fbd, n) != relaytables::ReplyLength(RelayProgram::Lad, n))
            differ.push_back(n);
    }
    EXPECT_EQ(differ, (std::vector<int>{46, 47, 63, 65}));
    EXPECT_EQ(relaytables::ReplyLength(RelayProgram::Lad, 46), 12);
    EXPECT_EQ(relaytables::ReplyLength(RelayProgram::Lad, 47), 41);
    EXPECT_EQ(relaytables::ReplyLength(RelayProgram::Lad, 63), 24);
    EXPECT_EQ(relaytables::ReplyLength(RelayProgram::Lad, 65), 12);
    // Out of range is no command.
    EXPECT_EQ(relaytables::RequestLength(RelayProgram::Fbd, 141), 0);
    EXPECT_EQ(relaytables::ReplyLength(RelayProgram::Lad, 148), 0);
    EXPECT_EQ(relaytables::RequestLength(RelayProgram::Lad, -1), 0);
    // A few entries of each table, by row and column, from the printed rows.
    EXPECT_EQ(relaytables::RequestLength(RelayProgram::Fbd, 89), 128);
    EXPECT_EQ(relaytables::ReplyLength(RelayProgram::Fbd, 118), 128);
    // The long PWM read: stage at 10, width at 11-15, period at 16-20, checksum at 21-22, ETX at 23.
    EXPECT_EQ(relaytables::ReplyLength(RelayProgram::Fbd, 140), 24);
    EXPECT_EQ(relaytables::RequestLength(RelayProgram::Lad, 80), 121);
    EXPECT_EQ(relaytables::RequestLength(RelayProgram::Lad, 146), 93);
    EXPECT_EQ(relaytables::ReplyLength(RelayProgram::Lad, 109), 103);
    EXPECT_EQ(relaytables::ReplyLength(RelayProgram::Lad, 147), 93);
    // The monitor read variants picked by where the ETX stands.
    EXPECT_EQ(relaytables::ReplyLength(RelayProgram::Fbd, 40), 16);
    EXPECT_EQ(relaytables::ReplyLength(RelayProgram::Fbd, 127), 19);
    EXPECT_EQ(relaytables::ReplyLength(RelayProgram::Lad, 135), 19);
    EXPECT_EQ(relaytables::ReplyLength(RelayProgram::Lad, 138), 22);
}

TEST_F(FrameTest, TheEmulatedRelayAnswersWithTheTableLengths) {
    // Independent transcriptions: the emulator's commands against the editors' tables.
    g_nStationId = 1;
    CRelayProtocol::SetFrameBrand("D");
    const int rules[3][5] = {};
    for (RelayProgram program : {RelayProgram::Fbd, RelayProgram::Lad}) {
        CRelayProtocol p(program);
        relayemu::Relay relay;
        const std::vector<std::pair<int, std::function<void(BYTE*)>>> cases = {
            {0, [&](BYTE* f) { p.BuildIdReadFrame(f); }},
            {1, [&](BYTE* f) { p.BuildIdWriteFrame(f, 0, 1); }},
            {3, [&](BYTE* f) { p.BuildModeReadFrame(f); }},
            {5, [&](BYTE* f) { p.BuildStopFrame(f); }},
            {6, [&](BYTE* f) { p.BuildRunFrame(f); }},
            {7, [&](BYTE* f) { p.BuildPasswordFrame(f, 0); }},
            {59, [&](BYTE* f) { p.BuildSrFrame(f); }},
            {60, [&](BYTE* f) { p.BuildSystemWriteFrame(f, 1, 0, 0, 0, 0); }},
            {61, [&](BYTE* f) { p.BuildAnalogReadFrame(f, 1); }},
            {68, [&](BYTE* f) { p.BuildXrFrame(f); }},
            {69, [&](BYTE* f) { p.BuildXwFrame(f, 0, 0); }},
            {70, [&](BYTE* f) { p.BuildErrorReadFrame(f); }},
            {p.SwmCommand(), [&](BYTE* f) { p.BuildSwmFrame(f, 0, 0, 0, 0, 6, 0); }},
            {94, [&](BYTE* f) { p.BuildSwnFrame(f, 0, rules); }},
            {p.SrmCommand(), [&](BYTE* f) { p.BuildSrmFrame(f); }},
            {p.SettingsWriteCommand(), [&](BYTE* f) { p.BuildSettingsWriteFrame(f, 'U', 1, 0, 0, 0, 0, 0); }},
            {p.SrUCommand(), [&](BYTE* f) { p.BuildSrSelectFrame(f, 'U'); }},
            {p.SrVCommand(), [&](BYTE* f) { p.BuildSrSelectFrame(f, 'V'); }},
        };
        for (const auto& [command, build] : cases) {
            SCOPED_TRACE(command);
            BYTE f[64] = {};
            build(f);
            const std::string request((const char*)f, size_t(p.RequestLength(command)));
            const std::string reply = relay.HandleFrame(request).bytes;
            ASSERT_GE(reply.size(), 2u);
            EXPECT_EQ(reply[1], '#');
            EXPECT_EQ(int(reply.size()), p.ReplyLength(command));
        }
    }
}

TEST(RelayProtocol, FramesForLogHideThePassword) {
    CRelayProtocol p;
    g_nStationId = 1;
    BYTE f[16];
    p.BuildPasswordFrame(f, 0x4321);
    const CString shown = CRelayProtocol::FrameForLog(f, 14);
    EXPECT_EQ(std::string((const char*)shown).find("4321"), std::string::npos);
    EXPECT_EQ(std::string((const char*)shown), "<02>?01DPA******<03>");
    g_nStationId = 0;
}

TEST(RelayProtocol, GenerationThresholds) {
    CRelayProtocol fbd(RelayProgram::Fbd), lad(RelayProgram::Lad);
    // The firmware version is digit + digit x 0.1 as a float: 2.6 must count as the newer generation.
    const float v26 = float(2 + 6 * 0.1);
    EXPECT_TRUE(fbd.IsNewGeneration(v26));
    EXPECT_FALSE(fbd.IsNewGeneration(2.5f));
    EXPECT_TRUE(fbd.IsNewGeneration(3.0f));
    EXPECT_TRUE(lad.IsNewGeneration(2.51f));
    EXPECT_FALSE(lad.IsNewGeneration(2.5f));
}
