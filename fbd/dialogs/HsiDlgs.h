// The two windows of the high-speed inputs in simulation: the input window (template 784, shared with
// QuarnLAD: common/dialogs/HsiModeDlg.h) and the value window (template 568) that a click on a high-speed
// input block opens, which sets that block's value with an edit, a spin and a slider (0-1000). Both talk to
// the view only through what it gives them.
#pragma once

#include "fbd/dialogs/ToolWindowOwner.h"

#include "common/controls/ValidatedEdit.h"
#include "common/dialogs/HsiModeDlg.h"

#include "platform/ui/Ui.h"

#include <functional>

namespace fbd {

class CValueSliderDlg : public CDialog {
public:
    enum { IDD = 568 };
    static constexpr int kValueEdit = 1234;
    static constexpr int kSpin = 1231;
    static constexpr int kSlider = 1146;
    static constexpr int kMaxText = 1233;
    static constexpr int kMaxValue = 1000;
    static constexpr int kPage = 100;

    explicit CValueSliderDlg(CWnd* pParent = nullptr);

    CMaskedEdit m_edit; // the mask "####": four digits, kept in place as they are typed
    CSpinButtonCtrl m_spin;
    CSliderCtrl m_slider;
    int m_nPos = 0;
    float m_fValue = 0.f;
    int m_nKind = 0;       // the type code of the block being set (4, a high-speed input)
    int m_nBlockIndex = 0; // in the view's block list
    // Applies a value to the block at an index of the view's block list (and to the view's own copy).
    std::function<void(int nBlockIndex, int nValue)> m_apply;

    // Ranges and the first value, once the window exists.
    void SetupForBlock();
    // Slider and spin to m_nPos, the value from it, the edit showing it.
    void ShowValue();

protected:
    // Enter and Escape are the dialog's own OK and Cancel: either hides the window, as its close box does
    // (every change is applied already); the next press on a block makes a new one.
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnChangeValue();
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()

private:
    void Apply();
    bool m_bShowing = false;
};

} // namespace fbd
