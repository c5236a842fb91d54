// CZephClientView: the launcher's view. It shows the window picture (bitmap 138) and the four picture buttons
// of the layout (LauncherLayout.h); a click on a button posts the button's command to the thread's own queue,
// where the application turns it into the command (CZephClientApp::PreTranslateMessage). Each initial update
// sizes the main frame to the picture.
#pragma once

#include "launcher/app/HoverBitmapButton.h"

#include "platform/ui/View.h"

#include <memory>

namespace launcher {

class CZephClientView : public CView {
    DECLARE_DYNCREATE(CZephClientView)
public:
    CZephClientView();
    ~CZephClientView() override;

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;

    // The button of a control id (140 to 143), or none before the first initial update.
    CHoverBitmapButton* Button(UINT nID) const;

    std::unique_ptr<CHoverBitmapButton> m_pBtnNewLad;
    std::unique_ptr<CHoverBitmapButton> m_pBtnNewFbd;
    std::unique_ptr<CHoverBitmapButton> m_pBtnOpenLad;
    std::unique_ptr<CHoverBitmapButton> m_pBtnOpenFbd;

protected:
    afx_msg void OnButtonNewLad();
    afx_msg void OnButtonNewFbd();
    afx_msg void OnButtonOpenLad();
    afx_msg void OnButtonOpenFbd();
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CHoverBitmapButton>& Slot(UINT nID);
    void PostButtonCommand(UINT nID);
    void FitFrameToPicture();
};

} // namespace launcher
