// The analog-address combo and its two popups.
#include "lad/dialogs/blocktable/AnalogAddrCombo.h"

namespace lad {

void PostSlotMessage(CWnd* pPage, UINT nBase, int nSlot) {
    if (pPage == nullptr || pPage->GetSafeHwnd() == nullptr || nSlot < 1 || nSlot > kMaxAnalogSlot)
        return;
    // Slot 3 with kPopupSlotMessage posts WM_USER + 37 + 2. A page without a window, or a slot
    // outside 1-7, gets nothing.
    pPage->PostMessage(nBase + (UINT)(nSlot - 1), 0, 0);
}

namespace {

void FillChannelCodes(CComboBox& list, int nFirst, int nCount) {
    list.ResetContent();
    for (int i = 0; i < nCount; ++i) {
        CString code;
        // Each item is two uppercase hex digits, nCount items counting up from nFirst: 0xE8 with 8
        // gives E8 to EF.
        code.Format("%.2X", nFirst + i);
        list.AddString(code);
    }
}

// The window with focus counts as the popup's when it is the popup or one of its controls (or a window of
// such a control).
bool FocusInPopup(CDialog& popup, HWND hFocus, std::initializer_list<int> ids) {
    if (hFocus == nullptr)
        return false;
    if (hFocus == popup.GetSafeHwnd())
        return true;
    for (int id : ids) {
        CWnd* control = popup.GetDlgItem(id);
        if (control == nullptr)
            continue;
        const HWND h = control->GetSafeHwnd();
        // Only one level of parent is checked, so a window nested two levels inside a listed
        // control does not count.
        if (hFocus == h || ::GetParent(hFocus) == h)
            return true;
    }
    return false;
}

} // namespace

// ---- CAnalogInDlg

BEGIN_MESSAGE_MAP(CAnalogInDlg, CDialog)
ON_BN_CLICKED(kPopupFirstScale, OnFirstScale)
ON_BN_CLICKED(kPopupSecondScale, OnSecondScale)
ON_BN_CLICKED(kPopupThirdScale, OnThirdScale)
ON_CBN_SELCHANGE(kPopupChannelList, OnSelchangeChannel)
END_MESSAGE_MAP()

void CAnalogInDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kPopupChannelList, m_listChannel);
    DDX_Radio(pDX, kPopupFirstScale, m_nRadio);
    DDX_CBIndex(pDX, kPopupChannelList, m_nChannel);
}

void CAnalogInDlg::FillCodes(int nFirst, int nCount) { FillChannelCodes(m_listChannel, nFirst, nCount); }

BOOL CAnalogInDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The list is filled with E8-EF only while no scale is chosen, and it stays disabled until the
    // second or third scale is picked.
    if (m_nScale == 0)
        FillCodes(0xE8, 8);
    CString label;
    label.Format("--A%.2X", m_nChannel + 1);
    SetDlgItemText(kPopupChannelLabel, label);
    m_listChannel.EnableWindow(FALSE);
    return TRUE;
}

void CAnalogInDlg::OnFirstScale() {
    // Scale 1 disables the list and reselects m_nChannel. OnSelchangeChannel then posts a second
    // message and, having no scale 1 branch, clears the label.
    m_listChannel.EnableWindow(FALSE);
    m_nScale = 1;
    PostSlotMessage(m_pPage, kPopupSlotMessage, m_nSlot);
    m_listChannel.SetCurSel(m_nChannel);
    OnSelchangeChannel();
}

void CAnalogInDlg::OnSecondScale() {
    UpdateData(TRUE);
    m_listChannel.EnableWindow(TRUE);
    // Refilling leaves the list with no selection, so the read in OnSelchangeChannel gives -1,
    // which is clamped to 0. The label becomes --A01 and the final UpdateData(FALSE) selects E8.
    FillCodes(0xE8, 8);
    m_nScale = 2;
    if (m_nChannel < 0)
        m_nChannel = 0;
    PostSlotMessage(m_pPage, kPopupSlotMessage, m_nSlot);
    OnSelchangeChannel();
    UpdateData(FALSE);
}

void CAnalogInDlg::OnThirdScale() {
    UpdateData(TRUE);
    m_listChannel.EnableWindow(TRUE);
    FillCodes(0xE4, 4);
    m_nScale = 3;
    // The third scale offers E4-E7 starting at channel 0, labelled --A05 because its labels count
    // from channel + 5.
    m_nChannel = 0;
    PostSlotMessage(m_pPage, kPopupSlotMessage, m_nSlot);
    OnSelchangeChannel();
    UpdateData(FALSE);
}

void CAnalogInDlg::OnSelchangeChannel() {
    UpdateData(TRUE);
    PostSlotMessage(m_pPage, kPopupSlotMessage, m_nSlot);
    if (m_nChannel < 0)
        m_nChannel = 0;
    CString label;
    // The label depends on the scale: channel index 1 shows --A02 under scale 2 and --A06 under
    // scale 3.
    if (m_nScale == 2)
        label.Format("--A%.2X", m_nChannel + 1);
    else if (m_nScale == 3)
        label.Format("--A%.2X", m_nChannel + 5);
    SetDlgItemText(kPopupChannelLabel, label);
}

// ---- CAqAtDlg

BEGIN_MESSAGE_MAP(CAqAtDlg, CDialog)
ON_BN_CLICKED(kPopupFirstScale, OnFirstScale)
ON_BN_CLICKED(kPopupSecondScale, OnSecondScale)
ON_CBN_SELCHANGE(kPopupChannelList, OnSelchangeChannel)
END_MESSAGE_MAP()

void CAqAtDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kPopupChannelList, m_listChannel);
    DDX_Radio(pDX, kPopupFirstScale, m_nRadio);
    DDX_CBIndex(pDX, kPopupChannelList, m_nChannel);
}

CString CAqAtDlg::LabelText() const {
    CString label;
    // Mode 2 is AQ and any other mode is AT: channel index 2 in mode 2 gives --AQ03.
    label.Format(m_nMode == 2 ? "--AQ%.2X" : "--AT%.2X", m_nChannel + 1);
    return label;
}

BOOL CAqAtDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // AQ lists D4-D7 and AT lists CA-CD. The combo calls this again on each AT or AQ pick so the
    // list is refilled for the new mode.
    FillChannelCodes(m_listChannel, m_nMode == 2 ? 0xD4 : 0xCA, 4);
    m_listChannel.SetCurSel(0);
    SetDlgItemText(kPopupChannelLabel, LabelText());
    m_listChannel.EnableWindow(FALSE);
    return TRUE;
}

void CAqAtDlg::OnFirstScale() {
    m_listChannel.EnableWindow(FALSE);
    m_nScale = 1;
    PostSlotMessage(m_pPage, kPopupSlotMessage, m_nSlot);
    // Unlike CAnalogInDlg, scale 1 keeps the label here, since LabelText does not depend on the
    // scale.
    m_listChannel.SetCurSel(m_nChannel);
    OnSelchangeChannel();
}

void CAqAtDlg::OnSecondScale() {
    UpdateData(TRUE);
    m_listChannel.EnableWindow(TRUE);
    // Nothing is refilled here, so the channel chosen before is kept, clamped to 0 when nothing
    // was selected.
    m_nScale = 2;
    if (m_nChannel < 0)
        m_nChannel = 0;
    PostSlotMessage(m_pPage, kPopupSlotMessage, m_nSlot);
    OnSelchangeChannel();
    UpdateData(FALSE);
}

void CAqAtDlg::OnSelchangeChannel() {
    UpdateData(TRUE);
    PostSlotMessage(m_pPage, kPopupSlotMessage, m_nSlot);
    if (m_nChannel < 0)
        m_nChannel = 0;
    SetDlgItemText(kPopupChannelLabel, LabelText());
}

// ---- CAnalogAddrCombo

BEGIN_MESSAGE_MAP(CAnalogAddrCombo, CComboBox)
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelchange)
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CAnalogAddrCombo::CAnalogAddrCombo() : m_pAnalogInDlg(new CAnalogInDlg), m_pAqAtDlg(new CAqAtDlg) {}

CAnalogAddrCombo::~CAnalogAddrCombo() {
    // Each window is destroyed before its object is deleted. A popup that was never created has no
    // window and is only deleted.
    for (CDialog* popup : {(CDialog*)m_pAnalogInDlg, (CDialog*)m_pAqAtDlg})
        if (popup->GetSafeHwnd() != nullptr)
            popup->DestroyWindow();
    delete m_pAqAtDlg;
    delete m_pAnalogInDlg;
}

void CAnalogAddrCombo::PlacePopup(CDialog& popup) {
    // A popup shown afresh has no scale chosen yet: none of its radios is checked.
    for (int id : {kPopupFirstScale, kPopupSecondScale, kPopupThirdScale})
        if (popup.GetDlgItem(id) != nullptr)
            popup.CheckDlgButton(id, BST_UNCHECKED);
    // The position comes from the combo's screen rectangle. SWP_NOSIZE keeps the popup's own size,
    // and showing without activation leaves focus with the combo.
    CRect combo;
    GetWindowRect(&combo);
    ::SetWindowPos(popup.GetSafeHwnd(), HWND_TOP, combo.left + 80, combo.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    popup.ShowWindow(SW_SHOWNOACTIVATE);
}

void CAnalogAddrCombo::OnSelchange() {
    // Both popups are created on the first selection change, as children of the combo, and stay
    // hidden until a kind calls for one.
    if (m_pAnalogInDlg->GetSafeHwnd() == nullptr) {
        m_pAnalogInDlg->Create(CAnalogInDlg::IDD, this);
        m_pAnalogInDlg->ShowWindow(SW_HIDE);
    }
    if (m_pAqAtDlg->GetSafeHwnd() == nullptr) {
        m_pAqAtDlg->Create(CAqAtDlg::IDD, this);
        m_pAqAtDlg->ShowWindow(SW_HIDE);
    }
    CString text;
    const int sel = GetCurSel();
    // With no selection the text stays empty, which falls through to the last branch and hides
    // both popups.
    if (sel >= 0)
        GetLBText(sel, text);
    CWnd* page = GetParent();
    auto hide = [](CDialog& popup, BYTE& shown) {
        if (popup.GetSafeHwnd() != nullptr)
            popup.ShowWindow(SW_HIDE);
        shown = 0;
    };
    if (text == "A") {
        hide(*m_pAqAtDlg, m_pAqAtDlg->m_bShown);
        CAnalogInDlg& dlg = *m_pAnalogInDlg;
        // Only the fields are reset here, with no new OnInitDialog. PlacePopup then clears the
        // radios so that no scale shows as chosen.
        dlg.m_nScale = 0;
        dlg.m_nRadio = 0;
        dlg.m_nChannel = 0;
        dlg.m_nSlot = m_nSlot;
        dlg.m_pPage = page;
        PlacePopup(dlg);
        dlg.m_bShown = 1;
    } else if (text == "AT" || text == "AQ") {
        hide(*m_pAnalogInDlg, m_pAnalogInDlg->m_bShown);
        CAqAtDlg& dlg = *m_pAqAtDlg;
        const bool at = text == "AT";
        dlg.m_nMode = at ? 1 : 2;
        // The captions are set before OnInitDialog, which then refills the codes and the label for
        // the mode with channel 0. PlacePopup unchecks the radio that its UpdateData(FALSE)
        // checked.
        dlg.SetDlgItemText(kPopupFirstScale, at ? "C(-1000~6000)" : "10 bit");
        dlg.SetDlgItemText(kPopupSecondScale, at ? "F(-1480~11120)" : "12 bit(0~4095)");
        dlg.SetDlgItemText(kPopupChannelLabel, at ? "--AT01" : "--AQ01");
        dlg.m_nScale = 0;
        dlg.m_nRadio = 0;
        dlg.m_nChannel = 0;
        dlg.m_nSlot = m_nSlot;
        dlg.m_pPage = page;
        dlg.OnInitDialog();
        PlacePopup(dlg);
        dlg.m_bShown = 1;
    } else {
        hide(*m_pAnalogInDlg, m_pAnalogInDlg->m_bShown);
        hide(*m_pAqAtDlg, m_pAqAtDlg->m_bShown);
    }
    // Posted after the popups are shown or hidden, so the page finds their new m_bShown and fields
    // when it handles the message.
    PostSlotMessage(page, kComboSlotMessage, m_nSlot);
}

void CAnalogAddrCombo::OnKillFocus(CWnd* pNewWnd) {
    CComboBox::OnKillFocus(pNewWnd);
    // A null pNewWnd falls back to the window that holds focus now.
    const HWND focus = pNewWnd != nullptr ? pNewWnd->GetSafeHwnd() : ::GetFocus();
    const HWND self = GetSafeHwnd();
    // A popup is hidden when focus moves neither to the combo nor into that popup. The AT/AQ list
    // lacks 1298 because that popup has no such control.
    if (m_pAnalogInDlg->m_bShown &&
        focus != self && !FocusInPopup(*m_pAnalogInDlg, focus, {1293, 1294, 1289, 1297, 1, 1298})) {
        m_pAnalogInDlg->ShowWindow(SW_HIDE);
        m_pAnalogInDlg->m_bShown = 0;
    }
    if (m_pAqAtDlg->m_bShown && focus != self && !FocusInPopup(*m_pAqAtDlg, focus, {1293, 1294, 1289, 1297, 1})) {
        m_pAqAtDlg->ShowWindow(SW_HIDE);
        m_pAqAtDlg->m_bShown = 0;
    }
}

} // namespace lad
