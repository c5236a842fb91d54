// The parameter lines of every parameter kind, per mode, on the screen and on paper, as the recording DC sees
// them drawn under the symbol.
#include "BlockTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace fbd;
using fbd::test::ActiveViewScope;
using fbd::test::Caption;

namespace {

// A drawing case: a trace label, a factory called once per draw, and the text expected on the
// screen and on paper; an empty expectation means nothing is drawn.
struct TextCase {
    const char* what;
    std::function<CItemBase*()> make;
    CString screen; // "" : nothing drawn
    CString paper;
};

// Two blocks are built per case because drawing writes state back into the block (third text, V
// values, counter reset), so the paper draw does not see what the screen draw stored.
void CheckCases(const std::vector<TextCase>& cases) {
    // The expected captions are resource strings, so without the library no case could match and
    // the test stops here.
    ASSERT_TRUE(fbd::test::UseFbdResources()) << "the FBD resource library is missing from " QUARN_BIN_DIR;
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CItemBase> block(c.make());
        EXPECT_STREQ(fbd::test::DrawnText(*block, false), c.screen);
        std::unique_ptr<CItemBase> paper(c.make());
        EXPECT_STREQ(fbd::test::DrawnText(*paper, true), c.paper);
    }
}

// Ends every line with "\n", the last included: {"a", "b"} gives "a\nb\n", and an empty list gives
// "".
CString Lines(std::initializer_list<CString> lines) {
    CString text;
    for (const CString& line : lines)
        text += line + "\n";
    return text;
}

} // namespace

TEST(ParameterLines, Timer) {
    // The scope supplies the view the drawing reads; later tests set its live flag and analog
    // tables through scope.view.
    ActiveViewScope scope;
    // Returns a factory rather than a block, so each case can build fresh blocks on every call.
    auto timer = [](int mode, int base1, float preset1, float cur1) {
        return [=]() -> CItemBase* {
            auto* t = static_cast<CTimer*>(CreateBlock(20));
            t->m_nMode = mode;
            t->m_nTimerNo = 5;
            t->m_nTimeBase1 = base1;
            t->m_fPreset1 = preset1;
            t->m_fCurValue1 = cur1;
            return t;
        };
    };
    // Mode 6 drives a second timer with its own number, time base and values, drawn as three more
    // lines.
    auto flash = []() -> CItemBase* {
        auto* t = static_cast<CTimer*>(CreateBlock(20));
        t->m_nMode = 6;
        t->m_nTimerNo = 1;
        t->m_nTimerNo2 = 2;
        t->m_nTimeBase1 = 2;
        t->m_fPreset1 = 5;
        t->m_fCurValue1 = 3;
        t->m_nTimeBase2 = 1;
        t->m_fPreset2 = 12.5f;
        t->m_fCurValue2 = 1.5f;
        return t;
    };
    // The shown mode is m_nMode + 1 except mode 7, shown as 0 with two lines on the screen. Time
    // base 0 prints two decimals, base 1 one decimal in four columns (" 3.0"), base 2 whole
    // seconds, padded to four columns only on paper.
    CheckCases({
        {"mode 7 shows 0 and no times on the screen", timer(7, 0, 0, 0), Lines({"mode: 0", "Timer: 05"}),
         Lines({"mode: 0", "Timer: 05", "Cur Value1: 0.00", "Pre Value1: 0.00"})},
        {"mode 0, hundredths", timer(0, 0, 0.05f, 0.01f),
         Lines({"mode: 1", "Timer: 05", "Cur Value1: 0.01", "Pre Value1: 0.05"}),
         Lines({"mode: 1", "Timer: 05", "Cur Value1: 0.01", "Pre Value1: 0.05"})},
        {"mode 2, tenths", timer(2, 1, 12.5f, 3.0f),
         Lines({"mode: 3", "Timer: 05", "Cur Value1:  3.0", "Pre Value1: 12.5"}),
         Lines({"mode: 3", "Timer: 05", "Cur Value1:  3.0", "Pre Value1: 12.5"})},
        {"whole seconds are padded on paper", timer(4, 2, 5, 0),
         Lines({"mode: 5", "Timer: 05", "Cur Value1: 0", "Pre Value1: 5"}),
         Lines({"mode: 5", "Timer: 05", "Cur Value1:    0", "Pre Value1:    5"})},
        {"mode 6 has seven lines", flash,
         Lines({"mode: 7", "Timer: 01", "Cur Value1: 3", "Pre Value1: 5", "Timer: 02", "Cur Value2:  1.5",
                "Pre Value2: 12.5"}),
         Lines({"mode: 7", "Timer: 01", "Cur Value1:    3", "Pre Value1:    5", "Timer: 02",
                "Cur Value2:  1.5", "Pre Value2: 12.5"})},
    });
    // The third text keeps the lines last drawn.
    std::unique_ptr<CItemBase> t(timer(7, 0, 0, 0)());
    // The returned text is not needed; only the write into m_strText3 is checked.
    fbd::test::DrawnText(*t, false);
    EXPECT_STREQ(t->m_strText3, Lines({"mode: 0", "Timer: 05"}));
}

TEST(ParameterLines, Counter) {
    ActiveViewScope scope;
    // live sets m_bSimulating, which adds the current fixed time and current count to mode 7.
    auto counter = [](int mode, bool live, float fixed, float curFixed) {
        return [=]() -> CItemBase* {
            auto* c = static_cast<CCounter*>(CreateBlock(21));
            c->m_nMode = mode;
            c->m_nCounterNo = 255;
            c->m_nCurValue = 12;
            c->m_nPreset = 99;
            c->m_fFixedTime = fixed;
            c->m_nUpper = 300;
            c->m_nLower = 100;
            c->m_fCurFixedTime = curFixed;
            c->m_bSimulating = live ? 1 : 0;
            return c;
        };
    };
    // Counter number 255 prints in hex as "FF". Mode 8 shows "mode: 0" and, like timer mode 7,
    // draws the values on paper only.
    CheckCases({
        {"mode 8: two lines on the screen, the values on paper", counter(8, false, 0, 0),
         Lines({"mode: 0", "Counter: FF"}),
         Lines({"mode: 0", "Counter: FF", "Cur Value: 12", "Pre Value: 99"})},
        {"mode 0", counter(0, false, 0, 0),
         Lines({"mode: 1", "Counter: FF", "Cur Value: 12", "Pre Value: 99"}),
         Lines({"mode: 1", "Counter: FF", "Cur Value: 12", "Pre Value: 99"})},
        {"mode 7 outside simulation", counter(7, false, 1.5f, 0.5f),
         Lines({"mode: 8", "Counter: FF", "Fixed Time: 1.50", "Upper: 300", "Lower: 100"}),
         Lines({"mode: 8", "Counter: FF", "Fixed Time: 1.50", "Upper: 300", "Lower: 100"})},
        {"mode 7 during simulation", counter(7, true, 1.5f, 0.5f),
         Lines({"mode: 8", "Counter: FF", "Fixed Time: 1.50", "Upper: 300", "Lower: 100",
                "Cur Fixed Time: 0.50", "Cur Value: 12"}),
         Lines({"mode: 8", "Counter: FF", "Fixed Time: 1.50", "Upper: 300", "Lower: 100",
                "Cur Fixed Time: 0.50", "Cur Value: 12"})},
        {"mode 7 without a fixed time", counter(7, true, 0, -1),
         Lines({"mode: 8", "Counter: FF", "Fixed Time: 0.00", "Upper: 300", "Lower: 100",
                "Cur Fixed Time: 0.00", "Cur Value: 12"}),
         Lines({"mode: 8", "Counter: FF", "Fixed Time: 0.00", "Upper: 300", "Lower: 100",
                "Cur Fixed Time: 0.00", "Cur Value: 12"})},
    });
    std::unique_ptr<CItemBase> c(counter(7, true, 0, -1)());
    fbd::test::DrawnText(*c, false);
    // The -1 current fixed time is drawn as 0.00 and stored back as 0.
    EXPECT_EQ(static_cast<CCounter*>(c.get())->m_fCurFixedTime, 0.0f); // the drawing writes the reset back
}

TEST(ParameterLines, ClockSwitch) {
    ActiveViewScope scope;
    // set is optional; nullptr leaves the block as CreateBlock made it.
    auto rtc = [](int mode, int number, std::function<void(CRTC&)> set) {
        return [=]() -> CItemBase* {
            auto* r = static_cast<CRTC*>(CreateBlock(22));
            r->m_nMode = mode;
            r->m_nRtcNo = number;
            if (set)
                set(*r);
            return r;
        };
    };
    // "RTC:" prints in hex ("0A" for 10) except in mode 4, which prints the number in decimal; the
    // date mode shows a new block's default year "03" and day 1.
    const CString newBlock = Lines({"mode: 1", "RTC: 00", "SU -> SU", "On : 00:00", "Off: 00:00"});
    const CString dates = Lines({"mode: 3", "RTC: 00", "On : 03.1.1", "Off: 03.1.1"});
    const CString decimal = Lines({"mode: 0", "RTC: 10"});
    // Weekday 7 has no name, so the text before the arrow is empty while weekday 1 reads "MO".
    const CString weekdays = Lines({"mode: 2", "RTC: 0A", " -> MO", "On : 07:05", "Off: 23:59"});
    // In mode 3 the third pair is m_nOffMinute: hour 7, minute 5 and 30 give "07:05:30".
    const CString mode3 = Lines({"mode: 4", "RTC: 00", "On : TU", "07:05:30"});
    CheckCases({
        {"a new block", rtc(0, 0, nullptr), newBlock, newBlock},
        {"mode 2 dates", rtc(2, 0, nullptr), dates, dates},
        {"mode 4 shows its number in decimal", rtc(4, 10, nullptr), decimal, decimal},
        {"an unknown weekday has no name",
         rtc(1, 10,
             [](CRTC& r) {
                 r.m_nOnWeekday = 7;
                 r.m_nOffWeekday = 1;
                 r.m_nOnHour = 7;
                 r.m_nOnMinute = 5;
                 r.m_nOffHour = 23;
                 r.m_nOffMinute = 59;
             }),
         weekdays, weekdays},
        {"mode 3",
         rtc(3, 0,
             [](CRTC& r) {
                 r.m_nOnWeekday = 2;
                 r.m_nOnHour = 7;
                 r.m_nOnMinute = 5;
                 r.m_nOffMinute = 30;
             }),
         mode3, mode3},
    });
    // Pads to two digits but never cuts: 123 stays "123".
    EXPECT_STREQ(CRTC::TwoDigits(123), "123");
}

TEST(ParameterLines, AnalogComparator) {
    ActiveViewScope scope;
    auto cmp = [](int mode) {
        return [=]() -> CItemBase* {
            auto* c = static_cast<CAnalogCompare*>(CreateBlock(23));
            c->m_nMode = mode;
            c->m_nBlockNo = 10;
            c->m_fCurValue1 = 1.5f;
            c->m_fCurValue2 = 2.25f;
            c->m_fRefValue = 99.99f;
            return c;
        };
    };
    // Mode index 0 shows "mode: 1", 3 shows "mode: 4", 6 shows "mode: 6" and 5 shows "mode: 0"
    // with only the number line; block 10 prints as "0A".
    const CString five =
        Lines({"mode: 1", "Analog: 0A", "Cur Value1: 1.50", "Cur Value2: 2.25", "Ref Value: 99.99"});
    const CString four = Lines({"mode: 6", "Analog: 0A", "Cur Value1: 1.50", "Ref Value: 99.99"});
    const CString two = Lines({"mode: 0", "Analog: 0A"});
    const CString index3 = Lines({"mode: 4", "Analog: 0A", "Cur Value1: 1.50", "Ref Value: 99.99"});
    CheckCases({
        {"index 0 shows mode 1 and five lines", cmp(0), five, five},
        {"index 6 shows mode 6", cmp(6), four, four},
        {"index 5 shows two lines", cmp(5), two, two},
        {"index 3", cmp(3), index3, index3},
    });
}

TEST(ParameterLines, RampArithmeticAndPid) {
    ActiveViewScope scope;
    auto ramp = [](int mode) {
        return [=]() -> CItemBase* {
            auto* a = static_cast<CAR*>(CreateBlock(54));
            a->m_nMode = mode;
            a->m_nBlockNo = 3;
            a->m_nCurValue = 7;
            for (int k = 0; k < 4; ++k)
                a->m_nLevel[k] = 10 * (k + 1);
            a->m_nRate = 100;
            a->m_fRatio = 2.5f;
            a->m_nOffset = -4;
            return a;
        };
    };
    const CString twoLevel =
        Lines({"mode: 1", Caption(IDS_AR_NUMBER) + "03", "Cur Value: 7", Caption(IDS_AR_LEVEL1) + "10",
               Caption(IDS_AR_LEVEL2) + "20", Caption(IDS_AR_LEVEL3) + "30", Caption(IDS_AR_STARTSTOP) + "40",
               Caption(IDS_AR_RATE) + "100", Caption(IDS_AR_RATIO) + "2.50", Caption(IDS_AR_OFFSET) + "-4"});
    // In mode 2 the levels carry their index, the rate goes under the third-level caption, and the
    // ratio follows the time caption with one decimal on the screen ("2.5") and none on paper
    // ("2").
    auto fourLevel = [&](const char* ratio) {
        const CString level = Caption(IDS_AR_LEVEL);
        return Lines({"mode: 2", Caption(IDS_AR_NUMBER) + "03", "Cur Value: 7", level + "0:10",
                      level + "1:20", level + "2:30", level + "3:40", Caption(IDS_AR_LEVEL3) + "100",
                      Caption(IDS_AR_TIME) + ":" + ratio});
    };
    // A multiply/divide block straight from the factory: number 00, presets 1, 1 and 1.
    auto md = []() -> CItemBase* { return CreateBlock(51); };
    auto as = []() -> CItemBase* {
        auto* a = static_cast<CAS*>(CreateBlock(50));
        a->m_nBlockNo = 31;
        a->m_nPreValue1 = -5;
        a->m_nPreValue2 = 6;
        a->m_nPreValue3 = -7;
        a->m_nCurValue = -6;
        return a;
    };
    // The third preset has its own caption; values keep their sign, and number 31 prints as "1F".
    const CString mdText = Lines({Caption(IDS_MD_NUMBER) + "00", "Cur Value: 0", "Pre Value1: 1",
                                  "Pre Value2: 1", Caption(IDS_THIRD_VALUE) + "1"});
    const CString asText = Lines({Caption(IDS_AS_NUMBER) + "1F", "Cur Value: -6", "Pre Value1: -5",
                                  "Pre Value2: 6", Caption(IDS_THIRD_VALUE) + "-7"});
    auto pid = []() -> CItemBase* {
        auto* p = static_cast<CPID*>(CreateBlock(52));
        p->m_nBlockNo = 2;
        p->m_nSV = 100;
        p->m_nPV = -3;
        p->m_nTs = 50;
        p->m_nKp = 120;
        p->m_nTi = 30;
        p->m_nTd = 4;
        p->m_nCurValue = 77;
        return p;
    };
    // The PID number prints as two digits and the six values in decimal with their sign.
    const CString pidText =
        Lines({Caption(IDS_PID_NUMBER) + "02", "Cur Value: 77", Caption(IDS_PID_SV) + "100",
               Caption(IDS_PID_PV) + "-3", Caption(IDS_PID_TS) + "50", Caption(IDS_PID_KP) + "120",
               Caption(IDS_PID_TI) + "30", Caption(IDS_PID_TD) + "4"});
    CheckCases({
        {"two-level ramp", ramp(1), twoLevel, twoLevel},
        {"four-level ramp: one decimal on the screen, none on paper", ramp(2), fourLevel("2.5"),
         fourLevel("2")},
        {"a new multiply/divide block", md, mdText, mdText},
        {"add/subtract with signs and number 31", as, asText, asText},
        {"PID", pid, pidText, pidText},
    });
}

TEST(ParameterLines, MultiplexerModbusHighSpeedInputAndRegister) {
    ActiveViewScope scope;
    auto mx = []() -> CItemBase* {
        auto* m = static_cast<CMX*>(CreateBlock(53));
        m->m_nMxNo = 12;
        m->m_nCurValue = -1;
        for (int k = 0; k < 4; ++k)
            m->m_nPreset[k] = k * 100;
        return m;
    };
    // The screen's first multiplexer line uses the Pre Value1 caption with "1" replaced by "0".
    CString zeroCaption = Caption(IDS_PRE_VALUE1);
    zeroCaption.Replace("1", "0");
    // The four presets 0 to 300 are labelled 0 to 3 on the screen and 1 to 4 on paper, where a
    // fourth-value caption is added; number 12 prints as "0C".
    const CString mxScreen = Lines({Caption(IDS_MX_NUMBER) + "0C", "Cur Value: -1", zeroCaption + "0",
                                    "Pre Value1: 100", "Pre Value2: 200", Caption(IDS_THIRD_VALUE) + "300"});
    const CString mxPaper =
        Lines({Caption(IDS_MX_NUMBER) + "0C", "Cur Value: -1", "Pre Value1: 0", "Pre Value2: 100",
               Caption(IDS_THIRD_VALUE) + "200", Caption(IDS_FOURTH_VALUE) + "300"});
    auto mu = []() -> CItemBase* { return CreateBlock(57); };
    // A new MODBUS block draws five lines on the screen and only the first two on paper.
    const CString muScreen = Lines(
        {"MODBUS:00", "mode: 1", "ID:01", Caption(IDS_MU_WORD1) + "0000", Caption(IDS_MU_WORD2) + "0000"});
    // With m_bSimulating set, the high-speed input shows its m_nValue.
    auto hs = []() -> CItemBase* {
        auto* h = static_cast<CHSInput*>(CreateBlock(4));
        h->m_bSimulating = 1;
        h->m_nValue = 1;
        return h;
    };
    auto dr = []() -> CItemBase* {
        auto* d = static_cast<CDR*>(CreateBlock(39));
        d->m_nDrNo = 26;
        d->m_nCurValue = 5;
        d->m_nPreset = -9;
        return d;
    };
    // Register 26 prints as "1A"; the negative preset keeps its sign.
    const CString drText = Lines({Caption(IDS_DR_NUMBER) + "1A", "Cur Value: 5", "Pre Value: -9"});
    CheckCases({
        {"multiplexer: values 0-3 on the screen, 1-4 on paper", mx, mxScreen, mxPaper},
        {"a new MODBUS block", mu, muScreen, Lines({"MODBUS:00", "mode: 1"})},
        {"high-speed input", hs, Lines({"Value:1"}), Lines({"Value:1"})},
        {"data register", dr, drText, drText},
    });
    // The multiplexer's paper lines are a text of their own.
    std::unique_ptr<CItemBase> m(mx());
    // A paper draw of the multiplexer leaves m_strText3 as it was, unlike the timer's screen draw.
    m->m_strText3 = "kept";
    fbd::test::DrawnText(*m, true);
    EXPECT_STREQ(m->m_strText3, "kept");
}

TEST(ParameterLines, PwmShowsLiveValuesOnlyWhileLive) {
    ActiveViewScope scope;
    auto pwm = [](int mode, int stage, int value) {
        return [=]() -> CItemBase* {
            auto* p = static_cast<CPWM*>(CreateBlock(11));
            p->m_nMode = mode;
            p->m_nStage = stage;
            p->m_nValue = value;
            p->m_nLivePeriod = 100;
            p->m_nLiveWidth = 40;
            for (int k = 0; k < kPwmStages; ++k) {
                p->m_nPeriod[k] = 1000 + k;
                p->m_nWidth[k] = 10 + k;
            }
            return p;
        };
    };
    // Outside a live panel the screen shows nothing; paper shows "Mode:" with stage + 1 and, for
    // stages 0 to 7, that stage's period and width, but only while the value is on: stage 2 gives
    // T:1002 t:12.
    CheckCases({
        {"not live, value off", pwm(1, 2, 0), "", ""},
        {"not live, value on", pwm(1, 2, 1), "", "Mode:3\nT:1002 t:12"},
        {"stage outside 0-7 on paper", pwm(1, 9, 1), "", "Mode:10\n"},
    });
    // m_bPanelLive switches the screen to the live period and width; paper still follows the
    // value.
    scope.view.m_bPanelLive = TRUE;
    // Live mode 1 shows "Output" with stage + 1 and T:100 t:40; live mode 2 shows width then
    // period as PN and PF; other modes show nothing. Mode 1's paper is empty because its value is
    // 0.
    CheckCases({
        {"live mode 1", pwm(1, 2, 0), "Output3\nT:100 t:40", ""},
        {"live mode 2", pwm(2, 0, 1), "PN:40 \r\nPF:100", "Mode:1\nT:1000 t:10"},
        {"live, another mode", pwm(3, 0, 0), "", ""},
    });
}

TEST(ParameterLines, AnalogValues) {
    ActiveViewScope scope;
    // Tables read by the screen drawing of analog blocks, indexed by the number in each block's
    // symbol.
    scope.view.m_analogValues[1] = 1.5f;
    scope.view.m_analogGain[2] = 2;
    scope.view.m_analogValues[2] = 1.5f;
    scope.view.m_analogOffset[2] = 3;
    scope.view.m_nTempValues[3] = 235;
    scope.view.m_nAnalogOutValues[4] = 1234;
    // The symbol's number picks the slot: "Ai01" reads m_analogValues[1], while "Ai99" falls
    // outside the table.
    auto ai = [](const char* symbol, float value) {
        return [=]() -> CItemBase* {
            auto* a = static_cast<CAinput*>(CreateBlock(3));
            a->m_strSymbol = symbol;
            a->m_fValue = value;
            return a;
        };
    };
    auto v = []() -> CItemBase* {
        auto* b = CreateBlock(33);
        b->m_strSymbol = "V02";
        return b;
    };
    auto at = []() -> CItemBase* {
        auto* b = CreateBlock(37);
        b->m_strSymbol = "AT03";
        return b;
    };
    auto aq = []() -> CItemBase* {
        auto* b = static_cast<CAQ*>(CreateBlock(38));
        b->m_strSymbol = "AQ04";
        b->m_nCurValue = 80;
        return b;
    };
    // V02 computes gain 2 x 1.5 + offset 3 = 6.00; AT03 shows 235 tenths as 23.5; AQ04 shows its
    // own 80 as 0.80 on the screen and the table's 1234 as 12.34 on paper.
    CheckCases({
        {"analog input: the view's table on the screen, the block's value on paper", ai("Ai01", 0),
         "value:1.50\n", "value:0.00\n"},
        {"a channel outside the table shows 0", ai("Ai99", 2.5f), "value:0.00\n", "value:2.50\n"},
        {"V value", v, "value:6.00\n", "value:6.00\n"},
        {"temperature in tenths", at, "value:23.5\n", "value:23.5\n"},
        {"analog output: its own value on the screen, the view's table on paper", aq, "value:0.80\n",
         "value:12.34\n"},
    });
    // A V block keeps what it shows (2 x 1.50 + 3): the value it held moves to the previous value, and drawn
    // twice without a change of inputs it ends with both equal. Printing keeps nothing.
    std::unique_ptr<CItemBase> block(v());
    auto* vb = static_cast<CV*>(block.get());
    // 23 differs from the computed 6, so the write-back of the screen draw is visible.
    vb->m_fValue = 23.0f;
    EXPECT_STREQ(fbd::test::DrawnText(*block, false).GetString(), "value:6.00\n");
    EXPECT_EQ(vb->m_fValue, 6.0f);
    EXPECT_EQ(vb->m_fPrevValue, 23.0f);
    fbd::test::DrawnText(*block, false);
    EXPECT_EQ(vb->m_fValue, 6.0f);
    EXPECT_EQ(vb->m_fPrevValue, vb->m_fValue);
    vb->m_fValue = 23.0f;
    fbd::test::DrawnText(*block, true);
    EXPECT_EQ(vb->m_fValue, 23.0f);
}
