// The Parameters List dialog: the list, its rows and the double-click edit.
#include "fbd/view/hmi/ParamListDlg.h"

#include <algorithm>

namespace fbd {

BEGIN_MESSAGE_MAP(CParamListDlg, CDialog)
ON_NOTIFY(LVN_ITEMCHANGED, CParamListDlg::kList, OnItemChangedParamList)
ON_NOTIFY(NM_DBLCLK, CParamListDlg::kList, OnDblClkParamList)
END_MESSAGE_MAP()

CParamListDlg::CParamListDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CParamListDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kList, m_list);
    DDX_Text(pDX, kDetails, m_strDetails);
}

BOOL CParamListDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_blockOrder = BuildDisplayOrder(m_source);
    m_imageList.Create(kPictureStrip, 48, 0, RGB(255, 255, 255));
    FillParamList();
    m_bListFilled = 1;
    return TRUE;
}

void CParamListDlg::FillParamList() {
    if (m_bListFilled)
        m_list.DeleteAllItems();
    m_list.SetImageList(&m_imageList, LVSIL_SMALL);
    m_itemTexts.clear();
    m_itemImages.clear();
    int nPos = 0;
    for (int b : m_blockOrder) {
        if (m_source.pBlocks == nullptr || b < 0 || b >= (int)m_source.pBlocks->m_blocks.size() ||
            m_source.pBlocks->m_blocks[(size_t)b] == nullptr)
            continue;
        ParamListEntry e = MakeParamEntry(*m_source.pBlocks->m_blocks[(size_t)b], b);
        m_list.InsertItem(LVIF_TEXT | LVIF_IMAGE, nPos, e.strText, 0, 0, e.nImage, 0);
        m_itemTexts.push_back(e.strText);
        m_itemImages.push_back(e.nImage);
        m_rows.push_back(e.row);
        ++nPos;
    }
}

std::vector<const CItemBase*> CParamListDlg::ListedBlocks() const {
    std::vector<const CItemBase*> listed;
    const auto* blocks = m_source.pBlocks != nullptr ? &m_source.pBlocks->m_blocks : nullptr;
    for (int b : m_blockOrder)
        listed.push_back(blocks != nullptr && b >= 0 && b < (int)blocks->size() ? (*blocks)[(size_t)b] : nullptr);
    return listed;
}

// An edit that removed or added blocks (a mode change that drops the split points of a cut wire) moves the
// blocks after them in the block list: each entry of the order takes its block's new index, so the refilled
// list keeps every block in its place and a row still edits the block it names. Without an edit of the block
// list the order stays as it is.
void CParamListDlg::FollowListedBlocks(const std::vector<const CItemBase*>& listed) {
    if (m_source.pBlocks == nullptr || ListedBlocks() == listed)
        return;
    const auto& blocks = m_source.pBlocks->m_blocks;
    std::deque<int> order;
    for (const CItemBase* p : listed) {
        const auto it = std::find(blocks.begin(), blocks.end(), p);
        if (p != nullptr && it != blocks.end())
            order.push_back((int)(it - blocks.begin()));
    }
    m_blockOrder = std::move(order);
}

void CParamListDlg::ShowParamDetails(int nItem) {
    if (nItem < 0 || nItem >= (int)m_rows.size())
        return;
    m_strDetails = ParamDetailsText(m_rows[(size_t)nItem]);
    UpdateData(FALSE);
}

void CParamListDlg::OnItemChangedParamList(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* pNM = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    if (pNM->iItem == -1)
        return;
    if (m_list.GetItemState(pNM->iItem, LVIS_SELECTED) & LVIS_SELECTED)
        ShowParamDetails(pNM->iItem);
    *pResult = 0;
}

void CParamListDlg::OnDblClkParamList(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* pNM = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
    const int nItem = pNM->iItem;
    if (nItem == -1 || nItem >= (int)m_rows.size())
        return;
    if (m_list.GetItemState(nItem, LVIS_SELECTED) & LVIS_SELECTED) {
        const std::vector<const CItemBase*> listed = ListedBlocks();
        if (m_editBlock)
            m_editBlock(m_rows[(size_t)nItem].m_nBlock);
        FollowListedBlocks(listed);
        m_rows.clear();
        FillParamList();
        ShowParamDetails(nItem);
    }
    *pResult = 0;
}

} // namespace fbd
