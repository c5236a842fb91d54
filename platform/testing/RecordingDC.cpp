// The recording DC: a call list kept from the DC's observer hook, and the text form of it.
#include "platform/testing/RecordingDC.h"

#include <cstdio>

namespace platform {

namespace {

// Formats a colour as lowercase "#rrggbb" from its three channels, e.g. RGB(255, 0, 16) gives
// "#ff0010"; the 16-byte buffer holds those seven characters and the terminator.
std::string Color(COLORREF c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
}

// Exact, case-sensitive match of the call name against each listed name in turn.
bool IsOneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n)
            return true;
    return false;
}

} // namespace

// The screen DC serves only as the template for a compatible memory DC and bitmap, so it is
// deleted at once. The background fill runs before the observer is set, so it never shows in the
// call list.
RecordingDC::RecordingDC(int width, int height, COLORREF background) {
    HDC screen = ::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    m_bitmap = ::CreateCompatibleBitmap(screen, width, height);
    ::DeleteDC(screen);
    // The bitmap that was selected before is kept so the destructor can put it back before
    // deleting the recording bitmap.
    m_oldBitmap = ::SelectObject(mem, m_bitmap);
    RECT all{0, 0, width, height};
    HBRUSH brush = ::CreateSolidBrush(background);
    ::FillRect(mem, &all, brush);
    ::DeleteObject(brush);
    Attach(mem);
    SetDcObserver(mem, this);
}

// The handle is stored directly and not attached, and m_borrowed marks it as not owned; IsPrinting
// follows the device's technology.
RecordingDC::RecordingDC(HDC existing) : m_borrowed(true) {
    m_hDC = m_hAttribDC = existing;
    m_bPrinting = ::GetDeviceCaps(existing, TECHNOLOGY) == DT_RASPRINTER;
    SetDcObserver(existing, this);
}

// The document and its first page are started before the observer is set, so StartDoc and
// StartPage are not among the recorded calls.
std::unique_ptr<RecordingDC> RecordingDC::Printer(const PrinterSettings& settings) {
    std::unique_ptr<RecordingDC> dc(new RecordingDC());
    HDC h = CreatePrinterDC(settings, true);
    dc->Attach(h);
    dc->m_printer = true;
    DOCINFO di{};
    di.cbSize = sizeof di;
    di.lpszDocName = "recording";
    ::StartDoc(h, &di);
    ::StartPage(h);
    SetDcObserver(h, dc.get());
    return dc;
}

// The observer is removed only while it is still this object, so an observer set later on the same
// handle stays. A borrowed DC just has its handles cleared: it is neither aborted nor has a bitmap
// swapped back.
RecordingDC::~RecordingDC() {
    if (m_hDC && GetDcObserver(m_hDC) == this)
        SetDcObserver(m_hDC, nullptr);
    if (m_borrowed) {
        m_hDC = m_hAttribDC = nullptr;
        return;
    }
    // A printer document that Finish never ended is aborted.
    if (m_printer && !m_finished)
        ::AbortDoc(m_hDC);
    if (m_bitmap) {
        ::SelectObject(m_hDC, m_oldBitmap);
        ::DeleteObject(m_bitmap);
    }
}

void RecordingDC::OnDcCall(const DcCall& call) {
    m_calls.push_back(call);
}

// Returns copies of the matching calls, in recorded order.
std::vector<DcCall> RecordingDC::Calls(std::string_view name) const {
    return CallsWhere([name](const DcCall& c) { return c.name == name; });
}

std::vector<DcCall> RecordingDC::CallsWhere(const std::function<bool(const DcCall&)>& keep) const {
    std::vector<DcCall> out;
    for (const DcCall& c : m_calls)
        if (keep(c))
            out.push_back(c);
    return out;
}

// Each matching call adds one; the comparison is true or false.
int RecordingDC::Count(std::string_view name) const {
    int n = 0;
    for (const DcCall& c : m_calls)
        n += c.name == name;
    return n;
}

// Arguments are joined with ", ". Only the attributes that matter to the call's kind follow: lines
// get the pen, filled shapes the pen and brush, text the font, colours and background mode, PatBlt
// the brush; other calls get none. Brush style 1 (BS_NULL) prints as "null" and background mode 1
// (TRANSPARENT) as "transparent". For example: "Rectangle(0, 0, 10, 10) pen=(0,1,#000000)
// brush=(0,#ffffff)".
std::string RecordingDC::Format(const DcCall& call, bool withAttributes) {
    std::string line = call.name + "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        if (i)
            line += ", ";
        line += call.args[i];
    }
    line += ")";
    if (!withAttributes)
        return line;
    const DcAttributes& a = call.attributes;
    const std::string pen = " pen=(" + std::to_string(a.penStyle) + "," + std::to_string(a.penWidth) + "," +
                            Color(a.penColor) + ")";
    const std::string brush =
        a.brushStyle == 1 ? " brush=null"
                          : " brush=(" + std::to_string(a.brushStyle) + "," + Color(a.brushColor) + ")";
    if (IsOneOf(call.name, {"LineTo", "Polyline", "PolylineTo", "PolyPolyline", "Arc", "ArcTo", "AngleArc"}))
        line += pen;
    else if (IsOneOf(call.name, {"Rectangle", "RoundRect", "Ellipse", "Pie", "Chord", "Polygon",
                                 "PolyPolygon", "PaintRgn"}))
        line += pen + brush;
    else if (IsOneOf(call.name, {"TextOut", "ExtTextOut", "DrawText", "DrawTextEx", "TabbedTextOut"}))
        line += " font=(\"" + a.fontFace + "\"," + std::to_string(a.fontHeight) + "," +
                std::to_string(a.fontWidth) + "," + std::to_string(a.fontWeight) +
                ") text=" + Color(a.textColor) +
                (a.bkMode == 1 ? " transparent" : " opaque=" + Color(a.bkColor));
    else if (IsOneOf(call.name, {"PatBlt"}))
        line += brush;
    return line;
}

// Each call ends with a newline; with no calls the result is empty.
std::string RecordingDC::Dump(bool withAttributes) const {
    std::string out;
    for (const DcCall& c : m_calls)
        out += Format(c, withAttributes) + "\n";
    return out;
}

// When the DC has no surface, a single shared empty surface is returned.
Surface& RecordingDC::GetSurface() {
    static Surface empty;
    std::shared_ptr<Surface> s = GetDcSurface(m_hDC);
    // The surface belongs to the bitmap or the page, both of which outlive the call.
    return s ? *s : empty;
}

bool RecordingDC::SavePng(const std::string& path) {
    return GetSurface().SavePng(path);
}

// Does nothing unless this is a printer recording that has not been finished.
void RecordingDC::NextPage() {
    if (!m_printer || m_finished)
        return;
    ::EndPage(m_hDC);
    ::StartPage(m_hDC);
}

// EndDoc runs only once; later calls return the printed document again. Non-printer recordings
// return null.
std::shared_ptr<const PrintedDocument> RecordingDC::Finish() {
    if (!m_printer)
        return nullptr;
    if (!m_finished) {
        ::EndDoc(m_hDC);
        m_finished = true;
    }
    return GetPrintedDocument(m_hDC);
}

} // namespace platform
