// The numeric behaviour of the validating edit: an optional prefix, an optional negative sign, at most so
// many whole digits with group separators put in by the behaviour, and at most so many decimal places. The
// sign, point and separator characters are the user's locale values unless a mask names them.
#pragma once

#include "common/controls/ValidatedEditCore.h"

class CNumericBehavior : public CEditBehavior {
public:
    // A negative nMaxWholeDigits forbids negative numbers; its magnitude is the maximum.
    CNumericBehavior(CValidatedEditCore* pEdit, int nMaxWholeDigits = 9, int nMaxDecimalPlaces = 4,
                     BOOL bFbdBuild = FALSE);

    // Derives every setting from a mask: "#####" 5 whole digits; "###.#" 3 and 1; "#,###.##" 4 and 2 in
    // groups of 3; "T##" the prefix "T" and 2 whole digits. Then shows the text in its valid form.
    void SetMask(const char* pszMask);

    CString GetValidText() const override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    CString ValidTextOf(const CString& strText) const;
    // The digits, the negative sign and the decimal point of a text, in order.
    CString NumericTextOf(const CString& strText) const;
    int SeparatorCountOf(const CString& strText) const;

    int m_nMaxWholeDigits;
    int m_nMaxDecimalPlaces;
    BOOL m_bAllowNegative;
    char m_cNegativeSign = '-';
    char m_cDecimalPoint = '.';
    char m_cGroupSeparator = ',';
    int m_nDigitsInGroup = 0; // 0 = no grouping
    CString m_strPrefix;
    BOOL m_bFbdBuild;

private:
    bool IsNumericChar(char c) const {
        return IsDigitChar((unsigned char)c) || c == m_cNegativeSign || c == m_cDecimalPoint;
    }
    // Sets the valid text and keeps the caret in front of the same digit.
    void AdjustSeparators();
    // Where position nPos of strOld (behind the prefix) stands in strNew: in front of the same numeric
    // character.
    int MapPosition(const CString& strOld, const CString& strNew, int nPos) const;
    // Typing a character the edit's own way, then the grouping put right.
    void TypeNormally(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnCharInNumber(UINT nChar, UINT nRepCnt, UINT nFlags);
};
