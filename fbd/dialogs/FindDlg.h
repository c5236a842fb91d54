// CFindDlg, Find (template 258): finds a block of the sheet by its identifier (I01, B001; typed in any case)
// or by the name the user gave it (exact), walking the blocks down or up the sheet by their y position, one
// hit per Find Next. The hit becomes the only selected block and the sheet scrolls it to the middle; past the
// last hit a modeless "Search finished!" window says so. The view runs it modally on its Find command.
#pragma once

#include "common/dialogs/MessageDlg.h"
#include "fbd/blocks/ItemBase.h"
#include "platform/ui/Ui.h"

#include <deque>
#include <memory>

namespace fbd {

// What Find needs of the view: its blocks, and showing a found one.
class IFindTarget {
public:
    virtual BlockList& FindBlocks() = 0;
    // The block becomes the only selection and the sheet is scrolled to bring it to the middle; the view is
    // repainted.
    virtual void ShowFoundBlock(int nIndex) = 0;

protected:
    ~IFindTarget() = default;
};

class CFindDlg : public CDialog {
public:
    enum { IDD = 258 };
    static constexpr int kSymbolEdit = 1003;
    static constexpr int kLabelEdit = 1008;
    static constexpr int kBySymbol = 1111;
    static constexpr int kByLabel = 1013;
    static constexpr int kUp = 1014;
    static constexpr int kDown = 1015;
    static constexpr int kFindNext = 1113;
    static constexpr UINT kFinishedText = 62134;
    static constexpr UINT kMessageCaption = 62244;

    explicit CFindDlg(CWnd* pParent = nullptr);
    ~CFindDlg() override;
    void SetView(IFindTarget* pView) { m_pView = pView; }

    CString m_strSymbol;
    CString m_strLabel;
    IFindTarget* m_pView = nullptr;
    std::deque<int> m_order;
    int m_bForward = 1;
    int m_nMode = 0;
    int m_nPos = -1;
    std::unique_ptr<CMessageDlg> m_pMsgDlg;

    // The block indexes ordered by y: the exchange sort of the dialog (a later entry with a smaller y swaps
    // with the current one).
    static std::deque<int> OrderByY(const BlockList& blocks);
    // The next position of order, from nPos in the direction, whose block matches; -1 when none.
    static int NextHit(const BlockList& blocks, const std::deque<int>& order, int nPos, bool bForward,
                       int nMode, const CString& strSymbol, const CString& strLabel);

    // The scroll position that brings a block at sheet point pos to the middle of a client area: each
    // coordinate times the zoom, cut toward zero, less half the client's size.
    static CPoint CentringScroll(CPoint pos, float fZoom, CSize client);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    afx_msg void OnBySymbol();
    afx_msg void OnByLabel();
    afx_msg void OnUp();
    afx_msg void OnDown();
    afx_msg void OnFindNext();
    DECLARE_MESSAGE_MAP()

private:
    void ShowFinished();
};

} // namespace fbd
