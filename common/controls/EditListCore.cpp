// The packed records of the editable list. A text is stored only when it is a value of the row's type: the
// typing check keeps typed texts so, and a text that arrived another way (a paste) is refused at the store
// rather than written as garbage nibbles.
#include "common/controls/EditListCore.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr const char kDecimalDigits[] = "0123456789";
constexpr const char kSignedDigits[] = "-0123456789";
constexpr const char kHexDigits[] = "0123456789ABCDEFabcdef";

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The value of a cell text of a type, or nothing when the text is none: decimal texts are an optional sign
// (signed setting) and at most 5 digits; ranged texts at most 2 characters of the type's set.
std::optional<int> ValueOf(const CString& strText, int nType, BOOL bSignedValues) {
    CellTypeRule rule = CEditListCore::RuleFor(nType, bSignedValues);
    std::string s(strText.View());
    if (nType <= 1) {
        bool bNegative = bSignedValues && !s.empty() && s[0] == '-';
        std::string digits = bNegative ? s.substr(1) : s;
        if (digits.size() > (size_t)rule.nPadTo)
            return std::nullopt;
        int nValue = 0;
        for (char c : digits) {
            if (c < '0' || c > '9')
                return std::nullopt;
            nValue = nValue * 10 + (c - '0');
        }
        return bNegative ? -nValue : nValue;
    }
    if (s.size() > (size_t)rule.nPadTo)
        return std::nullopt;
    int nValue = 0;
    for (char c : s) {
        if (!std::strchr(rule.pszChars, c) || c == 0)
            return std::nullopt;
        nValue = nValue * 16 + HexValue(c);
    }
    return nValue;
}

// Five decimal digits of a magnitude 0..99999, most significant first.
void Digits5(int nValue, int d[5]) {
    for (int i = 4; i >= 0; i--) {
        d[i] = nValue % 10;
        nValue /= 10;
    }
}

} // namespace

CEditListCore::CEditListCore(EditorBuild build) : m_build(build) {}

CellTypeRule CEditListCore::RuleFor(int nType, BOOL bSignedValues) {
    switch (nType) {
        case 0:
        case 1:
            return bSignedValues ? CellTypeRule{kSignedDigits, 5, false, -32768, 32767}
                                 : CellTypeRule{kDecimalDigits, 5, false, 0, 0xFFFF};
        case 2:
        case 3:
            return {"012345678", 2, true, 0, 8};
        case 4:
        case 5:
        case 9:
        case 10:
            return {kHexDigits, 2, true, 0, 0x1F};
        case 6:
        case 7:
            return {"01234", 2, true, 0, 4};
        case 8:
            return {kHexDigits, 2, true, 0, 0xF0};
        default:
            return {kHexDigits, 2, true, 0, 0x0F};
    }
}

BOOL CEditListCore::AcceptChar(const CString& strText, int nSelStart, int nSelEnd, char c) const {
    if (m_build == EditorBuild::Fbd)
        return FALSE;
    if (m_nCurRow < 0 || m_nCurRow >= kEditListRows || c == 0)
        return FALSE;
    int nType = RowType(m_rows[m_nCurRow]);
    CellTypeRule rule = RuleFor(nType, m_bSignedValues);
    if (!std::strchr(rule.pszChars, c))
        return FALSE;
    int nLength = strText.GetLength();
    nSelStart = std::clamp(nSelStart, 0, nLength);
    nSelEnd = std::clamp(nSelEnd, nSelStart, nLength);
    if (nType <= 1 && m_bSignedValues) {
        if (c == '-' && nSelStart != 0)
            return FALSE;
        if (c != '-' && nSelStart >= 5 && (nLength == 0 || strText[0] != '-'))
            return FALSE;
    }
    CString strNew =
        strText.IsEmpty() ? CString(c, 1) : strText.Left(nSelStart) + CString(c, 1) + strText.Mid(nSelEnd);
    std::optional<int> value = ValueOf(strNew, nType, m_bSignedValues);
    return value && *value >= rule.nMin && *value <= rule.nMax;
}

std::optional<CString> CEditListCore::StoreText(const CString& strText, BOOL bCancelled) {
    // Esc keeps the cell's old text, and so the record keeps its old value too.
    if (bCancelled || m_nCurRow < 0 || m_nCurRow >= kEditListRows)
        return std::nullopt;
    if (m_build == EditorBuild::Fbd)
        return strText; // the FBD list's edit only reports its text
    BYTE* pRecord = m_rows[m_nCurRow];
    int nType = RowType(pRecord);
    CString strValue = strText.IsEmpty() ? CString("0") : strText;
    std::optional<int> value = ValueOf(strValue, nType, m_bSignedValues);
    CellTypeRule rule = RuleFor(nType, m_bSignedValues);
    if (!value || *value < rule.nMin || *value > rule.nMax)
        return std::nullopt;
    if (nType <= 1) {
        bool bNegative = strValue[0] == '-';
        int d[5];
        Digits5(bNegative ? -*value : *value, d);
        pRecord[2] = (BYTE)((bNegative ? 0x10 : 0x00) + d[0]);
        pRecord[3] = (BYTE)(d[1] * 16 + d[2]);
        pRecord[4] = (BYTE)(d[3] * 16 + d[4]);
        return strText;
    }
    if (*value == 0) {
        pRecord[3] = 1;
        return CString("01");
    }
    pRecord[3] = (BYTE)*value;
    return strText;
}

std::optional<CString> CEditListCore::RangeText(int nEntry, BOOL bSignedValues) {
    switch (nEntry) {
        case 0:
            return CString(bSignedValues ? "-32768~32767" : "0~65535");
        case 1:
        case 2:
            return CString("01~08");
        case 3:
        case 4:
        case 8:
        case 9:
            return CString("01~1F");
        case 5:
        case 6:
            return CString("01~04");
        case 7:
            return CString("01~F0");
        case 10:
        case 11:
        case 12:
            return CString("01~0F");
        default:
            return std::nullopt;
    }
}

CEditListCore::ComboTexts CEditListCore::SelectType(int nEntry) {
    ComboTexts texts;
    texts.strValue = nEntry == 0 ? "00000" : "01";
    texts.strRange = RangeText(nEntry, m_bSignedValues);
    // A type nibble holds 0..15: the entries 0..14 fit.
    if (m_nCurRow >= 0 && m_nCurRow < kEditListRows && nEntry >= 0 && nEntry <= 14) {
        BYTE* pRecord = m_rows[m_nCurRow];
        pRecord[2] = nEntry == 0 ? 0 : (BYTE)((nEntry + 1) * 16);
        pRecord[3] = nEntry == 0 ? 0 : 1;
        pRecord[4] = 0;
    }
    return texts;
}

CString CEditListCore::ValueText(const BYTE* pRecord) {
    int nType = RowType(pRecord);
    CString s;
    if (nType <= 1)
        s.Format("%s%.1X%.2X%.2X", nType == 1 ? "-" : "", pRecord[2] & 0x0F, pRecord[3], pRecord[4]);
    else if (nType >= 14)
        s = "00000";
    else
        s.Format("%.2X", pRecord[3]);
    return s;
}
