// Where a program transfer (Write, Read, Compare of either editor) shows how far it is: the phase's caption
// and the position in its range. The view's progress window implements it; the tests record the calls. And
// the notice both editors give when a Write breaks off after the relay's program was cleared.
#pragma once

#include "platform/core/String.h"

class ITransferProgress {
public:
    virtual ~ITransferProgress() = default;
    virtual void ShowProgress(const CString& strCaption, int nPos, int nRange) = 0;
};

// After the relay's program was cleared for a Write that then broke off (a failed exchange, a record without
// its reply), after the exchange's own message: the relay holds part of the program (perhaps with its end
// record and without its glyphs) and must not be run as if it were whole. Nothing starts it.
inline constexpr const char kIncompleteWriteNotice[] =
    "The Write did not finish: the relay now holds an incomplete program.\n"
    "The relay stays stopped; write the program again before running it.";
