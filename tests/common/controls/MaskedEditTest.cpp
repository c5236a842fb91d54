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
        {"a digit behind a full text is ignored", m52, "12.34", 5, 5, "5", "12.34", 5, 0},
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
        {"decimal: a full text ignores more", EditSetup{Kind::LadDecimal, "###.#"}, "", 0, 0, "123.45",
         "123.4", 5, 0},
        // The FBD masked edit is the decimal variant and overwrites a literal typed on its own place.
        {"FBD: 5 then point", EditSetup{Kind::FbdMasked, "###.#"}, "", 0, 0, "5.", "005.", 4},
        {"FBD: the literal overwrites itself", EditSetup{Kind::FbdMasked, "##.##"}, "12.3", 2, 2, ".", "12.3",
         3},
        // Typed where the text already holds it, a literal moves the caret past it: inserting a second one
        // (12..3, which the plain LAD edit did while the text was shorter than the mask) leaves a text no
        // number reads and out of the mask's shape.
        {"LAD: the literal typed on itself moves past it", m52, "12.3", 2, 2, ".", "12.3", 3},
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

// The masked edits that hold numbers, in both builds: LAD's plain masked edit, LAD's decimal masked edit, and
// FBD's masked edit (the decimal variant, which also overwrites a literal typed on its own place).
constexpr Kind kNumberMaskedKinds[] = {Kind::LadMasked, Kind::LadDecimal, Kind::FbdMasked};

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::LadMasked:
            return "LAD masked";
        case Kind::LadDecimal:
            return "LAD decimal masked";
        case Kind::FbdMasked:
            return "FBD masked";
        case Kind::LadHex:
            return "LAD hex";
        case Kind::FbdHex:
            return "FBD hex";
        default:
            return "other";
    }
}

TEST_F(MaskedEdit, PastesAndSetTextsThatDoNotFitAreRefused) {
    // A number whose valid form would read as another number is refused whole: a paste is taken back (text
    // and selection as they were, one beep), a set text is not set. Numbers that fit are laid into the mask;
    // a text that is no number keeps the walk along the mask.
    for (Kind kind : kNumberMaskedKinds) {
        SCOPED_TRACE(KindName(kind));
        const EditSetup m22{kind, "##.##"};
        const EditSetup m31{kind, "###.#"};
        const ScriptCase cases[] = {
            {"123.4 does not fit: not cut to 12.3", m22, "", 0, 0, "{PASTE 123.4}", "", 0, 1},
            {"123.4 over the whole text", m22, "12.34", 0, 5, "{PASTE 123.4}", "12.34", 5, 1},
            {"too many decimals", m22, "", 0, 0, "{PASTE 1.234}", "", 0, 1},
            {"too many digits", m22, "", 0, 0, "{PASTE 12345}", "", 0, 1},
            {"a digit behind a full text", m22, "12.34", 5, 5, "{PASTE 5}", "12.34", 5, 1},
            {"a digit in front of the point of a short text", m22, "12.3", 0, 0, "{PASTE 5}", "12.3", 0, 1},
            {"digits in front of a whole part", m31, "12", 0, 0, "{PASTE 78}", "12", 0, 1},
            {"a sign the mask has no place for", m22, "", 0, 0, "{PASTE -5}", "", 0, 1},
            {"a number with a point is laid in", m22, "", 0, 0, "{PASTE 1.5}", "01.5", -1, 0},
            {"over selected whole digits, laid in", m31, "123.4", 0, 2, "{PASTE 7}", "073.4", 2, 0},
            {"digits behind the text fill the places", m22, "12", 2, 2, "{PASTE 34}", "12.34", 2, 0},
            {"a digit that keeps the shape", m22, "12.3", 3, 3, "{PASTE 4}", "12.43", 4, 0},
            {"no number: the walk keeps what it can", EditSetup{kind, "####"}, "", 0, 0, "{PASTE 1a2}", "1",
             -1, 0},
            {"SetWindowText of a longer value keeps the text", m22, "12.34", 0, 0, "{SET 123.45}", "12.34"},
            {"SetText of a longer value keeps the text", m22, "12.34", 0, 0, "{TEXT 123.4}", "12.34"},
            {"SetWindowText of too many digits", m22, "12.34", 0, 0, "{SET 12345}", "12.34"},
            {"SetWindowText of a value that fits", m22, "12.34", 0, 0, "{SET 1.5}", "01.5"},
        };
        RunCases(cases, std::size(cases));

        TestEdit t(m22);
        t.Start("12.34", 0, 0);
        EXPECT_FALSE(t.edit.SetText("123.45"));
        EXPECT_STREQ(t.edit.GetText(), "12.34");
        EXPECT_TRUE(t.edit.SetText("9.5"));
        EXPECT_STREQ(t.edit.GetText(), "09.5");
    }
    for (Kind kind : {Kind::LadHex, Kind::FbdHex}) {
        SCOPED_TRACE(KindName(kind));
        const EditSetup hex{kind, "####"};
        const ScriptCase cases[] = {
            {"a hex number that does not fit", hex, "12", 2, 2, "{PASTE abc}", "12", 2, 1},
            {"a hex number that fits", hex, "12", 2, 2, "{PASTE ab}", "12ab", 4, 0},
            {"SetText of a longer value keeps the text", hex, "12ab", 0, 0, "{TEXT 12abc}", "12ab"},
            {"SetWindowText stays unvalidated", hex, "12ab", 0, 0, "{SET 12abc}", "12abc"},
        };
        RunCases(cases, std::size(cases));
    }
}

TEST_F(MaskedEdit, DigitsTypedOverASelectionKeepTheShape) {
    // A digit typed over a selection: one selected digit place is overwritten; a selection up to the end of
    // the text goes first; more selected digits are replaced only where the text keeps the mask's shape,
    // otherwise the key is refused (the digits behind would have to move to other places).
    for (Kind kind : kNumberMaskedKinds) {
        SCOPED_TRACE(KindName(kind));
        const bool bDecimal = kind != Kind::LadMasked;
        const EditSetup m21{kind, "##.#"};
        const EditSetup m22{kind, "##.##"};
        const EditSetup m31{kind, "###.#"};
        const ScriptCase cases[] = {
            // One place selected: typing goes on over the next place, over the point.
            {"2 of 12.3 selected, 45 typed", m21, "12.3", 1, 2, "45", "14.5", 4, 0},
            {"12 of 12.34 selected: 5 refused", m22, "12.34", 0, 2, "5", "12.34", 2, 1},
            {"12 of 123.4 selected: 5 refused", m31, "123.4", 0, 2, "5", "123.4", 2, 1},
            {"23 of 123.4 selected: 5 refused", m31, "123.4", 1, 3, "5", "123.4", 3, 1},
            {"2.3 of 12.34 selected: 5 refused", m22, "12.34", 1, 4, "5", "12.34", 4, 1},
            {"3. of 123.4 selected: the digit is overwritten", m31, "123.4", 2, 4, "5", "125.4",
             bDecimal ? 3 : 4, 0},
            {".3 of 12.34 selected: the digit is overwritten", m22, "12.34", 2, 4, "5", "12.54", 4, 0},
            {".34 selected up to the end: it goes", m22, "12.34", 2, 5, "5", "12.5", 4, 0},
            {"34 selected up to the end: it goes", m22, "12.34", 3, 5, "5", "12.5", 4, 0},
            {"all selected: typed anew", m22, "12.34", 0, 5, "45", "45", 2, 0},
            {"no literal behind: a plain replace", EditSetup{kind, "####"}, "1234", 0, 2, "5", "534", 1, 0},
            {"34 of 12.345 selected: a plain replace", EditSetup{kind, "##.###"}, "12.345", 3, 5, "9",
             "12.95", 4, 0},
            // The caret inside a text shorter than the mask: inserted where that keeps the shape, else the
            // digit overwrites as in a full text.
            {"in front of a full whole part: overwrites", m22, "12.3", 0, 0, "5", "52.3", 1, 0},
            {"in front of a short whole part without point", m21, "12", 0, 0, "5", "52", 1, 0},
            {"on the last whole digit of a short text", m22, "12.3", 1, 1, "5", "15.3", bDecimal ? 2 : 3, 0},
            {"inserted among the decimals", EditSetup{kind, "##.###"}, "12.34", 3, 3, "5", "12.534", 4, 0},
            {"inserted where no literal follows", EditSetup{kind, "####"}, "12", 0, 0, "5", "512", 1, 0},
            {"the last digit is overwritten", m22, "12.3", 3, 3, "5", "12.5", 4, 0},
        };
        RunCases(cases, std::size(cases));
    }
    for (Kind kind : {Kind::LadHex, Kind::FbdHex}) {
        SCOPED_TRACE(KindName(kind));
        const EditSetup hex{kind, "##-##"};
        const ScriptCase cases[] = {
            {"12 of 12-ab selected: refused", hex, "12-ab", 0, 2, "c", "12-ab", 2, 1},
            {"2 of 12-ab selected: overwritten", hex, "12-ab", 1, 2, "c", "1c-ab", 2, 0},
            {"-a of 12-ab selected: the digit is overwritten", hex, "12-ab", 2, 4, "7", "12-7b", 4, 0},
            {"in front of a full part of a short text", hex, "12-a", 0, 0, "c", "c2-a", 1, 0},
        };
        RunCases(cases, std::size(cases));
    }
}

TEST_F(MaskedEdit, LiteralsBackspaceAndDeleteKeepTheValue) {
    for (Kind kind : kNumberMaskedKinds) {
        SCOPED_TRACE(KindName(kind));
        const EditSetup m22{kind, "##.##"};
        const EditSetup m31{kind, "###.#"};
        const ScriptCase cases[] = {
            // A literal typed where it stands moves past it; over a selection up to the end it ends the text.
            {"'.' on the point of a short text", m22, "12.3", 2, 2, ".", "12.3", 3, 0},
            {"'.' on the point of a full text", m22, "12.34", 2, 2, ".", "12.34", 3, 0},
            {"'.' over .34 selected up to the end", m22, "12.34", 2, 5, ".", "12.", 3, 0},
            // A digit typed on the point goes on to the first decimal, as on any literal.
            {"a digit on the point overwrites the first decimal", m22, "12.34", 2, 2, "5", "12.54", 4, 0},
            // A digit typed in front of the point of a short text overwrites instead of pushing the point on.
            {"a digit in front of the point fills it in once", m22, "12.3", 1, 1, "5", "15.3", -1, 0},
            // Backspace inside the text is the Delete key, under its rule: on the last character it takes
            // that character, anywhere else nothing, and silently. At the end it is the plain Backspace.
            {"Backspace behind the last whole digit", m31, "123.4", 3, 3, "{BS}", "123.4", 3, 0},
            {"Backspace behind the point", m31, "123.4", 4, 4, "{BS}", "123.", 4, 0},
            {"Backspace behind a decimal, not at the end", m22, "12.34", 4, 4, "{BS}", "12.3", 4, 0},
            {"Backspace at the end", m22, "12.34", 5, 5, "{BS}", "12.3", 4, 0},
            {"Backspace over a selection up to the end", m22, "12.34", 3, 5, "{BS}", "12.", 3, 0},
            {"Backspace over a selection inside does nothing", m22, "12.34", 0, 2, "{BS}", "12.34", 2, 0},
            // Delete only takes the end of the text.
            {"Delete of the whole part does nothing", m22, "12.34", 0, 2, "{DEL}", "12.34", 2, 0},
            {"Delete on the last digit", m22, "12.34", 4, 4, "{DEL}", "12.3", 4, 0},
            {"Delete of the tail", m22, "12.34", 1, 5, "{DEL}", "1", 1, 0},
            {"Cut in the middle keeps the text", m31, "123.4", 1, 3, "{CUT}", "123.4", 3, 0},
        };
        RunCases(cases, std::size(cases));
    }
    const ScriptCase hex[] = {
        {"LAD hex: Backspace on the last character is Delete", EditSetup{Kind::LadHex, "####"}, "12AB", 3, 3,
         "{BS}", "12A", 3, 0},
        {"LAD hex: Backspace in the middle does nothing", EditSetup{Kind::LadHex, "####"}, "12AB", 1, 1, "{BS}",
         "12AB", 1, 0},
        {"FBD hex: Backspace inside moves left", EditSetup{Kind::FbdHex, "####"}, "12AB", 3, 3, "{BS}",
         "12AB", 2, 0},
    };
    RunCases(hex, std::size(hex));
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
