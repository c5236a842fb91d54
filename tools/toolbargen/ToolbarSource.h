// Reads the toolbar source of a resource library (resources/<library>/toolbars.txt), so that the strips are
// drawn in exactly the button order the packer stores: the source file is the one list of buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace toolbargen {

struct ToolbarSource {
    std::uint32_t id = 0;
    int buttonWidth = 16;
    int buttonHeight = 15;
    std::uint32_t bitmapId = 0;         // the strip's bitmap id (the toolbar's own unless `bitmap` names one)
    std::vector<std::uint32_t> buttons; // command ids in order; 0 is a separator
};

// Parses "toolbar <id> <width> <height> [bitmap <id>] { <command id> | separator ... }" blocks; '#' starts a
// comment. Throws std::invalid_argument with the line number on anything else.
std::vector<ToolbarSource> ParseToolbars(const std::string& text);

} // namespace toolbargen
