// The counter page on the real dialog: entry bytes from user actions laid out by hand (the preset's six BCD
// digits in bytes 2, 3, 8; mode 8's values A, B, C; the contacts; the high-speed input), the moves of a mode
// change, and the host's counter check on a high-speed input.
#include "BlockTableTestSupport.h"

#include "lad/dialogs/blocktable/BlockTableDlg.h"
#include "lad/dialogs/blocktable/BlockTableOpener.h"
#include "lad/dialogs/blocktable/CounterPage.h"

#include <array>
#include <cstring>
#include <functional>

namespace lad::test {
namespace {

using platform::test::DialogDriver;
using CounterBytes = std::array<BYTE, 9>; // entry bytes 1-9

class CounterHost : public IBlockTableHost {
public:
    int DocModelCode() const override { return 0x24; }
};

TEST(CounterPageRules, ConstantsAndGateTimes) {
    BYTE code = 0, ext = 0, number = 0;
    CBlockPageC::ConstantBytes("123456", code, ext, number);
    EXPECT_EQ(code, 0x12);
    EXPECT_EQ(ext, 0x34);
    EXPECT_EQ(number, 0x56);
    CBlockPageC::ConstantBytes("1234", code, ext, number);
    EXPECT_EQ(code, 0x00);
    EXPECT_EQ(ext, 0x12);
    EXPECT_EQ(number, 0x34);
    EXPECT_EQ(CBlockPageC::GateDigits("1.5"), 150);
    EXPECT_EQ(CBlockPageC::GateDigits("12"), 1200);
    EXPECT_EQ(CBlockPageC::GateDigits("12.34"), 1234);
    EXPECT_EQ(CBlockPageC::GateDigits(""), 0);
}

class CounterPageTest : public LadDialogTest {
protected:
    CLadProgram program;
    CounterHost host;

    BYTE* Entry(int number) { return program.m_tblC + 10 * (number - 1) + 1; }
    CounterBytes Got(int number) {
        CounterBytes b;
        std::memcpy(b.data(), Entry(number) + 1, 9);
        return b;
    }
    int CoilPos(int line) const { return line * program.m_nLineBytes + program.m_nLineBytes - kCellBytes; }
    void SetCoil(int line, int number) {
        char cell[5];
        std::snprintf(cell, sizeof cell, "%cC%.2X", 7, number & 0xFF);
        std::memcpy(program.m_cells + CoilPos(line), cell, 4);
    }
    INT_PTR OpenCounter(int nNumber, std::function<void(DialogDriver&)> handler) {
        SetCoil(0, nNumber);
        env.Respond().Expect(CBlockTableDlg::IDD, std::move(handler));
        return OpenOnCoil(program, host, CoilPos(0), 0);
    }
};

TEST_F(CounterPageTest, ModeEightMovesThePresetAndBack) {
    const BYTE mode1[9] = {0x10, 0x00, 0x12, 'L', 'o', 'L', 'o', 0x34, 0};
    std::memcpy(Entry(3) + 1, mode1, 9);
    OpenCounter(3, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(1009), "001234");
        d.SelectComboIndex(1019, 8);
        EXPECT_EQ(d.Text(1009), "001234");
        EXPECT_EQ(d.Text(1036), "000000");
        EXPECT_TRUE(d.IsVisible(1045));
        SaveArtefact(d.Window(), "blocktable-page-c-mode8.png");
        d.Ok();
    });
    EXPECT_EQ(Got(3), (CounterBytes{0x81, 0x00, 0x12, 0, 0, 0x34, 0, 0, 0}));
    OpenCounter(3, [&](DialogDriver& d) {
        d.SelectComboIndex(1019, 1);
        d.Ok();
    });
    EXPECT_EQ(Got(3), (CounterBytes{0x11, 0x00, 0x12, 'L', 'o', 'L', 'o', 0x34, 0}));
}

// Values B and C are mode 8's: outside mode 8 their rows are hidden, except value C's source list, which
// stays shown and disabled; in mode 8 all show and the list is usable.
TEST_F(CounterPageTest, GateTimeRowShowsOnlyInModeEight) {
    const BYTE mode1[9] = {0x10, 0x00, 0x12, 'L', 'o', 'L', 'o', 0x34, 0};
    std::memcpy(Entry(4) + 1, mode1, 9);
    OpenCounter(4, [&](DialogDriver& d) {
        for (int id : {1046, 1045, 1230, 1021, 1037})
            EXPECT_FALSE(d.IsVisible(id)) << id << " in mode 1";
        EXPECT_TRUE(d.IsVisible(1025));
        EXPECT_FALSE(d.IsEnabled(1025));
        d.SelectComboIndex(1019, 8);
        for (int id : {1046, 1025, 1045, 1230, 1021, 1037})
            EXPECT_TRUE(d.IsVisible(id)) << id << " in mode 8";
        EXPECT_TRUE(d.IsEnabled(1025));
        d.Cancel();
    });
}

// A counter in mode 0 has no settings, yet it shows its own comment; choosing mode 8 from it leaves the
// source lists usable; while the program runs every editing control is disabled, as in the other modes.
TEST_F(CounterPageTest, ModeZeroCounter) {
    program.m_notes.SetNote("CC04", "gate");
    Entry(4)[1] = 0x00;
    CString note;
    env.Respond().Expect(283, [&](DialogDriver& d) {
        note = d.Text(1169);
        d.Cancel();
    });
    OpenCounter(4, [&](DialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(1026));
        d.Click(CBlockPage::kNoteButton);
        d.SelectComboIndex(1019, 8);
        for (int id : {1025, 1026, 1037})
            EXPECT_TRUE(d.IsEnabled(id)) << id;
        d.Ok();
    });
    EXPECT_EQ(note, "gate");
    EXPECT_EQ(Entry(4)[1], 0x81);
    RunStateHost running;
    running.m_bRunning = true;
    Entry(4)[1] = 0x00;
    env.Respond().Expect(CBlockTableDlg::IDD, [&](DialogDriver& d) {
        for (int id : {1013, 1019, 1025, 1230, 1045, 1009, 1036, 1026, 1003, 1037, 1007, 1029, 1030, 1031, 1032})
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        d.Cancel();
    });
    OpenOnCoil(program, running, CoilPos(0), 0);
}

// A counter in mode 0 has no preset and no contacts: shown after a counter that has them, its greyed source
// number and contact fields are empty, not the other counter's (T07, M05 and I02 would read as C04's).
TEST_F(CounterPageTest, ModeZeroCounterShowsNoOtherCountersSettings) {
    const BYTE c03[9] = {0x10, 0xB7, 0x00, 'M', 0x05, 'I', 0x02, 0x00, 0x00}; // mode 1, preset T07
    std::memcpy(Entry(3) + 1, c03, sizeof c03);
    Entry(4)[1] = 0x00;
    OpenCounter(3, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(1003), "07");
        EXPECT_EQ(d.Text(1030), "05");
        d.SelectComboIndex(CBlockPage::kNumberCombo, 3);
        for (int id : {1003, 1030, 1032}) {
            EXPECT_EQ(d.Text(id), "") << id;
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        }
        EXPECT_EQ(ComboText(d, 1029), "");
        EXPECT_EQ(ComboText(d, 1031), "");
        d.Cancel();
    });
}

TEST_F(CounterPageTest, ActionsGiveTheEntryBytes) {
    struct Row {
        const char* what;
        std::function<void(DialogDriver&)> act;
        CounterBytes bytes;
    };
    const Row rows[] = {
        {"mode 1, preset 123456",
         [](DialogDriver& d) {
             d.SelectComboIndex(1019, 1);
             d.Type(1009, "123456");
         },
         {0x10, 0x12, 0x34, 'L', 'o', 'L', 'o', 0x56, 0}},
        {"mode 1, contact 1 X03",
         [](DialogDriver& d) {
             d.SelectComboIndex(1019, 1);
             d.SelectComboIndex(1029, 2);
             d.Type(1030, "03");
         },
         {0x10, 0, 0, 'X', 3, 'L', 'o', 0, 0}},
        {"mode 1, reset i0C",
         [](DialogDriver& d) {
             d.SelectComboIndex(1019, 1);
             d.SelectComboIndex(1031, 12);
             d.Type(1032, "0C");
         },
         {0x10, 0, 0, 'L', 'o', 'i', 0x0C, 0, 0}},
        {"mode 7, input 02",
         [](DialogDriver& d) {
             d.SelectComboIndex(1019, 7);
             d.Type(1030, "02");
         },
         {0x72, 0, 0, 'L', 'o', 'L', 'o', 0, 0}},
        {"mode 7, input 03 refused",
         [](DialogDriver& d) {
             d.SelectComboIndex(1019, 7);
             d.Type(1030, "03");
         },
         {0x71, 0, 0, 'L', 'o', 'L', 'o', 0, 0}},
        {"mode 8, gate 1.5",
         [](DialogDriver& d) {
             d.SelectComboIndex(1019, 8);
             d.Type(1045, "1.5");
         },
         {0x81, 0, 0, 0, 0, 0, 0, 0x01, 0x50}},
        {"mode 8, gate 12",
         [](DialogDriver& d) {
             d.SelectComboIndex(1019, 8);
             d.Type(1045, "12");
         },
         {0x81, 0, 0, 0, 0, 0, 0, 0x12, 0x00}},
        {"mode 8, value B 000300",
         [](DialogDriver& d) {
             d.SelectComboIndex(1019, 8);
             d.Type(1036, "300");
         },
         {0x81, 0, 0, 0x00, 0x03, 0, 0x00, 0, 0}},
        {"mode 1, preset from DR E9",
         [](DialogDriver& d) {
             d.SelectComboIndex(1019, 1);
             d.SelectComboIndex(1026, 7);
             d.Type(1003, "E9");
         },
         {0x10, 0xA0, 3, 'L', 'o', 'L', 'o', 0xE9, 0}},
    };
    for (const auto& r : rows) {
        CLadProgram fresh;
        program = fresh;
        OpenCounter(4, [&](DialogDriver& d) {
            r.act(d);
            d.Ok();
        });
        EXPECT_EQ(Got(4), r.bytes) << r.what;
    }
}

// The contact numbers hold two characters whatever the user types into them: a key typed into a full field
// overwrites the character at the caret, and what the field shows is what OK stores. "07" with Home and
// then 05 reads 05 (it read 0507 while OK kept 07); select-all and a number replace it; a key at the end of
// a full field shifts in behind the last character when the number stays in range.
TEST_F(CounterPageTest, ContactNumbersHoldTheirTwoCharacters) {
    const struct {
        const char* what;
        int mode;
        int edit;         // 1030 (the up/down contact, or the high-speed input), 1032 (the reset contact)
        BYTE letter;      // the contact's letter byte ('I' or 'M'); the number byte 07 (0x12 for M)
        const char* keys; // {HOME} {END} {ALL} or characters
        const char* shown;
        int stored; // the number byte, or in modes 7 and 8 the high-speed input of byte 1's low nibble
    } rows[] = {
        {"reset I07, Home, 05", 1, 1032, 'I', "{HOME}05", "05", 0x05},
        {"reset I07, all selected, 05", 1, 1032, 'I', "{ALL}05", "05", 0x05},
        {"reset I07, all selected, 5", 1, 1032, 'I', "{ALL}5", "5", 0x05},
        {"reset I07, End, 3: I73 is no input", 1, 1032, 'I', "{END}3", "07", 0x07},
        {"reset M12, End, 3 shifts in", 1, 1032, 'M', "{END}3", "23", 0x23},
        {"up/down I07, Home, 0B", 2, 1030, 'I', "{HOME}0B", "0B", 0x0B},
        {"up/down M12, End, 2 shifts in", 2, 1030, 'M', "{END}2", "22", 0x22},
        {"high-speed input 01, Home, 02", 7, 1030, 'I', "{HOME}02", "02", 0x02},
        {"high-speed input 01, Home, 03 refused", 7, 1030, 'I', "{HOME}03", "01", 0x01},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        CLadProgram fresh;
        program = fresh;
        BYTE* e = Entry(4);
        const BYTE number = r.letter == 'M' ? 0x12 : 0x07;
        e[1] = (BYTE)(r.mode << 4 | (r.mode >= 7 ? 1 : 0));
        e[4] = r.letter, e[5] = number; // contact 1
        e[6] = r.letter, e[7] = number; // contact 2
        OpenCounter(4, [&](DialogDriver& d) {
            d.Focus(r.edit);
            for (const char* k = r.keys; *k; ++k) {
                if (*k == '{') {
                    const std::string key(k + 1, std::strchr(k, '}'));
                    k = std::strchr(k, '}');
                    if (key == "HOME")
                        platform::test::PressKey(VK_HOME);
                    else if (key == "END")
                        platform::test::PressKey(VK_END);
                    else
                        ::SendMessage(d.Control(r.edit), EM_SETSEL, 0, -1);
                    continue;
                }
                const char typed[2] = {*k, 0};
                platform::test::Type(typed);
            }
            EXPECT_EQ(d.Text(r.edit), r.shown);
            d.Ok();
        });
        if (r.mode >= 7)
            EXPECT_EQ(Entry(4)[1] & 0x0F, r.stored);
        else
            EXPECT_EQ(Entry(4)[r.edit == 1032 ? 7 : 5], r.stored);
    }
}

// A counter in mode 7 or 8 counts on a high-speed input: OK refuses it (61690) while another counter of the
// program in mode 7 or 8 counts on the same input, and (61717) when its own reset contact is that input. A
// counter on the input in another mode, and a cell numbered past the table (a damaged file), take nothing.
// A frequency counter (mode 8) has no reset contact: its bytes 6 and 7 are the number bytes of values A and
// B, so value A 000049 (byte 6 = 0x49, the letter I) with value B 000001 on input 1 is no "own input" and OK
// takes it.
TEST_F(CounterPageTest, ModeEightValuesAreNoResetContact) {
    env.Respond().SetDefaultMessageBoxAnswer(IDOK);
    const INT_PTR result = OpenCounter(2, [&](DialogDriver& d) {
        d.SelectComboIndex(1019, 8);
        d.Type(1009, "49");
        d.Type(1036, "1");
        d.Ok();
        if (::IsWindow(d.Window()))
            d.Cancel();
    });
    EXPECT_TRUE(env.Respond().Boxes().empty()) << env.Respond().Boxes().front().text;
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Got(2), (CounterBytes{0x81, 0x00, 0x00, 0x00, 0x00, 'I', 0x01, 0, 0}));
}

TEST_F(CounterPageTest, HighSpeedInputChecksOnOk) {
    const char* const kUsed = "High-speed input I01 is used by another counter!";
    const char* const kOwn = "A counter cannot use its own high-speed input here!";
    const struct {
        const char* what;
        BYTE otherByte1; // byte 1 of counter 5's entry; counter 5 stands on line 6
        int mode;        // chosen for counter 2
        int reset;       // its reset contact: I and this number (0: left "Low")
        const char* refusal;
    } rows[] = {
        {"another counter in mode 7 on I01", 0x71, 7, 0, kUsed},
        {"another counter in mode 8 on I01", 0x81, 7, 0, kUsed},
        {"mode 8 beside a mode-7 counter on I01", 0x71, 8, 0, kUsed},
        {"another counter in mode 1 is on no input", 0x11, 7, 0, nullptr},
        {"another counter on I02", 0x72, 7, 0, nullptr},
        {"its own input as the reset contact", 0x11, 7, 1, kOwn},
        {"another input as the reset contact", 0x11, 7, 2, nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        CLadProgram fresh;
        program = fresh;
        Entry(5)[1] = r.otherByte1;
        char other[5];
        std::snprintf(other, sizeof other, "%cC05", 7);
        std::memcpy(program.m_cells + CoilPos(6), other, 4);
        std::snprintf(other, sizeof other, "%cC40", 7);
        std::memcpy(program.m_cells + CoilPos(7), other, 4);
        if (r.refusal != nullptr)
            env.Respond().ExpectMessageBox(r.refusal, IDOK);
        const INT_PTR result = OpenCounter(2, [&](DialogDriver& d) {
            d.SelectComboIndex(1019, r.mode);
            if (r.reset != 0) {
                d.SelectComboIndex(1031, 1); // I
                d.Type(1032, r.reset == 1 ? "01" : "02");
            }
            d.Ok();
            if (r.refusal != nullptr)
                d.Cancel();
        });
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_EQ(result, r.refusal != nullptr ? IDCANCEL : IDOK);
        EXPECT_EQ(Entry(2)[1], r.refusal != nullptr ? 0x10 : (BYTE)(r.mode << 4 | 1));
    }
    // Input 2 is free beside a counter on input 1.
    CLadProgram fresh;
    program = fresh;
    Entry(5)[1] = 0x71;
    char other[5];
    std::snprintf(other, sizeof other, "%cC05", 7);
    std::memcpy(program.m_cells + CoilPos(6), other, 4);
    EXPECT_EQ(OpenCounter(2,
                          [&](DialogDriver& d) {
                              d.SelectComboIndex(1019, 7);
                              d.Type(1030, "02");
                              d.Ok();
                          }),
              IDOK);
    EXPECT_EQ(Entry(2)[1], 0x72);
}

// A channel chosen in a popup of a source list goes into the operand of that list: the analog input itself
// (first scale, channel 0) makes the preset A01, code 0xA1 with extension 0, and clears the preset's number
// byte (byte 8, DR 05 before); the AT popup's second scale on value C, channel 2, makes it DR CC (0xA0, 3 and
// 0xCC in the counter's extra byte, table byte 349 + 4).
TEST_F(CounterPageTest, PopupChoicesWriteTheOperandOfTheirList) {
    const BYTE preset[9] = {0x10, 0xA0, 3, 'L', 'o', 'L', 'o', 0x05, 0};
    std::memcpy(Entry(4) + 1, preset, 9);
    auto popupOf = [](DialogDriver& d, int id) {
        auto* combo = dynamic_cast<CAnalogAddrCombo*>(CWnd::FromHandlePermanent(d.Control(id)));
        EXPECT_NE(combo, nullptr);
        return combo;
    };
    OpenCounter(4, [&](DialogDriver& d) {
        d.SelectComboIndex(1026, 2);
        CAnalogAddrCombo* combo = popupOf(d, 1026);
        ASSERT_TRUE(combo != nullptr && combo->m_pAnalogInDlg->IsWindowVisible());
        const HWND scale = combo->m_pAnalogInDlg->GetDlgItem(kPopupFirstScale)->GetSafeHwnd();
        platform::test::Click(scale, platform::test::Centre(scale));
        platform::test::Pump();
        EXPECT_EQ(ComboText(d, 1026), "A");
        EXPECT_EQ(d.Text(1003), "01");
        d.Ok();
    });
    EXPECT_EQ(Got(4), (CounterBytes{0x10, 0xA1, 0x00, 'L', 'o', 'L', 'o', 0x00, 0}));

    const BYTE gate[9] = {0x81, 0, 0, 0, 0, 0, 0, 0x01, 0x50};
    std::memcpy(Entry(4) + 1, gate, 9);
    program.m_tblC[kCounterExtraBase + 4] = 0x33;
    OpenCounter(4, [&](DialogDriver& d) {
        d.SelectComboIndex(1025, 5);
        CAnalogAddrCombo* combo = popupOf(d, 1025);
        ASSERT_TRUE(combo != nullptr && combo->m_pAqAtDlg->IsWindowVisible());
        CAqAtDlg& popup = *combo->m_pAqAtDlg;
        const HWND scale = popup.GetDlgItem(kPopupSecondScale)->GetSafeHwnd();
        platform::test::Click(scale, platform::test::Centre(scale));
        const HWND list = popup.GetDlgItem(kPopupChannelList)->GetSafeHwnd();
        ::SendMessage(list, CB_SETCURSEL, 2, 0);
        ::SendMessage(popup.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kPopupChannelList, CBN_SELCHANGE), (LPARAM)list);
        platform::test::Pump();
        EXPECT_EQ(ComboText(d, 1025), "DR");
        EXPECT_EQ(d.Text(1230), "CC");
        d.Ok();
    });
    EXPECT_EQ(Got(4), (CounterBytes{0x81, 0, 0, 0, 0, 0, 0, 0xA0, 3}));
    EXPECT_EQ(program.m_tblC[kCounterExtraBase + 4], 0xCC);
}

} // namespace
} // namespace lad::test
