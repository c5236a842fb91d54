// QuarnFBD's project path check.
#include "fbd/app/HandOver.h"

namespace fbd {

ProjectPathCheck CheckProjectPath(const CString& strPath) {
    return handover::CheckProjectFile(strPath, {"GFB", "BFB"});
}

} // namespace fbd
