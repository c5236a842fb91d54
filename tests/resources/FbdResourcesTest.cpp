// Tests of the FBD library's window resources as the programs read them back from "VEVuvu.dll": every
// command a menu, toolbar or key reaches has its prompt (Paste Here of the sheet menu none); the menus keep the shape the view relies on; the
// accelerators are the fixed table; each toolbar's strip holds one picture per button; the dialog templates
// carry the controls their dialogs read, laid out inside the dialog without collisions; the cursors and icons
// of the shell are there.
#include "platform/os/Resource.h"

#include "fbd/FbdCommandIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The library is looked up in the build's binary directory, given by the QUARN_BIN_DIR macro;
// SetUp loads it before every test.
const std::string kLibrary = std::string(QUARN_BIN_DIR) + "/VEVuvu.dll";

// The visible face of a drop-down list; its template height includes the dropped list.
constexpr int kComboFace = 21;
// Inset, in template units, that each visible control keeps from every dialog edge; the glyph test
// also requires it to the right of the large grid.
constexpr int kMargin = 7;
// The OK and Cancel ids: the layout test holds both to a width of 75, and the link dialog test
// expects both in its lower block.
constexpr int kIdOk = 1, kIdCancel = 2;

// Every test starts from an emptied resource module list and the loaded library, which is also
// made the resource handle, so string lookups through CString go to it.
class FbdResources : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting first keeps modules registered by an earlier test from answering this test's
        // lookups; TearDown resets again for the next one.
        platform::ResetResourceModules();
        platform::SetOwnResourcePackPath(std::string(QUARN_BIN_DIR) + "/none.res");
        lib = LoadLibrary(kLibrary.c_str());
        // A fatal failure in SetUp keeps the test body from running, so no test works with a null
        // handle.
        ASSERT_NE(lib, nullptr);
        // Text() relies on this: CString::LoadString searches the current resource handle.
        AfxSetResourceHandle(lib);
    }
    void TearDown() override { platform::ResetResourceModules(); }

    // A missing template is recorded as a failure but yields an empty template, so the caller
    // carries on; Find on it then returns nullptr for every id.
    platform::DialogTemplate Dialog(UINT id) {
        auto d = platform::LoadDialogTemplate(lib, id);
        EXPECT_TRUE(d.has_value()) << "dialog " << id;
        return d.value_or(platform::DialogTemplate{});
    }
    // Returns the marker "<missing>" when the id has no string, so an absent prompt can be told
    // from an empty one, which the prompt test checks on its own.
    std::string Text(UINT id) {
        CString s;
        if (!s.LoadString(id))
            return "<missing>";
        return std::string(s.GetString(), s.GetLength());
    }

    // Set by SetUp for each test and passed to every platform loader.
    HINSTANCE lib = nullptr;
};

// ---------------------------------------------------------------------------------------------------------
// Menus, prompts and accelerators

const UINT kMenus[] = {128, 129, 183, 185};
// Toolbar template ids; the strip test requires each toolbar's bitmap to carry the same id, and
// the palette test reads 135, 137 and 139 of them.
const UINT kToolbars[] = {128, 634, 131, 133, 135, 137, 139};

// Depth first, in menu order: a popup contributes only its children and a separator nothing, so
// the block menu test can compare the result as an ordered list.
void CollectCommands(const std::vector<platform::MenuItem>& items, std::vector<std::uint32_t>& out) {
    for (const auto& item : items) {
        if (item.popup)
            CollectCommands(item.children, out);
        else if (!item.separator)
            out.push_back(item.id);
    }
}

// A menu that fails to load gives a non-fatal failure and an empty list, so the callers' loops
// simply see no commands from it.
std::vector<std::uint32_t> MenuCommands(HINSTANCE lib, UINT id) {
    std::vector<std::uint32_t> out;
    auto menu = platform::LoadMenuTemplate(lib, id);
    EXPECT_TRUE(menu.has_value()) << "menu " << id;
    if (menu)
        CollectCommands(menu->items, out);
    return out;
}

// Every command reachable from the menus, the toolbars, the accelerator table and the recent-file
// range must have a non-empty prompt string, with the one exception checked explicitly.
TEST_F(FbdResources, EveryCommandOfAMenuAToolbarOrAKeyHasItsPromptButPasteHere) {
    // Keyed by command, so a command met in several places is checked once; a later source
    // overwrites the place, so the message names the last one found.
    std::map<std::uint32_t, std::string> where;
    for (UINT id : kMenus)
        for (auto c : MenuCommands(lib, id))
            where[c] = "menu " + std::to_string(id);
    for (UINT id : kToolbars) {
        auto bar = platform::LoadToolbarTemplate(lib, id);
        ASSERT_TRUE(bar.has_value()) << "toolbar " << id;
        // A zero button is a separator and has no command.
        for (auto c : bar->buttons)
            if (c != 0)
                where[c] = "toolbar " + std::to_string(id);
    }
    // Table 128 is the only accelerator table any test reads.
    auto keys = platform::LoadAcceleratorTable(lib, 128);
    ASSERT_TRUE(keys.has_value());
    for (const auto& e : keys->entries)
        where[e.command] = "accelerator table";
    // The recent-file items the framework adds to the File menu.
    for (std::uint32_t c = 57616; c <= 57623; ++c)
        where[c] = "recent files";
    // The sheet menu's Paste Here has no prompt: its text is the menu's own.
    EXPECT_EQ(Text(32916), "<missing>") << "Paste Here has no prompt string";
    where.erase(32916);
    // A missing string and an empty one fail separately, so the message tells which it is.
    for (const auto& [command, place] : where) {
        std::string prompt = Text(command);
        EXPECT_NE(prompt, "<missing>") << command << " (" << place << ") has no prompt string";
        EXPECT_FALSE(prompt.empty()) << command << " (" << place << ")";
    }
}

// The keys a menu item shows after its tab must be keys of the accelerator table bound to that command.
struct KeyName {
    const char* name;
    std::uint16_t key;
};
// Names that are not a single letter or digit; any other name makes ParseKeyText fail.
const KeyName kKeyNames[] = {{"Del", 0x2E}, {"PgUp", 0x21}, {"PgDn", 0x22}, {"Space", 0x20}, {"F1", 0x70}};

// Turns the text after a menu item's tab into accelerator flags and key. Example: "Ctrl+Shift+Del"
// sets control and shift, leaves "Del", and gives key 0x2E. The prefixes are tried once each, in
// the order Ctrl, Shift, Alt, so "Shift+Ctrl+X" leaves "Ctrl+X" and returns false.
bool ParseKeyText(const std::string& text, std::uint8_t& flags, std::uint16_t& key) {
    // The virtual-key bit is always set, because the table entries it is compared with carry it.
    flags = platform::kAccelVirtKey;
    std::string rest = text;
    for (auto [prefix, bit] :
         {std::pair{"Ctrl+", platform::kAccelControl}, std::pair{"Shift+", platform::kAccelShift},
          std::pair{"Alt+", platform::kAccelAlt}})
        if (rest.rfind(prefix, 0) == 0) {
            flags |= bit;
            rest = rest.substr(std::string(prefix).size());
        }
    // A single letter or digit is its own virtual-key code in upper case, so "Ctrl+z" gives 'Z'.
    if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
        key = static_cast<std::uint16_t>(std::toupper(static_cast<unsigned char>(rest[0])));
        return true;
    }
    for (const KeyName& k : kKeyNames)
        if (rest == k.name) {
            key = k.key;
            return true;
        }
    // Unknown key text fails, and CheckItems asserts on that.
    return false;
}

// Checks one menu level and recurses into popups. The mnemonic set is new for each call, so one
// letter may serve in different popups but not twice within a level.
void CheckItems(const std::vector<platform::MenuItem>& items, const platform::AcceleratorTable& keys,
                const std::string& where) {
    std::set<char> mnemonics;
    for (const auto& item : items) {
        if (item.separator)
            continue;
        EXPECT_FALSE(item.text.empty()) << where;
        std::size_t amp = item.text.find('&');
        // An '&' as the last character marks no letter and is skipped.
        if (amp != std::string::npos && amp + 1 < item.text.size()) {
            char m = static_cast<char>(std::tolower(static_cast<unsigned char>(item.text[amp + 1])));
            EXPECT_TRUE(mnemonics.insert(m).second)
                << where << ": mnemonic '" << m << "' twice (" << item.text << ")";
        }
        // A popup is checked through its children only; it has neither an id nor a key to check.
        if (item.popup) {
            CheckItems(item.children, keys, where + " > " + item.text);
            continue;
        }
        // Every command item needs a non-zero id.
        EXPECT_NE(item.id, 0u) << where;
        std::size_t tab = item.text.find('\t');
        if (tab == std::string::npos)
            continue;
        std::uint8_t flags = 0;
        std::uint16_t key = 0;
        // A fatal failure here returns only from this call of CheckItems; the caller goes on with
        // its other items.
        ASSERT_TRUE(ParseKeyText(item.text.substr(tab + 1), flags, key)) << item.text;
        // The Delete item shows the key of its keyboard twin, the selection's delete (32779).
        std::uint32_t command = item.id == 32874 ? 32779 : item.id;
        bool bound = std::any_of(keys.entries.begin(), keys.entries.end(), [&](const auto& e) {
            // The no-invert bit is masked off before comparing, and flags must match exactly, so a
            // "Del" item is not satisfied by a Shift+Del entry.
            return (e.flags & ~platform::kAccelNoInvert) == flags && e.key == key && e.command == command;
        });
        EXPECT_TRUE(bound) << where << ": \"" << item.text << "\" names a key the table does not bind to it";
    }
}

// The commands of the packed menus, toolbars and keys are the ones the code names: each has exactly one name
// in the list the header was generated from, and no name of the list shares its id with another.
TEST_F(FbdResources, EveryCommandOfAMenuAToolbarOrAKeyHasExactlyOneName) {
    // Collects every name per id from the generated list; an id with two names shows as a list of
    // size two.
    std::map<std::uint32_t, std::vector<std::string>> names;
    for (const auto& n : fbd::kCommandIdNames)
        names[n.nID].push_back(n.pszName);
    for (const auto& [id, list] : names)
        EXPECT_EQ(list.size(), 1u) << id << " has " << list.size() << " names, the first " << list.front();
    std::set<std::uint32_t> used;
    for (UINT id : kMenus)
        for (auto c : MenuCommands(lib, id))
            used.insert(c);
    for (UINT id : kToolbars)
        if (auto bar = platform::LoadToolbarTemplate(lib, id))
            for (auto c : bar->buttons)
                if (c != 0)
                    used.insert(c);
    if (auto keys = platform::LoadAcceleratorTable(lib, 128))
        for (const auto& e : keys->entries)
            used.insert(e.command);
    // The loads above use if, not ASSERT, so an unloadable resource would leave the set small and
    // let the name check pass for nothing; this lower bound catches that.
    EXPECT_GT(used.size(), 100u);
    for (std::uint32_t c : used)
        EXPECT_EQ(names.count(c), 1u) << "command " << c << " of the FBD library has no name";
}

// Checks items, mnemonics and shown keys on every menu, then the positions and commands the view
// looks up in the project menu, the two context menus and the main menu.
TEST_F(FbdResources, MenusKeepTheShapeTheViewRelieOn) {
    auto keys = platform::LoadAcceleratorTable(lib, 128);
    ASSERT_TRUE(keys.has_value());
    for (UINT id : kMenus) {
        auto menu = platform::LoadMenuTemplate(lib, id);
        ASSERT_TRUE(menu.has_value()) << id;
        CheckItems(menu->items, *keys, "menu " + std::to_string(id));
    }

    // Monitoring greys the project menu's entries 0 (File) and 4 (Options) by position.
    auto project = platform::LoadMenuTemplate(lib, 129);
    // Exactly six top-level popups; entries 0 and 4 are recognised by a command each must hold, so
    // a reordering of the popups fails here.
    ASSERT_EQ(project->items.size(), 6u);
    for (const auto& top : project->items)
        EXPECT_TRUE(top.popup) << top.text;
    std::vector<std::uint32_t> file, options;
    CollectCommands(project->items[0].children, file);
    CollectCommands(project->items[4].children, options);
    EXPECT_NE(std::find(file.begin(), file.end(), 57601), file.end()) << "File is entry 0";
    EXPECT_NE(std::find(options.begin(), options.end(), 32776), options.end()) << "Options is entry 4";

    // The context menus: the view shows their first popup and sets these items.
    auto sheet = platform::LoadMenuTemplate(lib, 183);
    std::vector<std::uint32_t> sheetItems;
    // at(0) throws on an empty menu, which gtest reports as a failure of this test.
    CollectCommands(sheet->items.at(0).children, sheetItems);
    for (std::uint32_t c : {32916u, 57643u, 57644u, 32785u})
        EXPECT_NE(std::find(sheetItems.begin(), sheetItems.end(), c), sheetItems.end()) << c;
    auto block = platform::LoadMenuTemplate(lib, 185);
    std::vector<std::uint32_t> blockItems;
    CollectCommands(block->items.at(0).children, blockItems);
    // An exact ordered comparison: both the items' order and their count are fixed.
    EXPECT_EQ(blockItems, (std::vector<std::uint32_t>{32785, 57635, 57634, 32874}));

    // The application commands of the main frame's menu.
    auto main = MenuCommands(lib, 128);
    for (std::uint32_t c : {32773u, 57601u, 57606u, 57616u, 57665u, 33040u, 33041u, 32817u, 57664u})
        EXPECT_NE(std::find(main.begin(), main.end(), c), main.end()) << c;
}

// The table is compared entry by entry in order, so the same entries in another order fail as
// well.
TEST_F(FbdResources, AcceleratorTableIsTheFixedOne) {
    // Short names for the flag bits, to keep the expected table readable.
    constexpr std::uint8_t V = platform::kAccelVirtKey, C = platform::kAccelControl,
                           S = platform::kAccelShift;
    const platform::AcceleratorEntry expected[] = {
        {V | C, 'A', 57642},  {V | C, 'C', 57634}, {V | C, 'F', 32778}, {V | C, 'I', 32833},
        {V | C, 'K', 32777},  {V | C, 'L', 32796}, {V | C, 'M', 32786}, {V | C, 'N', 32773},
        {V | C, 'O', 57601},  {V | C, 'P', 57607}, {V | C, 'Q', 32790}, {V | C, 'R', 32788},
        {V | C, 'S', 57603},  {V | C, 'T', 32793}, {V | C, 'V', 57637}, {V, 0x2E, 32779},
        {V | S, 0x2E, 57635}, {V, 0x70, 32817},    {V, 0x75, 57680},    {V | S, 0x75, 57681},
        {V, 0x22, 32819},     {V, 0x21, 32820},    {V, 0x20, 32785},    {V | C, 'X', 57635},
        {V | C, 'Y', 57644},  {V | C, 'Z', 57643},
    };
    auto keys = platform::LoadAcceleratorTable(lib, 128);
    ASSERT_TRUE(keys.has_value());
    // A fatal size check keeps the indexed loop below inside both arrays.
    ASSERT_EQ(keys->entries.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& e = keys->entries[i];
        EXPECT_EQ(e.flags & ~platform::kAccelNoInvert, expected[i].flags) << i;
        EXPECT_EQ(e.key, expected[i].key) << i;
        EXPECT_EQ(e.command, expected[i].command) << i;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Toolbars and their strips

bool InPalette16(std::uint32_t rgb) {
    // The only colours a strip pixel may have, as DibPixel returns them; the grey 0xC0C0C0 is also
    // the one the strip test treats as background.
    static const std::set<std::uint32_t> palette = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    return palette.count(rgb) != 0;
}

// Each strip is 16 by 15 per non-separator button. Every picture uses the sixteen colours, has ink
// and a grey top-left corner, looks the same on every toolbar it appears on, and differs from the
// picture of every other command.
TEST_F(FbdResources, EveryToolbarStripHoldsOnePicturePerButton) {
    // First picture seen for each command, 240 pixels in row order, kept so later toolbars and the
    // final pairwise check can compare against it.
    std::map<std::uint32_t, std::vector<std::uint32_t>> pictureOf; // command -> its pixels
    for (UINT id : kToolbars) {
        SCOPED_TRACE("toolbar " + std::to_string(id));
        auto bar = platform::LoadToolbarTemplate(lib, id);
        ASSERT_TRUE(bar.has_value());
        // Each toolbar's strip bitmap carries the toolbar's own id.
        EXPECT_EQ(bar->bitmapId, id);
        EXPECT_EQ(bar->buttonWidth, 16);
        EXPECT_EQ(bar->buttonHeight, 15);
        std::vector<std::uint32_t> buttons;
        for (auto c : bar->buttons)
            if (c != 0)
                buttons.push_back(c);
        auto strip = platform::LoadBitmapBits(lib, bar->bitmapId);
        ASSERT_TRUE(strip.has_value());
        auto info = platform::ParsePackedDib(*strip);
        ASSERT_TRUE(info.has_value());
        // Separators have no picture: a toolbar with 7 buttons and 2 separators needs a strip 112
        // wide.
        EXPECT_EQ(info->width, 16 * static_cast<int>(buttons.size()));
        EXPECT_EQ(info->height, 15);
        // At most 4 bits per pixel, in line with the sixteen-colour check below.
        EXPECT_LE(info->bitCount, 4) << "16-colour strips";
        for (std::size_t b = 0; b < buttons.size(); ++b) {
            std::vector<std::uint32_t> pixels;
            int ink = 0;
            for (int y = 0; y < 15; ++y)
                for (int x = 0; x < 16; ++x) {
                    // Button b takes columns b*16 to b*16+15 of the strip.
                    std::uint32_t p = platform::DibPixel(*strip, *info, static_cast<int>(b) * 16 + x, y);
                    EXPECT_TRUE(InPalette16(p)) << "button " << buttons[b];
                    ink += p != 0xC0C0C0;
                    pixels.push_back(p);
                }
            // More than 12 of the 240 pixels must differ from the background grey.
            EXPECT_GT(ink, 12) << "button " << buttons[b] << " is (nearly) empty";
            // The toolbar's transparent grey shows in the button's top-left corner.
            EXPECT_EQ(pixels[0], 0xC0C0C0u) << "button " << buttons[b];
            // The first sighting stores the picture; a later one on another toolbar must match it
            // pixel for pixel.
            auto [it, fresh] = pictureOf.emplace(buttons[b], pixels);
            if (!fresh) {
                EXPECT_EQ(it->second, pixels)
                    << "command " << buttons[b] << " looks different on two toolbars";
            }
        }
    }
    // Each pair of distinct commands is compared once, so no two commands share a picture.
    for (auto a = pictureOf.begin(); a != pictureOf.end(); ++a)
        for (auto b = std::next(a); b != pictureOf.end(); ++b)
            EXPECT_NE(a->second, b->second)
                << "commands " << a->first << " and " << b->first << " look alike";
}

// Every block tool is on exactly one of the three palettes, the palettes hold only block tools and
// no separators, and the editing toolbar carries the listed sheet tools and palette switches.
TEST_F(FbdResources, PalettesHoldEveryBlockToolOnce) {
    // The block tools: the command whose tool number is the block type code.
    const std::set<std::uint32_t> tools = {
        32878, 32879, 32880, 32881, 32883, 32884, 32885, 32886, 32887, 32888, 32889, 32890, 32891, 32892,
        32893, 32894, 32895, 32896, 32899, 32900, 32901, 32906, 32907, 32908, 32921, 32971, 32977, 32978,
        33016, 33038, 33050, 33053, 33058, 33059, 33060, 33062, 33063, 33064, 33065, 33066, 33067, 33068};
    // A multiset, so a tool placed on two palettes counts 2 and fails the check below.
    std::multiset<std::uint32_t> onPalettes;
    for (UINT id : {135u, 137u, 139u}) {
        auto bar = platform::LoadToolbarTemplate(lib, id);
        ASSERT_TRUE(bar.has_value());
        for (auto c : bar->buttons) {
            EXPECT_NE(c, 0u) << "palette " << id << " holds a separator";
            EXPECT_TRUE(tools.count(c)) << c << " on palette " << id << " is no block tool";
            onPalettes.insert(c);
        }
    }
    for (auto t : tools)
        EXPECT_EQ(onPalettes.count(t), 1u) << "tool " << t;
    // The editing toolbar carries the four sheet tools and the palette switches.
    auto edit = platform::LoadToolbarTemplate(lib, 133);
    // These are looked up among all buttons, separators included; only presence is checked.
    for (std::uint32_t c : {32868u, 32875u, 32869u, 32873u, 32870u, 32871u, 32872u, 33069u})
        EXPECT_NE(std::find(edit->buttons.begin(), edit->buttons.end(), c), edit->buttons.end()) << c;
}

// Each of these string ids must exist; their content is not checked.
TEST_F(FbdResources, StatusBarIndicatorsAreThere) {
    for (UINT id : {59143u, 59146u, 59144u, 59141u, 59145u, 59147u, 59148u})
        EXPECT_NE(Text(id), "<missing>") << id;
}

// ---------------------------------------------------------------------------------------------------------
// Dialog templates

enum class Kind { Push, Check, Radio, Group, Edit, Combo, Static, Picture, Progress, IpAddress };

// Indexed by the enum value, so this list must follow Kind's order.
const char* KindName(Kind k) {
    static const char* names[] = {"push button",  "check box",       "radio button", "group box",
                                  "edit",         "drop-down list",  "static",       "picture",
                                  "progress bar", "IP address field"};
    return names[static_cast<int>(k)];
}

// Compares a class name without regard to case; the length check comes first so std::equal never
// reads past the end of cls.
bool Is(const platform::DialogControl& c, const char* cls) {
    if (c.className.size() != std::string(cls).size())
        return false;
    return std::equal(c.className.begin(), c.className.end(), cls, [](char a, char b) {
        return std::tolower((unsigned char)a) == std::tolower((unsigned char)b);
    });
}

// Push accepts plain and default buttons, Check and Radio both their manual and automatic forms; a
// Picture also satisfies Static, since Static checks only the class.
bool IsKind(const platform::DialogControl& c, Kind k) {
    std::uint32_t button = c.style & BS_TYPEMASK;
    switch (k) {
        case Kind::Push:
            return Is(c, "Button") && (button == BS_PUSHBUTTON || button == BS_DEFPUSHBUTTON);
        case Kind::Check:
            return Is(c, "Button") && (button == BS_AUTOCHECKBOX || button == BS_CHECKBOX);
        case Kind::Radio:
            return Is(c, "Button") && (button == BS_AUTORADIOBUTTON || button == BS_RADIOBUTTON);
        case Kind::Group:
            return Is(c, "Button") && button == BS_GROUPBOX;
        case Kind::Edit:
            return Is(c, "Edit");
        case Kind::Combo:
            // The two low style bits select the combo box type; only the drop-down list qualifies.
            return Is(c, "ComboBox") && (c.style & 0x3) == CBS_DROPDOWNLIST;
        case Kind::Static:
            return Is(c, "Static");
        case Kind::Picture:
            return Is(c, "Static") && (c.style & SS_TYPEMASK) == SS_BITMAP;
        case Kind::Progress:
            return Is(c, "msctls_progress32");
        case Kind::IpAddress:
            return Is(c, "SysIPAddress32");
    }
    return false;
}

// Returns the first control with the id, so for -1 that is the first control carrying it. The
// pointer points into d.controls and is valid only while d lives.
const platform::DialogControl* Find(const platform::DialogTemplate& d, int id) {
    for (const auto& c : d.controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

// One control a dialog's code reads: its id and the kind it must be.
struct Needed {
    int id;
    Kind kind;
};

// A dialog template id and the controls it must carry.
struct TemplateNeeds {
    UINT dialog;
    std::vector<Needed> controls;
};

// The templates of the shell, the dialog controls and the link dialogs, with the controls their dialogs read.
const std::vector<TemplateNeeds>& Templates() {
    using K = Kind;
    // Built once, on the first call, and shared by the template, layout and visibility tests.
    static const std::vector<TemplateNeeds> t = {
        {100, {{1, K::Push}}},
        {153,
         {{1000, K::Combo},
          {1001, K::Edit},
          {1415, K::Combo},
          {1269, K::Picture},
          {1292, K::Picture},
          {1293, K::Picture},
          {1, K::Push},
          {2, K::Push}}},
        {273, {{1341, K::Edit}, {1, K::Push}, {2, K::Push}}},
        {281, {{1315, K::IpAddress}, {1316, K::Edit}, {1, K::Push}, {2, K::Push}}},
        {282, {{1315, K::IpAddress}, {1318, K::Edit}, {1, K::Push}, {2, K::Push}}},
        {522,
         {{1410, K::Static},
          {1407, K::Static},
          {1406, K::Static},
          {1409, K::Static},
          {1408, K::Static},
          {1311, K::Combo},
          {1312, K::Combo},
          {1314, K::Radio},
          {1332, K::Radio},
          {1333, K::Radio},
          {1003, K::Edit},
          {1007, K::Edit},
          {1094, K::Group},
          {1141, K::Push},
          {1313, K::Push},
          {1317, K::Push},
          {1245, K::Group},
          {1, K::Push},
          {2, K::Push}}},
        {579, {{1331, K::Combo}, {1324, K::Radio}, {1109, K::Radio},  {1299, K::Radio}, {1327, K::Combo},
               {1305, K::Edit},  {1004, K::Edit},  {1330, K::Check},  {1314, K::Check}, {1329, K::Check},
               {1328, K::Check}, {1339, K::Check}, {1306, K::Radio},  {1235, K::Combo}, {1237, K::Combo},
               {1241, K::Radio}, {1244, K::Radio}, {1011, K::Radio},  {1242, K::Edit},  {1294, K::Radio},
               {1267, K::Radio}, {1304, K::Push},  {1302, K::Static}, {1, K::Push},     {2, K::Push}}},
        {750, {{1273, K::Check}, {1274, K::Edit}, {1, K::Push}, {2, K::Push}}},
        {751, {{1275, K::Edit}, {1276, K::Edit}, {1, K::Push}, {2, K::Push}}},
        {752,
         {{1006, K::Combo},
          {1014, K::Edit},
          {1013, K::Edit},
          {1278, K::Edit},
          {1015, K::Edit},
          {1009, K::Edit},
          {1269, K::Combo},
          {1270, K::Combo},
          {1271, K::Combo},
          {1272, K::Combo},
          {1273, K::Combo},
          {1274, K::Combo},
          {1424, K::Push},
          {1, K::Push},
          {2, K::Push}}},
        {755, {{1281, K::Static}, {1282, K::Progress}}},
        {756, {{1285, K::Radio}, {1414, K::Combo}, {1, K::Push}, {2, K::Push}}},
        {775, {{1, K::Push}, {2, K::Push}}},
        {776, {{2, K::Push}}},
        {777, {{1316, K::Edit}, {1319, K::Push}, {1320, K::Push}, {1, K::Push}, {2, K::Push}}},
        {778, {{1, K::Push}, {1323, K::Push}, {2, K::Push}}},
        {779, {{1324, K::Edit}, {1, K::Push}, {2, K::Push}}},
        {789, {{1327, K::Progress}, {2, K::Push}}},
    };
    return t;
}

// Each listed template loads with a caption, holds each needed control with the right kind, and is
// not visible by its own style.
TEST_F(FbdResources, TemplatesCarryTheControlsTheirDialogsRead) {
    for (const TemplateNeeds& need : Templates()) {
        platform::DialogTemplate d = Dialog(need.dialog);
        EXPECT_FALSE(d.caption.empty()) << need.dialog;
        for (const Needed& n : need.controls) {
            const platform::DialogControl* c = Find(d, n.id);
            // A missing control ends the whole test here, since the kind check would dereference
            // it.
            ASSERT_NE(c, nullptr) << "dialog " << need.dialog << " lacks control " << n.id;
            EXPECT_TRUE(IsKind(*c, n.kind)) << "dialog " << need.dialog << ": control " << n.id << " is no "
                                            << KindName(n.kind) << " (" << c->className << ")";
        }
    }
    // Modeless windows are shown by their code: no template is visible by itself.
    for (const TemplateNeeds& need : Templates())
        EXPECT_FALSE(Dialog(need.dialog).style & WS_VISIBLE) << need.dialog;
}

// The radio buttons of the group that starts at `first`, in tab order, as the data exchange counts them.
std::vector<int> RadioGroup(const platform::DialogTemplate& d, int first) {
    std::vector<int> ids;
    bool in = false;
    for (const auto& c : d.controls) {
        if (c.id == first) {
            EXPECT_TRUE(c.style & WS_GROUP) << first << " does not start a group";
            in = true;
        } else if (in && (c.style & WS_GROUP)) {
            break;
        }
        if (in) {
            EXPECT_TRUE(IsKind(c, Kind::Radio)) << "control " << c.id << " inside the group of " << first;
            ids.push_back(c.id);
        }
    }
    return ids;
}

// Radio groups must have the sizes and leading ids the code relies on, listed combo boxes must
// hold entry counts within bounds, and the pictures and icon the templates name must be in the
// library.
TEST_F(FbdResources, RadioGroupsAndListEntriesAreTheOnesTheCodeCounts) {
    // count is the whole group's size; fixed lists the ids that must lead it, in order.
    struct Group {
        UINT dialog;
        int first;
        std::size_t count;
        std::vector<int> fixed; // ids in order where the code names them
    };
    const Group groups[] = {
        {522, 1314, 2, {1314}},       {522, 1332, 2, {1332, 1333}},
        {579, 1306, 3, {1306}},       {579, 1324, 3, {1324, 1109, 1299}},
        {579, 1294, 2, {1294, 1267}}, {579, 1244, 2, {1244}},
        {579, 1011, 2, {1011}},       {579, 1241, 2, {1241}},
        {756, 1285, 9, {1285}},
    };
    for (const Group& g : groups) {
        auto ids = RadioGroup(Dialog(g.dialog), g.first);
        EXPECT_EQ(ids.size(), g.count) << "dialog " << g.dialog << " group " << g.first;
        // Stops at the shorter list, so a group that is too short fails on its size without
        // reading past its end.
        for (std::size_t i = 0; i < g.fixed.size() && i < ids.size(); ++i)
            EXPECT_EQ(ids[i], g.fixed[i]) << "dialog " << g.dialog << " group " << g.first;
    }

    // Allowed range of initial list entries for one drop-down; equal bounds fix the count.
    struct Entries {
        UINT dialog;
        int id;
        std::size_t atLeast, atMost;
    };
    const Entries lists[] = {
        {153, 1415, 2, 2},                        // plain and second capacity file
        {752, 1006, 7, 7},                        // weekdays 0-6
        {752, 1269, 4, 4},                        // summer time off, two fixed rules, the user's rule
        {752, 1270, 12, 12}, {752, 1273, 12, 12}, // months
        {752, 1271, 3, 10},  {752, 1274, 3, 10},  // weeks: the fixed rules use indexes 0-2
        {752, 1272, 2, 24},                       // third value: the fixed rules use 1 and 2
        {756, 1414, 4, 30},                       // further languages: index 3 is code 12
        {579, 1331, 4, 4},                        // expansion units 0-3
        {579, 1327, 4, 4},                        // the preview characters of indexes 0-3
        {579, 1235, 1, 16},  {579, 1237, 1, 16},
    };
    for (const Entries& e : lists) {
        const platform::DialogTemplate d = Dialog(e.dialog);
        const auto* c = Find(d, e.id);
        ASSERT_NE(c, nullptr) << e.dialog << "/" << e.id;
        EXPECT_GE(c->items.size(), e.atLeast) << e.dialog << "/" << e.id;
        EXPECT_LE(c->items.size(), e.atMost) << e.dialog << "/" << e.id;
    }
    // The weekday list starts on Sunday, weekday 0; the months run from January.
    EXPECT_EQ(Find(Dialog(752), 1006)->items.front(), "Sunday");
    EXPECT_EQ(Find(Dialog(752), 1270)->items.front(), "January");

    // The model pictures and the About icon are in the library.
    EXPECT_EQ(Find(Dialog(153), 1292)->imageId, 4000u);
    EXPECT_EQ(Find(Dialog(153), 1293)->imageId, 4001u);
    for (UINT bmp : {4000u, 4001u})
        EXPECT_TRUE(platform::LoadBitmapBits(lib, bmp).has_value()) << bmp;
    // The About dialog's first control with id -1 names the icon, which must load from the
    // library.
    EXPECT_TRUE(platform::LoadIconData(lib, Find(Dialog(100), -1)->imageId).has_value());
}

// A drop-down counts only with its face height, so the room reserved for its dropped list is not
// taken for overlap. Example: a combo at y 30 with cy 100 ends at 51.
RECT VisibleRect(const platform::DialogControl& c) {
    int cy = IsKind(c, Kind::Combo) ? kComboFace : c.cy;
    return RECT{c.x, c.y, c.x + c.cx, c.y + cy};
}

// Edges are exclusive: rectangles that only touch, as a.right == b.left, do not overlap.
bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Edges are inclusive: a control may reach the bound exactly.
bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// For each listed dialog, every visible control keeps the margin, has the fixed heights and
// widths, overlaps no other plain control, and lies either wholly inside a group box's inner area
// or outside the box.
TEST_F(FbdResources, ControlsLieInsideTheirDialogAndApart) {
    for (const TemplateNeeds& need : Templates()) {
        platform::DialogTemplate d = Dialog(need.dialog);
        SCOPED_TRACE("dialog " + std::to_string(need.dialog));
        // The area within the margin; a dialog 200 wide lets controls run to 193.
        const RECT client{kMargin, kMargin, d.cx - kMargin, d.cy - kMargin};
        std::vector<const platform::DialogControl*> groups, plain;
        for (const auto& c : d.controls) {
            // Hidden controls are skipped; the link dialog's hidden anchors span the whole dialog
            // and would otherwise fail both margin and overlap.
            if (!(c.style & WS_VISIBLE))
                continue;
            RECT r = VisibleRect(c);
            EXPECT_TRUE(Inside(r, client))
                << "control " << c.id << " \"" << c.text << "\" leaves the margins";
            if (IsKind(c, Kind::Combo)) {
                // The template height must leave at least 40 units below the face for the dropped
                // list, so cy is at least 61.
                EXPECT_GE(c.cy, kComboFace + 40) << "control " << c.id << ": room for the dropped list";
            }
            if (IsKind(c, Kind::Edit) && !(c.style & ES_MULTILINE)) {
                // Only single-line edits are held to a height of 21; multi-line ones may be
                // taller.
                EXPECT_EQ(c.cy, 21) << "edit " << c.id;
            }
            if (IsKind(c, Kind::Push)) {
                EXPECT_EQ(c.cy, 23) << "button " << c.id;
            }
            if (c.id == kIdOk || c.id == kIdCancel) {
                EXPECT_EQ(c.cx, 75) << "button " << c.id;
            }
            (IsKind(c, Kind::Group) ? groups : plain).push_back(&c);
        }
        for (std::size_t i = 0; i < plain.size(); ++i)
            for (std::size_t j = i + 1; j < plain.size(); ++j)
                EXPECT_FALSE(Overlap(VisibleRect(*plain[i]), VisibleRect(*plain[j])))
                    << "controls " << plain[i]->id << " \"" << plain[i]->text << "\" and " << plain[j]->id
                    << " \"" << plain[j]->text << "\" overlap";
        // A group box holds a control whole or not at all; its caption line stays free.
        for (const auto* g : groups)
            for (const auto* c : plain) {
                RECT r = VisibleRect(*c), box = VisibleRect(*g);
                if (!Overlap(r, box))
                    continue;
                // The inner area leaves 1 unit at the sides and bottom and 16 at the top for the
                // caption; a box starting at y 50 takes controls from y 66.
                RECT inner{box.left + 1, box.top + 16, box.right - 1, box.bottom - 1};
                EXPECT_TRUE(Inside(r, inner))
                    << "control " << c->id << " \"" << c->text << "\" crosses group \"" << g->text << "\"";
            }
    }
}

// Hidden anchors in the link dialog give its layout with and without the TCP/IP part: 1410 spans
// the whole dialog, 1406 marks where that part starts and 1408 where the lower block starts.
TEST_F(FbdResources, LinkDialogAnchorsDescribeBothLayouts) {
    platform::DialogTemplate d = Dialog(522);
    auto rect = [&](int id) {
        const auto* c = Find(d, id);
        EXPECT_NE(c, nullptr) << id;
        return c ? VisibleRect(*c) : RECT{};
    };
    EXPECT_FALSE(Find(d, 1410)->style & WS_VISIBLE);
    EXPECT_FALSE(Find(d, 1407)->style & WS_VISIBLE);
    // Hidden controls still have template coordinates, which is what the layout code reads.
    RECT full = rect(1410);
    EXPECT_EQ(full.left, 0);
    EXPECT_EQ(full.top, 0);
    EXPECT_EQ(full.right, d.cx);
    EXPECT_EQ(full.bottom, d.cy);
    const int tcpTop = rect(1406).top, lowerTop = rect(1408).top;
    EXPECT_LT(tcpTop, lowerTop);
    // Without the TCP/IP part the lower block moves up by the part's height and the dialog ends at 1407.
    EXPECT_EQ(rect(1407).bottom - tcpTop, d.cy - lowerTop);
    // These controls lie within the TCP/IP band, so they go when the part is hidden.
    for (int id : {1245, 1409, 1312, 1313, 1317}) {
        RECT r = rect(id);
        EXPECT_GE(r.top, tcpTop) << id;
        EXPECT_LE(r.bottom, lowerTop) << id;
    }
    // The lower block lies wholly below the part and moves up as one.
    for (int id : {1094, 1332, 1333, 1003, 1007, kIdOk, kIdCancel, 1141})
        EXPECT_GE(rect(id).top, lowerTop) << id;
    // These stay above the part, so their position does not change.
    for (int id : {1311, 1314})
        EXPECT_LE(rect(id).bottom, tcpTop) << id;
}

TEST_F(FbdResources, GlyphDialogKeepsThePaintedGridFree) {
    platform::DialogTemplate d = Dialog(777);
    // Cells of 20 pixels: normal layout from (15, 20) at a pitch of 22, large from (50, 30) at 24; 20 x 3.
    const RECT normal{15, 20, 15 + 22 * 19 + 20, 20 + 22 * 2 + 20};
    // The large grid runs from x 50 to 526 and y 30 to 98, so the dialog must be at least 533
    // wide.
    const RECT large{50, 30, 50 + 24 * 19 + 20, 30 + 24 * 2 + 20};
    EXPECT_GE(d.cx, large.right + kMargin);
    // Hidden controls count too: no control of the dialog may lie over either grid.
    for (const auto& c : d.controls) {
        EXPECT_FALSE(Overlap(VisibleRect(c), normal)) << c.id;
        EXPECT_FALSE(Overlap(VisibleRect(c), large)) << c.id;
    }
}

TEST_F(FbdResources, PaintedDialogsStartWithRoomForTwoLines) {
    // The painted dialogs grow when the text is taller than the room above the buttons less 20 pixels.
    struct Case {
        UINT dialog;
        std::vector<int> buttons;
    };
    // These templates hold only their buttons, in one row with tops at least 50, centred to within
    // one unit. Example: width 200 with buttons from 62 to 138 leaves 62 on each side.
    for (const Case& c : {Case{775, {1, 2}}, Case{776, {2}}, Case{778, {1, 1323, 2}}}) {
        platform::DialogTemplate d = Dialog(c.dialog);
        ASSERT_EQ(d.controls.size(), c.buttons.size()) << c.dialog;
        // Start values any button narrows: left from the dialog width, right from zero.
        int left = d.cx, right = 0;
        for (int id : c.buttons) {
            RECT r = VisibleRect(*Find(d, id));
            EXPECT_GE(r.top - 20, 30) << c.dialog;
            EXPECT_EQ(r.top, VisibleRect(*Find(d, c.buttons[0])).top) << c.dialog << ": one row";
            left = std::min<int>(left, r.left);
            right = std::max<int>(right, r.right);
        }
        EXPECT_LE(std::abs(left - (d.cx - right)), 1) << c.dialog << ": the row is centred";
    }
}

// ---------------------------------------------------------------------------------------------------------
// Cursors, icons and small bitmaps

TEST_F(FbdResources, CursorsAndIconsOfTheShellAreThere) {
    // Every cursor is 32 by 32 with its hot spot inside the picture and on a pixel where the mask
    // is zero, and has more than 20 and fewer than 512 such pixels.
    for (UINT id : {163u, 248u, 249u, 254u, 255u, 256u, 552u, 565u, 567u, 576u, 760u}) {
        SCOPED_TRACE("cursor " + std::to_string(id));
        auto cursor = platform::LoadCursorData(lib, id);
        ASSERT_TRUE(cursor.has_value());
        auto image = platform::ParsePackedDib(cursor->picture.image);
        auto mask = platform::ParsePackedDib(cursor->picture.mask);
        ASSERT_TRUE(image.has_value());
        ASSERT_TRUE(mask.has_value());
        EXPECT_EQ(image->width, 32);
        EXPECT_EQ(image->height, 32);
        EXPECT_GE(cursor->hotspotX, 0);
        EXPECT_GE(cursor->hotspotY, 0);
        EXPECT_LT(cursor->hotspotX, image->width);
        EXPECT_LT(cursor->hotspotY, image->height);
        int opaque = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                opaque += platform::DibPixel(cursor->picture.mask, *mask, x, y) == 0;
        EXPECT_GT(opaque, 20);
        EXPECT_EQ(platform::DibPixel(cursor->picture.mask, *mask, cursor->hotspotX, cursor->hotspotY), 0u)
            << "the hot spot lies on the picture";
        EXPECT_LT(opaque, 32 * 32 / 2);
    }
    // Both icons hold square images of exactly the sizes 16 and 32, each with a mask; several
    // images of one size pass, since sizes is a set.
    for (UINT id : {128u, 129u}) {
        auto icon = platform::LoadIconData(lib, id);
        ASSERT_TRUE(icon.has_value()) << id;
        std::set<int> sizes;
        for (const auto& image : icon->images) {
            auto info = platform::ParsePackedDib(image.image);
            ASSERT_TRUE(info.has_value());
            EXPECT_EQ(info->width, info->height);
            sizes.insert(info->width);
            EXPECT_FALSE(image.mask.empty());
        }
        EXPECT_EQ(sizes, (std::set<int>{16, 32})) << id;
    }
    // The glyph dialog's blink: 769 draws the underline, 768 wipes it; the top 20 x 2 pixels are used.
    for (auto [id, colour] : {std::pair{769u, 0x000000u}, std::pair{768u, 0xFFFFFFu}}) {
        auto bits = platform::LoadBitmapBits(lib, id);
        ASSERT_TRUE(bits.has_value()) << id;
        auto info = platform::ParsePackedDib(*bits);
        ASSERT_TRUE(info.has_value());
        ASSERT_GE(info->width, 20);
        ASSERT_GE(info->height, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 20; ++x)
                EXPECT_EQ(platform::DibPixel(*bits, *info, x, y), colour) << id;
    }
    // The model pictures fit the picture control; the high-DPI one is the larger.
    auto big = platform::ParsePackedDib(*platform::LoadBitmapBits(lib, 4000));
    auto small = platform::ParsePackedDib(*platform::LoadBitmapBits(lib, 4001));
    ASSERT_TRUE(big && small);
    const platform::DialogTemplate d153 = Dialog(153);
    const auto* frame = Find(d153, 1269);
    EXPECT_GT(big->width, small->width);
    EXPECT_LE(big->width, frame->cx);
    EXPECT_LE(big->height, frame->cy);
}

} // namespace
