// The print options and project information dialogs on QuarnLAD's real view: File > Print opens the options
// with the range of the lines in use (1 to the last, 0 to 0 without one) and the six options (the sixth kept
// with the others, though nothing printed depends on it), the options chosen change what is
// printed (a PDF read back), the confirmed range is offered again, a first line of 0 prints from line 1,
// Cancel changes nothing, Preview stores the options and shows the pages without printing; Project
// Information (menu and command 32824) edits the eight texts cut to their fields, its ninth edit opens as
// "  /", OK marks the document and the printout's title block shows the new text.
#include "lad/dialogs/PrintOptionsDlgs.h"
#include "lad/program/PrintListing.h"

#include "tests/lad/dialogs/LadViewTest.h"

#include "platform/gdi/Printer.h"
#include "platform/testing/PdfProbe.h"
#include "platform/testing/Snapshot.h"
#include "platform/ui/PrintPreview.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace lad::test {
namespace {

using platform::test::DialogDriver;

class PrintOptionsTest : public LadViewTest {
protected:
    void SetUp() override {
        LadViewTest::SetUp();
        platform::PrinterSettings settings = platform::GetPrinterSettings();
        settings.dpi = 300; // a printer's resolution
        settings.keepPagePictures = true; // the printed pages' pictures are looked at
        platform::SetPrinterSettings(settings);
    }

    // Contacts and coils on lines 1 to nLines (a timer on line 1 gives one parameter listing line), screen 1.
    void FillLines(int nLines) {
        CLadProgram& p = view->m_program;
        for (int line = 0; line < nLines; ++line)
            std::memcpy(p.m_cells + line * p.m_nLineBytes, "X01\0-  \0-  \0 Q01", 16);
        std::memcpy(p.m_cells + p.m_nLineBytes - 4, " T01", 4);
        std::memset(p.m_hmiPages[1], ' ', 64);
        std::memcpy(p.m_hmiPages[1], "TANK LEVEL", 10);
    }
};

TEST_F(PrintOptionsTest, OptionsChosenChangeThePrintoutAndTheRangeIsOfferedAgain) {
    FillLines(12);
    CLadPrintJob& job = view->m_printJob;
    const std::string pdf = env.Folder() + "/options.pdf";
    // The first print offers the lines in use and the defaults; lines 3 to 5, no parameter list, no HMI
    // screens, A4.
    env.Respond().Expect(CPrintRangeDlg::IDD, [&](DialogDriver& d) {
        EXPECT_STREQ(d.Text(CPrintRangeDlg::kFirstEdit), "1");
        EXPECT_STREQ(d.Text(CPrintRangeDlg::kLastEdit), "12");
        for (int id : CPrintRangeDlg::kOptionChecks)
            EXPECT_EQ(d.Checked(id), BST_CHECKED) << id;
        EXPECT_EQ(d.Checked(CPrintRangeDlg::kOption6), BST_CHECKED);
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(d.Window(), CPrintRangeDlg::kOption6)))
            << "the sixth option is offered with the five others";
        EXPECT_STREQ(d.Text(CPrintRangeDlg::kPaperCombo), "Letter");
        d.Type(CPrintRangeDlg::kFirstEdit, "3");
        d.Type(CPrintRangeDlg::kLastEdit, "5");
        d.Click(1188);
        d.Click(1189);
        d.Click(CPrintRangeDlg::kOption6);
        d.SelectComboIndex(CPrintRangeDlg::kPaperCombo, 1);
        platform::test::SaveSnapshot(d.Window(), QUARN_ARTEFACT_DIR "/lad-print-options.png");
        d.Ok();
    });
    env.Respond().ExpectPrintDialog(true, CString(pdf.c_str()));
    Command(ID_FILE_PRINT);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(job.m_printRange[0], 3);
    EXPECT_EQ(job.m_printRange[1], 5);
    EXPECT_EQ(job.m_bPrintHeader, 1);
    EXPECT_EQ(job.m_bPrintComments, 1);
    EXPECT_EQ(job.m_bPrintParams, 0);
    EXPECT_EQ(job.m_bPrintHmi, 0);
    EXPECT_EQ(job.m_bPrintOption6, 0) << "as chosen";
    EXPECT_EQ(job.m_nPaperSize, kPaperA4);
    EXPECT_EQ(job.m_bPrintOptsSet, 1);
    // One ladder page of lines 3 to 5, on A4: neither the parameter list nor the screens.
    auto doc = platform::GetLastPrintedDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(doc->pageCount(), 1);
    const platform::Surface page = doc->PageSurface(0);
    EXPECT_NEAR((double)page.Height() / page.Width(), 297.0 / 210.0, 0.01);
    if (!platform::PopplerTool("pdftotext").empty()) {
        const std::string text = platform::PdfPageText(pdf, 1);
        EXPECT_NE(text.find("X01"), std::string::npos);
        EXPECT_NE(text.find("1/1"), std::string::npos);
    }

    // The next print offers 3 to 5 and the options as left; Cancel changes nothing and prints nothing.
    env.Respond().Expect(CPrintRangeDlg::IDD, [&](DialogDriver& d) {
        EXPECT_STREQ(d.Text(CPrintRangeDlg::kFirstEdit), "3");
        EXPECT_STREQ(d.Text(CPrintRangeDlg::kLastEdit), "5");
        EXPECT_EQ(d.Checked(1188), BST_UNCHECKED);
        EXPECT_EQ(d.Checked(1187), BST_CHECKED);
        EXPECT_EQ(d.Checked(CPrintRangeDlg::kOption6), BST_UNCHECKED);
        EXPECT_STREQ(d.Text(CPrintRangeDlg::kPaperCombo), "A4");
        d.Click(1188);
        d.Type(CPrintRangeDlg::kLastEdit, "9");
        d.Cancel();
    });
    Command(ID_FILE_PRINT);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(platform::GetLastPrintedDocument(), doc);
    EXPECT_EQ(job.m_printRange[1], 5);
    EXPECT_EQ(job.m_bPrintParams, 0);

    // A first line of 0 with a last line of 7 prints from line 1.
    env.Respond().Expect(CPrintRangeDlg::IDD, [&](DialogDriver& d) {
        d.Type(CPrintRangeDlg::kFirstEdit, "0");
        d.Type(CPrintRangeDlg::kLastEdit, "7");
        d.Ok();
    });
    env.Respond().ExpectPrintDialog(false);
    Command(ID_FILE_PRINT);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(job.m_printRange[0], 1);
    EXPECT_EQ(job.m_printRange[1], 7);
}

TEST_F(PrintOptionsTest, EmptyProgramOffersNoLinesAndPreviewPrintsNothing) {
    env.Respond().Expect(CPrintRangeDlg::IDD, [&](DialogDriver& d) {
        EXPECT_STREQ(d.Text(CPrintRangeDlg::kFirstEdit), "0");
        EXPECT_STREQ(d.Text(CPrintRangeDlg::kLastEdit), "0");
        d.Cancel();
    });
    Command(ID_FILE_PRINT);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(view->m_printJob.m_bPrintOptsSet, 0);

    // Preview stores the options and shows the pages; the listing is not printed.
    FillLines(3);
    const auto before = platform::GetLastPrintedDocument();
    env.Respond().Expect(CPrintRangeDlg::IDD, [&](DialogDriver& d) {
        EXPECT_STREQ(d.Text(CPrintRangeDlg::kLastEdit), "3");
        d.Click(1189);
        d.Click(CPrintRangeDlg::kPreview);
    });
    Command(ID_FILE_PRINT);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(view->m_printJob.m_bPrintHmi, 0);
    EXPECT_EQ(view->m_printJob.m_bPrintOptsSet, 1);
    EXPECT_EQ(view->m_printJob.m_printRange[1], 3);
    platform::PrintPreviewWnd* preview = platform::GetActivePrintPreview();
    ASSERT_NE(preview, nullptr);
    // The ladder page and the timer's parameter page, no HMI pages.
    int shown = 1;
    while (preview->NextPage())
        ++shown;
    EXPECT_EQ(shown, 2);
    preview->Close();
    env.Pump();
    EXPECT_EQ(platform::GetLastPrintedDocument(), before);
}

TEST(DefaultPrintRange, LinesInUse) {
    struct Case {
        int used, first, last;
    } cases[] = {{12, 1, 12}, {1, 1, 1}, {0, 0, 0}, {-1, 0, 0}, {800, 1, 800}};
    for (const Case& c : cases) {
        int first = -5, last = -5;
        DefaultPrintRange(c.used, first, last);
        EXPECT_EQ(first, c.first) << c.used;
        EXPECT_EQ(last, c.last) << c.used;
    }
}

TEST_F(PrintOptionsTest, ProjectInformationEditsTheTextsCutToTheirFields) {
    CLadProgram& p = view->m_program;
    p.SetProjInfo(0, "Pump station");
    p.SetProjInfo(3, "2026-12-13");
    ActiveDoc()->SetModifiedFlag(FALSE);
    // From the menu: the item is there and enabled.
    bool bEnabled = false, bHandled = false;
    ProbeCommand(ID_EDIT_PROJECT_INFO, bEnabled, bHandled);
    EXPECT_TRUE(bEnabled && bHandled);
    bool inMenu = false;
    CMenu* pMenu = Frame()->GetMenu();
    for (int i = 0; i < (int)pMenu->GetMenuItemCount(); ++i)
        if (CMenu* pPopup = pMenu->GetSubMenu(i))
            for (int k = 0; k < (int)pPopup->GetMenuItemCount(); ++k)
                inMenu = inMenu || pPopup->GetMenuItemID(k) == ID_EDIT_PROJECT_INFO;
    EXPECT_TRUE(inMenu);

    // Cancel keeps everything.
    env.Respond().Expect(CProjectInfoDlg::IDD, [&](DialogDriver& d) {
        EXPECT_STREQ(d.Text(1176), "Pump station");
        EXPECT_STREQ(d.Text(1179), "2026-12-13");
        EXPECT_STREQ(d.Text(CProjectInfoDlg::kSlashEdit), "  /");
        d.Type(1176, "Other");
        d.Cancel();
    });
    Command(ID_EDIT_PROJECT_INFO);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_STREQ(p.ProjInfo(0), "Pump station");
    EXPECT_FALSE(ActiveDoc()->IsModified());
    // OK without a change leaves the project unmarked.
    env.Respond().Expect(CProjectInfoDlg::IDD, [&](DialogDriver& d) { d.Ok(); });
    Command(ID_EDIT_PROJECT_INFO);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_STREQ(p.ProjInfo(0), "Pump station");
    EXPECT_FALSE(ActiveDoc()->IsModified());

    // Each text is cut to its field as typed; the ninth edit is kept nowhere and opens as "  /" again.
    const std::string longText(60, 'w');
    env.Respond().Expect(CProjectInfoDlg::IDD, [&](DialogDriver& d) {
        d.Type(1176, "Water works of the northern district");
        d.Type(1177, "Quarn Controls");
        d.Type(1180, longText.c_str());
        d.Type(1184, longText.c_str());
        d.Type(CProjectInfoDlg::kSlashEdit, "12/");
        platform::test::SaveSnapshot(d.Window(), QUARN_ARTEFACT_DIR "/lad-project-info.png");
        d.Ok();
    });
    Command(ID_EDIT_PROJECT_INFO);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    struct Expected {
        int text;
        std::string value;
    } expected[] = {{0, "Water works of the norther"}, {1, "Quarn Controls"}, {3, "2026-12-13"},
                    {4, std::string(10, 'w')},       {7, std::string(50, 'w')}};
    for (const Expected& e : expected)
        EXPECT_EQ(std::string(p.ProjInfo(e.text)), e.value) << e.text;
    EXPECT_EQ(p.m_projInfo[0][26], 0);
    // The texts are saved with the project: File New asks before it drops them, and Cancel keeps them.
    EXPECT_TRUE(ActiveDoc()->IsModified());
    env.Respond().ExpectMessageBox("Modified", IDCANCEL);
    Command(ID_FILE_NEW);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_STREQ(view->m_program.ProjInfo(1), "Quarn Controls");
    env.Respond().Expect(CProjectInfoDlg::IDD, [&](DialogDriver& d) {
        EXPECT_STREQ(d.Text(CProjectInfoDlg::kSlashEdit), "  /");
        d.Cancel();
    });
    Command(ID_EDIT_PROJECT_INFO);

    // The printout's title block shows the new texts.
    FillLines(2);
    const std::string pdf = env.Folder() + "/project.pdf";
    env.Respond().Expect(CPrintRangeDlg::IDD, [](DialogDriver& d) { d.Ok(); });
    env.Respond().ExpectPrintDialog(true, CString(pdf.c_str()));
    Command(ID_FILE_PRINT);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    if (!platform::PopplerTool("pdftotext").empty()) {
        const std::string text = platform::PdfPageText(pdf, 1);
        EXPECT_NE(text.find("Quarn Controls"), std::string::npos);
        EXPECT_NE(text.find("Water works"), std::string::npos);
    }
}

} // namespace
} // namespace lad::test
