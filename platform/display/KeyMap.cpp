// The keysym -> virtual-key table and the key-press plan. Letters, digits, F1-F24 and the keypad digits
// follow a rule; every other key the programs can meet is one row of the table. Keysyms come from X's keysym
// list (numbers only, no X call is made here).
#include "platform/display/KeyMap.h"

#include "platform/core/String.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"

#include <X11/keysym.h>

#include <array>

namespace platform::x11 {

namespace {

// Searched in order; the first matching row wins. Shifted and unshifted punctuation share one key
// (quotedbl and apostrophe both give VK_OEM_7). The cursor-block keys are marked extended while
// their keypad twins are not. For example, XK_Home gives VK_HOME with extended set, and XK_KP_Home
// gives VK_HOME with it clear, so the programs can tell them apart.
constexpr std::array kTable = std::to_array<KeysymVk>({
    {XK_BackSpace, VK_BACK, false},
    {XK_Tab, VK_TAB, false},
    {XK_ISO_Left_Tab, VK_TAB, false},
    {XK_Linefeed, VK_RETURN, false},
    {XK_Clear, VK_CLEAR, false},
    {XK_Return, VK_RETURN, false},
    {XK_Pause, VK_PAUSE, false},
    {XK_Break, VK_PAUSE, false},
    {XK_Scroll_Lock, VK_SCROLL, false},
    {XK_Sys_Req, VK_SNAPSHOT, true},
    {XK_Escape, VK_ESCAPE, false},
    {XK_Delete, VK_DELETE, true},
    {XK_Home, VK_HOME, true},
    {XK_Left, VK_LEFT, true},
    {XK_Up, VK_UP, true},
    {XK_Right, VK_RIGHT, true},
    {XK_Down, VK_DOWN, true},
    {XK_Prior, VK_PRIOR, true},
    {XK_Next, VK_NEXT, true},
    {XK_End, VK_END, true},
    {XK_Begin, VK_CLEAR, false},
    {XK_Select, VK_SELECT, false},
    {XK_Print, VK_SNAPSHOT, true},
    {XK_Execute, VK_PRINT, false},
    {XK_Insert, VK_INSERT, true},
    {XK_Menu, VK_APPS, true},
    {XK_Cancel, VK_CANCEL, false},
    {XK_Help, VK_HELP, false},
    {XK_Num_Lock, VK_NUMLOCK, true},
    {XK_KP_Space, VK_SPACE, false},
    {XK_KP_Tab, VK_TAB, false},
    {XK_KP_Enter, VK_RETURN, true},
    {XK_KP_Home, VK_HOME, false},
    {XK_KP_Left, VK_LEFT, false},
    {XK_KP_Up, VK_UP, false},
    {XK_KP_Right, VK_RIGHT, false},
    {XK_KP_Down, VK_DOWN, false},
    {XK_KP_Prior, VK_PRIOR, false},
    {XK_KP_Next, VK_NEXT, false},
    {XK_KP_End, VK_END, false},
    {XK_KP_Begin, VK_CLEAR, false},
    {XK_KP_Insert, VK_INSERT, false},
    {XK_KP_Delete, VK_DELETE, false},
    {XK_KP_Equal, VK_OEM_PLUS, false},
    {XK_KP_Multiply, VK_MULTIPLY, false},
    {XK_KP_Add, VK_ADD, false},
    {XK_KP_Separator, VK_SEPARATOR, false},
    {XK_KP_Subtract, VK_SUBTRACT, false},
    {XK_KP_Decimal, VK_DECIMAL, false},
    {XK_KP_Divide, VK_DIVIDE, true},
    {XK_Shift_L, VK_SHIFT, false},
    {XK_Shift_R, VK_SHIFT, false},
    {XK_Control_L, VK_CONTROL, false},
    {XK_Control_R, VK_CONTROL, true},
    {XK_Caps_Lock, VK_CAPITAL, false},
    {XK_Meta_L, VK_MENU, false},
    {XK_Meta_R, VK_MENU, true},
    {XK_Alt_L, VK_MENU, false},
    {XK_Alt_R, VK_MENU, true},
    {XK_Super_L, VK_LWIN, true},
    {XK_Super_R, VK_RWIN, true},
    {XK_space, VK_SPACE, false},
    {XK_apostrophe, VK_OEM_7, false},
    {XK_quotedbl, VK_OEM_7, false},
    {XK_comma, VK_OEM_COMMA, false},
    {XK_less, VK_OEM_COMMA, false},
    {XK_minus, VK_OEM_MINUS, false},
    {XK_underscore, VK_OEM_MINUS, false},
    {XK_period, VK_OEM_PERIOD, false},
    {XK_greater, VK_OEM_PERIOD, false},
    {XK_slash, VK_OEM_2, false},
    {XK_question, VK_OEM_2, false},
    {XK_semicolon, VK_OEM_1, false},
    {XK_colon, VK_OEM_1, false},
    {XK_equal, VK_OEM_PLUS, false},
    {XK_plus, VK_OEM_PLUS, false},
    {XK_bracketleft, VK_OEM_4, false},
    {XK_braceleft, VK_OEM_4, false},
    {XK_backslash, VK_OEM_5, false},
    {XK_bar, VK_OEM_5, false},
    {XK_bracketright, VK_OEM_6, false},
    {XK_braceright, VK_OEM_6, false},
    {XK_grave, VK_OEM_3, false},
    {XK_asciitilde, VK_OEM_3, false},
});

// Removes C0 controls and DEL; in UTF-8 these bytes never occur inside a longer sequence.
std::string WithoutControls(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        auto b = static_cast<unsigned char>(c);
        // Only bytes below 0x20 and 0x7F are dropped. Bytes from 0x80 up pass unchanged, so
        // multi-byte characters stay intact.
        if (b < 0x20 || b == 0x7F)
            continue;
        out.push_back(c);
    }
    return out;
}

} // namespace

std::span<const KeysymVk> KeysymTable() {
    return kTable;
}

UINT VirtualKeyFromKeysym(std::uint32_t keysym, bool* extended) {
    // Cleared first, so every rule-based key below (letters, digits, F keys, keypad digits)
    // reports not extended. Only a table row can set it.
    if (extended)
        *extended = false;
    if (keysym >= XK_a && keysym <= XK_z)
        return 'A' + (keysym - XK_a);
    if (keysym >= XK_A && keysym <= XK_Z)
        return keysym;
    if (keysym >= XK_0 && keysym <= XK_9)
        return keysym;
    if (keysym >= XK_F1 && keysym <= XK_F24)
        return VK_F1 + (keysym - XK_F1);
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return VK_NUMPAD0 + (keysym - XK_KP_0);
    for (const KeysymVk& k : kTable) {
        if (k.keysym == keysym) {
            if (extended)
                *extended = k.extended;
            return k.vk;
        }
    }
    // No rule or row matched; callers treat 0 as "no virtual key".
    return 0;
}

std::uint32_t KeysymForVirtualKey(std::uint32_t produced, std::uint32_t unshifted) {
    // Keypad, cursor, function and modifier keys live in 0xFF00-0xFFFF: what the keyboard produced decides.
    if (produced >= 0xFF00 && produced <= 0xFFFF)
        return produced;
    // The unshifted keysym is used only when it has a virtual key of its own. For example,
    // produced "exclam" with unshifted XK_1 gives XK_1. A key without an unshifted keysym keeps
    // what it produced.
    if (unshifted != 0 && VirtualKeyFromKeysym(unshifted) != 0)
        return unshifted;
    return produced;
}

char32_t KeysymToUnicode(std::uint32_t keysym) {
    // Printable ASCII and Latin-1 keysyms are their own code points.
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        return keysym;
    // Keysyms in the Unicode block are 0x01000000 plus the code point, for example 0x010020AC
    // gives U+20AC. The block starts at 0x100 because lower code points use the Latin-1 keysyms
    // above.
    if (keysym >= 0x01000100 && keysym <= 0x0110FFFF)
        return keysym - 0x01000000;
    return 0;
}

std::string TypedText(std::string_view utf8) {
    std::string clean = WithoutControls(utf8);
    // Nothing printable left returns an empty string without calling the converter.
    if (clean.empty())
        return {};
    CString gb = platform::FromUtf8(clean);
    // Copies exactly GetLength bytes of the converted CString.
    return std::string((const char*)gb, (size_t)gb.GetLength());
}

KeyPlan PlanKeyPress(std::uint32_t keysym, std::string_view utf8, const Modifiers& mods) {
    KeyPlan plan;
    plan.vk = VirtualKeyFromKeysym(keysym, &plan.extended);
    std::string printable = WithoutControls(utf8);
    // A keysym with no virtual key injects no key, only its typed text, which may be empty.
    if (plan.vk == 0) {
        plan.chars = TypedText(printable);
        return plan;
    }
    // Shortcuts and mnemonics, and keys that typed nothing, go in as the bare virtual key.
    if (mods.control || mods.alt || printable.empty())
        return plan;
    // A keyboard state built only from the given modifiers. Shift is marked down (high bit); Caps
    // Lock and Num Lock are marked toggled (low bit).
    BYTE state[256] = {};
    if (mods.shift)
        state[VK_SHIFT] = 0x80;
    if (mods.capsLock)
        state[VK_CAPITAL] = 0x01;
    if (mods.numLock)
        state[VK_NUMLOCK] = 0x01;
    WORD ch = 0;
    // The key goes in alone only if the US map yields exactly one character and the typed text is
    // that same single byte. Any multi-byte UTF-8 text therefore always takes the path below.
    if (ToAscii(plan.vk, 0, state, &ch, 0) == 1 && printable.size() == 1 && (unsigned char)printable[0] == ch)
        return plan;
    // The extended bit is cleared because the process key replaces the physical key.
    plan.vk = kVkProcessKey;
    plan.extended = false;
    plan.chars = TypedText(printable);
    return plan;
}

} // namespace platform::x11
