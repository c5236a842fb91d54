// The shift register page on the real dialog: entry bytes from user choices laid out by hand (byte 1 the
// number of bits, byte 2 the run's letter, byte 3 its first number, byte 4 the input's letter or 'L' for
// Low, byte 5 its number or 'o'), the lists bounded by the run's kind, refused texts, the read-only state.
#include "BlockTableTestSupport.h"

#include "lad/dialogs/blocktable/ShiftPage.h"

#include <cstring>
#include <functional>
#include <vector>

namespace lad::test {
namespace {

using platform::test::DialogDriver;
using Bytes = std::vector<BYTE>;

// Fixture for the shift register page: SetBytes lays out entry bytes 1-5 before the dialog opens
// and Bytes1To5 reads them back after it closes, both at table offset 2.
class ShiftPageTest : public LadDialogTest {
protected:
    CLadProgram program;
    RunStateHost host;

    // Entry bytes 1-5 (table bytes 2-6).
    Bytes Bytes1To5() { return Bytes(program.m_tblShift + 2, program.m_tblShift + 7); }
    // Copies exactly five bytes, so each caller passes a five-byte vector; the other table bytes
    // are left as they were.
    void SetBytes(const Bytes& b) { std::memcpy(program.m_tblShift + 2, b.data(), 5); }
    INT_PTR OpenShift(std::function<void(DialogDriver&)> handler) {
        // Always opens the page on shift register S01.
        return OpenOnCell(env, program, host, "S", 1, std::move(handler));
    }
    // Number of items the combo box currently lists, read with CB_GETCOUNT.
    static int Count(DialogDriver& d, int id) { return (int)::SendMessage(d.Control(id), CB_GETCOUNT, 0, 0); }
};

// The results imply each kind's last number: Q from 7 gets 2 bits (7-8), Y from 10 gets 3 (0A-0C),
// M from 60 gets 4 (3C-3F), and 8 is the largest count; an unknown letter gets 0.
TEST(ShiftPageRules, BitsKeepTheRunInsideItsKind) {
    EXPECT_EQ(CBlockPageSHIFT::MaxBits('Q', 7), 2);
    EXPECT_EQ(CBlockPageSHIFT::MaxBits('Q', 1), 8);
    EXPECT_EQ(CBlockPageSHIFT::MaxBits('Y', 10), 3);
    EXPECT_EQ(CBlockPageSHIFT::MaxBits('M', 60), 4);
    EXPECT_EQ(CBlockPageSHIFT::MaxBits('N', 1), 8);
    EXPECT_EQ(CBlockPageSHIFT::MaxBits('Z', 1), 0);
}

TEST_F(ShiftPageTest, ShowsTheEntry) {
    SetBytes({4, 'Q', 0x07, 'M', 0x2A});
    OpenShift([&](DialogDriver& d) {
        // The bit count list holds as many items as MaxBits gives for the stored run, here
        // MaxBits('Q', 7) = 2.
        EXPECT_TRUE(d.HasFocus(1277)) << "the focus starts on the input list";
        EXPECT_EQ(Count(d, 1071), 2) << "a Q run from 07 takes 1 or 2 bits";
        EXPECT_EQ(ComboText(d, 1069), "Q");
        EXPECT_EQ(d.Text(1003), "07");
        EXPECT_EQ(ComboText(d, 1277), "M");
        EXPECT_EQ(d.Text(1007), "2A");
        EXPECT_TRUE(d.IsEnabled(1007));
        SaveArtefact(d.Window(), "blocktable-page-shift.png");
        d.Cancel();
    });
}

// A first number typed leaves the bit list offering only counts that keep the run inside its kind: a Y run
// moved to 0A takes 1 to 3 bits (0A-0C), so no count can then carry it past Y0C.
TEST_F(ShiftPageTest, BitListFollowsTheTypedFirstNumber) {
    SetBytes({1, 'Y', 0x01, 'L', 'o'});
    OpenShift([&](DialogDriver& d) {
        // A Y run from 01 is capped at 8 bits, the same as a Q run from 1.
        EXPECT_EQ(Count(d, 1071), 8);
        d.Type(1003, "0A");
        EXPECT_EQ(d.Text(1003), "0A");
        EXPECT_EQ(Count(d, 1071), 3);
        // Index 7 is past the three items now listed, so the stored count stays 1, as the expected
        // bytes show.
        d.SelectComboIndex(1071, 7); // the eighth count, no longer offered
        d.Ok();
    });
    EXPECT_EQ(Bytes1To5(), (Bytes{1, 'Y', 0x0A, 'L', 'o'}));
}

TEST_F(ShiftPageTest, Choices) {
    using Act = std::function<void(DialogDriver&)>;
    const struct {
        const char* name;
        Bytes start;
        Act act;
        Bytes bytes;
    } rows[] = {
        {"bits 3", {1, 'M', 0x01, 'L', 'o'}, [](DialogDriver& d) { d.SelectComboIndex(1071, 2); },
         {3, 'M', 0x01, 'L', 'o'}},
        {"kind M resets the first number and keeps the bits", {4, 'Q', 0x03, 'L', 'o'},
         [](DialogDriver& d) { d.SelectComboIndex(1069, 2); }, {4, 'M', 0x01, 'L', 'o'}},
        {"first number 0A of a 4-bit Y run sets one bit", {4, 'Y', 0x01, 'L', 'o'},
         [](DialogDriver& d) { d.Type(1003, "0A"); }, {1, 'Y', 0x0A, 'L', 'o'}},
        {"first number 05 of a 4-bit Y run keeps the bits", {4, 'Y', 0x01, 'L', 'o'},
         [](DialogDriver& d) { d.Type(1003, "05"); }, {4, 'Y', 0x05, 'L', 'o'}},
        {"40 for an M run is refused", {2, 'M', 0x11, 'L', 'o'},
         [](DialogDriver& d) {
             // SetText sets the whole text at once; the refused text is replaced by the last
             // accepted one.
             d.SetText(1003, "40");
             EXPECT_EQ(d.Text(1003), "11") << "the previous text comes back";
         },
         {2, 'M', 0x11, 'L', 'o'}},
        {"Low stores L o and disables the number", {1, 'Q', 0x01, 'I', 0x03},
         [](DialogDriver& d) {
             // Item 0 is Low, which stores 'L' and 'o' in bytes 4 and 5 in place of a letter and a
             // number.
             d.SelectComboIndex(1277, 0);
             EXPECT_FALSE(d.IsEnabled(1007));
             EXPECT_EQ(d.Text(1007), "");
         },
         {1, 'Q', 0x01, 'L', 'o'}},
        {"M after Low stores M 01", {1, 'Q', 0x01, 'L', 'o'},
         [](DialogDriver& d) {
             // Item 6 is M; choosing a kind after Low fills in number 01, and the focus stays on
             // the list.
             d.SelectComboIndex(1277, 6);
             EXPECT_EQ(d.Text(1007), "01");
             EXPECT_TRUE(d.HasFocus(1277));
         },
         {1, 'Q', 0x01, 'M', 0x01}},
        {"a closed contact t", {1, 'Q', 0x01, 'L', 'o'}, [](DialogDriver& d) { d.SelectComboIndex(1277, 19); },
         {1, 'Q', 0x01, 't', 0x01}},
        {"input number 1F of a timer", {1, 'Q', 0x01, 'T', 0x01}, [](DialogDriver& d) { d.Type(1007, "1F"); },
         {1, 'Q', 0x01, 'T', 0x1F}},
        {"input number 0D of an I is refused", {1, 'Q', 0x01, 'I', 0x02},
         [](DialogDriver& d) {
             d.SetText(1007, "0D");
             EXPECT_EQ(d.Text(1007), "02");
         },
         {1, 'Q', 0x01, 'I', 0x02}},
    };
    // Each row overwrites only entry bytes 1-5 of the same program, so one row's result is
    // replaced by the next row's start bytes before the next dialog opens.
    for (const auto& r : rows) {
        SetBytes(r.start);
        OpenShift([&](DialogDriver& d) {
            r.act(d);
            d.Ok();
        });
        EXPECT_EQ(Bytes1To5(), r.bytes) << r.name;
    }
}

TEST_F(ShiftPageTest, CommentAndCellAndCancel) {
    SetBytes({2, 'N', 0x10, 'X', 0x04});
    // A full copy taken before the dialog opens, so after Cancel the whole shift table can be
    // compared byte for byte.
    const CLadProgram before = program;
    OpenShift([&](DialogDriver& d) {
        d.SelectComboIndex(1071, 5);
        d.Cancel();
    });
    EXPECT_EQ(std::memcmp(before.m_tblShift, program.m_tblShift, sizeof program.m_tblShift), 0);
    const int pos = CoilPos(program, 0);
    EXPECT_EQ(CString(program.m_cells + pos + 1, 3), "S01");
}

TEST_F(ShiftPageTest, DamagedLettersAndReadOnly) {
    // Nine bits, an unknown run letter and an unknown input letter, all at once.
    SetBytes({9, 'Z', 0x50, '?', 0x01});
    OpenShift([&](DialogDriver& d) {
        EXPECT_EQ(ComboText(d, 1069), "Q") << "an unknown run letter shows item 0";
        // The bit list comes from the stored letter Z, whose MaxBits is 0, not from the Q shown.
        EXPECT_EQ(Count(d, 1071), 0);
        EXPECT_EQ(ComboText(d, 1277), "Low");
        d.Cancel();
    });
    SetBytes({1, 'Q', 0x01, 'I', 0x01});
    // While the program runs, every editing control is disabled and only control 1319 stays
    // enabled.
    host.m_bRunning = true;
    OpenShift([&](DialogDriver& d) {
        for (int id : {1277, 1071, 1069, 1007, 1003})
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        EXPECT_TRUE(d.IsEnabled(1319));
        d.Cancel();
    });
}

} // namespace
} // namespace lad::test
