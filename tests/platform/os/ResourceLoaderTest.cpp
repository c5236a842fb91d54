// Tests of the resource loader: handles and their counts, the lookup order (current resource handle, then the
// program's own pack), the Win32 resource calls, strings and their formats, damaged packs (refused, never a
// crash), a damaged resource (refused on its first use, the rest of its pack usable), the pack layout against
// bytes written out by hand, and lookups from several threads. Packs are built here with the format's own
// writer.

#include "platform/os/Errors.h"
#include "platform/os/Resource.h"
#include "platform/os/ResourceFormat.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::ResourceType;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

std::vector<std::uint8_t> SmallDib() {
    return platform::MakeMaskDib(3, 2, {true, false, true, false, true, false});
}

std::vector<std::uint8_t> StringPack(const std::map<UINT, std::string>& strings) {
    platform::PackWriter w;
    for (const auto& [id, text] : strings)
        w.Add(ResourceType::String, id, Bytes(text));
    return w.Build();
}

void PutLE32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Recomputes the checksums after a test has changed bytes, so the damage reaches the structural checks.
void FixCrc(std::vector<std::uint8_t>& pack) {
    platform::SealPack(pack);
}

std::uint32_t Crc(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t length) {
    return platform::Crc32(std::span<const std::uint8_t>(bytes).subspan(from, length));
}

class ResourceLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetResourceModules();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::path(QUARN_ARTEFACT_DIR) / "resources" /
                (std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        Write("Own.res", StringPack({{1, "own one"}, {2, "own two"}, {62283, "DRAVIK"}}));
        platform::SetOwnResourcePackPath((m_dir / "Own.res").string());
    }
    void TearDown() override {
        platform::ResetResourceModules();
        if (!HasFailure())
            fs::remove_all(m_dir);
    }

    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        fs::path p = m_dir / name;
        std::ofstream(p, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }

    static CString Load(UINT id) {
        CString s;
        s.LoadString(id);
        return s;
    }

    fs::path m_dir;
};

TEST_F(ResourceLoaderTest, SameFileGivesSameHandleWithACount) {
    std::string path = Write("lib.dll", StringPack({{5, "five"}}));
    HINSTANCE a = LoadLibrary(path.c_str());
    ASSERT_NE(a, nullptr);
    // Another spelling of the same file: backslashes and doubled separators.
    std::string windowsStyle = m_dir.string() + "\\\\lib.dll";
    HINSTANCE b = AfxLoadLibrary(windowsStyle.c_str());
    EXPECT_EQ(a, b);
    EXPECT_NE(FindResource(a, MAKEINTRESOURCE(5), RT_STRING), nullptr);

    EXPECT_TRUE(FreeLibrary(a));
    EXPECT_NE(FindResource(a, MAKEINTRESOURCE(5), RT_STRING), nullptr) << "one reference is left";
    EXPECT_TRUE(AfxFreeLibrary(b));
    EXPECT_EQ(FindResource(a, MAKEINTRESOURCE(5), RT_STRING), nullptr) << "the pack is closed";
    EXPECT_FALSE(FreeLibrary(a));

    HINSTANCE c = LoadLibrary(path.c_str());
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, a) << "a closed handle is never handed out again";
}

TEST_F(ResourceLoaderTest, MissingPacksSerialPseudoHandleAndForcedFailures) {
    EXPECT_EQ(LoadLibrary((m_dir / "none.dll").string().c_str()), nullptr);
    EXPECT_EQ(LoadLibrary(""), nullptr);
    EXPECT_EQ(LoadLibrary(nullptr), nullptr);

    HINSTANCE serial = LoadLibrary("/anywhere/DLL_Serial.dll");
    ASSERT_NE(serial, nullptr);
    EXPECT_EQ(FindResource(serial, MAKEINTRESOURCE(1), RT_STRING), nullptr);
    EXPECT_TRUE(FreeLibrary(serial));

    std::string path = Write("VEVuvu.dll", StringPack({{1, "lib"}}));
    platform::SetLoadLibraryFailure("vevuvu.DLL", true);
    platform::SetLoadLibraryFailure("DLL_Serial.dll", true);
    EXPECT_EQ(LoadLibrary(path.c_str()), nullptr);
    EXPECT_EQ(LoadLibrary("DLL_Serial.dll"), nullptr);
    platform::SetLoadLibraryFailure("VEVuvu.dll", false);
    EXPECT_NE(LoadLibrary(path.c_str()), nullptr);
    EXPECT_EQ(LoadLibrary("DLL_Serial.dll"), nullptr);
}

TEST_F(ResourceLoaderTest, CurrentHandleFirstThenTheProgramsOwnPack) {
    HINSTANCE own = AfxGetInstanceHandle();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(AfxGetResourceHandle(), own) << "until set, the resource handle is the instance";
    EXPECT_EQ(Load(1), "own one");

    HINSTANCE lib =
        LoadLibrary(Write("lib.dll", StringPack({{1, "lib one"}, {3, "lib three"}, {4, ""}})).c_str());
    ASSERT_NE(lib, nullptr);
    AfxSetResourceHandle(lib);
    EXPECT_EQ(AfxGetResourceHandle(), lib);

    struct Case {
        UINT id;
        BOOL found;
        const char* text;
        HINSTANCE holder;
    };
    const Case cases[] = {
        {1, TRUE, "lib one", lib},   // both hold it: the current handle wins
        {2, TRUE, "own two", own},   // only the own pack
        {3, TRUE, "lib three", lib}, // only the library
        {4, TRUE, "", lib},          // an empty text is still a string that exists
        {9, FALSE, "", lib},         // nowhere: FALSE, empty, and the finder answers the current handle
    };
    for (const Case& c : cases) {
        CString s("stale");
        EXPECT_EQ(s.LoadString(c.id), c.found) << c.id;
        EXPECT_EQ(s, c.text) << c.id;
        EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(c.id), RT_STRING), c.holder) << c.id;
        EXPECT_EQ(AfxFindResourceHandle(c.id, RT_STRING), c.holder) << c.id;
    }

    // The Win32 call looks in the one module it is given; NULL is the program's own.
    char buf[32];
    EXPECT_EQ(LoadString(lib, 2, buf, sizeof buf), 0);
    EXPECT_EQ(LoadString(nullptr, 2, buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "own two");

    // Freeing the current library leaves the lookups on the own pack, without a crash.
    EXPECT_TRUE(FreeLibrary(lib));
    EXPECT_EQ(Load(1), "own one");
    EXPECT_EQ(Load(3), "");
}

TEST_F(ResourceLoaderTest, WithoutAnOwnPackTheInstanceHoldsNothing) {
    platform::SetOwnResourcePackPath((m_dir / "missing.res").string());
    HINSTANCE own = AfxGetInstanceHandle();
    EXPECT_NE(own, nullptr);
    CString s;
    EXPECT_FALSE(s.LoadString(1));
    EXPECT_EQ(FindResource(own, MAKEINTRESOURCE(1), RT_STRING), nullptr);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(1), RT_STRING), own);
}

TEST_F(ResourceLoaderTest, Win32ResourceCallsHandOutTheStoredBytes) {
    platform::PackWriter w;
    std::vector<std::uint8_t> dib = SmallDib();
    w.Add(ResourceType::Bitmap, 205, dib);
    w.Add(ResourceType::String, 205, Bytes("not a bitmap"));
    HINSTANCE lib = LoadLibrary(Write("lib.dll", w.Build()).c_str());
    HINSTANCE other = LoadLibrary(Write("other.dll", StringPack({{1, "x"}})).c_str());
    ASSERT_NE(lib, nullptr);
    ASSERT_NE(other, nullptr);

    HRSRC res = FindResource(lib, MAKEINTRESOURCE(205), RT_BITMAP);
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(SizeofResource(lib, res), dib.size());
    HGLOBAL g = LoadResource(lib, res);
    ASSERT_NE(g, nullptr);
    auto* p = static_cast<const std::uint8_t*>(LockResource(g));
    EXPECT_EQ(std::vector<std::uint8_t>(p, p + dib.size()), dib);
    EXPECT_FALSE(FreeResource(g));

    EXPECT_EQ(FindResource(lib, MAKEINTRESOURCE(206), RT_BITMAP), nullptr);
    EXPECT_EQ(FindResource(lib, "named", RT_BITMAP), nullptr) << "resources are named by number only";
    EXPECT_EQ(FindResource(lib, MAKEINTRESOURCE(205), "BITMAP"), nullptr);
    // A resource handle used with a module it does not belong to is refused.
    EXPECT_EQ(SizeofResource(other, res), 0u);
    EXPECT_EQ(LoadResource(other, res), nullptr);

    EXPECT_EQ(platform::LoadBitmapBits(lib, 205), dib);
    AfxSetResourceHandle(lib);
    EXPECT_EQ(platform::LoadBitmapBits(205), dib);
    EXPECT_FALSE(platform::LoadBitmapBits(206).has_value());
}

TEST_F(ResourceLoaderTest, TypedAccessorsReturnWhatWasStored) {
    platform::DialogTemplate dialog;
    dialog.caption = "Timer";
    dialog.style = WS_POPUP | WS_CAPTION;
    dialog.cx = 200;
    dialog.cy = 100;
    dialog.controls.push_back(
        {"ComboBox", 1002, "", 5, 5, 80, 90, WS_CHILD | CBS_DROPDOWNLIST, 0, 0, {"a", "b"}});
    platform::MenuTemplate menu;
    menu.items.push_back({"&File", 0, true, false, false, false, false, {{"E&xit", 57665}}});
    platform::ToolbarTemplate toolbar{16, 15, 128, {32773, 0, 57601}};
    platform::AcceleratorTable accel{{{platform::kAccelVirtKey | platform::kAccelControl, 'O', 57601}}};
    platform::CursorData cursor{2, 1, {SmallDib(), {}}};
    platform::IconData icon{{{SmallDib(), platform::MakeMaskDib(3, 2, {})}}};

    platform::PackWriter w;
    w.Add(ResourceType::Dialog, 232, platform::EncodeDialog(dialog));
    w.Add(ResourceType::Menu, 128, platform::EncodeMenu(menu));
    w.Add(ResourceType::Toolbar, 128, platform::EncodeToolbar(toolbar));
    w.Add(ResourceType::Accelerator, 128, platform::EncodeAccelerators(accel));
    w.Add(ResourceType::Cursor, 163, platform::EncodeCursor(cursor));
    w.Add(ResourceType::Icon, 128, platform::EncodeIcon(icon));
    HINSTANCE lib = LoadLibrary(Write("lib.dll", w.Build()).c_str());
    ASSERT_NE(lib, nullptr);
    AfxSetResourceHandle(lib);

    EXPECT_EQ(platform::LoadDialogTemplate(232), dialog);
    EXPECT_EQ(platform::LoadMenuTemplate(128), menu);
    EXPECT_EQ(platform::LoadToolbarTemplate(128), toolbar);
    EXPECT_EQ(platform::LoadAcceleratorTable(128), accel);
    EXPECT_EQ(platform::LoadCursorData(163), cursor);
    EXPECT_EQ(platform::LoadIconData(128), icon);
    EXPECT_EQ(platform::LoadIconData(lib, 128), icon);
    EXPECT_NE(FindResource(lib, MAKEINTRESOURCE(128), RT_GROUP_ICON), nullptr);
    EXPECT_FALSE(platform::LoadDialogTemplate(233).has_value());
    EXPECT_FALSE(platform::LoadMenuTemplate(AfxGetInstanceHandle(), 128).has_value());
}

TEST_F(ResourceLoaderTest, Win32LoadStringCutsAtACharacterBoundary) {
    HINSTANCE lib = LoadLibrary(Write("lib.dll", StringPack({{1, "ab\xD6\xD0"
                                                                 "cd"},
                                                             {2, "x\x81\x30\x81\x30"}}))
                                    .c_str());
    ASSERT_NE(lib, nullptr);
    struct Case {
        UINT id;
        int max;
        int copied;
        const char* text;
    };
    const Case cases[] = {
        {1, 10, 6,
         "ab\xD6\xD0"
         "cd"},
        {1, 5, 4, "ab\xD6\xD0"},
        {1, 4, 2, "ab"}, // the double-byte character does not fit whole
        {1, 1, 0, ""},
        {2, 5, 1, "x"}, // nor does a four-byte one
        {2, 6, 5, "x\x81\x30\x81\x30"},
        {7, 10, 0, ""},
    };
    for (const Case& c : cases) {
        char buf[16];
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(LoadString(lib, c.id, buf, c.max), c.copied) << c.id << "/" << c.max;
        EXPECT_STREQ(buf, c.text) << c.id << "/" << c.max;
    }
    char buf[4] = "abc";
    EXPECT_EQ(LoadString(lib, 1, buf, 0), 0);
    EXPECT_STREQ(buf, "abc");
}

TEST_F(ResourceLoaderTest, FormatStringsReplacePlaceholdersOnce) {
    HINSTANCE lib = LoadLibrary(
        Write("lib.dll",
              StringPack({{61699, "The file %1 has been modified.\nSave it?"}, {7, "%2 and %1, 100%"}}))
            .c_str());
    AfxSetResourceHandle(lib);
    CString s;
    AfxFormatString1(s, 61699, "None.cli");
    EXPECT_EQ(s, "The file None.cli has been modified.\nSave it?");
    AfxFormatString1(s, 61699, "50%1 off");
    EXPECT_EQ(s, "The file 50%1 off has been modified.\nSave it?") << "an argument is never expanded again";
    AfxFormatString2(s, 7, "one", "two");
    EXPECT_EQ(s, "two and one, 100%");
    AfxFormatString1(s, 8, "x");
    EXPECT_EQ(s, "");
}

TEST_F(ResourceLoaderTest, DamagedPacksAreRefused) {
    platform::PackWriter w;
    w.Add(ResourceType::String, 1, Bytes("one"));
    w.Add(ResourceType::Bitmap, 2, SmallDib());
    w.Add(ResourceType::Dialog, 3, platform::EncodeDialog({}));
    const std::vector<std::uint8_t> good = w.Build();
    ASSERT_NE(LoadLibrary(Write("good.dll", good).c_str()), nullptr);

    const std::size_t dir = platform::kPackHeaderSize;
    const std::size_t entry = platform::kPackEntrySize;
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"header only half", [](auto& b) { b.resize(20); }},
        {"truncated", [](auto& b) { b.pop_back(); }},
        {"one byte longer", [](auto& b) { b.push_back(0); }},
        {"flipped directory byte", [&](auto& b) { b[dir + 5] ^= 0x40; }},
        {"flipped check table byte", [&](auto& b) { b[dir + 3 * entry + 1] ^= 0x40; }},
        {"bad magic",
         [](auto& b) {
             b[0] = 'X';
             FixCrc(b);
         }},
        {"next major version",
         [](auto& b) {
             b[8] = 2;
             FixCrc(b);
         }},
        {"entry count beyond the file",
         [](auto& b) {
             PutLE32(b, 12, 0x10000000);
             FixCrc(b);
         }},
        {"data offset beyond the file",
         [&](auto& b) {
             PutLE32(b, dir + 8, 0xFFFFFFF0u);
             FixCrc(b);
         }},
        {"data size beyond the file",
         [&](auto& b) {
             PutLE32(b, dir + 12, 0x7FFFFFFFu);
             FixCrc(b);
         }},
        {"data inside the directory",
         [&](auto& b) {
             PutLE32(b, dir + 8, 8);
             FixCrc(b);
         }},
        {"unknown type",
         [&](auto& b) {
             b[dir] = 77;
             FixCrc(b);
         }},
        {"unsorted directory",
         [&](auto& b) {
             b[dir + entry] = 2;
             PutLE32(b, dir + entry + 4, 1);
             FixCrc(b);
         }},
        {"check table elsewhere",
         [&](auto& b) {
             PutLE32(b, 28, 4);
             FixCrc(b);
         }},
        {"check table beyond the file",
         [&](auto& b) {
             // As many entries as the file holds directory room for: their table cannot fit after them.
             const auto count = static_cast<std::uint32_t>((b.size() - dir) / entry);
             PutLE32(b, 12, count);
             PutLE32(b, 28, static_cast<std::uint32_t>(dir + count * entry));
             FixCrc(b);
         }},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bad = good;
        c.damage(bad);
        EXPECT_EQ(LoadLibrary(Write(std::string("bad-") + std::to_string(&c - cases) + ".dll", bad).c_str()),
                  nullptr)
            << c.name;
    }
}

// One resource damaged by hand in a pack: the pack opens, that resource is refused when it is first asked for
// (with a message that names the pack and the resource, once) and is never handed out, and every other resource
// of the pack loads.
TEST_F(ResourceLoaderTest, ADamagedResourceIsRefusedOnItsFirstUseAndTheRestStaysUsable) {
    platform::PackWriter w;
    w.Add(ResourceType::String, 1, Bytes("one"));
    w.Add(ResourceType::Bitmap, 2, SmallDib());
    platform::DialogTemplate dialog;
    dialog.caption = "Timer";
    w.Add(ResourceType::Dialog, 3, platform::EncodeDialog(dialog));
    const std::vector<std::uint8_t> good = w.Build();
    // The directory is sorted by type: bitmap 2, dialog 3, string 1.
    auto offsetOf = [&](const std::vector<std::uint8_t>& b, int index) {
        const std::size_t at = platform::kPackHeaderSize + std::size_t(index) * platform::kPackEntrySize + 8;
        return std::size_t(b[at] | (b[at + 1] << 8));
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* message;
    };
    const Case cases[] = {
        {"a flipped byte in the bitmap's pixels",
         [&](auto& b) { b[offsetOf(b, 0) + 40 + 8] ^= 0x10; }, "damaged (checksum mismatch) resource: type 2 id 2"},
        {"a bitmap header that does not decode, checksums made to match",
         [&](auto& b) {
             b[offsetOf(b, 0)] = 12; // header size
             FixCrc(b);
         },
         "malformed resource: type 2 id 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bad = good;
        c.damage(bad);
        const std::string path = Write(std::string("one-bad-") + std::to_string(&c - cases) + ".dll", bad);
        HINSTANCE h = LoadLibrary(path.c_str());
        ASSERT_NE(h, nullptr);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(platform::LoadBitmapBits(h, 2).has_value());
        SetLastError(0);
        EXPECT_EQ(FindResource(h, MAKEINTRESOURCE(2), RT_BITMAP), nullptr);
        EXPECT_NE(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND)); // there, but refused
        EXPECT_EQ(AfxFindResourceHandle(2, RT_BITMAP), AfxGetResourceHandle());
        AfxSetResourceHandle(h);
        EXPECT_FALSE(platform::LoadBitmapBits(2).has_value());
        // The other resources of the same pack.
        EXPECT_EQ(Load(1), "one");
        char buffer[8];
        EXPECT_EQ(::LoadString(h, 1, buffer, sizeof buffer), 3);
        const auto loaded = platform::LoadDialogTemplate(h, 3);
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(loaded->caption, "Timer");
        HRSRC r = FindResource(h, MAKEINTRESOURCE(3), RT_DIALOG);
        ASSERT_NE(r, nullptr);
        EXPECT_NE(LockResource(LoadResource(h, r)), nullptr);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "resource pack " + path + ": " + c.message + ", not used\n");
        AfxSetResourceHandle(nullptr);
        FreeLibrary(h);
    }
}

// A pack of format 1.0 (no check table) still opens, and is checked whole when it opens: a damaged resource
// there refuses the pack, as it always did.
TEST_F(ResourceLoaderTest, PacksWithoutACheckTableAreCheckedWholeWhenTheyOpen) {
    std::vector<std::uint8_t> pack = StringPack({{7, "ab"}, {9, "xyz"}});
    pack[10] = 0; // minor version 0
    PutLE32(pack, 28, 0);
    FixCrc(pack);
    HINSTANCE h = LoadLibrary(Write("old.dll", pack).c_str());
    ASSERT_NE(h, nullptr);
    char buffer[8];
    EXPECT_EQ(::LoadString(h, 9, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "xyz");
    pack[pack.size() - 1] ^= 0x01;
    EXPECT_EQ(LoadLibrary(Write("old-bad.dll", pack).c_str()), nullptr);
}

// The writer's layout against a pack of two strings written out byte by byte: header (version 1.1, the check
// table's offset in the last word), directory, check table (each entry's CRC-32, then the CRC-32 of directory
// and entry checksums), data at multiples of four.
TEST(PackLayoutTest, TwoStringsAsTheFormatLaysThemOut) {
    platform::PackWriter w;
    w.Add(ResourceType::String, 9, Bytes("xyz"));
    w.Add(ResourceType::String, 7, Bytes("ab"));
    const std::vector<std::uint8_t> built = w.Build();

    std::vector<std::uint8_t> hand = {'Q', 'U', 'A', 'R', 'N', 'R', 'E', 'S', 1, 0, 1, 0, 2, 0, 0, 0, 32, 0, 0, 0,
                                      83, 0, 0, 0, 0, 0, 0, 0, 64, 0, 0, 0};
    const std::vector<std::uint8_t> directory = {6, 0, 0, 0, 7, 0, 0, 0, 76, 0, 0, 0, 2, 0, 0, 0, //
                                                 6, 0, 0, 0, 9, 0, 0, 0, 80, 0, 0, 0, 3, 0, 0, 0};
    hand.insert(hand.end(), directory.begin(), directory.end());
    hand.resize(76, 0);                              // the check table, filled in below
    hand.insert(hand.end(), {'a', 'b', 0, 0, 'x', 'y', 'z'});
    ASSERT_EQ(hand.size(), 83u);
    PutLE32(hand, 64, platform::Crc32(Bytes("ab")));
    PutLE32(hand, 68, platform::Crc32(Bytes("xyz")));
    PutLE32(hand, 72, Crc(hand, 32, 40));
    PutLE32(hand, 24, Crc(hand, 32, 83 - 32));
    EXPECT_EQ(built, hand);
    EXPECT_EQ(platform::PackView::OpeningSize(std::span<const std::uint8_t>(hand).first(32), hand.size()), 76u);
    const auto view = platform::PackView::ParseDirectory(hand);
    ASSERT_TRUE(view.has_value());
    EXPECT_TRUE(view->ChecksEntriesOnUse());
    // Only the opening's bytes are read: the data may be anything until an entry is checked.
    std::vector<std::uint8_t> unread = hand;
    unread[77] ^= 0xFF;
    const auto lazy = platform::PackView::ParseDirectory(unread);
    ASSERT_TRUE(lazy.has_value());
    std::string why;
    EXPECT_FALSE(lazy->CheckEntry(*lazy->Find(ResourceType::String, 7), &why));
    EXPECT_EQ(why, "damaged (checksum mismatch) resource: type 6 id 7");
    EXPECT_TRUE(lazy->CheckEntry(*lazy->Find(ResourceType::String, 9)));
    EXPECT_FALSE(platform::PackView::Parse(unread, &why).has_value());
}

// Every truncation and every single-byte change (with the checksum made to match, so it reaches the
// structural checks) is either refused or gives a pack whose lookups still work: never a crash.
TEST_F(ResourceLoaderTest, NoDamageCrashesTheLoader) {
    platform::PackWriter w;
    w.Add(ResourceType::String, 1, Bytes("one"));
    w.Add(ResourceType::Bitmap, 2, SmallDib());
    platform::MenuTemplate menu;
    menu.items.push_back({"&File", 0, true, false, false, false, false, {{"E&xit", 57665}}});
    w.Add(ResourceType::Menu, 3, platform::EncodeMenu(menu));
    w.Add(ResourceType::Cursor, 4, platform::EncodeCursor({0, 0, {SmallDib(), {}}}));
    const std::vector<std::uint8_t> good = w.Build();

    auto exercise = [](HINSTANCE h) {
        if (!h)
            return;
        char buf[8];
        LoadString(h, 1, buf, sizeof buf);
        HRSRC r = FindResource(h, MAKEINTRESOURCE(2), RT_BITMAP);
        if (r) {
            EXPECT_NE(LockResource(LoadResource(h, r)), nullptr);
        }
        platform::LoadMenuTemplate(h, 3);
        platform::LoadCursorData(h, 4);
        FreeLibrary(h);
    };
    std::string path = (m_dir / "fuzz.dll").string();
    for (std::size_t len = 0; len < good.size(); ++len) {
        std::vector<std::uint8_t> bad(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(len));
        FixCrc(bad);
        Write("fuzz.dll", bad);
        exercise(LoadLibrary(path.c_str()));
    }
    for (std::size_t i = 0; i < good.size(); ++i) {
        for (std::uint8_t value : {std::uint8_t(0x00), std::uint8_t(0xFF), std::uint8_t(good[i] ^ 0x01)}) {
            std::vector<std::uint8_t> bad = good;
            bad[i] = value;
            FixCrc(bad);
            Write("fuzz.dll", bad);
            exercise(LoadLibrary(path.c_str()));
        }
    }
}

TEST_F(ResourceLoaderTest, StringsLoadFromSeveralThreadsAtOnce) {
    std::map<UINT, std::string> strings;
    for (UINT id = 100; id < 400; ++id)
        strings[id] = "text " + std::to_string(id * 7);
    HINSTANCE lib = LoadLibrary(Write("lib.dll", StringPack(strings)).c_str());
    ASSERT_NE(lib, nullptr);
    AfxSetResourceHandle(lib);
    std::string other = Write("other.dll", StringPack({{1, "x"}}));

    std::atomic<int> wrong{0};
    auto reader = [&] {
        for (int round = 0; round < 50; ++round)
            for (UINT id = 100; id < 400; ++id) {
                CString s;
                if (!s.LoadString(id) || s != strings[id].c_str())
                    ++wrong;
            }
    };
    // A third thread opens and closes another pack meanwhile, as a worker's module use would.
    auto churn = [&] {
        for (int i = 0; i < 500; ++i) {
            HINSTANCE h = LoadLibrary(other.c_str());
            if (!h)
                ++wrong;
            FreeLibrary(h);
        }
    };
    std::thread a(reader), b(reader), c(churn);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace

// The pack checksum: the reflected CRC-32 as every zip tool has it, checked against its standard check value
// and, for every length up to 70 (whole eight-byte steps and the bytes after them, from any start), against the
// polynomial worked bit by bit.
TEST(PackChecksumTest, IsTheStandardCrc32AtEveryLengthAndStart) {
    const std::string check = "123456789";
    EXPECT_EQ(platform::Crc32(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(check.data()),
                                                            check.size())),
              0xCBF43926u);
    EXPECT_EQ(platform::Crc32({}), 0u);
    std::vector<std::uint8_t> bytes(80);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(i * 37 + 11 + (i >> 3) * 101);
    auto bitwise = [](std::span<const std::uint8_t> s) {
        std::uint32_t crc = 0xFFFFFFFFu;
        for (std::uint8_t b : s) {
            crc ^= b;
            for (int k = 0; k < 8; ++k)
                crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
        return crc ^ 0xFFFFFFFFu;
    };
    for (size_t start = 0; start < 8; ++start)
        for (size_t length = 0; length <= 70; ++length) {
            const auto s = std::span<const std::uint8_t>(bytes).subspan(start, length);
            EXPECT_EQ(platform::Crc32(s), bitwise(s)) << "start " << start << " length " << length;
        }
}
