// What a key of an X keyboard means to the programs: the keysym -> virtual-key table, and the plan for one
// key press (the virtual key alone when the US key map gives the character the keyboard typed, otherwise the
// typed text as GB18030 bytes). Plain functions without X calls, so the rules are tested without a display.
#pragma once

#include "platform/core/WinTypes.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform::x11 {

// The key Windows reports while an input method handles the keystroke: it makes no character of its own.
constexpr UINT kVkProcessKey = 0xE5;

struct KeysymVk {
    std::uint32_t keysym;
    BYTE vk;
    bool extended; // a key of the extended block (lParam bit 24)
};

// The table of keysyms that are not letters, digits, function or keypad digit keys (those follow a rule).
std::span<const KeysymVk> KeysymTable();

// The virtual key of a keysym, 0 when it has none; *extended tells the extended keys.
UINT VirtualKeyFromKeysym(std::uint32_t keysym, bool* extended = nullptr);

// The keysym that names the key for its virtual key: the keysym the keyboard produced for keypad, cursor and
// function keys (Num Lock decides between VK_NUMPAD7 and VK_HOME), else the key's unshifted keysym (so
// Shift+1, which gives "exclam", is still the key '1').
std::uint32_t KeysymForVirtualKey(std::uint32_t produced, std::uint32_t unshifted);

// The Unicode character of a keysym (Latin-1 keysyms and the 0x01000000 Unicode block), 0 for none.
char32_t KeysymToUnicode(std::uint32_t keysym);

// UTF-8 text as typed -> the GB18030 bytes WM_CHAR delivers, control characters left out.
std::string TypedText(std::string_view utf8);

struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool capsLock = false;
    bool numLock = false;
};

struct KeyPlan {
    UINT vk = 0; // the key to inject, 0 for none
    bool extended = false;
    std::string chars; // GB18030 bytes to inject as characters after the key
};

// One key press: `keysym` names the key (KeysymForVirtualKey), `utf8` is the text the keyboard made of it.
// When the US key map gives the same character with these modifiers, the key goes in alone and
// TranslateMessage makes the character; with Ctrl or Alt held the key goes in alone as well (shortcuts and
// mnemonics). Otherwise (a non-US layout, a dead key's result, an input method) the key goes in as
// kVkProcessKey, which makes no character, followed by the typed text's bytes.
KeyPlan PlanKeyPress(std::uint32_t keysym, std::string_view utf8, const Modifiers& mods);

} // namespace platform::x11
