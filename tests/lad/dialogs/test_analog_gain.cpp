// The analog inputs' gain and offset: the stored bytes and texts by hand from the input table's layout, the
// typing rules, and the dialog (template 214) from Online > Analog Gains on the real view, linked through
// Online > Link to the relay emulator where a test links (the relay's firmware as the link test reads it): the
// "AW" frames assembled by hand, which inputs are sent by firmware, an input set back to the defaults sent too, a failed
// exchange stopping the sending, and a gain that is no integer keeping the dialog open with nothing stored.
#include "lad/dialogs/AnalogGainDlg.h"

#include "tests/lad/dialogs/LadRelayFixture.h"
#include "tests/lad/view/sim/RelayViewFixture.h"

#include "platform/testing/Snapshot.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

std::vector<int> EntryBytes(const CLadProgram& p, int k) {
    const BYTE* e = p.m_tblA + 1 + 10 * (k - 1);
    return {e[1], e[2], e[3], e[4]};
}

void SetEntry(CLadProgram& p, int k, std::vector<int> bytes) {
    BYTE* e = p.m_tblA + 1 + 10 * (k - 1);
    for (int i = 0; i < 4; ++i)
        e[i + 1] = (BYTE)bytes[(size_t)i];
}

CLadProgram NewProgram() {
    CLadProgram p;
    p.InitBlockTables();
    return p;
}

TEST(AnalogGain, OffsetTypingRules) {
    const struct {
        const char* text;
        bool allowed;
    } cases[] = {
        {"", true},    {"+", true},    {"-", true},    {"5", true},     {"0", false},   {"x", false},
        {"+0", true},  {"-9", true},   {"15", true},   {"05", false},   {"+5", true},   {"+05", false},
        {"-50", true}, {"-51", false}, {"+50", true},  {"+60", false},  {"150", false}, {"015", false},
        {"+-", false}, {"+5-", false}, {"1234", false}, {"99", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsOffsetText(c.text), c.allowed) << '"' << c.text << '"';
}

TEST(AnalogGain, GainTexts) {
    const struct {
        const char* text;
        int gain;
    } cases[] = {{"10", 10},   {"1", 1}, {"999", 999}, {"0", -1},
                 {"1000", -1}, {"", -1}, {"1a", -1},   {"-5", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(GainOfText(c.text), c.gain) << '"' << c.text << '"';
}

// Bytes 1-4 of the entry: gain hundreds, gain tens and ones in BCD, sign 0x10 for negative, offset in BCD.
TEST(AnalogGain, StoredBytesByHand) {
    const struct {
        int gain;
        const char* offset;
        std::vector<int> bytes;
    } cases[] = {
        {10, "", {0x00, 0x10, 0x00, 0x00}},   {999, "-50", {0x09, 0x99, 0x10, 0x50}},
        {1, "+5", {0x00, 0x01, 0x00, 0x05}},  {250, "-", {0x02, 0x50, 0x10, 0x00}},
        {37, "7", {0x00, 0x37, 0x00, 0x07}},  {120, "+23", {0x01, 0x20, 0x00, 0x23}},
        {5, "15", {0x00, 0x05, 0x00, 0x15}},  {100, "+", {0x01, 0x00, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        CLadProgram p = NewProgram();
        WriteAnalogGain(p, 3, c.gain, c.offset);
        EXPECT_EQ(EntryBytes(p, 3), c.bytes) << c.gain << " " << c.offset;
        EXPECT_EQ(p.m_tblA[1 + 20], 0x83) << "the entry number stays";
    }
}

TEST(AnalogGain, OpeningTexts) {
    const struct {
        std::vector<int> bytes;
        int gain;
        const char* offset;
    } cases[] = {{{0x00, 0x10, 0x00, 0x00}, 10, "+0"},
                 {{0x00, 0x10, 0x10, 0x05}, 10, "-5"},
                 {{0x01, 0x23, 0x00, 0x23}, 123, "+23"},
                 {{0x09, 0x99, 0x10, 0x50}, 999, "-50"}};
    for (const auto& c : cases) {
        CLadProgram p = NewProgram();
        SetEntry(p, 8, c.bytes);
        const AnalogGainField f = ReadAnalogGain(p, 8);
        EXPECT_EQ(f.nGain, c.gain);
        EXPECT_STREQ(f.strOffset, c.offset);
    }
}

// The defaults are sent only when the dialog set an input back to them; firmware 1.6 and below sends inputs
// 1-4 only.
TEST(AnalogGain, InputsToSend) {
    CLadProgram before = NewProgram();
    SetEntry(before, 3, {0x00, 0x20, 0x00, 0x00});
    CLadProgram after = before;
    SetEntry(after, 2, {0x02, 0x50, 0x10, 0x05});
    SetEntry(after, 3, {0x00, 0x10, 0x00, 0x00}); // set back to the defaults
    SetEntry(after, 6, {0x00, 0x11, 0x00, 0x00});
    EXPECT_EQ(AnalogGainInputsToSend(before, after, 3.0f), (std::vector<int>{2, 3, 6}));
    EXPECT_EQ(AnalogGainInputsToSend(before, after, 1.6f), (std::vector<int>{2, 3}));
    EXPECT_EQ(AnalogGainInputsToSend(after, after, 3.0f), (std::vector<int>{2, 6}));
    EXPECT_STREQ(AnalogGainFrameData(after, 2), "2250-05");
    EXPECT_STREQ(AnalogGainFrameData(after, 3), "3010+00");
}

// Online > Analog Gains on QuarnLAD's real view, the relay emulator's ladder relay at station 1 on its
// pseudo-terminal, linked through Online > Link where a test links.
class AnalogGainDialogTest : public LadRelayViewTest {
protected:
    void SetUp() override {
        LadRelayViewTest::SetUp();
        if (HasFatalFailure())
            return;
        StartRelay(1, true);
    }
    // Online > Link on a relay of this firmware ("x.y"): linked, the project as it was, the relay's log cleared.
    void LinkWithFirmware(const char* pszFirmware) {
        relay.SetFirmware(pszFirmware);
        LinkByDialog();
        ASSERT_TRUE(env.Respond().VerifyAllAnswered());
        ASSERT_EQ(view->m_session.m_bCommPoll, 1);
        ASSERT_FLOAT_EQ(view->m_session.m_fFirmwareVersion, (float)std::atof(pszFirmware));
        ASSERT_FALSE(ActiveDoc()->IsModified());
        relay.ClearLog();
    }
    // Online > Analog Gains, the dialog as `script` leaves it.
    void Run(const std::function<void(DialogDriver&)>& script) {
        env.Respond().Expect(CAnalogGainDlg::IDD, script);
        Command(ID_ONLINE_ANALOG_GAINS);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    }
    std::vector<std::string> Requests() { return RelayRequests(relay); }
};

TEST_F(AnalogGainDialogTest, OkStoresAndSendsTheChangedAndNonDefaultInputs) {
    CLadProgram& program = view->m_program; // the project's inputs 3 and 6 away from the defaults
    SetEntry(program, 3, {0x00, 0x20, 0x00, 0x00});
    SetEntry(program, 6, {0x00, 0x11, 0x00, 0x00});
    LinkWithFirmware("3.0");
    Run([](DialogDriver& d) {
        EXPECT_STREQ(d.Text(CAnalogGainDlg::GainEdit(1)), "10");
        EXPECT_STREQ(d.Text(CAnalogGainDlg::OffsetEdit(1)), "+0");
        EXPECT_STREQ(d.Text(CAnalogGainDlg::GainEdit(3)), "20");
        d.SetText(CAnalogGainDlg::GainEdit(2), "250");
        d.SetText(CAnalogGainDlg::OffsetEdit(2), "-5");
        d.SetText(CAnalogGainDlg::GainEdit(3), "10");
        // Refused keys give the text before them back.
        d.SetText(CAnalogGainDlg::GainEdit(4), "1000");
        EXPECT_STREQ(d.Text(CAnalogGainDlg::GainEdit(4)), "10");
        d.SetText(CAnalogGainDlg::OffsetEdit(4), "-51");
        EXPECT_STREQ(d.Text(CAnalogGainDlg::OffsetEdit(4)), "+0");
        d.SetText(CAnalogGainDlg::OffsetEdit(5), "0");
        EXPECT_STREQ(d.Text(CAnalogGainDlg::OffsetEdit(5)), "+0");
        platform::test::SaveSnapshot(d.Window(), QUARN_ARTEFACT_DIR "/lad-analog-gain.png");
        d.Ok();
    });
    EXPECT_TRUE(ActiveDoc()->IsModified()) << "OK stored the inputs";
    EXPECT_EQ(EntryBytes(program, 2), (std::vector<int>{0x02, 0x50, 0x10, 0x05}));
    EXPECT_EQ(EntryBytes(program, 3), (std::vector<int>{0x00, 0x10, 0x00, 0x00}));
    // Inputs 2, 3 and 6 sent, in that order.
    EXPECT_EQ(Requests(), (std::vector<std::string>{Logged(RawRequest("AW2250-05")), Logged(RawRequest("AW3010+00")),
                                                    Logged(RawRequest("AW6011+00"))}));
    EXPECT_EQ(relay.With([](relayemu::RelayState& s) { return s.analog[2]; }), "250-05");
}

TEST_F(AnalogGainDialogTest, OldFirmwareSendsTheFirstFourInputsOnly) {
    CLadProgram& program = view->m_program;
    SetEntry(program, 6, {0x00, 0x11, 0x00, 0x00});
    SetEntry(program, 1, {0x00, 0x12, 0x00, 0x00});
    LinkWithFirmware("1.6");
    Run([](DialogDriver& d) { d.Ok(); });
    // Input 1 sent alone.
    EXPECT_EQ(Requests(), (std::vector<std::string>{Logged(RawRequest("AW1012+00"))}));
}

TEST_F(AnalogGainDialogTest, WithoutALinkNothingIsSent) {
    CLadProgram& program = view->m_program;
    ASSERT_EQ(view->m_session.m_bCommPoll, 0) << "not linked";
    relay.ClearLog();
    Run([](DialogDriver& d) {
        d.SetText(CAnalogGainDlg::GainEdit(1), "11");
        d.Ok();
    });
    EXPECT_EQ(EntryBytes(program, 1), (std::vector<int>{0x00, 0x11, 0x00, 0x00}));
    EXPECT_TRUE(Requests().empty());
}

// A gain edit is read as an integer at every change: an empty or non-numeric text gets the framework's
// integer message and leaves the gain as it was (the text stays for the user to correct), 0 and 1000 give the
// gain before them back, a number in 1-999 is taken and shown as a number ("+25" as "25"). Input 3 ends at
// 25, input 4 at 10 (0x00 0x10), input 6 at 7.
TEST_F(AnalogGainDialogTest, GainEditsReadIntegersAsTheyAreTyped) {
    CLadProgram& program = view->m_program;
    const CString integerMessage = platform::FrameworkString(AFX_IDP_PARSE_INT);
    Run([&](DialogDriver& d) {
        const int g3 = CAnalogGainDlg::GainEdit(3), g4 = CAnalogGainDlg::GainEdit(4),
                  g6 = CAnalogGainDlg::GainEdit(6);
        env.Respond().ExpectMessageBox((const char*)integerMessage, IDOK);
        d.SetText(g3, "");
        EXPECT_TRUE(env.Respond().VerifyAllAnswered()) << "an empty gain";
        EXPECT_STREQ(d.Text(g3), "");
        d.SetText(g3, "0");
        EXPECT_STREQ(d.Text(g3), "10") << "0 gives the gain before it back";
        d.SetText(g3, "+25");
        EXPECT_STREQ(d.Text(g3), "25");
        d.SetText(g3, "1000");
        EXPECT_STREQ(d.Text(g3), "25");
        env.Respond().ExpectMessageBox((const char*)integerMessage, IDOK);
        d.SetText(g4, "4x");
        EXPECT_TRUE(env.Respond().VerifyAllAnswered()) << "a gain that is no number";
        d.SetText(g4, "0");
        EXPECT_STREQ(d.Text(g4), "10");
        d.SetText(g6, "7");
        d.Ok();
    });
    EXPECT_TRUE(ActiveDoc()->IsModified()) << "OK stored the inputs";
    EXPECT_EQ(EntryBytes(program, 3), (std::vector<int>{0x00, 0x25, 0x00, 0x00}));
    EXPECT_EQ(EntryBytes(program, 4), (std::vector<int>{0x00, 0x10, 0x00, 0x00}));
    EXPECT_EQ(EntryBytes(program, 6), (std::vector<int>{0x00, 0x07, 0x00, 0x00}));
}

// A failed exchange ends the sending; the program keeps what OK stored and the dialog closes.
TEST_F(AnalogGainDialogTest, FailedExchangeStopsTheSending) {
    CLadProgram& program = view->m_program;
    LinkWithFirmware("3.0");
    relay.InjectFault({relayemu::FaultKind::NoReply, -1, "AW", 0});
    Run([](DialogDriver& d) {
        d.SetText(CAnalogGainDlg::GainEdit(1), "11");
        d.SetText(CAnalogGainDlg::GainEdit(2), "12");
        d.Ok();
    });
    // Only input 1 went out (again as it went unanswered); input 2 was not sent. The relay answered the
    // station probe that followed with the project's number: the link stays, with nothing to tell.
    std::vector<std::string> sent;
    for (const std::string& r : Requests())
        if (r.find("DAW") != std::string::npos)
            sent.push_back(r);
    ASSERT_FALSE(sent.empty());
    for (const std::string& r : sent)
        EXPECT_EQ(r, Logged(RawRequest("AW1011+00")));
    EXPECT_EQ(view->m_session.m_bCommPoll, 1);
    EXPECT_EQ(EntryBytes(program, 1), (std::vector<int>{0x00, 0x11, 0x00, 0x00}));
    EXPECT_EQ(EntryBytes(program, 2), (std::vector<int>{0x00, 0x12, 0x00, 0x00}));
}

// OK with a gain that is no integer: every field is checked first, nothing is stored or sent, and the dialog
// stays open until the field is corrected. The framework's message is its integer message, already as the
// field is emptied.
TEST_F(AnalogGainDialogTest, GainThatIsNoIntegerStoresNothing) {
    CLadProgram& program = view->m_program;
    LinkWithFirmware("3.0");
    const CLadProgram before = program;
    const CString integerMessage = platform::FrameworkString(AFX_IDP_PARSE_INT);
    Run([&](DialogDriver& d) {
        d.SetText(CAnalogGainDlg::GainEdit(1), "55");
        env.Respond().ExpectMessageBox((const char*)integerMessage, IDOK);
        d.SetText(CAnalogGainDlg::GainEdit(5), "");
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        env.Respond().ExpectMessageBox((const char*)integerMessage, IDOK);
        d.Ok();
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_TRUE(::IsWindowVisible(d.Window()));
        EXPECT_FALSE(ActiveDoc()->IsModified());
        EXPECT_TRUE(program == before);
        EXPECT_TRUE(Requests().empty());
        d.Cancel();
    });
    EXPECT_FALSE(ActiveDoc()->IsModified()) << "Cancel stored nothing";
    EXPECT_TRUE(program == before);
}

// The offsets typed key by key into the edits: a lone 0 is refused, "+05" stops at "+0" (a second character
// 0 of three), "-51" at "-5" (beyond -50), "-50" is taken; OK stores sign and digits by hand.
TEST_F(AnalogGainDialogTest, OffsetsTypedKeyByKeyFollowTheirRules) {
    CLadProgram& program = view->m_program;
    Run([&](DialogDriver& d) {
        const struct {
            int k;
            const char* typed;
            const char* kept;
        } typing[] = {{1, "0", "+0"}, {2, "+05", "+0"}, {3, "-51", "-5"}, {4, "-50", "-50"}, {5, "+", "+"}};
        for (const auto& t : typing) {
            d.Type(CAnalogGainDlg::OffsetEdit(t.k), t.typed);
            EXPECT_STREQ(d.Text(CAnalogGainDlg::OffsetEdit(t.k)), t.kept) << t.typed;
        }
        d.Ok();
    });
    EXPECT_TRUE(ActiveDoc()->IsModified()) << "OK stored the inputs";
    EXPECT_EQ(EntryBytes(program, 1), (std::vector<int>{0x00, 0x10, 0x00, 0x00}));
    EXPECT_EQ(EntryBytes(program, 2), (std::vector<int>{0x00, 0x10, 0x00, 0x00}));
    EXPECT_EQ(EntryBytes(program, 3), (std::vector<int>{0x00, 0x10, 0x10, 0x05}));
    EXPECT_EQ(EntryBytes(program, 4), (std::vector<int>{0x00, 0x10, 0x10, 0x50}));
    EXPECT_EQ(EntryBytes(program, 5), (std::vector<int>{0x00, 0x10, 0x00, 0x00}));
}

} // namespace
} // namespace lad::test
