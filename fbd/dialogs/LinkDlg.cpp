// The data link dialog: the free L operands, the kind's capacity bounding the first bit, the link area by
// station, and the range check of OK.
#include "fbd/dialogs/LinkDlg.h"

#include "common/dialogs/MessageDlg.h"
#include "fbd/program/ModelTypeRec.h"
#include "fbd/program/OperandPool.h"
#include "fbd/blocks/Pwm.h"
#include "fbd/blocks/SimpleBlocks.h"

#include <algorithm>

namespace fbd {

BEGIN_MESSAGE_MAP(CLinkDlg, CDialog)
ON_BN_CLICKED(CLinkDlg::kStationManual, OnStationManual)
ON_BN_CLICKED(CLinkDlg::kStationAuto, OnStationAuto)
ON_CBN_SELCHANGE(CLinkDlg::kKindCombo, OnSelChangeKind)
ON_CBN_SELCHANGE(CLinkDlg::kNumberCombo, OnSelChangeNumber)
ON_EN_CHANGE(CLinkDlg::kCountEdit, OnChangeCount)
ON_EN_CHANGE(CLinkDlg::kStartEdit, OnChangeStart)
ON_CBN_SELCHANGE(CLinkDlg::kStationCombo, OnSelChangeStation)
END_MESSAGE_MAP()

CLinkDlg::CLinkDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

int CLinkDlg::KindCapacity(const CModelTypeRec* pModel, int nKind) {
    if (pModel == nullptr)
        return 0;
    switch (nKind) {
        case 0:
            return pModel->m_nInput;
        case 1:
            return pModel->m_nX;
        case 2:
            return pModel->m_nOutput;
        case 3:
            return pModel->m_nY;
        case 4:
            return pModel->m_nMarker;
        case 5:
            return pModel->m_nNMarker;
        default:
            return 0;
    }
}

std::optional<int> CLinkDlg::ReadStartText(const CString& strText, int nCapacity) {
    long long v = 0;
    for (int i = 0; i < strText.GetLength(); ++i) {
        const int d = HexDigitValue(strText[i]);
        if (d < 0)
            return std::nullopt;
        v = std::min<long long>(v * 16 + d, 1LL << 40);
    }
    return (int)std::min<long long>(v, std::max(0, nCapacity));
}

bool CLinkDlg::RangeFits(int nStart, int nCount, int nCapacity, int nLinkBit) {
    return nCount >= 1 && nStart + nCount <= nCapacity + 1 && nLinkBit + nCount <= 65;
}

int CLinkDlg::IndexOfName(const CString& strName) const {
    if (m_pPool == nullptr)
        return 0;
    return std::max(0, m_pPool->PositionOfName(OperandKind::DataLink, strName));
}

void CLinkDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kKindCombo, m_comboKind);
    DDX_Control(pDX, kNumberCombo, m_comboNumber);
    DDX_Control(pDX, kStationCombo, m_comboStation);
    DDX_Text(pDX, kStartEdit, m_strStart);
    DDX_Text(pDX, kLabelEdit, m_strText);
    DDX_Radio(pDX, kStationAuto, m_nStationMode);
    DDX_Text(pDX, kCountEdit, m_nCount);
}

BOOL CLinkDlg::OnInitDialog() {
    m_bBusy = true;
    CDialog::OnInitDialog();
    m_comboNumber.EnableWindow(m_bEnableNumber);
    m_comboNumber.ResetContent();
    if (m_pPool != nullptr) {
        const OperandGroup& g = m_pPool->Group(OperandKind::DataLink);
        int n = (int)std::min(g.m_used.size(), g.m_names.size());
        if (m_pModel != nullptr)
            n = std::min(n, m_pModel->m_nL);
        for (int i = 0; i < n; ++i)
            if (g.m_used[(size_t)i] == 0 || g.m_names[(size_t)i] == m_strName)
                m_comboNumber.AddString(g.m_names[(size_t)i]);
    }
    const int at = m_comboNumber.FindStringExact(-1, m_strName);
    if (at >= 0)
        m_nNumberSel = at;
    m_comboNumber.SetCurSel(m_nNumberSel);
    m_comboKind.SetCurSel(m_nKind);
    m_nNumberSel = std::max(0, m_comboNumber.GetCurSel());
    m_nKindCount = KindCapacity(m_pModel, m_nKind);
    if (m_nStationMode == 1) {
        m_comboStation.SetCurSel((m_nLinkBit - 1) / 8);
        m_comboStation.EnableWindow(TRUE);
    } else {
        m_comboStation.SetCurSel(m_nStationGroup);
        m_nLinkBit = m_nStationGroup * 8 + 1;
        m_comboStation.EnableWindow(FALSE);
    }
    if (m_comboStation.GetCurSel() >= 0)
        m_nLinkBit = m_comboStation.GetCurSel() * 8 + 1;
    m_strStart.Format("%X", m_nStart);
    UpdateData(FALSE);
    m_bBusy = false;
    return TRUE;
}

void CLinkDlg::OnStationManual() {
    m_nStationMode = 1;
    m_comboStation.EnableWindow(TRUE);
}

// The fields are written back from the members: the label typed so far is taken into its member first (the
// first bit and the count are taken on every keystroke), so the click loses nothing the user typed.
void CLinkDlg::OnStationAuto() {
    m_nStationMode = 0;
    m_nLinkBit = m_nStationGroup * 8 + 1;
    m_comboStation.SetCurSel(m_nStationGroup);
    GetDlgItemText(kLabelEdit, m_strText);
    m_bBusy = true;
    UpdateData(FALSE);
    m_bBusy = false;
    m_comboStation.EnableWindow(FALSE);
}

void CLinkDlg::OnSelChangeStation() {
    const int sel = m_comboStation.GetCurSel();
    if (sel >= 0)
        m_nLinkBit = sel * 8 + 1;
}

void CLinkDlg::OnSelChangeKind() {
    m_nKind = m_comboKind.GetCurSel();
    m_nKindCount = KindCapacity(m_pModel, m_nKind);
    m_bBusy = true;
    CString label;
    GetDlgItemText(kLabelEdit, label);
    m_strText = label;
    m_nStart = 1;
    m_strStart = "1";
    SetDlgItemText(kStartEdit, m_strStart);
    m_bBusy = false;
}

void CLinkDlg::OnSelChangeNumber() {
    m_nNumberSel = m_comboNumber.GetCurSel();
}

// Every change of the count goes through the exchange, so the count the user typed is the one OK and the
// station buttons work with; 9 and above become 8.
void CLinkDlg::OnChangeCount() {
    if (m_bBusy)
        return;
    m_bBusy = true;
    if (UpdateData(TRUE) && m_nCount >= 9) {
        m_nCount = 8;
        SetDlgItemText(kCountEdit, "8");
        if (CEdit* p = (CEdit*)GetDlgItem(kCountEdit))
            p->SetSel(0, 1);
    }
    m_bBusy = false;
}

void CLinkDlg::OnChangeStart() {
    if (m_bBusy)
        return;
    CEdit* pEdit = (CEdit*)GetDlgItem(kStartEdit);
    if (pEdit == nullptr)
        return;
    m_bBusy = true;
    CString text;
    pEdit->GetWindowText(text);
    const std::optional<int> v = ReadStartText(text, m_nKindCount);
    long long typed = 0;
    for (int i = 0; v && i < text.GetLength() && typed <= m_nKindCount; ++i)
        typed = typed * 16 + HexDigitValue(text[i]);
    if (!v) {
        pEdit->SetWindowText(m_strStart);
        pEdit->SetSel(0, -1);
    } else if (typed > m_nKindCount) {
        m_nStart = m_nKindCount;
        m_strStart.Format("%X", m_nStart);
        pEdit->SetWindowText(m_strStart);
        pEdit->SetSel(0, -1);
    } else {
        m_nStart = *v;
        m_strStart = text;
    }
    m_bBusy = false;
}

void CLinkDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    if (m_nNumberSel >= 0 && m_nNumberSel < m_comboNumber.GetCount())
        m_comboNumber.GetLBText(m_nNumberSel, m_strName);
    if (!RangeFits(m_nStart, m_nCount, m_nKindCount, m_nLinkBit)) {
        CMessageDlg dlg;
        dlg.m_strText.LoadString(kStrBitError);
        dlg.DoModal();
        return;
    }
    EndDialog(IDOK);
}

INT_PTR RunLinkDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result) {
    auto* link = dynamic_cast<CLink*>(&block);
    if (link == nullptr)
        return IDCANCEL;
    CLinkDlg dlg;
    dlg.m_strText = block.m_strLabel;
    dlg.m_strName = block.m_strSymbol;
    dlg.m_pModel = ctx.pModel;
    dlg.m_pPool = ctx.pPool;
    dlg.m_bEnableNumber = ctx.bEditable;
    dlg.m_nStationMode = link->m_nParam[0];
    dlg.m_nKind = link->m_nParam[1];
    dlg.m_nStart = link->m_nParam[2];
    dlg.m_nLinkBit = link->m_nParam[3];
    dlg.m_nCount = link->m_nParam[4];
    dlg.m_nStationGroup = ctx.nStationId % 8;
    const INT_PTR r = dlg.DoModal();
    if (r != IDOK)
        return r;
    block.m_strLabel = dlg.m_strText;
    link->m_nParam[0] = dlg.m_nStationMode;
    link->m_nParam[1] = dlg.m_nKind;
    link->m_nParam[2] = dlg.m_nStart;
    link->m_nParam[3] = dlg.m_nLinkBit;
    link->m_nParam[4] = dlg.m_nCount;
    result.strName = dlg.m_strName;
    return r;
}

} // namespace fbd
