// The emulated relay on its own: frames in, replies out, without a transport. Checks the answers a link
// relies on (lengths, error codes, state changes) and that every fault does what its name says.
#include "tools/relay-emulator/Relay.h"
#include "tools/relay-emulator/RelayFrame.h"

#include <gtest/gtest.h>

using namespace relayemu;

namespace {

// The frame is STX, '?', the two-digit station, the brand letter and the body; CloseFrame then
// appends the checksum and the end byte.
std::string Request(int station, const std::string& body, char brand = 'D') {
    std::string f;
    f += relayemu::kStx;
    f += '?';
    f += Decimal2(station);
    f += brand;
    f += body;
    return CloseFrame(f);
}

// The data bytes of a good reply (from byte 7 to the checksum).
std::string Data(const std::string& reply) {
    // 7 leading bytes plus 3 closing bytes (two checksum characters and the end byte) are cut off,
    // so a 16-byte MR reply gives 6 data bytes.
    return reply.substr(7, reply.size() - 10);
}

// An error reply is exactly 9 bytes long, has '%' in place of '#' at byte 1, and carries its code
// at byte 5.
bool IsError(const std::string& reply, char code) {
    return reply.size() == 9 && reply[1] == '%' && reply[5] == code && FrameChecksumOk(reply);
}

} // namespace

TEST(RelayFrame, ChecksumAndClose) {
    // Bytes summing to 0x1A3 carry "A3".
    std::string s(1, char(0x02));
    s += std::string(3, char(0x8B)); // 2 + 3*0x8B = 0x1A3
    // Only the low byte of the sum is written, as two hex digits; the carry 0x100 is dropped.
    EXPECT_EQ(ChecksumText(s), "A3");
    const std::string f = CloseFrame(s);
    EXPECT_TRUE(FrameChecksumOk(f));
    std::string bad = f;
    // Changing the first checksum character from 'A' to '0' must make the check fail.
    bad[bad.size() - 2] = '0';
    EXPECT_FALSE(FrameChecksumOk(bad));
}

TEST(RelayFrame, AssemblerDropsNoiseAndSplitsFrames) {
    FrameAssembler a;
    const std::string one = Request(1, "MR"), two = Request(1, "SR");
    // The leading "xx" is dropped and the first four bytes of a frame are kept, so no frame comes
    // out yet.
    std::string line = "xx" + one.substr(0, 4);
    EXPECT_TRUE(a.Add(line.data(), line.size()).empty());
    // The rest of the first frame completes it, the noise between frames is dropped, and the
    // second frame comes whole.
    line = one.substr(4) + "noise" + two;
    auto frames = a.Add(line.data(), line.size());
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], one);
    EXPECT_EQ(frames[1], two);
}

TEST(RelayFrame, LogMasksPasswordDigitsAndChecksum) {
    const std::string f = Request(1, "PA1234");
    const std::string shown = FrameForLog(f);
    EXPECT_EQ(shown.find("1234"), std::string::npos);
    EXPECT_NE(shown.find("PA******"), std::string::npos);
    // Only the password digits are masked; other commands appear in the log as sent.
    EXPECT_NE(FrameForLog(Request(1, "MR")).find("MR"), std::string::npos);
}

TEST(Relay, BuiltinRepliesHaveTheTableLengths) {
    RelayConfig cfg;
    cfg.station = 7;
    Relay relay(cfg);
    // Each length covers the whole reply. For example, MR is 7 leading bytes, 6 data bytes and 3
    // closing bytes, which makes 16; writes such as IW07 carry no data and come to 10.
    struct Case {
        std::string body;
        size_t replyLength;
    } cases[] = {
        {"IR", 14},
        {"IW07", 10},
        {"MR", 16},
        {"ST", 10},
        {"RU", 10},
        {"PA0000", 11},
        {"SR", 16},
        {"SW110000", 10},
        {"SRV", 14},
        {"SRU", 23},
        {"SWU000000000000", 11},
        {"SWM0000000", 11},
        {"SRM", 18},
        {"SRN", 36},
        {"XR", 12},
        {"XW00", 10},
        {"ER", 12},
        {"AR1", 16},
        {"BRR01", 24},
        {"BWR0101203000240115", 13},
    };
    for (const auto& c : cases) {
        // The request goes to station 7, the configured one, so every case draws an answer.
        const Outgoing out = relay.HandleFrame(Request(7, c.body));
        SCOPED_TRACE(c.body);
        ASSERT_FALSE(out.bytes.empty());
        EXPECT_EQ(out.bytes[1], '#') << FrameForLog(out.bytes);
        EXPECT_EQ(out.bytes.size(), c.replyLength);
        EXPECT_TRUE(FrameChecksumOk(out.bytes));
    }
}

TEST(Relay, ModeReadReportsRunFirmwareModelPassword) {
    RelayConfig cfg;
    cfg.station = 7;
    cfg.firmware = "2.5";
    cfg.modelCode = 0x4A;
    Relay relay(cfg);
    // The data bytes are: run flag, firmware "2.5" without its point, model code in hex, and
    // password flag. Running with a password set turns the first and last to 1.
    EXPECT_EQ(Data(relay.HandleFrame(Request(7, "MR")).bytes), "0254A0");
    relay.SetRunning(true);
    relay.SetPassword(0x1234);
    EXPECT_EQ(Data(relay.HandleFrame(Request(7, "MR")).bytes), "1254A1");
}

TEST(Relay, StationAndBrandChecks) {
    RelayConfig cfg;
    cfg.station = 12;
    Relay relay(cfg);
    // Another station's request draws no answer; the identity read answers any station with the real number.
    EXPECT_TRUE(relay.HandleFrame(Request(13, "MR")).bytes.empty());
    const std::string ir = relay.HandleFrame(Request(1, "IR")).bytes;
    ASSERT_EQ(ir.size(), 14u);
    // The station field echoes the request's 01, while the data carries the relay's real station,
    // 12.
    EXPECT_EQ(ir.substr(2, 2), "01");
    EXPECT_EQ(ir.substr(7, 2), "12");
    // A foreign brand letter, a bad checksum, an unknown command.
    EXPECT_TRUE(IsError(relay.HandleFrame(Request(12, "MR", 'Q')).bytes, '9'));
    std::string bad = Request(12, "MR");
    // Flipping the low bit of the first checksum character breaks the sum. The error code is '1',
    // the same code an unknown command draws.
    bad[bad.size() - 2] ^= 1;
    EXPECT_TRUE(IsError(relay.HandleFrame(bad).bytes, '1'));
    EXPECT_TRUE(IsError(relay.HandleFrame(Request(12, "ZZ")).bytes, '1'));
    // The station can be changed, and the relay then answers only there.
    EXPECT_EQ(relay.HandleFrame(Request(12, "IW34")).bytes.size(), 10u);
    EXPECT_EQ(relay.Station(), 34);
    EXPECT_FALSE(relay.HandleFrame(Request(34, "MR")).bytes.empty());
}

TEST(Relay, PasswordLocksTheImageUntilGiven) {
    Relay relay;
    relay.SetRecord("DRB001", "01TX12345678");
    relay.SetPassword(0xBEEF);
    // While a password is set and not yet given, an image read draws error 3.
    EXPECT_TRUE(IsError(relay.HandleFrame(Request(1, "DRB001")).bytes, '3'));
    // PA answers "1" for a wrong password and "0" for the right one; only the right one unlocks.
    EXPECT_EQ(Data(relay.HandleFrame(Request(1, "PA1234")).bytes), "1");
    EXPECT_FALSE(relay.Unlocked());
    EXPECT_EQ(Data(relay.HandleFrame(Request(1, "PABEEF")).bytes), "0");
    EXPECT_TRUE(relay.Unlocked());
    EXPECT_EQ(Data(relay.HandleFrame(Request(1, "DRB001")).bytes), "01TX12345678");
    // An open relay takes a new password; 0 removes it.
    EXPECT_EQ(Data(relay.HandleFrame(Request(1, "PA0000")).bytes), "0");
    // With runs the lambda on the relay's state and returns what the lambda returns.
    EXPECT_EQ(relay.With([](RelayState& s) { return s.config.password; }), 0u);
}

TEST(Relay, RunStateGuardsClear) {
    Relay relay;
    relay.SetRecord("DRB001", "x");
    relay.SetRunning(true);
    // Clearing is refused with error 2 while the relay runs. After ST stops it, the same request
    // succeeds and the image is empty.
    EXPECT_TRUE(IsError(relay.HandleFrame(Request(1, "CL")).bytes, '2'));
    relay.HandleFrame(Request(1, "ST"));
    EXPECT_FALSE(relay.Running());
    EXPECT_EQ(relay.HandleFrame(Request(1, "CL")).bytes.size(), 10u);
    EXPECT_TRUE(relay.Image().empty());
}

TEST(Relay, SettingsRoundTrip) {
    RelayConfig cfg;
    cfg.firmware = "3.25";
    Relay relay(cfg);
    // Firmware "3.25" is reported after a V as "325", without the point.
    EXPECT_EQ(Data(relay.HandleFrame(Request(1, "SRV")).bytes), "V325");
    // Each write is read back unchanged by its matching read.
    relay.HandleFrame(Request(1, "SW304321"));
    EXPECT_EQ(Data(relay.HandleFrame(Request(1, "SR")).bytes), "304321");
    relay.HandleFrame(Request(1, "SWU0C0020060000"));
    EXPECT_EQ(Data(relay.HandleFrame(Request(1, "SRU")).bytes), "U0C0020060000");
    relay.HandleFrame(Request(1, "SWM123406A"));
    EXPECT_EQ(Data(relay.HandleFrame(Request(1, "SRM")).bytes), "M123406A");
    const std::string swn = "2"
                            "03010001"
                            "03211102"
                            "04112203";
    relay.HandleFrame(Request(1, "SWN" + swn));
    EXPECT_EQ(Data(relay.HandleFrame(Request(1, "SRN")).bytes), "N" + swn);
    // AW3 stores "120-05" under 3, and AR3 returns it.
    relay.HandleFrame(Request(1, "AW3120-05"));
    EXPECT_EQ(Data(relay.HandleFrame(Request(1, "AR3")).bytes), "120-05");
}

TEST(Relay, ClockReadAndWrite) {
    Relay relay;
    RelayClock c;
    c.year = 24;
    c.month = 2;
    c.day = 29;
    c.weekday = 4;
    c.hour = 23;
    c.minute = 59;
    c.second = 58;
    relay.SetClock(c);
    // The data is a leading 1, weekday 4, then 23 59 58 and then 24 02 29.
    EXPECT_EQ(Data(relay.HandleFrame(Request(1, "BRR01")).bytes), "14235958240229");
    // Weekday 6 as one hex digit, then hh mm ss yy MM dd.
    EXPECT_EQ(relay
                  .HandleFrame(Request(1, "BWR0106"
                                          "101112"
                                          "250315"))
                  .bytes.size(),
              13u);
    // The read now reports weekday 6 and the written time and date.
    EXPECT_EQ(Data(relay.HandleFrame(Request(1, "BRR01")).bytes), "16101112250315");
    // A month of 13 is over range.
    EXPECT_TRUE(IsError(relay
                            .HandleFrame(Request(1, "BWR0106"
                                                    "101112"
                                                    "251315"))
                            .bytes,
                        '4'));
}

TEST(Relay, MonitorRepliesAnswerWhateverThePassword) {
    Relay relay;
    relay.SetPassword(1);
    // A reply registered for CRQFF is answered even though password 1 keeps the relay locked.
    relay.SetMonitorReply("CRQFF", "10100000");
    EXPECT_EQ(Data(relay.HandleFrame(Request(1, "CRQFF")).bytes), "10100000");
}

TEST(Relay, Faults) {
    Relay relay;
    const std::string mr = Request(1, "MR");
    const std::string good = relay.HandleFrame(mr).bytes;
    ASSERT_EQ(good.size(), 16u);

    // Fault fields are kind, count, command letters and value. A count of 2 hits the next two
    // requests, and empty letters match any command; the third MR is answered normally.
    relay.InjectFault({FaultKind::NoReply, 2, "", 0});
    EXPECT_TRUE(relay.HandleFrame(mr).bytes.empty());
    EXPECT_TRUE(relay.HandleFrame(mr).bytes.empty());
    EXPECT_EQ(relay.HandleFrame(mr).bytes, good);

    // The reply keeps its length but fails the checksum check.
    relay.InjectFault({FaultKind::BadChecksum, 1, "MR", 0});
    const std::string bad = relay.HandleFrame(mr).bytes;
    EXPECT_EQ(bad.size(), good.size());
    EXPECT_FALSE(FrameChecksumOk(bad));

    // The value 5 is the number of bytes cut from the end of the reply.
    relay.InjectFault({FaultKind::ShortReply, 1, "", 5});
    EXPECT_EQ(relay.HandleFrame(mr).bytes, good.substr(0, good.size() - 5));

    // For ErrorCode, the value is the character sent as the code of a 9-byte error reply.
    relay.InjectFault({FaultKind::ErrorCode, 1, "", '6'});
    EXPECT_TRUE(IsError(relay.HandleFrame(mr).bytes, '6'));
    // Codes no relay error has, down to a zero byte, for the link's handling of unknown codes.
    relay.InjectFault({FaultKind::ErrorCode, 1, "", 'A'});
    EXPECT_TRUE(IsError(relay.HandleFrame(mr).bytes, 'A'));
    relay.InjectFault({FaultKind::ErrorCode, 1, "", relayemu::kNulErrorCode});
    EXPECT_TRUE(IsError(relay.HandleFrame(mr).bytes, '\0'));

    // Delay leaves the bytes unchanged and passes the value on as delayMs, so sending the reply
    // late is left to the transport.
    relay.InjectFault({FaultKind::Delay, 1, "", 40});
    const Outgoing late = relay.HandleFrame(mr);
    EXPECT_EQ(late.delayMs, 40);
    EXPECT_EQ(late.bytes, good);
    // A held or stalled reply: the whole reply, with how much of it leaves at once and when the rest does.
    relay.InjectFault({FaultKind::Held, 1, "", 6});
    const Outgoing held = relay.HandleFrame(mr);
    EXPECT_EQ(held.bytes, good);
    EXPECT_EQ(held.hold, relayemu::Hold::UntilNextRequest);
    EXPECT_EQ(held.headBytes, 6u);
    relay.InjectFault({FaultKind::Stalled, 1, "", 0});
    const Outgoing stalled = relay.HandleFrame(mr);
    EXPECT_EQ(stalled.bytes, good);
    EXPECT_EQ(stalled.hold, relayemu::Hold::UntilReleased);
    EXPECT_EQ(stalled.headBytes, 0u);
    // Each of these faults had a count of 1, so the next reply carries no hold.
    EXPECT_EQ(relay.HandleFrame(mr).hold, relayemu::Hold::None);

    // A fault that matches other letters leaves this request alone.
    relay.InjectFault({FaultKind::NoReply, -1, "SR", 0});
    EXPECT_EQ(relay.HandleFrame(mr).bytes, good);
    EXPECT_TRUE(relay.HandleFrame(Request(1, "SR")).bytes.empty());
    relay.ClearFaults();
    EXPECT_FALSE(relay.HandleFrame(Request(1, "SR")).bytes.empty());
}

TEST(Relay, ResetMidTransferLocksAgainAndKeepsTheImage) {
    Relay relay;
    relay.SetRecord("DRB001", "abc");
    relay.SetRecord("DRB002", "def");
    relay.SetPassword(0x0042);
    relay.HandleFrame(Request(1, "PA0042"));
    // One more request is answered normally. The one after it comes back empty with `reset` set,
    // the relay is locked again, and both image records remain.
    relay.ResetAfter(1);
    EXPECT_FALSE(relay.HandleFrame(Request(1, "DRB001")).bytes.empty());
    const Outgoing out = relay.HandleFrame(Request(1, "DRB002"));
    EXPECT_TRUE(out.reset);
    EXPECT_TRUE(out.bytes.empty());
    EXPECT_FALSE(relay.Unlocked());
    EXPECT_TRUE(IsError(relay.HandleFrame(Request(1, "DRB002")).bytes, '3'));
    EXPECT_EQ(relay.Image().size(), 2u);
}

TEST(Relay, LogNeverShowsThePassword) {
    Relay relay;
    // The wrong password is still counted as one request, and no log line may contain its digits.
    relay.HandleFrame(Request(1, "PA4321"));
    for (const std::string& line : relay.Log())
        EXPECT_EQ(line.find("4321"), std::string::npos) << line;
    EXPECT_EQ(relay.RequestCount(), 1);
}

TEST(Relay, RegisteredCommandsExtendIt) {
    Relay relay;
    // The handler receives the state and the whole request frame. Bytes 7 to 10 of the frame are
    // the four characters after "CW", here "Q011", and the empty data gives a 10-byte reply.
    relay.RegisterCommand({"CW", 14, 10, true, false, false, [](RelayState& st, const std::string& f) {
                               st.monitor["forced"] = f.substr(7, 4);
                               return Reply::Data("");
                           }});
    EXPECT_EQ(relay.HandleFrame(Request(1, "CWQ011")).bytes.size(), 10u);
    EXPECT_EQ(relay.With([](RelayState& s) { return s.monitor["forced"]; }), "Q011");
}
