// The high-speed input value window: its edit, spin and slider move together and set their block's value at
// once.
#include "fbd/dialogs/HsiDlgs.h"

#include <algorithm>
#include <cstdlib>

namespace fbd {

// ---------------------------------------------------------------------------------------------------------------
// The value window

BEGIN_MESSAGE_MAP(CValueSliderDlg, CDialog)
ON_EN_CHANGE(CValueSliderDlg::kValueEdit, OnChangeValue)
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

CValueSliderDlg::CValueSliderDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CValueSliderDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kValueEdit, m_edit);
    DDX_Control(pDX, kSpin, m_spin);
    DDX_Control(pDX, kSlider, m_slider);
}

void CValueSliderDlg::SetupForBlock() {
    m_edit.m_behavior.SetMask("####");
    SetDlgItemText(kMaxText, "1000");
    m_slider.SetRange(0, kMaxValue);
    m_spin.SetRange32(0, kMaxValue);
    m_nPos = (int)m_fValue;
    ShowValue();
}

void CValueSliderDlg::ShowValue() {
    m_nPos = std::clamp(m_nPos, 0, kMaxValue);
    m_slider.SetPos(m_nPos, TRUE);
    m_spin.SetPos32(m_nPos);
    m_fValue = (float)m_nPos;
    CString strText;
    strText.Format("%d", m_nPos);
    m_bShowing = true;
    m_edit.SetWindowText(strText);
    m_bShowing = false;
    m_edit.SetSel(0, -1);
}

void CValueSliderDlg::Apply() {
    if (m_apply)
        m_apply(m_nBlockIndex, (int)m_fValue);
}

// The slider pages by 100 within 0-1000 and follows its thumb; other codes change nothing.
void CValueSliderDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (pScrollBar == nullptr || pScrollBar->GetDlgCtrlID() != kSlider)
        return;
    switch (nSBCode) {
        case TB_PAGEUP:
            m_nPos = std::max(m_nPos - kPage, 0);
            break;
        case TB_PAGEDOWN:
            m_nPos = std::min(m_nPos + kPage, kMaxValue);
            break;
        case TB_THUMBTRACK:
            m_nPos = (int)nPos;
            break;
        default:
            return;
    }
    ShowValue();
    Apply();
}

void CValueSliderDlg::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (pScrollBar == nullptr || pScrollBar->GetDlgCtrlID() != kSpin || nSBCode != SB_THUMBPOSITION)
        return;
    m_nPos = (int)nPos;
    ShowValue();
    Apply();
}

// A typed value above 1000 keeps its first three characters; slider and spin follow, the edit keeps the text.
void CValueSliderDlg::OnChangeValue() {
    if (m_bShowing || !m_edit.GetSafeHwnd())
        return;
    CString strText;
    m_edit.GetWindowText(strText);
    m_fValue = (float)std::atof(strText);
    if (m_fValue > (float)kMaxValue) {
        strText = strText.Left(3);
        m_bShowing = true;
        m_edit.SetWindowText(strText);
        m_bShowing = false;
        m_edit.SetSel(3, 3);
        m_fValue = (float)std::atof(strText);
    }
    m_fValue = std::clamp(m_fValue, 0.f, (float)kMaxValue);
    m_nPos = (int)m_fValue;
    m_slider.SetPos(m_nPos, TRUE);
    m_spin.SetPos32(m_nPos);
    Apply();
}

} // namespace fbd
