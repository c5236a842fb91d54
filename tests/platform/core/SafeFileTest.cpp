// Reading data files only when they are regular files of a bounded size, and saving through CMirrorFile
// without ever writing the target before the whole new file is on disk: refused saves, a write that fails
// half-way, symbolic links, hard links, and targets that are no regular files. Calls that could hang (a FIFO)
// run in a child process with a deadline.

#include "platform/core/File.h"
#include "platform/core/SafeFile.h"

#include "TestSupport.h"

#include "tests/support/NoRoomMirrorFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using coretest::ReadAll;
using coretest::RunInChild;
using coretest::ScratchDir;
using coretest::WriteAll;

std::string SafeS(const CString& s) {
    return std::string(s.View());
}

// Names in the folder other than `keep`: what a save left behind.
int Leftovers(const ScratchDir& dir, const std::string& sub, const std::string& keep) {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir / sub))
        n += e.path().filename() != keep;
    return n;
}

// The project of the report: 7,671 bytes that must survive any failed save.
std::string OldProject() {
    std::string bytes;
    for (int i = 0; bytes.size() < 7671; ++i)
        bytes += (char)('A' + i % 23);
    bytes.resize(7671);
    return bytes;
}

// ---------------------------------------------------------------------------------------------------------------
// Data files

TEST(RegularFile, OnlyARegularFileOfBoundedSizeOpensAndNothingWaits) {
    ScratchDir dir;
    WriteAll(dir / "ten", "0123456789");
    WriteAll(dir / "eleven", "0123456789A");
    WriteAll(dir / "empty", "");
    std::filesystem::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", (dir / "zero-link").c_str()), 0);
    ASSERT_EQ(::symlink("ten", (dir / "ten-link").c_str()), 0);
    ASSERT_EQ(::symlink("fifo", (dir / "fifo-link").c_str()), 0);

    struct Case {
        std::string path;
        unsigned flags;
        int expected; // errno, 0 for an open descriptor
    };
    const Case cases[] = {
        {dir / "ten", 0, 0},
        {dir / "empty", 0, 0},
        {dir / "ten-link", 0, 0},
        {dir / "eleven", 0, EFBIG},
        {dir / "missing", 0, ENOENT},
        {dir / "folder", 0, EISDIR},
        {dir / "fifo", 0, EINVAL},
        {dir / "fifo-link", 0, EINVAL},
        {dir / "zero-link", 0, EINVAL},
        {"/dev/zero", 0, EINVAL},
        {"/dev/null", 0, EINVAL},
        {dir / "ten-link", platform::kRegularFileNoFollow, ELOOP},
        {dir / "ten", platform::kRegularFileNoFollow | platform::kRegularFileOwnOnly, 0},
        {"", 0, ENOENT},
    };
    for (const Case& c : cases) {
        int rc = RunInChild(
            [&] {
                int fd = platform::OpenRegularFile(c.path, 10, c.flags);
                if (fd < 0)
                    return errno;
                // Reads block as usual once open.
                int fl = ::fcntl(fd, F_GETFL);
                ::close(fd);
                return (fl & O_NONBLOCK) ? 200 : 0;
            },
            20);
        EXPECT_EQ(rc, c.expected) << c.path << " flags " << c.flags << " (-14: it hung)";
    }

    // A file of another user is refused where asked (only root can make one here).
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown((dir / "ten").c_str(), 65534, 65534), 0);
        EXPECT_EQ(platform::OpenRegularFile(dir / "ten", 10, platform::kRegularFileOwnOnly), -1);
        EXPECT_EQ(errno, EPERM);
    }
}

TEST(RegularFile, ReadWholeAndAsATextStream) {
    ScratchDir dir;
    WriteAll(dir / "data", "line 1\r\nline 2\n");
    std::string text;
    struct stat st {};
    ASSERT_TRUE(platform::ReadRegularFile(dir / "data", 15, text, 0, &st));
    EXPECT_EQ(text, "line 1\r\nline 2\n");
    EXPECT_EQ(st.st_size, 15);
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(platform::ReadRegularFile(dir / "data", 14, bytes));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_TRUE(bytes.empty());
    ASSERT_TRUE(platform::ReadRegularFile(dir / "data", UINT64_MAX, bytes));
    EXPECT_EQ(bytes.size(), 15u);
    // A file whose status gives size 0 though it holds text (as /proc's do) is read past that size, to its
    // end, and still within the bound.
    std::string status;
    ASSERT_TRUE(platform::ReadRegularFile("/proc/self/status", 1024 * 1024, status, 0, &st));
    EXPECT_EQ(st.st_size, 0);
    EXPECT_TRUE(status.starts_with("Name:")) << status;
    EXPECT_NE(status.find("\nPid:"), std::string::npos);
    EXPECT_EQ(status.back(), '\n');
    EXPECT_FALSE(platform::ReadRegularFile("/proc/self/status", 10, status));
    EXPECT_EQ(errno, EFBIG);

    FILE* f = platform::OpenRegularFileStream(dir / "data", 100);
    ASSERT_NE(f, nullptr);
    char line[32];
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "line 1\n"); // text mode drops the CR
    std::fclose(f);

    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    int rc = RunInChild(
        [&] {
            std::string t;
            FILE* s = platform::OpenRegularFileStream(dir / "fifo", 100);
            return s == nullptr && !platform::ReadRegularFile(dir / "fifo", 100, t) ? 0 : 1;
        },
        20);
    EXPECT_EQ(rc, 0) << "-14: it hung";
}

// A mapping is made only of a file that root alone can change, with every check of a read; anything else is
// left to ReadRegularFile.
TEST(RegularFile, MappedOnlyWhenOnlyRootCanChangeIt) {
    ScratchDir dir;
    const bool root = ::geteuid() == 0;
    // Bytes a truncation or an off-by-one would lose: a zero byte inside, no newline at the end.
    const std::string content("QF\0\x01mapped-face", 15);
    struct Case {
        const char* name;
        uid_t owner; // 0: root; only root can hand a file to root or to another user
        mode_t mode;
        int expected; // errno, 0 for a mapping
    };
    const Case cases[] = {
        {"system", 0, 0644, 0},
        {"read-only", 0, 0444, 0},
        {"group-writable", 0, 0664, EPERM},
        {"world-writable", 0, 0646, EPERM},
        {"user-owned", 65534, 0644, EPERM},
    };
    for (const Case& c : cases) {
        const std::string path = dir / c.name;
        WriteAll(path, content);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        int expected = c.expected;
        if (root)
            ASSERT_EQ(::chown(path.c_str(), c.owner, 0), 0);
        else
            expected = EPERM; // the file is this user's own
        platform::MappedFile m;
        errno = 0;
        const bool ok = platform::MapRegularFile(path, 15, m);
        EXPECT_EQ(ok ? 0 : errno, expected) << c.name;
        if (expected == 0) {
            ASSERT_EQ(m.size(), 15u) << c.name;
            EXPECT_EQ(std::string((const char*)m.data(), m.size()), content) << c.name;
        } else {
            EXPECT_TRUE(m.empty()) << c.name;
        }
    }

    // Everything a read refuses is refused alike, and a mapping already held is let go.
    WriteAll(dir / "empty", "");
    WriteAll(dir / "sixteen", content + "!");
    std::filesystem::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    const std::pair<std::string, int> refused[] = {
        {dir / "missing", ENOENT},   {dir / "folder", EISDIR}, {dir / "fifo", EINVAL},
        {"/dev/zero", EINVAL},       {"", ENOENT},
        {dir / "sixteen", EFBIG},    // one byte over the bound
        {dir / "empty", root ? ENODATA : EPERM},
        {"/proc/self/status", root ? ENODATA : EPERM}, // sized only by a read: nothing to map
    };
    for (const auto& [path, err] : refused) {
        platform::MappedFile m;
        if (root) {
            ASSERT_TRUE(platform::MapRegularFile(dir / "system", 15, m));
        }
        int rc = RunInChild([&] { return platform::MapRegularFile(path, 15, m) ? 0 : errno; }, 20);
        EXPECT_EQ(rc, err) << path << " (-14: it hung)";
        EXPECT_FALSE(platform::MapRegularFile(path, 15, m)) << path;
        EXPECT_TRUE(m.empty()) << path;
    }

    // A mapping moves with its owner and outlives the file's name.
    if (root) {
        platform::MappedFile a;
        ASSERT_TRUE(platform::MapRegularFile(dir / "system", 15, a));
        std::filesystem::remove(dir / "system");
        platform::MappedFile b = std::move(a);
        EXPECT_TRUE(a.empty());
        ASSERT_EQ(b.size(), 15u);
        EXPECT_EQ(std::memcmp(b.data(), content.data(), 15), 0);
    }
}

TEST(RegularFile, CFileOpenDataFileRefusesWithACause) {
    ScratchDir dir;
    WriteAll(dir / "font.fon", std::string(64, 'x'));
    ASSERT_EQ(::mkfifo((dir / "fifo.fon").c_str(), 0600), 0);

    CFile f;
    ASSERT_TRUE(f.OpenDataFile((dir.Path() + "\\font.fon").c_str(), 64));
    EXPECT_EQ(f.GetLength(), 64u);
    char buf[4];
    EXPECT_EQ(f.Read(buf, 4), 4u);
    f.Close();

    struct Case {
        std::string path;
        int cause;
        int osError;
    };
    const Case cases[] = {
        {dir / "font.fon", CFileException::genericException, EFBIG}, // bound 63 below
        {dir / "fifo.fon", CFileException::genericException, EINVAL},
        {"/dev/zero", CFileException::genericException, EINVAL},
        {dir / "none.fon", CFileException::fileNotFound, ENOENT},
    };
    for (const Case& c : cases) {
        int rc = RunInChild(
            [&] {
                CFile g;
                CFileException error;
                if (g.OpenDataFile(c.path.c_str(), 63, &error))
                    return 1;
                return error.m_cause == c.cause && error.m_lOsError == c.osError ? 0 : 2;
            },
            20);
        EXPECT_EQ(rc, 0) << c.path << " (-14: it hung)";
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Saving

TEST(CMirrorFileSafety, NoTemporaryMeansNoSaveAndTheOldFileStaysWhole) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "projects");
    std::string target = dir / "projects/plant.gfb";
    const std::string old = OldProject();
    WriteAll(target, old);

    struct Case {
        int err;
        int cause;
    };
    const Case cases[] = {
        {EACCES, CFileException::accessDenied}, // a folder the user may not write
        {EROFS, CFileException::accessDenied},
        {ENOSPC, CFileException::diskFull}, // no blocks or no inodes left
        {EDQUOT, CFileException::diskFull},
    };
    for (const Case& c : cases) {
        testsupport::NoRoomMirrorFile f(c.err);
        CFileException error;
        EXPECT_FALSE(f.Open(target.c_str(), CFile::modeCreate | CFile::modeReadWrite, &error)) << c.err;
        EXPECT_FALSE(f.IsOpen());
        EXPECT_EQ(error.m_cause, c.cause) << c.err;
        EXPECT_EQ(error.m_lOsError, c.err);
        EXPECT_EQ(SafeS(error.m_strFileName), dir / "projects"); // the folder that refused the temporary
        EXPECT_EQ(ReadAll(target), old) << "the project was touched";
        EXPECT_EQ(Leftovers(dir, "projects", "plant.gfb"), 0);
    }
}

TEST(CMirrorFileSafety, AFolderTheUserMayNotWriteRefusesTheSaveThoughTheFileIsWritable) {
    ScratchDir dir;
    // Real permissions: root ignores them, so as root the save runs as the unprivileged user "nobody".
    ::chmod(dir.Path().c_str(), 0755);
    std::filesystem::create_directory(dir / "closed");
    std::string target = dir / "closed/plant.gfb";
    const std::string old = OldProject();
    WriteAll(target, old);
    ::chmod(target.c_str(), 0666);
    const bool root = ::geteuid() == 0;
    if (!root)
        ::chmod((dir / "closed").c_str(), 0555);
    int rc = RunInChild([&] {
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 77;
        if (::access(target.c_str(), W_OK) != 0)
            return 78; // the file itself must be writable for this case
        CMirrorFile f;
        CFileException error;
        if (f.Open(target.c_str(), CFile::modeCreate | CFile::modeWrite, &error)) {
            try {
                f.Write("new", 3);
                f.Close();
            } catch (CFileException* e) {
                e->Delete();
            }
            return 1;
        }
        return error.m_cause == CFileException::accessDenied ? 0 : 2;
    });
    ::chmod((dir / "closed").c_str(), 0755);
    if (rc == 77)
        GTEST_SKIP() << "cannot drop root privileges here, so a closed folder cannot be made";
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(ReadAll(target), old);
    EXPECT_EQ(Leftovers(dir, "closed", "plant.gfb"), 0);
}

TEST(CMirrorFileSafety, AWriteFailingHalfWayKeepsTheOldBytes) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "p");
    std::string target = dir / "p/plant.gfb";
    const std::string old = OldProject();
    WriteAll(target, old);

    // The child may write files of 4,096 bytes at most, so an 8,192-byte save fails half-way (EFBIG). With no
    // room for a temporary as well, the save must be refused before a byte is written.
    for (bool noTemporary : {false, true}) {
        int rc = RunInChild([&] {
            struct rlimit limit {
                4096, 4096
            };
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 10;
            std::signal(SIGXFSZ, SIG_IGN);
            testsupport::NoRoomMirrorFile noRoom(ENOSPC);
            CMirrorFile plain;
            CMirrorFile& f = noTemporary ? noRoom : plain;
            CFileException error;
            if (!f.Open(target.c_str(), CFile::modeCreate | CFile::modeReadWrite, &error))
                return noTemporary && error.m_cause == CFileException::diskFull ? 0 : 11;
            std::string chunk(1024, 'n');
            try {
                for (int i = 0; i < 8; ++i)
                    f.Write(chunk.data(), (UINT)chunk.size());
                f.Close();
                return 12;
            } catch (CFileException* e) {
                int cause = e->m_cause;
                e->Delete();
                f.Abort(); // what the document does with a failed save
                return !noTemporary && cause == CFileException::diskFull ? 0 : 13;
            }
        });
        EXPECT_EQ(rc, 0) << "no temporary: " << noTemporary;
        EXPECT_EQ(ReadAll(target).size(), old.size()) << "no temporary: " << noTemporary;
        EXPECT_EQ(ReadAll(target), old) << "no temporary: " << noTemporary;
        EXPECT_EQ(Leftovers(dir, "p", "plant.gfb"), 0);
    }
}

TEST(CMirrorFileSafety, ASymbolicLinkStaysALinkAndTheFileItNamesIsReplaced) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "real");
    std::string real = dir / "real/plant.gfb";
    WriteAll(real, "old");
    ::chmod(real.c_str(), 0640);
    ASSERT_EQ(::symlink("real/plant.gfb", (dir / "link.gfb").c_str()), 0); // relative to the link's folder
    ASSERT_EQ(::symlink((dir / "link.gfb").c_str(), (dir / "chain.gfb").c_str()), 0);

    auto isLink = [](const std::string& p, const std::string& to) {
        struct stat st {};
        char buf[4096] = {};
        return ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
               ::readlink(p.c_str(), buf, sizeof buf - 1) > 0 && to == buf;
    };
    for (const char* name : {"link.gfb", "chain.gfb"}) {
        std::string content = std::string("new through ") + name;
        CMirrorFile f;
        ASSERT_TRUE(f.Open((dir / name).c_str(), CFile::modeCreate | CFile::modeWrite)) << name;
        EXPECT_EQ(std::filesystem::path(f.GetMirrorPath()).parent_path(), dir / "real") << name;
        f.Write(content.data(), (UINT)content.size());
        f.Close();
        EXPECT_TRUE(isLink(dir / "link.gfb", "real/plant.gfb")) << name;
        EXPECT_TRUE(isLink(dir / "chain.gfb", dir / "link.gfb")) << name;
        EXPECT_EQ(ReadAll(real), content) << name;
        struct stat st {};
        ASSERT_EQ(::stat(real.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u) << name;
        EXPECT_EQ(Leftovers(dir, "real", "plant.gfb"), 0);
    }

    // A link to a file not made yet: the save makes it where the link points.
    ASSERT_EQ(::symlink("real/fresh.gfb", (dir / "fresh.gfb").c_str()), 0);
    {
        CMirrorFile f;
        ASSERT_TRUE(f.Open((dir / "fresh.gfb").c_str(), CFile::modeCreate | CFile::modeWrite));
        f.Write("fresh", 5);
        f.Close();
    }
    EXPECT_TRUE(isLink(dir / "fresh.gfb", "real/fresh.gfb"));
    EXPECT_EQ(ReadAll(dir / "real/fresh.gfb"), "fresh");

    // Links in a circle lead nowhere.
    ASSERT_EQ(::symlink("b.gfb", (dir / "a.gfb").c_str()), 0);
    ASSERT_EQ(::symlink("a.gfb", (dir / "b.gfb").c_str()), 0);
    CMirrorFile loop;
    CFileException error;
    EXPECT_FALSE(loop.Open((dir / "a.gfb").c_str(), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::badPath);
}

// A save file whose writes into a target of several names fail after nGood bytes, as a failing disk would.
class FailingInPlaceMirrorFile : public CMirrorFile {
public:
    explicit FailingInPlaceMirrorFile(size_t nGood) : m_nGood(nGood) {}

protected:
    ssize_t WriteIntoTarget(int fd, const void* pData, size_t nCount, off_t nOffset) override {
        if (m_nWritten >= m_nGood) {
            errno = EIO;
            return -1;
        }
        const size_t n = std::min(nCount, m_nGood - m_nWritten);
        const ssize_t w = CMirrorFile::WriteIntoTarget(fd, pData, n, nOffset);
        if (w > 0)
            m_nWritten += (size_t)w;
        return w;
    }

private:
    size_t m_nGood;
    size_t m_nWritten = 0;
};

// A file with a second name (a hard link) keeps its identity when saved under either name: both names hold
// the whole new bytes, it stays one file with its permission bits, and nothing is left beside it. A write
// into it that fails part-way puts the old bytes back under both names, and the save fails with its cause.
TEST(CMirrorFileSafety, AHardLinkedFileKeepsItsIdentity) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "p");
    const std::string first = dir / "p/plant.gfb", second = dir / "p/copy.gfb";
    const std::string old = OldProject();
    WriteAll(first, old);
    ::chmod(first.c_str(), 0640);
    ASSERT_EQ(::link(first.c_str(), second.c_str()), 0);
    struct stat before {};
    ASSERT_EQ(::stat(first.c_str(), &before), 0);

    auto sameFile = [&] {
        struct stat a {};
        struct stat b {};
        return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 &&
               a.st_ino == before.st_ino && b.st_ino == before.st_ino && a.st_nlink == 2 &&
               (a.st_mode & 07777) == 0640u;
    };
    auto others = [&] { return Leftovers(dir, "p", "plant.gfb") - 1; }; // copy.gfb is no leftover

    // Shorter, then longer than the old bytes, through either name.
    const std::string shorter(1000, 's'), longer(20000, 'l');
    for (const auto& [name, bytes] : {std::pair{first, shorter}, std::pair{second, longer}}) {
        CMirrorFile f;
        ASSERT_TRUE(f.Open(name.c_str(), CFile::modeCreate | CFile::modeWrite)) << name;
        f.Write(bytes.data(), (UINT)bytes.size());
        f.Close();
        EXPECT_EQ(ReadAll(first), bytes) << name;
        EXPECT_EQ(ReadAll(second), bytes) << name;
        EXPECT_TRUE(sameFile()) << name;
        EXPECT_EQ(others(), 0) << name;
    }

    // The write into the file fails after 4,096 of the 30,000 new bytes.
    const std::string kept = ReadAll(first);
    FailingInPlaceMirrorFile failing(4096);
    ASSERT_TRUE(failing.Open(first.c_str(), CFile::modeCreate | CFile::modeWrite));
    const std::string more(30000, 'm');
    failing.Write(more.data(), (UINT)more.size());
    int cause = -1;
    try {
        failing.Close();
    } catch (CFileException* e) {
        cause = e->m_lOsError;
        e->Delete();
    }
    EXPECT_EQ(cause, EIO);
    EXPECT_EQ(ReadAll(first), kept);
    EXPECT_EQ(ReadAll(second), kept);
    EXPECT_TRUE(sameFile());
    EXPECT_EQ(others(), 0);

    // A file of one name is still replaced by the rename.
    ASSERT_EQ(::unlink(second.c_str()), 0);
    CMirrorFile single;
    ASSERT_TRUE(single.Open(first.c_str(), CFile::modeCreate | CFile::modeWrite));
    single.Write("one", 3);
    single.Close();
    struct stat after {};
    ASSERT_EQ(::stat(first.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadAll(first), "one");
}

TEST(CMirrorFileSafety, OnlyARegularFileIsReplacedOrRead) {
    ScratchDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo.gfb").c_str(), 0600), 0);
    // The device is a null device of the scratch folder where one can be made (root), so that a fault here
    // could never replace the system's /dev/null; without root, /dev/null's folder is closed anyway.
    const std::string device =
        ::mknod((dir / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0 ? dir / "null" : "/dev/null";
    ASSERT_EQ(::symlink(device.c_str(), (dir / "null.gfb").c_str()), 0);
    // Saving over a FIFO or (through a link) a device would put a plain file in its place: refused.
    for (const char* name : {"fifo.gfb", "null.gfb"}) {
        CMirrorFile f;
        CFileException error;
        EXPECT_FALSE(f.Open((dir / name).c_str(), CFile::modeCreate | CFile::modeWrite, &error)) << name;
        EXPECT_EQ(error.m_cause, CFileException::accessDenied) << name;
    }
    struct stat st {};
    ASSERT_EQ(::stat(device.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    ASSERT_EQ(::lstat((dir / "fifo.gfb").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // Opening a document reads only a regular file and never waits on a FIFO.
    for (const std::string& path : {dir / "fifo.gfb", std::string("/dev/zero"), dir / "null.gfb"}) {
        int rc = RunInChild(
            [&] {
                CMirrorFile f;
                CFileException error;
                if (f.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &error))
                    return 1;
                return error.m_cause == CFileException::accessDenied ? 0 : 2;
            },
            20);
        EXPECT_EQ(rc, 0) << path << " (-14: it hung)";
    }
    WriteAll(dir / "doc.gfb", "doc");
    CMirrorFile reader;
    ASSERT_TRUE(reader.Open((dir / "doc.gfb").c_str(), CFile::modeRead));
    char buf[3];
    EXPECT_EQ(reader.Read(buf, 3), 3u);
}

} // namespace
