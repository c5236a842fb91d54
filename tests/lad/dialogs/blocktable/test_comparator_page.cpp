// The analog comparator page on the real dialog: entry bytes from user actions, laid out by hand from the
// entry layout (byte 1 mode and option; Ax kind byte 6 and number byte 4, Ay 7 and 5, each a BCD constant
// below 0xA0 or 0xF0 + kind + 1 with its number; the reference value as an image operand in bytes 2, 3 and 8),
// the source display, the refused numbers, the enabling by mode, the basic model's refused "N" and the
// read-only state with live values.
#include "BlockTableTestSupport.h"

#include "lad/dialogs/blocktable/BlockTableDlg.h"
#include "lad/dialogs/blocktable/BlockTableOpener.h"
#include "lad/dialogs/blocktable/ComparatorPage.h"

#include <array>
#include <cstring>
#include <functional>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

class ComparatorHost : public IBlockTableHost {
public:
    bool m_bRunning = false;
    bool ProgramRunning() const override { return m_bRunning; }
    int LiveOperand(int nKind, int nIndex, int nOperand) const override {
        // Only comparator operands give live values, and each operand number adds 1000, so operand
        // 1 is 1234, 2 is 2234 and 3 is 3234; LiveText turns these into the "12.34", "22.34" and
        // "32.34" that the read-only test expects for Ax, Ay and the reference.
        return nKind == kKindG ? 1234 + 1000 * (nOperand - 1) : 0;
    }
    int DocModelCode() const override { return 0x24; }
};

// ConstantBytes splits the text at the point into two packed BCD bytes and pads each side. For
// example, "5" gives 0x05 and 0x00, ".5" gives 0x00 and 0x50, "12.3" gives 0x12 and 0x30, and an
// empty text gives two zeros.
TEST(ComparatorPageRules, ConstantCompletion) {
    const struct {
        const char* text;
        BYTE integer, fraction;
    } rows[] = {
        {"99.50", 0x99, 0x50}, {"5", 0x05, 0x00}, {"12", 0x12, 0x00}, {".5", 0x00, 0x50},
        {"1.5", 0x01, 0x50},   {"12.", 0x12, 0x00}, {"12.3", 0x12, 0x30}, {"", 0x00, 0x00},
    };
    for (const auto& r : rows) {
        // Both bytes start at 0xFF, so a row passes only if the call writes both of them, even
        // when the expected value is zero.
        BYTE integer = 0xFF, fraction = 0xFF;
        CBlockPageG::ConstantBytes(r.text, integer, fraction);
        EXPECT_EQ(integer, r.integer) << r.text;
        EXPECT_EQ(fraction, r.fraction) << r.text;
    }
    // The value is shown as four digits with the point before the last two, so 5 reads "00.05".
    EXPECT_EQ(CBlockPageG::LiveText(1234), "12.34");
    EXPECT_EQ(CBlockPageG::LiveText(5), "00.05");
}

class ComparatorPageTest : public LadDialogTest {
protected:
    CLadProgram program;
    ComparatorHost host;

    // Entries are 10 bytes each and numbered from 1. Entry(n)[k] is byte k of entry n, and the
    // page owns bytes 1 to 8.
    BYTE* Entry(int number) { return program.m_tblG + 10 * (number - 1) + 1; }
    INT_PTR OpenComparator(int nNumber, std::function<void(DialogDriver&)> handler) {
        return OpenOnCell(env, program, host, "G", nNumber, std::move(handler));
    }
    // Only bytes 1 to 8 are written, so byte 0 and byte 9 keep whatever the program already held.
    void SetEntry(int number, std::array<BYTE, 8> bytes1To8) { std::memcpy(Entry(number) + 1, bytes1To8.data(), 8); }
    std::array<BYTE, 8> Bytes1To8(int number) {
        std::array<BYTE, 8> b{};
        std::memcpy(b.data(), Entry(number) + 1, 8);
        return b;
    }
};

// The page's title ("Analog comparator", string 61650) reads whole beside the number combo: its text, in the
// page's font, ends before the combo begins, and the range and mode controls follow in order.
TEST_F(ComparatorPageTest, TitleStandsClearOfTheNumberCombo) {
    // The title's pixel width is measured, not its window rect alone, so a text clipped inside a
    // wide enough control would still fail.
    OpenComparator(1, [&](DialogDriver& d) {
        const HWND title = d.Control(1028);
        ASSERT_NE(title, nullptr);
        char text[64] = {};
        ::GetWindowText(title, text, sizeof text);
        EXPECT_STREQ(text, "Analog comparator");
        HDC dc = ::GetDC(title);
        // The control's own font goes into the DC so the measured extent matches the drawn text.
        // The old object is put back before the DC is released.
        const HGDIOBJ old = ::SelectObject(dc, (HGDIOBJ)::SendMessage(title, WM_GETFONT, 0, 0));
        SIZE extent{};
        ::GetTextExtentPoint32(dc, text, (int)std::strlen(text), &extent);
        ::SelectObject(dc, old);
        ::ReleaseDC(title, dc);
        RECT rcTitle{}, rcCombo{}, rcRange{}, rcMode{};
        ::GetWindowRect(title, &rcTitle);
        ::GetWindowRect(d.Control(1013), &rcCombo);
        ::GetWindowRect(d.Control(1014), &rcRange);
        ::GetWindowRect(d.Control(1019), &rcMode);
        // Screen rects are compared left to right: the title text, then the title control, the
        // number combo, the range control and the mode combo.
        EXPECT_LE(rcTitle.left + extent.cx, rcCombo.left);
        EXPECT_LE(rcTitle.right, rcCombo.left);
        EXPECT_LE(rcCombo.right, rcRange.left);
        EXPECT_LE(rcRange.right, rcMode.left);
        d.Cancel();
    });
}

// An Ax kind byte below 0xA0 is a constant whose fraction is in byte 4, so 0x99 with 0x50 shows N
// "99.50". Otherwise the kind is byte minus 0xF1 as a combo index: 0xF6 gives index 5 (AT) and
// 0xF8 gives index 7 (DR).
TEST_F(ComparatorPageTest, ShowsConstantsAndSources) {
    const struct {
        const char* name;
        std::array<BYTE, 8> bytes; // entry bytes 1-8
        const char* refKind;
        const char* refText; // the number (or the constant of N)
        const char* axKind;
        const char* axText;
    } rows[] = {
        {"Ax constant 99.50, reference T13", {0x12, 0xE3, 0, 0x50, 0x01, 0x99, 0xF2, 0}, "T", "13", "N", "99.50"},
        {"reference C10, Ax AT 03", {0x12, 0xF0, 0, 0x03, 0, 0xF6, 0, 0}, "C", "10", "AT", "03"},
        {"reference DR F0, Ax DR E8", {0x12, 0xA0, 3, 0xE8, 0, 0xF8, 0, 0xF0}, "DR", "F0", "DR", "E8"},
        {"reference constant 12.34", {0x12, 0x12, 0x34, 0x01, 0x01, 0xF2, 0xF2, 0}, "N", "12.34", "V", "01"},
    };
    for (const auto& r : rows) {
        SetEntry(2, r.bytes);
        OpenComparator(2, [&](DialogDriver& d) {
            EXPECT_EQ(ComboText(d, 1026), r.refKind) << r.name;
            // A constant reference or Ax is shown in its constant edit, and any other kind in its
            // number edit.
            EXPECT_EQ(d.Text(CString(r.refKind) == "N" ? 1009 : 1004), r.refText) << r.name;
            EXPECT_EQ(ComboText(d, 1025), r.axKind) << r.name;
            EXPECT_EQ(d.Text(CString(r.axKind) == "N" ? 1003 : 1010), r.axText) << r.name;
            EXPECT_EQ(d.Text(1020), "|Ax-Ay|<=Reference value") << r.name;
            d.Cancel();
        });
        // The entry bytes are compared after Cancel to show that opening and cancelling does not
        // rewrite the entry, even for these mixed encodings.
        EXPECT_EQ(Bytes1To8(2), r.bytes) << "Cancel writes nothing: " << r.name;
    }
}

TEST_F(ComparatorPageTest, UserActionsGiveTheEntryBytes) {
    using Act = std::function<void(DialogDriver&)>;
    // Every row starts from this entry: mode 1, option 2, reference constant 00.00, and Ax and Ay
    // both V 01.
    const std::array<BYTE, 8> start = {0x12, 0x00, 0x00, 0x01, 0x01, 0xF2, 0xF2, 0};
    const struct {
        const char* name;
        Act act;
        std::array<BYTE, 8> bytes;
    } rows[] = {
        {"mode 3", [](DialogDriver& d) { d.SelectComboIndex(1019, 3); }, {0x32, 0, 0, 1, 1, 0xF2, 0xF2, 0}},
        {"option 5", [](DialogDriver& d) { d.SelectComboIndex(1275, 5); }, {0x15, 0, 0, 1, 1, 0xF2, 0xF2, 0}},
        {"Ax constant 99.50",
         [](DialogDriver& d) {
             d.SelectComboIndex(1025, 0);
             d.Type(1003, "99.50");
         },
         {0x12, 0, 0, 0x50, 1, 0x99, 0xF2, 0}},
        {"Ay T, typed 1F", [](DialogDriver& d) {
             // Ay kind index 3 is stored as 0xF0 + 3 + 1 = 0xF4 in byte 7, and the typed "1F" goes
             // to byte 5 unchanged.
             d.SelectComboIndex(1034, 3);
             d.Type(1007, "1F");
         },
         {0x12, 0, 0, 1, 0x1F, 0xF2, 0xF4, 0}},
        {"Ax V typed 7", [](DialogDriver& d) { d.Type(1010, "7"); }, {0x12, 0, 0, 7, 1, 0xF2, 0xF2, 0}},
        {"Ax V 09 refused", [](DialogDriver& d) {
             d.Type(1010, "09");
             EXPECT_EQ(d.Text(1010), "0"); // typed key by key: "0" stood, "09" went back
         },
         {0x12, 0, 0, 1, 1, 0xF2, 0xF2, 0}},
        {"reference constant 12.3", [](DialogDriver& d) { d.Type(1009, "12.3"); },
         {0x12, 0x12, 0x30, 1, 1, 0xF2, 0xF2, 0}},
        {"reference V", [](DialogDriver& d) { d.SelectComboIndex(1026, 1); }, {0x12, 0xD1, 0, 1, 1, 0xF2, 0xF2, 0}},
        {"reference T 13", [](DialogDriver& d) {
             d.SelectComboIndex(1026, 3);
             d.Type(1004, "13");
         },
         {0x12, 0xE3, 0, 1, 1, 0xF2, 0xF2, 0}},
        {"reference AQ", [](DialogDriver& d) { d.SelectComboIndex(1026, 6); }, {0x12, 0xA0, 2, 1, 1, 0xF2, 0xF2, 1}},
        {"reference DR F5 becomes F0", [](DialogDriver& d) {
             d.SelectComboIndex(1026, 7);
             d.Type(1004, "F5");
             EXPECT_EQ(d.Text(1004), "F0");
         },
         {0x12, 0xA0, 3, 1, 1, 0xF2, 0xF2, 0xF0}},
    };
    for (const auto& r : rows) {
        SetEntry(4, start);
        OpenComparator(4, [&](DialogDriver& d) {
            r.act(d);
            d.Ok();
        });
        EXPECT_EQ(Bytes1To8(4), r.bytes) << r.name;
    }
}

// Mode 0 disables everything. Modes 2 and 3 drop the reference, and modes 4 and 7 drop Ay. The
// option combo 1275 is enabled exactly when the reference is.
TEST_F(ComparatorPageTest, EnablingByMode) {
    const struct {
        int mode;
        bool ax, ay, ref;
    } rows[] = {{0, false, false, false}, {1, true, true, true}, {2, true, true, false},
                {3, true, true, false},   {4, true, false, true}, {7, true, false, true}};
    for (const auto& r : rows) {
        // The mode goes into the high nibble with option 0, and the reference is V (0xD1).
        SetEntry(5, {(BYTE)(r.mode << 4), 0xD1, 0, 1, 1, 0xF2, 0xF2, 0});
        OpenComparator(5, [&](DialogDriver& d) {
            EXPECT_EQ(d.IsEnabled(1025) != 0, r.ax) << r.mode;
            EXPECT_EQ(d.IsEnabled(1010) != 0, r.ax) << r.mode;
            EXPECT_EQ(d.IsEnabled(1034) != 0, r.ay) << r.mode;
            EXPECT_EQ(d.IsEnabled(1007) != 0, r.ay) << r.mode;
            EXPECT_EQ(d.IsEnabled(1026) != 0, r.ref) << r.mode;
            EXPECT_EQ(d.IsEnabled(1004) != 0, r.ref) << r.mode;
            EXPECT_EQ(d.IsEnabled(1275) != 0, r.ref) << r.mode;
            if (r.mode == 1)
                SaveArtefact(d.Window(), "blocktable-page-g.png");
            d.Cancel();
        });
    }
}

// On the basic model the mode combo has 6 items and the Ax kind combo has 5. Index 0 then reads V,
// and N is no longer offered for Ax.
TEST_F(ComparatorPageTest, BasicModelRefusesAConstantAxButNotAConstantReference) {
    program.m_bBasicModel = 1;
    SetEntry(3, {0x12, 0x00, 0x00, 0x05, 0x01, 0xF2, 0xF2, 0});
    OpenComparator(3, [&](DialogDriver& d) {
        EXPECT_EQ((int)::SendMessage(d.Control(1019), CB_GETCOUNT, 0, 0), 6);
        EXPECT_EQ((int)::SendMessage(d.Control(1025), CB_GETCOUNT, 0, 0), 5);
        d.SelectComboIndex(1025, 0);
        EXPECT_EQ(ComboText(d, 1025), "V");
        d.SelectComboIndex(1026, 2); // reference A
        d.SelectComboIndex(1026, 0); // and back to a constant
        d.Ok();
    });
    // Going to A and back to N for the reference restores the constant 00.00, and the Ax V 05 is
    // kept, so the entry ends as it began.
    EXPECT_EQ(Bytes1To8(3), (std::array<BYTE, 8>{0x12, 0, 0, 0x05, 0x01, 0xF2, 0xF2, 0}));
}

TEST_F(ComparatorPageTest, ReadOnlyWithLiveValues) {
    host.m_bRunning = true;
    const struct {
        int mode;
        const char* ay;
    } rows[] = {{1, "22.34"}, {5, ""}};
    // With mode 5 no Ay value is shown, while mode 1 shows Ay's live value from operand 2.
    for (const auto& r : rows) {
        SetEntry(6, {(BYTE)(r.mode << 4), 0xD1, 0, 1, 1, 0xF2, 0xF2, 0});
        OpenComparator(6, [&](DialogDriver& d) {
            for (int id : {1013, 1025, 1019, 1010, 1034, 1007, 1009, 1026, 1004, 1275})
                EXPECT_FALSE(d.IsEnabled(id)) << id;
            EXPECT_EQ(d.Text(1008), "12.34");
            EXPECT_EQ(d.Text(1035), r.ay);
            EXPECT_EQ(d.Text(1009), "32.34");
            d.Ok();
        });
        // The live reference text shown in the constant field is no edit of the entry.
        EXPECT_EQ(Entry(6)[2], 0xD1);
    }
}

TEST_F(ComparatorPageTest, PopupChoiceForAx) {
    SetEntry(7, {0x12, 0xD1, 0, 1, 1, 0xF2, 0xF2, 0});
    OpenComparator(7, [&](DialogDriver& d) {
        auto* page = static_cast<CBlockTableDlg*>(d.Dialog())->PageOfKind(kKindG);
        auto* g = static_cast<CBlockPageG*>(page);
        // An A popup shown with channel 3 and the scale of the DR mirror (E8 + channel).
        g->m_cbAx.m_pAnalogInDlg->m_bShown = TRUE;
        g->m_cbAx.m_pAnalogInDlg->m_nScale = 2;
        g->m_cbAx.m_pAnalogInDlg->m_nChannel = 3;
        // The popup slot message reads the popup's state while m_bShown is set. The flag is
        // cleared afterwards so the popup counts as closed before OK.
        g->SendMessage(kPopupSlotMessage, 0, 0);
        g->m_cbAx.m_pAnalogInDlg->m_bShown = FALSE;
        EXPECT_EQ(ComboText(d, 1025), "DR");
        EXPECT_EQ(d.Text(1010), "EB");
        d.Ok();
    });
    // DR is kind index 7, so byte 6 becomes 0xF0 + 7 + 1 = 0xF8, and the number 0xEB is stored in
    // byte 4.
    EXPECT_EQ(Entry(7)[6], 0xF8);
    EXPECT_EQ(Entry(7)[4], 0xEB);
}

} // namespace
} // namespace lad::test
