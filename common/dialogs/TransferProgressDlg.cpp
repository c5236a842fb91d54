#include "common/dialogs/TransferProgressDlg.h"

bool CTransferProgressDlg::CreateHidden() {
    return Create(IDD, nullptr) && GetSafeHwnd() != nullptr;
}

void CTransferProgressDlg::SetProgress(const CString& strCaption, int nPos, int nRange) {
    SetDlgItemText(kCaption, strCaption);
    SendDlgItemMessage(kBar, PBM_SETRANGE, 0, MAKELPARAM(0, nRange));
    SendDlgItemMessage(kBar, PBM_SETPOS, (WPARAM)nPos, 0);
}
