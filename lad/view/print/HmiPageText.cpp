#include "lad/view/print/HmiPageText.h"

#include "lad/program/HmiFieldSpan.h"

#include "common/panel/LcdModel.h"

#include <algorithm>

namespace lad {

namespace {

// Cells an embedded field takes in its row: the span the HMI editor reserves for it (a timer 5, a data
// register 6, a counter 6 or 4 in mode 8, an analog input 5, the bit kinds 4), so the characters after it
// print in their own cells; 1 for an analog output (O), a temperature input (W) and any other letter, whose
// bytes after the marker are then read as characters.
int FieldCells(const CLadProgram& program, BYTE letter, BYTE hi, BYTE lo) {
    if (letter == 'O' || letter == 'W')
        return 1;
    const int span = HmiInRowSpan(program, (char)letter, 16 * HmiHexValue(hi) + HmiHexValue(lo));
    return span > 0 ? span : 1;
}

void BuildScreen(const CLadProgram& program, const int (&glyphMap)[256], const HmiRunState& run, int nScreen,
                 HmiGlyphBuffer& glyphs, const HmiFieldGlyphBuilder& buildField) {
    const BYTE* record = program.m_hmiPages[nScreen + 1];
    int* cells = glyphs[nScreen];
    auto field = [&](BYTE letter, BYTE hi, BYTE lo, BYTE format, int nCell) {
        if (buildField)
            buildField(letter, 16 * HmiHexValue(hi) + HmiHexValue(lo), HmiHexValue(format), nCell, nScreen,
                       glyphs);
    };
    for (int r = 0; r < kHmiRows; ++r) {
        const BYTE* row = record + r * kHmiRowBytes;
        int* out = cells + r * kHmiRowBytes;
        if (row[0] == 0xF0 || row[0] == 0xF1) {
            // The whole row is one field; an 'R' field of format 1 fills the rest of the screen.
            field(row[1], row[2], row[3], row[5], r * kHmiRowBytes);
            if (row[1] == 'R' && HmiHexValue(row[5]) == 1 && row[0] == 0xF0)
                break;
            continue;
        }
        if (row[0] == 0xF3) {
            if (run.bRunning && run.bPanelOnline) {
                static const char kPhone[] = "phone";
                for (int c = 0; c < 5; ++c)
                    out[c] = panel::GlyphFromChar(kPhone[c]);
                std::fill(out + 5, out + 12, kHmiGlyphBlank);
                break; // the rows after it stay as they were
            }
            for (int c = 1; c < kHmiRowBytes; ++c)
                out[c] = glyphMap[row[c]];
            continue;
        }
        for (int c = 0; c < kHmiRowBytes;) {
            const BYTE b = row[c];
            if (b == 0xF2) {
                // The field's bytes may run past the row's end; they stay inside the record.
                field(record[r * kHmiRowBytes + c + 1], record[r * kHmiRowBytes + c + 2],
                      record[r * kHmiRowBytes + c + 3], record[r * kHmiRowBytes + c + 5], r * kHmiRowBytes + c);
                c += FieldCells(program, record[r * kHmiRowBytes + c + 1], record[r * kHmiRowBytes + c + 2],
                                record[r * kHmiRowBytes + c + 3]);
            } else if (b == 0xFF || b == 0xFE) {
                if (c == kHmiRowBytes - 1) {
                    // Its second cell would fall into the next row: the code shows nothing.
                    out[c] = kHmiGlyphBlank;
                    break;
                }
                out[c] = b == 0xFF ? kHmiGlyphWord : kHmiGlyphUser;
                out[c + 1] = b == 0xFF ? row[c + 1] : row[c + 1] - 5;
                c += 2;
            } else {
                out[c] = glyphMap[b];
                ++c;
            }
        }
    }
}

} // namespace

void BuildHmiPageText(const CLadProgram& program, const int (&glyphMap)[256], const HmiRunState& run,
                      HmiGlyphBuffer& glyphs, const HmiFieldGlyphBuilder& buildField) {
    if (run.bRunning) {
        if (run.nCurHmiPage >= 1 && run.nCurHmiPage <= kHmiScreens)
            BuildScreen(program, glyphMap, run, run.nCurHmiPage - 1, glyphs, buildField);
        return;
    }
    for (int s = 0; s < kHmiScreens; ++s)
        BuildScreen(program, glyphMap, run, s, glyphs, buildField);
}

void BlankHmiGlyphs(HmiGlyphBuffer& glyphs) {
    for (auto& screen : glyphs)
        std::fill(std::begin(screen), std::end(screen), kHmiGlyphBlank);
}

} // namespace lad
