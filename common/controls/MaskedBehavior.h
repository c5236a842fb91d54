// The masked and the alphanumeric behaviours of the validating edit. A mask such as "##.##" keeps a text in
// shape: each '#' takes one digit, every other character is a literal the behaviour puts in by itself; digits
// cannot be pulled out of the middle of a masked text. The alphanumeric behaviour limits a free text's length
// and keeps a set of characters out of it.
#pragma once

#include "common/controls/ValidatedEditCore.h"

class CMaskedBehavior : public CEditBehavior {
public:
    // How typed characters are placed: the plain masked rules; the decimal variant (a '.' typed in the whole
    // part ends it there and right-aligns it, used by CDecimalMaskedEdit and by every FBD masked edit); the
    // hexadecimal edit's rules (CHexMaskedEdit: '#' takes 0-9, A-F, a-f). In every variant a key either
    // leaves the text in the mask's shape holding what was typed, or changes nothing.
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
    // A number (digits, the mask's literals, blanks, signs) that is not in the mask's shape and whose valid
    // form would read as another number is refused: pasting or setting "123.4" under "##.##" would show 12.3.
    // A number with a point that fits is laid into the mask, digits alone fill its places when nothing of the
    // old text stands behind them (nKeptTail 0). A text with other characters keeps the walk along the mask
    // ("1a2" under "####" shows 1).
    bool RefusesText(const CString& strText, int nKeptTail) const override;

    // The valid form of a text under the mask.
    CString ValidTextOf(const CString& strText) const;
    // Whether a text stands in the mask's shape: a digit on each '#', each literal on its own place, no
    // longer than the mask.
    bool IsInShape(const CString& strText) const;

    CString m_strMask;
    Variant m_nVariant;
    BOOL m_bFbdBuild;

private:
    // What a typed digit does with a selection before it is placed.
    enum class SelectionDone { Handled, TypeAtCaret };

    bool IsMaskDigit(UINT nChar) const;
    void OnCharMasked(UINT nChar, UINT nRepCnt, UINT nFlags, bool bDecimal);
    void OnCharHex(UINT nChar, UINT nRepCnt, UINT nFlags);
    // A literal typed on its own place: a selection up to the end goes first; at the end of the text the
    // literal is typed; where the text already holds it the caret moves past it (never a second one beside
    // it); elsewhere it is inserted while the text is shorter than the mask, else it overwrites.
    // bAlwaysOverwrite: the literal overwrites its place in every case (FBD's decimal variant, the
    // hexadecimal edit).
    void TypeLiteral(UINT nChar, int nStart, int nEnd, bool bAlwaysOverwrite, UINT nRepCnt, UINT nFlags);
    // A decimal digit typed on a literal: the literals up to the next '#' are put in and the key is typed
    // again.
    void JumpToDigit(int nStart, UINT nChar);
    // A digit typed over a selection. A selection up to the end of the text goes first (Delete may take it)
    // and the digit is typed at the caret; one holding a single digit place has that digit overwritten; one
    // holding more is replaced as in a plain edit when that keeps the mask's shape; otherwise the key is
    // refused.
    SelectionDone TypeOverSelection(UINT nChar, int nStart, int nEnd, bool bSendPoint);
    // A digit typed with the caret on a '#' inside the text: on the last character it overwrites it; inside
    // a text shorter than the mask it is inserted where that keeps the mask's shape; anywhere else it
    // overwrites the digit at the caret. bOverwriteLast: the last character is overwritten (the Delete key
    // goes first), as in every variant but LAD's hexadecimal edit.
    void PlaceAtCaret(UINT nChar, int nStart, bool bOverwriteLast, bool bSendPoint);
    // After a digit placed inside the text, the plain variant types a '.' that fills a '.' literal following
    // the caret (and is ignored anywhere else).
    void AfterPlacing(bool bSendPoint);
    // The decimal variant's '.' typed on a '#' before the mask's point: the point ends the whole part where
    // it is typed, as in a plain edit (the selection goes, the digits behind it become the decimals), and the
    // text is laid into the mask with the caret behind the point. Where that would leave two points or more
    // digits than the mask holds, the key is refused.
    void TypePointInWholePart(int nStart, int nEnd);
    // A digit pressed with no room that keeps its value: nothing changes, the edit beeps.
    void Refuse();
    // The form of a number with a point: the whole part right-aligned with zeros to the mask's whole digits
    // (leading zeros beyond them dropped), the decimals as given (trailing zeros beyond the mask's places
    // dropped), the mask's literals put in. False when the text is no such number or does not fit the mask.
    bool DecimalFormOf(const CString& strText, CString& strForm) const;
    // The plain walk of the text along the mask; *pnUsed: how many characters of the text it took.
    CString WalkAlongMask(const CString& strText, int* pnUsed = nullptr) const;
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
