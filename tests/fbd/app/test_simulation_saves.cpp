// Simulating changes nothing the project stores, on a running QuarnFBD: a 12HR-D project saved, simulated
// with every tool window of the simulation used (the I/O status, slider, analog input and temperature panels,
// the high-speed input window and a block's value window, the switch panel, a timed stimulus firing), and
// saved again gives the same bytes, and the project is not marked modified. The same holds for what the run
// itself writes: parameters fed by links and the current values the file keeps.
#include "RelayProgramFixture.h"
#include "SheetScript.h"

#include "tests/fbd/view/simulator/StoredValuesSupport.h"

#include "fbd/blocks/BlockView.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/dialogs/AnalogDlgs.h"
#include "fbd/dialogs/AnalogInputPanel.h"
#include "fbd/dialogs/HsiDlgs.h"
#include "fbd/dialogs/ToolWindows.h"

#include "common/dialogs/SwitchPanelDlg.h"

#include "common/dialogs/QuestionDlg.h"
#include "common/panel/LcdModel.h"

#include "platform/testing/Input.h"
#include "platform/ui/SliderCtrl.h"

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
    const CPoint onHs = ClientOf(*pView, pHs->m_ptPos + CPoint(20, 20));
    platform::test::Click(pView->GetSafeHwnd(), onHs);
    auto* pValue = dynamic_cast<CValueSliderDlg*>(pView->m_pValueDlg);
    ASSERT_TRUE(pValue != nullptr && Shown(pValue));
    Scroll(pValue, WM_HSCROLL, CValueSliderDlg::kSlider, TB_PAGEDOWN, 0);
    ASSERT_EQ(pHs->m_nInputValue, 350);
    EXPECT_FALSE(pDoc->IsModified()) << "the value window";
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
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 0);
    EXPECT_FLOAT_EQ(pAi->m_fValue, 2.5f);
    EXPECT_EQ(pHs->m_nInputValue, 40);
    EXPECT_EQ(pView->m_program.m_nHsiModes[0], 40);
    EXPECT_EQ(pAt->m_nParam, 123);
    EXPECT_FLOAT_EQ(pV->m_fValue, 25.0f);

    EXPECT_FALSE(pDoc->IsModified());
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

// An input value the user sets in its property dialog while monitoring is an edit of the project: after
// Monitor off it stays, with what the dialog wrote beside it, while every value the relay gave goes back to the
// project's. Ai01 set to 3.00 V: channel 1 of the analog table, V01 10 x 3.00 + 5; V02 set to 0.80 V: channel
// 2 and Ai02 take 0.80, V02 25 x 0.80 - 7. Channel 3 keeps the project's 0.50 V (V03 1.50), V04 its 12.
TEST_F(MonitoredProjectTest, AnInputValueSetInItsDialogWhileMonitoringStaysTheProjects) {
    auto* ai1 = static_cast<CAinput*>(Block("Ai01"));
    auto* ai2 = static_cast<CAinput*>(Block("Ai02"));
    ASSERT_TRUE(ai1 && ai2);
    pDoc->SetModifiedFlag(FALSE);
    MonitorOn();
    PollChangingValues();
    if (HasFatalFailure())
        return;
    env.Respond().Expect(CAinputDlg::IDD, [](platform::test::DialogDriver& d) {
        d.SetText(CAinputDlg::kValueEdit, "3.00");
        d.Ok();
    });
    pView->EditBlockParams(ai1);
    env.Respond().Expect(CVDlg::IDD, [](platform::test::DialogDriver& d) {
        EXPECT_STREQ(d.Text(CVDlg::kNames), "V02");
        d.SetText(CVDlg::kValueEdit, "0.80");
        d.Ok();
    });
    pView->EditBlockParams(Block("V02"));
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_TRUE(pDoc->IsModified());

    Command(ID_VIEW_MONITOR);
    ASSERT_EQ(pView->m_session.m_bMonitoring, 0);
    const CFbdProgram& prog = pView->m_program;
    EXPECT_FLOAT_EQ(ai1->m_fValue, 3.0f);
    EXPECT_FLOAT_EQ(prog.m_analogValues[1], 3.0f);
    EXPECT_FLOAT_EQ(ai2->m_fValue, 0.8f);
    EXPECT_FLOAT_EQ(prog.m_analogValues[2], 0.8f);
    EXPECT_FLOAT_EQ(prog.m_analogValues[3], 0.5f);
    const std::vector<std::string> edited = {"35.00", "13.00", "1.50", "12.00", "3.00", "0.80"};
    EXPECT_EQ(ShownNow(), edited);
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
