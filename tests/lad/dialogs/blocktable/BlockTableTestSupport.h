// Fixtures of the block-table tests: the ui test world with QuarnLAD's resource library of the program folder
// as the resource handle, and a host page for the controls the pages are made of.
#pragma once

#include "platform/os/Resource.h"
#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"
#include "platform/testing/TestApp.h"
#include "platform/testing/TestResources.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace lad::test {

class LadDialogTest : public ::testing::Test {
protected:
    platform::test::UiEnvironment env;
    HINSTANCE m_hLibrary = nullptr;

    void SetUp() override {
        m_hLibrary = LoadLibrary(QUARN_BIN_DIR "/laddll.dll");
        ASSERT_NE(m_hLibrary, nullptr) << "the LAD resource library is built into the program folder";
        AfxSetResourceHandle(m_hLibrary);
    }
    void TearDown() override {
        AfxSetResourceHandle(nullptr);
        if (m_hLibrary)
            FreeLibrary(m_hLibrary);
    }
};

// A PNG of a window in the artefact folder.
inline void SaveArtefact(HWND hWnd, const char* name) {
    std::filesystem::create_directories(QUARN_ARTEFACT_DIR);
    platform::test::SaveSnapshot(hWnd, std::string(QUARN_ARTEFACT_DIR) + "/" + name);
}

// A modeless dialog that records the messages of the user range it receives, in order.
class CRecordingPage : public CDialog {
public:
    std::vector<UINT> m_messages;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= WM_USER && message < WM_USER + 0x100)
            m_messages.push_back(message);
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

} // namespace lad::test
