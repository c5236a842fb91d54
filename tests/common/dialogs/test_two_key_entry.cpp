// The two-key entry of the number lists: the value of a key as a hex digit, and the entry two keys select on
// lists of every size the dialogs use (main keyboard and numeric pad), for both rules of a digit beyond the
// list.
#include "common/dialogs/TwoKeyEntry.h"

#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

namespace {

TEST(TwoKeyEntry, HexKeyValue) {
    const struct {
        UINT key;
        int value;
    } rows[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'F', 15}, {'G', -1}, {VK_NUMPAD0, 0},
                {VK_NUMPAD0 + 9, 9}, {VK_NUMPAD0 + 10, -1}, {VK_RETURN, -1}, {0, -1}};
    for (const auto& r : rows)
        EXPECT_EQ(HexKeyValue(r.key), r.value) << r.key;
}

// The list entry two keys select: closed list (first key), open list (second key); -1 when the key is not
// taken. The rows of the clamping rule hold for the ignoring one too unless a digit lies beyond the list.
TEST(TwoKeyEntry, TypeAheadNeverLeavesTheList) {
    constexpr UINT kPad = VK_NUMPAD0;
    const struct {
        int count;
        bool open;
        UINT last, key;
        int clamp;  // the entry under TypeAheadBeyond::Clamp
        int ignore; // under TypeAheadBeyond::Ignore
    } rows[] = {
        {240, false, 0, '8', 7, 7},
        {240, true, '8', '0', 0x80 - 1, 0x80 - 1},  // 8 then 0: register 80
        {240, true, 'F', '1', 0, 0},                // F1 is beyond 240: the second digit's entry, 1 - 1
        {240, true, 'F', '5', 4, 4},                // F5 beyond: entry 5 - 1
        {240, true, 'F', '0', 0xF0 - 1, 0xF0 - 1},  // F0 is register 240
        {240, false, 0, '0', -1, -1},               // the main keyboard's 0 on a closed list is not taken
        {240, false, 0, kPad, 0, 0},                // the numeric pad's 0 selects entry 0, never -1
        {240, true, kPad, kPad, 0, 0},              // 00
        {15, true, '1', '0', 0, 0},                 // 10 is beyond 15 entries: main 0 gives entry 0
        {15, true, '0', 'F', 14, 14},
        {15, false, 0, 'F', 14, 14},
        {240, false, 0, 'G', -1, -1},
        {31, true, '1', 'F', 0x1F - 1, 0x1F - 1},   // 1 then F is 1F
        {31, true, '2', '5', 4, 4},                 // 25 is beyond 31: number 05
        {31, true, kPad + 1, kPad + 5, 0x15 - 1, 0x15 - 1},
        {63, true, '3', 'F', 0x3F - 1, 0x3F - 1},
        {63, true, '4', '0', 0, 0},                 // 40 beyond 63, zero key: entry 0
        {63, true, '4', kPad, 0, 0},
        {12, true, '1', '5', 4, 4},                 // 15 beyond 12: number 05
        {12, true, '0', 'C', 11, 11},
        {12, false, 0, 'D', 11, -1},                // a first key past the list
        {12, true, '1', 'D', 11, -1},               // a second key past the list after 1D
        {8, false, 0, '9', 7, -1},
        {8, true, '0', '8', 7, 7},
        {8, true, '0', '9', 7, -1},
        {2, false, 0, '2', 1, 1},
        {2, false, 0, '3', 1, -1},
        {2, true, '0', '1', 0, 0},
        {2, true, '1', '1', 0, 0},                  // 11 beyond 2: number 01
        {0, false, 0, '1', -1, -1},                 // an empty list takes nothing
    };
    for (const auto& r : rows) {
        const auto clamp = TypeAheadIndex(r.count, r.open, r.last, r.key, TypeAheadBeyond::Clamp);
        const auto ignore = TypeAheadIndex(r.count, r.open, r.last, r.key, TypeAheadBeyond::Ignore);
        EXPECT_EQ(clamp.value_or(-1), r.clamp) << r.count << " " << r.open << " " << r.last << " " << r.key;
        EXPECT_EQ(ignore.value_or(-1), r.ignore) << r.count << " " << r.open << " " << r.last << " " << r.key;
    }
}

} // namespace
