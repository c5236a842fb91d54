// The ui test environment.
#include "platform/testing/TestApp.h"

#include "platform/core/Clock.h"
#include "platform/gdi/Spooler.h"
#include "platform/os/DocumentsFolder.h"
#include "platform/os/Folders.h"
#include "platform/os/Locale.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WinThread.h"
#include "platform/ui/Wnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace platform::test {

namespace {

// The machine's print server stays out of the tests: asking a real one can wait on the network (or on a
// scheduler that is starting) for as long as it likes. A test that needs printers sets a spooler of its own.
class NoPrintServer : public platform::IPrintSpooler {
public:
    std::vector<platform::PrinterDestination> Destinations() override { return {}; }
    bool Submit(const platform::SpoolJob&, const std::string&, std::string* why) override {
        if (why)
            *why = "there is no print server in the test environment";
        return false;
    }
};

} // namespace

UiEnvironment::UiEnvironment() {
    platform::SetPrintSpooler(std::make_shared<NoPrintServer>());
    platform::SetWindowThread();
    platform::SetThreadChecks(true);
    platform::ResetInputState();
    platform::ResetLocaleSettings(); // a program started before may have chosen a keyboard layout
    platform::ClearDroppedMessages();
    platform::ClearMessageBoxLog();
    platform::ResetBeepCount();
    char pattern[] = "/tmp/quarn-ui-XXXXXX";
    if (char* dir = mkdtemp(pattern)) {
        m_folder = dir;
        std::filesystem::create_directories(m_folder + "/config");
        std::filesystem::create_directories(m_folder + "/tmp");
        std::filesystem::create_directories(m_folder + "/data");
        platform::SetConfigFolderOverride(m_folder + "/config");
        platform::SetTempFolderOverride(m_folder + "/tmp");
        platform::SetDataHomeOverride(m_folder + "/data");
        // Relative file names a test types into file dialogs land in the private folder: it is the current
        // folder and the user's documents folder, where a file dialog starts with nothing remembered.
        std::error_code ec;
        m_previousFolder = std::filesystem::current_path(ec).string();
        std::filesystem::current_path(m_folder, ec);
        platform::SetDocumentsFolderOverride(m_folder);
    }
}

UiEnvironment::~UiEnvironment() {
    platform::PumpUntilIdle();
    std::vector<HWND> left = LiveTopLevelWindows();
    if (!left.empty() && !m_allowLeftovers)
        ADD_FAILURE() << left.size() << " window(s) were left behind";
    for (HWND h : left)
        ::DestroyWindow(h);
    platform::PumpUntilIdle();
    if (!platform::WaitForWorkerThreads(10000))
        ADD_FAILURE() << "worker threads were still running at the end of the test";
    // Anything still queued for the window thread (a WM_QUIT, stale posts) goes with the test.
    MSG msg;
    for (int i = 0; i < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    }
    platform::ResetInputState();
    platform::ResetLocaleSettings();
    platform::ResetFolderOverrides();
    platform::ForgetFileDialogFolder();
    platform::SetPrintSpooler(nullptr);
    if (!m_previousFolder.empty()) {
        std::error_code ec;
        std::filesystem::current_path(m_previousFolder, ec);
    }
    if (!m_folder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
}

void UiEnvironment::Pump() {
    platform::PumpUntilIdle();
}

std::vector<HWND> UiEnvironment::LiveTopLevelWindows() const {
    return platform::GetTopLevelWindows();
}

} // namespace platform::test
