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

CString CMaskedBehavior::WalkAlongMask(const CString& strText) const {
    CString strResult;
    int nText = strText.GetLength(), nMask = m_strMask.GetLength();
    for (int i = 0, j = 0; i < nText && j < nMask; i++, j++) {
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
    return strResult;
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
    if (m_strMask.IsEmpty())
        return strText;
    // A number with a point keeps its value in the decimal variant: "1.5" under "##.##" is 01.5, not the 1
    // the walk would stop at.
    CString strForm;
    if (m_nVariant == Decimal && DecimalFormOf(strText, strForm))
        return strForm;
    return WalkAlongMask(strText);
}

CString CMaskedBehavior::GetValidText() const {
    return ValidTextOf(m_pEdit->GetEditText());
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

void CMaskedBehavior::SelectForPlacing(int nStart, int nEnd, int nTextLength) {
    if (nStart != nEnd)
        m_pEdit->SetEditSel(nStart, nEnd);
    else if (nTextLength < m_strMask.GetLength())
        m_pEdit->SetEditSel(nStart, nStart);
    else
        m_pEdit->SetEditSel(nStart, nStart + 1);
    m_pEdit->ScrollEditCaret();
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
    else if (strRest.Find('.') >= 0)
        return; // whole digits would stay between two points
    CString strForm;
    if (!DecimalFormOf(strText.Left(nStart) + "." + strRest, strForm))
        return;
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
        return;
    const CString strText = m_pEdit->GetEditText();
    int nText = strText.GetLength();

    if (!IsPrintableChar(nChar)) {
        // Backspace inside the text acts as Delete, so it only deletes where Delete may.
        if (nChar == VK_BACK && nStart < nText)
            m_pEdit->SendKeyDown(VK_DELETE);
        else
            DefaultChar(nChar, nRepCnt, nFlags);
        return;
    }

    char m = m_strMask[nStart];
    if (m != '#') {
        if (nChar == (unsigned char)m) {
            if (nStart >= nText) {
                DefaultChar(nChar, nRepCnt, nFlags);
            } else {
                // The decimal variant never puts a second literal beside the one the text has there.
                bool bOverwrite = nText >= nMask || (bDecimal && (m_bFbdBuild || strText[nStart] == m));
                m_pEdit->SetEditSel(nStart, bOverwrite ? nStart + 1 : nStart);
                m_pEdit->ScrollEditCaret();
                ReplaceSelWithChar(nChar);
            }
        } else if (IsDigitChar(nChar)) {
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
    if (nStart >= nText) {
        DefaultChar(nChar, nRepCnt, nFlags);
        return;
    }
    m_pEdit->SendKeyDown(VK_DELETE);
    if (bDecimal)
        m_pEdit->GetEditSel(nStart, nEnd);
    SelectForPlacing(nStart, nEnd, nText);
    ReplaceSelWithChar(nChar);
    if (!bDecimal)
        m_pEdit->SendChar('.'); // fills a '.' literal that follows; ignored anywhere else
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
        return;
    int nText = m_pEdit->GetEditText().GetLength();

    if (!IsPrintableChar(nChar)) {
        if (nChar == VK_BACK && nStart < nText)
            m_pEdit->SendKeyDown(m_bFbdBuild ? VK_LEFT : VK_DELETE);
        else
            OnCharMasked(nChar, nRepCnt, nFlags, m_bFbdBuild != FALSE);
        return;
    }

    char m = m_strMask[nStart];
    if (m == '#') {
        if (!IsHexDigitChar(nChar))
            return;
        if (m_bFbdBuild && nStart < nText)
            m_pEdit->SendKeyDown(VK_DELETE);
        SelectForPlacing(nStart, nEnd, nText);
        ReplaceSelWithChar(nChar);
        return;
    }
    if (nChar == (unsigned char)m) {
        if (nStart >= nText) {
            DefaultChar(nChar, nRepCnt, nFlags);
        } else {
            m_pEdit->SetEditSel(nStart, nStart + 1);
            m_pEdit->ScrollEditCaret();
            ReplaceSelWithChar(nChar);
        }
    } else if (IsDigitChar(nChar)) {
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
