// The block property dispatcher on the real view: a double click on a block and Properties open the dialog
// of its kind through the test driver's responder; the edit lands in the view's program with one undo step;
// Cancel runs the closing steps only for the kinds whose frame says so; a split item opens nothing. Also the
// frame's tables (prefix, number text, information line).
#include "ShellTestSupport.h"

#include "ParamListDriver.h"

#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/ItemBase.h"
#include "fbd/dialogs/BlockProps.h"
#include "fbd/dialogs/HighLowDlg.h"
#include "fbd/view/editor/EditorIds.h"
#include "fbd/view/editor/SheetEditor.h"
#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"

#include <filesystem>
#include <memory>

namespace fbd::test {
namespace {

TEST(BlockPropsFrame, PrefixesByTypeCode) {
    const struct {
        int nType;
        const char* prefix;
    } rows[] = {{2, "I"},     {3, "Ai"},   {4, "HS-I"}, {5, "Q"},  {6, "X"},   {7, "Y"},
                {8, "M"},     {9, "N"},    {10, "H"},   {11, "P"}, {12, "S"},  {13, "L"},
                {14, "High"}, {15, "Low"}, {32, "Z"},   {33, "V"}, {37, "AT"}, {38, "AQ"},
                {20, "B"},    {24, "B"},   {36, "B"},   {58, "B"}};
    for (const auto& r : rows)
        EXPECT_STREQ(BlockPrefix(r.nType), r.prefix) << r.nType;
}

// Number texts are hexadecimal; a character that is no hexadecimal digit gives no number rather than a
// value far outside every pool group.
TEST(BlockPropsFrame, NumberTextsReadAsHexadecimal) {
    const struct {
        const char* text;
        int value;
    } rows[] = {{"1F", 31}, {"0A", 10}, {"01", 1},  {"FA", 250}, {"ff", 255},
                {"", -1},   {"G1", -1}, {"1 ", -1}, {"-1", -1},  {"12345678", -1}};
    for (const auto& r : rows)
        EXPECT_EQ(ParseBlockNumber(r.text), r.value) << r.text;
}

TEST(BlockPropsFrame, CancelAndEditingRulesByKind) {
    const struct {
        int nType;
        EditingFlag editing;
        HmiRenewal hmi;
        bool cancelCloses;
    } rows[] = {
        {2, EditingFlag::NoSimulation, HmiRenewal::OkNameChanged, true},
        {5, EditingFlag::NoSimulation, HmiRenewal::Never, true},
        {20, EditingFlag::NoSimulationMonitor, HmiRenewal::OkAndCancel, true},
        {23, EditingFlag::NoSimulationMonitor, HmiRenewal::Ok, true},
        {39, EditingFlag::NoSimulationMonitor, HmiRenewal::Ok, false},
        {50, EditingFlag::NoSimulationMonitor, HmiRenewal::Never, false},
        {54, EditingFlag::NoSimulationMonitor, HmiRenewal::Never, false},
        {58, EditingFlag::NoSimulationMonitor, HmiRenewal::Never, true},
        {24, EditingFlag::None, HmiRenewal::Never, true},
        {14, EditingFlag::None, HmiRenewal::Never, true},
    };
    for (const auto& r : rows) {
        const BlockPropsFrame f = BlockPropsFrameOf(r.nType);
        EXPECT_EQ(f.editing, r.editing) << r.nType;
        EXPECT_EQ(f.hmi, r.hmi) << r.nType;
        EXPECT_EQ(f.cancelCloses, r.cancelCloses) << r.nType;
    }
}

class BlockPropsTest : public ShellTest {
protected:
    CLorvoPCView* pView = nullptr;
    HWND hView = nullptr;

    bool Open() {
        if (!Start() || NewProject(3) == nullptr)
            return false;
        pView = ActiveView();
        if (pView == nullptr)
            return false;
        hView = pView->GetSafeHwnd();
        return true;
    }
    // Places a block with a tool and goes back to Select; the new block's index.
    int Place(UINT nTool, CPoint at) {
        Command(nTool);
        const CPoint c = ClientOf(*pView, at);
        platform::test::Move(hView, c);
        platform::test::Click(hView, c);
        Command(ID_TOOL_SELECT);
        return pView->m_program.m_blockList.Size() - 1;
    }
    void DoubleClickBlock(int nIndex) {
        const CPoint c = ClientOf(*pView, pView->m_editor.BlockAt(nIndex)->m_ptPos + CPoint(30, 30));
        platform::test::Move(hView, c);
        platform::test::DoubleClick(hView, c);
    }
    bool IsEnabled(UINT nId) { return Update(nId).m_bEnabled != 0; }
    size_t UndoSteps() const { return pView->m_editor.m_undo.entries.size(); }
};

// A logic gate: the dialog shows the symbol and the kind word; OK stores the label with one undo step whose
// links carry no live value; Cancel keeps the label yet still records a step and marks the document.
TEST_F(BlockPropsTest, PlainDialogEditsTheLabelOfAGate) {
    ASSERT_TRUE(Open());
    const int b = Place(ID_TOOL_AND, {370, 120});
    ASSERT_GE(b, 0);
    CItemBase* pGate = pView->m_editor.BlockAt(b);
    ASSERT_EQ(pGate->m_nType, 24);
    const CString symbol = pGate->m_strSymbol;
    // A live value on every link as a running simulation leaves it: the undo step must not keep it.
    pView->m_program.m_linkTable.m_links.emplace_back();
    pView->m_program.m_linkTable.m_links.back().m_nValue = 1;

    CString info, caption;
    env.Respond().Expect(CHighLowDlg::IDD, [&](platform::test::DialogDriver& d) {
        info = d.Text(CHighLowDlg::kInfoText);
        caption = d.Caption();
        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        platform::test::SaveSnapshot(d.Window(), std::string(QUARN_ARTEFACT_DIR) + "/block-dialog-plain.png");
        d.Type(CHighLowDlg::kLabelEdit, "Both doors");
        d.Ok();
    });
    pView->GetDocument()->SetModifiedFlag(FALSE);
    const size_t steps = UndoSteps();
    DoubleClickBlock(b);
    EXPECT_STREQ(info, symbol + " And");
    EXPECT_STREQ(caption, "Block") << "a gate keeps the template's caption";
    EXPECT_STREQ(pGate->m_strLabel, "Both doors");
    ASSERT_EQ(UndoSteps(), steps + 1);
    for (const LinkRecord& l : pView->m_editor.m_undo.entries.back().m_linkTable.m_links)
        EXPECT_EQ(l.m_nValue, 0);
    EXPECT_TRUE(pView->GetDocument()->IsModified());

    env.Respond().Expect(CHighLowDlg::IDD, [&](platform::test::DialogDriver& d) {
        d.Type(CHighLowDlg::kLabelEdit, "thrown away");
        d.Cancel();
    });
    pView->GetDocument()->SetModifiedFlag(FALSE);
    DoubleClickBlock(b);
    EXPECT_STREQ(pGate->m_strLabel, "Both doors");
    EXPECT_EQ(UndoSteps(), steps + 2) << "Cancel of the plain dialog still records an undo step";
    EXPECT_TRUE(pView->GetDocument()->IsModified());
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// High and Low: the caption names the constant and the line gives the state it supplies.
TEST_F(BlockPropsTest, HighAndLowNameTheirState) {
    ASSERT_TRUE(Open());
    const int h = Place(ID_TOOL_HIGH, {120, 120});
    const int l = Place(ID_TOOL_LOW, {120, 320});
    ASSERT_EQ(pView->m_editor.BlockAt(h)->m_nType, 14);
    ASSERT_EQ(pView->m_editor.BlockAt(l)->m_nType, 15);
    const struct {
        int nIndex;
        const char* caption;
        const char* state;
    } rows[] = {{h, "High", " 1 status"}, {l, "Low", " 0 status"}};
    for (const auto& r : rows) {
        const CString sym = pView->m_editor.BlockAt(r.nIndex)->m_strSymbol;
        CString info, caption;
        env.Respond().Expect(CHighLowDlg::IDD, [&](platform::test::DialogDriver& d) {
            info = d.Text(CHighLowDlg::kInfoText);
            caption = d.Caption();
            d.Ok();
        });
        DoubleClickBlock(r.nIndex);
        EXPECT_STREQ(caption, r.caption);
        EXPECT_STREQ(info, CString(r.caption) + sym.Right(3) + r.state) << sym;
    }
}

// Properties lists the selected block, whose double click opens its dialog; without a selection the command
// is greyed.
TEST_F(BlockPropsTest, PropertiesOpensTheSelectedBlock) {
    ASSERT_TRUE(Open());
    const int b = Place(ID_TOOL_OR, {370, 120});
    pView->m_editor.ClearEditMarks();
    EXPECT_FALSE(IsEnabled(ID_EDIT_PROPERTIES));
    pView->m_editor.SelectBlock(b);
    EXPECT_TRUE(IsEnabled(ID_EDIT_PROPERTIES));
    env.Respond().Expect(CHighLowDlg::IDD, [&](platform::test::DialogDriver& d) {
        d.Type(CHighLowDlg::kLabelEdit, "either");
        d.Ok();
    });
    env.Respond().Expect(CParamListDlg::IDD, [](platform::test::DialogDriver& d) {
        // The selected block's row is selected and its details shown from the start.
        auto* dlg = dynamic_cast<CParamListDlg*>(d.Dialog());
        ASSERT_NE(dlg, nullptr);
        ASSERT_FALSE(dlg->m_rows.empty());
        EXPECT_FALSE(d.Text(CParamListDlg::kDetails).IsEmpty());
        EXPECT_EQ(d.Text(CParamListDlg::kDetails), dlg->m_strDetails);
        DoubleClickParamListItem(d, 0);
        d.Cancel();
    });
    Command(ID_EDIT_PROPERTIES);
    EXPECT_STREQ(pView->m_editor.BlockAt(b)->m_strLabel, "either");
    EXPECT_EQ(env.Respond().DialogCount(CHighLowDlg::IDD), 1);
}

// A split item has no dialog: nothing opens and no undo step is recorded.
TEST_F(BlockPropsTest, SplitItemOpensNothing) {
    ASSERT_TRUE(Open());
    std::unique_ptr<CItemBase> pSplit(KindOf(BlockType::Split).create());
    pSplit->m_nType = 36;
    const size_t steps = UndoSteps();
    pView->EditBlockParams(pSplit.get());
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(env.Respond().DialogCount(CHighLowDlg::IDD), 0);
}

} // namespace
} // namespace fbd::test
