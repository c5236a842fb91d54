// The program start-up tests run QuarnFBD's real application object in the test process (ShellSession.h),
// one program per test.
#pragma once

#include "ShellSession.h"

#include <gtest/gtest.h>

namespace fbd::test {

class ShellTest : public ::testing::Test, public ShellSession {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }
};

} // namespace fbd::test
