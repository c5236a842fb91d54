// The data link dialog through its run function, driven by the test driver's responder: the free L operands,
// the first bit bounded by the kind's capacity, the count cut to 8, the link area by station, the range check
// of OK with its text, and what goes back into the block.
#include "ShellTestSupport.h"

#include "common/dialogs/MessageDlg.h"
#include "fbd/program/ModelTypeRec.h"
#include "fbd/program/OperandPool.h"
#include "fbd/blocks/SimpleBlocks.h"
#include "fbd/dialogs/LinkDlg.h"
#include "platform/testing/Snapshot.h"

#include <filesystem>
#include <functional>
#include <type_traits>

namespace fbd::test {
namespace {

using LinkDlg = CLinkDlg;
using Driver = platform::test::DialogDriver;

// The dispatcher takes the run function as a row of its table.
static_assert(std::is_same_v<decltype(&RunLinkDialog), BlockDialogRunFn>);

TEST(LinkDlgValues, StartTextAndRanges) {
    const struct {
        const char* text;
        int capacity;
        int value; // -1: refused
    } rows[] = {{"1", 8, 1}, {"C", 12, 12}, {"FF", 12, 12}, {"G", 12, -1}, {"", 8, 0}, {"1x", 8, -1},
                {"FFFFFFFFFFFF", 12, 12}, {"a", 16, 10}};
    for (const auto& r : rows) {
        const auto got = LinkDlg::ReadStartText(r.text, r.capacity);
        if (r.value < 0)
            EXPECT_FALSE(got.has_value()) << r.text;
        else
            EXPECT_EQ(got.value_or(-1), r.value) << r.text;
    }
    // Q with 8 outputs: 1 + 8 bits fit, 2 + 8 do not; station 7 (link bits 57-64) takes 8 bits.
    EXPECT_TRUE(LinkDlg::RangeFits(1, 8, 8, 1));
    EXPECT_FALSE(LinkDlg::RangeFits(2, 8, 8, 1));
    EXPECT_TRUE(LinkDlg::RangeFits(1, 8, 8, 57));
    EXPECT_FALSE(LinkDlg::RangeFits(1, 8, 8, 58));
    EXPECT_FALSE(LinkDlg::RangeFits(1, 0, 8, 1)) << "no bits";
    EXPECT_FALSE(LinkDlg::RangeFits(1, -3, 8, 1));
}

class LinkDlgTest : public ShellTest {
protected:
    CModelTypeRec model;
    std::unique_ptr<COperandPool> pool;
    CLink block;
    BlockDialogContext ctx;
    BlockDialogResult result;
    const CString bitError = "Error:\nlink bit number error!";

    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        model.m_nL = 4;
        model.m_nInput = 12;
        model.m_nX = 12;
        model.m_nOutput = 8;
        model.m_nY = 8;
        model.m_nMarker = 63;
        model.m_nNMarker = 63;
        pool = std::make_unique<COperandPool>(model);
        pool->MarkNumber(OperandKind::DataLink, 1);
        pool->MarkNumber(OperandKind::DataLink, 3);
        block.m_nType = 13;
        block.m_strSymbol = "L01";
        ctx.pModel = &model;
        ctx.pPool = pool.get();
        ctx.nStationId = 13;
    }
    INT_PTR Run(std::function<void(Driver&)> f) {
        env.Respond().Expect(LinkDlg::IDD, std::move(f));
        return RunLinkDialog(block, ctx, result);
    }
    void ExpectMessage(CString& text) {
        env.Respond().Expect(CMessageDlg::IDD, [&text](Driver& m) {
            if (auto* p = dynamic_cast<CMessageDlg*>(m.Dialog()))
                text = p->m_strText;
            m.End(IDOK);
        });
    }
};

TEST_F(LinkDlgTest, FieldsAndStationGoBackIntoTheBlock) {
    // Mode 0, kind Q, bits 1-8 (the defaults of a new block).
    block.m_nParam[0] = 0, block.m_nParam[1] = 2, block.m_nParam[2] = 1, block.m_nParam[3] = 1;
    block.m_nParam[4] = 8;
    const INT_PTR r = Run([&](Driver& d) {
        // L01 (its own) and the free L02 and L04.
        EXPECT_EQ(SendMessage(d.Control(LinkDlg::kNumberCombo), CB_GETCOUNT, 0, 0), 3);
        EXPECT_STREQ(d.Text(LinkDlg::kNumberCombo), "L01");
        EXPECT_STREQ(d.Text(LinkDlg::kKindCombo), "Q");
        EXPECT_EQ(d.Checked(LinkDlg::kStationAuto), BST_CHECKED);
        EXPECT_FALSE(d.IsEnabled(LinkDlg::kStationCombo));
        EXPECT_STREQ(d.Text(LinkDlg::kStationCombo), "5 (link bits 41-48)") << "station 13 is group 5";
        d.SetText(LinkDlg::kStartEdit, "G");
        EXPECT_STREQ(d.Text(LinkDlg::kStartEdit), "1") << "no hexadecimal digit";
        d.SetText(LinkDlg::kStartEdit, "FF");
        EXPECT_STREQ(d.Text(LinkDlg::kStartEdit), "8") << "cut to the 8 outputs";
        d.SetText(LinkDlg::kCountEdit, "12");
        EXPECT_STREQ(d.Text(LinkDlg::kCountEdit), "8");
        // Another kind: the first bit goes back to 1.
        d.SelectComboIndex(LinkDlg::kKindCombo, 4);
        EXPECT_STREQ(d.Text(LinkDlg::kStartEdit), "1");
        d.SetText(LinkDlg::kStartEdit, "3A");
        d.SetText(LinkDlg::kCountEdit, "6");
        d.Click(LinkDlg::kStationManual);
        EXPECT_TRUE(d.IsEnabled(LinkDlg::kStationCombo));
        d.SelectComboIndex(LinkDlg::kStationCombo, 7);
        d.SelectComboIndex(LinkDlg::kNumberCombo, 2);
        d.SetText(LinkDlg::kLabelEdit, "To the pump");
        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        platform::test::SaveSnapshot(d.Window(), std::string(QUARN_ARTEFACT_DIR) + "/block-dialog-link.png");
        d.Ok();
    });
    ASSERT_EQ(r, IDOK);
    EXPECT_EQ(block.m_nParam[0], 1);
    EXPECT_EQ(block.m_nParam[1], 4);
    EXPECT_EQ(block.m_nParam[2], 0x3A);
    EXPECT_EQ(block.m_nParam[3], 57);
    EXPECT_EQ(block.m_nParam[4], 6);
    EXPECT_EQ(block.m_strLabel, CString("To the pump"));
    EXPECT_EQ(result.strName, CString("L04"));
    EXPECT_EQ(block.m_strSymbol, CString("L01")) << "the dispatcher renames";
}

// A table of typed ranges and what OK does with them: stored, or refused with the link bit text.
TEST_F(LinkDlgTest, OkChecksTheBitRanges) {
    const struct {
        const char* what;
        int kind;
        const char* start;
        const char* count;
        int station; // -1: the project's station (group 5)
        bool ok;
    } rows[] = {
        {"Q 1-8", 2, "1", "8", -1, true},        {"Q 2-9", 2, "2", "8", -1, false},
        {"station 7, 8 bits", 2, "1", "8", 7, true}, {"M 3F + 1", 4, "3F", "1", 7, true},
        {"M 3F + 2", 4, "3F", "2", -1, false},   {"no bits", 0, "1", "0", -1, false},
        {"I C + 1", 0, "C", "1", 0, true},
    };
    for (const auto& row : rows) {
        block.m_nParam[0] = 0, block.m_nParam[1] = 0, block.m_nParam[2] = 1, block.m_nParam[4] = 8;
        CString shown;
        const INT_PTR r = Run([&](Driver& d) {
            d.SelectComboIndex(LinkDlg::kKindCombo, row.kind);
            d.SetText(LinkDlg::kStartEdit, row.start);
            d.SetText(LinkDlg::kCountEdit, row.count);
            if (row.station >= 0) {
                d.Click(LinkDlg::kStationManual);
                d.SelectComboIndex(LinkDlg::kStationCombo, row.station);
            }
            if (!row.ok) {
                ExpectMessage(shown);
                d.Ok();
                d.Cancel();
            } else {
                d.Ok();
            }
        });
        EXPECT_EQ(r, row.ok ? IDOK : IDCANCEL) << row.what;
        if (!row.ok) {
            EXPECT_EQ(shown, bitError) << row.what;
        }
    }
}

// Station mode 0 follows the project's station, whatever the list showed before.
TEST_F(LinkDlgTest, StationModeZeroFollowsTheProject) {
    block.m_nParam[0] = 1, block.m_nParam[3] = 17, block.m_nParam[4] = 4, block.m_nParam[1] = 4;
    const INT_PTR r = Run([&](Driver& d) {
        EXPECT_EQ(d.Checked(LinkDlg::kStationManual), BST_CHECKED);
        EXPECT_STREQ(d.Text(LinkDlg::kStationCombo), "2 (link bits 17-24)");
        d.Click(LinkDlg::kStationAuto);
        EXPECT_STREQ(d.Text(LinkDlg::kStationCombo), "5 (link bits 41-48)");
        EXPECT_FALSE(d.IsEnabled(LinkDlg::kStationCombo));
        d.Ok();
    });
    ASSERT_EQ(r, IDOK);
    EXPECT_EQ(block.m_nParam[0], 0);
    EXPECT_EQ(block.m_nParam[3], 41);
}

// What the user typed before choosing the project's station stays: the label, the first bit and the count.
TEST_F(LinkDlgTest, ChoosingTheProjectStationKeepsWhatWasTyped) {
    block.m_nParam[0] = 1, block.m_nParam[1] = 4, block.m_nParam[2] = 1, block.m_nParam[3] = 9;
    block.m_nParam[4] = 8;
    block.m_strLabel = "Old";
    const INT_PTR r = Run([&](Driver& d) {
        d.SetText(LinkDlg::kCountEdit, "3");
        d.SetText(LinkDlg::kStartEdit, "2");
        d.SetText(LinkDlg::kLabelEdit, "Pump");
        d.Click(LinkDlg::kStationAuto);
        EXPECT_STREQ(d.Text(LinkDlg::kLabelEdit), "Pump");
        EXPECT_STREQ(d.Text(LinkDlg::kStartEdit), "2");
        EXPECT_STREQ(d.Text(LinkDlg::kCountEdit), "3");
        d.Ok();
    });
    ASSERT_EQ(r, IDOK);
    EXPECT_EQ(block.m_strLabel, CString("Pump"));
    EXPECT_EQ(block.m_nParam[0], 0);
    EXPECT_EQ(block.m_nParam[2], 2);
    EXPECT_EQ(block.m_nParam[3], 41);
    EXPECT_EQ(block.m_nParam[4], 3);
}

// A block whose operand the pool does not hold (all four taken by others here) keeps its name: an empty list
// gives no name on OK.
TEST_F(LinkDlgTest, AnOperandTheListDoesNotHoldIsKept) {
    pool->MarkNumber(OperandKind::DataLink, 2);
    pool->MarkNumber(OperandKind::DataLink, 4);
    block.m_strSymbol = "L09";
    const INT_PTR r = Run([&](Driver& d) {
        EXPECT_EQ(SendMessage(d.Control(LinkDlg::kNumberCombo), CB_GETCOUNT, 0, 0), 0);
        d.Ok();
    });
    ASSERT_EQ(r, IDOK);
    EXPECT_EQ(result.strName, CString("L09"));
}

TEST_F(LinkDlgTest, NumberListDisabledWhileSimulating) {
    ctx.bEditable = FALSE;
    Run([&](Driver& d) {
        EXPECT_FALSE(d.IsEnabled(LinkDlg::kNumberCombo));
        d.SetText(LinkDlg::kLabelEdit, "x");
        d.Cancel();
    });
    EXPECT_TRUE(block.m_strLabel.IsEmpty()) << "Cancel changes nothing";
}

} // namespace
} // namespace fbd::test
