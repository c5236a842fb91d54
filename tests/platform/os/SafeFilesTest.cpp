// The settings store and the resource loader read only regular files of a bounded size (a link to /dev/zero,
// a FIFO or an oversized file reads as a file that cannot be read, without hanging or running out of memory),
// the store reads a file of 200,000 entries in linear time, and the atomic writer keeps a symbolic link and
// never puts a plain file in place of a device or FIFO.
#include "OsTestSupport.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

using ostest::OsTest;
using ostest::ReadFile;
using ostest::RunInChild;
using ostest::WriteFile;
namespace fs = std::filesystem;

bool IsCharDevice(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISCHR(st.st_mode);
}

// ------------------------------------------------------------------------------------------------------------------
// Settings files that are no regular files

TEST_F(OsTest, SettingsFileThatIsADeviceFifoOrHugeReadsAsEmptyAndIsNotReplaced) {
    fs::path zero = root / "config" / "zero.ini";
    fs::path fifo = root / "config" / "fifo.ini";
    fs::path huge = root / "config" / "huge.ini";
    // A zero device made here where possible (root), so that a fault could never replace the system's one.
    const std::string device = ::mknod((root / "zero").c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0
                                   ? (root / "zero").string()
                                   : std::string("/dev/zero");
    ASSERT_EQ(::symlink(device.c_str(), zero.c_str()), 0);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    {
        WriteFile(huge, "[S]\nK=v\n");
        // Sparse: larger than any settings file without using the disk.
        ASSERT_EQ(::truncate(huge.c_str(), (off_t)platform::kMaxProfileFileBytes + 1), 0);
    }
    for (const fs::path& file : {zero, fifo, huge}) {
        int rc = RunInChild(
            [&] {
                platform::ProfileStore store(file.c_str());
                if (store.GetString("S", "K", "default") != "default")
                    return 1;
                if (store.GetInt("S", "N", 7) != 7u)
                    return 2;
                // A file that cannot be read is not overwritten: its entries would be lost.
                if (store.WriteString("S", "K", "new"))
                    return 3;
                return 0;
            },
            30);
        EXPECT_EQ(rc, 0) << file << " (-14: it hung, -6: it aborted)";
    }
    EXPECT_TRUE(IsCharDevice(device.c_str()));
    struct stat st {};
    ASSERT_EQ(::lstat(zero.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// ------------------------------------------------------------------------------------------------------------------
// A large settings file

TEST_F(OsTest, ProfileOfTwoHundredThousandEntriesReadsAndWritesWhole) {
    // 150,000 entries in one section and 50,000 sections of one entry each, with duplicates (in another case:
    // the first wins) and damaged lines among them.
    fs::path file = root / "config" / "big.ini";
    std::string text;
    text.reserve(8 << 20);
    text += "[Big]\n";
    for (int i = 0; i < 150000; ++i) {
        text += "Entry" + std::to_string(i) + "=" + std::to_string(i * 3) + "\n";
        if (i % 1000 == 0)
            text += "ENTRY" + std::to_string(i) + "=duplicate\nno equals sign\n";
    }
    for (int i = 0; i < 50000; ++i) {
        text += "[Section" + std::to_string(i) + "]\nValue=" + std::to_string(i) + "\n";
        if (i % 1000 == 0)
            text += "[section" + std::to_string(i) + "]\nValue=duplicate\nOther=x\n[broken\n";
    }
    WriteFile(file, text);

    // Quadratic matching took over five minutes here (optimised build), which the test run's time limit shows;
    // linear reading takes about half a second. No clock is read: a loaded machine must not fail the check.
    platform::ProfileStore store(file.c_str());
    EXPECT_STREQ(store.GetString("Big", "Entry149999"), "449997");
    EXPECT_STREQ(store.GetString("big", "entry1000"), "3000"); // the first of two equal names
    EXPECT_STREQ(store.GetString("Section49999", "Value"), "49999");
    EXPECT_STREQ(store.GetString("SECTION2000", "Value"), "2000");
    EXPECT_STREQ(store.GetString("Section2000", "Other"), "x"); // a repeated section header merges
    EXPECT_EQ(store.GetSectionEntries("Big").size(), 150000u);

    EXPECT_TRUE(store.WriteString("Big", "Entry7", "changed"));
    EXPECT_TRUE(store.DeleteEntry("Big", "Entry8"));
    platform::ProfileStore again(file.c_str());
    EXPECT_STREQ(again.GetString("Big", "Entry7"), "changed");
    EXPECT_STREQ(again.GetString("Big", "Entry8", "gone"), "gone");
    EXPECT_STREQ(again.GetString("Big", "Entry9"), "27");
    EXPECT_EQ(again.GetSectionNames().size(), 50001u);
}

// ------------------------------------------------------------------------------------------------------------------
// The atomic writer and links

TEST_F(OsTest, AtomicWriteThroughASymbolicLinkReplacesTheFileItNames) {
    fs::create_directories(root / "real");
    fs::path real = root / "real" / "settings.ini";
    fs::path link = root / "config" / "settings.ini";
    WriteFile(real, "old");
    ::chmod(real.c_str(), 0604);
    ASSERT_EQ(::symlink("../real/settings.ini", link.c_str()), 0);
    EXPECT_TRUE(platform::WriteFileAtomically(link.c_str(), "new"));
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(fs::read_symlink(link), "../real/settings.ini");
    EXPECT_EQ(ReadFile(real), "new");
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "real"), fs::directory_iterator()), 1);

    // The settings store writes through the link the same way.
    platform::ProfileStore store(link.c_str());
    EXPECT_TRUE(store.WriteString("S", "K", "v"));
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_NE(ReadFile(real).find("K=v"), std::string::npos);

    // Never a plain file in place of a device or a FIFO.
    // The device is a null device made here where possible (root), so that a fault could never replace the
    // system's /dev/null; without root, /dev/null's folder is closed anyway.
    fs::path null = root / "config" / "null.ini";
    fs::path fifo = root / "config" / "fifo.ini";
    const std::string device = ::mknod((root / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0
                                   ? (root / "null").string()
                                   : std::string("/dev/null");
    ASSERT_EQ(::symlink(device.c_str(), null.c_str()), 0);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(platform::WriteFileAtomically(null.c_str(), "x"));
    EXPECT_FALSE(platform::WriteFileAtomically(fifo.c_str(), "x"));
    EXPECT_TRUE(IsCharDevice(device.c_str()));
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// ------------------------------------------------------------------------------------------------------------------
// Resource packs

TEST_F(OsTest, AResourcePackThatIsAFifoOrADeviceFailsLikeAMissingOne) {
    fs::path fifo = root / "data" / "VEVuvu.dll";
    fs::path zero = root / "data" / "laddll.dll";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    for (const fs::path& pack : {fifo, zero, fs::path("/dev/zero")}) {
        int rc = RunInChild([&] { return LoadLibrary(pack.c_str()) == nullptr ? 0 : 1; }, 30);
        EXPECT_EQ(rc, 0) << pack << " (-14: it hung)";
    }
}

} // namespace
