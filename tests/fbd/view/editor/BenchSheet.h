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

// A sheet shaped like the largest hostile project (18,018 blocks, 4,004 links): `blocks` AND blocks, 64 to a
// row over the full 8 by 8 pages and on below them, with two links in every nine blocks, each from the
// block before. Made in memory: the project reader refuses so many blocks.
inline void BuildHostileSheet(CSheetEditor& e, int blocks) {
    CString sym;
    int prevOut = -1, pinId = e.m_pinTable.GetMaxId();
    for (int i = 0; i < blocks; ++i) {
        CItemBase* b = CreateBlock(24);
        sym.Format("B%.5d", i + 1);
        b->m_strSymbol = sym;
        b->m_ptPos = CPoint(65 + (i % 64) * 128, 40 + (i / 64) * 124);
        e.AppendBlock(b);
        const int first = e.m_pinTable.Size();
        // The pins CreateBlockPins makes (ids counting up), without its search for the largest id per pin.
        for (PinRecord p : e.PlacedPins(b)) {
            p.m_nPinId = ++pinId;
            e.m_pinTable.Add(p);
        }
        int in = -1, out = -1;
        for (int k = first; k < e.m_pinTable.Size(); ++k) {
            const PinRecord& p = e.PinAt(k);
            if (p.m_nPinKind == 1 && out < 0)
                out = k;
            if (p.m_nPinKind == 0 && p.m_strPinNo == "1" && in < 0)
                in = k;
        }
        if (prevOut >= 0 && in >= 0 && (i % 9 == 1 || i % 9 == 5))
            e.UpdatePinsAndLinks(e.PinAt(prevOut), e.PinAt(in), 1);
        prevOut = out;
    }
    e.m_nPagesAcross = 8;
    e.m_nPagesDown = 8;
}

} // namespace fbd::bench
