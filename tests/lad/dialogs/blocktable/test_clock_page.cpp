// The clock switch page on the real dialog: entry bytes from user actions, laid out by hand from the entry
// layout (byte 1 the mode, bytes 2-7 weekdays and times, a date range, or weekday, hour, minute and second,
// all packed BCD), the mode switches, OK's time and date checks with their texts and focus, the day rule
// when a field is left (and when Enter confirms while the field has the focus), the read-only state.
#include "BlockTableTestSupport.h"

#include "lad/dialogs/blocktable/BlockTableDlg.h"
#include "lad/dialogs/blocktable/BlockTableOpener.h"
#include "lad/dialogs/blocktable/ClockPage.h"

#include "common/dialogs/MessageDlg.h"

#include <array>
#include <cstring>
#include <functional>
#include <string>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

class ClockHost : public IBlockTableHost {
public:
    bool m_bRunning = false;
    bool m_bPolled = false;
    BlockClock m_clock{26, 12, 13, 21, 5, 9};
    bool ProgramRunning() const override { return m_bRunning; }
    bool LinkPolled() const override { return m_bPolled; }
    BlockClock LinkClock() const override { return m_clock; }
    int DocModelCode() const override { return 0x24; }
};

TEST(ClockPageRules, DaysOfMonthAndDayCodes) {
    EXPECT_EQ(CBlockPageR::DaysOfMonth(2, 3), 28);
    EXPECT_EQ(CBlockPageR::DaysOfMonth(2, 4), 29);
    EXPECT_EQ(CBlockPageR::DaysOfMonth(2, 0), 29); // year 00 is a leap year
    EXPECT_EQ(CBlockPageR::DaysOfMonth(11, 5), 30);
    EXPECT_EQ(CBlockPageR::DaysOfMonth(12, 5), 31);
    EXPECT_EQ(CBlockPageR::DaysOfMonth(13, 5), 31); // any other month value
    EXPECT_EQ(CBlockPageR::DayItem(7), 0);
    EXPECT_EQ(CBlockPageR::DayItem(0), 0);
    EXPECT_EQ(CBlockPageR::DayItem(5), 5);
    EXPECT_EQ(CBlockPageR::DayCode(0), 7);
    EXPECT_EQ(CBlockPageR::DayCode(3), 3);
}

class ClockPageTest : public LadDialogTest {
protected:
    CLadProgram program;
    ClockHost host;

    BYTE* Entry(int number) { return program.m_tblR + 10 * (number - 1) + 1; }
    INT_PTR OpenClock(int nNumber, std::function<void(DialogDriver&)> handler) {
        return OpenOnCell(env, program, host, "R", nNumber, std::move(handler));
    }
    std::array<BYTE, 7> Bytes1To7(int number) {
        std::array<BYTE, 7> b{};
        std::memcpy(b.data(), Entry(number) + 1, 7);
        return b;
    }
    static int Sel(DialogDriver& d, int id) { return (int)::SendMessage(d.Control(id), CB_GETCURSEL, 0, 0); }
};

TEST_F(ClockPageTest, EveryDayModeWorkedExample) {
    // Mode 1, first weekday item 0 (stored 7), last weekday item 5, on 07:30, off 18:00.
    const BYTE tag = Entry(3)[0], tail8 = Entry(3)[8], tail9 = Entry(3)[9];
    OpenClock(3, [&](DialogDriver& d) {
        d.SelectComboIndex(1019, 1);
        EXPECT_EQ(d.Text(1020), "Every day action mode");
        d.SelectComboIndex(1025, 0);
        d.SelectComboIndex(1034, 5);
        d.Type(1048, "07");
        d.Type(1049, "30");
        d.Type(1050, "18");
        d.Type(1051, "00");
        SaveArtefact(d.Window(), "blocktable-page-r.png");
        d.Ok();
    });
    EXPECT_EQ(Bytes1To7(3), (std::array<BYTE, 7>{0x10, 7, 5, 0x07, 0x30, 0x18, 0x00}));
    // Byte 0 and bytes 8, 9 are not the page's.
    EXPECT_EQ(Entry(3)[0], tag);
    EXPECT_EQ(Entry(3)[8], tail8);
    EXPECT_EQ(Entry(3)[9], tail9);
}

TEST_F(ClockPageTest, ModeSwitchesMoveTheDays) {
    const BYTE mode1[7] = {0x10, 7, 5, 0x07, 0x30, 0x18, 0x00};
    const struct {
        const char* name;
        int mode;
        std::array<BYTE, 7> bytes;
    } rows[] = {
        // The first weekday moves into byte 3, byte 2 holds 7, the times stay.
        {"to mode 4", 4, {0x40, 7, 7, 0x07, 0x30, 0x18, 0x00}},
        {"to mode 3", 3, {0x30, 1, 1, 1, 1, 1, 1}},
        {"to mode 0", 0, {0x00, 0, 0, 0, 0, 0, 0}},
        {"to mode 2", 2, {0x20, 7, 5, 0x07, 0x30, 0x18, 0x00}},
    };
    for (const auto& r : rows) {
        std::memcpy(Entry(4) + 1, mode1, 7);
        OpenClock(4, [&](DialogDriver& d) {
            d.SelectComboIndex(1019, r.mode);
            if (r.mode == 4) {
                EXPECT_TRUE(d.IsVisible(1052));
                EXPECT_FALSE(d.IsVisible(1034));
                EXPECT_FALSE(d.IsVisible(1050));
                EXPECT_EQ(d.Text(1048), "07");
                EXPECT_EQ(d.Text(1049), "30");
            }
            if (r.mode == 3) {
                for (int id : {1056, 1045, 1048, 1049, 1050, 1051})
                    EXPECT_EQ(d.Text(id), "01") << id;
                EXPECT_EQ(d.Text(1053), ".");
                EXPECT_FALSE(d.IsVisible(1025));
            }
            if (r.mode == 0) {
                EXPECT_FALSE(d.IsEnabled(1048));
            }
            d.Ok();
        });
        EXPECT_EQ(Bytes1To7(4), r.bytes) << r.name;
    }
}

TEST_F(ClockPageTest, WeeklyPulseToEveryDayAndBack) {
    const BYTE mode4[7] = {0x40, 7, 3, 0x12, 0x34, 0, 0x56};
    std::memcpy(Entry(5) + 1, mode4, 7);
    OpenClock(5, [&](DialogDriver& d) {
        EXPECT_EQ(Sel(d, 1025), 3);
        EXPECT_EQ(d.Text(1052), "56");
        // The time hint beside the row caption stays, as in every mode but the date range.
        EXPECT_TRUE(d.IsVisible(1217));
        EXPECT_EQ(d.Text(1217), "(Hour:Minute)");
        d.Type(1052, "07");
        d.SelectComboIndex(1025, 6);
        d.Ok();
    });
    EXPECT_EQ(Bytes1To7(5), (std::array<BYTE, 7>{0x40, 7, 6, 0x12, 0x34, 0, 0x07}));
    OpenClock(5, [&](DialogDriver& d) {
        d.SelectComboIndex(1019, 1); // the weekday goes back into byte 2
        d.Ok();
    });
    EXPECT_EQ(Bytes1To7(5), (std::array<BYTE, 7>{0x10, 6, 7, 0x12, 0x34, 0, 0x07}));
}

TEST_F(ClockPageTest, TimeChecks) {
    const struct {
        int field;
        const char* text;
        bool refused;
    } rows[] = {
        {1048, "24", true}, {1048, "23", false}, {1049, "60", true}, {1049, "59", false},
        {1050, "24", true}, {1051, "60", true},
    };
    for (const auto& r : rows) {
        const BYTE mode1[7] = {0x10, 1, 5, 0x07, 0x30, 0x18, 0x00};
        std::memcpy(Entry(6) + 1, mode1, 7);
        if (r.refused)
            env.Respond().Expect(158, [](DialogDriver& m) {
                // The program's own message dialog, as every message of the ladder editor.
                EXPECT_NE(std::string(static_cast<CMessageDlg*>(m.Dialog())->m_strText).find("Hour(0~23):Minute(0~59)"),
                          std::string::npos);
                m.Cancel();
            });
        const INT_PTR result = OpenClock(6, [&](DialogDriver& d) {
            d.Type(r.field, r.text);
            d.Ok();
            if (r.refused) {
                // After the message closes the wrong field still has the focus, its whole text selected.
                EXPECT_TRUE(d.HasFocus(r.field)) << r.text;
                const DWORD sel = (DWORD)::SendMessage(d.Control(r.field), EM_GETSEL, 0, 0);
                EXPECT_EQ(LOWORD(sel), 0) << r.text;
                EXPECT_EQ(HIWORD(sel), 2) << r.text;
                d.Cancel();
            }
        });
        EXPECT_EQ(result, r.refused ? IDCANCEL : IDOK) << r.field << " " << r.text;
        if (r.refused) {
            EXPECT_EQ(Entry(6)[4], 0x07) << "a refused OK writes nothing";
        }
    }
}

TEST_F(ClockPageTest, DateChecksInOrder) {
    const struct {
        const char* name;
        const char* startYear;
        const char* startMonth;
        const char* startDay;
        const char* endMonth;
        const char* endDay;
        int fault; // 0 passes
    } rows[] = {
        {"29 February 03", "03", "02", "29", "03", "01", 1049},
        {"29 February 04", "04", "02", "29", "03", "01", 0},
        {"start month 13", "04", "13", "01", "03", "01", 1048},
        {"both months wrong: the end month", "04", "13", "01", "14", "01", 1050},
        {"a wrong start day replaces the month", "04", "13", "32", "03", "01", 1049},
        {"the end day is reported at once", "04", "13", "32", "04", "31", 1051},
        {"31 December", "04", "12", "31", "12", "31", 0},
    };
    for (const auto& r : rows) {
        const BYTE mode3[7] = {0x30, 1, 1, 1, 1, 1, 1};
        std::memcpy(Entry(7) + 1, mode3, 7);
        if (r.fault != 0)
            env.Respond().Expect(158, [](DialogDriver& m) {
                // The program's own message dialog, as every message of the ladder editor.
                EXPECT_NE(std::string(static_cast<CMessageDlg*>(m.Dialog())->m_strText).find("Month(1~12)"),
                          std::string::npos);
                m.Cancel();
            });
        const INT_PTR result = OpenClock(7, [&](DialogDriver& d) {
            d.Type(1056, r.startYear);
            d.Type(1048, r.startMonth);
            d.Type(1049, r.startDay);
            d.Type(1050, r.endMonth);
            d.Type(1051, r.endDay);
            d.Ok();
            if (r.fault != 0) {
                EXPECT_TRUE(d.HasFocus(r.fault)) << r.name;
                d.Cancel();
            }
        });
        EXPECT_EQ(result, r.fault != 0 ? IDCANCEL : IDOK) << r.name;
    }
    EXPECT_EQ(Bytes1To7(7), (std::array<BYTE, 7>{0x30, 0x04, 0x01, 0x12, 0x31, 0x12, 0x31}));
}

TEST_F(ClockPageTest, DayZeroBecomesOneWhenLeftOrConfirmed) {
    const BYTE mode3[7] = {0x30, 5, 6, 3, 4, 5, 6};
    std::memcpy(Entry(8) + 1, mode3, 7);
    OpenClock(8, [&](DialogDriver& d) {
        d.Type(1049, "00");
        d.Focus(1050); // leaving the start day
        d.Type(1051, "00");
        d.Press(VK_RETURN); // Enter while the end day still has the focus
    });
    EXPECT_EQ(Entry(8)[5], 0x01);
    EXPECT_EQ(Entry(8)[7], 0x01);
}

TEST_F(ClockPageTest, ReadOnlyWhileRunningShowsTheRelaysDate) {
    const BYTE mode3[7] = {0x30, 5, 6, 3, 4, 5, 6};
    std::memcpy(Entry(9) + 1, mode3, 7);
    host.m_bRunning = true;
    OpenClock(9, [&](DialogDriver& d) {
        for (int id : {1013, 1019, 1045, 1056, 1048, 1049, 1050, 1051})
            EXPECT_FALSE(d.IsEnabled(id)) << id;
        EXPECT_EQ(d.Text(1008), "26.12.13");
        d.Cancel();
    });
    host.m_bPolled = true;
    const BYTE mode4[7] = {0x40, 7, 3, 0x12, 0x34, 0, 0x56};
    std::memcpy(Entry(9) + 1, mode4, 7);
    OpenClock(9, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(1008), "21:05:09");
        EXPECT_FALSE(d.IsEnabled(1052));
        d.Cancel();
    });
}

// A damaged mode (here 15) shows no mode and its own bytes as modes 1 and 2 show them (not the fields as the
// entry shown before left them); a mode chosen then is stored.
TEST_F(ClockPageTest, DamagedModeStaysUsable) {
    const BYTE mode1[7] = {0x10, 1, 5, 0x07, 0x30, 0x18, 0x00};
    std::memcpy(Entry(1) + 1, mode1, 7);
    Entry(2)[1] = 0xF0, Entry(2)[4] = 0x06, Entry(2)[5] = 0x45;
    OpenClock(1, [&](DialogDriver& d) {
        d.SelectComboIndex(CBlockPage::kNumberCombo, 1);
        EXPECT_EQ(Sel(d, 1019), -1);
        EXPECT_EQ(d.Text(1048), "06");
        EXPECT_EQ(d.Text(1049), "45");
        EXPECT_EQ(d.Text(1050), "00");
        d.SelectComboIndex(1019, 2);
        d.Ok();
    });
    EXPECT_EQ(Entry(2)[1], 0x20);
}

TEST_F(ClockPageTest, ModeBeyondFourTakesTheCaptionAfterTheModeCaptions) {
    // The caption of mode m is the m-th string after the mode 0 caption, for a mode byte beyond 4 too.
    const struct {
        BYTE modeByte;
        const char* caption;
    } rows[] = {{0x50, "Week:"}, {0x60, "Year(On->Off)"}, {0x40, "weekly pulse action mode"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.caption);
        Entry(4)[1] = row.modeByte;
        OpenClock(4, [&](DialogDriver& d) {
            EXPECT_EQ(d.Text(1020), CString(row.caption));
            d.Ok();
        });
    }
}

} // namespace
} // namespace lad::test
