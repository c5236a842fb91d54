// The display screens' upkeep after an edit.
#include "lad/sim/ScreenUpkeep.h"

#include "lad/program/ElementKinds.h"

#include <cstring>

namespace lad {

namespace {

// The block of a field's letter and number: whether a coil uses it and its mode (the high nibble of byte 1 of
// its table entry). Letters other than T, R, G and C are no block here.
struct FieldBlock {
    bool known = false; // T, R, G or C
    bool used = false;
    int mode = 0;
    bool Gone() const { return !used || mode == 0; }
};

FieldBlock BlockOfField(const CLadProgram& program, const LadBlockUsed& used, BYTE letter, BYTE hi, BYTE lo) {
    FieldBlock b;
    const int nKind = letter == 'T' ? kKindT : letter == 'C' ? kKindC : letter == 'R' ? kKindR : letter == 'G' ? kKindG : 0;
    const ElementKind* k = FindElementKind(nKind);
    if (!k)
        return b;
    b.known = true;
    const int n = 16 * HmiHexValue(hi) + HmiHexValue(lo);
    b.used = used.Used(nKind, n);
    const std::span<const BYTE> table = program.TableBytes(k->table);
    const size_t at = 1 + (size_t)k->nEntryBytes * (size_t)(n - 1) + 1;
    if (b.used && at < table.size())
        b.mode = table[at] >> 4;
    return b;
}

void Blank(BYTE* bytes, int count) {
    std::memset(bytes, ' ', (size_t)count);
}

void KeepScreen(const CLadProgram& program, const LadBlockUsed& used, BYTE* page) {
    for (int r = 0; r < kHmiRows; ++r) {
        BYTE* row = page + kHmiRowBytes * r;
        if (row[0] == 0xF0 || row[0] == 0xF1) {
            const FieldBlock b = BlockOfField(program, used, row[1], row[2], row[3]);
            if (!b.known)
                continue;
            if (b.Gone()) {
                if (row[0] == 0xF0 && row[1] == 'R') {
                    for (int other = 0; other < kHmiRows; ++other) {
                        BYTE* o = page + kHmiRowBytes * other;
                        if (o[0] == 0xF0 && o[1] == 'R')
                            Blank(o, kHmiRowBytes);
                    }
                } else {
                    Blank(row, kHmiRowBytes);
                }
            } else if (row[1] == 'C' && b.mode != 8 && row[5] >= '2') {
                Blank(row, kHmiRowBytes);
            } else if (row[1] == 'G' && b.mode >= 4 && row[5] == '2') {
                Blank(row, kHmiRowBytes);
            }
            continue;
        }
        for (int i = 0; i < kHmiRowBytes;) {
            BYTE* f = row + i;
            if (f[0] != 0xF2 || (f[1] != 'T' && f[1] != 'G' && f[1] != 'C')) {
                ++i;
                continue;
            }
            const FieldBlock b = BlockOfField(program, used, f[1], f[2], f[3]);
            if (f[1] != 'C') {
                if (b.Gone())
                    Blank(f, 5);
            } else if (b.Gone()) {
                Blank(f, 6);
            } else if (b.mode == 8) {
                Blank(f + 4, 2);
            } else if (b.mode < 8) {
                f[4] = f[5] = '#';
            }
            i += 5;
        }
    }
}

} // namespace

void UpkeepDisplayScreens(CLadProgram& program, LadBlockUsed& used) {
    MarkUsedBlocks(program, used);
    for (int s = 1; s <= kHmiScreens; ++s)
        KeepScreen(program, used, program.m_hmiPages[s]);
}

} // namespace lad
