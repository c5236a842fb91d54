// The MU page.
#include "lad/dialogs/blocktable/MuPage.h"

#include "lad/program/LadBrand.h"

#include "common/dialogs/ResourceFormat.h"

#include <algorithm>

namespace lad {

namespace {

// The function captions 1-6. The library's 61699 is the save prompt: function 2 has its own text.
constexpr UINT kStrFunction[6] = {61698, 61780, 61700, 61701, 61702, 61779};

// The stored constant address (the ten-thousands digit from the low nibble of byte 2), 0 when damaged.
int StoredAddress(const EntryBytes& e) {
    const BYTE b[3] = {(BYTE)(e.Get(2) & 0x0F), e.Get(3), e.Get(4)};
    return std::max(0, ReadMuAddress(b));
}

int StoredDevice(const EntryBytes& e) {
    const BYTE b[2] = {(BYTE)(e.Get(8) & 0x0F), e.Get(9)};
    return std::max(0, ReadMuDevice(b));
}

CString Formatted(UINT nId, const char* pszFallback, std::initializer_list<FormatArg> args) {
    return FormatResourceChecked(nId, pszFallback, args);
}

} // namespace

CBlockPageMU::CBlockPageMU() : CBlockPage(IDD, kKindMU) { m_bHasTable = true; }

BOOL CBlockPageMU::OnInitDialog() {
    CBlockPage::OnInitDialog();
    for (int n = 1; n <= 240; ++n) {
        CString s;
        s.Format("%.2X", n);
        SendDlgItemMessage(kCount, CB_ADDSTRING, 0, (LPARAM)(const char*)s);
        if (n <= 239)
            SendDlgItemMessage(kRegister, CB_ADDSTRING, 0, (LPARAM)(const char*)s);
    }
    m_editAddress.m_behavior.SetMask("####");
    m_editNode.m_behavior.SetMask("##");
    SetEditText(m_editAddress, "0000");
    SetEditText(m_editNode, "00");
    return TRUE;
}

void CBlockPageMU::DoDataExchange(CDataExchange* pDX) {
    CBlockPage::DoDataExchange(pDX);
    DDX_Control(pDX, kAddress, m_editAddress);
    DDX_Control(pDX, kDevice, m_editNode);
    DDX_Radio(pDX, kConstantRadio, m_nAddrSrc);
}

void CBlockPageMU::SetEditText(CWnd& edit, const CString& strText) {
    m_bFilling = 1;
    edit.SetWindowText(strText);
    m_bFilling = 0;
}

void CBlockPageMU::ShowEntry(int nIndex) {
    nIndex = std::clamp(nIndex, 0, 14);
    m_nIndex = nIndex;
    EntryBytes e = Entry();
    const int f = e.Get(1) >> 4;
    const bool known = f >= 1 && f <= 6;
    SendDlgItemMessage(kFunction, CB_SETCURSEL, (WPARAM)(known ? f - 1 : -1));
    SetDlgItemText(kFunctionText, known ? LoadText(kStrFunction[f - 1]) : CString());
    SendDlgItemMessage(kNumberCombo, CB_SETCURSEL, (WPARAM)nIndex);
    const bool fromRegister = (e.Get(2) >> 4) != 0;
    m_nAddrSrc = fromRegister ? 1 : 0;
    CString address;
    EnableControl(kAddress, !fromRegister);
    EnableControl(kRegister, fromRegister);
    if (fromRegister) {
        SendDlgItemMessage(kRegister, CB_SETCURSEL, (WPARAM)((int)e.Get(3) - 1));
    } else {
        const BYTE b[3] = {e.Get(2), e.Get(3), e.Get(4)};
        address.Format("%.4X", std::max(0, ReadMuAddress(b)));
    }
    SetDlgItemText(kAddressKind, LoadText(f == 1 || f == 4 || f == 6 ? 61757 : 61762));
    const int d = e.Get(3);
    CString hint1, hint2;
    if (fromRegister) {
        switch (f) {
        case 1: case 3: case 6: hint1 = Formatted(61758, "Address taken from DR%.2X and DR%.2X", {d, d + 1}); break;
        case 2: hint1 = Formatted(61760, "Input bit address taken from DR%.2X and DR%.2X", {d, d + 1}); break;
        case 4: hint1 = Formatted(61765, "Input register address taken from DR%.2X and DR%.2X", {d, d + 1}); break;
        case 5: hint1 = Formatted(61767, "Coil address taken from DR%.2X", {d}); break;
        default: break;
        }
    } else {
        switch (f) {
        case 1: case 6: hint1 = LoadText(61756); break;
        case 4: hint1 = LoadText(61763); break;
        case 3: hint1 = LoadText(61780); break;
        default: break;
        }
    }
    CString device;
    device.Format("%.2X", StoredDevice(e));
    const int count = e.Get(6);
    SendDlgItemMessage(kCount, CB_SETCURSEL, (WPARAM)(count - 1));
    switch (f) {
    case 1: case 6:
        hint2 = fromRegister ? Formatted(61759, "Number of coil bits: %d", {count})
                             : Formatted(61769, "Number of coil bits: %d", {count});
        break;
    case 2: hint2 = Formatted(61761, "Number of values: %d", {count}); break;
    case 3:
        hint2 = fromRegister ? Formatted(61764, "Number of registers: %d", {count})
                             : Formatted(61761, "Number of values: %d", {count});
        break;
    case 4:
        hint2 = fromRegister ? Formatted(61766, "Number of input registers: %d", {count})
                             : Formatted(61770, "Number of input registers: %d", {count});
        break;
    case 5:
        hint2 = fromRegister ? Formatted(61768, "Coil value: %d", {count}) : Formatted(61771, "Coil value: %d", {count});
        break;
    default: hint2 = " "; break;
    }
    if (LadBrandIs("Mirren"))
        hint1 = hint2 = " ";
    SetDlgItemText(kHint1, hint1);
    SetDlgItemText(kHint2, hint2);
    EnableEditing(!IsReadOnly());
    if (!IsReadOnly()) {
        EnableControl(kAddress, !fromRegister);
        EnableControl(kRegister, fromRegister);
    } else if (m_pHost != nullptr) {
        // The exchange's live values: the device in the record's first value, the address in its second.
        address.Format("%.4X", m_pHost->LiveOperand(kKindMU, nIndex, 2));
        device.Format("%.4X", m_pHost->LiveOperand(kKindMU, nIndex, 1));
    }
    TakeNote(nIndex);
    UpdateData(FALSE);
    SetEditText(m_editAddress, address);
    SetEditText(m_editNode, device);
}

void CBlockPageMU::EnableEditing(bool bEnable) {
    CBlockPage::EnableEditing(bEnable);
    for (int id : {kFunction, kDevice, kAddress, kRegister, kCount, kConstantRadio, kRegisterRadio})
        EnableControl(id, bEnable);
}

BOOL CBlockPageMU::PreTranslateMessage(MSG* pMsg) {
    // Every message reaches the comment's tip first; the count and data register lists take the two-key
    // entry as well.
    RelayTip(pMsg);
    for (int id : {kCount, kRegister}) {
        switch (TwoKeyEntry(pMsg, id)) {
        case TwoKey::Selected: ListChosen(id); return TRUE;
        case TwoKey::Consumed: return TRUE;
        case TwoKey::PassOn: return CDialog::PreTranslateMessage(pMsg);
        case TwoKey::NotMine: break;
        }
    }
    return NumberKeys(pMsg);
}

void CBlockPageMU::FunctionChosen() {
    const int item = ComboSelection(kFunction);
    if (item < 0 || item > 5)
        return;
    EntryBytes e = Entry();
    e.Set(1, (BYTE)(((item + 1) << 4) | (e.Get(1) & 0x0F)));
    ShowEntry(m_nIndex);
}

void CBlockPageMU::SourceChosen(bool bRegister) {
    EntryBytes e = Entry();
    if (bRegister) {
        e.Set(2, 0x80), e.Set(3, 1), e.Set(4, 0);
    } else {
        e.Set(2, 0), e.Set(3, 0), e.Set(4, 1);
    }
    ShowEntry(m_nIndex);
    if (bRegister)
        GotoDlgCtrl(GetDlgItem(kRegister));
}

void CBlockPageMU::ListChosen(int nId) {
    const int item = ComboSelection(nId);
    if (item < 0)
        return;
    Entry().Set(nId == kCount ? 6 : 3, (BYTE)(item + 1));
    ShowEntry(m_nIndex);
}

void CBlockPageMU::AddressTyped() {
    if (m_bFilling)
        return;
    CString text;
    m_editAddress.GetWindowText(text);
    const int v = HexTextToInt(text);
    EntryBytes e = Entry();
    if (v < 0 || v > 0xFFFF) {
        CString back;
        back.Format("%.4X", StoredAddress(e));
        SetEditText(m_editAddress, back);
        return;
    }
    BYTE b[3] = {};
    WriteMuAddress(v, b);
    for (int k = 0; k < 3; ++k)
        e.Set(2 + k, b[k]);
}

void CBlockPageMU::DeviceTyped() {
    if (m_bFilling)
        return;
    CString text;
    m_editNode.GetWindowText(text);
    const int v = HexTextToInt(text);
    EntryBytes e = Entry();
    if (v < 0 || v > 127) {
        CString back;
        back.Format("%.2X", StoredDevice(e));
        SetEditText(m_editNode, back);
        return;
    }
    BYTE b[2] = {};
    WriteMuDevice(v, b);
    e.Set(8, b[0]);
    e.Set(9, b[1]);
}

BOOL CBlockPageMU::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == CBN_SELCHANGE && id == kFunction)
        FunctionChosen();
    else if (code == CBN_SELCHANGE && (id == kCount || id == kRegister))
        ListChosen(id);
    else if (code == BN_CLICKED && (id == kConstantRadio || id == kRegisterRadio))
        SourceChosen(id == kRegisterRadio);
    else if (code == EN_CHANGE && id == kAddress)
        AddressTyped();
    else if (code == EN_CHANGE && id == kDevice)
        DeviceTyped();
    else
        return CBlockPage::OnCommand(wParam, lParam);
    return TRUE;
}

} // namespace lad
