// The I/O status panel: element clicks, the pictures of the states, the marker pages and the hand-over of a
// state to the sheet's block. The element states belong to the view; the panel only shows and switches them.
#include "fbd/dialogs/IoStatusPanel.h"

#include "fbd/blocks/AnalogBlocks.h"
#include "fbd/blocks/BlockKinds.h"
#include "fbd/blocks/ItemBase.h"

#include <algorithm>

namespace fbd {

CItemBase* FindPanelBlock(CFbdProgram& program, const CString& strSymbol) {
    for (CItemBase* p : program.m_blockList.m_blocks)
        if (p != nullptr && p->m_strSymbol == strSymbol)
            return p;
    return nullptr;
}

namespace {

// Element names carry the number in two upper-case hex digits, on the sheet and to the relay alike.
CString ElementName(const char* pszPrefix, int nNumber) {
    CString strName;
    strName.Format("%s%.2X", pszPrefix, nNumber);
    return strName;
}

int Toggled(int nState) {
    return nState ? 0 : 1;
}

// One picture drawn in memory: a button face (raised grey, or pressed green) or a lamp (dark or lit red).
HBITMAP DrawIoPicture(bool bLamp, bool bOn) {
    const int w = bLamp ? 16 : 24;
    const int h = bLamp ? 16 : 14;
    HDC hScreen = ::GetDC(nullptr);
    HDC hdc = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, w, h);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOldBitmap = ::SelectObject(hdc, hBitmap);
    RECT all{0, 0, w, h};
    HBRUSH hBack = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    ::FillRect(hdc, &all, hBack);
    ::DeleteObject(hBack);
    COLORREF fill, edge;
    if (bLamp) {
        fill = bOn ? RGB(255, 40, 40) : RGB(96, 32, 32);
        edge = RGB(40, 0, 0);
    } else {
        fill = bOn ? RGB(40, 200, 60) : RGB(200, 200, 200);
        edge = bOn ? RGB(0, 90, 20) : RGB(110, 110, 110);
    }
    HBRUSH hFill = ::CreateSolidBrush(fill);
    HPEN hPen = ::CreatePen(PS_SOLID, 1, edge);
    HGDIOBJ hOldBrush = ::SelectObject(hdc, hFill);
    HGDIOBJ hOldPen = ::SelectObject(hdc, hPen);
    if (bLamp)
        ::Ellipse(hdc, 1, 1, w - 1, h - 1);
    else
        ::RoundRect(hdc, 1, 1, w - 1, h - 1, 5, 5);
    ::SelectObject(hdc, hOldPen);
    ::SelectObject(hdc, hOldBrush);
    ::DeleteObject(hPen);
    ::DeleteObject(hFill);
    ::SelectObject(hdc, hOldBitmap);
    ::DeleteDC(hdc);
    return hBitmap;
}

} // namespace

BEGIN_MESSAGE_MAP(CInputStatusDlg, CDialog)
ON_CBN_SELCHANGE(CInputStatusDlg::kMPageCombo, OnSelChangeMPage)
ON_CBN_SELCHANGE(CInputStatusDlg::kNPageCombo, OnSelChangeNPage)
END_MESSAGE_MAP()

CInputStatusDlg::CInputStatusDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CInputStatusDlg::~CInputStatusDlg() {
    if (GetSafeHwnd())
        DestroyWindow();
    for (HBITMAP h : m_ownPictures)
        ::DeleteObject(h);
}

// ---------------------------------------------------------------------------------------------------------------
// Model rules

int CInputStatusDlg::PlainInputCount(int c) {
    int n = (c & 0x10) || (c & 0x48) ? 8 : 6;
    if (c == 0x08 || c == 0x0A || c == 0x0B)
        n = 6;
    else if (c == 0x48 || c == 0x4A)
        n = 10;
    return n;
}

InputClick CInputStatusDlg::ClassifyInputClick(int c, int k) {
    if (k < 0 || k > 11)
        return InputClick::None;
    const int n = PlainInputCount(c);
    if (k < n) {
        if ((c == 0x48 || c == 0x4A) && (k == 6 || k == 7))
            return InputClick::Resend;
        return InputClick::Toggle;
    }
    if (k < 8)
        return InputClick::None; // inputs the model does not have
    const bool bAnalogBits = (c & 0x10) != 0;
    const bool bActs = k <= 9 ? (bAnalogBits || (c & 0x08) == 0) : bAnalogBits;
    if (!bActs)
        return InputClick::None;
    return (c & 0x10) && (c & 0x08) ? InputClick::Digital : InputClick::Analog;
}

// ---------------------------------------------------------------------------------------------------------------
// Window

BOOL CInputStatusDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    TakePictures();
    for (int k = 0; k < 12; ++k) {
        ShowButton(kFirstI + k, 0);
        ShowButton(kFirstX + k, 0);
        ShowLed(kFirstY + k, 0);
    }
    for (int k = 0; k < 8; ++k)
        ShowLed(kFirstQ + k, 0);
    for (int k = 0; k < 4; ++k)
        ShowButton(kFirstZ + k, 0);
    for (int d = 0; d < 16; ++d) {
        ShowButton(kFirstM + d, 0);
        ShowButton(kFirstN + d, 0);
    }
    for (int nCombo : {kMPageCombo, kNPageCombo})
        if (CComboBox* pCombo = static_cast<CComboBox*>(GetDlgItem(nCombo)))
            pCombo->SetCurSel(0);
    m_nMPage = 0;
    m_nNPage = 0;
    // Page 0 has no marker numbered 00.
    for (int nId : {kFirstM, kFirstN, kFirstMCaption, kFirstNCaption})
        if (CWnd* p = GetDlgItem(nId))
            p->ShowWindow(SW_HIDE);
    ShowMarkerCaptions(kFirstMCaption, 'M', 0);
    ShowMarkerCaptions(kFirstNCaption, 'N', 0);
    return TRUE;
}

// The four statics of the template hold the pictures; where the library gives none, the panel draws its own
// into them, so the statics remain the one source of the pictures.
void CInputStatusDlg::TakePictures() {
    const struct {
        int nId;
        bool bLamp;
        bool bOn;
        HBITMAP* pTarget;
    } pictures[] = {
        {kPicButtonOn, false, true, &m_hButtonOn},
        {kPicButtonOff, false, false, &m_hButtonOff},
        {kPicLedOn, true, true, &m_hLedOn},
        {kPicLedOff, true, false, &m_hLedOff},
    };
    for (const auto& pic : pictures) {
        CStatic* pStatic = static_cast<CStatic*>(GetDlgItem(pic.nId));
        HBITMAP h = pStatic ? pStatic->GetBitmap() : nullptr;
        if (h == nullptr) {
            const size_t slot = (size_t)(&pic - pictures);
            if (m_ownPictures.size() < 4)
                m_ownPictures.resize(4, nullptr);
            if (m_ownPictures[slot] == nullptr)
                m_ownPictures[slot] = DrawIoPicture(pic.bLamp, pic.bOn);
            h = m_ownPictures[slot];
            if (pStatic)
                pStatic->SetBitmap(h);
        }
        *pic.pTarget = h;
    }
}

// A picture is set only when it changes: setting one repaints the control, and the panel is refreshed after
// every scan of the simulation and every poll of the monitor, where most elements keep their state.
void CInputStatusDlg::ShowButton(int nId, int nState) {
    if (!GetSafeHwnd())
        return;
    if (CButton* pButton = static_cast<CButton*>(GetDlgItem(nId))) {
        const HBITMAP hPicture = nState ? m_hButtonOn : m_hButtonOff;
        if (pButton->GetBitmap() != hPicture)
            pButton->SetBitmap(hPicture);
        const int nCheck = nState ? BST_CHECKED : BST_UNCHECKED;
        if (pButton->GetCheck() != nCheck)
            pButton->SetCheck(nCheck);
    }
}

void CInputStatusDlg::ShowLed(int nId, int nState) {
    if (!GetSafeHwnd())
        return;
    if (CStatic* pLed = static_cast<CStatic*>(GetDlgItem(nId))) {
        const HBITMAP hPicture = nState ? m_hLedOn : m_hLedOff;
        if (pLed->GetBitmap() != hPicture)
            pLed->SetBitmap(hPicture);
    }
}

int CInputStatusDlg::ShownState(int nId) const {
    if (!GetSafeHwnd())
        return -1;
    CWnd* p = GetDlgItem(nId);
    if (p == nullptr)
        return -1;
    const bool bLed = (nId >= kFirstQ && nId < kFirstQ + 8) || (nId >= kFirstY && nId < kFirstY + 12);
    const HBITMAP h = bLed ? static_cast<CStatic*>(p)->GetBitmap() : static_cast<CButton*>(p)->GetBitmap();
    if (h == (bLed ? m_hLedOn : m_hButtonOn))
        return 1;
    if (h == (bLed ? m_hLedOff : m_hButtonOff))
        return 0;
    return -1;
}

// The captions under the marker buttons name the markers of the page: button d of page p is marker 16p + d.
void CInputStatusDlg::ShowMarkerCaptions(int nFirstCaption, char cKind, int nPage) {
    if (!GetSafeHwnd())
        return;
    for (int d = 0; d < 16; ++d) {
        CString strName;
        strName.Format("%c%X%X", cKind, nPage, d);
        SetDlgItemText(nFirstCaption + d, strName);
    }
}

void CInputStatusDlg::RefreshButtons() {
    if (!GetSafeHwnd() || m_pView == nullptr)
        return;
    const IoStateTables& s = m_pView->PanelProgram().m_ioState;
    for (int k = 0; k < 12; ++k) {
        ShowButton(kFirstI + k, s.I[k]);
        ShowButton(kFirstX + k, s.X[k]);
        ShowLed(kFirstY + k, s.Y[k]);
        if (k < 8)
            ShowLed(kFirstQ + k, s.Q[k]);
        if (k < 4)
            ShowButton(kFirstZ + k, s.Z[k]);
    }
    // Page 0 shows entries 0-14 on buttons 1-15; page p shows entries 16p - 1 to 16p + 14 on buttons 0-15.
    auto showPage = [this](int nFirst, const int* states, int nPage) {
        for (int d = nPage == 0 ? 1 : 0; d < 16; ++d)
            ShowButton(nFirst + d, states[MarkerEntry(nPage, d)]);
    };
    showPage(kFirstM, s.M, m_nMPage);
    showPage(kFirstN, s.N, m_nNPage);
}

int CInputStatusDlg::ComboPage(CWnd* pCombo) {
    return pCombo ? std::clamp(static_cast<CComboBox*>(pCombo)->GetCurSel(), 0, 3) : 0;
}

// A page change shows or hides button 0 and names the buttons; the pictures follow at the next refresh.
void CInputStatusDlg::OnSelChangeMPage() {
    m_nMPage = ComboPage(GetDlgItem(kMPageCombo));
    for (int nId : {kFirstM, kFirstMCaption})
        if (CWnd* p = GetDlgItem(nId))
            p->ShowWindow(m_nMPage == 0 ? SW_HIDE : SW_SHOW);
    ShowMarkerCaptions(kFirstMCaption, 'M', m_nMPage);
}

void CInputStatusDlg::OnSelChangeNPage() {
    m_nNPage = ComboPage(GetDlgItem(kNPageCombo));
    for (int nId : {kFirstN, kFirstNCaption})
        if (CWnd* p = GetDlgItem(nId))
            p->ShowWindow(m_nNPage == 0 ? SW_HIDE : SW_SHOW);
    ShowMarkerCaptions(kFirstNCaption, 'N', m_nNPage);
}

// ---------------------------------------------------------------------------------------------------------------
// Clicks

BOOL CInputStatusDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int nId = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && m_pView != nullptr) {
        IoStateTables& s = m_pView->PanelProgram().m_ioState;
        if (nId >= kFirstI && nId < kFirstI + 12) {
            OnInputClick(nId - kFirstI);
        } else if (nId >= kFirstX && nId < kFirstX + 12) {
            OnElementClick(&s.X[nId - kFirstX], nId, "X", nId - kFirstX);
        } else if (nId >= kFirstZ && nId < kFirstZ + 4) {
            OnElementClick(&s.Z[nId - kFirstZ], nId, "Z", nId - kFirstZ);
        } else if (nId >= kFirstM && nId < kFirstM + 16) {
            // The page is the combo's at the time of the click.
            const int i = MarkerEntry(ComboPage(GetDlgItem(kMPageCombo)), nId - kFirstM);
            if (i >= 0)
                OnElementClick(&s.M[i], nId, "M", i);
        } else if (nId >= kFirstN && nId < kFirstN + 16) {
            const int i = MarkerEntry(ComboPage(GetDlgItem(kNPageCombo)), nId - kFirstN);
            if (i >= 0)
                OnElementClick(&s.N[i], nId, "N", i);
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CInputStatusDlg::OnElementClick(int* pState, int nId, const char* pszPrefix, int nIndex) {
    *pState = Toggled(*pState);
    ShowButton(nId, *pState);
    ApplyToBlock(pszPrefix, nIndex, *pState);
    if (m_pView->PanelMonitoring())
        m_pView->PanelForceElement(ElementName(pszPrefix, nIndex + 1), *pState);
}

void CInputStatusDlg::OnInputClick(int k) {
    CFbdProgram& program = m_pView->PanelProgram();
    int& state = program.m_ioState.I[k];
    const int nId = kFirstI + k;
    const InputClick kind = ClassifyInputClick(m_pView->PanelModelCode(), k);
    switch (kind) {
        case InputClick::None:
            return;
        case InputClick::Resend:
        case InputClick::Toggle:
            if (kind == InputClick::Toggle)
                state = Toggled(state);
            ShowButton(nId, state);
            ApplyToBlock("I", k, state);
            if (m_pView->PanelMonitoring())
                m_pView->PanelForceElement(ElementName("I", k + 1), state);
            return;
        case InputClick::Digital:
            state = Toggled(state);
            ShowButton(nId, state);
            ApplyToBlock("I", k, state);
            return;
        case InputClick::Analog: {
            state = Toggled(state);
            const int c = k - 8;
            program.m_analogValues[c + 1] = state ? kAnalogOnValue : kAnalogOffValue;
            ShowButton(nId, state);
            // The slider panel goes to 9.80 or 4.99 V; its hysteresis brings its on/off state in line.
            m_pView->PanelDriveSliderChannel(c, state);
            ApplyToBlock("Ai", c, state);
            ApplyToBlock("I", k, state);
            if (m_pView->PanelMonitoring())
                m_pView->PanelForceElement(ElementName("I", k + 1), state);
            return;
        }
    }
}

// The program's one rule for a state set from outside (a forced block keeps its state).
void CInputStatusDlg::ApplyToBlock(const CString& strPrefix, int nIndex, int nState) {
    if (m_pView != nullptr)
        m_pView->PanelProgram().ApplyOutsideState(strPrefix, nIndex, nState);
}

// Enter and Escape would close the modeless panel as a dialog's OK and Cancel: they are swallowed.
BOOL CInputStatusDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

} // namespace fbd
