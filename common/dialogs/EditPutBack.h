// Putting back an edit's text after a key its dialog refuses.
#pragma once

#include "platform/ui/Edit.h"

// Shows strBefore again in the edit whose text became strRefused, the caret where the refused key went in, so the
// keys typed after it go on after the characters before it (setting the text alone leaves the caret at the text's
// start, and the next keys would go in front of them). The caller guards its own change handler.
void PutBackRefusedKey(CEdit* pEdit, const CString& strRefused, const CString& strBefore);
