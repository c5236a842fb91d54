// The view's Find command: the Find dialog searches the view's blocks through a small adapter that selects a
// found block alone and scrolls it to the middle of the view.
#include "fbd/app/shell/LorvoPCView.h"
#include "fbd/dialogs/FindDlg.h"

#include <algorithm>

using namespace fbd;

namespace {

class ViewFindTarget : public IFindTarget {
public:
    explicit ViewFindTarget(CLorvoPCView& view) : m_view(view) {}

    BlockList& FindBlocks() override { return m_view.m_program.m_blockList; }

    void ShowFoundBlock(int nIndex) override {
        CSheetEditor& editor = m_view.m_editor;
        BlockList& blocks = m_view.m_program.m_blockList;
        if (nIndex < 0 || nIndex >= int(blocks.m_blocks.size()) || blocks.m_blocks[size_t(nIndex)] == nullptr)
            return;
        CItemBase* pBlock = blocks.m_blocks[size_t(nIndex)];
        editor.ClearEditMarks();
        pBlock->m_bSelected = 1;
        editor.m_selBlocks.push_back(nIndex);
        ++editor.m_nSelBlocks;
        editor.m_bHasSelection = 1;
        if (!m_view.GetSafeHwnd())
            return;
        CRect rc;
        m_view.GetClientRect(&rc);
        const CPoint pos = CFindDlg::CentringScroll(pBlock->m_ptPos, editor.m_fZoom, rc.Size());
        // The scroll bars take the position (and show it); a position beyond their range stops at its end.
        m_view.ScrollToPosition(CPoint(std::max(pos.x, 0), std::max(pos.y, 0)));
        m_view.Invalidate(TRUE);
    }

private:
    CLorvoPCView& m_view;
};

} // namespace

void CLorvoPCView::OnFind() {
    ViewFindTarget target(*this);
    CFindDlg dlg;
    dlg.SetView(&target);
    dlg.DoModal();
}

namespace {

class ViewSymbolSource : public ISymbolTableView {
public:
    explicit ViewSymbolSource(CLorvoPCView& view) : m_view(view) {}
    BlockList& SymbolBlocks() override { return m_view.m_program.m_blockList; }
    void RepaintSymbols() override {
        if (m_view.GetSafeHwnd())
            m_view.Invalidate(TRUE);
    }
    void SymbolsChanged() override { m_view.SetDocModified(); }

private:
    CLorvoPCView& m_view;
};

} // namespace

// Symbol: the document is marked modified first; the table's window is made anew over the view.
void CLorvoPCView::OnSymbolTable() {
    SetDocModified();
    CSymbolTableSeat& seat = m_symbolDlg;
    if (seat.m_pDlg && seat.m_pDlg->GetSafeHwnd())
        seat.m_pDlg->DestroyWindow();
    if (!seat.m_pSource)
        seat.m_pSource = std::make_unique<ViewSymbolSource>(*this);
    seat.m_pDlg = std::make_unique<CSymbolTableDlg>();
    seat.m_pDlg->SetView(seat.m_pSource.get());
    if (!seat.m_pDlg->Create(CSymbolTableDlg::IDD, nullptr))
        return;
    seat.m_pDlg->UpdateData(FALSE);
    CRect view, own;
    GetWindowRect(&view);
    seat.m_pDlg->GetWindowRect(&own);
    seat.m_pDlg->MoveWindow(view.Width() / 2 - own.Width() / 2, view.Height() / 2 - own.Height() / 3,
                            own.Width(), own.Height(), TRUE);
    seat.m_pDlg->ShowWindow(SW_SHOW);
    seat.m_pDlg->UpdateData(FALSE);
}
