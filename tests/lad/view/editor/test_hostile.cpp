// Programs whose bytes no editor wrote (what a damaged or hostile project file that still loads holds): every
// byte value in the cells, link bytes and line flags of any value, tables of noise. Each is painted with
// every panel pinned, edited by every key and tool at many cells, and listed, and must not fault (run under
// the sanitizers by QUARN_SANITIZE=1 ./test.sh).
#include "EditorFixture.h"

#include "lad/program/PrintListing.h"
#include "lad/program/Usage.h"
#include "lad/sim/LadRunState.h"

#include "platform/testing/RecordingDC.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

using namespace lad;

namespace {

struct Noise {
    uint32_t state;
    BYTE Next() {
        state = state * 1664525u + 1013904223u;
        return (BYTE)(state >> 24);
    }
};

CLadProgram Hostile(uint32_t seed, bool wide) {
    CLadProgram p;
    Noise n{seed};
    if (wide) {
        p.m_bWideLines = 1;
        p.SetGridGeometry();
    }
    for (char& c : p.m_cells)
        c = (char)n.Next();
    for (char& c : p.m_links)
        c = (char)(n.Next() % 7 == 0 ? n.Next() : 0);
    for (BYTE& f : p.m_lineFlags)
        f = n.Next() % 5 == 0 ? (n.Next() % 3) : 0; // 0, 1 and other values
    p.m_nLineCount = std::min(kDisplayRows, p.m_nGridLines + p.CommentRowCount());
    for (LadTable t : {LadTable::T, LadTable::C, LadTable::G, LadTable::R, LadTable::H, LadTable::L,
                       LadTable::A, LadTable::P, LadTable::AS, LadTable::MD, LadTable::MX, LadTable::AR,
                       LadTable::PI, LadTable::Shift, LadTable::DR, LadTable::AQ, LadTable::MU})
        for (BYTE& b : p.TableBytes(t))
            b = n.Next();
    for (auto& row : p.m_comments)
        for (auto& slot : row)
            for (int i = 0; i < kCommentSlotBytes - 1; ++i)
                slot[i] = (char)(n.Next() | 0x20);
    return p;
}

TEST(HostilePrograms, PaintEditAndListWithoutFault) {
    for (uint32_t seed : {1u, 2u, 3u, 0xDEADBEEFu}) {
        for (bool wide : {false, true}) {
            CLadProgram p = Hostile(seed, wide);
            ladtest::RecordingLadderHost host;
            CLadderEditor e(p, host);
            int sim = 1, mon = 0, run = 0;
            LadLiveState live;
            for (auto& row : live.cellState)
                for (int& v : row)
                    v = 1;
            e.SetRunModes({&sim, &mon, &run});
            e.SetLiveState(&live);
            e.m_rcLadder = CRect(0, 0, 1280, 1024);
            e.m_rows.pinned.fill(1);
            e.RefreshUsageStrings();
            e.TakeUndoSnapshot();
            for (int top : {0, 62 * 250, 62 * 790}) {
                platform::RecordingDC dc(1280, 1024);
                e.PaintLadder(&dc, CRect(0, top, 1280, top + 1024));
            }
            // Every program row's block panel (a pin on a comment row would end the pass), with run records
            // of noise and with the hexadecimal display.
            auto records = std::make_unique<CLadRunState>();
            Noise rn{seed + 7};
            for (BYTE& b : std::span(reinterpret_cast<BYTE*>(&records->m_runT),
                                     offsetof(CLadRunState, m_fAnalogIn) - offsetof(CLadRunState, m_runT)))
                b = rn.Next();
            int hex = 1;
            e.SetRunState(records.get());
            e.SetRunModes({&sim, &mon, &run, &hex});
            for (int i = 0; i < kDisplayRows; ++i)
                e.m_rows.pinned[(size_t)i] = p.m_lineFlags[i] == 1 ? 0 : 1;
            for (int top : {0, 62 * 250, 62 * 790}) {
                platform::RecordingDC dc(1280, 1024);
                e.PaintLadder(&dc, CRect(0, top, 1280, top + 1024));
            }
            e.m_rows.pinned.fill(1);
            sim = 0;
            // Every key at cells spread over the rows, every tool clicked there.
            const UINT keys[] = {'A',  'C',  'D',  'E',  'G',  'H',  'I',  'L',  'M',  'N',
                                 'P',  'Q',  'R',  'S',  'T',  'U',  'W',  'X',  'Y',  'Z',
                                 0x0D, 0x2D, 0x2E, 0x20, 0x25, 0x26, 0x27, 0x28, 0x23, 0x24};
            for (int row : {0, 1, 150, 299, 799}) {
                for (int col = 0; col < e.Columns(); col += 3) {
                    for (UINT k : keys) {
                        e.SetCursor(col, row);
                        e.OnKeyDown({k});
                    }
                    for (int tool : {1, 4, 7, 15, 16, 17, 18, 19, 20, 31, 33, 34}) {
                        e.SelectTool(tool);
                        const CPoint pt = e.CellPoint(col, row);
                        e.OnLButtonDown(pt);
                        e.OnMouseMove(pt + CPoint(0, 70), true);
                    }
                    e.DropTool();
                    e.OnDoubleClick(e.CellPoint(col, row));
                }
            }
            e.m_nCurLine = 3;
            e.OnMarkSelStart();
            e.m_nCurLine = 799;
            e.OnMarkSelEnd();
            e.OnCopyLines();
            e.SetCursor(0, 10);
            e.OnPasteLines();
            e.OnEditUndo();
            e.OnEditRedo();
            e.OnGridVariant(!wide);
            // Listing and marks.
            LadPrintLists lists;
            BuildPrintListing(
                p, [](UINT) { return CString("x"); }, lists);
            BYTE marks[kDisplayRows][kLinkMarks];
            BuildLinkMarks(p, true, marks);
            const int last = PrintRangeLast(p, true);
            EXPECT_LE(last, kDisplayRows);
            EXPECT_LE(p.m_nLineCount, kDisplayRows);
            EXPECT_GE(p.m_nLineCount, 0);
        }
    }
}

} // namespace
