// The display language and Set ID dialogs through the view's Online commands against the emulated relay: the
// language codes and what each firmware is sent, the mapping between the project's settings and the Set ID
// controls, and the write sequence by firmware, each frame compared with one assembled from its layout.
#include "RelaySettingsFixture.h"

#include "fbd/blocks/Blocks.h"
#include "common/dialogs/LanguageDlg.h"
#include "fbd/dialogs/SetIdDlg.h"
#include "fbd/view/panel/PanelEmulator.h"
#include "common/panel/PanelTables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace fbd::test {
namespace {

using platform::test::DialogDriver;

// A block of the type code as B001 in the project's list, as the kind T (null when it is not one).
template <class T> T* AddBlock(CFbdProgram& program, int nType) {
    CItemBase* b = CreateBlock(nType);
    if (b == nullptr)
        return nullptr;
    b->m_strSymbol = "B001";
    program.m_blockList.Add(b);
    return dynamic_cast<T*>(b);
}

TEST(LanguageCodes, ChoiceAndRelayValue) {
    EXPECT_EQ(CLanguageDlg::LanguageCode(0, -1), 1);
    EXPECT_EQ(CLanguageDlg::LanguageCode(7, -1), 8);
    EXPECT_EQ(CLanguageDlg::LanguageCode(8, 3), 12); // the ninth choice with the second list at index 3
    EXPECT_EQ(CLanguageDlg::LanguageCode(8, -1), 9); // nothing chosen in the list: its first entry
    EXPECT_EQ(CLanguageDlg::CodeForRelay(7, 8, 3.1f, ""), 0);
    EXPECT_EQ(CLanguageDlg::CodeForRelay(7, 8, 3.1f, "YPT"), 8);
    EXPECT_EQ(CLanguageDlg::CodeForRelay(7, 8, 3.2f, ""), 8);
    EXPECT_EQ(CLanguageDlg::CodeForRelay(8, 12, 3.0f, "YPT"), 0);
    EXPECT_EQ(CLanguageDlg::CodeForRelay(8, 12, 3.1f, ""), 12);
}

// The ninth choice with the list at index 3: code 12 for the project; firmware 3.1 sends it in "SW" (the
// relay's other four settings as it sent them) and in the 'U' frame, firmware 3.0 sends 0 and no 'U' frame.
TEST_F(RelaySettingsTest, DisplayLanguageWritesTheChoice) {
    const struct {
        float firmware;
        std::vector<std::string> frames;
    } rows[] = {
        {3.1f, {Logged("SR"), Logged("SW" "C" "1" "2705"), Logged("SWU" "0C" "03" "20" "06" "00" "00")}},
        {3.0f, {Logged("SR"), Logged("SW" "0" "1" "2705")}},
    };
    // Every exchange here is answered: a generous time-out keeps a loaded machine's late reply the reply checked,
    // not a time-out whose retry repeats the "SR" request.
    platform::SetSerialTimeoutScale(8.0);
    for (const auto& r : rows) {
        Link(r.firmware);
        relay.With([](relayemu::RelayState& s) { s.systemDigits = "2705"; });
        pView->m_session.m_settings.m_nSwuThird = 2;
        pView->m_program.m_sysSettings[8] = 6;
        pDoc->SetModifiedFlag(FALSE);
        Mark();
        bool shot = false;
        env.Respond().Expect(CLanguageDlg::IDD, [&](DialogDriver& d) {
            d.Click(1293); // "Other:"
            d.SelectComboIndex(CLanguageDlg::kMoreCombo, 3);
            if (!shot) {
                SaveArtefact(d.Window(), "relay-language-dialog.png");
                shot = true;
            }
            d.Ok();
        });
        Command(ID_ONLINE_DISPLAY_LANGUAGE);
        EXPECT_EQ(pView->m_program.m_nPanelLanguage, 12) << r.firmware;
        EXPECT_EQ(pView->m_program.m_nPanelCharset, 3) << r.firmware;
        EXPECT_TRUE(pDoc->IsModified());
        EXPECT_EQ(Requests(int(r.frames.size())), r.frames) << r.firmware;
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Without a link the choice is kept for the project and nothing is sent (the menu entry is greyed; the dialog
// itself works all the same).
TEST_F(RelaySettingsTest, DisplayLanguageWithoutALinkKeepsTheChoice) {
    CloseLink();
    pView->m_program.m_nPanelLanguage = 3;
    Mark();
    env.Respond().Expect(CLanguageDlg::IDD, [&](DialogDriver& d) {
        EXPECT_EQ(d.Checked(1287), BST_CHECKED); // code 3: the third choice
        d.Click(1286);
        d.Ok();
    });
    pView->OnRelayLanguage();
    EXPECT_EQ(pView->m_program.m_nPanelLanguage, 2);
    EXPECT_EQ(relay.RequestCount(), m_base);
}

// A failed "SR" leaves the dialog open and sends nothing further.
TEST_F(RelaySettingsTest, DisplayLanguageStaysOpenWhenTheRelayFails) {
    relay.InjectFault({relayemu::FaultKind::ErrorCode, -1, "SR", '7'});
    std::vector<std::string> texts;
    int oks = 0;
    env.Respond().Expect(CLanguageDlg::IDD, [&](DialogDriver& d) {
        d.Click(1286);
        ExpectMessage(texts);
        d.Ok();
        ++oks;
        EXPECT_TRUE(::IsWindowVisible(d.Window()));
        d.Cancel();
    });
    Mark();
    Command(ID_ONLINE_DISPLAY_LANGUAGE);
    EXPECT_EQ(oks, 1);
    relay.ClearFaults();
    EXPECT_EQ(texts, std::vector<std::string>{"Zeph the other error"});
    // The exchange's attempts at "SR", and nothing after them.
    const std::vector<std::string> sent = Requests(1);
    ASSERT_FALSE(sent.empty());
    for (const std::string& s : sent)
        EXPECT_EQ(s, Logged("SR"));
}

// The dialog's choice reaches the Key Pad at once. Linked to a relay of firmware 3.2 (the newer glyphs), the
// simulation shows an HMI screen whose first cell holds the character 0xC0: glyph 0xC0 + 1252 under the first
// character set. The ninth language with the second list at index 1 (language 10, the second set) shows it as
// 0xC0 + 1252 + 38 from the next simulation step. The Key Pad's language page, opened then, marks language
// 10; German chosen in the dialog moves the mark to line 2.
TEST_F(RelaySettingsTest, DisplayLanguageReachesTheKeyPadAtOnce) {
    platform::SetSerialTimeoutScale(8.0);
    CFbdProgram& prog = pView->m_program;
    auto add = [&](int nType, const char* pszSymbol, CPoint pt) {
        CItemBase* p = pView->m_editor.CreateBlockByType(nType);
        EXPECT_NE(p, nullptr);
        p->m_nType = nType;
        p->m_strSymbol = pszSymbol;
        p->m_ptPos = pt;
        pView->m_editor.AppendBlock(p);
        pView->m_editor.CreateBlockPins(p);
        return p;
    };
    add(14, "High001", CPoint(60, 60));
    auto* h = static_cast<CHMI*>(add(10, "H01", CPoint(300, 60)));
    std::memset(h->m_screen, ' ', sizeof h->m_screen);
    h->m_screen[0] = 0xC0;
    LinkPins(prog, "High001", "H01", "1");
    prog.m_linkTable.RouteAll(prog.m_pinTable);
    prog.m_nPanelLanguage = 1;
    prog.m_nPanelCharset = 0;

    // The Link command against the relay.
    Link(3.2f);
    ASSERT_EQ(pView->m_session.m_bLinked, 1);

    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    Command(ID_VIEW_KEYPAD);
    CPanelEmulator& panel = pView->m_panel;
    ASSERT_EQ(panel.m_bKeyPad, 1);
    // Simulation steps until the first cell shows the glyph (a generous number of them).
    auto stepUntilCell0 = [&](int glyph) {
        for (int i = 0; i < 100 && panel.m_lcd.At(0) != glyph; ++i) {
            env.Time().Advance(100);
            env.Pump();
        }
        return panel.m_lcd.At(0);
    };
    ASSERT_EQ(stepUntilCell0(0xC0 + 1252), 0xC0 + 1252);

    env.Respond().Expect(CLanguageDlg::IDD, [&](DialogDriver& d) {
        d.Click(1293); // "Other:"
        d.SelectComboIndex(CLanguageDlg::kMoreCombo, 1);
        d.Ok();
    });
    ASSERT_TRUE(Update(ID_ONLINE_DISPLAY_LANGUAGE).m_bEnabled) << "linked and simulating: the command is offered";
    Command(ID_ONLINE_DISPLAY_LANGUAGE);
    EXPECT_EQ(prog.m_nPanelLanguage, 10);
    EXPECT_EQ(prog.m_nPanelCharset, 1);
    EXPECT_EQ(stepUntilCell0(0xC0 + 1252 + 38), 0xC0 + 1252 + 38) << "the second character set's glyph";

    // The live menu's line 7: the language page, language 10 marked with its set.
    panel.PressKey(panel::kKeyBack);
    for (int i = 0; i < 7; ++i)
        panel.PressKey(panel::kKeyDown);
    panel.PressKey(panel::kKeyOk);
    ASSERT_EQ(panel.m_nPanelMenu, 8);
    ASSERT_EQ(panel.m_lcd.At(16 * 9 + 15), panel::kGlyphSetMark);
    env.Respond().Expect(CLanguageDlg::IDD, [&](DialogDriver& d) {
        d.Click(CLanguageDlg::kFirstRadio + 1); // German
        d.Ok();
    });
    Command(ID_ONLINE_DISPLAY_LANGUAGE);
    EXPECT_EQ(prog.m_nPanelLanguage, 2);
    EXPECT_EQ(panel.m_lcd.At(16 + 15), panel::kGlyphSetMark) << "German marked";
    EXPECT_EQ(panel.m_lcd.At(16 * 9 + 15), panel::kGlyphBlank) << "language 10 no longer marked";
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    Command(ID_VIEW_SIMULATOR);
}

// The mapping table between the project's settings and the Set ID controls, both ways.
TEST(SetIdMapping, SettingsAndControls) {
    CFbdProgram prog;
    const int sys[9] = {2, 1, 0, 1, 0, 3, 1, 0, 6};
    std::copy(std::begin(sys), std::end(sys), prog.m_sysSettings);
    const int swm[5] = {1, 2, 1, 0, 45};
    std::copy(std::begin(swm), std::end(swm), prog.m_relaySettings);
    prog.m_bSignedValues = 1;
    CSetIdDlg dlg(nullptr);
    dlg.LoadFromProject(prog);
    EXPECT_EQ(dlg.m_nRadio1306, 1);
    EXPECT_EQ(dlg.m_bCheck1328, 1);
    EXPECT_EQ(dlg.m_bCheck1314, 1); // setting 2 is 1 when the box is clear
    EXPECT_EQ(dlg.m_bCheck1329, 1);
    EXPECT_EQ(dlg.m_bCheck1330, 1); // setting 4 likewise
    EXPECT_EQ(dlg.m_nExpansion, 3);
    EXPECT_EQ(dlg.m_bCheck1339, 1);
    EXPECT_EQ(dlg.m_nCharMode, 2); // 6: the third radio, list index 1
    EXPECT_EQ(dlg.m_nCharIndex, 1);
    EXPECT_EQ(dlg.m_nList1235, 1);
    EXPECT_EQ(dlg.m_nList1237, 2);
    EXPECT_EQ(dlg.m_nRadio1011, 1);
    EXPECT_EQ(dlg.m_nRadio1241, 0);
    EXPECT_EQ(dlg.m_nUseValue1242, 1);
    EXPECT_EQ(dlg.m_nValue1242, 45);
    EXPECT_EQ(dlg.m_nRadio1244, 1);
    CFbdProgram back;
    dlg.StoreToProject(back);
    for (int i = 0; i < 9; ++i)
        if (i != 7) {
            EXPECT_EQ(back.m_sysSettings[i], sys[i]) << i;
        }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(back.m_relaySettings[i], swm[i]) << i;
    EXPECT_EQ(back.m_bSignedValues, 1);

    // The leading mark's three forms, and a time-out outside 6-90 (the first radio, the edit showing 6).
    const int marks[][3] = {{0, 0, 0}, {3, 1, 2}, {5, 2, 0}, {8, 2, 3}};
    for (const auto& m : marks) {
        prog.m_sysSettings[8] = m[0];
        prog.m_relaySettings[4] = 91;
        dlg.LoadFromProject(prog);
        EXPECT_EQ(dlg.m_nCharMode, m[1]) << m[0];
        EXPECT_EQ(dlg.m_nCharIndex, m[2]) << m[0];
        EXPECT_EQ(dlg.m_nUseValue1242, 0);
        EXPECT_EQ(dlg.m_nValue1242, 6);
        dlg.StoreToProject(back);
        EXPECT_EQ(back.m_sysSettings[8], m[0]);
        EXPECT_EQ(back.m_relaySettings[4], 0);
    }
    EXPECT_EQ(CSetIdDlg::PreviewChar(0, 2), 0);
    EXPECT_EQ(CSetIdDlg::PreviewChar(1, 0), 0x10);
    EXPECT_EQ(CSetIdDlg::PreviewChar(2, 3), '?');
}

// OK writes the station number and the settings: firmware 2.5 "IW", "SW", "XW"; 3.1 adds "SWM" and 'U'.
TEST_F(RelaySettingsTest, SetIdWritesTheSequenceOfTheFirmware) {
    const struct {
        float firmware;
        std::vector<std::string> frames;
    } rows[] = {
        // After "IW" the relay answers to its new number 07.
        {2.5f, {Logged("IW" "07"), Logged("SW" "3" "1" "0" "2" "0" "0", 7), Logged("XW" "1" "3", 7)}},
        {3.1f,
         {Logged("IW" "07"), Logged("SW" "3" "1" "0" "2" "0" "0", 7), Logged("SWM" "1" "0" "0" "1" "00" "0", 7),
          Logged("SWU" "03" "00" "10" "06" "00" "00", 7), Logged("XW" "1" "3", 7)}},
    };
    for (const auto& r : rows) {
        pDoc->m_nStationId = 1; // the project's station before the row's Set ID
        Link(r.firmware);
        CFbdProgram& p = pView->m_program;
        const int sys[9] = {2, 0, 0, 0, 1, 1, 0, 0, 6};
        std::copy(std::begin(sys), std::end(sys), p.m_sysSettings);
        const int swm[5] = {1, 0, 0, 1, 0};
        std::copy(std::begin(swm), std::end(swm), p.m_relaySettings);
        p.m_bSignedValues = 0;
        p.m_nPanelLanguage = 3;
        p.m_nPanelCharset = 0;
        pView->m_session.m_settings.m_nSwuThird = 1;
        Mark();
        env.Respond().Expect(CSetIdDlg::IDD, [&](DialogDriver& d) {
            EXPECT_EQ(d.Checked(CSetIdDlg::kCharMode3), BST_CHECKED);
            EXPECT_EQ(ComboIndex(d, CSetIdDlg::kCharCombo), 1);
            EXPECT_STREQ(d.Text(CSetIdDlg::kPreview), "Display example:  125");
            d.SetText(CSetIdDlg::kStationEdit, "7");
            d.Click(CSetIdDlg::kZKeysCheck); // arrow keys as Z01-Z04: adds 2 to the XW value above 1.6
            if (r.firmware > 3.0f)
                SaveArtefact(d.Window(), "relay-set-id-dialog.png");
            d.Ok();
        });
        Command(ID_ONLINE_SET_ID);
        EXPECT_EQ(Requests(int(r.frames.size())), r.frames) << r.firmware;
        EXPECT_EQ(pDoc->m_nStationId, 7);
        EXPECT_EQ(g_nStationId.load(), 7);
        EXPECT_EQ(relay.Station(), 7);
        EXPECT_EQ(p.m_sysSettings[6], 1);
    }
}

// Typing: a station number of 100 or more becomes 99; the leading-mark radios drive the preview and list.
TEST_F(RelaySettingsTest, SetIdEditsAndPreview) {
    CloseLink();
    pView->m_program.m_sysSettings[8] = 0;
    Mark();
    env.Respond().Expect(CSetIdDlg::IDD, [&](DialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(CSetIdDlg::kReadButton));
        EXPECT_FALSE(d.IsEnabled(CSetIdDlg::kCharCombo));
        d.SetText(CSetIdDlg::kStationEdit, "150");
        EXPECT_STREQ(d.Text(CSetIdDlg::kStationEdit), "99");
        d.Click(CSetIdDlg::kCharMode2);
        EXPECT_TRUE(d.IsEnabled(CSetIdDlg::kCharCombo));
        d.SelectComboIndex(CSetIdDlg::kCharCombo, 2);
        EXPECT_STREQ(d.Text(CSetIdDlg::kPreview), "Display example: 0125");
        d.Click(CSetIdDlg::kTimeoutOn);
        EXPECT_TRUE(d.IsEnabled(CSetIdDlg::kTimeoutEdit));
        d.SetText(CSetIdDlg::kTimeoutEdit, "30");
        d.Ok();
    });
    Command(ID_ONLINE_SET_ID);
    EXPECT_EQ(pDoc->m_nStationId, 99);
    EXPECT_EQ(pView->m_program.m_sysSettings[8], 3);
    EXPECT_EQ(pView->m_program.m_relaySettings[4], 30);
    EXPECT_EQ(relay.RequestCount(), m_base); // no link: nothing sent
}

// The reply time-out, switched on, takes 6 to 90. Typed out of that range, OK shows the framework's range
// message and the dialog stays, sending nothing and storing nothing; Cancel leaves the project as it was. In
// range, OK closes and the "SWM" frame carries the two digits.
TEST_F(RelaySettingsTest, SetIdTakesAReplyTimeOutOfSixToNinety) {
    platform::SetSerialTimeoutScale(8.0);
    CFbdProgram& p = pView->m_program;
    const int swm[5] = {1, 0, 0, 1, 0};
    std::copy(std::begin(swm), std::end(swm), p.m_relaySettings);
    p.m_bSignedValues = 0;
    const struct {
        const char* typed;
        int stored; // -1: refused
    } rows[] = {{"5", -1}, {"6", 6}, {"90", 90}, {"91", -1}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        const int before = p.m_relaySettings[4];
        pDoc->SetModifiedFlag(FALSE);
        Mark();
        bool open = false;
        env.Respond().Expect(CSetIdDlg::IDD, [&](DialogDriver& d) {
            d.Click(CSetIdDlg::kTimeoutOn);
            d.Type(CSetIdDlg::kTimeoutEdit, r.typed);
            if (r.stored < 0)
                env.Respond().ExpectMessageBox("Please enter an integer between 6 and 90.", IDOK);
            d.Ok();
            open = d.Dialog()->ContinueModal() != FALSE; // OK did not end it
            if (open) {
                EXPECT_TRUE(d.HasFocus(CSetIdDlg::kTimeoutEdit));
                d.Cancel();
            }
        });
        Command(ID_ONLINE_SET_ID);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        if (r.stored < 0) {
            EXPECT_TRUE(open) << "the dialog stays after the range message";
            EXPECT_EQ(relay.RequestCount(), m_base) << "nothing is sent";
            EXPECT_EQ(p.m_relaySettings[4], before);
            EXPECT_FALSE(pDoc->IsModified());
            continue;
        }
        EXPECT_FALSE(open);
        EXPECT_EQ(p.m_relaySettings[4], r.stored);
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02d", r.stored);
        // "SWM", the four settings 1 0 0 1, the time-out's two digits, the signed-values choice 0.
        const std::string swmFrame = Logged(std::string("SWM") + "1001" + digits + "0");
        const std::vector<std::string> sent = Requests(5);
        EXPECT_NE(std::find(sent.begin(), sent.end(), swmFrame), sent.end()) << swmFrame;
    }
}

// A refused "SW" after OK keeps the window; Cancel then leaves the project holding the station and settings
// OK stored, and the project is marked for them (closing asks to save); the data link blocks of the
// project's station take the new number as after OK.
TEST_F(RelaySettingsTest, SetIdSettingsTakenBeforeARefusedWriteMarkTheProject) {
    platform::SetSerialTimeoutScale(8.0);
    CLink* pLink = AddBlock<CLink>(pView->m_program, 13);
    ASSERT_NE(pLink, nullptr);
    pView->m_program.m_sysSettings[6] = 0;
    pDoc->SetModifiedFlag(FALSE);
    relay.InjectFault({relayemu::FaultKind::ErrorCode, -1, "SW", '4'});
    std::vector<std::string> texts;
    env.Respond().Expect(CSetIdDlg::IDD, [&](DialogDriver& d) {
        d.Type(CSetIdDlg::kStationEdit, "7");
        d.Click(CSetIdDlg::kZKeysCheck);
        ExpectMessage(texts);
        d.Ok();
        EXPECT_TRUE(d.Dialog()->ContinueModal()) << "the window stays after the refused write";
        d.Cancel();
    });
    Command(ID_ONLINE_SET_ID);
    relay.ClearFaults();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(texts, std::vector<std::string>{"Data value over rang"});
    EXPECT_EQ(pDoc->m_nStationId, 7);
    EXPECT_EQ(pView->m_program.m_sysSettings[6], 1);
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(pLink->m_nParam[5], 7);
    EXPECT_EQ(pLink->m_nParam[3], 57);
}

// Counters lose their current values when they are not kept at power off; a failed "SW" keeps them and the
// dialog open.
TEST_F(RelaySettingsTest, SetIdClearsCountersUnlessTheyAreKept) {
    // Every exchange here gets its answer (the refused "SW" its error reply): the exchanges wait for those
    // answers with a generous time-out, so a loaded machine's late reply is still the reply checked, not a
    // time-out that reports a communication error of its own.
    platform::SetSerialTimeoutScale(8.0);
    CCounter* c = AddBlock<CCounter>(pView->m_program, 21);
    ASSERT_NE(c, nullptr);

    c->m_nCurValue = 5;
    pView->m_program.m_sysSettings[3] = 0;
    relay.InjectFault({relayemu::FaultKind::ErrorCode, -1, "SW", '4'});
    std::vector<std::string> texts;
    env.Respond().Expect(CSetIdDlg::IDD, [&](DialogDriver& d) {
        ExpectMessage(texts);
        d.Ok();
        EXPECT_TRUE(::IsWindowVisible(d.Window()));
        d.Cancel();
    });
    Command(ID_ONLINE_SET_ID);
    relay.ClearFaults();
    EXPECT_EQ(texts, std::vector<std::string>{"Data value over rang"});
    EXPECT_EQ(c->m_nCurValue, 5);
    relay.SetStation(1);
    g_nStationId = 1;

    env.Respond().Expect(CSetIdDlg::IDD, [&](DialogDriver& d) { d.Ok(); });
    Command(ID_ONLINE_SET_ID);
    EXPECT_EQ(c->m_nCurValue, 0);

    c->m_nCurValue = 5;
    pView->m_program.m_sysSettings[3] = 1;
    env.Respond().Expect(CSetIdDlg::IDD, [&](DialogDriver& d) { d.Ok(); });
    Command(ID_ONLINE_SET_ID);
    EXPECT_EQ(c->m_nCurValue, 5);
}

} // namespace
} // namespace fbd::test
