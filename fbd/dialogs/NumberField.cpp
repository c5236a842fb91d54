// The typing rules of a block dialog's number field, and the refusal of a parameter field's keystroke.
#include "fbd/dialogs/NumberField.h"

#include "fbd/dialogs/BlockProps.h"

namespace fbd {

bool CNumberField::Acceptable(const CString& strText, int nCapacity) {
    if (strText.IsEmpty() || strText.GetLength() > 2)
        return false;
    for (int i = 0; i < strText.GetLength(); ++i) {
        const char c = strText[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return ParseBlockNumber(strText) <= nCapacity;
}

void CNumberField::SetQuietly(CEdit& edit, const CString& strText) {
    m_bBusy = true;
    edit.SetWindowText(strText);
    m_bBusy = false;
}

void CNumberField::OnChange(CEdit& edit, CString& strAccepted, int nCapacity) {
    if (m_bBusy || !edit.GetSafeHwnd())
        return;
    m_bBusy = true;
    CString text;
    edit.GetWindowText(text);
    CString upper = text;
    upper.MakeUpper();
    int a = 0, b = 0;
    edit.GetSel(a, b);
    if (upper != text)
        edit.SetWindowText(upper);
    if (m_eCaret == CaretAfterKey::SelectRest) {
        edit.SetSel(b, -1);
        edit.SendMessage(EM_SCROLLCARET, 0, 0);
    } else if (upper != text) {
        edit.SetSel(a, b);
    }
    if (Acceptable(upper, nCapacity)) {
        strAccepted = upper;
    } else {
        edit.SetWindowText(strAccepted);
        edit.SetSel(0, -1);
    }
    m_bBusy = false;
}

void CNumberField::OnOk(CEdit& edit, CString& strAccepted) {
    if (strAccepted == "0" || strAccepted == "00") {
        strAccepted = "01";
        SetQuietly(edit, strAccepted);
    }
}

bool CNumberField::NumberFree(CEdit& edit, int nNumber, int nOldNumber, const COperandPool* pPool,
                              OperandKind kind) {
    if (nNumber == nOldNumber || pPool == nullptr)
        return true;
    const OperandGroup& g = pPool->Group(kind);
    if (nNumber >= 1 && nNumber <= (int)g.m_used.size() && g.m_used[(size_t)nNumber - 1] == 0)
        return true;
    CString msg;
    msg.Format("Timer %.2X double used!", nNumber);
    AfxMessageBox(msg, MB_OK);
    edit.SetFocus();
    edit.SetSel(0, -1);
    return false;
}

void RestoreParamText(CEdit& edit, const CString& strAccepted, int nCaret) {
    edit.SetWindowText(strAccepted);
    edit.SetSel(nCaret, -1);
    edit.SendMessage(EM_SCROLLCARET, 0, 0);
}

} // namespace fbd
