// The link settings without their dialog: the port list, the file, the range edits, and the open, close, scan
// and re-address steps against the emulated relay and link module.
#include "common/link/LinkSettings.h"
#include "platform/os/AtomicFile.h"
#include "tests/common/link/LinkFixture.h"
#include "tools/relay-emulator/ModuleResponder.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

std::vector<std::string> Names(const PortList& list) {
    std::vector<std::string> out;
    for (const CString& n : list.names)
        out.emplace_back((const char*)n);
    return out;
}

std::string SettingsReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(LinkSettings, PortListSortsByNumberAndAppendsTcpIp) {
    const PortList list = BuildPortList(TRUE, {"COM10", "COM2", "COM2", "COM1"}, "");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"COM1", "COM2", "COM10", "TCPIP"}));
    EXPECT_EQ(list.selected, 0);
    // Line 1 of the file selects its entry (exactly); names are upper-cased first.
    EXPECT_EQ(BuildPortList(TRUE, {"com4", "COM3"}, "COM4").selected, 1);
    EXPECT_EQ(BuildPortList(TRUE, {"COM3"}, "TCPIP").selected, 1);
    EXPECT_EQ(BuildPortList(TRUE, {"COM3"}, "com3").selected, 0);
    // A name in the file that the system does not list is never chosen.
    const PortList planted = BuildPortList(TRUE, {"COM3"}, "/dev/sda");
    EXPECT_EQ(Names(planted), (std::vector<std::string>{"COM3", "TCPIP"}));
    EXPECT_EQ(planted.selected, 0);
    // Without the key, nothing at all can be chosen.
    const PortList none = BuildPortList(FALSE, {"COM1"}, "COM1");
    EXPECT_TRUE(none.names.empty());
    EXPECT_EQ(none.selected, -1);
}

// The system names its present devices by their paths: they keep their case and their own order after the COM
// names (no COM number to sort by), each once; line 1 of the file chooses among them exactly.
TEST(LinkSettings, DevicePathsKeepTheirNamesAfterTheComNames) {
    const PortList list =
        BuildPortList(TRUE, {"/dev/ttyUSB1", "COM3", "/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyS0", "com2"},
                      "/dev/ttyUSB0");
    EXPECT_EQ(Names(list),
              (std::vector<std::string>{"COM2", "COM3", "/dev/ttyUSB1", "/dev/ttyUSB0", "/dev/ttyS0", "TCPIP"}));
    EXPECT_EQ(list.selected, 3);
    EXPECT_EQ(BuildPortList(TRUE, {"/dev/ttyUSB0"}, "/DEV/TTYUSB0").selected, 0) << "no match: the first";
}

TEST(LinkSettings, NamesForOpen) {
    EXPECT_EQ(std::string((const char*)PortNameForOpen("COM10")), "\\\\.\\COM10");
    EXPECT_EQ(std::string((const char*)PortNameForOpen(" COM2 ")), "COM2");
    EXPECT_EQ(std::string((const char*)PortNameForOpen("COM9")), "COM9");
}

TEST(LinkSettings, FileTextAndParsing) {
    ModuleList discovered(2);
    discovered[0].m_strMac = "00-20-4a-00-00-01";
    discovered[0].m_strName = "Hall";
    discovered[1].m_strMac = "00-20-4a-00-00-02";
    const std::string text = FormatLinkSettings("TCPIP", "00-20-4a-00-00-02", discovered);
    EXPECT_EQ(text, "TCPIP\n00-20-4a-00-00-02\n2\n00-20-4a-00-00-01\nHall\n00-20-4a-00-00-02\n \n");
    LinkSettingsFile f;
    ASSERT_TRUE(ParseLinkSettings(text, f));
    EXPECT_EQ(std::string((const char*)f.strPort), "TCPIP");
    EXPECT_EQ(std::string((const char*)f.strModule), "00-20-4a-00-00-02");
    ASSERT_EQ(f.modules.size(), 2u);
    EXPECT_EQ(std::string((const char*)f.modules[0].m_strName), "Hall");
    // A module without a name is written with a single space and reads back as one.
    EXPECT_EQ(std::string((const char*)f.modules[1].m_strName), " ");

    // A serial port writes no module line, and no count without modules.
    EXPECT_EQ(FormatLinkSettings("COM3", "ignored", {}), "COM3\n");

    struct Case {
        const char* text;
        BOOL ok;
        size_t modules;
    } cases[] = {
        {"", FALSE, 0},
        {"CO\n", FALSE, 0}, // 3 bytes or fewer
        {"COM1\n", TRUE, 0},
        {"COM1\nx\n00-20-4a-00-00-01\nA\n", TRUE, 0},         // count not a number
        {"COM1\n5\n00-20-4a-00-00-01\nA\n", TRUE, 1},         // count beyond the lines
        {"COM1\n999999\n00-20-4a-00-00-01\n", TRUE, 0},       // a half pair
        {"COM1\r\n1\r\n00-20-4a-00-00-01\r\nA\r\n", TRUE, 1}, // written elsewhere
        {"TCPIP\n", TRUE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LinkSettingsFile g;
        EXPECT_EQ(ParseLinkSettings(c.text, g), c.ok);
        EXPECT_EQ(g.modules.size(), c.modules);
    }
}

TEST(LinkSettings, RangeEdits) {
    EXPECT_EQ(ClampSearchFrom(150, 12), 12);
    EXPECT_EQ(ClampSearchFrom(100, 12), 12);
    EXPECT_EQ(ClampSearchFrom(-3, 12), 0);
    EXPECT_EQ(ClampSearchFrom(99, 12), 99);
    EXPECT_EQ(ClampSearchTo(150, 40), 40);
    EXPECT_EQ(ClampSearchTo(-3, 40), 99);
    EXPECT_EQ(ClampSearchTo(0, 40), 0);
}

TEST(LinkSettings, ModuleCaption) {
    const struct {
        const char* name;
        const char* caption;
    } cases[] = {
        {"Hall", "192.168.0.7(Hall)"},
        {"", "192.168.0.7()"},   // a module without a name: the brackets stay
        {" ", "192.168.0.7( )"}, // the settings file's blank name, as it stands
    };
    for (const auto& c : cases) {
        ModuleEntry m;
        m.m_strIp = "192.168.0.7";
        m.m_strName = c.name;
        EXPECT_EQ(std::string((const char*)ModuleCaption(m)), c.caption) << '"' << c.name << '"';
    }
}

namespace {

class LinkSettingsModelTest : public LinkFixture {
protected:
    void SetUp() override {
        LinkFixture::SetUp();
        ASSERT_TRUE(m_module.Listen(0));
        m_module.SetMac({0x00, 0x20, 0x4a, 0x00, 0x00, 0x07});
        ASSERT_TRUE(m_module.Start());
        platform::SetSerialDiscovery("127.0.0.1", m_module.Port(), 0, kDiscoveryWaitMs);
    }
    void TearDown() override {
        m_module.Stop();
        LinkFixture::TearDown();
    }
    std::string FilePath() { return std::string((const char*)LinkSettingsPath()); }
    relayemu::ModuleResponder m_module;
};

} // namespace

TEST_F(LinkSettingsModelTest, FileLivesInTheConfigFolderAndIsPrivate) {
    EXPECT_EQ(FilePath(), m_dir + "/config/zephcomfile.ini");
    ASSERT_TRUE(WriteLinkSettingsFile("COM3", "", {}));
    EXPECT_EQ(SettingsReadFile(FilePath()), "COM3\n");
    struct stat st {};
    ASSERT_EQ(stat(FilePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(std::string((const char*)ReadLinkSettingsPort()), "COM3");

    // A write that fails half-way leaves the old file whole.
    platform::SetAtomicWriteHook([](const std::string&) { return false; });
    EXPECT_FALSE(WriteLinkSettingsFile("COM4", "", {}));
    platform::SetAtomicWriteHook(nullptr);
    EXPECT_EQ(SettingsReadFile(FilePath()), "COM3\n");
}

TEST_F(LinkSettingsModelTest, PortListFromTheSystemAndTheFile) {
    platform::SetSerialPortMapping(1, "/dev/ttyUSB9");
    CLinkSettingsModel model;
    // No file: the first entry.
    EXPECT_EQ(model.FillPortList(), 0);
    EXPECT_EQ(Names(model.m_ports), (std::vector<std::string>{"COM1", "COM3", "TCPIP"}));
    ASSERT_TRUE(WriteLinkSettingsFile("COM3", "", {}));
    EXPECT_EQ(model.FillPortList(), 1);
    // A planted device name in the file selects nothing but the first entry.
    ASSERT_TRUE(WriteLinkSettingsFile("/dev/sda", "", {}));
    EXPECT_EQ(model.FillPortList(), 0);
}

TEST_F(LinkSettingsModelTest, OpenOverASerialPortWritesTheFile) {
    CLinkSettingsModel model;
    model.FillPortList();
    model.m_ports.selected = 0; // COM3
    model.m_nLinkType = 0;
    EXPECT_EQ(model.OpenLink(TRUE), CLinkSettingsModel::OpenResult::Opened);
    EXPECT_TRUE(model.m_bPortOpened);
    EXPECT_TRUE(g_link.IsOpen());
    EXPECT_EQ(SettingsReadFile(FilePath()), "COM3\n");
    // The link works.
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    BYTE f[16], reply[128];
    p.BuildModeReadFrame(f);
    EXPECT_EQ(p.SendCommand(f, 3, reply), CRelayProtocol::kReplyOk);

    CLinkSettingsModel again;
    again.FillPortList();
    again.m_nLinkType = 0;
    EXPECT_EQ(again.OpenLink(TRUE), CLinkSettingsModel::OpenResult::AlreadyOpen);
    EXPECT_FALSE(again.m_bPortOpened);

    EXPECT_TRUE(model.CloseLink());
    EXPECT_FALSE(model.m_bPortOpened);
    EXPECT_FALSE(g_link.IsOpen());
    EXPECT_FALSE(model.CloseLink());
}

TEST_F(LinkSettingsModelTest, TcpIpNeedsAModule) {
    CLinkSettingsModel model;
    model.FillPortList();
    model.m_ports.selected = 1; // TCPIP
    model.m_nLinkType = 1;
    // No module discovered, or none selected: refused before any Open.
    EXPECT_EQ(model.OpenLink(TRUE), CLinkSettingsModel::OpenResult::NoModule);
    model.m_modules.resize(1);
    model.m_nModule = 3;
    EXPECT_EQ(model.OpenLink(TRUE), CLinkSettingsModel::OpenResult::NoModule);
    EXPECT_FALSE(g_link.IsOpen());
    EXPECT_FALSE(model.m_bPortOpened);
}

TEST_F(LinkSettingsModelTest, ScanNameOpenOverTcpIp) {
    // The file knows the module by its MAC and the name the user gave it.
    ModuleList known(1);
    known[0].m_strMac = "00-20-4a-00-00-07";
    known[0].m_strName = "Pump room";
    ASSERT_TRUE(WriteLinkSettingsFile("TCPIP", "00-20-4a-00-00-07", known));

    CLinkSettingsModel model;
    EXPECT_EQ(model.FillPortList(), 1);
    ASSERT_EQ(model.ScanModules(), 1);
    EXPECT_EQ(std::string((const char*)model.m_strLastModule), "00-20-4a-00-00-07");
    ASSERT_EQ(model.m_modules.size(), 1u);
    EXPECT_EQ(std::string((const char*)model.m_modules[0].m_strName), "Pump room");
    EXPECT_EQ(std::string((const char*)ModuleCaption(model.m_modules[0])), "127.0.0.1(Pump room)");
    EXPECT_EQ(model.SelectModuleByMac(model.m_strLastModule), 0);

    // The module's address is the one the relay emulator's TCP port listens on.
    model.m_nLinkType = 1;
    EXPECT_EQ(model.OpenLink(TRUE), CLinkSettingsModel::OpenResult::Opened);
    EXPECT_EQ(SettingsReadFile(FilePath()), "TCPIP\n00-20-4a-00-00-07\n1\n00-20-4a-00-00-07\nPump room\n");
    CRelayProtocol p(RelayProgram::Fbd, &m_owner);
    BYTE f[16], reply[128];
    p.BuildModeReadFrame(f);
    EXPECT_EQ(p.SendCommand(f, 3, reply), CRelayProtocol::kReplyOk);

    // No module at all: a scan says so.
    g_link.Close();
    m_module.Stop();
    EXPECT_EQ(model.ScanModules(), -1);
    EXPECT_EQ(model.m_nModule, -1);
}

TEST_F(LinkSettingsModelTest, Readdressing) {
    CLinkSettingsModel model;
    ASSERT_EQ(model.ScanModules(), 1);
    EXPECT_TRUE(model.ReaddressSelected("10.0.0.9"));
    EXPECT_EQ(m_module.AssignedAddress(), "10.0.0.9");
    EXPECT_EQ(model.m_nModule, 0);

    const int64_t before = ClockMs();
    EXPECT_TRUE(model.ReaddressByMac("10.0.0.10", "00-20-4a-00-00-07"));
    EXPECT_EQ(ClockMs() - before, 5000);
    EXPECT_EQ(m_module.AssignedAddress(), "10.0.0.10");
    EXPECT_EQ(model.m_nModule, 0);

    m_module.SetRefuseReaddress(true);
    EXPECT_FALSE(model.ReaddressByMac("10.0.0.11", "00-20-4a-00-00-07"));
    EXPECT_FALSE(model.ReaddressByMac("10.0.0.11", "not a mac"));
    EXPECT_FALSE(g_link.IsOpen());
}
