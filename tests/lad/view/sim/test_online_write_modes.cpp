// The Write's refusal of block modes the relay's firmware cannot run, on QuarnLAD's real view against the
// relay emulator over loopback: an analog ramp in mode 2 below firmware 3.22, an MU in mode 6 below 3.809,
// and at a firmware of 2.0 and below a used timer, comparator or clock switch without a mode. A refused Write
// shows its message in the view's message box (caption 61519, the information icon) and sends nothing at all;
// one the firmware runs goes on to the relay (here up to the question that the relay's program will be lost,
// answered No).
#include "tests/lad/view/sim/OnlineViewFixture.h"

#include "platform/ui/MessageBox.h"

#include <functional>

namespace lad::test {
namespace {

class LadWriteModesTest : public LadOnlineViewTest {
protected:
    void SetEntry(LadTable table, int n, int k, BYTE value) {
        BYTE* e = image::EntryBytes(view->m_program, table, n);
        ASSERT_NE(e, nullptr);
        e[k] = value;
    }
};

TEST_F(LadWriteModesTest, ModesTheFirmwareCannotRunStopTheWriteBeforeAnythingIsSent) {
    // A model with the data link (MU needs it); the relay reports the same model.
    int nModel = 0;
    while (nModel < 40 && (LadModelCode(nModel) & 0x20) == 0)
        ++nModel;
    ASSERT_LT(nModel, 40);
    ASSERT_NE(NewProject(nModel), nullptr);
    view = ActiveView();
    relay.SetModelCode(DocModel()->m_nModelCode & 0xFF);
    struct Case {
        const char* firmware;
        std::function<void()> program;
        const char* message; // nullptr: the Write goes on
    };
    auto ramp = [this](int mode) {
        return [this, mode] {
            Line(1, {"I02"}, "AR01");
            SetEntry(LadTable::AR, 1, 1, BYTE(mode << 4));
        };
    };
    auto mu = [this](int mode) {
        return [this, mode] {
            Line(1, {"I02"}, "MU03");
            SetEntry(LadTable::MU, 3, 1, BYTE(mode << 4));
        };
    };
    // T02 without a mode; T01 and G03 set up (mode 1 and 3); with bG also G03 without one, R04 set up.
    auto modeless = [this](bool bG) {
        return [this, bG] {
            Line(1, {"I02"}, "T01");
            Line(2, {"I03"}, "T02");
            Line(3, {"I04"}, "G03");
            Line(4, {"I05"}, "R04");
            SetEntry(LadTable::T, 1, 1, 0x10);
            SetEntry(LadTable::T, 2, 1, 0x00);
            SetEntry(LadTable::G, 3, 1, bG ? 0x00 : 0x30);
            SetEntry(LadTable::R, 4, 1, 0x20);
        };
    };
    const Case cases[] = {
        {"3.21", ramp(2), "AR block number 1: mode 2 is not supported by the firmware of this Zeph!"},
        {"3.22", ramp(2), nullptr},
        {"3.21", ramp(1), nullptr},
        {"3.80", mu(6), "MU block number 3: mode 6 is not supported by the firmware of this Zeph!"},
        {"3.81", mu(6), nullptr},
        {"3.80", mu(5), nullptr},
        {"2.0", modeless(false), "T block number 2 is used but has no mode set!"},
        {"2.0", modeless(true), "T block number 2 is used but has no mode set!"},
        {"1.8", modeless(true), "T block number 2 is used but has no mode set!"},
        {"2.1", modeless(true), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firmware) + " " + (c.message ? c.message : "goes on"));
        view->m_program.BlankGrid();
        view->m_program.InitBlockTables();
        Line(0, {"I01", "-", "-"}, "Q01");
        c.program();
        relay.SetFirmware(c.firmware);
        // Above 3.0 the link test reads the three-digit version: the link through the settings dialog (its
        // poll stopped, so that only the Write's exchanges run). At 3.0 and below it knows the "x.y" the
        // relay's mode reply gives, as the link leaves it.
        const bool threeDigits = std::atof(c.firmware) > 3.0;
        if (threeDigits) {
            LinkByDialog();
            ASSERT_EQ(view->m_session.m_bCommPoll, 1);
            view->KillTimer(kTimerLinkPoll);
            ASSERT_NEAR(view->m_session.m_online.fFirmwareVersion, std::atof(c.firmware), 1e-4);
        } else {
            Linked(relay.Station(), c.firmware);
        }
        relay.ClearLog();
        const size_t boxes = env.Respond().Boxes().size();
        if (c.message)
            env.Respond().ExpectMessageBox(c.message, IDOK);
        else
            Answer(false);
        Command(ID_ONLINE_WRITE);
        env.Pump();
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_EQ(view->m_session.m_bWriting, 0);
        if (c.message) {
            ASSERT_EQ(env.Respond().Boxes().size(), boxes + 1);
            const platform::MessageBoxRecord& box = env.Respond().Boxes().back();
            CString caption;
            caption.LoadString(61519);
            EXPECT_EQ(box.caption, caption);
            EXPECT_EQ(box.type & MB_ICONMASK, (UINT)MB_ICONINFORMATION);
            EXPECT_TRUE(Requests().empty())
                << "nothing reaches the relay: " << ::testing::PrintToString(Requests());
        } else {
            EXPECT_EQ(env.Respond().Boxes().size(), boxes);
            EXPECT_EQ(Count("MR"), 1) << "the Write went on to the relay";
            EXPECT_EQ(Count("CL"), 0) << "the relay's program stays (the question was answered No)";
        }
        if (threeDigits)
            CloseLinkByDialog();
    }
}

// A relay whose model code is not in this brand's table ("DRAVIK" shares OSTRA's) keeps the model index as it
// was, and the model bits decide whether it can take the project: the Write of a project of model code 0x10
// goes on to a relay of 0x54 (0x54 has the project's bit 0x10 and none of 0x01 and 0x08), and stops with the
// model message at a relay of 0x44, which lacks 0x10. The index stays the project's either way.
TEST_F(LadWriteModesTest, ARelayCodeOutsideTheBrandsTableIsJudgedByTheModelBits) {
    int nModel = 0;
    while (nModel < 40 && LadModelCode(nModel) != 0x10)
        ++nModel;
    ASSERT_LT(nModel, 40);
    ASSERT_NE(NewProject(nModel), nullptr);
    view = ActiveView();
    ASSERT_EQ(DocModel()->m_nModelCode, 0x10);
    Line(0, {"I01", "-", "-"}, "Q01");
    view->m_editor.RefreshUsageStrings();
    struct Case {
        int relayCode;
        bool bGoesOn;
    };
    for (const Case& c : {Case{0x54, true}, Case{0x44, false}}) {
        SCOPED_TRACE(c.relayCode);
        Linked(relay.Station(), "3.1");
        relay.SetModelCode(c.relayCode);
        relay.ClearLog();
        if (c.bGoesOn) {
            Answer(false);
        } else {
            CString mismatch;
            mismatch.LoadString(transfer::kStrModelMismatch);
            env.Respond().Expect(kMessageTemplate, [mismatch](platform::test::DialogDriver& d) {
                EXPECT_EQ(static_cast<CMessageDlg*>(d.Dialog())->m_strText, mismatch);
                d.End(IDOK);
            });
        }
        Command(ID_ONLINE_WRITE);
        env.Pump();
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_EQ(view->m_session.m_bWriting, 0);
        EXPECT_EQ(Count("MR"), 1);
        // Past the model test the Write reads the relay's settings ("SR"); the question is answered No.
        EXPECT_EQ(Count("SR") > 0, c.bGoesOn) << ::testing::PrintToString(Requests());
        EXPECT_EQ(Count("CL"), 0);
        EXPECT_EQ(DocModel()->m_nModelIndexDoc, nModel);
        EXPECT_EQ(DocModel()->m_nModelCode, 0x10);
    }
}

// A relay of firmware 2.5 takes the older image: the Write tests its limits one by one over each line (timers
// above 15, counters, comparators, markers, N markers), each test over all of a line's operands before the
// next, and reports the first that fails; nothing is sent.
TEST_F(LadWriteModesTest, TheOlderImagesLimitsAreTestedTestByTestOverEachLine) {
    relay.SetFirmware("2.5");
    LinkByDialog();
    ASSERT_EQ(view->m_session.m_bCommPoll, 1);
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    struct Case {
        const char* contacts[3];
        const char* coil;
        const char* message;
    };
    const Case cases[] = {
        {{"M10", "---", "---"}, "T10", "Not supported by this Zeph: Timers > 0F"},
        {{"C10", "T10", "---"}, "Q02", "Not supported by this Zeph: Timers > 0F"},
        {{"N01", "G10", "---"}, "C10", "Not supported by this Zeph: Counters > 0F"},
        {{"N01", "M10", "G10"}, "Q02", "Not supported by this Zeph: G > 0F"},
        {{"N01", "---", "---"}, "M10", "Not supported by this Zeph: M > 0F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        view->m_program.BlankGrid();
        view->m_program.InitBlockTables();
        Line(0, {"I01", "-", "-"}, "Q01");
        Line(1, {c.contacts[0], c.contacts[1], c.contacts[2]}, c.coil);
        view->m_editor.RefreshUsageStrings();
        relay.ClearLog();
        env.Respond().ExpectMessageBox(c.message, IDOK);
        Command(ID_ONLINE_WRITE);
        env.Pump();
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_EQ(view->m_session.m_bWriting, 0);
        EXPECT_TRUE(Requests().empty()) << ::testing::PrintToString(Requests());
    }
}

} // namespace
} // namespace lad::test
