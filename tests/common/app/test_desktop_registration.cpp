// The shared desktop registration: each editor's own type, registered for the running program whose path
// holds a blank and a shell character; the Exec line quotes the program and passes the file as one argument.
#include "common/app/DesktopRegistration.h"

#include "platform/os/Os.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class DesktopRegistration : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quarn-desktop-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        platform::SetDataHomeOverride((root / "data").string());
        platform::SetProcessLauncher(
            [](const platform::ProcessLaunch&) { return platform::FakeProcessResult{}; });
    }
    void TearDown() override {
        platform::ResetOsTestSettings();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path root;
};

TEST_F(DesktopRegistration, EachEditorRegistersItsOwnTypeForTheRunningProgram) {
    struct Case {
        EditorDocumentType type;
        const char* program;
        const char* exec;
        const char* file; // the desktop entry's file name
    };
    const Case cases[] = {
        {{".gfb", "application/x-quarn-fbd", "FBD Document"},
         "/opt/Quarn Tools/QuarnFBD",
         "Exec=\"/opt/Quarn Tools/QuarnFBD\" /dde %f\n",
         "quarn-gfb.desktop"},
        {{".cli", "application/x-quarn-lad", "LAD Document"},
         "/opt/My $HOME/QuarnLAD",
         "Exec=\"/opt/My \\\\$HOME/QuarnLAD\" /dde %f\n",
         "quarn-cli.desktop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        platform::SetProgramPathOverride(c.program);
        ASSERT_TRUE(RegisterEditorDocumentType(c.type));
        const std::string entry = Read(root / "data" / "applications" / c.file);
        EXPECT_NE(entry.find(c.exec), std::string::npos) << entry;
        EXPECT_NE(entry.find(std::string("MimeType=") + c.type.pszMimeType + ";\n"), std::string::npos)
            << entry;
        const platform::DocumentTypeRegistration r = EditorDocumentRegistration(c.type, c.program);
        EXPECT_EQ(r.extension, c.type.pszExtension);
        EXPECT_EQ(platform::DesktopEntryText(r), entry);
        EXPECT_NE(platform::MimePackageText(r).find(std::string("<glob pattern=\"*") + c.type.pszExtension),
                  std::string::npos);
    }
}

// A relative program path cannot be registered: nothing is written.
TEST_F(DesktopRegistration, RelativeProgramIsRefused) {
    platform::SetProgramPathOverride("QuarnLAD");
    EXPECT_FALSE(RegisterEditorDocumentType({".cli", "application/x-quarn-lad", "LAD Document"}));
    EXPECT_FALSE(fs::exists(root / "data" / "applications" / "quarn-cli.desktop"));
}

} // namespace
