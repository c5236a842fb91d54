// The PWM dialog: the free PWM numbers, the layout of the two types, one stage on display at a time (stored
// back when another stage, type or source is chosen), the source fields typed over in place, and the value
// checks of OK.
#include "fbd/dialogs/PwmDlg.h"

#include "fbd/blocks/BlockText.h"

#include "common/dialogs/MessageDlg.h"
#include "fbd/program/ModelTypeRec.h"
#include "fbd/program/OperandPool.h"
#include "fbd/blocks/Pwm.h"

#include <algorithm>
#include <cstdlib>
#include <span>

namespace fbd {

namespace {

// The controls of the eight-stage layout, and those of the pulse-train layout.
constexpr int kStageControls[] = {1395, 1396, 1022, 1019, 1035, 1027, 1040, 1023, 1020, 1036,
                                  1028, 1041, 1024, 1026, 1003, 1037, 1029, 1412, 1021};
// These are the stage controls hidden in the pulse-train layout. 1024, 1026, 1003, 1037 and 1029
// are missing here, so once shown they stay visible in both layouts.
constexpr int kStageOnlyControls[] = {1395, 1396, 1022, 1019, 1035, 1027, 1040,
                                      1023, 1020, 1036, 1028, 1041, 1412, 1021};
// These are shown only in the pulse-train layout and hidden for the eight stages.
constexpr int kSingleControls[] = {1410, 1411, 1401, 1004};

// Upper case only: source texts pass through MakeUpper before this check.
bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// A text of one or two hexadecimal digits as its value; 0 for any other text.
int ShortHexValue(const CString& strText) {
    if (strText.IsEmpty() || strText.GetLength() > 2)
        return 0;
    int v = 0;
    for (int i = 0; i < strText.GetLength(); ++i) {
        const int d = HexDigitValue(strText[i]);
        if (d < 0)
            return 0;
        v = v * 16 + d;
    }
    return v;
}

} // namespace

// A change of the output row only reads the controls back into the members.
BEGIN_MESSAGE_MAP(CPWMDlg, CDialog)
ON_CBN_SELCHANGE(CPWMDlg::kNumberCombo, OnSelChangeNumber)
ON_CBN_SELCHANGE(CPWMDlg::kTypeCombo, OnSelChangeType)
ON_CBN_SELCHANGE(CPWMDlg::kOutputCombo, PullControls)
ON_WM_PAINT()
ON_CBN_SELCHANGE(CPWMDlg::kChannelCombo, OnSelChangeChannel)
ON_EN_CHANGE(CPWMDlg::kTSourceEdit, OnChangeTSource)
ON_EN_CHANGE(CPWMDlg::ktSourceEdit, OnChangetSource)
ON_CBN_SELCHANGE(CPWMDlg::kTKindCombo, OnSelChangeTKind)
ON_CBN_SELCHANGE(CPWMDlg::ktKindCombo, OnSelChangetKind)
END_MESSAGE_MAP()

CPWMDlg::CPWMDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// Indices outside 1 to kBlockSourceIndex, including constant (0), pass through upper-cased with no
// check. Indices 1 and 2 take hex 1 to 8, and 3 and 4 take hex 1 to 4, all written as two digits:
// "3" becomes "03", and "9" is refused. The default case reads decimal: an empty or zero text
// becomes "001", "75" becomes "075", and values at or above the limit are refused.
std::optional<CString> CPWMDlg::ValidateSourceText(const CString& strText, int nIndex, int nBlockNumberLimit) {
    CString text = strText;
    text.MakeUpper();
    if (nIndex < 1 || nIndex > kBlockSourceIndex)
        return text;
    // Leading zeros count for nothing ("0075" is block 75); a long text saturates rather than overflows.
    int v = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (nIndex == kBlockSourceIndex ? !(c >= '0' && c <= '9') : !IsHexDigit(c))
            return std::nullopt;
        v = nIndex == kBlockSourceIndex ? v * 10 + (c - '0') : v * 16 + HexDigitValue(c);
        // The cap keeps the next v * 16 or v * 10 inside int.
        v = std::min(v, 1 << 20);
    }
    CString out;
    switch (nIndex) {
        case 1:
        case 2:
            if (v < 1 || v > 8)
                return std::nullopt;
            out.Format("%.2X", v);
            return out;
        case 3:
        case 4:
            if (v < 1 || v > 4)
                return std::nullopt;
            out.Format("%.2X", v);
            return out;
        default:
            if (v == 0)
                return CString("001");
            if (v >= nBlockNumberLimit)
                return std::nullopt;
            out.Format("%.3d", v);
            return out;
    }
}

// Only stages with constant values are checked. A later failure replaces an earlier one. For
// example, stage 2 with T = 0 and stage 5 with t = 40000 report {5, t}.
std::optional<CPWMDlg::StageFault> CPWMDlg::CheckStages(const int* pT, const int* pt, const int* pTKind,
                                                        const int* ptKind) {
    std::optional<StageFault> fault;
    for (int k = 0; k < kChannels; ++k)
        if (pTKind[k] == 0 && (pT[k] < 1 || pT[k] > 32767))
            fault = StageFault{k, kTEdit};
    for (int k = 0; k < kChannels; ++k)
        if (ptKind[k] == 0 && pt[k] > 32767)
            fault = StageFault{k, ktEdit};
    // The order check comes last and overrides the range checks: a t out of range above a smaller constant T
    // is reported for T.
    for (int k = 0; k < kChannels; ++k)
        if (pTKind[k] == 0 && ptKind[k] == 0 && pT[k] < pt[k])
            fault = StageFault{k, kTEdit};
    return fault;
}

int CPWMDlg::IndexOfName(const CString& strName) const {
    if (m_pPool == nullptr)
        return 0;
    // A name missing from the pool, or a null pool, gives position 0.
    return std::max(0, m_pPool->PositionOfName(OperandKind::Pwm, strName));
}

void CPWMDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, ktEdit, m_editt);
    DDX_Control(pDX, kTEdit, m_editT);
    DDX_Control(pDX, kSingleFirstEdit, m_editSingleT);
    DDX_Control(pDX, kSingleSecondEdit, m_editSinglet);
    DDX_Control(pDX, kNumberCombo, m_comboNumber);
    DDX_Text(pDX, kLabelEdit, m_strText);
    DDX_CBIndex(pDX, kTypeCombo, m_nPwmType);
    DDX_CBIndex(pDX, kOutputCombo, m_nSel1018);
    DDX_Text(pDX, kTSourceEdit, m_strTSource);
    DDX_Text(pDX, ktSourceEdit, m_strtSource);
    DDX_CBIndex(pDX, kChannelCombo, m_nChannel);
    DDX_CBIndex(pDX, kTKindCombo, m_nTSourceSel);
    DDX_CBIndex(pDX, ktKindCombo, m_ntSourceSel);
}

void CPWMDlg::SetEditText(int nId, const CString& strText) {
    if (CWnd* p = GetDlgItem(nId))
        p->SetWindowText(strText);
}

// CB_GETCURSEL answers -1 when nothing is selected. StoreChannel then treats that as a constant.
int CPWMDlg::ComboSel(int nId) {
    return (int)SendDlgItemMessage(nId, CB_GETCURSEL);
}

CString CPWMDlg::EditText(int nId) const {
    CString s;
    GetDlgItemText(nId, s);
    return s;
}

// The list holds the unused PWM numbers, plus the block's own name so its current number stays
// selectable. It stops at the model's PWM count and shows each name's last two characters.
void CPWMDlg::FillNumberList() {
    m_comboNumber.ResetContent();
    if (m_pPool != nullptr) {
        const OperandGroup& g = m_pPool->Group(OperandKind::Pwm);
        int n = (int)g.m_used.size();
        if (m_pModel != nullptr)
            n = std::min(n, m_pModel->m_nPWM);
        for (int i = 0; i < n && i < (int)g.m_names.size(); ++i)
            if (g.m_used[(size_t)i] == 0 || g.m_names[(size_t)i] == m_strName)
                m_comboNumber.AddString(g.m_names[(size_t)i].Right(2));
    }
    if (m_strNumber.GetLength() > 2)
        m_strNumber = m_strNumber.Right(2);
    const int at = m_comboNumber.FindStringExact(-1, m_strNumber);
    // If the number is not in the list, the previous selection index is kept.
    if (at >= 0)
        m_nNumberSel = at;
    m_comboNumber.SetCurSel(m_nNumberSel);
}

void CPWMDlg::SetMasks() {
    m_editSingleT.m_behavior.SetMask("#####");
    m_editSinglet.m_behavior.SetMask("####");
    m_editT.m_behavior.SetMask("#####");
    m_editt.m_behavior.SetMask("#####");
}

void CPWMDlg::EnableTypeList() {
    // The output list is always disabled. Only number 01 may change its type.
    GetDlgItem(kOutputCombo)->EnableWindow(FALSE);
    GetDlgItem(kTypeCombo)->EnableWindow(m_strNumber == "01");
}

// Shows one stored stage (always slot 0 in the pulse-train layout) in the controls. It also
// records what is shown, so the handlers can tell a real change and store edits back into the
// right stage. m_bBusy silences ChangeSource while the code sets the edits itself.
void CPWMDlg::ShowChannel() {
    m_bBusy = true;
    const bool stages = m_nPwmType == 0;
    for (int id : stages ? std::span<const int>(kStageControls) : std::span<const int>(kStageOnlyControls))
        if (CWnd* p = GetDlgItem(id))
            p->ShowWindow(stages ? SW_SHOW : SW_HIDE);
    for (int id : kSingleControls)
        if (CWnd* p = GetDlgItem(id))
            p->ShowWindow(stages ? SW_HIDE : SW_SHOW);
    m_nChannel = std::clamp(m_nChannel, 0, kChannels - 1);
    const int k = stages ? m_nChannel : 0;
    const int nTEdit = stages ? kTEdit : kSingleFirstEdit;
    const int ntEdit = stages ? ktEdit : kSingleSecondEdit;
    CString s;

    if (m_nTKind[k] == 0) {
        m_nTSourceSel = 0;
        GetDlgItem(kTSourceEdit)->EnableWindow(FALSE);
        GetDlgItem(nTEdit)->EnableWindow(TRUE);
        if (!stages)
            GetDlgItem(kTEdit)->EnableWindow(TRUE);
        s.Format("%d", m_nT[k]);
        SetEditText(nTEdit, s);
        m_strTSource.Empty();
    } else {
        // With a source, the constant edit only shows a placeholder, and the source text holds the
        // value.
        SetEditText(kTEdit, stages ? "1" : "0");
        // Block sources are shown as three decimal digits, and the other sources as two hex
        // digits.
        if (m_nTKind[k] == kSourceBlock)
            m_strTSource.Format("%.3d", m_nT[k]);
        else
            m_strTSource.Format("%.2X", m_nT[k]);
        // Stored kinds are the kind-list row plus one (see StoreChannel), so kind 2 shows as row
        // 1.
        m_nTSourceSel = std::clamp(m_nTKind[k] - 1, 0, kBlockSourceIndex);
        GetDlgItem(kTSourceEdit)->EnableWindow(TRUE);
        GetDlgItem(nTEdit)->EnableWindow(FALSE);
    }

    if (m_ntKind[k] == 0) {
        m_ntSourceSel = 0;
        GetDlgItem(ktSourceEdit)->EnableWindow(FALSE);
        GetDlgItem(ntEdit)->EnableWindow(TRUE);
        if (!stages)
            GetDlgItem(ktEdit)->EnableWindow(TRUE);
        s.Format("%d", m_nt[k]);
        SetEditText(ntEdit, s);
        m_strtSource.Empty();
    } else {
        SetEditText(ktEdit, "0");
        if (m_ntKind[k] == kSourceBlock)
            m_strtSource.Format("%.3d", m_nt[k]);
        else
            m_strtSource.Format("%.2X", m_nt[k]);
        m_ntSourceSel = std::clamp(m_ntKind[k] - 1, 0, kBlockSourceIndex);
        GetDlgItem(ktSourceEdit)->EnableWindow(TRUE);
        GetDlgItem(ntEdit)->EnableWindow(FALSE);
    }

    UpdateData(FALSE);
    m_nShownChannel = m_nChannel;
    m_nShownTSel = m_nTSourceSel;
    m_nShowntSel = m_ntSourceSel;
    m_nShownTypeSel = m_nPwmType;
    // These are the texts that ChangeSource falls back to when typing gives an invalid source.
    m_strAcceptedT = m_strTSource;
    m_strAcceptedt = m_strtSource;
    // The picture area is repainted, because the wave shown depends on the type.
    if (CWnd* pic = GetDlgItem(kPicture)) {
        CRect rc;
        pic->GetWindowRect(&rc);
        ScreenToClient(&rc);
        InvalidateRect(&rc);
    }
    m_bBusy = false;
}

// atoi stops at the first non-digit, and an empty text reads as 0.
int CPWMDlg::ReadSource(const CString& strText, int nIndex) const {
    if (nIndex == kBlockSourceIndex)
        return std::atoi(strText);
    return ShortHexValue(strText);
}

// Writes into the stage on display (m_nShownChannel), because m_nChannel may already hold a new
// choice. The kinds are read live from the lists, not from the members. A constant is read with
// atoi, so non-numeric text stores 0.
void CPWMDlg::StoreChannel() {
    const bool stages = m_nPwmType == 0;
    const int k = stages ? std::clamp(m_nShownChannel, 0, kChannels - 1) : 0;
    const int a = ComboSel(kTKindCombo);
    const int b = ComboSel(ktKindCombo);
    if (a > 0) {
        m_nT[k] = ReadSource(m_strTSource, a);
        m_nTKind[k] = a + 1;
    } else {
        m_nTKind[k] = 0;
        m_nT[k] = std::atoi(EditText(stages ? kTEdit : kSingleFirstEdit));
    }
    if (b > 0) {
        m_nt[k] = ReadSource(m_strtSource, b);
        m_ntKind[k] = b + 1;
    } else {
        m_ntKind[k] = 0;
        m_nt[k] = std::atoi(EditText(stages ? ktEdit : kSingleSecondEdit));
    }
}

// Values copied in from the block are clamped to the list ranges before the base class puts them
// into the controls. The number list must be filled before ShowChannel runs.
BOOL CPWMDlg::OnInitDialog() {
    m_nPwmType = std::clamp(m_nPwmType, 0, 1);
    m_nSel1018 = std::clamp(m_nSel1018, 0, 1);
    m_nChannel = std::clamp(m_nChannel, 0, kChannels - 1);
    m_bBusy = true;
    CDialog::OnInitDialog();
    m_bBusy = false;
    m_comboNumber.EnableWindow(m_bEditable);
    SetMasks();
    FillNumberList();
    ShowChannel();
    EnableTypeList();
    if (m_bUseTyp2)
        for (int id : {kTypeCombo, kNumberCombo, kTKindCombo, ktKindCombo})
            GetDlgItem(id)->EnableWindow(FALSE);
    return TRUE;
}

void CPWMDlg::PullControls() {
    UpdateData(TRUE);
}

void CPWMDlg::OnSelChangeNumber() {
    UpdateData(TRUE);
    // The stage on display is shown again below from the stored values: what was typed on it goes in first.
    StoreChannel();
    m_nNumberSel = m_comboNumber.GetCurSel();
    if (m_nNumberSel >= 0)
        m_comboNumber.GetLBText(m_nNumberSel, m_strNumber);
    else
        m_nNumberSel = 0;
    // Only P01 offers the pulse-train type: a choice in the list goes back to the eight stages.
    if (m_nPwmType == 1) {
        // Only the type and the first stage's values go back to the defaults. The stored kinds are
        // left as they were.
        m_nPwmType = 0;
        m_nT[0] = 1;
        m_nt[0] = 0;
    }
    m_comboNumber.EnableWindow(m_bEditable);
    SetMasks();
    FillNumberList();
    ShowChannel();
    EnableTypeList();
    UpdateData(FALSE);
}

void CPWMDlg::OnSelChangeType() {
    UpdateData(TRUE);
    if (m_nPwmType == m_nShownTypeSel)
        return;
    // A real type change throws away every stage: each becomes a constant period 1 and width 0.
    // The pulse-train start values are then 0 and 100.
    for (int k = 0; k < kChannels; ++k) {
        m_nT[k] = 1;
        m_nt[k] = 0;
        m_nTKind[k] = 0;
        m_ntKind[k] = 0;
    }
    if (m_nPwmType == 1) {
        m_nT[0] = 0;
        m_nt[0] = 100;
    }
    ShowChannel();
    UpdateData(FALSE);
}

void CPWMDlg::OnSelChangeChannel() {
    UpdateData(TRUE);
    // m_nChannel is negative when the list has no selection.
    if (m_nChannel == m_nShownChannel || m_nChannel < 0)
        return;
    const int nNew = m_nChannel;
    // The controls still show the previous stage: they go back into it.
    SendDlgItemMessage(kTKindCombo, CB_SETCURSEL, (WPARAM)(m_nShownTSel));
    SendDlgItemMessage(ktKindCombo, CB_SETCURSEL, (WPARAM)(m_nShowntSel));
    StoreChannel();
    m_nChannel = nNew;
    ShowChannel();
}

// The shown stage is stored first. The changed value then goes back to the default for the new
// kind: a period becomes 1, and a width becomes 1 for a source or 0 for a constant. In the
// pulse-train layout, StoreChannel has already taken the kind from the list.
void CPWMDlg::ChangeKind(bool bPeriod) {
    UpdateData(TRUE);
    const int sel = bPeriod ? m_nTSourceSel : m_ntSourceSel;
    if (sel == (bPeriod ? m_nShownTSel : m_nShowntSel) || sel < 0)
        return;
    m_nChannel = m_nShownChannel;
    StoreChannel();
    // List row 1 becomes kind 2: the kinds skip 1.
    const int kind = sel == 0 ? 0 : sel + 1;
    const int k = m_nPwmType == 0 ? m_nChannel : 0;
    if (bPeriod) {
        if (m_nPwmType == 0) {
            m_nT[k] = 1;
            m_nTKind[k] = kind;
        } else if (kind != 0) {
            m_nT[0] = 1;
        }
    } else {
        if (m_nPwmType == 0) {
            m_nt[k] = kind != 0 ? 1 : 0;
            m_ntKind[k] = kind;
        } else if (kind != 0) {
            m_nt[0] = 1;
        }
    }
    ShowChannel();
}

void CPWMDlg::OnSelChangeTKind() {
    ChangeKind(true);
}

void CPWMDlg::OnSelChangetKind() {
    ChangeKind(false);
}

// Overtype editing of a source field: the typed character replaces the one behind it, and a text that names
// no source of the chosen kind gives the last accepted one back.
void CPWMDlg::ChangeSource(bool bPeriod) {
    if (m_bBusy)
        return;
    const int nId = bPeriod ? kTSourceEdit : ktSourceEdit;
    CEdit* pEdit = (CEdit*)GetDlgItem(nId);
    if (pEdit == nullptr)
        return;
    // SetWindowText below raises another change notice, and the flag turns it away.
    m_bBusy = true;
    CString& accepted = bPeriod ? m_strAcceptedT : m_strAcceptedt;
    CString text;
    pEdit->GetWindowText(text);
    int caret = 0, end = 0;
    pEdit->GetSel(caret, end);
    // The caret sits after the typed character, so the deletion removes the one it covers. For
    // example, with "03" accepted and "5" typed at the start, the text becomes "503" and then
    // "53". At index 1 that is hex 53, above 8, so "03" comes back.
    if (text.GetLength() > accepted.GetLength() && caret >= 0 && caret < text.GetLength())
        text.Delete(caret, 1);
    const int index = ComboSel(bPeriod ? kTKindCombo : ktKindCombo);
    const std::optional<CString> ok = ValidateSourceText(text, index, m_nBlockNumberLimit);
    if (ok) {
        accepted = *ok;
        (bPeriod ? m_strTSource : m_strtSource) = *ok;
        pEdit->SetWindowText(*ok);
        const int at = std::min(caret, ok->GetLength());
        pEdit->SetSel(at, at);
    } else {
        (bPeriod ? m_strTSource : m_strtSource) = accepted;
        pEdit->SetWindowText(accepted);
        // On a refusal, the caret steps back to where the refused character was typed.
        const int at = std::max(0, std::min(caret - 1, accepted.GetLength()));
        pEdit->SetSel(at, at);
    }
    m_bBusy = false;
}

void CPWMDlg::OnChangeTSource() {
    ChangeSource(true);
}

void CPWMDlg::OnChangetSource() {
    ChangeSource(false);
}

void CPWMDlg::OnPaint() {
    CPaintDC dc(this);
    CWnd* pic = GetDlgItem(kPicture);
    if (pic == nullptr)
        return;
    CRect rc;
    pic->GetWindowRect(&rc);
    ScreenToClient(&rc);
    // The type is read from the list, not from m_nPwmType, so a paint between a selection and its
    // handler already shows the new choice.
    const bool stages = ComboSel(kTypeCombo) == 0;
    CBitmap bmp;
    if (bmp.LoadBitmap(stages ? kBitmapStages : kBitmapSingle)) {
        // The picture at its own size, unscaled, from the place's top-left corner.
        BITMAP bm{};
        bmp.GetBitmap(&bm);
        CDC mem;
        mem.CreateCompatibleDC(&dc);
        CBitmap* old = mem.SelectObject(&bmp);
        dc.BitBlt(rc.left, rc.top, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
        mem.SelectObject(old);
        return;
    }
    // A resource library without the picture: the wave drawn in its place.
    dc.FillSolidRect(&rc, RGB(255, 255, 255));
    CPen pen(PS_SOLID, 1, RGB(0, 0, 128));
    CPen* oldPen = dc.SelectObject(&pen);
    const int lo = rc.bottom - 22, hi = rc.top + 18;
    // The stages layout draws three periods with pulses two-thirds long, and the pulse-train
    // layout draws six periods with half-length pulses. For example, a picture 316 wide gives w =
    // 100 and high = 66 for stages.
    const int w = std::max(4, (rc.Width() - 16) / (stages ? 3 : 6));
    const int high = stages ? w * 2 / 3 : w / 2;
    int x = rc.left + 8;
    dc.MoveTo(x, lo);
    for (; x + w <= rc.right - 8; x += w) {
        dc.LineTo(x, hi);
        dc.LineTo(x + high, hi);
        dc.LineTo(x + high, lo);
        dc.LineTo(x + w, lo);
    }
    if (stages) {
        // The width t over the first pulse, the period T under the first period.
        const int x0 = rc.left + 8;
        dc.SetBkMode(TRANSPARENT);
        dc.MoveTo(x0, hi - 6);
        dc.LineTo(x0 + high, hi - 6);
        dc.TextOut(x0 + high / 2 - 3, hi - 19, CString("t"));
        dc.MoveTo(x0, lo + 6);
        dc.LineTo(x0 + w, lo + 6);
        dc.TextOut(x0 + w / 2 - 3, lo + 7, CString("T"));
    }
    dc.SelectObject(oldPen);
}

void CPWMDlg::ShowMessage(UINT nText) {
    CMessageDlg dlg;
    dlg.m_strText = ResourceText(nText);
    dlg.DoModal();
}

void CPWMDlg::OnOK() {
    if (m_nNumberSel >= 0 && m_nNumberSel < m_comboNumber.GetCount())
        m_comboNumber.GetLBText(m_nNumberSel, m_strNumber);
    if (!UpdateData(TRUE))
        return;
    if (m_nPwmType != 0) {
        // In the pulse-train layout, the kinds come from the stored values and the source rows
        // from the members, not from the lists.
        m_nT[0] = m_nTKind[0] != 0 ? ReadSource(m_strTSource, m_nTSourceSel) : std::atoi(EditText(kSingleFirstEdit));
        m_nt[0] =
            m_ntKind[0] != 0 ? ReadSource(m_strtSource, m_ntSourceSel) : std::atoi(EditText(kSingleSecondEdit));
        // The width field must be 1 to 1000 and the period field no more than 32767, both only
        // when constant. When both are out of range, focus goes to the width field.
        const bool secondBad = m_ntKind[0] == 0 && (m_nt[0] < 1 || m_nt[0] > 1000);
        const bool firstBad = m_nTKind[0] == 0 && m_nT[0] > 32767;
        if (firstBad || secondBad) {
            ShowMessage(kStrSingleRange);
            GetDlgItem(secondBad ? kSingleSecondEdit : kSingleFirstEdit)->SetFocus();
            return;
        }
    } else {
        // The stage on display is stored before the check, so values typed on it are included.
        m_nChannel = m_nShownChannel;
        StoreChannel();
        if (const auto fault = CheckStages(m_nT, m_nt, m_nTKind, m_ntKind)) {
            ShowMessage(kStrStageRange);
            m_nChannel = fault->nChannel;
            // The failing stage is brought on display, and its field gets the focus with all of
            // its text selected.
            ShowChannel();
            CEdit* pEdit = (CEdit*)GetDlgItem(fault->nField);
            pEdit->SetFocus();
            pEdit->SetSel(0, -1);
            UpdateData(FALSE);
            return;
        }
    }
    EndDialog(IDOK);
}

// A block that is not a PWM block returns IDCANCEL and shows no dialog. Mode and output are stored
// 1-based but are list rows 0-based in the dialog. On anything but OK, the block is left as it
// was.
INT_PTR RunPwmDialogOf(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result, BOOL bUseTyp2,
                       int nBlockNumberLimit) {
    auto* pwm = dynamic_cast<CPWM*>(&block);
    if (pwm == nullptr)
        return IDCANCEL;
    CPWMDlg dlg;
    dlg.m_strText = block.m_strLabel;
    dlg.m_strNumber = block.m_strSymbol;
    dlg.m_strName = block.m_strSymbol;
    dlg.m_pModel = ctx.pModel;
    dlg.m_pPool = ctx.pPool;
    dlg.m_bEditable = ctx.bEditable;
    dlg.m_bUseTyp2 = bUseTyp2;
    dlg.m_nBlockNumberLimit = nBlockNumberLimit;
    std::copy(std::begin(pwm->m_nWidth), std::end(pwm->m_nWidth), dlg.m_nt);
    std::copy(std::begin(pwm->m_nPeriod), std::end(pwm->m_nPeriod), dlg.m_nT);
    std::copy(std::begin(pwm->m_nWidthSource), std::end(pwm->m_nWidthSource), dlg.m_ntKind);
    std::copy(std::begin(pwm->m_nPeriodSource), std::end(pwm->m_nPeriodSource), dlg.m_nTKind);
    dlg.m_nChannel = pwm->m_nStage;
    dlg.m_nPwmType = pwm->m_nMode - 1;
    dlg.m_nSel1018 = pwm->m_nOutput - 1;
    const INT_PTR r = dlg.DoModal();
    if (r != IDOK)
        return r;
    block.m_strLabel = dlg.m_strText;
    std::copy(std::begin(dlg.m_nt), std::end(dlg.m_nt), pwm->m_nWidth);
    std::copy(std::begin(dlg.m_nT), std::end(dlg.m_nT), pwm->m_nPeriod);
    std::copy(std::begin(dlg.m_ntKind), std::end(dlg.m_ntKind), pwm->m_nWidthSource);
    std::copy(std::begin(dlg.m_nTKind), std::end(dlg.m_nTKind), pwm->m_nPeriodSource);
    pwm->m_nMode = dlg.m_nPwmType + 1;
    pwm->m_nOutput = dlg.m_nSel1018 + 1;
    pwm->m_nStage = dlg.m_nChannel;
    // The dialog's two-digit number gives the new name, for example "P03".
    result.strName = "P" + dlg.m_strNumber;
    return r;
}

} // namespace fbd
