// Measuring, painting and fitting of the painted dialogs.
#include "common/dialogs/PaintedText.h"

CSize MeasureDialogText(CWnd* pWnd, const CString& strText, const char* pszFace) {
    CClientDC dc(pWnd);
    CFont font;
    font.CreatePointFont(90, pszFace);
    CFont* pOld = dc.SelectObject(&font);
    CRect rc(0, 0, 10, 10);
    dc.DrawText(strText, &rc, DT_CALCRECT);
    dc.SelectObject(pOld);
    font.DeleteObject();
    return CSize(rc.Width(), rc.Height());
}

void PaintDialogText(CDC& dc, const CString& strText, const CRect& rcText, const char* pszFace) {
    CFont font;
    font.CreatePointFont(90, pszFace);
    CFont* pOld = dc.SelectObject(&font);
    dc.SetBkColor(GetSysColor(COLOR_BTNFACE));
    CRect rc = rcText;
    dc.DrawText(strText, &rc, 0);
    dc.SelectObject(pOld);
    font.DeleteObject();
}

CRect FitDialogToText(CWnd* pDlg, const std::vector<CWnd*>& buttons, TextDialogRule rule, size_t nBelowFrom,
                      size_t nSpaceFrom, const CString& strText, const char* pszFace) {
    CRect rcWindow, rcClient;
    pDlg->GetWindowRect(&rcWindow);
    pDlg->GetClientRect(&rcClient);
    std::vector<CRect> rcButtons;
    for (CWnd* pButton : buttons) {
        CRect rc;
        pButton->GetWindowRect(&rc);
        pDlg->ScreenToClient(&rc);
        rcButtons.push_back(rc);
    }
    // The frame below the client area: the window's bottom less the client's bottom, both on the screen.
    CPoint clientBottom(0, rcClient.bottom);
    pDlg->ClientToScreen(&clientBottom);
    const int nBottomFrame = rcWindow.bottom - clientBottom.y;
    const CSize text = MeasureDialogText(pDlg, strText, pszFace);
    const CSize window(rcWindow.Width(), rcWindow.Height());
    const CSize client(rcClient.Width(), rcClient.Height());
    TextDialogLayout layout =
        rule == TextDialogRule::Message
            ? LayOutMessageDialog(window, client, rcButtons.empty() ? CRect() : rcButtons[0], text,
                                  nBottomFrame)
            : LayOutQuestionDialog(window, client, rcButtons, nBelowFrom, nSpaceFrom, text, nBottomFrame);
    if (layout.growth.cx > 0 || layout.growth.cy > 0) {
        rcWindow.right += layout.growth.cx;
        rcWindow.bottom += layout.growth.cy;
        pDlg->MoveWindow(&rcWindow, TRUE);
    }
    for (size_t i = 0; i < buttons.size() && i < layout.buttons.size(); ++i)
        buttons[i]->MoveWindow(&layout.buttons[i], TRUE);
    return layout.text;
}
