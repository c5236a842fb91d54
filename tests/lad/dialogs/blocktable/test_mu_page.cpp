// The MU page on the real dialog: entry bytes from user actions laid out by hand (byte 1's high nibble the
// function, bytes 2-4 the address as a ten-thousands digit and two BCD pairs or 0x80 and a data register's
// number, byte 6 the count, bytes 8 and 9 the device number as a hundreds digit and a BCD pair), refusals,
// the explanations, the two-key entry of the count list and the live values while the program runs.
#include "BlockTableTestSupport.h"

#include "lad/dialogs/blocktable/MuPage.h"
#include "lad/sim/LadScan.h"

#include <cstring>
#include <functional>
#include <vector>

namespace lad::test {
namespace {

using platform::test::DialogDriver;
using Bytes = std::vector<BYTE>;

class MuPageTest : public LadDialogTest {
protected:
    CLadProgram program;
    RunStateHost host;

    void SetUp() override {
        LadDialogTest::SetUp();
        host.m_nModelCode = 0x20;
    }

    BYTE* Entry(int number) { return program.m_tblMU + 10 * (number - 1) + 1; }
    Bytes Bytes0To9(int number) { return Bytes(Entry(number), Entry(number) + 10); }
    INT_PTR OpenMu(int nNumber, std::function<void(DialogDriver&)> handler) {
        return OpenOnCell(env, program, host, "MU", nNumber, std::move(handler));
    }
};

// Entry: tag 0, function 1 with low nibble 5, constant address 01234, count 10, device 042.
const Bytes kStart = {0x00, 0x15, 0x00, 0x12, 0x34, 0x00, 0x0A, 0x00, 0x00, 0x42};

TEST_F(MuPageTest, Actions) {
    using Act = std::function<void(DialogDriver&)>;
    const struct {
        const char* name;
        Act act;
        Bytes bytes;
    } rows[] = {
        {"address FFFF", [](DialogDriver& d) { d.Type(1009, "FFFF"); },
         {0x00, 0x15, 0x06, 0x55, 0x35, 0x00, 0x0A, 0x00, 0x00, 0x42}},
        {"address 0001", [](DialogDriver& d) { d.Type(1009, "0001"); },
         {0x00, 0x15, 0x00, 0x00, 0x01, 0x00, 0x0A, 0x00, 0x00, 0x42}},
        {"device 7F", [](DialogDriver& d) { d.Type(1296, "7F"); },
         {0x00, 0x15, 0x00, 0x12, 0x34, 0x00, 0x0A, 0x00, 0x01, 0x27}},
        {"device 80 refused", [](DialogDriver& d) {
             d.SetText(1296, "80");
             EXPECT_EQ(d.Text(1296), "2A") << "the stored 42 comes back";
         },
         kStart},
        {"function 3, low nibble kept", [](DialogDriver& d) { d.SelectComboIndex(1019, 2); },
         {0x00, 0x35, 0x00, 0x12, 0x34, 0x00, 0x0A, 0x00, 0x00, 0x42}},
        {"address from DR 01", [](DialogDriver& d) {
             d.Click(1298);
             EXPECT_FALSE(d.IsEnabled(1009));
             EXPECT_TRUE(d.IsEnabled(1300));
             EXPECT_EQ(ComboText(d, 1300), "01");
         },
         {0x00, 0x15, 0x80, 0x01, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x42}},
        {"DR 05", [](DialogDriver& d) {
             d.Click(1298);
             d.SelectComboIndex(1300, 4);
         },
         {0x00, 0x15, 0x80, 0x05, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x42}},
        {"back to a constant: 0001", [](DialogDriver& d) {
             d.Click(1298);
             d.Click(1299);
             EXPECT_EQ(d.Text(1009), "0001");
             EXPECT_TRUE(d.IsEnabled(1009));
         },
         {0x00, 0x15, 0x00, 0x00, 0x01, 0x00, 0x0A, 0x00, 0x00, 0x42}},
        {"count F0", [](DialogDriver& d) { d.SelectComboIndex(1289, 239); },
         {0x00, 0x15, 0x00, 0x12, 0x34, 0x00, 0xF0, 0x00, 0x00, 0x42}},
        {"count typed as 1 then 0", [](DialogDriver& d) {
             d.Focus(1289);
             d.Press('1');
             d.Press('0');
         },
         {0x00, 0x15, 0x00, 0x12, 0x34, 0x00, 0x10, 0x00, 0x00, 0x42}},
    };
    for (const auto& r : rows) {
        std::memcpy(Entry(3), kStart.data(), kStart.size());
        OpenMu(3, [&](DialogDriver& d) {
            r.act(d);
            d.Ok();
        });
        EXPECT_EQ(Bytes0To9(3), r.bytes) << r.name;
    }
}

TEST_F(MuPageTest, AddressTypedComesBackShown) {
    std::memcpy(Entry(1), kStart.data(), kStart.size());
    OpenMu(1, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(1009), "04D2") << "1234 shown as hex";
        EXPECT_EQ(d.Text(1296), "2A");
        d.Type(1009, "04D2");
        d.Ok();
    });
    EXPECT_EQ(Bytes(Entry(1) + 2, Entry(1) + 5), (Bytes{0x00, 0x12, 0x34}));
    OpenMu(1, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(1009), "04D2");
        d.Cancel();
    });
}

TEST_F(MuPageTest, Explanations) {
    const struct {
        Bytes head; // bytes 1-4
        const char* function;
        const char* hint1;
        const char* hint2;
    } rows[] = {
        {{0x10, 0x80, 0x05, 0x00}, "Read coil bits", "Address taken from DR05 and DR06", "Number of coil bits: 10"},
        {{0x20, 0x00, 0x00, 0x01}, "Read from the address shown", "", "Number of values: 10"},
        {{0x40, 0x00, 0x00, 0x01}, "Read input registers", "Input register address: the constant above",
         "Number of input registers: 10"},
        {{0x50, 0x80, 0x0C, 0x00}, "Write one coil bit", "Coil address taken from DR0C", "Coil value: 10"},
        {{0x70, 0x00, 0x00, 0x01}, "", "", " "},
    };
    for (const auto& r : rows) {
        std::memcpy(Entry(2), kStart.data(), kStart.size());
        std::memcpy(Entry(2) + 1, r.head.data(), 4);
        OpenMu(2, [&](DialogDriver& d) {
            EXPECT_EQ(d.Text(1020), r.function);
            EXPECT_EQ(d.Text(1309), r.hint1) << r.function;
            EXPECT_EQ(d.Text(1317), r.hint2) << r.function;
            if (r.head[0] == 0x10)
                SaveArtefact(d.Window(), "blocktable-page-mu.png");
            d.Cancel();
        });
    }
}

// Under Mirren's brand the explanations 1309 and 1317 read a single blank for every function and either
// address source; the function's caption stays.
TEST_F(MuPageTest, MirrenBrandLeavesTheExplanationsBlank) {
    platform::SetOwnResourcePackPath(QUARN_BIN_DIR "/laddll.dll");
    HINSTANCE hPack = LoadLibrary(QUARN_BRAND_MIRREN_PACK);
    ASSERT_NE(hPack, nullptr);
    AfxSetResourceHandle(hPack);
    for (BYTE f = 1; f <= 6; ++f) {
        for (BYTE source : {0x00, 0x80}) {
            std::memcpy(Entry(2), kStart.data(), kStart.size());
            Entry(2)[1] = (BYTE)(f << 4);
            Entry(2)[2] = source;
            Entry(2)[3] = source != 0 ? 0x05 : 0x00;
            OpenMu(2, [&](DialogDriver& d) {
                EXPECT_EQ(d.Text(1309), " ") << (int)f << " " << (int)source;
                EXPECT_EQ(d.Text(1317), " ") << (int)f << " " << (int)source;
                EXPECT_NE(d.Text(1020), "") << (int)f;
                d.Cancel();
            });
        }
    }
    AfxSetResourceHandle(m_hLibrary);
    FreeLibrary(hPack);
    platform::SetOwnResourcePackPath("");
}

// While the program runs the two edits show the exchange as the scan uses it: MU04 (constant address 01234,
// device 042) on line 0, one scan: the device edit "%.4X" of 42 and the address edit "%.4X" of 1234.
TEST_F(MuPageTest, LiveValuesFromTheRunRecords) {
    std::memcpy(Entry(4), kStart.data(), kStart.size());
    std::memcpy(program.m_cells + CoilPos(program, 0), "MU04", 4);
    host.m_program = program;
    CLadScan scan(host.m_program, host.m_state);
    scan.Start();
    scan.Scan();
    host.m_bRunning = true;
    OpenMu(4, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(1296), "002A");
        EXPECT_EQ(d.Text(1009), "04D2");
        for (int id : {1013, 1019, 1296, 1009, 1300, 1289, 1299, 1298})
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        EXPECT_TRUE(d.IsEnabled(1319));
        d.Ok();
    });
    EXPECT_EQ(Bytes0To9(4), kStart) << "the live values are not stored";
}

// The comment button's tool tip shows the comment as typed in this dialog before OK stores it: the pointer
// rests on the button (the program's comment), the user edits the comment, goes to the count list, types 0
// there (a key the list passes on), and rests on the button again. Cancel keeps the program's comment.
TEST_F(MuPageTest, CommentTipShowsTheTypedComment) {
    program.m_notes.SetNote("MU06", "pump 1");
    env.Respond().Expect(283, [](DialogDriver& d) {
        d.SetText(1169, "pump 2");
        d.Ok();
    });
    OpenMu(6, [&](DialogDriver& d) {
        auto* page = dynamic_cast<CBlockPageMU*>(CWnd::FromHandlePermanent(::GetParent(d.Control(1289))));
        ASSERT_NE(page, nullptr);
        const HWND button = d.Control(CBlockPage::kNoteButton);
        const auto restOnButton = [&] {
            platform::test::Move(page->GetSafeHwnd(), POINT{2, 2}); // off the button, on the page
            platform::test::Move(button, platform::test::Centre(button));
            env.Time().Advance(600);
            return CString(platform::ToolTipShownText(page->m_tip.GetSafeHwnd()));
        };
        EXPECT_EQ(restOnButton(), "pump 1");
        d.Click(CBlockPage::kNoteButton);
        d.Focus(1289);
        d.Press('0');
        EXPECT_EQ(restOnButton(), "pump 2") << "the comment as typed, before OK";
        d.Cancel();
    });
    EXPECT_EQ(program.m_notes.GetNote("MU06"), "pump 1");
}

} // namespace
} // namespace lad::test
