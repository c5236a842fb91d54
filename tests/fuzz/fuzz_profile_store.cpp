// The settings store: an input is the text of a store file, read as the profile of a program (a ProfileStore
// on the file) and as the registry file (the registry calls over <config>/registry.ini). Checked: every
// listed section and entry reads back by its name with the same value; a write of one more entry succeeds and
// keeps every other value as it was; the registry calls never write past the buffer sizes they are given and
// leave no key open. Input: byte 0 and byte 1 are the registry calls' name and data buffer sizes, the rest
// the file. Seeds: files written by the store and by the registry calls themselves.
#include "FuzzSupport.h"

#include "platform/os/Folders.h"
#include "platform/os/Profile.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <tuple>

namespace fs = std::filesystem;
using platform::ProfileStore;
using platform::ProfileValue;

namespace {

fs::path ConfigFolder() {
    return quarnfuzz::ScratchFolder() / "config";
}

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the file by a new one (a new inode), so that a store that keeps the previous text sees the change
// whatever the clock's granularity.
void ReplaceFile(const fs::path& p, std::string_view bytes) {
    const fs::path temp = p.string() + ".new";
    if (!quarnfuzz::WriteFileBytes(temp, bytes))
        quarnfuzz::Fail("cannot write the input file");
    std::error_code ec;
    fs::rename(temp, p, ec);
    if (ec)
        quarnfuzz::Fail("cannot replace the input file");
}

// Names match without regard to ASCII case.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

bool HasZero(const CString& s) {
    return s.View().find('\0') != std::string_view::npos;
}

quarnfuzz::Seeds MakeSeeds() {
    quarnfuzz::Seeds seeds;
    const std::string header("\x40\x40", 2);
    {
        const fs::path file = quarnfuzz::ScratchFolder() / "seed-profile.ini";
        ProfileStore store(file.c_str(), "QuarnFBD");
        store.WriteString("Recent File List", "File1", "/home/user/projects/pump station.gfb");
        store.WriteString("Recent File List", "File2", "100% sure; [not] a=section\n\tsecond line ");
        store.WriteInt("Settings", "Language", 2);
        store.WriteInt("Settings", "Negative", -7);
        const BYTE bytes[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
        store.WriteBinary("Settings", "Placement", bytes, sizeof bytes);
        store.SetValue("Settings", "Expand", ProfileValue{REG_EXPAND_SZ, "%HOME%/x"});
        store.WriteString("Serial", "COM9", "/dev/pts/3");
        store.WriteString("Serial", "=odd name", "dword:looks typed");
        store.WriteString("Serial", "hexagon", "hex:not bytes");
        seeds.emplace_back("profile.ini", header + ReadBytes(file));
    }
    {
        platform::SetConfigFolderOverride(ConfigFolder().string());
        HKEY key = nullptr;
        if (RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\DRAVIK\\QuarnFBD", &key) == ERROR_SUCCESS) {
            RegSetValueEx(key, "Path", 0, REG_SZ, (const BYTE*)"/opt/quarn", 11);
            const DWORD n = 42;
            RegSetValueEx(key, "Count", 0, REG_DWORD, (const BYTE*)&n, 4);
            RegSetValueEx(key, nullptr, 0, REG_SZ, (const BYTE*)"default", 8);
            RegSetValueEx(key, "Raw", 0, 7, (const BYTE*)"a\0b\0", 5);
            RegCloseKey(key);
        }
        RegSetValue(HKEY_CLASSES_ROOT, ".gfb", REG_SZ, "QuarnFBD.Project", 0);
        seeds.emplace_back("registry.ini", header + ReadBytes(ConfigFolder() / "registry.ini"));
    }
    return seeds;
}

using Snapshot = std::map<std::pair<std::string, std::string>, ProfileValue>;

// Every section and entry the store lists, read back by name.
Snapshot Read(const ProfileStore& store) {
    Snapshot all;
    for (const CString& section : store.GetSectionNames()) {
        if (HasZero(section))
            continue;
        if (!store.HasSection(section))
            quarnfuzz::Fail("a listed section is not found by its name");
        for (const platform::NamedValue& nv : store.GetValues(section)) {
            if (HasZero(nv.name))
                continue;
            auto again = store.GetValue(section, nv.name);
            if (!again || !(*again == nv.value))
                quarnfuzz::Fail("a listed entry does not read back by its name");
            // The typed readers of the programs.
            store.GetString(section, nv.name, "default");
            store.GetInt(section, nv.name, 7);
            std::vector<BYTE> bytes;
            store.GetBinary(section, nv.name, bytes);
            all.emplace(std::make_pair(Upper(section.StdString()), Upper(nv.name.StdString())), nv.value);
        }
    }
    return all;
}

void CheckProfile(std::string_view text) {
    const fs::path file = quarnfuzz::ScratchFolder() / "profile.ini";
    ReplaceFile(file, text);
    Snapshot before;
    {
        ProfileStore store(file.c_str());
        before = Read(store);
        if (!store.WriteString("Quarn Fuzz", "Written", "a value"))
            quarnfuzz::Fail("a write to a readable store failed");
    }
    ProfileStore fresh(file.c_str());
    Snapshot after = Read(fresh);
    const auto written = std::make_pair(std::string("QUARN FUZZ"), std::string("WRITTEN"));
    auto it = after.find(written);
    if (it == after.end() || !(it->second == ProfileValue::String("a value")))
        quarnfuzz::Fail("the written entry does not read back");
    after.erase(it);
    before.erase(written);
    if (before != after)
        quarnfuzz::Fail("a write changed or lost other entries");
}

HKEY RootOf(std::string_view name) {
    if (name == "HKEY_CLASSES_ROOT")
        return HKEY_CLASSES_ROOT;
    if (name == "HKEY_CURRENT_USER")
        return HKEY_CURRENT_USER;
    if (name == "HKEY_LOCAL_MACHINE")
        return HKEY_LOCAL_MACHINE;
    if (name == "HKEY_USERS")
        return HKEY_USERS;
    return nullptr;
}

// The registry reads a program makes, with buffers of exactly the sizes given (so that the address sanitizer
// sees a write past them).
void CheckRegistry(std::string_view text, DWORD nameRoom, DWORD dataRoom) {
    ReplaceFile(ConfigFolder() / "registry.ini", text);
    const size_t openBefore = platform::OpenRegistryKeyCount();
    for (const CString& section : platform::GetRegistryStore()->GetSectionNames()) {
        if (HasZero(section))
            continue;
        const std::string s = section.StdString();
        const size_t slash = s.find('\\');
        HKEY root = RootOf(std::string_view(s).substr(0, slash));
        if (!root || slash == std::string::npos)
            continue;
        // A section name with empty path components names no key the calls can open.
        HKEY key = nullptr;
        if (RegOpenKeyEx(root, s.c_str() + slash + 1, 0, KEY_READ, &key) != ERROR_SUCCESS)
            continue;
        for (DWORD i = 0;; ++i) {
            auto name = std::make_unique<char[]>(nameRoom ? nameRoom : 1);
            auto data = std::make_unique<BYTE[]>(dataRoom ? dataRoom : 1);
            DWORD nameSize = nameRoom, dataSize = dataRoom, type = 0;
            const LSTATUS r = RegEnumValue(key, i, name.get(), &nameSize, nullptr, &type,
                                           dataRoom ? data.get() : nullptr, &dataSize);
            if (r == ERROR_NO_MORE_ITEMS)
                break;
            if (r == ERROR_SUCCESS && nameSize >= nameRoom)
                quarnfuzz::Fail("a value name longer than its buffer was reported done");
            if (r == ERROR_SUCCESS) {
                DWORD size = dataRoom;
                RegQueryValueEx(key, name.get(), nullptr, &type, dataRoom ? data.get() : nullptr, &size);
            }
            if (i > 100000)
                quarnfuzz::Fail("the value enumeration does not end");
        }
        auto text = std::make_unique<char[]>(dataRoom ? dataRoom : 1);
        LONG size = LONG(dataRoom);
        RegQueryValue(key, nullptr, dataRoom ? text.get() : nullptr, &size);
        RegCloseKey(key);
    }
    if (platform::OpenRegistryKeyCount() != openBefore)
        quarnfuzz::Fail("a registry key was left open");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fs::create_directories(ConfigFolder());
    platform::SetConfigFolderOverride(ConfigFolder().string());
    quarnfuzz::SeedEmptyCorpusFolders(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quarnfuzz::ByteReader in(data, size);
    const DWORD nameRoom = in.Byte();
    const DWORD dataRoom = in.Byte();
    const std::string_view text = in.Rest();
    CheckProfile(text);
    CheckRegistry(text, nameRoom, dataRoom);
    return 0;
}
