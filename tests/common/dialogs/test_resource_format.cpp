// The checked resource formats: a text is used only when its conversions take exactly the arguments handed
// in, kind by kind; anything else gives the fallback.
#include "common/dialogs/ResourceFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(ResourceFormat, IntFormatsAreCheckedBeforeUse) {
    const struct {
        const char* format;
        int nArgs;
        const char* expected;
    } rows[] = {
        {"Ai%.2d is read from DR%.2X", 2, "Ai05 is read from DREC"},
        {"%d%%, DR%X", 2, "5%, DREC"},
        {"Ai%s from DR%.2X", 2, "fallback 5 EC"}, // a string conversion would read past the ints
        {"Ai%.2d", 2, "fallback 5 EC"},           // too few conversions
        {"Ai%.2d %d %d", 2, "fallback 5 EC"},     // too many
        {"Ai%n", 2, "fallback 5 EC"},
        {"50%", 2, "fallback 5 EC"},    // a stray '%' at the end
        {"%*d", 2, "fallback 5 EC"},    // a '*' width takes an argument of its own
        {"%ld %d", 2, "fallback 5 EC"}, // a length modifier reads another type
    };
    for (const auto& r : rows)
        EXPECT_STREQ(FormatIntsChecked(r.format, "fallback %d %X", r.nArgs, 5, 0xEC), r.expected) << r.format;
}

// The texts with character and string arguments (the double-use and high-speed input messages).
TEST(ResourceFormat, CharacterAndStringArgumentsMatchTheirConversions) {
    const struct {
        const char* format;
        const char* expected;
    } rows[] = {
        {"%c%c%s double used!", "AS0A double used!"},
        {"%-3c|%c|%5s", "A  |S|   0A"},
        {"%s%c%c double used!", "fallback AS 0A"}, // a string conversion where a character is handed in
        {"%d%c%s", "fallback AS 0A"},              // an int conversion where a character is handed in
        {"%c%c", "fallback AS 0A"},                // too few conversions
        {"%c%c%s%s", "fallback AS 0A"},            // one too many reads past the arguments
        {"%c%c%S", "fallback AS 0A"},
        {"%c%c%s 100%", "fallback AS 0A"},
        {"%c%c%s 100%%", "AS0A 100%"},
    };
    for (const auto& r : rows)
        EXPECT_STREQ(FormatChecked(r.format, "fallback %c%c %s", {'A', 'S', "0A"}), r.expected) << r.format;
    EXPECT_STREQ(FormatChecked("%s double used!", "%s double used!", {CString("Q03")}), "Q03 double used!");
    EXPECT_STREQ(FormatChecked("High-speed input I0%d is used!", "I0%d", {1}), "High-speed input I01 is used!");
    // A fallback that does not fit either comes back as it stands, never formatted with the wrong kinds.
    EXPECT_STREQ(FormatChecked("%s", "fixed %s text", {7}), "fixed %s text");
}

} // namespace
