// The layer's print set-up and print dialogs: the set-up's paper, orientation and PDF file become the printer
// settings (and the printer DC's size), the print dialog gives the page range and checks it.
#include "platform/gdi/Dc.h"
#include "platform/gdi/Printer.h"
#include "platform/testing/TestApp.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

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

} // namespace
