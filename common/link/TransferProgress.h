// Where a program transfer (Write, Read, Compare of either editor) shows how far it is: the phase's caption and
// the position in its range. The view's progress window implements it; the tests record the calls.
#pragma once

#include "platform/core/String.h"

class ITransferProgress {
public:
    virtual ~ITransferProgress() = default;
    virtual void ShowProgress(const CString& strCaption, int nPos, int nRange) = 0;
};
