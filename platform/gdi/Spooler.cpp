// The spooler seam and its CUPS form: destinations from cupsGetDests2, jobs by IPP (Create-Job, then the PDF
// as the job's one document). A machine without a print server answers no destinations, quietly.
#include "platform/gdi/Spooler.h"

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Printer.h"

#include <cups/cups.h>

#include <mutex>

namespace platform {

namespace {

std::mutex g_spoolerMutex;
std::shared_ptr<IPrintSpooler> g_spooler;

class CupsSpooler : public IPrintSpooler {
public:
    explicit CupsSpooler(std::string server) : m_server(std::move(server)) {}

    std::vector<PrinterDestination> Destinations() override {
        UseServer();
        std::vector<PrinterDestination> out;
        cups_dest_t* dests = nullptr;
        const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        for (int i = 0; i < n; ++i) {
            PrinterDestination d;
            d.name = dests[i].name ? dests[i].name : "";
            if (dests[i].instance)
                d.name += std::string("/") + dests[i].instance;
            if (const char* info = cupsGetOption("printer-info", dests[i].num_options, dests[i].options))
                d.info = info;
            d.isDefault = dests[i].is_default != 0;
            if (!d.name.empty())
                out.push_back(std::move(d));
        }
        cupsFreeDests(n, dests);
        return out;
    }

    bool Submit(const SpoolJob& job, const std::string& pdf, std::string* why) override {
        UseServer();
        auto fail = [&](const std::string& what) {
            if (why) {
                *why = what;
                if (const char* server = cupsLastErrorString(); server && *server)
                    *why += std::string(": ") + server;
            }
            return false;
        };
        std::string name = job.destination, instance;
        if (auto slash = name.find('/'); slash != std::string::npos) {
            instance = name.substr(slash + 1);
            name.resize(slash);
        }
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(),
                                             instance.empty() ? nullptr : instance.c_str());
        if (!dest)
            return fail("the printer \"" + job.destination + "\" is not known to the print server");
        cups_option_t* options = nullptr;
        int count = 0;
        for (int i = 0; i < dest->num_options; ++i)
            count = cupsAddOption(dest->options[i].name, dest->options[i].value, count, &options);
        count = cupsAddOption("copies", std::to_string(std::max(1, job.copies)).c_str(), count, &options);
        if (!job.media.empty())
            count = cupsAddOption("media", job.media.c_str(), count, &options);
        cupsFreeDests(1, dest);
        const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, name.c_str(), job.title.c_str(), count, options);
        cupsFreeOptions(count, options);
        if (id <= 0)
            return fail("the print server refused the job");
        bool ok = cupsStartDocument(CUPS_HTTP_DEFAULT, name.c_str(), id, job.title.c_str(), CUPS_FORMAT_PDF, 1) ==
                  HTTP_STATUS_CONTINUE;
        ok = ok && cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.data(), pdf.size()) == HTTP_STATUS_CONTINUE;
        const ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.c_str());
        if (!ok || finished > IPP_STATUS_OK_CONFLICTING) {
            cupsCancelJob2(CUPS_HTTP_DEFAULT, name.c_str(), id, 0);
            return fail("the document could not be sent to the print server");
        }
        return true;
    }

private:
    // CUPS keeps the server per thread; a spooler given one sets it before every request.
    void UseServer() const {
        if (!m_server.empty())
            cupsSetServer(m_server.c_str());
    }
    std::string m_server;
};

} // namespace

std::shared_ptr<IPrintSpooler> MakeCupsSpooler(const std::string& server) {
    return std::make_shared<CupsSpooler>(server);
}

void SetPrintSpooler(std::shared_ptr<IPrintSpooler> spooler) {
    std::lock_guard lock(g_spoolerMutex);
    g_spooler = std::move(spooler);
}

std::shared_ptr<IPrintSpooler> GetPrintSpooler() {
    std::lock_guard lock(g_spoolerMutex);
    if (!g_spooler)
        g_spooler = MakeCupsSpooler();
    return g_spooler;
}

std::vector<PrinterDestination> ListPrinters() {
    std::vector<PrinterDestination> out;
    std::vector<PrinterDestination> server = GetPrintSpooler()->Destinations();
    PrinterDestination pdf;
    pdf.name = kPdfPrinterDevice;
    pdf.info = "Writes the pages to a PDF file";
    pdf.isDefault = true;
    for (const PrinterDestination& d : server)
        pdf.isDefault = pdf.isDefault && !d.isDefault;
    out.push_back(pdf);
    for (PrinterDestination& d : server)
        if (d.name != kPdfPrinterDevice)
            out.push_back(std::move(d));
    return out;
}

bool IsSpoolerDestination(const std::string& name) {
    if (name.empty() || name == kPdfPrinterDevice)
        return false;
    for (const PrinterDestination& d : GetPrintSpooler()->Destinations())
        if (d.name == name)
            return true;
    return false;
}

std::string MediaName(short paperSize) {
    switch (paperSize) {
        case DMPAPER_LETTER:
            return "na_letter_8.5x11in";
        case DMPAPER_LEGAL:
            return "na_legal_8.5x14in";
        case DMPAPER_A3:
            return "iso_a3_297x420mm";
        case DMPAPER_A4:
            return "iso_a4_210x297mm";
        case DMPAPER_A5:
            return "iso_a5_148x210mm";
        default:
            return {};
    }
}

} // namespace platform
