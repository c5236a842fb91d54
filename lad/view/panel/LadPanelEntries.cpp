// Block entries of the panel's pages from the element kinds table.
#include "lad/view/panel/LadPanelEntries.h"

#include "lad/program/ElementKinds.h"

namespace lad {

namespace {

// Entry n of the table of kind row k, or empty outside 1 to the kind's elements (a program, const or not).
template <class Program>
auto EntryOfKind(Program& program, const ElementKind& k, int n) -> decltype(program.TableBytes(k.table)) {
    if (k.table == LadTable::None || n < 1 || n > k.Elements())
        return {};
    const auto table = program.TableBytes(k.table);
    const size_t offset = 1 + size_t(k.nEntryBytes) * size_t(n - 1);
    if (offset + size_t(k.nEntryBytes) > table.size())
        return {};
    return table.subspan(offset, size_t(k.nEntryBytes));
}

bool IsTwoLetters(const ElementKind& k) {
    return k.pszLetters != nullptr && k.pszLetters[0] != 0 && k.pszLetters[1] != 0;
}

// The kind the coil cell with these first two bytes names (0: none).
int KindOfLetters(char first, char kind) {
    const char cell[2] = {first, kind};
    return ElementKindFromCell(cell);
}

} // namespace

int PanelKindNumberMax(int nKind, bool bBasicModel) {
    const ElementKind* k = FindElementKind(nKind);
    return k && k->Elements() > 0 ? k->ElementsOn(bBasicModel) : bBasicModel ? 15 : 31;
}

int PanelLetterNumberMax(char letter, bool bBasicModel) {
    for (const ElementKind& k : ElementKinds())
        if (k.pszLetters != nullptr && k.pszLetters[0] == letter && k.pszLetters[1] == 0)
            return k.ElementsOn(bBasicModel);
    return 0;
}

std::span<const BYTE> PanelKindEntry(const CLadProgram& program, int nKind, int n) {
    const ElementKind* k = FindElementKind(nKind);
    return k ? EntryOfKind(program, *k, n) : std::span<const BYTE>();
}

std::span<BYTE> PanelKindEntry(CLadProgram& program, int nKind, int n) {
    const ElementKind* k = FindElementKind(nKind);
    return k ? EntryOfKind(program, *k, n) : std::span<BYTE>();
}

std::span<const BYTE> PanelBlockEntry(const CLadProgram& program, char first, char kind, int n) {
    // The block pages name a block by a one-letter block kind's letter; AS and AR share S and R and are told
    // apart by the leading letter, as in a coil cell.
    bool bBlockLetter = false;
    for (const ElementKind& k : ElementKinds())
        bBlockLetter = bBlockLetter || (k.table != LadTable::None && !IsTwoLetters(k) && k.cCoilKey == kind);
    const ElementKind* k = bBlockLetter ? FindElementKind(KindOfLetters(first, kind)) : nullptr;
    if (k == nullptr || k->nCode == kKindDR)
        return {};
    return EntryOfKind(program, *k, n);
}

std::span<const BYTE> PanelTwoLetterEntry(const CLadProgram& program, char first, char kind, int n) {
    const ElementKind* k = FindElementKind(KindOfLetters(first, kind));
    if (k == nullptr || k->nCode == kKindDR || !IsTwoLetters(*k) || k->pszLetters[0] != first)
        return {};
    return EntryOfKind(program, *k, n);
}

} // namespace lad
