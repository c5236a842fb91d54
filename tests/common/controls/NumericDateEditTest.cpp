// Keystroke scripts of the numeric and date edits, the multi-mask choice of behaviour, the locale values they
// take, and the property that every valid text is its own valid form.
#include "EditScript.h"

#include "platform/os/Locale.h"

#include <random>

namespace {

// Each test starts and ends with the default locale values, so a test that sets the decimal,
// thousand or date values cannot change what the next test sees.
class ValidatedEdit : public testing::Test {
protected:
    void SetUp() override { platform::ResetLocaleSettings(); }
    void TearDown() override { platform::ResetLocaleSettings(); }
};

} // namespace

TEST_F(ValidatedEdit, NumericScripts) {
    // The 9 and the 4 limit the whole digits to nine and the decimals to four. A negative whole
    // count, as in the -5 case, refuses the sign.
    const EditSetup n94{Kind::LadNumeric, "", 9, 4};
    const EditSetup grouped{Kind::LadNumeric, "#,###"};
    // Each case gives a name, the setup, the start text, the selection's start and end, the keys,
    // then the expected text and, where given, the caret. {DEL}, {BS}, {PASTE x}, {SET x}, {UP},
    // {DOWN} and {SEL a b} each count as one step. Example: "123" with the caret at 1 plus "-"
    // gives "-123" with the caret moved to 2. On "1,234" with the caret before the comma, typing 5
    // gives "1,523" in LAD, which drops the comma first, but "1,534" in FBD, which overwrites the
    // 2.
    const ScriptCase cases[] = {
        {"nine whole digits at most", n94, "", 0, 0, "12345678901", "123456789", 9},
        {"four decimal places at most", n94, "", 0, 0, "1.23456", "1.2345", 6},
        {"grouping put in while typing", grouped, "", 0, 0, "1234", "1,234", 5},
        {"deleting the first digit regroups and keeps the caret", grouped, "1,234", 0, 0, "{DEL}", "234", 0},
        {"sign toggled on from the middle", n94, "123", 1, 1, "-", "-123", 2},
        {"sign toggled off again", n94, "123", 1, 1, "--", "123", 1},
        {"sign typed at the start", n94, "", 0, 0, "-5", "-5", 2},
        {"point jumps behind the point", n94, "12.5", 0, 0, ".", "12.5", 3},
        {"a paste loses the decimals of a whole number", EditSetup{Kind::LadNumeric, "#####"}, "", 0, 0,
         "{PASTE 12.5}", "12"},
        {"letters are dropped", n94, "", 0, 0, "a1b", "1", 1},
        {"a prefix is completed before the digit", EditSetup{Kind::LadNumeric, "T##"}, "", 0, 0, "5", "T5",
         2},
        {"a set text gains the prefix", EditSetup{Kind::LadNumeric, "T##"}, "", 0, 0, "{SET 42}", "T42"},
        {"a point in the prefix completes it and is dropped without decimals", EditSetup{Kind::LadNumeric, "T##"},
         "", 0, 0, ".", "T", 1},
        {"a full whole part is overwritten", EditSetup{Kind::LadNumeric, "###"}, "123", 0, 0, "9", "923", 1},
        {"a digit behind a full whole part is dropped", EditSetup{Kind::LadNumeric, "###"}, "123", 3, 3, "9",
         "123", 3},
        {"a full decimal part is overwritten inside", n94, "1.2345", 3, 3, "9", "1.2945", 4},
        {"a selection is replaced", grouped, "1,234", 0, 5, "9", "9", 1},
        {"LAD: a digit on a full group deletes the separator first", grouped, "1,234", 1, 1, "5", "1,523"},
        {"FBD: a digit on a full group overwrites the next digit", EditSetup{Kind::FbdNumeric, "#,###"},
         "1,234", 1, 1, "5", "1,534"},
        {"Backspace regroups", grouped, "1,234", 5, 5, "{BS}", "123", 3},
        // Digits typed in front of a separator: the caret stays behind each digit typed, so the next one
        // follows it and overwrites the digit behind once the whole part is full.
        {"LAD: a digit typed before a separator keeps the caret behind it",
         EditSetup{Kind::LadNumeric, "##,###"}, "12,34", 2, 2, "5", "12,534", 4},
        {"LAD: two digits typed before a separator stay in order", EditSetup{Kind::LadNumeric, "##,###"},
         "12,34", 2, 2, "56", "12,564", 5},
        {"FBD: two digits typed before a separator stay in order", EditSetup{Kind::FbdNumeric, "##,###"},
         "12,34", 2, 2, "56", "12,564", 5},
        {"no sign when negatives are refused", EditSetup{Kind::LadNumeric, "", -5, 0}, "", 0, 0, "-1", "1",
         1},
        {"integer edit: no point", EditSetup{Kind::LadInteger, "", 9}, "", 0, 0, "1.5", "15", 2},
        {"integer edit: nine digits", EditSetup{Kind::LadInteger, "", 9}, "", 0, 0, "1234567890",
         "123456789"},
        {"integer edit: Delete is the plain edit's", EditSetup{Kind::LadInteger, "", 9}, "123", 1, 1, "{DEL}",
         "13", 1},
    };
    RunCases(cases, std::size(cases));
}

// As the cases show, the '#' before the point count as whole digits and those after it as
// decimals, the digits after the comma give the group size, and leading text becomes the prefix.
// So "#,###.##" gives 4, 2 and 3, and "T##" gives 2 whole digits with prefix "T".
TEST_F(ValidatedEdit, NumericMaskSettings) {
    struct Case {
        const char* mask;
        int nWhole, nDecimals, nGroup;
        const char* prefix;
    } cases[] = {{"#####", 5, 0, 0, ""},
                 {"###.#", 3, 1, 0, ""},
                 {"#,###.##", 4, 2, 3, ""},
                 {"T##", 2, 0, 0, "T"},
                 {"#,###", 4, 0, 3, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        CEditModel edit;
        CNumericBehavior numeric(&edit);
        numeric.SetMask(c.mask);
        EXPECT_EQ(numeric.m_nMaxWholeDigits, c.nWhole);
        EXPECT_EQ(numeric.m_nMaxDecimalPlaces, c.nDecimals);
        EXPECT_EQ(numeric.m_nDigitsInGroup, c.nGroup);
        EXPECT_STREQ(numeric.m_strPrefix, c.prefix);
        // None of these masks turns negatives off.
        EXPECT_TRUE(numeric.m_bAllowNegative);
    }
}

TEST_F(ValidatedEdit, NumericLocaleCharacters) {
    // The locale now uses a comma as the decimal point and a point as the thousand separator.
    platform::SetLocaleValue(LOCALE_SDECIMAL, ",");
    platform::SetLocaleValue(LOCALE_STHOUSAND, ".");
    CEditModel edit(EditClass::Numeric);
    CNumericBehavior numeric(&edit, 5, 2);
    edit.m_pBehavior = &numeric;
    // With no mask set, the decimal point comes from the locale.
    EXPECT_EQ(numeric.m_cDecimalPoint, ',');
    edit.TypeText("12,5");
    EXPECT_STREQ(edit.GetText(), "12,5");
    // A mask names its point: "###.#" takes '.'.
    numeric.SetMask("###.#");
    // The mask's '.' replaces the locale's comma.
    EXPECT_EQ(numeric.m_cDecimalPoint, '.');
    EXPECT_EQ(numeric.m_nMaxWholeDigits, 3);
    EXPECT_EQ(numeric.m_nMaxDecimalPlaces, 1);
}

TEST_F(ValidatedEdit, DateScripts) {
    // The date mask is given to a Multi edit, which picks its date behaviour from the mask.
    const EditSetup date{Kind::Multi, "##/##/####"};
    // Each digit is checked against the digits before it. "13" keeps only the 1, because a month
    // starting with 1 ends in 0-2, and "023" keeps "02", because February has no day starting with
    // 3. A day typed before its year is corrected once the year arrives: "02291900" ends as
    // 02/28/1900, while "02292000" keeps the 29th. Typing 1 as the first year digit of 2099 gives
    // 1900, the lowest year the edit takes.
    const ScriptCase cases[] = {
        {"months stop at 12", date, "", 0, 0, "13", "1", 1},
        {"February has no day beginning with 3", date, "", 0, 0, "023", "02", 2},
        {"the separators are put in", date, "", 0, 0, "12311999", "12/31/1999", 10},
        {"the separator may be typed", date, "", 0, 0, "10/", "10/", 3},
        {"after 0 the month is 1-9", date, "", 0, 0, "00", "0", 1},
        {"September has no 31st", date, "", 0, 0, "09/31", "09/3", 4},
        {"September has a 30th", date, "", 0, 0, "09/30", "09/30", 5},
        {"no year before 1900", date, "", 0, 0, "12/31/0", "12/31/", 6},
        {"a year digit clamps the digits behind it", date, "12/31/2099", 6, 6, "1", "12/31/1900", 7},
        {"February 29 typed before its year", date, "", 0, 0, "02292000", "02/29/2000", 10},
        {"the day follows a year that is no leap year", date, "", 0, 0, "02291900", "02/28/1900", 10},
        {"a first day digit fixes the second", date, "02/19/1999", 3, 3, "2", "02/20/1999", 4},
        {"Up on the year", date, "12/31/1999", 6, 6, "{UP}", "12/31/2000", 6},
        {"Up on the month brings the day into February", date, "01/31/1999", 0, 0, "{UP}", "02/28/1999", 0},
        {"Down below the first month", date, "01/31/1999", 0, 0, "{DOWN}", "01/31/1999", 0},
        {"Up on the day", date, "12/30/1999", 4, 4, "{UP}", "12/31/1999", 4},
        {"Up on the last day stays", date, "12/31/9999", 3, 3, "{UP}{SEL 7 7}{UP}", "12/31/9999", 7},
        {"a paste that is no date is refused", date, "", 0, 0, "{PASTE 13/45/2000}", "", 0, 1},
        {"a refused paste keeps the field", date, "01/01/2000", 0, 10, "{PASTE 13/45/2000}", "01/01/2000", -1,
         1},
        {"a paste of a date", date, "", 0, 0, "{PASTE 02/29/2000}", "02/29/2000", -1, 0},
        {"a set day beyond the month is clamped", date, "", 0, 0, "{SET 02/30/1999}", "02/28/1999"},
        {"a set month beyond 12 is clamped", date, "", 0, 0, "{SET 13/01/2000}", "12/01/2000"},
        {"a set year before the range", date, "", 0, 0, "{SET 00/00/1800}", "01/01/1900"},
        {"Backspace inside moves left", date, "12/31/1999", 3, 3, "{BS}", "12/31/1999", 2},
        {"Backspace at the end deletes", date, "12/31/1999", 10, 10, "{BS}", "12/31/199", 9},
        {"Delete in the middle does nothing", date, "12/31/1999", 4, 4, "{DEL}", "12/31/1999", 4},
        {"nothing is typed behind the year", date, "12/31/1999", 10, 10, "1", "12/31/1999", 10},
    };
    RunCases(cases, std::size(cases));
}

TEST_F(ValidatedEdit, DateWithTheDayFirst) {
    // A day-first short date with "." as its separator. The same mask then takes the day first and
    // shows dots.
    platform::SetLocaleValue(LOCALE_SSHORTDATE, "dd.MM.yyyy");
    platform::SetLocaleValue(LOCALE_SDATE, ".");
    const EditSetup date{Kind::Multi, "##/##/####"};
    // "32" keeps only the 3, because a day starting with 3 ends in 0 or 1. Up on the month of
    // 31.01.1999 gives 28.02.1999, with the day cut to February's last.
    const ScriptCase cases[] = {
        {"day first", date, "", 0, 0, "31121999", "31.12.1999", 10},
        {"days stop at 31", date, "", 0, 0, "32", "3", 1},
        {"Up on the month of the 31st of January", date, "31.01.1999", 3, 3, "{UP}", "28.02.1999", 3},
    };
    RunCases(cases, std::size(cases));
}

TEST_F(ValidatedEdit, DateOfNothingIsToday) {
    TestEdit t(EditSetup{Kind::Multi, "##/##/####"});
    // "xy" is no date, so the edit takes today's date. Only the year is compared with the clock.
    t.Run("{SET xy}");
    CString text = t.edit.GetText();
    EXPECT_TRUE(t.m_multi->m_date.IsValidDate(text)) << text.GetString();
    COleDateTime now = COleDateTime::GetCurrentTime();
    EXPECT_EQ(t.m_multi->m_date.GetYear(text), now.GetYear());
}

// Alphanumeric is current before any mask is set. "##." and "#:##" go to the masked behaviour,
// while "#,###" and "T##" count as numeric, so a point with no '#' after it does not make a mask
// numeric.
TEST_F(ValidatedEdit, MultiMaskChoosesTheBehaviour) {
    struct Case {
        const char* mask;
        int nBehavior; // 0 alphanumeric, 1 numeric, 2 masked, 3 date
    } cases[] = {{"###.#", 1}, {"##-##", 2}, {"XXXX", 0}, {"##/##/####", 3},
                 {"#,###", 1}, {"T##", 1},   {"##.", 2},  {"#:##", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        CEditModel edit;
        CMultiMaskBehaviors multi(&edit, EditorBuild::Lad);
        EXPECT_EQ(edit.m_pBehavior, &multi.m_alphanumeric);
        multi.SetMask(c.mask);
        // The behaviours are listed in the order of the nBehavior codes.
        CEditBehavior* expected[] = {&multi.m_alphanumeric, &multi.m_numeric, &multi.m_masked, &multi.m_date};
        EXPECT_EQ(multi.m_pCurrent, expected[c.nBehavior]);
        EXPECT_EQ(edit.m_pBehavior, expected[c.nBehavior]);
    }
    CEditModel edit;
    CMultiMaskBehaviors multi(&edit, EditorBuild::Lad);
    // SetMask also hands the mask to the chosen behaviour: "###.#" sets the numeric limits to 3
    // and 1, and "XXXX" sets the alphanumeric length to 4.
    multi.SetMask("###.#");
    EXPECT_EQ(multi.m_numeric.m_nMaxWholeDigits, 3);
    EXPECT_EQ(multi.m_numeric.m_nMaxDecimalPlaces, 1);
    multi.SetMask("XXXX");
    EXPECT_EQ(multi.m_alphanumeric.m_nMaxChars, 4);
}

// Typing "-12.55" keeps the sign and one decimal, so the second 5 is dropped and the caret ends at
// 5. Setting "1234.56" keeps three whole digits and one decimal, giving "123.5".
TEST_F(ValidatedEdit, MultiMaskTemperatureField) {
    // The temperature panels' fields: mask "###.#" on a CMultiMaskEdit.
    const ScriptCase cases[] = {
        {"a temperature", EditSetup{Kind::Multi, "###.#"}, "", 0, 0, "-12.55", "-12.5", 5},
        {"a set temperature", EditSetup{Kind::Multi, "###.#"}, "", 0, 0, "{SET 1234.56}", "123.5"},
    };
    RunCases(cases, std::size(cases));
}

// For each setup, 300 random texts of up to 13 characters are set, and the text that results is
// then set again. It must come back unchanged, and a non-empty date result must also be a valid
// date.
TEST_F(ValidatedEdit, ValidTextIsItsOwnValidForm) {
    // Whatever the text, its valid form is valid: setting it again changes nothing (and a date is in range).
    const EditSetup setups[] = {{Kind::LadMasked, "##.##"}, {Kind::LadMasked, "##-##/#"},
                                {Kind::LadHex, "####"},     {Kind::LadNumeric, "#,###.##"},
                                {Kind::LadNumeric, "T##"},  {Kind::LadNumeric, "", -6, 2},
                                {Kind::Multi, "XXXX"},      {Kind::Multi, "##/##/####"}};
    // The pool holds digits, every separator the masks use, letters, '#' and a space. The sizeof
    // minus one keeps the closing NUL out of the draw.
    const char pool[] = "0123456789-.,/:*aZT# ";
    // The fixed seed makes a failing text repeat on every run, and the failure message names that
    // text.
    std::mt19937 random(20240611);
    for (const EditSetup& setup : setups) {
        SCOPED_TRACE(setup.mask);
        for (int n = 0; n < 300; n++) {
            std::string text;
            // Each text is 0 to 13 characters long.
            int length = (int)(random() % 14);
            for (int i = 0; i < length; i++)
                text += pool[random() % (sizeof(pool) - 1)];
            TestEdit t(setup);
            t.Run("{SET " + text + "}");
            CString once = t.edit.GetText();
            // Setting the first result again is the check that the valid form stays as it is.
            t.edit.SetWindowText(once);
            EXPECT_STREQ(t.edit.GetText(), once) << "from '" << text << "'";
            if (setup.kind == Kind::Multi && CString(setup.mask) == "##/##/####" && !once.IsEmpty()) {
                EXPECT_TRUE(t.m_multi->m_date.IsValidDate(once)) << once.GetString();
            }
        }
    }
}
