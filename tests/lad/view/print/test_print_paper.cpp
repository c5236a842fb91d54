// A full ladder program printed to PDF at a printer's 300 dpi on A4. The file is the same, page by page and
// byte for byte, whether or not the job also draws its pages' pictures: a job that goes to paper draws
// vectors only and loses nothing by it. And a job's memory does not grow with its pages: a 100-page job's
// peak resident set stays within 20 MB of a 1-page job's.
#include "FullLadder.h"
#include "PrintTestSupport.h"

#include "platform/gdi/Surface.h"
#include "platform/testing/PdfProbe.h"
#include "tests/support/ProcessMemory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace lad::test {
namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

platform::PrinterSettings PaperAt300(const std::string& file) {
    platform::PrinterSettings s;
    s.paperSize = DMPAPER_A4;
    s.orientation = DMORIENT_PORTRAIT;
    s.dpi = 300;
    s.outputPath = std::string(QUARN_ARTEFACT_DIR) + "/" + file;
    return s;
}

TEST(PrintPaper, AFullLadderPrintsTheSamePdfWhetherOrNotItsPicturesAreDrawn) {
    ASSERT_TRUE(UseLadResources());
    FullLadder full;
    const int pages = full.PageCount();
    ASSERT_EQ(pages, 37) << "25 ladder pages, 8 parameter pages, 4 HMI pages";
    platform::PrinterSettings paper = PaperAt300("full-ladder.pdf");
    platform::PrinterSettings pictures = PaperAt300("full-ladder-with-pictures.pdf");
    pictures.keepPagePictures = true;
    auto vectorDoc = full.Print(paper, pages);
    auto pictureDoc = full.Print(pictures, pages);
    ASSERT_TRUE(vectorDoc && pictureDoc);
    EXPECT_TRUE(vectorDoc->PageSurface(0).IsEmpty()) << "no picture drawn for paper";
    EXPECT_FALSE(pictureDoc->PageSurface(0).IsEmpty());

    const std::string a = ReadBytes(paper.outputPath), b = ReadBytes(pictures.outputPath);
    const std::vector<std::string> pagesA = platform::PdfPageContents(a),
                                   pagesB = platform::PdfPageContents(b);
    ASSERT_EQ(pagesA.size(), static_cast<std::size_t>(pages));
    ASSERT_EQ(pagesB.size(), static_cast<std::size_t>(pages));
    for (int p = 0; p < pages; ++p) {
        EXPECT_GT(pagesA[p].size(), 1000u) << "page " << p + 1 << " holds its drawing";
        EXPECT_TRUE(pagesA[p] == pagesB[p]) << "page " << p + 1;
    }
    EXPECT_EQ(a.size(), b.size());
    EXPECT_TRUE(platform::PdfWithoutDates(a) == platform::PdfWithoutDates(b)) << "fonts, images, structure";
}

TEST(PrintPaper, AHundredPageJobPeaksWithin20MBOfAOnePageJob) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine: the resident set grows with "
                    "every allocation, whatever is still in use";
#endif
    ASSERT_TRUE(UseLadResources());
    if (!quarn::test::ResetPeakResident())
        GTEST_SKIP() << "this kernel does not let a process reset its peak resident set";
    FullLadder full;
    const platform::PrinterSettings paper = PaperAt300("memory.pdf");
    // The libraries, fonts and glyphs a print loads are loaded once: a first job of every page.
    ASSERT_TRUE(full.Print(paper, full.PageCount()));
    // The growth of the peak over the resident set at the job's start.
    auto peakGrowth = [&](int pages) {
        platform::ReleaseSparePixelStorage();
        const double start = quarn::test::ResidentMB();
        EXPECT_TRUE(quarn::test::ResetPeakResident());
        EXPECT_TRUE(full.Print(paper, pages));
        return quarn::test::PeakResidentMB() - start;
    };
    const double one = peakGrowth(1), hundred = peakGrowth(100);
    EXPECT_LE(hundred - one, 20.0) << "1 page: " << one << " MB over the start, 100 pages: " << hundred
                                   << " MB";
    std::printf("peak over the job's start: 1 page %.1f MB, 100 pages %.1f MB\n", one, hundred);
}

} // namespace
} // namespace lad::test
