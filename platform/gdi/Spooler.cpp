// The spooler seam and its CUPS form: destinations from cupsGetDests2, jobs by IPP (Create-Job, then the PDF
// as the job's one document). A machine without a print server answers no destinations, quietly.
#include "platform/gdi/Spooler.h"

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Printer.h"
#include "platform/os/SystemLibrary.h"

#include <cups/cups.h>

#include <cstdio>
#include <mutex>

namespace platform {

namespace {

// The CUPS functions the spooler calls, looked up at its first use: libcups and the libraries it brings
// (TLS, Kerberos, Avahi, D-Bus) are not loaded at start.
// clang-format off
#define QUARN_CUPS_CALLS(X)                                                                            \
    X(AddOption) X(CancelJob2) X(CreateJob) X(FinishDocument) X(FreeDests) X(FreeOptions) X(GetDests2) \
    X(GetNamedDest) X(GetOption) X(LastErrorString) X(SetServer) X(StartDocument) X(WriteRequestData)
// clang-format on

class CupsLibrary : public SystemLibrary {
public:
    CupsLibrary() : SystemLibrary("libcups.so.2", "printing to the system's printers") {}
// Each name in the call list becomes a member pointer with the exact type of the matching cups
// function, null until FindFunctions fills it.
#define QUARN_CUPS_POINTER(name) decltype(&::cups##name) name = nullptr;
    QUARN_CUPS_CALLS(QUARN_CUPS_POINTER)
#undef QUARN_CUPS_POINTER

private:
    void FindFunctions() override {
// The symbol looked up is "cups" followed by the name, so GetDests2 is found as cupsGetDests2.
#define QUARN_CUPS_FIND(name) Find(name, "cups" #name);
        QUARN_CUPS_CALLS(QUARN_CUPS_FIND)
#undef QUARN_CUPS_FIND
    }
};
#undef QUARN_CUPS_CALLS

// Allocated once and never deleted, so it is never destroyed at exit.
CupsLibrary& cups = *new CupsLibrary;

// Guards g_spooler, which GetPrintSpooler fills on first use and SetPrintSpooler replaces.
std::mutex g_spoolerMutex;
std::shared_ptr<IPrintSpooler> g_spooler;

class CupsSpooler : public IPrintSpooler {
public:
    explicit CupsSpooler(std::string server) : m_server(std::move(server)) {}

    std::vector<PrinterDestination> Destinations() override {
        // Without libcups there is no print server to ask: the list is empty, said once on stderr.
        if (std::string why; !cups.Open(&why)) {
            static std::once_flag told;
            // The message is printed for the first failure only, even across threads; every later
            // failing call returns the empty list silently.
            std::call_once(told, [&] { std::fprintf(stderr, "Quarn: %s\n", why.c_str()); });
            return {};
        }
        UseServer();
        std::vector<PrinterDestination> out;
        cups_dest_t* dests = nullptr;
        const int n = cups.GetDests2(CUPS_HTTP_DEFAULT, &dests);
        for (int i = 0; i < n; ++i) {
            PrinterDestination d;
            // A named instance is joined with a slash, e.g. "Office" and "duplex" give
            // "Office/duplex", the form Submit splits again.
            d.name = dests[i].name ? dests[i].name : "";
            if (dests[i].instance)
                d.name += std::string("/") + dests[i].instance;
            if (const char* info = cups.GetOption("printer-info", dests[i].num_options, dests[i].options))
                d.info = info;
            d.isDefault = dests[i].is_default != 0;
            // Destinations without a name are dropped.
            if (!d.name.empty())
                out.push_back(std::move(d));
        }
        // The strings have been copied into out, so the CUPS list can be freed here.
        cups.FreeDests(n, dests);
        return out;
    }

    bool Submit(const SpoolJob& job, const std::string& pdf, std::string* why) override {
        if (!cups.Open(why))
            return false;
        UseServer();
        // Always returns false; why gets the message plus the server's last error text when that
        // text is not empty.
        auto fail = [&](const std::string& what) {
            if (why) {
                *why = what;
                if (const char* server = cups.LastErrorString(); server && *server)
                    *why += std::string(": ") + server;
            }
            return false;
        };
        // Split at the first slash: "Office/duplex" gives name "Office" and instance "duplex";
        // without a slash the instance is empty and passed as null.
        std::string name = job.destination, instance;
        if (auto slash = name.find('/'); slash != std::string::npos) {
            instance = name.substr(slash + 1);
            name.resize(slash);
        }
        cups_dest_t* dest =
            cups.GetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), instance.empty() ? nullptr : instance.c_str());
        if (!dest)
            return fail("the printer \"" + job.destination + "\" is not known to the print server");
        cups_option_t* options = nullptr;
        int count = 0;
        // The destination's own options come first, so the copies and media added after them
        // replace any of the same name.
        for (int i = 0; i < dest->num_options; ++i)
            count = cups.AddOption(dest->options[i].name, dest->options[i].value, count, &options);
        // Zero or negative copies are sent as 1.
        count = cups.AddOption("copies", std::to_string(std::max(1, job.copies)).c_str(), count, &options);
        if (!job.media.empty())
            count = cups.AddOption("media", job.media.c_str(), count, &options);
        // AddOption has copied the option strings, so dest can be freed before the job is created.
        cups.FreeDests(1, dest);
        const int id = cups.CreateJob(CUPS_HTTP_DEFAULT, name.c_str(), job.title.c_str(), count, options);
        cups.FreeOptions(count, options);
        if (id <= 0)
            return fail("the print server refused the job");
        // The final argument of 1 marks the PDF as the job's only document; HTTP_STATUS_CONTINUE
        // means the server takes the data that follows.
        bool ok = cups.StartDocument(CUPS_HTTP_DEFAULT, name.c_str(), id, job.title.c_str(), CUPS_FORMAT_PDF,
                                     1) == HTTP_STATUS_CONTINUE;
        ok = ok && cups.WriteRequestData(CUPS_HTTP_DEFAULT, pdf.data(), pdf.size()) == HTTP_STATUS_CONTINUE;
        // FinishDocument is called even when writing failed, so the request is always closed; any
        // status above IPP_STATUS_OK_CONFLICTING counts as failure and the created job is
        // cancelled.
        const ipp_status_t finished = cups.FinishDocument(CUPS_HTTP_DEFAULT, name.c_str());
        if (!ok || finished > IPP_STATUS_OK_CONFLICTING) {
            cups.CancelJob2(CUPS_HTTP_DEFAULT, name.c_str(), id, 0);
            return fail("the document could not be sent to the print server");
        }
        return true;
    }

private:
    // CUPS keeps the server per thread; a spooler given one sets it before every request.
    void UseServer() const {
        // An empty server leaves CUPS on its default server.
        if (!m_server.empty())
            cups.SetServer(m_server.c_str());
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

// Returns a shared pointer, so a caller keeps using the spooler it got even if SetPrintSpooler
// replaces it meanwhile.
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
    // The PDF entry is the default only when no server destination is; it always comes first, and
    // a server destination with the same name is left out.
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
    // The print server is asked again on every call.
    for (const PrinterDestination& d : GetPrintSpooler()->Destinations())
        if (d.name == name)
            return true;
    return false;
}

std::string MediaName(short paperSize) {
    // Known paper sizes map to IPP media names; any other size gives an empty name, for which
    // Submit adds no media option.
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
