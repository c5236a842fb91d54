// Drawing on a running QuarnFBD's sheet as the user does, and pressing the relay picture's keys: the steps the
// tests that compare a program made on the keys with one drawn on the sheet share.
#pragma once

#include "ShellTestSupport.h"

#include "fbd/blocks/BlockKinds.h"

#include <set>
#include <string>
#include <tuple>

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

// A program's pins (block, number, 1 for an output, source) and links (block and pin at each end) as the
// comparison of a program made on the keys with one drawn on the sheet sees them: ids and places left out.
using PinSet = std::set<std::tuple<std::string, std::string, int, std::string>>;
using LinkSet = std::set<std::tuple<std::string, std::string, std::string, std::string>>;

inline PinSet PinsOf(const CFbdProgram& prog) {
    PinSet s;
    for (const PinRecord& p : prog.m_pinTable.m_pins)
        s.emplace((const char*)p.m_strBlockSymbol, (const char*)p.m_strPinNo, p.m_nPinKind ? 1 : 0,
                  (const char*)p.m_strConnection);
    return s;
}

// A link whose end pin is not in the pin table counts as "?" at both ends.
inline LinkSet LinksOf(const CFbdProgram& prog) {
    LinkSet s;
    for (const LinkRecord& l : prog.m_linkTable.m_links) {
        const PinRecord* from = prog.m_pinTable.FindById(l.m_nFromId);
        const PinRecord* to = prog.m_pinTable.FindById(l.m_nToId);
        if (from && to)
            s.emplace((const char*)from->m_strBlockSymbol, (const char*)from->m_strPinNo,
                      (const char*)to->m_strBlockSymbol, (const char*)to->m_strPinNo);
        else
            s.emplace("?", "?", "?", "?");
    }
    return s;
}

inline std::string DescribePins(const PinSet& pins) {
    std::string out;
    for (const auto& [sym, no, kind, conn] : pins)
        out += "pin " + sym + "." + no + (kind ? " out" : " in ") + " <- " + conn + "\n";
    return out;
}

inline std::string DescribeLinks(const LinkSet& links) {
    std::string out;
    for (const auto& [a, an, b, bn] : links)
        out += "link " + a + "." + an + " -> " + b + "." + bn + "\n";
    return out;
}

} // namespace fbd::test
