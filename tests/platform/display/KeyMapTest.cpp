// The keysym -> virtual-key table and the key-press plan: what reaches the layer for a key of an X keyboard.
#include "platform/display/KeyMap.h"

#include "platform/ui/Messages.h"

#include <gtest/gtest.h>

#include <set>

#include <X11/keysym.h>

using namespace platform::x11;

namespace {

std::string Bytes(std::initializer_list<unsigned char> b) {
    return std::string(b.begin(), b.end());
}

} // namespace

TEST(KeyMap, TableHoldsEachKeysymOnceWithAKey) {
    std::set<std::uint32_t> seen;
    for (const KeysymVk& k : KeysymTable()) {
        EXPECT_TRUE(seen.insert(k.keysym).second) << "keysym 0x" << std::hex << k.keysym << " twice";
        EXPECT_NE(k.vk, 0) << "keysym 0x" << std::hex << k.keysym;
        // Letters, digits, function keys and keypad digits follow the rule, not the table.
        EXPECT_FALSE((k.keysym >= XK_a && k.keysym <= XK_z) || (k.keysym >= XK_A && k.keysym <= XK_Z) ||
                     (k.keysym >= XK_0 && k.keysym <= XK_9) || (k.keysym >= XK_F1 && k.keysym <= XK_F24) ||
                     (k.keysym >= XK_KP_0 && k.keysym <= XK_KP_9));
    }
}

TEST(KeyMap, VirtualKeysOfKeysyms) {
    struct Case {
        std::uint32_t keysym;
        UINT vk;
        bool extended;
    };
    const Case cases[] = {
        {XK_a, 'A', false},
        {XK_z, 'Z', false},
        {XK_Q, 'Q', false},
        {XK_0, '0', false},
        {XK_9, '9', false},
        {XK_F1, VK_F1, false},
        {XK_F4, VK_F4, false},
        {XK_F6, VK_F6, false},
        {XK_F12, VK_F12, false},
        {XK_F24, VK_F1 + 23, false},
        {XK_KP_0, VK_NUMPAD0, false},
        {XK_KP_9, VK_NUMPAD9, false},
        {XK_Return, VK_RETURN, false},
        {XK_KP_Enter, VK_RETURN, true},
        {XK_BackSpace, VK_BACK, false},
        {XK_Tab, VK_TAB, false},
        {XK_ISO_Left_Tab, VK_TAB, false},
        {XK_Escape, VK_ESCAPE, false},
        {XK_space, VK_SPACE, false},
        {XK_Prior, VK_PRIOR, true},
        {XK_Next, VK_NEXT, true},
        {XK_End, VK_END, true},
        {XK_Home, VK_HOME, true},
        {XK_Left, VK_LEFT, true},
        {XK_Up, VK_UP, true},
        {XK_Right, VK_RIGHT, true},
        {XK_Down, VK_DOWN, true},
        {XK_Insert, VK_INSERT, true},
        {XK_Delete, VK_DELETE, true},
        {XK_KP_Home, VK_HOME, false},
        {XK_KP_Delete, VK_DELETE, false},
        {XK_KP_Decimal, VK_DECIMAL, false},
        {XK_KP_Divide, VK_DIVIDE, true},
        {XK_Shift_L, VK_SHIFT, false},
        {XK_Shift_R, VK_SHIFT, false},
        {XK_Control_L, VK_CONTROL, false},
        {XK_Control_R, VK_CONTROL, true},
        {XK_Alt_L, VK_MENU, false},
        {XK_Alt_R, VK_MENU, true},
        {XK_Caps_Lock, VK_CAPITAL, false},
        {XK_Num_Lock, VK_NUMLOCK, true},
        {XK_semicolon, VK_OEM_1, false},
        {XK_slash, VK_OEM_2, false},
        {XK_grave, VK_OEM_3, false},
        {XK_bracketleft, VK_OEM_4, false},
        {XK_backslash, VK_OEM_5, false},
        {XK_bracketright, VK_OEM_6, false},
        {XK_apostrophe, VK_OEM_7, false},
        {XK_minus, VK_OEM_MINUS, false},
        {XK_equal, VK_OEM_PLUS, false},
        {XK_comma, VK_OEM_COMMA, false},
        {XK_period, VK_OEM_PERIOD, false},
        // No key: AltGr, dead keys, letters beyond the US keys, symbols that are a shifted key.
        {XK_ISO_Level3_Shift, 0, false},
        {XK_dead_circumflex, 0, false},
        {XK_adiaeresis, 0, false},
        {XK_exclam, 0, false},
        {0x1004E2D, 0, false}};
    for (const Case& c : cases) {
        bool extended = !c.extended;
        EXPECT_EQ(VirtualKeyFromKeysym(c.keysym, &extended), c.vk) << "keysym 0x" << std::hex << c.keysym;
        EXPECT_EQ(extended, c.extended) << "keysym 0x" << std::hex << c.keysym;
    }
}

TEST(KeyMap, KeyIsNamedByWhatTheKeyboardMadeOnlyForKeypadAndControlKeys) {
    struct Case {
        std::uint32_t produced, unshifted, expected;
    };
    const Case cases[] = {
        {XK_KP_7, XK_KP_Home, XK_KP_7},                // Num Lock on: VK_NUMPAD7
        {XK_KP_Home, XK_KP_Home, XK_KP_Home},          // Num Lock off: VK_HOME
        {XK_exclam, XK_1, XK_1},                       // Shift+1 is still the key '1'
        {XK_A, XK_a, XK_a},                            // Shift or Caps Lock on a letter
        {XK_ISO_Left_Tab, XK_Tab, XK_Tab},             // Shift+Tab
        {XK_adiaeresis, XK_adiaeresis, XK_adiaeresis}, // a key with no virtual key keeps its keysym
        {XK_slash, XK_7, XK_7},                        // a German Shift+7
        {XK_Return, XK_Return, XK_Return},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeysymForVirtualKey(c.produced, c.unshifted), c.expected) << std::hex << c.produced;
}

TEST(KeyMap, TypedTextBecomesGb18030WithoutControls) {
    EXPECT_EQ(TypedText("abc"), "abc");
    EXPECT_EQ(TypedText("a\x01"
                        "b\r\n\x7f"
                        "c"),
              "abc");
    EXPECT_EQ(TypedText("\xE4\xB8\xAD\xE6\x96\x87"), Bytes({0xD6, 0xD0, 0xCE, 0xC4})); // 中文: GB2312
    EXPECT_EQ(TypedText("\xE2\x82\xAC"), Bytes({0xA2, 0xE3}));                         // the euro sign
    EXPECT_EQ(TypedText("\xC3\xA4"), Bytes({0x81, 0x30, 0x8A, 0x31}));                 // ä: four bytes
    EXPECT_EQ(TypedText("\xF0\x9F\x98\x80"), Bytes({0x94, 0x39, 0xFC, 0x36}));         // beyond the BMP
    EXPECT_EQ(TypedText(""), "");
}

TEST(KeyMap, KeyPressPlans) {
    Modifiers none;
    Modifiers shift;
    shift.shift = true;
    Modifiers ctrl;
    ctrl.control = true;
    Modifiers alt;
    alt.alt = true;
    Modifiers caps;
    caps.capsLock = true;
    Modifiers num;
    num.numLock = true;
    struct Case {
        const char* what;
        std::uint32_t keysym;
        std::string text;
        Modifiers mods;
        UINT vk;
        std::string chars;
    };
    const Case cases[] = {
        {"letter", XK_a, "a", none, 'A', ""},
        {"capital by Shift", XK_a, "A", shift, 'A', ""},
        {"capital by Caps Lock", XK_a, "A", caps, 'A', ""},
        {"shifted digit on US keys", XK_1, "!", shift, '1', ""},
        {"space", XK_space, " ", none, VK_SPACE, ""},
        {"keypad digit", XK_KP_1, "1", num, VK_NUMPAD1, ""},
        {"Enter makes its character itself", XK_Return, "\r", none, VK_RETURN, ""},
        {"Delete makes no character", XK_Delete, "\x7f", none, VK_DELETE, ""},
        {"Ctrl+C is a shortcut", XK_c, "\x03", ctrl, 'C', ""},
        {"Ctrl+1 makes no character", XK_1, "1", ctrl, '1', ""},
        {"Alt+F is a mnemonic", XK_f, "f", alt, 'F', ""},
        {"arrow", XK_Left, "", none, VK_LEFT, ""},
        {"German Shift+7 types a slash", XK_7, "/", shift, platform::x11::kVkProcessKey, "/"},
        {"German key with a letter beyond US", XK_adiaeresis, "\xC3\xA4", none, 0,
         Bytes({0x81, 0x30, 0x8A, 0x31})},
        {"input method commits Chinese", 0, "\xE4\xB8\xAD\xE6\x96\x87", none, 0,
         Bytes({0xD6, 0xD0, 0xCE, 0xC4})},
        {"dead key alone", XK_dead_acute, "", none, 0, ""},
    };
    for (const Case& c : cases) {
        KeyPlan plan = PlanKeyPress(c.keysym, c.text, c.mods);
        EXPECT_EQ(plan.vk, c.vk) << c.what;
        EXPECT_EQ(plan.chars, c.chars) << c.what;
    }
    EXPECT_TRUE(PlanKeyPress(XK_KP_Enter, "\r", none).extended);
}
