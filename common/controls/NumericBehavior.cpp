// The numeric behaviour. Whatever the user types, the text stays prefix + sign + grouped whole digits + point
// + decimals; a full part is overwritten rather than grown, the sign toggles from anywhere in the number and
// the point jumps the caret behind an existing point. After a change of grouping the caret stays in front of
// the digit it stood in front of.
#include "common/controls/NumericBehavior.h"

#include "platform/os/Locale.h"

#include <algorithm>
#include <string>

namespace {

// The first character of a locale value, or the default when it cannot be read.
char LocaleChar(LCTYPE type, char cDefault) {
    // Only the first character of the locale value is kept. A failed read or an empty value leaves
    // the default, so the sign, point and separator are always one byte each.
    char sz[260] = {};
    if (GetLocaleInfo(LOCALE_USER_DEFAULT, type, sz, (int)sizeof(sz)) > 0 && sz[0] != 0)
        return sz[0];
    return cDefault;
}

} // namespace

// A negative decimal count is clamped to 0. Grouping stays off (m_nDigitsInGroup 0) until SetMask
// finds a separator.
CNumericBehavior::CNumericBehavior(CValidatedEditCore* pEdit, int nMaxWholeDigits, int nMaxDecimalPlaces,
                                   BOOL bFbdBuild)
    : CEditBehavior(pEdit), m_nMaxWholeDigits(nMaxWholeDigits < 0 ? -nMaxWholeDigits : nMaxWholeDigits),
      m_nMaxDecimalPlaces(nMaxDecimalPlaces < 0 ? 0 : nMaxDecimalPlaces),
      m_bAllowNegative(nMaxWholeDigits >= 0), m_bFbdBuild(bFbdBuild) {
    // The locale reads replace the header's default characters. A later SetMask may replace them
    // again with the mask's own.
    m_cNegativeSign = LocaleChar(LOCALE_SNEGATIVESIGN, '-');
    m_cDecimalPoint = LocaleChar(LOCALE_SDECIMAL, '.');
    m_cGroupSeparator = LocaleChar(LOCALE_STHOUSAND, ',');
}

void CNumericBehavior::SetMask(const char* pszMask) {
    CString strMask(pszMask ? pszMask : "");
    m_nMaxWholeDigits = 0;
    m_nMaxDecimalPlaces = 0;
    m_nDigitsInGroup = 0;
    m_bAllowNegative = TRUE;
    m_strPrefix.Empty();
    int nLength = strMask.GetLength();
    int nPoint = -1;
    // The mask is scanned from the right, so the rightmost point is the one taken, and every '#'
    // before it is counted as a decimal. Trace of "#,###.##": two decimals, the point at 5, three
    // whole digits, the separator at 1 giving groups of 5-1-1 = 3, then one more whole digit, for
    // 4 and 2.
    for (int nPos = nLength - 1; nPos >= 0; nPos--) {
        char c = strMask[nPos];
        if (c == '#') {
            if (nPoint < 0)
                m_nMaxDecimalPlaces++;
            else
                m_nMaxWholeDigits++;
        } else if ((c == '.' || c == m_cDecimalPoint) && nPoint < 0) {
            // When the locale point is ',', the rightmost ',' of a mask matches this branch first
            // and becomes the point, not a separator.
            m_cDecimalPoint = c;
            nPoint = nPos;
        } else if (c == ',' || c == m_cGroupSeparator) {
            m_cGroupSeparator = c;
            // Only the separator nearest the point (or the end) sets the group size: the count of
            // characters between them. For "#,###" that is 5-1-1 = 3.
            if (m_nDigitsInGroup == 0)
                m_nDigitsInGroup = (nPoint < 0 ? nLength : nPoint) - nPos - 1;
        } else {
            // The first character from the right that is not '#', point or separator ends the
            // scan. It and everything left of it, '#' included, become the prefix: "T##" gives
            // "T".
            m_strPrefix = strMask.Left(nPos + 1);
            break;
        }
    }
    // Without a point, the '#' counted as decimals were whole digits: "T##" becomes 2 whole digits
    // and 0 decimals.
    if (nPoint < 0) {
        m_nMaxWholeDigits = m_nMaxDecimalPlaces;
        m_nMaxDecimalPlaces = 0;
    }
    Redraw();
}

CString CNumericBehavior::NumericTextOf(const CString& strText) const {
    CString strNumeric;
    const char* p = strText.GetString();
    size_t nLeft = (size_t)strText.GetLength();
    while (nLeft > 0) {
        // Double-byte characters are skipped as a whole, so their trail bytes are never read as
        // digits or signs.
        int nChar = platform::CharLength(p, nLeft);
        if (nChar == 1 && IsNumericChar(*p))
            strNumeric += *p;
        p += nChar;
        nLeft -= (size_t)nChar;
    }
    return strNumeric;
}

int CNumericBehavior::SeparatorCountOf(const CString& strText) const {
    int nCount = 0;
    for (int i = 0; i < strText.GetLength(); i++)
        if (strText[i] == m_cGroupSeparator)
            nCount++;
    return nCount;
}

CString CNumericBehavior::ValidTextOf(const CString& strText) const {
    int nPrefix = m_strPrefix.GetLength();
    std::string strSign, strWhole, strDecimals;
    bool bPoint = false;
    const char* p = strText.GetString();
    size_t nLeft = (size_t)strText.GetLength();
    for (int nPos = 0; nLeft > 0;) {
        int nChar = platform::CharLength(p, nLeft);
        char c = *p;
        p += nChar;
        nLeft -= (size_t)nChar;
        int nHere = nPos;
        nPos += nChar;
        if (nChar != 1)
            continue; // double-byte characters are never part of a number
        // The sign is kept only at the byte position right behind the prefix length and before any
        // digit. This position is checked whether or not the text really starts with the prefix.
        if (c == m_cNegativeSign && m_bAllowNegative && nHere == nPrefix && strSign.empty() &&
            strWhole.empty()) {
            strSign = c;
        } else if (IsDigitChar((unsigned char)c) && !bPoint) {
            // Whole digits beyond the maximum are dropped, not truncated from the left. With 3
            // whole digits and 2 decimals, "-12,345.678" gives "-", "123", a point, then "67"
            // before the scan stops, so "-123.67".
            if ((int)strWhole.size() < m_nMaxWholeDigits)
                strWhole += c;
        } else if (c == m_cDecimalPoint && !bPoint) {
            // A point where no decimals are allowed ends the scan, so any digits typed behind it
            // are lost too.
            if (m_nMaxDecimalPlaces <= 0)
                break;
            bPoint = true;
        } else if (IsDigitChar((unsigned char)c) && bPoint) {
            strDecimals += c;
            if ((int)strDecimals.size() >= m_nMaxDecimalPlaces)
                break;
        }
    }
    std::string strNumber = strSign;
    if (m_nDigitsInGroup > 0) {
        size_t nDigits = strWhole.size();
        for (size_t i = 0; i < nDigits; i++) {
            // A separator goes in front of each digit that has a multiple of the group size left
            // behind it. For "1234567" in groups of 3 that is in front of i = 1 and i = 4, giving
            // "1,234,567".
            if (i > 0 && (nDigits - i) % (size_t)m_nDigitsInGroup == 0)
                strNumber += m_cGroupSeparator;
            strNumber += strWhole[i];
        }
    } else {
        strNumber += strWhole;
    }
    // No sign, digits or point gives an empty text, the prefix included. A lone sign still yields
    // prefix + sign.
    if (strNumber.empty() && !bPoint)
        return CString();
    // The prefix is always rebuilt from m_strPrefix, whatever stood in front of the number.
    CString strResult = m_strPrefix + CString(strNumber);
    if (bPoint)
        strResult += m_cDecimalPoint + CString(strDecimals);
    return strResult;
}

CString CNumericBehavior::GetValidText() const {
    return ValidTextOf(m_pEdit->GetEditText());
}

int CNumericBehavior::MapPosition(const CString& strOld, const CString& strNew, int nPos) const {
    int nPrefix = m_strPrefix.GetLength();
    // A position inside the prefix keeps its place, clipped to the new length.
    if (nPos < nPrefix)
        return std::min(nPos, strNew.GetLength());
    // Numeric characters in front of the position, not counting those of a prefix that stands in the text.
    int nFrom = strOld.Left(nPrefix) == m_strPrefix ? nPrefix : 0;
    int nBefore = 0;
    for (int i = nFrom; i < nPos && i < strOld.GetLength(); i++)
        if (IsNumericChar(strOld[i]))
            nBefore++;
    // In front of the numeric character that followed them, or at the end.
    int nSeen = 0;
    // Trace from old "12345", caret at 1, to new "12,345". One numeric character lies in front, so
    // the result is the index of the second one: 1.
    for (int i = std::min(nPrefix, strNew.GetLength()); i < strNew.GetLength(); i++) {
        if (IsNumericChar(strNew[i])) {
            if (nSeen == nBefore)
                return i;
            nSeen++;
        }
    }
    return strNew.GetLength();
}

void CNumericBehavior::AdjustSeparators() {
    CString strOld = m_pEdit->GetEditText();
    int nStart, nEnd;
    m_pEdit->GetEditSel(nStart, nEnd);
    CString strValid = ValidTextOf(strOld);
    // When nothing valid is left, the part of the prefix in front of the caret stays. A half-typed
    // prefix is not wiped, and an empty text stays empty.
    if (strValid.IsEmpty())
        strValid = m_strPrefix.Left(std::min(nStart, m_strPrefix.GetLength()));
    if (strValid == strOld)
        return;
    // Both ends are mapped against the old text before it is replaced. They are set only after the
    // new text, which would otherwise move the caret.
    int nNewStart = MapPosition(strOld, strValid, nStart);
    int nNewEnd = MapPosition(strOld, strValid, nEnd);
    m_pEdit->SendSetText(strValid);
    m_pEdit->SetEditSel(nNewStart, nNewEnd);
}

void CNumericBehavior::TypeNormally(UINT nChar, UINT nRepCnt, UINT nFlags) {
    DefaultChar(nChar, nRepCnt, nFlags);
    AdjustSeparators();
}

void CNumericBehavior::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    int nStart, nEnd;
    m_pEdit->GetEditSel(nStart, nEnd);
    int nPrefix = m_strPrefix.GetLength();
    // Backspace always takes the number's path, even inside the prefix.
    if (nStart >= nPrefix || nChar == VK_BACK) {
        OnCharInNumber(nChar, nRepCnt, nFlags);
        return;
    }
    // The caret is inside the prefix.
    CString strText = m_pEdit->GetEditText();
    // Typing the prefix's own next character overwrites it when the text goes on, or appends it at
    // the end.
    if (nChar == (unsigned char)m_strPrefix[nStart]) {
        if (nStart < strText.GetLength()) {
            m_pEdit->SetEditSel(nStart, nStart + 1);
            ReplaceSelWithChar(nChar);
        } else {
            DefaultChar(nChar, nRepCnt, nFlags);
        }
        return;
    }
    bool bStartsNumber = IsDigitChar(nChar) || nChar == (unsigned char)m_cNegativeSign ||
                         nChar == (unsigned char)m_cDecimalPoint;
    // Inside the prefix, every character that cannot start a number is dropped.
    if (!bStartsNumber)
        return;
    // Complete the prefix from the caret on, then type the character behind it as in the number, which drops a
    // sign or a point the number does not take.
    m_pEdit->SetEditSel(nStart, std::min(nPrefix, strText.GetLength()));
    m_pEdit->ReplaceEditSel(m_strPrefix.Mid(nStart), TRUE);
    OnCharInNumber(nChar, nRepCnt, nFlags);
}

void CNumericBehavior::OnCharInNumber(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CString strText = m_pEdit->GetEditText();
    int nStart, nEnd;
    m_pEdit->GetEditSel(nStart, nEnd);
    int nPrefix = m_strPrefix.GetLength();
    int nText = strText.GetLength();
    CString strNumeric = NumericTextOf(strText);
    // The point is searched for only behind the prefix, so a point inside the prefix is not taken
    // for the number's.
    int nPointText = strText.Find(m_cDecimalPoint, std::min(nPrefix, nText));
    int nPointNumeric = strNumeric.Find(m_cDecimalPoint);

    if (nChar == (unsigned char)m_cNegativeSign && m_bAllowNegative) {
        if (nStart != nPrefix) {
            // Toggle the sign; the selection moves with the text.
            CSelectionKeeper sel(m_pEdit);
            // A numeric text that starts with the sign means the number is negative, since
            // ValidTextOf keeps a sign only in front of all digits.
            if (!strNumeric.IsEmpty() && strNumeric[0] == m_cNegativeSign) {
                int nSign = strText.Find(m_cNegativeSign, std::min(nPrefix, nText));
                strText.Delete(nSign);
                m_pEdit->SendSetText(strText);
                // The selection moves back only when it started behind the removed sign.
                if (sel.m_nStart > nSign)
                    sel.Shift(-1);
            } else {
                strText.Insert(nPrefix, m_cNegativeSign);
                m_pEdit->SendSetText(strText);
                sel.Shift(1);
            }
        } else if (nPrefix < nText && strText[nPrefix] == m_cNegativeSign) {
            m_pEdit->SetEditSel(nStart, nStart + 1);
            ReplaceSelWithChar(nChar);
        } else {
            TypeNormally(nChar, nRepCnt, nFlags);
        }
        return;
    }

    // When decimals are not allowed, the point skips this branch, and every later branch drops or
    // filters it.
    if (nChar == (unsigned char)m_cDecimalPoint && m_nMaxDecimalPlaces > 0) {
        if (nPointText >= 0)
            m_pEdit->SetEditSel(nPointText + 1, nPointText + 1);
        else
            TypeNormally(nChar, nRepCnt, nFlags);
        return;
    }

    if (IsDigitChar(nChar)) {
        if (nPointText < 0 || nStart <= nPointText) {
            int nWhole = 0;
            // Only digits in front of the numeric point count, so a sign does not use up a whole
            // digit.
            for (int i = 0; i < strNumeric.GetLength() && (nPointNumeric < 0 || i < nPointNumeric); i++)
                if (IsDigitChar((unsigned char)strNumeric[i]))
                    nWhole++;
            // A selection is typed over normally. ValidTextOf then drops any whole digit beyond
            // the maximum.
            if (nWhole < m_nMaxWholeDigits || nStart != nEnd) {
                TypeNormally(nChar, nRepCnt, nFlags);
                return;
            }
            // The whole part is full (and nothing is selected to make room): the digit overwrites the next
            // one, and is dropped behind the last.
            int nWholeEnd = nPointText < 0 ? nText : nPointText;
            int nNext = -1;
            // Trace with a maximum of 3, text "123", caret before '2' and '9' typed: the next
            // digit is at 1 and is overwritten, giving "193". With the caret behind '3', nNext
            // stays -1 and the digit is dropped.
            for (int i = nStart; i < nWholeEnd; i++)
                if (IsDigitChar((unsigned char)strText[i])) {
                    nNext = i;
                    break;
                }
            if (nNext < 0)
                return;
            if (m_bFbdBuild) {
                m_pEdit->SetEditSel(nNext, nNext + 1); // steps over a separator at the caret
            } else {
                // This path deletes whatever character stands at the caret through a sent Delete
                // key, then collapses the selection to where the caret ended up.
                m_pEdit->SendKeyDown(VK_DELETE);
                int nCaret, nUnused;
                m_pEdit->GetEditSel(nCaret, nUnused);
                m_pEdit->SetEditSel(nCaret, nCaret);
            }
            ReplaceSelWithChar(nChar);
            AdjustSeparators();
            return;
        }
        int nDecimals = nPointNumeric < 0 ? 0 : strNumeric.GetLength() - nPointNumeric - 1;
        // Decimals with room are typed normally. A full decimal part overwrites the character at
        // the caret: with 2 places, "1.25" with the caret before '2' and '7' typed gives "1.75".
        // At the end the digit is dropped.
        if (nDecimals < m_nMaxDecimalPlaces) {
            TypeNormally(nChar, nRepCnt, nFlags);
        } else if (nStart > nPointText && nStart < nText) {
            m_pEdit->SetEditSel(nStart, nStart + 1);
            ReplaceSelWithChar(nChar);
        }
        return;
    }

    // Control characters (backspace, Ctrl+V, Ctrl+X) take the edit's own path, and the result is
    // then rebuilt into valid form.
    if (!IsPrintableChar(nChar)) {
        DefaultChar(nChar, nRepCnt, nFlags);
        AdjustSeparators();
    }
    // Any other printable character is dropped.
}

void CNumericBehavior::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar != VK_DELETE) {
        DefaultKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    int nStart, nEnd;
    m_pEdit->GetEditSel(nStart, nEnd);
    int nPrefix = m_strPrefix.GetLength();
    int nText = m_pEdit->GetEditText().GetLength();
    // A Delete whose selection reached the end collapses the caret to the start of the old
    // selection after regrouping.
    if (nStart >= nPrefix || nText <= nPrefix) {
        DefaultKeyDown(nChar, nRepCnt, nFlags);
        AdjustSeparators();
        if (nEnd >= nText)
            m_pEdit->SetEditSel(nStart, nStart);
    } else if (nEnd >= nText) {
        DefaultKeyDown(nChar, nRepCnt, nFlags);
    }
}
