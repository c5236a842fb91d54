// The shift register dialog through its run function, driven by the test driver's responder: the count list
// bounded by the area and the first bit, the first bit's typing rules, the area change, the read-only state
// and what goes back into the block.
#include "ShellTestSupport.h"

#include "fbd/program/ModelTypeRec.h"
#include "fbd/program/OperandPool.h"
#include "fbd/blocks/SimpleBlocks.h"
#include "fbd/dialogs/ShiftDlg.h"
#include "platform/testing/Snapshot.h"

#include <filesystem>
#include <functional>
#include <type_traits>
#include <vector>

namespace fbd::test {
namespace {

using ShiftDlg = CShiftDlg;
using Driver = platform::test::DialogDriver;

// The dispatcher takes the run function as a row of its table.
static_assert(std::is_same_v<decltype(&RunShiftDialog), BlockDialogRunFn>);

TEST(ShiftDlgValues, StartTextsByArea) {
    const struct {
        const char* text;
        int area;
        int caret;
        const char* result; // nullptr: refused
    } rows[] = {
        {"0", 0, 1, "0"},    {"00", 0, 2, nullptr}, {"5", 0, 1, "05"},   {"9", 0, 1, nullptr}, {"08", 0, 2, "08"},
        {"c", 1, 1, "0C"},   {"0D", 1, 2, nullptr}, {"3f", 2, 2, "3F"},  {"40", 3, 2, nullptr}, {"G", 2, 1, nullptr},
        {"FF", 7, 2, "FF"},  {"", 0, 0, nullptr},
        // A digit typed into the full field "05" before its last character replaces it: "075" with the caret
        // at 2 is "07".
        {"075", 0, 2, "07"}, {"105", 2, 1, "15"},
    };
    for (const auto& r : rows) {
        const auto got = ShiftDlg::ValidateStartText(r.text, r.area, r.caret);
        if (r.result == nullptr)
            EXPECT_FALSE(got.has_value()) << r.text << " area " << r.area;
        else
            EXPECT_STREQ(got.value_or("(refused)"), r.result) << r.text << " area " << r.area;
    }
    EXPECT_EQ(ShiftDlg::CountLimit(0, 5), 4);
    EXPECT_EQ(ShiftDlg::CountLimit(2, 0x3C), 4);
    EXPECT_EQ(ShiftDlg::CountLimit(1, 1), 8);
    EXPECT_EQ(ShiftDlg::CountLimit(1, 9), 4);
    EXPECT_EQ(ShiftDlg::CountLimit(0, 9), 0) << "Q09 is past the outputs: no count fits";
}

class ShiftDlgTest : public ShellTest {
protected:
    CModelTypeRec model;
    std::unique_ptr<COperandPool> pool;
    CShift block;
    BlockDialogContext ctx;
    BlockDialogResult result;

    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        model.m_nShift = 1;
        pool = std::make_unique<COperandPool>(model);
        block.m_nType = 12;
        block.m_strSymbol = "S01";
        ctx.pModel = &model;
        ctx.pPool = pool.get();
    }
    INT_PTR Run(std::function<void(Driver&)> f) {
        env.Respond().Expect(ShiftDlg::IDD, std::move(f));
        return RunShiftDialog(block, ctx, result);
    }
    static int Count(Driver& d) { return (int)SendMessage(d.Control(ShiftDlg::kCountCombo), CB_GETCOUNT, 0, 0); }
};

TEST_F(ShiftDlgTest, RangeWithinTheArea) {
    // Area 0 (Q), first bit 5, four bits.
    block.m_nParam[0] = 0, block.m_nParam[1] = 4, block.m_nParam[2] = 5;
    const INT_PTR r = Run([&](Driver& d) {
        EXPECT_STREQ(d.Text(ShiftDlg::kStartEdit), "05");
        EXPECT_EQ(Count(d), 4);
        EXPECT_STREQ(d.Text(ShiftDlg::kCountCombo), "4");
        d.Type(ShiftDlg::kStartEdit, "6");
        EXPECT_STREQ(d.Text(ShiftDlg::kStartEdit), "05") << "6 + 4 bits pass Q08";
        d.Type(ShiftDlg::kStartEdit, "3");
        EXPECT_STREQ(d.Text(ShiftDlg::kStartEdit), "03");
        EXPECT_EQ(Count(d), 6) << "the list follows the first bit";
        d.SelectComboIndex(ShiftDlg::kCountCombo, 5);
        // Area 2 (M): the first bit goes back to 01, the count stays.
        d.SelectComboIndex(ShiftDlg::kAreaCombo, 2);
        EXPECT_STREQ(d.Text(ShiftDlg::kStartEdit), "01");
        EXPECT_STREQ(d.Text(ShiftDlg::kCountCombo), "6");
        d.SetText(ShiftDlg::kStartEdit, "3C");
        EXPECT_STREQ(d.Text(ShiftDlg::kStartEdit), "01") << "3C + 6 bits pass M3F";
        d.SelectComboIndex(ShiftDlg::kCountCombo, 3);
        d.SetText(ShiftDlg::kStartEdit, "3C");
        EXPECT_STREQ(d.Text(ShiftDlg::kStartEdit), "3C");
        EXPECT_EQ(Count(d), 4);
        d.Type(ShiftDlg::kStartEdit, "0");
        EXPECT_STREQ(d.Text(ShiftDlg::kStartEdit), "01") << "0 stands for 01";
        d.SetText(ShiftDlg::kStartEdit, "2A");
        d.SetText(ShiftDlg::kLabelEdit, "Belt");
        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        platform::test::SaveSnapshot(d.Window(), std::string(QUARN_ARTEFACT_DIR) + "/block-dialog-shift.png");
        d.Ok();
    });
    ASSERT_EQ(r, IDOK);
    EXPECT_EQ(block.m_nParam[0], 2);
    EXPECT_EQ(block.m_nParam[2], 0x2A);
    EXPECT_EQ(block.m_nParam[1], 4);
    EXPECT_EQ(block.m_strLabel, CString("Belt"));
    EXPECT_EQ(result.strName, CString("S01"));
}

// A count that does not fit its range (a project written elsewhere: Q05 and eight bits) selects no entry of
// the count list, and an OK that changed only the label gives the block its count back as it was; only a
// count the user picks changes it.
TEST_F(ShiftDlgTest, ACountTheListLacksIsKept) {
    block.m_nParam[0] = 0, block.m_nParam[1] = 8, block.m_nParam[2] = 5;
    int selected = 0;
    Run([&](Driver& d) {
        EXPECT_EQ(Count(d), 4) << "Q05 leaves room for four bits";
        selected = (int)SendMessage(d.Control(ShiftDlg::kCountCombo), CB_GETCURSEL, 0, 0);
        d.SetText(ShiftDlg::kLabelEdit, "Belt");
        d.Ok();
    });
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(block.m_nParam[1], 8);
    EXPECT_EQ(block.m_nParam[2], 5);
    EXPECT_EQ(block.m_strLabel, CString("Belt"));
    // Picking a count from the list is the user's choice.
    Run([&](Driver& d) {
        d.SelectComboIndex(ShiftDlg::kCountCombo, 2);
        d.Ok();
    });
    EXPECT_EQ(block.m_nParam[1], 3);
}

// Keys typed into the full first-bit field take the place of the digit behind the caret.
TEST_F(ShiftDlgTest, FirstBitIsTypedOver) {
    block.m_nParam[0] = 2, block.m_nParam[1] = 2, block.m_nParam[2] = 0x10;
    Run([&](Driver& d) {
        d.Focus(ShiftDlg::kStartEdit);
        d.Press(VK_HOME);
        d.Press('2');
        EXPECT_STREQ(d.Text(ShiftDlg::kStartEdit), "20");
        d.Press('5');
        EXPECT_STREQ(d.Text(ShiftDlg::kStartEdit), "25");
        d.Ok();
    });
    EXPECT_EQ(block.m_nParam[2], 0x25);
}

// Keys typed at the end of the full first-bit field push in from the right: the caret stays at the end, so
// M01, End, 2 then 3 is M23 (only a key that overtypes the second digit sends the caret to the start).
TEST_F(ShiftDlgTest, FirstBitTypedAtTheEndShiftsIn) {
    block.m_nParam[0] = 2, block.m_nParam[1] = 2, block.m_nParam[2] = 1;
    CString afterTwo;
    int caret = -1;
    Run([&](Driver& d) {
        d.Focus(ShiftDlg::kStartEdit);
        d.Press(VK_END);
        d.Press('2');
        afterTwo = d.Text(ShiftDlg::kStartEdit);
        caret = HIWORD(SendMessage(d.Control(ShiftDlg::kStartEdit), EM_GETSEL, 0, 0));
        d.Press('3');
        d.Ok();
    });
    EXPECT_STREQ(afterTwo, "12");
    EXPECT_EQ(caret, 2) << "the caret at the end";
    EXPECT_EQ(block.m_nParam[2], 0x23);
}

// A refused key leaves the first bit as it was with the caret where the key went in, so the keys after it do
// what they would have done without it: M01, End, G (refused) then 2 shifts in from the right as End, 2 does
// (M12); a range the count would carry past the area is refused the same way (Q05 with four bits: 6 typed over
// the 0 gives 06, 6 + 4 passes Q8).
TEST_F(ShiftDlgTest, KeysAfterARefusedFirstBitGoWhereItWentIn) {
    const struct {
        int area, count, first;
        std::vector<UINT> keys; // the last one is refused
        UINT next;              // 0: none
        int stored;
    } rows[] = {
        {2, 1, 1, {VK_END, 'G'}, '2', 0x12},
        {0, 4, 5, {VK_HOME, VK_RIGHT, '6'}, 0, 5},
    };
    for (const auto& r : rows) {
        block.m_nParam[0] = r.area, block.m_nParam[1] = r.count, block.m_nParam[2] = r.first;
        CString refused;
        Run([&](Driver& d) {
            d.Focus(ShiftDlg::kStartEdit);
            for (UINT k : r.keys)
                d.Press(k);
            refused = d.Text(ShiftDlg::kStartEdit);
            if (r.next != 0)
                d.Press(r.next);
            d.Ok();
        });
        CString before;
        before.Format("%.2X", r.first);
        EXPECT_EQ(refused, before) << r.stored;
        EXPECT_EQ(block.m_nParam[2], r.stored);
    }
}

TEST_F(ShiftDlgTest, StartCodeInAndOut) {
    // Area 2, first bit 5: start code 517 in the dialog, written back as area 2, first bit 5.
    block.m_nParam[0] = 2, block.m_nParam[1] = 3, block.m_nParam[2] = 5;
    Run([&](Driver& d) {
        EXPECT_STREQ(d.Text(ShiftDlg::kAreaCombo), "M (markers)");
        EXPECT_STREQ(d.Text(ShiftDlg::kStartEdit), "05");
        d.Ok();
    });
    EXPECT_EQ(block.m_nParam[0], 2);
    EXPECT_EQ(block.m_nParam[2], 5);
    EXPECT_EQ(block.m_nParam[1], 3);
}

TEST_F(ShiftDlgTest, ReadOnlyWhileRunning) {
    ctx.bEditable = FALSE;
    block.m_nParam[0] = 1, block.m_nParam[1] = 2, block.m_nParam[2] = 9;
    const INT_PTR r = Run([&](Driver& d) {
        for (int id : {ShiftDlg::kAreaCombo, ShiftDlg::kCountCombo, ShiftDlg::kStartEdit})
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        d.Ok();
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(block.m_nParam[0], 1);
    EXPECT_EQ(block.m_nParam[1], 2);
    EXPECT_EQ(block.m_nParam[2], 9);
}

// The second capacity file: areas Q and Y only, the first bit cannot be typed.
TEST_F(ShiftDlgTest, SecondCapacityFile) {
    CShiftDlg dlg;
    dlg.m_bUseTyp2 = TRUE;
    dlg.m_nStartCode = 256 + 2;
    dlg.m_nCount = 2;
    env.Respond().Expect(ShiftDlg::IDD, [&](Driver& d) {
        EXPECT_EQ(SendMessage(d.Control(ShiftDlg::kAreaCombo), CB_GETCOUNT, 0, 0), 2);
        EXPECT_FALSE(d.IsEnabled(ShiftDlg::kStartEdit));
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

} // namespace
} // namespace fbd::test
