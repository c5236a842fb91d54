// QuarnFBD's project path check and its reading of the hand-over file.
#include "fbd/app/HandOver.h"

namespace fbd {

ProjectPathCheck CheckProjectPath(const CString& strPath) {
    return handover::CheckProjectFile(strPath, {"GFB", "BFB"});
}

CString HandOverFilePath() {
    return handover::HandOverFilePath();
}

HandOver ReadHandOverFile() {
    return handover::ReadHandOverFile(&CheckProjectPath);
}

HandOver ReadHandOverFileIn(const CString& strFolder) {
    return handover::ReadHandOverFileIn(strFolder, &CheckProjectPath);
}

HandOver ParseHandOverText(const CString& strText) {
    return handover::ParseHandOverText(strText, &CheckProjectPath);
}

} // namespace fbd
