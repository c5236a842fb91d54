// A parameter's source chosen on the relay's keys, on a running QuarnFBD: the timer's preset linked to V01 from
// its parameter page is, after View > FBD, the same program (blocks, pins and links) as the one drawn on the
// sheet.
#include "SheetScript.h"

#include "fbd/program/OperandPool.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/view/editor/EditorIds.h"

#include "common/dialogs/QuestionDlg.h"

#include <set>
#include <tuple>

namespace fbd::test {
namespace {

struct Shape {
    std::set<std::tuple<std::string, int>> blocks;
    PinSet pins;
    LinkSet links;
    bool operator==(const Shape&) const = default;
};

Shape SourcesShapeOf(const CFbdProgram& prog) {
    Shape s;
    for (const CItemBase* b : prog.m_blockList.m_blocks)
        s.blocks.emplace((const char*)b->m_strSymbol, b->m_nType);
    s.pins = PinsOf(prog);
    s.links = LinksOf(prog);
    return s;
}

std::string DescribeSources(const Shape& s) {
    std::string out;
    for (const auto& [sym, type] : s.blocks)
        out += "block " + sym + " type " + std::to_string(type) + "\n";
    return out + DescribePins(s.pins) + DescribeLinks(s.links);
}

class PanelSourcesViewTest : public ViewTest {
protected:
    CItemBase* Place(int nType, const char* pszSymbol, CPoint pt) {
        return PlaceOnSheet(pView, nType, pszSymbol, pt);
    }
    void Link(const char* from, const char* to, const char* pin) { LinkOnSheet(pView, from, to, pin); }
    void Keys(const std::string& keys) { PressPanelKeys(pView, keys); }

    void BackToSheet() {
        env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Ok(); });
        Command(ID_VIEW_FBD);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        ASSERT_EQ(pView->m_panel.m_bKeyPad, 0);
    }

    // The base program: I01 -> timer B001 -> Q01.
    void PlaceBase() {
        Place(2, "I01", CPoint(40, 40));
        Place(20, "B001", CPoint(200, 40));
        Place(5, "Q01", CPoint(400, 40));
        Link("I01", "B001", "1");
        Link("B001", "Q01", "1");
    }
};

} // namespace

TEST_F(PanelSourcesViewTest, OperandChosenOnTheKeysIsTheLinkDrawnOnTheSheet) {
    PlaceBase();
    Place(33, "V01", CPoint(40, 120));
    Link("V01", "B001", "2");
    const Shape drawn = SourcesShapeOf(pView->m_program);

    pView->m_editor.OnEditSelectAll();
    pView->m_editor.OnEditDelete();
    PlaceBase();

    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    Keys("BDO"); // the main menu, the parameter menu: B001's page
    ASSERT_NE(pView->m_panel.m_pPanelBlock, nullptr);
    ASSERT_EQ(pView->m_panel.m_pPanelBlock->m_strSymbol, "B001");
    Keys("DSSO"); // Down from the name to the preset, V01, stored
    EXPECT_EQ(pView->m_panel.m_nPanelEditMode, 0);
    // The new V01 block's operand is used in the document's pool, under its name.
    const COperandPool* pool = pView->m_editor.m_pDoc->m_pOperandPool.get();
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->IsUsed(OperandKind::AnalogValue, 0));
    EXPECT_EQ(pool->Name(OperandKind::AnalogValue, 0), "V01");
    BackToSheet();

    const Shape keyed = SourcesShapeOf(pView->m_program);
    EXPECT_EQ(keyed, drawn) << "keys:\n" << DescribeSources(keyed) << "sheet:\n" << DescribeSources(drawn);
}

// A constant typed on the keys over the timer's preset, which V01 fed: whether the link was drawn on the
// sheet or chosen on the keys, after View > FBD the program is the one with V01 placed and not linked, and
// the preset keeps the constant.
TEST_F(PanelSourcesViewTest, ConstantTypedOverAnOperandLeavesThePinUnlinked) {
    PlaceBase();
    Place(33, "V01", CPoint(40, 120));
    const Shape unlinked = SourcesShapeOf(pView->m_program);

    for (const bool onTheSheet : {true, false}) {
        SCOPED_TRACE(onTheSheet ? "linked on the sheet" : "linked on the keys");
        pView->m_editor.OnEditSelectAll();
        pView->m_editor.OnEditDelete();
        PlaceBase();
        if (onTheSheet) {
            Place(33, "V01", CPoint(40, 120));
            Link("V01", "B001", "2");
        }
        Command(ID_VIEW_KEYPAD);
        ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
        Keys("BDO"); // the main menu, the parameter menu: B001's page
        ASSERT_NE(pView->m_panel.m_pPanelBlock, nullptr);
        ASSERT_EQ(pView->m_panel.m_pPanelBlock->m_strSymbol, "B001");
        if (!onTheSheet)
            Keys("DSSO"); // Down from the name to the preset, V01, stored
        else
            Keys("D");
        Keys("SSSSSUO"); // the preset's edit on V01; A01, AT01, AQ01, 00.00; 10.00 stored
        EXPECT_EQ(pView->m_panel.m_nPanelEditMode, 0);
        BackToSheet();

        const CTimer* t = nullptr;
        for (const CItemBase* b : pView->m_program.m_blockList.m_blocks)
            if (b->m_strSymbol == "B001")
                t = static_cast<const CTimer*>(b);
        ASSERT_NE(t, nullptr);
        EXPECT_NEAR(t->m_fPreset1, 10.0f, 1e-4);
        const Shape keyed = SourcesShapeOf(pView->m_program);
        EXPECT_EQ(keyed, unlinked) << "keys:\n"
                                   << DescribeSources(keyed) << "sheet:\n"
                                   << DescribeSources(unlinked);
    }
}

// The V01 block that a source chosen on the keys makes stands where a Read puts the blocks it makes: 10
// across and down, or, along a side where the sheet (one page of 1090 x 680 at the view's zoom) is narrower
// than the client area, half the difference, truncated. The main window sized to a client area of 900 x 600
// and the view zoomed out once (0.64: a sheet of 697.6 x 435.2) gives 101 and 82; zoom 0.8 on 872 x 544 (the
// sheet's own size) gives 10 and 10: the client area as it is when the keys make the block, the relay picture
// shown. The output pin stands 60 across and 30 down from that corner. View > FBD, answered No to the
// alignment, shows the block there.
TEST_F(PanelSourcesViewTest, OperandBlockMadeOnTheKeysStandsAtTheCornerOfTheCentredSheet) {
    const struct {
        CSize client;
        bool zoomOut;
        CPoint corner;
    } rows[] = {{{872, 544}, false, {10, 10}}, {{900, 600}, true, {101, 82}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "client " << r.client.cx << " x " << r.client.cy);
        pView->m_editor.OnEditSelectAll();
        pView->m_editor.OnEditDelete();
        PlaceBase();
        if (r.zoomOut)
            Command(ID_VIEW_ZOOM_OUT);
        Command(ID_VIEW_KEYPAD);
        ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
        SizeViewClient(pView, r.client); // the main window sized with the relay picture shown
        CRect client;
        pView->GetClientRect(&client);
        ASSERT_EQ(client.Size(), r.client);
        ASSERT_EQ(pView->m_program.m_nPagesAcross, 1);
        ASSERT_EQ(pView->m_program.m_nPagesDown, 1);
        Keys("BDO"); // the main menu, the parameter menu: B001's page
        ASSERT_NE(pView->m_panel.m_pPanelBlock, nullptr);
        Keys("DSSO"); // Down from the name to the preset, V01, stored
        env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Cancel(); });
        Command(ID_VIEW_FBD);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());

        const CItemBase* v = nullptr;
        for (const CItemBase* b : pView->m_program.m_blockList.m_blocks)
            if (b->m_strSymbol == "V01")
                v = b;
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->m_ptPos, r.corner);
        const PinRecord* out = nullptr;
        for (const PinRecord& p : pView->m_program.m_pinTable.m_pins)
            if (p.m_strBlockSymbol == "V01" && p.m_nPinKind == 1)
                out = &p;
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->m_ptPin, r.corner + CPoint(60, 30));
    }
}

} // namespace fbd::test

namespace fbd::test {

// A timer in mode 6 made on the keys takes two numbers from the document's pool, as placing one does; the next
// timer takes the number after them.
TEST_F(PanelSourcesViewTest, ModeSixTimerMadeOnTheKeysTakesTwoNumbers) {
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    CPanelEmulator& panel = pView->m_panel;
    panel.OpenProgramEditing();
    CItemBase* first = panel.FindOrCreateBlock(20, "");
    ASSERT_NE(first, nullptr);
    static_cast<CTimer*>(first)->m_nMode = 6;
    panel.AddBlockToProgram(first, 0);
    EXPECT_EQ(static_cast<CTimer*>(first)->m_nTimerNo, 1);
    EXPECT_EQ(static_cast<CTimer*>(first)->m_nTimerNo2, 2);
    CItemBase* second = panel.FindOrCreateBlock(20, "");
    ASSERT_NE(second, nullptr);
    panel.AddBlockToProgram(second, 0);
    EXPECT_EQ(static_cast<CTimer*>(second)->m_nTimerNo, 3);
    panel.EndProgramEditing();
}

} // namespace fbd::test
