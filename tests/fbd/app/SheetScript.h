// Drawing on a running QuarnFBD's sheet as the user does, and pressing the relay picture's keys: the steps the
// tests that compare a program made on the keys with one drawn on the sheet share.
#pragma once

#include "ShellTestSupport.h"

#include "fbd/blocks/BlockKinds.h"

#include <string>

namespace fbd::test {

// A block placed as the placing tool leaves it: its mode's pin count, its pins created and aligned.
inline CItemBase* PlaceOnSheet(CLorvoPCView* pView, int nType, const char* pszSymbol, CPoint pt) {
    CSheetEditor& ed = pView->m_editor;
    CItemBase* p = ed.CreateBlockByType(nType);
    EXPECT_NE(p, nullptr);
    const BlockKind* kind = FindBlockKind(nType);
    const int pins = kind ? kind->Layout(kind->ModeOf(*p)).pins : kKeepPins;
    if (pins != kKeepPins)
        p->m_nPinCount = pins;
    p->m_strSymbol = pszSymbol;
    p->m_ptPos = pt;
    ed.AppendBlock(p);
    ed.CreateBlockPins(p);
    ed.AlignPinsOfBlock(p);
    return p;
}

// A link drawn from a block's output to an input pin, with the sheet's linking rules.
inline void LinkOnSheet(CLorvoPCView* pView, const char* from, const char* to, const char* pin) {
    CSheetEditor& ed = pView->m_editor;
    const int o = ed.FindPinIndex(from, "0", 1);
    const int i = ed.FindPinIndex(to, pin, 0);
    ASSERT_TRUE(o >= 0 && i >= 0) << from << " -> " << to;
    const int before = ed.m_linkTable.Size();
    ed.UpdatePinsAndLinks(ed.PinAt(o), ed.PinAt(i), 0);
    ASSERT_EQ(ed.m_linkTable.Size(), before + 1) << "the sheet refused " << from << " -> " << to;
}

// The panel keys by letter: S Select, B Back, O OK, U Up, D Down, L Left, R Right.
inline void PressPanelKeys(CLorvoPCView* pView, const std::string& keys) {
    static const std::string letters = "-SBOUDLR"; // the panel keys 0-7
    for (char k : keys) {
        const size_t key = letters.find(k);
        ASSERT_NE(key, std::string::npos);
        pView->m_panel.PressKey(static_cast<int>(key));
    }
}

} // namespace fbd::test
