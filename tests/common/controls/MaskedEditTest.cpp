// Keystroke scripts of the masked, decimal, hexadecimal and alphanumeric edits, and the base handling of cut,
// clear, paste and set-text that every validating edit shares.
#include "EditScript.h"

#include "platform/os/Locale.h"

namespace {

class MaskedEdit : public testing::Test {
protected:
    void SetUp() override { platform::ResetLocaleSettings(); }
    void TearDown() override { platform::ResetLocaleSettings(); }
};

} // namespace

TEST_F(MaskedEdit, MaskedScripts) {
    const EditSetup m52{Kind::LadMasked, "##.##"};
    const EditSetup m31{Kind::LadMasked, "###.#"};
    const ScriptCase cases[] = {
        {"the literal is put in before a digit", m52, "", 0, 0, "123", "12.3", 4},
        {"a digit inside the text overwrites", m31, "123.4", 1, 1, "9", "193.4", 2},
        {"Delete in the middle does nothing", m31, "123.4", 1, 1, "{DEL}", "123.4", 1},
        {"Delete on the last character", m31, "123.4", 4, 4, "{DEL}", "123.", 4},
        {"Backspace inside acts as the refused Delete", m52, "12.34", 2, 2, "{BS}", "12.34", 2},
        {"Backspace at the end", m52, "12.34", 5, 5, "{BS}", "12.3", 4},
        {"the literal typed at the end", m52, "12", 2, 2, ".", "12.", 3},
        {"a letter is ignored", m52, "12", 2, 2, "x", "12", 2},
        {"nothing is typed behind the mask", m52, "12.34", 5, 5, "5", "12.34", 5},
        {"a digit on the last digit, then the literal behind it", m52, "12", 1, 1, "5", "15.", 3},
        {"a digit on a literal jumps to the next place", EditSetup{Kind::LadMasked, "##-##"}, "", 0, 0, "123",
         "12-3", 4},
        {"a pasted letter ends the valid text", EditSetup{Kind::LadMasked, "####"}, "", 0, 0, "{PASTE 1a2}",
         "1"},
        {"SetText validates", m52, "", 0, 0, "{TEXT 1234}", "12.34"},
        {"SetWindowText validates", m52, "", 0, 0, "{SET 1234}", "12.34"},
        {"cut in the middle copies but keeps the text", m52, "12.34", 1, 4, "{CUT}", "12.34"},
        {"cut of the tail", m52, "12.34", 3, 5, "{CUT}", "12.", 3},
        {"cut of nothing", m52, "12.34", 2, 2, "{CUT}", "12.34", 2},
        {"clear of the tail", m52, "12.34", 2, 5, "{CLEAR}", "12", 2},
        {"an empty mask takes anything", EditSetup{Kind::LadMasked, ""}, "", 0, 0, "a-1", "a-1", 3},
        // Decimal variant (CDecimalMaskedEdit): '.' in the whole part right-aligns it.
        {"decimal: 5 then point", EditSetup{Kind::LadDecimal, "###.#"}, "", 0, 0, "5.", "005.", 4},
        {"decimal: two digits then point", EditSetup{Kind::LadDecimal, "###.#"}, "", 0, 0, "12.3", "012.3",
         5},
        {"decimal: overwrite without the literal", EditSetup{Kind::LadDecimal, "###.#"}, "123.4", 1, 1, "9",
         "193.4", 2},
        {"decimal: full text ignores more", EditSetup{Kind::LadDecimal, "###.#"}, "", 0, 0, "123.45", "123.4",
         5},
        // The FBD masked edit is the decimal variant and overwrites a literal typed on its own place.
        {"FBD: 5 then point", EditSetup{Kind::FbdMasked, "###.#"}, "", 0, 0, "5.", "005.", 4},
        {"FBD: the literal overwrites itself", EditSetup{Kind::FbdMasked, "##.##"}, "12.3", 2, 2, ".", "12.3",
         3},
        {"LAD: the literal is inserted while the text is short", m52, "12.3", 2, 2, ".", "12..3", 3},
    };
    RunCases(cases, std::size(cases));
}

TEST_F(MaskedEdit, DecimalScriptsKeepTheValue) {
    // The decimal variant (every FBD masked edit, LAD's decimal masked edit) never turns a value into one the
    // user did not type. A '.' typed in the whole part ends the whole part where it is typed, as it would in
    // a plain edit: the selection goes, the digits before it are right-aligned, the digits behind it become
    // the decimals; where that would leave two points, or more digits than the mask holds, nothing changes. A
    // text given as a number with a point is laid into the mask (whole part right-aligned).
    for (Kind kind : {Kind::FbdMasked, Kind::LadDecimal}) {
        SCOPED_TRACE(kind == Kind::FbdMasked ? "FBD masked" : "LAD decimal masked");
        const EditSetup m31{kind, "###.#"};
        const EditSetup m22{kind, "##.##"};
        const ScriptCase cases[] = {
            {"all selected, '.' clears the whole part", m31, "12.3", 0, 4, ".", "000.", 4},
            {"all selected, '.' clears the whole part (two places)", m22, "01.50", 0, 5, ".", "00.", 3},
            {"all selected, '.5' is one half", m22, "01.50", 0, 5, ".5", "00.5", 4},
            {"all selected, '.5' in a valid text", m31, "012.3", 0, 5, ".5", "000.5", 5},
            {"all selected, digits replace the value", m22, "12.34", 0, 5, "01.50", "01.50", 5},
            {"'.' on the point moves past it", m31, "012.3", 3, 3, ".", "012.3", 4},
            {"'.' on the point, then a decimal", m31, "012.3", 3, 3, ".7", "012.7", 5},
            {"'.' over selected whole digits", m31, "012.3", 1, 3, ".", "000.3", 4},
            {"'.' over whole digits and the point", m31, "012.3", 2, 5, ".", "001.", 4},
            {"'.' in front of the whole part changes nothing", m31, "012.3", 0, 0, ".", "012.3", 0},
            {"'.' between whole digits changes nothing", m31, "012.3", 1, 1, ".", "012.3", 1},
            {"digits behind the caret become the decimals", m31, "12", 1, 1, ".", "001.2", 4},
            {"too many decimals behind the caret: nothing", m31, "12", 0, 0, ".", "12", 0},
            {"typing 5 then '.'", m31, "", 0, 0, "5.", "005.", 4},
            {"typing 12.3", m31, "", 0, 0, "12.3", "012.3", 5},
            {"'.' typed on the point of a short text", m22, "12.3", 2, 2, ".", "12.3", 3},
            {"a literal in the whole part", EditSetup{kind, "#,###.#"}, "", 0, 0, "12.", "0,012.", 6},
            {"pasting 01.50", m22, "", 0, 0, "{PASTE 01.50}", "01.50"},
            {"setting 01.50", m22, "", 0, 0, "{TEXT 01.50}", "01.50"},
            {"SetWindowText 01.50", m22, "", 0, 0, "{SET 01.50}", "01.50"},
            {"pasting 1.5 right-aligns it", m22, "", 0, 0, "{PASTE 1.5}", "01.5"},
            {"setting 12.3 right-aligns it", m31, "", 0, 0, "{TEXT 12.3}", "012.3"},
            {"setting 001.5: zeros beyond the whole part go", m22, "", 0, 0, "{TEXT 001.5}", "01.5"},
            {"setting 1.500: zeros beyond the decimals go", m22, "", 0, 0, "{TEXT 1.500}", "01.50"},
            {"a literal in the whole part when set", EditSetup{kind, "#,###.#"}, "", 0, 0, "{TEXT 12.5}",
             "0,012.5"},
            {"without a point the digits fill the mask", m22, "", 0, 0, "{TEXT 1234}", "12.34"},
        };
        RunCases(cases, std::size(cases));
    }
}

TEST_F(MaskedEdit, ClipboardOfCut) {
    TestEdit t(EditSetup{Kind::LadMasked, "##.##"});
    t.Start("12.34", 1, 4);
    t.Run("{CUT}");
    EXPECT_STREQ(t.edit.m_strClipboard, "2.3");
}

TEST_F(MaskedEdit, HexScripts) {
    const EditSetup lad{Kind::LadHex, "####"};
    const EditSetup fbd{Kind::FbdHex, "####"};
    const ScriptCase cases[] = {
        {"hex digits as typed", lad, "", 0, 0, "0a1F", "0a1F", 4},
        {"no other letter", lad, "", 0, 0, "0g", "0", 1},
        {"a hex digit inside overwrites", lad, "12AB", 1, 1, "C", "1CAB", 2},
        {"SetWindowText is not validated", lad, "", 0, 0, "{SET zz}", "zz"},
        {"SetText validates and keeps hex digits", lad, "", 0, 0, "{TEXT 0a1G}", "0a1"},
        {"a paste of hex digits stays", lad, "", 0, 0, "{PASTE FF}", "FF"},
        {"LAD: Backspace inside acts as Delete", lad, "12AB", 2, 2, "{BS}", "12AB", 2},
        {"FBD: Backspace inside moves left", fbd, "12AB", 2, 2, "{BS}", "12AB", 1},
        {"Backspace at the end", lad, "12AB", 4, 4, "{BS}", "12A", 3},
        {"FBD: Delete before placing on the last digit", fbd, "12AB", 3, 3, "C", "12AC", 4},
        {"a decimal digit jumps the literal", EditSetup{Kind::LadHex, "##-##"}, "12", 2, 2, "3", "12-3", 4},
        {"a hex letter on a literal is ignored", EditSetup{Kind::LadHex, "##-##"}, "12", 2, 2, "a", "12", 2},
    };
    RunCases(cases, std::size(cases));
}

TEST_F(MaskedEdit, HexTextToInt) {
    EXPECT_EQ(HexTextToInt("0a1F"), 2591);
    EXPECT_EQ(HexTextToInt("FF"), 255);
    EXPECT_EQ(HexTextToInt(""), 0);
    EXPECT_EQ(HexTextToInt("ffff"), 65535);
}

TEST_F(MaskedEdit, AlphanumericScripts) {
    const EditSetup five{Kind::Multi, "XXXXX"};
    const ScriptCase cases[] = {
        {"a full text is overwritten inside", five, "abcde", 2, 2, "x", "abxde", 3},
        {"a full text drops a character at its end", five, "abcde", 5, 5, "x", "abcde", 5},
        {"a character of the set is refused with a beep", five, "ab", 2, 2, "*", "ab", 2, 1},
        {"the set is kept out of a set text", five, "", 0, 0, "{SET a*b:c}", "abc", -1, 0},
        {"a set text is cut to the maximum", five, "", 0, 0, "{SET abcdefg}", "abcde"},
        {"a pasted text loses the set", EditSetup{Kind::Multi, "XXXXXXXXXX"}, "", 0, 0, "{PASTE a\\b?c}",
         "abc"},
    };
    RunCases(cases, std::size(cases));
}

TEST_F(MaskedEdit, BaseHandling) {
    // A valid paste leaves the caret where the paste put it; an invalid one shows the valid form and puts the
    // selection back.
    TestEdit valid(EditSetup{Kind::LadMasked, "####"});
    valid.Start("12", 2, 2);
    valid.Run("{PASTE 34}");
    EXPECT_STREQ(valid.edit.GetText(), "1234");
    EXPECT_EQ(valid.edit.GetCaret(), 4);

    TestEdit invalid(EditSetup{Kind::LadMasked, "####"});
    invalid.Start("12", 2, 2);
    invalid.Run("{PASTE 3x4}");
    EXPECT_STREQ(invalid.edit.GetText(), "123");
    EXPECT_EQ(invalid.edit.GetCaret(), 2);

    CEditModel plain;
    plain.SetWindowText("  42abc");
    EXPECT_EQ(plain.GetInt(), 42);
    plain.SetWindowText("-7");
    EXPECT_EQ(plain.GetInt(), -7);
    plain.SetWindowText("x");
    EXPECT_EQ(plain.GetInt(), 0);
}

TEST_F(MaskedEdit, SetMaskRevalidates) {
    TestEdit t(EditSetup{Kind::LadMasked, ""});
    t.Start("12345", 0, 0);
    t.m_masked->m_behavior.SetMask("##.##");
    EXPECT_STREQ(t.edit.GetText(), "12.34");
    EXPECT_STREQ(t.m_masked->m_behavior.GetMask(), "##.##");
}
