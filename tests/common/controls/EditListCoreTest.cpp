// The editable list's packed records: which typed characters each cell type takes, the packed bytes a stored
// value gives (an independent encoding check), the type combo's resets and range texts, and the texts a
// record shows.
#include "common/controls/EditListCore.h"

#include <gtest/gtest.h>

namespace {

// Builds a list whose current row 7 holds the given cell type in the high nibble of byte 2, so
// each case starts from a record with only its type set.
CEditListCore ListWithRow(int nType, BOOL bSigned, EditorBuild build = EditorBuild::Lad) {
    CEditListCore list(build);
    list.m_nCurRow = 7;
    list.m_rows[7][2] = (BYTE)(nType << 4);
    list.m_bSignedValues = bSigned;
    return list;
}

} // namespace

// AcceptChar judges the text as it would read after the key: unsigned decimals stop at 65535 and
// five digits, signed ones at -32768 and 32767 with a '-' only at the start and only once, and hex
// types at their range top (1F, F0, 8, 0F and so on), with a selection replaced by the key.
TEST(EditListCore, TypedCharacters) {
    struct Case {
        int type;
        BOOL bSigned;
        const char* text;
        int start, end;
        char c;
        bool accepted;
    } cases[] = {
        {0, FALSE, "6553", 4, 4, '5', true},
        {0, FALSE, "6553", 4, 4, '6', false}, // 65536
        {0, FALSE, "", 0, 0, '-', false},
        {0, FALSE, "12345", 5, 5, '1', false}, // six digits
        {1, TRUE, "-3276", 5, 5, '8', true},
        {1, TRUE, "-3276", 5, 5, '9', false}, // -32769
        {0, TRUE, "3276", 4, 4, '7', true},
        {0, TRUE, "3276", 4, 4, '8', false}, // 32768
        {0, TRUE, "123", 0, 0, '-', true},
        {0, TRUE, "123", 2, 2, '-', false},
        {0, TRUE, "-123", 0, 0, '-', false},
        {0, TRUE, "01234", 5, 5, '0', false}, // a sixth digit without a sign
        {0, TRUE, "", 0, 0, 'a', false},
        {8, FALSE, "F", 1, 1, '0', true},
        {8, FALSE, "F", 1, 1, '1', false}, // F1 beyond F0
        {2, FALSE, "0", 1, 1, '8', true},
        {2, FALSE, "0", 1, 1, '9', false},
        {4, FALSE, "1", 1, 1, 'f', true},
        {4, FALSE, "2", 1, 1, '0', false}, // 0x20 beyond 0x1F
        {6, FALSE, "0", 1, 1, '5', false},
        {11, FALSE, "0", 1, 1, 'F', true},
        {11, FALSE, "1", 1, 1, '0', false},
        {4, FALSE, "1F", 2, 2, '1', false}, // three characters
        {4, FALSE, "1F", 0, 2, '3', true},  // replaces the selection
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("type ") + std::to_string(c.type) + " '" + c.text + "' + " + c.c);
        CEditListCore list = ListWithRow(c.type, c.bSigned);
        EXPECT_EQ(list.AcceptChar(c.text, c.start, c.end, c.c) != FALSE, c.accepted);
    }
    // The FBD build's list refuses every key, even a digit into an empty cell.
    CEditListCore fbd = ListWithRow(0, FALSE, EditorBuild::Fbd);
    EXPECT_FALSE(fbd.AcceptChar("", 0, 0, '1'));
}

// StoreText packs decimals as binary-coded digits, the ten-thousands digit in the low nibble of
// byte 2 and the next four in bytes 3 and 4, so 12345 gives 01 23 45. Ranged types keep their type
// nibble and put the value in byte 3, with 0 or an empty text raised to 01.
TEST(EditListCore, StoredInPackedForm) {
    struct Case {
        int type;
        BOOL bSigned;
        const char* text;
        BYTE b2, b3, b4;
        const char* shown;
    } cases[] = {
        {0, FALSE, "12345", 0x01, 0x23, 0x45, "12345"}, {0, FALSE, "65535", 0x06, 0x55, 0x35, "65535"},
        {0, FALSE, "7", 0x00, 0x00, 0x07, "7"},         {0, FALSE, "", 0x00, 0x00, 0x00, ""},
        {0, TRUE, "-123", 0x10, 0x01, 0x23, "-123"},    {1, TRUE, "-32768", 0x13, 0x27, 0x68, "-32768"},
        {1, TRUE, "32767", 0x03, 0x27, 0x67, "32767"},  {4, FALSE, "1F", 0x40, 0x1F, 0x00, "1F"},
        {8, FALSE, "f0", 0x80, 0xF0, 0x00, "f0"},       {2, FALSE, "0", 0x20, 0x01, 0x00, "01"},
        {11, FALSE, "", 0xB0, 0x01, 0x00, "01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("type ") + std::to_string(c.type) + " '" + c.text + "'");
        CEditListCore list = ListWithRow(c.type, c.bSigned);
        std::optional<CString> shown = list.StoreText(c.text);
        ASSERT_TRUE(shown.has_value());
        EXPECT_STREQ(*shown, c.shown);
        EXPECT_EQ(list.m_rows[7][2], c.b2);
        EXPECT_EQ(list.m_rows[7][3], c.b3);
        EXPECT_EQ(list.m_rows[7][4], c.b4);
    }
}

// StoreText returns no text and writes no byte when Esc cancels, even for a valid value, or when
// the text is not a digit string, lies outside the type's range, or is negative in an unsigned
// list.
TEST(EditListCore, RecordKeptOnEscapeAndOnTextsThatAreNoValue) {
    struct Case {
        int type;
        const char* text;
        BOOL cancelled;
    } cases[] = {{0, "12", TRUE},  {0, "12a", FALSE}, {0, "70000", FALSE}, {0, "-5", FALSE},
                 {4, "20", FALSE}, {4, "xy", FALSE},  {8, "F1", FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CEditListCore list = ListWithRow(c.type, FALSE);
        // Bytes 3 and 4 are preset to values no case would store, so any write shows.
        list.m_rows[7][3] = 0x42;
        list.m_rows[7][4] = 0x17;
        EXPECT_FALSE(list.StoreText(c.text, c.cancelled).has_value());
        EXPECT_EQ(list.m_rows[7][2], (BYTE)(c.type << 4));
        EXPECT_EQ(list.m_rows[7][3], 0x42);
        EXPECT_EQ(list.m_rows[7][4], 0x17);
    }
    CEditListCore outside = ListWithRow(0, FALSE);
    // Row 250 lies past the rows the list holds; row 249 is used as a valid row further down.
    outside.m_nCurRow = 250;
    EXPECT_FALSE(outside.StoreText("1").has_value());
}

// SelectType maps combo entry 0 to type nibble 0 and entry k from 1 on to nibble k+1, so nibble 1
// stays the decimal sign. It clears byte 4, sets byte 3 to 00 for decimals and 01 otherwise, and
// returns the texts for the value and range columns.
TEST(EditListCore, TypeComboResetsTheRecord) {
    struct Case {
        int entry;
        BOOL bSigned;
        BYTE b2, b3;
        const char* value;
        const char* range; // nullptr: column 4 unchanged
    } cases[] = {{0, FALSE, 0x00, 0x00, "00000", "0~65535"}, {0, TRUE, 0x00, 0x00, "00000", "-32768~32767"},
                 {1, FALSE, 0x20, 0x01, "01", "01~08"},      {2, FALSE, 0x30, 0x01, "01", "01~08"},
                 {3, FALSE, 0x40, 0x01, "01", "01~1F"},      {4, FALSE, 0x50, 0x01, "01", "01~1F"},
                 {5, FALSE, 0x60, 0x01, "01", "01~04"},      {6, FALSE, 0x70, 0x01, "01", "01~04"},
                 {7, FALSE, 0x80, 0x01, "01", "01~F0"},      {8, FALSE, 0x90, 0x01, "01", "01~1F"},
                 {9, FALSE, 0xA0, 0x01, "01", "01~1F"},      {10, FALSE, 0xB0, 0x01, "01", "01~0F"},
                 {11, FALSE, 0xC0, 0x01, "01", "01~0F"},     {12, FALSE, 0xD0, 0x01, "01", "01~0F"},
                 {13, FALSE, 0xE0, 0x01, "01", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        CEditListCore list = ListWithRow(0, c.bSigned);
        // Byte 2's low nibble and byte 4 start dirty so the reset of both is checked.
        list.m_rows[7][2] = 0x19;
        list.m_rows[7][4] = 0x99;
        CEditListCore::ComboTexts texts = list.SelectType(c.entry);
        EXPECT_EQ(list.m_rows[7][2], c.b2);
        EXPECT_EQ(list.m_rows[7][3], c.b3);
        EXPECT_EQ(list.m_rows[7][4], 0x00);
        EXPECT_STREQ(texts.strValue, c.value);
        EXPECT_EQ(texts.strRange.has_value(), c.range != nullptr);
        if (c.range) {
            EXPECT_STREQ(*texts.strRange, c.range);
        }
    }
}

// ValueText reads only the record: decimals are padded to five digits (12 34 under 00 gives 01234)
// and hex values come out in capitals, so f0 stored shows as F0. Nibble E shows as a decimal.
TEST(EditListCore, ShownValueOfARecord) {
    struct Case {
        BYTE b2, b3, b4;
        const char* shown;
    } cases[] = {{0x00, 0x12, 0x34, "01234"}, {0x13, 0x27, 0x68, "-32768"}, {0x40, 0x1F, 0x00, "1F"},
                 {0x80, 0xF0, 0x00, "F0"},    {0xE0, 0x00, 0x00, "00000"},  {0x06, 0x55, 0x35, "65535"}};
    for (const Case& c : cases) {
        // Bytes 0 and 1 of a record play no part in the shown value.
        BYTE record[kEditListRecordBytes] = {0, 0, c.b2, c.b3, c.b4};
        EXPECT_STREQ(CEditListCore::ValueText(record), c.shown);
    }
}

// Round trip through the combo, the store and ValueText; entry 12 typed as 00 shows 01, since
// ranged types raise 0 to 1.
TEST(EditListCore, EveryTypeStoresAndShowsItsValue) {
    // Type, a typed value, and the text the record shows afterwards.
    struct Case {
        int entry;
        const char* typed;
        const char* shown;
    } cases[] = {{0, "00042", "00042"}, {1, "08", "08"}, {2, "5", "05"},  {3, "1f", "1F"}, {4, "10", "10"},
                 {5, "4", "04"},        {6, "3", "03"},  {7, "F0", "F0"}, {8, "1A", "1A"}, {9, "1", "01"},
                 {10, "0F", "0F"},      {11, "e", "0E"}, {12, "00", "01"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        CEditListCore list(EditorBuild::Lad);
        list.m_nCurRow = 249;
        // The row starts all zero, so the type comes only from the combo.
        list.SelectType(c.entry);
        ASSERT_TRUE(list.StoreText(c.typed).has_value());
        EXPECT_STREQ(CEditListCore::ValueText(list.m_rows[249]), c.shown);
    }
}
