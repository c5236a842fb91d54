// The timed simulation stimuli dialog on a running QuarnFBD, headless: adding, editing and deleting rules in
// the dialog's copy of the view's list, the 256-rule limit, the page following the tree's selection (mouse
// and keyboard), the delay's range, Cancel and OK, and a rule made in the dialog firing at its delay in
// simulation under virtual time.
#include "ShellSession.h"
#include "ShellTestSupport.h"

#include "fbd/blocks/BlockKinds.h"
#include "common/dialogs/StimuliDlg.h"

#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"

namespace fbd::test {
namespace {

using platform::test::DialogDriver;
using Page = CTreeTabPage;

class StimuliDlgTest : public ViewTest {
protected:
    static StimulusRecord RuleWithDelay(int nDelay) {
        StimulusRecord r;
        r.m_nDelayMs = nDelay;
        return r;
    }

    // Opens the dialog through its command; the handler gets the driver and the dialog.
    void Run(const std::function<void(DialogDriver&, CTreeTabDlg&)>& handler) {
        bool bRan = false;
        env.Respond().Expect(CTreeTabDlg::IDD, [&](DialogDriver& d) {
            bRan = true;
            auto* pDlg = dynamic_cast<CTreeTabDlg*>(d.Dialog());
            ASSERT_NE(pDlg, nullptr);
            handler(d, *pDlg);
        });
        Command(ID_SIM_RULES);
        EXPECT_TRUE(bRan);
    }

    static void SelectRule(CTreeTabDlg& dlg, int n) {
        for (HTREEITEM h = dlg.m_tree.GetChildItem(dlg.m_tree.GetRootItem()); h;
             h = dlg.m_tree.GetNextSiblingItem(h))
            if ((int)dlg.m_tree.GetItemData(h) == n) {
                dlg.m_tree.SelectItem(h);
                return;
            }
        ADD_FAILURE() << "no rule " << n;
    }
};

TEST_F(StimuliDlgTest, AnEmptyListShowsTheRootOnlyAndAddMakesRuleOne) {
    Run([&](DialogDriver& d, CTreeTabDlg& dlg) {
        EXPECT_EQ(dlg.m_tree.GetCount(), 1u);
        EXPECT_FALSE(d.IsVisible(Page::kOutput1Combo));
        EXPECT_TRUE(d.HasFocus(CTreeTabDlg::kTree));
        d.Click(CTreeTabDlg::kAddButton);
        EXPECT_EQ(dlg.m_tree.GetCount(), 2u);
        EXPECT_EQ(dlg.SelectedNumber(), 1);
        EXPECT_TRUE(d.IsVisible(Page::kOutput1Combo));
        EXPECT_EQ(d.Text(Page::kCaption), CString("Rule 1 settings"));
        for (int id : {Page::kOutput2Combo, Page::kState2Combo, Page::kText2Edit})
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        EXPECT_EQ(d.Text(Page::kText1Edit), CString("1"));
        EXPECT_EQ(d.Text(Page::kDelayEdit), CString("0"));
        // Every control stores its own field into the rule.
        d.SelectComboIndex(Page::kOutput1Combo, 9); // Y02
        d.SelectComboIndex(Page::kState1Combo, 1);  // off
        d.Click(Page::kAndCheck);
        for (int id : {Page::kOutput2Combo, Page::kState2Combo, Page::kText2Edit})
            EXPECT_TRUE(d.IsEnabled(id)) << id;
        d.SelectComboIndex(Page::kOutput2Combo, 3);
        d.SelectComboIndex(Page::kState2Combo, 1);
        d.SetText(Page::kText1Edit, "first");
        d.SetText(Page::kText2Edit, "second");
        d.SetText(Page::kText3Edit, "third");
        d.SetText(Page::kDelayEdit, "3600000");
        d.SelectComboIndex(Page::kInputCombo, 13); // X02
        d.SelectComboIndex(Page::kInputStateCombo, 1);
        platform::test::SaveSnapshot(d.Window(), QUARN_ARTEFACT_DIR "/stimuli-dialog.png");
        d.Ok();
    });
    ASSERT_EQ(pView->m_program.m_stimuli.size(), 1u);
    StimulusRecord want;
    want.m_nOutputA = 9;
    want.m_strOutputA = "first";
    want.m_nEdgeA = 1;
    want.m_bUseB = 1;
    want.m_nOutputB = 3;
    want.m_strOutputB = "second";
    want.m_nEdgeB = 1;
    want.m_nDelayMs = 3600000;
    want.m_nInput = 13;
    want.m_strInput = "third";
    want.m_nInputLevel = 1;
    EXPECT_EQ(pView->m_program.m_stimuli[0], want);
    EXPECT_TRUE(pDoc->IsModified());
}

TEST_F(StimuliDlgTest, TheDelayOutsideItsRangeIsRefusedWithTheFrameworksMessage) {
    pView->m_program.m_stimuli = {RuleWithDelay(250)};
    for (const char* text : {"3600001", "-1"}) {
        env.Respond().ExpectMessageBox("between 0 and 3600000", IDOK);
        Run([&](DialogDriver& d, CTreeTabDlg& dlg) {
            d.SetText(Page::kDelayEdit, text);
            EXPECT_EQ(dlg.m_records[0].m_nDelayMs, 250) << text;
            d.Cancel();
        });
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The delay goes through the framework's whole-number exchange: a letter typed after a digit stays in the
// field and gets the framework's message, and the rule keeps the number typed before it.
TEST_F(StimuliDlgTest, ALetterInTheDelayGetsTheFrameworksMessage) {
    pView->m_program.m_stimuli = {RuleWithDelay(250)};
    env.Respond().ExpectMessageBox("Please enter an integer.", IDOK);
    CString shown;
    Run([&](DialogDriver& d, CTreeTabDlg& dlg) {
        d.Type(Page::kDelayEdit, "5x");
        shown = d.Text(Page::kDelayEdit);
        EXPECT_EQ(dlg.m_records[0].m_nDelayMs, 5);
        d.Cancel();
    });
    EXPECT_STREQ(shown, "5x");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Only the delay's own change drops its value when the delay's text is refused: a choice made on another
// control meanwhile still goes into the rule (each change handler exchanges the whole page, so the delay's
// message comes again with it), and OK keeps it.
TEST_F(StimuliDlgTest, AChoiceMadeWhileTheDelayIsRefusedStillGoesIntoTheRule) {
    pView->m_program.m_stimuli = {RuleWithDelay(250)};
    for (int k = 0; k < 4; ++k)
        env.Respond().ExpectMessageBox("Please enter an integer.", IDOK);
    Run([&](DialogDriver& d, CTreeTabDlg& dlg) {
        d.Type(Page::kDelayEdit, "5x");
        d.SelectComboIndex(Page::kOutput1Combo, 3);
        d.Click(Page::kAndCheck);
        d.SelectComboIndex(Page::kInputCombo, 13);
        EXPECT_EQ(dlg.m_records[0].m_nOutputA, 3);
        EXPECT_EQ(dlg.m_records[0].m_bUseB, 1);
        EXPECT_EQ(dlg.m_records[0].m_nInput, 13);
        EXPECT_EQ(dlg.m_records[0].m_nDelayMs, 5);
        d.Ok();
    });
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    ASSERT_EQ(pView->m_program.m_stimuli.size(), 1u);
    EXPECT_EQ(pView->m_program.m_stimuli[0].m_nOutputA, 3);
    EXPECT_EQ(pView->m_program.m_stimuli[0].m_bUseB, 1);
    EXPECT_EQ(pView->m_program.m_stimuli[0].m_nInput, 13);
}

TEST_F(StimuliDlgTest, CancelKeepsTheViewsListAndOkWithoutEditsKeepsAnEqualCopy) {
    const std::vector<StimulusRecord> rules = {RuleWithDelay(100), RuleWithDelay(200)};
    pView->m_program.m_stimuli = rules;
    Run([&](DialogDriver& d, CTreeTabDlg&) {
        d.Click(CTreeTabDlg::kAddButton);
        d.SetText(Page::kDelayEdit, "999");
        d.Click(CTreeTabDlg::kDeleteButton);
        d.Click(CTreeTabDlg::kDeleteButton);
        d.Cancel();
    });
    EXPECT_EQ(pView->m_program.m_stimuli, rules);
    Run([&](DialogDriver& d, CTreeTabDlg& dlg) {
        // Rule 1 is shown and selected at the start.
        EXPECT_EQ(dlg.SelectedNumber(), 1);
        EXPECT_EQ(d.Text(Page::kDelayEdit), CString("100"));
        d.Ok();
    });
    EXPECT_EQ(pView->m_program.m_stimuli, rules);
    EXPECT_FALSE(pDoc->IsModified());
}

TEST_F(StimuliDlgTest, TheTwoHundredFiftySeventhRuleIsRefused) {
    pView->m_program.m_stimuli.assign(255, StimulusRecord{});
    Run([&](DialogDriver& d, CTreeTabDlg& dlg) {
        d.Click(CTreeTabDlg::kAddButton);
        EXPECT_EQ(dlg.m_records.size(), 256u);
        EXPECT_EQ(d.Text(Page::kCaption), CString("Rule 256 settings"));
        env.Respond().ExpectMessageBox("256 rules exist", IDOK);
        d.Click(CTreeTabDlg::kAddButton);
        EXPECT_EQ(dlg.m_records.size(), 256u);
        EXPECT_EQ(dlg.m_tree.GetCount(), 257u);
        d.Ok();
    });
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(pView->m_program.m_stimuli.size(), 256u);
}

// The refusal of a 257th rule is a box of the exclamation kind: shown, it has the exclamation icon at its
// left and its text beside it, and it sounds the exclamation beep.
TEST_F(StimuliDlgTest, TheRefusalOfTheTwoHundredFiftySeventhRuleShowsTheExclamationIcon) {
    pView->m_program.m_stimuli.assign(256, StimulusRecord{});
    platform::SetMessageBoxHook(nullptr); // the box is shown as its dialog (template 0)
    std::vector<UINT> beeps;
    platform::SetBeepHook([&](UINT type) { beeps.push_back(type); });
    HICON shown = nullptr;
    RECT icon{}, text{};
    CString said;
    Run([&](DialogDriver& d, CTreeTabDlg&) {
        env.Respond().Expect(0, [&](DialogDriver& box) {
            said = box.Text(0xFFFF);
            if (HWND h = box.IconControl()) {
                shown = (HICON)::SendMessage(h, STM_GETICON, 0, 0);
                ::GetWindowRect(h, &icon);
            }
            ::GetWindowRect(box.Control(0xFFFF), &text);
            box.Press(VK_RETURN);
        });
        d.Click(CTreeTabDlg::kAddButton);
        d.Ok();
    });
    platform::SetBeepHook(nullptr);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_NE(said.Find("256 rules exist"), -1) << (const char*)said;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, ::LoadIcon(nullptr, IDI_EXCLAMATION));
    EXPECT_EQ(icon.right - icon.left, 32);
    EXPECT_GE(text.left, icon.right + 12) << "the text right of the icon";
    EXPECT_EQ(beeps, std::vector<UINT>{MB_ICONEXCLAMATION});
    EXPECT_EQ(pView->m_program.m_stimuli.size(), 256u);
}

// Deleting renumbers the rules after the removed one and shows the rule now at its place (or the new last).
TEST_F(StimuliDlgTest, DeleteRenumbersAndShowsTheNextRule) {
    StimulusRecord third = RuleWithDelay(300);
    third.m_bUseB = 1;
    pView->m_program.m_stimuli = {RuleWithDelay(100), RuleWithDelay(200), third};
    Run([&](DialogDriver& d, CTreeTabDlg& dlg) {
        SelectRule(dlg, 2);
        d.Click(CTreeTabDlg::kDeleteButton);
        ASSERT_EQ(dlg.m_records.size(), 2u);
        EXPECT_EQ(dlg.m_records[1].m_nDelayMs, 300);
        EXPECT_EQ(dlg.m_tree.GetCount(), 3u);
        EXPECT_EQ(dlg.SelectedNumber(), 2);
        EXPECT_EQ(d.Text(Page::kDelayEdit), CString("300"));
        EXPECT_EQ(d.Text(Page::kCaption), CString("Rule 2 settings"));
        EXPECT_TRUE(d.IsEnabled(Page::kOutput2Combo)); // follows the rule shown
        // The last rule removed: the new last one is shown.
        d.Click(CTreeTabDlg::kDeleteButton);
        EXPECT_EQ(dlg.SelectedNumber(), 1);
        EXPECT_EQ(d.Text(Page::kDelayEdit), CString("100"));
        EXPECT_FALSE(d.IsEnabled(Page::kOutput2Combo));
        // The root selected: nothing is removed.
        dlg.m_tree.SelectItem(dlg.m_tree.GetRootItem());
        EXPECT_FALSE(d.IsVisible(Page::kOutput1Combo));
        d.Click(CTreeTabDlg::kDeleteButton);
        EXPECT_EQ(dlg.m_records.size(), 1u);
        SelectRule(dlg, 1);
        d.Click(CTreeTabDlg::kDeleteButton);
        EXPECT_TRUE(dlg.m_records.empty());
        EXPECT_EQ(dlg.m_tree.GetCount(), 1u);
        EXPECT_FALSE(d.IsVisible(Page::kOutput1Combo));
        d.Ok();
    });
    EXPECT_TRUE(pView->m_program.m_stimuli.empty());
}

// A selection moved with the keyboard shows its rule, so an edit goes into the rule the page shows and takes
// nothing of the rule shown before.
TEST_F(StimuliDlgTest, ThePageFollowsTheKeyboardSelection) {
    StimulusRecord second = RuleWithDelay(200);
    second.m_nOutputA = 5;
    second.m_strInput = "two";
    pView->m_program.m_stimuli = {RuleWithDelay(100), second};
    Run([&](DialogDriver& d, CTreeTabDlg& dlg) {
        EXPECT_EQ(d.Text(Page::kDelayEdit), CString("100"));
        d.Focus(CTreeTabDlg::kTree);
        d.Press(VK_DOWN);
        EXPECT_EQ(dlg.SelectedNumber(), 2);
        EXPECT_EQ(d.Text(Page::kDelayEdit), CString("200"));
        EXPECT_EQ(d.Text(Page::kText3Edit), CString("two"));
        EXPECT_EQ(d.Text(Page::kCaption), CString("Rule 2 settings"));
        d.SelectComboIndex(Page::kInputStateCombo, 1);
        // Up to the root hides the page.
        d.Focus(CTreeTabDlg::kTree);
        d.Press(VK_UP);
        d.Press(VK_UP);
        EXPECT_EQ(dlg.SelectedNumber(), 0);
        EXPECT_FALSE(d.IsVisible(Page::kOutput1Combo));
        // A mouse click on rule 1 shows it again.
        HTREEITEM h1 = dlg.m_tree.GetChildItem(dlg.m_tree.GetRootItem());
        CRect rc;
        ASSERT_TRUE(dlg.m_tree.GetItemRect(h1, &rc, TRUE));
        platform::test::Move(dlg.m_tree.m_hWnd, rc.CenterPoint());
        platform::test::Click(dlg.m_tree.m_hWnd, rc.CenterPoint());
        env.Pump();
        EXPECT_EQ(dlg.SelectedNumber(), 1);
        EXPECT_TRUE(d.IsVisible(Page::kOutput1Combo));
        EXPECT_EQ(d.Text(Page::kDelayEdit), CString("100"));
        d.Ok();
    });
    ASSERT_EQ(pView->m_program.m_stimuli.size(), 2u);
    EXPECT_EQ(pView->m_program.m_stimuli[0], RuleWithDelay(100));
    second.m_nInputLevel = 1;
    EXPECT_EQ(pView->m_program.m_stimuli[1], second);
}

// A rule made in the dialog: 2 s after Q01 comes on, I03 is set. Under virtual time I03 stays off until the
// delay has passed after the scan that switched Q01, and comes on right then.
TEST_F(StimuliDlgTest, ARuleSetInTheDialogFiresAtItsDelayInSimulation) {
    auto add = [&](BlockType type, const char* symbol, CPoint pt) {
        CItemBase* p = pView->m_editor.CreateBlockByType(Code(type));
        p->m_nType = Code(type);
        p->m_strSymbol = symbol;
        p->m_ptPos = pt;
        p->m_nPinCount = LayoutOf(p->m_nType, 0).pins;
        pView->m_editor.AppendBlock(p);
        pView->m_editor.CreateBlockPins(p);
        return p;
    };
    CItemBase* pI01 = add(BlockType::Input, "I01", CPoint(60, 60));
    CItemBase* pI03 = add(BlockType::Input, "I03", CPoint(60, 200));
    add(BlockType::Output, "Q01", CPoint(300, 60));
    LinkPins(pView->m_program, "I01", "Q01", "1");
    pView->m_program.m_linkTable.RouteAll(pView->m_program.m_pinTable);

    Run([&](DialogDriver& d, CTreeTabDlg&) {
        d.Click(CTreeTabDlg::kAddButton);
        d.SelectComboIndex(Page::kOutput1Combo, 0); // Q01
        d.SelectComboIndex(Page::kState1Combo, 0);  // on
        d.SetText(Page::kDelayEdit, "2000");
        d.SelectComboIndex(Page::kInputCombo, 2);      // I03
        d.SelectComboIndex(Page::kInputStateCombo, 0); // on
        d.Ok();
    });
    ASSERT_EQ(pView->m_program.m_stimuli.size(), 1u);
    ASSERT_EQ(pView->m_program.m_stimuli[0].m_nDelayMs, 2000);

    pView->m_bIoPanelShown = pView->m_bSliderPanelShown = pView->m_bAnalogInDlgShown = 0;
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    env.Time().Advance(1000);
    EXPECT_EQ(pI03->m_nValue, 0);
    pView->m_editor.ToggleElementBlock(pI01);
    auto q01 = [&] { return pView->m_program.m_ioState.Q[0]; };
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return q01() != 0; }, 2000, 10));
    env.Time().Advance(1980);
    EXPECT_EQ(pI03->m_nValue, 0);
    EXPECT_EQ(pView->m_program.m_ioState.I[2], 0);
    EXPECT_TRUE(env.Time().AdvanceUntil([&] { return pI03->m_nValue != 0; }, 100, 10));
    EXPECT_EQ(pView->m_program.m_ioState.I[2], 1);
    Command(ID_VIEW_SIMULATOR);
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 0);
}

// A rule switches inputs by the model the project has when it fires: Select Model stays open while the
// simulation runs. Rule: 500 ms after Q01 comes on, I07 is set. On a model of code 0x00 input 7 is none a rule
// switches (bits 0x18 are not 0x10, bits 0x0A not both set); on a model of code 0x10 it is. The simulation
// starts on the first; the project is switched to the second while it runs; then I01 switches Q01 on.
TEST_F(StimuliDlgTest, ARuleSwitchesByTheModelChosenWhileTheSimulationRuns) {
    CItemBase* pI01 = AddBlock(Code(BlockType::Input), "I01", CPoint(60, 60));
    CItemBase* pI07 = AddBlock(Code(BlockType::Input), "I07", CPoint(60, 200));
    CItemBase* pQ01 = AddBlock(Code(BlockType::Output), "Q01", CPoint(300, 60));
    for (CItemBase* p : {pI01, pI07, pQ01}) {
        p->m_nPinCount = LayoutOf(p->m_nType, 0).pins;
        pView->m_editor.CreateBlockPins(p);
    }
    LinkPins(pView->m_program, "I01", "Q01", "1");
    pView->m_program.m_linkTable.RouteAll(pView->m_program.m_pinTable);
    pView->m_editor.RecountOperands();

    // The models of the two codes that hold the diagram.
    pView->m_editor.m_fittingModels.clear();
    pView->m_editor.CheckModelFit();
    const std::vector<int> fitting = pView->m_editor.m_fittingModels;
    auto fittingOfCode = [&](BYTE code) {
        for (size_t k = 0; k < fitting.size(); ++k)
            if (CLorvoPCView::ModelCode((unsigned)fitting[k]) == code)
                return (int)k;
        return -1;
    };
    const int nFrom = fittingOfCode(0x00), nTo = fittingOfCode(0x10);
    if (nFrom < 0 || nTo < 0)
        GTEST_SKIP() << "the build's brand has no models of codes 0x00 and 0x10 for this diagram";
    auto selectModel = [&](int nFittingPos) {
        env.Respond().Expect(kModelDialog, [nFittingPos](platform::test::DialogDriver& d) {
            d.SelectComboIndex(kModelCombo, nFittingPos);
            d.Ok();
        });
        Command(ID_SELECT_MODEL);
    };
    selectModel(nFrom);
    ASSERT_EQ(pDoc->m_nModelCode, 0x00);

    Run([&](DialogDriver& d, CTreeTabDlg&) {
        d.Click(CTreeTabDlg::kAddButton);
        d.SelectComboIndex(Page::kOutput1Combo, 0); // Q01
        d.SelectComboIndex(Page::kState1Combo, 0);  // on
        d.SetText(Page::kDelayEdit, "500");
        d.SelectComboIndex(Page::kInputCombo, 6);      // I07
        d.SelectComboIndex(Page::kInputStateCombo, 0); // on
        d.Ok();
    });
    ASSERT_EQ(pView->m_program.m_stimuli.size(), 1u);

    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    selectModel(nTo);
    ASSERT_EQ(pDoc->m_nModelCode, 0x10);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);

    pView->m_editor.ToggleElementBlock(pI01);
    auto q01 = [&] { return pView->m_program.m_ioState.Q[0]; };
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return q01() != 0; }, 2000, 10));
    EXPECT_TRUE(env.Time().AdvanceUntil([&] { return pI07->m_nValue != 0; }, 1500, 10))
        << "the rule switches I07 on the model of code 0x10";
    EXPECT_EQ(pView->m_program.m_ioState.I[6], 1);
    Command(ID_VIEW_SIMULATOR);
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 0);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

} // namespace
} // namespace fbd::test
