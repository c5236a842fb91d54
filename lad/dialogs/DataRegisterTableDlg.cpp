// The data register table dialog: the list's rows and the in-place editors its clicks open.
#include "lad/dialogs/DataRegisterTableDlg.h"

#include "platform/ui/Edit.h"

#include <algorithm>
#include <cstring>

namespace lad {

BEGIN_MESSAGE_MAP(CDataRegisterTableDlg, CDialog)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {
const char* const kSourceEntries[] = {"N", "V", "A", "T", "C", "AT", "AQ", "DR", "AS", "MD", "PI", "MX", "AR"};
static_assert(kDrTableBytes <= kEditListRows * kEditListRecordBytes);

CString DrTableText(UINT nId) {
    CString s;
    s.LoadString(nId);
    return s;
}
} // namespace

CDataRegisterTableDlg::CDataRegisterTableDlg(const BYTE* pTable, BOOL bSignedValues, CWnd* pParent)
    : CDialog(IDD, pParent) {
    std::memcpy(&m_list.m_rows[0][0], pTable, kDrTableBytes);
    m_list.m_bSignedValues = bSignedValues;
}

void CDataRegisterTableDlg::CopyTable(BYTE* pTable) const {
    std::memcpy(pTable, &m_list.m_rows[0][0], kDrTableBytes);
}

void CDataRegisterTableDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kList, m_list);
}

BOOL CDataRegisterTableDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_list.DeleteAllItems();
    if (CHeaderCtrl* pHeader = m_list.GetHeaderCtrl())
        pHeader->EnableWindow(FALSE);
    m_list.m_bNarrowValueColumn = 1;
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES);
    CRect client;
    m_list.GetClientRect(&client);
    const int fifth = client.Width() / 5;
    m_list.InsertColumn(0, "", LVCFMT_CENTER, 0);
    m_list.InsertColumn(1, DrTableText(61721), LVCFMT_LEFT, fifth);
    m_list.InsertColumn(2, DrTableText(61718), LVCFMT_LEFT, fifth);
    m_list.InsertColumn(3, DrTableText(61719), LVCFMT_LEFT, fifth);
    // The last column takes the rest, less the vertical scroll bar the 240 rows bring.
    m_list.InsertColumn(4, DrTableText(61720), LVCFMT_LEFT, client.Width() - 3 * fifth - ::GetSystemMetrics(SM_CXVSCROLL));
    for (int n = 1; n <= kDataRegisterRows; ++n) {
        const DrRowTexts t = DataRegisterRow(n, m_list.m_rows[n - 1], m_list.m_bSignedValues);
        m_list.InsertItem(n - 1, "");
        m_list.SetItemText(n - 1, 1, t.strName);
        m_list.SetItemText(n - 1, 2, t.strSource);
        m_list.SetItemText(n - 1, 3, t.strValue);
        m_list.SetItemText(n - 1, 4, t.strRange);
    }
    return TRUE;
}

void CDataRegisterTableDlg::ClickListAt(CPoint pt) {
    LVHITTESTINFO hit{};
    hit.pt = pt;
    m_list.SubItemHitTest(&hit);
    const int row = hit.iItem, column = hit.iSubItem;
    if (row < 0 || row >= kDataRegisterRows || (column != kSourceColumn && column != kValueColumn))
        return;
    SetFocus();
    m_nCurRow = row;
    m_list.m_nCurRow = row;
    const BYTE* record = m_list.m_rows[row];
    if (column == kSourceColumn) {
        if (CCellCombo* pCombo = m_list.ComboSubItem(row, column)) {
            for (const char* entry : kSourceEntries)
                pCombo->AddString(entry);
            pCombo->SetCurSel(DataRegisterComboEntry(record));
        }
        return;
    }
    if (CCellEdit* pEdit = m_list.EditSubItem(row, column))
        pEdit->LimitText(DataRegisterEditLimit(record, m_list.m_bSignedValues));
}

void CDataRegisterTableDlg::OnLButtonDown(UINT nFlags, CPoint point) {
    if (m_list.m_bForwardingClick)
        ClickListAt(point);
    CDialog::OnLButtonDown(nFlags, point);
}

INT_PTR RunDataRegisterTable(CWnd* pParent, CLadProgram& program) {
    CDataRegisterTableDlg dlg(program.m_tblDR, program.m_swmSettings[5] != 0, pParent);
    const INT_PTR result = dlg.DoModal();
    if (result == IDOK)
        dlg.CopyTable(program.m_tblDR);
    return result;
}

} // namespace lad
