// The analog comparator page.
#include "lad/dialogs/blocktable/ComparatorPage.h"

#include "lad/dialogs/blocktable/PageOperands.h"
#include "lad/program/LadBrand.h"

#include <algorithm>
#include <string>

namespace lad {

namespace {

constexpr int kMode = 1019, kModeText = 1020, kModeRange = 1043, kOption = 1275;
constexpr int kAxSource = 1025, kAxConst = 1003, kAxNo = 1010;
constexpr int kAySource = 1034, kAyConst = 1230, kAyNo = 1007;
constexpr int kRefSource = 1026, kRefConst = 1009, kRefNo = 1004;
constexpr int kLiveAx = 1008, kLiveAy = 1035, kTitle = 1028, kHint = 1211, kShown1 = 1024, kShown2 = 1040;
constexpr int kPicture = 1218;
constexpr UINT kStrModes[8] = {61493, 61494, 61495, 61496, 61497, 61498, 61685, 61686};
constexpr UINT kStrTitle = 61650, kStrHint = 61642;
constexpr UINT kPictureBitmap = 967;

// Where Ax (0) and Ay (1) keep their kind and number bytes, and the controls of each operand.
constexpr int kKindByte[2] = {6, 7};
constexpr int kNumberByte[2] = {4, 5};
constexpr int kSourceIds[3] = {kAxSource, kAySource, kRefSource};
constexpr int kConstIds[3] = {kAxConst, kAyConst, kRefConst};
constexpr int kNumberIds[3] = {kAxNo, kAyNo, kRefNo};

} // namespace

BEGIN_MESSAGE_MAP(CBlockPageG, CBlockPage)
ON_CBN_SELCHANGE(kMode, OnSelChangeMode)
ON_CBN_SELCHANGE(kOption, OnSelChangeOption)
ON_CBN_SELCHANGE(kAxSource, OnSelChangeAxSource)
ON_CBN_SELCHANGE(kAySource, OnSelChangeAySource)
ON_CBN_SELCHANGE(kRefSource, OnSelChangeRefSource)
ON_EN_CHANGE(kAxConst, OnChangeAxConst)
ON_EN_CHANGE(kAyConst, OnChangeAyConst)
ON_EN_CHANGE(kRefConst, OnChangeRefConst)
ON_EN_CHANGE(kAxNo, OnChangeAxNumber)
ON_EN_CHANGE(kAyNo, OnChangeAyNumber)
ON_EN_CHANGE(kRefNo, OnChangeRefNumber)
ON_WM_PAINT()
END_MESSAGE_MAP()

CBlockPageG::CBlockPageG() : CBlockPage(IDD, kKindG) { m_bHasTable = true; }

void CBlockPageG::ConstantBytes(const CString& strText, BYTE& integer, BYTE& fraction) {
    std::string t = (const char*)strText;
    const size_t dot = t.find('.');
    if (dot == std::string::npos) {
        t += ".00";
        while (t.size() < 5)
            t.insert(0, "0");
    } else {
        if (dot == 0)
            t.insert(0, "00");
        else if (dot == 1)
            t.insert(0, "0");
        const size_t point = t.find('.');
        if (point + 1 == t.size())
            t += "00";
        else if (point + 2 == t.size())
            t += "0";
    }
    t.resize(std::max<size_t>(t.size(), 5), '0');
    auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : 0; };
    integer = (BYTE)((digit(t[0]) << 4) | digit(t[1]));
    fraction = (BYTE)((digit(t[3]) << 4) | digit(t[4]));
}

CString CBlockPageG::LiveText(int nValue) {
    CString s;
    s.Format("%.2d.%.2d", nValue / 100, nValue % 100);
    return s;
}

BOOL CBlockPageG::OnInitDialog() {
    CBlockPage::OnInitDialog();
    m_cbAx.m_nSlot = 1;
    m_cbAy.m_nSlot = 2;
    m_cbRef.m_nSlot = 3;
    for (CDecimalMaskedEdit* edit : {&m_edRef, &m_edAx, &m_edAy})
        edit->m_behavior.SetMask("##.##");
    FillNumbers(Count());
    if (IsBasic()) {
        SendDlgItemMessage(kMode, CB_RESETCONTENT);
        for (const char* m : {"0", "1", "2", "3", "4", "5"})
            SendDlgItemMessage(kMode, CB_ADDSTRING, 0, (LPARAM)m);
        SetDlgItemText(kModeRange, "(0-5)");
        EnableControl(kAxConst, false);
        EnableControl(kAyConst, false);
        for (CComboBox* combo : {(CComboBox*)&m_cbAx, (CComboBox*)&m_cbAy, (CComboBox*)&m_cbRef})
            FillBasicSources(*combo);
    }
    return TRUE;
}

void CBlockPageG::DoDataExchange(CDataExchange* pDX) {
    CBlockPage::DoDataExchange(pDX);
    DDX_Control(pDX, kRefSource, m_cbRef);
    DDX_Control(pDX, kAySource, m_cbAy);
    DDX_Control(pDX, kAxSource, m_cbAx);
    DDX_Control(pDX, kAyConst, m_edAy);
    DDX_Control(pDX, kAxConst, m_edAx);
    DDX_Control(pDX, kRefConst, m_edRef);
    DDX_Text(pDX, kRefConst, m_strRef);
    DDX_Text(pDX, kAxNo, m_strAxNo);
    DDX_Text(pDX, kAyNo, m_strAyNo);
    DDX_Text(pDX, kRefNo, m_strRefNo);
    DDX_Text(pDX, kAxConst, m_strAx);
    DDX_Text(pDX, kAyConst, m_strAy);
    DDX_Text(pDX, kLiveAx, m_strLiveAx);
    DDX_Text(pDX, kLiveAy, m_strLiveAy);
    DDX_CBIndex(pDX, kOption, m_nOption);
}

void CBlockPageG::ShowKindOperand(int k) {
    EntryBytes e = Entry();
    const BYTE kind = e.Get(kKindByte[k]), number = e.Get(kNumberByte[k]);
    CString& text = k == 0 ? m_strAx : m_strAy;
    CString& no = k == 0 ? m_strAxNo : m_strAyNo;
    CAnalogAddrCombo& combo = Combo(k);
    const ImageOperand op = ReadKindByteOperand(kind, number);
    if (kind < 0xA0) {
        text.Format("%.2X.%.2X", kind, number);
        ShowControl(kNumberIds[k], false);
        ShowControl(kConstIds[k], true);
        combo.SetCurSel(0);
    } else {
        ShowControl(kNumberIds[k], true);
        ShowControl(kConstIds[k], false);
        // A kind the combo does not list (a damaged byte, or beyond the basic model's five) shows none.
        combo.SetCurSel(op.nSource >= 1 && op.nSource < combo.GetCount() ? op.nSource : -1);
        no.Format("%.2X", number);
    }
}

void CBlockPageG::ShowEntry(int nIndex) {
    m_bShowing = true;
    nIndex = std::clamp(nIndex, 0, Count() - 1);
    m_nIndex = nIndex;
    for (int id : {kAxSource, kAxNo, kAxConst, kAySource, kAyNo, kAyConst, kRefConst, kRefSource, kRefNo, kOption})
        EnableControl(id, true);
    ShowControl(kAxNo, true);
    ShowControl(kLiveAy, true);
    EnableControl(kLiveAx, false);
    EnableControl(kLiveAy, false);
    ShowControl(kShown2, true);
    SetDlgItemText(kTitle, LoadText(kStrTitle));
    ShowControl(kShown1, true);
    EnableControl(kShown1, true);
    EntryBytes e = Entry();
    m_nMode = e.Get(1) >> 4;
    m_nOption = e.Get(1) & 0x0F;
    SendDlgItemMessage(kMode, CB_SETCURSEL, (WPARAM)(m_nMode < (int)SendDlgItemMessage(kMode, CB_GETCOUNT) ? m_nMode : -1));
    SendDlgItemMessage(kNumberCombo, CB_SETCURSEL, (WPARAM)nIndex);
    SetDlgItemText(kModeText, LoadText(m_nMode <= 7 ? kStrModes[m_nMode] : kStrTitle));
    const ImageOperand ref = ReadImageOperand(e.Get(2), e.Get(3), e.Get(8));
    if (e.Get(2) < 0xA0) {
        EnableControl(kRefConst, true);
        EnableControl(kRefNo, false);
        m_cbRef.SetCurSel(0);
        m_strRef.Format("%d%d.%d%d", e.Get(2) >> 4, e.Get(2) & 0x0F, e.Get(3) >> 4, e.Get(3) & 0x0F);
        m_strRefNo.Empty();
    } else {
        EnableControl(kRefConst, false);
        EnableControl(kRefNo, true);
        m_strRef = "00.00";
        m_cbRef.SetCurSel(ref.nSource >= 1 && ref.nSource < m_cbRef.GetCount() ? ref.nSource : -1);
        m_strRefNo.Format("%.2X", ref.nNumber & 0xFF);
    }
    ShowKindOperand(0);
    ShowKindOperand(1);
    if (!LadBrandIs("Dravik"))
        SetDlgItemText(kHint, LoadText(kStrHint));
    UpdateData(FALSE);
    if (m_nMode >= 4 && m_nMode <= 7)
        for (int id : {kAySource, kAyNo, kAyConst})
            EnableControl(id, false);
    if (m_nMode == 0)
        for (int id : {kAxSource, kAxNo, kAxConst, kAySource, kAyNo, kAyConst})
            EnableControl(id, false);
    if (m_nMode == 0 || m_nMode == 2 || m_nMode == 3)
        for (int id : {kRefConst, kRefSource, kRefNo, kOption})
            EnableControl(id, false);
    if (IsReadOnly()) {
        EnableEditing(false);
        m_strLiveAx = LiveText(m_pHost->LiveOperand(kKindG, nIndex, 1));
        m_strLiveAy = m_nMode <= 3 ? LiveText(m_pHost->LiveOperand(kKindG, nIndex, 2)) : CString();
        m_strRef = LiveText(m_pHost->LiveOperand(kKindG, nIndex, 3));
    } else {
        m_strLiveAx.Empty();
        m_strLiveAy.Empty();
    }
    if (IsBasic()) {
        EnableControl(kAxConst, false);
        EnableControl(kAyConst, false);
    }
    TakeNote(nIndex);
    UpdateData(FALSE);
    m_bShowing = false;
}

void CBlockPageG::EnableEditing(bool bEnable) {
    CBlockPage::EnableEditing(bEnable);
    for (int id : {kAxSource, kMode, kAxNo, kAxConst, kAySource, kAyNo, kAyConst, kRefConst, kRefSource, kRefNo,
                   kOption})
        EnableControl(id, bEnable);
}

void CBlockPageG::OnSelChangeMode() {
    UpdateData(TRUE);
    const int sel = ComboSelection(kMode);
    EntryBytes e = Entry();
    if (sel >= 0 && sel <= 7)
        e.Set(1, (BYTE)((sel << 4) | (e.Get(1) & 0x0F)));
    ShowEntry(m_nIndex);
    GotoDlgCtrl(GetDlgItem(kMode));
}

void CBlockPageG::OnSelChangeOption() {
    UpdateData(TRUE);
    const int sel = ComboSelection(kOption);
    EntryBytes e = Entry();
    if (sel >= 0 && sel <= 15)
        e.Set(1, (BYTE)((e.Get(1) & 0xF0) | sel));
    ShowEntry(m_nIndex);
    GotoDlgCtrl(GetDlgItem(kOption));
}

void CBlockPageG::KindSourceChosen(int k) {
    CAnalogAddrCombo& combo = Combo(k);
    const int sel = combo.GetCurSel();
    if (sel < 0)
        return;
    // A basic model has no constant Ax or Ay: "N" goes back to "V" and the entry stays.
    if (IsBasic() && sel == 0) {
        combo.SetCurSel(1);
        return;
    }
    EntryBytes e = Entry();
    if (sel == 0) {
        e.Set(kKindByte[k], 0);
        e.Set(kNumberByte[k], 0);
    } else if (sel < kAnalogSourceCount) {
        e.Set(kKindByte[k], KindByteOfSource(sel));
        e.Set(kNumberByte[k], 1);
    }
    ShowEntry(m_nIndex);
    combo.SetFocus();
}

void CBlockPageG::OnSelChangeRefSource() {
    const int sel = m_cbRef.GetCurSel();
    EntryBytes e = Entry();
    if (sel >= 0 && sel < kAnalogSourceCount) {
        BYTE code = 0, ext = 0, number = 0;
        if (sel > 0)
            WriteImageReference(sel, 1, code, ext, number);
        e.Set(2, code);
        e.Set(3, ext);
        e.Set(8, number);
    }
    UpdateData(FALSE);
    ShowEntry(m_nIndex);
    m_cbRef.SetFocus();
}

void CBlockPageG::ConstantTyped(int k) {
    if (m_bShowing)
        return;
    CString text;
    GetDlgItemText(kConstIds[k], text);
    BYTE integer = 0, fraction = 0;
    ConstantBytes(text, integer, fraction);
    EntryBytes e = Entry();
    if (k == 2) {
        // The reference value's constant only while the reference is one.
        if (e.Get(2) >= 0xA0)
            return;
        e.Set(2, integer);
        e.Set(3, fraction);
        e.Set(8, 0);
    } else {
        if (e.Get(kKindByte[k]) >= 0xA0)
            return;
        e.Set(kKindByte[k], integer);
        e.Set(kNumberByte[k], fraction);
    }
    (k == 0 ? m_strAx : k == 1 ? m_strAy : m_strRef) = text;
}

void CBlockPageG::NumberTyped(int k) {
    if (m_bShowing)
        return;
    CAnalogAddrCombo& combo = Combo(k);
    const int source = combo.GetCurSel();
    CString& text = k == 0 ? m_strAxNo : k == 1 ? m_strAyNo : m_strRefNo;
    int value = 0;
    if (!AcceptReferenceText(*this, kNumberIds[k], text, source, IsBasic(), m_bShowing, value))
        return;
    EntryBytes e = Entry();
    if (k < 2) {
        e.Set(kNumberByte[k], (BYTE)value);
        return;
    }
    if (source <= 0 || source >= kAnalogSourceCount)
        return;
    BYTE code = e.Get(2), ext = e.Get(3), number = e.Get(8);
    WriteImageReference(source, value, code, ext, number);
    e.Set(2, code);
    e.Set(3, ext);
    e.Set(8, number);
}

void CBlockPageG::PopupChosen(int k) {
    CAnalogAddrCombo& combo = Combo(k);
    EntryBytes e = Entry();
    BYTE code = 0, ext = 0, number = 0;
    if (!PopupOperandBytes(combo, code, ext, number))
        return;
    if (k == 2) {
        e.Set(2, code);
        e.Set(3, ext);
        e.Set(8, code == 0xA0 ? number : 0);
    } else if (code == 0xA0) {
        // AT, AQ or DR: the kind byte of extended kind ext.
        e.Set(kKindByte[k], KindByteOfSource(ext + 4));
        e.Set(kNumberByte[k], number);
    } else {
        e.Set(kKindByte[k], KindByteOfSource(kSrcA));
        e.Set(kNumberByte[k], (BYTE)(code - 0xA0));
    }
    ShowEntry(m_nIndex);
    RepaintShownPopup(combo);
}

LRESULT CBlockPageG::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= kPopupSlotMessage && message < kPopupSlotMessage + 3) {
        PopupChosen((int)(message - kPopupSlotMessage));
        return 0;
    }
    if (message >= kComboSlotMessage && message < kComboSlotMessage + 3) {
        const int k = (int)(message - kComboSlotMessage);
        if (k == 2)
            OnSelChangeRefSource();
        else
            KindSourceChosen(k);
        return 0;
    }
    return CBlockPage::WindowProc(message, wParam, lParam);
}

void CBlockPageG::OnPaint() {
    CPaintDC dc(this);
    PaintPicture(dc, kPictureBitmap);
}

} // namespace lad
