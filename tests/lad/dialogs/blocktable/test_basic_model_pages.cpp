// The timer, counter and PWM pages of a program for the basic model, on the real dialog: the shorter lists
// (15 numbers, the five sources N V A T C, "Low" and the twenty contacts without N and n, one PWM), the
// letters the basic contact list names (position 6 M, 7 T, 16 m) and their number ranges (M, T 01-0F), the
// source numbers of T (01-0F), and the entry bytes laid out by hand.
#include "BlockTableTestSupport.h"

#include <cstring>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

class BasicModelPageTest : public LadDialogTest {
protected:
    CLadProgram program;
    RunStateHost host;

    void SetUp() override {
        LadDialogTest::SetUp();
        program.m_bBasicModel = 1;
    }
    static int Count(DialogDriver& d, int id) { return (int)::SendMessage(d.Control(id), CB_GETCOUNT, 0, 0); }
    static CString Item(DialogDriver& d, int id, int index) {
        char text[64] = {};
        ::SendMessage(d.Control(id), CB_GETLBTEXT, (WPARAM)index, (LPARAM)text);
        return text;
    }
    // The sources N V A T C in combo id, and "Low" then the basic contacts in combo id.
    static void ExpectBasicSources(DialogDriver& d, int id) {
        ASSERT_EQ(Count(d, id), 5) << id;
        const char* names[5] = {"N", "V", "A", "T", "C"};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Item(d, id, i), names[i]) << id;
    }
    static void ExpectBasicContacts(DialogDriver& d, int id) {
        ASSERT_EQ(Count(d, id), 21) << id;
        EXPECT_EQ(Item(d, id, 0), "Low") << id;
        const char* letters = "IXZQYMTCRGixzqymtcrg";
        for (int i = 1; i <= 20; ++i)
            EXPECT_EQ(Item(d, id, i), CString(letters[i - 1])) << id;
    }
};

TEST_F(BasicModelPageTest, TimerPage) {
    BYTE* e = program.m_tblT + 10 * (0x0E - 1) + 1; // timer 0E
    e[1] = 0x23;                                     // mode 2, time base 3
    OpenOnCell(env, program, host, "T", 0x0E, [&](DialogDriver& d) {
        EXPECT_EQ(Count(d, 1013), 15);
        EXPECT_EQ(d.Text(1014), "(01-0F)");
        ExpectBasicSources(d, 1026);
        ExpectBasicSources(d, 1037);
        ExpectBasicContacts(d, 1031);
        EXPECT_TRUE(d.IsEnabled(1018)) << "0E pairs with 0F";
        d.SelectComboIndex(1031, 6); // M
        d.Type(1032, "0F");
        d.SetText(1032, "10");
        EXPECT_EQ(d.Text(1032), "0F") << "M10 is beyond the basic model's markers";
        d.SelectComboIndex(1026, 3); // T
        d.Type(1003, "0F");
        d.SetText(1003, "10");
        EXPECT_EQ(d.Text(1003), "0F") << "T10 is beyond the basic model's timers";
        d.SelectComboIndex(1013, 14); // 0F, the last timer: no pair
        EXPECT_FALSE(d.IsEnabled(1018));
        d.SelectComboIndex(1013, 13); // back to 0E: the edits are dropped
        d.SelectComboIndex(1031, 7);  // T
        d.SelectComboIndex(1026, 4);  // C
        d.Ok();
    });
    EXPECT_EQ(e[4], 'T');
    EXPECT_EQ(e[5], 1);
    EXPECT_EQ(e[2], 0xC1);
}

TEST_F(BasicModelPageTest, CounterPage) {
    BYTE* e = program.m_tblC + 10 * (3 - 1) + 1; // counter 03 in mode 1, contacts Low
    e[1] = 0x10, e[4] = 'L', e[5] = 'o', e[6] = 'L', e[7] = 'o';
    OpenOnCell(env, program, host, "C", 3, [&](DialogDriver& d) {
        EXPECT_EQ(Count(d, 1013), 15);
        EXPECT_EQ(d.Text(1014), "(01-0F)");
        for (int id : {1026, 1037, 1025})
            ExpectBasicSources(d, id);
        ExpectBasicContacts(d, 1029);
        ExpectBasicContacts(d, 1031);
        d.SelectComboIndex(1029, 16); // m
        d.Type(1030, "0F");
        d.SelectComboIndex(1031, 7); // T
        d.SetText(1032, "10");
        EXPECT_EQ(d.Text(1032), "01") << "T10 is beyond the basic model's timers";
        d.Ok();
    });
    EXPECT_EQ(e[4], 'm');
    EXPECT_EQ(e[5], 0x0F);
    EXPECT_EQ(e[6], 'T');
    EXPECT_EQ(e[7], 1);
}

TEST_F(BasicModelPageTest, PwmPage) {
    BYTE* e = program.m_tblP + 1; // P01 in mode 1, step 1, inputs Low
    e[1] = 0x11;
    for (int at : {50, 52, 54})
        e[at] = 'L', e[at + 1] = 'o';
    OpenOnCell(env, program, host, "P", 1, [&](DialogDriver& d) {
        EXPECT_EQ(Count(d, 1013), 1);
        EXPECT_EQ(d.Text(1014), "(01)");
        EXPECT_EQ(d.Text(1043), "(1)");
        EXPECT_EQ(Count(d, 1019), 1);
        EXPECT_FALSE(d.IsEnabled(1026)) << "constants only";
        EXPECT_FALSE(d.IsEnabled(1037)) << "constants only";
        for (int id : {1063, 1065, 1067})
            ExpectBasicContacts(d, id);
        d.SelectComboIndex(1067, 6); // M on the input of weight 1
        d.Type(1068, "0F");
        d.SetText(1068, "10");
        EXPECT_EQ(d.Text(1068), "0F") << "M10 is beyond the basic model's markers";
        d.Ok();
    });
    EXPECT_EQ(e[50], 'M');
    EXPECT_EQ(e[51], 0x0F);
}

} // namespace
} // namespace lad::test
