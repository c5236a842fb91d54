// Printing from QuarnLAD's real view, headless: File > Print through the print dialog writes a PDF of the
// ladder, parameter and HMI pages, whose first page rendered back shows the frame, the title block and a
// contact; Print Preview shows the same pages and writes no file; the print commands from the menu, the
// toolbar and the keys, greyed while the program runs. PNG artefacts of each kind of page.
#include "LadShellSession.h"

#include "tests/lad/program/LadderLines.h"

#include "platform/testing/Responder.h"

#include "lad/link/transfer/OnlineCommands.h"
#include "lad/view/print/LadPrintJob.h"

#include "platform/gdi/Printer.h"
#include "platform/os/Folders.h"
#include "platform/testing/Input.h"
#include "platform/testing/PdfProbe.h"
#include "platform/testing/RecordingDC.h"
#include "platform/ui/PrintPreview.h"

#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace lad::test {
namespace {

class LadPrintViewTest : public ::testing::Test, public LadShellSession {
protected:
    void SetUp() override {
        Begin();
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject(0), nullptr);
        pView = ActiveView();
        ASSERT_NE(pView, nullptr);
        platform::PrinterSettings settings = platform::GetPrinterSettings();
        settings.dpi = 300;
        settings.keepPagePictures = true; // the printed pages' pictures are looked at
        platform::SetPrinterSettings(settings);
    }
    void TearDown() override { End(); }

    // A program of 13 rows: contacts, coils, a comment row; project information; HMI screen 1.
    void FillProgram(bool bWide) {
        CLadProgram& p = pView->m_program;
        if (bWide) {
            p.m_bWideLines = 1;
            p.SetGridGeometry();
            p.m_nLineCount = p.m_nGridLines;
            std::memcpy(p.m_cells, "X01\0x02\0-  \0I03\0-  \0 Q01", 24);
        } else {
            std::memcpy(p.m_cells, "X01\0x02\0-  \0 Q01", 16);
            std::memcpy(p.m_cells + 16, "M01\0-  \0-  \0\xE2M02", 16);
            std::memcpy(p.m_cells + 32, "X03\0   \0   \0 T01", 16); // a timer: one listing line
        }
        p.m_notes.SetNote("X01", "Start");
        p.SetProjInfo(0, "Pump station");
        p.SetProjInfo(1, "Quarn Controls");
        std::memset(p.m_hmiPages[1], ' ', 64);
        std::memcpy(p.m_hmiPages[1], "TANK LEVEL", 10);
        std::memcpy(p.m_hmiPages[1] + 16, "\xF2T01 0", 6); // timer 1's field on the second row
        CLadPrintJob& job = pView->m_printJob;
        job.m_bPrintOptsSet = 1;
        job.m_printRange[0] = 1;
        job.m_printRange[1] = 13;
    }

    std::shared_ptr<const platform::PrintedDocument> Print(const std::string& pdf) {
        env.Respond().Expect(220, [](platform::test::DialogDriver& d) { d.Ok(); }); // the print options
        env.Respond().ExpectPrintDialog(true, CString(pdf.c_str()));
        Command(ID_FILE_PRINT);
        return platform::GetLastPrintedDocument();
    }

    CZephLADDERView* pView = nullptr;
};

int DarkCount(const platform::Surface& s, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(s.Height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(s.Width(), x1); ++x)
            n += (s.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

TEST_F(LadPrintViewTest, FilePrintWritesLadderParameterAndHmiPagesToPdf) {
    FillProgram(false);
    CLadPrintJob& job = pView->m_printJob;
    const std::string pdf = env.Folder() + "/ladder.pdf";
    auto doc = Print(pdf);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const int K = pView->m_program.m_bBasicModel ? 2 : 4;
    EXPECT_EQ(job.ParamLineCount(), 1);
    EXPECT_EQ(doc->pageCount(), 2 + 1 + K);
    EXPECT_EQ(job.PageCount(), doc->pageCount());
    EXPECT_EQ(job.m_nPrintLinesPerPage, 12);
    // The embedded field is written by the panel's field builder: its kind and number.
    EXPECT_EQ(job.m_hmiGlyphs[0][17], 'T' + 247);
    EXPECT_EQ(job.m_hmiGlyphs[0][19], '1' + 247);
    // Portrait Letter, the stored paper.
    const platform::Surface first = doc->PageSurface(0);
    EXPECT_LT(first.Width(), first.Height());

    // The page as the printer drew it, at the places the page grid gives (the same paper and resolution).
    platform::PrinterSettings settings = platform::GetPrinterSettings();
    settings.paperSize = DMPAPER_LETTER;
    settings.orientation = DMORIENT_PORTRAIT;
    auto probe = platform::RecordingDC::Printer(settings);
    const LadPageGeometry g = LadPageGeometryFor(probe.get(), probe->GetDeviceCaps(VERTRES), true);
    const CPoint t0 = g.Title(0, 0), t1 = g.Title(180, 30);
    auto check = [&](const platform::Surface& page, const char* what) {
        // The title block's top rule and left edge, the ladder frame's top rule, a contact's plates.
        EXPECT_GT(DarkCount(page, t0.x, t0.y - 2, t1.x, t0.y + 3), (t1.x - t0.x) * 9 / 10) << what;
        EXPECT_GT(DarkCount(page, t0.x - 2, t0.y, t0.x + 3, t1.y), (t1.y - t0.y) * 9 / 10) << what;
        const CPoint f0 = g.Body(15, 20), f1 = g.Body(195, 20);
        EXPECT_GT(DarkCount(page, f0.x, f0.y - 2, f1.x, f0.y + 3), (f1.x - f0.x) * 9 / 10) << what;
        const CPoint p0 = g.Body(38, 24), p1 = g.Body(38, 30);
        EXPECT_GT(DarkCount(page, p0.x - 3, p0.y, p0.x + 4, p1.y), (p1.y - p0.y) * 9 / 10) << what;
        const CPoint q0 = g.Body(42, 24);
        EXPECT_GT(DarkCount(page, q0.x - 3, q0.y, q0.x + 4, p1.y), (p1.y - p0.y) * 9 / 10) << what;
        // Between the plates: white.
        EXPECT_EQ(DarkCount(page, p0.x + 4, p0.y + 2, q0.x - 3, p1.y - 2), 0) << what;
    };
    check(first, "raster page");
    if (!platform::PopplerTool("pdftoppm").empty()) {
        auto rendered =
            platform::RenderPdfPage(pdf, 1, 300, false, QUARN_ARTEFACT_DIR "/lad-printed-rendered");
        ASSERT_TRUE(rendered.has_value());
        check(*rendered, "PDF rendered back");
        const std::string text = platform::PdfPageText(pdf, 1);
        for (const char* s : {"Project:", "Pump station", "Ladder Program", "X01", "Q01", "Start", "1/7"})
            EXPECT_NE(text.find(s), std::string::npos) << s;
        EXPECT_NE(platform::PdfPageText(pdf, 3).find("T01"), std::string::npos);
        EXPECT_NE(platform::PdfPageText(pdf, 3).find("Timers"), std::string::npos);
        // The date row reads the program's clock (the test's starts on 2026-01-05), year first for "DRAVIK".
        EXPECT_NE(platform::PdfPageText(pdf, 3).find("26.01.05"), std::string::npos);
        EXPECT_NE(platform::PdfPageText(pdf, 4).find("H01:"), std::string::npos);
    }
    first.SavePng(QUARN_ARTEFACT_DIR "/lad-printed-ladder-page.png");
    doc->PageSurface(2).SavePng(QUARN_ARTEFACT_DIR "/lad-printed-parameter-page.png");
    doc->PageSurface(3).SavePng(QUARN_ARTEFACT_DIR "/lad-printed-hmi-page.png");
}

// At a printer's resolution (300 and 600 dpi) the labels, operand comments, comment-row texts and
// headings, made with height 0 (the printer's own default cell: 12 points, 4.23 mm), stand as tall as a
// reader needs beside the 3.5 mm title block and row numbers; every text reads as its words (a comment row is
// a phrase one can search for, not letters apart), and a counter's mode reads whole in the listing.
class LadPrintResolutionTest : public LadPrintViewTest, public ::testing::WithParamInterface<int> {};

TEST_P(LadPrintResolutionTest, PrintedTextSizesAndWords) {
    if (platform::PopplerTool("pdftotext").empty())
        GTEST_SKIP() << "pdftotext is not installed";
    FillProgram(false);
    CLadProgram& p = pView->m_program;
    // Row 4 a comment row: the ladder lines move down one.
    std::memmove(p.m_cells + 4 * 16, p.m_cells + 3 * 16, 16);
    std::memset(p.m_cells + 3 * 16, 0, 16);
    p.m_lineFlags[3] = 1;
    p.SetComment(3, 0, "Clock switch for the pump");
    std::memcpy(p.m_cells + 32, "X03\0   \0   \0 C01", 16); // counter 1 in mode 1 (the high nibble)
    p.m_tblC[2] = 0x10;
    CString mode;
    ASSERT_TRUE(mode.LoadString(61468));
    const int dpi = GetParam();
    platform::PrinterSettings settings = platform::GetPrinterSettings();
    settings.dpi = dpi;
    platform::SetPrinterSettings(settings);
    const std::string pdf = env.Folder() + "/sizes-" + std::to_string(dpi) + ".pdf";
    ASSERT_NE(Print(pdf), nullptr);
    const std::vector<platform::PdfWord> words = platform::PdfPageWords(pdf, 1);
    ASSERT_FALSE(words.empty());
    auto heightMm = [&](const std::string& text) {
        for (const platform::PdfWord& w : words)
            if (w.text == text)
                return w.Height() * 25.4 / 72;
        ADD_FAILURE() << text << " not on the page as a word";
        return 0.0;
    };
    // The default cell: 12 points; the text font: 3.5 mm.
    // pdftotext's box spans the face's ascent and descent, the cell of the font as drawn.
    const double kHeading = 25.4 * 12 / 72, kText = 3.5;
    struct Case {
        const char* text;
        double mm;
    } cases[] = {
        {"Ladder", kHeading}, // the page heading
        {"X01", kHeading},    // a contact's label
        {"Q01", kHeading},    // a coil's label
        {"Start", kHeading},  // an operand comment
        {"Clock", kHeading},  // a comment row's text
        {"Project:", kText},  // the title block
        {"001", kText},       // a row number
    };
    const std::string text = platform::PdfPageText(pdf, 1);
    for (const Case& c : cases) {
        EXPECT_NEAR(heightMm(c.text), c.mm, 0.35) << c.text;
        EXPECT_NE(text.find(c.text), std::string::npos) << c.text;
    }
    EXPECT_NE(text.find("Clock switch for the pump"), std::string::npos);
    // The listing's mode column (its field cut at 30 characters) shows the counter's whole mode name.
    EXPECT_NE(platform::PdfPageText(pdf, 3).find(std::string("1:") + static_cast<const char*>(mode)),
              std::string::npos)
        << static_cast<const char*>(mode);
}

INSTANTIATE_TEST_SUITE_P(Dpi, LadPrintResolutionTest, ::testing::Values(300, 600));

// The parameter page printed to PDF: four column headings at 17, 38, 79 and 138 mm, each within its column
// (the rules at 15, 36, 50, 115 and 195 mm); every text of the listing stays inside its column, and a
// comparator's mode reads whole.
TEST_F(LadPrintViewTest, TheParameterPageKeepsEachTextInItsColumn) {
    if (platform::PopplerTool("pdftotext").empty())
        GTEST_SKIP() << "pdftotext is not installed";
    FillProgram(false);
    CLadProgram& p = pView->m_program;
    std::memcpy(p.m_cells + 48, "X04\0   \0   \0 G01", 16); // a comparator in mode 1
    std::memcpy(p.m_cells + 64, "X05\0   \0   \0 C01", 16); // a counter in mode 1
    p.m_tblG[2] = 0x10;
    p.m_tblC[2] = 0x10;
    CString mode;
    ASSERT_TRUE(mode.LoadString(61494));
    const std::string pdf = env.Folder() + "/listing.pdf";
    auto doc = Print(pdf);
    ASSERT_NE(doc, nullptr);
    doc->PageSurface(2).SavePng(QUARN_ARTEFACT_DIR "/lad-printed-listing-columns.png");
    const std::vector<platform::PdfWord> words = platform::PdfPageWords(pdf, 3);
    ASSERT_FALSE(words.empty());
    platform::PrinterSettings settings = platform::GetPrinterSettings();
    auto probe = platform::RecordingDC::Printer(settings);
    const LadPageGeometry g = LadPageGeometryFor(probe.get(), probe->GetDeviceCaps(VERTRES), true);
    const double dpi = settings.dpi;
    auto mm = [&](double points) { return points * 25.4 / 72; };
    // A page x in mm from the page's left edge for a body x in mm.
    auto bodyX = [&](float x) { return g.Body(x, 0).x * 25.4 / dpi; };
    struct Heading {
        const char* word;
        float x, right; // its place and its column's right rule
    };
    for (const Heading& h : {Heading{"Element", 17, 36}, Heading{"No.", 38, 50}, Heading{"Mode", 79, 115},
                             Heading{"Parameters", 138, 195}}) {
        SCOPED_TRACE(h.word);
        const platform::PdfWord* found = nullptr;
        for (const platform::PdfWord& w : words)
            if (w.text == h.word && !found)
                found = &w;
        ASSERT_NE(found, nullptr);
        EXPECT_NEAR(mm(found->xMin), bodyX(h.x), 0.8);
        EXPECT_LT(mm(found->xMax), bodyX(h.right));
    }
    // Every word inside the frame (y 20 to 260 mm, 3 mm higher on these pages) stays left of the rule that
    // closes its column.
    auto bodyY = [&](float y) { return ((float)g.S - 3 * g.H + y * g.V) * 25.4 / dpi; };
    const float rules[] = {15, 36, 50, 115, 195};
    for (const platform::PdfWord& w : words) {
        if (mm(w.yMin) < bodyY(20) || mm(w.yMax) > bodyY(260))
            continue;
        double right = 0;
        for (float r : rules)
            if (bodyX(r) > mm(w.xMin) + 0.1) {
                right = bodyX(r);
                break;
            }
        EXPECT_LT(mm(w.xMax), right - 0.3) << w.text;
    }
    const std::string text = platform::PdfPageText(pdf, 3);
    EXPECT_NE(text.find(std::string("1:") + static_cast<const char*>(mode)), std::string::npos) << text;
}

// File > Print on Letter (the stored paper) with the title block: a parameter page holds the rows the paper
// holds, so every line of a long listing is printed, once, and no text or rule runs past the paper's bottom.
TEST_F(LadPrintViewTest, EveryListingLineOfALongListingIsPrintedOnLetter) {
    CLadProgram& p = pView->m_program;
    // 30 timers and 30 counters, one listing line each: 60 lines.
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i) {
        char line[17] = "X01\0   \0   \0 T01";
        std::snprintf(line + 13, 4, "%c%.2X", i < 30 ? 'T' : 'C', i % 30 + 1);
        std::memcpy(p.m_cells + 16 * i, line, 16);
        names.push_back(line + 13);
    }
    CLadPrintJob& job = pView->m_printJob;
    job.m_bPrintOptsSet = 1;
    job.m_printRange[0] = job.m_printRange[1] = 0; // no ladder pages
    job.m_bPrintHmi = 0;
    const std::string pdf = env.Folder() + "/letter-listing.pdf";
    auto doc = Print(pdf);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(job.ParamLineCount(), 60);
    // Letter is 279.4 mm: 45 rows a page (frame to 250 mm under a body 27 mm down); 43 lines a page counted.
    EXPECT_EQ(job.m_nParamPageRows, 45);
    ASSERT_EQ(doc->pageCount(), 2);
    // The frame's bottom rule: a dark row of the page's picture above the paper's bottom edge.
    const platform::Surface page1 = doc->PageSurface(0);
    platform::PrinterSettings settings = platform::GetPrinterSettings();
    settings.paperSize = DMPAPER_LETTER;
    auto probe = platform::RecordingDC::Printer(settings);
    const LadPageGeometry g = LadPageGeometryFor(probe.get(), probe->GetDeviceCaps(VERTRES), true);
    const int yFrame = (int)((float)g.S - 3 * g.H + 250 * g.V);
    const CPoint left = g.Body(15, 0), right = g.Body(195, 0);
    EXPECT_GT(DarkCount(page1, left.x, yFrame - 2, right.x, yFrame + 3), (right.x - left.x) * 9 / 10);
    if (platform::PopplerTool("pdftotext").empty())
        GTEST_SKIP() << "pdftotext is not installed: the printed words are not read back";
    std::map<std::string, int> seen;
    for (int page = 1; page <= doc->pageCount(); ++page)
        for (const platform::PdfWord& w : platform::PdfPageWords(pdf, page)) {
            EXPECT_LT(w.yMax, 792.0) << w.text << " on page " << page; // Letter: 11 in, 792 points
            if (std::find(names.begin(), names.end(), w.text) != names.end())
                ++seen[w.text];
        }
    for (const std::string& name : names)
        EXPECT_EQ(seen[name], 1) << name;
}

// File > Print on a saved project: the print dialog's file is the project's own name with ".pdf" beside the
// project, not a name every user shares in the temporary folder.
TEST_F(LadPrintViewTest, ThePrintDialogOffersThePdfBesideTheProject) {
    const std::string folder = env.Folder() + "/pump station";
    ASSERT_TRUE(platform::CreateFolderTree(folder.c_str()));
    SaveAs(folder + "/line 2.cli");
    ASSERT_EQ(ActiveDoc()->GetPathName(), CString((folder + "/line 2.cli").c_str()));
    CString offered;
    env.Respond().Expect(220, [](platform::test::DialogDriver& d) { d.Ok(); }); // the print options
    env.Respond().Expect(platform::kPrintDialogTemplateId, [&](platform::test::DialogDriver& d) {
        offered = d.Text(platform::kPrintOutputFile);
        d.Cancel();
    });
    Command(ID_FILE_PRINT);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(offered, CString((folder + "/line 2.pdf").c_str()));
    EXPECT_NE(platform::DefaultPrintOutputPath(),
              std::string(platform::GetTempFolder().GetString()) + "quarn-print.pdf")
        << "the default file is no name shared in the temporary folder";
}

// File > Print to a PDF that is there already (the other editor's print of the day): OK asks before printing
// over it; No keeps the print dialog open and Cancel leaves the file as it was; Yes prints the program over
// it.
TEST_F(LadPrintViewTest, PrintingOverAnExistingPdfAsksFirst) {
    FillProgram(false);
    const std::string pdf = env.Folder() + "/day.pdf";
    {
        std::ofstream out(pdf, std::ios::binary);
        out << "four sheet pages";
    }
    auto text = [&] {
        std::ifstream in(pdf, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    bool openAfterNo = false;
    env.Respond().Expect(220, [](platform::test::DialogDriver& d) { d.Ok(); }); // the print options
    env.Respond().ExpectMessageBox("day.pdf already exists.", IDNO);
    env.Respond().Expect(platform::kPrintDialogTemplateId, [&](platform::test::DialogDriver& d) {
        d.SelectComboIndex(platform::kPrintPrinterName, 0); // the PDF printer
        d.Type(platform::kPrintOutputFile, pdf.c_str());
        d.Ok();
        openAfterNo = ::IsWindow(d.Window()) != FALSE;
        d.Cancel();
    });
    Command(ID_FILE_PRINT);
    EXPECT_TRUE(openAfterNo);
    EXPECT_TRUE(text() == "four sheet pages") << "the file as it was";

    env.Respond().Expect(220, [](platform::test::DialogDriver& d) { d.Ok(); });
    env.Respond().ExpectMessageBox("day.pdf already exists.", IDYES);
    env.Respond().Expect(platform::kPrintDialogTemplateId, [&](platform::test::DialogDriver& d) {
        d.SelectComboIndex(platform::kPrintPrinterName, 0);
        d.Type(platform::kPrintOutputFile, pdf.c_str());
        d.Ok();
    });
    Command(ID_FILE_PRINT);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(text().rfind("%PDF", 0), 0u) << "the program printed over it";
    auto doc = platform::GetLastPrintedDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_GE(doc->pageCount(), 1);
}

TEST_F(LadPrintViewTest, SixCellProgramPrintsItsOwnRows) {
    FillProgram(true);
    auto doc = Print(env.Folder() + "/wide.pdf");
    ASSERT_NE(doc, nullptr);
    const platform::Surface page = doc->PageSurface(0);
    platform::PrinterSettings settings = platform::GetPrinterSettings();
    settings.paperSize = DMPAPER_LETTER;
    auto probe = platform::RecordingDC::Printer(settings);
    const LadPageGeometry g = LadPageGeometryFor(probe.get(), probe->GetDeviceCaps(VERTRES), true);
    // The six-cell contact plates of cell 0 at 33 and 37 mm.
    const CPoint p0 = g.Body(33, 24), p1 = g.Body(33, 30);
    EXPECT_GT(DarkCount(page, p0.x - 3, p0.y, p0.x + 4, p1.y), (p1.y - p0.y) * 9 / 10);
    page.SavePng(QUARN_ARTEFACT_DIR "/lad-printed-six-cell-page.png");
}

TEST_F(LadPrintViewTest, PrintPreviewShowsTheSamePagesAndWritesNoFile) {
    FillProgram(false);
    const std::string pdf = env.Folder() + "/preview-check.pdf";
    auto doc = Print(pdf);
    ASSERT_NE(doc, nullptr);
    std::filesystem::remove(pdf);
    const int pages = doc->pageCount();
    Command(ID_FILE_PRINT_PREVIEW);
    platform::PrintPreviewWnd* preview = platform::GetActivePrintPreview();
    ASSERT_NE(preview, nullptr);
    int shown = 1;
    for (;; ++shown) {
        const platform::Surface seen = preview->CurrentPageSurface();
        const platform::Surface printed = doc->PageSurface(shown - 1);
        ASSERT_EQ(seen.Width(), printed.Width());
        int differ = 0;
        for (int y = 0; y < seen.Height(); ++y)
            for (int x = 0; x < seen.Width(); ++x)
                differ += (seen.Pixel(x, y) & 0xFFFFFF) != (printed.Pixel(x, y) & 0xFFFFFF);
        EXPECT_EQ(differ, 0) << "page " << shown;
        if (!preview->NextPage())
            break;
    }
    EXPECT_EQ(shown, pages);
    preview->Close();
    env.Pump();
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

// A preview opened from the run screen before the simulation starts and paged on while it runs: the pages
// drawn then build again only the screen the panel shows, here screen 2 (its block H02 is on), whose special
// row (0xF3) shows "phone" while the panel is online; every other screen keeps the glyphs the preparation gave
// it, screen 1's special row too.
TEST_F(LadPrintViewTest, APreviewPagedWhileTheSimulationRunsBuildsOnlyThePanelsScreen) {
    FillProgram(false);
    CLadProgram& p = pView->m_program;
    PutLadderLine(p, 3, {"-", "-", "-"}, "H02");
    p.m_tblH[1 + 10 * (2 - 1) + 1] = 0x10; // H02 shows screen 2
    std::memcpy(p.m_hmiPages[1] + 48, "\xF3" "CALL SERVICE", 13); // screen 1's last row: a special row
    std::memset(p.m_hmiPages[2], ' ', 64);
    std::memcpy(p.m_hmiPages[2], "PUMP ON", 7);
    std::memcpy(p.m_hmiPages[2] + 48, "\xF3" "CALL PUMP CO", 13); // and screen 2's
    Command(ID_VIEW_RUN_SCREEN);
    ASSERT_EQ(pView->m_panel.m_bRunScreen, 1);
    Command(ID_FILE_PRINT_PREVIEW);
    platform::PrintPreviewWnd* preview = platform::GetActivePrintPreview();
    ASSERT_NE(preview, nullptr);
    CLadPrintJob& job = pView->m_printJob;
    std::vector<std::vector<int>> prepared;
    for (const auto& screen : job.m_hmiGlyphs)
        prepared.emplace_back(std::begin(screen), std::end(screen));
    ASSERT_NE(prepared[1][0], kHmiGlyphBlank) << "screen 2's 'P'";
    ASSERT_NE(prepared[0][49], kHmiGlyphBlank) << "screen 1's special row, 'C'";
    ASSERT_NE(prepared[1][49], kHmiGlyphBlank) << "screen 2's special row, 'C'";

    // The main menu stays in use beside the preview: the simulation starts, and its scans turn H02 on.
    ASSERT_TRUE(Frame()->IsWindowEnabled()) << "the preview leaves the main window's menu in use";
    bool bEnabled = false, bHandled = false;
    ProbeCommand(ID_SIM_SIMULATION, bEnabled, bHandled);
    ASSERT_TRUE(bEnabled && bHandled);
    Command(ID_SIM_SIMULATION);
    ASSERT_EQ(pView->m_simulator.m_bSimulation, 1);
    for (int ms = 0; ms < 5000 && pView->m_panel.m_nCurHmiPage != 2; ms += 100) {
        env.Time().Advance(100);
        env.Pump();
    }
    ASSERT_EQ(pView->m_panel.m_nCurHmiPage, 2) << "the panel shows screen 2";
    while (preview->NextPage()) {
    }
    ASSERT_EQ(preview->GetCurrentPage(), (UINT)job.PageCount()) << "the HMI pages drawn while running";

    for (int s = 0; s < kHmiScreens; ++s) {
        if (s != 1) {
            EXPECT_EQ(std::vector<int>(std::begin(job.m_hmiGlyphs[s]), std::end(job.m_hmiGlyphs[s])),
                      prepared[(size_t)s])
                << "screen " << s + 1 << " as prepared";
        }
    }
    const char phone[] = "phone";
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(job.m_hmiGlyphs[1][48 + c], panel::GlyphFromChar(phone[c])) << c;
    for (int c = 5; c < 12; ++c)
        EXPECT_EQ(job.m_hmiGlyphs[1][48 + c], kHmiGlyphBlank) << c;
    for (int c = 0; c < 48; ++c)
        EXPECT_EQ(job.m_hmiGlyphs[1][c], prepared[1][(size_t)c]) << "screen 2's other rows, cell " << c;
    preview->Close();
    Command(ID_SIM_SIMULATION);
    env.Pump();
}

// A preview that cannot start says so in its own words, never with the box of a passed link test (the
// framework's failed-command id 61705 is that box's text in this program's library).
TEST_F(LadPrintViewTest, FailedPreviewSaysItFailed) {
    CString failed, linked;
    failed.LoadString(IDS_PRINT_PREVIEW_FAILED);
    linked.LoadString(transfer::kStrLinked);
    EXPECT_EQ(failed, CString("Print preview could not start."));
    EXPECT_EQ(linked, CString("Zeph linked with PC!"));
    EXPECT_NE(failed, linked);
}

TEST_F(LadPrintViewTest, PrintCommandsFromMenuToolbarAndKeysGreyedWhileRunning) {
    CMainFrame* pFrame = Frame();
    auto enabled = [&](UINT id) {
        bool bEnabled = true, bHandled = false;
        ProbeCommand(id, bEnabled, bHandled);
        return bEnabled && bHandled;
    };
    // The menu and the toolbar offer both; Ctrl+P is Print.
    bool inMenu = false, inBar = false;
    CMenu* pMenu = pFrame->GetMenu();
    for (int i = 0; i < (int)pMenu->GetMenuItemCount(); ++i)
        if (CMenu* pPopup = pMenu->GetSubMenu(i))
            for (int k = 0; k < (int)pPopup->GetMenuItemCount(); ++k)
                inMenu = inMenu || pPopup->GetMenuItemID(k) == ID_FILE_PRINT_PREVIEW;
    for (int k = 0; k < pFrame->m_wndToolBar128.GetCount(); ++k)
        inBar = inBar || pFrame->m_wndToolBar128.GetItemID(k) == ID_FILE_PRINT;
    EXPECT_TRUE(inMenu);
    EXPECT_TRUE(inBar);
    EXPECT_TRUE(enabled(ID_FILE_PRINT));
    EXPECT_TRUE(enabled(ID_FILE_PRINT_PREVIEW));
    EXPECT_TRUE(enabled(ID_FILE_PRINT_DIRECT));
    pView->m_simulator.m_bSimulation = 1;
    EXPECT_FALSE(enabled(ID_FILE_PRINT));
    EXPECT_FALSE(enabled(ID_FILE_PRINT_PREVIEW));
    pView->m_simulator.m_bSimulation = 0;
    pView->m_session.m_bMonitor = 1;
    EXPECT_FALSE(enabled(ID_FILE_PRINT));
    pView->m_session.m_bMonitor = 0;

    // Ctrl+P runs File Print: the options, then the print dialog (cancelled here: nothing is printed).
    FillProgram(false);
    const auto before = platform::GetLastPrintedDocument();
    env.Respond().Expect(220, [](platform::test::DialogDriver& d) { d.Ok(); });
    env.Respond().ExpectPrintDialog(false);
    pView->SetFocus();
    platform::test::PressKey('P', platform::test::kCtrl);
    env.Pump();
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(platform::GetLastPrintedDocument(), before);
}

} // namespace
} // namespace lad::test
