// A save file whose temporary cannot be made beside the target, as on a full disk or in a folder closed to the
// user: the tests of saving use it to show that no save then writes the target in place.
#pragma once

#include "platform/core/File.h"

#include <cerrno>
#include <string>

namespace testsupport {

class NoRoomMirrorFile : public CMirrorFile {
public:
    // err: the errno the failed creation leaves (ENOSPC, EACCES ...).
    explicit NoRoomMirrorFile(int err) : m_err(err) {}

protected:
    int CreateMirror(std::string&) override {
        errno = m_err;
        return -1;
    }

private:
    int m_err;
};

} // namespace testsupport
