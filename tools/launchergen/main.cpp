// quarn_launchergen: draws Quarn Edit's pictures with the manifests the resource packer takes them in by.
//   quarn_launchergen <resources/launcher/toolbars.txt> <output folder>
// Writes <output>/own/ (bitmap 138, the window picture, and icon 128 for "Quarn Edit.res") and
// <output>/library/ (bitmap 128, the toolbar strip, and icon 128 for "QuarnDll.dll"). The picture's panels
// are drawn at the rectangles of the launcher's layout, the one definition the view places its buttons by;
// the strip's buttons follow the toolbar source's order.
#include "launcher/app/LauncherLayout.h"
#include "tools/symbolgen/Canvas.h"
#include "tools/toolbargen/FileIo.h"
#include "tools/toolbargen/Raster.h"
#include "tools/toolbargen/ToolbarSource.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace toolbargen;
using launcher::ButtonKind;

// Text in the 5 x 7 capitals of the block symbols, each dot a scale x scale square, from (x, y).
void Text(Raster& r, int x, int y, const std::string& text, Rgb ink, int scale = 1) {
    symbolgen::Canvas c(6 * static_cast<int>(text.size()) + 1, 8, symbolgen::kWhite);
    c.Text(0, 0, text, symbolgen::kBlack);
    for (int j = 0; j < c.Height(); ++j)
        for (int i = 0; i < c.Width(); ++i)
            if (c.At(i, j) == symbolgen::kBlack)
                r.Fill(x + i * scale, y + j * scale, x + i * scale + scale - 1, y + j * scale + scale - 1,
                       ink);
}

int TextWidth(const std::string& text, int scale) {
    return text.empty() ? 0 : (6 * static_cast<int>(text.size()) - 1) * scale;
}

Rgb Mix(Rgb a, Rgb b, int num, int den) {
    auto m = [&](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>((x * (den - num) + y * num) / den);
    };
    return Rgb{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// A ladder: two rails, two rungs with a contact and a coil, in a box of 24 x 24 from (x, y).
void LadderPicto(Raster& r, int x, int y, Rgb ink) {
    r.VLine(x + 1, y + 1, y + 22, ink);
    r.VLine(x + 22, y + 1, y + 22, ink);
    for (int rung : {y + 7, y + 16}) {
        r.HLine(x + 1, x + 7, rung, ink);
        r.VLine(x + 8, rung - 3, rung + 3, ink); // contact
        r.VLine(x + 11, rung - 3, rung + 3, ink);
        r.HLine(x + 11, x + 14, rung, ink);
        r.Circle(x + 17, rung, 3, ink); // coil
        r.HLine(x + 20, x + 22, rung, ink);
    }
}

// A function block: a box with an "&" face, two inputs and an output.
void BlockPicto(Raster& r, int x, int y, Rgb ink) {
    r.Frame(x + 6, y + 2, x + 17, y + 21, ink);
    r.HLine(x + 1, x + 5, y + 7, ink);
    r.HLine(x + 1, x + 5, y + 16, ink);
    r.HLine(x + 18, x + 22, y + 11, ink);
    Text(r, x + 9, y + 8, "&", ink);
}

// The mark of a new project (a star) or of an existing one (a folder), at the pictogram's lower right.
void KindMark(Raster& r, int x, int y, bool bNew) {
    if (bNew) {
        r.Line(x + 4, y, x + 4, y + 8, kYellow);
        r.Line(x, y + 4, x + 8, y + 4, kYellow);
        r.Line(x + 1, y + 1, x + 7, y + 7, kYellow);
        r.Line(x + 7, y + 1, x + 1, y + 7, kYellow);
    } else {
        r.Fill(x, y + 2, x + 9, y + 8, kOlive);
        r.Fill(x, y + 1, x + 4, y + 2, kOlive);
        r.Fill(x + 1, y + 4, x + 10, y + 8, kYellow);
    }
}

// Bitmap 138: the window picture, 24-bit, with a labelled panel under each picture button.
Raster PaintPicture() {
    using namespace launcher;
    Raster r(kPictureWidth, kPictureHeight, kNavy);
    const Rgb top{16, 40, 88}, bottom{8, 96, 120};
    for (int y = 0; y < kPictureHeight; ++y)
        r.HLine(0, kPictureWidth - 1, y, Mix(top, bottom, y, kPictureHeight - 1));
    Text(r, 33, 12, kPictureHeading, kWhite, 2);
    // Right-aligned with the panels: the frame is as wide as the picture, so its border hides the right edge.
    const int panelsRight = kPictureButtons[1].right;
    Text(r, panelsRight - TextWidth(kPictureVersion, 1), 8, kPictureVersion, Rgb{200, 220, 255});
    for (const PictureButton& b : kPictureButtons) {
        const bool bLad = b.kind == ButtonKind::NewLad || b.kind == ButtonKind::OpenLad;
        const bool bNew = b.kind == ButtonKind::NewLad || b.kind == ButtonKind::NewFbd;
        const Rgb face = bLad ? Rgb{0, 110, 110} : Rgb{40, 70, 160};
        const int right = b.right - 1, bottom = b.bottom - 1;
        for (int y = b.top; y <= bottom; ++y)
            r.HLine(b.left, right, y, Mix(Mix(face, kWhite, 1, 4), face, y - b.top, bottom - b.top));
        r.Frame(b.left, b.top, right, bottom, Mix(face, kBlack, 1, 2));
        const int width = b.right - b.left;
        Text(r, b.left + (width - TextWidth(b.title, 2)) / 2, b.top + 5, b.title, kWhite, 2);
        const int px = b.left + 6, py = b.top + 25;
        if (bLad)
            LadderPicto(r, px, py, kWhite);
        else
            BlockPicto(r, px, py, kWhite);
        KindMark(r, px + 16, py + 15, bNew);
        Text(r, b.left + 36, b.top + 30, b.subtitle, Rgb{220, 240, 255});
        Text(r, b.left + 36, b.top + 41, "PROGRAM", Rgb{220, 240, 255});
    }
    return r;
}

// One toolbar button, 20 x 22, on silver.
Raster PaintButton(std::uint32_t command) {
    Raster r(20, 22, kSilver);
    auto page = [&r] {
        r.Fill(3, 2, 14, 19, kWhite);
        r.Frame(3, 2, 14, 19, kBlack);
    };
    switch (command) {
        case 32773: // New LAD
            page();
            r.VLine(5, 4, 17, kTeal);
            r.VLine(12, 4, 17, kTeal);
            r.HLine(5, 12, 8, kTeal);
            r.HLine(5, 12, 13, kTeal);
            KindMark(r, 10, 1, true);
            break;
        case 32772: // New FBD
            page();
            r.Frame(6, 6, 11, 16, kNavy);
            r.HLine(4, 5, 9, kNavy);
            r.HLine(4, 5, 13, kNavy);
            r.HLine(12, 13, 11, kNavy);
            KindMark(r, 10, 1, true);
            break;
        case 57601: // Open
            r.Fill(2, 7, 11, 18, kOlive);
            r.Fill(2, 5, 7, 6, kOlive);
            r.Line(4, 10, 17, 10, kBlack);
            r.Fill(5, 11, 17, 18, kYellow);
            r.Frame(2, 5, 17, 18, kBlack);
            r.Line(13, 2, 16, 5, kBlack);
            r.Line(16, 5, 16, 2, kBlack);
            break;
        case 57664: // About
            r.Disc(9, 10, 8, kNavy);
            r.Draw(7, 7, Art{".www.", "w...w", "....w", "...w.", "..w..", ".....", "..w.."});
            break;
        default:
            throw std::invalid_argument("no launcher button picture for command " + std::to_string(command));
    }
    return r;
}

// Icon 128: a navy tile with the program's initial; transparent (fuchsia) corners.
Raster PaintIcon(int size) {
    Raster r(size, size, kFuchsia);
    const int edge = size - 1;
    r.Fill(1, 1, edge - 1, edge - 1, kNavy);
    r.Frame(1, 1, edge - 1, edge - 1, kTeal);
    const int scale = size >= 32 ? 3 : 1;
    const int width = TextWidth("Q", scale), height = 7 * scale;
    Text(r, (size - width) / 2, (size - height) / 2, "Q", kWhite, scale);
    r.Fill(edge - size / 4, edge - size / 4, edge - 2, edge - 2, kYellow);
    return r;
}

int Run(const std::string& toolbarSource, const std::string& outDir) {
    const std::string own = outDir + "/own/";
    const std::string library = outDir + "/library/";

    WriteFile(own + "bitmap-138.bmp", PaintPicture().EncodeBmp24());
    std::ostringstream icons;
    icons << "128";
    for (int size : {32, 16}) {
        const std::string name = "icon-128-" + std::to_string(size) + ".bmp";
        const std::vector<std::uint8_t> bytes = PaintIcon(size).EncodeBmp4();
        WriteFile(own + name, bytes);
        WriteFile(library + name, bytes);
        icons << " \"" << name << "\"";
    }
    icons << " transparent FF00FF\n";
    const std::string iconManifest = "# Quarn Edit's icon, generated by quarn_launchergen\n" + icons.str();
    WriteText(own + "icons-launcher-own.txt", iconManifest);
    WriteText(library + "icons-launcher.txt", iconManifest);

    std::ostringstream strips;
    strips << "# Quarn Edit's toolbar strip, generated by quarn_launchergen: <bitmap id> <file>\n";
    for (const ToolbarSource& bar : ParseToolbars(ReadText(toolbarSource))) {
        std::vector<std::uint32_t> buttons;
        for (std::uint32_t c : bar.buttons)
            if (c != 0)
                buttons.push_back(c);
        Raster strip(bar.buttonWidth * static_cast<int>(buttons.size()), bar.buttonHeight, kSilver);
        for (size_t i = 0; i < buttons.size(); ++i) {
            Raster button = PaintButton(buttons[i]);
            if (button.Width() != bar.buttonWidth || button.Height() != bar.buttonHeight)
                throw std::invalid_argument("toolbar " + std::to_string(bar.id) +
                                            " asks for buttons of another size");
            strip.Paste(button, bar.buttonWidth * static_cast<int>(i), 0);
        }
        const std::string name = "toolbar-" + std::to_string(bar.bitmapId) + ".bmp";
        WriteFile(library + name, strip.EncodeBmp4());
        strips << bar.bitmapId << " \"" << name << "\"\n";
    }
    // The bitmap manifests last: the build takes them as the sign that the set is complete.
    WriteText(library + "bitmaps-launcher.txt", strips.str());
    WriteText(own + "bitmaps-launcher-own.txt",
              "# Quarn Edit's window picture, generated by quarn_launchergen\n138 \"bitmap-138.bmp\"\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: quarn_launchergen <toolbars.txt> <output folder>\n";
        return 2;
    }
    try {
        return Run(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "quarn_launchergen: " << e.what() << "\n";
        return 1;
    }
}
