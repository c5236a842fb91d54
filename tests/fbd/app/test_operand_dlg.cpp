// The operand selection dialogs driven through the test driver's responder, by their run function on real
// blocks: the list of free operands plus the block's own, the chosen name reported for the dispatcher, the
// label, the HMI display mode, the 1 kHz input's value and its range message.
#include "ShellTestSupport.h"

#include "common/dialogs/MessageDlg.h"
#include "fbd/program/ModelTypeRec.h"
#include "fbd/program/OperandPool.h"
#include "fbd/program/ProgramData.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/dialogs/OperandDlgs.h"
#include "platform/testing/Snapshot.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace fbd::test {
namespace {

using platform::test::DialogDriver;

std::vector<CString> ListOf(DialogDriver& d) {
    std::vector<CString> out;
    auto* dlg = dynamic_cast<COperandDlg*>(d.Dialog());
    if (dlg == nullptr)
        return out;
    for (int i = 0; i < dlg->m_combo.GetCount(); ++i) {
        CString s;
        dlg->m_combo.GetLBText(i, s);
        out.push_back(s);
    }
    return out;
}

class OperandDlgTest : public ShellTest {
protected:
    CModelTypeRec model;
    std::unique_ptr<COperandPool> pool;
    CFbdProgram program;
    BlockDialogContext ctx;

    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        model.m_nInput = 8;
        model.m_nOutput = 4;
        model.m_nX = 4;
        model.m_nY = 4;
        model.m_nMarker = 8;
        model.m_nNMarker = 8;
        model.m_nH = 4;
        model.m_nZ = 4;
        model.m_nAT = 4;
        model.m_nHsInput = 2;
        pool = std::make_unique<COperandPool>(model);
        ctx.pProgram = &program;
        ctx.pModel = &model;
        ctx.pPool = pool.get();
    }
    std::unique_ptr<CItemBase> Block(BlockType type, const char* symbol) {
        std::unique_ptr<CItemBase> b(CreateBlock(Code(type)));
        b->m_nType = Code(type);
        b->m_strSymbol = symbol;
        b->m_strLabel = "old";
        return b;
    }
    INT_PTR Run(CItemBase& block, UINT nIDD, BlockDialogResult& result,
                std::function<void(DialogDriver&)> f) {
        env.Respond().Expect(nIDD, std::move(f));
        return RunOperandDialog(block, ctx, result);
    }
    void SaveArtefact(DialogDriver& d, const char* name) {
        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        platform::test::SaveSnapshot(d.Window(), std::string(QUARN_ARTEFACT_DIR) + "/" + name);
    }
};

// Every kind: another block holds the first operand, the block holds the second. The list offers the
// block's own operand and the free ones in number order, never the used one; choosing an entry reports its
// name, and the label comes back; the pool is left as it was.
TEST_F(OperandDlgTest, EachKindListsFreeOperandsAndItsOwn) {
    const struct {
        BlockType type;
        OperandKind kind;
        UINT idd;
        int label;
        const char* own;
        std::vector<CString> list;
        const char* artefact;
    } rows[] = {
        {BlockType::Input,
         OperandKind::Input,
         CInputDlg::IDD,
         1004,
         "I02",
         {"I02", "I03", "I04", "I05", "I06", "I07", "I08"},
         "block-dialog-input.png"},
        {BlockType::Output,
         OperandKind::Output,
         COutputDlg::IDD,
         1093,
         "Q02",
         {"Q02", "Q03", "Q04"},
         "block-dialog-output.png"},
        {BlockType::XInput,
         OperandKind::XInput,
         CXDlg::IDD,
         1093,
         "X02",
         {"X02", "X03", "X04"},
         "block-dialog-x.png"},
        {BlockType::YOutput,
         OperandKind::YOutput,
         CYOutDlg::IDD,
         1093,
         "Y02",
         {"Y02", "Y03", "Y04"},
         "block-dialog-y.png"},
        {BlockType::Marker,
         OperandKind::Marker,
         CMarkerDlg::IDD,
         1093,
         "M02",
         {"M02", "M03", "M04", "M05", "M06", "M07", "M08"},
         "block-dialog-marker.png"},
        {BlockType::NMarker,
         OperandKind::NMarker,
         CNDlg::IDD,
         1007,
         "N02",
         {"N02", "N03", "N04", "N05", "N06", "N07", "N08"},
         "block-dialog-n-marker.png"},
        {BlockType::Hmi,
         OperandKind::Hmi,
         CHMIDlg::IDD,
         1093,
         "H02",
         {"H02", "H03", "H04"},
         "block-dialog-hmi.png"},
        {BlockType::Z, OperandKind::Z, CZDlg::IDD, 1093, "Z02", {"Z02", "Z03", "Z04"}, "block-dialog-z.png"},
        {BlockType::TempInput,
         OperandKind::TempInput,
         CATDlg::IDD,
         1004,
         "AT02",
         {"AT02", "AT03", "AT04"},
         "block-dialog-at.png"},
        {BlockType::HsInput,
         OperandKind::HsInput,
         CHSInputDlg::IDD,
         1007,
         "HS-I02",
         {"HS-I02"},
         "block-dialog-hs-input.png"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.own);
        pool = std::make_unique<COperandPool>(model);
        ctx.pPool = pool.get();
        pool->Group(r.kind).m_used[0] = 1;
        pool->Group(r.kind).m_used[1] = 1;
        const auto before = pool->Group(r.kind).m_used;
        auto block = Block(r.type, r.own);
        BlockDialogResult result;
        const INT_PTR ret = Run(*block, r.idd, result, [&](DialogDriver& d) {
            EXPECT_EQ(ListOf(d), r.list);
            EXPECT_STREQ(d.Text(COperandDlg::kNameCombo), r.own) << "the block's own operand is selected";
            EXPECT_TRUE(d.IsEnabled(COperandDlg::kNameCombo));
            d.SetText(r.label, "new label");
            d.SelectComboIndex(COperandDlg::kNameCombo, (int)r.list.size() - 1);
            SaveArtefact(d, r.artefact);
            d.Ok();
        });
        EXPECT_EQ(ret, IDOK);
        EXPECT_STREQ(result.strName, r.list.back());
        EXPECT_STREQ(block->m_strLabel, "new label");
        EXPECT_STREQ(block->m_strSymbol, r.own) << "the dispatcher renames, the dialog does not";
        EXPECT_EQ(pool->Group(r.kind).m_used, before);
    }
}

TEST_F(OperandDlgTest, CancelChangesNothing) {
    auto block = Block(BlockType::Input, "I01");
    pool->Group(OperandKind::Input).m_used[0] = 1;
    BlockDialogResult result;
    const INT_PTR ret = Run(*block, CInputDlg::IDD, result, [&](DialogDriver& d) {
        d.SetText(1004, "typed");
        d.SelectComboIndex(COperandDlg::kNameCombo, 3);
        d.Cancel();
    });
    EXPECT_EQ(ret, IDCANCEL);
    EXPECT_STREQ(block->m_strLabel, "old");
    EXPECT_TRUE(result.strName.IsEmpty());
}

// While a simulation runs the list is shown but fixed; the label can still be edited.
TEST_F(OperandDlgTest, SimulationFixesTheOperand) {
    ctx.bEditable = FALSE;
    pool->Group(OperandKind::Marker).m_used[2] = 1;
    auto block = Block(BlockType::Marker, "M03");
    BlockDialogResult result;
    Run(*block, CMarkerDlg::IDD, result, [&](DialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(COperandDlg::kNameCombo));
        EXPECT_TRUE(d.IsEnabled(1093));
        d.SetText(1093, "pump");
        d.Ok();
    });
    EXPECT_STREQ(result.strName, "M03");
    EXPECT_STREQ(block->m_strLabel, "pump");
}

// A block whose name the model does not have (after a model change): the first free entry is selected and
// OK reports it; the name's position is "none" (-1), never the position of the first operand, so the
// dispatcher cannot clear another block's flag.
TEST_F(OperandDlgTest, NameOutsideThePool) {
    pool->Group(OperandKind::Input).m_used[0] = 1;
    auto block = Block(BlockType::Input, "I10");
    BlockDialogResult result;
    Run(*block, CInputDlg::IDD, result, [&](DialogDriver& d) {
        auto* dlg = dynamic_cast<COperandDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->IndexOfName("I10"), -1);
        EXPECT_EQ(dlg->IndexOfName("I01"), 0);
        EXPECT_EQ(dlg->IndexOfName("I03"), 2);
        EXPECT_EQ(dlg->IndexOfName("i03"), -1) << "names compare exactly";
        EXPECT_STREQ(d.Text(COperandDlg::kNameCombo), "I02");
        d.Ok();
    });
    EXPECT_STREQ(result.strName, "I02");
}

// Every operand used by other blocks and the block's name unknown: the list is empty and OK keeps the name.
TEST_F(OperandDlgTest, EmptyListKeepsTheName) {
    for (auto& f : pool->Group(OperandKind::Output).m_used)
        f = 1;
    auto block = Block(BlockType::Output, "Q09");
    BlockDialogResult result;
    const INT_PTR ret = Run(*block, COutputDlg::IDD, result, [&](DialogDriver& d) {
        EXPECT_TRUE(ListOf(d).empty());
        d.Ok();
    });
    EXPECT_EQ(ret, IDOK);
    EXPECT_STREQ(result.strName, "Q09");
}

// The only operand of its kind, held by the block itself, is still listed.
TEST_F(OperandDlgTest, OnlyOperandStillListed) {
    model.m_nZ = 1;
    pool = std::make_unique<COperandPool>(model);
    ctx.pPool = pool.get();
    pool->Group(OperandKind::Z).m_used[0] = 1;
    auto block = Block(BlockType::Z, "Z01");
    BlockDialogResult result;
    Run(*block, CZDlg::IDD, result, [&](DialogDriver& d) {
        EXPECT_EQ(ListOf(d), std::vector<CString>{"Z01"});
        d.Ok();
    });
    EXPECT_STREQ(result.strName, "Z01");
}

TEST_F(OperandDlgTest, HmiDisplayMode) {
    pool->Group(OperandKind::Hmi).m_used[0] = 1;
    auto block = Block(BlockType::Hmi, "H01");
    auto& h = dynamic_cast<CHMI&>(*block);
    h.m_nParam = 1;
    BlockDialogResult result;
    Run(*block, CHMIDlg::IDD, result, [&](DialogDriver& d) {
        EXPECT_STREQ(d.Text(CHMIDlg::kDisplayCombo), "No display");
        EXPECT_STREQ(d.Text(CHMIDlg::kDisplayText), "No display");
        d.SelectComboIndex(CHMIDlg::kDisplayCombo, 0);
        EXPECT_STREQ(d.Text(CHMIDlg::kDisplayText), "Display");
        d.Ok();
    });
    EXPECT_EQ(h.m_nParam, 0);
    Run(*block, CHMIDlg::IDD, result, [&](DialogDriver& d) {
        EXPECT_STREQ(d.Text(CHMIDlg::kDisplayCombo), "Display");
        d.SelectComboIndex(CHMIDlg::kDisplayCombo, 1);
        d.Ok();
    });
    EXPECT_EQ(h.m_nParam, 1);
    Run(*block, CHMIDlg::IDD, result, [&](DialogDriver& d) {
        d.SelectComboIndex(CHMIDlg::kDisplayCombo, 0);
        d.Cancel();
    });
    EXPECT_EQ(h.m_nParam, 1) << "Cancel keeps the mode";
}

// The 1 kHz input's value: 1 to 1000 are taken (into the block and the program's value of the chosen input);
// 0 and 1001 give "Range over!" and the dialog stays open.
TEST_F(OperandDlgTest, HsInputValueRange) {
    const struct {
        const char* typed;
        bool ok;
    } rows[] = {{"1000", true}, {"1001", false}, {"0", false}, {"1", true}, {"500", true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        pool = std::make_unique<COperandPool>(model);
        ctx.pPool = pool.get();
        pool->Group(OperandKind::HsInput).m_used[0] = 1;
        program.m_nHsiModes[0] = program.m_nHsiModes[1] = 7;
        auto block = Block(BlockType::HsInput, "HS-I01");
        auto& hs = dynamic_cast<CHSInput&>(*block);
        hs.m_nInputValue = 7;
        CString message;
        BlockDialogResult result;
        const INT_PTR ret = Run(*block, CHSInputDlg::IDD, result, [&](DialogDriver& d) {
            EXPECT_STREQ(d.Text(CHSInputDlg::kValueEdit), "7");
            d.SetText(CHSInputDlg::kValueEdit, r.typed);
            d.SelectComboIndex(COperandDlg::kNameCombo, 1);
            if (!r.ok) {
                env.Respond().Expect(CMessageDlg::IDD, [&message](DialogDriver& m) {
                    if (auto* p = dynamic_cast<CMessageDlg*>(m.Dialog()))
                        message = p->m_strText;
                    m.End(IDOK);
                });
                d.Ok();
                EXPECT_TRUE(d.IsVisible(CHSInputDlg::kValueEdit)) << "the dialog stays open";
                d.SetText(CHSInputDlg::kValueEdit, "12");
            }
            d.Ok();
        });
        EXPECT_EQ(ret, IDOK);
        EXPECT_STREQ(message, r.ok ? "" : "Range over!");
        EXPECT_EQ(hs.m_nInputValue, r.ok ? std::atoi(r.typed) : 12);
        EXPECT_STREQ(result.strName, "HS-I02");
        EXPECT_EQ(program.m_nHsiModes[1], hs.m_nInputValue) << "kept at the chosen input's pool position";
        EXPECT_EQ(program.m_nHsiModes[0], 7);
    }
}

} // namespace
} // namespace fbd::test
