// The clock switch page.
#include "lad/dialogs/blocktable/ClockPage.h"

#include "lad/program/LadBrand.h"

#include "common/HexDigits.h"
#include "common/dialogs/MessageDlg.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace lad {

namespace {

constexpr int kMode = 1019, kModeText = 1020, kRowText = 1021, kTimeHint = 1217, kDay1 = 1025, kDay2 = 1034;
constexpr int kOnHour = 1048, kOnMinute = 1049, kOffHour = 1050, kOffMinute = 1051, kSecond = 1052,
              kStartYear = 1056, kEndYear = 1045;
constexpr int kSep1 = 1053, kSep2 = 1054, kLabelOn = 1028, kLabelOff = 1041, kLabelDays = 1046, kLabelTime = 1055;
constexpr int kNow = 1008, kHint = 1211, kLetter = 1012, kPicture = 1218;
constexpr UINT kStrWeekRow = 61478, kStrModeFirst = 61479, kStrWeekDay = 61484, kStrYearRow = 61485;
constexpr UINT kStrDateRange = 61514, kStrTimeRange = 61515, kStrHint = 61641;
constexpr UINT kStrHourMinute = 61688, kStrMonthDay = 61689;
constexpr UINT kFirstPicture = 962;

// The entry byte each field stores.
int FieldByte(int nId) {
    switch (nId) {
    case kOnHour: return 4;
    case kOnMinute: return 5;
    case kOffHour: return 6;
    case kOffMinute: case kSecond: return 7;
    case kStartYear: return 2;
    case kEndYear: return 3;
    default: return -1;
    }
}

// One packed-BCD byte shown as a number: (b >> 4) x 10 + (b & 0x0F), nibbles above 9 taken as they are.
int BcdShown(BYTE b) { return (b >> 4) * 10 + (b & 0x0F); }

constexpr int kFields[] = {kOnHour, kOnMinute, kOffHour, kOffMinute, kSecond, kStartYear, kEndYear};

} // namespace

BEGIN_MESSAGE_MAP(CBlockPageR, CBlockPage)
ON_CBN_SELCHANGE(kMode, OnSelChangeMode)
ON_CBN_SELCHANGE(kDay1, OnSelChangeDay1)
ON_CBN_SELCHANGE(kDay2, OnSelChangeDay2)
ON_CONTROL_RANGE(EN_CHANGE, kEndYear, kEndYear, OnChangeClockField)
ON_CONTROL_RANGE(EN_CHANGE, kOnHour, kSecond, OnChangeClockField)
ON_CONTROL_RANGE(EN_CHANGE, kStartYear, kStartYear, OnChangeClockField)
ON_CONTROL_RANGE(EN_KILLFOCUS, kOnHour, kSecond, OnKillFocusClockField)
ON_WM_PAINT()
END_MESSAGE_MAP()

CBlockPageR::CBlockPageR() : CBlockPage(IDD, kKindR) { m_bHasTable = true; }

int CBlockPageR::DaysOfMonth(int nMonth, int nYear) {
    switch (nMonth) {
    case 2: return nYear % 4 == 0 ? 29 : 28;
    case 4: case 6: case 9: case 11: return 30;
    default: return 31;
    }
}

BOOL CBlockPageR::OnInitDialog() {
    CBlockPage::OnInitDialog();
    for (CMaskedEdit* edit : {&m_edOnHour, &m_edOnMinute, &m_edSecond, &m_edOffHour, &m_edOffMinute})
        edit->m_behavior.SetMask("##");
    FillNumbers(Count());
    return TRUE;
}

void CBlockPageR::DoDataExchange(CDataExchange* pDX) {
    CBlockPage::DoDataExchange(pDX);
    DDX_Control(pDX, kEndYear, m_edEndYear);
    DDX_Control(pDX, kStartYear, m_edStartYear);
    DDX_Control(pDX, kOffMinute, m_edOffMinute);
    DDX_Control(pDX, kOffHour, m_edOffHour);
    DDX_Control(pDX, kSecond, m_edSecond);
    DDX_Control(pDX, kOnMinute, m_edOnMinute);
    DDX_Control(pDX, kOnHour, m_edOnHour);
    DDX_Text(pDX, kNow, m_strNow);
}

CMaskedEdit* CBlockPageR::Field(int nId) {
    switch (nId) {
    case kOnHour: return &m_edOnHour;
    case kOnMinute: return &m_edOnMinute;
    case kOffHour: return &m_edOffHour;
    case kOffMinute: return &m_edOffMinute;
    case kSecond: return &m_edSecond;
    case kStartYear: return &m_edStartYear;
    case kEndYear: return &m_edEndYear;
    default: return nullptr;
    }
}

void CBlockPageR::SetField(int nId, BYTE bcd) {
    CString text;
    text.Format("%.2d", BcdShown(bcd));
    if (CMaskedEdit* edit = Field(nId); edit != nullptr && edit->GetSafeHwnd() != nullptr)
        edit->SetText(text);
}

int CBlockPageR::FieldValue(int nId) {
    CString text;
    GetDlgItemText(nId, text);
    return std::atoi(text);
}

CString CBlockPageR::NowText(int nMode) const {
    const BlockClock relay = m_pHost != nullptr ? m_pHost->LinkClock() : BlockClock{};
    const bool polled = m_pHost != nullptr && m_pHost->LinkPolled();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char pc[32] = {};
    CString s;
    if (nMode == 3) {
        if (IsReadOnly()) {
            s.Format("%.2d.%.2d.%.2d", relay.nYear, relay.nMonth, relay.nDay);
            return s;
        }
        std::strftime(pc, sizeof pc, LadBrandIs("QZR") ? "%d.%m.%y" : "%y.%m.%d", &local);
        return pc;
    }
    if (nMode == 4) {
        if (polled) {
            s.Format("%.2d:%.2d:%.2d", relay.nHour, relay.nMinute, relay.nSecond);
            return s;
        }
        std::strftime(pc, sizeof pc, "%H:%M:%S", &local);
        return pc;
    }
    if (polled) {
        s.Format("%.2d:%.2d", relay.nHour, relay.nMinute);
        return s;
    }
    std::strftime(pc, sizeof pc, "%H:%M", &local);
    return pc;
}

void CBlockPageR::ShowEntry(int nIndex) {
    m_bShowing = true;
    nIndex = std::clamp(nIndex, 0, Count() - 1);
    m_nIndex = nIndex;
    EntryBytes e = Entry();
    m_nClockMode = e.Get(1) >> 4;
    for (int id : {kEndYear, kStartYear, kSecond, kLabelTime})
        ShowControl(id, false);
    SendDlgItemMessage(kNumberCombo, CB_SETCURSEL, (WPARAM)nIndex);
    // A damaged mode (5-15) shows no selection and the string that far after the mode 0 caption; its fields
    // show as modes 0-2 do.
    SendDlgItemMessage(kMode, CB_SETCURSEL, (WPARAM)(m_nClockMode <= 4 ? m_nClockMode : -1));
    SetDlgItemText(kModeText, LoadText(kStrModeFirst + (UINT)m_nClockMode));
    SetDlgItemText(kTimeHint, LoadText(m_nClockMode == 3 ? kStrMonthDay : kStrHourMinute));
    for (int id : {kOnHour, kOnMinute})
        ShowControl(id, true), EnableControl(id, true);
    ShowControl(kSep1, true);
    for (int id : {kDay1, kDay2, kOffHour, kOffMinute})
        EnableControl(id, true);
    if (m_nClockMode == 4) {
        ShowControl(kDay1, true);
        SendDlgItemMessage(kDay1, CB_SETCURSEL, (WPARAM)DayItem(e.Get(3)));
        ShowControl(kDay2, false);
        SetDlgItemText(kRowText, LoadText(kStrWeekDay));
        for (int id : {kLabelOn, kSep2, kLabelOff, kLabelDays, kOffHour, kOffMinute})
            ShowControl(id, false);
        ShowControl(kLabelTime, true);
        ShowControl(kSecond, true), EnableControl(kSecond, true);
        SetDlgItemText(kSep1, ":");
        SetField(kOnHour, e.Get(4));
        SetField(kOnMinute, e.Get(5));
        SetField(kSecond, e.Get(7));
    } else if (m_nClockMode == 3) {
        SetDlgItemText(kRowText, LoadText(kStrYearRow));
        ShowControl(kLabelOn, true), ShowControl(kLabelOff, true);
        ShowControl(kDay1, false), ShowControl(kDay2, false);
        m_edEndYear.m_behavior.SetMask("##");
        m_edStartYear.m_behavior.SetMask("##");
        for (int id : {kEndYear, kStartYear, kOffHour, kOffMinute})
            ShowControl(id, true), EnableControl(id, true);
        ShowControl(kSep2, true);
        SetDlgItemText(kSep1, ".");
        SetDlgItemText(kSep2, ".");
        SetField(kStartYear, e.Get(2));
        SetField(kEndYear, e.Get(3));
        SetField(kOnHour, e.Get(4));
        SetField(kOnMinute, e.Get(5));
        SetField(kOffHour, e.Get(6));
        SetField(kOffMinute, e.Get(7));
        ShowControl(kLabelDays, true);
        ShowControl(kTimeHint, true);
    } else {
        ShowControl(kSep2, true);
        SetDlgItemText(kSep1, ":");
        SetDlgItemText(kSep2, ":");
        for (int id : {kLabelOn, kLabelOff, kDay1, kDay2})
            ShowControl(id, true);
        SendDlgItemMessage(kDay1, CB_SETCURSEL, (WPARAM)DayItem(e.Get(2)));
        SendDlgItemMessage(kDay2, CB_SETCURSEL, (WPARAM)DayItem(e.Get(3)));
        SetDlgItemText(kRowText, LoadText(kStrWeekRow));
        for (int id : {kOffHour, kOffMinute})
            ShowControl(id, true), EnableControl(id, true);
        ShowControl(kLabelDays, true);
        SetField(kOnHour, e.Get(4));
        SetField(kOnMinute, e.Get(5));
        SetField(kOffHour, e.Get(6));
        SetField(kOffMinute, e.Get(7));
        ShowControl(kTimeHint, true);
        if (m_nClockMode == 0)
            for (int id : {kDay1, kDay2, kOnHour, kOnMinute, kOffHour, kOffMinute})
                EnableControl(id, false);
    }
    m_strNow = NowText(m_nClockMode);
    if (!LadBrandIs("Dravik"))
        SetDlgItemText(kHint, LoadText(kStrHint));
    if (IsReadOnly())
        EnableEditing(false);
    TakeNote(nIndex);
    UpdateData(FALSE);
    InvalidatePicture();
    m_bShowing = false;
}

void CBlockPageR::EnableEditing(bool bEnable) {
    CBlockPage::EnableEditing(bEnable);
    for (int id : {kMode, kDay1, kDay2, kEndYear, kStartYear, kOnHour, kOnMinute, kOffHour, kOffMinute, kSecond})
        EnableControl(id, bEnable);
}

void CBlockPageR::OnSelChangeNumber() {
    CBlockPage::OnSelChangeNumber();
    Invalidate(FALSE);
}

void CBlockPageR::OnSelChangeMode() {
    UpdateData(TRUE);
    EntryBytes e = Entry();
    const int mode = ComboSelection(kMode);
    const int old = e.Get(1) >> 4;
    if (mode < 0 || mode > 4)
        return;
    e.Set(1, (BYTE)((mode << 4) | (e.Get(1) & 0x0F)));
    if (mode == 0) {
        for (int k = 2; k <= 7; ++k)
            e.Set(k, 0);
    } else if (mode == 1 || mode == 2) {
        if (old == 3) {
            e.Set(2, 7), e.Set(3, 7);
            for (int k = 4; k <= 7; ++k)
                e.Set(k, 0);
        } else if (old == 4) {
            e.Set(2, e.Get(3));
            e.Set(3, 7);
        }
    } else if (mode == 3) {
        for (int k = 2; k <= 7; ++k)
            e.Set(k, 0x01);
    } else {
        if (old == 3) {
            e.Set(2, 0), e.Set(3, 7);
            for (int k = 4; k <= 7; ++k)
                e.Set(k, 0);
        } else if (old == 1 || old == 2) {
            e.Set(3, e.Get(2));
            e.Set(2, 7);
        }
    }
    ShowEntry(m_nIndex);
    GotoDlgCtrl(GetDlgItem(kMode));
    UpdateData(FALSE);
    Invalidate(FALSE);
}

void CBlockPageR::OnSelChangeDay1() {
    const int item = ComboSelection(kDay1);
    if (item < 0)
        return;
    const int mode = ComboSelection(kMode);
    Entry().Set(mode == 1 || mode == 2 ? 2 : 3, DayCode(item));
    ShowEntry(m_nIndex);
    GotoDlgCtrl(GetDlgItem(kDay1));
}

void CBlockPageR::OnSelChangeDay2() {
    const int item = ComboSelection(kDay2);
    const int mode = ComboSelection(kMode);
    if (item >= 0 && (mode == 1 || mode == 2))
        Entry().Set(3, DayCode(item));
    ShowEntry(m_nIndex);
    GotoDlgCtrl(GetDlgItem(kDay2));
}

void CBlockPageR::OnChangeClockField(UINT nId) {
    if (m_bShowing)
        return;
    const int k = FieldByte((int)nId);
    if (k < 0)
        return;
    CString text;
    GetDlgItemText((int)nId, text);
    while (text.GetLength() < 2)
        text = "0" + text;
    const int hi = HexDigitValue(text[0]), lo = HexDigitValue(text[1]);
    // The hour field stores only on the clock page's own template (static 1012 naming R).
    CString letter;
    GetDlgItemText(kLetter, letter);
    if (nId == kOnHour && (letter.IsEmpty() || letter[0] != 'R'))
        return;
    Entry().Set(k, (BYTE)(((hi < 0 ? 0 : hi) << 4) | (lo < 0 ? 0 : lo)));
}

void CBlockPageR::OnKillFocusClockField(UINT nId) {
    if (m_bShowing)
        return;
    OnChangeClockField(nId);
    // A day of a date range is never 00.
    if (m_nClockMode == 3 && (nId == kOnMinute || nId == kOffMinute)) {
        EntryBytes e = Entry();
        const int k = FieldByte((int)nId);
        if (e.Get(k) == 0x00)
            e.Set(k, 0x01);
    }
}

void CBlockPageR::FinishFocusedField() {
    const HWND focus = ::GetFocus();
    for (int id : kFields)
        if (CWnd* field = GetDlgItem(id); field != nullptr && field->GetSafeHwnd() == focus) {
            if (id >= kOnHour && id <= kSecond)
                OnKillFocusClockField((UINT)id);
            else
                OnChangeClockField((UINT)id);
        }
}

void CBlockPageR::Refuse(int nId, UINT nText, const char* pszDefault) {
    if (CEdit* field = static_cast<CEdit*>(GetDlgItem(nId))) {
        GotoDlgCtrl(field);
        field->SetSel(0, -1);
    }
    // The program's own message dialog, as every other message of the ladder editor. When it closes, the
    // dialog gets its focus back: the field, its text still selected.
    CMessageDlg dlg(158, "System", this);
    const CString text = LoadText(nText);
    dlg.m_strText = text.IsEmpty() ? CString(pszDefault) : text;
    dlg.DoModal();
}

BOOL CBlockPageR::CheckClockEntry() {
    if (m_nClockMode != 3) {
        const struct {
            int id, max;
        } limits[] = {{kOnHour, 23}, {kOnMinute, 59}, {kOffHour, 23}, {kOffMinute, 59}, {kSecond, 59}};
        for (const auto& l : limits)
            if (FieldValue(l.id) > l.max) {
                Refuse(l.id, kStrTimeRange, "Over range:\nHour(0~23):Minute(0~59)");
                return TRUE;
            }
        return FALSE;
    }
    const int startYear = FieldValue(kStartYear), startMonth = FieldValue(kOnHour), startDay = FieldValue(kOnMinute);
    const int endYear = FieldValue(kEndYear), endMonth = FieldValue(kOffHour), endDay = FieldValue(kOffMinute);
    int fault = 0;
    if (endMonth > 12)
        fault = kOffHour;
    else if (startMonth > 12)
        fault = kOnHour;
    if (startDay > DaysOfMonth(startMonth, startYear))
        fault = kOnMinute;
    if (endDay > DaysOfMonth(endMonth, endYear))
        fault = kOffMinute;
    if (fault == 0)
        return FALSE;
    Refuse(fault, kStrDateRange, "Over range:\nMonth(1~12),Day(1~31(30,29,28))");
    return TRUE;
}

void CBlockPageR::OnPaint() {
    CPaintDC dc(this);
    PaintPicture(dc, kFirstPicture + (UINT)std::clamp(ComboSelection(kMode), 0, 4));
}

} // namespace lad
