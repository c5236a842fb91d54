// Simulating changes nothing the project stores, on a running QuarnFBD: a 12HR-D project saved, simulated
// with every tool window of the simulation used (the I/O status, slider, analog input and temperature panels,
// the high-speed input window and a block's value window, the switch panel, a timed stimulus firing), and
// saved again gives the same bytes, and the project is not marked modified. The same holds for what the run
// itself writes: parameters fed by links and the current values the file keeps, also where the Key Pad's HMI
// lines write the sources' values while the run is on.
#include "RelayProgramFixture.h"
#include "SheetScript.h"

#include "tests/fbd/view/simulator/StoredValuesSupport.h"

#include "fbd/blocks/BlockView.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/dialogs/AnalogDlgs.h"
#include "fbd/dialogs/AnalogInputPanel.h"
#include "fbd/dialogs/HsiDlgs.h"
#include "fbd/dialogs/ToolWindows.h"
#include "fbd/view/hmi/ParamListDlg.h"

#include "common/dialogs/SwitchPanelDlg.h"

#include "common/dialogs/QuestionDlg.h"
#include "common/panel/LcdModel.h"

#include "platform/testing/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/SliderCtrl.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>

namespace fbd::test {
namespace {

// The offsets at which two byte strings differ (and the longer one's tail), for the failure message.
std::string Differences(const std::string& a, const std::string& b) {
    std::string s;
    int shown = 0;
    for (size_t k = 0; k < std::max(a.size(), b.size()) && shown < 24; ++k)
        if (k >= a.size() || k >= b.size() || a[k] != b[k]) {
            s += std::to_string(k) + " ";
            ++shown;
        }
    return s;
}

// The value a V block shows on the view's sheet (its painting reads the view's tables).
float ShownBy(CLorvoPCView* pView, const CV* pV) {
    BlockViewScope drawn(&pView->m_program);
    return pV->ComputeValue();
}

// A model of the simulation: the data-link models have the switch panel.
struct SimulatedModel {
    int nModel;
    const char* name;
    bool bSwitchPanel;
};

// A save under a name, read back; the tool windows' controls used as the user uses them.
template <class Base> class Saving : public Base {
protected:
    std::string SaveAs(const std::string& name) {
        const std::string path = this->env.Folder() + "/" + name;
        this->env.Respond().ExpectFileDialog(CString(path.c_str()));
        this->Command(ID_FILE_SAVE_AS);
        EXPECT_TRUE(this->env.Respond().VerifyAllAnswered());
        return FileBytes(path);
    }
    // Close (or Close All) while a run is on: Yes to saving the project under name, Yes to ending the run;
    // then the saved file opened again. The opened project's view, null when the steps did not go so.
    CLorvoPCView* CloseSavingThenOpen(UINT nCommand, const std::string& name) {
        const std::string path = this->env.Folder() + "/" + name;
        this->env.Respond().Expect(CYesNoCancelDlg::IDD, [](platform::test::DialogDriver& d) { d.Ok(); });
        this->env.Respond().ExpectFileDialog(CString(path.c_str()));
        this->env.Respond().Expect(CQuestionDlg::IDD, [](platform::test::DialogDriver& d) { d.Ok(); });
        this->Command(nCommand);
        EXPECT_TRUE(this->env.Respond().VerifyAllAnswered());
        EXPECT_TRUE(this->Docs().empty());
        if (!this->Docs().empty())
            return nullptr;
        this->env.Respond().ExpectFileDialog(CString(path.c_str()));
        this->Command(ID_FILE_OPEN);
        const auto docs = this->Docs();
        EXPECT_EQ(docs.size(), 1u);
        return docs.size() == 1 ? docs[0]->FirstView() : nullptr;
    }
    void ClickButton(CWnd* pWnd, int nId) {
        pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), (LPARAM)::GetDlgItem(pWnd->m_hWnd, nId));
        this->env.Pump();
    }
    void TypeInto(CWnd* pWnd, int nId, const char* text) {
        pWnd->SetDlgItemText(nId, text);
        this->env.Pump();
    }
    void Scroll(CWnd* pWnd, UINT msg, int nId, UINT code, int pos) {
        pWnd->SendMessage(msg, MAKEWPARAM(code, pos), (LPARAM)::GetDlgItem(pWnd->m_hWnd, nId));
        this->env.Pump();
    }
};

class SavesTest : public Saving<ShellTest> {
protected:
    CLorvoPCView* pView = nullptr;
    CLorvoPCDoc* pDoc = nullptr;

    void Open(int nModel) {
        ASSERT_TRUE(Start());
        pDoc = NewProject(nModel);
        ASSERT_NE(pDoc, nullptr);
        pView = ActiveView();
        ASSERT_NE(pView, nullptr);
    }
};

class SimulationSavesTest : public SavesTest, public ::testing::WithParamInterface<SimulatedModel> {};

TEST_P(SimulationSavesTest, EveryToolWindowUsedLeavesTheSavedBytes) {
    Open(GetParam().nModel);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(pDoc->m_pModel->m_strName, GetParam().name);
    PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
    PlaceOnSheet(pView, 2, "I03", CPoint(40, 140));
    auto* pAi = static_cast<CAinput*>(PlaceOnSheet(pView, 3, "Ai01", CPoint(40, 240)));
    auto* pV = static_cast<CV*>(PlaceOnSheet(pView, 33, "V01", CPoint(700, 40)));
    auto* pAt = static_cast<CAT*>(PlaceOnSheet(pView, 37, "AT01", CPoint(40, 340)));
    PlaceOnSheet(pView, 37, "AT02", CPoint(40, 440));
    auto* pHs = static_cast<CHSInput*>(PlaceOnSheet(pView, 4, "HS-I01", CPoint(40, 540)));
    PlaceOnSheet(pView, 8, "M01", CPoint(40, 640));
    PlaceOnSheet(pView, 32, "Z01", CPoint(40, 740));
    PlaceOnSheet(pView, 5, "Q01", CPoint(400, 40));
    PlaceOnSheet(pView, 5, "Q02", CPoint(400, 240));
    PlaceOnSheet(pView, 13, "L01", CPoint(400, 440));
    LinkOnSheet(pView, "I01", "Q01", "1");
    LinkOnSheet(pView, "M01", "L01", "1");
    StimulusRecord rule; // Q01 on: I03 on after 400 ms
    rule.m_nOutputA = 0;
    rule.m_nEdgeA = 0;
    rule.m_nDelayMs = 400;
    rule.m_nInput = 2;
    rule.m_nInputLevel = 0;
    pView->m_program.m_stimuli.push_back(rule);
    // Stored values other than the start values: the analog input's, the V value's and the high-speed
    // input's (as their property dialogs set them), a temperature (as a file saved while simulating keeps it).
    pAi->m_fValue = pView->m_program.m_analogValues[1] = 2.5f;
    pV->m_fValue = 25.0f; // gain 10 x 2.50
    pHs->m_nInputValue = pView->m_program.m_nHsiModes[0] = 40;
    pAt->m_nParam = 123;
    // The sheet as the user sees it: a paint gives each block its page.
    pView->Invalidate();
    pView->UpdateWindow();
    const std::string before = SaveAs(std::string(pDoc->m_pModel->m_strName) + "-before.gfb");
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(pDoc->IsModified());

    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    // The I/O status panel: I01 (which fires the stimulus through Q01), a marker, a keypad input.
    CInputStatusDlg* pIo = pView->m_pIoStatusPanel;
    ASSERT_TRUE(Shown(pIo));
    ClickButton(pIo, CInputStatusDlg::kFirstI);
    ClickButton(pIo, CInputStatusDlg::kFirstI + 8); // I09, Ai01
    ClickButton(pIo, CInputStatusDlg::kFirstM);
    ClickButton(pIo, CInputStatusDlg::kFirstZ);
    EXPECT_FALSE(pDoc->IsModified()) << "the I/O status panel";
    // The slider panel: Ai01 and Ai02.
    CSimAnalogDlg* pSlider = pView->m_pSliderPanel;
    ASSERT_TRUE(Shown(pSlider));
    TypeInto(pSlider, CSimAnalogDlg::kFirstEdit, "6.75");
    Scroll(pSlider, WM_HSCROLL, CSimAnalogDlg::kFirstSlider + 1, TB_PAGEDOWN, 0);
    EXPECT_FALSE(pDoc->IsModified()) << "the slider panel";
    // V01 shows channel 1 through its gain of 10: 67.50, and keeps it while the run is on (the keeper holds
    // the project's 25.00 for the save and for the run's end).
    pView->Invalidate();
    pView->UpdateWindow();
    EXPECT_FLOAT_EQ(ShownBy(pView, pV), 67.5f);
    EXPECT_FLOAT_EQ(pV->m_fValue, 67.5f);
    // The analog input panel, open since Simulator on like every tool window of a first run: Ai05.
    CAnalogInputPanelDlg* pAnalogIn = pView->m_pAnalogInDlg;
    ASSERT_TRUE(Shown(pAnalogIn));
    TypeInto(pAnalogIn, CAnalogInputPanelDlg::kVoltsEdit[0], "3.30");
    EXPECT_FALSE(pDoc->IsModified()) << "the analog input panel";
    // The temperature panel: AT01 and AT02.
    CTempInputPanelDlg* pTemp = pView->m_pWnd34002;
    ASSERT_TRUE(Shown(pTemp));
    TypeInto(pTemp, CTempInputPanelDlg::kEdit[0], "25.0");
    Scroll(pTemp, WM_HSCROLL, CTempInputPanelDlg::kSlider[1], TB_PAGEUP, 0);
    EXPECT_FALSE(pDoc->IsModified()) << "the temperature panel";
    // The high-speed input window and the value window of the HS-I01 block.
    Command(ID_PANEL_HS_INPUT);
    CHsiModeDlg* pHsi = pView->m_pHsInputDlg;
    ASSERT_TRUE(Shown(pHsi));
    TypeInto(pHsi, CHsiModeDlg::kValue1Edit, "250");
    TypeInto(pHsi, CHsiModeDlg::kValue2Edit, "700");
    ClickButton(pHsi, CHsiModeDlg::kApplyButton);
    ASSERT_EQ(pHs->m_nInputValue, 250);
    EXPECT_FALSE(pDoc->IsModified()) << "the high-speed input window";
    // The switch panel: a link bit.
    if (GetParam().bSwitchPanel) {
        Command(ID_PANEL_SWITCH);
        CSwitchPanelDlg* pSwitch = pView->m_pToolWnd569;
        ASSERT_TRUE(Shown(pSwitch));
        ClickButton(pSwitch, CSwitchPanelDlg::kFirstButton + 3);
        EXPECT_FALSE(pDoc->IsModified()) << "the switch panel";
    }
    // The stimulus fires: I03 comes on 400 ms after Q01.
    CItemBase* pI03 = pView->m_editor.FindBlock("I03");
    ASSERT_NE(pI03, nullptr);
    EXPECT_TRUE(env.Time().AdvanceUntil([&] { return pI03->m_nValue != 0; }, 5000, 10));
    EXPECT_FALSE(pDoc->IsModified()) << "the timed stimulus";
    // The value window of the HS-I01 block: the press on the block marks the project modified, as every
    // press on a high-speed input while simulating does; the value it sets is the run's all the same.
    const CPoint onHs = ClientOf(*pView, pHs->m_ptPos + CPoint(20, 20));
    platform::test::Click(pView->GetSafeHwnd(), onHs);
    auto* pValue = dynamic_cast<CValueSliderDlg*>(pView->m_pValueDlg);
    ASSERT_TRUE(pValue != nullptr && Shown(pValue));
    EXPECT_TRUE(pDoc->IsModified()) << "the press on the high-speed input";
    Scroll(pValue, WM_HSCROLL, CValueSliderDlg::kSlider, TB_PAGEDOWN, 0);
    ASSERT_EQ(pHs->m_nInputValue, 350);
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 0);
    EXPECT_FLOAT_EQ(pAi->m_fValue, 2.5f);
    EXPECT_EQ(pHs->m_nInputValue, 40);
    EXPECT_EQ(pView->m_program.m_nHsiModes[0], 40);
    EXPECT_EQ(pAt->m_nParam, 123);
    EXPECT_FLOAT_EQ(pV->m_fValue, 25.0f);

    EXPECT_TRUE(pDoc->IsModified()) << "marked by the press on the high-speed input";
    const std::string after = SaveAs(std::string(pDoc->m_pModel->m_strName) + "-after.gfb");
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(after == before) << "bytes that differ: " << Differences(before, after);
}

// The program of StoredValuesSupport.h drawn on the sheet: each block set up (its mode, number and stored
// values) before it gets the pins of its mode, placed in columns, then linked with the sheet's rules.
void DrawLinkedProgram(CLorvoPCView* pView) {
    CSheetEditor& ed = pView->m_editor;
    int n = 0;
    for (const auto& b : kLinkedProgramBlocks) {
        CItemBase* p = ed.CreateBlockByType(Code(b.type));
        ASSERT_NE(p, nullptr);
        p->m_strSymbol = b.symbol;
        SetUpLinkedProgramBlock(*p);
        const BlockKind& kind = KindOf(b.type);
        p->m_nPinCount = kind.Layout(kind.ModeOf(*p)).pins;
        p->m_ptPos = CPoint(40 + 300 * (n / 5), 40 + 180 * (n % 5));
        ++n;
        ed.AppendBlock(p);
        ed.CreateBlockPins(p);
        ed.AlignPinsOfBlock(p);
    }
    for (const auto& l : kLinkedProgramLinks)
        LinkOnSheet(pView, l.from, l.to, std::to_string(l.pin).c_str());
}

// Every parameter pin a link may feed is fed by the analog inputs, whose values the slider panel changes
// while the simulation runs, and the blocks whose current values the project file keeps hold values of their
// own: the sheet shows the sources' values and the run's results while it runs, and after Simulator off the
// project saves the bytes it saved before, unmodified.
TEST_F(SavesTest, LinkedParametersAndCurrentValuesLeaveTheSavedBytes) {
    Open(1); // Zeph-12HR-D: Ai01 and Ai02 on the slider panel
    if (HasFatalFailure())
        return;
    DrawLinkedProgram(pView);
    if (HasFatalFailure())
        return;
    auto block = [&](const char* symbol) {
        CItemBase* found = pView->m_editor.FindBlock(symbol);
        EXPECT_NE(found, nullptr) << symbol;
        return found;
    };
    auto* t1 = static_cast<CTimer*>(block("B001"));
    auto* t2 = static_cast<CTimer*>(block("B002"));
    auto* c1 = static_cast<CCounter*>(block("B003"));
    auto* c2 = static_cast<CCounter*>(block("B004"));
    auto* cmp = static_cast<CAnalogCompare*>(block("B005"));
    auto* aq = static_cast<CAQ*>(block("AQ01"));
    auto* dr = static_cast<CDR*>(block("B006"));
    auto* as = static_cast<CArithBlock*>(block("B007"));
    auto* md = static_cast<CArithBlock*>(block("B008"));
    auto* pid = static_cast<CPID*>(block("B009"));
    auto* mx = static_cast<CMX*>(block("B010"));
    auto* ar = static_cast<CAR*>(block("B011"));
    pView->Invalidate();
    pView->UpdateWindow();
    const std::string before = SaveAs("linked-before.gfb");
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(pDoc->IsModified());

    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    CSimAnalogDlg* pSlider = pView->m_pSliderPanel;
    ASSERT_TRUE(Shown(pSlider));
    // I01 on: the registers, the arithmetic blocks and the multiplexer run.
    ClickButton(pView->m_pIoStatusPanel, CInputStatusDlg::kFirstI);
    // Ai01 6.75 V and Ai02 2.50 V: source values 675 and 250.
    TypeInto(pSlider, CSimAnalogDlg::kFirstEdit, "6.75");
    TypeInto(pSlider, CSimAnalogDlg::kFirstEdit + 1, "2.50");
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return as->m_nCurValue == 922; }, 5000, 10)) << as->m_nCurValue;
    // What the sheet shows while the run is on: the sources' values (times in the timer's base, 0.01 s for
    // the first presets, 0.1 s for the mode 6 timer's second), the results 675 + 250 - 3 and 250 x 5 / 675.
    EXPECT_FLOAT_EQ(t1->m_fPreset1, 6.75f);
    EXPECT_FLOAT_EQ(t2->m_fPreset1, 6.75f);
    EXPECT_FLOAT_EQ(t2->m_fPreset2, 25.0f);
    EXPECT_EQ(c1->m_nPreset, 675);
    EXPECT_FLOAT_EQ(c2->m_fFixedTime, 6.75f);
    EXPECT_EQ(c2->m_nUpper, 250);
    EXPECT_EQ(c2->m_nLower, 675);
    EXPECT_FLOAT_EQ(cmp->m_fRefValue, 2.5f);
    EXPECT_EQ(aq->m_nParam, 675);
    EXPECT_EQ(dr->m_nPreset, 675);
    EXPECT_EQ(dr->m_nCurValue, 675);
    EXPECT_EQ(md->m_nCurValue, 1);
    EXPECT_EQ(pid->m_nSV, 675);
    EXPECT_EQ(pid->m_nTd, 250);
    EXPECT_EQ(mx->m_nCurValue, 675);
    EXPECT_EQ(ar->m_nLevel[3], 250);
    EXPECT_FLOAT_EQ(ar->m_fRatio, 2.5f);
    // Ai01 to 3.20 V: the linked values follow.
    TypeInto(pSlider, CSimAnalogDlg::kFirstEdit, "3.20");
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return c1->m_nPreset == 320; }, 5000, 10)) << c1->m_nPreset;
    EXPECT_EQ(as->m_nCurValue, 567);
    EXPECT_FALSE(pDoc->IsModified());
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 0);
    EXPECT_FLOAT_EQ(t1->m_fPreset1, 1.5f);
    EXPECT_EQ(dr->m_nCurValue, 77);
    EXPECT_EQ(as->m_nPreValue1, 1);
    EXPECT_EQ(ar->m_nCurValue, 44);

    EXPECT_FALSE(pDoc->IsModified());
    const std::string after = SaveAs("linked-after.gfb");
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(after == before) << "bytes that differ: " << Differences(before, after);
}

// Close while the simulation runs asks to save first (then whether to stop the simulation): the file gets the
// project's values and what the user edited meanwhile, not what the run wrote. A register's value edited on
// the Key Pad's data-register list (DR01 to 79) is saved; the arithmetic block's V1 (1, fed by Ai01 at 0 V,
// so 0 while the run is on) and its result (11, the block not enabled) are saved as the project holds them.
TEST_F(SavesTest, CloseWhileSimulatingSavesTheProjectsValues) {
    Open(1);
    if (HasFatalFailure())
        return;
    PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
    PlaceOnSheet(pView, 3, "Ai01", CPoint(40, 200));
    auto* dr = static_cast<CDR*>(PlaceOnSheet(pView, 39, "B001", CPoint(300, 40)));
    GiveStoredValues(*dr); // value 77, input value 40
    dr->m_nDrNo = 1;
    auto* as = static_cast<CArithBlock*>(PlaceOnSheet(pView, 50, "B002", CPoint(300, 240)));
    GiveStoredValues(*as); // V1 1, result 11
    as->m_nBlockNo = 1;
    PlaceOnSheet(pView, 5, "Q01", CPoint(600, 40));
    PlaceOnSheet(pView, 5, "Q02", CPoint(600, 240));
    for (const auto& [from, to, pin] :
         {std::tuple{"I01", "B001", "1"}, std::tuple{"I01", "B002", "1"}, std::tuple{"Ai01", "B002", "2"},
          std::tuple{"B001", "Q01", "1"}, std::tuple{"B002", "Q02", "1"}})
        LinkOnSheet(pView, from, to, pin);
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return as->m_nPreValue1 == 0; }, 5000, 10));
    // Main menu, line 3: the data-register list, which shows the live values from the next tick on; DR01's
    // value opened, its units up twice (77 to 79), OK.
    PressPanelKeys(pView, "BDDDO");
    env.Time().Advance(800);
    env.Pump();
    PressPanelKeys(pView, "RS");
    std::string shown; // the cells under the value, the one under the cursor as it stands behind it
    for (int c = 6; c < 11; ++c)
        shown += panel::CharFromGlyph(c == pView->m_panel.m_nPanelCursor ? pView->m_panel.m_nPanelCursorGlyph
                                                                         : pView->m_panel.m_lcd.At(c));
    ASSERT_EQ(shown, "00077");
    PressPanelKeys(pView, "RRRRUUO");
    ASSERT_EQ(dr->m_nPreset, 79);
    ASSERT_TRUE(pDoc->IsModified());

    CLorvoPCView* pOpened = CloseSavingThenOpen(ID_FILE_CLOSE, "closed-while-simulating.gfb");
    ASSERT_NE(pOpened, nullptr);
    auto* drBack = static_cast<CDR*>(pOpened->m_editor.FindBlock("B001"));
    auto* asBack = static_cast<CArithBlock*>(pOpened->m_editor.FindBlock("B002"));
    ASSERT_TRUE(drBack != nullptr && asBack != nullptr);
    EXPECT_EQ(drBack->m_nPreset, 79);
    EXPECT_EQ(drBack->m_nCurValue, 77);
    EXPECT_EQ(asBack->m_nPreValue1, 1);
    EXPECT_EQ(asBack->m_nCurValue, 11);
}

// A V block shows its channel's simulated value through the gain (V01: 10 x 6.75 V from the slider panel);
// Close while simulating saves the project's V value (10 x 2.50), not the simulation's.
TEST_F(SavesTest, CloseWhileSimulatingSavesTheProjectsVValue) {
    Open(1);
    if (HasFatalFailure())
        return;
    auto* pAi = static_cast<CAinput*>(PlaceOnSheet(pView, 3, "Ai01", CPoint(40, 40)));
    auto* pV = static_cast<CV*>(PlaceOnSheet(pView, 33, "V01", CPoint(300, 40)));
    pAi->m_fValue = pView->m_program.m_analogValues[1] = 2.5f;
    pV->m_fValue = 25.0f; // as the V dialog sets it
    pView->Invalidate();
    pView->UpdateWindow();
    ASSERT_FLOAT_EQ(ShownBy(pView, pV), 25.0f);
    pDoc->SetModifiedFlag(); // the new project was never saved
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    CSimAnalogDlg* pSlider = pView->m_pSliderPanel;
    ASSERT_TRUE(Shown(pSlider));
    TypeInto(pSlider, CSimAnalogDlg::kFirstEdit, "6.75");
    pView->Invalidate();
    pView->UpdateWindow();
    ASSERT_FLOAT_EQ(ShownBy(pView, pV), 67.5f);

    CLorvoPCView* pOpened = CloseSavingThenOpen(ID_FILE_CLOSE, "closed-while-simulating-v.gfb");
    ASSERT_NE(pOpened, nullptr);
    const CFbdProgram& opened = pOpened->m_program;
    EXPECT_FLOAT_EQ(opened.m_vValues[1], 25.0f);
    EXPECT_FLOAT_EQ(opened.m_analogValues[1], 2.5f);
}

// The source named on a block's input pin ("?" without such a pin).
std::string SourceOf(CLorvoPCView* pView, const char* symbol, const char* pin) {
    for (const PinRecord& r : pView->m_program.m_pinTable.m_pins)
        if (r.m_strBlockSymbol == symbol && r.m_strPinNo == pin && r.m_nPinKind == 0)
            return std::string(r.m_strConnection.GetString());
    return "?";
}

// Select held on the relay picture at the display level: the HMI screens by hand, the first one shown.
void ShowHmiScreensByHand(platform::test::UiEnvironment& env, CLorvoPCView* pView) {
    const CPoint key = pView->m_panel.KeyCentre(panel::kKeySelect), scroll = pView->GetScrollPosition();
    const CPoint select(key.x - scroll.x, key.y - scroll.y);
    platform::test::Move(pView->GetSafeHwnd(), select);
    platform::test::Press(pView->GetSafeHwnd(), select);
    ASSERT_TRUE(env.Time().AdvanceUntil([&] { return pView->m_panel.m_bHmiShown == 1; }, 1000, 10));
    platform::test::Release(pView->GetSafeHwnd(), select);
    env.Pump();
}

// The HMI lines of the relay picture's keys edit the parameters the project stores. I01 enables T01 (B001,
// its own preset 5.00, fed by Ai01), C01 (B002, its own preset 40, fed by Ai01), T02 (B003, its own 7.00, fed
// by Ai01) and T03 (B004, 2.00, a constant of its own); each drives an output. H01, enabled by I01, shows the
// presets of T01, C01 and T03 on its first three lines. Every commit on a line gives the parameters fed by
// links their sources' values; while a run is on those are the run's values, which its end takes back, and
// what the user chose or typed on the line stays.
class HmiLineSavesTest : public SavesTest {
protected:
    void DrawHmiLineProgram() {
        PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
        PlaceOnSheet(pView, 3, "Ai01", CPoint(40, 200));
        auto timer = [&](const char* symbol, int number, float preset, CPoint at) {
            auto* t = static_cast<CTimer*>(PlaceOnSheet(pView, 20, symbol, at));
            t->m_nTimerNo = number;
            t->m_nTimeBase1 = 0;
            t->m_fPreset1 = preset;
        };
        timer("B001", 1, 5.0f, CPoint(300, 40));
        auto* c = static_cast<CCounter*>(PlaceOnSheet(pView, 21, "B002", CPoint(300, 200)));
        c->m_nCounterNo = 1;
        c->m_nPreset = 40;
        timer("B003", 2, 7.0f, CPoint(300, 360));
        timer("B004", 3, 2.0f, CPoint(300, 520));
        auto* h = static_cast<CHMI*>(PlaceOnSheet(pView, 10, "H01", CPoint(600, 600)));
        std::memset(h->m_screen, ' ', sizeof h->m_screen);
        const unsigned char lines[3][6] = {{0xF0, 'T', '0', '1', ' ', '1'},
                                           {0xF0, 'C', '0', '1', ' ', '1'},
                                           {0xF0, 'T', '0', '3', ' ', '1'}};
        for (int row = 0; row < 3; ++row)
            std::memcpy(h->m_screen + 16 * row, lines[row], sizeof lines[row]);
        const char* outputs[4] = {"Q01", "Q02", "Q03", "Q04"};
        const char* blocks[4] = {"B001", "B002", "B003", "B004"};
        for (int k = 0; k < 4; ++k) {
            PlaceOnSheet(pView, 5, outputs[k], CPoint(600, 40 + 120 * k));
            LinkOnSheet(pView, "I01", blocks[k], "1");
            LinkOnSheet(pView, blocks[k], outputs[k], "1");
        }
        LinkOnSheet(pView, "I01", "H01", "1");
        for (const auto& [to, pin] : {std::pair{"B001", "2"}, std::pair{"B002", "4"}, std::pair{"B003", "2"}})
            LinkOnSheet(pView, "Ai01", to, pin);
    }
    // What a project holds of the program: the four presets and the sources of T01's and C01's.
    struct Presets {
        float t1 = 0;
        std::string t1Source;
        int c1 = 0;
        std::string c1Source;
        float t2 = 0, t3 = 0;
    };
    static Presets PresetsOf(CLorvoPCView* pV) {
        Presets p;
        auto block = [&](const char* symbol) { return pV->m_editor.FindBlock(symbol); };
        if (auto* t = dynamic_cast<CTimer*>(block("B001")))
            p.t1 = t->m_fPreset1;
        if (auto* c = dynamic_cast<CCounter*>(block("B002")))
            p.c1 = c->m_nPreset;
        if (auto* t = dynamic_cast<CTimer*>(block("B003")))
            p.t2 = t->m_fPreset1;
        if (auto* t = dynamic_cast<CTimer*>(block("B004")))
            p.t3 = t->m_fPreset1;
        p.t1Source = SourceOf(pV, "B001", "2");
        p.c1Source = SourceOf(pV, "B002", "4");
        return p;
    }
    static void ExpectPresets(const Presets& got, const Presets& want) {
        EXPECT_FLOAT_EQ(got.t1, want.t1) << "T01's own preset";
        EXPECT_EQ(got.t1Source, want.t1Source) << "T01's preset's source";
        EXPECT_EQ(got.c1, want.c1) << "C01's own preset";
        EXPECT_EQ(got.c1Source, want.c1Source) << "C01's preset's source";
        EXPECT_FLOAT_EQ(got.t2, want.t2) << "T02's own preset";
        EXPECT_FLOAT_EQ(got.t3, want.t3) << "T03's own preset";
    }
    // Saved, closed and opened again: what the file holds.
    Presets Saved(const std::string& name) {
        CLorvoPCDoc* pOpened = SaveCloseAndOpen(env.Folder() + "/" + name);
        EXPECT_NE(pOpened, nullptr);
        pDoc = pOpened;
        pView = pOpened ? pOpened->FirstView() : nullptr;
        return pView ? PresetsOf(pView) : Presets{};
    }
    // A Zeph-12HR-D project (Ai01 and Ai02) with the program above drawn on its sheet.
    void OpenWithHmiLineProgram() {
        Open(1);
        if (HasFatalFailure())
            return;
        DrawHmiLineProgram();
    }
    // The slider panel of the run RunWithAi01At675 started.
    CSimAnalogDlg* pSlider = nullptr;
    // Simulator on with I01 on and Ai01 at 6.75 V on the slider panel, then View > Key Pad: waits until H01 is
    // shown and the run has written 6.75 into T01's preset.
    void RunWithAi01At675() {
        Command(ID_VIEW_SIMULATOR);
        ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
        ClickButton(pView->m_pIoStatusPanel, CInputStatusDlg::kFirstI);
        pSlider = pView->m_pSliderPanel;
        ASSERT_TRUE(Shown(pSlider));
        TypeInto(pSlider, CSimAnalogDlg::kFirstEdit, "6.75");
        Command(ID_VIEW_KEYPAD);
        ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
        ASSERT_TRUE(env.Time().AdvanceUntil(
            [&] { return pView->m_panel.m_nHmiCount == 1 && std::abs(PresetsOf(pView).t1 - 6.75f) < 1e-4f; },
            5000, 10));
    }
    // Simulation > Pause, then Ai01 to 3.00 V: the slider panel belongs to the sheet's view, so View > FBD, the
    // value, View > Key Pad. No scan while paused shows the active screen again: the screens by hand.
    void PauseAndSetAi01To300() {
        Command(ID_SIM_PAUSE);
        ASSERT_EQ(pView->m_simulator.m_bRefresh, 1);
        env.Respond().Expect(CQuestionDlg::IDD,
                             [](platform::test::DialogDriver& d) { d.Cancel(); }); // no align
        Command(ID_VIEW_FBD);
        ASSERT_EQ(pView->m_panel.m_bKeyPad, 0);
        ASSERT_TRUE(Shown(pSlider));
        TypeInto(pSlider, CSimAnalogDlg::kFirstEdit, "3.00");
        Command(ID_VIEW_KEYPAD);
        ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
        ShowHmiScreensByHand(env, pView);
    }
    // Simulator off once the panel's commit has settled: the project, and the file Save writes, hold `want`.
    void StopThenExpectSaved(const Presets& want, const std::string& file) {
        env.Time().Advance(800);
        Command(ID_VIEW_SIMULATOR);
        ASSERT_EQ(pView->m_simulator.m_bSimulation, 0);
        {
            SCOPED_TRACE("after Simulator off");
            ExpectPresets(PresetsOf(pView), want);
        }
        SCOPED_TRACE("saved");
        ExpectPresets(Saved(file), want);
    }
};

// While the simulation runs (I01 on, Ai01 at 6.75 V on the slider panel, so the run shows 6.75 in the presets
// fed by it) the user works on H01's lines in Key Pad mode: OK changes the sources' values written into T01,
// C01 and T02 only for the run; after Simulator off the project holds, and Save writes, their own presets,
// the source the user chose on a line (Ai02) and the constant the user typed (T03: the tens digit up, 12.00).
struct HmiLineCommit {
    const char* name;
    bool bPause;      // Simulation > Pause, then Ai01 to 3.00 V on the slider panel, before the keys
    const char* keys; // on the relay picture, over H01
    float t1;         // what the project holds after Simulator off, and the saved file
    const char* t1Source;
    int c1;
    const char* c1Source;
    float t3;
};

void PrintTo(const HmiLineCommit& c, std::ostream* os) {
    *os << c.name;
}

class HmiLineCommitTest : public HmiLineSavesTest, public ::testing::WithParamInterface<HmiLineCommit> {};

TEST_P(HmiLineCommitTest, TheRunsValuesStayOutOfTheProject) {
    const HmiLineCommit& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenWithHmiLineProgram());
    ASSERT_NO_FATAL_FAILURE(RunWithAi01At675());
    if (c.bPause) {
        ASSERT_NO_FATAL_FAILURE(PauseAndSetAi01To300());
    }
    PressPanelKeys(pView, c.keys);
    ASSERT_EQ(pView->m_panel.m_bHmiValueEdit, 0) << "committed";
    EXPECT_TRUE(pDoc->IsModified());
    StopThenExpectSaved({c.t1, c.t1Source, c.c1, c.c1Source, 7.0f, c.t3}, std::string(c.name) + ".gfb");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HmiLineCommitTest,
    ::testing::Values(
        // T01's line: its source A01 stepped up to A02 (0 V), OK.
        HmiLineCommit{"TimerSourceStepped", false, "SSUO", 5.0f, "Ai02", 40, "Ai01", 2.0f},
        // C01's line: the same.
        HmiLineCommit{"CounterSourceStepped", false, "SDSUO", 5.0f, "Ai01", 40, "Ai02", 2.0f},
        // Paused, Ai01 at 3.00 V: OK on T03's line as it stands.
        HmiLineCommit{"PausedThenOkOnAnotherLine", true, "SDDSO", 5.0f, "Ai01", 40, "Ai01", 2.0f},
        // T03's line: the tens digit up (02.00 to 12.00), OK.
        HmiLineCommit{"ConstantTyped", false, "SDDSUO", 5.0f, "Ai01", 40, "Ai01", 12.0f}),
    [](const ::testing::TestParamInfo<HmiLineCommit>& info) { return info.param.name; });

// OK on a clock switch's line ends as on the other lines: while the simulation stands paused after Ai01 went to
// 3.00 V on the slider panel, OK on R01's ON time (H01's fourth line, the hour up from 08 to 09) brings the
// presets fed by Ai01 in for the run; after Simulator off the project holds, and Save writes, their own presets
// and the hour the user stored.
TEST_F(HmiLineSavesTest, ClockSwitchLineWhilePausedLeavesTheSourcedPresetsTheProjects) {
    ASSERT_NO_FATAL_FAILURE(OpenWithHmiLineProgram());
    auto* r = static_cast<CRTC*>(PlaceOnSheet(pView, 22, "B005", CPoint(300, 680)));
    r->m_nRtcNo = 1, r->m_nMode = 0, r->m_nOnHour = 8, r->m_nOnMinute = 30;
    LinkOnSheet(pView, "I01", "B005", "1");
    PlaceOnSheet(pView, 8, "M01", CPoint(600, 680));
    LinkOnSheet(pView, "B005", "M01", "1");
    auto* h = static_cast<CHMI*>(pView->m_editor.FindBlock("H01"));
    ASSERT_NE(h, nullptr);
    const unsigned char line[6] = {0xF0, 'R', '0', '1', ' ', '2'};
    std::memcpy(h->m_screen + 48, line, sizeof line);
    ASSERT_NO_FATAL_FAILURE(RunWithAi01At675());
    ASSERT_NO_FATAL_FAILURE(PauseAndSetAi01To300());
    PressPanelKeys(pView, "SDDDSUO");
    ASSERT_EQ(pView->m_panel.m_bHmiValueEdit, 0) << "committed";
    EXPECT_EQ(r->m_nOnHour, 9);
    {
        SCOPED_TRACE("while paused, after OK");
        EXPECT_NEAR(PresetsOf(pView).t1, 3.0f, 1e-4f) << "the run's value of T01's source";
    }
    ASSERT_NO_FATAL_FAILURE(StopThenExpectSaved({5.0f, "Ai01", 40, "Ai01", 7.0f, 2.0f}, "clockline.gfb"));
    SCOPED_TRACE("saved");
    auto* saved = dynamic_cast<CRTC*>(pView ? pView->m_editor.FindBlock("B005") : nullptr);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->m_nOnHour, 9);
}

// Without a run the sources' values are the project's: OK on T01's line gives the presets fed by Ai01 the
// value of their source (2.50 V, as Ai01's property dialog set it: T01 and T02 2.50, C01 250), and Save
// writes them. No HMI block is active without a run: the screens are shown by hand.
TEST_F(HmiLineSavesTest, WithoutARunTheSourcesValueIsTheProjects) {
    ASSERT_NO_FATAL_FAILURE(OpenWithHmiLineProgram());
    env.Respond().Expect(CAinputDlg::IDD, [](platform::test::DialogDriver& d) {
        d.SetText(CAinputDlg::kValueEdit, "2.50");
        d.Ok();
    });
    pView->EditBlockParams(pView->m_editor.FindBlock("Ai01"));
    ASSERT_TRUE(env.Respond().VerifyAllAnswered());
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    ShowHmiScreensByHand(env, pView);
    PressPanelKeys(pView, "SSO");
    ASSERT_EQ(pView->m_panel.m_bHmiValueEdit, 0) << "committed";
    const Presets want{2.5f, "Ai01", 250, "Ai01", 2.5f, 2.0f};
    {
        SCOPED_TRACE("after OK");
        ExpectPresets(PresetsOf(pView), want);
    }
    SCOPED_TRACE("saved");
    ExpectPresets(Saved("offline.gfb"), want);
}

// Monitoring the emulated relay shows its values in the same fields: the relay's counter (counting I01's
// rising edges) feeds a timer's preset, an add/subtract block's V1 and a data register's input; the relay's
// arithmetic result and register value are shown. The relay's analog inputs change between the polls: the
// analog input blocks show the relay's volts and the V blocks the relay's values through the project's gains
// and offsets (V01 and V02 of channels whose analog input block is on the sheet, V03 and V04 of channels
// without one, V02 also feeding a register's input). Monitor off, Quit and a link lost while monitoring
// leave the project saving the bytes it saved before, unmodified.
class MonitoredProjectTest : public Saving<RelayProgramTest> {
protected:
    void SetUp() override {
        Saving<RelayProgramTest>::SetUp();
        if (HasFatalFailure())
            return;
        CCounter& c = m_builder.Add<CCounter>(21, "B003");
        c.m_nCounterNo = 1, c.m_nPreset = 100, c.m_nPinCount = 5;
        m_builder.In("B003", "1", "I01");
        for (const char* pin : {"2", "3", "4"})
            m_builder.Free("B003", pin);
        m_builder.Out("B003");
        CTimer& t = m_builder.Add<CTimer>(20, "B004");
        t.m_nTimerNo = 1, t.m_fPreset1 = 2.0f, t.m_nPinCount = 3;
        m_builder.In("B004", "1", "I02");
        m_builder.In("B004", "2", "B003");
        m_builder.Out("B004");
        CAS& as = m_builder.Add<CAS>(50, "B005");
        as.m_nBlockNo = 1, as.m_nPreValue2 = 7, as.m_nPinCount = 5;
        m_builder.In("B005", "1", "I01");
        m_builder.In("B005", "2", "B003");
        m_builder.Free("B005", "3");
        m_builder.Free("B005", "4");
        m_builder.Out("B005");
        // A data register enabled by I01 whose input the source feeds.
        auto addRegister = [&](const char* symbol, int number, int preset, const char* source) {
            CDR& dr = m_builder.Add<CDR>(39, symbol);
            dr.m_nDrNo = number, dr.m_nPreset = preset, dr.m_nPinCount = 3;
            m_builder.In(symbol, "1", "I01");
            m_builder.In(symbol, "2", source);
            m_builder.Out(symbol);
        };
        addRegister("B006", 1, 0, "B003");
        // The analog blocks: Ai01 and Ai02 with the values their property dialogs gave them; the V blocks of
        // channels 1 to 4; register 2's input fed by V02.
        m_builder.Add<CAinput>(3, "Ai01").m_fValue = 2.5f;
        m_builder.Out("Ai01");
        m_builder.Add<CAinput>(3, "Ai02").m_fValue = 1.2f;
        m_builder.Out("Ai02");
        for (const char* v : {"V01", "V02", "V03", "V04"}) {
            m_builder.Add<CV>(33, v);
            m_builder.Out(v);
        }
        addRegister("B007", 2, 33, "V02");
        // A temperature input with the tenths its panel left, feeding register 3's input.
        m_builder.Add<CAT>(37, "AT01").m_nParam = 123;
        m_builder.Out("AT01");
        addRegister("B008", 3, 44, "AT01");
        // An analog output of 2.50 V, and a comparator of Ai01 and Ai02 with constants of its own.
        CAQ& aq = m_builder.Add<CAQ>(38, "AQ01");
        aq.m_nParam = 250;
        m_builder.Free("AQ01", "1");
        CAnalogCompare& g = m_builder.Add<CAnalogCompare>(23, "B009");
        g.m_nBlockNo = 1, g.m_nPinCount = 5, g.m_fPreValue1 = 1.0f, g.m_fPreValue2 = 2.0f, g.m_fRefValue = 0.5f;
        m_builder.In("B009", "1", "I01");
        m_builder.In("B009", "2", "Ai01");
        m_builder.In("B009", "3", "Ai02");
        m_builder.Free("B009", "4");
        m_builder.Out("B009");
        KeepOnRelay(3.1f);
        pView->m_program.RestoreDiagramFrom(m_builder.program);
        int n = 0;
        for (CItemBase* p : pView->m_program.m_blockList.m_blocks)
            p->m_ptPos = CPoint(40 + 300 * (n / 5), 40 + 180 * (n % 5)), ++n;
        // The project's analog channels: the analog inputs' values (as opening the project leaves them, and
        // 0.5 V on channel 3 as the V03 dialog set it), gains and offsets.
        CFbdProgram& prog = pView->m_program;
        prog.m_analogValues[1] = 2.5f;
        prog.m_analogValues[2] = 1.2f;
        prog.m_analogValues[3] = 0.5f;
        const int gains[4] = {10, 25, 3, 100}, offsets[4] = {5, -7, 0, 12};
        for (int k = 0; k < 4; ++k) {
            prog.m_analogGain[k] = gains[k];
            prog.m_analogOffset[k] = offsets[k];
            prog.m_analogOffsetPos[k] = offsets[k] < 0 ? 0 : 1;
        }
        // The V values the V dialogs set: gain x value + offset.
        const float vValues[4] = {30.0f, 23.0f, 1.5f, 12.0f};
        for (int k = 0; k < 4; ++k)
            static_cast<CV*>(Block(("V0" + std::to_string(k + 1)).c_str()))->m_fValue = vValues[k];
        env.Respond().SetDefaultMessageBoxAnswer(IDOK);
        env.Respond().OnDialog(776, [this](platform::test::DialogDriver& d) {
            if (d.Dialog())
                m_messages.emplace_back((const char*)static_cast<CMessageDlg*>(d.Dialog())->m_strText);
            d.Click(IDCANCEL);
        });
    }
    CItemBase* Block(const char* symbol) { return pView->m_editor.FindBlock(symbol); }
    // The relay's program runs (the relay starts it with the request after its Run).
    bool RelayProgramRuns() {
        return relay.With([&](auto&) { return m_runner->Program() != nullptr; });
    }
    // The relay's analog inputs A01-A04 in hundredths of a volt (its program runs while monitoring).
    void RelayAnalogInputs(std::initializer_list<int> hundredths) {
        relay.With([&](auto&) {
            ASSERT_NE(m_runner->Program(), nullptr);
            int n = 1;
            for (int h : hundredths)
                m_runner->Program()->m_analogValues[n++] = (float)h / 100.0f;
        });
    }
    // The value line under a block as the sheet draws it now.
    std::string ShownValue(const char* symbol) {
        pView->Invalidate();
        pView->UpdateWindow();
        CItemBase* p = Block(symbol);
        char text[32] = "";
        BlockViewScope drawn(&pView->m_program); // the tables the sheet's painting reads
        if (auto* v = dynamic_cast<CV*>(p))
            std::snprintf(text, sizeof text, "%4.2f", v->ComputeValue());
        else if (p != nullptr)
            std::snprintf(text, sizeof text, "%4.2f",
                          pView->m_program.m_analogValues[AnalogChannel(p->m_strSymbol, 2)]);
        return text;
    }
    // The values under V01-V04, Ai01 and Ai02 as the sheet draws them now.
    std::vector<std::string> ShownNow() {
        return {ShownValue("V01"), ShownValue("V02"),  ShownValue("V03"),
                ShownValue("V04"), ShownValue("Ai01"), ShownValue("Ai02")};
    }
    // The project's values of the other blocks, unlike the relay's.
    void GiveProjectValues() {
        auto* as = static_cast<CArithBlock*>(Block("B005"));
        auto* dr = static_cast<CDR*>(Block("B006"));
        ASSERT_TRUE(as && dr);
        as->m_nPreValue1 = 5;
        as->m_nCurValue = 11;
        dr->m_nPreset = 40;
        dr->m_nCurValue = 77;
        dr->m_nValue = 1;
    }
    void MonitorOn() {
        env.Respond().Expect(775, [](platform::test::DialogDriver& d) { d.Click(IDCANCEL); }); // no Read
        Command(ID_VIEW_MONITOR);
        ASSERT_EQ(pView->m_session.m_bMonitoring, 1);
    }
    // While monitoring: I01 forced on from the I/O status panel, so the relay's counter counts 1; the relay's
    // analog inputs changed twice, each shown; then I09, the first analog input, forced on.
    void PollChangingValues() {
        auto* t = static_cast<CTimer*>(Block("B004"));
        auto* as = static_cast<CArithBlock*>(Block("B005"));
        auto* dr = static_cast<CDR*>(Block("B006"));
        auto* dr2 = static_cast<CDR*>(Block("B007"));
        ASSERT_TRUE(t && as && dr && dr2);
        Command(ID_PANEL_IO_STATUS);
        CInputStatusDlg* pIo = pView->m_pIoStatusPanel;
        ASSERT_TRUE(Shown(pIo));
        ClickButton(pIo, CInputStatusDlg::kFirstI);
        // The relay's values: the result 1 + 7, the register's 1; the timer's preset from the count, 0.01 s.
        ASSERT_TRUE(PollUntil([&] { return as->m_nCurValue == 8; })) << as->m_nCurValue;
        ASSERT_TRUE(PollUntil([&] { return dr->m_nCurValue == 1 && as->m_nPreValue1 == 1; }));
        EXPECT_FLOAT_EQ(t->m_fPreset1, 0.01f);
        EXPECT_EQ(dr->m_nPreset, 1);
        // The relay's analog inputs 3.40, 0.75, 8.05 and 1.10 V: V01 10 x 3.40 + 5, V02 25 x 0.75 - 7, V03
        // 3 x 8.05, V04 100 x 1.10 + 12; register 2's input V02 in hundredths.
        RelayAnalogInputs({340, 75, 805, 110});
        const std::vector<std::string> firstPoll = {"39.00", "11.75", "24.15", "122.00", "3.40", "0.75"};
        ASSERT_TRUE(PollUntil([&] { return ShownNow() == firstPoll; }))
            << ::testing::PrintToString(ShownNow());
        EXPECT_EQ(dr2->m_nPreset, 1175);
        // The comparator works on the relay's analog inputs, 3.40 and 0.75 V.
        auto* g = static_cast<CAnalogCompare*>(Block("B009"));
        ASSERT_NE(g, nullptr);
        EXPECT_FLOAT_EQ(g->m_fCurValue1, 3.4f);
        EXPECT_FLOAT_EQ(g->m_fCurValue2, 0.75f);
        // The relay's output AQ01 (its 2.50 V, 250 hundredths) is the block's value, and the relay's
        // temperature on AT01, 23.5 degrees, is what register 3's input takes from the block.
        auto* aq = static_cast<CAQ*>(Block("AQ01"));
        auto* dr3 = static_cast<CDR*>(Block("B008"));
        ASSERT_TRUE(aq && dr3);
        relay.With([&](auto&) { m_runner->Program()->m_nTempValues[1] = 235; });
        ASSERT_TRUE(PollUntil([&] { return aq->m_nCurValue == 250 && dr3->m_nPreset == 235; }))
            << aq->m_nCurValue << " " << dr3->m_nPreset;
        // Then 6.20, 4.44, 0.30 and 9.99 V.
        RelayAnalogInputs({620, 444, 30, 999});
        const std::vector<std::string> secondPoll = {"67.00", "104.00", "0.90", "1011.00", "6.20", "4.44"};
        ASSERT_TRUE(PollUntil([&] { return ShownNow() == secondPoll; }))
            << ::testing::PrintToString(ShownNow());
        EXPECT_EQ(dr2->m_nPreset, 10400);
        // The sheet goes on showing the relay's analog values.
        ClickButton(pIo, CInputStatusDlg::kFirstI + 8);
        ASSERT_TRUE(PollUntil([&] { return ShownNow() == secondPoll; }))
            << ::testing::PrintToString(ShownNow());
    }
    // The sheet as the project shows it: V01 10 x 2.50 + 5, V02 25 x 1.20 - 7, V03 3 x 0.50, V04 12.
    const std::vector<std::string> m_projectShows = {"30.00", "23.00", "1.50", "12.00", "2.50", "1.20"};
    std::vector<std::string> m_messages;
};

enum class MonitorEnd { MonitorOff, Quit, LinkLost };

class MonitorSavesTest : public MonitoredProjectTest, public ::testing::WithParamInterface<MonitorEnd> {};

TEST_P(MonitorSavesTest, MonitoredValuesLeaveTheSavedBytes) {
    auto* t = static_cast<CTimer*>(Block("B004"));
    auto* as = static_cast<CArithBlock*>(Block("B005"));
    auto* dr = static_cast<CDR*>(Block("B006"));
    auto* dr2 = static_cast<CDR*>(Block("B007"));
    auto* ai1 = static_cast<CAinput*>(Block("Ai01"));
    ASSERT_TRUE(t && as && dr && dr2 && ai1);
    GiveProjectValues();
    // The relay's display language is the project's too: the first monitoring takes it (without marking the
    // project: it is the relay's, no edit of the user's), so the project is saved after one, and the saved
    // bytes hold the relay's language before the monitoring the test compares.
    MonitorOn();
    Command(ID_VIEW_MONITOR);
    ASSERT_EQ(pView->m_session.m_bMonitoring, 0);
    ASSERT_EQ(ShownNow(), m_projectShows);
    const std::string before = SaveAs("monitor-before.gfb");
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(pDoc->IsModified());

    MonitorOn();
    PollChangingValues();
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(pDoc->IsModified());

    switch (GetParam()) {
        case MonitorEnd::MonitorOff:
            Command(ID_VIEW_MONITOR);
            break;
        case MonitorEnd::Quit:
            Command(ID_ONLINE_QUIT);
            break;
        case MonitorEnd::LinkLost:
            // The relay no longer answers: the next exchange fails and monitoring ends.
            relay.InjectFault({relayemu::FaultKind::NoReply, -1, "", 0});
            ASSERT_TRUE(PollUntil([&] { return pView->m_session.m_bMonitoring == 0; }));
            EXPECT_FALSE(m_messages.empty() && env.Respond().Boxes().empty()) << "the user is told";
            break;
    }
    ASSERT_EQ(pView->m_session.m_bMonitoring, 0);
    EXPECT_FLOAT_EQ(t->m_fPreset1, 2.0f);
    EXPECT_EQ(as->m_nPreValue1, 5);
    EXPECT_EQ(as->m_nCurValue, 11);
    EXPECT_EQ(dr->m_nCurValue, 77);
    EXPECT_EQ(dr2->m_nPreset, 33);
    EXPECT_FLOAT_EQ(ai1->m_fValue, 2.5f);
    // The live values are cleared: the comparator's working operands and the output's value; the
    // temperature input has its project's tenths again, which register 3's input had before.
    auto* g = static_cast<CAnalogCompare*>(Block("B009"));
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->m_fCurValue1, 0.0f);
    EXPECT_FLOAT_EQ(g->m_fCurValue2, 0.0f);
    EXPECT_FLOAT_EQ(g->m_fPreValue1, 1.0f);
    EXPECT_FLOAT_EQ(g->m_fPreValue2, 2.0f);
    EXPECT_EQ(static_cast<CAQ*>(Block("AQ01"))->m_nCurValue, 0);
    EXPECT_EQ(static_cast<CAQ*>(Block("AQ01"))->m_nParam, 250);
    EXPECT_EQ(static_cast<CAT*>(Block("AT01"))->m_nParam, 123);
    EXPECT_EQ(static_cast<CDR*>(Block("B008"))->m_nPreset, 44);
    // The sheet shows the project's values again.
    EXPECT_EQ(ShownNow(), m_projectShows);
    EXPECT_FALSE(pDoc->IsModified());
    const std::string after = SaveAs("monitor-after.gfb");
    EXPECT_TRUE(after == before) << "bytes that differ: " << Differences(before, after);
}

// While monitoring no block's property dialog opens, so the relay's values the sheet shows are never the
// start of an edit: a double click on Ai01 or V02 does nothing, nor does the right press (no menu), and Edit >
// Properties (Space) and the Parameter List are greyed, their commands dropped. After Monitor off the
// project's values are back and the same double clicks open the dialogs: Ai01 set to 3.00 V is channel 1 of
// the analog table, V01 10 x 3.00 + 5; V02 set to 0.80 V gives channel 2 and Ai02 0.80, V02 25 x 0.80 - 7;
// channel 3 keeps the project's 0.50 V (V03 1.50), V04 its 12. A second monitoring ends with those values.
TEST_F(MonitoredProjectTest, NoInputDialogOpensWhileMonitoringAndOneSetAfterStaysTheProjects) {
    auto* ai1 = static_cast<CAinput*>(Block("Ai01"));
    auto* ai2 = static_cast<CAinput*>(Block("Ai02"));
    CItemBase* v2 = Block("V02");
    ASSERT_TRUE(ai1 && ai2 && v2);
    const HWND hView = pView->GetSafeHwnd();
    auto onBlock = [&](const CItemBase* p) { return ClientOf(*pView, p->m_ptPos + CPoint(30, 30)); };
    auto doubleClick = [&](const CItemBase* p) {
        platform::test::Move(hView, onBlock(p));
        platform::test::DoubleClick(hView, onBlock(p));
        env.Pump();
    };
    // A click on Ai01 selects it, so Properties has a block to list.
    platform::test::Move(hView, onBlock(ai1));
    platform::test::Click(hView, onBlock(ai1));
    ASSERT_EQ(pView->m_editor.m_nSelBlocks, 1);
    pDoc->SetModifiedFlag(FALSE);
    MonitorOn();
    PollChangingValues();
    if (HasFatalFailure())
        return;

    int nMenus = 0;
    platform::SetPopupMenuHook([&nMenus](const platform::PopupMenuRequest&) -> std::optional<UINT> {
        ++nMenus;
        return ID_EDIT_PROPERTIES;
    });
    doubleClick(ai1);
    doubleClick(v2);
    platform::test::Move(hView, onBlock(ai1));
    platform::test::RightClick(hView, onBlock(ai1));
    env.Pump();
    platform::SetPopupMenuHook(nullptr);
    EXPECT_EQ(nMenus, 0) << "no menu from the right press";
    ASSERT_EQ(pView->m_editor.m_nSelBlocks, 1) << "Ai01 still selected";
    EXPECT_FALSE(Update(ID_EDIT_PROPERTIES).m_bEnabled);
    EXPECT_FALSE(Update(ID_EDIT_PARAMETER_LIST).m_bEnabled);
    Command(ID_EDIT_PROPERTIES);
    Command(ID_EDIT_PARAMETER_LIST);
    for (UINT nDialog : {(UINT)CAinputDlg::IDD, (UINT)CVDlg::IDD, (UINT)CParamListDlg::IDD})
        EXPECT_EQ(env.Respond().DialogCount(nDialog), 0) << "dialog " << nDialog;
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(pView->m_session.m_bMonitoring, 1);

    Command(ID_VIEW_MONITOR);
    ASSERT_EQ(pView->m_session.m_bMonitoring, 0);
    const CFbdProgram& prog = pView->m_program;
    EXPECT_FLOAT_EQ(ai1->m_fValue, 2.5f);
    EXPECT_FLOAT_EQ(prog.m_analogValues[1], 2.5f);
    EXPECT_FLOAT_EQ(ai2->m_fValue, 1.2f);
    EXPECT_FLOAT_EQ(prog.m_analogValues[2], 1.2f);
    EXPECT_EQ(ShownNow(), m_projectShows);
    EXPECT_FALSE(pDoc->IsModified());

    env.Respond().Expect(CAinputDlg::IDD, [](platform::test::DialogDriver& d) {
        d.SetText(CAinputDlg::kValueEdit, "3.00");
        d.Ok();
    });
    doubleClick(ai1);
    env.Respond().Expect(CVDlg::IDD, [](platform::test::DialogDriver& d) {
        EXPECT_STREQ(d.Text(CVDlg::kNames), "V02");
        d.SetText(CVDlg::kValueEdit, "0.80");
        d.Ok();
    });
    doubleClick(v2);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_TRUE(pDoc->IsModified());
    const std::vector<std::string> edited = {"35.00", "13.00", "1.50", "12.00", "3.00", "0.80"};
    auto expectEdited = [&] {
        EXPECT_FLOAT_EQ(ai1->m_fValue, 3.0f);
        EXPECT_FLOAT_EQ(prog.m_analogValues[1], 3.0f);
        EXPECT_FLOAT_EQ(ai2->m_fValue, 0.8f);
        EXPECT_FLOAT_EQ(prog.m_analogValues[2], 0.8f);
        EXPECT_FLOAT_EQ(prog.m_analogValues[3], 0.5f);
        EXPECT_EQ(ShownNow(), edited);
    };
    expectEdited();
    MonitorOn();
    ASSERT_TRUE(PollUntil([&] { return ShownValue("Ai01") != "3.00"; })) << "the relay's value shows";
    Command(ID_VIEW_MONITOR);
    ASSERT_EQ(pView->m_session.m_bMonitoring, 0);
    expectEdited();
}

// Monitor's offer to read the relay's program, taken: the Read replaces the project, and what it took stays
// the project's after monitoring. The relay's program holds V02 and AT01 (which the Read makes as new blocks:
// the temperature input without the tenths the old project's AT01 had); V02 shows the relay's analog input 2
// through the calibration the Read took (gain 10, offset 0) while monitoring, and the Read's value again
// after Monitor off; the analog table is the one the Read left.
TEST_F(MonitoredProjectTest, ReadWhileMonitoringKeepsWhatTheReadTook) {
    pDoc->SetModifiedFlag(FALSE);
    env.Respond().Expect(775, [](platform::test::DialogDriver& d) { d.Ok(); }); // Read: Yes
    Command(ID_VIEW_MONITOR);
    ASSERT_TRUE(PollUntil([&] {
        return pView->m_session.m_bUploading == 0 && pView->m_session.m_bMonitoring == 1 &&
               RelayProgramRuns();
    }));
    ASSERT_NE(Block("V02"), nullptr);
    auto* at = dynamic_cast<CAT*>(Block("AT01"));
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->m_nParam, 0);
    ASSERT_EQ(pView->m_program.m_analogGain[1], 10);
    ASSERT_EQ(pView->m_program.m_analogOffset[1], 0);
    const std::vector<float> readTable(std::begin(pView->m_program.m_analogValues),
                                       std::end(pView->m_program.m_analogValues));
    const std::string readShows = ShownValue("V02");
    RelayAnalogInputs({340, 75, 805, 110});
    ASSERT_TRUE(PollUntil([&] { return ShownValue("V02") == "7.50"; })) << ShownValue("V02");

    Command(ID_VIEW_MONITOR);
    ASSERT_EQ(pView->m_session.m_bMonitoring, 0);
    EXPECT_EQ(ShownValue("V02"), readShows);
    EXPECT_EQ(at->m_nParam, 0);
    EXPECT_TRUE(std::equal(readTable.begin(), readTable.end(), std::begin(pView->m_program.m_analogValues)));
}

// Close All from another project while this one monitors asks to save it first (then whether to stop
// monitoring): the file gets the project's values, not the relay's the sheet shows. The project reopened
// holds them as the file keeps them (the V blocks' values as the reader takes them into the V table).
TEST_F(MonitoredProjectTest, CloseAllWhileMonitoringSavesTheProjectsValues) {
    CLorvoPCDoc* pMonitored = pDoc;
    CLorvoPCDoc* pOther = NewProject(3);
    ASSERT_NE(pOther, nullptr);
    Frame()->MDIActivate(pView->GetParentFrame());
    env.Pump();
    ASSERT_EQ(ActiveView(), pView);
    GiveProjectValues();
    ASSERT_EQ(ShownNow(), m_projectShows);
    // The values given stand for the user's edits, which mark the project modified (Monitor itself marks
    // nothing: the relay's display settings it takes are no edit).
    pMonitored->SetModifiedFlag(TRUE);
    MonitorOn();
    ASSERT_TRUE(pMonitored->IsModified());
    PollChangingValues();
    if (HasFatalFailure())
        return;

    Frame()->MDIActivate(pOther->FirstView()->GetParentFrame());
    env.Pump();
    ASSERT_TRUE(Update(ID_FILE_CLOSE_ALL).m_bEnabled);
    CLorvoPCView* pOpened = CloseSavingThenOpen(ID_FILE_CLOSE_ALL, "closed-while-monitoring.gfb");
    pView = nullptr; // closed
    ASSERT_NE(pOpened, nullptr);
    const CFbdProgram& opened = pOpened->m_program;
    auto block = [&](const char* symbol) -> const CItemBase* { return pOpened->m_editor.FindBlock(symbol); };
    for (const auto& [n, value] :
         {std::pair{1, 30.0f}, std::pair{2, 23.0f}, std::pair{3, 1.5f}, std::pair{4, 12.0f}})
        EXPECT_FLOAT_EQ(opened.m_vValues[n], value) << "V0" << n;
    const auto* ai1 = dynamic_cast<const CAinput*>(block("Ai01"));
    const auto* t = dynamic_cast<const CTimer*>(block("B004"));
    const auto* as = dynamic_cast<const CArithBlock*>(block("B005"));
    const auto* dr = dynamic_cast<const CDR*>(block("B006"));
    const auto* dr2 = dynamic_cast<const CDR*>(block("B007"));
    ASSERT_TRUE(ai1 && t && as && dr && dr2);
    EXPECT_FLOAT_EQ(ai1->m_fValue, 2.5f);
    EXPECT_FLOAT_EQ(t->m_fPreset1, 2.0f);
    EXPECT_EQ(as->m_nPreValue1, 5);
    EXPECT_EQ(as->m_nCurValue, 11);
    EXPECT_EQ(dr->m_nPreset, 40);
    EXPECT_EQ(dr->m_nCurValue, 77);
    EXPECT_EQ(dr2->m_nPreset, 33);
}

// The same while monitoring: the relay runs I01 enabling T01 (B002, its own preset 5.00, fed by Ai01) and
// H01, enabled by I03, which is off, showing T01's preset. The relay's analog inputs at 3.40 and 0.75 V: the
// monitor shows 3.40 in T01's preset. On the screens shown by hand the user steps the preset's source A01 up
// to A02 and presses OK: the preset shows A02's 0.75 V, the monitor's value, which Monitor off takes back;
// the project keeps its own 5.00 with the source the user chose, and Save writes them.
class HmiLineMonitorTest : public Saving<RelayProgramTest> {
protected:
    void SetUp() override {
        Saving<RelayProgramTest>::SetUp();
        if (HasFatalFailure())
            return;
        m_builder.Add(2, "I03");
        m_builder.Add(3, "Ai01");
        m_builder.Out("Ai01");
        CTimer& t = m_builder.Add<CTimer>(20, "B002");
        t.m_nTimerNo = 1, t.m_nTimeBase1 = 0, t.m_fPreset1 = 5.0f, t.m_nPinCount = 3;
        m_builder.In("B002", "1", "I01");
        m_builder.In("B002", "2", "Ai01");
        m_builder.Out("B002");
        m_builder.Add(5, "Q02");
        m_builder.In("Q02", "1", "B002");
        auto& h = static_cast<CHMI&>(m_builder.Add(10, "H01"));
        std::memset(h.m_screen, ' ', sizeof h.m_screen);
        const unsigned char line[6] = {0xF0, 'T', '0', '1', ' ', '1'};
        std::memcpy(h.m_screen, line, sizeof line);
        m_builder.In("H01", "1", "I03");
        KeepOnRelay(3.1f);
        // The project: the same blocks drawn on the sheet (the relay's I02, B001 and Q01 are not needed).
        PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
        PlaceOnSheet(pView, 2, "I03", CPoint(40, 200));
        PlaceOnSheet(pView, 3, "Ai01", CPoint(40, 360));
        auto* pTimer = static_cast<CTimer*>(PlaceOnSheet(pView, 20, "B002", CPoint(300, 40)));
        pTimer->m_nTimerNo = 1, pTimer->m_nTimeBase1 = 0, pTimer->m_fPreset1 = 5.0f;
        PlaceOnSheet(pView, 5, "Q02", CPoint(600, 40));
        auto* pHmi = static_cast<CHMI*>(PlaceOnSheet(pView, 10, "H01", CPoint(600, 200)));
        std::memcpy(pHmi->m_screen, h.m_screen, sizeof h.m_screen);
        for (const auto& [from, to, pin] : {std::tuple{"I01", "B002", "1"}, std::tuple{"Ai01", "B002", "2"},
                                            std::tuple{"B002", "Q02", "1"}, std::tuple{"I03", "H01", "1"}})
            LinkOnSheet(pView, from, to, pin);
        pDoc->SetModifiedFlag(FALSE);
    }
};

TEST_F(HmiLineMonitorTest, TheRelaysValueOnAnHmiLineStaysOutOfTheProject) {
    auto* t = static_cast<CTimer*>(pView->m_editor.FindBlock("B002"));
    ASSERT_NE(t, nullptr);
    env.Respond().Expect(775, [](platform::test::DialogDriver& d) { d.Click(IDCANCEL); }); // no Read
    Command(ID_VIEW_MONITOR);
    ASSERT_EQ(pView->m_session.m_bMonitoring, 1);
    ASSERT_TRUE(PollUntil([&] { return relay.With([&](auto&) { return m_runner->Program() != nullptr; }); }));
    relay.With([&](auto&) {
        m_runner->Program()->m_analogValues[1] = 3.40f;
        m_runner->Program()->m_analogValues[2] = 0.75f;
    });
    ASSERT_TRUE(PollUntil([&] { return std::abs(t->m_fPreset1 - 3.4f) < 1e-4f; })) << t->m_fPreset1;
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    ASSERT_EQ(pView->m_panel.m_nHmiCount, 0);
    ShowHmiScreensByHand(env, pView);
    PressPanelKeys(pView, "SSUO");
    ASSERT_EQ(pView->m_panel.m_bHmiValueEdit, 0) << "committed";
    EXPECT_EQ(SourceOf(pView, "B002", "2"), "Ai02");
    EXPECT_NEAR(t->m_fPreset1, 0.75f, 1e-4f) << "the monitor's value of A02";
    Command(ID_VIEW_MONITOR);
    ASSERT_EQ(pView->m_session.m_bMonitoring, 0);
    EXPECT_FLOAT_EQ(t->m_fPreset1, 5.0f);
    EXPECT_EQ(SourceOf(pView, "B002", "2"), "Ai02");
    CLorvoPCDoc* pOpened = SaveCloseAndOpen(env.Folder() + "/monitored-hmi-line.gfb");
    ASSERT_NE(pOpened, nullptr);
    pDoc = pOpened;
    pView = pOpened->FirstView();
    auto* saved = dynamic_cast<CTimer*>(pView->m_editor.FindBlock("B002"));
    ASSERT_NE(saved, nullptr);
    EXPECT_FLOAT_EQ(saved->m_fPreset1, 5.0f);
    EXPECT_EQ(SourceOf(pView, "B002", "2"), "Ai02");
}

INSTANTIATE_TEST_SUITE_P(Ends, MonitorSavesTest,
                         ::testing::Values(MonitorEnd::MonitorOff, MonitorEnd::Quit, MonitorEnd::LinkLost),
                         [](const ::testing::TestParamInfo<MonitorEnd>& info) {
                             return info.param == MonitorEnd::MonitorOff ? "MonitorOff"
                                    : info.param == MonitorEnd::Quit     ? "Quit"
                                                                         : "LinkLost";
                         });

INSTANTIATE_TEST_SUITE_P(Models, SimulationSavesTest,
                         ::testing::Values(SimulatedModel{1, "Zeph-12HR-D", false},
                                           SimulatedModel{20, "Zeph-20HR-DL", true}),
                         [](const ::testing::TestParamInfo<SimulatedModel>& info) {
                             return info.param.nModel == 1 ? "Model12HRD" : "Model20HRDL";
                         });

} // namespace
} // namespace fbd::test
