// QuarnFBD's side of the launcher's hand-over file (common/handover): its File Open check of a project path
// (extension GFB or BFB). The hand-over's own path is not put through it: the launcher's project opens with
// the document opening, whatever its name.
#pragma once

#include "common/handover/HandOver.h"

namespace fbd {

using handover::HandOver;
using handover::HandOverAction;
using handover::HandOverFilePath;
using handover::kHandOverFileName;
using handover::kMaxHandOverBytes;
using handover::ParseHandOverText;
using handover::ProjectPathCheck; // BadExtension: "Can Not Open This Kind of File!"
using handover::ReadHandOverFile;
using handover::ReadHandOverFileIn;

// The File Open test: the extension, upper-cased, is "GFB" or "BFB", and a regular file is there.
ProjectPathCheck CheckProjectPath(const CString& strPath);

} // namespace fbd
