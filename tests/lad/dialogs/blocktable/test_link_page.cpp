// The data link page on the real dialog: entry bytes from user choices, laid out by hand (byte 1 bits in the
// high nibble and the mode in the low one, bytes 2 and 3 the bit run, byte 4 the first link word in BCD), the
// station's own link words in mode 1, the lists bounded by the run's kind, the read-only state.
#include "BlockTableTestSupport.h"

#include "lad/dialogs/blocktable/BlockTableDlg.h"
#include "lad/dialogs/blocktable/BlockTableOpener.h"
#include "lad/dialogs/blocktable/LinkPage.h"

#include <cstring>
#include <functional>
#include <vector>

namespace lad::test {
namespace {

using platform::test::DialogDriver;
using Bytes = std::vector<BYTE>;

class LinkHost : public IBlockTableHost {
public:
    bool m_bRunning = false;
    int m_nStation = 2;
    bool ProgramRunning() const override { return m_bRunning; }
    int StationId() const override { return m_nStation; }
    int DocModelCode() const override { return 0x24; }
};

class LinkPageTest : public LadDialogTest {
protected:
    CLadProgram program;
    LinkHost host;

    BYTE* Entry(int number) { return program.m_tblL + 10 * (number - 1) + 1; }
    Bytes Bytes1To4(int number) { return Bytes(Entry(number) + 1, Entry(number) + 5); }
    INT_PTR OpenLink(int nNumber, std::function<void(DialogDriver&)> handler) {
        return OpenOnCell(env, program, host, "L", nNumber, std::move(handler));
    }
    static int Count(DialogDriver& d, int id) { return (int)::SendMessage(d.Control(id), CB_GETCOUNT, 0, 0); }
};

TEST(LinkPageRules, LastNumbers) {
    EXPECT_EQ(CBlockPageL::LastNumber('I', false), 12);
    EXPECT_EQ(CBlockPageL::LastNumber('Q', false), 8);
    EXPECT_EQ(CBlockPageL::LastNumber('M', true), 15);
    EXPECT_EQ(CBlockPageL::LastNumber('M', false), 63);
    EXPECT_EQ(CBlockPageL::LastNumber('N', false), 63);
    EXPECT_EQ(CBlockPageL::LastNumber('Z', false), 1);
}

TEST_F(LinkPageTest, SendModeUsesTheStationsWords) {
    const BYTE e[4] = {0x41, 'I', 0x03, 0x57};
    std::memcpy(Entry(1) + 1, e, 4);
    OpenLink(1, [&](DialogDriver& d) {
        EXPECT_EQ(ComboText(d, 1070), "W17-20");
        EXPECT_FALSE(d.IsEnabled(1070));
        EXPECT_EQ(ComboText(d, 1069), "I03-06");
        EXPECT_EQ(d.Text(1020), "Send to the link words");
        SaveArtefact(d.Window(), "blocktable-page-l.png");
        d.Ok();
    });
    EXPECT_EQ(Bytes1To4(1), (Bytes{0x41, 'I', 0x03, 0x17}));
}

TEST_F(LinkPageTest, Choices) {
    using Act = std::function<void(DialogDriver&)>;
    const struct {
        const char* name;
        Bytes start;
        Act act;
        Bytes bytes;
    } rows[] = {
        {"receive block W33 shown", {0x22, 'M', 0x3C, 0x33}, [](DialogDriver& d) {
             EXPECT_EQ((int)::SendMessage(d.Control(1069), CB_GETCURSEL, 0, 0), 4);
             EXPECT_EQ(Count(d, 1071), 4) << "M3C takes 1 to 4 bits";
         },
         {0x22, 'M', 0x3C, 0x33}},
        {"receive: block W57", {0x22, 'M', 0x01, 0x33}, [](DialogDriver& d) { d.SelectComboIndex(1069, 7); },
         {0x22, 'M', 0x01, 0x57}},
        {"kind I to Q resets the first number", {0x22, 'I', 0x05, 0x01},
         [](DialogDriver& d) { d.SelectComboIndex(1070, 2); }, {0x22, 'Q', 0x01, 0x01}},
        {"the same kind again changes nothing", {0x22, 'I', 0x05, 0x01},
         [](DialogDriver& d) { d.SelectComboIndex(1070, 0); }, {0x22, 'I', 0x05, 0x01}},
        {"bits 3", {0x21, 'Y', 0x01, 0x17}, [](DialogDriver& d) { d.SelectComboIndex(1071, 2); },
         {0x31, 'Y', 0x01, 0x17}},
        {"first number Y05", {0x21, 'Y', 0x01, 0x17}, [](DialogDriver& d) { d.SelectComboIndex(1025, 4); },
         {0x21, 'Y', 0x05, 0x17}},
        {"mode 2", {0x21, 'Y', 0x01, 0x17}, [](DialogDriver& d) { d.SelectComboIndex(1019, 1); },
         {0x22, 'Y', 0x01, 0x17}},
    };
    for (const auto& r : rows) {
        std::memcpy(Entry(3) + 1, r.start.data(), 4);
        OpenLink(3, [&](DialogDriver& d) {
            r.act(d);
            d.Ok();
        });
        EXPECT_EQ(Bytes1To4(3), r.bytes) << r.name;
    }
}

TEST_F(LinkPageTest, BasicModelAndReadOnly) {
    program.m_bBasicModel = 1;
    const BYTE e[4] = {0x12, 'M', 0x0F, 0x01};
    std::memcpy(Entry(2) + 1, e, 4);
    OpenLink(2, [&](DialogDriver& d) {
        EXPECT_EQ(Count(d, 1070), 5) << "no N on a basic model";
        EXPECT_EQ(Count(d, 1025), 15);
        d.Cancel();
    });
    program.m_bBasicModel = 0;
    host.m_bRunning = true;
    OpenLink(2, [&](DialogDriver& d) {
        for (int id : {1013, 1019, 1025, 1069, 1070, 1071})
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        d.Cancel();
    });
}

} // namespace
} // namespace lad::test
