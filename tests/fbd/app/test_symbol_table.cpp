// The symbol table: twips and pixels, every block but the split points in the grid, the in-place edit of a
// name (double click on a name cell only; a scroll keeps the typed name in its cell), OK writing the names
// into every block of a row's identifier, and the question on closing with changes.
#include "ShellTestSupport.h"

#include "fbd/program/ProgramData.h"
#include "fbd/blocks/Blocks.h"
#include "common/dialogs/QuestionDlg.h"
#include "fbd/dialogs/SymbolTableDlg.h"
#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"

#include "platform/ui/HeaderCtrl.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace fbd::test {
namespace {

using platform::test::DialogDriver;

TEST(SymbolTableUnits, TwipsAndPixelsRoundToTheNearest) {
    const int rows[][3] = {{1440, 96, 96}, {15, 96, 1}, {7, 96, 0}, {8, 96, 1}, {1440, 120, 120}, {100, 120, 8}};
    for (const auto& r : rows)
        EXPECT_EQ(TwipsToPixels(r[0], r[1]), r[2]) << r[0] << " at " << r[1];
    const int back[][3] = {{96, 96, 1440}, {1, 96, 15}, {3, 120, 36}, {7, 144, 70}};
    for (const auto& r : back)
        EXPECT_EQ(PixelsToTwips(r[0], r[1]), r[2]) << r[0] << " at " << r[1];
}

TEST(SymbolTableUnits, EveryBlockOfARowsIdentifierTakesItsNameTheLastRowWinning) {
    ProgramBlockList list;
    for (const char* s : {"B001", "B002", "B001"}) {
        CItemBase* b = CreateBlock(2);
        ASSERT_NE(b, nullptr);
        b->m_strSymbol = s;
        list.Add(b);
    }
    CSymbolTableDlg::ApplyNames(list, {{"B001", "First"}, {"B002", "Two"}, {"B001", "Last"}});
    EXPECT_STREQ(list.m_blocks[0]->m_strLabel, "Last");
    EXPECT_STREQ(list.m_blocks[1]->m_strLabel, "Two");
    EXPECT_STREQ(list.m_blocks[2]->m_strLabel, "Last");
}

class SymbolTableTest : public ViewTest {
protected:
    CItemBase* Add(int nType, const char* symbol, const char* label) {
        CItemBase* b = CreateBlock(nType);
        if (b) {
            b->m_strSymbol = symbol;
            b->m_strLabel = label;
            pView->m_program.m_blockList.Add(b);
        }
        return b;
    }
    CSymbolTableDlg* Open() {
        Command(ID_EDIT_SYMBOL_TABLE);
        CSymbolTableDlg* p = pView->m_symbolDlg.m_pDlg.get();
        return p && p->GetSafeHwnd() && p->IsWindowVisible() ? p : nullptr;
    }
    // A double click on a grid cell, as the user gives it.
    void DoubleClickCell(CSymbolTableDlg* p, int nRow, int nCol) {
        CRect rc;
        p->m_grid.GetSubItemRect(nRow - 1, nCol, LVIR_BOUNDS, rc);
        platform::test::DoubleClick(p->m_grid.GetSafeHwnd(), CPoint(rc.left + 5, rc.CenterPoint().y));
        env.Pump();
    }
};

TEST_F(SymbolTableTest, ListsTheBlocksAndWritesEditedNames) {
    ASSERT_NE(Add(2, "I01", "Start"), nullptr);
    ASSERT_NE(Add(36, "S001", ""), nullptr); // a split point: not listed
    ASSERT_NE(Add(2, "I02", ""), nullptr);
    ASSERT_NE(Add(2, "I02", "Twin"), nullptr);
    pDoc->SetModifiedFlag(FALSE);
    CSymbolTableDlg* p = Open();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(pDoc->IsModified());
    CSymbolGrid& g = p->m_grid;
    ASSERT_EQ(g.GetRows(), 4);
    EXPECT_STREQ(g.GetTextMatrix(0, 0), "label");
    EXPECT_STREQ(g.GetTextMatrix(0, 1), "symbol");
    const char* cells[3][2] = {{"I01", "Start"}, {"I02", ""}, {"I02", "Twin"}};
    for (int r = 0; r < 3; ++r) {
        EXPECT_STREQ(g.GetTextMatrix(r + 1, 0), cells[r][0]) << r;
        EXPECT_STREQ(g.GetTextMatrix(r + 1, 1), cells[r][1]) << r;
    }
    // Column 0 starts no edit; a name cell does, over the cell.
    DoubleClickCell(p, 1, 0);
    EXPECT_FALSE(p->m_edit.IsWindowVisible());
    DoubleClickCell(p, 2, 1);
    ASSERT_TRUE(p->m_edit.IsWindowVisible());
    EXPECT_EQ(p->m_nEditRow, 2);
    DialogDriver d(p->GetSafeHwnd(), CSymbolTableDlg::IDD);
    d.SetText(CSymbolTableDlg::kEdit, "Pump");
    EXPECT_EQ(p->m_bModified, 1);
    std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
    platform::test::SaveSnapshot(p->GetSafeHwnd(), std::string(QUARN_ARTEFACT_DIR) + "/symbol-table-dialog.png");
    // A scroll ends the edit and keeps the name in its cell.
    g.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    env.Pump();
    EXPECT_FALSE(p->m_edit.IsWindowVisible());
    EXPECT_STREQ(g.GetTextMatrix(2, 1), "Pump");
    d.Ok();
    EXPECT_FALSE(p->IsWindowVisible());
    // Both blocks I02 take the names of the rows of I02, the last row winning.
    EXPECT_STREQ(pView->m_program.m_blockList.m_blocks[0]->m_strLabel, "Start");
    EXPECT_STREQ(pView->m_program.m_blockList.m_blocks[2]->m_strLabel, "Twin");
    EXPECT_STREQ(pView->m_program.m_blockList.m_blocks[3]->m_strLabel, "Twin");

    // Only the split point: the header row alone.
    pView->m_program.m_blockList.Clear();
    ASSERT_NE(Add(36, "S001", ""), nullptr);
    p = Open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_grid.GetRows(), 1);
    d = DialogDriver(p->GetSafeHwnd(), CSymbolTableDlg::IDD);
    d.Cancel();
}

// Closing with a changed name asks: Cancel keeps the dialog, No drops the change, Yes applies it.
TEST_F(SymbolTableTest, ClosingWithChangesAsks) {
    ASSERT_NE(Add(2, "I01", "Old"), nullptr);
    const struct {
        int button; // the answer's control
        bool open;
        const char* label;
    } rows[] = {{IDCANCEL, true, "Old"}, {CYesNoCancelDlg::kNoButton, false, "Old"}, {IDOK, false, "New"}};
    for (const auto& r : rows) {
        CSymbolTableDlg* p = Open();
        ASSERT_NE(p, nullptr);
        DoubleClickCell(p, 1, 1);
        DialogDriver d(p->GetSafeHwnd(), CSymbolTableDlg::IDD);
        d.SetText(CSymbolTableDlg::kEdit, "New");
        CString question;
        env.Respond().Expect(CYesNoCancelDlg::IDD, [&](DialogDriver& q) {
            question = static_cast<CYesNoCancelDlg*>(q.Dialog())->m_strText;
            q.Click(r.button);
        });
        p->SendMessage(WM_CLOSE);
        env.Pump();
        EXPECT_STREQ(question, "Symbol has changed.\nDo you wish to apply it?");
        EXPECT_EQ(bool(p->IsWindowVisible()), r.open) << r.button;
        EXPECT_STREQ(pView->m_program.m_blockList.m_blocks[0]->m_strLabel, r.label) << r.button;
        if (r.open)
            d.Cancel();
    }
}

// Names are saved with the project: a save made while the table is open, then a name typed and OK'd, leaves
// the project modified, so closing asks to save it.
TEST_F(SymbolTableTest, NamesAppliedAfterASaveMarkTheProject) {
    ASSERT_NE(Add(2, "I01", "Old"), nullptr);
    CSymbolTableDlg* p = Open();
    ASSERT_NE(p, nullptr);
    env.Respond().ExpectFileDialog(CString((env.Folder() + "/names.gfb").c_str()));
    Command(ID_FILE_SAVE_AS);
    ASSERT_FALSE(pDoc->IsModified());
    DoubleClickCell(p, 1, 1);
    DialogDriver d(p->GetSafeHwnd(), CSymbolTableDlg::IDD);
    d.SetText(CSymbolTableDlg::kEdit, "Pump");
    d.Ok();
    EXPECT_STREQ(pView->m_program.m_blockList.m_blocks[0]->m_strLabel, "Pump");
    EXPECT_TRUE(pDoc->IsModified());
    env.Respond().Expect(CYesNoCancelDlg::IDD, [](DialogDriver& q) { q.Cancel(); });
    Command(ID_FILE_CLOSE);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(Docs().size(), 1u);
}

// A click on another cell ends the edit with the typed name in its cell, also a cell of the row being edited:
// a name typed and then a double click on the row's identifier (which starts no edit) is written by OK, and
// so is one followed by a click on the identifier of another row.
TEST_F(SymbolTableTest, AClickOnAnotherCellKeepsTheTypedName) {
    ASSERT_NE(Add(2, "I01", "Old"), nullptr);
    ASSERT_NE(Add(2, "I02", "Other"), nullptr);
    CSymbolTableDlg* p = Open();
    ASSERT_NE(p, nullptr);
    DoubleClickCell(p, 1, 1);
    ASSERT_TRUE(p->m_edit.IsWindowVisible());
    platform::test::Type("Pump");
    CRect rc;
    p->m_grid.GetSubItemRect(0, 0, LVIR_BOUNDS, rc);
    platform::test::Click(p->m_grid.GetSafeHwnd(), CPoint(rc.left + 5, rc.CenterPoint().y));
    env.Pump();
    EXPECT_FALSE(p->m_edit.IsWindowVisible()) << "the click on the identifier ends the edit";
    EXPECT_STREQ(p->m_grid.GetTextMatrix(1, 1), "Pump");
    DoubleClickCell(p, 1, 0);
    EXPECT_FALSE(p->m_edit.IsWindowVisible());
    DoubleClickCell(p, 2, 1);
    ASSERT_TRUE(p->m_edit.IsWindowVisible());
    platform::test::Type("Fan");
    DoubleClickCell(p, 2, 0);
    EXPECT_FALSE(p->m_edit.IsWindowVisible());
    DialogDriver(p->GetSafeHwnd(), CSymbolTableDlg::IDD).Ok();
    EXPECT_STREQ(pView->m_program.m_blockList.m_blocks[0]->m_strLabel, "Pump");
    EXPECT_STREQ(pView->m_program.m_blockList.m_blocks[1]->m_strLabel, "Fan");
}

// With 14 rows or more the names' column leaves 20 pixels for the scroll bar.
TEST_F(SymbolTableTest, ALongTableLeavesRoomForTheScrollBar) {
    for (int i = 1; i <= 12; ++i) {
        CString s;
        s.Format("B%03d", i);
        ASSERT_NE(Add(2, s, ""), nullptr);
    }
    CSymbolTableDlg* p = Open();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->m_grid.GetRows(), 13);
    const int wide = p->m_grid.GetColumnWidth(1);
    ASSERT_NE(Add(2, "B013", ""), nullptr);
    p = Open();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->m_grid.GetRows(), 14);
    EXPECT_NEAR(wide - p->m_grid.GetColumnWidth(1), 20, 1);
    DialogDriver(p->GetSafeHwnd(), CSymbolTableDlg::IDD).Cancel();
}

// Where the text of a cell stands in the painted window: the gaps between the cell's edges and its first and
// last pixels of ink (a pixel unlike the cell's background), or {-1, -1} without ink.
struct InkGaps {
    int left = -1, right = -1;
};
InkGaps InkGapsIn(const platform::Surface& s, CRect cell) {
    cell.DeflateRect(2, 2);
    const std::uint32_t back = s.Pixel(cell.left, cell.top);
    int first = -1, last = -1;
    for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x)
            if (s.Contains(x, y) && s.Pixel(x, y) != back) {
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
    if (first < 0)
        return {};
    return {first - cell.left, cell.right - 1 - last};
}

// The identifiers of column 0 stand centred in their cells, and so do both headings, "label" over its
// centred column and "symbol" over the names, which stand at the left.
TEST_F(SymbolTableTest, IdentifiersAndHeadingsStandCentred) {
    ASSERT_NE(Add(2, "I01", "Start"), nullptr);
    ASSERT_NE(Add(5, "Q01", "Pump"), nullptr);
    CSymbolTableDlg* p = Open();
    ASSERT_NE(p, nullptr);
    CSymbolGrid& g = p->m_grid;
    CHeaderCtrl* pHeader = g.GetHeaderCtrl();
    ASSERT_NE(pHeader, nullptr);
    env.Pump();

    // The list's client area in the snapshot of its window.
    CRect window;
    g.GetWindowRect(&window);
    CPoint origin(0, 0);
    g.ClientToScreen(&origin);
    const CPoint client(origin.x - window.left, origin.y - window.top);
    const platform::Surface list = platform::test::Snapshot(g.GetSafeHwnd());
    for (int row = 0; row < 2; ++row) {
        CRect cell;
        ASSERT_TRUE(g.GetSubItemRect(row, 0, LVIR_LABEL, cell));
        cell.OffsetRect(client);
        const InkGaps id = InkGapsIn(list, cell);
        ASSERT_GE(id.left, 0) << "row " << row;
        EXPECT_LE(std::abs(id.left - id.right), 3) << "identifier of row " << row << ": " << id.left << " | "
                                                    << id.right;
        ASSERT_TRUE(g.GetSubItemRect(row, 1, LVIR_LABEL, cell));
        cell.OffsetRect(client);
        const InkGaps name = InkGapsIn(list, cell);
        ASSERT_GE(name.left, 0) << "row " << row;
        EXPECT_LE(name.left, 6) << "name of row " << row;
        EXPECT_GT(name.right, name.left + 10) << "name of row " << row;
    }
    const platform::Surface header = platform::test::Snapshot(pHeader->GetSafeHwnd());
    for (int col = 0; col < 2; ++col) {
        CRect item;
        ASSERT_TRUE(pHeader->GetItemRect(col, &item));
        const InkGaps heading = InkGapsIn(header, item);
        ASSERT_GE(heading.left, 0) << "heading " << col;
        EXPECT_LE(std::abs(heading.left - heading.right), 3)
            << "heading " << col << ": " << heading.left << " | " << heading.right;
    }
    std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
    platform::test::SaveSnapshot(p->GetSafeHwnd(), std::string(QUARN_ARTEFACT_DIR) + "/symbol-table-centred.png");
    DialogDriver(p->GetSafeHwnd(), CSymbolTableDlg::IDD).Cancel();
}

} // namespace
} // namespace fbd::test
