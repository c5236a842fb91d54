// The last-error value is per thread, as in Win32.
#include "platform/os/Errors.h"

#include <cerrno>

namespace {
// Each thread starts at ERROR_SUCCESS and sees only the codes set on that same thread.
thread_local DWORD t_lastError = ERROR_SUCCESS;
}

DWORD GetLastError() {
    return t_lastError;
}

void SetLastError(DWORD dwErrCode) {
    t_lastError = dwErrCode;
}

namespace platform {

// Several errno values share one code: EACCES, EPERM and EROFS all give ERROR_ACCESS_DENIED, and
// ENOSPC and EIO both give ERROR_WRITE_FAULT. 0 gives ERROR_SUCCESS, and any errno not listed
// gives ERROR_GEN_FAILURE.
DWORD ErrorFromErrno(int err) {
    switch (err) {
        case 0:
            return ERROR_SUCCESS;
        case ENOENT:
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EROFS:
            return ERROR_ACCESS_DENIED;
        case EBADF:
            return ERROR_INVALID_HANDLE;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case EEXIST:
            return ERROR_ALREADY_EXISTS;
        case EINVAL:
            return ERROR_INVALID_PARAMETER;
        case ENAMETOOLONG:
            return ERROR_BAD_PATHNAME;
        case ENOSPC:
        case EIO:
            return ERROR_WRITE_FAULT;
        default:
            return ERROR_GEN_FAILURE;
    }
}

// Reads errno at the moment of the call, so it must come before any other call that could change
// errno.
void SetLastErrorFromErrno() {
    SetLastError(ErrorFromErrno(errno));
}

} // namespace platform
