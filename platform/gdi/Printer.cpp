// The printer: settings, printer DCs and the job calls. The PDF of a job is made by PdfPages as the pages are
// drawn and written whole at EndDoc through an atomic replace, so a failed job never leaves half a PDF
// behind; a job for a print server's destination goes to the spooler instead. WritePdf is the small writer of
// pages as pictures (one Flate-compressed RGB image and a one-line content stream a page).
#include "platform/gdi/Printer.h"

#include "platform/core/File.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiImpl.h"
#include "platform/gdi/PdfPages.h"
#include "platform/gdi/Spooler.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/Folders.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>

namespace platform {

// The job of one printer DC. Its state moves Idle → InDoc at StartDoc → InPage at StartPage →
// InDoc at EndPage, and back to Idle at EndDoc or AbortDoc.
struct PrintJob {
    PrinterSettings settings;
    bool preview = false;
    gdi::DeviceCaps caps;
    enum class State { Idle, InDoc, InPage } state = State::Idle;
    std::shared_ptr<PrintedDocument> doc;      // the job being printed
    // GetPrintedDocument returns doc while a job runs and this one after it ends; EndDoc sets it
    // even when the job failed.
    std::shared_ptr<PrintedDocument> finished; // the last job this DC ended
    // The page being drawn: its picture is drawn only when the job keeps pictures or something reads its
    // pixels (raster::DeferredSurface).
    std::shared_ptr<raster::DeferredSurface> page;
    std::unique_ptr<gdi::PdfPages> pdf; // the vector pages of a job that goes to paper
    // The output path is fixed at StartDoc and is not used by spooled jobs.
    std::string output;
    std::string error; // why the last job failed
    int jobNumber = 0;
};

namespace {

// Guards the globals below, which all printer DCs share. A job's own fields are not guarded by it.
std::mutex g_printerMutex;
PrinterSettings g_settings;
bool g_printingEnabled = true;
std::shared_ptr<const PrintedDocument> g_lastDocument;
std::string g_lastError;
int g_nextJob = 1;

constexpr double kPointsPerInch = 72.0;
constexpr double kMmPerInch = 25.4;

// If the paper size is unknown, PaperSizeMillimetres leaves w and h alone, so A4 is used. Example,
// A4 portrait at 300 dpi with a 5 mm margin: physWidth = round(2480.3) = 2480, physHeight =
// round(3507.9) = 3508, offset = round(59.06) = 59, horzRes = 2480 − 118 = 2362, vertRes = 3508 −
// 118 = 3390.
gdi::DeviceCaps CapsFor(const PrinterSettings& s) {
    double w = 210, h = 297;
    PaperSizeMillimetres(s.paperSize, w, h);
    if (s.orientation == DMORIENT_LANDSCAPE)
        std::swap(w, h);
    gdi::DeviceCaps c;
    c.technology = DT_RASPRINTER;
    c.dpiX = c.dpiY = s.dpi;
    c.physWidth = static_cast<int>(std::lround(w / kMmPerInch * s.dpi));
    c.physHeight = static_cast<int>(std::lround(h / kMmPerInch * s.dpi));
    c.offsetX = c.offsetY = static_cast<int>(std::lround(s.marginMillimetres / kMmPerInch * s.dpi));
    c.horzRes = std::max(1, c.physWidth - 2 * c.offsetX);
    c.vertRes = std::max(1, c.physHeight - 2 * c.offsetY);
    return c;
}

// Forces each setting into its supported range: an unknown paper size becomes A4, any orientation
// other than landscape becomes portrait, dpi is kept in 36..1200 and copies in 1..999. The PDF
// device's name is stored as an empty printer, which the rest of the file reads as output to a PDF
// file.
PrinterSettings Sanitised(PrinterSettings s) {
    double w, h;
    if (!PaperSizeMillimetres(s.paperSize, w, h))
        s.paperSize = DMPAPER_A4;
    if (s.orientation != DMORIENT_LANDSCAPE)
        s.orientation = DMORIENT_PORTRAIT;
    s.dpi = std::clamp(s.dpi, 36, 1200);
    s.copies = std::clamp(s.copies, 1, 999);
    if (s.printer == kPdfPrinterDevice)
        s.printer.clear();
    s.marginMillimetres = std::clamp(s.marginMillimetres, 0.0, 50.0);
    return s;
}

// Any slash or backslash makes it a path, as does a .pdf ending after at least one character:
// "a.pdf" counts, ".pdf" alone does not.
bool LooksLikeFile(const char* output) {
    std::string o = output;
    if (o.find('/') != std::string::npos || o.find('\\') != std::string::npos)
        return true;
    return o.size() > 4 && strcasecmp(o.c_str() + o.size() - 4, ".pdf") == 0;
}

// Returns null for unknown handles, non-printer DCs and printer DCs without a job, so callers may
// use dc->job directly.
std::shared_ptr<gdi::DcObj> PrinterDC(HDC hdc) {
    auto dc = gdi::FindDC(hdc);
    if (!dc || dc->type != gdi::DcType::Printer || !dc->job)
        return nullptr;
    return dc;
}

// A PDF text string: plain ASCII in parentheses (escaped), anything else as UTF-16BE hex with a byte order
// mark.
std::string PdfString(const std::string& gb) {
    // Only printable ASCII keeps the literal form; a single tab or non-ASCII byte switches the
    // whole string to hex.
    bool ascii = true;
    for (unsigned char ch : gb)
        ascii = ascii && ch >= 0x20 && ch < 0x7F;
    if (ascii) {
        std::string out = "(";
        for (char ch : gb) {
            // Parentheses and backslashes are escaped so the literal string ends where it should.
            if (ch == '(' || ch == ')' || ch == '\\')
                out += '\\';
            out += ch;
        }
        return out + ")";
    }
    std::string out = "<FEFF";
    char buf[8];
    for (const text::Char& c : text::Decode(gb.data(), gb.size())) {
        char32_t cp = c.code;
        auto unit = [&](unsigned u) {
            std::snprintf(buf, sizeof buf, "%04X", u);
            out += buf;
        };
        // Code points above the BMP become surrogate pairs: U+1F600 gives 0xF600 after the
        // subtraction, then D83D and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out + ">";
}

// Each pixel gives three bytes, taken from bits 16–23, 8–15 and 0–7; the top byte is dropped. If
// the deflate stream cannot be set up, the result is empty, which PageSurface treats as a page
// without a picture.
std::vector<std::uint8_t> DeflatePage(const Surface& s) {
    std::vector<std::uint8_t> out;
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK)
        return out;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(s.Width()) * 3);
    std::vector<std::uint8_t> buf(1 << 16);
    for (int y = 0; y < s.Height(); ++y) {
        const std::uint32_t* p = s.Row(y);
        for (int x = 0; x < s.Width(); ++x) {
            row[3 * x] = static_cast<std::uint8_t>(p[x] >> 16);
            row[3 * x + 1] = static_cast<std::uint8_t>(p[x] >> 8);
            row[3 * x + 2] = static_cast<std::uint8_t>(p[x]);
        }
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(row.size());
        // Only the last row asks deflate to finish the stream, so all rows form one stream.
        const int flush = y + 1 == s.Height() ? Z_FINISH : Z_NO_FLUSH;
        int ret;
        do {
            z.next_out = buf.data();
            z.avail_out = static_cast<uInt>(buf.size());
            ret = deflate(&z, flush);
            out.insert(out.end(), buf.data(), buf.data() + (buf.size() - z.avail_out));
        } while (z.avail_out == 0 || (flush == Z_FINISH && ret != Z_STREAM_END));
    }
    deflateEnd(&z);
    return out;
}

} // namespace

// The path is the private temporary folder if there is one, else HOME when it is absolute, else
// the config folder.
std::string DefaultPrintOutputPath() {
    // The user's own folder, never a name every user of the machine shares in the temporary folder.
    CString folder = GetPrivateTempFolder();
    if (folder.IsEmpty()) {
        const char* home = std::getenv("HOME");
        folder = home && home[0] == '/' ? CString(home) + "/" : GetConfigFolder() + "/";
    }
    return std::string(static_cast<LPCTSTR>(folder)) + "quarn-print.pdf";
}

namespace {
// Whether the job's pages are pictures someone wants: the preview's, the pages of the raster-pages setting,
// and those kept for comparisons. A vector job draws none unless a call reads the page's pixels.
bool KeepsPictures(const PrintJob& job) {
    // Jobs with vector pages skip the picture unless one of these asks for it.
    return job.preview || job.settings.rasterPages || job.settings.keepPagePictures;
}
} // namespace

// The page surface is returned only once its pixels are made, and the deferred page only while
// they are not, so at most one of the two is non-null. PrintJobPageShared goes through Pixels(),
// which StartPage calls to have the picture made.
Surface* PrintJobPage(PrintJob& job) {
    return job.page ? job.page->Made() : nullptr;
}
raster::DeferredSurface* PrintJobDeferredPage(PrintJob& job) {
    return job.page && !job.page->Made() ? job.page.get() : nullptr;
}
std::shared_ptr<Surface> PrintJobPageShared(PrintJob& job) {
    return job.page ? job.page->Pixels() : nullptr;
}
gdi::DeviceCaps PrintJobCaps(const PrintJob& job) {
    return job.caps;
}
// Returns the job to Idle and discards the page, the document and the vector pages without writing
// anything. The finished document and the error are left as they were.
void PrintJobDropped(PrintJob& job) {
    job.state = PrintJob::State::Idle;
    job.page.reset();
    job.doc.reset();
    job.pdf.reset();
}

namespace gdi {
// Null outside a page, and also on a page of a preview or raster-pages job, because those jobs
// have no PdfPages.
PdfPages* PageVectors(DcObj& dc) {
    if (dc.type != DcType::Printer || !dc.job || dc.job->state != PrintJob::State::InPage)
        return nullptr;
    return dc.job->pdf.get();
}
} // namespace gdi

PrinterSettings GetPrinterSettings() {
    std::lock_guard<std::mutex> lock(g_printerMutex);
    return g_settings;
}

void SetPrinterSettings(const PrinterSettings& settings) {
    std::lock_guard<std::mutex> lock(g_printerMutex);
    // Settings are stored sanitised, so GetPrinterSettings only hands out values in range.
    g_settings = Sanitised(settings);
}

void SetPrintingEnabled(bool enabled) {
    std::lock_guard<std::mutex> lock(g_printerMutex);
    g_printingEnabled = enabled;
}

bool IsPrintingEnabled() {
    std::lock_guard<std::mutex> lock(g_printerMutex);
    return g_printingEnabled;
}

// For an unknown size it returns false and leaves width and height unchanged; CapsFor relies on
// its own defaults for that case.
bool PaperSizeMillimetres(short paperSize, double& width, double& height) {
    switch (paperSize) {
        case DMPAPER_LETTER:
            width = 215.9;
            height = 279.4;
            return true;
        case DMPAPER_LEGAL:
            width = 215.9;
            height = 355.6;
            return true;
        case DMPAPER_A3:
            width = 297;
            height = 420;
            return true;
        case DMPAPER_A4:
            width = 210;
            height = 297;
            return true;
        case DMPAPER_A5:
            width = 148;
            height = 210;
            return true;
        default:
            return false;
    }
}

// A DEVMODE field is taken only when it is valid: a known paper size, one of the two orientations,
// a positive quality, and copies only with DM_COPIES set. Out-of-range values are then clamped,
// e.g. a quality of 2400 becomes 1200 dpi.
PrinterSettings ApplyDevMode(const PrinterSettings& base, const DEVMODE* dm) {
    PrinterSettings s = base;
    if (dm) {
        double w, h;
        if (PaperSizeMillimetres(dm->dmPaperSize, w, h))
            s.paperSize = dm->dmPaperSize;
        if (dm->dmOrientation == DMORIENT_PORTRAIT || dm->dmOrientation == DMORIENT_LANDSCAPE)
            s.orientation = dm->dmOrientation;
        if (dm->dmPrintQuality > 0)
            s.dpi = dm->dmPrintQuality;
        if ((dm->dmFields & DM_COPIES) && dm->dmCopies > 0)
            s.copies = dm->dmCopies;
    }
    return Sanitised(s);
}

void FillDevMode(const PrinterSettings& settings, DEVMODE* dm) {
    if (!dm)
        return;
    // Zeroing first means the copy of at most CCHDEVICENAME − 1 characters always leaves a
    // terminator.
    std::memset(dm, 0, sizeof *dm);
    std::strncpy(dm->dmDeviceName, settings.printer.empty() ? kPdfPrinterDevice : settings.printer.c_str(),
                 CCHDEVICENAME - 1);
    dm->dmSpecVersion = 0x0401;
    dm->dmSize = sizeof(DEVMODE);
    dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PRINTQUALITY | DM_YRESOLUTION | DM_COPIES;
    dm->dmOrientation = settings.orientation;
    dm->dmPaperSize = settings.paperSize;
    dm->dmPrintQuality = static_cast<short>(settings.dpi);
    dm->dmYResolution = static_cast<short>(settings.dpi);
    dm->dmCopies = static_cast<short>(std::clamp(settings.copies, 1, 999));
    dm->dmColor = 2;
}

// The DC gets a fresh Idle job. Its capabilities are fixed here from the sanitised settings, and
// later settings changes do not affect it.
HDC CreatePrinterDC(const PrinterSettings& settings, bool preview) {
    auto dc = gdi::NewDC(gdi::DcType::Printer);
    auto job = std::make_shared<PrintJob>();
    job->settings = Sanitised(settings);
    job->preview = preview;
    job->caps = CapsFor(job->settings);
    dc->job = job;
    return static_cast<HDC>(gdi::AddObject(dc));
}

// Allowed only between jobs. A preview job keeps its pictures and writes no PDF.
bool MakePreviewDC(HDC hdc) {
    auto dc = PrinterDC(hdc);
    if (!dc || dc->job->state != PrintJob::State::Idle)
        return false;
    dc->job->preview = true;
    dc->Invalidate();
    return true;
}

std::shared_ptr<const PrintedDocument> GetPrintedDocument(HDC hdc) {
    auto dc = PrinterDC(hdc);
    if (!dc)
        return nullptr;
    if (dc->job->doc)
        return dc->job->doc;
    return dc->job->finished;
}

std::shared_ptr<const PrintedDocument> GetLastPrintedDocument() {
    std::lock_guard<std::mutex> lock(g_printerMutex);
    return g_lastDocument;
}

int CopiesToDraw(HDC hdc) {
    auto dc = PrinterDC(hdc);
    // The caller draws the copies itself only for PDF file output. A preview needs one, and a
    // spooled job passes its copies to the spooler in SpoolJob.
    if (!dc || dc->job->preview || !dc->job->settings.printer.empty())
        return 1;
    return std::clamp(dc->job->settings.copies, 1, 999);
}

std::string GetPrintError(HDC hdc) {
    auto dc = PrinterDC(hdc);
    return dc ? dc->job->error : std::string();
}

std::string GetLastPrintError() {
    std::lock_guard<std::mutex> lock(g_printerMutex);
    return g_lastError;
}

// Any failure gives an empty Surface: a bad index, a page stored without a picture, or an inflated
// size other than width × height × 3. Each pixel is made opaque.
Surface PrintedDocument::PageSurface(int index) const {
    if (index < 0 || index >= pageCount() || width <= 0 || height <= 0)
        return Surface();
    const std::vector<std::uint8_t>& in = pages[static_cast<std::size_t>(index)].deflated;
    if (in.empty())
        return Surface();
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    uLongf size = static_cast<uLongf>(rgb.size());
    if (uncompress(rgb.data(), &size, in.data(), static_cast<uLong>(in.size())) != Z_OK || size != rgb.size())
        return Surface();
    Surface s(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = s.Row(y);
        const std::uint8_t* src = rgb.data() + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x)
            row[x] = kOpaque | (std::uint32_t(src[3 * x]) << 16) | (std::uint32_t(src[3 * x + 1]) << 8) |
                     src[3 * x + 2];
    }
    return s;
}

// Objects are numbered 1 for the catalog, 2 for the page tree, and 3 + 3i, 4 + 3i and 5 + 3i for
// page i, its content stream and its image; the info object follows at 3 + 3n. With two pages, the
// pages are 3 and 6, the contents 4 and 7, the images 5 and 8, and the info 9.
std::string PdfOfPictures(const PrintedDocument& doc, const PdfGeometry& g) {
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    // The byte offset of each object is recorded for the xref table. Every number from 1 to
    // infoObj is begun, so the table has no holes.
    auto begin = [&](int number) {
        if (static_cast<int>(offsets.size()) < number)
            offsets.resize(static_cast<std::size_t>(number));
        offsets[static_cast<std::size_t>(number - 1)] = pdf.size();
        pdf += std::to_string(number) + " 0 obj\n";
    };
    const int n = doc.pageCount();
    const int infoObj = 3 + 3 * n;
    char num[64];
    auto fmt = [&](double v) {
        std::snprintf(num, sizeof num, "%.4f", v);
        return std::string(num);
    };
    begin(1);
    pdf += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    begin(2);
    pdf += "<< /Type /Pages /Kids [";
    for (int i = 0; i < n; ++i)
        pdf += std::to_string(3 + 3 * i) + " 0 R ";
    pdf += "] /Count " + std::to_string(n) + " >>\nendobj\n";
    for (int i = 0; i < n; ++i) {
        const int pageObj = 3 + 3 * i;
        begin(pageObj);
        pdf += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + fmt(g.paperWidth) + " " + fmt(g.paperHeight) +
               "] /Resources << /XObject << /Im0 " + std::to_string(pageObj + 2) + " 0 R >> >> /Contents " +
               std::to_string(pageObj + 1) + " 0 R >>\nendobj\n";
        // PDF measures from the bottom: the image's lower edge sits its height below its top.
        std::string content = "q " + fmt(g.imageWidth) + " 0 0 " + fmt(g.imageHeight) + " " +
                              fmt(g.imageLeft) + " " + fmt(g.paperHeight - g.imageTop - g.imageHeight) +
                              " cm /Im0 Do Q\n";
        begin(pageObj + 1);
        pdf += "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
               "endstream\nendobj\n";
        const std::vector<std::uint8_t>& data = doc.pages[static_cast<std::size_t>(i)].deflated;
        begin(pageObj + 2);
        pdf +=
            "<< /Type /XObject /Subtype /Image /Width " + std::to_string(doc.width) + " /Height " +
            std::to_string(doc.height) +
            " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Interpolate false /Filter /FlateDecode /Length " +
            std::to_string(data.size()) + " >>\nstream\n";
        pdf.append(reinterpret_cast<const char*>(data.data()), data.size());
        pdf += "\nendstream\nendobj\n";
    }
    begin(infoObj);
    pdf += "<< /Producer (Quarn) /Title " + PdfString(doc.name) + " >>\nendobj\n";
    const std::size_t xref = pdf.size();
    // Entry 0 is the head of the free list. Each object then gets a ten-digit offset entry, and
    // /Size counts entry 0 too.
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t off : offsets) {
        std::snprintf(num, sizeof num, "%010zu 00000 n \n", off);
        pdf += num;
    }
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R /Info " +
           std::to_string(infoObj) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

bool WritePdf(const std::string& path, const PrintedDocument& doc, const PdfGeometry& g, std::string* why) {
    // The file is only replaced once the whole PDF is written; on failure the reason names the
    // path.
    if (!WriteFileAtomically(path.c_str(), PdfOfPictures(doc, g))) {
        if (why)
            *why = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace platform

using namespace platform;

HDC CreateDC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const DEVMODE* devMode) {
    auto is = [](LPCTSTR a, const char* b) { return a && strcasecmp(a, b) == 0; };
    // A DISPLAY DC is given even when printing is turned off.
    if (is(driver, "DISPLAY") || (!driver && is(device, "DISPLAY"))) {
        auto dc = gdi::NewDC(gdi::DcType::Info);
        return static_cast<HDC>(gdi::AddObject(dc));
    }
    if (!IsPrintingEnabled())
        return nullptr;
    const bool pdf = is(driver, kPdfPrinterDriver) || is(device, kPdfPrinterDevice);
    // Any other device is a print server's destination, when the server knows it.
    const bool spooled = !pdf && device && *device && IsSpoolerDestination(device);
    if (!pdf && !spooled)
        return nullptr;
    PrinterSettings s = ApplyDevMode(GetPrinterSettings(), devMode);
    s.printer = spooled ? device : "";
    // An output value that does not look like a file path is ignored, and the default path
    // applies.
    if (output && *output && LooksLikeFile(output))
        s.outputPath = output;
    return CreatePrinterDC(s, false);
}

HDC CreateIC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const DEVMODE* devMode) {
    return CreateDC(driver, device, output, devMode);
}

// The output path is chosen from the DOCINFO output, then the settings path, then the default.
// Pages are the printable area. Vector pages are made only for jobs that go to paper and do not
// use raster pages.
int StartDoc(HDC hdc, const DOCINFO* di) {
    auto dc = PrinterDC(hdc);
    if (!dc || dc->job->state != PrintJob::State::Idle)
        return SP_ERROR;
    QUARN_RECORD(*dc, "StartDoc", gdi::FormatText(di && di->lpszDocName ? di->lpszDocName : "", -1));
    PrintJob& job = *dc->job;
    job.doc = std::make_shared<PrintedDocument>();
    job.doc->name = di && di->lpszDocName ? di->lpszDocName : "";
    job.doc->width = job.caps.horzRes;
    job.doc->height = job.caps.vertRes;
    job.output = di && di->lpszOutput && *di->lpszOutput ? di->lpszOutput
                 : !job.settings.outputPath.empty()      ? job.settings.outputPath
                                                         : DefaultPrintOutputPath();
    job.pdf.reset();
    if (!job.preview && !job.settings.rasterPages)
        job.pdf = std::make_unique<gdi::PdfPages>(job.caps, job.doc->name);
    job.state = PrintJob::State::InDoc;
    // The job counter is shared by all DCs, so it is read and incremented under the mutex; the
    // first job gets 1.
    std::lock_guard<std::mutex> lock(g_printerMutex);
    job.jobNumber = g_nextJob++;
    return job.jobNumber;
}

int StartPage(HDC hdc) {
    auto dc = PrinterDC(hdc);
    if (!dc || dc->job->state != PrintJob::State::InDoc)
        return SP_ERROR;
    QUARN_RECORD(*dc, "StartPage");
    PrintJob& job = *dc->job;
    // Each page starts white and the size of the printable area. Its pixels are drawn only when
    // pictures are kept, or when a later call reads them.
    job.page = std::make_shared<raster::DeferredSurface>(job.caps.horzRes, job.caps.vertRes, 0xFFFFFFFFu);
    if (KeepsPictures(job))
        job.page->Pixels();
    job.state = PrintJob::State::InPage;
    if (job.pdf)
        job.pdf->BeginPage();
    dc->Invalidate();
    return 1;
}

int EndPage(HDC hdc) {
    auto dc = PrinterDC(hdc);
    if (!dc || dc->job->state != PrintJob::State::InPage)
        return SP_ERROR;
    QUARN_RECORD(*dc, "EndPage");
    PrintJob& job = *dc->job;
    // The vector page first: a picture of a call without a vector form still to be taken may draw the page.
    if (job.pdf)
        job.pdf->EndPage();
    // A page is recorded even without a picture, so the page count stays right; PageSurface gives
    // an empty Surface for such a page.
    PrintedDocument::Page page;
    if (KeepsPictures(job))
        page.deflated = DeflatePage(*job.page->Pixels());
    job.doc->pages.push_back(std::move(page));
    job.page.reset();
    job.state = PrintJob::State::InDoc;
    dc->Invalidate();
    return 1;
}

int EndDoc(HDC hdc) {
    auto dc = PrinterDC(hdc);
    if (!dc || dc->job->state == PrintJob::State::Idle)
        return SP_ERROR;
    QUARN_RECORD(*dc, "EndDoc");
    PrintJob& job = *dc->job;
    // EndDoc during a page ends that page first, so its drawing is kept.
    if (job.state == PrintJob::State::InPage)
        EndPage(hdc);
    int result = 1;
    job.error.clear();
    if (!job.preview) {
        std::string pdf;
        if (job.settings.rasterPages) {
            // The paper is the whole pixel grid the DC reports (PHYSICALWIDTH/HEIGHT), so a reader rendering
            // at the printer's resolution puts every page pixel on exactly one raster pixel.
            const double pt = kPointsPerInch / job.caps.dpiX;
            // Example at 300 dpi, A4 with a 5 mm margin: pt = 0.24, paperHeight = 3508 × 0.24 =
            // 841.92, imageTop = 14.16 and imageHeight = 813.6, so the image's lower edge is at
            // 841.92 − 14.16 − 813.6 = 14.16.
            PdfGeometry g;
            g.paperWidth = job.caps.physWidth * pt;
            g.paperHeight = job.caps.physHeight * pt;
            g.imageLeft = job.caps.offsetX * pt;
            g.imageTop = job.caps.offsetY * pt;
            g.imageWidth = job.caps.horzRes * pt;
            g.imageHeight = job.caps.vertRes * pt;
            pdf = PdfOfPictures(*job.doc, g);
        } else if (!job.pdf || !job.pdf->Finish(pdf, &job.error)) {
            if (job.error.empty())
                job.error = "the PDF could not be made";
            result = SP_ERROR;
        }
        const bool made = result != SP_ERROR;
        // A job for a spooler destination hands its bytes to the spooler and writes no file.
        if (made && !job.settings.printer.empty()) {
            SpoolJob spool;
            spool.destination = job.settings.printer;
            spool.title = text::ToUtf8(job.doc->name.data(), job.doc->name.size());
            spool.copies = job.settings.copies;
            spool.media = MediaName(job.settings.paperSize);
            spool.landscape = job.settings.orientation == DMORIENT_LANDSCAPE;
            if (GetPrintSpooler()->Submit(spool, pdf, &job.error))
                job.doc->printer = job.settings.printer;
            else
                result = SP_ERROR;
        } else if (errno = 0; made && WriteFileAtomically(job.output.c_str(), pdf)) {
            job.doc->outputPath = NativePath(job.output.c_str());
        } else if (made) {
            const int err = errno;
            job.error = "cannot write " + std::string(NativePath(job.output.c_str()));
            if (err)
                job.error += std::string(": ") + std::strerror(err);
            result = SP_ERROR;
        }
        job.doc->pdfBytes = pdf.size();
        job.pdf.reset();
    }
    // The finished document and the global last document and error are set for preview and failed
    // jobs as well.
    job.finished = job.doc;
    {
        std::lock_guard<std::mutex> lock(g_printerMutex);
        g_lastDocument = job.doc;
        g_lastError = job.error;
    }
    job.doc.reset();
    job.state = PrintJob::State::Idle;
    dc->Invalidate();
    return result;
}

// Works in any state, even Idle, and writes nothing. The last finished document and the error stay
// as they were.
int AbortDoc(HDC hdc) {
    auto dc = PrinterDC(hdc);
    if (!dc)
        return SP_ERROR;
    QUARN_RECORD(*dc, "AbortDoc");
    PrintJobDropped(*dc->job);
    dc->Invalidate();
    return 1;
}

int SetAbortProc(HDC hdc, ABORTPROC) {
    // Any printer DC accepts the procedure; it is not stored.
    return PrinterDC(hdc) ? 1 : SP_ERROR;
}
