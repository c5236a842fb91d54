// What a reader finds in a printed PDF, for tests: poppler's pdftotext and pdftoppm on a file (found by their
// full path, since the program tests run with a bare PATH), and the page content streams inflated, so a test
// can tell paths and text from pictures.
#pragma once

#include "platform/gdi/Surface.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The full path of a poppler-utils program; empty when it is not installed.
std::string PopplerTool(const char* name);
// The text pdftotext extracts from one page (1-based), in its layout mode; empty when it fails.
std::string PdfPageText(const std::string& pdf, int page);
// A word as pdftotext -bbox finds it on a page: its text and its box in points from the page's top left.
struct PdfWord {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double Height() const { return yMax - yMin; }
};
// The words of one page (1-based); empty when pdftotext is missing or fails.
std::vector<PdfWord> PdfPageWords(const std::string& pdf, int page);
// Page (1-based) rendered by pdftoppm at dpi into a surface, with or without anti-aliasing; the PNG is left as
// <pngPrefix>-<page>.png.
std::optional<Surface> RenderPdfPage(const std::string& pdf, int page, int dpi, bool antialias,
                                     const std::string& pngPrefix);

// The streams of a PDF's bytes, inflated where they are Flate-compressed (left as they are otherwise).
std::vector<std::string> PdfStreams(const std::string& bytes);
// The content stream of each page of a PDF's bytes, in the order of its page tree, inflated: the drawing
// operators of that page. Empty when the page tree cannot be followed.
std::vector<std::string> PdfPageContents(const std::string& bytes);
// The bytes with the dates a PDF writer stamps (/CreationDate, /ModDate) blanked, the length kept, so two
// files made of the same pages at different times compare equal.
std::string PdfWithoutDates(const std::string& bytes);
struct PdfContentCounts {
    int paths = 0;      // path painting operators (f, f*, S, B, ...)
    int textShows = 0;  // Tj and TJ
    int images = 0;     // image XObjects in the file
};
// Operators counted over every stream of the file.
PdfContentCounts CountPdfContent(const std::string& bytes);

} // namespace platform
