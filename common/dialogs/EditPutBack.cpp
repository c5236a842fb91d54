// Putting back an edit's text after a key its dialog refuses.
#include "common/dialogs/EditPutBack.h"

#include <algorithm>

void PutBackRefusedKey(CEdit* pEdit, const CString& strRefused, const CString& strBefore) {
    if (pEdit == nullptr)
        return;
    int nStart = 0, nEnd = 0;
    pEdit->GetSel(nStart, nEnd);
    // The caret stood after what the key put in: step back over the characters the text gained.
    const int nCaret = std::clamp(nEnd - (strRefused.GetLength() - strBefore.GetLength()), 0, strBefore.GetLength());
    pEdit->SetWindowText(strBefore);
    pEdit->SetSel(nCaret, nCaret);
}
