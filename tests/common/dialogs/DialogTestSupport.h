// Fixtures of the shared dialog tests: the ui test world with the FBD resource library of the program folder
// as the resource handle (the dialogs' templates live there), plus templates of the test's own for host
// dialogs that carry a list or buttons.
#pragma once

#include "platform/os/Resource.h"
#include "platform/testing/Input.h"
#include "platform/testing/TestApp.h"
#include "platform/testing/TestResources.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

class DialogTest : public ::testing::Test {
protected:
    platform::test::UiEnvironment env;
    HINSTANCE m_hLibrary = nullptr;

    void SetUp() override {
        m_hLibrary = LoadLibrary(QUARN_BIN_DIR "/VEVuvu.dll");
        ASSERT_NE(m_hLibrary, nullptr) << "the FBD resource library is built into the program folder";
        AfxSetResourceHandle(m_hLibrary);
    }
    void TearDown() override {
        AfxSetResourceHandle(nullptr);
        if (m_hLibrary)
            FreeLibrary(m_hLibrary);
    }
};
