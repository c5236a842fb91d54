// The program the view tests of the relay's front panel run: an input starting a timer that drives an output,
// with an HMI screen showing the timer preset's line.
#pragma once

#include "ShellTestSupport.h"

#include "fbd/blocks/Blocks.h"

#include <cstring>

namespace fbd::test {

class PanelProgramViewTest : public ViewTest {
protected:
    struct TimerScreen {
        CTimer* t;
        CHMI* h;
    };

    // I01 -> timer 1 (B001, 0.01 s base, preset 5.00) -> Q01, and H01 enabled by I01; the screen's row `row` is
    // the timer preset's line, row 0 holds pszTitle when one is given. Pins made and links routed.
    TimerScreen AddTimerScreenProgram(int row, const char* pszTitle = nullptr) {
        CItemBase* in = AddBlock(2, "I01", CPoint(60, 100));
        auto* t = static_cast<CTimer*>(AddBlock(20, "B001", CPoint(260, 200)));
        t->m_nTimerNo = 1;
        t->m_nTimeBase1 = 0;
        t->m_fPreset1 = 5.0f;
        CItemBase* q = AddBlock(5, "Q01", CPoint(460, 200));
        auto* h = static_cast<CHMI*>(AddBlock(10, "H01", CPoint(460, 60)));
        std::memset(h->m_screen, ' ', sizeof h->m_screen);
        if (pszTitle)
            std::memcpy(h->m_screen, pszTitle, std::strlen(pszTitle));
        const unsigned char line[] = {0xF0, 'T', '0', '1', ' ', '1'};
        std::memcpy(h->m_screen + 16 * row, line, sizeof line);
        t->m_nPinCount = 4;
        for (CItemBase* b : {in, static_cast<CItemBase*>(t), q, static_cast<CItemBase*>(h)})
            pView->m_editor.CreateBlockPins(b);
        LinkPins(pView->m_program, "I01", "B001", "1");
        LinkPins(pView->m_program, "B001", "Q01", "1");
        LinkPins(pView->m_program, "I01", "H01", "1");
        pView->m_program.m_linkTable.RouteAll(pView->m_program.m_pinTable);
        return {t, h};
    }
};

} // namespace fbd::test
