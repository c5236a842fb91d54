// A full ladder program to print, shared by the print benchmark and the tests of the printed file: 300
// program lines among 330 rows with 30 comment rows (25 ladder pages with the title block), a listing of
// blocks of every family (8 parameter pages), 4 HMI pages with text in the panel's character glyphs; printed
// at a fixed time, so two prints give the same pages.
#pragma once

#include "lad/view/print/LadPrintJob.h"

#include "platform/gdi/Printer.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

namespace lad::test {

class FullLadderHost : public ILadPrintHost {
public:
    FullLadderHost() {
        for (int i = 0; i < 256; ++i)
            m_glyphs[i] = i >= 16 && i <= 122 ? i + 247 : kHmiGlyphBlank;
    }
    const int* PrintGlyphMap() const override { return m_glyphs; }
    std::time_t PrintTime() const override { return 1767614400; } // 2026-01-05 12:00
    CString PrintBrandWord() const override { return "DRAVIK"; }

private:
    int m_glyphs[256];
};

struct FullLadder {
    CLadProgram program;
    FullLadderHost host;
    CLadPrintJob job{program, host};

    FullLadder() {
        program.InitBlockTables();
        static const char* kCoils[] = {" T", " C", " R", " G", " H", "AS", "MD",
                                       " S", "PI", "MX", "AR", "DR", "MU"};
        for (int line = 0; line < kNarrowGridLines; ++line) {
            char cells[kNarrowLineBytes + 1];
            std::snprintf(cells, sizeof cells, "X%02X x%02X -   %s%02X", line % 12 + 1, line % 12 + 2,
                          kCoils[line % 13], line / 13 % 15 + 1);
            cells[3] = cells[7] = cells[11] = 0;
            std::memcpy(program.m_cells + line * kNarrowLineBytes, cells, kNarrowLineBytes);
            if (line % 3 == 0)
                program.m_links[line * kNarrowLineBytes + 2] = 3;
        }
        // 30 comment rows among the 330 display rows.
        for (int row = 10; row < 330; row += 11)
            program.m_lineFlags[row] = 1;
        program.m_nLineCount = 330;
        for (int row = 0; row < 330; ++row)
            if (program.m_lineFlags[row])
                for (int k = 0; k < kCommentsPerRow; ++k)
                    program.SetComment(row, k, "A comment row of the ladder program");
        program.m_notes.SetNote("X01", "Start button");
        for (int s = 1; s < kHmiPages; ++s) {
            std::memset(program.m_hmiPages[s], ' ', kHmiRows * kHmiRowBytes);
            std::memcpy(program.m_hmiPages[s], "PUMP \xFF\x03 LEVEL", 12);
            std::memcpy(program.m_hmiPages[s] + kHmiRowBytes, "TANK 2 FULL", 11);
        }
        program.SetProjInfo(0, "Benchmark");
        job.m_bPrintOptsSet = 1;
        job.m_printRange[0] = 1;
        job.m_printRange[1] = 300;
        BuildPrintListing(
            program,
            [](UINT id) {
                CString s;
                s.LoadString(id);
                return s;
            },
            job.m_paramList);
        BuildLinkMarks(program, true, job.m_printVLinks);
    }

    int PageCount() const { return job.PageCount(); }
    // The pages of one kind: the first one's number and how many there are.
    int FirstPageOf(LadPrintPart part, int& count) const {
        const int nMax = PageCount();
        int first = 0;
        count = 0;
        for (int p = 1; p <= nMax; ++p)
            if (job.RoutePage(p, nMax).part == part && count++ == 0)
                first = p;
        return first;
    }
    // Page nPage (1-based) of the printout on the DC's page.
    void DrawPage(CDC& dc, int nPage) {
        const int nMax = PageCount();
        job.DrawPage(&dc, nPage, nMax, nMax, dc.GetDeviceCaps(VERTRES), FourCellRowGeometry());
    }
    // A job of the given number of pages on a printer with the settings (page k is the printout's page
    // k % PageCount() + 1): its document, or null when a job call failed.
    std::shared_ptr<const platform::PrintedDocument> Print(const platform::PrinterSettings& settings,
                                                           int pages) {
        CDC dc;
        dc.Attach(platform::CreatePrinterDC(settings));
        DOCINFO info{};
        info.cbSize = sizeof info;
        info.lpszDocName = "Benchmark";
        bool ok = dc.StartDoc(&info) > 0;
        for (int k = 0; ok && k < pages; ++k) {
            ok = dc.StartPage() > 0;
            DrawPage(dc, k % PageCount() + 1);
            ok = ok && dc.EndPage() > 0;
        }
        ok = ok && dc.EndDoc() > 0;
        std::shared_ptr<const platform::PrintedDocument> doc = platform::GetPrintedDocument(dc.GetSafeHdc());
        ::DeleteDC(dc.Detach());
        return ok ? doc : nullptr;
    }
};

} // namespace lad::test
