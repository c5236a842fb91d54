// The timer page on the real dialog: entry bytes from user actions, laid out by hand from the entry layout
// (byte 1 mode and time base, bytes 2, 3, 6 the preset, bytes 4, 5 the reset contact), the pair, the read-
// only state with live values, and the preset and live text rules alone.
#include "BlockTableTestSupport.h"

#include "lad/dialogs/blocktable/AnalogAddrCombo.h"
#include "lad/dialogs/blocktable/BlockTableDlg.h"
#include "lad/dialogs/blocktable/BlockTableOpener.h"
#include "lad/dialogs/blocktable/TimerPage.h"
#include "lad/program/CliFile.h"

#include <array>
#include <cstring>
#include <functional>
#include <string>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

class TimerHost : public IBlockTableHost {
public:
    bool m_bRunning = false;
    int m_nLive = 0;
    bool ProgramRunning() const override { return m_bRunning; }
    int LiveValue(int nKind, int nIndex) const override { return nKind == kKindT ? m_nLive + nIndex : 0; }
    int DocModelCode() const override { return 0x24; }
};

TEST(TimerPageRules, PresetDigitsUnderTheMasks) {
    const struct {
        const char* text;
        int decimals;
        int digits;
    } rows[] = {
        {"12.34", 2, 1234}, {"12.3", 2, 1230}, {"12.", 2, 1200},   {"12", 2, 1200}, {"123.4", 1, 1234},
        {"12.5", 1, 125},   {"0150", 0, 150},  {"99999", 0, 9999}, {"", 2, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(CBlockPageT::PresetDigits(r.text, r.decimals), r.digits) << r.text;
}

TEST(TimerPageRules, LiveTexts) {
    EXPECT_EQ(CBlockPageT::LiveText(1234, 1), "12.34");
    EXPECT_EQ(CBlockPageT::LiveText(1234, 2), "123.4");
    EXPECT_EQ(CBlockPageT::LiveText(12, 3), "0012");
    EXPECT_EQ(CBlockPageT::LiveText(123, 4), "0123");
    EXPECT_EQ(CBlockPageT::LiveText(12345, 1), "12345"); // five digits get no point
}

class TimerPageTest : public LadDialogTest {
protected:
    CLadProgram program;
    TimerHost host;

    BYTE* Entry(int number) { return program.m_tblT + 10 * (number - 1) + 1; }
    int CoilPos(int line) const { return line * program.m_nLineBytes + program.m_nLineBytes - kCellBytes; }
    void SetCoil(int line, const char (&cell)[5]) { std::memcpy(program.m_cells + CoilPos(line), cell, 4); }
    // Opens the T page on timer nNumber (a T coil on line 0).
    INT_PTR OpenTimer(int nNumber, std::function<void(DialogDriver&)> handler) {
        char cell[5];
        std::snprintf(cell, sizeof cell, "%cT%.2X", 7, nNumber);
        std::memcpy(program.m_cells + CoilPos(0), cell, 4);
        env.Respond().Expect(CBlockTableDlg::IDD, std::move(handler));
        return OpenOnCoil(program, host, CoilPos(0), 0);
    }
};

TEST_F(TimerPageTest, ShowsTheEntry) {
    const BYTE e[7] = {0x85, 0x13, 0x01, 0x50, 'L', 'o', 0};
    std::memcpy(Entry(5), e, sizeof e);
    OpenTimer(5, [&](DialogDriver& d) {
        EXPECT_EQ(ComboText(d, 1019), "1");
        EXPECT_EQ(d.Text(1020), "On delay timer mode 1 ");
        EXPECT_EQ((int)::SendMessage(d.Control(1025), CB_GETCURSEL, 0, 0), 2);
        EXPECT_EQ(d.Text(1009), "0150");
        EXPECT_EQ(ComboText(d, 1026), "N");
        EXPECT_FALSE(d.IsEnabled(1003));
        EXPECT_FALSE(d.IsEnabled(1031)); // mode 1 has no reset contact
        EXPECT_EQ(d.Checked(1015), BST_CHECKED);
        // Time base 3 to 1: the digits stay, the point moves.
        d.SelectComboIndex(1025, 0);
        EXPECT_EQ(d.Text(1009), "01.50");
        SaveArtefact(d.Window(), "blocktable-page-t.png");
        d.Ok();
    });
    EXPECT_EQ(Entry(5)[1], 0x11);
    EXPECT_EQ(Entry(5)[2], 0x01);
    EXPECT_EQ(Entry(5)[3], 0x50);
}

// Choosing the timer shown again in the number list drops the edits made since it was chosen: the page then
// shows the entry as OK writes it, not the dropped values.
TEST_F(TimerPageTest, NumberChosenAgainShowsTheDroppedEdits) {
    const BYTE e[4] = {0x85, 0x13, 0x01, 0x50};
    std::memcpy(Entry(5), e, sizeof e);
    CString shownBase, shownPreset;
    OpenTimer(5, [&](DialogDriver& d) {
        d.SelectComboIndex(1025, 0); // time base 1: 01.50
        EXPECT_EQ(d.Text(1009), "01.50");
        d.Focus(CBlockPage::kNumberCombo);
        d.Press('5'); // timer 05 again
        ::SendMessage(d.Control(CBlockPage::kNumberCombo), CB_SHOWDROPDOWN, FALSE, 0);
        EXPECT_EQ(ComboText(d, CBlockPage::kNumberCombo), "05");
        shownBase = ComboText(d, 1025);
        shownPreset = d.Text(1009);
        d.Ok();
    });
    EXPECT_EQ(Entry(5)[1], 0x13); // the edit is dropped
    // What the page showed before OK is what OK wrote: time base 3 (item 2), preset 0150.
    EXPECT_EQ(shownPreset, "0150");
    EXPECT_EQ(shownBase, "1Sec");
}

TEST_F(TimerPageTest, SourcesShownFromTheirCodes) {
    const struct {
        BYTE code, ext, number;
        const char* kind;
        const char* text;
    } rows[] = {
        {0xE3, 0, 0, "T", "13"}, {0xF0, 0, 0, "C", "10"},     {0xA0, 3, 0xE8, "DR", "E8"},
        {0xD2, 0, 0, "V", "02"}, {0xA0, 1, 0x04, "AT", "04"},
    };
    for (const auto& r : rows) {
        BYTE* e = Entry(2);
        e[2] = r.code, e[3] = r.ext, e[6] = r.number;
        OpenTimer(2, [&](DialogDriver& d) {
            EXPECT_EQ(ComboText(d, 1026), r.kind);
            EXPECT_EQ(d.Text(1003), r.text);
            EXPECT_FALSE(d.IsEnabled(1009));
            d.Cancel();
        });
    }
}

// User actions and the entry bytes they leave, laid out by hand.
TEST_F(TimerPageTest, ActionsGiveTheEntryBytes) {
    struct Row {
        const char* what;
        std::function<void(DialogDriver&)> act;
        std::array<BYTE, 6> bytes; // entry bytes 1-6
    };
    const Row rows[] = {
        {"12.3 under ##.##", [](DialogDriver& d) { d.Type(1009, "12.3"); }, {0x11, 0x12, 0x30, 'L', 'o', 0}},
        {"mode 2", [](DialogDriver& d) { d.SelectComboIndex(1019, 2); }, {0x21, 0, 0, 'L', 'o', 0}},
        {"mode 2, reset M",
         [](DialogDriver& d) {
             d.SelectComboIndex(1019, 2);
             d.SelectComboIndex(1031, 6);
         },
         {0x21, 0, 0, 'M', 1, 0}},
        {"mode 2, reset M3F",
         [](DialogDriver& d) {
             d.SelectComboIndex(1019, 2);
             d.SelectComboIndex(1031, 6);
             d.Type(1032, "3F");
         },
         {0x21, 0, 0, 'M', 0x3F, 0}},
        {"reset M40 refused",
         [](DialogDriver& d) {
             d.SelectComboIndex(1019, 2);
             d.SelectComboIndex(1031, 6);
             d.Type(1032, "40");
             EXPECT_EQ(d.Text(1032), "04");
         },
         {0x21, 0, 0, 'M', 4, 0}}, // the "4" typed first shows as "04"; "40" is refused and "04" comes back
        {"source DR", [](DialogDriver& d) { d.SelectComboIndex(1026, 7); }, {0x11, 0xA0, 3, 'L', 'o', 1}},
        {"DR F5 becomes F0",
         [](DialogDriver& d) {
             d.SelectComboIndex(1026, 7);
             d.Type(1003, "F5");
         },
         {0x11, 0xA0, 3, 'L', 'o', 0xF0}},
        {"T 13",
         [](DialogDriver& d) {
             d.SelectComboIndex(1026, 3);
             d.Type(1003, "13");
         },
         {0x11, 0xE3, 0, 'L', 'o', 0}},
        {"V 09 refused",
         [](DialogDriver& d) {
             d.SelectComboIndex(1026, 1);
             d.Type(1003, "09");
         },
         {0x11, 0xD1, 0, 'L', 'o', 0}},
        {"time base 4", [](DialogDriver& d) { d.SelectComboIndex(1025, 3); }, {0x14, 0, 0, 'L', 'o', 0}},
    };
    for (const auto& r : rows) {
        CLadProgram fresh;
        program = fresh;
        OpenTimer(3, [&](DialogDriver& d) {
            r.act(d);
            d.Ok();
        });
        std::array<BYTE, 6> got;
        std::memcpy(got.data(), Entry(3) + 1, 6);
        EXPECT_EQ(got, r.bytes) << r.what;
        EXPECT_EQ(Entry(3)[0], 0x83) << r.what;
    }
}

TEST_F(TimerPageTest, TimerPairAndSingleTimer) {
    OpenTimer(5, [&](DialogDriver& d) {
        d.Click(1018);
        EXPECT_EQ(d.Text(1038), "T05");
        EXPECT_EQ(d.Text(1039), "T06");
        EXPECT_EQ(ComboText(d, 1019), "7");
        EXPECT_FALSE(d.IsEnabled(1019));
        EXPECT_TRUE(d.IsVisible(1036));
        SaveArtefact(d.Window(), "blocktable-page-t-pair.png");
        d.Ok();
    });
    const BYTE pair5[5] = {0x71, 0, 0, 'T', 6};
    EXPECT_EQ(std::memcmp(Entry(5) + 1, pair5, 5), 0);
    EXPECT_EQ(std::memcmp(Entry(6) + 1, pair5, 5), 0);
    EXPECT_EQ((BYTE)program.m_cells[CoilPos(0)], 80) << "the pair's coil is marked P";
    // The single timer on the pair gives mode 1 to both.
    OpenTimer(5, [&](DialogDriver& d) {
        EXPECT_EQ(d.Checked(1018), BST_CHECKED);
        d.Click(1015);
        d.Ok();
    });
    EXPECT_EQ(Entry(5)[1], 0x11);
    EXPECT_EQ(Entry(6)[1], 0x11);
    EXPECT_EQ((BYTE)program.m_cells[CoilPos(0)], 7);
    // No pair from the last timer.
    OpenTimer(0x1F, [&](DialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(1018));
        d.Cancel();
    });
}

// The reset contact's number shows as two upper-case digits once accepted: a single digit gets its leading
// zero (the caret after it, so the next digit completes the number), lower-case digits are raised; an emptied
// field and a lone 0 stay as typed and store 01, so 0 then F is 0F and 0 then 5 is 05.
TEST_F(TimerPageTest, ResetContactNumberShownAsTwoDigits) {
    const struct {
        const char* typed;
        const char* shown;
        BYTE stored;
    } rows[] = {
        {"5", "05", 0x05},  // one digit
        {"", "", 0x01},     // the field emptied
        {"0", "0", 0x01},   // a lone zero
        {"0F", "0F", 0x0F}, // a leading zero typed
        {"05", "05", 0x05},
        {"0f", "0F", 0x0F},
        {"12", "12", 0x12}, // two digits stay
        {"1", "01", 0x01},  // then a second digit after the caret at the end: "012" keeps "12"
    };
    for (const auto& r : rows) {
        Entry(6)[1] = 0x23, Entry(6)[4] = 'M', Entry(6)[5] = 0x3A; // mode 2, reset M3A
        OpenTimer(6, [&](DialogDriver& d) {
            EXPECT_EQ(d.Text(1032), "3A");
            d.Type(1032, r.typed);
            EXPECT_EQ(d.Text(1032), r.shown) << r.typed;
            if (std::string(r.typed) == "1") {
                platform::test::Type("2");
                EXPECT_EQ(d.Text(1032), "12");
            }
            d.Ok();
        });
        EXPECT_EQ(Entry(6)[5], std::string(r.typed) == "1" ? 0x12 : r.stored) << r.typed;
    }
}

// Mode 0 disables the timer's settings, but not the pair: a timer in mode 0 can be made the first of a pair
// (only the model's last timer cannot).
TEST_F(TimerPageTest, PairChosenFromModeZero) {
    Entry(9)[1] = 0x03, Entry(9)[2] = 0x01, Entry(9)[3] = 0x50;
    Entry(10)[1] = 0x02;
    OpenTimer(9, [&](DialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(1015));
        EXPECT_FALSE(d.IsEnabled(1025));
        EXPECT_TRUE(d.IsEnabled(1018));
        d.Click(1018);
        EXPECT_EQ(ComboText(d, 1019), "7");
        EXPECT_EQ(d.Text(1038), "T09");
        EXPECT_EQ(d.Text(1039), "T0A");
        d.Ok();
    });
    const BYTE first[5] = {0x73, 0x01, 0x50, 'T', 0x0A}, second[5] = {0x72, 0, 0, 'T', 0x0A};
    EXPECT_EQ(std::memcmp(Entry(9) + 1, first, 5), 0);
    EXPECT_EQ(std::memcmp(Entry(10) + 1, second, 5), 0);
    EXPECT_EQ((BYTE)program.m_cells[CoilPos(0)], 80);
    Entry(0x1F)[1] = 0x03;
    OpenTimer(0x1F, [&](DialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(1018));
        d.Cancel();
    });
}

// The second preset of a pair takes an analog channel from its popup as the first does: the user makes timers
// 05 and 06 a pair, picks "A" for the second preset, clicks the popup's second scale (data registers E8-EF
// standing for A01-A08) and its third channel. Timer 06's preset becomes DR EA (0xA0, 3, 0xEA); timer 05's
// stays the constant 0150.
TEST_F(TimerPageTest, SecondPresetOfAPairFromThePopup) {
    Entry(5)[1] = 0x13, Entry(5)[2] = 0x01, Entry(5)[3] = 0x50;
    Entry(6)[1] = 0x11;
    OpenTimer(5, [&](DialogDriver& d) {
        d.Click(1018);
        d.SelectComboIndex(1037, 2);
        auto* combo = dynamic_cast<CAnalogAddrCombo*>(CWnd::FromHandlePermanent(d.Control(1037)));
        ASSERT_NE(combo, nullptr);
        CAnalogInDlg& popup = *combo->m_pAnalogInDlg;
        ASSERT_TRUE(popup.IsWindowVisible()) << "the popup beside the second preset's list";
        const HWND scale = popup.GetDlgItem(kPopupSecondScale)->GetSafeHwnd();
        platform::test::Click(scale, platform::test::Centre(scale));
        const HWND list = popup.GetDlgItem(kPopupChannelList)->GetSafeHwnd();
        ::SendMessage(list, CB_SETCURSEL, 2, 0);
        ::SendMessage(popup.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kPopupChannelList, CBN_SELCHANGE),
                      (LPARAM)list);
        platform::test::Pump();
        EXPECT_EQ(ComboText(d, 1037), "DR");
        EXPECT_EQ(d.Text(1007), "EA");
        d.Ok();
    });
    EXPECT_EQ(Entry(6)[2], 0xA0);
    EXPECT_EQ(Entry(6)[3], 3);
    EXPECT_EQ(Entry(6)[6], 0xEA);
    const BYTE first[6] = {0x73, 0x01, 0x50, 'T', 6, 0};
    EXPECT_EQ(std::memcmp(Entry(5) + 1, first, 6), 0);
}

// The last timer in mode 7 (a file may hold it) has no second timer: no pair is shown and its mode list is
// empty; the single timer radio gives it mode 1.
TEST_F(TimerPageTest, LastTimerInModeSeven) {
    Entry(0x1F)[1] = 0x73;
    OpenTimer(0x1F, [&](DialogDriver& d) {
        EXPECT_EQ((int)::SendMessage(d.Control(1019), CB_GETCOUNT, 0, 0), 0);
        EXPECT_FALSE(d.IsVisible(1036));
        EXPECT_EQ(d.Checked(1018), BST_CHECKED);
        d.Click(1015);
        EXPECT_EQ(ComboText(d, 1019), "1");
        d.Ok();
    });
    EXPECT_EQ(Entry(0x1F)[1], 0x13);
}

// The pair 1E/1F looked at from its second timer: 1F has no next timer, so no second timer's controls show
// (left as the pair 1E/1F showed them, they read T1E and T1F and 1F's preset as a second preset that no entry
// takes).
TEST_F(TimerPageTest, LastTimerAfterAPairShowsNoSecondTimer) {
    for (int n : {0x1E, 0x1F})
        Entry(n)[1] = 0x73, Entry(n)[4] = 'T', Entry(n)[5] = 0x1F;
    Entry(0x1F)[2] = 0x02, Entry(0x1F)[3] = 0x50;
    OpenTimer(0x1E, [&](DialogDriver& d) {
        EXPECT_TRUE(d.IsVisible(1036));
        EXPECT_EQ(d.Text(1039), "T1F");
        d.SelectComboIndex(CBlockPage::kNumberCombo, 0x1E);
        for (int id : {1034, 1035, 1036, 1037, 1007, 1038, 1039, 1040, 1041})
            EXPECT_FALSE(d.IsVisible(id)) << id;
        d.Ok();
    });
    const BYTE past[10] = {};
    EXPECT_EQ(std::memcmp(program.m_tblT + 311, past, sizeof past), 0) << "nothing past the last entry";
}

TEST_F(TimerPageTest, ReadOnlyWithLiveValues) {
    host.m_bRunning = true;
    host.m_nLive = 1234 - 1; // timer 2 (index 1) shows 1234
    Entry(2)[1] = 0x11;
    OpenTimer(2, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(1008), "12.34");
        for (int id : {1013, 1019, 1015, 1018, 1025, 1031, 1032, 1009, 1026, 1003})
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        d.Ok();
    });
}

// Tables edited in the dialog, saved and opened again, come back byte for byte.
TEST_F(TimerPageTest, EditedTablesSurviveSaveAndOpen) {
    OpenTimer(7, [&](DialogDriver& d) {
        d.SelectComboIndex(1019, 3);
        d.SelectComboIndex(1025, 1);
        d.Type(1009, "123.4");
        d.SelectComboIndex(1031, 8);
        d.Ok();
    });
    const BYTE expected[6] = {0x32, 0x12, 0x34, 'T', 1, 0};
    EXPECT_EQ(std::memcmp(Entry(7) + 1, expected, 6), 0);
    const CLadProgram reopened = SavedAndOpened(env, program, "timers.cli");
    EXPECT_EQ(std::memcmp(reopened.m_tblT, program.m_tblT, sizeof program.m_tblT), 0);
    EXPECT_EQ(std::memcmp(reopened.m_cells, program.m_cells, sizeof program.m_cells), 0);
}

// A damaged entry (mode 9, time base 0, unknown extension) shows no selection and the page stays usable.
TEST_F(TimerPageTest, DamagedEntryStaysUsable) {
    BYTE* e = Entry(4);
    e[1] = 0x90, e[2] = 0xA0, e[3] = 0x0C, e[6] = 0x99;
    OpenTimer(4, [&](DialogDriver& d) {
        EXPECT_EQ(ComboText(d, 1019), "");
        EXPECT_EQ(ComboText(d, 1025), "");
        EXPECT_EQ(ComboText(d, 1026), "");
        d.SelectComboIndex(1019, 1);
        d.Ok();
    });
    EXPECT_EQ(Entry(4)[1], 0x10);
}

} // namespace
} // namespace lad::test
