// The operand helpers of the table pages.
#include "lad/dialogs/blocktable/PageOperands.h"

#include "lad/dialogs/blocktable/EntryBytes.h"

#include "common/HexDigits.h"
#include "common/dialogs/OperandEdit.h"

#include <algorithm>
#include <string>

namespace lad {

bool PopupOperandBytes(const CAnalogAddrCombo& combo, BYTE& code, BYTE& ext, BYTE& number) {
    const CAnalogInDlg& in = *combo.m_pAnalogInDlg;
    const CAqAtDlg& aq = *combo.m_pAqAtDlg;
    // The input popup is asked first; when it is shown the AQ/AT popup is not looked at.
    if (in.m_bShown) {
        // A channel of -1 (nothing chosen) is read as channel 0.
        const int i = std::max(0, in.m_nChannel);
        switch (in.m_nScale) {
        // Scale 1 names the analog input itself: channel 2 gives code 0xA3; number is left as the
        // caller had it.
        case 1: code = (BYTE)(0xA1 + (i & 0x07)), ext = 0; return true;
        // Scale 2 names the register holding the channel: channel 3 gives 0xA0, 3, 0xEB.
        case 2: code = 0xA0, ext = 3, number = (BYTE)(0xE8 + (i & 0x07)); return true;
        case 3: code = 0xA0, ext = 3, number = (BYTE)(0xE4 + (i & 0x03)); return true;
        default: return false;
        }
    }
    if (aq.m_bShown) {
        // Only four AQ/AT channels exist, so the channel is cut to 0-3.
        const int i = std::max(0, aq.m_nChannel) & 0x03;
        switch (aq.m_nScale) {
        // Mode 2 gives ext 2, any other mode ext 1; channel 0 gives number 1.
        case 1: code = 0xA0, ext = (BYTE)(aq.m_nMode == 2 ? 2 : 1), number = (BYTE)(i + 1); return true;
        case 2: code = 0xA0, ext = 3, number = (BYTE)((aq.m_nMode == 2 ? 0xD4 : 0xCA) + i); return true;
        default: return false;
        }
    }
    return false;
}

void RepaintShownPopup(const CAnalogAddrCombo& combo) {
    CAnalogPopup* popup = combo.m_pAnalogInDlg->m_bShown ? (CAnalogPopup*)combo.m_pAnalogInDlg
                          : combo.m_pAqAtDlg->m_bShown   ? (CAnalogPopup*)combo.m_pAqAtDlg
                                                         : nullptr;
    // A popup that has no window yet is not repainted.
    if (popup != nullptr && popup->GetSafeHwnd() != nullptr)
        popup->Invalidate();
}

long long FiveDigitValue(const CString& strText) {
    // "12.5" loses its point to "125", is padded to "00125" and reads 125; beyond five characters
    // only the first five count.
    std::string t = (const char*)strText;
    if (const size_t dot = t.find('.'); dot != std::string::npos)
        t.erase(dot, 1);
    if (t.size() < 5)
        t.insert(0, 5 - t.size(), '0');
    long long v = 0;
    for (size_t i = 0; i < 5; ++i) {
        const int d = HexDigitValue(t[i]);
        // HexDigitValue also accepts A-F, so values above 9 are refused here to keep the constant
        // decimal.
        if (d < 0 || d > 9)
            return -1;
        v = v * 10 + d;
    }
    return v;
}

bool PopupKindNibbleBytes(const CAnalogAddrCombo& combo, BYTE* b) {
    BYTE code = 0, ext = 0, number = 0;
    if (!PopupOperandBytes(combo, code, ext, number))
        return false;
    // Register and AT/AQ forms pass ext + 4 as the kind and the register or channel as the number;
    // a direct analog input passes kSrcA and its channel 1-8.
    if (code == 0xA0)
        WriteKindNibbleReference(ext + 4, number, b);
    else
        WriteKindNibbleReference(kSrcA, code - 0xA0, b);
    return true;
}

void FillBasicContacts(CWnd& page, int nCombo) {
    page.SendDlgItemMessage(nCombo, CB_RESETCONTENT);
    // "Low" takes index 0, so the letters start at 1 as OperandIndexFromLetter counts them.
    page.SendDlgItemMessage(nCombo, CB_ADDSTRING, 0, (LPARAM) "Low");
    // The basic model's letters: the full list without N and n.
    for (const char* p = "IXZQYMTCRGixzqymtcrg"; *p; ++p) {
        const char item[2] = {*p, 0};
        page.SendDlgItemMessage(nCombo, CB_ADDSTRING, 0, (LPARAM)item);
    }
}

void FillBasicSources(CComboBox& combo) {
    combo.ResetContent();
    for (const char* name : {"N", "V", "A", "T", "C"})
        combo.AddString(name);
}

namespace {

// The two-digit number edit: the text just typed checked by accept (which may rewrite it); refused, the
// previous text goes back; accepted, the caret is placed for the next digit and nValue is the number (an
// empty text, "0" and "00" count as 01).
template <typename Accept>
bool AcceptTwoDigitText(CWnd& page, int nEdit, CString& strText, bool& bGuard, int& nValue, Accept accept) {
    CString text;
    page.GetDlgItemText(nEdit, text);
    int start = 0, end = 0;
    page.SendDlgItemMessage(nEdit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    if (!accept(text, start)) {
        bGuard = true;
        page.SetDlgItemText(nEdit, strText);
        bGuard = false;
        return false;
    }
    // A caret after the second character goes to the start, so the next digit overwrites the first; after a
    // single character it goes to the end, where the next digit completes the number.
    if (text.GetLength() == 1)
        start = 3;
    nValue = TwoDigitValue(text);
    strText = text;
    CString shown;
    page.GetDlgItemText(nEdit, shown);
    // The edit is rewritten only when accept changed the text; bGuard lets the page's change
    // handler ignore the EN_CHANGE this raises.
    if (shown != text) {
        bGuard = true;
        page.SetDlgItemText(nEdit, text);
        bGuard = false;
    }
    // A caret after the second character goes to 0 (see above), so the next digit overtypes the
    // first.
    if (start == 2)
        page.SendDlgItemMessage(nEdit, EM_SETSEL, 0, 0);
    else
        page.SendDlgItemMessage(nEdit, EM_SETSEL, (WPARAM)start, (LPARAM)start);
    // A text with a non-hex character is kept in strText but reported false through the negative
    // value.
    return nValue >= 0;
}

} // namespace

int TwoDigitValue(const CString& strText) {
    // "7" becomes "07" and reads 7; "3F" reads 63; only the first two characters are read.
    const CString digits = strText.IsEmpty() || strText == "0" || strText == "00" ? CString("01")
                           : strText.GetLength() == 1                           ? "0" + strText
                                                                                : strText;
    const int hi = HexDigitValue(digits[0]), lo = HexDigitValue(digits[1]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

bool AcceptReferenceText(CWnd& page, int nEdit, CString& strText, int nSource, bool bBasicModel, bool& bGuard,
                         int& nValue) {
    return AcceptTwoDigitText(page, nEdit, strText, bGuard, nValue, [&](CString& text, int caret) {
        return ValidateOperandText(text, nSource, caret, bBasicModel);
    });
}

bool AcceptMarkerText(CWnd& page, int nEdit, CString& strText, int nMarkerKind, bool& bGuard, int& nValue) {
    // M and N take 01-3F.
    return AcceptRangedText(page, nEdit, strText, nMarkerKind == 1 || nMarkerKind == 2 ? 0x3F : 0, bGuard, nValue);
}

bool AcceptRangedText(CWnd& page, int nEdit, CString& strText, int nMax, bool& bGuard, int& nValue) {
    return AcceptTwoDigitText(page, nEdit, strText, bGuard, nValue, [&](CString& text, int caret) {
        // The reference rule with no range (the constant kind), then 01 to nMax.
        if (!ValidateOperandText(text, kSrcConst, caret, false))
            return false;
        // An empty text or "0" stands for 01, which every range holds.
        if (nMax <= 0 || text.IsEmpty() || text == "0")
            return true;
        const int v = TwoDigitValue(text);
        return v >= 1 && v <= nMax;
    });
}

bool AcceptContactText(CWnd& page, int nEdit, CString& strText, int nKind, bool bBasicModel, bool& bGuard,
                       int& nValue, int nOnly) {
    return AcceptTwoDigitText(page, nEdit, strText, bGuard, nValue, [&](CString& text, int caret) {
        // The reference rule with no range (a third character overtypes), then the contact's range.
        if (!ValidateOperandText(text, kSrcConst, caret, false))
            return false;
        int value = 0;
        if (!ContactNumberAccepted(text, nKind, bBasicModel, value))
            return false;
        // nOnly of 2 takes 01 and 02 only, on top of the contact's own range.
        return nOnly == 0 || value <= nOnly;
    });
}

int FullContactIndex(int nIndex, bool bBasicModel) {
    if (!bBasicModel)
        return nIndex;
    // Basic indexes from 7 on skip the full list's N: basic T at 7 becomes 8.
    return nIndex >= 16 ? nIndex + 2 : nIndex >= 7 ? nIndex + 1 : nIndex;
}

int ContactNumberMax(int nKind, bool bBasicModel) {
    // Indexed by full list position: I X Y 12, Z 4, Q 8, M N 63, T C R G 31, then the same for the
    // lower-case forms.
    static constexpr int kMax[23] = {0,  12, 12, 4,  8,  12, 63, 63, 31, 31, 31, 31,
                                     12, 12, 4,  8,  12, 63, 63, 31, 31, 31, 31};
    const int max = nKind >= 0 && nKind < 23 ? kMax[nKind] : 0;
    // A basic model caps the 31 and 63 ranges at 15.
    return bBasicModel && max > 15 ? 15 : max;
}

bool ContactNumberAccepted(const CString& strText, int nKind, bool bBasicModel, int& nValue) {
    // "00" is refused outright, unlike TwoDigitValue, which reads it as 01.
    if (strText == "00")
        return false;
    CString digits = strText.IsEmpty() || strText == "0" ? CString("01")
                     : strText.GetLength() == 1          ? "0" + strText
                                                         : strText.Right(2);
    const int hi = HexDigitValue(digits[0]), lo = HexDigitValue(digits[1]);
    if (hi < 0 || lo < 0)
        return false;
    const int max = ContactNumberMax(nKind, bBasicModel);
    nValue = hi * 16 + lo;
    // A maximum of 0 (Low or an unknown index) takes any two hex digits, 00 included.
    return max == 0 || (nValue >= 1 && nValue <= max);
}

} // namespace lad
