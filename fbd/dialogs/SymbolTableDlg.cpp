// The symbol table: the grid's operations over a report list, the table filled from the blocks, the in-place
// edit of a name, and OK or the close question writing the names into the blocks.
#include "fbd/dialogs/SymbolTableDlg.h"

#include "common/dialogs/QuestionDlg.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/HeaderCtrl.h"

#include <cmath>

namespace fbd {

// 1440 twips make an inch. At 96 pixels per inch, 1440 twips give 96 px and 15 twips give 1 px.
// lround rounds halves away from zero.
int TwipsToPixels(int nTwips, int nPixelsPerInch) {
    return int(std::lround(double(nPixelsPerInch) * nTwips / 1440.0));
}

int PixelsToTwips(int nPixels, int nPixelsPerInch) {
    // A resolution of zero or less gives 0 instead of a division by zero. For example, 80 px at 96
    // gives 1200 twips.
    return nPixelsPerInch > 0 ? int(std::lround(double(nPixels) * 1440.0 / nPixelsPerInch)) : 0;
}

// ---------------------------------------------------------------------------------------------------------------
// The grid

namespace {

// The resolution is read once, from the first window asked, and reused for every later call.
int g_nPpiX = 0;
int g_nPpiY = 0;

void ReadResolution(CWnd* pWnd) {
    if (g_nPpiX > 0)
        return;
    CClientDC dc(pWnd);
    g_nPpiX = dc.GetDeviceCaps(LOGPIXELSX);
    g_nPpiY = dc.GetDeviceCaps(LOGPIXELSY);
    // 96 is used when the device reports no usable value.
    if (g_nPpiX <= 0)
        g_nPpiX = 96;
    if (g_nPpiY <= 0)
        g_nPpiY = 96;
}

} // namespace

int CSymbolGrid::PixelsPerInchX(CWnd* pWnd) {
    ReadResolution(pWnd);
    return g_nPpiX;
}

int CSymbolGrid::PixelsPerInchY(CWnd* pWnd) {
    ReadResolution(pWnd);
    return g_nPpiY;
}

BEGIN_MESSAGE_MAP(CSymbolGrid, CListCtrl)
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

void CSymbolGrid::SetCols(int nCols) {
    // Columns are only ever added, 80 pixels wide. A smaller count than the current one does
    // nothing.
    while (m_nCols < nCols) {
        InsertColumn(m_nCols, "", LVCFMT_LEFT, 80);
        ++m_nCols;
    }
}

// The row count includes header row 0. nRows 1 leaves no items, and nRows 5 makes items 0-3,
// addressed as rows 1-4.
void CSymbolGrid::SetRows(int nRows) {
    DeleteAllItems();
    for (int i = 0; i + 1 < nRows; ++i)
        InsertItem(i, "");
}

CString CSymbolGrid::GetTextMatrix(int nRow, int nCol) const {
    // Row 0 is the header. Its text is read through a 256-byte buffer, so longer headers are cut.
    if (nRow == 0) {
        char text[256] = {};
        LVCOLUMN col{};
        col.mask = LVCF_TEXT;
        col.pszText = text;
        col.cchTextMax = sizeof text;
        GetColumn(nCol, &col);
        return CString(text);
    }
    return GetItemText(nRow - 1, nCol);
}

void CSymbolGrid::SetTextMatrix(int nRow, int nCol, const CString& strText) {
    if (nRow == 0) {
        LVCOLUMN col{};
        col.mask = LVCF_TEXT;
        col.pszText = const_cast<char*>((const char*)strText);
        SetColumn(nCol, &col);
        return;
    }
    SetItemText(nRow - 1, nCol, strText);
}

// Row 0, the header, only sets the current row. Item rows are also scrolled into view.
void CSymbolGrid::SetRow(int nRow) {
    m_nRow = nRow;
    if (nRow >= 1)
        EnsureVisible(nRow - 1, FALSE);
}

// Widths are given in twips, converted with the cached horizontal resolution.
long CSymbolGrid::GetColWidth(int nCol) {
    return PixelsToTwips(GetColumnWidth(nCol), PixelsPerInchX(this));
}

void CSymbolGrid::SetColWidth(int nCol, long nTwips) {
    // A negative result is raised to 0.
    SetColumnWidth(nCol, std::max(TwipsToPixels(int(nTwips), PixelsPerInchX(this)), 0));
}

void CSymbolGrid::SetColAlignment(int nCol, int nFormat) {
    platform::ListViewSetColumnAlignment(GetSafeHwnd(), nCol, nFormat);
}

void CSymbolGrid::SetCellAlignment(int nFormat) {
    // Only acts on the header: it sets the justification of the current column's header item and
    // keeps the header's other format bits.
    if (m_nRow != 0)
        return;
    CHeaderCtrl* pHeader = GetHeaderCtrl();
    if (pHeader == nullptr)
        return;
    HDITEM item{};
    item.mask = HDI_FORMAT;
    if (!pHeader->GetItem(m_nCol, &item))
        return;
    int justify = HDF_LEFT;
    if ((nFormat & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER)
        justify = HDF_CENTER;
    else if ((nFormat & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT)
        justify = HDF_RIGHT;
    item.fmt = (item.fmt & ~HDF_JUSTIFYMASK) | justify;
    pHeader->SetItem(m_nCol, &item);
}

CRect CSymbolGrid::CurrentCellPixels() {
    CRect rc(0, 0, 0, 0);
    // The header row has no item rectangle, so an empty one is returned.
    if (m_nRow < 1)
        return rc;
    GetSubItemRect(m_nRow - 1, m_nCol, LVIR_LABEL, rc);
    // The grid's client coordinates relative to its window's top-left corner.
    CRect window;
    GetWindowRect(&window);
    CPoint origin(0, 0);
    ClientToScreen(&origin);
    // OnInitDialog moves the grid to the dialog's top-left corner, so these coordinates are also
    // the dialog's client coordinates, where the edit is placed.
    rc.OffsetRect(origin.x - window.left, origin.y - window.top);
    return rc;
}

// OnGridDblClick converts these back to pixels with the same cached resolutions.
long CSymbolGrid::GetCellLeft() {
    return PixelsToTwips(CurrentCellPixels().left, PixelsPerInchX(this));
}
long CSymbolGrid::GetCellTop() {
    return PixelsToTwips(CurrentCellPixels().top, PixelsPerInchY(this));
}
long CSymbolGrid::GetCellWidth() {
    return PixelsToTwips(CurrentCellPixels().Width(), PixelsPerInchX(this));
}
long CSymbolGrid::GetCellHeight() {
    return PixelsToTwips(CurrentCellPixels().Height(), PixelsPerInchY(this));
}

void CSymbolGrid::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    // Default runs first, so the callback sees the list already scrolled; the dialog then commits
    // a visible edit whose cell has moved away.
    Default();
    if (m_onScroll)
        m_onScroll();
}

void CSymbolGrid::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    Default();
    if (m_onScroll)
        m_onScroll();
}

BOOL CSymbolGrid::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    const BOOL r = (BOOL)Default();
    if (m_onScroll)
        m_onScroll();
    return r;
}

// ---------------------------------------------------------------------------------------------------------------
// The dialog

CSymbolTableDlg::CSymbolTableDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

BEGIN_MESSAGE_MAP(CSymbolTableDlg, CDialog)
ON_WM_CLOSE()
ON_EN_CHANGE(CSymbolTableDlg::kEdit, OnEditChange)
ON_NOTIFY(NM_DBLCLK, CSymbolTableDlg::kGrid, OnGridDblClickNotify)
ON_NOTIFY(LVN_ITEMCHANGED, CSymbolTableDlg::kGrid, OnGridItemChanged)
ON_NOTIFY(NM_CLICK, CSymbolTableDlg::kGrid, OnGridClickNotify)
END_MESSAGE_MAP()

void CSymbolTableDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kEdit, m_edit);
    DDX_Control(pDX, kGrid, m_grid);
}

BOOL CSymbolTableDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bEditing = 0;
    // The callback is set before the view check, so scrolling works the same either way.
    m_grid.m_onScroll = [this] { OnGridScroll(); };
    // Without a view the grid is left empty.
    if (m_pView != nullptr) {
        m_edit.ShowWindow(SW_HIDE);
        CRect rc;
        m_grid.GetWindowRect(&rc);
        // Needed by CurrentCellPixels: its offsets equal dialog client coordinates only with the
        // grid at 0,0.
        m_grid.MoveWindow(0, 0, rc.Width(), rc.Height(), TRUE);
        m_grid.ShowWindow(SW_SHOW);

        // Column 0 holds each block's m_strSymbol and column 1 its m_strLabel; only column 1 can
        // be edited.
        m_grid.SetCols(2);
        CString header;
        header.LoadString(kLabelHeader);
        m_grid.SetTextMatrix(0, 0, header);
        m_grid.SetColAlignment(0, LVCFMT_CENTER);
        m_grid.SetColAlignment(1, LVCFMT_LEFT);
        // SetCellAlignment acts only on the header's current column, so row 0 and column 1 are
        // chosen first.
        m_grid.SetRow(0);
        m_grid.SetCol(1);
        m_grid.SetCellAlignment(LVCFMT_CENTER);
        header.LoadString(kSymbolHeader);
        m_grid.SetTextMatrix(0, 1, header);
        const long col0 = m_grid.GetColWidth(0);

        BlockList& blocks = m_pView->SymbolBlocks();
        // Starts at 1 for the header row. Null blocks and split points get no row, so three blocks
        // with one split point give rows 3.
        int rows = 1;
        for (const CItemBase* b : blocks.m_blocks)
            if (b && b->m_nType != kSplitPointType)
                ++rows;
        m_grid.SetRows(rows);
        CRect window;
        GetWindowRect(&window);
        // For example, a 400-pixel window with 20 rows leaves 370 px. Column 1 gets that width in
        // twips minus column 0's width.
        const int pixels = window.Width() - 10 - (rows >= 14 ? 20 : 0);
        m_grid.SetColWidth(1, PixelsToTwips(pixels, CSymbolGrid::PixelsPerInchX(this)) - col0);
        int row = 1;
        // The same filter as the count above, so every item row is filled.
        for (const CItemBase* b : blocks.m_blocks) {
            if (!b || b->m_nType == kSplitPointType)
                continue;
            m_grid.SetTextMatrix(row, 0, b->m_strSymbol);
            m_grid.SetTextMatrix(row, 1, b->m_strLabel);
            ++row;
        }
    }
    // Filling the grid does not count as a change for the close question.
    m_bModified = 0;
    return TRUE;
}

void CSymbolTableDlg::OnGridDblClickNotify(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* p = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    // The list's item index becomes a 1-based grid row, and -1 stands for a click on no item.
    m_grid.SetMouseCell(p->iItem >= 0 ? p->iItem + 1 : -1, p->iSubItem);
    OnGridDblClick();
    *pResult = 0;
}

void CSymbolTableDlg::OnGridItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    // Any change of the list's selection ends a running edit.
    CommitEdit();
    *pResult = 0;
}

// The grid's selection is a cell: a click on another cell of the row selected (which the list, selecting rows,
// does not report as a change) moves it too, and ends an edit as any move of the selection does. Otherwise a
// name typed and then a double click on the row's identifier (which starts no edit and takes the edited cell's
// place) left the name in the edit, where OK never took it.
void CSymbolTableDlg::OnGridClickNotify(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* p = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    *pResult = 0;
    if (p->iItem < 0)
        return;
    const int nRow = p->iItem + 1, nCol = p->iSubItem;
    // A click on the current cell changes nothing.
    if (nRow == m_grid.GetRow() && nCol == m_grid.GetCol())
        return;
    m_grid.SetRow(nRow);
    m_grid.SetCol(nCol);
    CommitEdit();
}

void CSymbolTableDlg::OnGridDblClick() {
    m_nEditRow = m_grid.GetMouseRow();
    m_nEditCol = m_grid.GetMouseCol();
    // Only column 1 of an item row starts an edit; the header and column 0 are refused.
    if (m_nEditCol != 1 || m_nEditRow <= 0 || m_nEditRow >= m_grid.GetRows())
        return;
    m_bEditing = 1;
    m_grid.SetCol(1);
    m_grid.SetRow(m_nEditRow);
    const int ppiX = CSymbolGrid::PixelsPerInchX(this);
    const int ppiY = CSymbolGrid::PixelsPerInchY(this);
    const int left = TwipsToPixels(int(m_grid.GetCellLeft()), ppiX);
    const int top = TwipsToPixels(int(m_grid.GetCellTop()), ppiY);
    const int width = TwipsToPixels(int(m_grid.GetCellWidth()), ppiX);
    const int height = TwipsToPixels(int(m_grid.GetCellHeight()), ppiY);
    m_edit.ShowWindow(SW_SHOW);
    // Kept so OnEditChange can tell whether the text really differs.
    m_strCellText = m_grid.GetTextMatrix(m_nEditRow, 1);
    m_edit.MoveWindow(left, top, width, height, TRUE);
    m_edit.SetWindowText(m_strCellText);
    m_edit.SetFocus();
    // The whole name is selected, so typing replaces it.
    m_edit.SetSel(0, -1);
    ::SetWindowPos(m_edit.GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CSymbolTableDlg::OnEditChange() {
    if (!m_bEditing)
        return;
    CString text;
    m_edit.GetWindowText(text);
    // The flag is set only when the text differs from the cell's text at the start of the edit.
    // Typing the old text back does not clear it.
    if (text != m_strCellText)
        m_bModified = 1;
}

void CSymbolTableDlg::CommitEdit() {
    // Does nothing outside an item row of column 1, or before any edit has started.
    if (m_nEditCol != 1 || !m_bEditing || m_nEditRow <= 0 || m_nEditRow >= m_grid.GetRows())
        return;
    m_edit.ShowWindow(SW_HIDE);
    CString text;
    m_edit.GetWindowText(text);
    m_grid.SetTextMatrix(m_nEditRow, m_nEditCol, text);
}

void CSymbolTableDlg::OnGridScroll() {
    if (m_edit.GetSafeHwnd() && m_edit.IsWindowVisible())
        CommitEdit();
}

bool CSymbolTableDlg::ApplyNames(BlockList& blocks, const std::vector<std::pair<CString, CString>>& rows) {
    bool bChanged = false;
    // Every block with the row's symbol gets the label. If two rows share a symbol, the later row
    // wins: ("B1","x") then ("B1","y") leaves "y".
    for (const auto& [symbol, label] : rows)
        for (CItemBase* b : blocks.m_blocks)
            if (b && b->m_strSymbol == symbol && b->m_strLabel != label) {
                b->m_strLabel = label;
                bChanged = true;
            }
    // True when at least one label actually changed.
    return bChanged;
}

void CSymbolTableDlg::OnOK() {
    // A name still in the edit is written into the grid first, or it would be lost.
    if (m_edit.GetSafeHwnd() && m_edit.IsWindowVisible())
        CommitEdit();
    if (m_pView) {
        std::vector<std::pair<CString, CString>> rows;
        for (int r = 1; r < m_grid.GetRows(); ++r)
            rows.emplace_back(m_grid.GetTextMatrix(r, 0), m_grid.GetTextMatrix(r, 1));
        // The view is told of changes only when a label really changed.
        if (ApplyNames(m_pView->SymbolBlocks(), rows))
            m_pView->SymbolsChanged();
    }
    // Only the edit and the grid are bound, so this exchange moves no values.
    UpdateData(TRUE);
    if (m_pView)
        m_pView->RepaintSymbols();
    m_bModified = 0;
    m_strCellText.Empty();
    EndDialog(IDOK);
}

void CSymbolTableDlg::OnClose() {
    if (m_bModified) {
        CYesNoCancelDlg ask(this);
        ask.m_strText.LoadString(kApplyQuestion);
        ask.DoModal();
        // Choice 0 keeps the dialog open. Choice 2 applies the names through OnOK, and any other
        // choice closes without applying them.
        if (ask.m_nChoice == 0)
            return;
        if (ask.m_nChoice == 2)
            OnOK();
    }
    m_bModified = 0;
    EndDialog(IDCANCEL);
}

} // namespace fbd
