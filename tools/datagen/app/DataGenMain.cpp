// quarn_datagen: writes the data files that sit beside the programs. One command per file kind; the build
// runs each with its inputs and outputs named on the command line, and a failure exits non-zero with a
// message and leaves no half-written file.
#include "tools/datagen/ChineseTables.h"
#include "tools/datagen/FileOut.h"
#include "tools/datagen/ModelFiles.h"
#include "tools/datagen/Unifont.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: quarn_datagen font <unifont.hex> <CHS16.FON>\n"
                         "       quarn_datagen b2g <b2g.dat>\n"
                         "       quarn_datagen models <folder> <base name> <brand>\n");
    return 2;
}

// A complete GB2312 table has 7445 characters; far fewer means the C library lacks its conversion module.
constexpr int kMinGbCharacters = 7000;

void MakeFont(const std::string& hexPath, const std::string& outPath) {
    const datagen::UnifontGlyphs unifont = datagen::LoadUnifontHex(hexPath);
    datagen::FontStats stats;
    const auto font = datagen::BuildGb2312Font(unifont, &stats);
    if (stats.glyphs + stats.missing < kMinGbCharacters)
        throw std::runtime_error("the GB2312 conversion gave only " +
                                 std::to_string(stats.glyphs + stats.missing) +
                                 " characters; is the C library's gconv module for GB2312 installed?");
    if (stats.missing > 0)
        std::fprintf(stderr,
                     "quarn_datagen: warning: %d GB2312 characters have no Unifont glyph and stay blank\n",
                     stats.missing);
    datagen::WriteFileAtomically(outPath, font);
}

void MakeBig5Table(const std::string& outPath) {
    datagen::Big5Stats stats;
    const auto table = datagen::BuildBig5ToGbTable(&stats);
    if (stats.mapped == 0)
        throw std::runtime_error(
            "no Big5 character converted; is the C library's gconv module for BIG5 installed?");
    datagen::WriteFileAtomically(outPath, table);
}

void MakeModelFiles(const std::string& folder, const std::string& base, const std::string& brand) {
    if (brand != "DRAVIK")
        throw std::runtime_error("no model table for the brand \"" + brand + "\"");
    datagen::WriteModelFiles(folder, base, datagen::kDravikModelCodes);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    try {
        if (command == "font" && argc == 4)
            MakeFont(argv[2], argv[3]);
        else if (command == "b2g" && argc == 3)
            MakeBig5Table(argv[2]);
        else if (command == "models" && argc == 5)
            MakeModelFiles(argv[2], argv[3], argv[4]);
        else
            return Usage();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quarn_datagen: %s\n", e.what());
        return 1;
    }
    return 0;
}
