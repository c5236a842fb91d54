// The panel option dialog run by a person: the boxes show the word's bits inverted and OK builds the word
// back from the boxes alone, in both editors' libraries.
#include "DialogTestSupport.h"

#include "common/dialogs/BitMaskDlg.h"

#include "platform/testing/Responder.h"

using platform::test::DialogDriver;

class BitMaskTest : public DialogTest {};

TEST_F(BitMaskTest, TickedBoxesAreClearBits) {
    struct Case {
        unsigned in;
        int clickBox;      // box to click before OK (0: none)
        int result;        // how the dialog ends
        unsigned expected; // m_nMask afterwards
    } cases[] = {
        {0x0, 1307, IDOK, 0x400},       // all ticked; clearing 1307 hides entry 10
        {0xFFFFFFFFu, 0, IDOK, 0x3FFE}, // nothing ticked; bit 0 and bits 14 up come back clear
        {0x2, 1298, IDOK, 0x0},         // ticking 1298 shows entry 1 again
        {0x2, 1298, IDCANCEL, 0x2},     // Cancel changes nothing
    };
    for (const Case& c : cases) {
        int ticked1298 = -1, ticked1307 = -1;
        env.Respond().Expect(2036, [&](DialogDriver& d) {
            ticked1298 = d.Checked(1298);
            ticked1307 = d.Checked(1307);
            if (c.clickBox)
                d.Click(c.clickBox);
            c.result == IDOK ? d.Ok() : d.Cancel();
        });
        CBitMaskDlg dlg;
        dlg.m_nMask = c.in;
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_EQ(dlg.m_nMask, c.expected) << std::hex << c.in;
        EXPECT_EQ(ticked1298, (c.in & 0x2) ? 0 : 1) << std::hex << c.in;
        EXPECT_EQ(ticked1307, (c.in & 0x400) ? 0 : 1) << std::hex << c.in;
    }
}

TEST(BitMask, EveryBoxHasItsOwnBit) {
    unsigned seen = 0;
    for (int i = 0; i < CBitMaskDlg::kBoxes; ++i) {
        int boxes[CBitMaskDlg::kBoxes];
        for (int& b : boxes)
            b = 1;
        boxes[i] = 0;
        const unsigned m = CBitMaskDlg::MaskFromBoxes(boxes);
        EXPECT_EQ(m & (m - 1), 0u) << "one bit per box";
        EXPECT_EQ(seen & m, 0u) << "box " << CBitMaskDlg::kBoxIds[i];
        seen |= m;
        int back[CBitMaskDlg::kBoxes];
        CBitMaskDlg::BoxesFromMask(m, back);
        for (int k = 0; k < CBitMaskDlg::kBoxes; ++k)
            EXPECT_EQ(back[k], boxes[k]);
    }
    EXPECT_EQ(seen, 0x3FFEu);
}

// QuarnLAD's library holds the same dialog under its own number.
TEST(BitMask, LadLibraryHasTheTemplate) {
    platform::test::UiEnvironment env;
    HINSTANCE h = LoadLibrary(QUARN_BIN_DIR "/laddll.dll");
    ASSERT_NE(h, nullptr);
    AfxSetResourceHandle(h);
    env.Respond().Expect(280, [](DialogDriver& d) {
        d.Click(1306);
        d.Ok();
    });
    CBitMaskDlg dlg(nullptr, EditorBuild::Lad);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nMask, 1u << 9);
    AfxSetResourceHandle(nullptr);
    FreeLibrary(h);
}
