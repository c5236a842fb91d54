// The PWM dialog through its run function, driven by the test driver's responder: the free numbers, the
// stage on display stored back when another is chosen, the sources typed over in place, the two types, the
// value checks of OK with their texts, and what goes back into the block.
#include "ShellTestSupport.h"

#include "common/controls/ModelFiles.h"
#include "common/dialogs/MessageDlg.h"
#include "fbd/program/ModelTypeRec.h"
#include "fbd/program/OperandPool.h"
#include "fbd/blocks/Pwm.h"
#include "fbd/dialogs/PwmDlg.h"
#include "platform/testing/Snapshot.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <type_traits>

namespace fbd::test {
namespace {

using PwmDlg = CPWMDlg;
using Driver = platform::test::DialogDriver;

TEST(PwmDlgValues, SourceTextsByKind) {
    const struct {
        const char* text;
        int index;
        const char* result; // nullptr: refused
    } rows[] = {
        {"3", 1, "03"},    {"08", 1, "08"},   {"09", 1, nullptr}, {"0", 1, nullptr},  {"a", 2, nullptr},
        {"4", 3, "04"},    {"5", 4, nullptr}, {"1", 4, "01"},     {"0", 5, "001"},    {"7", 5, "007"},
        {"259", 5, "259"}, {"260", 5, nullptr}, {"1A", 5, nullptr}, {"1234", 5, nullptr}, {"", 5, "001"},
        {"xy", 0, "XY"},   {"123", 1, nullptr}, {"0075", 5, "075"}, {"0003", 1, "03"},
        {"99999999999999", 5, nullptr},
    };
    for (const auto& r : rows) {
        const auto got = PwmDlg::ValidateSourceText(r.text, r.index, 260);
        if (r.result == nullptr)
            EXPECT_FALSE(got.has_value()) << r.text << " " << r.index;
        else
            EXPECT_STREQ(got.value_or("(refused)"), r.result) << r.text << " " << r.index;
    }
    // The block number limit of the newer project files.
    EXPECT_FALSE(PwmDlg::ValidateSourceText("99", 5, 99).has_value());
    EXPECT_STREQ(*PwmDlg::ValidateSourceText("98", 5, 99), "098");
}

// The three checks over the eight stages: the last failing check (in the order T range, t range, T below t)
// names the stage and the field.
TEST(PwmDlgValues, StageChecksReportTheLastFailure) {
    struct Row {
        const char* what;
        std::function<void(int* T, int* t, int* TKind, int* tKind)> set;
        int channel; // -1: passes
        int field;
    };
    const Row rows[] = {
        {"all 1/0", [](int*, int*, int*, int*) {}, -1, 0},
        {"T below t on stage 3", [](int* T, int* t, int*, int*) { T[3] = 100, t[3] = 150; }, 3,
         PwmDlg::kTEdit},
        {"T 0 on 5, t 40000 above T 1 on 2", [](int* T, int* t, int*, int*) { T[5] = 0, t[2] = 40000; }, 2,
         PwmDlg::kTEdit},
        {"T 0 on 5, t 40000 on 2 fed T from V",
         [](int* T, int* t, int* TKind, int*) { T[5] = 0, t[2] = 40000, TKind[2] = kSourceV; }, 2, PwmDlg::ktEdit},
        {"T equal to t", [](int* T, int* t, int*, int*) { T[1] = 50, t[1] = 50; }, -1, 0},
        {"T below t on 3, T 0 below t 5 on 5",
         [](int* T, int* t, int*, int*) { T[3] = 100, t[3] = 150, T[5] = 0, t[5] = 5; }, 5, PwmDlg::kTEdit},
        {"T 32768", [](int* T, int*, int*, int*) { T[7] = 32768; }, 7, PwmDlg::kTEdit},
        {"a source is not checked",
         [](int* T, int* t, int* TKind, int*) { T[4] = 0, t[4] = 9, TKind[4] = kSourceV; }, -1, 0},
        {"t from a block output above T",
         [](int* T, int* t, int*, int* tKind) { T[6] = 1, t[6] = 200, tKind[6] = kSourceBlock; }, -1, 0},
    };
    for (const Row& r : rows) {
        int T[8] = {1, 1, 1, 1, 1, 1, 1, 1}, t[8] = {}, TKind[8] = {}, tKind[8] = {};
        r.set(T, t, TKind, tKind);
        const auto fault = PwmDlg::CheckStages(T, t, TKind, tKind);
        if (r.channel < 0) {
            EXPECT_FALSE(fault.has_value()) << r.what;
        } else {
            ASSERT_TRUE(fault.has_value()) << r.what;
            EXPECT_EQ(fault->nChannel, r.channel) << r.what;
            EXPECT_EQ(fault->nField, r.field) << r.what;
        }
    }
}

class PwmDlgTest : public ShellTest {
protected:
    CModelTypeRec model;
    std::unique_ptr<COperandPool> pool;
    CPWM block;
    BlockDialogContext ctx;
    BlockDialogResult result;

    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        model.m_nPWM = 2;
        pool = std::make_unique<COperandPool>(model);
        pool->MarkNumber(OperandKind::Pwm, 1);
        block.m_nType = 11;
        block.m_strSymbol = "P01";
        block.m_strLabel = "Fan";
        block.m_nMode = 1;
        block.m_nOutput = 1;
        ctx.pModel = &model;
        ctx.pPool = pool.get();
    }
    INT_PTR Run(std::function<void(Driver&)> f) {
        env.Respond().Expect(PwmDlg::IDD, std::move(f));
        // As the view's dispatcher runs it for a document on the first capacity file.
        return RunPwmDialogOf(block, ctx, result, FALSE, BlockLimitForTypFile(0));
    }
    // The next message dialog: its text is recorded, then it is closed.
    void ExpectMessage(CString& text) {
        env.Respond().Expect(CMessageDlg::IDD, [&text](Driver& m) {
            if (auto* p = dynamic_cast<CMessageDlg*>(m.Dialog()))
                text = p->m_strText;
            m.End(IDOK);
        });
    }
};

TEST_F(PwmDlgTest, StagesAreEditedOneAtATimeAndWrittenBack) {
    block.m_nPeriod[5] = 900;
    block.m_nWidth[5] = 300;
    const INT_PTR r = Run([&](Driver& d) {
        EXPECT_STREQ(d.Text(PwmDlg::kNumberCombo), "01");
        EXPECT_TRUE(d.IsEnabled(PwmDlg::kTypeCombo)) << "P01 may change its type";
        EXPECT_FALSE(d.IsEnabled(PwmDlg::kOutputCombo));
        EXPECT_TRUE(d.IsVisible(PwmDlg::kTEdit));
        EXPECT_FALSE(d.IsVisible(PwmDlg::kSingleFirstEdit));
        EXPECT_STREQ(d.Text(PwmDlg::kTEdit), "1");
        EXPECT_STREQ(d.Text(PwmDlg::ktEdit), "0");
        EXPECT_FALSE(d.IsEnabled(PwmDlg::kTSourceEdit));
        d.SetText(PwmDlg::kTEdit, "500");
        d.SetText(PwmDlg::ktEdit, "200");
        d.SelectComboIndex(PwmDlg::kChannelCombo, 5);
        EXPECT_STREQ(d.Text(PwmDlg::kTEdit), "900");
        EXPECT_STREQ(d.Text(PwmDlg::ktEdit), "300");
        d.SelectComboIndex(PwmDlg::kChannelCombo, 3);
        // Stage 4 (index 3): T from V03, t from the output of block 7.
        d.SelectComboIndex(PwmDlg::kTKindCombo, 1);
        EXPECT_EQ(d.Text(PwmDlg::kChannelCombo), CString("4")) << "the stage stays on display";
        EXPECT_TRUE(d.IsEnabled(PwmDlg::kTSourceEdit));
        EXPECT_FALSE(d.IsEnabled(PwmDlg::kTEdit));
        EXPECT_STREQ(d.Text(PwmDlg::kTSourceEdit), "01");
        d.Type(PwmDlg::kTSourceEdit, "3");
        EXPECT_STREQ(d.Text(PwmDlg::kTSourceEdit), "03");
        d.Type(PwmDlg::kTSourceEdit, "9");
        EXPECT_STREQ(d.Text(PwmDlg::kTSourceEdit), "03") << "V09 does not exist";
        d.SelectComboIndex(PwmDlg::ktKindCombo, 5);
        d.Type(PwmDlg::ktSourceEdit, "7");
        EXPECT_STREQ(d.Text(PwmDlg::ktSourceEdit), "007");
        d.Type(PwmDlg::ktSourceEdit, "A");
        EXPECT_STREQ(d.Text(PwmDlg::ktSourceEdit), "007") << "block numbers are decimal";
        d.SetText(PwmDlg::kLabelEdit, "Heater");
        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        platform::test::SaveSnapshot(d.Window(), std::string(QUARN_ARTEFACT_DIR) + "/block-dialog-pwm.png");
        d.Ok();
    });
    ASSERT_EQ(r, IDOK);
    EXPECT_EQ(block.m_nPeriod[0], 500);
    EXPECT_EQ(block.m_nWidth[0], 200);
    EXPECT_EQ(block.m_nPeriod[5], 900);
    EXPECT_EQ(block.m_nWidth[5], 300);
    EXPECT_EQ(block.m_nPeriodSource[3], kSourceV);
    EXPECT_EQ(block.m_nPeriod[3], 3);
    EXPECT_EQ(block.m_nWidthSource[3], kSourceBlock);
    EXPECT_EQ(block.m_nWidth[3], 7);
    for (int k : {1, 2, 4, 6, 7}) {
        EXPECT_EQ(block.m_nPeriod[k], 1) << k;
        EXPECT_EQ(block.m_nWidth[k], 0) << k;
        EXPECT_EQ(block.m_nPeriodSource[k], 0) << k;
    }
    EXPECT_EQ(block.m_nStage, 3);
    EXPECT_EQ(block.m_nMode, 1);
    EXPECT_EQ(block.m_strLabel, CString("Heater"));
    EXPECT_EQ(result.strName, CString("P01"));
    EXPECT_EQ(block.m_strSymbol, CString("P01")) << "the dispatcher renames";
}

// A table of typed stage values and what OK does with them: the stage and field shown after the refusal.
TEST_F(PwmDlgTest, OkRefusesStageValuesWithTheirText) {
    const CString text = "Error:\nT(1~32767),t(0~32767) and T must be  larger than t!";
    const struct {
        const char* what;
        std::vector<std::tuple<int, const char*, const char*>> stages; // stage index, T, t
        int shownStage;                                                // -1: accepted
        int focused;
    } rows[] = {
        {"T 100 t 150 on stage 4", {{3, "100", "150"}}, 3, PwmDlg::kTEdit},
        // Stage 3's t out of range with T 1 below it: the order check comes last and names its T.
        {"T 0 on 6, t 40000 on 3", {{5, "0", "0"}, {2, "1", "40000"}}, 2, PwmDlg::kTEdit},
        // T not below t on stage 3: the t range check comes after the T range checks and names its t.
        {"T 0 on 6, T and t 40000 on 3", {{5, "0", "0"}, {2, "40000", "40000"}}, 2, PwmDlg::ktEdit},
        {"T equal to t", {{1, "250", "250"}}, -1, 0},
        {"T 32767 t 0", {{7, "32767", "0"}}, -1, 0},
    };
    for (const auto& row : rows) {
        for (int k = 0; k < 8; ++k)
            block.m_nPeriod[k] = 1, block.m_nWidth[k] = 0;
        CString shown;
        int stageShown = -1;
        bool focused = false;
        const INT_PTR r = Run([&](Driver& d) {
            for (const auto& [k, T, t] : row.stages) {
                d.SelectComboIndex(PwmDlg::kChannelCombo, k);
                d.SetText(PwmDlg::kTEdit, T);
                d.SetText(PwmDlg::ktEdit, t);
            }
            d.SelectComboIndex(PwmDlg::kChannelCombo, 0);
            if (row.shownStage >= 0) {
                ExpectMessage(shown);
                d.Ok();
                stageShown = std::atoi(d.Text(PwmDlg::kChannelCombo)) - 1;
                focused = d.HasFocus(row.focused);
                d.Cancel();
            } else {
                d.Ok();
            }
        });
        if (row.shownStage >= 0) {
            EXPECT_EQ(r, IDCANCEL) << row.what;
            EXPECT_EQ(shown, text) << row.what;
            EXPECT_EQ(stageShown, row.shownStage) << row.what;
            EXPECT_TRUE(focused) << row.what;
        } else {
            EXPECT_EQ(r, IDOK) << row.what;
        }
    }
}

TEST_F(PwmDlgTest, PulseTrainTypeOfP01) {
    CString shown;
    const INT_PTR r = Run([&](Driver& d) {
        d.SelectComboIndex(PwmDlg::kTypeCombo, 1);
        EXPECT_TRUE(d.IsVisible(PwmDlg::kSingleFirstEdit));
        EXPECT_TRUE(d.IsVisible(PwmDlg::kSingleSecondEdit));
        EXPECT_FALSE(d.IsVisible(PwmDlg::kChannelCombo));
        EXPECT_FALSE(d.IsVisible(PwmDlg::kTEdit));
        EXPECT_STREQ(d.Text(PwmDlg::kSingleFirstEdit), "0");
        EXPECT_STREQ(d.Text(PwmDlg::kSingleSecondEdit), "100");
        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        platform::test::SaveSnapshot(d.Window(),
                                     std::string(QUARN_ARTEFACT_DIR) + "/block-dialog-pwm-pulses.png");
        d.SetText(PwmDlg::kSingleSecondEdit, "0");
        ExpectMessage(shown);
        d.Ok();
        EXPECT_TRUE(d.HasFocus(PwmDlg::kSingleSecondEdit));
        d.SetText(PwmDlg::kSingleSecondEdit, "1000");
        d.SetText(PwmDlg::kSingleFirstEdit, "40000");
        ExpectMessage(shown);
        d.Ok();
        EXPECT_TRUE(d.HasFocus(PwmDlg::kSingleFirstEdit));
        d.SetText(PwmDlg::kSingleFirstEdit, "32767");
        d.Ok();
    });
    ASSERT_EQ(r, IDOK);
    EXPECT_EQ(shown, CString("Error:\nPulse count(0~32767),frequency(1~1000) over range!"));
    EXPECT_EQ(env.Respond().DialogCount(CMessageDlg::IDD), 2);
    EXPECT_EQ(block.m_nMode, 2);
    EXPECT_EQ(block.m_nPeriod[0], 32767);
    EXPECT_EQ(block.m_nWidth[0], 1000);
    for (int k = 1; k < 8; ++k)
        EXPECT_EQ(block.m_nPeriod[k], 1) << "a type change resets every stage";
}

// The picture over 1400's place is bitmap 228 of the resource library while the type list is at its first
// entry and bitmap 3014 once the other entry is chosen, each copied pixel for pixel to the place's top-left
// corner.
TEST_F(PwmDlgTest, ThePictureIsTheBitmapOfTheType) {
    // The colours of a bitmap of the resource library, row by row.
    auto bitmapPixels = [](UINT nId, CSize& size) {
        std::vector<COLORREF> pixels;
        CBitmap bmp;
        if (!bmp.LoadBitmap(nId))
            return pixels;
        BITMAP bm{};
        bmp.GetBitmap(&bm);
        size = CSize(bm.bmWidth, bm.bmHeight);
        CDC mem;
        mem.CreateCompatibleDC(nullptr);
        CBitmap* old = mem.SelectObject(&bmp);
        for (int y = 0; y < bm.bmHeight; ++y)
            for (int x = 0; x < bm.bmWidth; ++x)
                pixels.push_back(mem.GetPixel(x, y));
        mem.SelectObject(old);
        return pixels;
    };
    // The pixels of the dialog's client area (from its place's top-left corner) that differ from the bitmap.
    auto differences = [&](Driver& d, UINT nId) {
        CSize size;
        const std::vector<COLORREF> want = bitmapPixels(nId, size);
        EXPECT_FALSE(want.empty()) << "bitmap " << nId << " is in the resource library";
        CRect rcPlace, rcWindow;
        ::GetWindowRect(d.Control(PwmDlg::kPicture), &rcPlace);
        ::GetWindowRect(d.Window(), &rcWindow);
        const platform::Surface shot = d.Snapshot();
        int n = 0;
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                n += shot.GetColor(rcPlace.left - rcWindow.left + x, rcPlace.top - rcWindow.top + y) !=
                     want[static_cast<size_t>(y * size.cx + x)];
        return want.empty() ? -1 : n;
    };
    Run([&](Driver& d) {
        EXPECT_EQ(differences(d, PwmDlg::kBitmapStages), 0) << "the eight-stage picture";
        EXPECT_GT(differences(d, PwmDlg::kBitmapSingle), 100) << "the two pictures differ";
        d.SelectComboIndex(PwmDlg::kTypeCombo, 1);
        EXPECT_EQ(differences(d, PwmDlg::kBitmapSingle), 0) << "the pulse-output picture";
        d.Cancel();
    });
}

// The number list holds the free PWM numbers and the block's own; only 01 may change the type, and choosing
// a number from the list while the type is the pulse train goes back to the eight stages.
TEST_F(PwmDlgTest, NumbersAndTheTypeList) {
    block.m_nMode = 2;
    block.m_nPeriod[0] = 50;
    block.m_nWidth[0] = 10;
    const INT_PTR r = Run([&](Driver& d) {
        EXPECT_TRUE(d.IsVisible(PwmDlg::kSingleFirstEdit));
        EXPECT_EQ(SendMessage(d.Control(PwmDlg::kNumberCombo), CB_GETCOUNT, 0, 0), 2);
        d.SelectComboIndex(PwmDlg::kNumberCombo, 1);
        EXPECT_STREQ(d.Text(PwmDlg::kNumberCombo), "02");
        EXPECT_FALSE(d.IsEnabled(PwmDlg::kTypeCombo));
        EXPECT_TRUE(d.IsVisible(PwmDlg::kTEdit)) << "back to the eight stages";
        EXPECT_STREQ(d.Text(PwmDlg::kTEdit), "1");
        EXPECT_STREQ(d.Text(PwmDlg::ktEdit), "0");
        d.Ok();
    });
    ASSERT_EQ(r, IDOK);
    EXPECT_EQ(result.strName, CString("P02"));
    EXPECT_EQ(block.m_nMode, 1);
    EXPECT_EQ(block.m_nPeriod[0], 1);

    // P02 taken by another block: the list offers 01 only.
    pool->MarkNumber(OperandKind::Pwm, 2);
    block.m_strSymbol = "P01";
    Run([&](Driver& d) {
        EXPECT_EQ(SendMessage(d.Control(PwmDlg::kNumberCombo), CB_GETCOUNT, 0, 0), 1);
        d.Cancel();
    });
}

// Choosing another number keeps what was typed on the stage on display: its constants and its source.
TEST_F(PwmDlgTest, ChoosingANumberKeepsTheStageTyped) {
    const INT_PTR r = Run([&](Driver& d) {
        d.SelectComboIndex(PwmDlg::kChannelCombo, 2);
        d.SetText(PwmDlg::kTEdit, "500");
        d.SetText(PwmDlg::ktEdit, "200");
        d.SelectComboIndex(PwmDlg::kNumberCombo, 1);
        EXPECT_STREQ(d.Text(PwmDlg::kNumberCombo), "02");
        EXPECT_STREQ(d.Text(PwmDlg::kTEdit), "500");
        EXPECT_STREQ(d.Text(PwmDlg::ktEdit), "200");
        d.SelectComboIndex(PwmDlg::kChannelCombo, 6);
        d.SelectComboIndex(PwmDlg::kTKindCombo, 1);
        d.Type(PwmDlg::kTSourceEdit, "5");
        EXPECT_STREQ(d.Text(PwmDlg::kTSourceEdit), "05");
        d.SetText(PwmDlg::ktEdit, "0");
        d.SelectComboIndex(PwmDlg::kNumberCombo, 0);
        EXPECT_STREQ(d.Text(PwmDlg::kNumberCombo), "01");
        EXPECT_STREQ(d.Text(PwmDlg::kTSourceEdit), "05");
        d.Ok();
    });
    ASSERT_EQ(r, IDOK);
    EXPECT_EQ(result.strName, CString("P01"));
    EXPECT_EQ(block.m_nPeriod[2], 500);
    EXPECT_EQ(block.m_nWidth[2], 200);
    EXPECT_EQ(block.m_nPeriodSource[6], kSourceV);
    EXPECT_EQ(block.m_nPeriod[6], 5);
}

// A source field is typed over in place: a digit typed before the last one replaces it.
TEST_F(PwmDlgTest, SourceFieldsAreTypedOver) {
    block.m_nPeriodSource[0] = kSourceA;
    block.m_nPeriod[0] = 3;
    const INT_PTR r = Run([&](Driver& d) {
        EXPECT_STREQ(d.Text(PwmDlg::kTSourceEdit), "03");
        d.Focus(PwmDlg::kTSourceEdit);
        d.Press(VK_HOME);
        d.Press(VK_RIGHT);
        d.Press('6');
        EXPECT_STREQ(d.Text(PwmDlg::kTSourceEdit), "06");
        d.Press(VK_HOME);
        d.Press(VK_RIGHT);
        d.Press('9');
        EXPECT_STREQ(d.Text(PwmDlg::kTSourceEdit), "06") << "A09 does not exist";
        // A block output: Backspace takes the one digit before the caret, never the one behind it too.
        d.SelectComboIndex(PwmDlg::ktKindCombo, 5);
        d.Focus(PwmDlg::ktSourceEdit);
        d.Press(VK_HOME);
        for (const char c : {'1', '2', '3'})
            d.Press(c);
        EXPECT_STREQ(d.Text(PwmDlg::ktSourceEdit), "123");
        d.Press(VK_LEFT);
        d.Press(VK_BACK);
        EXPECT_STREQ(d.Text(PwmDlg::ktSourceEdit), "013");
        d.Ok();
    });
    ASSERT_EQ(r, IDOK);
    EXPECT_EQ(block.m_nPeriodSource[0], kSourceA);
    EXPECT_EQ(block.m_nPeriod[0], 6);
    EXPECT_EQ(block.m_nWidthSource[0], kSourceBlock);
    EXPECT_EQ(block.m_nWidth[0], 13);
}

// The second capacity file: neither the type, the number nor a source kind can be chosen.
TEST_F(PwmDlgTest, SecondCapacityFile) {
    CPWMDlg dlg;
    dlg.m_bUseTyp2 = TRUE;
    dlg.m_strNumber = dlg.m_strName = "P01";
    dlg.m_pPool = pool.get();
    std::fill(std::begin(dlg.m_nT), std::end(dlg.m_nT), 1);
    env.Respond().Expect(PwmDlg::IDD, [&](Driver& d) {
        for (int id : {PwmDlg::kTypeCombo, PwmDlg::kNumberCombo, PwmDlg::kTKindCombo, PwmDlg::ktKindCombo})
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        EXPECT_TRUE(d.IsEnabled(PwmDlg::kTEdit));
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.m_strNumber, "01");
}

TEST_F(PwmDlgTest, ReadOnlyAndCancel) {
    ctx.bEditable = FALSE;
    block.m_nPeriod[0] = 70;
    const INT_PTR r = Run([&](Driver& d) {
        EXPECT_FALSE(d.IsEnabled(PwmDlg::kNumberCombo));
        d.SetText(PwmDlg::kTEdit, "80");
        d.Cancel();
    });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(block.m_nPeriod[0], 70);
    EXPECT_TRUE(result.strName.IsEmpty());
}

} // namespace
} // namespace fbd::test
