// What the concrete validating edit classes add to the core: the behaviours each class holds, the choice of
// behaviour by mask of CMultiMaskEdit, and the hexadecimal text value. The window classes (CMaskedEdit,
// CDecimalMaskedEdit, CHexMaskedEdit, CNumericEdit, CIntegerEdit, CMultiMaskEdit) hold one of these sets.
#pragma once

#include "common/controls/DateBehavior.h"
#include "common/controls/MaskedBehavior.h"
#include "common/controls/EditorBuild.h"
#include "common/controls/NumericBehavior.h"

// The behaviour set of one single-behaviour class, built for an editor; makes itself the edit's behaviour.
// Masked: the LAD plain rules, or the FBD decimal variant. DecimalMasked: the decimal variant (LAD only).
// HexMasked: the hexadecimal rules of either build. Numeric: whole and decimal digits. Integer: whole digits.
class CMaskedEditBehaviors {
public:
    CMaskedEditBehaviors(CValidatedEditCore* pEdit, EditClass nClass, EditorBuild build,
                         const char* pszMask = "");
    CMaskedBehavior m_behavior;
};

class CNumericEditBehaviors {
public:
    // CNumericEdit (EditClass::Numeric) or CIntegerEdit (EditClass::Integer, no decimal places).
    CNumericEditBehaviors(CValidatedEditCore* pEdit, EditClass nClass, EditorBuild build, int nMaxWholeDigits,
                          int nMaxDecimalPlaces = 0);
    CNumericBehavior m_behavior;
};

// The four behaviours of a CMultiMaskEdit and the current one; the alphanumeric one is current until SetMask.
class CMultiMaskBehaviors {
public:
    CMultiMaskBehaviors(CValidatedEditCore* pEdit, EditorBuild build);

    // Chooses the behaviour for the mask: no '#' the alphanumeric one limited to the mask's length; exactly
    // "##/##/####" the date one; '#' followed only by '#', the numeric point or separator, ending in '#', the
    // numeric one; any other mask the masked one (redrawn even when the mask is unchanged).
    void SetMask(const char* pszMask);

    CAlphanumericBehavior m_alphanumeric;
    CNumericBehavior m_numeric;
    CMaskedBehavior m_masked;
    CDateBehavior m_date;
    CEditBehavior* m_pCurrent;

private:
    CValidatedEditCore* m_pEdit;
};

// The value of a hexadecimal text ("0a1F" gives 2591); characters that are no hex digit count as 0.
int HexTextToInt(const CString& strText);
