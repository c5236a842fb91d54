// quarn_toolbargen: draws the FBD library's (or, with --program lad, the LAD library's) toolbar strips in the
// button order of its toolbar source, and the shell's cursors, icons, model pictures and glyph-dialog blink
// bars, with the manifests the resource packer takes them in by. Usage:
//   quarn_toolbargen <toolbars.txt> <output folder> [--preview <file.ppm>] [--commands <list>]
//                    [--program fbd|lad]
// The preview is a contact sheet (strips, cursors, icons, enlarged) for a person to look at.
#include "tools/toolbargen/Buttons.h"
#include "tools/toolbargen/Pictures.h"
#include "tools/toolbargen/ToolbarSource.h"
#include "tools/respack/Packer.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using namespace toolbargen;

// The packer takes a generated manifest by the start of its name; the program's name follows ("fbd" or
// "lad").
std::string BitmapManifest(const std::string& program) { return "bitmaps-" + program + "-shell.txt"; }
// Each manifest name starts with its kind and carries the program, so "fbd" gives
// "cursors-fbd-shell.txt" and "icons-fbd-shell.txt".
std::string CursorManifest(const std::string& program) { return "cursors-" + program + "-shell.txt"; }
std::string IconManifest(const std::string& program) { return "icons-" + program + "-shell.txt"; }

// The file is truncated first. The stream state is checked only after the write: a file that fails
// to open leaves the stream failed, the write does nothing, and this check throws for that case
// too.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// Binary mode in WriteFile means '\n' in the manifests is written as is, with no line-ending
// translation.
void WriteText(const std::string& path, const std::string& text) {
    WriteFile(path, {text.begin(), text.end()});
}

// The whole file is read through rdbuf in binary mode, so the parser gets the bytes unchanged,
// including any '\r'.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Places pictures left to right in rows on a grey sheet, each enlarged.
class ContactSheet {
public:
    explicit ContactSheet(int width) : m_width(width) {}
    // Each picture sits 8 pixels after the last one. A picture wider than the sheet on an empty
    // row stays on that row, because NewRow does nothing while m_x is still 8.
    void Add(const Raster& picture, int factor) {
        Raster big = picture.Enlarged(factor);
        if (m_x + big.Width() > m_width)
            NewRow();
        m_items.push_back({big, m_x, m_y});
        m_x += big.Width() + 8;
        m_rowHeight = std::max(m_rowHeight, big.Height());
    }
    // Nothing happens while the row is empty (m_x is back at the left margin). This lets Run call
    // NewRow after every strip, and Render call it again, without adding blank rows.
    void NewRow() {
        if (m_x == 8)
            return;
        m_y += m_rowHeight + 8;
        m_x = 8;
        m_rowHeight = 0;
    }
    // Render closes the last row so that m_y includes its height. Example: one row of pictures 45
    // high gives m_y = 8 + 45 + 8 = 61 and a sheet 69 pixels high.
    Raster Render() {
        NewRow();
        Raster sheet(m_width, m_y + 8, Rgb{96, 96, 96});
        for (const Item& i : m_items)
            sheet.Paste(i.picture, i.x, i.y);
        return sheet;
    }

private:
    struct Item {
        Raster picture;
        int x, y;
    };
    int m_width;
    int m_x = 8, m_y = 8, m_rowHeight = 0;
    std::vector<Item> m_items;
};

// Cursors and icons on the preview show their transparent parts in the toolbar grey.
Raster OnSilver(const Raster& picture) {
    // The sheet is first filled with kSilver, then only the pixels that are not kTransparent are
    // pasted over it.
    Raster r(picture.Width(), picture.Height(), kSilver);
    r.Paste(picture, 0, 0, kTransparent);
    return r;
}

// The strip of one toolbar: FBD buttons by their ids, LAD buttons by their names in the LAD command list.
Raster ToolbarStrip(const ToolbarSource& bar, bool bLad, const std::map<std::uint32_t, std::string>& names) {
    // FBD strips use the toolbar's own button size. LAD buttons always use kButtonWidth by
    // kButtonHeight, whatever the source gave.
    if (!bLad)
        return PaintStrip(bar.buttons, bar.buttonWidth, bar.buttonHeight);
    std::vector<Raster> pictures;
    // Separators (id 0) get no picture, so a LAD strip holds only the buttons, side by side.
    for (std::uint32_t id : bar.buttons)
        if (id != 0) {
            auto n = names.find(id);
            if (n == names.end())
                throw std::invalid_argument("toolbar " + std::to_string(bar.id) + ": command " +
                                            std::to_string(id) + " has no name in the LAD list");
            pictures.push_back(PaintLadButton(n->second));
        }
    // A toolbar with no buttons still gets a blank strip one button wide. Three buttons give 3 *
    // kButtonWidth.
    Raster strip(std::max<int>(1, static_cast<int>(pictures.size())) * kButtonWidth, kButtonHeight,
                 kButtonBackground);
    for (size_t i = 0; i < pictures.size(); ++i)
        strip.Paste(pictures[i], static_cast<int>(i) * kButtonWidth, 0);
    return strip;
}

int Run(const std::string& source, const std::string& outDir, const std::string& preview,
        const std::string& commandList, const std::string& program) {
    // Any program other than "lad" is drawn as FBD; main lets through only "fbd" and "lad".
    const bool bLad = program == "lad";
    const std::string kBitmapManifest = BitmapManifest(program);
    const std::string kCursorManifest = CursorManifest(program);
    const std::string kIconManifest = IconManifest(program);
    std::map<std::uint32_t, std::string> commandNames;
    std::map<std::string, std::uint32_t> commandIds;
    // Without a command list, both maps stay empty. The toolbar source must then give numbers, and
    // any LAD toolbar that has a button throws in ToolbarStrip.
    if (!commandList.empty()) {
        std::vector<std::string> errors;
        auto names = respack::ReadCommandList(commandList, &errors);
        if (!names)
            throw std::invalid_argument(errors.empty() ? commandList + ": cannot read" : errors.front());
        for (const auto& c : *names) {
            commandIds[c.name] = c.id;
            // If a name appears twice, commandIds keeps its last id. If an id appears twice,
            // emplace keeps its first name.
            commandNames.emplace(c.id, c.name);
        }
    }
    std::vector<ToolbarSource> bars = ParseToolbars(ReadText(source), commandIds);
    // 16 * 18 * 3 + 16 = 880 pixels wide; toolbar strips are added three times enlarged.
    ContactSheet sheet(16 * 18 * 3 + 16);
    std::ostringstream bitmaps, cursors, icons;
    bitmaps << "# " << program << " shell pictures, generated by quarn_toolbargen: <bitmap id> <file>\n";
    // One id set covers both the toolbar strips and the painted bitmaps, so a clash between the
    // two groups also throws. The bitmap manifest is then never written.
    std::set<std::uint32_t> bitmapIds;
    for (const ToolbarSource& bar : bars) {
        if (!bitmapIds.insert(bar.bitmapId).second)
            throw std::invalid_argument("two toolbars share bitmap " + std::to_string(bar.bitmapId));
        Raster strip = ToolbarStrip(bar, bLad, commandNames);
        // Files are named by bitmap id, not toolbar id; the uniqueness check above keeps the names
        // distinct.
        std::string name = "toolbar-" + std::to_string(bar.bitmapId) + ".bmp";
        WriteFile(outDir + "/" + name, strip.EncodeBmp4());
        bitmaps << bar.bitmapId << " \"" << name << "\"\n";
        sheet.Add(strip, 3);
        // Each toolbar strip gets a row of its own on the preview.
        sheet.NewRow();
    }
    for (const BitmapPicture& p : PaintBitmaps()) {
        if (!bitmapIds.insert(p.id).second)
            throw std::invalid_argument("bitmap " + std::to_string(p.id) + " is drawn twice");
        std::string name = p.name + ".bmp";
        // sixteenColours chooses 4-bit output; other pictures are written as 24-bit BMP.
        WriteFile(outDir + "/" + name, p.sixteenColours ? p.image.EncodeBmp4() : p.image.EncodeBmp24());
        bitmaps << p.id << " \"" << name << "\"\n";
        // Pictures under 8 pixels high are shown four times enlarged, and the rest at actual size.
        sheet.Add(p.image, p.image.Height() < 8 ? 4 : 1);
    }
    sheet.NewRow();

    cursors << "# " << program << " cursors, generated by quarn_toolbargen: <id> <file> <hot spot x> <y> transparent "
               "<colour>\n";
    for (const CursorPicture& c : PaintCursors()) {
        std::string name = "cursor-" + std::to_string(c.id) + ".bmp";
        WriteFile(outDir + "/" + name, c.image.EncodeBmp4());
        // Each cursor line carries its hot spot and the transparency key FF00FF.
        cursors << c.id << " \"" << name << "\" " << c.hotX << " " << c.hotY << " transparent FF00FF\n";
        sheet.Add(OnSilver(c.image), 2);
    }
    sheet.NewRow();

    icons << "# " << program << " icons, generated by quarn_toolbargen: <id> <files> transparent <colour>\n";
    // One icon can have several images. Their files are named by icon id and image width, and all
    // of them go on one manifest line.
    for (const IconPicture& i : PaintIcons()) {
        icons << i.id;
        for (const Raster& image : i.images) {
            std::string name = "icon-" + std::to_string(i.id) + "-" + std::to_string(image.Width()) + ".bmp";
            WriteFile(outDir + "/" + name, image.EncodeBmp4());
            icons << " \"" << name << "\"";
            sheet.Add(OnSilver(image), 3);
        }
        icons << " transparent FF00FF\n";
    }

    // The manifests are written only after every picture file, so a throw while painting leaves no
    // newly written manifest.
    WriteText(outDir + "/" + kCursorManifest, cursors.str());
    WriteText(outDir + "/" + kIconManifest, icons.str());
    // The bitmap manifest last: the build takes it as the sign that the set is complete.
    WriteText(outDir + "/" + kBitmapManifest, bitmaps.str());
    // The preview is optional and written as PPM after the manifests.
    if (!preview.empty())
        WriteFile(preview, sheet.Render().EncodePpm());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: quarn_toolbargen <toolbars.txt> <output folder> [--preview <file.ppm>] "
                     "[--commands <commands.txt>] [--program fbd|lad]\n";
        return 2;
    }
    std::string preview, commandList, program = "fbd";
    // Options are read from argv[3] on, as option-value pairs. An option in last place with no
    // value is ignored, unknown words are skipped, and a repeated option keeps its last value.
    for (int i = 3; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--preview")
            preview = argv[i + 1];
        else if (std::string(argv[i]) == "--program")
            program = argv[i + 1];
        else if (std::string(argv[i]) == "--commands")
            commandList = argv[i + 1];
    }
    try {
        // This check sits inside the try, so a bad --program is reported like other errors and
        // exits with 1, while too few arguments exit with 2.
        if (program != "fbd" && program != "lad")
            throw std::invalid_argument("--program is fbd or lad");
        return Run(argv[1], argv[2], preview, commandList, program);
    } catch (const std::exception& e) {
        std::cerr << "quarn_toolbargen: " << e.what() << "\n";
        return 1;
    }
}
