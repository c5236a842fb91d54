// Both files are named after the extension ("quarn-gfb.desktop", "quarn-gfb.xml"), so registering a type
// again, from any copy of the program, replaces its own files and nothing else.
#include "platform/os/ShellRegistration.h"

#include "platform/core/File.h"
#include "platform/core/SafeFile.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/Errors.h"
#include "platform/os/Folders.h"
#include "platform/os/Process.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace platform {
namespace {

bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// "gfb" from ".gfb"; "" when the extension has characters outside letters, digits, '-' and '_'.
std::string ExtensionStem(const std::string& extension) {
    std::string stem = extension.starts_with(".") ? extension.substr(1) : extension;
    if (stem.empty() || stem.size() > 32)
        return {};
    for (char c : stem)
        if (!IsAlnum(c) && c != '-' && c != '_')
            return {};
    return stem;
}

// type "/" subtype, each made of the restricted-name characters of media types.
bool IsValidMimeType(const std::string& mime) {
    size_t slash = mime.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == mime.size() || mime.size() > 255)
        return false;
    for (size_t i = 0; i < mime.size(); ++i) {
        char c = mime[i];
        if (i == slash)
            continue;
        bool first = i == 0 || i == slash + 1;
        bool ok = IsAlnum(c) || (!first && std::string_view("!#$&^_.+-").find(c) != std::string_view::npos);
        if (!ok)
            return false;
    }
    return true;
}

bool HasControl(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

// The escapes of a desktop entry string value.
std::string EscapeString(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string EscapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Valid(const DocumentTypeRegistration& r) {
    return !ExtensionStem(r.extension).empty() && IsValidMimeType(r.mimeType) && !r.programPath.empty() &&
           r.programPath[0] == '/' && r.programPath.find('=') == std::string::npos &&
           !HasControl(r.programPath) && !HasControl(r.description) && !HasControl(r.iconPath);
}

// The file's text, or nullopt when it cannot be read (a missing file reads as ""). Only a regular file of at
// most 1 MB is read: the entries written here are a few hundred bytes.
std::optional<std::string> ReadText(const std::string& path) {
    std::string text;
    if (ReadRegularFile(path, 1024 * 1024, text))
        return text;
    return errno == ENOENT ? std::optional<std::string>("") : std::nullopt;
}

// Writes the file unless it holds the text already; `changed` tells whether it was written. Atomically (no
// reader sees half an entry) but without waiting for the disk: the program's start writes the entry again
// whenever it is missing or differs, so a power cut loses nothing, and a first start does not wait on fsync.
bool WriteIfDifferent(const std::string& path, const std::string& text, bool& changed) {
    changed = false;
    if (auto old = ReadText(path); old && *old == text)
        return true;
    size_t slash = path.rfind('/');
    if (!CreateFolderTree(path.substr(0, slash).c_str(), 0755))
        return false;
    if (!WriteFileAtomically(path.c_str(), text, 0644, false))
        return false;
    changed = true;
    return true;
}

// Runs a database tool when it is installed; never waits for it.
void RunToolIfPresent(const char* tool, const std::string& folder) {
    std::string program = FindInPath(tool);
    if (program.empty())
        return;
    ProcessLaunch launch;
    launch.program = program;
    launch.arguments = {program, folder};
    if (HANDLE h = SpawnProcess(launch, false))
        CloseHandle(h);
}

} // namespace

std::string QuoteExecArgument(const std::string& argument) {
    std::string percent;
    for (char c : argument) {
        percent += c;
        if (c == '%')
            percent += '%';
    }
    bool reserved = percent.empty() || percent.find_first_of(std::string_view(" \t\n\"'\\><~|&;$*?#()`",
                                                                              19)) != std::string::npos;
    std::string quoted;
    if (reserved) {
        quoted = "\"";
        for (char c : percent) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
        quoted += '"';
    } else {
        quoted = percent;
    }
    return EscapeString(quoted);
}

std::string DesktopEntryPath(const DocumentTypeRegistration& r) {
    return NativePath(GetDataHome()) + "/applications/quarn-" + ExtensionStem(r.extension) + ".desktop";
}

std::string MimePackagePath(const DocumentTypeRegistration& r) {
    return NativePath(GetDataHome()) + "/mime/packages/quarn-" + ExtensionStem(r.extension) + ".xml";
}

std::string DesktopEntryText(const DocumentTypeRegistration& r) {
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n";
    text += "Name=" + EscapeString(BaseName(r.programPath)) + "\n";
    if (!r.description.empty())
        text += "Comment=" + EscapeString(r.description) + "\n";
    text += "Exec=" + QuoteExecArgument(r.programPath) + " /dde %f\n";
    text += "MimeType=" + r.mimeType + ";\n";
    if (!r.iconPath.empty())
        text += "Icon=" + EscapeString(r.iconPath) + "\n";
    text += "Terminal=false\n"
            "NoDisplay=true\n";
    return text;
}

std::string MimePackageText(const DocumentTypeRegistration& r) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    text += "  <mime-type type=\"" + EscapeXml(r.mimeType) + "\">\n";
    if (!r.description.empty())
        text += "    <comment>" + EscapeXml(r.description) + "</comment>\n";
    text += "    <glob pattern=\"*." + ExtensionStem(r.extension) + "\"/>\n";
    text += "  </mime-type>\n"
            "</mime-info>\n";
    return text;
}

bool RegisterDocumentType(const DocumentTypeRegistration& r) {
    if (!Valid(r)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    bool desktopChanged = false, mimeChanged = false;
    if (!WriteIfDifferent(DesktopEntryPath(r), DesktopEntryText(r), desktopChanged))
        return false;
    if (!WriteIfDifferent(MimePackagePath(r), MimePackageText(r), mimeChanged))
        return false;
    std::string dataHome = NativePath(GetDataHome());
    if (desktopChanged)
        RunToolIfPresent("update-desktop-database", dataHome + "/applications");
    if (mimeChanged)
        RunToolIfPresent("update-mime-database", dataHome + "/mime");
    return true;
}

bool RegisterDocumentType(const char* extension, const char* mimeType, const char* description,
                          const char* programPath, const char* iconPath) {
    DocumentTypeRegistration r;
    r.extension = extension ? extension : "";
    r.mimeType = mimeType ? mimeType : "";
    r.description = description ? description : "";
    r.programPath = programPath ? programPath : "";
    r.iconPath = iconPath ? iconPath : "";
    return RegisterDocumentType(r);
}

} // namespace platform
