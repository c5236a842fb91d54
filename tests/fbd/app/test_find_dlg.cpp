// Find and the comment text dialog. Find: the order of the blocks by y, the search by identifier (any case
// typed) and by the user's name (exact), the direction buttons, the found block as the only selection in the
// middle of the view, and "Search finished!" past the last hit. The comment text dialog: placed at its point,
// even partly off the screen; Cancel keeps the caller's text.
#include "ShellTestSupport.h"

#include "fbd/program/ProgramData.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/dialogs/CommentTextDlg.h"
#include "fbd/dialogs/FindDlg.h"
#include "platform/testing/Snapshot.h"

#include <filesystem>

namespace fbd::test {
namespace {

using platform::test::DialogDriver;

void SaveArtefact(HWND hWnd, const char* name) {
    std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
    platform::test::SaveSnapshot(hWnd, std::string(QUARN_ARTEFACT_DIR) + "/" + name);
}

struct BlockSpec {
    const char* symbol;
    const char* label;
    int x, y;
};

// Blocks of kind 2 (an input) with the given names and places, appended to the list.
void AddBlocks(BlockList& list, std::initializer_list<BlockSpec> specs) {
    for (const BlockSpec& s : specs) {
        CItemBase* b = CreateBlock(2);
        ASSERT_NE(b, nullptr);
        b->m_strSymbol = s.symbol;
        b->m_strLabel = s.label;
        b->m_ptPos = CPoint(s.x, s.y);
        list.Add(b);
    }
}

TEST(FindOrder, ExchangeSortByY) {
    ProgramBlockList list;
    AddBlocks(list, {{"B001", "", 0, 300}, {"B002", "", 0, 100}, {"B003", "", 0, 200}, {"B004", "", 0, 100},
                     {"B005", "", 0, 50}});
    // j = 0: 1 (100 < 300) swaps in, then 4 (50 < 100); j = 1: 2 ... the exchange sort's own order of the
    // two blocks at y 100.
    EXPECT_EQ(CFindDlg::OrderByY(list), (std::deque<int>{4, 3, 1, 2, 0}));
    EXPECT_TRUE(CFindDlg::OrderByY(BlockList()).empty());
}

// The scroll position that centres a block: x and y times the zoom (cut toward zero) less half the window.
TEST(FindOrder, CentringScroll) {
    EXPECT_EQ(CFindDlg::CentringScroll(CPoint(1000, 500), 0.8f, CSize(801, 401)), CPoint(800 - 400, 400 - 200));
    EXPECT_EQ(CFindDlg::CentringScroll(CPoint(333, 111), 1.5f, CSize(100, 100)), CPoint(499 - 50, 166 - 50));
    EXPECT_EQ(CFindDlg::CentringScroll(CPoint(10, 10), 1.0f, CSize(400, 400)), CPoint(-190, -190));
}

TEST(FindOrder, NextHitByDirectionAndMode) {
    ProgramBlockList list;
    AddBlocks(list, {{"I01", "Pump", 0, 300}, {"Q01", "Pump", 0, 100}, {"B001", "pump", 0, 200}});
    const std::deque<int> order = CFindDlg::OrderByY(list); // 1, 2, 0
    EXPECT_EQ(CFindDlg::NextHit(list, order, -1, true, 1, "", "Pump"), 0);
    EXPECT_EQ(CFindDlg::NextHit(list, order, 0, true, 1, "", "Pump"), 2);
    EXPECT_EQ(CFindDlg::NextHit(list, order, 2, true, 1, "", "Pump"), -1);
    EXPECT_EQ(CFindDlg::NextHit(list, order, 3, false, 1, "", "Pump"), 2);
    EXPECT_EQ(CFindDlg::NextHit(list, order, -1, true, 0, "B001", ""), 1);
    EXPECT_EQ(CFindDlg::NextHit(list, order, -1, true, 0, "b001", ""), 1); // identifiers in any case
}

class FindDlgTest : public ShellTest {
protected:
    CLorvoPCView* pView = nullptr;
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject(3), nullptr);
        pView = ActiveView();
        ASSERT_NE(pView, nullptr);
    }
    ProgramBlockList& Blocks() { return pView->m_program.m_blockList; }
    static CFindDlg* Dlg(DialogDriver& d) { return dynamic_cast<CFindDlg*>(d.Dialog()); }
    static bool FinishedShown(DialogDriver& d) {
        CFindDlg* p = Dlg(d);
        return p && p->m_pMsgDlg && p->m_pMsgDlg->GetSafeHwnd() && ::IsWindowVisible(p->m_pMsgDlg->GetSafeHwnd()) &&
               p->m_pMsgDlg->m_strText == "Search finished!";
    }
    void HideFinished(DialogDriver& d) {
        if (CFindDlg* p = Dlg(d); p && p->m_pMsgDlg && p->m_pMsgDlg->GetSafeHwnd())
            p->m_pMsgDlg->ShowWindow(SW_HIDE);
    }
    std::vector<int> Selected() const { return pView->m_editor.m_selBlocks; }
};

// Two blocks of one name are found top first, then "Search finished!"; Up then finds the lower one first;
// Down restarts at the top. Each hit is the only selection and lies in the middle of the view.
TEST_F(FindDlgTest, FindsByNameInTheOrderOfTheSheet) {
    AddBlocks(Blocks(), {{"I01", "Valve", 100, 900}, {"I02", "Pump", 400, 1200}, {"I03", "Pump", 1500, 700}});
    Blocks().m_blocks[0]->m_bSelected = 1;
    pView->m_editor.m_selBlocks = {0};
    pView->m_editor.m_nSelBlocks = 1;
    env.Respond().Expect(CFindDlg::IDD, [&](DialogDriver& d) {
        d.Click(CFindDlg::kByLabel);
        EXPECT_FALSE(d.IsEnabled(CFindDlg::kSymbolEdit));
        d.SetText(CFindDlg::kLabelEdit, "Pump");
        d.Click(CFindDlg::kFindNext);
        EXPECT_EQ(Selected(), std::vector<int>{2});
        EXPECT_EQ(Blocks().m_blocks[0]->m_bSelected, 0);
        EXPECT_EQ(Blocks().m_blocks[2]->m_bSelected, 1);
        CRect rc;
        pView->GetClientRect(&rc);
        const float zoom = pView->m_editor.m_fZoom;
        EXPECT_EQ(CFindDlg::CentringScroll(CPoint(1500, 700), zoom, CSize(rc.Width(), rc.Height())),
                  CPoint(int(1500 * zoom) - rc.Width() / 2, int(700 * zoom) - rc.Height() / 2));
        SaveArtefact(d.Window(), "find-dialog.png");
        d.Click(CFindDlg::kFindNext);
        EXPECT_EQ(Selected(), std::vector<int>{1});
        d.Click(CFindDlg::kFindNext);
        EXPECT_TRUE(FinishedShown(d));
        EXPECT_EQ(Selected(), std::vector<int>{1});
        HideFinished(d);
        d.Click(CFindDlg::kFindNext); // again at the end: the window again
        EXPECT_TRUE(FinishedShown(d));
        HideFinished(d); // the window stands over the dialog's buttons
        d.Click(CFindDlg::kUp);
        d.Click(CFindDlg::kFindNext);
        EXPECT_EQ(Selected(), std::vector<int>{1});
        d.Click(CFindDlg::kDown);
        d.Click(CFindDlg::kFindNext);
        EXPECT_EQ(Selected(), std::vector<int>{2});
        // The name is matched exactly: "pump" finds nothing.
        d.Click(CFindDlg::kDown);
        d.SetText(CFindDlg::kLabelEdit, "pump");
        HideFinished(d);
        d.Click(CFindDlg::kFindNext);
        EXPECT_TRUE(FinishedShown(d));
        HideFinished(d);
        d.Cancel();
    });
    Command(ID_EDIT_FIND);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// By identifier the typed text matches in any case, so the mixed-case names (Ai01, HS-I01, High01, Low01)
// are found as typed or upper-cased; an empty sheet only ever finishes.
TEST_F(FindDlgTest, FindsByIdentifierInAnyCase) {
    AddBlocks(Blocks(), {{"I01", "", 100, 900},
                         {"B002", "", 400, 200},
                         {"Ai01", "", 100, 300},
                         {"HS-I01", "", 100, 400},
                         {"High01", "", 100, 500},
                         {"Low01", "", 100, 600}});
    env.Respond().Expect(CFindDlg::IDD, [&](DialogDriver& d) {
        EXPECT_EQ(d.Checked(CFindDlg::kBySymbol), BST_CHECKED);
        EXPECT_EQ(d.Checked(CFindDlg::kDown), BST_CHECKED);
        EXPECT_FALSE(d.IsEnabled(CFindDlg::kLabelEdit));
        d.SetText(CFindDlg::kSymbolEdit, "b002");
        d.Click(CFindDlg::kFindNext);
        EXPECT_EQ(Selected(), std::vector<int>{1});
        const std::pair<const char*, int> typed[] = {{"Ai01", 2}, {"HS-I01", 3}, {"HIGH01", 4}, {"Low01", 5}};
        for (const auto& [text, index] : typed) {
            d.Click(CFindDlg::kDown); // the search starts over from the top
            d.SetText(CFindDlg::kSymbolEdit, text);
            d.Click(CFindDlg::kFindNext);
            EXPECT_EQ(Selected(), std::vector<int>{index}) << text;
        }
        d.Cancel();
    });
    Command(ID_EDIT_FIND);

    pView->m_editor.ClearEditMarks();
    pView->m_program.m_blockList.Clear();
    env.Respond().Expect(CFindDlg::IDD, [&](DialogDriver& d) {
        d.SetText(CFindDlg::kSymbolEdit, "I01");
        d.Click(CFindDlg::kFindNext);
        EXPECT_TRUE(FinishedShown(d));
        HideFinished(d);
        d.Cancel();
    });
    Command(ID_EDIT_FIND);
}

// An identifier typed in lower case stays in the field as typed; Find Next finds the block all the same.
TEST_F(FindDlgTest, AnIdentifierTypedInLowerCaseStaysAsTyped) {
    AddBlocks(Blocks(), {{"I01", "", 100, 300}, {"Q01", "", 100, 600}});
    CString shown;
    env.Respond().Expect(CFindDlg::IDD, [&](DialogDriver& d) {
        d.Type(CFindDlg::kSymbolEdit, "q01");
        shown = d.Text(CFindDlg::kSymbolEdit);
        d.Click(CFindDlg::kFindNext);
        EXPECT_EQ(Selected(), std::vector<int>{1});
        d.Cancel();
    });
    Command(ID_EDIT_FIND);
    EXPECT_STREQ(shown, "q01");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The comment text dialog opens at its point, even partly off the screen, and Cancel keeps the caller's text.
TEST_F(FindDlgTest, CommentTextDialogAtItsPoint) {
    const CPoint points[] = {CPoint(120, 80), CPoint(-60, -30)};
    for (const CPoint& pt : points) {
        CCommentTextDlg dlg;
        dlg.SetScreenPos(pt);
        dlg.m_strText = "Old text";
        env.Respond().Expect(CCommentTextDlg::IDD, [&](DialogDriver& d) {
            CRect rc;
            ::GetWindowRect(d.Window(), &rc);
            EXPECT_EQ(rc.left, pt.x);
            EXPECT_EQ(rc.top, pt.y);
            EXPECT_STREQ(d.Text(CCommentTextDlg::kTextEdit), "Old text");
            d.SetText(CCommentTextDlg::kTextEdit, "Typed");
            d.Cancel();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_STREQ(dlg.m_strText, "Old text");
    }
    CCommentTextDlg dlg;
    dlg.SetScreenPos(CPoint(50, 50));
    env.Respond().Expect(CCommentTextDlg::IDD, [&](DialogDriver& d) {
        d.SetText(CCommentTextDlg::kTextEdit, "Tank level");
        SaveArtefact(d.Window(), "comment-text-dialog.png");
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.m_strText, "Tank level");
}

} // namespace
} // namespace fbd::test
