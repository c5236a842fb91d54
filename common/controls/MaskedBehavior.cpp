// Masked and alphanumeric behaviours. The masked one never lets the text leave the mask's shape: a typed
// digit lands on the next '#' (putting the literals before it in first), a digit typed inside the text
// overwrites, and Delete only works at the end of the text.
#include "common/controls/MaskedBehavior.h"

#include "platform/core/String.h"

#include <string>

CMaskedBehavior::CMaskedBehavior(CValidatedEditCore* pEdit, const char* pszMask, Variant nVariant,
                                 BOOL bFbdBuild)
    : CEditBehavior(pEdit), m_strMask(pszMask ? pszMask : ""), m_nVariant(nVariant), m_bFbdBuild(bFbdBuild) {}

void CMaskedBehavior::SetMask(const char* pszMask) {
    CString strMask(pszMask ? pszMask : "");
    if (strMask == m_strMask)
        return;
    m_strMask = strMask;
    Redraw();
}

void CMaskedBehavior::SetMaskAndRedraw(const char* pszMask) {
    m_strMask = pszMask ? pszMask : "";
    Redraw();
}

bool CMaskedBehavior::IsMaskDigit(UINT nChar) const {
    // The hexadecimal edit's '#' places hold hex digits: its valid text keeps them.
    return m_nVariant == Hex ? IsHexDigitChar(nChar) : IsDigitChar(nChar);
}

CString CMaskedBehavior::WalkAlongMask(const CString& strText, int* pnUsed) const {
    CString strResult;
    int nText = strText.GetLength(), nMask = m_strMask.GetLength();
    int i = 0;
    for (int j = 0; i < nText && j < nMask; i++, j++) {
        char c = strText[i];
        if (IsMaskDigit((unsigned char)c)) {
            // Missing literals are put in front of a digit.
            while (j < nMask && m_strMask[j] != '#')
                strResult += m_strMask[j++];
            if (j >= nMask)
                break;
            strResult += c;
        } else {
            if (c != m_strMask[j])
                break;
            strResult += c;
        }
    }
    if (pnUsed)
        *pnUsed = i;
    return strResult;
}

bool CMaskedBehavior::IsInShape(const CString& strText) const {
    const int nText = strText.GetLength();
    if (nText > m_strMask.GetLength())
        return false;
    for (int i = 0; i < nText; i++) {
        const char m = m_strMask[i];
        if (m == '#' ? !IsMaskDigit((unsigned char)strText[i]) : strText[i] != m)
            return false;
    }
    return true;
}

bool CMaskedBehavior::DecimalFormOf(const CString& strText, CString& strForm) const {
    const int nMaskPoint = m_strMask.Find('.');
    const int nTextPoint = strText.Find('.');
    if (nMaskPoint < 0 || nTextPoint < 0)
        return false;
    int nWholeWidth = 0;
    for (int j = 0; j < nMaskPoint; j++)
        if (m_strMask[j] == '#')
            nWholeWidth++;
    int nPlaces = 0;
    while (nMaskPoint + 1 + nPlaces < m_strMask.GetLength() && m_strMask[nMaskPoint + 1 + nPlaces] == '#')
        nPlaces++;

    // The whole part: digits, and the literals the mask has there; the decimals: digits only.
    std::string whole, places;
    for (int i = 0; i < nTextPoint; i++) {
        const char c = strText[i];
        if (IsDigitChar((unsigned char)c))
            whole += c;
        else if (c == '#' || m_strMask.Left(nMaskPoint).Find(c) < 0)
            return false;
    }
    for (int i = nTextPoint + 1; i < strText.GetLength(); i++) {
        const char c = strText[i];
        if (!IsDigitChar((unsigned char)c))
            return false;
        places += c;
    }
    // Zeros that carry no value give way; any other digit that does not fit makes it no form of the number.
    while ((int)whole.size() > nWholeWidth && whole[0] == '0')
        whole.erase(0, 1);
    while ((int)places.size() > nPlaces && places.back() == '0')
        places.pop_back();
    if ((int)whole.size() > nWholeWidth || (int)places.size() > nPlaces)
        return false;
    whole.insert(0, size_t(nWholeWidth) - whole.size(), '0');
    strForm = WalkAlongMask(CString((whole + "." + places).c_str()));
    return true;
}

CString CMaskedBehavior::ValidTextOf(const CString& strText) const {
    if (m_strMask.IsEmpty() || IsInShape(strText))
        return strText;
    // A number with a point keeps its value: "1.5" under "##.##" is 01.5, not the 1 the walk would stop at.
    CString strForm;
    if (m_nVariant != Hex && DecimalFormOf(strText, strForm))
        return strForm;
    return WalkAlongMask(strText);
}

CString CMaskedBehavior::GetValidText() const {
    return ValidTextOf(m_pEdit->GetEditText());
}

bool CMaskedBehavior::RefusesText(const CString& strText, int nKeptTail) const {
    if (m_strMask.IsEmpty() || IsInShape(strText))
        return false;
    for (int i = 0; i < strText.GetLength(); i++) {
        const char c = strText[i];
        const bool bNumberChar = IsMaskDigit((unsigned char)c) || c == ' ' || c == '+' || c == '-' ||
                                 (c != '#' && m_strMask.Find(c) >= 0);
        if (!bNumberChar)
            return false; // no number: the walk keeps what it can
    }
    CString strForm;
    if (m_nVariant != Hex && DecimalFormOf(strText, strForm))
        return false;
    // Digits walked along the mask fill its places as typed ones would ("1234" under "##.##" is 12.34), but
    // only where no text of the edit stands behind them: in front of it the walk would move that text to
    // other places ("78" pasted before "12" under "###.#" would give 781.2).
    int nUsed = 0;
    WalkAlongMask(strText, &nUsed);
    return nUsed < strText.GetLength() || nKeptTail > 0;
}

void CMaskedBehavior::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    switch (m_nVariant) {
        case Plain:
            OnCharMasked(nChar, nRepCnt, nFlags, false);
            break;
        case Decimal:
            OnCharMasked(nChar, nRepCnt, nFlags, true);
            break;
        case Hex:
            OnCharHex(nChar, nRepCnt, nFlags);
            break;
    }
}

void CMaskedBehavior::Refuse() {
    m_pEdit->Beep(MB_ICONEXCLAMATION);
}

void CMaskedBehavior::AfterPlacing(bool bSendPoint) {
    // The '.' fills a '.' literal that follows and is ignored anywhere else, behind the mask's end as well.
    int nStart, nEnd;
    m_pEdit->GetEditSel(nStart, nEnd);
    if (bSendPoint && nStart < m_strMask.GetLength())
        m_pEdit->SendChar('.');
}

void CMaskedBehavior::JumpToDigit(int nStart, UINT nChar) {
    CString strRest = m_strMask.Mid(nStart);
    int k = strRest.Find('#');
    if (k <= 0)
        return;
    m_pEdit->SetEditSel(nStart, nStart + k);
    m_pEdit->ReplaceEditSel(strRest.Left(k), TRUE);
    m_pEdit->PostKeyPress(nChar);
}

void CMaskedBehavior::TypeLiteral(UINT nChar, int nStart, int nEnd, bool bAlwaysOverwrite, UINT nRepCnt,
                                  UINT nFlags) {
    CString strText = m_pEdit->GetEditText();
    if (nStart != nEnd && nEnd >= strText.GetLength()) {
        // The selection up to the end goes, as Delete takes it; the literal is then typed at the end.
        m_pEdit->SendKeyDown(VK_DELETE);
        m_pEdit->GetEditSel(nStart, nEnd);
        strText = m_pEdit->GetEditText();
    }
    const int nText = strText.GetLength();
    if (nStart >= nText) {
        DefaultChar(nChar, nRepCnt, nFlags);
        return;
    }
    // Where the text already holds the literal the caret moves past it: a second one beside it would leave
    // a text no number reads (12..3).
    const bool bOverwrite =
        bAlwaysOverwrite || nText >= m_strMask.GetLength() || strText[nStart] == m_strMask[nStart];
    m_pEdit->SetEditSel(nStart, bOverwrite ? nStart + 1 : nStart);
    m_pEdit->ScrollEditCaret();
    ReplaceSelWithChar(nChar);
}

CMaskedBehavior::SelectionDone CMaskedBehavior::TypeOverSelection(UINT nChar, int nStart, int nEnd,
                                                                  bool bSendPoint) {
    const CString strText = m_pEdit->GetEditText();
    const int nText = strText.GetLength(), nMask = m_strMask.GetLength();
    if (nEnd >= nText) {
        // Delete may take a selection up to the end; the digit then lands at the end of the text.
        m_pEdit->SendKeyDown(VK_DELETE);
        if (m_strMask[nStart] != '#')
            return SelectionDone::TypeAtCaret; // on a literal: jump to the next digit place
        // The selection as it was when the key came: a field whose change handler put a text back after the
        // Delete (a refused empty text) has that text replaced whole, as the selection stood over the old
        // one.
        m_pEdit->SetEditSel(nStart, nEnd);
        m_pEdit->ScrollEditCaret();
        ReplaceSelWithChar(nChar);
        AfterPlacing(bSendPoint);
        return SelectionDone::Handled;
    }
    int nPlaces = 0, nFirst = -1;
    for (int i = nStart; i < nEnd && i < nMask; i++) {
        if (m_strMask[i] == '#') {
            nPlaces++;
            if (nFirst < 0)
                nFirst = i;
        }
    }
    if (nPlaces == 0) {
        m_pEdit->SetEditSel(nStart, nStart);
        return SelectionDone::TypeAtCaret;
    }
    if (!CanAcceptChar(nChar))
        return SelectionDone::Handled;
    if (nPlaces == 1) {
        // One digit selected: the typed one takes its place, the literals around it stay.
        m_pEdit->SetEditSel(nFirst, nFirst + 1);
        m_pEdit->ScrollEditCaret();
        ReplaceSelWithChar(nChar);
        AfterPlacing(bSendPoint);
        return SelectionDone::Handled;
    }
    // Several digits selected: replaced as in a plain edit when that keeps the mask's shape. Otherwise the
    // digits behind the selection would have to move to other places (12.34 with 12 replaced by 5 reads
    // 5.34 in a plain edit), and the key is refused.
    if (!IsInShape(strText.Left(nStart) + CString((char)nChar, 1) + strText.Mid(nEnd))) {
        Refuse();
        return SelectionDone::Handled;
    }
    m_pEdit->SetEditSel(nStart, nEnd);
    m_pEdit->ScrollEditCaret();
    ReplaceSelWithChar(nChar);
    AfterPlacing(bSendPoint);
    return SelectionDone::Handled;
}

void CMaskedBehavior::PlaceAtCaret(UINT nChar, int nStart, bool bOverwriteLast, bool bSendPoint) {
    const CString strText = m_pEdit->GetEditText();
    const int nText = strText.GetLength();
    bool bInsert = false;
    if (!(bOverwriteLast && nStart == nText - 1) && nText < m_strMask.GetLength()) {
        // Inserting pushes the digits behind the caret on; where that would move a literal off its place the
        // digit overwrites instead, as in a full text.
        bInsert = IsInShape(strText.Left(nStart) + CString((char)nChar, 1) + strText.Mid(nStart));
    }
    m_pEdit->SetEditSel(nStart, bInsert ? nStart : nStart + 1);
    m_pEdit->ScrollEditCaret();
    ReplaceSelWithChar(nChar);
    AfterPlacing(bSendPoint);
}

void CMaskedBehavior::TypePointInWholePart(int nStart, int nEnd) {
    const int nPoint = m_strMask.Find('.');
    if (nPoint <= nStart || !CanAcceptChar('.'))
        return;
    const CString strText = m_pEdit->GetEditText();
    const int nText = strText.GetLength();
    nStart = nStart < nText ? nStart : nText;
    nEnd = nEnd < nStart ? nStart : nEnd < nText ? nEnd : nText;
    // What a plain edit would hold: the text before the selection, the point, the text behind it. A point
    // typed just before the text's own point is that point.
    CString strRest = strText.Mid(nEnd);
    if (!strRest.IsEmpty() && strRest[0] == '.')
        strRest = strRest.Mid(1);
    else if (strRest.Find('.') >= 0) {
        Refuse(); // whole digits would stay between two points
        return;
    }
    CString strForm;
    if (!DecimalFormOf(strText.Left(nStart) + "." + strRest, strForm)) {
        Refuse();
        return;
    }
    m_pEdit->SetText(strForm);
    m_pEdit->SetEditSel(nPoint + 1, nPoint + 1);
    m_pEdit->ScrollEditCaret();
}

void CMaskedBehavior::OnCharMasked(UINT nChar, UINT nRepCnt, UINT nFlags, bool bDecimal) {
    if (m_strMask.IsEmpty()) {
        DefaultChar(nChar, nRepCnt, nFlags);
        return;
    }
    int nStart, nEnd;
    m_pEdit->GetEditSel(nStart, nEnd);
    int nMask = m_strMask.GetLength();
    if (nStart >= nMask && nChar != VK_BACK)
        return; // the text fills the mask: a character typed behind it has no place and is ignored
    int nText = m_pEdit->GetEditText().GetLength();
    const bool bSendPoint = !bDecimal;

    if (!IsPrintableChar(nChar)) {
        if (nChar == VK_BACK && nStart < nText) {
            // Inside the text Backspace stands for the Delete key, whose rule lets it take only the end of
            // the text: characters are never pulled out of the middle of a masked text.
            m_pEdit->SendKeyDown(VK_DELETE);
        } else {
            DefaultChar(nChar, nRepCnt, nFlags);
        }
        return;
    }

    char m = m_strMask[nStart];
    if (m != '#') {
        if (nChar == (unsigned char)m) {
            TypeLiteral(nChar, nStart, nEnd, bDecimal && m_bFbdBuild, nRepCnt, nFlags);
        } else if (IsDigitChar(nChar)) {
            if (nStart != nEnd &&
                TypeOverSelection(nChar, nStart, nEnd, bSendPoint) == SelectionDone::Handled)
                return;
            m_pEdit->GetEditSel(nStart, nEnd);
            JumpToDigit(nStart, nChar);
        }
        return;
    }

    if (bDecimal && nChar == '.') {
        TypePointInWholePart(nStart, nEnd);
        return;
    }
    if (!IsDigitChar(nChar))
        return;
    if (nStart != nEnd) {
        TypeOverSelection(nChar, nStart, nEnd, bSendPoint);
        return;
    }
    if (nStart >= nText) {
        DefaultChar(nChar, nRepCnt, nFlags);
        return;
    }
    PlaceAtCaret(nChar, nStart, true, bSendPoint);
}

void CMaskedBehavior::OnCharHex(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (m_strMask.IsEmpty()) {
        OnCharMasked(nChar, nRepCnt, nFlags, m_bFbdBuild != FALSE);
        return;
    }
    int nStart, nEnd;
    m_pEdit->GetEditSel(nStart, nEnd);
    int nMask = m_strMask.GetLength();
    if (nStart >= nMask && nChar != VK_BACK)
        return; // the text fills the mask: a character typed behind it has no place and is ignored
    int nText = m_pEdit->GetEditText().GetLength();

    if (!IsPrintableChar(nChar)) {
        if (nChar == VK_BACK && nStart < nText) {
            if (m_bFbdBuild)
                m_pEdit->SendKeyDown(VK_LEFT);
            else
                m_pEdit->SendKeyDown(VK_DELETE); // as in the masked edit, under the Delete rule
        } else {
            OnCharMasked(nChar, nRepCnt, nFlags, m_bFbdBuild != FALSE);
        }
        return;
    }

    char m = m_strMask[nStart];
    if (m == '#') {
        if (!IsHexDigitChar(nChar))
            return;
        if (nStart != nEnd) {
            TypeOverSelection(nChar, nStart, nEnd, false);
            return;
        }
        if (nStart >= nText) {
            m_pEdit->SetEditSel(nStart, nStart);
            m_pEdit->ScrollEditCaret();
            ReplaceSelWithChar(nChar);
            return;
        }
        // FBD's edit sends Delete first, so a digit on the last character overwrites it.
        PlaceAtCaret(nChar, nStart, m_bFbdBuild != FALSE, false);
        return;
    }
    if (nChar == (unsigned char)m) {
        TypeLiteral(nChar, nStart, nEnd, true, nRepCnt, nFlags);
    } else if (IsDigitChar(nChar)) {
        if (nStart != nEnd && TypeOverSelection(nChar, nStart, nEnd, false) == SelectionDone::Handled)
            return;
        m_pEdit->GetEditSel(nStart, nEnd);
        JumpToDigit(nStart, nChar);
    }
}

void CMaskedBehavior::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_DELETE) {
        // Characters cannot be pulled out of the middle of a masked text.
        int nStart, nEnd;
        m_pEdit->GetEditSel(nStart, nEnd);
        int nText = m_pEdit->GetEditText().GetLength();
        if (nEnd >= nText || (nStart == nEnd && nStart == nText - 1))
            DefaultKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    DefaultKeyDown(nChar, nRepCnt, nFlags);
}

CAlphanumericBehavior::CAlphanumericBehavior(CValidatedEditCore* pEdit, int nMaxChars,
                                             const char* pszInvalidChars)
    : CEditBehavior(pEdit), m_nMaxChars(nMaxChars), m_strCharSet(pszInvalidChars ? pszInvalidChars : "") {}

void CAlphanumericBehavior::SetMaxChars(int nMaxChars) {
    if (nMaxChars == m_nMaxChars)
        return;
    m_nMaxChars = nMaxChars;
    Redraw();
}

CString CAlphanumericBehavior::GetValidText() const {
    CString strText = m_pEdit->GetEditText();
    // Walk whole characters, so that neither the cut nor the removal splits a double-byte character.
    std::string strResult;
    const char* p = strText.GetString();
    size_t nLeft = (size_t)strText.GetLength();
    while (nLeft > 0) {
        int nChar = platform::CharLength(p, nLeft);
        // The characters behind the maximum are cut before the set is removed.
        if (m_nMaxChars > 0 && (int)strResult.size() + nChar > m_nMaxChars)
            break;
        strResult.append(p, (size_t)nChar);
        p += nChar;
        nLeft -= (size_t)nChar;
    }
    CString strCut(std::move(strResult));
    std::string strKept;
    const char* q = strCut.GetString();
    nLeft = (size_t)strCut.GetLength();
    while (nLeft > 0) {
        int nChar = platform::CharLength(q, nLeft);
        if (!(nChar == 1 && m_strCharSet.Find(*q) >= 0))
            strKept.append(q, (size_t)nChar);
        q += nChar;
        nLeft -= (size_t)nChar;
    }
    return CString(std::move(strKept));
}

void CAlphanumericBehavior::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // A character of the set is refused, as the valid text would remove it.
    if (!m_strCharSet.IsEmpty() && IsPrintableChar(nChar) && nChar < 0x80 &&
        m_strCharSet.Find((char)nChar) >= 0) {
        m_pEdit->Beep(MB_ICONEXCLAMATION);
        return;
    }
    int nStart, nEnd;
    m_pEdit->GetEditSel(nStart, nEnd);
    int nText = m_pEdit->GetEditText().GetLength();
    if (m_nMaxChars > 0 && nText >= m_nMaxChars && IsPrintableChar(nChar)) {
        // A full text: a character inside it overwrites the one at the caret; at the end it is dropped.
        if (nStart < m_nMaxChars) {
            m_pEdit->SetEditSel(nStart, nStart + 1);
            m_pEdit->ScrollEditCaret();
            ReplaceSelWithChar(nChar);
        }
        return;
    }
    DefaultChar(nChar, nRepCnt, nFlags);
}
