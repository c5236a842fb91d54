// The data register page on the real dialog: entry bytes 1-3 from user actions, laid out by hand (high nibble
// of byte 1: 0 positive, 1 negative constant with its ten-thousands digit in the low nibble and the other
// four digits as BCD in bytes 2 and 3; 2-13 a source with its number in byte 2), the signed and unsigned
// ranges, the hex field, the sources and popups, the number combo's text and the read-only state.
#include "BlockTableTestSupport.h"

#include "lad/dialogs/blocktable/BlockTableDlg.h"
#include "lad/dialogs/blocktable/BlockTableOpener.h"
#include "lad/dialogs/blocktable/DataRegisterPage.h"

#include <array>
#include <cstring>
#include <functional>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

// Host stub for the page: ProgramRunning reports m_bRunning, and LiveValue gives data registers
// -123 minus the index it is passed. The read-only test expects register 4 to show -00126 (-123 -
// 3), so that index counts from zero.
class RegisterHost : public IBlockTableHost {
public:
    bool m_bRunning = false;
    bool ProgramRunning() const override { return m_bRunning; }
    int LiveValue(int nKind, int nIndex) const override { return nKind == kKindDR ? -123 - nIndex : 0; }
    int DocModelCode() const override { return 0x24; }
};

// The hex text is read as a 16-bit two's-complement word when signed (FFFF is -1, 8000 is -32768)
// and as a plain word when unsigned (FFFF is 65535). Empty text reads as 0. The range edges pinned
// here are 0..65535 unsigned and -32768..32767 signed.
TEST(DataRegisterRules, HexValuesAndRanges) {
    EXPECT_EQ(CBlockPageDR::HexValue("FFFF", true), -1);
    EXPECT_EQ(CBlockPageDR::HexValue("FFFF", false), 65535);
    EXPECT_EQ(CBlockPageDR::HexValue("8000", true), -32768);
    EXPECT_EQ(CBlockPageDR::HexValue("7FFF", true), 32767);
    EXPECT_EQ(CBlockPageDR::HexValue("", true), 0);
    EXPECT_EQ(CBlockPageDR::HexText(-1), "FFFF");
    EXPECT_EQ(CBlockPageDR::HexText(54321), "D431");
    EXPECT_TRUE(CBlockPageDR::InRange(65535, false));
    EXPECT_FALSE(CBlockPageDR::InRange(65536, false));
    EXPECT_FALSE(CBlockPageDR::InRange(-1, false));
    EXPECT_TRUE(CBlockPageDR::InRange(-32768, true));
    EXPECT_FALSE(CBlockPageDR::InRange(32768, true));
}

class DataRegisterPageTest : public LadDialogTest {
protected:
    CLadProgram program;
    RegisterHost host;

    // Entries are 10 bytes apart, and the returned pointer is laid so that Entry(n)[k] is entry
    // byte k. For register 3 it is m_tblDR + 21, and entry bytes 1-3 are table bytes 22-24.
    BYTE* Entry(int number) { return program.m_tblDR + 10 * (number - 1) + 1; }
    INT_PTR OpenRegister(int nNumber, std::function<void(DialogDriver&)> handler) {
        // Opens the dialog on a DR cell of this number, runs the handler on it and returns the
        // dialog's result.
        return OpenOnCell(env, program, host, "DR", nNumber, std::move(handler));
    }
    std::array<BYTE, 3> Bytes(int number) { return {Entry(number)[1], Entry(number)[2], Entry(number)[3]}; }
    void SetBytes(int number, std::array<BYTE, 3> b) { std::memcpy(Entry(number) + 1, b.data(), 3); }
};

// Worked rows: 10 12 34 is negative with ten-thousands digit 0 and BCD 1234, so -01234, whose
// 16-bit form is 65536 - 1234 = 0xFB2E. 05 43 21 is positive 54321 = 0xD431. 40 1F is kind 4, T,
// number 1F. Kind 14 names no source, so the source combo is blank.
TEST_F(DataRegisterPageTest, ShowsConstantsAndReferences) {
    const struct {
        std::array<BYTE, 3> bytes;
        const char* source;
        const char* decimal;
        const char* hex;
        const char* number;
    } rows[] = {
        {{0x10, 0x12, 0x34}, "N", "-01234", "FB2E", ""},
        {{0x05, 0x43, 0x21}, "N", "54321", "D431", ""},
        {{0x40, 0x1F, 0x00}, "T", "00000", "0000", "1F"},
        {{0x80, 0xE8, 0x00}, "DR", "00000", "0000", "E8"},
        {{0xE0, 0x01, 0x00}, "", "00000", "0000", "01"}, // a kind naming no source
    };
    for (const auto& r : rows) {
        // Register 0x2A is used so the number combo's two hex digits ("2A") can be checked along
        // with the source fields.
        SetBytes(0x2A, r.bytes);
        OpenRegister(0x2A, [&](DialogDriver& d) {
            EXPECT_EQ(d.Text(1013), "2A");
            EXPECT_EQ(ComboText(d, 1026), r.source);
            EXPECT_EQ(d.Text(1009), r.decimal);
            EXPECT_EQ(d.Text(1036), r.hex);
            EXPECT_EQ(d.Text(1004), r.number);
            d.Ok();
        });
        // Opening a register and pressing OK without edits must write back exactly the bytes it
        // read.
        EXPECT_EQ(Bytes(0x2A), r.bytes) << "showing is no edit";
    }
}

TEST_F(DataRegisterPageTest, TypedValuesByTheSetting) {
    using Act = std::function<void(DialogDriver&)>;
    const struct {
        const char* name;
        bool bSigned;
        Act act;
        std::array<BYTE, 3> bytes;
        const char* decimal;
        const char* hex;
    } rows[] = {
        {"signed -1", true, [](DialogDriver& d) { d.Type(1009, "-1"); }, {0x10, 0x00, 0x01}, "-1", "FFFF"},
        {"signed -1234", true, [](DialogDriver& d) { d.Type(1009, "-1234"); }, {0x10, 0x12, 0x34}, "-1234", "FB2E"},
        {"signed hex FFFF", true, [](DialogDriver& d) { d.Type(1036, "FFFF"); }, {0x10, 0x00, 0x01}, "-00001", "FFFF"},
        {"unsigned 65535", false, [](DialogDriver& d) { d.Type(1009, "65535"); }, {0x06, 0x55, 0x35}, "65535", "FFFF"},
        {"unsigned 54321", false, [](DialogDriver& d) { d.Type(1009, "54321"); }, {0x05, 0x43, 0x21}, "54321", "D431"},
        {"unsigned 65536 refused", false, [](DialogDriver& d) { d.SetText(1009, "65536"); }, {0x00, 0x00, 0x07},
         "00007", "0007"},
        {"unsigned -1 refused", false, [](DialogDriver& d) { d.SetText(1009, "-1"); }, {0x00, 0x00, 0x07}, "00007",
         "0007"},
        {"signed 40000 refused", true, [](DialogDriver& d) { d.SetText(1009, "40000"); }, {0x00, 0x00, 0x07},
         "00007", "0007"},
        {"unsigned hex FFFF", false, [](DialogDriver& d) { d.Type(1036, "FFFF"); }, {0x06, 0x55, 0x35}, "65535", "FFFF"},
    };
    // Each row starts from constant 00007, so a refused value is seen as both fields falling back
    // to 00007 and the bytes staying 00 00 07. The unsigned 65535 row shows the ten-thousands
    // digit 6 going to byte 1's low nibble and 5535 to bytes 2 and 3 as BCD.
    for (const auto& r : rows) {
        program.m_swmSettings[5] = r.bSigned ? 1 : 0; // the program's system setting
        SetBytes(3, {0x00, 0x00, 0x07});
        OpenRegister(3, [&](DialogDriver& d) {
            r.act(d);
            EXPECT_EQ(d.Text(1009), r.decimal) << r.name;
            EXPECT_EQ(d.Text(1036), r.hex) << r.name;
            d.Ok();
        });
        EXPECT_EQ(Bytes(3), r.bytes) << r.name;
    }
}

// Source combo index n gives kind nibble n + 1 in byte 1 (AQ at 6 is 0x70, T at 3 is 0x40, DR at 7
// is 0x80). Byte 2 holds the number.
TEST_F(DataRegisterPageTest, SourcesNumbersAndPopups) {
    using Act = std::function<void(DialogDriver&)>;
    const struct {
        const char* name;
        Act act;
        std::array<BYTE, 3> bytes;
    } rows[] = {
        {"AQ", [](DialogDriver& d) { d.SelectComboIndex(1026, 6); }, {0x70, 0x01, 0x00}},
        {"T 1F", [](DialogDriver& d) {
             d.SelectComboIndex(1026, 3);
             d.Type(1004, "1F");
         },
         {0x40, 0x1F, 0x00}},
        {"T 20 refused", [](DialogDriver& d) {
             // Typing 20 leaves number byte 0x02: after the 2, a following 0 would make 0x20,
             // which is past T's last number 1F.
             d.SelectComboIndex(1026, 3);
             d.Type(1004, "20");
         },
         {0x40, 0x02, 0x00}},
        {"DR F5 becomes F0", [](DialogDriver& d) {
             d.SelectComboIndex(1026, 7);
             d.Type(1004, "F5");
             EXPECT_EQ(d.Text(1004), "F0");
         },
         {0x80, 0xF0, 0x00}},
        {"back to a constant", [](DialogDriver& d) {
             // Leaving the constant and coming back clears it: the start value 1234 is not
             // restored and the bytes become 00 00 00. Only the decimal field is enabled for a
             // constant; the number field is disabled.
             d.SelectComboIndex(1026, 1);
             d.SelectComboIndex(1026, 0);
             EXPECT_TRUE(d.IsEnabled(1009));
             EXPECT_FALSE(d.IsEnabled(1004));
         },
         {0x00, 0x00, 0x00}},
        {"AQ popup, direct channel 2", [](DialogDriver& d) {
             // Fills the AQ popup's fields by hand and sends the popup's slot message as if a
             // choice had been made. Mode 2 with channel index 1 is expected to store AQ number
             // 02.
             auto* page = static_cast<CBlockPageDR*>(
                 static_cast<CBlockTableDlg*>(d.Dialog())->PageOfKind(kKindDR));
             page->m_cbSource.m_pAqAtDlg->m_bShown = TRUE;
             page->m_cbSource.m_pAqAtDlg->m_nMode = 2;
             page->m_cbSource.m_pAqAtDlg->m_nScale = 1;
             page->m_cbSource.m_pAqAtDlg->m_nChannel = 1;
             page->SendMessage(kPopupSlotMessage, 0, 0);
             page->m_cbSource.m_pAqAtDlg->m_bShown = FALSE;
             EXPECT_EQ(ComboText(d, 1026), "AQ");
         },
         {0x70, 0x02, 0x00}},
    };
    for (const auto& r : rows) {
        // Every row starts from the constant 1234, so a source row must overwrite bytes 2 and 3
        // with its number and 00.
        SetBytes(5, {0x00, 0x12, 0x34});
        OpenRegister(5, [&](DialogDriver& d) {
            r.act(d);
            d.Ok();
        });
        EXPECT_EQ(Bytes(5), r.bytes) << r.name;
    }
}

TEST_F(DataRegisterPageTest, NumberTextUpperCaseAndTwoKeys) {
    // Only register F0 holds 01 23 45, and the dialog opens on register 1. The decimal 12345 after
    // typing F0 shows that choosing a number reloads the page from that register's entry.
    SetBytes(0xF0, {0x01, 0x23, 0x45});
    OpenRegister(1, [&](DialogDriver& d) {
        d.Focus(1013);
        d.Press('F');
        d.Press('0');
        EXPECT_EQ(d.Text(1013), "F0");
        EXPECT_EQ(d.Text(1009), "12345");
        // Typed in lower case into the combo's edit field, the text shows upper case.
        d.SetText(1013, "e1");
        ::SendMessage(::GetParent(d.Control(1013)), WM_COMMAND, MAKEWPARAM(1013, CBN_EDITCHANGE),
                      (LPARAM)d.Control(1013));
        // An edit-change notice from the combo's edit field turns the lower-case text to upper
        // case.
        EXPECT_EQ(d.Text(1013), "E1");
        d.Cancel();
    });
}

TEST_F(DataRegisterPageTest, ReadOnlyShowsTheLiveValue) {
    // While the program runs, every editing field is disabled and the decimal field shows the
    // host's live value instead of the stored 00007. OK then leaves the entry's bytes untouched.
    host.m_bRunning = true;
    SetBytes(4, {0x00, 0x00, 0x07});
    OpenRegister(4, [&](DialogDriver& d) {
        for (int id : {1013, 1026, 1004, 1009, 1036})
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        EXPECT_EQ(d.Text(1009), "-00126");
        SaveArtefact(d.Window(), "blocktable-page-dr.png");
        d.Ok();
    });
    EXPECT_EQ(Bytes(4), (std::array<BYTE, 3>{0x00, 0x00, 0x07}));
}

} // namespace
} // namespace lad::test
