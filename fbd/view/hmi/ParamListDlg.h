// CParamListDlg, the Parameters List (template 518): every block of the diagram, or of the selection, in the
// display order with its picture and name (list 1131), and the parameters of the selected block (1132). A
// double click edits the block through its property dialog (the caller's edit function, the view's
// EditBlockParams); the rows are then rebuilt from the changed blocks. The dialog changes nothing itself.
#pragma once

#include "fbd/view/hmi/ParamList.h"

#include "platform/ui/ImageList.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Ui.h"

#include <deque>
#include <functional>
#include <vector>

namespace fbd {

class CParamListDlg : public CDialog {
public:
    enum { IDD = 518 };
    static constexpr int kList = 1131;
    static constexpr int kDetails = 1132;
    static constexpr UINT kPictureStrip = 570;

    explicit CParamListDlg(CWnd* pParent = nullptr);

    // Set before DoModal: what is listed, and how a block is edited (its index in the block list).
    ParamListSource m_source;
    std::function<void(int)> m_editBlock;

    CString m_strDetails;
    int m_bListFilled = 0;
    std::deque<CParamRow> m_rows;
    std::deque<int> m_blockOrder;
    // The list texts and pictures of the rows, in list order (what the list control was given).
    std::deque<CString> m_itemTexts;
    std::deque<int> m_itemImages;

    // Fills the list control and m_rows from m_blockOrder (one item for every row).
    void FillParamList();
    // The details of row nItem into m_strDetails and control 1132.
    void ShowParamDetails(int nItem);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnItemChangedParamList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDblClkParamList(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // The blocks the order names, entry by entry (null where an entry names no block).
    std::vector<const CItemBase*> ListedBlocks() const;
    // After an edit: the order's entries follow their blocks to their indexes in the block list now.
    void FollowListedBlocks(const std::vector<const CItemBase*>& listed);

    CImageList m_imageList;
    CListCtrl m_list;
};

} // namespace fbd
