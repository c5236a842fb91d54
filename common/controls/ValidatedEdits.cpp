// The behaviour sets of the validating edit classes, per editor build, and the multi-mask choice.
#include "common/controls/ValidatedEdits.h"

namespace {

// The hexadecimal class gets the Hex variant in either build; any other class gets Decimal in the
// FBD build, and in the LAD build only DecimalMasked does, so a LAD multi-mask edit's masked
// behaviour is Plain.
CMaskedBehavior::Variant MaskedVariantFor(EditClass nClass, EditorBuild build) {
    if (nClass == EditClass::HexMasked)
        return CMaskedBehavior::Hex;
    // Every masked edit of the FBD build right-aligns on '.'; in the LAD build only CDecimalMaskedEdit does.
    if (nClass == EditClass::DecimalMasked || build == EditorBuild::Fbd)
        return CMaskedBehavior::Decimal;
    return CMaskedBehavior::Plain;
}

} // namespace

CMaskedEditBehaviors::CMaskedEditBehaviors(CValidatedEditCore* pEdit, EditClass nClass, EditorBuild build,
                                           const char* pszMask)
    : m_behavior(pEdit, pszMask, MaskedVariantFor(nClass, build), build == EditorBuild::Fbd) {
    // Overrides the class the CValidatedEdit constructor set (Masked by default); the edit only
    // points at the behaviour, which this set owns.
    pEdit->m_nEditClass = nClass;
    pEdit->m_pBehavior = &m_behavior;
}

// The Integer class always gets zero decimal places, whatever nMaxDecimalPlaces says.
CNumericEditBehaviors::CNumericEditBehaviors(CValidatedEditCore* pEdit, EditClass nClass, EditorBuild build,
                                             int nMaxWholeDigits, int nMaxDecimalPlaces)
    : m_behavior(pEdit, nMaxWholeDigits, nClass == EditClass::Integer ? 0 : nMaxDecimalPlaces,
                 build == EditorBuild::Fbd) {
    pEdit->m_nEditClass = nClass;
    pEdit->m_pBehavior = &m_behavior;
}

// All four behaviours are built at once and live as long as the edit; SetMask only moves the
// pointer, so switching masks keeps each behaviour's own state.
CMultiMaskBehaviors::CMultiMaskBehaviors(CValidatedEditCore* pEdit, EditorBuild build)
    : m_alphanumeric(pEdit, 0, kMultiMaskInvalidChars), m_numeric(pEdit, 9, 4, build == EditorBuild::Fbd),
      m_masked(pEdit, "", MaskedVariantFor(EditClass::MultiMask, build), build == EditorBuild::Fbd),
      m_date(pEdit), m_pCurrent(&m_alphanumeric), m_pEdit(pEdit) {
    pEdit->m_nEditClass = EditClass::MultiMask;
    pEdit->m_pBehavior = m_pCurrent;
}

void CMultiMaskBehaviors::SetMask(const char* pszMask) {
    CString strMask(pszMask ? pszMask : "");
    int nFirst = strMask.Find('#');
    if (nFirst < 0) {
        m_pCurrent = &m_alphanumeric;
        m_pEdit->m_pBehavior = m_pCurrent;
        m_alphanumeric.SetMaxChars(strMask.GetLength());
        return;
    }
    if (strMask == "##/##/####") {
        m_pCurrent = &m_date;
        m_pEdit->m_pBehavior = m_pCurrent;
        m_pEdit->Redraw();
        return;
    }
    // A '#' exists here, so the mask is not empty; characters before the first '#' are not
    // checked, so "$##" is numeric while "(###)", ending in ')', is masked.
    bool bNumeric = strMask[strMask.GetLength() - 1] == '#';
    for (int i = nFirst + 1; bNumeric && i < strMask.GetLength(); i++) {
        char c = strMask[i];
        bNumeric = c == '#' || c == m_numeric.m_cDecimalPoint || c == m_numeric.m_cGroupSeparator;
    }
    if (bNumeric) {
        m_pCurrent = &m_numeric;
        m_pEdit->m_pBehavior = m_pCurrent;
        m_numeric.SetMask(strMask);
        return;
    }
    m_pCurrent = &m_masked;
    m_pEdit->m_pBehavior = m_pCurrent;
    m_masked.SetMaskAndRedraw(strMask);
}

int HexTextToInt(const CString& strText) {
    CString strUpper = strText;
    strUpper.MakeUpper();
    unsigned int nValue = 0, nPower = 1;
    // Reads from the last character with a place value that grows by 16: "1F" gives 15 + 1*16 =
    // 31, and "1G" gives 16 since G counts as 0 but keeps its place.
    for (int i = strUpper.GetLength() - 1; i >= 0; i--, nPower *= 16) {
        char c = strUpper[i];
        unsigned int nDigit = 0;
        if (c >= '0' && c <= '9')
            nDigit = (unsigned)(c - '0');
        else if (c >= 'A' && c <= 'F')
            nDigit = (unsigned)(c - 'A' + 10);
        nValue += nDigit * nPower;
    }
    return (int)nValue;
}
