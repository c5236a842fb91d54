// The number field of the block dialogs that carry a number of their own (timer, counter, clock switch,
// comparator ...): while the user types it holds one or two hexadecimal digits, upper case, whose value does
// not exceed the limit the dialog gives (the model's count of the kind, or the kind's own limit where the
// field takes numbers past the model's count and OK refuses them). A value of 0 passes here; OK turns "0" and
// "00" into "01".
#pragma once

#include "fbd/program/OperandPool.h"

#include "platform/ui/Ui.h"

namespace fbd {

class CNumberField {
public:
    // Where a key the field takes leaves the caret: where the key put it (the timer, counter, clock switch,
    // comparator and MODBUS fields), or at the start of a selection that runs to the end of the text, so the
    // next key replaces the rest (the AS, MD, MX, PID, data register and ramp fields).
    enum class CaretAfterKey { Kept, SelectRest };

    explicit CNumberField(CaretAfterKey eCaret = CaretAfterKey::Kept) : m_eCaret(eCaret) {}

    // Whether a text (upper case already) may stand in the field.
    static bool Acceptable(const CString& strText, int nCapacity);

    // The field's EN_CHANGE: upper-cases the text in place (the caret as CaretAfterKey says), and gives a
    // refused text the last accepted one back with all of it selected. strAccepted is the member that holds
    // the number text.
    void OnChange(CEdit& edit, CString& strAccepted, int nCapacity);
    // OK: "0" and "00" become "01" in the member and the field.
    void OnOk(CEdit& edit, CString& strAccepted);
    // The field's text set by the dialog itself, without the change rules.
    void SetQuietly(CEdit& edit, const CString& strText);
    // OK's test of a changed number against the kind's group of the pool: a number in use, or one the pool
    // has no flag for, is refused with "Timer %.2X double used!" and the field selected for another try. True
    // when the number may be taken (unchanged, no pool, or free).
    static bool NumberFree(CEdit& edit, int nNumber, int nOldNumber, const COperandPool* pPool,
                           OperandKind kind);

private:
    CaretAfterKey m_eCaret;
    bool m_bBusy = false;
};

// A parameter field's refused keystroke: the last accepted text comes back, selected from the caret the key
// left (nCaret) to its end and scrolled into view, so the next key typed replaces the rest of the text. The
// caller keeps its own change notification quiet meanwhile.
void RestoreParamText(CEdit& edit, const CString& strAccepted, int nCaret);

} // namespace fbd
