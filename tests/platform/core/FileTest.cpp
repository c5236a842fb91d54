// Files: path mapping, CR LF translation of CStdioFile and platform::fopen in both directions, the safe save
// of CMirrorFile, CFile's exceptions, CMemFile and the file search.

#include "platform/core/File.h"
#include "platform/core/Stdio.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using coretest::ReadAll;
using coretest::ScratchDir;
using coretest::WriteAll;

// Converts a CString to std::string so gtest can compare and print it.
std::string S(const CString& s) {
    return std::string(s.View());
}

// Both functions turn backslashes into slashes, collapse runs of separators, and keep a trailing
// one. They drop a final ".exe" in any case, but only when a name precedes it and only at the very
// end: ".exe", "a.exe\\b" and "file.exe.bak" stay whole.
TEST(Paths, NativePathRules) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"dir\\sub\\file.txt", "dir/sub/file.txt"},
        {"\\tmp\\\\quarn\\x.gfb", "/tmp/quarn/x.gfb"},
        {"a//b///c", "a/b/c"},
        {"a\\/b", "a/b"},
        {"./x", "./x"},
        {".\\x", "./x"},
        {"/abs/path/", "/abs/path/"},
        {"bin\\QuarnFBD.exe", "bin/QuarnFBD"},
        {"X.EXE", "X"},
        {"tool.Exe", "tool"},
        {".exe", ".exe"},
        {"a.exe\\b", "a.exe/b"},
        {"file.exe.bak", "file.exe.bak"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::NativePath(c.in), c.out) << c.in;
        EXPECT_EQ(S(platform::NormalizePath(c.in)), c.out) << c.in;
    }
    // A '\\' that is the second byte of a double-byte character is not a separator; names become UTF-8.
    EXPECT_EQ(S(platform::NormalizePath("\xB1\x5C\\f")), "\xB1\x5C/f");
    // NativePath also converts the name to UTF-8 while NormalizePath keeps its bytes;
    // PathFromNative turns the UTF-8 form back into the original bytes.
    EXPECT_EQ(platform::NativePath("\xD6\xD0\\f"), "\xE4\xB8\xAD/f");
    EXPECT_EQ(S(platform::PathFromNative("\xE4\xB8\xAD/f")), "\xD6\xD0/f");
}

// Either separator splits. The folder keeps the separators as written, "/c.txt" keeps "/" as its
// folder, and a trailing separator gives an empty name.
TEST(Paths, FileNameAndFolder) {
    struct Case {
        const char* path;
        const char* name;
        const char* folder;
    };
    const Case cases[] = {
        {"/a/b/c.txt", "c.txt", "/a/b"},
        {"a\\b\\c.txt", "c.txt", "a\\b"},
        {"c.txt", "c.txt", ""},
        {"/c.txt", "c.txt", "/"},
        {"dir/", "", "dir"},
        {"x\\y/z", "z", "x\\y"},
        {"\xB1\x5C", "\xB1\x5C", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S(platform::PathFileName(c.path)), c.name) << c.path;
        EXPECT_EQ(S(platform::PathFolder(c.path)), c.folder) << c.path;
    }
}

TEST(CFileTest, BackslashPathsReachTheFile) {
    ScratchDir dir;
    // The doubled backslash becomes a single slash, so the file lands at dir/data.bin and
    // GetFilePath reports that form.
    std::string winPath = dir.Path() + "\\\\data.bin";
    {
        CFile f(winPath.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        f.Write("hello", 5);
        EXPECT_EQ(f.GetFileName(), "data.bin");
        EXPECT_EQ(S(f.GetFilePath()), dir.Path() + "/data.bin");
        EXPECT_EQ(f.GetFileTitle(), "data");
    }
    EXPECT_EQ(ReadAll(dir / "data.bin"), "hello");

    CFile f;
    ASSERT_TRUE(f.Open((dir.Path() + "/data.bin").c_str(), CFile::modeReadWrite | CFile::shareDenyNone));
    EXPECT_EQ(f.GetLength(), 5u);
    // Seek(-2, end) on 5 bytes stands at 3, so a read of 8 returns only the last 2.
    EXPECT_EQ(f.Seek(-2, CFile::end), 3u);
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, 8), 2u);
    EXPECT_STREQ(buf, "lo");
    f.SeekToBegin();
    f.Write("J", 1);
    EXPECT_EQ(f.GetPosition(), 1u);
    // "J" overwrote the first byte, and SetLength(3) cut "Jello" to "Jel".
    f.SetLength(3);
    f.Close();
    EXPECT_EQ(ReadAll(dir / "data.bin"), "Jel");

    CFileStatus status;
    // GetStatus and FileExists accept backslash paths as well.
    ASSERT_TRUE(CFile::GetStatus((dir.Path() + "\\data.bin").c_str(), status));
    EXPECT_EQ(status.m_size, 3u);
    EXPECT_FALSE(CFile::GetStatus((dir.Path() + "/none").c_str(), status));
    EXPECT_TRUE(platform::FileExists((dir.Path() + "\\data.bin").c_str()));
    EXPECT_FALSE(platform::FileExists((dir.Path() + "\\none").c_str()));
}

TEST(CFileTest, FailuresThrowOrReport) {
    ScratchDir dir;
    std::string missing = dir / "missing.txt";
    // Remove throws a heap CFileException with the cause and the path; the Open overload with an
    // exception pointer reports failure through it instead of throwing.
    try {
        CFile::Remove(missing.c_str());
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(S(e->m_strFileName), missing);
        EXPECT_FALSE(e->GetErrorText().IsEmpty());
        e->Delete();
    }
    CFileException error;
    CFile f;
    EXPECT_FALSE(f.Open(missing.c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_FALSE(f.Open(dir.Path().c_str(), CFile::modeRead, &error)); // a folder is not a file
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    try {
        // The constructor throws where Open would return FALSE.
        CFile bad(missing.c_str(), CFile::modeRead);
        ADD_FAILURE() << "no exception";
    } catch (CException* e) {
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
        e->Delete();
    }

    WriteAll(dir / "a", "A");
    WriteAll(dir / "b", "B");
    // Rename does not replace an existing file.
    try {
        CFile::Rename((dir / "a").c_str(), (dir / "b").c_str());
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        e->Delete();
    }
    EXPECT_EQ(ReadAll(dir / "b"), "B");
    // A backslash source path is accepted, and renaming onto a new name succeeds.
    CFile::Rename((dir.Path() + "\\a").c_str(), (dir / "c").c_str());
    EXPECT_EQ(ReadAll(dir / "c"), "A");
}

TEST(CStdioFileTest, TextModeWritesCrLfAndReadsLines) {
    ScratchDir dir;
    std::string path = dir / "lines.txt";
    {
        // In text mode each LF is written as CR LF, and nothing is added after "third".
        CStdioFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        f.WriteString("first\n");
        f.WriteString("second\nthird");
        f.Close();
    }
    EXPECT_EQ(ReadAll(path), "first\r\nsecond\r\nthird");

    WriteAll(path, "a\r\nb\nc\r\n\r\nlone\rcr\r\nlast");
    CStdioFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead | CFile::typeText));
    std::vector<std::string> lines;
    CString line;
    while (f.ReadString(line))
        lines.push_back(S(line));
    // LF and CR LF both end a line, a lone CR stays inside the line, CR LF CR LF gives an empty
    // line, and an unterminated last line is still returned.
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "", "lone\rcr", "last"}));
    // At the end ReadString returns FALSE and empties the line.
    EXPECT_FALSE(f.ReadString(line));
    EXPECT_TRUE(line.IsEmpty());
    f.Close();

    // Binary mode leaves the bytes alone.
    {
        CStdioFile b(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        b.WriteString("x\ny\n");
    }
    EXPECT_EQ(ReadAll(path), "x\ny\n");

    // A file that ends exactly after "\r\n" gives no extra empty line.
    WriteAll(path, "only\r\n");
    // Opened without a type flag, the file still strips CR LF, and the final "\r\n" gives no empty
    // line after "only".
    CStdioFile g(path.c_str(), CFile::modeRead);
    EXPECT_TRUE(g.ReadString(line));
    EXPECT_EQ(line, "only");
    EXPECT_FALSE(g.ReadString(line));
}

TEST(StdioStreams, TextModeTranslatesBothWays) {
    ScratchDir dir;
    std::string path = dir.Path() + "\\curfile.ini";
    // platform::fopen accepts a backslash path and, in "w" mode, writes each LF as CR LF.
    FILE* f = platform::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fprintf(f, "Total=%d\n", 2);
    fputs("/home/u/a.gfb\n", f);
    fputs("b.gfb\n", f);
    fclose(f);
    EXPECT_EQ(ReadAll(dir / "curfile.ini"), "Total=2\r\n/home/u/a.gfb\r\nb.gfb\r\n");

    f = platform::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    int total = 0;
    // In "r" mode CR LF reads back as LF, so fscanf's "\n" and fgets see single LFs; rewind starts
    // over with the same translation.
    ASSERT_EQ(fscanf(f, "Total=%d\n", &total), 1);
    EXPECT_EQ(total, 2);
    char buf[64];
    ASSERT_NE(fgets(buf, sizeof buf, f), nullptr);
    EXPECT_STREQ(buf, "/home/u/a.gfb\n");
    EXPECT_EQ(fgetc(f), 'b');
    rewind(f);
    ASSERT_NE(fgets(buf, sizeof buf, f), nullptr);
    EXPECT_STREQ(buf, "Total=2\n");
    fclose(f);

    // "rb" leaves the CR LF in place.
    f = platform::fopen(path.c_str(), "rb");
    ASSERT_NE(fgets(buf, sizeof buf, f), nullptr);
    EXPECT_STREQ(buf, "Total=2\r\n");
    fclose(f);

    f = platform::fopen(path.c_str(), "a");
    fputs("more\n", f);
    fclose(f);
    // Offset 31 is the old contents: 9 + 15 + 7 bytes for the three CR LF lines.
    EXPECT_EQ(ReadAll(dir / "curfile.ini").substr(31), "more\r\n");

    EXPECT_EQ(platform::fopen((dir / "none.ini").c_str(), "r"), nullptr);
    // _access with mode 0 tests only existence: 0 when the file exists, -1 when not.
    EXPECT_EQ(platform::_access(path.c_str(), 0), 0);
    EXPECT_EQ(platform::_access((dir / "none.ini").c_str(), 0), -1);
}

TEST(StdioStreams, CrLfAcrossReadChunks) {
    // Lines of every length up to well past the stream's buffer, so CR LF pairs fall on every chunk boundary.
    ScratchDir dir;
    std::string path = dir / "big.txt";
    std::string disk, expected;
    for (int len = 0; len < 700; ++len) {
        std::string line(len, (char)('a' + len % 26));
        // Lengths 5, 102, 199 and so on get an extra CR before their CR LF, which reads back as
        // "...\r\n".
        if (len % 97 == 5)
            line += '\r'; // a CR that is not part of a line end stays
        disk += line + "\r\n";
        expected += line + "\n";
    }
    WriteAll(path, disk);
    FILE* f = platform::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string got;
    int c;
    while ((c = fgetc(f)) != EOF)
        got += (char)c;
    fclose(f);
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);

    // The same through CStdioFile.
    CStdioFile s(path.c_str(), CFile::modeRead);
    CString line;
    int count = 0;
    while (s.ReadString(line)) {
        std::string want(count, (char)('a' + count % 26));
        if (count % 97 == 5)
            want += '\r';
        ASSERT_EQ(S(line), want) << count;
        ++count;
    }
    EXPECT_EQ(count, 700);
}

TEST(CMirrorFileTest, AbortKeepsTheOldFileAndCloseReplacesIt) {
    ScratchDir dir;
    std::string target = dir / "doc.gfb";
    WriteAll(target, "old contents");
    chmod(target.c_str(), 0640);
    // Counts every entry in the folder except the target, so any temporary file left behind shows
    // up.
    auto leftovers = [&] {
        int n = 0;
        for (auto& e : std::filesystem::directory_iterator(dir.Path()))
            n += e.path().filename() != "doc.gfb";
        return n;
    };

    {
        CMirrorFile f;
        ASSERT_TRUE(f.Open(target.c_str(), CFile::modeCreate | CFile::modeWrite));
        f.Write("half", 4);
        // Writes go elsewhere until Close, so the target keeps its old contents meanwhile.
        EXPECT_EQ(ReadAll(target), "old contents");
        f.Abort();
    }
    EXPECT_EQ(ReadAll(target), "old contents");
    EXPECT_EQ(leftovers(), 0);

    {
        // An exception between Open and Close: the destructor cleans up.
        CMirrorFile f;
        ASSERT_TRUE(f.Open(target.c_str(), CFile::modeCreate | CFile::modeWrite));
        f.Write("partial", 7);
    }
    EXPECT_EQ(ReadAll(target), "old contents");
    EXPECT_EQ(leftovers(), 0);

    {
        CMirrorFile f;
        ASSERT_TRUE(f.Open((dir.Path() + "\\doc.gfb").c_str(), CFile::modeCreate | CFile::modeWrite));
        // A backslash path maps to the same target.
        EXPECT_EQ(S(f.GetFilePath()), target);
        f.Write("new contents", 12);
        f.Close();
    }
    EXPECT_EQ(ReadAll(target), "new contents");
    EXPECT_EQ(leftovers(), 0);
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    // The replaced file keeps the old file's permission bits, 0640.
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // A read-only document is not replaced behind the user's back (root may write anyway: then nothing to
    // see).
    chmod(target.c_str(), 0440);
    // Checked only when the process really cannot write the file.
    if (access(target.c_str(), W_OK) != 0) {
        CMirrorFile ro;
        CFileException error;
        EXPECT_FALSE(ro.Open(target.c_str(), CFile::modeCreate | CFile::modeWrite, &error));
        EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    }
    chmod(target.c_str(), 0640);
    // A folder is never a document.
    CFileException folderError;
    CMirrorFile onFolder;
    EXPECT_FALSE(onFolder.Open(dir.Path().c_str(), CFile::modeCreate | CFile::modeWrite, &folderError));
    EXPECT_EQ(folderError.m_cause, CFileException::accessDenied);

    // A new file is created by Close.
    std::string fresh = dir / "fresh.gfb";
    CMirrorFile g;
    ASSERT_TRUE(g.Open(fresh.c_str(), CFile::modeCreate | CFile::modeReadWrite));
    g.Write("x", 1);
    // A new target appears only when Close runs.
    EXPECT_FALSE(platform::FileExists(fresh.c_str()));
    g.Close();
    EXPECT_EQ(ReadAll(fresh), "x");
}

TEST(CMemFileTest, GrowsSeeksAndRefusesFixedOverflow) {
    CMemFile m(16);
    m.Write("0123456789", 10);
    // Seeking past the end and writing extends the file to 21 bytes; bytes 10 to 19 are the gap,
    // read back as zero.
    m.Seek(20, CFile::begin);
    m.Write("X", 1);
    EXPECT_EQ(m.GetLength(), 21u);
    EXPECT_EQ(m.GetBufferPtr()[15], 0);
    m.SeekToBegin();
    char buf[32] = {};
    // The read returns only the 21 bytes that exist, and a further read returns 0.
    EXPECT_EQ(m.Read(buf, 32), 21u);
    EXPECT_EQ(buf[20], 'X');
    EXPECT_EQ(m.Read(buf, 1), 0u);
    try {
        m.Seek(-1, CFile::begin);
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::badSeek);
        e->Delete();
    }

    BYTE fixed[4] = {1, 2, 3, 4};
    // Wrapping a caller's 4-byte buffer fixes the size, so writing 3 bytes at offset 2 would need
    // 5 and throws CMemoryException.
    CMemFile f(fixed, 4);
    EXPECT_EQ(f.GetLength(), 4u);
    f.Seek(2, CFile::begin);
    try {
        f.Write("abc", 3);
        ADD_FAILURE() << "no exception";
    } catch (CMemoryException* e) {
        e->Delete();
    }
    // Detach hands the buffer to the caller, who frees it with free; the file is left empty.
    BYTE* detached = m.Detach();
    EXPECT_EQ(detached[0], '0');
    free(detached);
    EXPECT_EQ(m.GetLength(), 0u);
}

TEST(FileFind, WildcardsAndExistence) {
    ScratchDir dir;
    WriteAll(dir / "a.spe", "1");
    WriteAll(dir / "B.SPE", "22");
    WriteAll(dir / "c.typ", "333");
    std::filesystem::create_directory(dir / "sub");

    CFileFind find;
    std::vector<std::string> names;
    // Matching ignores case. FindNextFile must run before each entry is read, and its result says
    // whether another follows, so the loop pushes after the call.
    BOOL more = find.FindFile((dir.Path() + "\\*.spe").c_str());
    while (more) {
        more = find.FindNextFile();
        names.push_back(S(find.GetFileName()));
        EXPECT_EQ(S(find.GetFilePath()), dir.Path() + "/" + names.back());
    }
    // The names come back in byte order, which puts upper case first.
    EXPECT_EQ(names, (std::vector<std::string>{"B.SPE", "a.spe"}));

    names.clear();
    // "*.*" also matches the folder and the dot entries, which IsDots filters out.
    more = find.FindFile((dir.Path() + "/*.*").c_str());
    while (more) {
        more = find.FindNextFile();
        if (!find.IsDots())
            names.push_back(S(find.GetFileName()) + (find.IsDirectory() ? "/" : ""));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"B.SPE", "a.spe", "c.typ", "sub/"}));

    EXPECT_TRUE(find.FindFile((dir.Path() + "\\c.typ").c_str()));
    find.FindNextFile();
    EXPECT_EQ(find.GetLength(), 3u);
    EXPECT_FALSE(find.FindFile((dir.Path() + "\\missing.typ").c_str()));
    EXPECT_FALSE(find.FindFile((dir.Path() + "\\*.none").c_str()));

    WIN32_FIND_DATA data;
    // "?" matches exactly one character; FindNextFile returns FALSE after the last match, and a
    // pattern with no match gives INVALID_HANDLE_VALUE.
    HANDLE h = FindFirstFile((dir.Path() + "\\?.spe").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "B.SPE");
    EXPECT_EQ(data.nFileSizeLow, 2u);
    ASSERT_TRUE(FindNextFile(h, &data));
    EXPECT_STREQ(data.cFileName, "a.spe");
    EXPECT_FALSE(FindNextFile(h, &data));
    EXPECT_TRUE(FindClose(h));
    EXPECT_EQ(FindFirstFile((dir / "nothing").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileAttributes((dir / "sub").c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              (DWORD)FILE_ATTRIBUTE_DIRECTORY);
    // A missing path gives INVALID_FILE_ATTRIBUTES.
    EXPECT_EQ(GetFileAttributes((dir / "nothing").c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
