// The contact operand list by model and the check of the reference edits beside a value-source combo.
#include "common/dialogs/OperandEdit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OperandEdit, LetterFromIndexByModel) {
    const char* full = " IXZQYMNTCRGixzqymntcrg ";
    const char* basic = " IXZQYMTCRGixzqymtcrgrg ";
    for (int i = 0; i <= 23; ++i) {
        EXPECT_EQ(OperandLetterFromIndex(i, false), full[i]) << i;
        EXPECT_EQ(OperandLetterFromIndex(i, true), basic[i]) << i;
    }
    EXPECT_EQ(OperandLetterFromIndex(-1, false), ' ');
    EXPECT_EQ(OperandLetterFromIndex(1000, true), ' ');
}

TEST(OperandEdit, ReferenceTextChecks) {
    const struct {
        const char* text;
        int kind;
        int caret;
        bool basic;
        bool accepted;
        const char* after; // the caller's text after the check
    } rows[] = {
        {"0", kSourceT, 1, false, true, "0"},
        {"", kSourceT, 0, false, true, ""},
        {"00", kSourceT, 2, false, false, "00"},
        {"5", kSourceT, 1, false, true, "5"},        // a single digit is checked as 05 and stays as typed
        {"G", kSourceT, 1, false, false, "G"},
        {"1F", kSourceT, 2, false, true, "1F"},
        {"1F", kSourceT, 2, true, false, "1F"},      // T on a basic model: 1-0F
        {"0F", kSourceC, 2, true, true, "0F"},
        {"20", kSourceAS, 2, false, false, "20"},
        {"1F", kSourceMD, 2, false, true, "1F"},
        {"08", kSourceV, 2, false, true, "08"},
        {"09", kSourceA, 2, false, false, "09"},
        {"04", kSourceAT, 2, false, true, "04"},
        {"05", kSourceAQ, 2, false, false, "05"},
        {"F5", kSourceDR, 2, false, true, "F0"},     // beyond F0 becomes F0
        {"FF", kSourceDR, 2, false, true, "F0"},
        {"F0", kSourceDR, 2, false, true, "F0"},
        {"0F", kSourcePI, 2, false, true, "0F"},
        {"10", kSourceMX, 2, false, false, "10"},
        {"10", kSourceAR, 2, false, false, "10"},
        {"7Z", kSourceN, 2, false, false, "7Z"},     // no range for constants, but hex digits
        {"FF", kSourceN, 2, false, true, "FF"},
        {"FF", 40, 2, false, true, "FF"},            // an unknown kind has no range
        {"123", kSourceDR, 3, false, true, "23"},     // overtype at the end: the last two remain
        {"512", kSourceDR, 1, false, true, "52"},     // 5 typed before 12: it replaces the 1
        {"152", kSourceT, 2, false, true, "15"},     // 5 typed between 1 and 2: it replaces the 2
        {"512", kSourceDR, 0, false, true, "52"},     // caret at 0: the character at 1 goes
        {"1F5", kSourceT, 9, false, false, "F5"},    // a caret past the end counts as the end; F5 is beyond 31
    };
    for (const auto& r : rows) {
        CString text = r.text;
        const bool accepted = ValidateOperandText(text, r.kind, r.caret, r.basic);
        EXPECT_EQ(accepted, r.accepted) << r.text << " kind " << r.kind;
        EXPECT_STREQ(text, r.after) << r.text << " kind " << r.kind;
    }
}

} // namespace
