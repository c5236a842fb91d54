// Shared by the os tests: a fresh folder per test under the build tree's temporary area, with the layer's
// folders, hooks and settings pointed into it and put back afterwards.
#pragma once

#include "platform/os/Os.h"

#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace ostest {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

class OsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quarn-os-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "config");
        fs::create_directories(root / "data");
        fs::create_directories(root / "tmp");
        platform::SetConfigFolderOverride((root / "config").string());
        platform::SetDataHomeOverride((root / "data").string());
        platform::SetTempFolderOverride((root / "tmp").string());
    }
    void TearDown() override {
        platform::ResetOsTestSettings();
        std::error_code ec;
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }

    fs::path root;
};

using testsupport::RunInChild;

} // namespace ostest
