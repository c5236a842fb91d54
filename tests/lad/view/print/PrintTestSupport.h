// What the print tests share: the LAD resource library, a print host that records, a job on a program, and
// the lines and texts of a recording DC read back with the page's millimetre grid.
#pragma once

#include "lad/view/print/LadPrintJob.h"

#include "platform/testing/RecordingDC.h"

#include <memory>
#include <string>
#include <vector>

namespace lad::test {

bool UseLadResources();

class TestPrintHost : public ILadPrintHost {
public:
    TestPrintHost() {
        for (int i = 0; i < 256; ++i)
            glyphMap[i] = i >= 16 && i <= 122 ? i + 247 : kHmiGlyphBlank;
    }
    const int* PrintGlyphMap() const override { return glyphMap; }
    std::time_t PrintTime() const override { return time; }
    CString PrintBrandWord() const override { return brand; }
    int glyphMap[256];
    std::time_t time = 0;
    CString brand = "DRAVIK";
};

// A segment drawn by MoveTo and LineTo, with the pen's width.
struct Seg {
    int x1, y1, x2, y2, width;
    bool operator==(const Seg&) const = default;
};
struct Txt {
    int x, y;
    std::string text;
    COLORREF color;
};
std::vector<Seg> Segments(const platform::RecordingDC& dc);
std::vector<Txt> Texts(const platform::RecordingDC& dc);
bool HasSeg(const std::vector<Seg>& segs, Seg s);
const Txt* FindText(const std::vector<Txt>& texts, const std::string& text);

// The page grid as the printout lays it out: H and V from the DC's size in pixels and millimetres, the small
// offsets Q and S0 from the page's bottom B, the body 30 mm lower with the title block.
struct MmGrid {
    float H, V;
    int Q, S0, S;
    int X(float a) const { return (int)((float)Q + a * H); }
    int Y(float b) const { return (int)((float)S + b * V); }
};
MmGrid GridOf(CDC& dc, bool bTitleBlock);

std::unique_ptr<platform::RecordingDC> A4Printer();

// Draws page nPage of a printout of nMaxPage pages into a fresh recording DC.
std::unique_ptr<platform::RecordingDC> DrawOne(CLadPrintJob& job, int nPage, int nMaxPage, int nLastPage,
                                               bool bSixCell = false);

} // namespace lad::test
