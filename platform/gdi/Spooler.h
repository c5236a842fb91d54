// The system's printers: the spooler seam the printer DC hands finished documents to. The programs see
// "Quarn PDF Printer" (which writes a PDF file) first, then the print server's destinations; a job for a
// destination goes to the server as the PDF the printer DC made. The default spooler is CUPS; tests put their
// own in its place.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

// The driver name CreateDC and DEVNAMES give a print server's destination.
inline constexpr const char* kSpoolerPrinterDriver = "CUPS";

struct PrinterDestination {
    std::string name;       // what CreateDC and DEVNAMES call it ("name" or "name/instance")
    std::string info;       // the server's description; may be empty
    bool isDefault = false; // the server's default destination
};

// A finished document for a destination.
struct SpoolJob {
    std::string destination;
    std::string title;   // the job's name: the document's name, UTF-8
    int copies = 1;
    std::string media;   // the paper, as a PWG media name ("iso_a4_210x297mm")
    bool landscape = false;
};

class IPrintSpooler {
public:
    virtual ~IPrintSpooler() = default;
    // The destinations the server offers; empty when there is no server (not an error).
    virtual std::vector<PrinterDestination> Destinations() = 0;
    // Hands the PDF to the destination; false with the server's reason.
    virtual bool Submit(const SpoolJob& job, const std::string& pdf, std::string* why) = 0;
};

// The CUPS spooler (the default): it asks the given server (a host name or a local socket's path), or with
// none the one CUPS itself names (CUPS_SERVER, client.conf, the local scheduler).
std::shared_ptr<IPrintSpooler> MakeCupsSpooler(const std::string& server = {});
// The spooler in use; null puts the CUPS spooler back.
void SetPrintSpooler(std::shared_ptr<IPrintSpooler> spooler);
std::shared_ptr<IPrintSpooler> GetPrintSpooler();

// The printers the programs offer: the PDF printer first (the default unless the server names one of its
// own), then the server's destinations in its order.
std::vector<PrinterDestination> ListPrinters();
// True when the name is one of the server's destinations.
bool IsSpoolerDestination(const std::string& name);
// The PWG media name of a DMPAPER code ("" for codes the printer does not know).
std::string MediaName(short paperSize);

} // namespace platform
