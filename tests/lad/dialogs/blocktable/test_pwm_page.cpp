// The PWM page on the real dialog: entry bytes from user actions, laid out by hand (byte 1 mode and step;
// step s's period at bytes 6s-4..6s-2 and width at 6s-1..6s+1, a constant's five digits as the code byte's
// low nibble and two BCD bytes; the bit inputs at 50-55; byte 56 the option), the mode switches, the refused
// values, a constant confirmed with Enter while its field has the focus, and the read-only live values.
#include "BlockTableTestSupport.h"

#include "lad/dialogs/blocktable/BlockTableDlg.h"
#include "lad/dialogs/blocktable/BlockTableOpener.h"
#include "lad/dialogs/blocktable/PwmPage.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace lad::test {
namespace {

using platform::test::DialogDriver;
using Bytes = std::vector<BYTE>;

class PwmHost : public IBlockTableHost {
public:
    bool m_bRunning = false;
    bool ProgramRunning() const override { return m_bRunning; }
    // P01's live values 10-14, P02's 30-34: a value seen on the page tells whose it is.
    int LiveOperand(int nKind, int nIndex, int nOperand) const override {
        return nKind == kKindP ? 10 + 20 * nIndex + nOperand : 0;
    }
    int DocModelCode() const override { return 0x24; }
};

TEST(PwmPageRules, FieldValues) {
    EXPECT_EQ(CBlockPageP::FieldValue("32767"), 32767);
    EXPECT_EQ(CBlockPageP::FieldValue("12"), 12);
    EXPECT_EQ(CBlockPageP::FieldValue("1.5"), 15);
    EXPECT_EQ(CBlockPageP::FieldValue(""), 0);
    EXPECT_EQ(CBlockPageP::FieldValue("1A"), -1);
}

class PwmPageTest : public LadDialogTest {
protected:
    CLadProgram program;
    PwmHost host;

    BYTE* Entry(int number) { return program.m_tblP + 100 * (number - 1) + 1; }
    Bytes Range(int number, int from, int to) { return Bytes(Entry(number) + from, Entry(number) + to + 1); }
    INT_PTR OpenPwm(int nNumber, std::function<void(DialogDriver&)> handler) {
        return OpenOnCell(env, program, host, "P", nNumber, std::move(handler));
    }
    // P01 in mode 1 on step 3, every step period 1 and width 0, the inputs Low.
    void PwmEntry(int number) {
        BYTE* e = Entry(number);
        e[1] = 0x13;
        for (int s = 1; s <= 8; ++s) {
            const BYTE rec[6] = {0, 0, 1, 0, 0, 0};
            std::memcpy(e + 6 * s - 4, rec, 6);
        }
        for (int at : {50, 52, 54})
            e[at] = 'L', e[at + 1] = 'o';
        e[56] = 2;
    }
};

TEST_F(PwmPageTest, ConstantsOfTheStepShown) {
    PwmEntry(1);
    OpenPwm(1, [&](DialogDriver& d) {
        EXPECT_EQ((int)::SendMessage(d.Control(1025), CB_GETCURSEL, 0, 0), 2);
        d.Type(1009, "32767");
        d.Focus(1036); // leaving the period stores it
        d.Type(1036, "32768");
        EXPECT_EQ(d.Text(1036), "3276") << "the sixth key went back to the text before";
        d.Focus(1009);
        SaveArtefact(d.Window(), "blocktable-page-p.png");
        d.Ok();
    });
    EXPECT_EQ(Range(1, 14, 19), (Bytes{0x03, 0x27, 0x67, 0x00, 0x32, 0x76}));
    EXPECT_EQ(Range(1, 8, 13), (Bytes{0, 0, 1, 0, 0, 0})) << "step 2 untouched";
}

// A value a field stores only when it loses the focus is not lost when Enter confirms while it has it.
TEST_F(PwmPageTest, EnterKeepsTheFocusedConstant) {
    PwmEntry(1);
    OpenPwm(1, [&](DialogDriver& d) {
        d.Type(1009, "1234");
        ASSERT_TRUE(d.HasFocus(1009));
        d.Press(VK_RETURN);
    });
    EXPECT_EQ(Range(1, 14, 16), (Bytes{0x00, 0x12, 0x34}));
}

TEST_F(PwmPageTest, ModeSwitches) {
    PwmEntry(1);
    Entry(1)[9] = 0x55; // step 2's width
    OpenPwm(1, [&](DialogDriver& d) {
        d.SelectComboIndex(1019, 1);
        EXPECT_EQ(d.Text(1038), "PF");
        EXPECT_FALSE(d.IsVisible(1063));
        d.Type(1009, "1001");
        EXPECT_EQ(d.Text(1009), "100") << "a frequency above 1000 is refused";
        d.Type(1009, "1000");
        d.Focus(1036);
        d.Ok();
    });
    EXPECT_EQ(Entry(1)[1], 0x21);
    EXPECT_EQ(Range(1, 2, 7), (Bytes{0x00, 0x10, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Entry(1)[9], 0x55) << "mode 2 keeps steps 2-8";
    EXPECT_EQ(Entry(1)[56], 1);
    Entry(1)[50] = 'I', Entry(1)[51] = 2;
    OpenPwm(1, [&](DialogDriver& d) {
        d.SelectComboIndex(1019, 0);
        d.Ok();
    });
    EXPECT_EQ(Entry(1)[1], 0x11);
    for (int s = 1; s <= 8; ++s)
        EXPECT_EQ(Range(1, 6 * s - 4, 6 * s + 1), (Bytes{0, 0, 1, 0, 0, 0})) << s;
    EXPECT_EQ(Range(1, 50, 55), (Bytes{'L', 'o', 'L', 'o', 'L', 'o'}));
}

// The live step field is disabled by a pulse train shown and nothing enables it again: after P01 went to
// mode 2 and back to mode 1, and on P02 shown after P01 in mode 2, it stays disabled while the step combo and
// its label are enabled again.
TEST_F(PwmPageTest, LiveStepFieldStaysDisabledOnceAPulseTrainWasShown) {
    PwmEntry(1);
    PwmEntry(2);
    OpenPwm(1, [&](DialogDriver& d) {
        EXPECT_TRUE(d.IsEnabled(1045));
        d.SelectComboIndex(1019, 1);
        EXPECT_FALSE(d.IsEnabled(1045));
        EXPECT_FALSE(d.IsEnabled(1025));
        d.SelectComboIndex(1019, 0);
        EXPECT_TRUE(d.IsEnabled(1025));
        EXPECT_TRUE(d.IsEnabled(1021));
        EXPECT_FALSE(d.IsEnabled(1045)) << "mode 1 enables the step combo and its label only";
        d.SelectComboIndex(1019, 1);
        d.SelectComboIndex(1013, 1);
        EXPECT_EQ(d.Text(1038), "T");
        EXPECT_FALSE(d.IsEnabled(1045)) << "P02 in mode 1 after P01 in mode 2";
        d.Cancel();
    });
}

TEST_F(PwmPageTest, SecondOutputIsAlwaysModeOne) {
    Entry(2)[1] = 0x23;
    OpenPwm(2, [&](DialogDriver& d) {
        EXPECT_EQ((int)::SendMessage(d.Control(1019), CB_GETCOUNT, 0, 0), 1);
        d.Ok();
    });
    EXPECT_EQ(Entry(2)[1], 0x13);
}

TEST_F(PwmPageTest, SecondOutputStoredInModeTwoShowsItsPulseTrainOnce) {
    // P02 stored in mode 2 on step 3: the fill shows "PF" 00500 and "PN" 00007 from bytes 2-7 (not step 3's
    // record, period 00001 and width 00000), then the mode nibble is 1.
    PwmEntry(2);
    BYTE* e = Entry(2);
    e[1] = 0x23;
    const BYTE train[6] = {0x00, 0x05, 0x00, 0x00, 0x00, 0x07};
    std::memcpy(e + 2, train, 6);
    OpenPwm(2, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(1038), "PF");
        EXPECT_EQ(d.Text(1009), "00500");
        EXPECT_EQ(d.Text(1036), "00007");
        d.Ok();
    });
    EXPECT_EQ(Entry(2)[1], 0x13);
}

// A pulse train shown with nothing running has no time in its period and no pulses counted: picking P01 in
// mode 2 after P02 (whose time passed, 00030, is shown) leaves the time and pulse fields empty rather than
// showing P02's time under P01.
TEST_F(PwmPageTest, PulseTrainPickedAfterTheSecondOutputShowsNoneOfItsTimes) {
    PwmEntry(1);
    Entry(1)[1] = 0x21;
    PwmEntry(2);
    OpenPwm(2, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(1008), "00030");
        EXPECT_EQ(d.Text(1035), "00030");
        d.SelectComboIndex(1013, 0);
        EXPECT_EQ(d.Text(1038), "PF");
        EXPECT_EQ(d.Text(1008), "") << "P02's time passed";
        EXPECT_EQ(d.Text(1035), "") << "P02's time passed, read as pulses emitted";
        EXPECT_EQ(d.Text(1045), "");
        d.Cancel();
    });
}

// An entry whose mode nibble is neither 1 nor 2 (a damaged file) is shown as a PWM by width, with its own
// step record: picking it after P02 shows its period 00500 and width 00007 on step 3 and its own time
// passed, not P02's period 00123, width 00045 and time 00030 left on the page.
TEST_F(PwmPageTest, EntryOfNoKnownModeShowsItsOwnValues) {
    PwmEntry(1);
    PwmEntry(2);
    Entry(1)[1] = 0x03;
    const Bytes steps[2] = {{0x00, 0x05, 0x00, 0x00, 0x00, 0x07}, {0x00, 0x01, 0x23, 0x00, 0x00, 0x45}};
    for (int n = 1; n <= 2; ++n)
        std::copy(steps[n - 1].begin(), steps[n - 1].end(), Entry(n) + 14); // step 3's record
    OpenPwm(2, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(1009), "00123");
        d.SelectComboIndex(1013, 0);
        EXPECT_EQ(d.Text(1038), "T");
        EXPECT_EQ(d.Text(1009), "00500");
        EXPECT_EQ(d.Text(1036), "00007");
        EXPECT_EQ(d.Text(1008), "00010");
        EXPECT_EQ(d.Text(1035), "00010");
        EXPECT_EQ((int)::SendMessage(d.Control(1025), CB_GETCURSEL, 0, 0), 2);
        EXPECT_EQ((int)::SendMessage(d.Control(1019), CB_GETCURSEL, 0, 0), -1) << "no mode of the list";
        d.Ok();
    });
    EXPECT_EQ(Entry(1)[1], 0x03) << "showing it writes nothing";
}

TEST_F(PwmPageTest, BitInputsSourcesAndPopups) {
    using Act = std::function<void(DialogDriver&)>;
    const struct {
        const char* name;
        Act act;
        int from, to;
        Bytes bytes;
    } rows[] = {
        {"input 1 I 0C, 0D refused", [](DialogDriver& d) {
             d.SelectComboIndex(1067, 1);
             EXPECT_TRUE(d.IsEnabled(1068));
             d.Type(1068, "0C");
             d.SetText(1068, "0D");
             EXPECT_EQ(d.Text(1068), "0C");
         },
         50, 51, {'I', 0x0C}},
        {"input 4 m", [](DialogDriver& d) { d.SelectComboIndex(1063, 17); }, 54, 55, {'m', 1}},
        {"input 2 back to Low", [](DialogDriver& d) {
             d.SelectComboIndex(1065, 3);
             d.SelectComboIndex(1065, 0);
             EXPECT_FALSE(d.IsEnabled(1066));
         },
         52, 53, {'L', 'o'}},
        {"period T 13", [](DialogDriver& d) {
             d.SelectComboIndex(1026, 3);
             d.Type(1003, "13");
         },
         14, 16, {0xE3, 0, 0}},
        {"width AQ popup mirror channel 2", [](DialogDriver& d) {
             auto* p = static_cast<CBlockPageP*>(static_cast<CBlockTableDlg*>(d.Dialog())->PageOfKind(kKindP));
             p->m_cbWidth.m_pAqAtDlg->m_bShown = TRUE;
             p->m_cbWidth.m_pAqAtDlg->m_nMode = 2;
             p->m_cbWidth.m_pAqAtDlg->m_nScale = 2;
             p->m_cbWidth.m_pAqAtDlg->m_nChannel = 2;
             p->SendMessage(kPopupSlotMessage + 1, 0, 0);
             p->m_cbWidth.m_pAqAtDlg->m_bShown = FALSE;
         },
         17, 19, {0xA0, 3, 0xD6}},
        {"step 8 shown", [](DialogDriver& d) { d.SelectComboIndex(1025, 7); }, 1, 1, {0x18}},
    };
    for (const auto& r : rows) {
        PwmEntry(1);
        OpenPwm(1, [&](DialogDriver& d) {
            r.act(d);
            d.Ok();
        });
        EXPECT_EQ(Range(1, r.from, r.to), r.bytes) << r.name;
    }
}

TEST_F(PwmPageTest, ReadOnlyWithLiveValues) {
    PwmEntry(1);
    host.m_bRunning = true;
    OpenPwm(1, [&](DialogDriver& d) {
        for (int id : {1013, 1232, 1019, 1025, 1063, 1064, 1009, 1026, 1003, 1036, 1037, 1007})
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        EXPECT_EQ(d.Text(1008), "00010");
        EXPECT_EQ(d.Text(1035), "00010");
        EXPECT_EQ(d.Text(1045), "11");
        EXPECT_EQ(d.Text(1009), "00012");
        EXPECT_EQ(d.Text(1036), "00013");
        d.Ok();
    });
    EXPECT_EQ(Range(1, 14, 16), (Bytes{0, 0, 1})) << "live texts are no edits";
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// The time passed in the current period is shown in mode 1 whether or not the program runs: a project never
// simulated shows 00000 in both fields (they used to stay empty until a simulation ran).
TEST_F(PwmPageTest, ElapsedTimeShownWithNothingRunning) {
    PwmEntry(1);
    RunStateHost idle; // the view's run records of a project never simulated
    env.Respond().Expect(CBlockTableDlg::IDD, [&](DialogDriver& d) {
        EXPECT_TRUE(d.IsEnabled(1009)) << "the page is editable";
        EXPECT_EQ(d.Text(1008), "00000");
        EXPECT_EQ(d.Text(1035), "00000");
        d.Cancel();
    });
    std::memcpy(program.m_cells + CoilPos(program, 0), "\x07P01", 4);
    OpenOnCoil(program, idle, CoilPos(program, 0), 0);
}

} // namespace
} // namespace lad::test

namespace lad::test {
namespace {

// The weights under the three step inputs: each digit of static 1215 ("1", "2", "4"), in the page's font,
// stands under the input of that weight (1067 weight 1, 1065 weight 2, 1063 weight 4), so the user reads the
// weight of the input chosen.
TEST_F(PwmPageTest, EachWeightStandsUnderItsInput) {
    PwmEntry(1);
    OpenPwm(1, [&](DialogDriver& d) {
        const HWND label = d.Control(1215);
        ASSERT_NE(label, nullptr);
        char text[128] = {};
        ::GetWindowText(label, text, sizeof text);
        HDC dc = ::GetDC(label);
        const HGDIOBJ old = ::SelectObject(dc, (HGDIOBJ)::SendMessage(label, WM_GETFONT, 0, 0));
        RECT rcLabel{};
        ::GetWindowRect(label, &rcLabel);
        const struct {
            char weight;
            int combo;
        } inputs[] = {{'1', 1067}, {'2', 1065}, {'4', 1063}};
        for (const auto& in : inputs) {
            const char* at = std::strchr(text, in.weight);
            ASSERT_NE(at, nullptr) << in.weight;
            SIZE before{}, digit{};
            ::GetTextExtentPoint32(dc, text, (int)(at - text), &before);
            ::GetTextExtentPoint32(dc, at, 1, &digit);
            const int centre = rcLabel.left + before.cx + digit.cx / 2;
            RECT rcCombo{};
            ::GetWindowRect(d.Control(in.combo), &rcCombo);
            EXPECT_GE(centre, rcCombo.left) << "weight " << in.weight << " under combo " << in.combo;
            EXPECT_LE(centre, rcCombo.right) << "weight " << in.weight << " under combo " << in.combo;
        }
        ::SelectObject(dc, old);
        ::ReleaseDC(label, dc);
        d.Cancel();
    });
}

} // namespace
} // namespace lad::test
