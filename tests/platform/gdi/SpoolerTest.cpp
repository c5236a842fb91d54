// The system's printers: the printer list (the PDF printer first, then the print server's destinations), a
// job for a destination handed to the spooler as the finished PDF with its name, copies and paper, a refused
// job (no file, the reason kept), and the same against a real cupsd the test starts with a test backend that
// writes each job into a file, where the machine has cupsd.
#include "GdiTestSupport.h"

#include "platform/gdi/Spooler.h"
#include "platform/testing/PdfProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads the whole file as bytes; a file that is missing or cannot be opened gives an empty string,
// so the error and page logs can be read before cupsd has written them.
std::string SpoolerReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Each test starts with a fake spooler that knows two destinations: "Office" is the server's
// default and "Cabinet/duplex" has no info and is not the default. The printer settings in force
// are saved and put back afterwards.
struct SpoolerFixture : ::testing::Test {
    void SetUp() override {
        saved = platform::GetPrinterSettings();
        std::filesystem::create_directories(gditest::ArtefactDir());
        fake = std::make_shared<gditest::FakeSpooler>();
        fake->destinations = {{"Office", "Laser on the first floor", true}, {"Cabinet/duplex", "", false}};
        platform::SetPrintSpooler(fake);
    }
    void TearDown() override {
        // The spooler seam is cleared before the settings are restored, so no later test sees this
        // fixture's fake.
        platform::SetPrintSpooler(nullptr);
        platform::SetPrinterSettings(saved);
    }
    // One page with a text and a frame on a DC for the device; the EndDoc result.
    int PrintOnePage(const char* device, const char* title, short copies = 0) {
        // With copies at 0, dmFields stays empty, so the DC is created with no copy count asked
        // for.
        DEVMODE dm{};
        if (copies) {
            dm.dmFields = DM_COPIES;
            dm.dmCopies = copies;
        }
        // CreateDC gives no DC for a device the spooler does not list. -100 marks that case apart
        // from any EndDoc result, such as SP_ERROR.
        HDC dc = ::CreateDC(platform::kSpoolerPrinterDriver, device, nullptr, &dm);
        if (!dc)
            return -100;
        const int result = gditest::PrintFramedPage(dc, title);
        // The error text and the printed document come from the DC, so they must be read before
        // DeleteDC.
        error = platform::GetPrintError(dc);
        doc = platform::GetPrintedDocument(dc);
        ::DeleteDC(dc);
        return result;
    }
    platform::PrinterSettings saved;
    std::shared_ptr<gditest::FakeSpooler> fake;
    std::string error;
    std::shared_ptr<const platform::PrintedDocument> doc;
};

TEST_F(SpoolerFixture, PrinterListPutsThePdfPrinterFirstAndKeepsTheServersDefault) {
    std::vector<platform::PrinterDestination> list = platform::ListPrinters();
    // Three entries: the PDF printer, then the fake's two destinations in their own order.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, platform::kPdfPrinterDevice);
    EXPECT_FALSE(list[0].isDefault) << "the server names its own default";
    EXPECT_EQ(list[1].name, "Office");
    EXPECT_TRUE(list[1].isDefault);
    EXPECT_EQ(list[2].name, "Cabinet/duplex");
    // No server: the PDF printer alone, the default.
    fake->destinations.clear();
    list = platform::ListPrinters();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].isDefault);
    // Once the server lists nothing, "Office" is unknown and no DC can be made for it.
    EXPECT_EQ(::CreateDC(platform::kSpoolerPrinterDriver, "Office", nullptr, nullptr), nullptr);
}

TEST_F(SpoolerFixture, AJobForADestinationGoesToTheSpoolerAsTheFinishedPdf) {
    platform::PrinterSettings s = platform::GetPrinterSettings();
    // An output path is set only to show that a spooled job ignores it. A3 at 72 dpi must arrive
    // as the media name checked below.
    s.outputPath = gditest::ArtefactDir() + "/spooled-not-written.pdf";
    s.paperSize = DMPAPER_A3;
    s.dpi = 72;
    platform::SetPrinterSettings(s);
    // The file is removed first, so the check that it does not exist proves the job wrote nothing.
    std::filesystem::remove(s.outputPath);
    ASSERT_GT(PrintOnePage("Office", "Pump station", 3), 0) << error;
    ASSERT_EQ(fake->jobs.size(), 1u);
    const platform::SpoolJob& job = fake->jobs[0].first;
    EXPECT_EQ(job.destination, "Office");
    EXPECT_EQ(job.title, "Pump station");
    EXPECT_EQ(job.copies, 3);
    EXPECT_EQ(job.media, "iso_a3_297x420mm");
    const std::string& pdf = fake->jobs[0].second;
    // rfind from position 0 is a prefix test: the bytes handed to the spooler must start with the
    // PDF header.
    ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
    // The size recorded on the DC must match the exact byte count the spooler received.
    EXPECT_EQ(doc->pdfBytes, pdf.size());
    EXPECT_EQ(doc->printer, "Office");
    EXPECT_TRUE(doc->outputPath.empty());
    EXPECT_FALSE(std::filesystem::exists(s.outputPath)) << "a printer's job writes no file";
    const platform::PdfContentCounts content = platform::CountPdfContent(pdf);
    EXPECT_GE(content.textShows, 1);
    EXPECT_GE(content.paths, 1);
}

TEST_F(SpoolerFixture, ARefusedJobFailsWithTheServersReason) {
    // The fake refuses every job with this text. EndDoc must return SP_ERROR and keep the reason
    // both on the DC and as the last print error.
    fake->refusal = "the printer is out of paper";
    EXPECT_EQ(PrintOnePage("Cabinet/duplex", "Plan"), SP_ERROR);
    EXPECT_EQ(error, "the printer is out of paper");
    EXPECT_EQ(platform::GetLastPrintError(), error);
    EXPECT_TRUE(fake->jobs.empty());
    // "Nowhere" is not among the fake's destinations, so PrintOnePage stops at CreateDC.
    EXPECT_EQ(PrintOnePage("Nowhere", "Plan"), -100) << "a printer the server does not know gets no DC";
}

TEST(CupsSpooler, WithoutAServerThereAreNoDestinationsAndThePdfPrinterStaysAlone) {
    // No cupsd listens on this socket path, so every request to the server fails.
    const std::string missing = gditest::ArtefactDir() + "/no-cupsd-here.sock";
    platform::SetPrintSpooler(platform::MakeCupsSpooler(missing));
    EXPECT_TRUE(platform::GetPrintSpooler()->Destinations().empty());
    const std::vector<platform::PrinterDestination> list = platform::ListPrinters();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, platform::kPdfPrinterDevice);
    std::string why;
    platform::SpoolJob job;
    job.destination = "Office";
    // Submitting to an unreachable server returns false and always fills in a non-empty reason.
    EXPECT_FALSE(platform::GetPrintSpooler()->Submit(job, "%PDF-1.4", &why));
    EXPECT_FALSE(why.empty());
    // This is a plain TEST, not the fixture, so it clears the spooler seam itself.
    platform::SetPrintSpooler(nullptr);
}

// A cupsd of the test's own in a private folder: a socket there, one raw queue whose backend (a shell
// script) writes each job's document into out/job.pdf.
class TestCupsd {
public:
    // The folder sits in the system's temporary folder: the scheduler runs its jobs as lp where the test runs
    // as root, and the build folder's parents may be closed to other users.
    TestCupsd() {
        // mkdtemp rewrites the XXXXXX in place. On failure m_dir stays empty and Start reports it.
        char folder[] = "/tmp/quarn-cupsd-XXXXXX";
        if (::mkdtemp(folder))
            m_dir = folder;
    }
    ~TestCupsd() {
        // The scheduler is stopped and reaped before its folder is removed. remove_all takes an
        // error_code so the destructor cannot throw.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        std::error_code ec;
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir, ec);
    }
    // Starts it; false with the reason where the machine does not allow it.
    bool Start(std::string& why) {
        const std::string cupsd = "/usr/sbin/cupsd";
        // A machine without an executable cupsd makes the test skip rather than fail.
        if (::access(cupsd.c_str(), X_OK) != 0) {
            why = "cupsd is not installed (package cups-daemon)";
            return false;
        }
        if (m_dir.empty()) {
            why = "no temporary folder for it";
            return false;
        }
        for (const char* sub : {"spool", "tmp", "cache", "state", "out", "bin/backend", "bin/filter"})
            std::filesystem::create_directories(m_dir + "/" + sub);
        // The scheduler drops to the lp user for its jobs where it runs as root.
        ::chmod(m_dir.c_str(), 0755);
        // The sticky, world-writable mode lets the lp user write the job file and cupsd's
        // temporary and spool files.
        for (const char* sub : {"/out", "/tmp", "/spool"})
            ::chmod((m_dir + sub).c_str(), 01777);
        std::error_code ec;
        // The scheduler's helper programs are linked in from the system; a failure is ignored here
        // and would show up in the error log.
        std::filesystem::create_directory_symlink("/usr/lib/cups/daemon", m_dir + "/bin/daemon", ec);
        // The scheduler listens only on the socket in the private folder, and every request is
        // allowed without authentication.
        Write("cupsd.conf", "Listen " + Socket() +
                                "\nLogLevel warn\nBrowsing No\nDefaultAuthType None\n<Location />\n"
                                "  Order allow,deny\n  Allow all\n</Location>\n");
        // Every path cupsd writes to lies inside the private folder, so the test leaves nothing in
        // the system's own cups folders.
        std::string files = "ServerRoot " + m_dir + "\nServerBin " + m_dir + "/bin\nRequestRoot " + m_dir +
                            "/spool\nTempDir " + m_dir + "/tmp\nCacheDir " + m_dir + "/cache\nStateDir " + m_dir +
                            "/state\nErrorLog " + m_dir + "/error_log\nAccessLog " + m_dir +
                            "/access_log\nPageLog " + m_dir + "/page_log\nSandboxing Relaxed\n";
        // As root, cupsd runs jobs as lp. Without root it keeps the test's own user.
        if (::getuid() == 0)
            files += "User lp\nGroup lp\nSystemGroup root\n";
        Write("cups-files.conf", files);
        // One default queue, QuarnTest, whose device URI names the file the backend writes. Its
        // Info is what the listing must report.
        Write("printers.conf", "<DefaultPrinter QuarnTest>\nInfo Quarn test queue\nDeviceURI quarnfile:" + m_dir +
                                   "/out/job.pdf\nState Idle\nAccepting Yes\nShared No\n</Printer>\n");
        const std::string backend = m_dir + "/bin/backend/quarnfile";
        // Called with no arguments, the backend only announces itself. Otherwise it strips the
        // scheme from DEVICE_URI and copies the job file (argument 6, or stdin) to a .part file.
        // It then renames that file, so job.pdf only appears complete; the size wait below relies
        // on this.
        Write("bin/backend/quarnfile",
              "#!/bin/sh\n[ $# -eq 0 ] && { echo 'direct quarnfile \"Unknown\" \"Quarn test file\"'; exit 0; }\n"
              "out=\"${DEVICE_URI#quarnfile:}\"\n"
              "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi && "
              "mv \"$out.part\" \"$out\"\n");
        ::chmod(backend.c_str(), 0755);
        // The child replaces itself with cupsd in the foreground (-f) with both config files. It
        // exits with 127 only if exec fails.
        m_pid = ::fork();
        if (m_pid == 0) {
            const std::string conf = m_dir + "/cupsd.conf", files = m_dir + "/cups-files.conf";
            ::execl(cupsd.c_str(), "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), (char*)nullptr);
            ::_exit(127);
        }
        if (m_pid < 0) {
            why = "cannot start cupsd";
            return false;
        }
        // Ready when it lists its queue; a cupsd that ends at once (a machine that refuses it) is a skip.
        auto spooler = platform::MakeCupsSpooler(Socket());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            // A child that has already ended is reaped here. m_pid is set to -1 so the destructor
            // does not kill or wait on it again.
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                why = "cupsd ended at start: " + SpoolerReadFile(m_dir + "/error_log");
                return false;
            }
            // The queue being listed is the sign that cupsd has read printers.conf and answers on
            // the socket.
            if (!spooler->Destinations().empty())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        why = "cupsd did not answer within a minute";
        return false;
    }
    std::string Socket() const { return m_dir + "/cups.sock"; }
    std::string Dir() const { return m_dir; }

private:
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream writes and closes at once; a write failure is not reported.
        std::ofstream(m_dir + "/" + name) << text;
    }
    std::string m_dir;
    pid_t m_pid = -1;
};

TEST(CupsSpooler, AJobReachesARealCupsdQueueAsThePdf) {
    TestCupsd cupsd;
    std::string why;
    if (!cupsd.Start(why))
        GTEST_SKIP() << "no real cupsd here, the spooler seam's tests stand for it: " << why;
    platform::SetPrintSpooler(platform::MakeCupsSpooler(cupsd.Socket()));
    const std::vector<platform::PrinterDestination> list = platform::ListPrinters();
    // Only QuarnTest comes from this cupsd, after the PDF printer.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, platform::kPdfPrinterDevice);
    EXPECT_EQ(list[1].name, "QuarnTest");
    EXPECT_TRUE(list[1].isDefault);
    EXPECT_EQ(list[1].info, "Quarn test queue");

    HDC dc = ::CreateDC(platform::kSpoolerPrinterDriver, "QuarnTest", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    DOCINFO di{};
    di.cbSize = sizeof di;
    di.lpszDocName = "Cabinet plan";
    ::StartDoc(dc, &di);
    ::StartPage(dc);
    ::TextOut(dc, 100, 100, "Operand M07", 11);
    // EndDoc hands the finished PDF to cupsd. The printed document's size is read before DeleteDC,
    // for the comparison with the job file.
    ASSERT_GT(::EndDoc(dc), 0) << platform::GetPrintError(dc);
    const std::size_t size = platform::GetPrintedDocument(dc)->pdfBytes;
    ::DeleteDC(dc);
    const std::string out = cupsd.Dir() + "/out/job.pdf";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The wait ends when job.pdf exists at exactly the spooled size, or after the shared 60-second
    // deadline.
    while (std::chrono::steady_clock::now() < deadline &&
           !(std::filesystem::exists(out) && std::filesystem::file_size(out) == size))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // On failure, cupsd's error log is shown to explain why.
    ASSERT_TRUE(std::filesystem::exists(out)) << SpoolerReadFile(cupsd.Dir() + "/error_log");
    EXPECT_EQ(std::filesystem::file_size(out), size);
    // The text check runs only where the poppler pdftotext tool is installed.
    if (!platform::PopplerTool("pdftotext").empty()) {
        EXPECT_NE(platform::PdfPageText(out, 1).find("Operand M07"), std::string::npos);
    }
    // The job went by the document's name.
    while (std::chrono::steady_clock::now() < deadline &&
           SpoolerReadFile(cupsd.Dir() + "/page_log").find("Cabinet plan") == std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The page log names each job, so the document's name must appear there. The wait just above
    // shares the same deadline.
    EXPECT_NE(SpoolerReadFile(cupsd.Dir() + "/page_log").find("Cabinet plan"), std::string::npos);
    // The seam is reset so the real spooler does not outlive the test.
    platform::SetPrintSpooler(nullptr);
}

} // namespace
