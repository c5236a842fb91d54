// The shift register dialog: the count list bounded by the area and the first bit, the first bit typed over
// in place and checked against the area and the count.
#include "fbd/dialogs/ShiftDlg.h"

#include "fbd/program/OperandPool.h"
#include "fbd/blocks/Pwm.h"
#include "fbd/blocks/SimpleBlocks.h"

#include <algorithm>

namespace fbd {

BEGIN_MESSAGE_MAP(CShiftDlg, CDialog)
ON_CBN_SELCHANGE(CShiftDlg::kCountCombo, OnSelChangeCount)
ON_CBN_SELCHANGE(CShiftDlg::kAreaCombo, OnSelChangeArea)
ON_EN_CHANGE(CShiftDlg::kStartEdit, OnChangeStart)
END_MESSAGE_MAP()

CShiftDlg::CShiftDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

int CShiftDlg::FirstBitLimit(int nArea) {
    switch (nArea) {
        case 0:
            return 8;
        case 1:
            return 12;
        case 2:
        case 3:
            return 63;
        default:
            return 0;
    }
}

int CShiftDlg::LastBitLimit(int nArea) {
    return FirstBitLimit(nArea);
}

int CShiftDlg::CountLimit(int nArea, int nFirst) {
    const int last = LastBitLimit(nArea);
    if (last == 0)
        return 8;
    return std::clamp(last + 1 - nFirst, 0, 8);
}

std::optional<CString> CShiftDlg::ValidateStartText(const CString& strText, int nArea, int nCaret) {
    CString text = strText;
    text.MakeUpper();
    if (text == "0")
        return text;
    if (text == "00" || text.IsEmpty())
        return std::nullopt;
    if (text.GetLength() == 1)
        text = "0" + text;
    if (text.GetLength() >= 3) {
        if (nCaret >= 0 && nCaret < text.GetLength())
            text.Delete(nCaret, 1);
        text = text.Right(2);
    }
    const int hi = HexDigitValue(text[0]), lo = HexDigitValue(text[1]);
    if (hi < 0 || lo < 0)
        return std::nullopt;
    const int v = hi * 16 + lo;
    const int limit = FirstBitLimit(nArea);
    if (limit != 0 && (v < 1 || v > limit))
        return std::nullopt;
    CString out;
    out.Format("%.2X", v);
    return out;
}

int CShiftDlg::IndexOfName(const CString& strName) const {
    if (m_pPool == nullptr)
        return 0;
    return std::max(0, m_pPool->PositionOfName(OperandKind::Shift, strName));
}

void CShiftDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kCountCombo, m_comboCount);
    DDX_Control(pDX, kAreaCombo, m_comboArea);
    DDX_Control(pDX, kStartEdit, m_editStart);
    DDX_Text(pDX, kStartEdit, m_strStart);
    DDX_Text(pDX, kLabelEdit, m_strText);
}

int CShiftDlg::Area() const {
    return m_comboArea.GetCurSel();
}

void CShiftDlg::FillCountList(int nArea, int nFirst) {
    m_comboCount.ResetContent();
    const int n = CountLimit(nArea, nFirst);
    for (int i = 1; i <= n; ++i) {
        CString s;
        s.Format("%.1d", i);
        m_comboCount.AddString(s);
    }
    // A count the list does not hold (a project written elsewhere) selects no entry and stays as it is: only
    // a count the user picks changes it.
    m_comboCount.SetCurSel(m_nCount >= 1 && m_nCount <= n ? m_nCount - 1 : -1);
}

void CShiftDlg::ShowRange() {
    m_bBusy = true;
    m_strStart.Format("%.2X", m_nStartCode & 0xFF);
    const int area = m_nStartCode / 256;
    FillCountList(area, m_nStartCode & 0xFF);
    m_comboArea.SetCurSel(area >= 0 && area <= 3 ? area : 0);
    if (m_bRunning)
        for (int id : {kCountCombo, kAreaCombo, kStartEdit})
            GetDlgItem(id)->EnableWindow(FALSE);
    UpdateData(FALSE);
    m_bBusy = false;
}

BOOL CShiftDlg::OnInitDialog() {
    m_bBusy = true;
    CDialog::OnInitDialog();
    m_bBusy = false;
    if (m_bUseTyp2) {
        m_comboArea.DeleteString(3);
        m_comboArea.DeleteString(2);
        m_editStart.EnableWindow(FALSE);
    }
    ShowRange();
    return TRUE;
}

void CShiftDlg::OnSelChangeCount() {
    UpdateData(TRUE);
    m_nCount = m_comboCount.GetCurSel() + 1;
    ShowRange();
}

void CShiftDlg::OnSelChangeArea() {
    UpdateData(TRUE);
    m_nStartCode = std::max(0, Area()) * 256 + 1;
    ShowRange();
}

void CShiftDlg::OnChangeStart() {
    if (m_bBusy || !m_editStart.GetSafeHwnd())
        return;
    m_bBusy = true;
    const CString last = m_strStart;
    CString text;
    m_editStart.GetWindowText(text);
    int caret = 0, end = 0;
    m_editStart.GetSel(caret, end);
    const int area = Area();
    std::optional<CString> ok = ValidateStartText(text, area, caret);
    if (ok && *ok == "0")
        ok = CString("01");
    const int first = ok ? HexDigitValue((*ok)[0]) * 16 + HexDigitValue((*ok)[1]) : 0;
    // The range must end within the area: first bit + count at most one past its last bit.
    const int last1 = LastBitLimit(area);
    if (ok && area >= 0 && area <= 3 && first + m_nCount > last1 + 1)
        ok.reset();
    if (!ok) {
        m_editStart.SetWindowText(last);
        const int at = std::max(0, std::min(caret - 1, last.GetLength()));
        m_editStart.SetSel(at, at);
        m_bBusy = false;
        return;
    }
    m_strStart = *ok;
    m_editStart.SetWindowText(m_strStart);
    // The caret goes back where the key left it: after a key that overtyped the second digit to the start,
    // so the next key overtypes the first; after one typed at the end of the full field to the end, so the
    // digits push in from the right.
    const int at = caret == 2 ? 0 : std::min(caret, m_strStart.GetLength());
    m_editStart.SetSel(at, at);
    m_nStartCode = std::max(0, area) * 256 + first;
    // The count list follows the new first bit, so no count can reach past the area.
    FillCountList(area, first);
    m_bBusy = false;
}

void CShiftDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

INT_PTR RunShiftDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result) {
    return RunShiftDialogOf(block, ctx, result, FALSE, FALSE);
}

INT_PTR RunShiftDialogOf(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result, BOOL bUseTyp2,
                         BOOL bMonitoring) {
    auto* shift = dynamic_cast<CShift*>(&block);
    if (shift == nullptr)
        return IDCANCEL;
    CShiftDlg dlg;
    dlg.m_strText = block.m_strLabel;
    dlg.m_strName = block.m_strSymbol;
    dlg.m_pModel = ctx.pModel;
    dlg.m_pPool = ctx.pPool;
    dlg.m_bRunning = !ctx.bEditable || bMonitoring;
    dlg.m_bUseTyp2 = bUseTyp2;
    dlg.m_nStartCode = shift->m_nParam[0] * 256 + shift->m_nParam[2];
    dlg.m_nCount = shift->m_nParam[1];
    const INT_PTR r = dlg.DoModal();
    if (r != IDOK)
        return r;
    block.m_strLabel = dlg.m_strText;
    shift->m_nParam[0] = dlg.m_nStartCode / 256;
    shift->m_nParam[2] = dlg.m_nStartCode % 256;
    shift->m_nParam[1] = dlg.m_nCount;
    result.strName = dlg.m_strName;
    return r;
}

} // namespace fbd
