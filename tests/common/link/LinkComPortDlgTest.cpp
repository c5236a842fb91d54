// The Link Com Port dialog on the program's own templates (FBD and LAD libraries), under the responder,
// against the relay emulator on a pseudo-terminal and loopback TCP and an emulated Ethernet link module: what
// it offers in each state, its two layouts, OK opening the link and writing the settings file to the config
// folder, the range edits, the close button, and re-addressing a module.
#include "common/link/dialogs/LinkComPortDlg.h"
#include "platform/os/Resource.h"
#include "platform/core/Clock.h"
#include "platform/ui/DisplayBackend.h"
#include "platform/serial/SerialSettings.h"
#include "platform/testing/Input.h"
#include "platform/ui/ToolTipCtrl.h"
#include "platform/ui/Ui.h"
#include "tests/common/link/UiLinkFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using platform::test::DialogDriver;
using namespace linkdlg;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Str(const CString& s) {
    return std::string((const char*)s);
}

// The control's rectangle in the dialog's client area.
RECT ClientRect(DialogDriver& d, int id) {
    RECT r = d.Read(id).rect;
    ::ScreenToClient(d.Window(), reinterpret_cast<POINT*>(&r.left));
    ::ScreenToClient(d.Window(), reinterpret_cast<POINT*>(&r.right));
    return r;
}

int ClientHeight(DialogDriver& d) {
    RECT r{};
    ::GetClientRect(d.Window(), &r);
    return r.bottom - r.top;
}

class LinkComPortDlgTest : public UiLinkFixture {
protected:
    void SetUp() override {
        UiLinkFixture::SetUp();
        m_previousResources = AfxGetResourceHandle();
        UseLibrary("VEVuvu.dll");
        // The address fields of the module dialogs are the window layer's IP address control.
        ASSERT_TRUE(platform::IsWindowClassRegistered("SysIPAddress32"));
    }
    void TearDown() override {
        AfxSetResourceHandle(m_previousResources);
        UiLinkFixture::TearDown();
    }
    void UseLibrary(const char* name) {
        HINSTANCE pack = ::LoadLibrary(CString(QUARN_BIN_DIR) + "\\" + name);
        ASSERT_NE(pack, nullptr) << name;
        AfxSetResourceHandle(pack);
    }
    std::string FilePath() { return ConfigFolder() + "/zephcomfile.ini"; }
    void WriteSettings(const std::string& text) {
        std::filesystem::create_directories(ConfigFolder());
        std::ofstream(FilePath(), std::ios::binary) << text;
    }
    // The file naming the emulated module, with the user's name for it.
    void KnowTheModule(const char* port = "TCPIP") {
        WriteSettings(std::string(port) + "\n" +
                      (std::string(port) == "TCPIP" ? std::string(kModuleMac) + "\n" : "") + "1\n" +
                      kModuleMac + "\nPump room\n");
    }
    bool ExchangeWorks() {
        CRelayProtocol p(RelayProgram::Fbd, &m_owner);
        BYTE f[16], reply[CRelayProtocol::kReplyRoom];
        p.BuildModeReadFrame(f);
        return p.SendCommand(f, 3, reply) == CRelayProtocol::kReplyOk;
    }

    HINSTANCE m_previousResources = nullptr;
};

} // namespace

TEST_F(LinkComPortDlgTest, SerialPortOffersTheShortLayoutAndOkOpensTheLink) {
    CLinkComPortDlg dlg(nullptr, &m_owner);
    Env().Respond().Expect(kLinkComPortTemplate, [&](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), "Link Com Port");
        // No file: the first port; a serial port shows no module part.
        // The port list shows the names as the system lists them.
        EXPECT_EQ(d.Text(kPortCombo), "COM3");
        EXPECT_EQ(d.Checked(kLinkSerial), BST_CHECKED);
        EXPECT_EQ(d.Text(kModuleButton), "No module");
        EXPECT_FALSE(d.IsEnabled(kModuleCombo));
        EXPECT_FALSE(d.IsEnabled(kModuleButton));
        EXPECT_FALSE(d.IsVisible(kTcpGroup));
        EXPECT_FALSE(d.IsVisible(kModuleCombo));
        EXPECT_FALSE(d.IsEnabled(kCloseLink));
        EXPECT_TRUE(d.IsEnabled(IDOK));
        // The project's station number is the default; the range edits wait for the search choice.
        EXPECT_EQ(d.Checked(kStationOwn), BST_CHECKED);
        EXPECT_FALSE(d.IsEnabled(kSearchFrom));
        EXPECT_EQ(d.Text(kSearchFrom), "0");
        EXPECT_EQ(d.Text(kSearchTo), "99");
        // Short layout: the lower block moved up by the TCP/IP part (100 px); the dialog ends at 1407.
        EXPECT_EQ(ClientRect(d, IDOK).top, 176);
        EXPECT_EQ(ClientRect(d, kLowerTop).top, 82);
        EXPECT_EQ(ClientHeight(d), 206);
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.m_bPortOpened);
    EXPECT_EQ(dlg.m_nLinkType, 0);
    EXPECT_EQ(dlg.m_nSearchStation, 0);
    EXPECT_TRUE(g_link.IsOpen());
    EXPECT_TRUE(ExchangeWorks());
    EXPECT_EQ(ReadFile(FilePath()), "COM3\n");
    EXPECT_TRUE(m_owner.messages.empty());
}

TEST_F(LinkComPortDlgTest, TcpIpWithADiscoveredModuleOpensOverLoopback) {
    KnowTheModule();
    CLinkComPortDlg dlg(nullptr, &m_owner);
    Env().Respond().Expect(kLinkComPortTemplate, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(kPortCombo), "TCPIP");
        EXPECT_EQ(d.Checked(kLinkTcpIp), BST_CHECKED);
        // The module found, named from the file, chosen as last time.
        EXPECT_TRUE(d.IsEnabled(kModuleCombo));
        EXPECT_EQ(d.Text(kModuleCombo), kModuleMac);
        EXPECT_EQ(d.Text(kModuleButton), "127.0.0.1(Pump room)");
        EXPECT_TRUE(d.IsEnabled(kModuleButton));
        EXPECT_TRUE(d.IsEnabled(kLinkSerial));
        // Full layout.
        EXPECT_TRUE(d.IsVisible(kTcpGroup));
        EXPECT_EQ(ClientRect(d, IDOK).top, 276);
        EXPECT_EQ(ClientHeight(d), 306);
        // Search a range; the edits clamp what they are given.
        d.Click(kStationSearch);
        EXPECT_TRUE(d.IsEnabled(kSearchFrom));
        d.Type(kSearchFrom, "5");
        d.Type(kSearchTo, "40");
        d.SetText(kSearchTo, "150");
        EXPECT_EQ(d.Text(kSearchTo), "40");
        d.SetText(kSearchFrom, "-3");
        EXPECT_EQ(d.Text(kSearchFrom), "0");
        d.SetText(kSearchFrom, "7");
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.m_bPortOpened);
    EXPECT_EQ(dlg.m_nLinkType, 1);
    EXPECT_EQ(dlg.m_nSearchStation, 1);
    EXPECT_EQ(dlg.m_nSearchFrom, 7);
    EXPECT_EQ(dlg.m_nSearchTo, 40);
    EXPECT_EQ(Str(dlg.m_strButtonText), "127.0.0.1(Pump room)");
    EXPECT_TRUE(ExchangeWorks()) << "the link reaches the emulator's TCP port";
    EXPECT_EQ(ReadFile(FilePath()),
              "TCPIP\n" + std::string(kModuleMac) + "\n1\n" + kModuleMac + "\nPump room\n");
}

// A module nobody named shows its address and empty brackets; Open writes its name as a blank, which the
// next dialog reads back and shows between the brackets.
TEST_F(LinkComPortDlgTest, ANamelessModuleShowsItsBracketsBeforeAndAfterTheFile) {
    WriteSettings("TCPIP\n");
    CLinkComPortDlg first(nullptr, &m_owner);
    Env().Respond().Expect(kLinkComPortTemplate, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(kModuleCombo), kModuleMac);
        EXPECT_EQ(d.Text(kModuleButton), "127.0.0.1()");
        d.Ok();
    });
    ASSERT_EQ(first.DoModal(), IDOK);
    ASSERT_TRUE(first.m_bPortOpened);
    EXPECT_EQ(ReadFile(FilePath()), "TCPIP\n" + std::string(kModuleMac) + "\n1\n" + kModuleMac + "\n \n");
    ASSERT_EQ(g_link.Close(), 0);

    CLinkComPortDlg second(nullptr, &m_owner);
    Env().Respond().Expect(kLinkComPortTemplate, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(kModuleButton), "127.0.0.1( )");
        d.Cancel();
    });
    EXPECT_EQ(second.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_owner.messages.empty());
}

// A module that answers the query twice is two entries of the module list, in arrival order: the list holds its
// MAC twice, both take the file's name, and Open writes the count 2 and both pairs, as the dialog takes the
// discovery's list.
TEST_F(LinkComPortDlgTest, AModuleAnsweringTwiceIsListedTwice) {
    KnowTheModule();
    m_module.SetAnswerTwice(true);
    CLinkComPortDlg dlg(nullptr, &m_owner);
    Env().Respond().Expect(kLinkComPortTemplate, [&](DialogDriver& d) {
        EXPECT_EQ(::SendMessage(d.Control(kModuleCombo), CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(d.Text(kModuleCombo), kModuleMac);
        EXPECT_EQ(d.Text(kModuleButton), "127.0.0.1(Pump room)");
        d.SelectComboIndex(kModuleCombo, 1);
        EXPECT_EQ(d.Text(kModuleButton), "127.0.0.1(Pump room)");
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.m_bPortOpened);
    EXPECT_TRUE(ExchangeWorks());
    const std::string pair = std::string(kModuleMac) + "\nPump room\n";
    EXPECT_EQ(ReadFile(FilePath()), "TCPIP\n" + std::string(kModuleMac) + "\n2\n" + pair + pair);
}

TEST_F(LinkComPortDlgTest, RangeEditsKeepOrClampTheirValues) {
    struct Case {
        int id;
        const char* given;
        const char* shown;
    } cases[] = {
        {kSearchTo, "150", "99"},  {kSearchTo, "-3", "99"},   {kSearchTo, "12", "12"},
        {kSearchTo, "100", "99"},  {kSearchFrom, "150", "0"}, {kSearchFrom, "-3", "0"},
        {kSearchFrom, "99", "99"}, {kSearchFrom, "4x", "0"}, // not a number: the previous value comes back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.given) + " into " + std::to_string(c.id));
        CLinkComPortDlg dlg(nullptr, &m_owner);
        Env().Respond().Expect(kLinkComPortTemplate, [&](DialogDriver& d) {
            d.Click(kStationSearch);
            d.SetText(c.id, c.given);
            EXPECT_EQ(d.Text(c.id), c.shown);
            d.Cancel();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    EXPECT_FALSE(g_link.IsOpen());
}

TEST_F(LinkComPortDlgTest, ChoosingTcpIpScansAndSwitchesTheLayout) {
    CLinkComPortDlg dlg(nullptr, &m_owner);
    Env().Respond().Expect(kLinkComPortTemplate, [&](DialogDriver& d) {
        ASSERT_EQ(d.Text(kPortCombo), CString("COM3"));
        EXPECT_EQ(ClientHeight(d), 206);
        d.SelectComboIndex(kPortCombo, 1);
        EXPECT_EQ(d.Checked(kLinkTcpIp), BST_CHECKED);
        EXPECT_EQ(ClientHeight(d), 306);
        EXPECT_TRUE(d.IsVisible(kModuleCombo));
        EXPECT_TRUE(d.IsEnabled(kModuleCombo));
        EXPECT_EQ(d.Text(kModuleCombo), kModuleMac);
        EXPECT_EQ(d.Text(kModuleButton), "127.0.0.1()"); // a module without a name: empty brackets
        // The tool tip of the module button shows its caption once the pointer rests on it.
        platform::test::Move(d.Control(kModuleButton), platform::test::Centre(d.Control(kModuleButton)));
        Env().Time().Advance(600);
        bool tipShown = false;
        for (HWND w : Env().LiveTopLevelWindows())
            if (Str(platform::GetWindowClassName(w)) == "tooltips_class32" &&
                Str(platform::ToolTipShownText(w)) == "127.0.0.1()")
                tipShown = true;
        EXPECT_TRUE(tipShown);
        // The pointer leaves the button: the tip goes.
        platform::test::Move(d.Window(), POINT{5, 5});
        // Back to the serial port.
        d.SelectComboIndex(kPortCombo, 0);
        EXPECT_EQ(d.Checked(kLinkSerial), BST_CHECKED);
        EXPECT_EQ(ClientHeight(d), 206);
        EXPECT_FALSE(d.IsEnabled(kModuleCombo));
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(dlg.m_bPortOpened);
    EXPECT_FALSE(g_link.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(FilePath())) << "Cancel writes nothing";
}

// The TCP/IP part's group box, greyed when the dialog opened on a serial port, stays as it was when the user
// then chooses TCPIP: choosing a port enables the module combo and button, not the group box.
TEST_F(LinkComPortDlgTest, ChoosingTcpIpLeavesTheGroupBoxAsTheDialogStartedIt) {
    CLinkComPortDlg dlg(nullptr, &m_owner);
    Env().Respond().Expect(kLinkComPortTemplate, [&](DialogDriver& d) {
        ASSERT_EQ(d.Text(kPortCombo), CString("COM3"));
        EXPECT_FALSE(d.IsEnabled(kTcpGroup));
        d.SelectComboIndex(kPortCombo, 1);
        EXPECT_TRUE(d.IsEnabled(kModuleCombo));
        EXPECT_TRUE(d.IsEnabled(kModuleButton));
        EXPECT_FALSE(d.IsEnabled(kTcpGroup));
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// The program's own discovery waits (2 ms between answers, 500 ms for the first) and the module answering 20
// ms after the query, as one behind a wireless network or on a busy PC does: the first TCP/IP search of
// either editor's dialog lists it.
TEST_F(LinkComPortDlgTest, TheFirstSearchFindsAModuleAnsweringLate) {
    platform::SetSerialDiscovery("127.0.0.1", m_module.Port(), 0, 2);
    m_module.SetAnswerDelayMs(20);
    for (const bool lad : {false, true}) {
        SCOPED_TRACE(lad ? "QuarnLAD" : "QuarnFBD");
        if (lad) {
            UseLibrary("laddll.dll");
            g_link.SetProgram(RelayProgram::Lad);
        }
        WriteSettings("COM3\n");
        CLinkComPortDlg dlg(nullptr, &m_owner);
        Env().Respond().Expect(kLinkComPortTemplate, [&](DialogDriver& d) {
            d.Click(kLinkTcpIp);
            EXPECT_EQ(d.Text(kPortCombo), "TCPIP");
            EXPECT_TRUE(d.IsEnabled(kModuleCombo));
            EXPECT_EQ(d.Text(kModuleCombo), kModuleMac);
            d.Cancel();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

// The port list names the serial devices present as the system names them (a USB adapter "…/ttyUSB0"), after
// the ports the profile maps to COM names; the device chosen opens, and the settings file keeps its name,
// which chooses it again in the next dialog.
TEST_F(LinkComPortDlgTest, ThePortListNamesThePresentDevicesAsTheSystemDoes) {
    const std::string devices = Env().Folder() + "/dev";
    std::filesystem::create_directories(devices);
    // The adapter leads to the relay (the emulator's pseudo-terminal); a second one is only listed.
    std::filesystem::create_symlink(m_server.PtyPath(), devices + "/ttyUSB0");
    std::ofstream(devices + "/ttyACM0") << "";
    std::ofstream(devices + "/console") << "";
    platform::SetSerialDeviceFolder(devices);
    platform::SetSerialDeviceListing(true);
    const std::string usb = devices + "/ttyUSB0", acm = devices + "/ttyACM0";
    CLinkComPortDlg dlg(nullptr, &m_owner);
    Env().Respond().Expect(kLinkComPortTemplate, [&](DialogDriver& d) {
        const HWND combo = d.Control(kPortCombo);
        std::vector<std::string> listed;
        for (int i = 0; i < (int)::SendMessage(combo, CB_GETCOUNT, 0, 0); ++i) {
            char text[512] = {};
            ::SendMessage(combo, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
            listed.emplace_back(text);
        }
        EXPECT_EQ(listed, (std::vector<std::string>{"COM3", usb, acm, "TCPIP"}));
        d.SelectComboIndex(kPortCombo, 1);
        EXPECT_EQ(Str(d.Text(kPortCombo)), usb);
        EXPECT_EQ(d.Checked(kLinkSerial), BST_CHECKED);
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.m_bPortOpened);
    EXPECT_TRUE(ExchangeWorks()) << "the adapter reaches the relay";
    EXPECT_EQ(ReadFile(FilePath()), usb + "\n");
    ASSERT_EQ(g_link.Close(), 0);

    CLinkComPortDlg again(nullptr, &m_owner);
    Env().Respond().Expect(kLinkComPortTemplate, [&](DialogDriver& d) {
        EXPECT_EQ(Str(d.Text(kPortCombo)), usb);
        d.Cancel();
    });
    EXPECT_EQ(again.DoModal(), IDCANCEL);
}

// Choosing TCP/IP in QuarnLAD waits a second before the discovery asks: the screen shows the choice made (the
// port list closed, TCPIP in the box, the TCP/IP part drawn, nothing left to paint) with the busy cursor over
// it for the whole wait, and the arrow again once the module is listed. Opening the dialog on TCPIP (the
// file's choice) scans under the busy cursor too.
TEST_F(LinkComPortDlgTest, QuarnLadShowsTheBusyCursorWhileTheDiscoveryWaits) {
    UseLibrary("laddll.dll");
    g_link.SetProgram(RelayProgram::Lad);
    struct Change {
        bool wait = false;
        int64_t atMs = 0;
        bool dropped = false;
        bool unpainted = false;
        std::string port;
    };
    // What the screen shows at each change of the cursor: the display is told of every change.
    struct Recorder : platform::IDisplayBackend {
        std::vector<Change> changes;
        HWND dialog = nullptr;
        void CursorChanged(HCURSOR hCursor) override {
            Change c;
            c.wait = hCursor == ::LoadCursor(nullptr, IDC_WAIT);
            c.atMs = platform::GetClock().MonotonicMillis();
            if (dialog && ::IsWindow(dialog)) {
                const HWND combo = ::GetDlgItem(dialog, kPortCombo);
                c.dropped = ::SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
                char text[64] = {};
                ::GetWindowText(combo, text, (int)sizeof text);
                c.port = text;
                c.unpainted = ::GetUpdateRect(dialog, nullptr, FALSE) != FALSE;
                for (HWND h = ::GetWindow(dialog, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
                    if (::IsWindowVisible(h) && ::GetUpdateRect(h, nullptr, FALSE))
                        c.unpainted = true;
            }
            changes.push_back(c);
        }
    } recorder;
    struct Installed {
        platform::IDisplayBackend* previous = platform::GetDisplayBackend();
        explicit Installed(platform::IDisplayBackend* b) { platform::SetDisplayBackend(b); }
        ~Installed() { platform::SetDisplayBackend(previous); }
    } installed(&recorder);

    WriteSettings("COM3\n");
    CLinkComPortDlg dlg(nullptr, &m_owner);
    Env().Respond().Expect(kLinkComPortTemplate, [&](DialogDriver& d) {
        recorder.dialog = d.Window();
        recorder.changes.clear();
        // The port list opened from the keyboard, Down onto TCPIP (a choice, as on any desktop).
        d.Focus(kPortCombo);
        d.Press(VK_F4);
        ASSERT_TRUE(::SendMessage(d.Control(kPortCombo), CB_GETDROPPEDSTATE, 0, 0));
        d.Press(VK_DOWN);
        EXPECT_EQ(d.Text(kModuleCombo), kModuleMac);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    std::vector<Change> waits;
    for (const Change& c : recorder.changes)
        if (c.wait)
            waits.push_back(c);
    ASSERT_EQ(waits.size(), 1u) << "one busy cursor for the one scan";
    EXPECT_FALSE(waits[0].dropped) << "the port list closed";
    EXPECT_EQ(waits[0].port, "TCPIP");
    EXPECT_FALSE(waits[0].unpainted) << "the dialog shows the choice before the wait";
    const auto back = std::find_if(recorder.changes.begin(), recorder.changes.end(),
                                   [&](const Change& c) { return !c.wait && c.atMs >= waits[0].atMs; });
    ASSERT_NE(back, recorder.changes.end()) << "the arrow comes back";
    EXPECT_GE(back->atMs - waits[0].atMs, 1000) << "the busy cursor lasts the whole wait";

    // The dialog opened on TCPIP scans before it shows, under the busy cursor.
    WriteSettings("TCPIP\n");
    recorder.dialog = nullptr;
    recorder.changes.clear();
    CLinkComPortDlg onTcp(nullptr, &m_owner);
    Env().Respond().Expect(kLinkComPortTemplate, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(kModuleCombo), kModuleMac);
        d.Cancel();
    });
    EXPECT_EQ(onTcp.DoModal(), IDCANCEL);
    ASSERT_GE(recorder.changes.size(), 2u);
    EXPECT_TRUE(recorder.changes[0].wait);
    EXPECT_GE(recorder.changes[1].atMs - recorder.changes[0].atMs, 1000);
}

TEST_F(LinkComPortDlgTest, TheLinkTypeButtonsChooseThePortAndKeepTheStationChoice) {
    CLinkComPortDlg dlg(nullptr, &m_owner);
    Env().Respond().Expect(kLinkComPortTemplate, [&](DialogDriver& d) {
        EXPECT_EQ(ClientHeight(d), 206);
        d.Click(kStationSearch);
        ASSERT_EQ(d.Checked(kStationSearch), BST_CHECKED);
        // TCP/IP chosen by its button: the module layout, the TCPIP port, the station choice as it was.
        d.Click(kLinkTcpIp);
        EXPECT_EQ(d.Checked(kLinkTcpIp), BST_CHECKED);
        EXPECT_EQ(d.Checked(kLinkSerial), BST_UNCHECKED);
        EXPECT_EQ(d.Text(kPortCombo), "TCPIP");
        EXPECT_EQ(ClientHeight(d), 306);
        EXPECT_TRUE(d.IsVisible(kModuleCombo));
        EXPECT_EQ(d.Checked(kStationSearch), BST_CHECKED);
        EXPECT_EQ(d.Checked(kStationOwn), BST_UNCHECKED);
        // Back by the serial port's button: the port chosen before.
        d.Click(kLinkSerial);
        EXPECT_EQ(d.Checked(kLinkSerial), BST_CHECKED);
        EXPECT_EQ(d.Text(kPortCombo), CString("COM3"));
        EXPECT_EQ(ClientHeight(d), 206);
        EXPECT_EQ(d.Checked(kStationSearch), BST_CHECKED);
        // The port combo's TCPIP entry keeps the station choice too.
        d.SelectComboIndex(kPortCombo, 1);
        EXPECT_EQ(d.Checked(kStationSearch), BST_CHECKED);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(g_link.IsOpen());
}

TEST_F(LinkComPortDlgTest, TcpIpWithoutAModuleOpensNothing) {
    m_module.Stop();
    WriteSettings("TCPIP\n");
    CLinkComPortDlg dlg(nullptr, &m_owner);
    Env().Respond().ExpectMessageBox("no en01!", IDOK);
    Env().Respond().Expect(kLinkComPortTemplate, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(kPortCombo), "TCPIP");
        EXPECT_FALSE(d.IsEnabled(kModuleCombo));
        EXPECT_FALSE(d.IsEnabled(kModuleButton));
        EXPECT_EQ(d.Text(kModuleButton), "No module");
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(dlg.m_bPortOpened);
    EXPECT_FALSE(g_link.IsOpen());
    EXPECT_EQ(ReadFile(FilePath()), "TCPIP\n") << "the file stays as it was";
}

TEST_F(LinkComPortDlgTest, AnOpenLinkOffersOnlyCloseAndCancel) {
    OpenSerialLink();
    WriteSettings("COM3\n");
    CLinkComPortDlg dlg(nullptr, &m_owner);
    Env().Respond().Expect(kLinkComPortTemplate, [&](DialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(IDOK));
        EXPECT_FALSE(d.IsEnabled(kPortCombo));
        EXPECT_FALSE(d.IsEnabled(kModuleCombo));
        EXPECT_FALSE(d.IsEnabled(kModuleButton));
        EXPECT_FALSE(d.IsEnabled(kByMacButton));
        EXPECT_FALSE(d.IsEnabled(kLinkSerial));
        EXPECT_FALSE(d.IsEnabled(kLinkTcpIp));
        EXPECT_TRUE(d.IsEnabled(kCloseLink));
        EXPECT_TRUE(d.IsEnabled(IDCANCEL));
        d.Click(kCloseLink);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(g_link.IsOpen());
    EXPECT_FALSE(m_owner.linked);
    EXPECT_FALSE(dlg.m_bPortOpened);
    EXPECT_TRUE(m_owner.statusPanes.empty()) << "QuarnFBD's close button leaves the status bar alone";
}

TEST_F(LinkComPortDlgTest, AnOpenTcpIpLinkShowsItsModule) {
    KnowTheModule();
    g_link.m_peerAddr = SOCKADDR_IN{};
    g_link.m_peerAddr.sin_family = AF_INET;
    g_link.m_peerAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(g_link.Open("TCPIP", 19200, 2048, 2048), 0);
    m_owner.netLink = TRUE;
    CLinkComPortDlg dlg(nullptr, &m_owner);
    Env().Respond().Expect(kLinkComPortTemplate, [&](DialogDriver& d) {
        EXPECT_EQ(d.Checked(kLinkTcpIp), BST_CHECKED);
        EXPECT_EQ(ClientHeight(d), 306);
        EXPECT_EQ(d.Text(kModuleCombo), kModuleMac);
        EXPECT_EQ(d.Text(kModuleButton), "127.0.0.1");
        EXPECT_FALSE(d.IsEnabled(kModuleCombo));
        EXPECT_FALSE(d.IsEnabled(IDOK));
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(g_link.IsOpen()) << "Cancel leaves the link open";
    EXPECT_EQ(m_module.QueriesAnswered(), 0) << "no scan while the link is open";
}

TEST_F(LinkComPortDlgTest, TheModuleButtonReaddressesAndRenames) {
    KnowTheModule();
    CLinkComPortDlg dlg(nullptr, &m_owner);
    Env().Respond().Expect(kLinkComPortTemplate, [&](DialogDriver& d) {
        Env().Respond().Expect(kIpAddressTemplate, [&](DialogDriver& a) {
            EXPECT_EQ(a.Text(kAddressField), "127.0.0.1");
            EXPECT_EQ(a.Text(kModuleName), "Pump room");
            a.SetText(kAddressField, "10.0.0.9");
            a.Type(kModuleName, "Hall");
            a.Ok();
        });
        d.Click(kModuleButton);
        EXPECT_EQ(m_module.AssignedAddress(), "10.0.0.9");
        EXPECT_EQ(d.Text(kModuleButton), "127.0.0.1(Hall)");

        // A module that does not acknowledge: said so; the name is taken all the same.
        m_module.SetRefuseReaddress(true);
        Env().Respond().Expect(kIpAddressTemplate, [&](DialogDriver& a) {
            a.SetText(kAddressField, "10.0.0.10");
            a.Type(kModuleName, "Store");
            a.Ok();
        });
        d.Click(kModuleButton);
        EXPECT_EQ(d.Text(kModuleButton), "127.0.0.1(Store)");
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(m_owner.messages, std::vector<std::string>{"set IP address failed!"});
    ASSERT_TRUE(dlg.m_bPortOpened);
    // The names given go into the file with the module.
    EXPECT_EQ(ReadFile(FilePath()), "TCPIP\n" + std::string(kModuleMac) + "\n1\n" + kModuleMac + "\nStore\n");
}

TEST_F(LinkComPortDlgTest, AddressByMacWaitsForTheModuleAndFindsItAgain) {
    WriteSettings("TCPIP\n");
    CLinkComPortDlg dlg(nullptr, &m_owner);
    Env().Respond().Expect(kLinkComPortTemplate, [&](DialogDriver& d) {
        // A MAC text longer than 17 characters is refused by the entry dialog, which stays open: its own
        // exchange and the base OK's each show the length message.
        Env().Respond().ExpectMessageBox("17", IDOK);
        Env().Respond().ExpectMessageBox("17", IDOK);
        Env().Respond().Expect(kTextEntryTemplate, [&](DialogDriver& e) {
            e.SetText(kMacEdit, "00-20-4a-00-00-07x");
            e.SetText(kAddressField, "10.0.0.11");
            e.Ok();
            EXPECT_TRUE(::IsWindow(e.Window()));
            e.SetText(kMacEdit, kModuleMac);
            e.Ok();
        });
        const int64_t before = Env().Time().NowMillis();
        d.Click(kByMacButton);
        EXPECT_EQ(Env().Time().NowMillis() - before, 5000);
        EXPECT_EQ(m_module.AssignedAddress(), "10.0.0.11");
        EXPECT_EQ(d.Text(kModuleCombo), kModuleMac);
        EXPECT_EQ(d.Text(kModuleButton), "127.0.0.1()"); // a module without a name: empty brackets
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_owner.messages.empty());
    EXPECT_FALSE(g_link.IsOpen()) << "re-addressing leaves the link object closed";
}

TEST_F(LinkComPortDlgTest, AddressByMacAfterAnEmptySearchEnablesOnlyTheLinkTypeRadios) {
    // "TCPIP" and no module answering at the start: the module list and the module button are off. The module
    // comes up and is given an address by its MAC: it is found, selected and shown, the link type radios come
    // on, the list and the button stay as the start left them.
    WriteSettings("TCPIP\n");
    m_module.Stop();
    CLinkComPortDlg dlg(nullptr, &m_owner);
    Env().Respond().Expect(kLinkComPortTemplate, [&](DialogDriver& d) {
        ASSERT_EQ(d.Text(kPortCombo), CString("TCPIP"));
        EXPECT_EQ(d.Text(kModuleButton), "No module");
        EXPECT_FALSE(d.IsEnabled(kModuleButton));
        EXPECT_FALSE(d.IsEnabled(kModuleCombo));
        ASSERT_TRUE(m_module.Start());
        Env().Respond().Expect(kTextEntryTemplate, [&](DialogDriver& e) {
            e.SetText(kMacEdit, kModuleMac);
            e.SetText(kAddressField, "10.0.0.12");
            e.Ok();
        });
        d.Click(kByMacButton);
        EXPECT_EQ(m_module.AssignedAddress(), "10.0.0.12");
        EXPECT_EQ(d.Text(kModuleButton), "127.0.0.1()");
        EXPECT_TRUE(d.IsEnabled(kLinkSerial));
        EXPECT_TRUE(d.IsEnabled(kLinkTcpIp));
        EXPECT_FALSE(d.IsEnabled(kModuleButton));
        EXPECT_FALSE(d.IsEnabled(kModuleCombo));
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_owner.messages.empty());
}

TEST_F(LinkComPortDlgTest, QuarnLadUsesItsOwnTemplateTextsAndCloseSteps) {
    UseLibrary("laddll.dll");
    g_link.SetProgram(RelayProgram::Lad);
    OpenSerialLink();
    m_owner.netLink = TRUE; // left over from an earlier TCP/IP link
    WriteSettings("COM3\n");
    CLinkComPortDlg dlg(nullptr, &m_owner);
    Env().Respond().Expect(kLinkComPortTemplate, [&](DialogDriver& d) {
        // The LAD template carries its own layout controls.
        for (int id : {1301, 1299, 1298, 1043, 1300})
            EXPECT_TRUE(d.Has(id)) << id;
        d.Click(kCloseLink);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(g_link.IsOpen());
    EXPECT_FALSE(m_owner.linked);
    EXPECT_FALSE(m_owner.netLink);
    EXPECT_TRUE(m_owner.pollEnabled);
    EXPECT_EQ(m_owner.statusPanes, (std::vector<std::pair<int, std::string>>{{1, "x.x"}, {3, "OFFLINE"}}));

    // Not linked: the LAD layout switches the same way, its module button shows its own text, and OK opens.
    m_owner.statusPanes.clear();
    CLinkComPortDlg again(nullptr, &m_owner);
    Env().Respond().Expect(kLinkComPortTemplate, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(kModuleButton), "No module");
        EXPECT_EQ(ClientHeight(d), 226);
        EXPECT_EQ(ClientRect(d, IDOK).top, 196);
        d.Ok();
    });
    EXPECT_EQ(again.DoModal(), IDOK);
    EXPECT_TRUE(again.m_bPortOpened);
    EXPECT_TRUE(ExchangeWorks());
    EXPECT_EQ(ReadFile(FilePath()), "COM3\n");
}
