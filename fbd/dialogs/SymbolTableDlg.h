// CSymbolTableDlg, the symbol table (template 259): every block of the diagram but the link split points, one
// grid row each, its identifier and the name the user gives it. Names are edited in place over the grid's
// cells; OK writes them into the blocks (every block of a row's identifier), closing with unapplied changes
// asks whether to apply them. The view keeps it as a modeless member and makes its window anew each time.
//
// The grid (CSymbolGrid) is a report list with the operations the dialog works by: rows and columns with row
// 0 the header, the current cell, cell texts, column widths and cell rectangles in twips, the cell under the
// mouse, and the events double click, selection change and scroll.
#pragma once

#include "fbd/blocks/ItemBase.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Ui.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fbd {

// Twips and pixels at a resolution: one multiply-and-divide each, rounded to the nearest whole number.
int TwipsToPixels(int nTwips, int nPixelsPerInch);
int PixelsToTwips(int nPixels, int nPixelsPerInch);

class CSymbolGrid : public CListCtrl {
public:
    // The screen's resolution, read once per program run from a device context of the window.
    static int PixelsPerInchX(CWnd* pWnd);
    static int PixelsPerInchY(CWnd* pWnd);

    void SetCols(int nCols);
    int GetCols() const { return m_nCols; }
    void SetRows(int nRows); // row 0 is the header
    int GetRows() const { return GetItemCount() + 1; }
    CString GetTextMatrix(int nRow, int nCol) const;
    void SetTextMatrix(int nRow, int nCol, const CString& strText);
    int GetRow() const { return m_nRow; }
    int GetCol() const { return m_nCol; }
    void SetRow(int nRow);
    void SetCol(int nCol) { m_nCol = nCol; }
    long GetColWidth(int nCol); // twips
    void SetColWidth(int nCol, long nTwips);
    void SetColAlignment(int nCol, int nFormat); // LVCFMT_*: the column's cells and its header, column 0 too
    // LVCFMT_*: the current cell alone; the header row's cells have their own alignment, a body cell goes with
    // its column.
    void SetCellAlignment(int nFormat);
    // The cell under the last mouse press (row 0 the header; -1 outside).
    int GetMouseRow() const { return m_nMouseRow; }
    int GetMouseCol() const { return m_nMouseCol; }
    void SetMouseCell(int nRow, int nCol) {
        m_nMouseRow = nRow;
        m_nMouseCol = nCol;
    }
    // The current cell's rectangle in the grid's client coordinates, in twips.
    long GetCellLeft();
    long GetCellTop();
    long GetCellWidth();
    long GetCellHeight();

    std::function<void()> m_onScroll;

protected:
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    DECLARE_MESSAGE_MAP()

private:
    CRect CurrentCellPixels();
    int m_nCols = 0;
    int m_nRow = 0;
    int m_nCol = 0;
    int m_nMouseRow = -1;
    int m_nMouseCol = -1;
};

// What the symbol table needs of the view: the blocks, and a repaint after OK. Null without an FBD view.
class ISymbolTableView {
public:
    virtual ~ISymbolTableView() = default;
    virtual BlockList& SymbolBlocks() = 0;
    virtual void RepaintSymbols() = 0;
    // OK changed a block's name: the names are saved with the project, which is modified now (also after a
    // save made while the table was open).
    virtual void SymbolsChanged() = 0;
};

class CSymbolTableDlg : public CDialog {
public:
    enum { IDD = 259 };
    static constexpr int kEdit = 1003;
    static constexpr int kGrid = 1116;
    static constexpr UINT kSymbolHeader = 62234; // "symbol": the header of the names' column
    static constexpr UINT kLabelHeader = 62235;  // "label": the header of the identifiers' column
    static constexpr UINT kApplyQuestion = 62241;
    static constexpr int kSplitPointType = 36;

    explicit CSymbolTableDlg(CWnd* pParent = nullptr);
    // The view whose blocks the table lists, taken when the window is made (the active FBD view).
    void SetView(ISymbolTableView* pView) { m_pView = pView; }

    CEdit m_edit;
    CSymbolGrid m_grid;
    int m_nEditRow = -1;
    int m_nEditCol = -1;
    int m_bModified = 0;
    ISymbolTableView* m_pView = nullptr;
    int m_bEditing = 0;
    CString m_strCellText;

    // The in-place edit of the cell under the mouse (the grid's double click), and its end.
    void OnGridDblClick();
    void CommitEdit();
    void OnGridScroll();
    // Writes the names of the rows into the blocks: each block whose identifier is a row's takes its name.
    // True when a block's name changed.
    static bool ApplyNames(BlockList& blocks, const std::vector<std::pair<CString, CString>>& rows);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnClose();
    afx_msg void OnEditChange();
    afx_msg void OnGridDblClickNotify(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnGridItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnGridClickNotify(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

// The view's seat of the symbol table: the dialog object, the source of its blocks, and the window destroyed
// with the view.
struct CSymbolTableSeat {
    std::unique_ptr<ISymbolTableView> m_pSource;
    std::unique_ptr<CSymbolTableDlg> m_pDlg;
    ~CSymbolTableSeat() {
        if (m_pDlg && m_pDlg->GetSafeHwnd())
            m_pDlg->DestroyWindow();
    }
};

} // namespace fbd
