// The element kinds of the ladder program as one data table, indexed by the kind code that also names the
// editing tool placing the element (1 I ... 34 MU; 15-19 and 33 are the editor's line tools). Each row says
// how the kind is written (its operand letters, the coil cell's letters), which comment family holds its
// comments, which parameter table of the program holds its settings (entry size and count), which model code
// bit it needs and whether a basic model lacks it. The editor, the block-table dialog, the panel and the file
// code look kinds up here instead of keeping their own switches; later work adds columns to the row.
#pragma once

#include <cstddef>
#include <span>

namespace lad {

// The parameter tables of the program (CLadProgram::TableBytes).
enum class LadTable {
    None,
    T,
    C,
    G,
    R,
    H,
    L,
    A, // analog input gain and offset
    P, // PWM
    AS,
    MD,
    MX,
    AR,
    PI,
    Shift,
    DR,
    AQ, // analog outputs
    MU,
};

// Kind codes with a name of their own.
enum ElementKindCode : int {
    kKindI = 1,
    kKindX = 2,
    kKindZ = 3,
    kKindQ = 4,
    kKindY = 5,
    kKindM = 6,
    kKindT = 7,
    kKindC = 8,
    kKindR = 9,
    kKindG = 10,
    kKindD = 11,
    kKindH = 12,
    kKindP = 13,
    kKindL = 14,
    kToolLine = 15,
    kToolVLink = 16,
    kToolDelete = 17,
    kToolInsertLine = 18,
    kToolInsertComment = 19,
    kKindAS = 20,
    kKindMD = 21,
    kKindPI = 22,
    kKindMX = 23,
    kKindAR = 24,
    kKindBlankCoil = 25, // an empty coil cell (the block-table dialog's blank page)
    kKindN = 26,
    kKindDR = 31,
    kKindShift = 32,
    kToolInsertBelow = 33,
    kKindMU = 34,
};
inline constexpr int kMaxKindCode = 34;

// Model code bits a kind needs.
inline constexpr int kModelBitPwm = 0x04;
inline constexpr int kModelBitLink = 0x20; // data link and MU

struct ElementKind {
    int nCode = 0;
    const char* pszLetters = nullptr; // the operand text's letters ("T", "AS"); null: no element of its own
    int nNoteKey = 0;                 // comment family (NoteKey), 0 none
    LadTable table = LadTable::None;
    int nEntryBytes = 0;  // bytes of one table entry
    int nEntryCount = 0;  // entries of the table
    int nModelBit = 0;    // model code bit the kind needs, 0 none
    bool bNotBasic = false; // a basic model has no element of this kind
    // The coil cell: byte 1 is cCoilKey; when cCoilLead is nonzero byte 0 must be it too (two-letter kinds
    // whose second letter another kind shares). 0: the kind has no coil.
    char cCoilKey = 0;
    char cCoilLead = 0;
    bool bLineTool = false; // 15-19 and 33: an editing tool that places no element
    // Elements a program names when fewer than the table's entries (the data link: L1-L8 in a table of 31
    // entries); 0: one per entry.
    int nElementCount = 0;
    // The most elements of the kind a basic model has: 15 of each, one PWM block.
    int nBasicElements = 15;

    // The elements of the kind: 1 to Elements().
    int Elements() const { return nElementCount != 0 ? nElementCount : nEntryCount; }
    // The elements of the kind on a basic or another model: 1 to ElementsOn().
    int ElementsOn(bool bBasicModel) const {
        return bBasicModel && Elements() > nBasicElements ? nBasicElements : Elements();
    }
};

// The whole table, one row per code 0-34 (rows without an element or tool have only their code).
std::span<const ElementKind> ElementKinds();
// The row of a kind code, or null for a code outside 1-34 or one that names nothing.
const ElementKind* FindElementKind(int nCode);
// The kind of the element a coil cell (its first two bytes) names: 25 for a blank coil cell, 0 when it names
// none.
int ElementKindFromCell(const char* cell);

// The contact letters, upper case for the normal contact and lower case for the inverted one.
inline constexpr char kContactLetters[] = "IXZQYMTCRGixzqymtcrg";
// The value sources a block parameter can name, in list order (index 0 is a constant number).
inline constexpr const char* kValueSourcePrefixes[] = {"N",  "V",  "A",  "T",  "C",  "AT", "AQ",
                                                       "DR", "AS", "MD", "PI", "MX", "AR"};
inline constexpr int kValueSourceCount = (int)std::size(kValueSourcePrefixes);
// The two-character prefix of a parameter reference of kind code 2-13 (value source code - 1, right-aligned:
// " V", "AT" ...); two blanks for any other code.
const char* RefKindPrefix(int nCode);

// Whether a relay of the model code has input I k+1 (k 0-11): every input with bit 0x10; I01-I06 on the
// six-input models (bit 0x08 without bit 0x40); the others lack I07, I08, I0B and I0C. A model code below 0
// (not known) has every input.
bool ModelHasInput(int nModelCode, int k);

} // namespace lad
