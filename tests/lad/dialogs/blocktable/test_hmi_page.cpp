// The HMI display page on the real dialog: the display mode in the high nibble of entry byte 1 (0x10
// display, 0x20 no display, the low nibble kept), the lists by model, the screen editor reached through the
// host's seat (a fake editor here) and what the page and the dialog hold after the editor's OK.
#include "BlockTableTestSupport.h"

#include "lad/dialogs/blocktable/HmiPage.h"

#include <array>
#include <functional>
#include <optional>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

// The editor's seat: records what it was opened with; its "OK" writes the given display modes into the
// program as the real editor does.
class HmiHost : public IBlockTableHost {
public:
    explicit HmiHost(CLadProgram& program) : m_program(program) {}
    bool m_bRunning = false;
    int m_nOpenedOn = -1;
    std::array<bool, 31> m_modeOne{};
    std::optional<std::array<BYTE, 31>> m_written; // none: the editor is cancelled
    bool ProgramRunning() const override { return m_bRunning; }
    int DocModelCode() const override { return 0x24; }
    bool EditHmiScreens(CWnd*, int nScreen, const std::array<bool, 31>& modeOne) override {
        m_nOpenedOn = nScreen;
        m_modeOne = modeOne;
        if (!m_written)
            return false;
        for (int s = 0; s < 31; ++s)
            m_program.m_tblH[1 + 10 * s + 1] = (*m_written)[(size_t)s];
        return true;
    }

private:
    CLadProgram& m_program;
};

class HmiPageTest : public LadDialogTest {
protected:
    CLadProgram program;
    HmiHost host{program};

    BYTE& Mode(int number) { return program.m_tblH[1 + 10 * (number - 1) + 1]; }
    INT_PTR OpenH(int nNumber, std::function<void(DialogDriver&)> handler) {
        return OpenOnCell(env, program, host, "H", nNumber, std::move(handler));
    }
};

TEST_F(HmiPageTest, ModesShownAndChosen) {
    const struct {
        const char* name;
        BYTE start;
        int choose; // -1: none
        const char* selected;
        const char* caption;
        BYTE bytes;
    } rows[] = {
        {"mode 2 shown, mode 1 chosen", 0x20, 0, "2", "No display", 0x10},
        {"mode 1 shown, mode 2 chosen, low nibble kept", 0x15, 1, "1", "Display", 0x25},
        {"no mode shown", 0x00, -1, "", "", 0x00},
        {"a damaged mode shows nothing", 0x70, -1, "", "", 0x70},
    };
    for (const auto& r : rows) {
        Mode(4) = r.start;
        OpenH(4, [&](DialogDriver& d) {
            EXPECT_EQ(ComboText(d, 1019), r.selected) << r.name;
            EXPECT_EQ(d.Text(1020), r.caption) << r.name;
            EXPECT_EQ(d.Text(1043), "(1~2)");
            if (r.choose >= 0) {
                d.SelectComboIndex(1019, r.choose);
                EXPECT_TRUE(d.HasFocus(1019));
            }
            d.Ok();
        });
        EXPECT_EQ(Mode(4), r.bytes) << r.name;
    }
}

TEST_F(HmiPageTest, ListsByModel) {
    OpenH(1, [&](DialogDriver& d) {
        EXPECT_EQ((int)::SendMessage(d.Control(1013), CB_GETCOUNT, 0, 0), 31);
        EXPECT_EQ(d.Text(1014), "(01-1F)");
        SaveArtefact(d.Window(), "blocktable-page-h.png");
        d.Cancel();
    });
    program.m_bBasicModel = 1;
    OpenH(1, [&](DialogDriver& d) {
        EXPECT_EQ((int)::SendMessage(d.Control(1013), CB_GETCOUNT, 0, 0), 15);
        EXPECT_EQ(d.Text(1014), "(01-0F)");
        d.Cancel();
    });
}

TEST_F(HmiPageTest, NumberChangeDropsTheEdit) {
    Mode(3) = 0x10;
    Mode(4) = 0x10;
    OpenH(3, [&](DialogDriver& d) {
        d.SelectComboIndex(1019, 1);
        d.SelectComboIndex(1013, 3);
        d.SelectComboIndex(1013, 2);
        EXPECT_EQ(ComboText(d, 1019), "1") << "H03 shows its mode as handed over";
        d.Ok();
    });
    EXPECT_EQ(Mode(3), 0x10);
}

TEST_F(HmiPageTest, EditorOpensOnTheScreenWithThePagesModes) {
    for (int n = 1; n <= 31; ++n)
        Mode(n) = 0x20;
    Mode(2) = 0x10;
    Mode(9) = 0x11; // a low nibble set: not a mode-1 screen for the editor
    OpenH(5, [&](DialogDriver& d) {
        d.SelectComboIndex(1019, 0); // H05 to mode 1, not yet in the program
        d.Click(1321);
        d.Cancel();
    });
    EXPECT_EQ(host.m_nOpenedOn, 4);
    for (int s = 0; s < 31; ++s)
        EXPECT_EQ(host.m_modeOne[(size_t)s], s == 1 || s == 4) << "screen " << s + 1;
}

// The editor writes the program itself; the dialog's OK afterwards keeps what it wrote (it used to write the
// page's older copy over it).
TEST_F(HmiPageTest, OkAfterTheEditorKeepsTheEditorsModes) {
    for (int n = 1; n <= 31; ++n)
        Mode(n) = 0x10;
    std::array<BYTE, 31> written{};
    written.fill(0x10);
    written[1] = 0x20; // H02
    written[6] = 0x20; // H07
    host.m_written = written;
    OpenH(2, [&](DialogDriver& d) {
        d.SelectComboIndex(1019, 0);
        d.Click(1321);
        EXPECT_EQ(ComboText(d, 1019), "2") << "the page shows what the editor stored";
        EXPECT_EQ(d.Text(1020), "No display");
        d.SelectComboIndex(1013, 6);
        EXPECT_EQ(ComboText(d, 1019), "2") << "H07 as the editor stored it";
        d.Ok();
    });
    EXPECT_EQ(Mode(2), 0x20);
    EXPECT_EQ(Mode(7), 0x20);
    EXPECT_EQ(Mode(1), 0x10);
}

TEST_F(HmiPageTest, EditorCancelledKeepsThePagesEdit) {
    Mode(6) = 0x10;
    OpenH(6, [&](DialogDriver& d) {
        d.SelectComboIndex(1019, 1);
        d.Click(1321);
        EXPECT_EQ(ComboText(d, 1019), "2");
        d.Ok();
    });
    EXPECT_EQ(Mode(6), 0x20);
}

TEST_F(HmiPageTest, ReadOnlyWhileRunning) {
    host.m_bRunning = true;
    Mode(1) = 0x10;
    OpenH(1, [&](DialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(1013));
        EXPECT_FALSE(d.IsEnabled(1019));
        EXPECT_TRUE(d.IsEnabled(1319));
        d.Cancel();
    });
}

} // namespace
} // namespace lad::test
