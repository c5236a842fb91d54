// SendCommand against the emulated relay over the pseudo-terminal and loopback TCP: attempts, reply checks
// and the switching of command numbers by reply kind, the error texts, the failure paths (station probe,
// adoption, range search, monitoring), and that the link mutex is free again after every one of them.
#include "tests/common/link/LinkFixture.h"

#include <algorithm>
#include <cstring>

namespace {

using relayemu::Fault;
using relayemu::FaultKind;

std::string Zeros(size_t n) {
    return std::string(n, '0');
}

// A request frame of our own letters (for the monitor reads the polls build themselves).
void BuildRaw(CRelayProtocol& p, BYTE* f, const std::string& body, int command) {
    f[0] = 0x02;
    f[1] = '?';
    f[2] = BYTE('0' + g_nStationId / 10);
    f[3] = BYTE('0' + g_nStationId % 10);
    f[4] = BYTE(CRelayProtocol::GetBrandLetter());
    std::memcpy(f + 5, body.data(), body.size());
    CRelayProtocol::AppendChecksum(f, p.RequestLength(command));
}

class ExchangeTest : public LinkFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        OpenLink(GetParam());
    }
    int Send(CRelayProtocol& p, BYTE* request, int command) {
        std::memset(m_reply, 0, sizeof m_reply);
        m_before = m_relay.RequestCount();
        return p.SendCommand(request, command, m_reply);
    }
    // The requests the relay handled during the last Send, once it handled `expected` of them.
    int Sent(int expected) { return RequestsSince(m_before, expected); }
    int SendMr(CRelayProtocol& p) {
        BYTE f[16];
        p.BuildModeReadFrame(f);
        return Send(p, f, 3);
    }
    BYTE m_reply[256];
    int m_before = 0;
};

} // namespace

TEST_P(ExchangeTest, AVerifiedReply) {
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    EXPECT_EQ(SendMr(p), CRelayProtocol::kReplyOk);
    EXPECT_EQ(Sent(1), 1);
    EXPECT_EQ(m_reply[1], '#');
    EXPECT_EQ(m_reply[5], 'M');
    EXPECT_EQ(m_reply[15], 0x03);
    EXPECT_TRUE(LinkMutexFree());
    EXPECT_TRUE(m_owner.messages.empty());
}

TEST_P(ExchangeTest, ErrorRepliesAreRepeatedThenTheirTextShown) {
    struct Case {
        char code;
        const char* fbd;
    } cases[] = {
        {'1', "Frame error ( no STX, EXT, CSM error, CMD error)"},
        {'2', "Run mode and command disable"},
        {'3', "Secret mode and command disable"},
        {'4', "Data value over rang"},
        {'5', "Zeph system ROM error"},
        {'6', "Zeph RTC not exist, can't operate RTC"},
        {'7', "Zeph the other error"},
        {'8', "Commands do not match Zeph edit mode"},
        {'9', "Communication Error!!!"},
    };
    for (RelayProgram program : {RelayProgram::Fbd, RelayProgram::Lad}) {
        CRelayProtocol p(program, &m_owner);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.code);
            m_owner.messages.clear();
            m_owner.uploading = TRUE;
            m_owner.stopUpload = m_owner.hideProgress = 0;
            m_relay.ClearFaults();
            m_relay.InjectFault({FaultKind::ErrorCode, -1, "MR", c.code});
            EXPECT_EQ(SendMr(p), CRelayProtocol::kFailed);
            EXPECT_EQ(Sent(3), 3);
            // QuarnLAD's texts come from its resource library; without one they are the same words.
            EXPECT_EQ(m_owner.messages, std::vector<std::string>{c.fbd});
            // A Read under way is stopped, the progress window hidden.
            EXPECT_EQ(m_owner.stopUpload, 1);
            EXPECT_FALSE(m_owner.uploading);
            EXPECT_EQ(m_owner.hideProgress, 1);
            EXPECT_TRUE(LinkMutexFree());
        }
    }
    EXPECT_EQ(std::string((const char*)g_relayErrors[8]), "Brand ID error");
    EXPECT_EQ(std::string((const char*)g_relayErrors[9]), "Brand ID error");
}

TEST_P(ExchangeTest, AnErrorReplyWithAnUnknownCodeIsACommunicationError) {
    // A code no relay error has is still a failed exchange: the user is told, the transfer stopped.
    const int codes[] = {'0', ':', 0xFF, relayemu::kNulErrorCode};
    for (RelayProgram program : {RelayProgram::Fbd, RelayProgram::Lad}) {
        CRelayProtocol p(program, &m_owner);
        for (int code : codes) {
            SCOPED_TRACE(code);
            m_owner.messages.clear();
            m_owner.uploading = TRUE;
            m_owner.downloading = TRUE;
            m_owner.stopUpload = m_owner.stopDownload = m_owner.hideProgress = 0;
            m_relay.ClearFaults();
            m_relay.InjectFault({FaultKind::ErrorCode, -1, "MR", code});
            EXPECT_EQ(SendMr(p), CRelayProtocol::kFailed);
            EXPECT_EQ(Sent(3), 3);
            EXPECT_EQ(m_owner.messages, std::vector<std::string>{"Communication Error!!!"});
            EXPECT_TRUE(m_owner.posted.empty());
            EXPECT_EQ(m_owner.stopUpload, 1);
            EXPECT_EQ(m_owner.stopDownload, 1);
            EXPECT_EQ(m_owner.hideProgress, 1);
            EXPECT_TRUE(g_link.IsOpen()) << "the relay answered: the link stays";
            EXPECT_TRUE(LinkMutexFree());
        }
    }
}

TEST_P(ExchangeTest, AFailedPasswordWriteEndsAfterOneAttemptQuietly) {
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    BYTE f[32];
    BuildRaw(p, f, "PW", 3); // the relay knows no such command: error reply
    EXPECT_EQ(Send(p, f, 3), CRelayProtocol::kFailed);
    EXPECT_EQ(Sent(1), 1);
    EXPECT_TRUE(m_owner.messages.empty());
    EXPECT_TRUE(m_owner.posted.empty());
    EXPECT_TRUE(LinkMutexFree());
}

TEST_P(ExchangeTest, MissingAndCorruptRepliesGoToTheStationProbe) {
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    for (FaultKind kind : {FaultKind::NoReply, FaultKind::BadChecksum, FaultKind::ShortReply}) {
        SCOPED_TRACE(int(kind));
        OpenLink(GetParam());
        m_relay.ClearFaults();
        m_relay.InjectFault({kind, 3, "MR", 0});
        // The probe finds the relay under the project's own number: settled, link untouched.
        EXPECT_EQ(SendMr(p), CRelayProtocol::kEmptyOrSettled);
        EXPECT_EQ(Sent(4), 4); // three MR, one IR
        EXPECT_TRUE(g_link.IsOpen());
        EXPECT_EQ(m_owner.killPoll, 0);
        EXPECT_TRUE(LinkMutexFree());
    }
}

TEST_P(ExchangeTest, NoRelayAtAllDropsTheLink) {
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    m_relay.InjectFault({FaultKind::NoReply, -1, "", 0});
    m_owner.uploading = m_owner.downloading = TRUE;
    EXPECT_EQ(SendMr(p), CRelayProtocol::kFailed);
    EXPECT_EQ(Sent(6), 6); // three MR, three IR
    EXPECT_FALSE(m_owner.uploading);
    EXPECT_FALSE(m_owner.downloading);
    EXPECT_FALSE(m_owner.linked);
    EXPECT_EQ(m_owner.killPoll, 1);
    EXPECT_FALSE(g_link.IsOpen());
    ASSERT_EQ(m_owner.posted.size(), 1u);
    EXPECT_EQ(m_owner.posted[0].message, CRelayProtocol::kMsgShowText);
    EXPECT_EQ(m_owner.posted[0].text, "Communication Error!!!");
    EXPECT_TRUE(LinkMutexFree());
}

TEST_P(ExchangeTest, AdoptingTheRelaysStationNumber) {
    for (BOOL yes : {TRUE, FALSE}) {
        SCOPED_TRACE(yes);
        OpenLink(GetParam());
        m_relay.SetStation(12);
        g_nStationId = 5;
        m_owner = RecordingOwner{};
        m_owner.docStation = 5;
        m_owner.answerYes = yes;
        CRelayProtocol p(RelayProgram::Fbd, &m_owner);
        const int r = SendMr(p);
        ASSERT_EQ(m_owner.questions.size(), 1u);
        EXPECT_EQ(m_owner.questions[0], "Do you want to replace PC software ID with the Module ID?");
        EXPECT_TRUE(m_owner.lockHeldDuringDialogs.at(0));
        if (yes) {
            EXPECT_EQ(r, CRelayProtocol::kEmptyOrSettled);
            EXPECT_EQ(m_owner.docStation, 12);
            EXPECT_EQ(g_nStationId, 12);
            EXPECT_EQ(m_owner.startPoll, 1);
            EXPECT_EQ(m_owner.syncs, 1);
            EXPECT_TRUE(g_link.IsOpen());
            // The next exchange reaches the relay.
            EXPECT_EQ(SendMr(p), CRelayProtocol::kReplyOk);
        } else {
            EXPECT_EQ(r, CRelayProtocol::kFailed);
            EXPECT_FALSE(m_owner.linked);
            EXPECT_FALSE(g_link.IsOpen());
            EXPECT_EQ(g_nStationId, 5);
        }
        EXPECT_TRUE(LinkMutexFree());
    }
}

TEST_P(ExchangeTest, ProbeErrorsShowBrandIdError) {
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    // The exchange shows "Communication Error!!!" for code 9, the probe "Brand ID error".
    m_relay.InjectFault({FaultKind::NoReply, 3, "MR", 0});
    m_relay.InjectFault({FaultKind::ErrorCode, 1, "IR", '9'});
    EXPECT_EQ(SendMr(p), CRelayProtocol::kFailed);
    EXPECT_EQ(m_owner.messages, std::vector<std::string>{"Brand ID error"});
    EXPECT_EQ(m_owner.hideProgress, 1);
    ASSERT_EQ(m_owner.posted.size(), 1u);
    EXPECT_EQ(m_owner.posted[0].text, "Communication Error!!!");
    EXPECT_TRUE(LinkMutexFree());

    // Code 'A' is shown and the probe tries again, three times in all.
    OpenLink(GetParam());
    m_owner = RecordingOwner{};
    m_relay.ClearFaults();
    m_relay.InjectFault({FaultKind::NoReply, 3, "MR", 0});
    m_relay.InjectFault({FaultKind::ErrorCode, -1, "IR", 'A'});
    EXPECT_EQ(SendMr(p), CRelayProtocol::kFailed);
    EXPECT_EQ(m_owner.messages, (std::vector<std::string>(3, "Brand ID error")));
    EXPECT_TRUE(LinkMutexFree());
}

TEST_P(ExchangeTest, RangeSearchAfterAFailure) {
    g_bSearchStationId = 1;
    m_owner.searchFrom = 3;
    m_owner.searchTo = 40;
    m_owner.searchFound = 21;
    m_owner.uploading = TRUE;
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    m_relay.InjectFault({FaultKind::NoReply, 3, "MR", 0});
    EXPECT_EQ(SendMr(p), CRelayProtocol::kFailed);
    EXPECT_EQ(m_owner.searches, 1);
    EXPECT_EQ(m_owner.lastSearch.from, 3);
    EXPECT_EQ(m_owner.lastSearch.to, 40);
    EXPECT_TRUE(m_owner.lastSearch.quiet);
    EXPECT_TRUE(m_owner.lockHeldDuringDialogs.at(0));
    EXPECT_EQ(m_owner.docStation, 21);
    EXPECT_EQ(g_nStationId, 21);
    EXPECT_TRUE(m_owner.linked);
    EXPECT_EQ(m_owner.startPoll, 1);
    EXPECT_FALSE(m_owner.uploading);
    EXPECT_TRUE(LinkMutexFree());

    // None found: the link closes and the user is told.
    m_owner = RecordingOwner{};
    m_owner.searchFound = -1;
    m_relay.InjectFault({FaultKind::NoReply, 3, "MR", 0});
    g_nStationId = 1;
    EXPECT_EQ(SendMr(p), CRelayProtocol::kFailed);
    EXPECT_FALSE(g_link.IsOpen());
    EXPECT_EQ(m_owner.repaints, 1);
    EXPECT_EQ(m_owner.messages, std::vector<std::string>{"Communication Error!!!"});
    EXPECT_TRUE(LinkMutexFree());

    // Not linked: nothing is searched.
    OpenLink(GetParam());
    m_owner = RecordingOwner{};
    m_owner.linked = FALSE;
    m_relay.InjectFault({FaultKind::NoReply, 3, "MR", 0});
    EXPECT_EQ(SendMr(p), CRelayProtocol::kFailed);
    EXPECT_EQ(m_owner.searches, 0);
    EXPECT_TRUE(LinkMutexFree());
}

TEST_P(ExchangeTest, MonitoringFailuresArePostedNotShown) {
    m_owner.monitoring = TRUE;
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    m_relay.InjectFault({FaultKind::NoReply, -1, "", 0});
    EXPECT_EQ(SendMr(p), CRelayProtocol::kFailed);
    EXPECT_EQ(Sent(3), 3);
    EXPECT_EQ(m_owner.linkFailed, 1);
    EXPECT_EQ(m_owner.PostedMessages(),
              (std::vector<UINT>{CRelayProtocol::kMsgStopMonitor, CRelayProtocol::kMsgShowText}));
    EXPECT_EQ(m_owner.posted[1].text, "Communication Error!!!");
    EXPECT_TRUE(m_owner.messages.empty());
    EXPECT_TRUE(m_owner.questions.empty());
    EXPECT_TRUE(LinkMutexFree());

    // A monitor block read ("BR") that fails its check returns 11 after one attempt, with no failure
    // handling.
    m_owner = RecordingOwner{};
    m_owner.monitoring = TRUE;
    m_relay.ClearFaults();
    BYTE f[32];
    BuildRaw(p, f, "BRT05", 126);
    m_relay.InjectFault({FaultKind::BadChecksum, 1, "BRT", 0});
    m_relay.SetMonitorReply("BRT05", "0001234" + Zeros(1));
    EXPECT_EQ(Send(p, f, 126), CRelayProtocol::kMonitorReadFailed);
    // The exchange before went unanswered: the line is settled first ("IR"), then the read goes out once.
    EXPECT_EQ(Sent(2), 2);
    const std::vector<std::string> requests = relayemu::LoggedRequestBodies(m_relay.Log());
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(requests.end() - 2, requests.end()),
              (std::vector<std::string>{"IR", "BRT05"}));
    EXPECT_TRUE(m_owner.posted.empty());
    EXPECT_TRUE(LinkMutexFree());
}

// A record's reply that leaves the relay after the exchange stopped waiting for it (the record is sent again
// and that reply taken), the second reply later still, and the next record's request lost on the way: the
// next exchange's reply is its own record's, never the late reply of the record before (both are "FR" replies
// of the same length). The next exchange settles the line first: "IR", every frame before its reply dropped.
// The emulator holds each late reply back until the next request comes, so they come in this order whatever
// the machine's speed: the first with the record's second attempt, the second with the settling "IR".
TEST_P(ExchangeTest, ALateReplyAnswersOnlyItsOwnRequest) {
    m_relay.SetLadderMode(true);
    CRelayProtocol p(RelayProgram::Lad, &m_owner);
    const int nData = p.ReplyLength(83) - 10; // the record's bytes between "FR" and the checksum
    ASSERT_GT(nData, 4);
    m_relay.SetRecord("FRT01", "T01" + std::string(size_t(nData - 3), '1'));
    m_relay.SetRecord("FRT02", "T02" + std::string(size_t(nData - 3), '2'));
    m_relay.InjectFault({FaultKind::Held, 1, "FRT01", 0});
    m_relay.InjectFault({FaultKind::Held, 1, "FRT01", 0});
    m_relay.InjectFault({FaultKind::NoReply, 1, "FRT02", 0});
    BYTE f[32];
    BuildRaw(p, f, "FRT01", 83);
    ASSERT_EQ(Send(p, f, 83), CRelayProtocol::kReplyOk) << "the late reply, taken by the second attempt";
    EXPECT_EQ(Sent(2), 2);
    m_owner = RecordingOwner{};
    BuildRaw(p, f, "FRT02", 83);
    ASSERT_EQ(Send(p, f, 83), CRelayProtocol::kReplyOk);
    EXPECT_EQ(std::string((const char*)m_reply + 7, size_t(nData)),
              "T02" + std::string(size_t(nData - 3), '2'));
    const std::vector<std::string> requests = relayemu::LoggedRequestBodies(m_relay.Log());
    EXPECT_EQ(requests, (std::vector<std::string>{"FRT01", "FRT01", "IR", "FRT02", "FRT02"}));
    EXPECT_TRUE(m_owner.messages.empty());
    EXPECT_TRUE(LinkMutexFree());
}

// A paced reply that leaves the relay so late that only its head has come when the exchange stops waiting for
// it: the next attempt clears the line and sends again, and the late reply's tail, still coming, is no start
// of a reply. The attempt skips it and takes the reply to its own request. (Taken for the head of that reply,
// the tail made this attempt and the last one fail too, so one reply late by a few milliseconds failed the
// whole exchange, while a reply later still was taken on the next attempt.) The emulator sends the head at
// once and holds the tail back until the request comes again, so the reply is cut by the exchange's wait on
// any machine, however slow.
TEST_P(ExchangeTest, AReplyCutByTheWaitIsSkippedAndTheNextAttemptTakesItsOwn) {
    m_server.SetBaudPacing(19200);
    m_relay.SetLadderMode(true);
    CRelayProtocol p(RelayProgram::Lad, &m_owner);
    const int nReply = p.ReplyLength(83);
    const int nData = nReply - 10;
    m_relay.SetRecord("FRT01", "T01" + std::string(size_t(nData - 3), '1'));
    m_relay.InjectFault({FaultKind::Held, 1, "FRT01", nReply / 2});
    BYTE f[32];
    BuildRaw(p, f, "FRT01", 83);
    ASSERT_EQ(Send(p, f, 83), CRelayProtocol::kReplyOk);
    EXPECT_EQ(std::string((const char*)m_reply + 7, size_t(nData)),
              "T01" + std::string(size_t(nData - 3), '1'));
    EXPECT_EQ(Sent(2), 2) << "sent again after the late reply";
    EXPECT_TRUE(m_owner.messages.empty());
}

// The line is settled before an exchange that follows an attempt without its reply; a relay that misses the
// settling's "IR" still gets the request's own attempts: three, the "PW" write's one, each after a purge. (Sent
// straight to the failure handling, the mode read of a relay that answers it came back "settled" from the
// station probe with no reply to read, and a failing "PW" went to the probe instead of ending quietly.)
TEST_P(ExchangeTest, ALineThatDidNotSettleStillGetsTheRequestsAttempts) {
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    struct Case {
        const char* letters;
        int expected;
        int sent; // IR, then the request's attempts
    } cases[] = {{"MR", CRelayProtocol::kReplyOk, 2}, {"PW", CRelayProtocol::kFailed, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        OpenLink(GetParam());
        m_owner = RecordingOwner{};
        m_relay.ClearFaults();
        // An attempt without its reply: the next exchange settles the line first.
        m_relay.InjectFault({FaultKind::NoReply, 1, "MR", 0});
        ASSERT_EQ(SendMr(p), CRelayProtocol::kReplyOk);
        ASSERT_EQ(Sent(2), 2);
        m_relay.InjectFault({FaultKind::NoReply, 1, "IR", 0});
        BYTE f[32];
        BuildRaw(p, f, c.letters, 3);
        EXPECT_EQ(Send(p, f, 3), c.expected);
        EXPECT_EQ(Sent(c.sent), c.sent);
        const std::vector<std::string> requests = relayemu::LoggedRequestBodies(m_relay.Log());
        ASSERT_GE(requests.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(requests.end() - 2, requests.end()),
                  (std::vector<std::string>{"IR", c.letters}));
        if (c.expected == CRelayProtocol::kReplyOk) {
            EXPECT_EQ(m_reply[5], 'M');
            EXPECT_EQ(m_reply[6], 'R');
        }
        EXPECT_TRUE(m_owner.messages.empty());
        EXPECT_TRUE(m_owner.posted.empty());
        EXPECT_TRUE(m_owner.questions.empty());
        EXPECT_TRUE(g_link.IsOpen());
        EXPECT_TRUE(LinkMutexFree());
    }
}

// Two requests that share their first letter only: a late answer to Stop ("ST") is no answer to a system
// settings write ("SW"), though both replies are ten bytes long. The serial line is closed and opened again
// between them (Close Link, Link), so nothing is owed any more when the stale reply comes in; over TCP the
// new connection never sees the old one's reply.
TEST_P(ExchangeTest, ALateReplyWithTheSameFirstLetterAnswersOnlyItsOwnRequest) {
    if (GetParam())
        GTEST_SKIP() << "a new TCP connection leaves the old one's replies behind";
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    ASSERT_EQ(p.ReplyLength(5), p.ReplyLength(60));
    // The first Stop is answered after the exchange gave up on it, when it is sent again, so its second
    // attempt takes that answer; the second answer leaves with the next request, the first "SW", after the
    // line was opened again.
    m_relay.InjectFault({FaultKind::Held, 1, "ST", 0});
    m_relay.InjectFault({FaultKind::Held, 1, "ST", 0});
    m_relay.InjectFault({FaultKind::NoReply, 1, "SW", 0});
    BYTE f[32];
    p.BuildStopFrame(f);
    ASSERT_EQ(Send(p, f, 5), CRelayProtocol::kReplyOk);
    ASSERT_EQ(Sent(2), 2);
    OpenLink(false);
    m_owner = RecordingOwner{};
    p.BuildSystemWriteFrame(f, 1, 2, 3, 4, 5);
    ASSERT_EQ(Send(p, f, 60), CRelayProtocol::kReplyOk);
    EXPECT_EQ(m_reply[5], 'S');
    EXPECT_EQ(m_reply[6], 'W');
    const std::vector<std::string> requests = relayemu::LoggedRequestBodies(m_relay.Log());
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const std::string& r) { return r.rfind("SW", 0) == 0; }),
              2)
        << "the lost request sent again";
    EXPECT_TRUE(m_owner.messages.empty());
    EXPECT_TRUE(LinkMutexFree());
}

TEST_P(ExchangeTest, EachProtocolObjectReportsToItsOwnOwner) {
    // Two views on the one port: one monitoring, one not. Each exchange reaches only the owner of the object
    // that ran it, whichever ran last.
    RecordingOwner monitoring, editing;
    monitoring.monitoring = TRUE;
    CRelayProtocol forMonitor(RelayProgram::Fbd, &monitoring);
    CRelayProtocol forEditor(RelayProgram::Fbd);
    forEditor.SetLinkOwner(&editing);
    ASSERT_EQ(forEditor.GetLinkOwner(), &editing);

    m_relay.InjectFault({FaultKind::ErrorCode, -1, "", '2'});
    EXPECT_EQ(SendMr(forEditor), CRelayProtocol::kFailed);
    m_relay.ClearFaults();
    m_relay.InjectFault({FaultKind::NoReply, -1, "", 0});
    EXPECT_EQ(SendMr(forMonitor), CRelayProtocol::kFailed);
    m_relay.ClearFaults();

    EXPECT_EQ(editing.messages, std::vector<std::string>{"Run mode and command disable"});
    EXPECT_TRUE(editing.posted.empty());
    EXPECT_EQ(editing.linkFailed, 0);
    EXPECT_EQ(monitoring.PostedMessages(),
              (std::vector<UINT>{CRelayProtocol::kMsgStopMonitor, CRelayProtocol::kMsgShowText}));
    EXPECT_TRUE(monitoring.messages.empty());
    EXPECT_EQ(monitoring.linkFailed, 1);
    // The fixture's own owner saw none of it.
    EXPECT_TRUE(m_owner.messages.empty());
    EXPECT_TRUE(m_owner.posted.empty());
    EXPECT_EQ(m_owner.linkFailed, 0);
    EXPECT_TRUE(LinkMutexFree());
}

// QuarnFBD's Close Link while a project monitors: the monitor's next read meets the closed port. That is no
// lost relay (no "Communication Error!!!", no failure flag); the view that closed it ends the monitor.
// (QuarnLAD offers no Link while it monitors.)
TEST_P(ExchangeTest, AMonitorReadOnALinkClosedByTheUserReportsNothing) {
    m_owner.monitoring = TRUE;
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    ASSERT_EQ(SendMr(p), CRelayProtocol::kReplyOk);
    g_link.Close();
    EXPECT_EQ(SendMr(p), CRelayProtocol::kFailed);
    EXPECT_TRUE(m_owner.posted.empty());
    EXPECT_TRUE(m_owner.messages.empty());
    EXPECT_EQ(m_owner.linkFailed, 0);
    EXPECT_TRUE(LinkMutexFree());
}

TEST_P(ExchangeTest, LadReportsALostMonitorOncePerPeriod) {
    m_owner.monitoring = TRUE;
    CRelayProtocol p(RelayProgram::Lad, &m_owner);
    m_relay.InjectFault({FaultKind::NoReply, -1, "", 0});
    EXPECT_EQ(SendMr(p), CRelayProtocol::kFailed);
    EXPECT_EQ(SendMr(p), CRelayProtocol::kFailed);
    EXPECT_EQ(m_owner.PostedMessages(), std::vector<UINT>{CRelayProtocol::kMsgLadMonitorLost});
    EXPECT_EQ(m_owner.linkFailed, 1);
    EXPECT_TRUE(LinkMutexFree());
}

TEST_P(ExchangeTest, AWorkerNeverOpensADialog) {
    // Not monitoring (the flag was cleared meanwhile), but on a worker thread: flags and posts only.
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    m_relay.InjectFault({FaultKind::ErrorCode, -1, "", '2'});
    int r = -1;
    std::thread worker([&] {
        BYTE f[16];
        p.BuildModeReadFrame(f);
        BYTE reply[128];
        r = p.SendCommand(f, 3, reply);
    });
    worker.join();
    EXPECT_EQ(r, CRelayProtocol::kFailed);
    EXPECT_TRUE(m_owner.messages.empty());
    EXPECT_EQ(m_owner.PostedMessages(),
              (std::vector<UINT>{CRelayProtocol::kMsgStopMonitor, CRelayProtocol::kMsgShowText}));
    EXPECT_TRUE(LinkMutexFree());
}

INSTANTIATE_TEST_SUITE_P(Links, ExchangeTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Tcp" : "Pty"; });

// ---------------------------------------------------------------------------------------------------------------
// The station probe's texts, over loopback TCP (the probe's port handling over both links is above).

namespace {

class ProbeCodeTest : public LinkFixture {
protected:
    int SendMr(CRelayProtocol& p) {
        BYTE f[16], reply[256];
        p.BuildModeReadFrame(f);
        return p.SendCommand(f, 3, reply);
    }
};

} // namespace

TEST_F(ProbeCodeTest, AProbeAnsweredWithAnUnknownCodeShowsItsTextThenTheFailure) {
    // The probe's error reply with a code no relay error has: "Zeph the other error" when the relay's byte 4
    // is '1', else a message without text; either way the failed exchange then tells "Communication Error!!!".
    struct Case {
        char brand;
        int code;
        const char* shown;
    } cases[] = {
        {'1', 'B', "Zeph the other error"},
        {'D', relayemu::kNulErrorCode, ""},
    };
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        OpenLink(true);
        m_owner = RecordingOwner{};
        m_relay.With([&](relayemu::RelayState& st) {
            st.config.brand = c.brand;
            st.config.acceptedBrands = "D";
        });
        m_relay.ClearFaults();
        m_relay.InjectFault({FaultKind::NoReply, 3, "MR", 0});
        m_relay.InjectFault({FaultKind::ErrorCode, 1, "IR", c.code});
        EXPECT_EQ(SendMr(p), CRelayProtocol::kFailed);
        EXPECT_EQ(m_owner.messages, std::vector<std::string>{c.shown});
        ASSERT_EQ(m_owner.posted.size(), 1u);
        EXPECT_EQ(m_owner.posted[0].message, CRelayProtocol::kMsgShowText);
        EXPECT_EQ(m_owner.posted[0].text, "Communication Error!!!");
        EXPECT_EQ(m_owner.hideProgress, 1);
        EXPECT_TRUE(LinkMutexFree());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Reply kinds, over the pseudo-terminal.

namespace {

class ReplyKindTest : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        OpenLink(false);
    }
    int Send(CRelayProtocol& p, BYTE* request, int command) {
        std::memset(m_reply, 0, sizeof m_reply);
        m_before = m_relay.RequestCount();
        return p.SendCommand(request, command, m_reply);
    }
    // The requests the relay handled during the last Send, once it handled `expected` of them.
    int Sent(int expected) { return RequestsSince(m_before, expected); }
    BYTE m_reply[256];
    int m_before = 0;
};

// Block record data (from reply byte 7) of `length` bytes with the kind at `kindAt` (reply offsets).
std::string Record(size_t replyLength, size_t kindAt, const std::string& kind, size_t extraAt = 0,
                   char extra = 0) {
    std::string d = Zeros(replyLength - 10);
    d.replace(kindAt - 7, kind.size(), kind);
    if (extraAt)
        d[extraAt - 7] = extra;
    return d;
}

} // namespace

TEST_F(ReplyKindTest, OldGenerationBlockReadSwitchesAndPausesOnlyBeforeTheSwitchedSend) {
    m_owner.firmware = 2.5f;
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    // A counter in mode 8: command 13, 41 bytes, though the caller guessed 8 (24 bytes).
    m_relay.SetRecord("DRB09", Record(41, 10, "1C", 12, '8'));
    BYTE f[16];
    p.BuildBlockReadFrame(f, 9);
    const int64_t before = ClockMs();
    EXPECT_EQ(Send(p, f, 8), CRelayProtocol::kReplyOk);
    EXPECT_EQ(Sent(2), 2);
    EXPECT_EQ(ClockMs() - before, 50);
    EXPECT_EQ(m_reply[40], 0x03);

    // A reply of the guessed kind needs no second send and no pause.
    m_relay.SetRecord("DRB10", Record(24, 10, "0X"));
    p.BuildBlockReadFrame(f, 10);
    const int64_t again = ClockMs();
    EXPECT_EQ(Send(p, f, 8), CRelayProtocol::kReplyOk);
    EXPECT_EQ(Sent(1), 1);
    EXPECT_EQ(ClockMs(), again);
}

TEST_F(ReplyKindTest, NewGenerationBlockReadSwitches) {
    m_owner.firmware = 3.1f;
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    struct Case {
        std::string kind;
        size_t extraAt;
        char extra;
        int command;
    } cases[] = {
        {"1T", 20, '7', 99}, {"1C", 20, '8', 101}, {"1R", 0, 0, 102}, {"1G", 0, 0, 103},
        {"2S", 0, 0, 104},   {"2R", 0, 0, 109},    {"0B", 0, 0, 134}, {"3U", 0, 0, 132},
    };
    int block = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const int length = p.ReplyLength(c.command);
        char key[16];
        std::snprintf(key, sizeof key, "DRB%03d", block);
        m_relay.SetRecord(key, Record(size_t(length), 11, c.kind, c.extraAt, c.extra));
        BYTE f[16];
        p.BuildBlockReadFrame3(f, block++);
        EXPECT_EQ(Send(p, f, 97), CRelayProtocol::kReplyOk);
        EXPECT_EQ(m_reply[length - 1], 0x03);
    }
}

TEST_F(ReplyKindTest, AnEmptyBlockReturnsOneWithoutItsChecksum) {
    for (float fw : {2.5f, 3.1f}) {
        m_owner.firmware = fw;
        CRelayProtocol p(RelayProgram::Fbd, &m_owner);
        BYTE f[16];
        if (fw > 3) {
            m_relay.SetRecord("DRB005", Record(28, 11, "00"));
            p.BuildBlockReadFrame3(f, 5);
        } else {
            m_relay.SetRecord("DRB05", Record(24, 10, "00"));
            p.BuildBlockReadFrame(f, 5);
        }
        m_relay.InjectFault({FaultKind::BadChecksum, 1, "DRB", 0});
        EXPECT_EQ(Send(p, f, fw > 3 ? 97 : 8), CRelayProtocol::kEmptyOrSettled);
        EXPECT_EQ(Sent(1), 1);
        EXPECT_TRUE(LinkMutexFree());
    }
}

TEST_F(ReplyKindTest, TheBlockMapReadIsNotSwitched) {
    // The map of used blocks carries digits where a block record carries its kind.
    m_owner.firmware = 3.1f;
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    m_relay.SetRecord("DRB999", Record(75, 11, "1T", 20, '7'));
    BYTE f[16];
    p.BuildBlockReadFrame3(f, 999);
    EXPECT_EQ(Send(p, f, 129), CRelayProtocol::kReplyOk);
    EXPECT_EQ(Sent(1), 1);
    EXPECT_EQ(m_reply[74], 0x03);
}

TEST_F(ReplyKindTest, CounterReadsWhileMonitoringPickTheirLengthByTheEtx) {
    m_owner.monitoring = TRUE;
    struct Case {
        float firmware;
        size_t replyLength;
        int callerCommand;
    } cases[] = {
        {3.1f, 19, 127}, {3.1f, 19, 128}, {3.1f, 23, 128}, {2.5f, 16, 40}, {2.5f, 20, 41}, {2.5f, 16, 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replyLength);
        m_owner.firmware = c.firmware;
        CRelayProtocol p(RelayProgram::Fbd, &m_owner);
        m_relay.SetMonitorReply("BRC01", Zeros(c.replyLength - 10));
        BYTE f[32];
        BuildRaw(p, f, "BRC01", c.callerCommand);
        EXPECT_EQ(Send(p, f, c.callerCommand), CRelayProtocol::kReplyOk);
        EXPECT_EQ(Sent(1), 1);
        EXPECT_EQ(m_reply[c.replyLength - 1], 0x03);
    }
    // A damaged one is a failed monitor read at once.
    m_owner.firmware = 3.1f;
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    m_relay.SetMonitorReply("BRC01", Zeros(9));
    m_relay.InjectFault({FaultKind::BadChecksum, 1, "BRC", 0});
    BYTE f[32];
    BuildRaw(p, f, "BRC01", 127);
    EXPECT_EQ(Send(p, f, 127), CRelayProtocol::kMonitorReadFailed);
    EXPECT_EQ(Sent(1), 1);
}

TEST_F(ReplyKindTest, PwmStageReadIsLeftToTheCaller) {
    m_owner.monitoring = TRUE;
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    m_relay.SetMonitorReply("BRP01", "0003" + std::string("05000250") + Zeros(0));
    BYTE f[32];
    BuildRaw(p, f, "BRP01", 63);
    EXPECT_EQ(Send(p, f, 63), CRelayProtocol::kMonitorReadFailed);
    EXPECT_EQ(Sent(1), 1);
    // The short form: ETX at 21, the stage at 10 and the period and width after it.
    EXPECT_EQ(m_reply[21], 0x03);
    EXPECT_EQ(m_reply[10], '3');
    EXPECT_EQ(std::string((const char*)m_reply + 11, 8), "05000250");
}

// The long form (a newer relay of its own choice): "P01", the stage at byte 10, the width in bytes 11-15 and
// the period in 16-20, the checksum at 21-22 and the ETX at 23. Monitoring, it is read whole in one attempt
// and left to the caller; outside monitoring the second attempt expects the long form and takes it.
TEST_F(ReplyKindTest, PwmStageReadOfTheLongFormIsReadWhole) {
    m_owner.monitoring = TRUE;
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    m_relay.SetMonitorReply("BRP01", std::string("P01") + "3" + "01500" + "01200");
    BYTE f[32];
    BuildRaw(p, f, "BRP01", 63);
    // 0x02 and "#01DBRP0130150001200" add up to 0x42B.
    const std::string whole = std::string("\x02#01DBRP01") + "3" + "01500" + "01200" + "2B" + '\x03';
    EXPECT_EQ(Send(p, f, 63), CRelayProtocol::kMonitorReadFailed);
    EXPECT_EQ(Sent(1), 1);
    EXPECT_EQ(std::string((const char*)m_reply, 24), whole);

    m_owner.monitoring = FALSE;
    const int64_t before = ClockMs();
    EXPECT_EQ(Send(p, f, 63), CRelayProtocol::kReplyOk);
    EXPECT_EQ(Sent(2), 2);
    EXPECT_EQ(ClockMs() - before, 50); // the pause before the send under the switched number
    EXPECT_EQ(std::string((const char*)m_reply, 24), whole);
    EXPECT_EQ(m_relay.NoiseBytes(), 0u);
}

TEST_F(ReplyKindTest, OperandReadOfPwmEndsAtItsEtx) {
    m_owner.firmware = 3.1f;
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    m_relay.SetRecord("ORP00", "P1" + Zeros(40));
    BYTE f[16];
    p.BuildOperandReadFrame(f, 118, 0);
    EXPECT_EQ(Send(p, f, 118), CRelayProtocol::kReplyOk);
    EXPECT_EQ(Sent(1), 1);
    EXPECT_EQ(m_reply[51], 0x03);
}

TEST_F(ReplyKindTest, LadRunsAMonitorReadAgainUnderTheMatchingNumber) {
    m_owner.monitoring = TRUE;
    CRelayProtocol p(RelayProgram::Lad, &m_owner);
    m_relay.SetMonitorReply("BRC01", Zeros(9)); // 19 bytes, ETX at 18: command 135
    BYTE f[32];
    BuildRaw(p, f, "BRC01", 136);
    const int64_t before = ClockMs();
    EXPECT_EQ(Send(p, f, 136), CRelayProtocol::kReplyOk);
    EXPECT_EQ(Sent(2), 2);
    EXPECT_EQ(ClockMs(), before); // no pause, a clear instead
    EXPECT_EQ(m_reply[18], 0x03);
}

TEST_F(ReplyKindTest, AReplyThatSwitchesTheCommandNeverSendsMoreThanTheCallersFrame) {
    // A ten-byte request answered with what looks like a program-part reply ("FRP", '2' at byte 10) makes
    // the exchange expect that command's reply; its retries still send the caller's ten bytes, never the
    // thirteen of the other command's request (bytes past the end of the caller's buffer).
    CRelayProtocol p(RelayProgram::Lad, &m_owner);
    ASSERT_GT(p.RequestLength(96), p.RequestLength(3));
    m_relay.RegisterCommand(
        {"FR", 10, 16, false, false, false,
         [](relayemu::RelayState&, const std::string&) { return relayemu::Reply::Data("P002"); }});
    std::vector<BYTE> request(size_t(p.RequestLength(3))); // exactly the caller's frame, on the heap
    BuildRaw(p, request.data(), "FR", 3);
    const size_t noiseBefore = m_relay.NoiseBytes();
    m_relay.ClearLog();
    Send(p, request.data(),
         3); // fails after its three attempts (what follows the failure is not this test's)
    int frames = 0;
    for (const std::string& line : m_relay.Log())
        frames += line.rfind("> ", 0) == 0 && line.find("FR") != std::string::npos;
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(m_relay.NoiseBytes(), noiseBefore);
}

TEST_F(ReplyKindTest, ExchangesFromTwoThreadsDoNotInterleave) {
    // The window thread and a worker both exchange; each gets its own reply.
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    std::atomic<int> bad{0};
    std::thread worker([&] {
        for (int i = 0; i < 20; ++i) {
            BYTE f[16], reply[128];
            p.BuildSrFrame(f);
            if (p.SendCommand(f, 59, reply) != CRelayProtocol::kReplyOk || reply[5] != 'S')
                ++bad;
        }
    });
    for (int i = 0; i < 20; ++i) {
        BYTE f[16];
        p.BuildModeReadFrame(f);
        if (Send(p, f, 3) != CRelayProtocol::kReplyOk || m_reply[5] != 'M')
            ++bad;
    }
    worker.join();
    EXPECT_EQ(bad, 0);
    EXPECT_TRUE(LinkMutexFree());
}
