// The world of one ui test: virtual time, the responder, the window-thread checks on, and private folders for
// the configuration (profile, registry), temporary and data files. When it goes it destroys the windows left
// behind (a failure unless allowed), joins workers, removes the hooks, restores the real clock and deletes
// its folders.
#pragma once

#include "platform/testing/Responder.h"
#include "platform/testing/VirtualTime.h"

#include <string>
#include <vector>

namespace platform::test {

class UiEnvironment {
public:
    UiEnvironment();
    ~UiEnvironment();
    UiEnvironment(const UiEnvironment&) = delete;
    UiEnvironment& operator=(const UiEnvironment&) = delete;

    VirtualTime& Time() { return m_time; }
    Responder& Respond() { return m_responder; }
    // The test's private folder (configuration, temporary and data folders live under it).
    const std::string& Folder() const { return m_folder; }
    void Pump();
    // Windows still there, top-level first.
    std::vector<HWND> LiveTopLevelWindows() const;
    // Whether windows left at the end fail the test (default: they do).
    void AllowLeftoverWindows(bool allow) { m_allowLeftovers = allow; }

private:
    VirtualTime m_time;
    Responder m_responder;
    std::string m_folder;
    std::string m_previousFolder;
    bool m_allowLeftovers = false;
};

} // namespace platform::test
