// The timer dialog on its own, driven as a user would through the test driver's responder: value formatting
// across time bases, the number field's typing rules, the OK checks with their texts, the mode layouts and
// the read-only form while a simulation or monitor runs.
#include "ShellTestSupport.h"

#include "fbd/program/ModelTypeRec.h"
#include "fbd/program/OperandPool.h"
#include "fbd/dialogs/TimerDlg.h"
#include "platform/testing/Snapshot.h"

#include <filesystem>
#include <functional>

namespace fbd::test {
namespace {

TEST(TimerDlgValues, FormatsAndConvertsAcrossBases) {
    EXPECT_STREQ(CTimerDlg::FormatFixed(5.5f, 3, 1), "005.5");
    EXPECT_STREQ(CTimerDlg::FormatFixed(12.34f, 2, 2), "12.34");
    EXPECT_STREQ(CTimerDlg::FormatFixed(123.45f, 4, 0), "0123");
    const struct {
        float value;
        int from, to;
        const char* text;
    } rows[] = {{12.34f, 0, 1, "123.4"}, {12.34f, 0, 2, "1234"},  {12.34f, 0, 3, "1234"},
                {1234.f, 2, 0, "12.34"}, {123.4f, 1, 0, "12.34"}, {7.f, 2, 2, "0007"}};
    for (const auto& r : rows)
        EXPECT_STREQ(CTimerDlg::ConvertTimeValue(r.value, r.from, r.to), r.text) << r.value << " " << r.from;
}

class TimerDlgTest : public ShellTest {
protected:
    CModelTypeRec model;
    std::unique_ptr<COperandPool> pool;

    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        model.m_nTimer = 16;
        pool = std::make_unique<COperandPool>(model);
    }
    // Marks timer numbers used as blocks would.
    void Use(std::initializer_list<int> numbers) {
        for (int n : numbers)
            pool->MarkNumber(OperandKind::Timer, n);
    }
    // A dialog for an existing timer T02 in mode 0, 12.34 s in base 0.
    void Preset(CTimerDlg& dlg) {
        dlg.m_pModel = &model;
        dlg.m_pPool = pool.get();
        dlg.m_strNumber = "02";
        dlg.m_nMode = 0;
        dlg.m_nOldMode = 0;
        dlg.m_fValue1 = 12.34f;
        dlg.m_strText = "Pump";
    }
    INT_PTR Run(CTimerDlg& dlg, std::function<void(platform::test::DialogDriver&)> f) {
        env.Respond().Expect(CTimerDlg::IDD, std::move(f));
        return dlg.DoModal();
    }
};

// What typing leaves in the number field (capacity 16 timers): upper case, at most two hexadecimal digits,
// nothing above the capacity; a refused text gives the previous one back.
TEST_F(TimerDlgTest, NumberFieldKeepsAnAcceptableNumber) {
    const struct {
        const char* typed;
        const char* shown;
    } rows[] = {{"0a", "0A"},  {"10", "10"}, {"11", "02"}, {"G1", "02"},
                {"123", "02"}, {"", "02"},   {"0", "0"}};
    for (const auto& r : rows) {
        CTimerDlg dlg;
        Preset(dlg);
        CString shown;
        Run(dlg, [&](platform::test::DialogDriver& d) {
            d.SetText(CTimerDlg::kNumberEdit, r.typed);
            shown = d.Text(CTimerDlg::kNumberEdit);
            d.Cancel();
        });
        EXPECT_STREQ(shown, r.shown) << r.typed;
    }
}

// OK: unchanged number and mode close at once; a number another timer has is refused with "T " and the
// double-use text; the timer's own number is not; "0" becomes "01".
TEST_F(TimerDlgTest, OkRefusesANumberInUse) {
    Use({2, 3});
    {
        CTimerDlg dlg;
        Preset(dlg);
        EXPECT_EQ(Run(dlg, [](platform::test::DialogDriver& d) { d.Ok(); }), IDOK);
    }
    {
        CTimerDlg dlg;
        Preset(dlg);
        bool stayed = false;
        const INT_PTR r = Run(dlg, [&](platform::test::DialogDriver& d) {
            d.SetText(CTimerDlg::kNumberEdit, "03");
            env.Respond().ExpectMessageBox("T 03 double used!", IDOK);
            d.Ok();
            stayed = ::IsWindow(d.Window()) && ::IsWindowVisible(d.Window());
            EXPECT_TRUE(d.HasFocus(CTimerDlg::kNumberEdit));
            d.SetText(CTimerDlg::kNumberEdit, "04");
            d.Ok();
        });
        EXPECT_TRUE(stayed);
        EXPECT_EQ(r, IDOK);
        EXPECT_STREQ(dlg.m_strNumber, "04");
    }
    {
        // Only the mode changes: the check runs and the timer's own number passes.
        CTimerDlg dlg;
        Preset(dlg);
        EXPECT_EQ(Run(dlg,
                      [](platform::test::DialogDriver& d) {
                          d.SelectComboIndex(CTimerDlg::kModeCombo, 3);
                          d.Ok();
                      }),
                  IDOK);
        EXPECT_EQ(dlg.m_nMode, 2);
    }
    {
        CTimerDlg dlg;
        Preset(dlg);
        EXPECT_EQ(Run(dlg,
                      [](platform::test::DialogDriver& d) {
                          d.SetText(CTimerDlg::kNumberEdit, "0");
                          d.Ok();
                      }),
                  IDOK);
        EXPECT_STREQ(dlg.m_strNumber, "01");
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// A model record that allows more timers than the pool holds (the pool of an older model): a number past
// the pool's flags is refused as used instead of being looked up past the end of the pool.
TEST_F(TimerDlgTest, NumberBeyondThePoolCountsAsUsed) {
    CModelTypeRec bigger = model;
    bigger.m_nTimer = 32;
    CTimerDlg dlg;
    Preset(dlg);
    dlg.m_pModel = &bigger;
    Run(dlg, [&](platform::test::DialogDriver& d) {
        d.SetText(CTimerDlg::kNumberEdit, "20");
        EXPECT_STREQ(d.Text(CTimerDlg::kNumberEdit), "20");
        env.Respond().ExpectMessageBox("T 20 double used!", IDOK);
        d.Ok();
        d.Cancel();
    });
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The flash mode that takes two timers: a timer being placed needs two free numbers, an existing one one.
TEST_F(TimerDlgTest, TwoTimerModeNeedsFreeNumbers) {
    // 16 timers, 15 used: one free.
    Use({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    {
        CTimerDlg dlg;
        Preset(dlg);
        dlg.m_nOldMode = -1; // being placed
        dlg.m_strNumber = "10";
        Run(dlg, [&](platform::test::DialogDriver& d) {
            d.SelectComboIndex(CTimerDlg::kModeCombo, 7);
            env.Respond().ExpectMessageBox("The number of Timer is over ranged,mode can not be changed!",
                                           IDOK);
            d.Ok();
            d.Cancel();
        });
    }
    {
        CTimerDlg dlg;
        Preset(dlg);
        EXPECT_EQ(Run(dlg,
                      [](platform::test::DialogDriver& d) {
                          d.SelectComboIndex(CTimerDlg::kModeCombo, 7);
                          d.Ok();
                      }),
                  IDOK);
        EXPECT_EQ(dlg.m_nMode, 6);
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Switching bases keeps the raw count; the mode layouts; the picture of the dialog as the user sees it.
TEST_F(TimerDlgTest, BasesAndModesLayTheFieldsOut) {
    CTimerDlg dlg;
    Preset(dlg);
    std::vector<CString> texts;
    Run(dlg, [&](platform::test::DialogDriver& d) {
        texts.push_back(d.Text(CTimerDlg::kValue1Edit));
        EXPECT_FALSE(d.IsVisible(CTimerDlg::kValue2Edit));
        EXPECT_STREQ(d.Text(CTimerDlg::kModeText), "On delay timer mode 1 ");
        for (int base : {1, 2, 0}) {
            d.SelectComboIndex(CTimerDlg::kBase1Combo, base);
            texts.push_back(d.Text(CTimerDlg::kValue1Edit));
        }
        d.SelectComboIndex(CTimerDlg::kBase1Combo, 3);
        EXPECT_STREQ(d.Text(CTimerDlg::kUnit1a), "Min");
        d.SelectComboIndex(CTimerDlg::kBase1Combo, 0);
        d.SelectComboIndex(CTimerDlg::kModeCombo, 7);
        EXPECT_TRUE(d.IsVisible(CTimerDlg::kValue2Edit));
        EXPECT_TRUE(d.IsVisible(CTimerDlg::kBase2Combo));
        EXPECT_STREQ(d.Text(CTimerDlg::kModeText), "Flash timer mode 3");
        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        platform::test::SaveSnapshot(d.Window(), std::string(QUARN_ARTEFACT_DIR) + "/block-dialog-timer.png");
        d.SelectComboIndex(CTimerDlg::kModeCombo, 0);
        EXPECT_STREQ(d.Text(CTimerDlg::kModeText), "Special mode, preset not editable");
        EXPECT_FALSE(d.IsEnabled(CTimerDlg::kValue1Edit));
        EXPECT_FALSE(d.IsEnabled(CTimerDlg::kBase1Combo));
        EXPECT_FALSE(d.IsVisible(CTimerDlg::kValue2Edit));
        d.Ok();
    });
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_STREQ(texts[0], "12.34");
    EXPECT_STREQ(texts[1], "123.4");
    EXPECT_STREQ(texts[2], "1234");
    EXPECT_STREQ(texts[3], "12.34");
    EXPECT_EQ(dlg.m_nMode, 7);
    EXPECT_EQ(dlg.m_nBase1, 0);
    EXPECT_NEAR(dlg.m_fValue1, 12.34f, 0.001f);
}

// The time value typed key by key in the mask of its base: the point is the mask's, put in by the field, so
// the digits alone give the value (0525 in base 0 is 05.25 s; 0123 in base 1 is 012.3 s; 0042 in base 3 is
// 42 min), and OK takes it as typed.
TEST_F(TimerDlgTest, ValuesAreTypedInTheMaskOfTheirBase) {
    const struct {
        int base;
        const char* keys;
        const char* shown;
        float value;
    } rows[] = {{0, "0525", "05.25", 5.25f}, {1, "0123", "012.3", 12.3f}, {2, "0750", "0750", 750.f},
                {3, "0042", "0042", 42.f}};
    for (const auto& r : rows) {
        CTimerDlg dlg;
        Preset(dlg);
        dlg.m_nBase1 = r.base;
        dlg.m_fValue1 = 1.f;
        CString shown;
        Run(dlg, [&](platform::test::DialogDriver& d) {
            d.Type(CTimerDlg::kValue1Edit, r.keys);
            shown = d.Text(CTimerDlg::kValue1Edit);
            d.Ok();
        });
        EXPECT_STREQ(shown, r.shown) << r.base;
        EXPECT_EQ(dlg.m_nBase1, r.base);
        EXPECT_NEAR(dlg.m_fValue1, r.value, 0.001f) << r.base;
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// While a simulation or monitor runs every input is disabled; OK gives the values back as they were.
TEST_F(TimerDlgTest, ReadOnlyWhileRunning) {
    CTimerDlg dlg;
    Preset(dlg);
    dlg.m_nBase1 = 1;
    dlg.m_fValue1 = 5.5f;
    dlg.m_bEditable = FALSE;
    Run(dlg, [&](platform::test::DialogDriver& d) {
        for (int id : {CTimerDlg::kNumberEdit, CTimerDlg::kModeCombo, CTimerDlg::kBase1Combo,
                       CTimerDlg::kBase2Combo, CTimerDlg::kValue1Edit, CTimerDlg::kValue2Edit})
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        EXPECT_STREQ(d.Text(CTimerDlg::kValue1Edit), "005.5");
        d.Ok();
    });
    EXPECT_STREQ(dlg.m_strNumber, "02");
    EXPECT_EQ(dlg.m_nMode, 0);
    EXPECT_EQ(dlg.m_nBase1, 1);
    EXPECT_NEAR(dlg.m_fValue1, 5.5f, 0.001f);
    EXPECT_STREQ(dlg.m_strText, "Pump");
}

} // namespace
} // namespace fbd::test
