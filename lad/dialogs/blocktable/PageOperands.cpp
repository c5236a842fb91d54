// The operand helpers of the table pages.
#include "lad/dialogs/blocktable/PageOperands.h"

#include "common/HexDigits.h"
#include "common/dialogs/OperandEdit.h"

#include <algorithm>

namespace lad {

bool PopupOperandBytes(const CAnalogAddrCombo& combo, BYTE& code, BYTE& ext, BYTE& number) {
    const CAnalogInDlg& in = *combo.m_pAnalogInDlg;
    const CAqAtDlg& aq = *combo.m_pAqAtDlg;
    if (in.m_bShown) {
        const int i = std::max(0, in.m_nChannel);
        switch (in.m_nScale) {
        case 1: code = (BYTE)(0xA1 + (i & 0x07)), ext = 0; return true;
        case 2: code = 0xA0, ext = 3, number = (BYTE)(0xE8 + (i & 0x07)); return true;
        case 3: code = 0xA0, ext = 3, number = (BYTE)(0xE4 + (i & 0x03)); return true;
        default: return false;
        }
    }
    if (aq.m_bShown) {
        const int i = std::max(0, aq.m_nChannel) & 0x03;
        switch (aq.m_nScale) {
        case 1: code = 0xA0, ext = (BYTE)(aq.m_nMode == 2 ? 2 : 1), number = (BYTE)(i + 1); return true;
        case 2: code = 0xA0, ext = 3, number = (BYTE)((aq.m_nMode == 2 ? 0xD4 : 0xCA) + i); return true;
        default: return false;
        }
    }
    return false;
}

void FillBasicSources(CComboBox& combo) {
    combo.ResetContent();
    for (const char* name : {"N", "V", "A", "T", "C"})
        combo.AddString(name);
}

bool AcceptReferenceText(CWnd& page, int nEdit, CString& strText, int nSource, bool bBasicModel, bool& bGuard,
                         int& nValue) {
    CString text;
    page.GetDlgItemText(nEdit, text);
    int start = 0, end = 0;
    page.SendDlgItemMessage(nEdit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    if (!ValidateOperandText(text, nSource, start, bBasicModel)) {
        bGuard = true;
        page.SetDlgItemText(nEdit, strText);
        bGuard = false;
        return false;
    }
    strText = text;
    CString shown;
    page.GetDlgItemText(nEdit, shown);
    if (shown != text) {
        bGuard = true;
        page.SetDlgItemText(nEdit, text);
        bGuard = false;
    }
    // A caret after the second character goes to the start, so the next digit overwrites the first.
    if (text.GetLength() == 1)
        start = 3;
    if (start == 2)
        page.SendDlgItemMessage(nEdit, EM_SETSEL, 0, 0);
    else
        page.SendDlgItemMessage(nEdit, EM_SETSEL, (WPARAM)start, (LPARAM)start);
    const CString digits = text.IsEmpty() || text == "0" || text == "00" ? CString("01")
                           : text.GetLength() == 1                      ? "0" + text
                                                                        : text;
    nValue = HexDigitValue(digits[0]) * 16 + HexDigitValue(digits[1]);
    return nValue >= 0;
}

int FullContactIndex(int nIndex, bool bBasicModel) {
    if (!bBasicModel)
        return nIndex;
    return nIndex >= 16 ? nIndex + 2 : nIndex >= 7 ? nIndex + 1 : nIndex;
}

bool ContactNumberAccepted(const CString& strText, int nKind, bool bBasicModel, int& nValue) {
    static constexpr int kMax[23] = {0,  12, 12, 4,  8,  12, 63, 63, 31, 31, 31, 31,
                                     12, 12, 4,  8,  12, 63, 63, 31, 31, 31, 31};
    if (strText == "00")
        return false;
    CString digits = strText.IsEmpty() || strText == "0" ? CString("01")
                     : strText.GetLength() == 1          ? "0" + strText
                                                         : strText.Right(2);
    const int hi = HexDigitValue(digits[0]), lo = HexDigitValue(digits[1]);
    if (hi < 0 || lo < 0)
        return false;
    int max = nKind >= 0 && nKind < 23 ? kMax[nKind] : 0;
    if (bBasicModel && max > 15)
        max = 15;
    nValue = hi * 16 + lo;
    return max == 0 || (nValue >= 1 && nValue <= max);
}

} // namespace lad
