// The fixture of the dialog tests on QuarnLAD's real view: a started QuarnLAD with a new project and its view.
#pragma once

#include "tests/lad/app/LadShellSession.h"

#include <gtest/gtest.h>

namespace lad::test {

class LadViewTest : public ::testing::Test, public LadShellSession {
protected:
    void SetUp() override {
        Begin();
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject(0), nullptr);
        view = ActiveView();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override { End(); }

    CZephLADDERView* view = nullptr;
};

} // namespace lad::test
