// Tests of the resource packer: each source grammar packs into what the format decoders read back, bad
// sources fail with their file and line, and BMP files of every accepted layout become the same packed DIB.

#include "tools/respack/Packer.h"

#include "platform/os/ResourceFormat.h"
#include "platform/os/ResourceStyles.h"
#include "tests/tools/respack/BmpWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::ResourceType;

namespace {

// Fixture that gives each test its own scratch folder, with a src subfolder that the packer reads.
// Pack keeps the last good pack and a parsed view of it, so Get and String can look entries up by
// type and id after the pack is built.
class PackerTest : public ::testing::Test {
protected:
    // The folder name joins the test name and the process id, so the same test run by two
    // processes at once never shares a folder. remove_all clears anything left from an earlier run
    // with the same name before src is made.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::path(QUARN_ARTEFACT_DIR) / "respack" /
                (std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "src");
    }
    // A failed test keeps its folder so its sources and generated BMP files can be inspected; only
    // a passing test deletes it.
    void TearDown() override {
        if (!HasFailure())
            fs::remove_all(m_dir);
    }

    fs::path Src() const { return m_dir / "src"; }

    // Creates subfolders such as "dialogs/" on demand. Binary mode writes each "\n" as written, so
    // the line numbers in error messages match the string literal. trunc replaces any earlier file
    // of that name.
    void Write(const std::string& name, const std::string& text) {
        fs::path p = Src() / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    }

    // Only a successful build replaces m_pack and m_view. After a failed build, the view from an
    // earlier Pack in the same test stays in place. Parse is given the member m_pack, and its
    // reason is printed if the packed bytes don't read back as a pack.
    respack::Result Pack(std::vector<fs::path> extra = {}) {
        respack::Options options;
        options.sourceDir = Src();
        options.extraManifests = std::move(extra);
        respack::Result r = respack::BuildPack(options);
        if (r.ok) {
            m_pack = r.pack;
            std::string why;
            auto view = platform::PackView::Parse(m_pack, &why);
            EXPECT_TRUE(view.has_value()) << why;
            m_view = view;
        }
        return r;
    }

    // Returns an empty span both when there is no view and when no entry has that type and id. An
    // empty result therefore can't tell a missing entry from an empty one, which is why String
    // calls Find itself.
    std::span<const std::uint8_t> Get(ResourceType type, std::uint32_t id) {
        const platform::PackEntry* e = m_view ? m_view->Find(type, id) : nullptr;
        if (!e)
            return {};
        return m_view->Data(*e);
    }
    // Gives nullopt for a missing id but "" for a string that is present and empty; string 4 and
    // id 8 in the strings test depend on this difference.
    std::optional<std::string> String(std::uint32_t id) {
        if (!m_view || !m_view->Find(ResourceType::String, id))
            return std::nullopt;
        auto d = Get(ResourceType::String, id);
        return std::string(d.begin(), d.end());
    }

    // Joins every error, one per line, for the text printed beside a failed assertion.
    static std::string Errors(const respack::Result& r) {
        std::string all;
        for (const auto& e : r.errors)
            all += e + "\n";
        return all;
    }

    // Per-test scratch folder from SetUp; sources go under its src subfolder.
    fs::path m_dir;
    // Bytes of the last successful pack, kept beside the view that Parse built from them.
    std::vector<std::uint8_t> m_pack;
    // Empty until a Pack succeeds; Get and String read through it.
    std::optional<platform::PackView> m_view;
};

// Rules of the strings grammar. A # after the closing quote starts a comment, but a # inside
// quotes is text (ids 7 and 65535). Blanks inside quotes are kept. A line holding only a quoted
// text continues the previous id with nothing added between, so id 7 becomes "first line\n"
// followed by the second part. UTF-8 text is converted to GB18030, while \x escapes are bytes kept
// as they stand. 65535 is the highest id accepted.
TEST_F(PackerTest, StringsKeepEscapesBlanksAndConvertUtf8ToGb18030) {
    Write("strings.txt", "# comment line\n"
                         "1 \"plain\"            # trailing comment\n"
                         "2 \"a\\nb\\r\\tc\\\\d\\\"e\\'f\"\n"
                         "3 \"seven blanks       \"\n"
                         "4 \"\"\n"
                         "5 \"\xE4\xB8\xAD\xE6\x96\x87 ok\"\n"
                         "6 \"\\xA1\\xFD arrow\"\n"
                         "7 \"first line\\n\"\n"
                         "  \"second # not a comment\"\n"
                         "65535 \"# hash inside\"\n");
    auto r = Pack();
    ASSERT_TRUE(r.ok) << Errors(r);
    EXPECT_EQ(String(1), "plain");
    EXPECT_EQ(String(2), "a\nb\r\tc\\d\"e'f");
    EXPECT_EQ(String(3), "seven blanks       ");
    EXPECT_EQ(String(4), "");
    EXPECT_EQ(String(5), "\xD6\xD0\xCE\xC4 ok"); // GB18030 of the two characters
    EXPECT_EQ(String(6), "\xA1\xFD arrow");      // escaped bytes are already in the target code page
    EXPECT_EQ(String(7), "first line\nsecond # not a comment");
    EXPECT_EQ(String(65535), "# hash inside");
    // Id 8 is never written, so the fixture gives nullopt rather than an empty string.
    EXPECT_FALSE(String(8).has_value());
}

TEST_F(PackerTest, SourceErrorsNameFileAndLine) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected; // part of the message, after "file:line: "
        int line;
    };
    const Case cases[] = {
        {"strings.txt", "1 \"ok\"\n2 \"bad \\q escape\"\n", "unknown escape \\q", 2},
        {"strings.txt", "1 \"open\n", "string not closed", 1},
        {"strings.txt", "1 \"\\x4\"\n", "two hex digits", 1},
        {"strings.txt", "1 \"\xC3\x28\"\n", "not valid UTF-8", 1},
        {"strings.txt", "\n\n70000 \"big\"\n", "outside 0..65535", 3},
        {"strings.txt", "1 2\n", "needs a quoted text", 1},
        {"strings.txt", "1 \"a\"\n1 \"b\"\n", "already defined at", 2},
        {"dialogs.txt", "dialog 5 {\n caption \"x\"\n}\n", "has no rect", 1},
        {"dialogs.txt",
         "dialog 5 {\n rect 0 0 10 10\n control Button 1 \"OK\" 0 0 5 5 WS_CHILD|BS_PUSHBUTON\n}\n",
         "unknown style constant 'BS_PUSHBUTON'", 3},
        {"dialogs.txt", "dialog 5 {\n rect 0 0 10 10\n colour 3\n}\n", "unknown dialog statement 'colour'",
         3},
        {"dialogs.txt",
         "dialog 5 {\n rect 0 0 10 10\n control Edit 7 \"\" 0 0 5 5\n control Edit 7 \"\" 0 9 5 5\n}\n",
         "control id 7 twice", 1},
        {"menus.txt", "menu 1 {\n item \"x\" 0\n}\n", "command id 0", 2},
        {"accelerators.txt", "accelerators 1 {\n Hyper+A 5\n}\n", "unknown key modifier 'Hyper'", 2},
        {"accelerators.txt", "accelerators 1 {\n Ctrl+A 5\n Ctrl+A 6\n}\n", "same key appears twice", 3},
        {"bitmaps.txt", "10 missing.bmp\n", "cannot read", 1},
        {"toolbars.txt", "toolbar 1 16 15 {\n 5 separator 0\n}\n", "reserved for separators", 2},
    };
    // Every case starts from an empty src, so files from earlier cases can't add errors of their
    // own.
    for (const Case& c : cases) {
        fs::remove_all(Src());
        fs::create_directories(Src());
        Write(c.file, c.text);
        auto r = Pack();
        // ASSERT ends the whole test at the first case that unexpectedly packs, printing that
        // case's source text.
        ASSERT_FALSE(r.ok) << c.text;
        ASSERT_EQ(r.errors.size(), 1u) << Errors(r);
        // For the bad-escape case this is "<src>/strings.txt:2: ". rfind with position 0 returns 0
        // only when the message begins with it, so the test checks a prefix, not a substring.
        std::string where = (Src() / c.file).string() + ":" + std::to_string(c.line) + ": ";
        EXPECT_EQ(r.errors[0].rfind(where, 0), 0u) << r.errors[0] << " (expected at " << where << ")";
        EXPECT_NE(r.errors[0].find(c.expected), std::string::npos) << r.errors[0];
        // A failed build must leave the pack empty, so no partial output can be written.
        EXPECT_TRUE(r.pack.empty());
    }
}

TEST_F(PackerTest, DuplicateAcrossFilesNamesBothPlacesAndUnknownFilesAreRefused) {
    Write("strings.txt", "10 \"one\"\n");
    Write("strings2.txt", "\n10 \"two\"\n");
    Write("notes.txt", "anything\n");
    auto r = Pack();
    ASSERT_FALSE(r.ok);
    std::string all = Errors(r);
    EXPECT_NE(all.find("strings2.txt:2: string 10 is already defined at " + (Src() / "strings.txt").string() +
                       ":1"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("notes.txt: not a resource source name"), std::string::npos) << all;
}

// Ids are counted per resource type, so 128 as a string, a menu and an accelerator table raises no
// duplicate error.
TEST_F(PackerTest, SameIdInDifferentTypesIsFine) {
    Write("strings.txt", "128 \"title\"\n");
    Write("menus.txt", "menu 128 {\n item \"&Open\\tCtrl+O\" 57601\n}\n");
    Write("accelerators.txt", "accelerators 128 {\n Ctrl+O 57601\n}\n");
    auto r = Pack();
    ASSERT_TRUE(r.ok) << Errors(r);
    EXPECT_EQ(String(128), "title");
    EXPECT_FALSE(Get(ResourceType::Menu, 128).empty());
    EXPECT_FALSE(Get(ResourceType::Accelerator, 128).empty());
}

// Dialogs may also sit one per file in a dialogs/ folder. The expected template shows what the
// packer adds: every control gets WS_CHILD|WS_VISIBLE, ~WS_VISIBLE takes a bit away, and a raw
// number is ORed in. For the OK button, 0x10000 is the Win32 value of WS_TABSTOP.
TEST_F(PackerTest, DialogRoundTripsWithStylesImagesAndItems) {
    Write("dialogs/timer.txt",
          "dialog 232 {                      # one file per dialog works too\n"
          "    caption \"Timer\"\n"
          "    font 8 \"MS Sans Serif\"\n"
          "    rect 10 20 300 200\n"
          "    control Static -1 \"Number:\" 8 8 60 14\n"
          "    control Edit 1003 \"\" 70 8 40 14 WS_TABSTOP|WS_BORDER|ES_AUTOHSCROLL\n"
          "    control ComboBox 1002 \"\" 70 30 120 100 CBS_DROPDOWNLIST|WS_VSCROLL|WS_TABSTOP|WS_GROUP\n"
          "        items \"7\" \"0\" \"1\"\n"
          "    control Static 1400 \"\" 8 60 48 48 SS_BITMAP image 228\n"
          "    control \"SysListView32\" 1131 \"\" 8 120 200 60 LVS_REPORT|~WS_VISIBLE exstyle "
          "WS_EX_CLIENTEDGE\n"
          "    control Button 1 \"OK\" 220 170 60 20 BS_DEFPUSHBUTTON|0x10000\n"
          "}\n");
    Write("dialogs.txt", "dialog 775 {\n rect 0 0 200 100\n style WS_POPUP|DS_MODALFRAME\n"
                         " control Button 1 \"&Yes\" 10 70 50 20\n}\n");
    auto r = Pack();
    ASSERT_TRUE(r.ok) << Errors(r);
    // The dialog names bitmap 228, which this pack lacks: a warning, not an error.
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("image 228"), std::string::npos);

    auto d = platform::DecodeDialog(Get(ResourceType::Dialog, 232));
    ASSERT_TRUE(d.has_value());
    platform::DialogTemplate expected;
    expected.caption = "Timer";
    // The timer dialog has no style statement, so this is the style the packer supplies by
    // default.
    expected.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    expected.fontFace = "MS Sans Serif";
    expected.fontSize = 8;
    expected.x = 10;
    expected.y = 20;
    expected.cx = 300;
    expected.cy = 200;
    // Added to every control's style; the list view leaves WS_VISIBLE out because it was written
    // with ~WS_VISIBLE.
    const std::uint32_t cv = WS_CHILD | WS_VISIBLE;
    expected.controls = {
        {"Static", -1, "Number:", 8, 8, 60, 14, cv, 0, 0, {}},
        {"Edit", 1003, "", 70, 8, 40, 14, cv | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 0, {}},
        {"ComboBox",
         1002,
         "",
         70,
         30,
         120,
         100,
         cv | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
         0,
         0,
         {"7", "0", "1"}},
        {"Static", 1400, "", 8, 60, 48, 48, cv | SS_BITMAP, 0, 228, {}},
        {"SysListView32", 1131, "", 8, 120, 200, 60, WS_CHILD | LVS_REPORT, WS_EX_CLIENTEDGE, 0, {}},
        {"Button", 1, "OK", 220, 170, 60, 20, cv | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 0, {}},
    };
    EXPECT_EQ(*d, expected);
    // SS_BITMAP is a value inside the SS_TYPEMASK field, not a single bit, so the masked field
    // must equal it exactly.
    EXPECT_EQ(d->controls[3].style & SS_TYPEMASK, SS_BITMAP);

    auto q = platform::DecodeDialog(Get(ResourceType::Dialog, 775));
    ASSERT_TRUE(q.has_value());
    // An explicit style statement is stored as written, with no caption or system-menu bits added.
    EXPECT_EQ(q->style, WS_POPUP | DS_MODALFRAME);
    EXPECT_TRUE(q->fontFace.empty());
}

// Covers nested popups, separators, grayed on both a popup and an item, and checked combined with
// disabled. Named keys become Win32 virtual-key codes (Delete 0x2E, F6 0x75, F4 0x73, PageDown
// 0x22, Space 0x20) with modifier flags, and a quoted "a" becomes a character entry with flags 0.
TEST_F(PackerTest, MenuAcceleratorsAndToolbarRoundTrip) {
    Write("menus.txt", "menu 129 {\n"
                       "  popup \"&File\" {\n"
                       "    item \"&New\\tCtrl+N\" 32773\n"
                       "    separator\n"
                       "    popup \"&Recent\" grayed {\n"
                       "      item \"Recent File\" 57616 grayed\n"
                       "    }\n"
                       "    item \"E&xit\" 57665\n"
                       "  }\n"
                       "  popup \"&View\" {\n"
                       "    item \"Key Pad\" 32777 checked\n"
                       "    item \"Off\" 32778 disabled checked\n"
                       "  }\n"
                       "}\n");
    Write("accelerators.txt", "accelerators 128 {\n"
                              "  Ctrl+A 57642\n"
                              "  Shift+Delete 57635\n"
                              "  Ctrl+Shift+F6 57681\n"
                              "  Alt+F4 57665\n"
                              "  PageDown 32819\n"
                              "  Space 32785\n"
                              "  \"a\" 100\n"
                              "}\n");
    Write("toolbars.txt", "toolbar 634 16 15 {\n  32773 57601 separator 57603\n}\n"
                          "toolbar 135 16 15 bitmap 4000 { 32878 }\n");
    // 48 = 3 × 16, matching the three non-separator buttons of toolbar 634; the mismatch test
    // further down shows that a wrong width is an error.
    testbmp::Layout strip;
    strip.width = 48; // three buttons of 16 x 15
    strip.height = 15;
    testbmp::WriteFile(Src() / "bitmaps" / "strip.bmp",
                       testbmp::MakeBmp(strip, [](int, int) { return 0xC0C0C0u; }));
    Write("bitmaps.txt", "634 bitmaps/strip.bmp\n");
    auto r = Pack();
    ASSERT_TRUE(r.ok) << Errors(r);
    ASSERT_EQ(r.warnings.size(), 1u); // toolbar 135's strip, bitmap 4000, is not in this pack
    EXPECT_NE(r.warnings[0].find("toolbar 135"), std::string::npos);

    auto menu = platform::DecodeMenu(Get(ResourceType::Menu, 129));
    ASSERT_TRUE(menu.has_value());
    ASSERT_EQ(menu->items.size(), 2u);
    const auto& file = menu->items[0];
    EXPECT_TRUE(file.popup);
    EXPECT_EQ(file.text, "&File");
    ASSERT_EQ(file.children.size(), 4u);
    EXPECT_EQ(file.children[0].text, "&New\tCtrl+N");
    EXPECT_EQ(file.children[0].id, 32773u);
    EXPECT_TRUE(file.children[1].separator);
    EXPECT_TRUE(file.children[2].popup);
    EXPECT_TRUE(file.children[2].grayed);
    EXPECT_TRUE(file.children[2].children[0].grayed);
    EXPECT_EQ(file.children[3].id, 57665u);
    EXPECT_TRUE(menu->items[1].children[0].checked);
    EXPECT_TRUE(menu->items[1].children[1].disabled);
    EXPECT_TRUE(menu->items[1].children[1].checked);

    auto acc = platform::DecodeAccelerators(Get(ResourceType::Accelerator, 128));
    ASSERT_TRUE(acc.has_value());
    using E = platform::AcceleratorEntry;
    // Every named-key entry carries this flag; only the quoted character entry goes without it.
    const std::uint8_t v = platform::kAccelVirtKey;
    const std::vector<E> expected = {
        {static_cast<std::uint8_t>(v | platform::kAccelControl), 'A', 57642},
        {static_cast<std::uint8_t>(v | platform::kAccelShift), 0x2E, 57635},
        {static_cast<std::uint8_t>(v | platform::kAccelControl | platform::kAccelShift), 0x75, 57681},
        {static_cast<std::uint8_t>(v | platform::kAccelAlt), 0x73, 57665},
        {v, 0x22, 32819},
        {v, 0x20, 32785},
        {0, 'a', 100},
    };
    EXPECT_EQ(acc->entries, expected);

    auto tb = platform::DecodeToolbar(Get(ResourceType::Toolbar, 634));
    ASSERT_TRUE(tb.has_value());
    EXPECT_EQ(tb->buttonWidth, 16);
    EXPECT_EQ(tb->buttonHeight, 15);
    // Toolbar 634 has no bitmap clause, so its strip is the bitmap with its own id; toolbar 135
    // names 4000.
    EXPECT_EQ(tb->bitmapId, 634u);
    EXPECT_EQ(tb->buttons, (std::vector<std::uint32_t>{32773, 57601, 0, 57603}));
    EXPECT_EQ(platform::DecodeToolbar(Get(ResourceType::Toolbar, 135))->bitmapId, 4000u);
}

// With a command list, menus, accelerators and toolbars name their commands; the pack holds the same ids as
// when they are numbered, and the list's own faults are found with their line.
TEST_F(PackerTest, CommandListNamesTheCommandsOfMenusKeysAndToolbars) {
    // A command list gives each line a name, an id and, optionally, "framework". Hex ids are
    // accepted: 0x8078 = 32768 + 112 + 8 = 32888, the value checked below.
    Write("commands.txt", "ID_FILE_NEW_FBD 32773\n"
                          "ID_EDIT_UNDO 57643 framework  # the window layer's name\n"
                          "ID_TOOL_AND 0x8078\n");
    Write("menus.txt",
          "menu 129 { popup \"&Edit\" { item \"&Undo\" ID_EDIT_UNDO item \"&New\" ID_FILE_NEW_FBD } }\n");
    Write("accelerators.txt", "accelerators 128 { Ctrl+Z ID_EDIT_UNDO \"a\" ID_TOOL_AND }\n");
    Write("toolbars.txt", "toolbar 133 16 15 { ID_TOOL_AND separator ID_FILE_NEW_FBD }\n");
    auto r = Pack();
    ASSERT_TRUE(r.ok) << Errors(r);
    auto menu = platform::DecodeMenu(Get(ResourceType::Menu, 129));
    ASSERT_TRUE(menu.has_value());
    EXPECT_EQ(menu->items[0].children[0].id, 57643u);
    EXPECT_EQ(menu->items[0].children[1].id, 32773u);
    auto acc = platform::DecodeAccelerators(Get(ResourceType::Accelerator, 128));
    ASSERT_TRUE(acc.has_value());
    ASSERT_EQ(acc->entries.size(), 2u);
    EXPECT_EQ(acc->entries[0].command, 57643u);
    EXPECT_EQ(acc->entries[1].command, 32888u);
    EXPECT_EQ(platform::DecodeToolbar(Get(ResourceType::Toolbar, 133))->buttons,
              (std::vector<std::uint32_t>{32888, 0, 32773}));

    struct Case {
        const char* what;
        const char* commands;
        const char* menus;
        const char* error;
    };
    // Once commands.txt exists, every number in a menu is refused, whether or not it has a name.
    // Every name must be listed, each name and each id may appear only once unless marked alias,
    // ids run from 1 to 65535, and names use only upper case, digits and _.
    const Case cases[] = {
        {"a number where a name exists", "ID_A 100\n", "menu 1 { item \"a\" 100 }\n",
         "menus.txt:1: command 100 is written as a number; write its name ID_A"},
        {"a number without a name", "ID_A 100\n", "menu 1 { item \"a\" 101 }\n",
         "menus.txt:1: command 101 has no name; add it to the command list"},
        {"an unknown name", "ID_A 100\n", "menu 1 { item \"a\" ID_B }\n",
         "menus.txt:1: unknown command name 'ID_B' (not in the command list)"},
        {"a name twice", "ID_A 100\n\nID_A 101\n", "menu 1 { item \"a\" ID_A }\n",
         "commands.txt:3: command ID_A is already named at line 1"},
        {"two names for one id", "ID_A 100\nID_B 100\n", "menu 1 { item \"a\" ID_A }\n",
         "commands.txt:2: id 100 of ID_B is already named ID_A at line 1 (say 'alias' if meant)"},
        {"id 0", "ID_A 0\n", "menu 1 { item \"a\" 5 }\n", "commands.txt:1: command ID_A needs an id 1-65535"},
        {"a lower-case name", "id_a 5\n", "menu 1 { item \"a\" 5 }\n",
         "commands.txt:1: expected a command name (A-Z, 0-9, _), found 'id_a'"},
    };
    // SCOPED_TRACE labels any failure with the case; EXPECT instead of ASSERT lets the remaining
    // cases still run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Src());
        fs::create_directories(Src());
        Write("commands.txt", c.commands);
        Write("menus.txt", c.menus);
        auto bad = Pack();
        EXPECT_FALSE(bad.ok);
        EXPECT_NE(Errors(bad).find(c.error), std::string::npos) << Errors(bad);
    }

    // A second name meant for the same id says so.
    fs::remove_all(Src());
    fs::create_directories(Src());
    // The alias marker is what allows ID_B to share id 100 with ID_A.
    Write("commands.txt", "ID_A 100\nID_B 100 alias\n");
    Write("menus.txt", "menu 1 { item \"a\" ID_A item \"b\" ID_B }\n");
    EXPECT_TRUE(Pack().ok);
}

// The generated header: the program's own names as constants, the framework's checked, every name in a table.
TEST_F(PackerTest, CommandHeaderDefinesOwnNamesAndChecksTheFrameworksNames) {
    // Own names become constants in the given namespace. A framework name gets no definition, only
    // a static_assert against the global one, and both kinds appear in the name table.
    Write("commands.txt", "ID_FILE_NEW_FBD 32773\nID_EDIT_UNDO 57643 framework\n");
    std::vector<std::string> errors;
    auto names = respack::ReadCommandList(Src() / "commands.txt", &errors);
    ASSERT_TRUE(names.has_value()) << (errors.empty() ? "" : errors.front());
    std::string h = respack::CommandHeader(*names, "fbd", "commands.txt");
    EXPECT_NE(h.find("namespace fbd {"), std::string::npos);
    EXPECT_NE(h.find("inline constexpr UINT ID_FILE_NEW_FBD = 32773;"), std::string::npos);
    EXPECT_EQ(h.find("inline constexpr UINT ID_EDIT_UNDO"), std::string::npos) << "the framework defines it";
    EXPECT_NE(h.find("static_assert(::ID_EDIT_UNDO == 57643,"), std::string::npos);
    EXPECT_NE(h.find("{\"ID_EDIT_UNDO\", ID_EDIT_UNDO},"), std::string::npos);
    EXPECT_NE(h.find("#include \"platform/ui/CommandIds.h\""), std::string::npos);
}

// The three buttons need 3 × 16 = 48 columns, but the strip has 32; the separator takes no column.
TEST_F(PackerTest, ToolbarStripThatDoesNotFitIsAnError) {
    testbmp::Layout strip;
    strip.width = 32; // two buttons, the toolbar has three
    strip.height = 15;
    testbmp::WriteFile(Src() / "strip.bmp", testbmp::MakeBmp(strip, [](int, int) { return 0u; }));
    Write("bitmaps.txt", "128 strip.bmp\n");
    Write("toolbars.txt", "toolbar 128 16 15 { 1 2 separator 3 }\n");
    auto r = Pack();
    ASSERT_FALSE(r.ok);
    EXPECT_NE(Errors(r).find("toolbar 128: bitmap 128 is 32x15, not 3 buttons of 16x15"), std::string::npos)
        << Errors(r);
}

// The colour rule gives each pixel its own value without carrying between bytes. For x=1, y=2 it
// gives 0x204060 + 0x0A0000 = 0x2A4060, and the largest value, at x=4, y=2, is 0x5AA0F0, which
// still fits in 24 bits.
TEST_F(PackerTest, BitmapsBecomePackedDibsWhateverTheFileLayout) {
    // The same 5 x 3 picture in every accepted layout; each must pack to a valid packed DIB with the same
    // pixels.
    auto colour = [](int x, int y) { return static_cast<std::uint32_t>(0x102030 * (x + 1) + 0x050000 * y); };
    struct Case {
        const char* name;
        testbmp::Layout layout;
    };
    testbmp::Layout base;
    base.width = 5;
    base.height = 3;
    std::vector<Case> cases;
    // The default layout: a 40-byte header, 24 bits and bottom-up rows.
    cases.push_back({"rgb24", base});
    {
        auto l = base;
        l.topDown = true;
        cases.push_back({"topdown24", l});
    }
    {
        auto l = base;
        l.gap = 6; // writers may leave bytes between the table and the pixels
        cases.push_back({"gap24", l});
    }
    {
        auto l = base;
        l.bitCount = 32;
        l.headerSize = 124;
        l.bitfields = true;
        // 32 bits with a 124-byte header, whose mask fields MakeBmp fills with the standard BGRX
        // masks.
        cases.push_back({"v5bitfields32", l});
    }
    {
        auto l = base;
        l.bitCount = 32;
        l.bitfields = true;
        // 32 bits with a 40-byte header, where the three masks follow the header directly.
        cases.push_back({"bitfields32", l});
    }
    // Bitmap ids start at 1 in the order of cases, which lets the check loop find each case's name
    // at cases[i - 1].
    int id = 1;
    std::string manifest;
    for (const auto& c : cases) {
        testbmp::WriteFile(Src() / (std::string(c.name) + ".bmp"), testbmp::MakeBmp(c.layout, colour));
        manifest += std::to_string(id++) + " " + c.name + ".bmp\n";
    }
    // An 8-bit palette picture, with a short colour table.
    testbmp::Layout pal = base;
    pal.bitCount = 8;
    // Three palette entries; index (x + y) % 3 gives 1 at (1, 0), which is 0xFF0000, and 2 at (1,
    // 1), which is 0x00FF00. Its manifest line quotes the file name, so quoted paths are accepted
    // too.
    pal.palette = {0x000000, 0xFF0000, 0x00FF00};
    testbmp::WriteFile(Src() / "pal8.bmp", testbmp::MakeBmp(pal, [](int x, int y) { return (x + y) % 3; }));
    manifest += "100 \"pal8.bmp\"\n";
    Write("bitmaps.txt", manifest);

    auto r = Pack();
    ASSERT_TRUE(r.ok) << Errors(r);
    for (int i = 1; i < id; ++i) {
        auto dib = Get(ResourceType::Bitmap, static_cast<std::uint32_t>(i));
        std::string why;
        auto info = platform::ParsePackedDib(dib, &why);
        ASSERT_TRUE(info.has_value()) << cases[i - 1].name << ": " << why;
        // The first byte of a packed DIB is the low byte of its header-size field, not the 'B' of
        // a file header.
        EXPECT_EQ(dib[0], 40) << "a packed DIB starts with the 40-byte header, no 'BM'";
        EXPECT_EQ(info->compression, 0u) << cases[i - 1].name << ": standard masks are dropped";
        // The DIB must end right after its three rows, with nothing after the pixels.
        EXPECT_EQ(dib.size(), info->bitsOffset + info->stride * 3) << cases[i - 1].name;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(platform::DibPixel(dib, *info, x, y), colour(x, y))
                    << cases[i - 1].name << " " << x << "," << y;
    }
    auto dib = Get(ResourceType::Bitmap, 100);
    auto info = platform::ParsePackedDib(dib);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->colourCount, 3u);
    EXPECT_EQ(platform::DibPixel(dib, *info, 1, 0), 0xFF0000u);
    EXPECT_EQ(platform::DibPixel(dib, *info, 1, 1), 0x00FF00u);
}

// The default Layout is a 4 × 3, 24-bit picture. Offset 14 + 16 is the low byte of the compression
// field, and 14 + 4 the low byte of the width. A width of 255 needs rows of ((255 × 24 + 31) / 32)
// × 4 = 768 bytes, 2304 bytes for three rows, while the file holds three 12-byte rows.
TEST_F(PackerTest, DamagedBmpFilesAreRefused) {
    testbmp::Layout l;
    auto good = testbmp::MakeBmp(l, [](int, int) { return 0x123456u; });
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    auto truncated = good;
    // Three bytes short of the last pixel row.
    truncated.resize(good.size() - 3);
    auto rle = good;
    rle[14 + 16] = 1; // BI_RLE8
    auto notBmp = good;
    notBmp[0] = 'X';
    auto huge = good;
    huge[14 + 4] = 0xFF; // width 0x000000FF with the rows of a 4-pixel picture
    const Case cases[] = {
        {"truncated", truncated, "runs past the end"},
        {"rle", rle, "compressed"},
        {"notbmp", notBmp, "not a BMP file"},
        {"huge", huge, "runs past the end"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(respack::PackedDibFromBmp(c.bytes, &why).has_value()) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
    std::string why;
    // The unchanged file converts, so each refusal above comes from its own edit.
    EXPECT_TRUE(respack::PackedDibFromBmp(good, &why).has_value()) << why;
}

// Pixels of the transparent colour become white in a 1-bit mask and all others black. Cursor 164
// names no transparent colour and gets no mask. The icon lists two images, one 8 × 8 and one 4 ×
// 4.
TEST_F(PackerTest, CursorsAndIconsGetMasksFromTheirTransparentColour) {
    testbmp::Layout l;
    l.width = 8;
    l.height = 8;
    // Magenta outside a 4 x 4 square at (2, 2).
    auto picture = [](int x, int y) { return (x >= 2 && x < 6 && y >= 2 && y < 6) ? 0x000000u : 0xFF00FFu; };
    testbmp::WriteFile(Src() / "c.bmp", testbmp::MakeBmp(l, picture));
    // The same Layout is reused for a solid 4 × 4 picture, the icon's second image.
    l.width = 4;
    l.height = 4;
    testbmp::WriteFile(Src() / "small.bmp", testbmp::MakeBmp(l, [](int, int) { return 0x0000FFu; }));
    Write("cursors.txt", "163 c.bmp 3 4 transparent FF00FF\n164 c.bmp 0 0\n");
    Write("icons.txt", "128 c.bmp small.bmp transparent FF00FF\n");
    auto r = Pack();
    ASSERT_TRUE(r.ok) << Errors(r);

    auto cursor = platform::DecodeCursor(Get(ResourceType::Cursor, 163));
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(cursor->hotspotX, 3);
    EXPECT_EQ(cursor->hotspotY, 4);
    auto mask = platform::ParsePackedDib(cursor->picture.mask);
    ASSERT_TRUE(mask.has_value());
    EXPECT_EQ(mask->bitCount, 1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(platform::DibPixel(cursor->picture.mask, *mask, x, y),
                      picture(x, y) == 0xFF00FFu ? 0xFFFFFFu : 0u)
                << x << "," << y;
    EXPECT_TRUE(platform::DecodeCursor(Get(ResourceType::Cursor, 164))->picture.mask.empty());

    auto icon = platform::DecodeIcon(Get(ResourceType::Icon, 128));
    ASSERT_TRUE(icon.has_value());
    ASSERT_EQ(icon->images.size(), 2u);
    EXPECT_EQ(platform::ParsePackedDib(icon->images[1].image)->width, 4);

    // icons.txt is removed, so the cursor line is the only source of error. A hot spot at x = 8
    // lies past column 7, the last column of the 8-pixel-wide image.
    fs::remove(Src() / "icons.txt");
    Write("cursors.txt", "163 c.bmp 8 0\n");
    r = Pack();
    ASSERT_FALSE(r.ok);
    EXPECT_NE(Errors(r).find("hot spot outside the cursor image"), std::string::npos) << Errors(r);
}

// The extra manifest lies outside src, and the path it names, symbols/and.bmp, is found beside the
// manifest itself.
TEST_F(PackerTest, ExtraManifestsNameFilesRelativeToThemselves) {
    fs::path gen = m_dir / "build" / "generated";
    testbmp::Layout l;
    testbmp::WriteFile(gen / "symbols" / "and.bmp", testbmp::MakeBmp(l, [](int, int) { return 0xFFFFFFu; }));
    { std::ofstream(gen / "bitmaps-generated.txt") << "231 symbols/and.bmp\n"; }
    Write("strings.txt", "1 \"x\"\n");
    auto r = Pack({gen / "bitmaps-generated.txt"});
    ASSERT_TRUE(r.ok) << Errors(r);
    EXPECT_FALSE(Get(ResourceType::Bitmap, 231).empty());
    // Every file read is reported for the build's dependency file.
    auto has = [&](const fs::path& p) {
        // inputs must hold the manifest, the bitmap it names and the ordinary source, each under
        // the path built here.
        return std::find(r.inputs.begin(), r.inputs.end(), p) != r.inputs.end();
    };
    EXPECT_TRUE(has(gen / "bitmaps-generated.txt"));
    EXPECT_TRUE(has(gen / "symbols/and.bmp"));
    EXPECT_TRUE(has(Src() / "strings.txt"));
}

// With an empty src folder, the pack is still valid: it holds no entries, and its size is the
// header plus one 4-byte word.
TEST_F(PackerTest, EmptyFolderGivesAnEmptyValidPack) {
    auto r = Pack();
    ASSERT_TRUE(r.ok) << Errors(r);
    ASSERT_TRUE(m_view.has_value());
    EXPECT_TRUE(m_view->Entries().empty());
    // The header and the check table's one word: the checksum of an empty directory.
    EXPECT_EQ(r.pack.size(), platform::kPackHeaderSize + 4);
}

// A single name gives its Win32 value; BS_OWNERDRAW is a value in a field, not a flag bit.
// Combined names expand to the OR of their parts, and an unknown name gives nullopt.
TEST(ResourceStyles, NamesResolveToTheirWin32Values) {
    EXPECT_EQ(platform::LookupResourceConstant("WS_CHILD"), 0x40000000u);
    EXPECT_EQ(platform::LookupResourceConstant("BS_OWNERDRAW"), 0x0Bu);
    EXPECT_EQ(platform::LookupResourceConstant("LVS_EDITLABELS"), 0x0200u);
    EXPECT_EQ(platform::LookupResourceConstant("WS_OVERLAPPEDWINDOW"),
              WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    EXPECT_EQ(platform::LookupResourceConstant("LBS_STANDARD"),
              LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER);
    EXPECT_FALSE(platform::LookupResourceConstant("WS_NOSUCH").has_value());
}

} // namespace
