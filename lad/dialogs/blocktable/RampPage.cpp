// The analog ramp page.
#include "lad/dialogs/blocktable/RampPage.h"

#include "common/HexDigits.h"

#include <cstdlib>
#include <iterator>
#include <string>

namespace lad {

namespace {

constexpr int kCaption[6] = {1291, 1292, 1293, 1294, 1295, 1296};
constexpr int kRange[6] = {1397, 1399, 1401, 1402, 1403, 1404};
constexpr int kGainUnit = 1297, kSelect1 = 1058, kSelect2 = 1059;
constexpr int kParamSeven[] = {1405, 1406, 1253, 1258, 1259, 1266};
constexpr UINT kStrLevel = 61777, kStrMax = 61730, kStrStartStop = 61731, kStrRate = 61732, kStrGain = 61733,
               kStrRampTime = 61735, kStrTwoLevel = 61738, kStrFourLevel = 61739;

// Decimal digits only; -1 for any other character.
long long DecimalValue(const std::string& s) {
    long long v = 0;
    for (char c : s) {
        const int d = HexDigitValue(c);
        if (d < 0 || d > 9)
            return -1;
        v = v * 10 + d;
    }
    return v;
}

// The four digits a gain text stands for (see GainOfText), or -1.
long long GainDigits(const CString& strText) {
    std::string t = (const char*)strText;
    if (const size_t dot = t.find('.'); dot != std::string::npos) {
        t.erase(dot, 1);
        if (t.size() == 2)
            t += "00";
        else if (t.size() == 3)
            t += "0";
    } else if (t.size() == 1) {
        t = "0" + t + "00";
    } else if (t.size() == 2) {
        t += "00";
    }
    if (t.size() < 4)
        t.insert(0, 4 - t.size(), '0');
    return DecimalValue(t.substr(0, 4));
}

} // namespace

// Parameters 1-7 at bytes 3, 6, ... 21, each a kind-nibble operand with its live value beside it (record
// values 1-7, the output in 1246); the sixth's constant edits are the page's own; the output marker in bytes
// 28 and 29, the mode in byte 2's low nibble, the select contacts in bytes 24 and 26.
CBlockPageAR::CBlockPageAR()
    : CKindNibblePage(IDD, kKindAR,
                      {30,
                       15,
                       {{3, 1026, 1009, 1003, true, 1, 1219},
                        {6, 1037, 1036, 1007, true, 2, 1220},
                        {9, 1238, 1230, 1225, true, 3, 1221},
                        {12, 1236, 1239, 1004, true, 4, 1250},
                        {15, 1251, 1255, 1254, true, 5, 1287},
                        {18, 1252, kGainEdit, 1256, true, 6, 1288, true},
                        {21, 1253, 1259, 1258, true, 7, 1266}},
                       28,
                       29,
                       1246,
                       true,
                       0,
                       true,
                       2,
                       {24, 26},
                       true}) {
    m_layout.bKindChangeEnables = true;
}

void CBlockPageAR::ConstantRange(int nParam, int nType, int& nMin, int& nMax) {
    const bool two = nType == 1;
    switch (nParam) {
    case 1: case 2: case 3: nMin = two ? -10000 : 0, nMax = two ? 20000 : 32767; break;
    case 4: nMin = 0, nMax = two ? 20000 : 32767; break;
    case 5: nMin = 0, nMax = two ? 10000 : 32767; break;
    case 6: nMin = two ? 0 : 1, nMax = two ? 1000 : 32767; break;
    default: nMin = -10000, nMax = 10000; break;
    }
}

int CBlockPageAR::GainOfText(const CString& strText, bool bCaretAtOne) {
    const long long v = GainDigits(strText);
    if (v >= 0 && v <= 1000)
        return (int)v;
    // Typing over the first digit of a value clamps it to 10.00.
    if (v > 1000 && v < 2000 && bCaretAtOne)
        return 1000;
    return -1;
}

int CBlockPageAR::RampTimeOfText(const CString& strText) {
    std::string t = (const char*)strText;
    const size_t last = t.rfind('.');
    const size_t first = t.find('.');
    if (first != std::string::npos)
        t.erase(first, 1);
    if (first == std::string::npos || last == 0)
        t += "0";
    if (t.size() < 5)
        t.insert(0, 5 - t.size(), '0');
    if (t.size() > 6)
        return -1;
    const long long v = DecimalValue(t);
    return v >= 1 && v <= 32767 ? (int)v : -1;
}

CString CBlockPageAR::ParamSixLiveText(int nValue, int nType) {
    // The integer part and the decimals that remain, each with its own sign (truncated towards zero), as
    // the value in seconds or in units gives them: -0.5 s is "0000.-5", -1.5 s "-0001.-5". Taken from the
    // tenths or hundredths as they stand, no digit is lost to a rounding (1.4 s stays "0001.4").
    CString s;
    const int whole = nValue / (nType == 2 ? 10 : 100);
    const int part = nValue % (nType == 2 ? 10 : 100);
    if (nType == 2)
        s.Format("%.4d.%.1d", whole, part);
    else
        s.Format("%.2d.%.2d", whole, part);
    return s.GetLength() == 5 ? " " + s : s;
}

BOOL CBlockPageAR::OnInitDialog() {
    CKindNibblePage::OnInitDialog();
    m_editGain.m_behavior.SetMask("##.##");
    m_editTime.m_behavior.SetMask("####.#");
    return TRUE;
}

void CBlockPageAR::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kGainEdit, m_editGain);
    DDX_Control(pDX, kTimeEdit, m_editTime);
    CKindNibblePage::DoDataExchange(pDX);
    DDX_Text(pDX, kTimeEdit, m_strTime);
}

void CBlockPageAR::ShowMore(EntryBytes& e) {
    const int r = e.Get(2) >> 4;
    SendDlgItemMessage(kType, CB_SETCURSEL, (WPARAM)(r == 1 || r == 2 ? r - 1 : -1));
    EnableControl(kType, true);
    auto caption = [](UINT nId, const char* pszTail) { return LoadText(nId) + pszTail; };
    if (r == 1) {
        const CString captions[6] = {caption(kStrLevel, "1:"), caption(kStrLevel, "2:"), caption(kStrMax, ":"),
                                     caption(kStrStartStop, ":"), caption(kStrRate, ":"), caption(kStrGain, ":")};
        const char* ranges[6] = {"(-10000~20000)", "(-10000~\r20000)", "(-10000~20000)",
                                 "(0~20000)",      "(1~10000)",        "(0~10.00)"};
        for (int i = 0; i < 6; ++i) {
            SetDlgItemText(kCaption[i], captions[i]);
            SetDlgItemText(kRange[i], ranges[i]);
        }
        ShowControl(kGainUnit, true);
        SetDlgItemText(kTypeText, LoadText(kStrTwoLevel));
        SetDlgItemText(kSelect1, "Sel");
        SetDlgItemText(kSelect2, "St");
    } else if (r == 2) {
        const CString captions[6] = {caption(kStrLevel, "0:"), caption(kStrLevel, "1:"),   caption(kStrLevel, "2:"),
                                     caption(kStrLevel, "3:"), caption(kStrMax, ":"), caption(kStrRampTime, ":")};
        for (int i = 0; i < 6; ++i) {
            SetDlgItemText(kCaption[i], captions[i]);
            SetDlgItemText(kRange[i], i < 5 ? "(0~32767)" : "(0.1~\r3276.7)");
        }
        ShowControl(kGainUnit, false);
        SetDlgItemText(kTypeText, LoadText(kStrFourLevel));
        SetDlgItemText(kSelect1, "Sel1");
        SetDlgItemText(kSelect2, "Sel2");
    }
    // A ramp type outside 1-2 (a damaged entry) leaves the captions as they were.
}

void CBlockPageAR::ShowEntry(int nIndex) {
    // What a ramp type outside 1-2 (a damaged entry) leaves as it was: the seventh parameter (neither decoded
    // nor shown or hidden anew) and the two-level gain edit.
    const auto visible = [this](int nId) {
        const CWnd* w = GetDlgItem(nId);
        return w != nullptr && (w->GetStyle() & WS_VISIBLE) != 0;
    };
    bool seventhShown[std::size(kParamSeven)] = {};
    for (size_t i = 0; i < std::size(kParamSeven); ++i)
        seventhShown[i] = visible(kParamSeven[i]);
    const bool gainShown = visible(kGainEdit);
    const int seventhKind = m_kinds[6];
    const CString seventhConst = m_consts[6], seventhNumber = m_numbers[6], gainText = m_consts[5];
    CKindNibblePage::ShowEntry(nIndex);
    m_bShowing = true;
    EntryBytes e = Entry();
    const int r = e.Get(2) >> 4;
    const bool known = r == 1 || r == 2;
    const BYTE b[3] = {e.Get(18), e.Get(19), e.Get(20)};
    const bool constant = (b[0] >> 4) <= 1;
    const int value = ReadKindNibble(b).nValue;
    m_strTime = "00000";
    if (constant && r == 1)
        m_consts[5].Format(value >= 0 ? "%.4d" : "%.5d", value);
    else if (constant) {
        m_strTime.Format("%.5d", value);
        if (!known)
            m_consts[5] = gainText;
    }
    else
        m_consts[5] = "00000";
    // The sixth parameter's constant is typed into the edit of the ramp type: the gain edit for a two-level
    // ramp, the ramp time edit for any other; a reference hides both.
    ShowControl(kGainEdit, known ? constant && r == 1 : constant && gainShown);
    ShowControl(kTimeEdit, constant && r != 1);
    EnableControl(kTimeEdit, constant && !IsReadOnly());
    if (r == 1) {
        for (int id : kParamSeven)
            ShowControl(id, true);
        const bool seventhConstant = (e.Get(21) >> 4) <= 1;
        ShowControl(1259, seventhConstant);
        ShowControl(1258, !seventhConstant);
    } else if (r == 2) {
        for (int id : kParamSeven)
            ShowControl(id, false);
    } else {
        for (size_t i = 0; i < std::size(kParamSeven); ++i)
            ShowControl(kParamSeven[i], seventhShown[i]);
        m_kinds[6] = seventhKind;
        m_consts[6] = seventhConst;
        m_numbers[6] = seventhNumber;
    }
    if (IsReadOnly())
        m_lives[5] = ParamSixLiveText(m_pHost->LiveOperand(kKindAR, m_nIndex, 6), r);
    UpdateData(FALSE);
    m_bShowing = false;
}

void CBlockPageAR::EnableEditing(bool bEnable) {
    CKindNibblePage::EnableEditing(bEnable);
    EnableControl(kType, bEnable);
    EnableControl(kTimeEdit, bEnable);
}

bool CBlockPageAR::OnOwnCommand(int nId, int nCode) {
    if (nId == kType && nCode == CBN_SELCHANGE) {
        TypeChosen();
        return true;
    }
    if (nId == kTimeEdit && nCode == EN_CHANGE) {
        TimeTyped();
        return true;
    }
    return false;
}

void CBlockPageAR::TypeChosen() {
    const int sel = ComboSelection(kType);
    if (sel < 0 || sel > 1)
        return;
    const int r = sel + 1;
    EntryBytes e = Entry();
    e.Set(2, (BYTE)((r << 4) | (e.Get(2) & 0x0F)));
    // The parameters start again from the type's defaults; the select contacts and the marker stay.
    for (int k = 3; k <= 23; ++k)
        e.Set(k, 0);
    if (r == 1) {
        e.Set(10, 0x10); // maximum 1000
        e.Set(17, 0x10); // rate 10
    } else {
        e.Set(16, 0x10); // maximum 1000
    }
    e.Set(19, 0x01); // gain 1.00 or ramp time 10.0 s
    ShowEntry(m_nIndex);
    GotoDlgCtrl(GetDlgItem(kType));
}

void CBlockPageAR::StoreParamSix(int nValue) {
    BYTE b[3] = {};
    WriteKindNibbleConstant(nValue, b);
    EntryBytes e = Entry();
    for (int k = 0; k < 3; ++k)
        e.Set(18 + k, b[k]);
}

void CBlockPageAR::ConstantTyped(int g) {
    if (m_bShowing)
        return;
    if (g == 5) {
        GainTyped();
        return;
    }
    const Group& gr = m_layout.groups[(size_t)g];
    EntryBytes e = Entry();
    const BYTE old[3] = {e.Get(gr.nByte), e.Get(gr.nByte + 1), e.Get(gr.nByte + 2)};
    if ((old[0] >> 4) > 1)
        return; // a reference: the constant edit stands for nothing
    CString text;
    GetDlgItemText(gr.nConst, text);
    long long v = std::atoll(text);
    int lo = 0, hi = 0;
    ConstantRange(g + 1, RampType(), lo, hi);
    if (v < lo || v > hi) {
        CString back;
        back.Format("%.5d", ReadKindNibble(old).nValue);
        PutBackText(gr.nConst, text, back);
        m_consts[(size_t)g] = back;
        return;
    }
    if (g == 4 && v == 0)
        v = 1; // a rate of 0 is taken as 1
    BYTE b[3] = {};
    WriteKindNibbleConstant((int)v, b);
    for (int k = 0; k < 3; ++k)
        e.Set(gr.nByte + k, b[k]);
    m_consts[(size_t)g] = text;
}

void CBlockPageAR::GainTyped() {
    EntryBytes e = Entry();
    const BYTE old[3] = {e.Get(18), e.Get(19), e.Get(20)};
    if ((old[0] >> 4) > 1)
        return;
    CString text;
    GetDlgItemText(kGainEdit, text);
    int start = 0, end = 0;
    SendDlgItemMessage(kGainEdit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    const int v = GainOfText(text, start == 1 && end == 1);
    if (v >= 0) {
        StoreParamSix(v);
        m_consts[5].Format("%.4d", v);
        if (GainDigits(text) != v)
            SetText(kGainEdit, m_consts[5]); // clamped to 10.00
        return;
    }
    m_consts[5].Format("%.4d", ReadKindNibble(old).nValue);
    SetText(kGainEdit, m_consts[5]);
}

void CBlockPageAR::TimeTyped() {
    if (m_bShowing)
        return;
    EntryBytes e = Entry();
    const BYTE old[3] = {e.Get(18), e.Get(19), e.Get(20)};
    if ((old[0] >> 4) > 1)
        return;
    CString text;
    GetDlgItemText(kTimeEdit, text);
    const int v = RampTimeOfText(text);
    if (v >= 1) {
        StoreParamSix(v);
        m_strTime.Format("%.4d", v);
        return;
    }
    m_strTime.Format("%.5d", ReadKindNibble(old).nValue);
    SetText(kTimeEdit, m_strTime);
}

} // namespace lad
