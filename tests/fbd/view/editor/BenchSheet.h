// The benchmarks' sheet: 260 function blocks (the first capacity file's limit) in 13 rows of 20, each fed by
// the one before it, with a model roomy enough for them. The repaint benchmark draws it; the memory benchmark
// draws it in the running program and saves it as the project it opens and closes.
#pragma once

#include "fbd/view/editor/SheetEditor.h"

namespace fbd::bench {

inline CModelTypeRec BigModel() {
    CModelTypeRec m;
    m.m_strName = "BENCH";
    m.m_nInput = 12;
    m.m_nOutput = 8;
    m.m_nTimer = 16;
    m.m_nCounter = 16;
    return m;
}

// A sheet of 260 AND blocks in 13 rows of 20, each fed by the one before it, and its inputs' links.
inline void BuildSheet(CSheetEditor& e) {
    CString sym, prev;
    for (int i = 0; i < 260; ++i) {
        CItemBase* b = CreateBlock(24);
        sym.Format("B%.3d", i + 1);
        b->m_strSymbol = sym;
        b->m_ptPos = CPoint(65 + (i % 20) * 128, 40 + (i / 20) * 124);
        e.AppendBlock(b);
        e.CreateBlockPins(b);
        if (i > 0) {
            int s = e.FindPinIndex(prev, "0", 1), d = e.FindPinIndex(sym, "1", 0);
            e.UpdatePinsAndLinks(e.PinAt(s), e.PinAt(d), 1);
        }
        prev = sym;
    }
    e.m_nPagesAcross = 3;
    e.m_nPagesDown = 3;
}

} // namespace fbd::bench
