// The relay session's Link, Write and Read with a host that records what the window would show, against the
// emulated relay: the set-up a Write sends, every refusal showing its text with nothing sent after it, a
// Read that replaces the program only when whole, and a Read that fails midway leaving program and link
// settings as they were.
#include "TransferTestSupport.h"

#include "tests/fbd/link/image/EveryKind.h"

#include "common/link/RelayTables.h"
#include "fbd/app/shell/ViewParts.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/link/transfer/SwnSettings.h"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <set>

using namespace fbd;
using namespace fbd::image;
using namespace fbd::image::test;
using namespace fbd::transfer;
using namespace fbd::transfer::test;

namespace {

class RecordingHost : public IRelayHost {
public:
    void SetPartTimer(UINT nId, UINT) override { timers.insert(nId); }
    void KillPartTimer(UINT nId) override { timers.erase(nId); }
    void HideProgressWindow() override { ++hides; }
    void RepaintView() override {}
    int DocStationId() override { return station; }
    void SetDocStation(int n) override { station = n; }
    void ShowMessageDialog(const CString& s) override { messages.emplace_back((const char*)s); }
    BOOL AskQuestion(const CString& s) override {
        questions.emplace_back((const char*)s);
        if (answers.empty())
            return TRUE;
        const BOOL a = answers.front();
        answers.pop_front();
        return a;
    }
    BOOL RunStationSearch(int, int, BOOL, int& found) override {
        found = -1;
        return FALSE;
    }
    void PostToMainFrame(UINT, WPARAM wParam, LPARAM) override { delete reinterpret_cast<CString*>(wParam); }
    void SetFrameStatusPane(int pane, const CString& s) override { panes[pane] = (const char*)s; }

    void ShowTransferProgress(const CString& s, int pos, int range, bool) override {
        if (captions.empty() || captions.back() != (const char*)s)
            captions.emplace_back((const char*)s);
        progress.push_back({(const char*)s, pos, range});
    }
    void ShowNotice(const CString& s) override { notices.emplace_back((const char*)s); }
    int AskYesNoCancel(const CString& s) override {
        questions.emplace_back((const char*)s);
        return yesNoCancel;
    }
    int DocModelCode() override { return docCode; }
    std::unique_ptr<COperandPool> ModelPool(int) override { return std::make_unique<COperandPool>(Counts()); }
    BOOL IsDocModified() override { return modified; }
    BOOL SaveDocumentAs() override {
        ++saves;
        return saveOk;
    }
    BOOL IsProgramComplete() override { return complete; }
    BOOL PromptRelayPassword(int& n, BOOL* pbCancelled) override {
        ++prompts;
        n = 0;
        if (pbCancelled)
            *pbCancelled = promptCancelled;
        return FALSE;
    }
    void StartMonitor() override { ++monitorStarts; }
    int DocModelIndex() override { return docIndex; }
    void TakeLinkedModel(int n) override { docIndex = n; }
    void AdoptReadProgram(CFbdProgram& read, COperandPool&, int nModelIndex) override {
        adopted = std::make_unique<CFbdProgram>(read);
        adoptedModel = nModelIndex;
    }

    std::set<UINT> timers;
    int station = 1, hides = 0, prompts = 0, monitorStarts = 0, saves = 0;
    int docCode = 0x10, docIndex = 4, yesNoCancel = IDNO, adoptedModel = -1;
    BOOL modified = FALSE, saveOk = TRUE, complete = TRUE, promptCancelled = FALSE;
    std::deque<BOOL> answers;
    std::vector<std::string> messages, questions, notices, captions;
    struct Step {
        std::string caption;
        int pos, range;
        bool operator==(const Step&) const = default;
    };
    std::vector<Step> progress; // every position the progress window was given
    std::map<int, std::string> panes;
    std::unique_ptr<CFbdProgram> adopted;
};

// A second project on the same link, its session linked to a relay of the given firmware: what a Read brings
// it is handed to its host.
struct SecondProject {
    SecondProject(float fFirmware, const char* pszText) {
        session.m_bLinked = 1;
        session.m_fFirmwareVersion = fFirmware;
        session.m_strFirmwareText = pszText;
    }
    CFbdProgram program;
    RecordingHost host;
    CRelaySession session{program, host};
};

// Letters and data (from byte 5) of each request the relay received since the log was cleared.
std::vector<std::string> RequestBodies(relayemu::Relay& relay) {
    std::vector<std::string> out;
    for (const std::string& line : Requests(relay)) {
        // "> <02>?01D..." : the body after the header's five bytes.
        const size_t at = line.find("<02>");
        out.push_back(at == std::string::npos ? line : line.substr(at + 4 + 4));
    }
    return out;
}

// The SWN frame by hand: the mode, the project's first two rules as a new project has them, and the third rule
// in the relay's order (start month, start week, end month, end week, third value).
std::string SwnByHand(char chMode, const std::array<const char*, 5>& rule3) {
    return Hand(36, "SW",
                {{7, "N"}, {8, std::string(1, chMode)}, {9, "03"}, {11, "0"}, {12, "10"}, {14, "0"}, {15, "01"},
                 {17, "03"}, {19, "2"}, {20, "11"}, {22, "1"}, {23, "02"}, {25, rule3[0]}, {27, rule3[1]},
                 {28, rule3[2]}, {30, rule3[3]}, {31, rule3[4]}});
}

bool StartsWithAny(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

class SessionTest : public LinkFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        OpenLink(GetParam());
        UseFbdResources();
        BuildProgram();
        m_session.m_bLinked = 1;
        m_session.m_fFirmwareVersion = 3.1f;
        m_session.m_strFirmwareText = "3.1";
    }

    // I01 AND I02 drives Q01 through a timer.
    void BuildProgram() {
        ProgramBuilder p;
        p.Add(2, "I01");
        p.Add(2, "I02");
        p.Add(24, "B001").m_nPinCount = 4;
        p.In("B001", "1", "I01");
        p.In("B001", "2", "I02");
        p.Out("B001");
        CTimer& t = p.Add<CTimer>(20, "B002");
        t.m_nMode = 0, t.m_nPinCount = 4, t.m_nTimerNo = 1, t.m_fPreset1 = 2.5f;
        p.In("B002", "1", "B001");
        p.Out("B002");
        p.Add(5, "Q01");
        p.In("Q01", "1", "B002");
        m_prog.SwapProjectData(p.program);
    }

    // The relay, the host and the program as SetUp left them.
    void Reset() {
        m_relay.SetRunning(false);
        m_relay.SetPassword(0);
        m_relay.SetModelCode(0x10);
        m_relay.SetFirmware("3.1");
        m_relay.ClearFaults();
        m_relay.With([](relayemu::RelayState& st) {
            st.image.clear();
            return 0;
        });
        m_relay.ClearLog();
        m_host.messages.clear();
        m_host.questions.clear();
        m_host.notices.clear();
        m_host.answers.clear();
        m_host.timers.clear();
        m_host.docCode = 0x10;
        m_host.complete = TRUE;
        m_prog = CFbdProgram();
        BuildProgram();
        m_session.m_bMonitoring = 0;
        m_session.m_bDownloading = 0;
        m_session.m_bLinked = 1;
        m_session.m_fFirmwareVersion = 3.1f;
        m_session.m_strFirmwareText = "3.1";
    }

    // Runs a Write whose set-up succeeded to its end (timer 12's tick).
    void FinishWrite() {
        ASSERT_TRUE(m_host.timers.count(12));
        m_session.OnTransferTimer(12);
        EXPECT_FALSE(m_host.timers.count(12));
        EXPECT_EQ(m_session.m_bDownloading, 0);
    }

    CFbdProgram m_prog;
    RecordingHost m_host;
    CRelaySession m_session{m_prog, m_host};
};

TEST_P(SessionTest, LinkIdentifiesTheRelay) {
    m_session.m_bLinked = 0;
    EXPECT_EQ(m_session.LinkRelay(FALSE, 0, 99), CRelaySession::LinkResult::Linked);
    EXPECT_EQ(m_session.m_bLinked, 1);
    EXPECT_EQ(m_session.m_strFirmwareText, "3.1");
    EXPECT_FLOAT_EQ(m_session.m_fFirmwareVersion, 3.1f);
    EXPECT_EQ(m_host.panes[1], "3.1");
    EXPECT_EQ(m_host.panes[3], " ONLINE");
    EXPECT_EQ(m_host.notices.size(), 1u);
    EXPECT_TRUE(m_host.timers.count(6)); // the link poll
    EXPECT_EQ(m_host.monitorStarts, 0);

    // A running relay: the monitor starts instead of the poll.
    m_relay.SetRunning(true);
    m_session.m_bLinked = 0;
    m_host.timers.clear();
    EXPECT_EQ(m_session.LinkRelay(FALSE, 0, 99), CRelaySession::LinkResult::Linked);
    EXPECT_EQ(m_host.monitorStarts, 1);
    EXPECT_FALSE(m_host.timers.count(6));

    // A relay that cannot run the diagram (the project's model has bit 0x04, the relay's not).
    m_relay.SetRunning(false);
    m_session.m_bLinked = 0;
    m_host.docCode = 0x14;
    EXPECT_EQ(m_session.LinkRelay(FALSE, 0, 99), CRelaySession::LinkResult::OtherModel);
    EXPECT_EQ(m_session.m_bLinked, 0);
    EXPECT_EQ(m_session.m_nLinkedModelIndex, 4); // code 0x10 in the default table

    // No relay at all: "Communication Error!!!" and the link closed.
    relayemu::Fault fault;
    fault.kind = relayemu::FaultKind::NoReply;
    fault.count = -1;
    m_relay.InjectFault(fault);
    m_host.docCode = 0x10;
    m_host.messages.clear();
    EXPECT_EQ(m_session.LinkRelay(FALSE, 0, 99), CRelaySession::LinkResult::Failed);
    ASSERT_FALSE(m_host.messages.empty());
    EXPECT_EQ(m_host.messages.back(), "Communication Error!!!");
    // Link works again at once.
    m_relay.ClearFaults();
    OpenLink(GetParam());
    m_session.m_bLinked = 0;
    EXPECT_EQ(m_session.LinkRelay(FALSE, 0, 99), CRelaySession::LinkResult::Linked);
}

// A relay whose model code the brand's table does not list (the project's code 0x10 with bit 0x80, which no
// model has): its model bits fit the project's, so it is linked, and the project keeps its own model (model
// 4, code 0x10 of the default table); a table without the code names no model to switch to. One whose bits do
// not fit is refused with the model text and the link closed: there is no model of the relay's to open a
// project for.
TEST_P(SessionTest, LinkToAnUnlistedModelCodeKeepsTheProjectsModel) {
    m_session.m_bLinked = 0;
    m_relay.SetModelCode(0x90);
    EXPECT_EQ(m_session.LinkRelay(FALSE, 0, 99), CRelaySession::LinkResult::Linked);
    EXPECT_EQ(m_session.m_bLinked, 1);
    EXPECT_EQ(m_host.docIndex, 4) << "the project was put on a model the relay is not";
    EXPECT_TRUE(m_host.messages.empty());

    // Bit 0x04 of the project's code needs it in the relay's: an unlisted code without it cannot run the
    // diagram.
    m_session.m_bLinked = 0;
    m_session.KillLinkPoll();
    m_host.docCode = 0x14;
    m_host.docIndex = 5;
    m_relay.SetModelCode(0x80);
    EXPECT_EQ(m_session.LinkRelay(FALSE, 0, 99), CRelaySession::LinkResult::Failed);
    EXPECT_EQ(m_session.m_bLinked, 0);
    EXPECT_EQ(m_host.docIndex, 5);
    ASSERT_EQ(m_host.messages.size(), 1u);
    EXPECT_EQ(m_host.messages.back(), "Error!\nModule type do not match!!!");
    EXPECT_FALSE(g_link.IsOpen());
    OpenLink(GetParam());
}

// A stopped relay in FBD edit mode without password: the version read of each of the two check passes, MR,
// SR, the old-data question, CL, SW, SWU, SWM, SWN, XW; then the records on timer 12, the notice, and the
// program kept by the relay.
TEST_P(SessionTest, WriteSetsUpAndSendsTheProgram) {
    m_prog.m_nDstMode = 2;
    m_relay.ClearLog();
    m_session.OnWrite();
    EXPECT_TRUE(m_host.messages.empty()) << m_host.messages.front();
    const std::vector<std::string> setup = RequestBodies(m_relay);
    const char* order[] = {"SRV", "SRV", "MR", "SR", "CL", "SW", "SWU", "SWM", "SWN", "XW"};
    ASSERT_EQ(setup.size(), std::size(order));
    for (size_t i = 0; i < setup.size(); ++i)
        EXPECT_TRUE(StartsWithAny(setup[i], order[i])) << i << " " << setup[i];
    // The SWN frame: mode 2, the three rules in the relay's order (defaults of the project).
    const std::string swn = SwnByHand('2', {"01", "1", "01", "1", "01"});
    EXPECT_EQ(Requests(m_relay)[8], LogForm(swn));
    ASSERT_EQ(m_host.questions.size(), 1u);
    EXPECT_EQ(m_host.questions[0], "The old data in Module will be lost.\ncontinue?");
    EXPECT_EQ(m_session.m_bDownloading, 1);
    FinishWrite();
    EXPECT_TRUE(m_relay.Record("DRB002").has_value());
    EXPECT_TRUE(m_relay.Record("ORQ01").has_value());
    ASSERT_EQ(m_host.notices.size(), 1u);
    EXPECT_FALSE(m_host.captions.empty());
    EXPECT_EQ(m_host.captions.front(), "Write Blocks");
}

// A relay in ladder edit mode with a password the project holds: the ladder question, then a password
// exchange, the set-up with the daylight-saving defaults raised, a second password exchange before the
// old-data question and CL, and the set-up again. The raised values (a start week of 0 in the user's own rule
// becomes 1) are the project's from then on: the clock settings show them and the next Write, to the relay
// now in function block mode, sends them again.
TEST_P(SessionTest, LadderRelayGetsTheRaisedDaylightSavingDefaultsAndTheProjectKeepsThem) {
    m_prog.m_nDstMode = 3;
    // Stored order: start month, start week, third value, end month, end week.
    const int userRule[5] = {4, 0, 5, 9, 2};
    std::copy(std::begin(userRule), std::end(userRule), m_prog.m_dstRules[2]);
    m_prog.m_nPassword = 0x1234;
    m_relay.SetPassword(0x1234);
    m_relay.SetLadderMode(true);
    m_relay.ClearLog();
    m_session.OnWrite();
    EXPECT_TRUE(m_host.messages.empty()) << m_host.messages.front();
    const std::vector<std::string> setup = RequestBodies(m_relay);
    const char* order[] = {"SRV", "SRV", "MR", "SR", "PA", "SW", "SWU", "SWM", "SWN",
                           "PA",  "CL",  "SW", "SWU", "SWM", "SWN", "XW"};
    ASSERT_EQ(setup.size(), std::size(order));
    for (size_t i = 0; i < setup.size(); ++i)
        EXPECT_TRUE(StartsWithAny(setup[i], order[i])) << i << " " << setup[i];
    ASSERT_EQ(m_host.questions.size(), 2u);
    EXPECT_EQ(m_host.questions[0], "Ladder !!\nDo you want to change  the module edit for FBD?");
    EXPECT_EQ(m_host.questions[1], "The old data in Module will be lost.\ncontinue?");
    // The third rule in the relay's order: start month 04, start week 1 (raised), end month 09, end week 2,
    // third value 05; the second rule keeps its third value 02, the raise leaves it.
    const std::string raised = SwnByHand('3', {"04", "1", "09", "2", "05"});
    EXPECT_EQ(Requests(m_relay)[8], LogForm(raised));
    EXPECT_EQ(Requests(m_relay)[14], LogForm(raised));
    FinishWrite();
    EXPECT_TRUE(m_relay.Record("DRB002").has_value());

    // The project holds the raised start week.
    EXPECT_EQ(m_prog.m_dstRules[2][1], 1);
    // The next Write, to the relay now in function block mode (its password asked once), sends the same
    // settings.
    m_relay.ClearLog();
    m_host.questions.clear();
    m_session.OnWrite();
    const std::vector<std::string> again = RequestBodies(m_relay);
    const char* fbdOrder[] = {"SRV", "SRV", "MR", "SR", "PA", "CL", "SW", "SWU", "SWM", "SWN", "XW"};
    ASSERT_EQ(again.size(), std::size(fbdOrder));
    for (size_t i = 0; i < again.size(); ++i)
        EXPECT_TRUE(StartsWithAny(again[i], fbdOrder[i])) << i << " " << again[i];
    EXPECT_EQ(Requests(m_relay)[9], LogForm(raised));
}

// After the clear, the SW of the set-up and the XW go out with their replies unchecked: a relay that answers
// one of them with an error, or whose answer comes garbled, has already lost its old program, and timer 12's
// tick still writes the new one into it, ending with the notice that the Write is done.
TEST_P(SessionTest, UncheckedSetupRepliesStillLetTheProgramBeWritten) {
    struct Case {
        const char* name;
        relayemu::Fault fault;
    };
    // Every attempt of the exchange meets the fault; the plain SW is the one whose data begins with a digit.
    const Case cases[] = {
        {"XW answered with an error", {relayemu::FaultKind::ErrorCode, -1, "XW"}},
        {"XW answer garbled", {relayemu::FaultKind::BadChecksum, -1, "XW"}},
        {"SW answered with an error", {relayemu::FaultKind::ErrorCode, -1, "SW1"}},
    };
    for (const Case& c : cases) {
        Reset();
        m_relay.InjectFault(c.fault);
        m_session.OnWrite();
        m_relay.ClearFaults();
        ASSERT_TRUE(m_host.timers.count(12)) << c.name;
        m_session.OnTransferTimer(12);
        EXPECT_EQ(m_session.m_bDownloading, 0) << c.name;
        EXPECT_TRUE(m_relay.Record("DRB001").has_value()) << c.name;
        EXPECT_TRUE(m_relay.Record("DRB002").has_value()) << c.name;
        EXPECT_TRUE(m_relay.Record("ORQ01").has_value()) << c.name;
        EXPECT_EQ(m_host.notices.empty() ? "" : m_host.notices.back(), "Write finished!") << c.name;
    }
}

// Every refusal shows its text and sends nothing after the exchange that found it.
TEST_P(SessionTest, RefusalsSendNothingFurther) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* text;              // the message shown (empty: a question answered No)
        std::vector<std::string> sent; // the requests' letters, in order
        bool box = false;              // the text is shown in a message box, not the message dialog
    };
    const Case cases[] = {
        {"monitoring",
         [this] { m_session.m_bMonitoring = 1; },
         "The Zeph is in running!!\nTo write must be in \"Stop\" mode!!",
         {}},
        {"incomplete",
         [this] { m_host.complete = FALSE; },
         "This FBD program is not integrate,Can not be converted to Keypad program,please check "
         "follow:\n1.All "
         "input items and blocks have output\n2.High speed counter items have connected High Speed input "
         "item.\n3.Analog compare items have connected  Ainput item.",
         {}},
        {"wrong model",
         [this] {
             m_relay.SetModelCode(0x00);
             m_host.docCode = 0x10;
         },
         "Error!\nModule type do not match!!!",
         {"SRV", "SRV", "MR"}},
        {"running, not stopped",
         [this] {
             m_relay.SetRunning(true);
             m_host.answers = {FALSE};
         },
         "",
         {"SRV", "SRV", "MR"}},
        {"wrong password",
         [this] {
             m_relay.SetPassword(0x1234);
             m_prog.m_nPassword = 0x1111;
         },
         "Password error!!!",
         {"SRV", "SRV", "MR", "SR", "PA"}},
        {"firmware 2.1, block 100",
         [this] {
             m_session.m_fFirmwareVersion = 2.1f;
             m_session.m_strFirmwareText = "2.1";
             CItemBase* b = CreateBlock(24);
             b->m_strSymbol = "B100";
             m_prog.m_blockList.Add(b);
         },
         "B100: block numbers above 99 need Zeph firmware 2.6 or above!",
         {},
         true},
        {"value over range",
         [this] {
             for (CItemBase* b : m_prog.m_blockList.m_blocks)
                 if (auto* timer = dynamic_cast<CTimer*>(b))
                     timer->m_fPreset1 = 99999.0f; // 9999900 at time base 0: wider than its field
         },
         "Data value over rang\nB002",
         {"SRV", "SRV", "MR", "SR"}},
        {"old data kept", [this] { m_host.answers = {FALSE}; }, "", {"SRV", "SRV", "MR", "SR"}},
        // Below firmware 2.1 a timer in mode 8 (stored 7) is refused with the relay's own text, as it stands.
        {"firmware 2.0, timer mode 8",
         [this] {
             m_relay.SetFirmware("2.0");
             m_session.m_fFirmwareVersion = 2.0f;
             m_session.m_strFirmwareText = "2.0";
             for (CItemBase* b : m_prog.m_blockList.m_blocks)
                 if (auto* timer = dynamic_cast<CTimer*>(b))
                     timer->m_nMode = 7;
         },
         "Data value over rang",
         {"MR", "SR"}},
    };
    for (const Case& c : cases) {
        Reset();
        c.arrange();
        m_session.OnWrite();
        if (*c.text && c.box) {
            EXPECT_TRUE(m_host.messages.empty()) << c.name;
            EXPECT_EQ(m_host.notices, std::vector<std::string>{c.text}) << c.name;
        } else if (*c.text) {
            ASSERT_FALSE(m_host.messages.empty()) << c.name;
            EXPECT_EQ(m_host.messages.back(), c.text) << c.name;
        } else {
            EXPECT_TRUE(m_host.messages.empty()) << c.name;
        }
        const std::vector<std::string> sent = RequestBodies(m_relay);
        ASSERT_EQ(sent.size(), c.sent.size()) << c.name;
        for (size_t i = 0; i < sent.size(); ++i)
            EXPECT_TRUE(StartsWithAny(sent[i], c.sent[i].c_str())) << c.name << " " << sent[i];
        EXPECT_FALSE(m_host.timers.count(12)) << c.name;
        EXPECT_TRUE(m_relay.Image().empty()) << c.name;
    }
}

// Write, then Read into a session whose program is something else: the read program is handed over whole
// with the written blocks and links.
// The Write's progress window: each phase runs its own range from 0, one position a record. The analog
// outputs and the Q coils share the caption "Write Q Coils" but are two phases: the outputs' range is their
// count, and the Q coils start again at 0 with theirs; so do the M coils after them. Firmware 3.0 sends no
// second data-register record between the outputs and the Q coils.
TEST_P(SessionTest, WriteProgressRunsEachPhaseFromZero) {
    m_relay.SetFirmware("3.0");
    m_session.m_fFirmwareVersion = 3.0f;
    m_session.m_strFirmwareText = "3.0";
    ProgramBuilder p;
    p.Add(2, "I01");
    p.Add(24, "B001").m_nPinCount = 4;
    p.In("B001", "1", "I01");
    p.Out("B001");
    p.Add(31, "B002").m_nPinCount = 2;
    p.In("B002", "1", "B001");
    p.Out("B002");
    p.Add<CAQ>(38, "AQ01").m_nParam = 500;
    p.Add(5, "Q01");
    p.In("Q01", "1", "B001");
    p.Add(5, "Q02");
    p.In("Q02", "1", "B002");
    // The M coils are a phase of their own: they start at 0 again, after the Q coils.
    p.Add(8, "M01");
    p.In("M01", "1", "B001");
    p.Add(8, "M02");
    p.In("M02", "1", "B002");
    p.Add(8, "M03");
    p.In("M03", "1", "I01");
    m_prog.SwapProjectData(p.program);
    m_session.OnWrite();
    FinishWrite();
    ASSERT_TRUE(m_host.messages.empty()) << m_host.messages.front();
    using Step = RecordingHost::Step;
    std::vector<Step> expected = {{"Write Blocks", 0, 2},  {"Write Blocks", 1, 2},  {"Write Q Coils", 0, 1},
                                  {"Write Q Coils", 0, 2}, {"Write Q Coils", 1, 2}, {"Write M Coils", 0, 3},
                                  {"Write M Coils", 1, 3}, {"Write M Coils", 2, 3}};
    for (int g = 0; g < 60; ++g)
        expected.push_back({"Write Editabel Character Points", g, 60});
    ASSERT_EQ(m_host.progress.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(m_host.progress[i].caption, expected[i].caption) << i;
        EXPECT_EQ(m_host.progress[i].pos, expected[i].pos) << i;
        EXPECT_EQ(m_host.progress[i].range, expected[i].range) << i;
    }
}

TEST_P(SessionTest, ReadReplacesTheProgramWhenWhole) {
    // Firmware 3.90: the ramp's mode 2 needs 3.21, the MU's modes are all there.
    m_relay.SetFirmware("3.90");
    Program g;
    BuildEveryKind(g);
    m_prog.SwapProjectData(g.p.program);
    m_session.OnWrite();
    EXPECT_TRUE(m_host.notices.empty()) << m_host.notices.front();
    FinishWrite();
    ASSERT_TRUE(m_host.messages.empty()) << m_host.messages.front();

    SecondProject second(3.9f, "3.9");
    CRelaySession& reader = second.session;
    RecordingHost& host = second.host;
    reader.OnRead();
    EXPECT_TRUE(host.messages.empty()) << host.messages.front();
    ASSERT_TRUE(host.timers.count(11));
    EXPECT_EQ(reader.m_bUploading, 1);
    reader.OnTransferTimer(11);
    EXPECT_EQ(reader.m_bUploading, 0);
    ASSERT_NE(host.adopted, nullptr);
    EXPECT_EQ(Feeds(*host.adopted), Feeds(m_prog));
    EXPECT_EQ(host.adopted->m_blockList.Size() > 40, true);
}

// Firmware 2.1: no SR V, only SW in the set-up, the older records; read back by a second session.
TEST_P(SessionTest, OlderGenerationWriteAndRead) {
    m_relay.SetFirmware("2.1");
    m_session.m_fFirmwareVersion = 2.1f;
    m_session.m_strFirmwareText = "2.1";
    m_relay.ClearLog();
    m_session.OnWrite();
    ASSERT_TRUE(m_host.messages.empty()) << m_host.messages.front();
    const std::vector<std::string> setup = RequestBodies(m_relay);
    const char* order[] = {"MR", "SR", "CL", "SW", "XW"};
    ASSERT_EQ(setup.size(), std::size(order));
    for (size_t i = 0; i < setup.size(); ++i)
        EXPECT_TRUE(StartsWithAny(setup[i], order[i])) << i << " " << setup[i];
    FinishWrite();
    EXPECT_TRUE(m_relay.Record("DRB02").has_value());

    SecondProject second(2.1f, "2.1");
    // The reading project's registers 208-227: the older relay's Read asks for none and leaves them.
    for (int i = 0; i < 20; ++i)
        second.program.m_specialDr[kDrTableFirst - kSpecialDrFirst + i] = 100 + i;
    CRelaySession& reader = second.session;
    RecordingHost& host = second.host;
    reader.OnRead();
    reader.OnTransferTimer(11);
    EXPECT_TRUE(host.messages.empty()) << host.messages.front();
    ASSERT_NE(host.adopted, nullptr);
    EXPECT_EQ(Feeds(*host.adopted), Feeds(m_prog));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(host.adopted->m_specialDr[kDrTableFirst - kSpecialDrFirst + i], 100 + i) << 208 + i;
}

// A reply cut off, garbled or missing midway: the message, no program handed over, the open program and the
// link settings as they were; Link works again at once.
// The Read takes the relay's daylight-saving choice from "SRN" as the clock dialog does: the mode (byte 8)
// and the user's rule from bytes 25-32 (start month 25-26, start week 27, end month 28-29, end week 30, third
// value 31-32), stored in the project's order (start month, start week, third value, end month, end week).
// Rules 1 and 2 of the reply are not read back; a field outside its list keeps the project's value.
TEST_P(SessionTest, ReadTakesTheUsersDaylightRule) {
    struct Case {
        const char* name;
        std::string swn; // the relay's SWN data, bytes 8-32 of its SRN reply
        int mode;
        int rule[5];
    };
    const std::string rules12 = "9999999999999999"; // bytes 9-24: never read back
    const Case cases[] = {
        {"Whole", "3" + rules12 + "04209305", 3, {4, 2, 5, 9, 3}},
        // Start week 'F' and third value "00" lie outside their lists: the project's 1 and 1 stay.
        {"WeekAndThirdOutOfRange", "2" + rules12 + "04F09100", 2, {4, 1, 1, 9, 1}},
        // Start month 13: the project's start month 1 stays, the others are taken.
        {"MonthOutOfRange", "1" + rules12 + "13309412", 1, {1, 3, 12, 9, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_relay.With([&](relayemu::RelayState& st) {
            st.swn = c.swn;
            return 0;
        });
        SecondProject second(3.1f, "3.1"); // the project's user rule: 1, 1, 1, 1, 1
        CRelaySession& reader = second.session;
        RecordingHost& host = second.host;
        reader.OnRead();
        ASSERT_TRUE(host.timers.count(11));
        reader.OnTransferTimer(11);
        ASSERT_NE(host.adopted, nullptr);
        EXPECT_TRUE(host.messages.empty()) << host.messages.front();
        EXPECT_EQ(host.adopted->m_nDstMode, c.mode);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(host.adopted->m_dstRules[2][i], c.rule[i]) << i;
        EXPECT_EQ(host.adopted->m_dstRules[0][0], 3); // rule 1 as the project had it
    }

    // A relay that answers "SRN" whole (its checksum right) but short of the 36 bytes: its mode digit '3' and
    // a start month 04 are not taken; the project's mode 0 and rule 1, 1, 1, 1, 1 stay, and the Read goes on.
    m_relay.RegisterCommand(
        {"SRN", 11, 0, false, false, false, [](relayemu::RelayState&, const std::string&) {
             return relayemu::Reply::Data("N3" + std::string(16, '9') + "0420");
         }});
    SecondProject second(3.1f, "3.1");
    second.session.OnRead();
    ASSERT_TRUE(second.host.timers.count(11));
    second.session.OnTransferTimer(11);
    ASSERT_NE(second.host.adopted, nullptr);
    EXPECT_TRUE(second.host.messages.empty()) << second.host.messages.front();
    EXPECT_EQ(second.host.adopted->m_nDstMode, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(second.host.adopted->m_dstRules[2][i], 1) << i;
}

TEST_P(SessionTest, ReadFailingMidwayChangesNothing) {
    m_session.OnWrite();
    FinishWrite();
    const CFbdProgram before = m_prog;
    const relayemu::FaultKind kinds[] = {relayemu::FaultKind::ShortReply, relayemu::FaultKind::BadChecksum,
                                         relayemu::FaultKind::NoReply};
    for (relayemu::FaultKind kind : kinds) {
        relayemu::Fault fault;
        fault.kind = kind;
        fault.count = -1;
        fault.match = "ORQ01";
        m_relay.InjectFault(fault);
        m_host.messages.clear();
        m_host.adopted.reset();
        m_session.m_bLinked = 1;
        m_session.OnRead();
        m_session.OnTransferTimer(11);
        EXPECT_EQ(m_host.adopted, nullptr);
        EXPECT_FALSE(m_host.messages.empty());
        EXPECT_TRUE(m_prog == before);
        EXPECT_EQ(m_session.m_strFirmwareText, "3.1");
        EXPECT_EQ(m_host.station, 1);
        m_relay.ClearFaults();
        OpenLink(GetParam());
        m_session.m_bLinked = 0;
        EXPECT_EQ(m_session.LinkRelay(FALSE, 0, 99), CRelaySession::LinkResult::Linked);
    }
}

// The Read's own refusals: a relay in ladder mode, a cancelled save.
TEST_P(SessionTest, ReadRefusals) {
    m_relay.SetLadderMode(true);
    m_relay.ClearLog();
    m_session.OnRead();
    ASSERT_FALSE(m_host.messages.empty());
    EXPECT_EQ(m_host.messages.back(), "Ladder mode !!!\nCan not read program from module.");
    EXPECT_EQ(RequestBodies(m_relay).size(), 1u);
    EXPECT_FALSE(m_host.timers.count(11));

    m_relay.SetLadderMode(false);
    m_host.modified = TRUE;
    m_host.yesNoCancel = IDYES;
    m_host.saveOk = FALSE;
    m_session.OnRead();
    EXPECT_FALSE(m_host.timers.count(11));
    EXPECT_EQ(m_session.m_bUploading, 0);
}

// The Read's model. A code of the brand's table gives the read program the relay's model, whatever the
// project's was (the diagram is replaced): 0x14 is model 5 of the default table. A code the table does not
// list names no model: with model bits that let the relay run the project's diagram (0x90 against the
// project's 0x10) the read program keeps the project's model 4, not the model 0 the table leaves; with bits
// that do not (0x80 against 0x14: bit 0x04 of the project's code is missing) the Read is refused with the
// model text before anything is read, the link poll running again.
TEST_P(SessionTest, ReadTakesTheRelaysModelAndKeepsTheProjectsForAnUnlistedCode) {
    struct Case {
        const char* name;
        int relayCode, docCode, docIndex;
        int model; // the read program's model, -1: refused
    };
    const Case cases[] = {
        {"Listed", 0x14, 0x10, 4, 5},
        {"UnlistedFits", 0x90, 0x10, 4, 4},
        {"UnlistedDoesNotFit", 0x80, 0x14, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        m_relay.SetModelCode(c.relayCode);
        m_host.docCode = c.docCode;
        m_host.docIndex = c.docIndex;
        m_host.adopted.reset();
        m_host.adoptedModel = -1;
        m_session.OnRead();
        if (c.model < 0) {
            ASSERT_EQ(m_host.messages.size(), 1u);
            EXPECT_EQ(m_host.messages.back(), "Error!\nModule type do not match!!!");
            EXPECT_FALSE(m_host.timers.count(11));
            EXPECT_TRUE(m_host.timers.count(6));
            EXPECT_EQ(m_session.m_bUploading, 0);
            continue;
        }
        EXPECT_TRUE(m_host.messages.empty()) << m_host.messages.front();
        ASSERT_TRUE(m_host.timers.count(11));
        m_session.OnTransferTimer(11);
        ASSERT_NE(m_host.adopted, nullptr);
        EXPECT_EQ(m_host.adoptedModel, c.model) << "the read program was put on a model the relay is not";
    }
}

// The Read's save question for a modified project: Cancel ends the Read there (SR and MR asked, nothing after
// them, no Save As, no Read armed, the program as it was); No goes on without saving; Yes saves first (Save
// As) and goes on.
TEST_P(SessionTest, ReadSaveQuestion) {
    struct Case {
        int answer;
        bool read;
        int saves;
    };
    for (const Case& c : {Case{IDCANCEL, false, 0}, Case{IDNO, true, 0}, Case{IDYES, true, 1}}) {
        Reset();
        const CFbdProgram before = m_prog;
        m_host.modified = TRUE;
        m_host.yesNoCancel = c.answer;
        m_host.saves = 0;
        m_host.adopted.reset();
        m_session.OnRead();
        ASSERT_EQ(m_host.questions.size(), 1u) << c.answer;
        EXPECT_EQ(m_host.questions[0], "The file Modified!\nDo you want to save it?");
        EXPECT_EQ(m_host.saves, c.saves) << c.answer;
        EXPECT_EQ(m_host.timers.count(11), c.read ? 1u : 0u) << c.answer;
        EXPECT_EQ(m_session.m_bUploading, c.read ? 1 : 0) << c.answer;
        if (!c.read) {
            const std::vector<std::string> sent = RequestBodies(m_relay);
            ASSERT_EQ(sent.size(), 2u);
            EXPECT_TRUE(StartsWithAny(sent[0], "SR"));
            EXPECT_TRUE(StartsWithAny(sent[1], "MR"));
            EXPECT_TRUE(m_prog == before);
            continue;
        }
        m_session.OnTransferTimer(11);
        EXPECT_NE(m_host.adopted, nullptr) << c.answer;
    }
}

// The Write's XW frame carries system setting 5 and setting 7, which the Write makes setting 4 plus twice
// setting 6 when the relay's firmware text is above 1.6, else setting 4 alone: with settings 4, 5, 6 = 1, 3,
// 1 that is "33" for firmware 3.1 and "31" for firmware 1.6.
TEST_P(SessionTest, WriteXwCarriesTheExpansionSettings) {
    for (const char* firmware : {"3.1", "1.6"}) {
        Reset();
        const bool older = std::string(firmware) == "1.6";
        m_relay.SetFirmware(firmware);
        m_session.m_fFirmwareVersion = older ? 1.6f : 3.1f;
        m_session.m_strFirmwareText = firmware;
        m_prog.m_sysSettings[4] = 1;
        m_prog.m_sysSettings[5] = 3;
        m_prog.m_sysSettings[6] = 1;
        m_session.OnWrite();
        ASSERT_TRUE(m_host.messages.empty()) << m_host.messages.front();
        const std::vector<std::string> sent = Requests(m_relay);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), LogForm(Hand(relaytables::RequestLength(RelayProgram::Fbd, 69), "XW",
                                            {{7, older ? "31" : "33"}})))
            << firmware;
        EXPECT_EQ(m_prog.m_sysSettings[7], older ? 1 : 3);
    }
}

// The Write's password prompt (the relay refuses the project's password): Cancel ends the Write without a
// word, a password the relay refuses too ends it with "Password error!!!"; nothing is cleared either way.
TEST_P(SessionTest, WritePasswordPromptCancelEndsSilently) {
    for (const BOOL cancelled : {TRUE, FALSE}) {
        Reset();
        m_relay.SetPassword(0x1234);
        m_host.promptCancelled = cancelled;
        m_host.prompts = 0;
        m_session.OnWrite();
        EXPECT_EQ(m_host.prompts, 1) << cancelled;
        if (cancelled)
            EXPECT_TRUE(m_host.messages.empty()) << m_host.messages.front();
        else
            EXPECT_EQ(m_host.messages, std::vector<std::string>{"Password error!!!"});
        for (const std::string& body : RequestBodies(m_relay))
            EXPECT_FALSE(StartsWithAny(body, "CL")) << body;
        EXPECT_EQ(m_session.m_bDownloading, 0);
    }
}

// A Write that stops the running relay (Yes to its question) leaves status pane 2 at "Stop", as the Stop
// command does.
TEST_P(SessionTest, WriteThatStopsTheRelayShowsStop) {
    m_relay.SetRunning(true);
    m_host.panes.clear();
    m_session.OnWrite();
    EXPECT_FALSE(m_relay.Running());
    EXPECT_EQ(m_session.m_bStoppedForWrite, 1);
    EXPECT_EQ(m_host.panes[2], "Stop");
}

// The Write's version read takes its three digits as hex digit values in either case: a relay answering "3",
// "1", "a" is at 3.1 + 0.10 = 3.2, so the display language 8 goes out as it is to a relay that reported no
// "YPT" (below 3.2 it would be sent as 0).
TEST_P(SessionTest, WriteVersionReadTakesLowerCaseDigits) {
    for (const char* firmware : {"3.1a", "3.1A", "3.19"}) {
        Reset();
        m_relay.SetFirmware(firmware);
        m_prog.m_nPanelLanguage = 8;
        m_session.OnWrite();
        ASSERT_TRUE(m_host.messages.empty()) << firmware << ": " << m_host.messages.front();
        const bool at32 = std::string(firmware) != "3.19";
        EXPECT_NEAR(m_session.m_fFirmwareVersion, at32 ? 3.2f : 3.19f, 1e-4) << firmware;
        const char sent = m_relay.With([](relayemu::RelayState& st) { return st.language; });
        EXPECT_EQ(sent, at32 ? '8' : '0') << firmware;
    }
}

// A Read from a relay whose replies carry lower-case hex digits: the map of used blocks ("DRB999") and the
// display settings of "SR U" (language 0a, character set 0b, ninth system setting 0c) are read as their
// upper-case forms are, and the program comes over whole.
TEST_P(SessionTest, ReadTakesLowerCaseHexDigits) {
    m_relay.SetFirmware("3.90");
    Program g;
    BuildEveryKind(g);
    m_prog.SwapProjectData(g.p.program);
    m_session.OnWrite();
    FinishWrite();
    ASSERT_TRUE(m_host.messages.empty()) << m_host.messages.front();

    // The relay's own map, in lower case; it must hold a letter for the test to mean anything.
    std::string map;
    {
        SecondProject probe(3.9f, "3.9");
        BYTE f[64], r[CRelayProtocol::kReplyRoom] = {};
        probe.session.BuildBlockReadFrame3(f, 999);
        ASSERT_NE(probe.session.SendCommand(f, 129, r), CRelayProtocol::kFailed);
        map.assign((const char*)r + 7, 65);
    }
    ASSERT_NE(map.find_first_of("ABCDEF"), std::string::npos) << map;
    for (char& c : map)
        c = (char)std::tolower((unsigned char)c);
    m_relay.SetMonitorReply("DRB999", map);
    m_relay.With([](relayemu::RelayState& st) {
        st.selectorSettings['U'] = "0a0b000c0000";
        return 0;
    });

    SecondProject second(3.9f, "3.9");
    second.session.OnRead();
    ASSERT_TRUE(second.host.timers.count(11));
    second.session.OnTransferTimer(11);
    EXPECT_TRUE(second.host.messages.empty()) << second.host.messages.front();
    ASSERT_NE(second.host.adopted, nullptr);
    EXPECT_EQ(Feeds(*second.host.adopted), Feeds(m_prog));
    EXPECT_EQ(second.host.adopted->m_nPanelLanguage, 10);
    EXPECT_EQ(second.host.adopted->m_nPanelCharset, 11);
    EXPECT_EQ(second.host.adopted->m_sysSettings[8], 12);
}

INSTANTIATE_TEST_SUITE_P(Transports, SessionTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Tcp" : "Pty"; });

} // namespace
