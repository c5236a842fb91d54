// The data link page.
#include "lad/dialogs/blocktable/LinkPage.h"

#include "lad/program/LadBrand.h"

#include <algorithm>

namespace lad {

namespace {

constexpr int kMode = 1019, kTitle = 1028, kModeText = 1020, kHint = 1211, kSide1 = 1069, kSide2 = 1070,
              kBits = 1071, kFirst = 1025;
constexpr UINT kStrTitle = 61508, kStrSend = 61509, kStrReceive = 61510, kStrHint = 61648;
constexpr char kLetters[6] = {'I', 'X', 'Q', 'Y', 'M', 'N'};

int FromBcdOr(BYTE b, int nFallback) {
    const int v = FromBcd(b);
    return v < 0 ? nFallback : v;
}

} // namespace

CBlockPageL::CBlockPageL() : CBlockPage(IDD, kKindL) { m_bHasTable = true; }

int CBlockPageL::LastNumber(char cLetter, bool bBasicModel) {
    switch (cLetter) {
    case 'I': case 'X': case 'Y': return 12;
    case 'Q': return 8;
    case 'M': return bBasicModel ? 15 : 63;
    case 'N': return 63;
    default: return 1;
    }
}

BOOL CBlockPageL::OnInitDialog() {
    CBlockPage::OnInitDialog();
    FillNumbers(8);
    return TRUE;
}

void CBlockPageL::FillRanges(int nList) {
    EntryBytes e = Entry();
    const int n = std::clamp(e.Get(1) >> 4, 1, 8);
    const char letter = (char)e.Get(2);
    const int last = LastNumber(letter, IsBasic());
    const int f = std::clamp((int)e.Get(3), 1, last);
    for (int id : {kBits, kFirst, nList})
        SendDlgItemMessage(id, CB_RESETCONTENT);
    const int kinds = IsBasic() ? 5 : 6;
    int selected = -1;
    for (int k = 0; k < kinds; ++k) {
        CString item;
        if (kLetters[k] == letter) {
            item.Format("%c%.2X-%.2X", letter, f, f + n - 1);
            selected = k;
        } else {
            item.Format("%c01-%.2X", kLetters[k], n);
        }
        SendDlgItemMessage(nList, CB_ADDSTRING, 0, (LPARAM)(const char*)item);
    }
    SendDlgItemMessage(nList, CB_SETCURSEL, (WPARAM)selected);
    for (int c = 1; c <= std::min(8, last - f + 1); ++c) {
        CString item;
        item.Format("%d", c);
        SendDlgItemMessage(kBits, CB_ADDSTRING, 0, (LPARAM)(const char*)item);
    }
    SendDlgItemMessage(kBits, CB_SETCURSEL, (WPARAM)(n - 1));
    for (int m = 1; m <= last - n + 1; ++m) {
        CString item;
        item.Format("%c%.2X", letter, m);
        SendDlgItemMessage(kFirst, CB_ADDSTRING, 0, (LPARAM)(const char*)item);
    }
    SendDlgItemMessage(kFirst, CB_SETCURSEL, (WPARAM)(f - 1));
}

void CBlockPageL::ShowEntry(int nIndex) {
    nIndex = std::clamp(nIndex, 0, 7);
    m_nIndex = nIndex;
    EnableControl(kFirst, true);
    SetDlgItemText(kTitle, LoadText(kStrTitle));
    EntryBytes e = Entry();
    m_nLinkMode = e.Get(1) & 0x0F;
    SendDlgItemMessage(kMode, CB_SETCURSEL, (WPARAM)(m_nLinkMode == 1 || m_nLinkMode == 2 ? m_nLinkMode - 1 : -1));
    SendDlgItemMessage(kNumberCombo, CB_SETCURSEL, (WPARAM)nIndex);
    SetDlgItemText(kModeText, LoadText(m_nLinkMode == 1 ? kStrSend : m_nLinkMode == 2 ? kStrReceive : kStrTitle));
    const int n = std::clamp(e.Get(1) >> 4, 1, 8);
    if (m_nLinkMode == 1) {
        FillRanges(kSide1);
        SendDlgItemMessage(kSide2, CB_RESETCONTENT);
        const int s = (m_pHost != nullptr ? m_pHost->StationId() : 1) % 8;
        CString item;
        item.Format("W%.2d-%.2d", 8 * s + 1, 8 * s + n);
        SendDlgItemMessage(kSide2, CB_ADDSTRING, 0, (LPARAM)(const char*)item);
        e.Set(4, ToBcd(8 * s + 1));
        SendDlgItemMessage(kSide2, CB_SETCURSEL, 0);
        EnableControl(kSide2, false);
    } else {
        FillRanges(kSide2);
        SendDlgItemMessage(kSide1, CB_RESETCONTENT);
        for (int j = 0; j < 8; ++j) {
            CString item;
            item.Format("W%.2d-%.2d", 8 * j + 1, 8 * j + n);
            SendDlgItemMessage(kSide1, CB_ADDSTRING, 0, (LPARAM)(const char*)item);
        }
        const int w = FromBcdOr(e.Get(4), 1);
        SendDlgItemMessage(kSide1, CB_SETCURSEL, (WPARAM)(w >= 1 && w <= 64 ? (w - 1) / 8 : -1));
        EnableControl(kSide2, true);
    }
    if (!LadBrandIs("Dravik"))
        SetDlgItemText(kHint, LoadText(kStrHint));
    EnableEditing(!IsReadOnly());
    if (m_nLinkMode == 1)
        EnableControl(kSide2, false);
    TakeNote(nIndex);
}

void CBlockPageL::EnableEditing(bool bEnable) {
    CBlockPage::EnableEditing(bEnable);
    for (int id : {kMode, kFirst, kSide1, kSide2, kBits})
        EnableControl(id, bEnable);
}

void CBlockPageL::Refocus(int nId) { GotoDlgCtrl(GetDlgItem(nId)); }

void CBlockPageL::OperandKindChosen(int nList) {
    const int item = ComboSelection(nList);
    if (item < 0 || item > 5)
        return;
    EntryBytes e = Entry();
    if (e.Get(2) == (BYTE)kLetters[item])
        return;
    e.Set(2, (BYTE)kLetters[item]);
    e.Set(3, 1);
    ShowEntry(m_nIndex);
    Refocus(nList);
}

BOOL CBlockPageL::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code != CBN_SELCHANGE || id == kNumberCombo)
        return CBlockPage::OnCommand(wParam, lParam);
    EntryBytes e = Entry();
    const int item = ComboSelection(id);
    switch (id) {
    case kMode:
        if (item >= 0 && item <= 1)
            e.Set(1, (BYTE)((e.Get(1) & 0xF0) | (item + 1)));
        ShowEntry(m_nIndex);
        Refocus(kMode);
        return TRUE;
    case kBits:
        if (item >= 0 && item < 8)
            e.Set(1, (BYTE)(((item + 1) << 4) | (e.Get(1) & 0x0F)));
        ShowEntry(m_nIndex);
        Refocus(kBits);
        return TRUE;
    case kFirst: {
        const int kind = ComboSelection(m_nLinkMode == 2 ? kSide2 : kSide1);
        if (kind >= 0 && kind <= 5 && item >= 0) {
            e.Set(2, (BYTE)kLetters[kind]);
            e.Set(3, (BYTE)(item + 1));
        }
        ShowEntry(m_nIndex);
        Refocus(kFirst);
        return TRUE;
    }
    case kSide1:
        if (m_nLinkMode == 1)
            OperandKindChosen(kSide1);
        else if (item >= 0 && item < 8)
            e.Set(4, ToBcd(8 * item + 1)); // the link-word block; nothing else is redrawn
        return TRUE;
    case kSide2:
        if (m_nLinkMode == 2)
            OperandKindChosen(kSide2);
        return TRUE;
    default: return CBlockPage::OnCommand(wParam, lParam);
    }
}

} // namespace lad
