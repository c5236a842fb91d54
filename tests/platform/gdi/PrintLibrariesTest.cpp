// Printing's libraries (cairo for the PDF pages, CUPS for the system's printers) are opened at the first print,
// not at start: a program with the gdi module has neither mapped before anything prints and both once it has
// printed. Where one is missing, a print fails with a message naming it and the rest keeps working.
#include "GdiTestSupport.h"

#include "platform/gdi/Spooler.h"
#include "platform/os/SystemLibrary.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>

namespace {

bool LibraryMapped(const char* soname) {
    void* handle = ::dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);
    return handle != nullptr;
}

// Taken while the program starts, before any test can print.
const bool g_cairoMappedAtStart = LibraryMapped("libcairo.so.2");
const bool g_cupsMappedAtStart = LibraryMapped("libcups.so.2");

struct PrintLibrariesFixture : ::testing::Test {
    void SetUp() override {
        saved = platform::GetPrinterSettings();
        std::filesystem::create_directories(gditest::ArtefactDir());
    }
    void TearDown() override {
        platform::SetSystemLibraryFailure("libcairo.so.2", false);
        platform::SetSystemLibraryFailure("libcups.so.2", false);
        platform::SetPrintSpooler(nullptr);
        platform::SetPrinterSettings(saved);
    }
    // One page with a frame and a text to the PDF printer, written to `path`; the EndDoc result.
    int PrintToPdf(const std::string& path) {
        platform::PrinterSettings s = platform::GetPrinterSettings();
        s.dpi = 72;
        s.outputPath = path;
        platform::SetPrinterSettings(s);
        HDC dc = ::CreateDC(platform::kPdfPrinterDriver, platform::kPdfPrinterDevice, nullptr, nullptr);
        if (!dc)
            return -100;
        const int result = gditest::PrintFramedPage(dc, "Cabinet plan");
        error = platform::GetPrintError(dc);
        ::DeleteDC(dc);
        return result;
    }
    // Asks the CUPS spooler of a server that is not there.
    std::vector<platform::PrinterDestination> ListWithoutServer() {
        platform::SetPrintSpooler(platform::MakeCupsSpooler(gditest::ArtefactDir() + "/no-cupsd-here.sock"));
        return platform::ListPrinters();
    }
    platform::PrinterSettings saved;
    std::string error;
};

TEST_F(PrintLibrariesFixture, NeitherIsLoadedAtStartBothAreAfterTheFirstPrint) {
    EXPECT_FALSE(g_cairoMappedAtStart) << "libcairo is loaded before anything printed";
    EXPECT_FALSE(g_cupsMappedAtStart) << "libcups is loaded before anything printed";
    const std::string pdf = gditest::ArtefactDir() + "/first-print.pdf";
    std::filesystem::remove(pdf);
    ASSERT_GT(PrintToPdf(pdf), 0) << error;
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_TRUE(LibraryMapped("libcairo.so.2"));
    EXPECT_EQ(ListWithoutServer().size(), 1u);
    EXPECT_TRUE(LibraryMapped("libcups.so.2"));
}

TEST_F(PrintLibrariesFixture, WithoutALibraryPrintingFailsWithItsNameAndWorksOnceItIsThere) {
    // Missing cairo: the PDF printer's job fails with the reason, writes no file; the list is unchanged.
    const std::string pdf = gditest::ArtefactDir() + "/without-cairo.pdf";
    std::filesystem::remove(pdf);
    platform::SetSystemLibraryFailure("libcairo.so.2", true);
    EXPECT_EQ(PrintToPdf(pdf), SP_ERROR);
    EXPECT_NE(error.find("libcairo.so.2"), std::string::npos) << error;
    EXPECT_NE(error.find("printing"), std::string::npos) << error;
    EXPECT_EQ(platform::GetLastPrintError(), error);
    EXPECT_FALSE(std::filesystem::exists(pdf)) << "a failed job leaves no file";
    platform::SetSystemLibraryFailure("libcairo.so.2", false);
    ASSERT_GT(PrintToPdf(pdf), 0) << error;
    EXPECT_TRUE(std::filesystem::exists(pdf));

    // Missing libcups: the list holds the PDF printer alone, a job for a destination fails with the reason.
    platform::SetSystemLibraryFailure("libcups.so.2", true);
    const std::vector<platform::PrinterDestination> list = ListWithoutServer();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, platform::kPdfPrinterDevice);
    platform::SpoolJob job;
    job.destination = "Office";
    std::string why;
    EXPECT_FALSE(platform::GetPrintSpooler()->Submit(job, "%PDF-1.4", &why));
    EXPECT_NE(why.find("libcups.so.2"), std::string::npos) << why;
    EXPECT_NE(why.find("system's printers"), std::string::npos) << why;
}

} // namespace
