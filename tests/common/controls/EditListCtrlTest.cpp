// The editable list on a report-view list in a dialog: the type combo and the value edit of a row store the
// value of every cell type in its packed form and show it in the cells, refused characters beep, Esc keeps
// the record, the editor moved by Up stores into its own row, an emptied cell is reported to the parent,
// and clicks go to the owner. The FBD list's edit takes no characters and has no combo.
#include "common/controls/EditListCtrl.h"

#include "UiSupport.h"

namespace {

using namespace platform::test;

constexpr int kListId = 1131;
constexpr int kTypeColumn = 2;

const char* const kTypeNames[] = {"Decimal", "T2", "T3",  "T4",  "T5",  "T6", "T7",
                                  "T8",      "T9", "T10", "T11", "T12", "T13"};

class EditListWindow : public ::testing::Test {
protected:
    EditListWindow()
        : host({Control("SysListView32", kListId, 10, 10, 380, 240, LVS_REPORT | LVS_SINGLESEL | WS_BORDER),
                Control("Button", IDOK, 10, 260, 80, 24, WS_TABSTOP)},
               400, 300) {}

    void Open(CEditListCtrl& list) {
        ASSERT_TRUE(host.Open());
        ASSERT_TRUE(list.SubclassDlgItem(kListId, &host));
        const char* columns[] = {"No.", "Name", "Type", "Value", "Range"};
        for (int i = 0; i < 5; i++)
            list.InsertColumn(i, columns[i], LVCFMT_LEFT, i == 0 ? 40 : 75);
        for (int i = 0; i < 14; i++) {
            CString s;
            s.Format("%d", i);
            list.InsertItem(i, s);
            list.SetItemText(i, 3, "00000");
        }
        Pump();
    }

    // The user chooses a type for a row in its combo.
    void ChooseType(CEditListCtrl& list, int nRow, int nEntry) {
        list.m_nCurRow = nRow;
        CCellCombo* pCombo = list.ComboSubItem(nRow, kTypeColumn);
        ASSERT_NE(pCombo, nullptr);
        ASSERT_EQ(list.m_pCombo, pCombo);
        for (const char* name : kTypeNames)
            pCombo->AddString(name);
        pCombo->SetCurSel(nEntry);
        ::SendMessage(list.m_hWnd, WM_COMMAND, MAKEWPARAM(kCellComboId, CBN_SELCHANGE),
                      (LPARAM)pCombo->m_hWnd);
        Pump();
    }

    // The user types a value into a row's value cell, then leaves it.
    void TypeValue(CEditListCtrl& list, int nRow, const char* pszKeys) {
        list.m_nCurRow = nRow;
        ASSERT_NE(list.EditSubItem(nRow, kEditListValueColumn), nullptr);
        Pump();
        Type(pszKeys);
        LeaveCell();
    }

    void LeaveCell() {
        host.GetDlgItem(IDOK)->SetFocus();
        Pump();
    }

    UiEnvironment env;
    CHostDialog host;
};

std::vector<BYTE> Packed(CEditListCtrl& list, int nRow) {
    return std::vector<BYTE>(list.Record(nRow) + 2, list.Record(nRow) + 5);
}

TEST_F(EditListWindow, EveryCellTypeIsStoredAndShownPacked) {
    struct Case {
        const char* name;
        int nEntry;
        BOOL bSigned;
        const char* keys;
        std::vector<BYTE> packed; // bytes 2, 3, 4
        const char* shown;
        const char* range;
        int nBeeps;
    } cases[] = {
        {"unsigned decimal", 0, FALSE, "65535", {0x06, 0x55, 0x35}, "65535", "0~65535", 0},
        {"unsigned decimal beyond 65535", 0, FALSE, "65536", {0x00, 0x65, 0x53}, "6553", "0~65535", 1},
        {"signed decimal", 0, TRUE, "-32768", {0x13, 0x27, 0x68}, "-32768", "-32768~32767", 0},
        {"signed decimal beyond -32768", 0, TRUE, "-32769", {0x10, 0x32, 0x76}, "-3276", "-32768~32767", 1},
        {"a '-' inside a number", 0, TRUE, "12-", {0x00, 0x00, 0x12}, "12", "-32768~32767", 1},
        {"type 2", 1, FALSE, "7", {0x20, 0x07, 0x00}, "7", "01~08", 0},
        {"type 3", 2, FALSE, "8", {0x30, 0x08, 0x00}, "8", "01~08", 0},
        {"type 4", 3, FALSE, "1F", {0x40, 0x1F, 0x00}, "1F", "01~1F", 0},
        {"type 5 beyond 1F", 4, FALSE, "20", {0x50, 0x02, 0x00}, "2", "01~1F", 1},
        {"type 6: 0 becomes 1", 5, FALSE, "0", {0x60, 0x01, 0x00}, "01", "01~04", 0},
        {"type 7", 6, FALSE, "4", {0x70, 0x04, 0x00}, "4", "01~04", 0},
        {"type 8: F1 refused", 7, FALSE, "F1", {0x80, 0x0F, 0x00}, "F", "01~F0", 1},
        {"type 9", 8, FALSE, "1a", {0x90, 0x1A, 0x00}, "1a", "01~1F", 0},
        {"type 10", 9, FALSE, "10", {0xA0, 0x10, 0x00}, "10", "01~1F", 0},
        {"type 11", 10, FALSE, "A", {0xB0, 0x0A, 0x00}, "A", "01~0F", 0},
        {"type 12", 11, FALSE, "0F", {0xC0, 0x0F, 0x00}, "0F", "01~0F", 0},
        {"type 13: G is no digit", 12, FALSE, "GE", {0xD0, 0x0E, 0x00}, "E", "01~0F", 1},
    };
    CEditListCtrl list(EditorBuild::Lad);
    Open(list);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int nRow = 1;
        list.m_bSignedValues = c.bSigned;
        ChooseType(list, nRow, c.nEntry);
        EXPECT_STREQ(list.GetItemText(nRow, 3), c.nEntry == 0 ? "00000" : "01");
        EXPECT_STREQ(list.GetItemText(nRow, 4), c.range);
        platform::ResetBeepCount();
        TypeValue(list, nRow, c.keys);
        EXPECT_EQ(list.m_pCombo, nullptr) << "the combo closed when the edit took the focus";
        EXPECT_EQ(list.m_pEdit, nullptr);
        EXPECT_STREQ(list.GetItemText(nRow, kTypeColumn), kTypeNames[c.nEntry]);
        EXPECT_EQ(Packed(list, nRow), c.packed);
        EXPECT_STREQ(list.GetItemText(nRow, 3), c.shown);
        EXPECT_EQ(platform::BeepCount(), c.nBeeps);
    }
    host.DestroyWindow();
}

TEST_F(EditListWindow, EscUpAndEmptiedCells) {
    CEditListCtrl list(EditorBuild::Lad);
    Open(list);
    host.m_nEmptyCellMessage = kEditListEmptyCellMessage;
    TypeValue(list, 0, "123");
    ASSERT_EQ(Packed(list, 0), (std::vector<BYTE>{0x00, 0x01, 0x23}));

    // Esc: the record and the cell keep their values.
    list.m_nCurRow = 0;
    ASSERT_NE(list.EditSubItem(0, 3), nullptr);
    Type("99");
    PressKey(VK_ESCAPE);
    EXPECT_EQ(list.m_pEdit, nullptr);
    EXPECT_EQ(Packed(list, 0), (std::vector<BYTE>{0x00, 0x01, 0x23}));
    EXPECT_STREQ(list.GetItemText(0, 3), "123");

    // Up: the editor of row 5 stores into row 5, and row 4 becomes the current row.
    ChooseType(list, 5, 5);
    list.m_nCurRow = 5;
    ASSERT_NE(list.EditSubItem(5, 3), nullptr);
    Type("3");
    PressKey(VK_UP);
    EXPECT_EQ(Packed(list, 5), (std::vector<BYTE>{0x60, 0x03, 0x00}));
    EXPECT_STREQ(list.GetItemText(5, 3), "3");
    ASSERT_NE(list.m_pEdit, nullptr);
    EXPECT_EQ(list.m_pEdit->m_nItem, 4);
    EXPECT_EQ(list.m_nCurRow, 4);
    Type("7");
    LeaveCell();
    EXPECT_EQ(Packed(list, 4), (std::vector<BYTE>{0x00, 0x00, 0x07}));
    EXPECT_EQ(Packed(list, 5), (std::vector<BYTE>{0x60, 0x03, 0x00}));

    // Delete empties the cell: the record holds 0 and the parent hears of the empty cell.
    list.m_nCurRow = 0;
    ASSERT_NE(list.EditSubItem(0, 3), nullptr);
    PressKey(VK_DELETE);
    LeaveCell();
    EXPECT_EQ(Packed(list, 0), (std::vector<BYTE>{0x00, 0x00, 0x00}));
    EXPECT_STREQ(list.GetItemText(0, 3), "");
    ASSERT_EQ(host.m_emptyCells.size(), 1u);
    EXPECT_EQ(host.m_emptyCells[0], std::make_pair((WPARAM)0, (LPARAM)3));

    // Column 0 is never edited.
    EXPECT_EQ(list.EditSubItem(2, 0), nullptr);

    // The dialog closes while an editor is open: the editor goes with it.
    list.m_nCurRow = 6;
    ASSERT_NE(list.EditSubItem(6, 3), nullptr);
    Type("5");
    host.DestroyWindow();
    EXPECT_EQ(list.m_pEdit, nullptr);
}

TEST_F(EditListWindow, EnterShowsTheValueThatTheRecordHolds) {
    // Enter ends the edit: the cell shows the typed value, and the record holds that value whatever follows,
    // Esc included (Esc takes back only what was typed after the Enter).
    struct Case {
        const char* name;
        int nEntry;       // the row's type
        const char* keys; // typed, then Enter, then (after) typed and Esc
        const char* after;
        std::vector<BYTE> packed;
        const char* shown;
    } cases[] = {
        {"decimal, Enter then Esc", 0, "456", "", {0x00, 0x04, 0x56}, "456"},
        {"decimal, Enter, more typing, Esc", 0, "456", "7", {0x00, 0x04, 0x56}, "456"},
        {"ranged 0 becomes 01 at the Enter", 5, "0", "", {0x60, 0x01, 0x00}, "01"},
    };
    CEditListCtrl list(EditorBuild::Lad);
    Open(list);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int nRow = 2;
        ChooseType(list, nRow, c.nEntry);
        list.m_nCurRow = nRow;
        ASSERT_NE(list.EditSubItem(nRow, kEditListValueColumn), nullptr);
        Pump();
        Type(c.keys);
        PressKey(VK_RETURN);
        ASSERT_NE(list.m_pEdit, nullptr) << "Enter leaves the editor open";
        EXPECT_STREQ(list.GetItemText(nRow, kEditListValueColumn), c.shown);
        Type(c.after);
        PressKey(VK_ESCAPE);
        EXPECT_EQ(list.m_pEdit, nullptr);
        EXPECT_STREQ(list.GetItemText(nRow, kEditListValueColumn), c.shown);
        EXPECT_EQ(Packed(list, nRow), c.packed) << "the record holds what the cell shows";
    }
    host.DestroyWindow();
}

TEST_F(EditListWindow, TypingGoesOnAfterEnter) {
    // Enter stores the value but the edit goes on: what is typed after it continues the text as it was typed.
    // A ranged 0 becomes 01 at the end of the edit, not while the user is still typing: 0, Enter, 3 is 03.
    struct Case {
        const char* name;
        int nEntry;
        const char* before; // typed, then Enter
        const char* after;  // typed, then the cell is left
        std::vector<BYTE> packed;
        const char* shown;
    } cases[] = {
        {"decimal: 45, Enter, 6", 0, "45", "6", {0x00, 0x04, 0x56}, "456"},
        {"ranged: 0, Enter, 3", 5, "0", "3", {0x60, 0x03, 0x00}, "03"},
        {"ranged: 0, Enter, left as it is", 5, "0", "", {0x60, 0x01, 0x00}, "01"},
    };
    CEditListCtrl list(EditorBuild::Lad);
    Open(list);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int nRow = 4;
        ChooseType(list, nRow, c.nEntry);
        list.m_nCurRow = nRow;
        ASSERT_NE(list.EditSubItem(nRow, kEditListValueColumn), nullptr);
        Pump();
        platform::ResetBeepCount();
        Type(c.before);
        PressKey(VK_RETURN);
        Type(c.after);
        EXPECT_EQ(platform::BeepCount(), 0) << "no key after the Enter is refused";
        LeaveCell();
        EXPECT_STREQ(list.GetItemText(nRow, kEditListValueColumn), c.shown);
        EXPECT_EQ(Packed(list, nRow), c.packed);
    }
    host.DestroyWindow();
}

TEST_F(EditListWindow, AComboOpenWhenTheDialogCloses) {
    CEditListCtrl list(EditorBuild::Lad);
    Open(list);
    ChooseType(list, 3, 4);
    ASSERT_NE(list.m_pCombo, nullptr);
    host.DestroyWindow();
    EXPECT_EQ(list.m_pCombo, nullptr);
    EXPECT_EQ(Packed(list, 3), (std::vector<BYTE>{0x50, 0x01, 0x00}));
}

TEST_F(EditListWindow, ClicksGoToTheOwner) {
    CEditListCtrl list(EditorBuild::Lad);
    Open(list);
    CRect rc;
    list.GetItemRect(2, &rc, LVIR_BOUNDS);
    Click(list.m_hWnd, rc.CenterPoint());
    EXPECT_EQ(host.m_nClicks, 1);
    EXPECT_EQ(list.GetSelectedCount(), 0u) << "the list itself does not select";
    host.DestroyWindow();
}

TEST_F(EditListWindow, TheFbdEditTakesNoCharacters) {
    CEditListCtrl list(EditorBuild::Fbd);
    Open(list);
    EXPECT_EQ(list.ComboSubItem(1, kTypeColumn), nullptr);
    platform::ResetBeepCount();
    TypeValue(list, 1, "42");
    EXPECT_STREQ(list.GetItemText(1, 3), "00000");
    EXPECT_EQ(Packed(list, 1), (std::vector<BYTE>{0, 0, 0}));
    EXPECT_EQ(platform::BeepCount(), 0);
    host.DestroyWindow();
}

} // namespace
