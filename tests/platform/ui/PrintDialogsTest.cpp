// The layer's print set-up and print dialogs: the set-up's paper, orientation and PDF file become the printer
// settings (and the printer DC's size), the print dialog gives the page range and checks it, and both list
// the printers (the PDF printer first, then the print server's destinations); the print dialog's printer and
// copies reach the job.
#include "platform/gdi/Dc.h"
#include "platform/gdi/Printer.h"
#include "platform/gdi/Spooler.h"
#include "platform/testing/DialogLabels.h"
#include "platform/testing/TestApp.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class CPdApp : public CWinApp {
public:
    CPdApp() : CWinApp("Pd") {}
};

class PrintDialogsTest : public ::testing::Test {
protected:
    platform::test::UiEnvironment env;
    CPdApp app;
    void TearDown() override { platform::SetPrinterSettings(platform::PrinterSettings()); }
};

TEST_F(PrintDialogsTest, SetUpChoicesBecomeThePrinterSettingsAndTheDcSize) {
    std::string pdf = env.Folder() + "/setup.pdf";
    env.Respond().Expect(platform::kPrintSetupDialogTemplateId, [&](platform::test::DialogDriver& d) {
        EXPECT_EQ(d.Caption(), "Print Setup");
        EXPECT_EQ(d.Text(platform::kPrintPrinterName), platform::kPdfPrinterDevice);
        EXPECT_EQ(d.Text(platform::kPrintPaperSize), "A4");
        EXPECT_EQ(d.Checked(platform::kPrintPortrait), BST_CHECKED);
        d.SelectComboIndex(platform::kPrintPaperSize, 2); // A3
        d.Click(platform::kPrintLandscape);
        d.Type(platform::kPrintOutputFile, pdf.c_str());
        d.Ok();
    });
    app.OnFilePrintSetup();
    platform::PrinterSettings s = platform::GetPrinterSettings();
    EXPECT_EQ(s.paperSize, DMPAPER_A3);
    EXPECT_EQ(s.orientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(s.outputPath, pdf);

    // The print dialog starts from those settings and its DC is A3 across.
    CPrintDialog pd(FALSE);
    env.Respond().Expect(platform::kPrintDialogTemplateId, [&](platform::test::DialogDriver& d) {
        EXPECT_EQ(d.Caption(), "Print");
        EXPECT_EQ(d.Text(platform::kPrintOutputFile), pdf.c_str());
        EXPECT_FALSE(d.IsEnabled(platform::kPrintFromPage)) << "PD_NOPAGENUMS by default";
        d.Ok();
    });
    ASSERT_EQ(app.DoPrintDialog(&pd), IDOK);
    CDC dc;
    ASSERT_TRUE(dc.Attach(pd.GetPrinterDC()));
    EXPECT_NEAR(dc.GetDeviceCaps(HORZSIZE), 420, 2);
    EXPECT_NEAR(dc.GetDeviceCaps(VERTSIZE), 297, 2);
    EXPECT_GT(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    ::DeleteDC(dc.Detach());

    // Cancel changes nothing.
    env.Respond().Expect(platform::kPrintSetupDialogTemplateId, [](platform::test::DialogDriver& d) {
        d.SelectComboIndex(platform::kPrintPaperSize, 1);
        d.Cancel();
    });
    app.OnFilePrintSetup();
    EXPECT_EQ(platform::GetPrinterSettings().paperSize, DMPAPER_A3);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(PrintDialogsTest, ThePageRangeIsCheckedAndReturned) {
    CPrintDialog pd(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION);
    pd.m_pd.nMinPage = 1;
    pd.m_pd.nMaxPage = 5;
    env.Respond().ExpectMessageBox("between 1 and 5", IDOK);
    env.Respond().ExpectMessageBox("between 1 and 5", IDOK);
    env.Respond().Expect(platform::kPrintDialogTemplateId, [](platform::test::DialogDriver& d) {
        EXPECT_EQ(d.Checked(platform::kPrintRangeAll), BST_CHECKED);
        d.Click(platform::kPrintRangePages);
        d.Type(platform::kPrintFromPage, "4");
        d.Type(platform::kPrintToPage, "9"); // beyond the last page
        d.Ok();
        EXPECT_TRUE(::IsWindow(d.Window())) << "a bad range keeps the dialog open";
        EXPECT_TRUE(d.HasFocus(platform::kPrintFromPage));
        d.Type(platform::kPrintToPage, "3"); // before the first
        d.Ok();
        EXPECT_TRUE(::IsWindow(d.Window()));
        d.Type(platform::kPrintToPage, "5");
        d.Ok();
    });
    ASSERT_EQ(app.DoPrintDialog(&pd), IDOK);
    EXPECT_TRUE(pd.PrintRange());
    EXPECT_EQ(pd.GetFromPage(), 4);
    EXPECT_EQ(pd.GetToPage(), 5);
    ::DeleteDC(pd.GetPrinterDC());
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

// The PDF printer's file is always in sight: the box shows where the PDF goes when nobody chose a file, and
// an emptied box is refused with a word (it printed into the temporary folder without saying so).
TEST_F(PrintDialogsTest, ThePdfPrintersFileIsShownAndAnEmptyOneIsRefused) {
    CPrintDialog pd(FALSE);
    const std::string chosen = env.Folder() + "/chosen.pdf";
    env.Respond().ExpectMessageBox("Enter the file the PDF is written to.", IDOK);
    env.Respond().Expect(platform::kPrintDialogTemplateId, [&](platform::test::DialogDriver& d) {
        EXPECT_EQ(d.Text(platform::kPrintPrinterName), platform::kPdfPrinterDevice);
        EXPECT_EQ(d.Text(platform::kPrintOutputFile), platform::DefaultPrintOutputPath().c_str());
        d.Type(platform::kPrintOutputFile, "  ");
        d.Ok();
        EXPECT_TRUE(::IsWindow(d.Window())) << "no file: the dialog stays";
        EXPECT_TRUE(d.HasFocus(platform::kPrintOutputFile));
        d.Type(platform::kPrintOutputFile, chosen.c_str());
        d.Ok();
    });
    ASSERT_EQ(app.DoPrintDialog(&pd), IDOK);
    EXPECT_EQ(std::string((const char*)pd.m_strOutputPath), chosen);
    ::DeleteDC(pd.GetPrinterDC());
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One page with a word, printed on the dialog's DC as a document of that title.
void PrintOnePage(CPrintDialog& pd, const char* title = "Sheet") {
    HDC dc = pd.GetPrinterDC();
    ASSERT_NE(dc, nullptr);
    DOCINFO di{};
    di.cbSize = sizeof di;
    di.lpszDocName = title;
    ::StartDoc(dc, &di);
    ::StartPage(dc);
    ::TextOut(dc, 10, 10, "Q01", 3);
    ::EndPage(dc);
    EXPECT_GT(::EndDoc(dc), 0);
    ::DeleteDC(dc);
}

// The PDF printer's file is there already (another program's print): OK asks before printing over it. No
// keeps the dialog open on the name and the file as it was; Yes prints over it. The set-up, which writes
// nothing, takes the name without a question, and a name nobody has used yet is printed without one.
TEST_F(PrintDialogsTest, AnExistingPdfIsReplacedOnlyWhenTheUserSaysSo) {
    const std::string taken = env.Folder() + "/day.pdf";
    {
        std::ofstream out(taken, std::ios::binary);
        out << "six ladder pages";
    }
    env.Respond().Expect(platform::kPrintSetupDialogTemplateId, [&](platform::test::DialogDriver& d) {
        d.Type(platform::kPrintOutputFile, taken.c_str());
        d.Ok();
    });
    app.OnFilePrintSetup();
    ASSERT_EQ(platform::GetPrinterSettings().outputPath, taken);

    CPrintDialog pd(FALSE);
    env.Respond().ExpectMessageBox("day.pdf already exists.\nDo you want to replace it?", IDNO);
    env.Respond().Expect(platform::kPrintDialogTemplateId, [&](platform::test::DialogDriver& d) {
        EXPECT_EQ(d.Text(platform::kPrintOutputFile), taken.c_str());
        d.Ok();
        EXPECT_TRUE(::IsWindow(d.Window())) << "No keeps the dialog open";
        EXPECT_TRUE(d.HasFocus(platform::kPrintOutputFile));
        d.Cancel();
    });
    EXPECT_EQ(app.DoPrintDialog(&pd), IDCANCEL);
    EXPECT_TRUE(FileText(taken) == "six ladder pages") << "the file as it was";

    CPrintDialog again(FALSE);
    env.Respond().ExpectMessageBox("day.pdf already exists.", IDYES);
    env.Respond().Expect(platform::kPrintDialogTemplateId, [](platform::test::DialogDriver& d) { d.Ok(); });
    ASSERT_EQ(app.DoPrintDialog(&again), IDOK);
    PrintOnePage(again);
    EXPECT_EQ(FileText(taken).rfind("%PDF", 0), 0u) << "printed over";

    const std::string fresh = env.Folder() + "/night.pdf";
    CPrintDialog other(FALSE);
    env.Respond().Expect(platform::kPrintDialogTemplateId, [&](platform::test::DialogDriver& d) {
        d.Type(platform::kPrintOutputFile, fresh.c_str());
        d.Ok();
    });
    ASSERT_EQ(app.DoPrintDialog(&other), IDOK);
    PrintOnePage(other);
    EXPECT_EQ(FileText(fresh).rfind("%PDF", 0), 0u);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    EXPECT_EQ(env.Respond().Boxes().size(), 2u) << "one question for each print over the file, none else";
}

// A print server with two destinations, the second its default; it keeps the jobs it gets.
struct TwoPrinters : platform::IPrintSpooler {
    std::vector<platform::SpoolJob> jobs;
    std::vector<platform::PrinterDestination> Destinations() override {
        return {{"Office", "Laser", false}, {"Cabinet", "Label printer", true}};
    }
    bool Submit(const platform::SpoolJob& job, const std::string&, std::string*) override {
        jobs.push_back(job);
        return true;
    }
};

TEST_F(PrintDialogsTest, ThePrintDialogListsThePrintersAndItsChoiceAndCopiesReachTheJob) {
    auto server = std::make_shared<TwoPrinters>();
    platform::SetPrintSpooler(server);
    CPrintDialog pd(FALSE);
    env.Respond().ExpectMessageBox("between 1 and 999", IDOK);
    env.Respond().Expect(platform::kPrintDialogTemplateId, [](platform::test::DialogDriver& d) {
        HWND list = d.Control(platform::kPrintPrinterName);
        ASSERT_EQ(::SendMessage(list, CB_GETCOUNT, 0, 0), 3);
        char name[64] = {};
        ::SendMessage(list, CB_GETLBTEXT, 0, (LPARAM)name);
        EXPECT_STREQ(name, platform::kPdfPrinterDevice);
        ::SendMessage(list, CB_GETLBTEXT, 1, (LPARAM)name);
        EXPECT_STREQ(name, "Office");
        EXPECT_EQ(d.Text(platform::kPrintPrinterName), "Cabinet") << "the server's default";
        EXPECT_EQ(d.Text(platform::kPrintCopies), "1");
        d.SelectComboIndex(platform::kPrintPrinterName, 1);
        d.Type(platform::kPrintCopies, "0");
        d.Ok();
        EXPECT_TRUE(::IsWindow(d.Window())) << "no copies keeps the dialog open";
        d.Type(platform::kPrintCopies, "2");
        d.Ok();
    });
    ASSERT_EQ(app.DoPrintDialog(&pd), IDOK);
    EXPECT_EQ(platform::GetPrinterSettings().printer, "Office") << "the application's printer from now on";
    PrintOnePage(pd, "Plan");
    ASSERT_EQ(server->jobs.size(), 1u);
    EXPECT_EQ(server->jobs[0].destination, "Office");
    EXPECT_EQ(server->jobs[0].copies, 2);
    EXPECT_EQ(server->jobs[0].title, "Plan");
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
    platform::SetPrintSpooler(nullptr);
}

// Every label of the print and print set-up dialogs reads whole: its text, in the dialog's font, fits the
// label, and the label overlaps no other control ("Copies:" ran into its field).
void ExpectLabelsClear(HWND dialog) {
    EXPECT_EQ(platform::test::UnreadableLabels(dialog), std::vector<std::string>{});
}

TEST_F(PrintDialogsTest, LabelsReadWholeBesideTheirFields) {
    CPrintDialog pd(FALSE);
    env.Respond().Expect(platform::kPrintDialogTemplateId, [](platform::test::DialogDriver& d) {
        ExpectLabelsClear(d.Window());
        d.Cancel();
    });
    EXPECT_EQ(app.DoPrintDialog(&pd), IDCANCEL);
    CPrintDialog setup(TRUE);
    env.Respond().Expect(platform::kPrintSetupDialogTemplateId, [](platform::test::DialogDriver& d) {
        ExpectLabelsClear(d.Window());
        d.Cancel();
    });
    EXPECT_EQ(app.DoPrintDialog(&setup), IDCANCEL);
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

} // namespace
