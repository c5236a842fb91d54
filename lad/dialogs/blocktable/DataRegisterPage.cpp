// The data register page.
#include "lad/dialogs/blocktable/DataRegisterPage.h"

#include "lad/dialogs/blocktable/PageOperands.h"

#include "common/HexDigits.h"

#include <algorithm>
#include <cstdlib>

namespace lad {

namespace {

// Control IDs of this page's own fields. The message map and DoDataExchange both use them.
constexpr int kSource = 1026, kDecimal = 1009, kHex = 1036, kRefNo = 1004;

// "%.5d" pads the digits to five and puts a minus sign before the padding, so 42 gives "00042" and
// -42 gives "-00042".
CString DecimalText(int nValue) {
    CString s;
    s.Format("%.5d", nValue);
    return s;
}

} // namespace

BEGIN_MESSAGE_MAP(CBlockPageDR, CBlockPage)
ON_CBN_EDITCHANGE(CBlockPage::kNumberCombo, OnEditChangeNumber)
ON_CBN_SELCHANGE(kSource, OnSelChangeSource)
ON_EN_CHANGE(kDecimal, OnChangeDecimal)
ON_EN_CHANGE(kHex, OnChangeHex)
ON_EN_CHANGE(kRefNo, OnChangeRefNumber)
END_MESSAGE_MAP()

CBlockPageDR::CBlockPageDR() : CBlockPage(IDD, kKindDR) { m_bHasTable = true; }

// The digits accumulate left to right, so "7FFF" gives 32767 and empty text gives 0. With bSigned,
// "8000" gives 32768 - 65536 = -32768 and "FFFF" gives -1. A character that is not a hex digit
// returns -1 at once, before any sign handling.
long long CBlockPageDR::HexValue(const CString& strText, bool bSigned) {
    long long v = 0;
    for (int i = 0; i < strText.GetLength(); ++i) {
        const int d = HexDigitValue(strText[i]);
        if (d < 0)
            return -1;
        v = v * 16 + d;
    }
    if (bSigned && v >= 0x8000 && v <= 0xFFFF)
        v -= 0x10000;
    return v;
}

// Masking to the low 16 bits shows a negative value in its two's-complement form: -1 gives "FFFF"
// and -32768 gives "8000".
CString CBlockPageDR::HexText(int nValue) {
    CString s;
    s.Format("%.4X", (unsigned)nValue & 0xFFFF);
    return s;
}

// The source combo's slot 1 pairs with the single popup and combo message values that WindowProc
// checks. The hex mask admits four characters, one per hex digit of a 16-bit value.
BOOL CBlockPageDR::OnInitDialog() {
    CBlockPage::OnInitDialog();
    m_cbSource.m_nSlot = 1;
    FillNumbers(kCount);
    SendDlgItemMessage(kNumberCombo, CB_SETCURSEL, 0);
    m_edHex.m_behavior.SetMask("####");
    return TRUE;
}

void CBlockPageDR::DoDataExchange(CDataExchange* pDX) {
    CBlockPage::DoDataExchange(pDX);
    DDX_Control(pDX, kSource, m_cbSource);
    DDX_Control(pDX, kDecimal, m_edDecimal);
    DDX_Control(pDX, kHex, m_edHex);
    DDX_CBIndex(pDX, kSource, m_nSource);
    DDX_Text(pDX, kDecimal, m_strDecimal);
    DDX_Text(pDX, kHex, m_strHex);
    DDX_Text(pDX, kRefNo, m_strRefNo);
    DDX_Text(pDX, kNumberCombo, m_strNumber);
}

// Bytes 1-3 are read fresh from the table copy, so a refused entry restores what is actually
// stored rather than what was last typed.
int CBlockPageDR::CurrentValue() {
    EntryBytes e = Entry();
    const BYTE b[3] = {e.Get(1), e.Get(2), e.Get(3)};
    const KindNibbleOperand op = ReadKindNibble(b);
    return op.nSource == kSrcConst ? op.nValue : 0;
}

// The guard is saved and restored rather than cleared, so a call made while ShowEntry runs leaves
// it up. Holding it while SetDlgItemText raises EN_CHANGE keeps OnChangeDecimal and OnChangeHex
// from storing again.
void CBlockPageDR::SetFieldText(int nId, const CString& strText) {
    const bool guard = m_bShowing;
    m_bShowing = true;
    SetDlgItemText(nId, strText);
    (nId == kDecimal ? m_strDecimal : nId == kHex ? m_strHex : m_strRefNo) = strText;
    m_bShowing = guard;
}

// Rebuilds every field from the entry bytes into the members, then pushes them with
// UpdateData(FALSE). m_bShowing stays set until the end so the change notifications this raises do
// not write the table.
void CBlockPageDR::ShowEntry(int nIndex) {
    m_bShowing = true;
    nIndex = std::clamp(nIndex, 0, kCount - 1);
    m_strDecimal.Empty();
    m_strRefNo.Empty();
    m_nIndex = nIndex;
    SendDlgItemMessage(kNumberCombo, CB_SETCURSEL, (WPARAM)nIndex);
    // The entry number is shown in hex counting from 01: index 0 gives "01" and index 239 gives
    // "F0".
    m_strNumber.Format("%.2X", nIndex + 1);
    EntryBytes e = Entry();
    const BYTE b[3] = {e.Get(1), e.Get(2), e.Get(3)};
    const KindNibbleOperand op = ReadKindNibble(b);
    if (op.nSource == kSrcConst) {
        m_strDecimal = DecimalText(op.nValue);
        m_strHex = HexText(op.nValue);
        EnableControl(kDecimal, true);
        EnableControl(kHex, true);
        m_nSource = 0;
        EnableControl(kRefNo, false);
    } else {
        // A kind nibble naming no source (14, 15: a damaged entry) shows no selection.
        m_nSource = op.nSource;
        m_strDecimal = "00000";
        m_strHex = "0000";
        EnableControl(kDecimal, false);
        EnableControl(kHex, false);
        EnableControl(kRefNo, true);
        // The reference number is byte 2 in two hex digits, for example 0x1A gives "1A".
        m_strRefNo.Format("%.2X", e.Get(2));
    }
    // Read-only mode replaces the decimal text with the host's live value. The hex text keeps the
    // stored constant.
    if (IsReadOnly()) {
        EnableEditing(false);
        m_strDecimal = DecimalText(m_pHost->LiveValue(kKindDR, nIndex));
    }
    TakeNote(nIndex);
    UpdateData(FALSE);
    m_edHex.SetText(m_strHex);
    m_bShowing = false;
}

void CBlockPageDR::EnableEditing(bool bEnable) {
    CBlockPage::EnableEditing(bEnable);
    for (int id : {kSource, kRefNo, kDecimal, kHex})
        EnableControl(id, bEnable);
}

// The fields are read into the members with the guard up, so no change handler stores in between,
// before the base class moves to the chosen entry.
void CBlockPageDR::OnSelChangeNumber() {
    m_bShowing = true;
    UpdateData(TRUE);
    m_bShowing = false;
    CBlockPage::OnSelChangeNumber();
}

// The typed entry number is forced to upper case. Only text that changed is rewritten, and the
// edit selection read before the rewrite is put back so the caret stays where it was.
void CBlockPageDR::OnEditChangeNumber() {
    CString text;
    GetDlgItemText(kNumberCombo, text);
    const CString upper = [&] {
        CString u = text;
        u.MakeUpper();
        return u;
    }();
    if (upper != text) {
        DWORD sel = (DWORD)SendDlgItemMessage(kNumberCombo, CB_GETEDITSEL);
        SetDlgItemText(kNumberCombo, upper);
        SendDlgItemMessage(kNumberCombo, CB_SETEDITSEL, 0, (LPARAM)sel);
    }
    m_strNumber = upper;
}

// The range depends on the current signed setting. The value is written as a kind-nibble constant,
// for example -1234 gives bytes 0x10, 0x12, 0x34 and 65535 gives 0x06, 0x55, 0x35.
bool CBlockPageDR::StoreValue(long long nValue) {
    if (!InRange(nValue, SignedValues()))
        return false;
    BYTE b[3] = {};
    WriteKindNibbleConstant((int)nValue, b);
    EntryBytes e = Entry();
    e.Set(1, b[0]);
    e.Set(2, b[1]);
    e.Set(3, b[2]);
    return true;
}

// Acts only while a constant is selected (source 0). If the value is refused, the field goes back
// to the stored constant, for example 70000 with the unsigned setting. Otherwise the hex field
// follows the new value.
void CBlockPageDR::OnChangeDecimal() {
    if (m_bShowing || m_nSource != 0)
        return;
    CString text;
    GetDlgItemText(kDecimal, text);
    const long long r = std::atoll(text);
    if (!StoreValue(r)) {
        SetFieldText(kDecimal, DecimalText(CurrentValue()));
        return;
    }
    // The member keeps the text as typed, not padded, so the edit is not rewritten under the user.
    m_strDecimal = text;
    SetFieldText(kHex, HexText((int)r));
}

// The decimal field is rewritten every time: with the new value if it was stored, otherwise with
// the stored constant. For example, signed "FFFF" stores -1 and shows "-00001".
void CBlockPageDR::OnChangeHex() {
    if (m_bShowing || m_nSource != 0)
        return;
    CString text;
    GetDlgItemText(kHex, text);
    const long long r = HexValue(text, SignedValues());
    m_strHex = text;
    SetFieldText(kDecimal, DecimalText(StoreValue(r) ? (int)r : CurrentValue()));
}

// Ignores no selection, the current source and indexes past the source kinds. A constant clears
// bytes 1-3 (value 0). A reference sets high nibble sel + 1 with number 1, so sel 3 gives byte 1 =
// 0x40, which ReadKindNibble reads back as source 3.
void CBlockPageDR::OnSelChangeSource() {
    const int sel = m_cbSource.GetCurSel();
    if (sel < 0 || sel == m_nSource || sel >= kAnalogSourceCount)
        return;
    m_nSource = sel;
    EntryBytes e = Entry();
    if (sel == 0) {
        e.Set(1, 0);
        e.Set(2, 0);
    } else {
        e.Set(1, (BYTE)((sel + 1) << 4));
        e.Set(2, 1);
    }
    e.Set(3, 0);
    ShowEntry(m_nIndex);
}

// Once AcceptReferenceText accepts the text, the number reaches byte 2 only while a source other
// than the constant is selected.
void CBlockPageDR::OnChangeRefNumber() {
    if (m_bShowing)
        return;
    const int source = m_cbSource.GetCurSel();
    int value = 0;
    if (!AcceptReferenceText(*this, kRefNo, m_strRefNo, source, false, m_bShowing, value))
        return;
    if (source > 0)
        Entry().Set(2, (BYTE)value);
}

// The popup's three bytes replace entry bytes 1-3 whole, then the page and the shown popup are
// redrawn.
void CBlockPageDR::PopupChosen() {
    BYTE b[3] = {};
    if (!PopupKindNibbleBytes(m_cbSource, b))
        return;
    EntryBytes e = Entry();
    e.Set(1, b[0]);
    e.Set(2, b[1]);
    e.Set(3, b[2]);
    ShowEntry(m_nIndex);
    RepaintShownPopup(m_cbSource);
}

// The source combo reports its popup choice and its selection change through these two messages
// rather than through WM_COMMAND.
LRESULT CBlockPageDR::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kPopupSlotMessage) {
        PopupChosen();
        return 0;
    }
    if (message == kComboSlotMessage) {
        OnSelChangeSource();
        return 0;
    }
    return CBlockPage::WindowProc(message, wParam, lParam);
}

} // namespace lad
