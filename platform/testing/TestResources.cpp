// Test resource packs.
#include "platform/testing/TestResources.h"

#include "platform/os/Resource.h"

#include <cstdio>
#include <fstream>

namespace platform::test {

namespace {
std::vector<std::uint8_t> Bytes(const std::string& s) {
    return std::vector<std::uint8_t>(s.begin(), s.end());
}
} // namespace

TestResources::TestResources(std::string folder) : m_folder(std::move(folder)) {}

TestResources::~TestResources() {
    platform::ResetResourceModules();
    if (!m_path.empty())
        std::remove(m_path.c_str());
}

TestResources& TestResources::String(unsigned id, const std::string& text) {
    m_writer.Add(platform::ResourceType::String, id, Bytes(text));
    return *this;
}

TestResources& TestResources::Dialog(unsigned id, const platform::DialogTemplate& dialog) {
    m_writer.Add(platform::ResourceType::Dialog, id, platform::EncodeDialog(dialog));
    return *this;
}

TestResources& TestResources::Menu(unsigned id, const platform::MenuTemplate& menu) {
    m_writer.Add(platform::ResourceType::Menu, id, platform::EncodeMenu(menu));
    return *this;
}

TestResources& TestResources::Accelerators(unsigned id, const platform::AcceleratorTable& table) {
    m_writer.Add(platform::ResourceType::Accelerator, id, platform::EncodeAccelerators(table));
    return *this;
}

TestResources& TestResources::Bitmap(unsigned id, const std::vector<std::uint8_t>& packedDib) {
    m_writer.Add(platform::ResourceType::Bitmap, id, packedDib);
    return *this;
}

bool TestResources::Install() {
    m_path = m_folder + "/test-pack.res";
    std::vector<std::uint8_t> bytes = m_writer.Build();
    std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    out.close();
    if (!out)
        return false;
    platform::ResetResourceModules();
    platform::SetOwnResourcePackPath(m_path);
    return true;
}

platform::DialogControl MakeControl(const char* className, int id, const char* text, int x, int y, int cx,
                                    int cy, std::uint32_t style, std::vector<std::string> items) {
    platform::DialogControl c;
    c.className = className;
    c.id = id;
    c.text = text ? text : "";
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    c.style = style | WS_CHILD | WS_VISIBLE;
    c.items = std::move(items);
    return c;
}

} // namespace platform::test
