// The analog-address combo of the block-table pages: a combo of operand kinds that, when the kind "A", "AT" or
// "AQ" is picked, shows a small modeless popup beside it in which the user chooses how the analog channel is
// addressed (CAnalogInDlg, template 279, for A; CAqAtDlg, template 5783, for AT and AQ). The page reads the
// popups' state (shown flag, m_nScale, m_nChannel and, for AT/AQ, m_nMode) when it hears of a change: the
// combo posts WM_USER + 50 + (m_nSlot - 1) to its page after every selection change, a popup posts
// WM_USER + 37 + (slot - 1) after every change of its state; nothing is posted for a slot outside 1-7.
#pragma once

#include "platform/ui/Ui.h"

#include <initializer_list>

namespace lad {

inline constexpr UINT kComboSlotMessage = WM_USER + 50;  // + (slot - 1): 1074-1080
inline constexpr UINT kPopupSlotMessage = WM_USER + 37;  // + (slot - 1): 1061-1067
inline constexpr int kMaxAnalogSlot = 7;

// The controls of both popups.
inline constexpr int kPopupFirstScale = 1293;
inline constexpr int kPopupSecondScale = 1294;
inline constexpr int kPopupThirdScale = 1298; // analog inputs only
inline constexpr int kPopupChannelList = 1289;
inline constexpr int kPopupChannelLabel = 1297;

// Posts message nBase + (nSlot - 1) with both parameters 0 to pPage, for slots 1-7 only.
void PostSlotMessage(CWnd* pPage, UINT nBase, int nSlot);

class CAnalogInDlg : public CDialog {
public:
    enum { IDD = 279 };
    CAnalogInDlg() : CDialog(IDD) {}

    BYTE m_bShown = 0;
    int m_nScale = 0; // 0 none chosen yet, 1 radio 1293, 2 radio 1294, 3 radio 1298
    int m_nSlot = 0;
    CWnd* m_pPage = nullptr;
    int m_nRadio = 0;
    int m_nChannel = 0;
    CComboBox m_listChannel;

    BOOL OnInitDialog() override;
    afx_msg void OnFirstScale();
    afx_msg void OnSecondScale();
    afx_msg void OnThirdScale();
    afx_msg void OnSelchangeChannel();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}
    DECLARE_MESSAGE_MAP()

private:
    void FillCodes(int nFirst, int nCount);
};

class CAqAtDlg : public CDialog {
public:
    enum { IDD = 5783 };
    CAqAtDlg() : CDialog(IDD) {}

    BYTE m_bShown = 0;
    int m_nScale = 0; // 0 none chosen yet, 1 radio 1293, 2 radio 1294
    int m_nMode = 1;  // 1 AT, 2 AQ
    int m_nSlot = 0;
    CWnd* m_pPage = nullptr;
    int m_nRadio = 0;
    int m_nChannel = 0;
    CComboBox m_listChannel;

    BOOL OnInitDialog() override;
    afx_msg void OnFirstScale();
    afx_msg void OnSecondScale();
    afx_msg void OnSelchangeChannel();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}
    DECLARE_MESSAGE_MAP()

private:
    CString LabelText() const;
};

class CAnalogAddrCombo : public CComboBox {
public:
    CAnalogAddrCombo();
    ~CAnalogAddrCombo() override;

    CAnalogInDlg* m_pAnalogInDlg;
    CAqAtDlg* m_pAqAtDlg;
    int m_nSlot = 0; // the page's operand field the combo serves, 1-7; set by the page

    afx_msg void OnSelchange();
    afx_msg void OnKillFocus(CWnd* pNewWnd);

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Puts a popup 80 pixels right of the combo's left edge at its top (screen coordinates) and shows it
    // without activation.
    void PlacePopup(CDialog& popup);
};

} // namespace lad
