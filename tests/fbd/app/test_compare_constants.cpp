// The analog comparator's constants on a running QuarnFBD, as a user meets them: Ay typed as 05.00 in mode 3
// ("Ax>=Ay") with Ai01 at 2.00 V leaves Q03 off in the simulation; starting and stopping the simulation keeps
// the constant and the project unmodified; the saved and reopened project compares with it again; the Write's
// record carries it (bytes 27-31, hundredths) and the Key Pad's page shows it.
#include "SheetScript.h"

#include "common/link/dialogs/LinkComPortDlg.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/link/image/ProgramImage.h"
#include "fbd/view/panel/PanelEmulator.h"
#include "tests/fbd/link/image/ImageTestSupport.h"

namespace fbd::test {
namespace {

class CompareConstantsTest : public ViewTest {
protected:
    CAnalogCompare* m_pCmp = nullptr;

    // I01 enables B001, Ai01 is its Ax, Ay is the constant 5.00 (pin 3 unlinked), B001 drives Q03.
    void Draw() {
        PlaceOnSheet(pView, 2, "I01", CPoint(40, 40));
        PlaceOnSheet(pView, 3, "Ai01", CPoint(40, 120));
        m_pCmp = static_cast<CAnalogCompare*>(PlaceOnSheet(pView, 23, "B001", CPoint(200, 40)));
        PlaceOnSheet(pView, 5, "Q03", CPoint(400, 40));
        LinkOnSheet(pView, "I01", "B001", "1");
        LinkOnSheet(pView, "Ai01", "B001", "2");
        LinkOnSheet(pView, "B001", "Q03", "1");
        m_pCmp->m_nMode = 2; // shown as mode 3: Ax>=Ay
        m_pCmp->m_nBlockNo = 1;
        m_pCmp->m_fPreValue2 = 5.0f; // as the dialog stores the typed Ay
        m_pCmp->m_fRefValue = 0.5f;
        pDoc->SetModifiedFlag(FALSE);
    }

    CItemBase* Find(CLorvoPCView* v, const char* sym) {
        for (CItemBase* b : v->m_program.m_blockList.m_blocks)
            if (b->m_strSymbol == sym)
                return b;
        return nullptr;
    }

    // One scan with I01 on and Ai01 at the volts given; B001's result.
    int Scan(CLorvoPCView* v, float fVolts) {
        Find(v, "I01")->m_nValue = 1; // switched on as a click on it does
        v->m_program.m_ioState.I[0] = 1;
        v->m_program.m_analogValues[1] = fVolts;
        v->m_simulator.OnTimer(kTimerSimScan);
        return Find(v, "B001")->m_nValue;
    }
};

} // namespace

TEST_F(CompareConstantsTest, TypedAyIsComparedKeptSavedAndWritten) {
    Draw();
    pView->OnSimulator();
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    EXPECT_EQ(Scan(pView, 2.0f), 0) << "2.00 V >= 5.00 V is false";
    EXPECT_FLOAT_EQ(m_pCmp->m_fCurValue2, 5.0f) << "the working Ay is the constant";
    EXPECT_LT(m_pCmp->m_fCurValue1, 5.0f);
    pView->OnSimulator();
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 0);
    EXPECT_FLOAT_EQ(m_pCmp->m_fPreValue2, 5.0f) << "simulating changes nothing that is saved";
    EXPECT_FALSE(pDoc->IsModified());

    // The Key Pad's page of the comparator shows the constant.
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    pView->m_panel.ShowBlockParamScreen(m_pCmp, -1, -1);
    const std::string line2 = pView->m_panel.WindowText()[2];
    EXPECT_NE(line2.find("05.00"), std::string::npos) << line2;

    // The Write's record: Ax from Ai01 (22-26), Ay the constant 5.00 as hundredths (27-31), the reference.
    std::vector<image::ImageFrame> frames;
    image::ImageError error;
    ASSERT_TRUE(image::CProgramImage(pView->m_program, image::test::TestTarget(3.1f)).BuildRecords(frames, error));
    bool found = false;
    for (const image::ImageFrame& f : frames)
        if (f.bytes.find("B0011G") != std::string::npos) {
            found = true;
            ASSERT_GE(f.bytes.size(), 37u);
            EXPECT_EQ(f.bytes.substr(27, 5), "00500") << image::test::Show(f.bytes);
            EXPECT_EQ(f.bytes.substr(32, 5), "00050") << image::test::Show(f.bytes);
        }
    EXPECT_TRUE(found);

    // Saved and opened again, the comparator compares with the constant it was given.
    CLorvoPCDoc* pReopened = SaveCloseAndOpen(env.Folder() + "/compare.gfb");
    ASSERT_NE(pReopened, nullptr);
    CLorvoPCView* pOpened = pReopened->FirstView();
    auto* back = static_cast<CAnalogCompare*>(Find(pOpened, "B001"));
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->m_fPreValue2, 5.0f);
    pOpened->OnSimulator();
    EXPECT_EQ(Scan(pOpened, 2.0f), 0);
    EXPECT_FLOAT_EQ(back->m_fCurValue2, 5.0f);
    // With Ay at 0 the same input compares true: the constant is what decides.
    back->m_fPreValue2 = 0.0f;
    EXPECT_EQ(Scan(pOpened, 2.0f), 1);
    pOpened->OnSimulator();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// Online > Link Com Port ends a field edit open on the Key Pad first, as the panel's Back key ends it.
TEST_F(CompareConstantsTest, LinkEndsAnOpenKeyPadFieldEdit) {
    Draw();
    Command(ID_VIEW_KEYPAD);
    ASSERT_EQ(pView->m_panel.m_bKeyPad, 1);
    PressPanelKeys(pView, "BDO"); // the main menu, the parameter menu: B001's page
    ASSERT_EQ(pView->m_panel.m_pPanelBlock, m_pCmp);
    PressPanelKeys(pView, "DS"); // Down from the name to Ax; its field opens
    ASSERT_TRUE(pView->m_panel.m_nPanelEditMode == 1 || pView->m_panel.m_nPanelEditMode == 2);
    env.Respond().Expect(kLinkComPortTemplate, [](platform::test::DialogDriver& d) { d.Cancel(); });
    Command(ID_ONLINE_LINK);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_NE(pView->m_panel.m_nPanelEditMode, 1);
    EXPECT_NE(pView->m_panel.m_nPanelEditMode, 2);
    EXPECT_FLOAT_EQ(m_pCmp->m_fPreValue1, 0.0f) << "the edit is dropped, not stored";
}

} // namespace fbd::test
