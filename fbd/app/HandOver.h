// QuarnFBD's side of the launcher's hand-over file (common/handover): its File Open check of a project path
// (extension GFB or BFB), which the reader applies to the path the file names.
#pragma once

#include "common/handover/HandOver.h"

namespace fbd {

using handover::HandOver;
using handover::HandOverAction;
using handover::kHandOverFileName;
using handover::kMaxHandOverBytes;
using handover::ProjectPathCheck; // BadExtension: "Can Not Open This Kind of File!"

// The File Open test: the extension, upper-cased, is "GFB" or "BFB", and a regular file is there.
ProjectPathCheck CheckProjectPath(const CString& strPath);

// The hand-over file's path in the private folder ("" when the private folder cannot be used).
CString HandOverFilePath();
// Reads and removes the hand-over file of the private folder.
HandOver ReadHandOverFile();
// The same for the hand-over file in a given folder (ending in '/').
HandOver ReadHandOverFileIn(const CString& strFolder);
// What a hand-over text asks for (line ends "\n" or "\r\n"; line 1 compared exactly).
HandOver ParseHandOverText(const CString& strText);

} // namespace fbd
