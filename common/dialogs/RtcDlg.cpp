// The relay clock dialog: opening reads the relay (or the PC's clock), the number edits keep a valid date as
// the user types, the rule lists follow the chosen mode, OK keeps the rule and the clock and writes them to a
// linked relay.
#include "common/dialogs/RtcDlg.h"

#include "common/Calendar.h"
#include "common/link/SerialLink.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kNumberEdits[5] = {CRtcDlg::kYearEdit, CRtcDlg::kMonthEdit, CRtcDlg::kDayEdit,
                                 CRtcDlg::kHourEdit, CRtcDlg::kMinuteEdit};
constexpr int kRuleCombos[5] = {CRtcDlg::kStartMonthCombo, CRtcDlg::kStartWeekCombo, CRtcDlg::kThirdCombo,
                                CRtcDlg::kEndMonthCombo, CRtcDlg::kEndWeekCombo};

// The rule lists' contents for a mode chosen in the list: start month, start week, third value, end month and
// end week, as list indexes.
struct RulePreset {
    int nStartMonth, nStartWeek, nThird, nEndMonth, nEndWeek;
};
constexpr RulePreset kPresets[4] = {{0, 0, 0, 0, 0}, {2, 0, 0, 9, 0}, {2, 2, 1, 10, 1}, {0, 0, 0, 0, 0}};

// A list index for a stored value, kept within the list.
// The list index of a stored value whose list begins at first: the value held to the list, then counted from
// its first entry (a damaged file's value at the end of the int range cannot overflow).
int Index(int v, int first, int count) {
    return std::clamp(v, first, first + count - 1) - first;
}

} // namespace

CRtcDlg::CRtcDlg(CWnd* pParent) : CDialog(IDD, pParent), CRelayProtocol(g_link.GetProgram(), nullptr) {
    m_nYear = g_relayClock.nYear;
    m_nMonth = g_relayClock.nMonth;
    m_nDay = g_relayClock.nDay;
    m_nHour = g_relayClock.nHour;
    m_nMinute = g_relayClock.nMinute;
}

void CRtcDlg::SetHost(IRelaySettingsHost* pHost) {
    m_pHost = pHost;
    SetLinkOwner(pHost ? pHost->SettingsLinkOwner() : nullptr);
}

BEGIN_MESSAGE_MAP(CRtcDlg, CDialog)
ON_BN_CLICKED(CRtcDlg::kPcTimeButton, OnPcTime)
ON_EN_CHANGE(CRtcDlg::kYearEdit, OnChangeYear)
ON_EN_CHANGE(CRtcDlg::kMonthEdit, OnChangeMonth)
ON_EN_CHANGE(CRtcDlg::kDayEdit, OnChangeDay)
ON_EN_CHANGE(CRtcDlg::kHourEdit, OnChangeHour)
ON_EN_CHANGE(CRtcDlg::kMinuteEdit, OnChangeMinute)
ON_CBN_SELCHANGE(CRtcDlg::kModeCombo, OnSelChangeMode)
END_MESSAGE_MAP()

void CRtcDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // The numbers go through ReadNumbers/ShowNumbers: their edits are checked as they change.
    DDX_CBIndex(pDX, kWeekdayCombo, m_nWeekday);
    DDX_CBIndex(pDX, kModeCombo, m_nDstMode);
    DDX_CBIndex(pDX, kStartMonthCombo, m_nStartMonth);
    DDX_CBIndex(pDX, kStartWeekCombo, m_nStartWeek);
    DDX_CBIndex(pDX, kThirdCombo, m_nThird);
    DDX_CBIndex(pDX, kEndMonthCombo, m_nEndMonth);
    DDX_CBIndex(pDX, kEndWeekCombo, m_nEndWeek);
    if (pDX->m_bSaveAndValidate)
        ReadNumbers();
    else
        ShowNumbers();
}

void CRtcDlg::ReadNumbers() {
    int* members[5] = {&m_nYear, &m_nMonth, &m_nDay, &m_nHour, &m_nMinute};
    for (int i = 0; i < 5; ++i) {
        CString text;
        GetDlgItemText(kNumberEdits[i], text);
        text.Trim();
        if (text.IsEmpty())
            continue;
        bool digits = true;
        for (int k = 0; k < text.GetLength(); ++k)
            digits = digits && text[k] >= '0' && text[k] <= '9';
        if (digits)
            *members[i] = std::atoi(text);
    }
}

void CRtcDlg::ShowNumbers() {
    const bool was = m_bShowing;
    m_bShowing = true;
    const int values[5] = {m_nYear, m_nMonth, m_nDay, m_nHour, m_nMinute};
    for (int i = 0; i < 5; ++i) {
        CString text;
        text.Format("%d", values[i]);
        CString shown;
        GetDlgItemText(kNumberEdits[i], shown);
        if (shown != text)
            SetDlgItemText(kNumberEdits[i], text);
    }
    m_bShowing = was;
}

BOOL CRtcDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int id : kNumberEdits)
        if (CEdit* pEdit = static_cast<CEdit*>(GetDlgItem(id)))
            pEdit->LimitText(2);

    const BOOL linked = m_pHost && m_pHost->IsRelayLinked();
    const BOOL monitoring = m_pHost && m_pHost->IsRelayMonitoring();
    bool modeListUsable = true;
    if (linked) {
        ReadClock();
        if (FirmwareAbove(m_pHost->RelayFirmware(), 2.5f)) {
            DstSettings dst = m_pHost->GetDst();
            if (ReadSrnSettings(dst))
                StoreDst(dst);
        } else {
            // The older relays keep no daylight-saving rule.
            DstSettings dst = m_pHost->GetDst();
            dst.nMode = 0;
            StoreDst(dst);
            modeListUsable = false;
        }
        m_nWeekday = g_relayClock.nWeekday;
        m_nHour = g_relayClock.nHour;
        m_nMinute = g_relayClock.nMinute;
        m_nYear = g_relayClock.nYear;
        m_nMonth = g_relayClock.nMonth;
        m_nDay = g_relayClock.nDay;
    } else {
        FromPcClock();
    }
    for (int id : kNumberEdits)
        if (CWnd* p = GetDlgItem(id))
            p->EnableWindow(linked);

    const int mode = m_pHost ? std::clamp(m_pHost->GetDst().nMode, 0, 3) : 0;
    m_nDstMode = mode;
    ShowRule(mode);
    UpdateData(FALSE);
    if (CWnd* p = GetDlgItem(kModeCombo))
        p->EnableWindow(modeListUsable && !monitoring);
    EnableRuleLists();
    return TRUE;
}

void CRtcDlg::FromPcClock() {
    SYSTEMTIME st{};
    GetLocalTime(&st);
    m_nWeekday = st.wDayOfWeek;
    m_nHour = st.wHour;
    m_nMinute = st.wMinute;
    m_nYear = st.wYear % 100;
    m_nMonth = st.wMonth;
    m_nDay = st.wDay;
}

// The members of the rule lists for a mode: the project's rule of that mode, index 0 everywhere for mode 0.
void CRtcDlg::ShowRule(int nMode) {
    if (nMode < 1 || nMode > 3 || m_pHost == nullptr) {
        m_nStartMonth = m_nStartWeek = m_nThird = m_nEndMonth = m_nEndWeek = 0;
        return;
    }
    const DstRule rule = m_pHost->GetDst().rules[nMode - 1];
    m_nStartMonth = Index(rule.nStartMonth, 1, 12);
    m_nStartWeek = Index(rule.nStartWeek, 0, 5);
    m_nThird = Index(rule.nThird, 1, 23);
    m_nEndMonth = Index(rule.nEndMonth, 1, 12);
    m_nEndWeek = Index(rule.nEndWeek, 0, 5);
}

void CRtcDlg::EnableRuleLists() {
    const BOOL monitoring = m_pHost && m_pHost->IsRelayMonitoring();
    const BOOL modeEnabled = GetDlgItem(kModeCombo) && GetDlgItem(kModeCombo)->IsWindowEnabled();
    const BOOL on = m_nDstMode == 3 && !monitoring && modeEnabled;
    for (int id : kRuleCombos)
        if (CWnd* p = GetDlgItem(id))
            p->EnableWindow(on);
}

void CRtcDlg::OnSelChangeMode() {
    UpdateData(TRUE);
    const int mode = std::clamp(m_nDstMode, 0, 3);
    const RulePreset& p = kPresets[mode];
    m_nStartMonth = p.nStartMonth;
    m_nStartWeek = p.nStartWeek;
    m_nThird = p.nThird;
    m_nEndMonth = p.nEndMonth;
    m_nEndWeek = p.nEndWeek;
    UpdateData(FALSE);
    EnableRuleLists();
}

void CRtcDlg::CheckField(Field changed, DateFields& f) {
    switch (changed) {
        case Field::Month:
            if (f.nMonth > 12 || f.nMonth == 0)
                f.nMonth = 1;
            break;
        case Field::Day:
            switch (f.nMonth) {
                case 1:
                case 3:
                case 5:
                case 7:
                case 8:
                case 10:
                case 12:
                    if (f.nDay >= 32)
                        f.nDay = 1;
                    break;
                case 2:
                    if (f.nYear % 4 != 0 ? f.nDay > 28 : f.nDay >= 30)
                        f.nDay = 1;
                    break;
                default:
                    if (f.nDay > 30)
                        f.nDay = 1;
                    break;
            }
            if (f.nDay == 0)
                f.nDay = 1;
            break;
        case Field::Hour:
            if (f.nHour > 23)
                f.nHour = 0;
            return;
        case Field::Minute:
            if (f.nMinute >= 60)
                f.nMinute = 0;
            return;
        case Field::Year:
            break;
    }
    // The day within its month, by the relay clock's rule.
    f.nDay = relaycal::ClampDayOfMonth(f.nYear, std::clamp(f.nMonth, 1, 12), f.nDay);
}

void CRtcDlg::OnNumberChanged(Field changed) {
    if (m_bShowing || m_hWnd == nullptr)
        return;
    ReadNumbers();
    DateFields f{m_nYear, m_nMonth, m_nDay, m_nHour, m_nMinute};
    CheckField(changed, f);
    m_nYear = f.nYear;
    m_nMonth = f.nMonth;
    m_nDay = f.nDay;
    m_nHour = f.nHour;
    m_nMinute = f.nMinute;
    ShowNumbers();
    if (changed != Field::Hour && changed != Field::Minute) {
        m_nWeekday = relaycal::DayOfWeek(m_nYear, m_nMonth, m_nDay);
        if (CComboBox* p = static_cast<CComboBox*>(GetDlgItem(kWeekdayCombo)))
            p->SetCurSel(m_nWeekday);
    }
}

void CRtcDlg::OnChangeYear() {
    OnNumberChanged(Field::Year);
}
void CRtcDlg::OnChangeMonth() {
    OnNumberChanged(Field::Month);
}
void CRtcDlg::OnChangeDay() {
    OnNumberChanged(Field::Day);
}
void CRtcDlg::OnChangeHour() {
    OnNumberChanged(Field::Hour);
}
void CRtcDlg::OnChangeMinute() {
    OnNumberChanged(Field::Minute);
}

// The daylight-saving settings are saved with the project: a change of them is a change of the project.
void CRtcDlg::StoreDst(const DstSettings& dst) {
    if (m_pHost->GetDst() == dst)
        return;
    m_pHost->SetDst(dst);
    m_pHost->MarkModified();
}

void CRtcDlg::OnPcTime() {
    UpdateData(TRUE);
    FromPcClock();
    UpdateData(FALSE);
}

void CRtcDlg::OnOK() {
    UpdateData(TRUE);
    if (m_pHost) {
        DstSettings dst = m_pHost->GetDst();
        dst.nMode = std::clamp(m_nDstMode, 0, 3);
        if (dst.nMode == 3) {
            DstRule& rule = dst.rules[2];
            rule.nStartMonth = Index(m_nStartMonth, 0, 12) + 1;
            rule.nStartWeek = Index(m_nStartWeek, 0, 5);
            rule.nThird = Index(m_nThird, 0, 23) + 1;
            rule.nEndMonth = Index(m_nEndMonth, 0, 12) + 1;
            rule.nEndWeek = Index(m_nEndWeek, 0, 5);
        }
        StoreDst(dst);
    }
    g_relayClock.nWeekday = std::clamp(m_nWeekday, 0, 6);
    g_relayClock.nHour = m_nHour;
    g_relayClock.nMinute = m_nMinute;
    g_relayClock.nYear = m_nYear;
    g_relayClock.nMonth = m_nMonth;
    g_relayClock.nDay = m_nDay;
    if (m_pHost && m_pHost->IsRelayLinked()) {
        const DstSettings dst = m_pHost->GetDst();
        WriteClock(&dst);
    }
    EndDialog(IDOK);
}
