// The one definition of the launcher's picture: the size of bitmap 138 and the four picture buttons, each
// with its control id, its rectangle in the view (pixels, right and bottom exclusive), the command it posts
// and the labels its panel carries. The view places its buttons from this table and the picture generator
// (tools/launchergen) draws the panels from it, so the buttons always sit on their panels. Plain C++ only:
// the generator runs on the build host.
#pragma once

#include <array>

namespace launcher {

inline constexpr int kPictureWidth = 338;
inline constexpr int kPictureHeight = 184;

// What a picture button asks for.
enum class ButtonKind { NewLad, NewFbd, OpenLad, OpenFbd };

struct PictureButton {
    ButtonKind kind;
    unsigned id; // the button's control id
    int left, top, right, bottom;
    unsigned long wParam; // the command posted to the thread
    long lParam;          // 0 for the New commands; 1 (ladder) or 2 (function block) for Open
    const char* title;    // the panel's large label
    const char* subtitle; // the panel's small label
};

inline constexpr std::array<PictureButton, 4> kPictureButtons = {{
    {ButtonKind::NewLad, 140, 33, 37, 161, 95, 32773, 0, "NEW LAD", "LADDER LOGIC"},
    {ButtonKind::NewFbd, 141, 181, 37, 309, 95, 32772, 0, "NEW FBD", "FUNCTION BLOCK"},
    {ButtonKind::OpenLad, 142, 33, 107, 161, 165, 57601, 1, "OPEN LAD", "LADDER LOGIC"},
    {ButtonKind::OpenFbd, 143, 181, 107, 309, 165, 57601, 2, "OPEN FBD", "FUNCTION BLOCK"},
}};

// The picture's heading and version label.
inline constexpr const char kPictureHeading[] = "QUARN EDIT";
inline constexpr const char kPictureVersion[] = "V1.0";

} // namespace launcher
