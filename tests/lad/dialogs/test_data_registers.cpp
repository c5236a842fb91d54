// The data register table: the row texts by hand from the table's layout (source nibble, BCD constant digits,
// reference numbers, range texts), and the dialog (template 268) from its menu command on the real view:
// Cancel leaves the table, a source chosen in the drop-down over column 2 and a value typed over column 3
// store into the working copy, OK copies all 2500 bytes back, the command is greyed while monitoring.
#include "lad/dialogs/DataRegisterTableDlg.h"

#include "tests/lad/dialogs/LadViewTest.h"

#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"

#include <cstring>
#include <functional>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

// Record bytes 2-4: the source byte (high nibble the kind, low nibble a constant's ten-thousands) and two
// bytes of BCD digits or the reference's number.
TEST(DataRegisterRows, TextsByHand) {
    const struct {
        BYTE b2, b3, b4;
        BOOL bSigned;
        const char *source, *value, *range;
    } cases[] = {
        {0x00, 0x12, 0x34, FALSE, "N ", "01234", "0~65535"},
        {0x00, 0x12, 0x34, TRUE, "N ", "01234", "-32768~32767"},
        {0x13, 0x27, 0x68, TRUE, "N ", "-32768", "-32768~32767"},
        {0x06, 0x55, 0x35, FALSE, "N ", "65535", "0~65535"},
        {0x20, 0x08, 0x00, FALSE, "V ", "08", "01~08"},
        {0x30, 0x05, 0x00, FALSE, "A ", "05", "01~08"},
        {0x40, 0x1F, 0x00, FALSE, "T ", "1F", "01~1F"},
        {0x50, 0x01, 0x00, FALSE, "C ", "01", "01~1F"},
        {0x60, 0x02, 0x00, FALSE, "AT", "02", "01~04"},
        {0x70, 0x04, 0x00, FALSE, "AQ", "04", "01~04"},
        {0x80, 0xF0, 0x00, FALSE, "DR", "F0", "01~F0"},
        {0x90, 0x1F, 0x00, FALSE, "AS", "1F", "01~1F"},
        {0xA0, 0x03, 0x00, FALSE, "MD", "03", "01~1F"},
        {0xB0, 0x0F, 0x00, FALSE, "PI", "0F", "01~0F"},
        {0xC0, 0x0E, 0x00, FALSE, "MX", "0E", "01~0F"},
        {0xD0, 0x0F, 0x00, FALSE, "AR", "0F", "01~0F"},
        {0xE0, 0x00, 0x00, FALSE, "N ", "00000", ""},
        {0xF0, 0x12, 0x00, TRUE, "N ", "00000", ""},
    };
    for (const auto& c : cases) {
        BYTE record[10] = {0x85, 0, c.b2, c.b3, c.b4};
        const DrRowTexts t = DataRegisterRow(0xF0, record, c.bSigned);
        EXPECT_STREQ(t.strName, "DRF0");
        EXPECT_STREQ(t.strSource, c.source) << std::hex << (int)c.b2;
        EXPECT_STREQ(t.strValue, c.value) << std::hex << (int)c.b2;
        EXPECT_STREQ(t.strRange, c.range) << std::hex << (int)c.b2;
    }
    const BYTE constant[10] = {0, 0, 0x00}, reference[10] = {0, 0, 0x40, 1};
    EXPECT_EQ(DataRegisterEditLimit(constant, TRUE), 6);
    EXPECT_EQ(DataRegisterEditLimit(constant, FALSE), 5);
    EXPECT_EQ(DataRegisterEditLimit(reference, TRUE), 2);
    EXPECT_EQ(DataRegisterComboEntry(reference), 3);
}

class DataRegisterOnViewTest : public LadViewTest {
protected:
    // A click of the list at the centre of a cell, forwarded to the dialog as the list forwards its own.
    static void ClickCell(CDataRegisterTableDlg& dlg, int nRow, int nColumn) {
        CRect rc;
        dlg.m_list.GetSubItemRect(nRow, nColumn, LVIR_BOUNDS, rc);
        dlg.m_list.m_bForwardingClick = 1;
        dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y));
        dlg.m_list.m_bForwardingClick = 0;
    }

    // With DR01 = 01234, Edit > Data Registers; the user clicks DR01's value, which opens its editor, `keys`
    // acts on it, and OK closes the table.
    void EditFirstValue(const std::function<void(CDataRegisterTableDlg&)>& keys) {
        CLadProgram& p = view->m_program;
        p.m_tblDR[2] = 0x00, p.m_tblDR[3] = 0x12, p.m_tblDR[4] = 0x34;
        env.Respond().Expect(CDataRegisterTableDlg::IDD, [&](DialogDriver& d) {
            auto& dlg = *static_cast<CDataRegisterTableDlg*>(d.Dialog());
            CRect rc;
            dlg.m_list.GetSubItemRect(0, CDataRegisterTableDlg::kValueColumn, LVIR_BOUNDS, rc);
            platform::test::Click(dlg.m_list.m_hWnd, rc.CenterPoint());
            ASSERT_NE(dlg.m_list.m_pEdit, nullptr);
            keys(dlg);
            d.Ok();
        });
        Command(ID_EDIT_DATA_REGISTERS);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    }
};

TEST_F(DataRegisterOnViewTest, MenuCommandEditsACopyAndOkWritesItBack) {
    bool bEnabled = false, bHandled = false;
    ProbeCommand(ID_EDIT_DATA_REGISTERS, bEnabled, bHandled);
    EXPECT_TRUE(bEnabled && bHandled);
    CLadProgram& p = view->m_program;
    // DR01 a constant 01234, DR02 a timer reference, bytes no row shows at the table's ends.
    p.m_tblDR[2] = 0x00, p.m_tblDR[3] = 0x12, p.m_tblDR[4] = 0x34;
    p.m_tblDR[12] = 0x40, p.m_tblDR[13] = 0x1F;
    p.m_tblDR[0] = 0x5A, p.m_tblDR[2499] = 0xA5;
    BYTE before[kDrTableBytes];
    std::memcpy(before, p.m_tblDR, sizeof before);
    // Cancel after an edit leaves the table.
    env.Respond().Expect(CDataRegisterTableDlg::IDD, [](DialogDriver& d) {
        auto& dlg = *static_cast<CDataRegisterTableDlg*>(d.Dialog());
        ASSERT_EQ(dlg.m_list.GetItemCount(), 240);
        EXPECT_STREQ(dlg.m_list.GetItemText(0, 1), "DR01");
        EXPECT_STREQ(dlg.m_list.GetItemText(0, 2), "N ");
        EXPECT_STREQ(dlg.m_list.GetItemText(0, 3), "01234");
        EXPECT_STREQ(dlg.m_list.GetItemText(0, 4), "0~65535");
        EXPECT_STREQ(dlg.m_list.GetItemText(1, 2), "T ");
        EXPECT_STREQ(dlg.m_list.GetItemText(239, 1), "DRF0");
        dlg.m_list.m_rows[0][3] = 0x99;
        d.Cancel();
    });
    Command(ID_EDIT_DATA_REGISTERS);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(std::memcmp(before, p.m_tblDR, sizeof before), 0);
    // The source of DR03 chosen in its drop-down (entry 3, "T"), then OK.
    ActiveDoc()->SetModifiedFlag(FALSE);
    env.Respond().Expect(CDataRegisterTableDlg::IDD, [](DialogDriver& d) {
        auto& dlg = *static_cast<CDataRegisterTableDlg*>(d.Dialog());
        ClickCell(dlg, 2, CDataRegisterTableDlg::kSourceColumn);
        EXPECT_EQ(dlg.m_nCurRow, 2);
        ASSERT_NE(dlg.m_list.m_pCombo, nullptr);
        EXPECT_EQ(dlg.m_list.m_pCombo->GetCount(), 13);
        EXPECT_EQ(dlg.m_list.m_pCombo->GetCurSel(), 0);
        dlg.m_list.m_pCombo->SetCurSel(3);
        ::SendMessage(dlg.m_list.m_hWnd, WM_COMMAND, MAKEWPARAM(kCellComboId, CBN_SELCHANGE),
                      (LPARAM)dlg.m_list.m_pCombo->m_hWnd);
        platform::test::Pump();
        platform::test::SaveSnapshot(d.Window(), QUARN_ARTEFACT_DIR "/lad-data-registers.png");
        d.Ok();
    });
    Command(ID_EDIT_DATA_REGISTERS);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(p.m_tblDR[22], 0x40) << "DR03's source: a timer";
    EXPECT_EQ(p.m_tblDR[23], 0x01);
    EXPECT_EQ(p.m_tblDR[0], 0x5A);
    EXPECT_EQ(p.m_tblDR[2499], 0xA5);
    EXPECT_TRUE(ActiveDoc()->IsModified());
    // Greyed while monitoring, with the other dialog commands of the kind.
    view->m_session.m_bMonitor = 1;
    for (UINT id : {ID_EDIT_DATA_REGISTERS, ID_ONLINE_ANALOG_GAINS, ID_ONLINE_SYSTEM_SETTINGS, ID_EDIT_HMI}) {
        ProbeCommand(id, bEnabled, bHandled);
        EXPECT_FALSE(bEnabled) << id;
    }
    view->m_session.m_bMonitor = 0;
}

// The list's headings read as headings: the header is disabled (its columns cannot be sized or clicked) yet
// draws its texts in the button text, as the system's header does, not in the grey of a disabled control.
TEST_F(DataRegisterOnViewTest, TheHeadingsAreDrawnInTheButtonText) {
    env.Respond().Expect(CDataRegisterTableDlg::IDD, [](DialogDriver& d) {
        auto& dlg = *static_cast<CDataRegisterTableDlg*>(d.Dialog());
        CHeaderCtrl* pHeader = dlg.m_list.GetHeaderCtrl();
        ASSERT_NE(pHeader, nullptr);
        EXPECT_FALSE(pHeader->IsWindowEnabled()) << "the columns stay as they are";
        const platform::Surface s = platform::test::Snapshot(pHeader->GetSafeHwnd());
        const std::uint32_t text = platform::PixelFromColor(::GetSysColor(COLOR_BTNTEXT));
        const std::uint32_t grey = platform::PixelFromColor(::GetSysColor(COLOR_GRAYTEXT));
        // Inside the edges of the heading "Register" (column 0 has no width).
        CRect rc;
        ASSERT_TRUE(pHeader->GetItemRect(1, &rc));
        rc.DeflateRect(3, 3);
        int nText = 0, nGrey = 0;
        for (int y = rc.top; y < rc.bottom && y < s.Height(); ++y)
            for (int x = rc.left; x < rc.right && x < s.Width(); ++x) {
                nText += s.Pixel(x, y) == text ? 1 : 0;
                nGrey += s.Pixel(x, y) == grey ? 1 : 0;
            }
        EXPECT_GT(nText, 20) << "the letters of \"Register\"";
        EXPECT_EQ(nGrey, 0);
        d.Cancel();
    });
    Command(ID_EDIT_DATA_REGISTERS);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// A value cell opens its editor with the value selected, as a field a user means to type over: keys replace
// it at once (they were refused until the text was deleted), a value out of range is still refused aloud, and
// Enter stores the typed value.
TEST_F(DataRegisterOnViewTest, TypingOverTheSelectedValueReplacesIt) {
    EditFirstValue([](CDataRegisterTableDlg& dlg) {
        CString text;
        dlg.m_list.m_pEdit->GetWindowText(text);
        EXPECT_EQ(text, "01234");
        platform::ResetBeepCount();
        platform::test::Type("567");
        dlg.m_list.m_pEdit->GetWindowText(text);
        EXPECT_EQ(text, "567");
        EXPECT_EQ(platform::BeepCount(), 0);
        for (int i = 0; i < 3; ++i)
            platform::test::PressKey(VK_BACK);
        platform::test::Type("65536"); // beyond 65535: the last key is refused
        dlg.m_list.m_pEdit->GetWindowText(text);
        EXPECT_EQ(text, "6553");
        EXPECT_EQ(platform::BeepCount(), 1);
        platform::test::PressKey(VK_RETURN);
    });
    const CLadProgram& p = view->m_program;
    EXPECT_EQ(p.m_tblDR[2], 0x00);
    EXPECT_EQ(p.m_tblDR[3], 0x65);
    EXPECT_EQ(p.m_tblDR[4], 0x53);
}

// Enter shows the typed value in the cell and stores it: an Esc after it closes the editor without taking the
// value back, and OK writes into the program the value the table showed.
TEST_F(DataRegisterOnViewTest, EscAfterEnterKeepsTheValueTheCellShows) {
    EditFirstValue([](CDataRegisterTableDlg& dlg) {
        platform::test::Type("567");
        platform::test::PressKey(VK_RETURN);
        EXPECT_EQ(dlg.m_list.GetItemText(0, CDataRegisterTableDlg::kValueColumn), "567");
        platform::test::PressKey(VK_ESCAPE);
        EXPECT_EQ(dlg.m_list.m_pEdit, nullptr);
        EXPECT_EQ(dlg.m_list.GetItemText(0, CDataRegisterTableDlg::kValueColumn), "567");
    });
    const CLadProgram& p = view->m_program;
    EXPECT_EQ(p.m_tblDR[2], 0x00);
    EXPECT_EQ(p.m_tblDR[3], 0x05);
    EXPECT_EQ(p.m_tblDR[4], 0x67);
}

// The five columns fill the list's client area as it shows the 240 rows: the last one takes what the first
// three leave, up to the vertical scroll bar, with no gap before it and no horizontal scroll bar.
TEST_F(DataRegisterOnViewTest, TheLastColumnTakesTheRestOfTheList) {
    env.Respond().Expect(CDataRegisterTableDlg::IDD, [](DialogDriver& d) {
        auto& dlg = *static_cast<CDataRegisterTableDlg*>(d.Dialog());
        platform::test::Pump();
        CRect client;
        dlg.m_list.GetClientRect(&client);
        const int fifth = dlg.m_list.GetColumnWidth(1);
        EXPECT_EQ(dlg.m_list.GetColumnWidth(0), 0);
        EXPECT_EQ(dlg.m_list.GetColumnWidth(2), fifth);
        EXPECT_EQ(dlg.m_list.GetColumnWidth(3), fifth);
        EXPECT_EQ(fifth + fifth + fifth + dlg.m_list.GetColumnWidth(4), client.Width());
        EXPECT_TRUE(dlg.m_list.GetStyle() & WS_VSCROLL);
        EXPECT_FALSE(dlg.m_list.GetStyle() & WS_HSCROLL);
        d.Cancel();
    });
    Command(ID_EDIT_DATA_REGISTERS);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The value column's editor leaves 18 pixels of the cell free at its right (the table sets the list's
// narrow-value-column mark); the source column's drop-down keeps the cell's width.
TEST_F(DataRegisterOnViewTest, TheValueEditorIsNarrowerThanItsCell) {
    EditFirstValue([](CDataRegisterTableDlg& dlg) {
        CRect edit, cell;
        dlg.m_list.m_pEdit->GetWindowRect(&edit);
        dlg.m_list.ScreenToClient(&edit);
        dlg.m_list.GetSubItemRect(0, CDataRegisterTableDlg::kValueColumn, LVIR_BOUNDS, cell);
        EXPECT_EQ(edit.left, cell.left);
        EXPECT_EQ(edit.Width(), dlg.m_list.GetColumnWidth(CDataRegisterTableDlg::kValueColumn) - 18);
        platform::test::PressKey(VK_ESCAPE);
    });
    env.Respond().Expect(CDataRegisterTableDlg::IDD, [](DialogDriver& d) {
        auto& dlg = *static_cast<CDataRegisterTableDlg*>(d.Dialog());
        ClickCell(dlg, 0, CDataRegisterTableDlg::kSourceColumn);
        ASSERT_NE(dlg.m_list.m_pCombo, nullptr);
        CRect combo;
        dlg.m_list.m_pCombo->GetWindowRect(&combo);
        EXPECT_EQ(combo.Width(), dlg.m_list.GetColumnWidth(CDataRegisterTableDlg::kSourceColumn));
        d.Cancel();
    });
    Command(ID_EDIT_DATA_REGISTERS);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

} // namespace
} // namespace lad::test
