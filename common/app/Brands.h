// Brands and model codes, shared by both editors. One build serves several OEM brands; each brand numbers the
// relay models in its own model files, while the relay names its model by a one-byte code. The tables here
// map between the two for every brand word the programs know: index to code (the project and the Write), code
// to index (the relay's model identification). They are plain data, looked up by brand word letter for
// letter (IsBrand); which brand word picks which code-to-index table is each editor's own rule.
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <span>
#include <string_view>

// Whether a brand text is the brand word: the rule by which QuarnFBD compares the build's brand text with a
// brand word (QuarnLAD's IsBrandWord, lad/program/LadBrand.h, is the same rule). The letters are compared exactly, case included, and nothing is loosened (no blanks trimmed,
// no prefix matches): "DRAVIK", this build's word, is not "Dravik", and a rule written with a mixed-case word
// ("Dravik", "Pellam", "Mirren", "Vantor") holds only for a brand text spelt that way.
inline bool IsBrand(std::string_view brandText, std::string_view word) {
    return brandText == word;
}
inline bool IsBrand(const CString& brandText, std::string_view word) {
    return IsBrand(std::string_view(brandText.GetString(), (size_t)brandText.GetLength()), word);
}

// One brand's model codes, entry i for model index i.
struct BrandModelRow {
    std::string_view word;
    std::span<const BYTE> codes;
};

// The model code table (index to code) of the FBD editor, and the LAD editor's copy without the "VXL" row.
std::span<const BrandModelRow> ModelCodeRows();
std::span<const BrandModelRow> LadModelCodeRows();

// Model index of this build to model code: 0x00 for a brand without a row and for an index beyond its row.
// bLad selects the LAD editor's copy of the table. Either table takes the row of the word the brand text is,
// letter for letter (case included).
BYTE ModelCodeFor(std::string_view brand, unsigned nIndex, bool bLad = false);

// Model index stored in a project file of the file's brand to the model code: the file table. The file's
// brand word takes a row only when it is that row's word exactly (letter case included).
BYTE FileModelCode(std::string_view fileBrand, int nStoredIndex);

// Model code to the model index of a build of the given brand: the index table. -1 when the brand's row does
// not hold the code (for the brands that report it so), 0 for the brands without an index row.
int ModelIndexForCode(std::string_view buildBrand, BYTE code);

// The two steps together: the model index of this build for a project of fileBrand with nStoredIndex, or -1
// when this build has no such model.
int MapModelIndexFor(std::string_view fileBrand, int nStoredIndex, std::string_view buildBrand);

// The brand word of a project header: the text before its first blank, empty when it has none.
CString HeaderBrandWord(const CString& strHeader);

// The code-to-index tables of the relay's model identification: the model index of each model code a relay
// of the brand reports. One table serves two brand words where the brands share their models ("OSTRA" and
// "DRAVIK", "VXL" and "MIRREN"); the Pellam table is named "REZIRIZ" in QuarnFBD and "PELLAM" in QuarnLAD.
enum class CodeIndexTable { Brusk, Ulvo, Ypt, OstraSp, Ostra, Qj, Vxl, Vantor, Pellam, Qzr };

// The model index of a reported model code (low 8 bits) in a table, -1 when the table has no row for it.
int ModelIndexInTable(CodeIndexTable table, unsigned nCode);

// Whether a relay of model code c can run a program made for the model of code d: bits 0x01 and 0x08 of c
// need them in d, bits 0x04, 0x10 and 0x20 of d need them in c; the other bits are not compared.
bool ModelCodesCompatible(unsigned c, unsigned d);
