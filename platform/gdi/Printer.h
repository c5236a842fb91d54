// The printer DC. A page (StartPage to EndPage) of a print job is drawn as vector paths, text and images into
// a PDF page (PdfPages.h); a page's picture (a white surface at the printer's resolution, drawn from the same
// calls) is drawn only where a picture is wanted: print preview, the raster-pages setting, keepPagePictures,
// and the calls without a vector form, which read it. Kept pictures are compressed at EndPage (what print
// preview and GetPrintedDocument show). EndDoc writes the PDF through an atomic replace ("Quarn PDF Printer")
// or hands it to a print server's destination (Spooler.h).
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Surface.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// The names the printer goes by in DEVNAMES and CreateDC.
inline constexpr const char* kPdfPrinterDriver = "PDF";
inline constexpr const char* kPdfPrinterDevice = "Quarn PDF Printer";

struct PrinterSettings {
    short paperSize = DMPAPER_A4; // DMPAPER_LETTER, DMPAPER_LEGAL, DMPAPER_A3, DMPAPER_A4, DMPAPER_A5
    short orientation = DMORIENT_PORTRAIT; // DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE
    int dpi = 300;
    double marginMillimetres = 0; // unprintable border on each side
    std::string outputPath;       // the PDF file; empty: DefaultPrintOutputPath()
    std::string printer;          // a print server's destination; empty: the PDF printer (a file)
    int copies = 1;           // copies: a destination prints them, the PDF file holds them one after another
    bool rasterPages = false; // pages as one picture each, as the printer made them before its vector pages
    // Vector pages keep their pictures too (GetPrintedDocument), drawn from the same calls as a preview draws
    // them: for comparing the paper with the pictures. Without it a vector job draws no picture.
    bool keepPagePictures = false;
};

// Where the PDF printer writes when no output file is given: "quarn-print.pdf" in the user's private folder
// (GetPrivateTempFolder; the home folder when there is none), never a name shared in the temporary folder.
// The print dialog offers the printed document's own name beside it first.
std::string DefaultPrintOutputPath();

// The application's printer settings (what the print set-up changes), and whether a printer exists at all.
PrinterSettings GetPrinterSettings();
void SetPrinterSettings(const PrinterSettings& settings);
void SetPrintingEnabled(bool enabled);
bool IsPrintingEnabled();

// Paper size in millimetres (portrait) of a DMPAPER code; false for codes the printer does not know.
bool PaperSizeMillimetres(short paperSize, double& width, double& height);

// The settings a DEVMODE selects (paper, orientation, resolution), starting from base.
PrinterSettings ApplyDevMode(const PrinterSettings& base, const DEVMODE* devMode);
// Fills a DEVMODE describing the settings (device name, paper, orientation, resolution).
void FillDevMode(const PrinterSettings& settings, DEVMODE* devMode);

// A printer DC on the given settings, whatever the printing switch says. A preview DC renders pages the same
// way but its EndDoc writes no file.
HDC CreatePrinterDC(const PrinterSettings& settings, bool preview = false);

// Makes a printer DC between jobs a preview DC, as CreatePrinterDC(settings, true) makes one: its pages are
// pictures and its EndDoc writes nothing. Print preview does this to the DC the print set-up made for it.
// False for anything else (a DC that is no printer's, a job running).
bool MakePreviewDC(HDC hdc);

struct PrintedDocument {
    std::string name;       // DOCINFO document name (GB18030)
    std::string outputPath; // where EndDoc wrote the PDF; empty for a preview or an aborted job
    int width = 0;          // page surface size in pixels (printable area)
    int height = 0;
    std::string printer;    // the destination the job went to; empty for the PDF printer
    std::size_t pdfBytes = 0; // the size of the PDF made
    int pageCount() const { return static_cast<int>(pages.size()); }
    // The pixels of page i (0-based), decompressed from the stored page; empty for a page without a picture
    // (a vector job's, unless it kept them: PrinterSettings::keepPagePictures).
    Surface PageSurface(int index) const;
    struct Page {
        std::vector<std::uint8_t> deflated; // RGB rows, zlib stream; empty without a picture
    };
    std::vector<Page> pages;
};

// The document of a printer DC (the pages ended so far), or of the last job any printer DC ended.
std::shared_ptr<const PrintedDocument> GetPrintedDocument(HDC hdc);
std::shared_ptr<const PrintedDocument> GetLastPrintedDocument();
// How many times a program draws its document into the job of a printer DC: the PDF printer writes one file,
// so the copies asked for are drawn into it one after the other (collated); a print server's destination
// prints its copies itself (1), and so does a preview.
int CopiesToDraw(HDC hdc);
// Why the last job a printer DC ended failed (empty when it did not), and the same for any printer DC.
std::string GetPrintError(HDC hdc);
std::string GetLastPrintError();

// Where the pages go on the paper, in points (1/72 inch): the paper size, and the printable area the page
// images fill, measured from the paper's top-left corner.
struct PdfGeometry {
    double paperWidth = 0, paperHeight = 0;
    double imageLeft = 0, imageTop = 0;
    double imageWidth = 0, imageHeight = 0;
};

// Writes the pages as a PDF of one picture a page (what the printer wrote before its pages were vectors;
// kept for comparisons) (the path follows the layer's rules: "\\" separators, GB18030 text); false
// when the file cannot be written, which leaves any file already there as it was.
bool WritePdf(const std::string& path, const PrintedDocument& doc, const PdfGeometry& geometry,
              std::string* why = nullptr);
// The bytes WritePdf writes.
std::string PdfOfPictures(const PrintedDocument& doc, const PdfGeometry& geometry);

} // namespace platform

// Print jobs on a printer DC. StartDoc answers a job number above zero; the others a value above zero on
// success and SP_ERROR otherwise. AbortDoc drops the job and writes nothing.
int StartDoc(HDC hdc, const DOCINFO* lpdi);
inline int StartDocA(HDC hdc, const DOCINFO* lpdi) {
    return StartDoc(hdc, lpdi);
}
int StartPage(HDC hDC);
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);
typedef BOOL (*ABORTPROC)(HDC, int);
int SetAbortProc(HDC hdc, ABORTPROC lpAbortProc);
