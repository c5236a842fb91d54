/*
 * Reads back, for the print tests, what a recording DC captured. Segments are rebuilt from MoveTo
 * and LineTo calls, texts from TextOut calls, and both can be searched. It also loads the LAD
 * resource library once, works out the page's millimetre grid from the DC's device caps, and draws
 * single pages on a fresh A4 portrait recording printer.
 */
#include "PrintTestSupport.h"

#include "platform/os/Resource.h"
#include "platform/ui/Ui.h"

#include <cstdlib>

namespace lad::test {

// The handle is kept in a static. Loading is retried on each call while it is still null, and once
// loaded every call sets it again as the resource handle.
bool UseLadResources() {
    static HINSTANCE pack = nullptr;
    if (pack == nullptr)
        pack = ::LoadLibrary(CString(QUARN_BIN_DIR) + "\\laddll.dll");
    if (pack == nullptr)
        return false;
    AfxSetResourceHandle(pack);
    return true;
}

namespace {
int Int(const std::string& s) {
    return std::atoi(s.c_str());
}
// Drops the first and last characters only when the string has at least two and starts with a
// quote, so a quoted "AB" gives AB.
std::string Unquote(const std::string& s) {
    return s.size() >= 2 && s.front() == '"' ? s.substr(1, s.size() - 2) : s;
}
} // namespace

// Each segment runs from the current point (0,0 before any move) to the LineTo's arguments, which
// then become the current point.
std::vector<Seg> Segments(const platform::RecordingDC& dc) {
    std::vector<Seg> out;
    int x = 0, y = 0;
    for (const platform::DcCall& c : dc.Calls()) {
        if (c.name == "MoveTo") {
            x = Int(c.args[0]);
            y = Int(c.args[1]);
        } else if (c.name == "LineTo") {
            out.push_back({x, y, Int(c.args[0]), Int(c.args[1]), c.attributes.penWidth});
            x = Int(c.args[0]);
            y = Int(c.args[1]);
        }
    }
    return out;
}

std::vector<Txt> Texts(const platform::RecordingDC& dc) {
    std::vector<Txt> out;
    for (const platform::DcCall& c : dc.Calls("TextOut"))
        out.push_back({Int(c.args[0]), Int(c.args[1]), Unquote(c.args[2]), c.attributes.textColor});
    return out;
}

bool HasSeg(const std::vector<Seg>& segs, Seg s) {
    for (const Seg& t : segs)
        if (t == s)
            return true;
    return false;
}

const Txt* FindText(const std::vector<Txt>& texts, const std::string& text) {
    for (const Txt& t : texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

MmGrid GridOf(CDC& dc, bool bTitleBlock) {
    MmGrid g;
    g.H = (float)dc.GetDeviceCaps(HORZRES) / (float)dc.GetDeviceCaps(HORZSIZE);
    g.V = (float)dc.GetDeviceCaps(VERTRES) / (float)dc.GetDeviceCaps(VERTSIZE);
    // The offsets use whole steps of the page height B in pixels. For B = 3508, Q = -(12*5) = -60
    // and S0 = -(17*2) = -34.
    const int B = dc.GetDeviceCaps(VERTRES);
    g.Q = -((B / 288) * 5);
    g.S0 = -((B / 201) * 2);
    g.S = bTitleBlock ? (int)((float)g.S0 + 30 * g.V) : g.S0;
    return g;
}

std::unique_ptr<platform::RecordingDC> A4Printer() {
    platform::PrinterSettings settings;
    settings.paperSize = DMPAPER_A4;
    settings.orientation = DMORIENT_PORTRAIT;
    return platform::RecordingDC::Printer(settings);
}

std::unique_ptr<platform::RecordingDC> DrawOne(CLadPrintJob& job, int nPage, int nMaxPage, int nLastPage,
                                               bool bSixCell) {
    auto dc = A4Printer();
    job.DrawPage(dc.get(), nPage, nMaxPage, nLastPage, dc->GetDeviceCaps(VERTRES),
                 bSixCell ? SixCellRowGeometry() : FourCellRowGeometry());
    return dc;
}

} // namespace lad::test
