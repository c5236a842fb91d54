// The largest ladder project a user can make: 300 program lines of filled cells, every table, 500 comment
// rows of four full texts (800 rows in all), a comment for every operand of every family and two timed
// stimuli. The project file benchmark opens and saves it; the reader's tests take its size as the largest
// file to try.
#pragma once

#include "lad/program/LadProgram.h"

#include <cstdio>
#include <span>
#include <string>

namespace ladtest {

inline lad::CLadProgram LargestProgram() {
    using namespace lad;
    CLadProgram p;
    p.m_nPassword = 0x1234;
    for (int line = 0; line < kNarrowGridLines; ++line)
        std::snprintf(p.m_cells + line * kNarrowLineBytes, kNarrowLineBytes + 1, "I%02X X%02X M%02X 7Q%02X",
                      line % 12 + 1, line % 12 + 1, line % 63 + 1, line % 8 + 1);
    for (int row = kNarrowGridLines; row < kDisplayRows; ++row) {
        p.m_lineFlags[row] = 1;
        for (int k = 0; k < kCommentsPerRow; ++k)
            p.SetComment(row, k, std::string(kCommentSlotBytes - 1, (char)('a' + (row + k) % 26)).c_str());
    }
    p.m_nLineCount = kDisplayRows;
    for (LadTable t : {LadTable::T, LadTable::C, LadTable::G, LadTable::R, LadTable::H, LadTable::L,
                       LadTable::A, LadTable::P, LadTable::AS, LadTable::MD, LadTable::MX, LadTable::AR,
                       LadTable::PI, LadTable::Shift, LadTable::DR, LadTable::AQ, LadTable::MU}) {
        std::span<BYTE> bytes = p.TableBytes(t);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = (BYTE)(i * 5);
    }
    for (const ElementKind& k : ElementKinds()) {
        if (k.pszLetters == nullptr || k.nNoteKey == 0)
            continue;
        CElemNoteGroup* g = p.m_notes.AddGroup(k.nNoteKey);
        for (int n = 0; n < k.nEntryCount; ++n)
            g->SetNote(n, CString(std::string(40, (char)('A' + n % 26)).c_str()));
    }
    for (int i = 0; i < 2; ++i) {
        StimulusRecord r;
        r.m_nDelayMs = 100 * i;
        p.m_timedStimuli.push_back(r);
    }
    return p;
}

} // namespace ladtest
