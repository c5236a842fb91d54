// What the timer, counter and other table pages do alike with their operands: the bytes a popup choice of an
// analog-address combo gives, the typed reference number of a source (checked, cut, refused back to the
// previous text), and the check of a contact's number by its letter.
#pragma once

#include "lad/dialogs/blocktable/AnalogAddrCombo.h"

#include "platform/ui/Ui.h"

namespace lad {

// The image operand a channel chosen in one of combo's popups names: analog input A1-A8 (code 0xA1 + i), or
// the data register that holds the channel (0xA0, 3, DR E8-EF, E4-E7, CA-CD, D4-D7), or the AT/AQ channel
// itself (0xA0, 1 or 2, i + 1). False when no popup is shown or no scale is chosen.
bool PopupOperandBytes(const CAnalogAddrCombo& combo, BYTE& code, BYTE& ext, BYTE& number);
// After a popup choice was taken and the entry shown again: the popup of combo that is shown (the one whose
// choice was read) is repainted.
void RepaintShownPopup(const CAnalogAddrCombo& combo);

// The value of a five-digit constant typed into a field: the point dropped, left-padded with '0' to five
// digits, the first five read; -1 when one is no decimal digit.
long long FiveDigitValue(const CString& strText);
// The kind-nibble operand (three bytes) of a channel chosen in one of combo's popups; false when none.
bool PopupKindNibbleBytes(const CAnalogAddrCombo& combo, BYTE* b);
// A contact combo of a basic model's page: "Low", then the basic model's contact letters.
void FillBasicContacts(CWnd& page, int nCombo);

// A source combo of a basic model's page: only the first five kinds (N, V, A, T, C).
void FillBasicSources(CComboBox& combo);

// The reference number just typed into edit nEdit of a page, for source kind nSource: checked by the
// reference edit rule (common/dialogs/OperandEdit.h). Refused: the previous text strText goes back into the
// edit and false. Accepted: strText takes the text (cut to two characters after an overtype, "F0" for a
// data register beyond it), the caret is placed for the next digit and nValue is the number (an empty text,
// "0" and "00" count as 01). bGuard is held while the page writes the edit itself.
bool AcceptReferenceText(CWnd& page, int nEdit, CString& strText, int nSource, bool bBasicModel, bool& bGuard,
                         int& nValue);

// The output marker number just typed into edit nEdit for marker kind nMarkerKind (1 M, 2 N: 01-3F; any
// other kind takes any two hex digits), as AcceptReferenceText does it.
bool AcceptMarkerText(CWnd& page, int nEdit, CString& strText, int nMarkerKind, bool& bGuard, int& nValue);
// A two-digit number typed into edit nEdit that must lie in 01 to nMax (nMax 0: any two hex digits), as
// AcceptReferenceText does it.
bool AcceptRangedText(CWnd& page, int nEdit, CString& strText, int nMax, bool& bGuard, int& nValue);
// The number of a two-digit text: an empty text, "0" and "00" count as 01, one digit d as 0d; -1 when a
// character is no hex digit.
int TwoDigitValue(const CString& strText);

// A contact number typed for the contact of full-list index nKind (0 "Low", 1-22 I X Z Q Y M N T C R G and
// the lower-case forms): I X Y 01-0C, Z 01-04, Q 01-08, M N 01-3F, T C R G 01-1F (01-0F on a basic model
// for both); "Low" takes any. nValue is the number (an empty text and "0" count as 01).
// The last number of the contact of full-list index nKind (0 for "Low" and any other index).
int ContactNumberMax(int nKind, bool bBasicModel);
bool ContactNumberAccepted(const CString& strText, int nKind, bool bBasicModel, int& nValue);
// The contact number just typed into edit nEdit for the contact of full-list index nKind, as
// AcceptReferenceText does it (a third character typed overwrites the one at the caret), checked by
// ContactNumberAccepted; nOnly above 0 also refuses a number above it (a high-speed input: 01 or 02).
// Accepted, the field keeps the text as typed (an empty text, "0" or a single character stays so); the number
// it names (01 for an empty text and "0", 0c for one character c) is what OK stores.
bool AcceptContactText(CWnd& page, int nEdit, CString& strText, int nKind, bool bBasicModel, bool& bGuard,
                       int& nValue, int nOnly = 0);
// A basic model's contact list index moved to the full list (no N, n).
int FullContactIndex(int nIndex, bool bBasicModel);

} // namespace lad
