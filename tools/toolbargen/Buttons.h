// The pictures of the FBD toolbar buttons, one per command id: the common file and edit commands, the online
// commands, the editing tools and the block palettes. Block tools look like small block symbols (a framed
// box with pin stubs and the face the block symbols carry), so a palette button and the block it places
// agree. Every picture keeps to the sixteen colours and leaves silver (192, 192, 192), the colour the toolbar
// takes as transparent, around it.
#pragma once

#include "tools/toolbargen/Raster.h"

#include <cstdint>
#include <string>
#include <vector>

namespace toolbargen {

inline constexpr int kButtonWidth = 16;
inline constexpr int kButtonHeight = 15;
inline constexpr Rgb kButtonBackground = kSilver;

bool HasButtonPicture(std::uint32_t command);
// The 16 x 15 picture of a command's button. Throws std::invalid_argument for a command without one.
Raster PaintButton(std::uint32_t command);
// Every command that has a picture, in ascending order.
std::vector<std::uint32_t> ButtonCommands();

// QuarnLAD's button pictures, by the command's name in the LAD command list.
bool HasLadButtonPicture(const std::string& name);
Raster PaintLadButton(const std::string& name);

// A strip of the buttons of one toolbar (separators take no picture), one button high.
Raster PaintStrip(const std::vector<std::uint32_t>& buttons, int buttonWidth, int buttonHeight);

} // namespace toolbargen
