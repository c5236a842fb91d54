// CTransferProgressDlg, the progress window of both editors' Read and Write (template 755): modeless and
// without a parent, a caption line over a progress bar. The view makes it on the first transfer and shows and
// hides it.
#pragma once

#include "platform/ui/Ui.h"

class CTransferProgressDlg : public CDialog {
public:
    enum { IDD = 755 };
    static constexpr int kCaption = 1281;
    static constexpr int kBar = 1282;

    CTransferProgressDlg() : CDialog(IDD) {}
    // The window made, hidden, without a parent; false when the template cannot be loaded.
    bool CreateHidden();
    // The caption and the bar at nPos of nRange.
    void SetProgress(const CString& strCaption, int nPos, int nRange);
    // Hidden, the window goes a third across the view's client area and a fifth of its height up from its
    // bottom (the client values go to the window as they are, its size kept) and is shown with bShow; a
    // window already up stays where it is.
    void PlaceIfHidden(CWnd& view, bool bShow = true);
    // A pass's start: a window already up takes the focus; a hidden one is placed as above.
    void BringUp(CWnd& view, bool bShow = true);
};
