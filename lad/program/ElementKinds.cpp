// The element kinds table and its lookups.
#include "lad/program/ElementKinds.h"

#include "lad/program/ElemNote.h"

#include <array>

namespace lad {

namespace {

using T = LadTable;

constexpr ElementKind Contact(int code, const char* letters, int note, int count) {
    return ElementKind{code, letters, note, T::None, 0, count};
}

constexpr ElementKind Tool(int code) {
    ElementKind k{code};
    k.bLineTool = true;
    return k;
}

constexpr std::array<ElementKind, kMaxKindCode + 1> MakeKinds() {
    std::array<ElementKind, kMaxKindCode + 1> k{};
    for (int i = 0; i <= kMaxKindCode; ++i)
        k[(size_t)i].nCode = i;
    //    code         letters note       table      size count bit            basic  coil key, lead
    k[1] = Contact(kKindI, "I", kNoteI, 12);
    k[2] = Contact(kKindX, "X", kNoteX, 12);
    k[3] = Contact(kKindZ, "Z", kNoteZ, 4);
    k[4] = {kKindQ, "Q", kNoteQ, T::None, 0, 8, 0, false, 'Q'};
    k[5] = {kKindY, "Y", kNoteY, T::None, 0, 12, 0, false, 'Y'};
    k[6] = {kKindM, "M", kNoteM, T::None, 0, 63, 0, false, 'M'};
    k[7] = {kKindT, "T", kNoteT, T::T, 10, 31, 0, false, 'T'};
    k[8] = {kKindC, "C", kNoteC, T::C, 10, 31, 0, false, 'C'};
    k[9] = {kKindR, "R", kNoteR, T::R, 10, 31, 0, false, 'R'};
    k[10] = {kKindG, "G", kNoteG, T::G, 10, 31, 0, false, 'G'};
    k[11] = Contact(kKindD, "D", 0, 0);
    k[12] = {kKindH, "H", kNoteH, T::H, 10, 31, 0, false, 'H'};
    k[13] = {kKindP, "P", kNoteP, T::P, 100, 2, kModelBitPwm, false, 'P'};
    k[13].nBasicElements = 1;
    k[14] = {kKindL, "L", kNoteL, T::L, 10, 31, kModelBitLink, false, 'L'};
    k[14].nElementCount = 8;
    for (int code : {kToolLine, kToolVLink, kToolDelete, kToolInsertLine, kToolInsertComment, kToolInsertBelow})
        k[(size_t)code] = Tool(code);
    k[20] = {kKindAS, "AS", kNoteAS, T::AS, 20, 31, 0, true, 'S', 'A'};
    k[21] = {kKindMD, "MD", kNoteMD, T::MD, 20, 31, 0, true, 'D'};
    k[22] = {kKindPI, "PI", kNotePI, T::PI, 30, 15, 0, true, 'I'};
    k[23] = {kKindMX, "MX", kNoteMX, T::MX, 20, 15, 0, true, 'X'};
    k[24] = {kKindAR, "AR", kNoteAR, T::AR, 30, 15, 0, true, 'R', 'A'};
    k[25] = {kKindBlankCoil, nullptr, 0, T::None, 0, 0, 0, false, ' '};
    k[26] = {kKindN, "N", kNoteN, T::None, 0, 63, 0, true, 'N'};
    k[31] = {kKindDR, "DR", kNoteDR, T::DR, 10, 240, 0, true, 'R', 'D'};
    k[32] = {kKindShift, "S", kNoteShift, T::Shift, 10, 1, 0, true, 'S'};
    k[34] = {kKindMU, "MU", kNoteMU, T::MU, 10, 15, kModelBitLink, true, 'U'};
    return k;
}

constexpr std::array<ElementKind, kMaxKindCode + 1> kKinds = MakeKinds();

// Reference prefixes by kind code: the value source of code - 1, right-aligned in two characters; two blanks
// for the codes that name none.
struct RefPrefixTable {
    char text[kValueSourceCount + 1][3];
};

constexpr RefPrefixTable MakeRefPrefixes() {
    RefPrefixTable t{};
    for (int code = 0; code <= kValueSourceCount; ++code) {
        char* s = t.text[code];
        s[0] = s[1] = ' ';
        if (code < 2)
            continue;
        const char* p = kValueSourcePrefixes[code - 1];
        if (p[1] != 0) {
            s[0] = p[0];
            s[1] = p[1];
        } else {
            s[1] = p[0];
        }
    }
    return t;
}

constexpr RefPrefixTable kRefPrefixes = MakeRefPrefixes();

} // namespace

std::span<const ElementKind> ElementKinds() {
    return kKinds;
}

const ElementKind* FindElementKind(int nCode) {
    if (nCode < 1 || nCode > kMaxKindCode)
        return nullptr;
    const ElementKind& k = kKinds[(size_t)nCode];
    return k.pszLetters || k.bLineTool || k.cCoilKey ? &k : nullptr;
}

int ElementKindFromCell(const char* cell) {
    // A kind whose coil needs a leading letter wins over the one that shares its key without one (AR and DR
    // over R, AS over SHIFT).
    for (const ElementKind& k : kKinds)
        if (k.cCoilKey != 0 && k.cCoilLead != 0 && cell[1] == k.cCoilKey && cell[0] == k.cCoilLead)
            return k.nCode;
    for (const ElementKind& k : kKinds)
        if (k.cCoilKey != 0 && k.cCoilLead == 0 && cell[1] == k.cCoilKey)
            return k.nCode;
    return 0;
}

const char* RefKindPrefix(int nCode) {
    return nCode >= 2 && nCode <= kValueSourceCount ? kRefPrefixes.text[nCode] : "  ";
}

bool ModelHasInput(int nModelCode, int k) {
    if (k < 0 || k > 11)
        return false;
    if (nModelCode < 0 || (nModelCode & 0x10))
        return true;
    if ((nModelCode & 0x08) && !(nModelCode & 0x40))
        return k < 6;
    return !(k == 6 || k == 7 || k == 10 || k == 11);
}

} // namespace lad
