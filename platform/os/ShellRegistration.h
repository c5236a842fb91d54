// Registration of a document type with the desktop, in place of the registry's file-type keys: an XDG
// .desktop entry under $XDG_DATA_HOME/applications whose Exec line is "<program> /dde %f", and a
// shared-mime-info package under $XDG_DATA_HOME/mime/packages that gives the extension its MIME type. Writing
// is idempotent: files that already hold the same text are left alone, and the desktop and MIME databases are
// refreshed only after a change, only when their tools are installed, and always through an argument vector.
#pragma once

#include <string>

namespace platform {

struct DocumentTypeRegistration {
    std::string extension;   // ".gfb"
    std::string mimeType;    // "application/x-quarn-fbd"
    std::string description; // "FBD Document"
    std::string programPath; // absolute path of the program (file-system form)
    std::string iconPath;    // optional
};

// False when a field cannot be written safely (an extension or MIME type with characters outside their
// grammar, a relative program path, control characters) or when a file cannot be written.
bool RegisterDocumentType(const DocumentTypeRegistration& registration);
bool RegisterDocumentType(const char* extension, const char* mimeType, const char* description,
                          const char* programPath, const char* iconPath = nullptr);

// The file names used for a registration (for tests and for removing them by hand).
std::string DesktopEntryPath(const DocumentTypeRegistration& registration);
std::string MimePackagePath(const DocumentTypeRegistration& registration);

// The text of the .desktop entry and of the MIME package.
std::string DesktopEntryText(const DocumentTypeRegistration& registration);
std::string MimePackageText(const DocumentTypeRegistration& registration);

// One argument of an Exec line, quoted by the Desktop Entry rules when it holds a reserved character, with
// the escapes of a string value applied ('\' doubled) and '%' written "%%".
std::string QuoteExecArgument(const std::string& argument);

} // namespace platform
