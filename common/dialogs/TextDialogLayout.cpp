// Sizing of the painted message and question dialogs.
#include "common/dialogs/TextDialogLayout.h"

TextDialogLayout LayOutMessageDialog(CSize window, CSize client, const CRect& button, CSize text,
                                     int nBottomFrame) {
    TextDialogLayout r;
    const int nSpace = button.top - nBottomFrame - 20;
    const int nBelow = client.cy - button.bottom;
    if (window.cx < text.cx + 40)
        r.growth.cx = text.cx + 40 - window.cx;
    if (text.cy > nSpace)
        r.growth.cy = text.cy - nSpace;
    const CSize newClient(client.cx + r.growth.cx, client.cy + r.growth.cy);
    const int x = newClient.cx / 2 - button.Width() / 2;
    const int y = newClient.cy - button.Height() - nBelow;
    r.buttons.emplace_back(x, y, x + button.Width(), y + button.Height());
    r.text = CRect(20, 10, 20 + text.cx, 10 + text.cy);
    return r;
}

TextDialogLayout LayOutQuestionDialog(CSize window, CSize client, const std::vector<CRect>& buttons,
                                      size_t nBelowFrom, size_t nSpaceFrom, CSize text, int nBottomFrame) {
    TextDialogLayout r;
    if (buttons.empty() || nBelowFrom >= buttons.size() || nSpaceFrom >= buttons.size())
        return r;
    const int nBelow = client.cy - buttons[nBelowFrom].bottom;
    const int nSpace = buttons[nSpaceFrom].top - nBottomFrame - 20;
    if (window.cx < text.cx + 20)
        r.growth.cx = text.cx + 20 - window.cx;
    if (text.cy > nSpace)
        r.growth.cy = text.cy - nSpace;
    const int nClientHeight = client.cy + r.growth.cy;
    for (const CRect& b : buttons) {
        const int x = b.left + r.growth.cx / 2;
        const int y = nClientHeight - b.Height() - nBelow;
        r.buttons.emplace_back(x, y, x + b.Width(), y + b.Height());
    }
    r.text = CRect(10, 10, 10 + text.cx, 10 + text.cy);
    return r;
}
