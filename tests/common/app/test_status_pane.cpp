// The status pane forms as each editor numbers its panes, and the firmware text of a mode reply.
#include "common/app/StatusPane.h"

#include <gtest/gtest.h>

namespace {

// QuarnLAD's six panes: name, version, run state and model after a blank and their label, the link state
// after a blank, the station after its label.
constexpr StatusPaneForm kLadPanes[] = {
    StatusPaneForm::SpacedLabel, StatusPaneForm::SpacedLabel, StatusPaneForm::SpacedLabel,
    StatusPaneForm::SpacedValue, StatusPaneForm::SpacedLabel, StatusPaneForm::Label,
};

TEST(StatusPane, FormsOfEachPane) {
    struct Case {
        int pane;
        const char* indicator;
        const char* value;
        const char* text;
    };
    const Case cases[] = {
        {0, "None.cli", "a.cli", " a.cli"}, // no colon: no label
        {1, "Ver: x.x", "3.1", " Ver:3.1"},
        {2, "Run:Sim: Stop", "Run", " Run:Sim:Run"}, // up to the last colon
        {3, "OFFLINE", "ONLINE", " ONLINE"},
        {4, "Model: Zeph-10HR-A", "Zeph-12HR-D", " Model:Zeph-12HR-D"},
        {5, "ID:00", "07", "ID:07"},
        {6, "x:", "y", ""}, // past the last pane
        {-1, "x:", "y", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatusPaneText(kLadPanes, c.pane, c.indicator, c.value), CString(c.text)) << c.pane;
    const StatusPaneForm none[] = {StatusPaneForm::None};
    EXPECT_EQ(StatusPaneText(none, 0, "x:", "y"), CString(""));
}

TEST(StatusPane, FirmwareOfTheModeReply) {
    struct Case {
        BYTE major, minor;
        bool ok;
        const char* text;
        float version;
    };
    const Case cases[] = {
        {'3', '1', true, "3.1", 3.1f}, {'2', '5', true, "2.5", 2.5f}, {'0', '0', true, "0.0", 0.0f},
        {'A', '1', false, "", 0.0f},   {'3', ':', false, "", 0.0f},   {'/', '9', false, "", 0.0f},
    };
    for (const Case& c : cases) {
        CString text = "";
        float version = 0.0f;
        EXPECT_EQ(FirmwareFromModeReply(c.major, c.minor, text, version), c.ok) << c.major << c.minor;
        EXPECT_EQ(text, CString(c.text));
        EXPECT_FLOAT_EQ(version, c.version);
    }
    EXPECT_STREQ(kNoFirmwareText, "*.*");
}

} // namespace
