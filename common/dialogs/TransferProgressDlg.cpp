#include "common/dialogs/TransferProgressDlg.h"

bool CTransferProgressDlg::CreateHidden() {
    return Create(IDD, nullptr) && GetSafeHwnd() != nullptr;
}

void CTransferProgressDlg::SetProgress(const CString& strCaption, int nPos, int nRange) {
    SetDlgItemText(kCaption, strCaption);
    SendDlgItemMessage(kBar, PBM_SETRANGE, 0, MAKELPARAM(0, nRange));
    SendDlgItemMessage(kBar, PBM_SETPOS, (WPARAM)nPos, 0);
}

void CTransferProgressDlg::PlaceIfHidden(CWnd& view, bool bShow) {
    if (IsWindowVisible())
        return;
    CRect client, own;
    view.GetClientRect(&client);
    GetWindowRect(&own);
    MoveWindow(client.Width() / 3, client.bottom - client.Height() / 5 - client.top, own.Width(), own.Height());
    if (bShow)
        ShowWindow(SW_SHOW);
}

void CTransferProgressDlg::BringUp(CWnd& view, bool bShow) {
    if (IsWindowVisible())
        SetFocus();
    else
        PlaceIfHidden(view, bShow);
}
