// The MODBUS dialog: the address constant or register, the station ID kept within 00-7F, the hint lines of
// the chosen combination, the type-ahead of the register lists and the number check of OK.
#include "fbd/dialogs/MuDlg.h"

#include "fbd/blocks/BlockText.h"

#include "common/app/Brands.h"
#include "common/dialogs/ResourceFormat.h"
#include "common/dialogs/TwoKeyEntry.h"
#include "fbd/app/Globals.h"
#include "fbd/program/OperandPool.h"
#include "fbd/blocks/MxMu.h"
#include "fbd/dialogs/BlockProps.h"

#include <algorithm>

namespace fbd {

namespace {

constexpr UINT kStrDoubleUsed = 62380; // "%.2X double used!"
constexpr UINT kFunctionCaptions[6] = {62416, 62417, 62418, 62419, 62420, 62450};

// The entry of a list of nCount entries that stands for value n (entry n - 1); -1, no entry, for a value the
// list does not hold.
int EntryOf(int n, int nCount) {
    return n >= 1 && n <= nCount ? n - 1 : -1;
}

// A hint text of the resource library formatted with one register number; a library text that does not
// take exactly one number gives way to the register's name alone.
CString Hint(UINT nId, int nRegister) {
    return FormatResourceInts(nId, "DR%.2X", 1, nRegister);
}

} // namespace

BEGIN_MESSAGE_MAP(CMUDlg, CDialog)
ON_EN_CHANGE(CMUDlg::kAddressEdit, OnChangeAddress)
ON_EN_CHANGE(CMUDlg::kIdEdit, OnChangeId)
ON_BN_CLICKED(CMUDlg::kAddrConstRadio, OnAddrConstant)
ON_BN_CLICKED(CMUDlg::kAddrRegRadio, OnAddrRegister)
ON_CBN_SELCHANGE(CMUDlg::kFunctionCombo, OnSelChangeFunction)
ON_CBN_SELCHANGE(CMUDlg::kAddrRegCombo, OnSelChangeAddrReg)
ON_CBN_SELCHANGE(CMUDlg::kDataRegCombo, OnSelChangeDataReg)
ON_EN_CHANGE(CMUDlg::kNumberEdit, OnChangeNumber)
END_MESSAGE_MAP()

CMUDlg::CMUDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

std::pair<CString, CString> CMUDlg::HintTexts(int nAddrMode, int nFunction, int nAddrReg, int nDataReg,
                                              const CString& strBrand) {
    if (IsBrand(strBrand, "VXL") || IsBrand(strBrand, "MIRREN"))
        return {" ", " "};
    CString address, data;
    if (nAddrMode == 1) {
        switch (nFunction) {
            case 2:
                address = Hint(61760, nAddrReg);
                break;
            case 4:
                address = Hint(61765, nAddrReg);
                break;
            case 5:
                address = Hint(61767, nAddrReg);
                break;
            default:
                address = Hint(61758, nAddrReg);
                break;
        }
        static constexpr UINT kData[7] = {61759, 61759, 61761, 61764, 61766, 61768, 61759};
        data = Hint(kData[std::clamp(nFunction, 0, 6)], nDataReg);
    } else {
        switch (nFunction) {
            case 1:
            case 6:
                address = ResourceText(61756);
                break;
            case 3:
                address = ResourceText(62417);
                break;
            case 4:
                address = ResourceText(61763);
                break;
            default:
                break;
        }
        static constexpr UINT kData[7] = {61769, 61769, 61761, 61761, 61770, 61771, 61769};
        data = Hint(kData[std::clamp(nFunction, 0, 6)], nDataReg);
    }
    return {address, data};
}

CString CMUDlg::FunctionText(int nFunction) {
    if (nFunction < 1 || nFunction > 6)
        return CString();
    return ResourceText(kFunctionCaptions[nFunction - 1]);
}

void CMUDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kNumberEdit, m_editNumber);
    DDX_Control(pDX, kIdEdit, m_editId);
    DDX_Control(pDX, kAddressEdit, m_editAddress);
    DDX_Control(pDX, kFunctionCombo, m_comboFunction);
    DDX_Control(pDX, kAddrRegCombo, m_comboAddrReg);
    DDX_Control(pDX, kDataRegCombo, m_comboDataReg);
    DDX_Text(pDX, kNumberEdit, m_strNumber);
    DDX_Radio(pDX, kAddrConstRadio, m_nAddrMode);
    DDX_Text(pDX, kLabelEdit, m_strText);
}

// The number field takes MODBUS numbers up to 250 on every model; OK refuses a number past the model's count
// as one in use (the pool has no flag for it).
int CMUDlg::Capacity() const {
    return kMaxNumber;
}

BOOL CMUDlg::OnInitDialog() {
    // A value outside a list (a file of another writer) selects no entry there and stays as it is: only a
    // choice of the user changes it.
    m_bUpdating = TRUE;
    CDialog::OnInitDialog();
    m_comboAddrReg.ResetContent();
    m_comboDataReg.ResetContent();
    for (int n = 1; n <= kRegisters; ++n) {
        CString s;
        s.Format("%.2X", n);
        m_comboDataReg.AddString(s);
        m_comboAddrReg.AddString(s);
    }
    m_editAddress.m_behavior.SetMask("####");
    m_editId.m_behavior.SetMask("##");
    m_nOldNumber = std::max(0, ParseBlockNumber(m_strNumber));
    m_comboFunction.SetCurSel(EntryOf(m_nFunction, 6));
    m_bUpdating = FALSE;
    UpdateTexts();
    m_bUpdating = TRUE;
    UpdateData(FALSE);
    m_bUpdating = FALSE;
    return TRUE;
}

void CMUDlg::UpdateTexts() {
    CString s;
    m_bUpdating = TRUE;
    s.Format("%.2X", m_nId);
    m_editId.SetWindowText(s);
    if (m_nAddrReg != 0) {
        m_editAddress.SetWindowText("0001");
        m_comboAddrReg.SetCurSel(EntryOf(m_nAddrReg, kRegisters));
        m_editAddress.EnableWindow(FALSE);
        m_comboAddrReg.EnableWindow(TRUE);
        m_nAddrMode = 1;
    } else {
        s.Format("%.4X", m_nAddress);
        m_editAddress.SetWindowText(s);
        m_comboAddrReg.SetCurSel(0);
        m_editAddress.EnableWindow(TRUE);
        m_comboAddrReg.EnableWindow(FALSE);
        m_nAddrMode = 0;
    }
    m_bUpdating = FALSE;
    // The two address buttons, named lowest id first.
    CheckRadioButton(kAddrRegRadio, kAddrConstRadio, m_nAddrMode == 1 ? kAddrRegRadio : kAddrConstRadio);
    m_comboDataReg.SetCurSel(EntryOf(m_nDataReg, kRegisters));
    SetDlgItemText(kFunctionText, FunctionText(m_nFunction));
    if (!m_bEditable)
        for (int id : {kFunctionCombo, kNumberEdit, kIdEdit, kAddressEdit, kAddrRegCombo, kAddrConstRadio,
                       kAddrRegRadio, kDataRegCombo})
            GetDlgItem(id)->EnableWindow(FALSE);
    const auto [address, data] = HintTexts(m_nAddrMode, m_nFunction, m_nAddrReg, m_nDataReg, ResourceText(IDS_BRAND_WORD));
    SetDlgItemText(kHintAddress, address);
    SetDlgItemText(kHintData, data);
}

void CMUDlg::OnAddrConstant() {
    UpdateData(TRUE);
    m_editAddress.EnableWindow(TRUE);
    m_comboAddrReg.EnableWindow(FALSE);
    m_nAddrReg = 0;
    m_comboAddrReg.SetCurSel(0);
    UpdateTexts();
    UpdateData(FALSE);
}

void CMUDlg::OnAddrRegister() {
    UpdateData(TRUE);
    m_editAddress.EnableWindow(FALSE);
    m_comboAddrReg.EnableWindow(TRUE);
    m_comboAddrReg.SetFocus();
    m_nAddrReg = 1;
    UpdateTexts();
    UpdateData(FALSE);
}

void CMUDlg::OnSelChangeFunction() {
    UpdateData(TRUE);
    m_nFunction = std::clamp(m_comboFunction.GetCurSel() + 1, 1, 6);
    UpdateTexts();
    UpdateData(FALSE);
}

void CMUDlg::OnSelChangeAddrReg() {
    UpdateData(TRUE);
    m_nAddrReg = std::clamp(m_comboAddrReg.GetCurSel() + 1, 1, kRegisters);
    UpdateTexts();
    UpdateData(FALSE);
}

void CMUDlg::OnSelChangeDataReg() {
    UpdateData(TRUE);
    m_nDataReg = std::clamp(m_comboDataReg.GetCurSel() + 1, 1, kRegisters);
    UpdateTexts();
}

void CMUDlg::OnChangeAddress() {
    if (m_bUpdating || !m_editAddress.GetSafeHwnd())
        return;
    CString s;
    m_editAddress.GetWindowText(s);
    m_nAddress = HexTextToInt(s);
}

void CMUDlg::OnChangeId() {
    if (m_bUpdating || !m_editId.GetSafeHwnd())
        return;
    const int previous = m_nId;
    CString s;
    m_editId.GetWindowText(s);
    m_nId = HexTextToInt(s);
    if (m_nId > 127) {
        // The previous ID goes back into the field, which brings it back through this handler.
        CString back;
        back.Format("%.2X", previous);
        m_editId.SetWindowText(back);
    }
}

void CMUDlg::OnChangeNumber() {
    m_number.OnChange(m_editNumber, m_strNumber, Capacity());
}

BOOL CMUDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        const HWND focus = ::GetFocus();
        CComboBox* list = nullptr;
        int count = 0;
        for (int id : {kStationList, kDataRegCombo, kAddrRegCombo}) {
            CWnd* p = GetDlgItem(id);
            if (p != nullptr && p->GetSafeHwnd() != nullptr &&
                (focus == p->GetSafeHwnd() || ::GetParent(focus) == p->GetSafeHwnd())) {
                list = (CComboBox*)p;
                count = (int)SendDlgItemMessage(id, CB_GETCOUNT);
            }
        }
        const UINT key = (UINT)pMsg->wParam;
        if (list != nullptr && HexKeyValue(key) >= 0) {
            const bool open = list->GetDroppedState() != FALSE;
            const std::optional<int> index = TypeAheadIndex(count, open, (UINT)m_nLastKey, key);
            if (!open)
                m_nLastKey = (int)key;
            if (!index)
                return CDialog::PreTranslateMessage(pMsg);
            list->SetCurSel(*index);
            list->ShowDropDown(open ? FALSE : TRUE);
            // The choice counts as the user's: the members and the hint lines follow it.
            const int id = list->GetDlgCtrlID();
            if (id == kDataRegCombo)
                OnSelChangeDataReg();
            else if (id == kAddrRegCombo)
                OnSelChangeAddrReg();
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CMUDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    m_number.OnOk(m_editNumber, m_strNumber);
    const int n = ParseBlockNumber(m_strNumber);
    if (n != m_nOldNumber && m_pPool != nullptr) {
        const OperandGroup& g = m_pPool->Group(OperandKind::Mu);
        // A number the pool has no flag for counts as used: it cannot be taken.
        const bool used = n < 1 || n > (int)g.m_used.size() || g.m_used[(size_t)n - 1] != 0;
        if (used) {
            AfxMessageBox("MU " + FormatResourceInts(kStrDoubleUsed, "%.2X double used!", 1, n), MB_OK);
            m_editNumber.SetFocus();
            m_editNumber.SetSel(0, -1);
            return;
        }
    }
    EndDialog(IDOK);
}

INT_PTR RunMuDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result) {
    auto* mu = dynamic_cast<CMU*>(&block);
    if (mu == nullptr)
        return IDCANCEL;
    CMUDlg dlg;
    dlg.m_strText = block.m_strLabel;
    dlg.m_strNumber = ctx.strNumber;
    dlg.m_bEditable = ctx.bEditable;
    dlg.m_pPool = ctx.pPool;
    dlg.m_nId = mu->m_nSlaveId;
    dlg.m_nFunction = mu->m_nMode;
    dlg.m_nAddrReg = mu->m_nDataDr;
    dlg.m_nAddress = mu->m_nDataConst;
    dlg.m_nDataReg = mu->m_nDr2;
    const INT_PTR r = dlg.DoModal();
    if (r != IDOK)
        return r;
    block.m_strLabel = dlg.m_strText;
    mu->m_nSlaveId = dlg.m_nId;
    mu->m_nMode = dlg.m_nFunction;
    mu->m_nDataDr = dlg.m_nAddrReg;
    mu->m_nDataConst = dlg.m_nAddress;
    mu->m_nDr2 = dlg.m_nDataReg;
    result.strNumber = dlg.m_strNumber;
    return r;
}

} // namespace fbd
