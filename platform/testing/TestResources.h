// A resource pack made by a test: strings, dialog templates, menus, accelerators and bitmaps under the ids
// the test chooses, written to a file and installed as the program's own pack, so LoadString,
// LoadDialogTemplate and the rest find them. The pack goes (and the resource modules are reset) when the
// object goes.
#pragma once

#include "platform/os/ResourceFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::test {

class TestResources {
public:
    // The file is written under folder when Install runs.
    explicit TestResources(std::string folder);
    ~TestResources();
    TestResources(const TestResources&) = delete;
    TestResources& operator=(const TestResources&) = delete;

    TestResources& String(unsigned id, const std::string& text);
    TestResources& Dialog(unsigned id, const platform::DialogTemplate& dialog);
    TestResources& Menu(unsigned id, const platform::MenuTemplate& menu);
    TestResources& Accelerators(unsigned id, const platform::AcceleratorTable& table);
    TestResources& Bitmap(unsigned id, const std::vector<std::uint8_t>& packedDib);
    // Writes the pack and makes it the program's own pack; false when it cannot be written.
    bool Install();

private:
    std::string m_folder;
    std::string m_path;
    platform::PackWriter m_writer;
};

// A control of a template, for building dialogs in tests.
platform::DialogControl MakeControl(const char* className, int id, const char* text, int x, int y, int cx,
                                    int cy, std::uint32_t style, std::vector<std::string> items = {});

} // namespace platform::test
