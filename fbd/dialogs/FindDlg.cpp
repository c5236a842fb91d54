// Find: the order of the blocks, the search from the last hit, the selection and centring through the view,
// and the modeless end-of-search window.
#include "fbd/dialogs/FindDlg.h"

namespace fbd {

CFindDlg::CFindDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CFindDlg::~CFindDlg() {
    if (m_pMsgDlg && m_pMsgDlg->GetSafeHwnd())
        m_pMsgDlg->DestroyWindow();
}

BEGIN_MESSAGE_MAP(CFindDlg, CDialog)
ON_BN_CLICKED(CFindDlg::kBySymbol, OnBySymbol)
ON_BN_CLICKED(CFindDlg::kByLabel, OnByLabel)
ON_BN_CLICKED(CFindDlg::kUp, OnUp)
ON_BN_CLICKED(CFindDlg::kDown, OnDown)
ON_BN_CLICKED(CFindDlg::kFindNext, OnFindNext)
END_MESSAGE_MAP()

void CFindDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kSymbolEdit, m_strSymbol);
    DDX_Text(pDX, kLabelEdit, m_strLabel);
}

std::deque<int> CFindDlg::OrderByY(const BlockList& blocks) {
    std::deque<int> order;
    const int n = int(blocks.m_blocks.size());
    for (int i = 0; i < n; ++i)
        order.push_back(i);
    auto y = [&](int index) {
        const CItemBase* p = blocks.m_blocks[size_t(index)];
        return p ? p->m_ptPos.y : 0;
    };
    for (int j = 0; j < n; ++j)
        for (int k = j + 1; k < n; ++k)
            if (y(order[size_t(k)]) < y(order[size_t(j)]))
                std::swap(order[size_t(j)], order[size_t(k)]);
    return order;
}

int CFindDlg::NextHit(const BlockList& blocks, const std::deque<int>& order, int nPos, bool bForward,
                      int nMode, const CString& strSymbol, const CString& strLabel) {
    const int n = int(order.size());
    auto matches = [&](int p) {
        const int index = order[size_t(p)];
        if (index < 0 || index >= int(blocks.m_blocks.size()) || blocks.m_blocks[size_t(index)] == nullptr)
            return false;
        const CItemBase* b = blocks.m_blocks[size_t(index)];
        // An identifier matches whatever the case typed: the names are stored in mixed case (Ai01, HS-I01,
        // High01, Low01), so upper-casing the typed text would never find them. The user's name matches as typed.
        return nMode == 0 ? b->m_strSymbol.CompareNoCase(strSymbol) == 0 : b->m_strLabel == strLabel;
    };
    if (bForward) {
        for (int p = std::max(nPos + 1, 0); p < n; ++p)
            if (matches(p))
                return p;
    } else {
        for (int p = std::min(nPos - 1, n - 1); p >= 0; --p)
            if (matches(p))
                return p;
    }
    return -1;
}

CPoint CFindDlg::CentringScroll(CPoint pos, float fZoom, CSize client) {
    return CPoint(int(float(pos.x) * fZoom) - client.cx / 2, int(float(pos.y) * fZoom) - client.cy / 2);
}

BOOL CFindDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_pMsgDlg = std::make_unique<CMessageDlg>();
    if (CWnd* p = GetDlgItem(kLabelEdit))
        p->EnableWindow(FALSE);
    CheckDlgButton(kBySymbol, BST_CHECKED);
    CheckDlgButton(kByLabel, BST_UNCHECKED);
    CheckDlgButton(kUp, BST_UNCHECKED);
    CheckDlgButton(kDown, BST_CHECKED);
    m_nPos = -1;
    m_nMode = 0;
    m_bForward = 1;
    m_order.clear();
    if (m_pView)
        m_order = OrderByY(m_pView->FindBlocks());
    return TRUE;
}

void CFindDlg::OnBySymbol() {
    m_nMode = 0;
    if (CWnd* p = GetDlgItem(kLabelEdit))
        p->EnableWindow(FALSE);
    if (CWnd* p = GetDlgItem(kSymbolEdit))
        p->EnableWindow(TRUE);
}

void CFindDlg::OnByLabel() {
    m_nMode = 1;
    if (CWnd* p = GetDlgItem(kSymbolEdit))
        p->EnableWindow(FALSE);
    if (CWnd* p = GetDlgItem(kLabelEdit))
        p->EnableWindow(TRUE);
}

void CFindDlg::OnUp() {
    m_bForward = 0;
    m_nPos = int(m_order.size());
}

void CFindDlg::OnDown() {
    m_bForward = 1;
    m_nPos = -1;
}

void CFindDlg::OnFindNext() {
    UpdateData(TRUE);
    const int hit = m_pView ? NextHit(m_pView->FindBlocks(), m_order, m_nPos, m_bForward != 0, m_nMode,
                                      m_strSymbol, m_strLabel)
                            : -1;
    if (hit < 0) {
        ShowFinished();
        return;
    }
    m_nPos = hit;
    m_pView->ShowFoundBlock(m_order[size_t(hit)]);
}

void CFindDlg::ShowFinished() {
    if (!m_pMsgDlg)
        m_pMsgDlg = std::make_unique<CMessageDlg>();
    if (m_pMsgDlg->GetSafeHwnd()) {
        m_pMsgDlg->ShowWindow(SW_SHOW);
        return;
    }
    m_pMsgDlg->m_strText.LoadString(kFinishedText);
    if (m_pMsgDlg->m_strText.IsEmpty())
        m_pMsgDlg->m_strText = "Search finished!";
    m_pMsgDlg->m_strCaption.LoadString(kMessageCaption);
    if (m_pMsgDlg->Create(CMessageDlg::IDD, this))
        m_pMsgDlg->ShowWindow(SW_SHOW);
}

void CFindDlg::OnCancel() {
    if (m_pMsgDlg && m_pMsgDlg->GetSafeHwnd())
        m_pMsgDlg->DestroyWindow();
    m_pMsgDlg.reset();
    CDialog::OnCancel();
}

} // namespace fbd
