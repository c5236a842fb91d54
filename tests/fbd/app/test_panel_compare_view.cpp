// The analog comparator's sources chosen on the relay's keys, on a running QuarnFBD: Ax from AT01, Ay from
// the analog input 2 and the reference from V02, picked on the comparator's parameter page, are after View >
// FBD the same program (blocks, pins and links) as the one drawn on the sheet.
#include "SheetScript.h"

#include "fbd/blocks/Blocks.h"

#include "common/dialogs/QuestionDlg.h"

#include <set>
#include <tuple>

namespace fbd::test {
namespace {

using Links = std::set<std::tuple<std::string, std::string, std::string, std::string>>;
using Pins = std::set<std::tuple<std::string, std::string, int, std::string>>;

Links LinksOf(const CFbdProgram& prog) {
    Links s;
    for (const LinkRecord& l : prog.m_linkTable.m_links) {
        const PinRecord* from = prog.m_pinTable.FindById(l.m_nFromId);
        const PinRecord* to = prog.m_pinTable.FindById(l.m_nToId);
        if (from && to)
            s.emplace((const char*)from->m_strBlockSymbol, (const char*)from->m_strPinNo,
                      (const char*)to->m_strBlockSymbol, (const char*)to->m_strPinNo);
        else
            s.emplace("?", "?", "?", "?");
    }
    return s;
}

Pins PinsOf(const CFbdProgram& prog) {
    Pins s;
    for (const PinRecord& p : prog.m_pinTable.m_pins)
        s.emplace((const char*)p.m_strBlockSymbol, (const char*)p.m_strPinNo, p.m_nPinKind ? 1 : 0,
                  (const char*)p.m_strConnection);
    return s;
}

std::string Describe(const Links& links) {
    std::string out;
    for (const auto& [a, an, b, bn] : links)
        out += a + "." + an + " -> " + b + "." + bn + "\n";
    return out;
}

class PanelCompareViewTest : public ShellTest {
protected:
    CLorvoPCView* pView = nullptr;

    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject(3), nullptr);
        pView = ActiveView();
        ASSERT_NE(pView, nullptr);
    }
    void PlaceBase() {
        PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
        PlaceOnSheet(pView, 23, "B001", CPoint(200, 40));
        PlaceOnSheet(pView, 5, "Q01", CPoint(400, 40));
        LinkOnSheet(pView, "I01", "B001", "1");
        LinkOnSheet(pView, "B001", "Q01", "1");
    }
};

} // namespace

TEST_F(PanelCompareViewTest, SourcesChosenOnTheKeysAreTheLinksDrawnOnTheSheet) {
    PlaceBase();
    PlaceOnSheet(pView, 37, "AT01", CPoint(40, 120));
    PlaceOnSheet(pView, 3, "Ai02", CPoint(40, 200));
    PlaceOnSheet(pView, 33, "V02", CPoint(40, 280));
    LinkOnSheet(pView, "AT01", "B001", "2");
    LinkOnSheet(pView, "Ai02", "B001", "3");
    LinkOnSheet(pView, "V02", "B001", "4");
    const Links drawn = LinksOf(pView->m_program);
    const Pins drawnPins = PinsOf(pView->m_program);

    pView->m_editor.OnEditSelectAll();
    pView->m_editor.OnEditDelete();
    PlaceBase();

    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    PressPanelKeys(pView, "BDO"); // the main menu, the parameter menu: B001's page
    ASSERT_NE(pView->m_panel.m_pPanelBlock, nullptr);
    ASSERT_EQ(pView->m_panel.m_pPanelBlock->m_strSymbol, "B001");
    PressPanelKeys(pView, "SSSSO"); // Ax: V01, A01, AT01, stored
    EXPECT_EQ(pView->m_panel.m_nPanelEditMode, 0);
    PressPanelKeys(pView, "DSSSUO"); // Ay: V01, A01, A02, stored
    EXPECT_EQ(pView->m_panel.m_nPanelCursor / 16, 2);
    PressPanelKeys(pView, "DSSUO"); // the reference: V01, V02, stored
    EXPECT_EQ(pView->m_panel.m_nPanelCursor / 16, 3);
    EXPECT_EQ(pView->m_panel.m_nPanelEditMode, 0);

    env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Ok(); });
    Command(ID_VIEW_FBD);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 0);

    const Links keyed = LinksOf(pView->m_program);
    EXPECT_EQ(keyed, drawn) << "keys:\n" << Describe(keyed) << "sheet:\n" << Describe(drawn);
    EXPECT_EQ(PinsOf(pView->m_program), drawnPins);
}

} // namespace fbd::test
