// A scratch folder per test, removed afterwards, with a helper that writes a file into it byte for byte.
#pragma once

#include "platform/core/String.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

class TestFolder {
public:
    TestFolder() {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        m_path =
            std::filesystem::temp_directory_path() / ("quarn_controls_" + std::to_string(::getpid())) / name;
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TestFolder() { std::filesystem::remove_all(m_path); }

    CString Path() const { return CString(m_path.string().c_str()); }
    CString Write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(m_path / name, std::ios::binary);
        out << bytes;
        return CString((m_path / name).string().c_str());
    }

private:
    std::filesystem::path m_path;
};

// The text with every "\n" written as CR LF, as a copy edited on Windows would have it.
inline std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}
