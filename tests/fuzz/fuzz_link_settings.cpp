// The link settings file zephcomfile.ini: an input is the file, read from the configuration folder as the
// Link Com Port dialog reads it (the port line, the module line, the known modules and their names), then the
// dialog's choices are made from it. Checked: reading the file and parsing its text agree; the known modules
// are bounded; what the writer makes of the parsed choices reads back the same. Seeds: files the writer made.
#include "FuzzSupport.h"

#include "common/link/LinkSettings.h"
#include "platform/os/Folders.h"

namespace fs = std::filesystem;

namespace {

fs::path ConfigFolder() {
    return quarnfuzz::ScratchFolder() / "config";
}

ModuleEntry Module(const char* mac, const char* name) {
    ModuleEntry m;
    m.m_strMac = mac;
    m.m_strName = name;
    return m;
}

quarnfuzz::Seeds MakeSeeds() {
    const ModuleList modules = {Module("00-20-4a-12-34-56", "Hall"), Module("00-20-4a-ab-cd-ef", ""),
                                Module("00-20-4A-00-00-01", "Pump station 2")};
    return {
        {"serial.ini", FormatLinkSettings("COM3", "", {})},
        {"serial-modules.ini", FormatLinkSettings("COM12", "", modules)},
        {"tcpip.ini", FormatLinkSettings(kTcpIpPortName, "00-20-4a-ab-cd-ef", modules)},
        {"crlf.ini", "TCPIP\r\n00-20-4a-12-34-56\r\n1\r\n00-20-4a-12-34-56\r\nHall\r\n"},
    };
}

bool Same(const LinkSettingsFile& a, const LinkSettingsFile& b) {
    if (a.strPort != b.strPort || a.strModule != b.strModule || a.modules.size() != b.modules.size())
        return false;
    for (size_t i = 0; i < a.modules.size(); ++i)
        if (a.modules[i].m_strMac != b.modules[i].m_strMac ||
            a.modules[i].m_strName != b.modules[i].m_strName)
            return false;
    return true;
}

// A text the writer can give back unchanged: no line break, no zero byte, no carriage return at its end.
bool Writable(const CString& s) {
    const std::string_view v = s.View();
    return v.find_first_of(std::string_view("\n\0", 2)) == std::string_view::npos &&
           (v.empty() || v.back() != '\r');
}

void CheckWriterRoundTrip(const LinkSettingsFile& parsed) {
    if (!Writable(parsed.strPort) || !Writable(parsed.strModule))
        return;
    LinkSettingsFile expected;
    expected.strPort = parsed.strPort;
    if (parsed.strPort == kTcpIpPortName)
        expected.strModule = parsed.strModule;
    for (const ModuleEntry& m : parsed.modules) {
        if (!Writable(m.m_strMac) || !Writable(m.m_strName))
            return;
        // An empty name is written as one blank.
        expected.modules.push_back(
            Module(m.m_strMac, m.m_strName.IsEmpty() ? " " : (const char*)m.m_strName));
    }
    const std::string text = FormatLinkSettings(parsed.strPort, parsed.strModule, parsed.modules);
    LinkSettingsFile again;
    if (!ParseLinkSettings(text, again)) {
        // Only a file of three bytes or fewer is refused, and that holds only a short port line.
        if (text.size() > 3)
            quarnfuzz::Fail("the writer's file is refused by the reader");
        return;
    }
    if (!Same(again, expected))
        quarnfuzz::Fail("the writer's file reads back different choices");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fs::create_directories(ConfigFolder());
    platform::SetConfigFolderOverride(ConfigFolder().string());
    quarnfuzz::SeedEmptyCorpusFolders(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!quarnfuzz::WriteFileBytes(ConfigFolder() / kLinkSettingsFileName, text))
        quarnfuzz::Fail("cannot write the input file");

    LinkSettingsFile fromFile, fromText;
    const BOOL readOk = ReadLinkSettingsFile(fromFile);
    const BOOL parseOk = ParseLinkSettings(text, fromText);
    if (size <= 64 * 1024 && (readOk != parseOk || !Same(fromFile, fromText)))
        quarnfuzz::Fail("reading the file and parsing its text disagree");
    if (fromFile.modules.size() > 256)
        quarnfuzz::Fail("more known modules than the reader's bound");
    if (ReadLinkSettingsPort() != fromFile.strPort)
        quarnfuzz::Fail("the port line differs between the readers");
    CheckWriterRoundTrip(fromText);

    // The dialog's steps over the file: two modules answered discovery, one of them known to the file.
    CLinkSettingsModel model;
    model.m_modules.push_back(Module("00-20-4a-12-34-56", ""));
    if (!fromFile.modules.empty())
        model.m_modules.push_back(Module(fromFile.modules.front().m_strMac, ""));
    model.ReadModuleNames();
    model.m_ports = BuildPortList(TRUE, {"COM1", "com3", "COM10", "COM3", "ttyUSB0"}, ReadLinkSettingsPort());
    if (model.m_ports.selected < 0 || model.m_ports.selected >= int(model.m_ports.names.size()))
        quarnfuzz::Fail("the port list's selection is outside the list");
    const int chosen = model.SelectModuleByMac(model.m_strLastModule);
    if (chosen < 0 || chosen >= int(model.m_modules.size()))
        quarnfuzz::Fail("the module selection is outside the list");
    if (const ModuleEntry* m = model.SelectedModule())
        ModuleCaption(*m);
    PortNameForOpen(model.SelectedPortName());
    return 0;
}
