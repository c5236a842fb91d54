// The truth table dialog on its own, driven through the test driver's responder: the table the mask gives,
// an Output cell edited by a click and typing, the mask read back, and the read-only form.
#include "ShellTestSupport.h"

#include "fbd/dialogs/BooleanDlg.h"
#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"
#include "platform/ui/Clipboard.h"

#include <filesystem>
#include <functional>

namespace fbd::test {
namespace {

// The mask is the sum of each cell's number times its row's power of two; an empty cell counts as 0.
TEST(BooleanDlgValues, MaskOfCells) {
    CString cells[16];
    for (auto& c : cells)
        c = "0";
    cells[3] = "1";
    cells[15] = "1";
    cells[4] = "";
    EXPECT_EQ(CBooleanDlg::MaskOfCells(cells), 0x8008);
    cells[0] = "3";
    EXPECT_EQ(CBooleanDlg::MaskOfCells(cells), 0x800B) << "3 in row 0 weighs 3";
}

class BooleanDlgTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
    }
    INT_PTR Run(CBooleanDlg& dlg, std::function<void(platform::test::DialogDriver&)> f) {
        env.Respond().Expect(CBooleanDlg::IDD, std::move(f));
        return dlg.DoModal();
    }
    static CListCtrl& List(platform::test::DialogDriver& d) {
        return *static_cast<CListCtrl*>(CWnd::FromHandle(d.Control(CBooleanDlg::kList)));
    }
    // A click on the Output cell of a row, in the list's client coordinates.
    void ClickOutput(platform::test::DialogDriver& d, int row) {
        CRect rc;
        List(d).GetSubItemRect(row, CBooleanDlg::kOutputColumn, LVIR_BOUNDS, rc);
        const HWND hList = d.Control(CBooleanDlg::kList);
        platform::test::Move(hList, rc.CenterPoint());
        platform::test::Click(hList, rc.CenterPoint());
        env.Pump();
    }
};

TEST_F(BooleanDlgTest, TheTableShowsTheMask) {
    const struct {
        int mask;
        int onlyRow;
    } rows[] = {{0x8000, 15}, {0x0001, 0}};
    for (const auto& r : rows) {
        CBooleanDlg dlg;
        dlg.m_nMask = r.mask;
        std::vector<CString> outputs, firstInputs;
        Run(dlg, [&](platform::test::DialogDriver& d) {
            for (int i = 0; i < 16; ++i)
                outputs.push_back(List(d).GetItemText(i, CBooleanDlg::kOutputColumn));
            firstInputs.push_back(List(d).GetItemText(15, 1));
            firstInputs.push_back(List(d).GetItemText(2, 2));
            d.Cancel();
        });
        ASSERT_EQ(outputs.size(), 16u);
        for (int i = 0; i < 16; ++i)
            EXPECT_STREQ(outputs[(size_t)i], i == r.onlyRow ? "1" : "0") << r.mask << " row " << i;
        EXPECT_STREQ(firstInputs[0], "1");
        EXPECT_STREQ(firstInputs[1], "1") << "row 2 has input 2 set";
    }
}

TEST_F(BooleanDlgTest, EditingAnOutputCellChangesItsBit) {
    CBooleanDlg dlg;
    dlg.m_nMask = 0x0001;
    const INT_PTR r = Run(dlg, [&](platform::test::DialogDriver& d) {
        ClickOutput(d, 3);
        platform::test::Type("1");
        d.Press(VK_RETURN);
        env.Pump();
        EXPECT_STREQ(List(d).GetItemText(3, CBooleanDlg::kOutputColumn), "1");
        std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
        platform::test::SaveSnapshot(d.Window(),
                                     std::string(QUARN_ARTEFACT_DIR) + "/block-dialog-truth-table.png");
        d.Type(CBooleanDlg::kLabelEdit, "Gate logic");
        d.Ok();
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(dlg.m_nMask, 0x0009);
    EXPECT_STREQ(dlg.m_strText, "Gate logic");
}

TEST_F(BooleanDlgTest, ReadOnlyOpensNoEditor) {
    CBooleanDlg dlg;
    dlg.m_nMask = 0x00F0;
    dlg.m_bEditable = FALSE;
    Run(dlg, [&](platform::test::DialogDriver& d) {
        ClickOutput(d, 3);
        platform::test::Type("1");
        env.Pump();
        EXPECT_STREQ(List(d).GetItemText(3, CBooleanDlg::kOutputColumn), "0");
        d.Ok();
    });
    EXPECT_EQ(dlg.m_nMask, 0x00F0);
}

// The cells hold one bit: a paste puts in a lone 0 or 1 and nothing else, by Shift+Insert as by Ctrl+V, so
// the mask OK reads is the cells' bits.
TEST_F(BooleanDlgTest, APasteIntoAnOutputCellTakesOnlyABit) {
    const struct {
        int row;
        const char* text;
        UINT key, modifiers;
        int mask;
    } rows[] = {
        {1, "3", VK_INSERT, platform::test::kShift, 0x0000},
        {1, "1", VK_INSERT, platform::test::kShift, 0x0002},
        {15, "9", VK_INSERT, platform::test::kShift, 0x0000},
        {0, "2", 'V', platform::test::kCtrl, 0x0000},
    };
    for (const auto& r : rows) {
        CBooleanDlg dlg;
        dlg.m_nMask = 0;
        Run(dlg, [&](platform::test::DialogDriver& d) {
            ClickOutput(d, r.row);
            platform::SetClipboardText(r.text);
            platform::test::PressKey(r.key, r.modifiers);
            env.Pump();
            d.Press(VK_RETURN);
            env.Pump();
            d.Ok();
        });
        EXPECT_EQ(dlg.m_nMask, r.mask) << "row " << r.row << " pasted " << r.text;
    }
}

} // namespace
} // namespace fbd::test
