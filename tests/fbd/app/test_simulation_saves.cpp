// Simulating changes nothing the project stores, on a running QuarnFBD: a 12HR-D project saved, simulated
// with every tool window of the simulation used (the I/O status, slider, analog input and temperature panels,
// the high-speed input window and a block's value window, the switch panel, a timed stimulus firing), and
// saved again gives the same bytes, and the project is not marked modified.
#include "SheetScript.h"

#include "fbd/blocks/Blocks.h"
#include "fbd/dialogs/AnalogInputPanel.h"
#include "fbd/dialogs/HsiDlgs.h"
#include "fbd/dialogs/ToolWindows.h"

#include "common/dialogs/SwitchPanelDlg.h"

#include "platform/testing/Input.h"
#include "platform/ui/SliderCtrl.h"

#include <fstream>
#include <iterator>
#include <string>

namespace fbd::test {
namespace {

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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

// A model of the simulation: the data-link models have the switch panel.
struct SimulatedModel {
    int nModel;
    const char* name;
    bool bSwitchPanel;
};

class SimulationSavesTest : public ShellTest, public ::testing::WithParamInterface<SimulatedModel> {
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
    std::string SaveAs(const std::string& name) {
        const std::string path = env.Folder() + "/" + name;
        env.Respond().ExpectFileDialog(CString(path.c_str()));
        Command(ID_FILE_SAVE_AS);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        return FileBytes(path);
    }
    void ClickButton(CWnd* pWnd, int nId) {
        pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), (LPARAM)::GetDlgItem(pWnd->m_hWnd, nId));
        env.Pump();
    }
    void TypeInto(CWnd* pWnd, int nId, const char* text) {
        pWnd->SetDlgItemText(nId, text);
        env.Pump();
    }
    void Scroll(CWnd* pWnd, UINT msg, int nId, UINT code, int pos) {
        pWnd->SendMessage(msg, MAKEWPARAM(code, pos), (LPARAM)::GetDlgItem(pWnd->m_hWnd, nId));
        env.Pump();
    }
};

TEST_P(SimulationSavesTest, EveryToolWindowUsedLeavesTheSavedBytes) {
    Open(GetParam().nModel);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(pDoc->m_pModel->m_strName, GetParam().name);
    PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
    PlaceOnSheet(pView, 2, "I03", CPoint(40, 140));
    auto* pAi = static_cast<CAinput*>(PlaceOnSheet(pView, 3, "Ai01", CPoint(40, 240)));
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
    // Stored values other than the start values: the analog input's and the high-speed input's (as their
    // property dialogs set them), a temperature (as a file saved while simulating keeps it).
    pAi->m_fValue = pView->m_program.m_analogValues[1] = 2.5f;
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
    // The analog input panel: Ai05.
    Command(ID_PANEL_ANALOG_INPUT);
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
    CItemBase* pI03 = nullptr;
    for (CItemBase* p : pView->m_program.m_blockList.m_blocks)
        if (p->m_strSymbol == "I03")
            pI03 = p;
    ASSERT_NE(pI03, nullptr);
    EXPECT_TRUE(env.Time().AdvanceUntil([&] { return pI03->m_nValue != 0; }, 5000, 10));
    EXPECT_FALSE(pDoc->IsModified()) << "the timed stimulus";
    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 0);
    EXPECT_FLOAT_EQ(pAi->m_fValue, 2.5f);
    EXPECT_EQ(pHs->m_nInputValue, 40);
    EXPECT_EQ(pView->m_program.m_nHsiModes[0], 40);
    EXPECT_EQ(pAt->m_nParam, 123);

    EXPECT_FALSE(pDoc->IsModified());
    const std::string after = SaveAs(std::string(pDoc->m_pModel->m_strName) + "-after.gfb");
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(after == before) << "bytes that differ: " << Differences(before, after);
}

INSTANTIATE_TEST_SUITE_P(Models, SimulationSavesTest,
                         ::testing::Values(SimulatedModel{1, "Zeph-12HR-D", false},
                                           SimulatedModel{20, "Zeph-20HR-DL", true}),
                         [](const ::testing::TestParamInfo<SimulatedModel>& info) {
                             return info.param.nModel == 1 ? "Model12HRD" : "Model20HRDL";
                         });

} // namespace
} // namespace fbd::test
