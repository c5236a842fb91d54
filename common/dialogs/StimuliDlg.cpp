// The stimuli dialog: the tree numbers the rules 1 to n in list order, Add appends a new rule (at most 256),
// Delete removes the selected one and renumbers the rest, and the page follows the tree's selection however
// it moved (mouse or keyboard), so a field changed on the page always lands in the rule the page shows.
#include "common/dialogs/StimuliDlg.h"

namespace {

// Loads a resource text as a value, so a string can be used inside an expression.
CString LoadText(UINT nId) {
    CString s;
    s.LoadString(nId);
    return s;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// The page

BEGIN_MESSAGE_MAP(CTreeTabPage, CDialog)
ON_CBN_SELCHANGE(CTreeTabPage::kOutput1Combo, OnChangeOutput1)
ON_EN_CHANGE(CTreeTabPage::kText1Edit, OnChangeText1)
ON_CBN_SELCHANGE(CTreeTabPage::kState1Combo, OnChangeState1)
ON_CBN_SELCHANGE(CTreeTabPage::kOutput2Combo, OnChangeOutput2)
ON_EN_CHANGE(CTreeTabPage::kText2Edit, OnChangeText2)
ON_CBN_SELCHANGE(CTreeTabPage::kState2Combo, OnChangeState2)
ON_EN_CHANGE(CTreeTabPage::kDelayEdit, OnChangeDelay)
ON_CBN_SELCHANGE(CTreeTabPage::kInputCombo, OnChangeInput)
ON_EN_CHANGE(CTreeTabPage::kText3Edit, OnChangeText3)
ON_CBN_SELCHANGE(CTreeTabPage::kInputStateCombo, OnChangeInputState)
ON_BN_CLICKED(CTreeTabPage::kAndCheck, OnAndCondition)
END_MESSAGE_MAP()

CTreeTabPage::CTreeTabPage() : CDialog(IDD, nullptr) {}

void CTreeTabPage::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, kOutput1Combo, m_nOutput1);
    DDX_Text(pDX, kText1Edit, m_strText1);
    DDX_CBIndex(pDX, kState1Combo, m_nState1);
    DDX_Check(pDX, kAndCheck, m_bUseOutput2);
    DDX_CBIndex(pDX, kOutput2Combo, m_nOutput2);
    DDX_Text(pDX, kText2Edit, m_strText2);
    DDX_CBIndex(pDX, kState2Combo, m_nState2);
    DDX_CBIndex(pDX, kInputCombo, m_nInput);
    DDX_Text(pDX, kText3Edit, m_strText3);
    DDX_CBIndex(pDX, kInputStateCombo, m_nInputState);
    // Saving fails on a delay text that is not a whole number. The DDV_MinMaxInt check then
    // refuses a value outside 0 to kMaxDelay.
    DDX_Text(pDX, kDelayEdit, m_nDelay);
    DDV_MinMaxInt(pDX, m_nDelay, 0, kMaxDelay);
}

// Enables or disables the three controls of the second condition together. A control that does not
// exist is skipped.
void CTreeTabPage::EnableSecondCondition(BOOL bEnable) {
    for (int id : {kOutput2Combo, kState2Combo, kText2Edit})
        if (CWnd* p = GetDlgItem(id))
            p->EnableWindow(bEnable);
}

void CTreeTabPage::StoreField(int nId) {
    // A delay that is no whole number or lies outside its range has had the framework's message, and the
    // delay's own change stores nothing. Another control's change still stores its field: the exchange reads
    // the delay last, so every other member holds its control's value, and the user's choice is not lost to
    // a refused delay.
    const bool bExchanged = UpdateData(TRUE) != FALSE;
    if ((!bExchanged && nId == kDelayEdit) || m_pOwner == nullptr)
        return;
    // The field is written into the rule selected in the tree. When the root is selected, the
    // number is 0 and Rule returns null, so nothing is stored.
    StimulusRecord* r = m_pOwner->Rule(m_pOwner->SelectedNumber());
    if (r == nullptr)
        return;
    // Only the field of the control that changed is copied, so every other field of the record
    // keeps its stored value.
    switch (nId) {
        case kOutput1Combo:
            r->m_nOutputA = m_nOutput1;
            break;
        case kText1Edit:
            r->m_strOutputA = m_strText1;
            break;
        case kState1Combo:
            r->m_nEdgeA = m_nState1;
            break;
        case kOutput2Combo:
            r->m_nOutputB = m_nOutput2;
            break;
        case kText2Edit:
            r->m_strOutputB = m_strText2;
            break;
        case kState2Combo:
            r->m_nEdgeB = m_nState2;
            break;
        case kDelayEdit:
            r->m_nDelayMs = m_nDelay;
            break;
        case kInputCombo:
            r->m_nInput = m_nInput;
            break;
        case kText3Edit:
            r->m_strInput = m_strText3;
            break;
        case kInputStateCombo:
            r->m_nInputLevel = m_nInputState;
            break;
        case kAndCheck:
            r->m_bUseB = m_bUseOutput2;
            break;
        default:
            break;
    }
}

// The check box is read directly. Its controls are enabled before the flag is stored, and the page
// is then redrawn.
void CTreeTabPage::OnAndCondition() {
    const int bSet = IsDlgButtonChecked(kAndCheck) == BST_CHECKED ? 1 : 0;
    EnableSecondCondition(bSet);
    StoreField(kAndCheck);
    Invalidate();
}

// ---------------------------------------------------------------------------------------------------------------
// The dialog

BEGIN_MESSAGE_MAP(CTreeTabDlg, CDialog)
ON_BN_CLICKED(CTreeTabDlg::kAddButton, OnAdd)
ON_BN_CLICKED(CTreeTabDlg::kDeleteButton, OnDelete)
ON_MESSAGE(platform::WM_TREE_ITEMCLICKED, OnTreeClick)
ON_NOTIFY(TVN_SELCHANGED, CTreeTabDlg::kTree, OnTreeSelChanged)
END_MESSAGE_MAP()

CTreeTabDlg::CTreeTabDlg(CWnd* pParent) : CDialog(IDD, pParent) {
    // The page reaches the records and the tree's selection through this pointer. Without it,
    // StoreField stores nothing.
    m_page.m_pOwner = this;
}

void CTreeTabDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTree, m_tree);
    DDX_Control(pDX, kTab, m_tab);
}

// Fills only the page's members, from a copy of the record. Callers follow it with
// m_page.UpdateData(FALSE) to put the values in the controls, and set the caption and the second
// condition's controls themselves.
void CTreeTabDlg::ShowRecord(StimulusRecord r) {
    m_page.m_nOutput1 = r.m_nOutputA;
    m_page.m_strText1 = r.m_strOutputA;
    m_page.m_nState1 = r.m_nEdgeA;
    m_page.m_bUseOutput2 = r.m_bUseB;
    m_page.m_nOutput2 = r.m_nOutputB;
    m_page.m_strText2 = r.m_strOutputB;
    m_page.m_nState2 = r.m_nEdgeB;
    m_page.m_nDelay = r.m_nDelayMs;
    m_page.m_nInput = r.m_nInput;
    m_page.m_strText3 = r.m_strInput;
    m_page.m_nInputState = r.m_nInputLevel;
}

// Returns -1 before the tree window exists or when no item is selected. Otherwise it returns the
// item's data: 0 for the root and 1 to n for the rules.
int CTreeTabDlg::SelectedNumber() const {
    if (!m_tree.GetSafeHwnd())
        return -1;
    HTREEITEM h = m_tree.GetSelectedItem();
    return h ? (int)m_tree.GetItemData(h) : -1;
}

// Rule numbers start at 1, so rule 1 is the record at index 0. Any number outside 1 to the record
// count gives null.
StimulusRecord* CTreeTabDlg::Rule(int n) {
    if (n < 1 || n > (int)m_records.size())
        return nullptr;
    return &m_records[(size_t)n - 1];
}

// Number 0 gives the root. Any other number is searched for among the root's children by item
// data, and null is returned when none matches.
HTREEITEM CTreeTabDlg::ItemOf(int n) const {
    if (n == 0)
        return m_hRoot;
    for (HTREEITEM h = m_tree.GetChildItem(m_hRoot); h; h = m_tree.GetNextSiblingItem(h))
        if ((int)m_tree.GetItemData(h) == n)
            return h;
    return nullptr;
}

// m_bRebuilding stays set while items are deleted and inserted. Selection changes sent during that
// time then leave RefreshFromSelection without effect. Each rule item is labelled with the prefix
// followed by its number and carries that number as item data.
void CTreeTabDlg::RebuildTree(int nRules) {
    m_bRebuilding = true;
    m_tree.DeleteAllItems();
    m_hRoot = m_tree.InsertItem(LoadText(kRootText), TVI_ROOT, TVI_LAST);
    m_tree.SetItemData(m_hRoot, 0);
    const CString strPrefix = LoadText(kRulePrefixText);
    for (int n = 1; n <= nRules; ++n) {
        CString strItem;
        strItem.Format("%s%d", (const char*)strPrefix, n);
        HTREEITEM h = m_tree.InsertItem(strItem, m_hRoot, TVI_LAST);
        m_tree.SetItemData(h, (DWORD_PTR)n);
    }
    m_tree.Expand(m_hRoot, TVE_EXPAND);
    m_bRebuilding = false;
}

// For rule 2, the caption is the prefix, then "2", a space and the suffix text.
void CTreeTabDlg::SetCaption(int n) {
    CString strCaption;
    strCaption.Format("%s%d %s", (const char*)LoadText(kRulePrefixText), n,
                      (const char*)LoadText(kCaptionSuffixText));
    m_page.SetDlgItemText(CTreeTabPage::kCaption, strCaption);
}

void CTreeTabDlg::ShowPage(BOOL bShow) {
    m_page.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

BOOL CTreeTabDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    RebuildTree(0);
    // The page sits in the tab control's frame, clear of its top edge.
    m_page.Create(CTreeTabPage::IDD, &m_tab);
    CRect rc;
    m_tab.GetClientRect(&rc);
    rc.left += 4;
    rc.right -= 4;
    rc.bottom -= 4;
    rc.top += 15;
    m_page.MoveWindow(&rc, TRUE);
    // Records given before the dialog opens are listed, and the first rule is shown and selected.
    // With no records, the page stays hidden.
    if (!m_records.empty()) {
        RebuildTree((int)m_records.size());
        ShowRecord(m_records[0]);
        m_page.UpdateData(FALSE);
        m_page.EnableSecondCondition(m_records[0].m_bUseB ? TRUE : FALSE);
        SetCaption(1);
        ShowPage(TRUE);
        m_tree.SelectItem(ItemOf(1));
    } else {
        ShowPage(FALSE);
    }
    m_tree.SetFocus();
    // FALSE because focus has already been given to the tree.
    return FALSE;
}

// GetCount includes the root, so the count is one more than the number of rules and also the
// number of the new rule. With a root and 3 rules, the count is 4 and the new rule is rule 4. A
// count above kMaxRules is refused, which happens once kMaxRules rules exist.
void CTreeTabDlg::OnAdd() {
    const int nCount = (int)m_tree.GetCount();
    if (nCount > kMaxRules) {
        AfxMessageBox(LoadText(kFullText), MB_OK | MB_ICONEXCLAMATION);
        m_page.UpdateData(FALSE);
        return;
    }
    const int n = nCount;
    // The record is appended before its item is selected, so any selection-change handling already
    // finds it through Rule(n).
    m_records.push_back(StimulusRecord{});
    CString strItem;
    strItem.Format("%s%d", (const char*)LoadText(kRulePrefixText), n);
    HTREEITEM h = m_tree.InsertItem(strItem, m_hRoot, TVI_LAST);
    m_tree.SetItemData(h, (DWORD_PTR)n);
    m_tree.Expand(m_hRoot, TVE_EXPAND);
    m_tree.SetFocus();
    m_tree.SelectItem(h);
    ShowRecord(m_records.back());
    m_page.UpdateData(FALSE);
    m_page.EnableSecondCondition(FALSE);
    ShowPage(TRUE);
    SetCaption(n);
    m_page.Invalidate();
}

// The page is read before anything else. A count of 1 or less means the tree holds only the root,
// and there is nothing to delete.
void CTreeTabDlg::OnDelete() {
    m_page.UpdateData(TRUE);
    if (m_tree.GetCount() <= 1)
        return;
    int c = SelectedNumber();
    if (c < 0)
        c = (int)m_tree.GetCount();
    // Only a number between 1 and the record count removes a record. Rebuilding the tree then
    // renumbers the rules that remain from 1.
    if (c >= 1 && c <= (int)m_records.size())
        m_records.erase(m_records.begin() + (c - 1));
    const int nRules = (int)m_records.size();
    RebuildTree(nRules);
    if (nRules > 0) {
        // The page shows the rule that moved into the deleted one's place, or the new last rule.
        // With 5 rules, deleting rule 2 shows the former rule 3 as rule 2, and deleting rule 5
        // shows rule 4.
        const int nShow = c >= 1 && c <= nRules ? c : nRules;
        m_tree.SelectItem(ItemOf(nShow));
        ShowRecord(m_records[(size_t)nShow - 1]);
        // The second condition's controls follow the rule shown, as on every other way of showing one.
        m_page.EnableSecondCondition(m_records[(size_t)nShow - 1].m_bUseB ? TRUE : FALSE);
        SetCaption(nShow);
        m_tree.SetFocus();
        ShowPage(TRUE);
    } else {
        ShowPage(FALSE);
    }
    m_page.UpdateData(FALSE);
}

// Does nothing while the tree is being rebuilt, before the page window exists, or when nothing is
// selected. Selecting the root hides the page, because Rule(0) is null.
void CTreeTabDlg::RefreshFromSelection() {
    if (m_bRebuilding || !m_page.GetSafeHwnd())
        return;
    const int n = SelectedNumber();
    if (n < 0)
        return;
    if (const StimulusRecord* r = Rule(n)) {
        ShowRecord(*r);
        m_page.EnableSecondCondition(r->m_bUseB ? TRUE : FALSE);
        SetCaption(n);
        ShowPage(TRUE);
        m_page.Invalidate();
    } else {
        ShowPage(FALSE);
    }
    m_page.UpdateData(FALSE);
}

// A click refreshes the page even when it leaves the selection where it was.
LRESULT CTreeTabDlg::OnTreeClick(WPARAM, LPARAM) {
    RefreshFromSelection();
    return 0;
}

// A selection moved by the keyboard shows its rule too, so the page never edits a rule it does not show.
void CTreeTabDlg::OnTreeSelChanged(NMHDR*, LRESULT* pResult) {
    RefreshFromSelection();
    *pResult = 0;
}

// This exchange covers only the dialog's own tree and tab controls. The page is a separate dialog
// with its own exchange.
void CTreeTabDlg::OnOK() {
    UpdateData(TRUE);
    EndDialog(IDOK);
}
