// The masked and the alphanumeric behaviours of the validating edit. A mask such as "##.##" keeps a text in
// shape: each '#' takes one digit, every other character is a literal the behaviour puts in by itself; digits
// cannot be pulled out of the middle of a masked text. The alphanumeric behaviour limits a free text's length
// and keeps a set of characters out of it.
#pragma once

#include "common/controls/ValidatedEditCore.h"

class CMaskedBehavior : public CEditBehavior {
public:
    // How typed characters are placed: the plain masked rules; the decimal variant (a '.' typed in the whole
    // part right-aligns it, used by CDecimalMaskedEdit and by every FBD masked edit); the hexadecimal edit's
    // rules (CHexMaskedEdit: '#' takes 0-9, A-F, a-f).
    enum Variant { Plain, Decimal, Hex };

    CMaskedBehavior(CValidatedEditCore* pEdit, const char* pszMask = "", Variant nVariant = Plain,
                    BOOL bFbdBuild = FALSE);

    // Stores the mask when it differs and shows the text in its valid form.
    void SetMask(const char* pszMask);
    // The same, redrawn even when the mask is the one it had.
    void SetMaskAndRedraw(const char* pszMask);
    const CString& GetMask() const { return m_strMask; }

    CString GetValidText() const override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    // The valid form of a text under the mask.
    CString ValidTextOf(const CString& strText) const;

    CString m_strMask;
    Variant m_nVariant;
    BOOL m_bFbdBuild;

private:
    bool IsMaskDigit(UINT nChar) const;
    void OnCharMasked(UINT nChar, UINT nRepCnt, UINT nFlags, bool bDecimal);
    void OnCharHex(UINT nChar, UINT nRepCnt, UINT nFlags);
    // A decimal digit typed on a literal: the literals up to the next '#' are put in and the key is typed
    // again.
    void JumpToDigit(int nStart, UINT nChar);
    // The decimal variant's '.' typed on a '#' before the mask's point: the point ends the whole part where
    // it is typed, as in a plain edit (the selection goes, the digits behind it become the decimals), and the
    // text is laid into the mask with the caret behind the point. Where that would leave two points or more
    // digits than the mask holds, nothing changes.
    void TypePointInWholePart(int nStart, int nEnd);
    // The decimal variant's form of a number with a point: the whole part right-aligned with zeros to the
    // mask's whole digits (leading zeros beyond them dropped), the decimals as given (trailing zeros beyond
    // the mask's places dropped), the mask's literals put in. False when the text is no such number or does
    // not fit the mask.
    bool DecimalFormOf(const CString& strText, CString& strForm) const;
    // The plain walk of the text along the mask.
    CString WalkAlongMask(const CString& strText) const;
    // Where a character placed inside the text goes: over the selection, inserted while the text is shorter
    // than the mask, else over the character at the caret.
    void SelectForPlacing(int nStart, int nEnd, int nTextLength);
};

class CAlphanumericBehavior : public CEditBehavior {
public:
    CAlphanumericBehavior(CValidatedEditCore* pEdit, int nMaxChars = 0, const char* pszInvalidChars = "");

    void SetMaxChars(int nMaxChars);
    int GetMaxChars() const { return m_nMaxChars; }

    CString GetValidText() const override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    int m_nMaxChars;      // 0 = no limit
    CString m_strCharSet; // the characters kept out of the text
};

// The characters CMultiMaskEdit keeps out of a free text.
inline constexpr char kMultiMaskInvalidChars[] = "%'*\"+?><:\\";
