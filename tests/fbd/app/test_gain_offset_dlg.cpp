// The analog gain and offset dialog on a started QuarnFBD: the keystroke rules of gains and offsets, the
// values OK leaves in the project, and the "AW" frames a linked relay gets (the emulated relay over loopback,
// frames compared with bytes assembled from the frame's layout): four inputs up to firmware 1.6, eight above,
// none without a link, and the writing stopped by a failed exchange.
#include "RelaySettingsFixture.h"

#include "fbd/dialogs/GainOffsetDlg.h"

#include "common/panel/LcdModel.h"

namespace fbd::test {
namespace {

using platform::test::DialogDriver;
using GainDlg = CSetAnalogDlg;

class GainOffsetTest : public RelaySettingsTest {
protected:
    // Runs the dialog through its command; the handler types and ends it.
    void Run(const std::function<void(DialogDriver&)>& handler) {
        bool bRan = false;
        env.Respond().Expect(GainDlg::IDD, [&](DialogDriver& d) {
            bRan = true;
            handler(d);
        });
        Command(ID_ONLINE_SET_ANALOG);
        EXPECT_TRUE(bRan);
    }
    // The request of one input: "AW", the input digit, three gain digits, the sign and two offset digits.
    static std::string Aw(char input, const char* gain, char sign, const char* offset) {
        return Logged(std::string("AW") + input + gain + sign + offset);
    }
};

// The shapes an offset text may have while it is typed (its value is checked apart).
TEST(GainOffsetShape, TextsByLength) {
    const struct {
        const char* text;
        bool allowed;
    } cases[] = {
        {"", true},     {"+", true},     {"-", true},     {"7", true},     {"0", false},   {"x", false},
        {"+0", true},   {"-9", true},    {"10", true},    {"05", false},   {"+-", false},  {"015", true},
        {"+50", true},  {"-15", true},   {"+05", false},  {"+60", false},  {"150", true},  {"+5-", false},
        {"-500", false}, {"1234", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GainDlg::OffsetShapeAllowed(c.text), c.allowed) << '"' << c.text << '"';
}

// Keys typed into the fields of input 1 and what the field shows after them.
TEST_F(GainOffsetTest, KeystrokesThatBreakAFieldsRuleAreUndone) {
    CloseLink();
    pView->m_program.m_analogOffsetPos[0] = pView->m_program.m_analogOffsetPos[1] = 1;
    const struct {
        int id;
        const char* typed;
        const char* shown;
    } cases[] = {
        {GainDlg::kGainEdits[0], "999", "999"},  {GainDlg::kGainEdits[0], "1000", "100"},
        {GainDlg::kOffsetEdits[0], "-5", "-5"},  {GainDlg::kOffsetEdits[0], "5", "5"},
        {GainDlg::kOffsetEdits[0], "+55", "+5"}, {GainDlg::kOffsetEdits[0], "-60", "-6"},
        {GainDlg::kOffsetEdits[0], "+50", "+50"}, {GainDlg::kOffsetEdits[0], "-50", "-50"},
        {GainDlg::kOffsetEdits[0], "51", "5"},   {GainDlg::kOffsetEdits[0], "-", "-"},
        {GainDlg::kOffsetEdits[0], "+5-", "+5"},
    };
    Run([&](DialogDriver& d) {
        EXPECT_EQ(d.Text(GainDlg::kGainEdits[0]), CString("10"));
        EXPECT_EQ(d.Text(GainDlg::kOffsetEdits[0]), CString("+0")); // a positive 0
        for (const auto& c : cases) {
            d.Type(c.id, c.typed);
            EXPECT_EQ(d.Text(c.id), CString(c.shown)) << c.typed;
        }
        // A lone "0" is refused: the last text stays.
        d.Type(GainDlg::kOffsetEdits[1], "0");
        EXPECT_EQ(d.Text(GainDlg::kOffsetEdits[1]), CString("+0"));
        SaveArtefact(d.Window(), "gain-offset-dialog.png");
        d.Cancel();
    });
    EXPECT_EQ(pView->m_program.m_analogGain[0], 10);
    EXPECT_FALSE(pDoc->IsModified());
}

// What OK leaves in the project for each offset text; no link, so the relay hears nothing.
TEST_F(GainOffsetTest, OkWritesTheValuesAndSignsIntoTheProjectOnly) {
    CloseLink();
    const struct {
        const char* text;
        int offset;
        int positive;
    } cases[] = {{"-5", -5, 0}, {"5", 5, 1}, {"+50", 50, 1}, {"-", 0, 0}, {"", 0, 1}, {"-50", -50, 0},
                 {"+", 0, 1},   {"-12", -12, 0}};
    Mark();
    Run([&](DialogDriver& d) {
        for (int c = 0; c < 8; ++c) {
            d.Type(GainDlg::kGainEdits[c], c == 7 ? "0" : "123");
            d.SetText(GainDlg::kOffsetEdits[c], cases[c].text);
        }
        d.Ok();
    });
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(pView->m_program.m_analogGain[c], c == 7 ? 0 : 123) << c;
        EXPECT_EQ(pView->m_program.m_analogOffset[c], cases[c].offset) << cases[c].text;
        EXPECT_EQ(pView->m_program.m_analogOffsetPos[c], cases[c].positive) << cases[c].text;
    }
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_TRUE(Requests(0).empty());
    // The dialog opens on the project's values.
    Run([&](DialogDriver& d) {
        EXPECT_EQ(d.Text(GainDlg::kOffsetEdits[0]), CString("-5"));
        EXPECT_EQ(d.Text(GainDlg::kOffsetEdits[3]), CString("-0"));
        EXPECT_EQ(d.Text(GainDlg::kOffsetEdits[4]), CString("+0"));
        d.Cancel();
    });
}

// The relay panel on its analog page shows the new values after OK; the glyph under its cursor stays.
TEST_F(GainOffsetTest, ThePanelsAnalogPageShowsTheNewValues) {
    CloseLink();
    CPanelEmulator& panel = pView->m_panel;
    panel.m_nPanelLevel = 2;
    panel.m_nPanelMenu = 10;
    panel.m_bPanelLive = 0;
    panel.ShowAnalogGainPage();
    panel.m_nPanelCursor = 11;
    const int nCursorGlyph = panel::kGlyphDigit0 + 9;
    panel.m_lcd.Put(11, nCursorGlyph);
    Run([&](DialogDriver& d) {
        d.Type(GainDlg::kGainEdits[0], "123");
        d.Type(GainDlg::kOffsetEdits[0], "-45");
        d.Ok();
    });
    EXPECT_EQ(panel.m_lcd.At(11), nCursorGlyph);
    EXPECT_EQ(panel.m_lcd.At(12), panel::kGlyphDigit0 + 2);
    EXPECT_EQ(panel.m_lcd.At(13), panel::kGlyphDigit0 + 3);
    EXPECT_EQ(panel.m_lcd.At(28), panel::kGlyphDigit0 + 4);
    EXPECT_EQ(panel.m_lcd.At(29), panel::kGlyphDigit0 + 5);
    panel.m_nPanelLevel = 1;
    panel.m_nPanelMenu = 0;
}

// Gain 7 and offset -3 on input 2: the frame's data bytes are '2', '0', '0', '7', '-', '0', '3'. Relays above
// firmware 1.6 get all eight inputs, 1.6 and below the first four.
TEST_F(GainOffsetTest, ALinkedRelayGetsOneFramePerInputByItsFirmware) {
    for (int c = 0; c < 8; ++c) {
        pView->m_program.m_analogGain[c] = 100 + c;
        pView->m_program.m_analogOffset[c] = c;
        pView->m_program.m_analogOffsetPos[c] = 1;
    }
    const struct {
        float firmware;
        size_t frames;
    } cases[] = {{1.6f, 4}, {1.7f, 8}, {3.1f, 8}};
    for (const auto& c : cases) {
        Link(c.firmware);
        Mark();
        Run([&](DialogDriver& d) {
            d.Type(GainDlg::kGainEdits[1], "7");
            d.Type(GainDlg::kOffsetEdits[1], "-3");
            d.Ok();
        });
        const std::vector<std::string> requests = Requests((int)c.frames);
        ASSERT_EQ(requests.size(), c.frames) << c.firmware;
        EXPECT_EQ(requests[0], Aw('1', "100", '+', "00"));
        EXPECT_EQ(requests[1], Aw('2', "007", '-', "03"));
        EXPECT_EQ(requests[3], Aw('4', "103", '+', "03"));
        if (c.frames == 8) {
            EXPECT_EQ(requests[7], Aw('8', "107", '+', "07"));
        }
        // The relay keeps what it was sent.
        EXPECT_EQ(relay.With([](relayemu::RelayState& st) { return st.analog[2]; }), "007-03");
    }
    // The frame of input 2 byte by byte as its layout gives it.
    const std::string frame = "\x02?01DAW2007-03";
    unsigned sum = 0;
    for (char ch : frame)
        sum += (unsigned char)ch;
    char cs[3];
    std::snprintf(cs, sizeof cs, "%02X", sum & 0xFF);
    GainDlg dlg(&pView->m_session.m_settings);
    BYTE built[GainDlg::kFrameLength + 1] = {};
    ASSERT_EQ(g_nStationId.load(), 1); // the station the link took
    dlg.BuildFrame(built, 2, 7, 0, -3);
    EXPECT_EQ(std::string((const char*)built, GainDlg::kFrameLength), frame + cs + "\x03");
}

// A refused exchange ends the writing: the inputs after it are not sent, the project keeps the new values and
// the dialog still closes.
TEST_F(GainOffsetTest, AFailedExchangeStopsTheWriting) {
    relay.InjectFault({relayemu::FaultKind::ErrorCode, -1, "AW3", '4'});
    std::vector<std::string> texts;
    Mark();
    Run([&](DialogDriver& d) {
        ExpectMessage(texts);
        d.Type(GainDlg::kGainEdits[4], "55");
        d.Ok();
    });
    relay.ClearFaults();
    EXPECT_EQ(texts.size(), 1u);
    // Inputs 1 and 2 once, input 3 as often as the exchange tries it, nothing after it.
    const std::vector<std::string> requests = Requests(3);
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests[0], Aw('1', "010", '-', "00")); // a new project's offsets are "-0"
    EXPECT_EQ(requests[1], Aw('2', "010", '-', "00"));
    for (size_t i = 2; i < requests.size(); ++i)
        EXPECT_EQ(requests[i], Aw('3', "010", '-', "00")) << i;
    EXPECT_EQ(pView->m_program.m_analogGain[4], 55);
    EXPECT_TRUE(pDoc->IsModified());
}

} // namespace
} // namespace fbd::test
