// The relay's station number and system settings: the dialog's form of the program's settings and back (the
// inverted checks, the option value's switch, setting 8's groups), the preview character, the data register
// constants when the signed-value choice changes, and the dialog (template 223) against the relay emulator
// over loopback TCP: IW, SW, SWM, SWU and XW assembled by hand from their layouts, what firmware 3.2, 3.0 and
// 2.5 send, and a failed exchange that stops the sending and keeps the dialog open.
#include "lad/dialogs/SystemSettingsDlg.h"

#include "tests/lad/dialogs/LadRelayFixture.h"

#include "platform/testing/Snapshot.h"

#include <string>
#include <vector>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

TEST(SystemSettingsForm, Setting8AndOptionValue) {
    const struct {
        int setting8, group, choice;
    } groups[] = {{0, 0, 0}, {1, 1, 0}, {3, 1, 2}, {4, 1, 3}, {5, 2, 0}, {7, 2, 2}, {8, 2, 3}};
    for (const auto& g : groups) {
        CLadProgram p;
        p.m_nSysSetting8 = g.setting8;
        const SystemSettingsForm f = SystemFormOf(p, 1);
        EXPECT_EQ(f.nSetting8Group, g.group) << g.setting8;
        EXPECT_EQ(f.nSetting8Choice, g.choice) << g.setting8;
        CLadProgram back;
        StoreSystemForm(back, f);
        EXPECT_EQ(back.m_nSysSetting8, g.setting8);
    }
    const struct {
        int stored, on, shown, back;
    } values[] = {{0, 0, 6, 0}, {5, 0, 6, 0}, {6, 1, 6, 6}, {45, 1, 45, 45}, {90, 1, 90, 90}, {91, 0, 6, 0}};
    for (const auto& v : values) {
        CLadProgram p;
        p.m_swmSettings[4] = v.stored;
        const SystemSettingsForm f = SystemFormOf(p, 1);
        EXPECT_EQ(f.nOptValueOn, v.on) << v.stored;
        EXPECT_EQ(f.nOptValue, v.shown) << v.stored;
        CLadProgram back;
        StoreSystemForm(back, f);
        EXPECT_EQ(back.m_swmSettings[4], v.back) << v.stored;
    }
}

// Settings 3 and 5 show inverted; setting 1 as a 0-based radio index; a new program's defaults come back.
TEST(SystemSettingsForm, ChecksAndRadios) {
    CLadProgram p;
    SystemSettingsForm f = SystemFormOf(p, 7);
    EXPECT_EQ(f.nStation, 7);
    EXPECT_EQ(f.nOldStation, 7);
    EXPECT_EQ(f.bSetting5Off, 0);
    EXPECT_EQ(f.bSetting3Off, 1);
    EXPECT_EQ(f.nSetting1Index, 0);
    EXPECT_EQ(f.nOptB, 3);
    f.bSetting5Off = 1;
    f.bSetting3Off = 0;
    f.nSetting1Index = 2;
    f.bSetting0 = 1;
    f.nSetting6 = 4;
    StoreSystemForm(p, f);
    EXPECT_EQ(p.m_sysSettings[5], 0);
    EXPECT_EQ(p.m_sysSettings[3], 1);
    EXPECT_EQ(p.m_sysSettings[1], 3);
    EXPECT_EQ(p.m_sysSettings[0], 1);
    EXPECT_EQ(p.m_sysSettings[6], 4);
}

TEST(SystemSettingsForm, PreviewCharacter) {
    EXPECT_EQ(Setting8PreviewChar(0, 2), 0);
    EXPECT_EQ(Setting8PreviewChar(1, 0), 0x10);
    EXPECT_EQ(Setting8PreviewChar(1, 1), 0x20);
    EXPECT_EQ(Setting8PreviewChar(2, 2), 0x30);
    EXPECT_EQ(Setting8PreviewChar(2, 3), 0x3F);
    EXPECT_EQ(Setting8PreviewChar(1, 4), 0);
}

// Entry n of the data register table: byte 1 the source (constant: high nibble 0 or 1 for negative, low nibble
// the ten-thousands), bytes 2-3 the BCD digits.
TEST(SystemSettingsForm, DataRegisterConstantsFollowTheSignedChoice) {
    const struct {
        std::vector<int> bytes;
        std::vector<int> toSigned;
        std::vector<int> toUnsigned;
    } cases[] = {
        {{0x04, 0x00, 0x00}, {0x03, 0x27, 0x67}, {0x04, 0x00, 0x00}}, // 40000
        {{0x03, 0x00, 0x00}, {0x03, 0x00, 0x00}, {0x03, 0x00, 0x00}}, // 30000 stays
        {{0x03, 0x27, 0x68}, {0x03, 0x27, 0x67}, {0x03, 0x27, 0x68}}, // 32768
        {{0x10, 0x00, 0x05}, {0x10, 0x00, 0x05}, {0x00, 0x00, 0x00}}, // -5
        {{0x40, 0x1F, 0x00}, {0x40, 0x1F, 0x00}, {0x40, 0x1F, 0x00}}, // T1F
    };
    for (bool toSigned : {true, false}) {
        CLadProgram p;
        for (size_t i = 0; i < std::size(cases); ++i)
            for (int b = 0; b < 3; ++b)
                p.m_tblDR[10 * i + 2 + (size_t)b] = (BYTE)cases[i].bytes[(size_t)b];
        p.m_tblDR[1] = 0x81;
        ConvertDrConstants(p, toSigned);
        for (size_t i = 0; i < std::size(cases); ++i) {
            const std::vector<int> got = {p.m_tblDR[10 * i + 2], p.m_tblDR[10 * i + 3], p.m_tblDR[10 * i + 4]};
            EXPECT_EQ(got, toSigned ? cases[i].toSigned : cases[i].toUnsigned) << i << " signed " << toSigned;
        }
        EXPECT_EQ(p.m_tblDR[1], 0x81) << "byte 0 of an entry stays";
    }
}

class SystemSettingsDialogTest : public LadRelayDialogTest {
protected:
    CLadProgram program;
    int storedStation = -1;

    void SetUp() override {
        LadRelayDialogTest::SetUp();
        const int sys[7] = {1, 2, 1, 0, 1, 0, 3};
        std::copy(std::begin(sys), std::end(sys), program.m_sysSettings);
        const int swm[6] = {1, 3, 1, 1, 45, 1};
        std::copy(std::begin(swm), std::end(swm), program.m_swmSettings);
        program.m_nPanelLanguage = 2;
        program.m_nPanelLanguage2 = 1;
        program.m_nSysSetting8 = 2;
        program.m_bWideLines = 1;
    }
    INT_PTR Run(bool bLinked, float fFirmware, const std::function<void(DialogDriver&, CSystemSetDlg&)>& script,
                std::vector<CString>* pSent = nullptr) {
        CSystemSetDlg dlg(program, 1, &owner);
        dlg.m_link.bLinked = bLinked;
        dlg.m_link.fFirmware = fFirmware;
        dlg.m_onStored = [this](int nStation) { storedStation = nStation; };
        env.Respond().Expect(CSystemSetDlg::IDD, [&](DialogDriver& d) { script(d, dlg); });
        const INT_PTR result = dlg.DoModal();
        if (pSent)
            *pSent = dlg.m_sent;
        return result;
    }
};

// The frames of a new station 5, by their layouts: IW at the old station, then at the new one SW (language,
// '0', settings 3, 1, 2, 4), SWM ('M', options A, B, C, the line width, the option value in two decimal
// digits, the signed choice), SWU ('U', six two-digit hex fields: language, second language, 16 x the view's
// brand flag, setting 8, 0, 0; no view here, so the flag is 0) and XW (setting 6, setting 5 + 2 x setting 0).
// The view's brand flag in the SWU frame: test_online_view.
TEST_F(SystemSettingsDialogTest, FirmwareGatesTheFrames) {
    const std::string iw = Logged(RawRequest("IW05", 1));
    const std::string sw = Logged(RawRequest("SW200211", 5));
    const std::string swm = Logged(RawRequest("SWM1311451", 5));
    const std::string swu = Logged(RawRequest("SWU020100020000", 5));
    const std::string xw = Logged(RawRequest("XW32", 5));
    const struct {
        float firmware;
        std::vector<std::string> frames;
    } cases[] = {{3.2f, {iw, sw, swm, swu, xw}}, {3.0f, {iw, sw, swm, xw}}, {2.5f, {iw, sw, xw}}};
    for (const auto& c : cases) {
        g_nStationId = 1;
        relay.With([](relayemu::RelayState& s) { s.config.station = 1; });
        relay.ClearLog();
        const INT_PTR result = Run(true, c.firmware, [&](DialogDriver& d, CSystemSetDlg&) {
            EXPECT_STREQ(d.Text(CSystemSetDlg::kOldStation), "1");
            EXPECT_STREQ(d.Text(CSystemSetDlg::kOptValue), "45");
            d.SetText(CSystemSetDlg::kStation, "5");
            if (c.firmware > 3.1f)
                platform::test::SaveSnapshot(d.Window(), QUARN_ARTEFACT_DIR "/lad-system-settings.png");
            d.Ok();
        });
        EXPECT_EQ(result, IDOK) << c.firmware;
        EXPECT_EQ(Requests(), c.frames) << c.firmware;
        EXPECT_EQ(storedStation, 5);
        EXPECT_EQ(g_nStationId, 5);
        EXPECT_EQ(relay.With([](relayemu::RelayState& s) { return s.config.station; }), 5);
    }
}

// Every one-line label of the dialog holds its text on that line ("Data registers:" was cut to "Data").
TEST_F(SystemSettingsDialogTest, EveryLabelFitsItsLine) {
    Run(false, 3.2f, [](DialogDriver& d, CSystemSetDlg&) {
        int nLabels = 0;
        for (HWND h = ::GetWindow(d.Window(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            char cls[32] = {};
            ::GetClassName(h, cls, sizeof cls);
            CWnd* pWnd = CWnd::FromHandle(h);
            CRect rc;
            pWnd->GetClientRect(&rc);
            CString text;
            pWnd->GetWindowText(text);
            if (CString(cls).CompareNoCase("Static") != 0 || text.IsEmpty() || rc.Height() > 16)
                continue;
            CClientDC dc(pWnd);
            CFont* pOld = dc.SelectObject(pWnd->GetFont());
            EXPECT_LE(dc.GetTextExtent(text).cx, rc.Width()) << text.GetString();
            dc.SelectObject(pOld);
            ++nLabels;
        }
        EXPECT_GE(nLabels, 10);
        d.Cancel();
    });
}

// The settings whose meaning the program knows are named by it: setting 0 the arrow keys as inputs, setting
// 3 (shown inverted) whether the markers keep their values when a run starts, setting 6 the expansion groups,
// setting 8 which markers (M or N, up to M10, M20, M30 or M3F) give their highest one on to DRE0.
TEST_F(SystemSettingsDialogTest, SettingsAreNamedByWhatTheyDo) {
    Run(false, 3.2f, [](DialogDriver& d, CSystemSetDlg&) {
        EXPECT_STREQ(d.Text(1206), "Arrow keys act as inputs");
        EXPECT_STREQ(d.Text(1203), "Markers keep their values at start");
        EXPECT_STREQ(d.Text(1109), "Markers M");
        EXPECT_STREQ(d.Text(1299), "Markers N");
        HWND list = d.Control(1327);
        std::vector<std::string> items;
        for (int i = 0; i < (int)::SendMessage(list, CB_GETCOUNT, 0, 0); ++i) {
            char text[16] = {};
            ::SendMessage(list, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
            items.push_back(text);
        }
        EXPECT_EQ(items, (std::vector<std::string>{"01-10", "01-20", "01-30", "01-3F"}));
        std::vector<std::string> captions;
        for (HWND h = ::GetWindow(d.Window(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            char text[64] = {};
            ::GetWindowText(h, text, sizeof text);
            captions.push_back(text);
        }
        for (const char* named : {"Expansion groups:", "Highest marker on, into DRE0"})
            EXPECT_NE(std::find(captions.begin(), captions.end(), named), captions.end()) << named;
        for (const std::string& c : captions)
            for (const char* numbered : {"Setting 3", "Setting 6", "Setting 8", "Group 1", "Group 2"})
                EXPECT_EQ(c.find(numbered), std::string::npos) << c;
        d.Cancel();
    });
}

// Language 8 goes out as 0 below firmware 3.2 on a relay that is not of the "YPT" variant; firmware 1.6 sends
// setting 5 alone as the XW flags.
TEST_F(SystemSettingsDialogTest, LanguageAndFlagsOfOlderRelays) {
    program.m_nPanelLanguage = 8;
    relay.ClearLog();
    Run(true, 1.6f, [](DialogDriver& d, CSystemSetDlg&) { d.Ok(); });
    EXPECT_EQ(Requests(), (std::vector<std::string>{Logged(RawRequest("IW01", 1)), Logged(RawRequest("SW000211", 1)),
                                                    Logged(RawRequest("XW30", 1))}));
}

TEST_F(SystemSettingsDialogTest, WithoutALinkOnlyTheProjectChanges) {
    relay.ClearLog();
    const INT_PTR result = Run(false, 3.2f, [](DialogDriver& d, CSystemSetDlg&) {
        d.SetText(CSystemSetDlg::kStation, "9");
        d.Click(CSystemSetDlg::kSetting0);
        d.Ok();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(storedStation, 9);
    EXPECT_EQ(program.m_sysSettings[0], 0);
    EXPECT_TRUE(Requests().empty());
}

// Setting 1 of 0 (the set-up page's blank choice) shows no button of its group checked, and OK without a
// choice keeps 0 in the project and in the SW frame (language 2, '0', setting 3 0, setting 1 0, setting 2 1,
// setting 4 1).
TEST_F(SystemSettingsDialogTest, SettingOneOfZeroStaysZero) {
    program.m_sysSettings[1] = 0;
    g_nStationId = 1;
    relay.With([](relayemu::RelayState& s) { s.config.station = 1; });
    relay.ClearLog();
    const INT_PTR result = Run(true, 2.5f, [](DialogDriver& d, CSystemSetDlg&) {
        for (int id : {1200, 1201, 1202})
            EXPECT_EQ(::SendMessage(d.Control(id), BM_GETCHECK, 0, 0), BST_UNCHECKED) << id;
        d.Ok();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(program.m_sysSettings[1], 0);
    const std::vector<std::string> sent = Requests();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[1], Logged(RawRequest("SW200011", 1)));
}

// A station number above 99 keeps the dialog open with nothing stored.
TEST_F(SystemSettingsDialogTest, StationAbove99IsRefused) {
    Run(false, 3.2f, [&](DialogDriver& d, CSystemSetDlg&) {
        d.SetText(CSystemSetDlg::kStation, "100");
        env.Respond().ExpectMessageBox("", IDOK);
        d.Ok();
        EXPECT_TRUE(::IsWindowVisible(d.Window()));
        EXPECT_EQ(storedStation, -1);
        d.Cancel();
    });
    EXPECT_EQ(storedStation, -1);
}

// A failed exchange stops the sending and keeps the dialog open with the settings stored; OK sends again.
TEST_F(SystemSettingsDialogTest, FailedExchangeKeepsTheDialogOpen) {
    relay.InjectFault({relayemu::FaultKind::NoReply, -1, "SWM", 0});
    std::vector<CString> sent;
    const INT_PTR result = Run(true, 3.2f, [&](DialogDriver& d, CSystemSetDlg& dlg) {
        d.Click(CSystemSetDlg::kSetting4);
        d.Ok();
        EXPECT_TRUE(::IsWindowVisible(d.Window()));
        EXPECT_EQ(dlg.m_sent, (std::vector<CString>{"IW", "SW", "SWM"}));
        EXPECT_EQ(program.m_sysSettings[4], 0) << "stored before the exchanges";
        relay.ClearFaults();
        d.Ok();
    }, &sent);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(sent, (std::vector<CString>{"IW", "SW", "SWM", "SWU", "XW"}));
}

} // namespace
} // namespace lad::test
