// The relay's built-in LCD characters are one table for the whole process, filled once from the font file
// (common/controls/BuiltinGlyphs.h). A test of a program's start-up that must see the table filled by that
// start empties it first, as a fresh process has it: ForgetBuiltinGlyphs fills it from an empty font file for
// a brand word no program uses, so the program's next fill for its own brand reads the font file again.
#pragma once

#include "common/controls/BuiltinGlyphs.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace testsupport {

inline void ForgetBuiltinGlyphs() {
    const std::string empty =
        (std::filesystem::temp_directory_path() / ("quarn-empty-font-" + std::to_string(::getpid())))
            .string();
    std::ofstream(empty, std::ios::binary).flush();
    CFile font;
    if (font.Open(empty.c_str(), CFile::modeRead | CFile::typeBinary)) {
        LoadBuiltinGlyphs(&font, "NO-PROGRAM'S-BRAND");
        font.Close();
    }
    std::remove(empty.c_str());
}

// The 32 bytes of the pattern at a byte offset of the program folder's font file (empty when it is short).
inline std::vector<BYTE> FontFilePattern(long offset) {
    std::ifstream in(std::string(QUARN_BIN_DIR) + "/CHS16.FON", std::ios::binary);
    std::vector<BYTE> pattern(32);
    in.seekg(offset);
    if (!in.read(reinterpret_cast<char*>(pattern.data()), 32))
        return {};
    return pattern;
}

inline std::vector<BYTE> BuiltinGlyph(int n) {
    return std::vector<BYTE>(g_builtinGlyphs[n], g_builtinGlyphs[n] + kGlyphBytes);
}

} // namespace testsupport
