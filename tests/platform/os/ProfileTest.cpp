// The atomic writer, the profile store (restart, damage, concurrent writers) and the registry calls over it.
#include "OsTestSupport.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace {

using ostest::OsTest;
using ostest::ReadFile;
using ostest::WriteFile;
namespace fs = std::filesystem;

// ------------------------------------------------------------------------------------------------------------------
// Atomic write

// Both ways: waiting for the disk (the default) and not (files the program writes again when they differ).
TEST_F(OsTest, AtomicWriteReplacesTheFileAndKeepsItsMode) {
    // The target sits directly in root beside config, data and tmp, which is why the folder count
    // below is 4.
    fs::path file = root / "settings.ini";
    for (bool durable : {true, false}) {
        SCOPED_TRACE(durable ? "durable" : "not waiting for the disk");
        // Resetting to "old" with mode 0640 each round shows that the existing file's mode wins
        // over the 0666 passed to the call.
        WriteFile(file, "old");
        ::chmod(file.c_str(), 0640);
        EXPECT_TRUE(platform::WriteFileAtomically(file.c_str(), "new content", 0666, durable));
        EXPECT_EQ(ReadFile(file), "new content");
        struct stat st {};
        ::stat(file.c_str(), &st);
        // Masking with 0777 drops the file-type bits so only the permissions are compared.
        EXPECT_EQ(st.st_mode & 0777, 0640u);
        // Nothing else is left in the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()),
                  4); // config, data, tmp, file
    }
}

TEST_F(OsTest, AtomicWriteInterruptedBeforeTheRenameLeavesTheOldFile) {
    fs::path file = root / "settings.ini";
    for (bool durable : {true, false}) {
        SCOPED_TRACE(durable ? "durable" : "not waiting for the disk");
        WriteFile(file, "old and whole");
        std::string seenTemp;
        // The hook receives the temporary's path after the new bytes are written and before the
        // rename. Returning false stops the write at that point.
        platform::SetAtomicWriteHook([&](const std::string& temp) {
            seenTemp = temp;
            EXPECT_EQ(ReadFile(temp), std::string(100000, 'n')); // the new bytes were complete before the rename
            return false;                                        // interrupted here
        });
        EXPECT_FALSE(platform::WriteFileAtomically(file.c_str(), std::string(100000, 'n'), 0666, durable));
        // An empty function clears the hook so the next round and later writes are not stopped.
        platform::SetAtomicWriteHook({});
        EXPECT_EQ(ReadFile(file), "old and whole");
        EXPECT_FALSE(seenTemp.empty());
        // An interrupted write must also remove its temporary.
        EXPECT_FALSE(fs::exists(seenTemp));
        EXPECT_EQ(fs::path(seenTemp).parent_path(), root); // the temporary lives beside the target
    }
}

TEST_F(OsTest, AtomicWriteFailsCleanlyWhereItCannotWrite) {
    // Covers a parent folder that does not exist, then a target that is a directory. Both must
    // return false, and the directory must survive.
    EXPECT_FALSE(platform::WriteFileAtomically((root / "no" / "such" / "folder.ini").c_str(), "x"));
    fs::create_directories(root / "dir.ini");
    EXPECT_FALSE(platform::WriteFileAtomically((root / "dir.ini").c_str(), "x"));
    EXPECT_TRUE(fs::is_directory(root / "dir.ini"));
}

// ------------------------------------------------------------------------------------------------------------------
// Profile store

TEST_F(OsTest, ProfileSurvivesARestart) {
    fs::path file = root / "config" / "DRAVIK.ini";
    {
        // The inner scope ends the first store before the second one opens, which stands in for a
        // restart.
        platform::ProfileStore store(file.c_str());
        EXPECT_TRUE(store.WriteString("Settings", "Name", "Zeph"));
        EXPECT_TRUE(store.WriteInt("Settings", "Count", -5));
        // The bytes include 0, 0xFF and a newline, which a raw text line could not hold, so the
        // binary form must encode them.
        BYTE bytes[] = {0, 1, 0xFF, '\n'};
        EXPECT_TRUE(store.WriteBinary("Settings", "Blob", bytes, sizeof bytes));
        EXPECT_TRUE(store.WriteString("Other", "Path", "/home/u/a b.gfb"));
    }
    platform::ProfileStore again(file.c_str());
    EXPECT_STREQ(again.GetString("Settings", "Name"), "Zeph");
    EXPECT_STREQ(again.GetString("settings", "NAME"), "Zeph"); // names match in any case
    // GetInt returns an unsigned value, so the cast back to int recovers -5.
    EXPECT_EQ((int)again.GetInt("Settings", "Count", 0), -5);
    std::vector<BYTE> blob;
    EXPECT_TRUE(again.GetBinary("Settings", "Blob", blob));
    EXPECT_EQ(blob, (std::vector<BYTE>{0, 1, 0xFF, '\n'}));
    EXPECT_STREQ(again.GetString("Other", "Path"), "/home/u/a b.gfb");
    EXPECT_STREQ(again.GetString("Other", "Missing", "dflt"), "dflt");
    EXPECT_EQ(again.GetInt("Other", "Missing", 17), 17u);
    // Three entries were written (Name, Count, Blob), and the first one listed is the first one
    // written.
    auto entries = again.GetSectionEntries("Settings");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_STREQ(entries[0], "Name");

    // Deleting an entry and a section (MFC: a NULL value, a NULL entry).
    EXPECT_TRUE(again.WriteString("Settings", "Name", nullptr));
    EXPECT_STREQ(again.GetString("Settings", "Name", "gone"), "gone");
    // A null entry deletes the whole section; HasSection confirms Other is gone while Settings
    // remains.
    EXPECT_TRUE(again.WriteString("Other", nullptr, nullptr));
    EXPECT_FALSE(again.HasSection("Other"));
    EXPECT_TRUE(again.HasSection("Settings"));
}

TEST_F(OsTest, ProfileTextsRoundTripWhateverTheyHold) {
    fs::path file = root / "config" / "texts.ini";
    // Each value imitates file syntax or escapes: surrounding spaces, percent signs, '=', line
    // breaks, brackets, a comment marker, the dword: and hex: prefixes, high bytes, backslashes
    // and a tab. Every one must read back unchanged.
    const char* values[] = {
        "",
        " leading and trailing ",
        "100%",
        "%41 is not an escape",
        "a=b=c",
        "line\nbreak\r\n",
        "[not a section]",
        "; not a comment",
        "dword:00000001",
        "hex:01,02",
        "\xD6\xD0\xCE\xC4 text",
        "C:\\Windows\\path",
        "tab\there",
        "%",
        "%4g and x%%41",
    };
    {
        platform::ProfileStore store(file.c_str());
        int i = 0;
        for (const char* v : values) {
            CString entry;
            // Entries are named by index (Value0, Value1, ...), and the read loop rebuilds the
            // same names to find them.
            entry.Format("Value%d", i++);
            EXPECT_TRUE(store.WriteString("Texts", entry, v));
        }
        // Awkward names survive too.
        EXPECT_TRUE(store.WriteString("Odd ]section[", "=name; ", "x"));
    }
    // A second store reads from the file, not from the first store's memory.
    platform::ProfileStore store(file.c_str());
    int i = 0;
    for (const char* v : values) {
        CString entry;
        entry.Format("Value%d", i++);
        EXPECT_STREQ(store.GetString("Texts", entry, "<missing>"), v) << entry.GetString();
    }
    // A section name holding brackets and an entry name holding '=', ';' and a trailing space must
    // both survive the round trip.
    EXPECT_STREQ(store.GetString("Odd ]section[", "=name; "), "x");
}

TEST_F(OsTest, DamagedProfileLinesAreSkipped) {
    fs::path file = root / "config" / "damaged.ini";
    // The expectations below imply these rules. A line before any section, a line without '=', or
    // one with an empty name is dropped. The first A wins over its duplicate, and B is trimmed of
    // its spaces and "\r". Bad dword: or hex: data drops the entry. An unclosed header hides what
    // follows it, and a repeated [Good] merges into the first.
    std::string text = "stray=before any section\n"
                       "[Good]\n"
                       "A=1\n"
                       "no equals sign here\n"
                       "=empty name\n"
                       "B = two \r\n"
                       "A=duplicate loses\n"
                       "C=dword:zzzz\n"
                       "D=hex:0g,01\n"
                       "E=dword:0000002a\n"
                       "[Broken\n"
                       "Lost=under a broken header\n"
                       "[Good]\n"
                       "F=merged\n";
    // Building the string with a length of 15 keeps the embedded NUL: "G=has a " is 8 characters,
    // the NUL is 1 and " byte\n" is 6. A plain literal would stop at the zero.
    text += std::string("G=has a \0 byte\n", 15);
    // This part adds a line of high and control bytes, an empty section name "[]", a header with
    // trailing spaces that must still count, and a last line with no newline.
    text += "\xFF\xFE garbage \x01\x02\n"
            "[]\n"
            "Empty=section name\n"
            "[Last]   \n"
            "H=last line without newline";
    WriteFile(file, text);

    platform::ProfileStore store(file.c_str());
    struct Case {
        const char* section;
        const char* entry;
        const char* expected; // nullptr: absent
    } cases[] = {
        {"Good", "A", "1"},          {"Good", "B", "two"},
        {"Good", "C", nullptr},      {"Good", "D", nullptr},
        {"Good", "F", "merged"},     {"Good", "G", nullptr},
        {"Broken", "Lost", nullptr}, {"Last", "H", "last line without newline"},
    };
    for (auto& c : cases) {
        CString v = store.GetString(c.section, c.entry, "<absent>");
        EXPECT_STREQ(v, c.expected ? c.expected : "<absent>") << c.section << "/" << c.entry;
    }
    // "dword:0000002a" reads as 42.
    EXPECT_EQ(store.GetInt("Good", "E", 0), 42u);
    EXPECT_EQ(store.GetInt("Good", "A", 0), 1u); // a REG_SZ that holds a number

    // A write keeps every readable entry and drops only the damage.
    EXPECT_TRUE(store.WriteString("Good", "New", "value"));
    platform::ProfileStore reread(file.c_str());
    EXPECT_STREQ(reread.GetString("Good", "A"), "1");
    EXPECT_STREQ(reread.GetString("Good", "F"), "merged");
    EXPECT_STREQ(reread.GetString("Last", "H"), "last line without newline");
    EXPECT_STREQ(reread.GetString("Good", "New"), "value");
}

TEST_F(OsTest, ProfileSeesChangesMadeByAnotherWriter) {
    fs::path file = root / "config" / "shared.ini";
    // Two stores on one file. The reader sees each write without being reopened, so every read
    // takes in changes made by the other store.
    platform::ProfileStore reader(file.c_str());
    platform::ProfileStore writer(file.c_str());
    // The file does not exist yet, so the default is returned.
    EXPECT_STREQ(reader.GetString("S", "K", "none"), "none");
    writer.WriteString("S", "K", "first");
    EXPECT_STREQ(reader.GetString("S", "K"), "first");
    writer.WriteString("S", "K", "second");
    EXPECT_STREQ(reader.GetString("S", "K"), "second");
}

TEST_F(OsTest, ConcurrentThreadsLoseNoEntries) {
    fs::path file = root / "config" / "threads.ini";
    constexpr int kThreads = 4, kEntries = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread has its own store object, as two programs would.
            platform::ProfileStore store(file.c_str());
            for (int i = 0; i < kEntries; ++i) {
                CString entry;
                // Names are unique per thread and index, and values encode both: thread 2's entry
                // 7 holds 2007.
                entry.Format("T%dE%d", t, i);
                EXPECT_TRUE(store.WriteInt("Shared", entry, t * 1000 + i));
            }
        });
    }
    for (auto& th : threads)
        th.join();
    platform::ProfileStore check(file.c_str());
    // 4 threads times 40 entries gives 160, so no write overwrote another thread's entry.
    EXPECT_EQ(check.GetSectionEntries("Shared").size(), (size_t)(kThreads * kEntries));
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kEntries; ++i) {
            CString entry;
            entry.Format("T%dE%d", t, i);
            // The default of -1 becomes a UINT that matches no stored value, so a missing entry
            // fails the check.
            EXPECT_EQ(check.GetInt("Shared", entry, -1), (UINT)(t * 1000 + i));
        }
}

TEST_F(OsTest, ConcurrentProcessesLoseNoEntries) {
    fs::path file = root / "config" / "processes.ini";
    constexpr int kChildren = 3, kEntries = 30;
    std::vector<pid_t> children;
    for (int c = 0; c < kChildren; ++c) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // A forked child reports failures through its exit status, which the parent checks
            // with waitpid.
            int failures = 0;
            {
                // The inner scope runs the store's destructor before _exit, which skips
                // destructors.
                platform::ProfileStore store(file.c_str());
                for (int i = 0; i < kEntries; ++i) {
                    char entry[32];
                    // Entry and value are the same text, for example P2E29 for child 2's last
                    // write.
                    std::snprintf(entry, sizeof entry, "P%dE%d", c, i);
                    if (!store.WriteString("Shared", entry, entry))
                        ++failures;
                }
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    // This process writes too, meanwhile.
    platform::ProfileStore store(file.c_str());
    for (int i = 0; i < kEntries; ++i) {
        CString entry;
        entry.Format("ParentE%d", i);
        EXPECT_TRUE(store.WriteString("Shared", entry, entry));
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    platform::ProfileStore check(file.c_str());
    // 3 children plus the parent, each writing 30 entries, gives 120.
    EXPECT_EQ(check.GetSectionEntries("Shared").size(), (size_t)((kChildren + 1) * kEntries));
    EXPECT_STREQ(check.GetString("Shared", "P2E29"), "P2E29");
}

TEST_F(OsTest, ApplicationProfilesShareTheKeyFileButNotTheirSections) {
    // Both applications map to config/DRAVIK.ini. The same section name still holds a separate
    // value for each, and fbd lists only its own section.
    auto fbd = platform::ProfileStore::ForRegistryKey("DRAVIK", "QuarnFBD");
    auto lad = platform::ProfileStore::ForRegistryKey("DRAVIK", "QuarnLAD");
    EXPECT_EQ(std::string(fbd->GetPath()), (root / "config" / "DRAVIK.ini").string());
    fbd->WriteString("Recent File List", "File1", "/a.gfb");
    lad->WriteString("Recent File List", "File1", "/b.cli");
    EXPECT_STREQ(fbd->GetString("Recent File List", "File1"), "/a.gfb");
    EXPECT_STREQ(lad->GetString("Recent File List", "File1"), "/b.cli");
    auto names = fbd->GetSectionNames();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_STREQ(names[0], "Recent File List");
    // A key that would leave the folder stays inside it.
    auto odd = platform::ProfileStore::ForRegistryKey("../evil/key", "App");
    // "../evil/key" must still produce a file directly inside config.
    EXPECT_EQ(fs::path(std::string(odd->GetPath())).parent_path(), root / "config");
}

// ------------------------------------------------------------------------------------------------------------------
// Registry calls

TEST_F(OsTest, RegistryKeysValuesAndRestart) {
    const char* langKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Ostra\\Zeph Client.exe";
    HKEY key = nullptr;
    // Not there yet: opening fails, so a write-only caller writes nothing.
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, langKey, 0, KEY_SET_VALUE, &key),
              (LSTATUS)ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);

    DWORD disposition = 0;
    // The key did not exist before, so the disposition must report that it was created new.
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, langKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                             nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    const char lib[] = "VEVuvu.dll";
    // sizeof lib counts the terminating NUL, so the stored size includes it.
    EXPECT_EQ(RegSetValueEx(key, "LanguageName", 0, REG_SZ, (const BYTE*)lib, sizeof lib), ERROR_SUCCESS);
    DWORD number = 0x12345678;
    EXPECT_EQ(RegSetValueEx(key, "Number", 0, REG_DWORD, (const BYTE*)&number, 4), ERROR_SUCCESS);
    // A REG_DWORD value must be 4 bytes long; 2 bytes is rejected.
    EXPECT_EQ(RegSetValueEx(key, "Bad", 0, REG_DWORD, (const BYTE*)&number, 2),
              (LSTATUS)ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // Closing the same handle again is reported as an invalid handle.
    EXPECT_EQ(RegCloseKey(key), (LSTATUS)ERROR_INVALID_HANDLE);

    // A new registry store object (a restart) reads the same; parents of a key exist.
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "software\\microsoft", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    // Only the spelling of the folder changes, yet the value written earlier must still be found.
    platform::SetConfigFolderOverride((root / "config" / ".").string());
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, langKey, 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
    char buf[260];
    DWORD size = sizeof buf, type = 0;
    EXPECT_EQ(RegQueryValueEx(key, "languagename", nullptr, &type, (LPBYTE)buf, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    // The reported size equals the bytes written, NUL included.
    EXPECT_EQ(size, sizeof lib);
    EXPECT_STREQ(buf, "VEVuvu.dll");
    // Size query, and a buffer too small.
    size = 0;
    // A null data buffer returns only the size needed.
    EXPECT_EQ(RegQueryValueEx(key, "LanguageName", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, sizeof lib);
    size = 4;
    EXPECT_EQ(RegQueryValueEx(key, "LanguageName", nullptr, nullptr, (LPBYTE)buf, &size),
              (LSTATUS)ERROR_MORE_DATA);
    // With 4 bytes, too small, the call returns ERROR_MORE_DATA and writes back the size needed.
    EXPECT_EQ(size, sizeof lib);
    DWORD got = 0;
    size = sizeof got;
    EXPECT_EQ(RegQueryValueEx(key, "Number", nullptr, &type, (LPBYTE)&got, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(got, 0x12345678u);
    EXPECT_EQ(RegQueryValueEx(key, "Missing", nullptr, nullptr, nullptr, nullptr),
              (LSTATUS)ERROR_FILE_NOT_FOUND);
    // Opened for querying only: writes are refused.
    EXPECT_EQ(RegSetValueEx(key, "X", 0, REG_SZ, (const BYTE*)"x", 2), (LSTATUS)ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValue(key, "Number"), (LSTATUS)ERROR_ACCESS_DENIED);
    RegCloseKey(key);
    // Zero open handles confirms that every key opened in this test was closed.
    EXPECT_EQ(platform::OpenRegistryKeyCount(), 0u);
}

TEST_F(OsTest, RegistryDefaultValuesAndEnumeration) {
    // The shell keys the editors rewrite at start.
    EXPECT_EQ(
        RegSetValue(HKEY_CLASSES_ROOT, "FBD.Document\\shell\\open\\command", REG_SZ, "/opt/q\\FBD.EXE %1", 0),
        ERROR_SUCCESS);
    char buf[64];
    LONG cb = sizeof buf;
    EXPECT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "FBD.Document\\shell\\open\\command", buf, &cb),
              ERROR_SUCCESS);
    EXPECT_STREQ(buf, "/opt/q\\FBD.EXE %1");
    // The count includes the terminating NUL.
    EXPECT_EQ(cb, (LONG)std::strlen(buf) + 1);
    // A key without a default value reads as "".
    cb = sizeof buf;
    EXPECT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "FBD.Document\\shell", buf, &cb), ERROR_SUCCESS);
    EXPECT_STREQ(buf, "");

    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Test", &key), ERROR_SUCCESS);
    RegSetValueEx(key, "b", 0, REG_SZ, (const BYTE*)"two", 4);
    RegSetValueEx(key, "a", 0, REG_SZ, (const BYTE*)"one", 4);
    RegSetValueEx(key, nullptr, 0, REG_SZ, (const BYTE*)"default", 8);
    struct Expected {
        const char* name;
        const char* data;
    } expected[] = {{"b", "two"}, {"a", "one"}, {"", "default"}};
    DWORD i = 0;
    for (;; ++i) {
        char name[32], data[32];
        DWORD cchName = sizeof name, cbData = sizeof data, type = 0;
        // cchName goes in as the buffer size and comes back as the name length without the NUL.
        LSTATUS r = RegEnumValue(key, i, name, &cchName, nullptr, &type, (LPBYTE)data, &cbData);
        if (r == (LSTATUS)ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(r, ERROR_SUCCESS);
        // Guards the expected[i] lookup against more values than were written.
        ASSERT_LT(i, 3u);
        EXPECT_STREQ(name, expected[i].name);
        EXPECT_EQ(cchName, std::strlen(expected[i].name));
        EXPECT_STREQ(data, expected[i].data);
    }
    EXPECT_EQ(i, 3u);
    char tiny[1];
    DWORD cchTiny = sizeof tiny;
    // A one-character buffer cannot hold "b" plus its NUL.
    EXPECT_EQ(RegEnumValue(key, 0, tiny, &cchTiny, nullptr, nullptr, nullptr, nullptr),
              (LSTATUS)ERROR_MORE_DATA);
    EXPECT_EQ(RegDeleteValue(key, "b"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(key, "b"), (LSTATUS)ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software"), (LSTATUS)ERROR_ACCESS_DENIED); // has a sub-key
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Test"), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Software\\Test", &key), (LSTATUS)ERROR_FILE_NOT_FOUND);
}

TEST_F(OsTest, SerialPortKeyIsAnsweredByItsProvider) {
    const char* path = "Hardware\\DeviceMap\\SerialComm";
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key), (LSTATUS)ERROR_FILE_NOT_FOUND);

    // The provider answers this path from a callback instead of stored data, and it is found below
    // under a different letter case.
    platform::SetRegistryKeyProvider(HKEY_LOCAL_MACHINE, path, [] {
        return std::vector<platform::NamedValue>{
            {"\\Device\\Serial0", platform::ProfileValue::String("COM1")},
            {"\\Device\\USB0", platform::ProfileValue::String("COM10")},
        };
    });
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    std::vector<std::string> ports;
    for (DWORD i = 0;; ++i) {
        char name[64], data[16];
        DWORD cchName = sizeof name, cbData = sizeof data;
        // Enumeration stops at the first failure, which is the end after two values.
        if (RegEnumValue(key, i, name, &cchName, nullptr, nullptr, (LPBYTE)data, &cbData) != ERROR_SUCCESS)
            break;
        ports.push_back(data);
    }
    EXPECT_EQ(ports, (std::vector<std::string>{"COM1", "COM10"}));
    // Keys answered by a provider refuse writes.
    EXPECT_EQ(RegSetValueEx(key, "x", 0, REG_SZ, (const BYTE*)"y", 2), (LSTATUS)ERROR_ACCESS_DENIED);
    RegCloseKey(key);
    // Passing nullptr removes the provider, and the key is missing again.
    platform::SetRegistryKeyProvider(HKEY_LOCAL_MACHINE, path, nullptr);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key), (LSTATUS)ERROR_FILE_NOT_FOUND);
}

TEST_F(OsTest, RegistryFileIsReadableText) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quarn", &key), ERROR_SUCCESS);
    DWORD n = 42;
    RegSetValueEx(key, "Count", 0, REG_DWORD, (const BYTE*)&n, 4);
    RegSetValueEx(key, "Path", 0, REG_SZ, (const BYTE*)"/opt/quarn", 11);
    RegCloseKey(key);
    std::string text = ReadFile(root / "config" / "registry.ini");
    // Sections are named by root key and path, DWORDs are written as eight hex digits (42 becomes
    // 0000002a), and strings are written as they stand.
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quarn]\nCount=dword:0000002a\nPath=/opt/quarn\n"),
              std::string::npos)
        << text;
}

} // namespace
