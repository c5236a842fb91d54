// The clock switch dialog: four field groups by mode (weekday times, dates, weekly pulse, always on), the
// reference time or date, the range checks and the number check on OK.
#include "fbd/dialogs/RtcBlockDlg.h"

#include "fbd/blocks/BlockText.h"

#include "common/app/Brands.h"
#include "common/dialogs/MessageDlg.h"
#include "fbd/program/ModelTypeRec.h"
#include "fbd/program/OperandPool.h"
#include "fbd/dialogs/BlockProps.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace fbd {

namespace {

// Resource texts of the two range messages shown by OnOK, and of the brand word that picks the
// order of the shown date.
constexpr UINT kStrDateRange = 62131;
constexpr UINT kStrTimeRange = 62132;
constexpr UINT kStrBrandWord = 62283;
// Captions of the modes 0 to 4.
constexpr UINT kRtcModeCaptions[5] = {61999, 61458, 62001, 62317, 62325};

// Reads an edit's text with atoi, so an empty or non-numeric field reads as 0 and any characters
// after a leading number are dropped ("12a" gives 12).
int EditNumber(CWnd& w) {
    CString s;
    w.GetWindowText(s);
    return std::atoi(s);
}

// Current local time formatted with strftime; each format used in this file gives at most eight
// characters, well inside the 32-byte buffer.
CString Now(const char* pszFormat) {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, pszFormat, &tm);
    return CString(buf);
}

} // namespace

// The weekday combos and the label only copy their control values into the members; only the mode
// and the number have their own handlers.
BEGIN_MESSAGE_MAP(CRTCBlockDlg, CDialog)
ON_CBN_SELCHANGE(CRTCBlockDlg::kModeCombo, OnSelChangeMode)
ON_EN_CHANGE(CRTCBlockDlg::kNumberEdit, OnChangeNumber)
ON_CBN_SELCHANGE(CRTCBlockDlg::kWeekOnCombo, PullControls)
ON_CBN_SELCHANGE(CRTCBlockDlg::kWeekOffCombo, PullControls)
ON_EN_CHANGE(CRTCBlockDlg::kLabelEdit, PullControls)
END_MESSAGE_MAP()

CRTCBlockDlg::CRTCBlockDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

bool CRTCBlockDlg::DateInRange(int nYear, int nMonth, int nDay) {
    if (nMonth > 12)
        return false;
    // Month 0 also gets 31 days and so passes. Example: year 8, month 2, day 29 gives 29 days and
    // passes; year 9 gives 28 and fails. Year 0 counts as divisible by 4.
    int days = 31;
    if (nMonth == 4 || nMonth == 6 || nMonth == 9 || nMonth == 11)
        days = 30;
    else if (nMonth == 2)
        days = nYear % 4 == 0 ? 29 : 28;
    return nDay <= days;
}

void CRTCBlockDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kNumberEdit, m_editNumber);
    DDX_Control(pDX, kHourOn, m_editHourOn);
    DDX_Control(pDX, kMinuteOn, m_editMinuteOn);
    DDX_Control(pDX, kHourOff, m_editHourOff);
    DDX_Control(pDX, kMinuteOff, m_editMinuteOff);
    DDX_Control(pDX, kYearOn, m_editYearOn);
    DDX_Control(pDX, kMonthOn, m_editMonthOn);
    DDX_Control(pDX, kDayOn, m_editDayOn);
    DDX_Control(pDX, kYearOff, m_editYearOff);
    DDX_Control(pDX, kMonthOff, m_editMonthOff);
    DDX_Control(pDX, kDayOff, m_editDayOff);
    DDX_Control(pDX, kModeCombo, m_comboMode);
    DDX_CBIndex(pDX, kWeekOnCombo, m_nWeekOn);
    DDX_CBIndex(pDX, kWeekOffCombo, m_nWeekOff);
    DDX_Text(pDX, kModeText, m_strModeText);
    DDX_Text(pDX, kNow, m_strNow);
    DDX_Text(pDX, kLabelEdit, m_strText);
    DDX_Text(pDX, kNumberEdit, m_strNumber);
}

// Without a model the number field is given 255 as its capacity.
int CRTCBlockDlg::Capacity() const {
    return m_pModel != nullptr ? m_pModel->m_nRTC : 255;
}

BOOL CRTCBlockDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The number the block has on entry, kept for the free-number check on OK; a negative parse
    // result is stored as 0.
    m_nOldNumber = std::max(0, ParseBlockNumber(m_strNumber));
    // The combo lists mode 4 first and then modes 0 to 3, so mode 4 is index 0 and mode m is index
    // m+1; OnSelChangeMode maps the index back.
    m_comboMode.SetCurSel(m_nMode == 4 ? 0 : m_nMode + 1);
    OnSelChangeMode();
    m_comboMode.EnableWindow(m_bEditable);
    UpdateData(FALSE);
    // Has to run after OnSelChangeMode, since showing a field there enables it again.
    if (!m_bEditable)
        for (int id : {kNumberEdit, kHourOn, kMinuteOn, kHourOff, kMinuteOff, kYearOn, kMonthOn, kDayOn,
                       kYearOff, kMonthOff, kDayOff, kModeCombo, kWeekOffCombo, kWeekOnCombo})
            GetDlgItem(id)->EnableWindow(FALSE);
    return TRUE;
}

void CRTCBlockDlg::OnSelChangeMode() {
    // Pulls the controls first so the members hold what was typed before the fields are rewritten;
    // a failing exchange leaves the mode and the fields as they are.
    if (!UpdateData(TRUE))
        return;
    const int sel = m_comboMode.GetCurSel();
    // Index 0 or no selection (-1) gives mode 4.
    m_nMode = sel <= 0 ? 4 : sel - 1;
    m_strModeText = ResourceText(kRtcModeCaptions[m_nMode]);

    const int weekTimes[] = {kWeekOnCombo, kWeekOffCombo, kHourOn, kMinuteOn, kHourOff, kMinuteOff};
    const int dates[] = {kYearOff, kYearOn, kMonthOn, kDayOn, kMonthOff, kDayOff};
    const int pulse[] = {kWeekOnCombo, kHourOn, kMinuteOn, kMinuteOff};
    auto show = [&](int id, bool b) {
        if (CWnd* p = GetDlgItem(id)) {
            p->ShowWindow(b ? SW_SHOW : SW_HIDE);
            if (b)
                p->EnableWindow(TRUE);
        }
    };
    // Both groups are hidden first and only the new mode's fields are shown again, so no field of
    // the previous mode stays visible.
    for (int id : weekTimes)
        show(id, false);
    for (int id : dates)
        show(id, false);
    auto setNumber = [&](int id, int n) {
        CString s;
        s.Format("%d", n);
        SetDlgItemText(id, s);
    };
    // Mode 2 edits dates with dot separators; modes 3 and 4 drop the arrows; modes 0 and 1 show
    // the on and off weekday times.
    const bool group2 = m_nMode == 2;
    const bool pulseGroup = m_nMode == 3 || m_nMode == 4;
    SetDlgItemText(kCaption1, ResourceText(m_nMode <= 1 ? 61570 : group2 ? 62205 : 62318));
    SetDlgItemText(kCaption2, ResourceText(m_nMode <= 1 ? 62208 : group2 ? 62236 : 62319));
    SetDlgItemText(kSep1, group2 ? "." : ":");
    SetDlgItemText(kSep2, group2 ? "." : ":");
    SetDlgItemText(kArrow, pulseGroup ? "" : "-->");
    show(kArrowA, !pulseGroup);
    show(kArrowB, !pulseGroup);
    if (group2) {
        // The brand word picks day-first or year-first order for the PC's date shown for
        // reference.
        const bool dayFirst = IsBrand(ResourceText(kStrBrandWord), "QZR");
        m_strNow = Now(dayFirst ? "%d.%m.%y" : "%y.%m.%d");
        for (int id : dates)
            show(id, true);
        SetDlgItemText(kYearOn, m_strYearOn);
        SetDlgItemText(kYearOff, m_strYearOff);
        setNumber(kMonthOn, m_nMonthOn);
        setNumber(kDayOn, m_nDayOn);
        setNumber(kMonthOff, m_nMonthOff);
        setNumber(kDayOff, m_nDayOff);
    } else {
        m_strNow = Now(m_nMode <= 1 ? "%H:%M" : "%H:%M:%S");
        // Mode 3 shows only the on weekday, the on time and the off minute; mode 4 shows all
        // weekday time fields but disabled.
        if (m_nMode == 3)
            for (int id : pulse)
                show(id, true);
        else
            for (int id : weekTimes)
                show(id, true);
        if (m_nMode == 4)
            for (int id : weekTimes)
                GetDlgItem(id)->EnableWindow(FALSE);
        setNumber(kHourOn, m_nHourOn);
        setNumber(kMinuteOn, m_nMinuteOn);
        if (m_nMode != 3)
            setNumber(kHourOff, m_nHourOff);
        setNumber(kMinuteOff, m_nMinuteOff);
    }
    UpdateData(FALSE);
}

void CRTCBlockDlg::PullControls() {
    UpdateData(TRUE);
}

void CRTCBlockDlg::OnChangeNumber() {
    m_number.OnChange(m_editNumber, m_strNumber, Capacity());
}

void CRTCBlockDlg::ShowRangeMessage(UINT nText) {
    CMessageDlg dlg;
    dlg.m_strText = ResourceText(nText);
    dlg.DoModal();
}

void CRTCBlockDlg::OnOK() {
    // The fields are read from the edits directly, not through data exchange; a failing check
    // shows a message and keeps the dialog open.
    if (m_nMode == 2) {
        const int yearOn = EditNumber(m_editYearOn);
        const int yearOff = EditNumber(m_editYearOff);
        // Years are kept as two-digit text, so an entered 5 is stored as "05".
        m_strYearOn.Format("%02d", yearOn);
        m_strYearOff.Format("%02d", yearOff);
        m_nMonthOn = EditNumber(m_editMonthOn);
        m_nDayOn = EditNumber(m_editDayOn);
        m_nMonthOff = EditNumber(m_editMonthOff);
        m_nDayOff = EditNumber(m_editDayOff);
        if (!DateInRange(yearOn, m_nMonthOn, m_nDayOn) || !DateInRange(yearOff, m_nMonthOff, m_nDayOff)) {
            ShowRangeMessage(kStrDateRange);
            return;
        }
    } else {
        m_nHourOn = EditNumber(m_editHourOn);
        m_nMinuteOn = EditNumber(m_editMinuteOn);
        m_nHourOff = EditNumber(m_editHourOff);
        m_nMinuteOff = EditNumber(m_editMinuteOff);
        // Only upper bounds fail: hours above 23 or minutes above 59. In mode 3 the hidden off
        // hour is still read and checked.
        if (m_nHourOn > 23 || m_nHourOff > 23 || m_nMinuteOn > 59 || m_nMinuteOff > 59) {
            ShowRangeMessage(kStrTimeRange);
            return;
        }
    }
    // Then the label, combos and number text are exchanged, the number field is finished, and the
    // number is checked as a clock block number against the pool together with the entry number;
    // only a passing check closes with IDOK.
    if (!UpdateData(TRUE))
        return;
    m_number.OnOk(m_editNumber, m_strNumber);
    if (!CNumberField::NumberFree(m_editNumber, ParseBlockNumber(m_strNumber), m_nOldNumber, m_pPool,
                                  OperandKind::Rtc))
        return;
    EndDialog(IDOK);
}

} // namespace fbd
