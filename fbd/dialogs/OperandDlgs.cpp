// The operand selection dialogs: the list of free operands, the label, and the extras of H and HS-I.
#include "fbd/dialogs/OperandDlgs.h"

#include "common/dialogs/MessageDlg.h"
#include "fbd/program/OperandPool.h"
#include "fbd/program/ProgramData.h"
#include "fbd/blocks/Blocks.h"

#include <cstdlib>
#include <iterator>

namespace fbd {

// ---- COperandDlg ----------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COperandDlg, CDialog)
ON_CBN_SELCHANGE(COperandDlg::kNameCombo, OnSelChangeName)
END_MESSAGE_MAP()

COperandDlg::COperandDlg(UINT nIDD, int nTextControl, int nComboControl, OperandKind kind, CWnd* pParent)
    : CDialog(nIDD, pParent), m_nTextControl(nTextControl), m_nComboControl(nComboControl), m_kind(kind) {}

int COperandDlg::IndexOfName(const CString& strName) const {
    if (m_pPool == nullptr)
        return -1;
    return m_pPool->PositionOfName(m_kind, strName);
}

void COperandDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, m_nComboControl, m_combo);
    DDX_Text(pDX, m_nTextControl, m_strText);
}

void COperandDlg::FillList() {
    m_combo.ResetContent();
    if (m_pPool != nullptr) {
        const OperandGroup& g = m_pPool->Group(m_kind);
        for (size_t i = 0; i < g.m_used.size() && i < g.m_names.size(); ++i)
            if (g.m_used[i] == 0 || g.m_names[i] == m_strName)
                m_combo.AddString(g.m_names[i]);
    }
    for (int i = 0; i < m_combo.GetCount(); ++i) {
        CString s;
        m_combo.GetLBText(i, s);
        if (s == m_strName) {
            m_nSel = i;
            break;
        }
    }
    if (m_nSel < 0 || m_nSel >= m_combo.GetCount())
        m_nSel = 0;
    m_combo.SetCurSel(m_combo.GetCount() > 0 ? m_nSel : -1);
}

BOOL COperandDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_combo.EnableWindow(m_bEnableCombo ? TRUE : FALSE);
    InitExtras();
    FillList();
    OnSelChangeName();
    return TRUE;
}

void COperandDlg::OnSelChangeName() {
    UpdateData(TRUE);
    const int sel = m_combo.GetCurSel();
    if (sel >= 0)
        m_nSel = sel;
    NameChanged();
    UpdateData(FALSE);
}

CString COperandDlg::SelectedName() const {
    if (m_nSel < 0 || m_nSel >= m_combo.GetCount())
        return m_strName;
    CString s;
    m_combo.GetLBText(m_nSel, s);
    return s;
}

void COperandDlg::OnOK() {
    // An empty list (no free operand and the block's name unknown to the pool) keeps the block's name.
    const CString chosen = SelectedName();
    if (!CheckOk())
        return;
    m_strName = chosen;
    CDialog::OnOK();
}

// ---- CHMIDlg --------------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CHMIDlg, COperandDlg)
ON_CBN_SELCHANGE(CHMIDlg::kDisplayCombo, OnSelChangeDisplay)
END_MESSAGE_MAP()

void CHMIDlg::DoDataExchange(CDataExchange* pDX) {
    COperandDlg::DoDataExchange(pDX);
    DDX_Control(pDX, kDisplayCombo, m_comboDisplay);
    DDX_Text(pDX, kDisplayText, m_strDisplayText);
}

void CHMIDlg::InitExtras() {
    m_comboDisplay.SetCurSel(m_nDisplayMode == 0 ? 0 : 1);
    OnSelChangeDisplay();
}

void CHMIDlg::OnSelChangeDisplay() {
    UpdateData(TRUE);
    m_nDisplayMode = m_comboDisplay.GetCurSel() == 0 ? 0 : 1;
    m_strDisplayText.LoadString(m_nDisplayMode == 0 ? kStrDisplay : kStrNoDisplay);
    UpdateData(FALSE);
}

// ---- CHSInputDlg ----------------------------------------------------------------------------------------

void CHSInputDlg::DoDataExchange(CDataExchange* pDX) {
    COperandDlg::DoDataExchange(pDX);
    DDX_Control(pDX, kValueEdit, m_editValue);
}

void CHSInputDlg::InitExtras() {
    m_editValue.m_behavior.SetMask("####");
    CString s;
    s.Format("%d", m_nValue);
    m_editValue.SetWindowText(s);
}

bool CHSInputDlg::CheckOk() {
    CString s;
    m_editValue.GetWindowText(s);
    m_nValue = std::atoi(s);
    if (m_nValue == 0 || m_nValue > 1000) {
        CMessageDlg dlg;
        dlg.m_strText.LoadString(kStrRangeOver);
        dlg.DoModal();
        return false;
    }
    return true;
}

// ---- run function ---------------------------------------------------------------------------------------

namespace {

void PresetOperand(COperandDlg& dlg, const CItemBase& block, const BlockDialogContext& ctx) {
    dlg.m_strText = block.m_strLabel;
    dlg.m_strName = block.m_strSymbol;
    dlg.m_pModel = ctx.pModel;
    dlg.m_pPool = ctx.pPool;
    dlg.m_bEnableCombo = ctx.bEditable;
}

INT_PTR RunPlain(COperandDlg& dlg, CItemBase& block, const BlockDialogContext& ctx,
                 BlockDialogResult& result) {
    PresetOperand(dlg, block, ctx);
    const INT_PTR r = dlg.DoModal();
    if (r == IDOK) {
        block.m_strLabel = dlg.m_strText;
        result.strName = dlg.m_strName;
    }
    return r;
}

} // namespace

INT_PTR RunOperandDialog(CItemBase& block, const BlockDialogContext& ctx, BlockDialogResult& result) {
    switch (static_cast<BlockType>(block.m_nType)) {
        case BlockType::Input: {
            CInputDlg dlg;
            return RunPlain(dlg, block, ctx, result);
        }
        case BlockType::Output: {
            COutputDlg dlg;
            return RunPlain(dlg, block, ctx, result);
        }
        case BlockType::XInput: {
            CXDlg dlg;
            return RunPlain(dlg, block, ctx, result);
        }
        case BlockType::YOutput: {
            CYOutDlg dlg;
            return RunPlain(dlg, block, ctx, result);
        }
        case BlockType::Marker: {
            CMarkerDlg dlg;
            return RunPlain(dlg, block, ctx, result);
        }
        case BlockType::NMarker: {
            CNDlg dlg;
            return RunPlain(dlg, block, ctx, result);
        }
        case BlockType::Z: {
            CZDlg dlg;
            return RunPlain(dlg, block, ctx, result);
        }
        case BlockType::TempInput: {
            CATDlg dlg;
            return RunPlain(dlg, block, ctx, result);
        }
        case BlockType::Hmi: {
            CHMI* h = dynamic_cast<CHMI*>(&block);
            if (h == nullptr)
                return IDCANCEL;
            CHMIDlg dlg;
            PresetOperand(dlg, block, ctx);
            dlg.m_nDisplayMode = h->m_nParam;
            const INT_PTR r = dlg.DoModal();
            if (r == IDOK) {
                block.m_strLabel = dlg.m_strText;
                h->m_nParam = dlg.m_nDisplayMode;
                result.strName = dlg.m_strName;
            }
            return r;
        }
        case BlockType::HsInput: {
            CHSInput* hs = dynamic_cast<CHSInput*>(&block);
            if (hs == nullptr)
                return IDCANCEL;
            CHSInputDlg dlg;
            PresetOperand(dlg, block, ctx);
            dlg.m_nValue = hs->m_nInputValue;
            const INT_PTR r = dlg.DoModal();
            if (r == IDOK) {
                block.m_strLabel = dlg.m_strText;
                hs->m_nInputValue = dlg.m_nValue;
                // The program keeps the value per high-speed input, in pool order.
                const int pos = dlg.IndexOfName(dlg.m_strName);
                if (ctx.pProgram != nullptr && pos >= 0 && pos < (int)std::size(ctx.pProgram->m_nHsiModes))
                    ctx.pProgram->m_nHsiModes[pos] = dlg.m_nValue;
                result.strName = dlg.m_strName;
            }
            return r;
        }
        default:
            return IDCANCEL;
    }
}

} // namespace fbd
