// An HMI field's source on the relay's keys while a QuarnFBD simulation runs, in this build: its brand word
// "DRAVIK" is Dravik's (brand words are compared without their letter case), whose Key Pad keeps the source
// of a value under Select instead of cycling it. The timer preset's line stays the preset's constant, OK
// keeps it unlinked and no analog input is made. (The cycling of the other brands is the panel's own test.)
#include "PanelViewSupport.h"

#include "fbd/blocks/Blocks.h"
#include "fbd/view/editor/EditorIds.h"

#include <string>

namespace fbd::test {
namespace {

class PanelHmiSourcesViewTest : public PanelProgramViewTest {};

} // namespace

TEST_F(PanelHmiSourcesViewTest, SelectKeepsTheSourceOfAValueUnderThisBuildsBrand) {
    const auto [t, h] = AddTimerScreenProgram(0);
    pView->m_program.m_analogValues[1] = 4.25f; // the simulated analog input 1
    ASSERT_EQ(pView->m_panel.m_bBrandWordMatch, 1) << "the build's brand word DRAVIK is Dravik's";

    Command(ID_VIEW_SIMULATOR);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    h->m_nValue = 1;
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    h->m_nValue = 1;
    pView->m_panel.OnLiveStep();
    ASSERT_EQ(pView->m_panel.m_nHmiCount, 1);

    CPanelEmulator& panel = pView->m_panel;
    panel.PressKey(1); // the field
    panel.PressKey(1); // its value
    ASSERT_EQ(panel.m_bHmiValueEdit, 1);
    const std::string line = panel.WindowText()[0];
    panel.PressKey(1); // Select again: the source stays
    panel.PressKey(1);
    EXPECT_EQ(panel.WindowText()[0], line);
    EXPECT_EQ(panel.m_bHmiValueEdit, 1);
    panel.PressKey(3); // OK
    EXPECT_EQ(panel.m_bHmiValueEdit, 0);

    const PinRecord* preset = nullptr;
    for (const PinRecord& p : pView->m_program.m_pinTable.m_pins)
        if (p.m_strBlockSymbol == "B001" && p.m_strPinNo == "2" && p.m_nPinKind == 0)
            preset = &p;
    ASSERT_NE(preset, nullptr);
    EXPECT_TRUE(preset->m_strConnection.IsEmpty());
    for (const CItemBase* b : pView->m_program.m_blockList.m_blocks)
        EXPECT_NE(b->m_nType, 3) << "no analog input made";
    EXPECT_NEAR(t->m_fPreset1, 5.0f, 1e-3);
    Command(ID_VIEW_SIMULATOR);
    EXPECT_EQ(pView->m_simulator.m_bSimulation, 0);
}

} // namespace fbd::test
