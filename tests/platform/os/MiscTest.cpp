// Locale values, help and shell opens, shell registration, memory mappings and the version query.
#include "OsTestSupport.h"

namespace {

using ostest::OsTest;
using ostest::ReadFile;
using ostest::WriteFile;
namespace fs = std::filesystem;

// ------------------------------------------------------------------------------------------------------------------
// Locale

TEST_F(OsTest, LocaleValuesHaveUsDefaultsAndCanBeSet) {
    struct Case {
        LCTYPE type;
        const char* expected;
    } defaults[] = {
        {LOCALE_SNEGATIVESIGN, "-"}, {LOCALE_SDECIMAL, "."},          {LOCALE_STHOUSAND, ","},
        {LOCALE_SDATE, "/"},         {LOCALE_SSHORTDATE, "M/d/yyyy"},
    };
    for (auto& c : defaults) {
        char buf[260];
        EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, c.type, buf, sizeof buf),
                  (int)std::strlen(c.expected) + 1);
        EXPECT_STREQ(buf, c.expected);
    }
    platform::SetLocaleValue(LOCALE_SDECIMAL, ",");
    platform::SetLocaleValue(LOCALE_SSHORTDATE, "dd.MM.yyyy");
    char buf[260];
    GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, sizeof buf);
    EXPECT_STREQ(buf, ",");
    GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, buf, sizeof buf);
    EXPECT_STREQ(buf, "dd.MM.yyyy");
    // Size query, short buffer, unknown value.
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, nullptr, 0), 11);
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, buf, 5), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, 0x7777, buf, sizeof buf), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
    platform::ResetLocaleSettings();
    GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, sizeof buf);
    EXPECT_STREQ(buf, ".");
}

TEST_F(OsTest, LanguageIdComesFromTheLocaleName) {
    std::optional<std::string> savedAll, savedMessages, savedLang;
    for (auto [name, slot] :
         {std::pair{"LC_ALL", &savedAll}, {"LC_MESSAGES", &savedMessages}, {"LANG", &savedLang}})
        if (const char* v = std::getenv(name))
            *slot = v;
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    struct Case {
        const char* lang;
        LANGID id;
    } cases[] = {
        {"zh_TW.UTF-8", 1028}, {"zh_CN.GB18030", 2052}, {"de_DE.UTF-8", 1033}, {"C", 1033}, {"", 1033},
    };
    for (auto& c : cases) {
        ::setenv("LANG", c.lang, 1);
        EXPECT_EQ(GetSystemDefaultLangID(), c.id) << c.lang;
    }
    // Every Chinese locale is of the Chinese primary language (4), by LANG or by LC_ALL over another LANG;
    // others are not.
    struct Primary {
        const char* variable;
        const char* locale;
        LANGID id;
        WORD primary;
    } primaries[] = {
        {"LANG", "zh_CN.UTF-8", 2052, 4},   {"LANG", "zh_TW.UTF-8", 1028, 4},
        {"LANG", "zh_TW.Big5", 1028, 4},    {"LANG", "zh_HK.UTF-8", 3076, 4},
        {"LANG", "zh_SG.GB2312", 4100, 4},  {"LANG", "zh_MO.UTF-8", 5124, 4},
        {"LC_ALL", "zh_CN.UTF-8", 2052, 4}, {"LC_ALL", "zh_TW.UTF-8", 1028, 4},
        {"LANG", "en_US.UTF-8", 1033, 9},   {"LC_ALL", "ja_JP.UTF-8", 1033, 9},
    };
    for (auto& p : primaries) {
        ::setenv("LANG", "de_DE.UTF-8", 1);
        ::setenv(p.variable, p.locale, 1);
        EXPECT_EQ(GetSystemDefaultLangID(), p.id) << p.variable << "=" << p.locale;
        EXPECT_EQ(PRIMARYLANGID(GetSystemDefaultLangID()), p.primary) << p.variable << "=" << p.locale;
        ::unsetenv("LC_ALL");
    }
    ::setenv("LANG", "de_DE.UTF-8", 1);
    ::setenv("LC_ALL", "zh_CN.UTF-8", 1);
    EXPECT_EQ(GetUserDefaultLangID(), 2052);
    platform::SetSystemLangId(1028);
    EXPECT_EQ(GetSystemDefaultLangID(), 1028);

    for (auto [name, slot] :
         {std::pair{"LC_ALL", &savedAll}, {"LC_MESSAGES", &savedMessages}, {"LANG", &savedLang}})
        if (*slot)
            ::setenv(name, (*slot)->c_str(), 1);
        else
            ::unsetenv(name);
}

// The process's keyboard layout is the system's own until the program activates one; the US English layout,
// named by its language 0x409, turns the keyboard into a plain US one for the whole process.
TEST_F(OsTest, ActivatingTheUsLayoutMakesTheKeyboardPlainUsEnglish) {
    auto layout = [](ULONG_PTR v) { return reinterpret_cast<HKL>(v); };
    platform::SetSystemLangId(2052);
    EXPECT_EQ(GetKeyboardLayout(0), layout(0x08040804)) << "the Simplified Chinese system's own layout";
    EXPECT_FALSE(platform::UsesPlainUsKeyboard());
    EXPECT_EQ(ActivateKeyboardLayout(layout(0x409), KLF_SETFORPROCESS), layout(0x08040804))
        << "the one before";
    EXPECT_EQ(GetKeyboardLayout(0), layout(0x04090409));
    EXPECT_TRUE(platform::UsesPlainUsKeyboard());
    // Another language's layout gives the keys back to the system's input.
    EXPECT_EQ(ActivateKeyboardLayout(layout(0x04040404), 0), layout(0x04090409));
    EXPECT_EQ(GetKeyboardLayout(0), layout(0x04040404));
    EXPECT_FALSE(platform::UsesPlainUsKeyboard());
    // HKL_PREV and HKL_NEXT are not offered: nothing changes.
    for (ULONG_PTR step : {0u, 1u}) {
        SetLastError(0);
        EXPECT_EQ(ActivateKeyboardLayout(layout(step), 0), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(GetKeyboardLayout(0), layout(0x04040404));
    platform::ResetLocaleSettings();
    platform::SetSystemLangId(1033);
    EXPECT_EQ(GetKeyboardLayout(0), layout(0x04090409));
    EXPECT_FALSE(platform::UsesPlainUsKeyboard()) << "the system's own layout, not one the program chose";
}

// ------------------------------------------------------------------------------------------------------------------
// Help and shell open

class HelpTest : public OsTest {
protected:
    void SetUp() override {
        OsTest::SetUp();
        platform::SetShellOpenHook([this](const platform::ShellOpenRequest& r) {
            opened.push_back(r.target);
            return opens;
        });
    }
    std::vector<std::string> opened;
    bool opens = true;
};

TEST_F(HelpTest, HtmlHelpOpensTheTopicPageWithItsAnchor) {
    std::string chm = root.string() + "\\QuarnFBD.chm";
    struct Case {
        std::string file;
        std::string url;
    } cases[] = {
        {chm + "::/contact/contact.htm#input",
         "file://" + root.string() + "/help/QuarnFBD/contact/contact.htm#input"},
        {chm + "::/Function Block/rtc.htm",
         "file://" + root.string() + "/help/QuarnFBD/Function%20Block/rtc.htm"},
        {chm + "::/Logic Block/logicblock.htm#nand",
         "file://" + root.string() + "/help/QuarnFBD/Logic%20Block/logicblock.htm#nand"},
        {chm, "file://" + root.string() + "/help/QuarnFBD/index.html"},
    };
    for (auto& c : cases) {
        opened.clear();
        EXPECT_NE(HtmlHelp(nullptr, c.file.c_str(), HH_DISPLAY_TOPIC, 0), nullptr);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], c.url);
    }
    // Another command, or an opener that fails, shows nothing.
    opened.clear();
    EXPECT_EQ(HtmlHelp(nullptr, chm.c_str(), HH_CLOSE_ALL, 0), nullptr);
    EXPECT_TRUE(opened.empty());
    opens = false;
    EXPECT_EQ(HtmlHelp(nullptr, (chm + "::/x.htm").c_str(), HH_DISPLAY_TOPIC, 0), nullptr);
}

TEST_F(HelpTest, ShellExecuteReportsAMissingHelpFolder) {
    std::string chm = root.string() + "\\QuarnEdit.chm";
    // No help folder yet: 2, and nothing opened.
    EXPECT_EQ((INT_PTR)ShellExecute(nullptr, "open", chm.c_str(), nullptr, nullptr, 1), SE_ERR_FNF);
    EXPECT_TRUE(opened.empty());

    fs::create_directories(root / "help" / "QuarnEdit");
    WriteFile(root / "help" / "QuarnEdit" / "index.html", "<html></html>");
    EXPECT_GT((INT_PTR)ShellExecute(nullptr, "open", chm.c_str(), nullptr, nullptr, 1), 32);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (root / "help" / "QuarnEdit" / "index.html").string());

    struct Case {
        const char* verb;
        std::string file;
        const char* dir;
        INT_PTR result; // 0: success (> 32)
    } cases[] = {
        {nullptr, chm, nullptr, 0},
        {"open", "QuarnEdit.chm", root.c_str(), 0}, // relative to the folder given
        {"print", chm, nullptr, SE_ERR_NOASSOC},
        {"open", (root / "missing.txt").string(), nullptr, SE_ERR_FNF},
        {"open", "https://example.org/a b", nullptr, 0},
        {"open", "", nullptr, SE_ERR_FNF},
    };
    for (auto& c : cases) {
        INT_PTR r = (INT_PTR)ShellExecute(nullptr, c.verb, c.file.c_str(), nullptr, c.dir, 1);
        if (c.result == 0)
            EXPECT_GT(r, 32) << c.file;
        else
            EXPECT_EQ(r, c.result) << c.file;
    }
    opens = false; // no program could be started for it
    EXPECT_EQ((INT_PTR)ShellExecute(nullptr, "open", chm.c_str(), nullptr, nullptr, 1), SE_ERR_NOASSOC);
}

TEST_F(OsTest, RealOpenerRunsXdgOpenWithOneArgument) {
    std::vector<platform::ProcessLaunch> launches;
    platform::SetProcessLauncher([&](const platform::ProcessLaunch& l) {
        launches.push_back(l);
        return platform::FakeProcessResult{true, 0};
    });
    fs::create_directories(root / "help" / "Q");
    WriteFile(root / "help" / "Q" / "index.html", "");
    std::string chm = root.string() + "/Q.chm";
    EXPECT_GT((INT_PTR)ShellExecute(nullptr, "open", chm.c_str(), nullptr, nullptr, 1), 32);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_TRUE(launches[0].program.ends_with("xdg-open"));
    EXPECT_EQ(launches[0].arguments.size(), 2u);
    EXPECT_EQ(launches[0].arguments[1], (root / "help" / "Q" / "index.html").string());
}

// ------------------------------------------------------------------------------------------------------------------
// Shell registration

TEST_F(OsTest, DesktopExecLineQuotesTheProgramPath) {
    struct Case {
        const char* program;
        const char* exec;
    } cases[] = {
        {"/opt/quarn/QuarnFBD", "Exec=/opt/quarn/QuarnFBD /dde %f"},
        {"/opt/My Programs/QuarnFBD", "Exec=\"/opt/My Programs/QuarnFBD\" /dde %f"},
        {"/opt/a$b`c\"d/QuarnFBD", "Exec=\"/opt/a\\\\$b\\\\`c\\\\\"d/QuarnFBD\" /dde %f"},
        {"/opt/back\\slash/Q", "Exec=\"/opt/back\\\\\\\\slash/Q\" /dde %f"},
        {"/opt/100%/Q", "Exec=/opt/100%%/Q /dde %f"},
        {"/opt/it's/Q", "Exec=\"/opt/it's/Q\" /dde %f"},
    };
    for (auto& c : cases) {
        platform::DocumentTypeRegistration r{".gfb", "application/x-quarn-fbd", "FBD Document", c.program,
                                             ""};
        std::string text = platform::DesktopEntryText(r);
        EXPECT_NE(text.find(std::string(c.exec) + "\n"), std::string::npos) << text;
    }
}

TEST_F(OsTest, RegisterDocumentTypeWritesBothFilesOnce) {
    std::vector<platform::ProcessLaunch> tools;
    platform::SetProcessLauncher([&](const platform::ProcessLaunch& l) {
        tools.push_back(l);
        return platform::FakeProcessResult{true, 0};
    });
    platform::DocumentTypeRegistration r{".cli", "application/x-quarn-lad", "LAD <Document> & more",
                                         "/opt/quarn/QuarnLAD", "/opt/quarn/lad.png"};
    ASSERT_TRUE(platform::RegisterDocumentType(r));
    fs::path desktop = root / "data" / "applications" / "quarn-cli.desktop";
    fs::path mime = root / "data" / "mime" / "packages" / "quarn-cli.xml";
    EXPECT_EQ(platform::DesktopEntryPath(r), desktop.string());
    std::string d = ReadFile(desktop);
    EXPECT_NE(d.find("[Desktop Entry]\nType=Application\n"), std::string::npos);
    EXPECT_NE(d.find("Exec=/opt/quarn/QuarnLAD /dde %f\n"), std::string::npos);
    EXPECT_NE(d.find("MimeType=application/x-quarn-lad;\n"), std::string::npos);
    EXPECT_NE(d.find("Icon=/opt/quarn/lad.png\n"), std::string::npos);
    std::string m = ReadFile(mime);
    EXPECT_NE(m.find("<mime-type type=\"application/x-quarn-lad\">"), std::string::npos);
    EXPECT_NE(m.find("<comment>LAD &lt;Document&gt; &amp; more</comment>"), std::string::npos);
    EXPECT_NE(m.find("<glob pattern=\"*.cli\"/>"), std::string::npos);
    size_t toolRuns = tools.size();
    for (auto& t : tools)
        EXPECT_TRUE(t.program.ends_with("update-desktop-database") ||
                    t.program.ends_with("update-mime-database"));

    // Registering again changes nothing and runs no tool.
    auto before = fs::last_write_time(desktop);
    ASSERT_TRUE(platform::RegisterDocumentType(r));
    EXPECT_EQ(fs::last_write_time(desktop), before);
    EXPECT_EQ(tools.size(), toolRuns);
}

TEST_F(OsTest, RegisterDocumentTypeRefusesUnsafeFields) {
    platform::DocumentTypeRegistration good{".gfb", "application/x-quarn-fbd", "FBD", "/opt/q/QuarnFBD", ""};
    auto with = [&](auto change) {
        auto r = good;
        change(r);
        return platform::RegisterDocumentType(r);
    };
    EXPECT_FALSE(with([](auto& r) { r.extension = ".g/../x"; }));
    EXPECT_FALSE(with([](auto& r) { r.extension = ""; }));
    EXPECT_FALSE(with([](auto& r) { r.mimeType = "application/x\"><evil"; }));
    EXPECT_FALSE(with([](auto& r) { r.mimeType = "noslash"; }));
    EXPECT_FALSE(with([](auto& r) { r.programPath = "relative/QuarnFBD"; }));
    EXPECT_FALSE(with([](auto& r) { r.programPath = "/opt/a=b/QuarnFBD"; }));
    EXPECT_FALSE(with([](auto& r) { r.programPath = "/opt/line\nbreak"; }));
    EXPECT_FALSE(with([](auto& r) { r.description = "two\nlines"; }));
    EXPECT_FALSE(fs::exists(root / "data" / "applications"));
}

// ------------------------------------------------------------------------------------------------------------------
// Memory, version

TEST(MemoryMap, AnonymousMappingIsSharedByItsViewsAndOutlivesItsHandle) {
    HANDLE m = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 100000, nullptr);
    ASSERT_NE(m, nullptr);
    auto* a = static_cast<unsigned char*>(MapViewOfFile(m, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    auto* b = static_cast<unsigned char*>(MapViewOfFile(m, FILE_MAP_READ, 0, 65536, 100));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a[99999], 0); // zeroed
    a[65536] = 0x5A;
    EXPECT_EQ(b[0], 0x5A);
    EXPECT_TRUE(CloseHandle(m));
    a[99999] = 1; // the view keeps the memory
    EXPECT_TRUE(UnmapViewOfFile(a));
    EXPECT_TRUE(UnmapViewOfFile(b));
    EXPECT_FALSE(UnmapViewOfFile(b));

    EXPECT_EQ(CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
    HANDLE small = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 10, nullptr);
    EXPECT_EQ(MapViewOfFile(small, FILE_MAP_ALL_ACCESS, 0, 8, 4), nullptr); // past the end
    EXPECT_EQ(MapViewOfFile(small, FILE_MAP_ALL_ACCESS, 0, 10, 0), nullptr);
    CloseHandle(small);
}

TEST(Version, AnswersNt10ForBothStructureSizes) {
    OSVERSIONINFOEX ex{};
    ex.dwOSVersionInfoSize = sizeof ex;
    ASSERT_TRUE(GetVersionEx(&ex));
    EXPECT_EQ(ex.dwPlatformId, (DWORD)VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(ex.dwMajorVersion, 10u);
    EXPECT_EQ(ex.dwMinorVersion, 0u);
    OSVERSIONINFO plain{};
    plain.dwOSVersionInfoSize = sizeof plain;
    ASSERT_TRUE(GetVersionEx(&plain));
    EXPECT_EQ(plain.dwMajorVersion, 10u);
    OSVERSIONINFO bad{};
    bad.dwOSVersionInfoSize = 3;
    EXPECT_FALSE(GetVersionEx(&bad));
}

TEST(GlobalMemory, BlocksLockAndFree) {
    HGLOBAL h = GlobalAlloc(GHND, 64);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 64u);
    auto* p = static_cast<char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[63], 0);
    std::strcpy(p, "text");
    EXPECT_FALSE(GlobalUnlock(h)); // no lock left
    EXPECT_STREQ(static_cast<char*>(GlobalLock(h)), "text");
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalFree(h), h);

    HGLOBAL fixed = GlobalAlloc(GPTR, 8);
    EXPECT_EQ(GlobalLock(fixed), fixed); // a fixed block's handle is its address
    GlobalFree(fixed);
}

} // namespace
