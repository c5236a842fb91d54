// Reads the toolbar source of a resource library (resources/<library>/toolbars.txt), so that the strips are
// drawn in exactly the button order the packer stores: the source file is the one list of buttons.
#pragma once

#include <cstdint>
#include <map>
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

// Parses "toolbar <id> <width> <height> [bitmap <id>] { <command> | separator ... }" blocks; '#' starts a
// comment. A command is a name of the library's command list (commandIds) or a number. Throws
// std::invalid_argument with the line number on anything else.
std::vector<ToolbarSource> ParseToolbars(const std::string& text,
                                         const std::map<std::string, std::uint32_t>& commandIds = {});

} // namespace toolbargen
