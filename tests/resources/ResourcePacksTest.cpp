// Tests of the packs the build makes: the sample library comes back through the loader as its sources say,
// and the programs' packs load and hold their string tables, whose format texts carry exactly the
// placeholders the programs pass (a text that is no format carries no '%').

#include "platform/os/Resource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

namespace {

// Folder of the built packs; every pack path in these tests is this folder, a separator and a file
// name.
const std::string kBin = QUARN_BIN_DIR;

// Reads the whole file as raw bytes through stream iterators; a file that cannot be opened yields
// an empty vector.
std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PackTest : public ::testing::Test {
protected:
    // Every test starts with no resource modules loaded and with kBin + "/none.res" as the own
    // pack, so no test sees strings or modules left by an earlier one.
    void SetUp() override {
        platform::ResetResourceModules();
        platform::SetOwnResourcePackPath(kBin + "/none.res");
    }
    void TearDown() override { platform::ResetResourceModules(); }

    // LoadString's result is ignored here: a missing id leaves the text empty, the same outcome
    // the last loop of StringTablesHoldTheirTextsVerbatim checks for.
    static CString Load(UINT id) {
        CString s;
        s.LoadString(id);
        return s;
    }
};

TEST_F(PackTest, SampleLibraryRoundTripsThroughThePackerAndTheAccessors) {
    HINSTANCE lib = LoadLibrary(QUARN_SAMPLE_PACK);
    ASSERT_NE(lib, nullptr);
    // Making the sample library the resource handle is what lets the loaders below that take only
    // an id (dialog, menu, toolbar, bitmap, cursor, icon) find its resources.
    AfxSetResourceHandle(lib);

    // The texts must come back byte for byte, with the embedded newline and the three trailing
    // blanks kept.
    EXPECT_EQ(Load(2), "Line one\nLine two");
    EXPECT_EQ(Load(3), "Trailing blanks   ");

    auto dialog = platform::LoadDialogTemplate(100);
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->caption, "About Sample");
    EXPECT_EQ(dialog->fontFace, "Courier New");
    EXPECT_EQ(dialog->fontSize, 9);
    EXPECT_EQ(dialog->cx, 240);
    ASSERT_EQ(dialog->controls.size(), 5u);
    const auto& picture = dialog->controls[1];
    // SS_TYPEMASK keeps only the static control's type bits, so other style flags on the picture
    // do not affect the check.
    EXPECT_EQ(picture.style & SS_TYPEMASK, SS_BITMAP);
    EXPECT_EQ(picture.imageId, 4000u);
    const auto& combo = dialog->controls[2];
    EXPECT_EQ(combo.className, "ComboBox");
    EXPECT_EQ(combo.id, 1002);
    EXPECT_EQ(combo.items, (std::vector<std::string>{"A3", "A4", "A5"}));
    // An exact match, so a single style bit added or lost by the packer fails the test.
    EXPECT_EQ(combo.style, WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
    EXPECT_EQ(dialog->controls[4].style & BS_TYPEMASK, BS_DEFPUSHBUTTON);

    auto menu = platform::LoadMenuTemplate(128);
    ASSERT_TRUE(menu.has_value());
    ASSERT_EQ(menu->items.size(), 2u);
    EXPECT_EQ(menu->items[0].children[0].text, "&Open...\tCtrl+O");
    EXPECT_TRUE(menu->items[0].children[1].separator);
    EXPECT_TRUE(menu->items[0].children[2].grayed);
    EXPECT_TRUE(menu->items[1].children[0].checked);

    auto toolbar = platform::LoadToolbarTemplate(128);
    ASSERT_TRUE(toolbar.has_value());
    // In a toolbar template a 0 entry stands for a separator, so this strip has two buttons with a
    // gap between them.
    EXPECT_EQ(toolbar->buttons, (std::vector<std::uint32_t>{57601, 0, 57664}));
    auto accel = platform::LoadAcceleratorTable(128);
    ASSERT_TRUE(accel.has_value());
    ASSERT_EQ(accel->entries.size(), 2u);
    EXPECT_EQ(accel->entries[1].key, 0x70); // F1

    // The toolbar strip from the sources: 16 colours, the second button's diagonal in blue.
    auto strip = platform::LoadBitmapBits(128);
    ASSERT_TRUE(strip.has_value());
    auto info = platform::ParsePackedDib(*strip);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->bitCount, 4);
    EXPECT_EQ(info->width, 32);
    // The strip is 32 pixels wide with the second button starting at column 16, so column 21 is x
    // = 5 inside that button. (5, 5) lies on its blue diagonal, and (5, 6) just below it is the
    // grey background.
    EXPECT_EQ(platform::DibPixel(*strip, *info, 16 + 5, 5), 0x0000FFu);
    EXPECT_EQ(platform::DibPixel(*strip, *info, 16 + 5, 6), 0xC0C0C0u);
    // The glyph from the manifest the build step wrote into the build tree.
    auto glyph = platform::LoadBitmapBits(4000);
    ASSERT_TRUE(glyph.has_value());
    info = platform::ParsePackedDib(*glyph);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->width, 10);
    EXPECT_EQ(info->height, 18);
    // Pixel (1, 0) must be black and (0, 0) white, which shows the pixel order within the row
    // survived the packing.
    EXPECT_EQ(platform::DibPixel(*glyph, *info, 1, 0), 0u);
    EXPECT_EQ(platform::DibPixel(*glyph, *info, 0, 0), 0xFFFFFFu);
    // FindResource hands out the same packed DIB.
    HRSRC res = FindResource(AfxFindResourceHandle(4000, RT_BITMAP), MAKEINTRESOURCE(4000), RT_BITMAP);
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(SizeofResource(lib, res), glyph->size());

    // The cursor's hotspot and its mask must both survive the round trip.
    auto cursor = platform::LoadCursorData(163);
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(cursor->hotspotX, 3);
    EXPECT_FALSE(cursor->picture.mask.empty());
    ASSERT_TRUE(platform::LoadIconData(128).has_value());
}

// Each of the six packs (three libraries and three .res files) must load on its own; each is freed
// at once, so none stays loaded for the next.
TEST_F(PackTest, EveryProgramPackLoads) {
    for (const char* name :
         {"VEVuvu.dll", "laddll.dll", "QuarnDll.dll", "QuarnFBD.res", "QuarnLAD.res", "Quarn Edit.res"}) {
        HINSTANCE h = LoadLibrary((kBin + "/" + name).c_str());
        EXPECT_NE(h, nullptr) << name;
        FreeLibrary(h);
    }
}

// The first lookup runs with no library set, so the word can only come from the own pack
// QuarnFBD.res. Once VEVuvu.dll is the resource handle, the lookup for the same id resolves to the
// library. Both copies hold the same text, so only the handle check tells them apart.
TEST_F(PackTest, FbdReadsItsBrandWordFromItsOwnPackBeforeTheLibrary) {
    platform::SetOwnResourcePackPath(kBin + "/QuarnFBD.res");
    EXPECT_EQ(Load(62283), "DRAVIK");
    // The path is joined with a backslash, and the assertion requires the loader to accept it.
    HINSTANCE lib = LoadLibrary((kBin + "\\VEVuvu.dll").c_str());
    ASSERT_NE(lib, nullptr);
    AfxSetResourceHandle(lib);
    EXPECT_EQ(Load(62283), "DRAVIK");
    EXPECT_EQ(AfxFindResourceHandle(62283, RT_STRING), lib) << "the library copy is the one read";
}

// One expected string: the pack file name, the string id and its exact text.
struct Sample {
    const char* pack;
    UINT id;
    const char* text;
};

// Texts are compared verbatim, with their odd spacing, spelling and backslashes, because the
// programs show or use them exactly as stored.
TEST_F(PackTest, StringTablesHoldTheirTextsVerbatim) {
    const Sample samples[] = {
        {"VEVuvu.dll", 128, "Zeph FBD Version:1.7"},
        {"VEVuvu.dll", 129, "\nUntitled\nFBD\nFBD Files (*.gfb)\n.gfb\nFBD.Document\nFBD Document"},
        {"VEVuvu.dll", 32890, " Nand"},
        {"VEVuvu.dll", 59143, "Noen.gfb       "},
        {"VEVuvu.dll", 59148, ""},
        {"VEVuvu.dll", 61448, "Off delay timer mode 1 "},
        {"VEVuvu.dll", 61486, "WN"},
        {"VEVuvu.dll", 62104, "Can not  find the relative files,You should reinstall Zeph!"},
        {"VEVuvu.dll", 62133,
         "This FBD program is not integrate,Can not be converted to Keypad program,please check "
         "follow:\n1.All "
         "input items and blocks have output\n2.High speed counter items have connected High Speed input "
         "item.\n3.Analog compare items have connected  Ainput item."},
        {"VEVuvu.dll", 62231, "Error:\nT(1~32767),t(0~32767) and T must be  larger than t!"},
        {"VEVuvu.dll", 62283, "DRAVIK"},
        {"VEVuvu.dll", 62286, "\\FBD.EXE %1"},
        {"VEVuvu.dll", 62289, "\\LORVO"},
        {"VEVuvu.dll", 62290, "FBD Files (*.gfb)|*.gfb|"},
        {"VEVuvu.dll", 62291,
         "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Ostra\\Zeph Client.exe"},
        {"VEVuvu.dll", 62295, "Zeph FBD Files(*.gfb)|*.gfb||"},
        {"VEVuvu.dll", 62306, "Ulvo Ver:0.1"},
        {"VEVuvu.dll", 62323, "DRAVIK Ver:3.6"},
        {"VEVuvu.dll", 62447, "D"},
        {"laddll.dll", 129, "\nUntitled\nLAD\nLAD Files (*.cli)\n.cli\nLAD.Document\nLAD Document"},
        {"laddll.dll", 61455, "QUARN LAD files (*.cli)|*.cli|"},
        {"laddll.dll", 61458, "ZephLAD Ver:28"},
        {"laddll.dll", 61503, "\\LORVO"},
        {"laddll.dll", 61504, "DRAVIK"},
        {"laddll.dll", 61524, "None.cli"},
        {"laddll.dll", 61578, "Data value over rang"},
        {"laddll.dll", 61699, "The file %1 has been modified.\nSave it?"},
        {"laddll.dll", 61737, "D"},
        {"QuarnDll.dll", 128, "Zeph Client\n\nZephCli\n\n\nZephClient.Document\nZephCli Document"},
        {"QuarnDll.dll", 57344, "Zeph Client"},
        {"QuarnDll.dll", 32771, "\nHow to"},
        {"QuarnDll.dll", 32773, "New LAD\nNew Ladder Document"},
        {"QuarnFBD.res", 62283, "DRAVIK"},
    };
    for (const Sample& s : samples) {
        HINSTANCE h = LoadLibrary((kBin + "/" + s.pack).c_str());
        ASSERT_NE(h, nullptr) << s.pack;
        AfxSetResourceHandle(h);
        // Starting from "stale" proves LoadString replaces the text rather than appending to it.
        // Building the std::string from GetString and GetLength keeps trailing blanks, and it
        // checks that id 59148 loads as an empty text while still returning TRUE.
        CString text("stale");
        EXPECT_TRUE(text.LoadString(s.id)) << s.pack << " " << s.id;
        EXPECT_EQ(std::string(text.GetString(), text.GetLength()), s.text) << s.pack << " " << s.id;
    }
    // Missing ids: FALSE and an empty text.
    for (const char* pack : {"VEVuvu.dll", "laddll.dll", "QuarnDll.dll"}) {
        // Id 1 is absent from all three libraries, so LoadString must return FALSE and also clear
        // the previous "stale" text.
        AfxSetResourceHandle(LoadLibrary((kBin + "/" + pack).c_str()));
        CString text("stale");
        EXPECT_FALSE(text.LoadString(1));
        EXPECT_TRUE(text.IsEmpty());
    }
}

// The conversions of a text, one letter each: 'i' integer, 'c' character, 's' text, 'f' real, '1'..'9' a
// positional "%n" of AfxFormatString; '?' for anything else with a '%'.
std::string Placeholders(const std::string& text) {
    std::string kinds;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        std::size_t j = i + 1;
        // A digit 1 to 9 right after '%' is taken as a positional "%n" and recorded as that digit.
        // Otherwise flags, width and precision, and 'l' or 'h' are skipped to reach the conversion
        // letter. For example, "%-5.2lf" skips '-', "5.2" and 'l', then records 'f'.
        if (j < text.size() && text[j] >= '1' && text[j] <= '9') {
            kinds += text[j];
            i = j;
            continue;
        }
        while (j < text.size() && std::string("-+ #0").find(text[j]) != std::string::npos)
            ++j;
        while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '.'))
            ++j;
        while (j < text.size() && (text[j] == 'l' || text[j] == 'h'))
            ++j;
        // A '%' at the very end gives '\0' and so '?', and "%%" also gives '?', so a literal
        // percent sign fails any table that does not list it.
        char c = j < text.size() ? text[j] : '\0';
        if (std::string("diuxXo").find(c) != std::string::npos && c)
            kinds += 'i';
        else if (c == 'c' || c == 'C')
            kinds += 'c';
        else if (c == 's' || c == 'S')
            kinds += 's';
        else if (c == 'f' || c == 'e' || c == 'g')
            kinds += 'f';
        else
            kinds += '?';
        // Moving i to the conversion letter lets the loop's ++i resume after it. For example, "%s
        // at %d" yields "si".
        i = j;
    }
    return kinds;
}

// Reads the pack file straight from disk rather than through the loader and keeps every String
// entry's bytes under its id. A repeated id keeps the later entry's text, and a pack that fails to
// parse is reported and yields an empty map.
std::map<UINT, std::string> StringsOf(const std::string& pack) {
    std::vector<std::uint8_t> bytes = ReadAll(kBin + "/" + pack);
    std::map<UINT, std::string> strings;
    auto view = platform::PackView::Parse(bytes);
    EXPECT_TRUE(view.has_value()) << pack;
    if (!view)
        return strings;
    for (const auto& e : view->Entries())
        if (e.type == platform::ResourceType::String) {
            auto d = view->Data(e);
            strings[e.id] = std::string(d.begin(), d.end());
        }
    return strings;
}

TEST_F(PackTest, FormatTextsHoldExactlyTheirPlaceholders) {
    struct Table {
        const char* pack;
        std::size_t count; // every string the table holds; change it together with strings.txt
        std::map<UINT, std::string> formats;
    };
    const Table tables[] = {
        {"VEVuvu.dll",
         480,
         {{61758, "i"},
          {61759, "i"},
          {61760, "i"},
          {61761, "i"},
          {61764, "i"},
          {61765, "i"},
          {61766, "i"},
          {61767, "i"},
          {61768, "i"},
          {61769, "i"},
          {61770, "i"},
          {61771, "i"},
          {62380, "i"},
          {62428, "s"},
          {62445, "ii"},
          {62446, "ii"},
          {62449, "c"},
          {62469, "ssii"},
          {62470, "s"},
          {62471, "s"},
          {62472, "s"},
          {62473, "s"},
          {62481, "s"},
          {62482, "s"},
          {62483, "s"},
          {62484, "s"},
          {62485, "s"},
          {62486, "s"},
          {62487, "s"},
          // Not a format: the shell's open command, whose "%1" the shell fills in.
          {62286, "1"}}},
        {"laddll.dll", 415, {{61516, "i"},  {61518, "s"},  {61541, "c"},   {61543, "ss"}, {61544, "ss"},
                             {61626, "c"},  {61629, "ci"}, {61663, "ccs"}, {61670, "s"},  {61671, "s"},
                             {61684, "si"}, {61690, "i"},  {61699, "1"},   {61710, "i"},  {61736, "sii"},
                             {61758, "ii"}, {61759, "i"},  {61760, "ii"},  {61761, "i"},  {61764, "i"},
                             {61765, "ii"}, {61766, "i"},  {61767, "i"},   {61768, "i"},  {61769, "i"},
                             {61770, "i"},  {61771, "i"},  {61775, "c"},   {61790, "s"}}},
        {"QuarnDll.dll", 9, {}},
    };
    for (const Table& t : tables) {
        auto strings = StringsOf(t.pack);
        // The count catches a string that was added or lost even when no format text changed.
        EXPECT_EQ(strings.size(), t.count) << t.pack;
        for (const auto& [id, text] : strings) {
            auto it = t.formats.find(id);
            // Any id not listed must yield an empty result, meaning it contains no '%' at all.
            std::string expected = it == t.formats.end() ? "" : it->second;
            EXPECT_EQ(Placeholders(text), expected) << t.pack << " " << id << ": \"" << text << "\"";
            for (unsigned char c : text)
                EXPECT_LT(c, 0x80) << t.pack << " " << id << " is not plain ASCII";
        }
        // The check also runs the other way: every listed format id must still exist in the pack.
        for (const auto& [id, kinds] : t.formats)
            EXPECT_TRUE(strings.count(id)) << t.pack << " lacks format " << id;
    }
}

TEST_F(PackTest, TextsFollowTheRulesTheProgramsReadThemBy) {
    auto fbd = StringsOf("VEVuvu.dll");
    auto lad = StringsOf("laddll.dll");
    // Status pane labels are cut at the last ':'.
    EXPECT_EQ(fbd[62194].substr(0, fbd[62194].rfind(':') + 1), "Ver:");
    EXPECT_EQ(lad[61524].find(':'), std::string::npos);
    // The AQ information text finds the value behind the first ':'.
    for (UINT id = 62409; id <= 62412; ++id)
        EXPECT_EQ(fbd[id].find(':'), std::string::npos) << id;
    EXPECT_EQ(fbd[62429].back(), ':');
    EXPECT_NE(lad[61722].find(':'), std::string::npos);
    // Headers written by saves: this brand, a version the readers take as new.
    EXPECT_EQ(fbd[62323].rfind("DRAVIK Ver:", 0), 0u);
    // The version is whatever follows the first ':'. For "DRAVIK Ver:3.6" that is 3.6, which is
    // greater than 3.5.
    EXPECT_GT(std::stod(fbd[62323].substr(fbd[62323].find(':') + 1)), 3.5);
    // In "ZephLAD Ver:28" index 12 is the first digit, so substr(12) gives "28", which must be at
    // least 26; the fixed length keeps that index right.
    EXPECT_EQ(lad[61458].size(), 14u);
    EXPECT_GE(std::stoi(lad[61458].substr(12)), 26);
    // One brand word and one frame letter for both editors.
    EXPECT_EQ(fbd[62283], lad[61504]);
    EXPECT_EQ(fbd[62447].substr(0, 1), lad[61737].substr(0, 1));
    // The room message becomes the 200-line one by replacing "300"; Write shows what follows the first CR LF.
    EXPECT_NE(lad[61545].find("300"), std::string::npos);
    EXPECT_NE(lad[61545].find("\r\n"), std::string::npos);
    // A 'U' goes after the first 'M' of the formatted text, which must be the placeholder's.
    EXPECT_EQ(lad[61626].substr(0, lad[61626].find('%')).find('M'), std::string::npos);
    // The filter's last four characters are the extension and one more.
    EXPECT_EQ(lad[61455].substr(lad[61455].size() - 4, 3), "cli");
    EXPECT_EQ(fbd[62290].substr(fbd[62290].size() - 4, 3), "gfb");
    // Timer and counter mode 0 read the same in the pages and the listing.
    EXPECT_EQ(lad[61459], lad[61467]);
}

} // namespace
