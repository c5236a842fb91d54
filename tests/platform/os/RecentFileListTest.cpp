// The recent-file list's storage side: order, limits, persistence and display names.
#include "OsTestSupport.h"

namespace {

using ostest::OsTest;

// GetSize counts every slot, empty ones included, so the result has one string per slot.
std::vector<std::string> Names(const CRecentFileList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetSize(); ++i)
        out.emplace_back(list[i]);
    return out;
}

TEST_F(OsTest, RecentFilesMoveToTheFrontAndTheNinthDropsOut) {
    auto store = platform::ProfileStore::ForRegistryKey("DRAVIK", "QuarnLAD");
    // Reads and writes of the list go to the store set as the application profile.
    platform::SetAppProfile(store.get());
    {
        CRecentFileList list(57616, "LAD File List", "LADFile%d", 8, 30);
        list.ReadList();
        // A fresh profile still yields all 8 slots, each one empty.
        EXPECT_EQ(list.GetSize(), 8);
        EXPECT_EQ(Names(list), std::vector<std::string>(8));
        // Nine adds into eight slots: the newest comes first and file1 falls off the end.
        for (int i = 1; i <= 9; ++i)
            list.Add(platform::FormatString("/p/file%d.cli", i));
        EXPECT_EQ(Names(list),
                  (std::vector<std::string>{"/p/file9.cli", "/p/file8.cli", "/p/file7.cli", "/p/file6.cli",
                                            "/p/file5.cli", "/p/file4.cli", "/p/file3.cli", "/p/file2.cli"}));
        // An entry already listed moves to the front; backslashes name the same file.
        list.Add("\\p\\file5.cli");
        // file5 moves from slot 4 to the front, file9 to file6 shift down one, and file4 stays at
        // 5.
        EXPECT_EQ(Names(list)[0], "/p/file5.cli");
        EXPECT_EQ(Names(list)[1], "/p/file9.cli");
        EXPECT_EQ(Names(list)[4], "/p/file6.cli");
        EXPECT_EQ(Names(list)[5], "/p/file4.cli");
        // Paths compare case-sensitively: a different case is another file.
        list.Add("/p/FILE5.cli");
        EXPECT_EQ(Names(list)[0], "/p/FILE5.cli");
        EXPECT_EQ(Names(list)[1], "/p/file5.cli");
        // Removing slot 0 shifts the rest up and leaves the last slot empty.
        list.Remove(0);
        EXPECT_EQ(Names(list)[0], "/p/file5.cli");
        EXPECT_EQ(Names(list)[7], "");
        list.WriteList();
    }
    // A restart reads the same list back, with the emptied slot absent from the profile.
    CRecentFileList again(57616, "LAD File List", "LADFile%d", 8, 30);
    again.ReadList();
    EXPECT_EQ(Names(again)[0], "/p/file5.cli");
    EXPECT_EQ(Names(again)[6], "/p/file3.cli");
    EXPECT_EQ(Names(again)[7], "");
    // Profile names count from 1 (slot 0 is LADFile1), and the empty eighth slot is not written.
    EXPECT_STREQ(store->GetString("LAD File List", "LADFile1"), "/p/file5.cli");
    EXPECT_STREQ(store->GetString("LAD File List", "LADFile8", "<absent>"), "<absent>");
    // Index 8 is past the eight slots, so access throws.
    EXPECT_THROW(again[8], std::out_of_range);
}

TEST_F(OsTest, RecentFilesWithoutAProfileDoNothing) {
    // No profile is set here, so ReadList and WriteList leave the in-memory list as it is.
    CRecentFileList list(57616, "Recent File List", "File%d", 4);
    list.ReadList();
    list.Add("/a.gfb");
    list.WriteList();
    EXPECT_EQ(Names(list)[0], "/a.gfb");
}

TEST_F(OsTest, RecentFileDisplayNamesAreShortened) {
    struct Case {
        const char* path;
        const char* curDir;
        int maxLength;
        BOOL atLeastName;
        const char* expected;
    } cases[] = {
        {"/home/u/a.cli", nullptr, 30, TRUE, "/home/u/a.cli"},
        {"/home/u/a.cli", "/home/u", 30, TRUE, "a.cli"},
        {"/home/u/a.cli", "/home/u/", 30, TRUE, "a.cli"},
        {"/home/u/sub/a.cli", "/home/u", 30, TRUE, "/home/u/sub/a.cli"},
        {"/home/user/projects/relay/plant/pump.cli", nullptr, 30, TRUE, "/home/.../relay/plant/pump.cli"},
        {"/home/user/projects/relay/plant/pump.cli", nullptr, 20, TRUE, "/home/.../pump.cli"},
        {"/home/user/projects/relay/plant/a-very-long-file-name.cli", nullptr, 20, TRUE,
         "a-very-long-file-name.cli"},
        {"/home/user/projects/relay/plant/a-very-long-file-name.cli", nullptr, 20, FALSE, ""},
    };
    for (auto& c : cases) {
        CRecentFileList list(57616, "S", "F%d", 2, c.maxLength);
        // Slots are filled directly, without Add.
        list.m_arrNames[0] = c.path;
        CString name;
        EXPECT_TRUE(
            list.GetDisplayName(name, 0, c.curDir, c.curDir ? (int)std::strlen(c.curDir) : 0, c.atLeastName));
        EXPECT_STREQ(name, c.expected) << c.path << " max " << c.maxLength;
    }
    CRecentFileList list(57616, "S", "F%d", 2);
    CString name;
    // Slot 1 is empty, so there is no display name.
    EXPECT_FALSE(list.GetDisplayName(name, 1, nullptr, 0));
}

} // namespace
