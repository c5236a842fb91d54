// The store keeps a parsed copy of its file and the identity of the file it came from (inode, size, times);
// any read first checks the identity, so a change by another process is seen at the next call. A write takes
// the in-process mutex and the lock file, re-reads, changes, and replaces the file atomically.
#include "platform/os/Profile.h"

#include "platform/core/File.h"
#include "platform/core/SafeFile.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/Folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace platform {
namespace {

// ---------------------------------------------------------------------------------------------------------------
// The parsed file

struct Entry {
    // The name keeps the spelling it was parsed or added with, and that spelling is what Serialize
    // writes; only the index keys are folded.
    std::string name;
    ProfileValue value;
};

// Names match without regard to ASCII case: the maps are keyed by the name in lower case, so a lookup costs
// the same however many entries or sections the file holds (a file of many thousand entries reads in linear
// time).
std::string FoldedName(std::string_view name) {
    // Only ASCII A to Z are folded; bytes of other UTF-8 characters pass through unchanged, so "Ä"
    // and "ä" remain different names.
    std::string key(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    return key;
}

// Invariant: index maps the folded name of each entry to that entry's position in entries. Find,
// Add and Erase all rely on this.
struct Section {
    std::string name;
    std::vector<Entry> entries; // file order; changed only through Add and Erase, which keep the index
    std::unordered_map<std::string, size_t> index;

    // The returned pointer points into the entries vector, so a later Add (which may reallocate)
    // or Erase makes it stale.
    Entry* Find(std::string_view entry) {
        auto it = index.find(FoldedName(entry));
        return it == index.end() ? nullptr : &entries[it->second];
    }
    // Add does not check for duplicates. emplace keeps an existing key, so a second entry with the
    // same folded name would be stored but unreachable by Find. Callers therefore call Find first.
    void Add(Entry entry) {
        // The index is recorded before push_back, so entries.size() is the position the new entry
        // takes. For example, with 3 entries the new one is indexed at 3.
        index.emplace(FoldedName(entry.name), entries.size());
        entries.push_back(std::move(entry));
    }
    bool Erase(std::string_view entry) {
        auto it = index.find(FoldedName(entry));
        if (it == index.end())
            return false;
        // Erasing shifts every later entry down by one, so the stored positions after it go stale.
        // The whole index is rebuilt below, which takes time linear in the section's size.
        entries.erase(entries.begin() + (std::ptrdiff_t)it->second);
        index.clear();
        for (size_t i = 0; i < entries.size(); ++i)
            index.emplace(FoldedName(entries[i].name), i);
        return true;
    }
};

// Sections use the same scheme as entries: the vector in file order, plus an index from folded
// name to position.
struct Document {
    std::vector<Section> sections; // file order
    std::unordered_map<std::string, size_t> index;

    Section* Find(std::string_view name) {
        auto it = index.find(FoldedName(name));
        return it == index.end() ? nullptr : &sections[it->second];
    }
    // A section that already exists keeps its first spelling. The returned reference goes stale
    // when a later GetOrAdd grows the sections vector.
    Section& GetOrAdd(std::string_view name) {
        if (Section* s = Find(name))
            return *s;
        index.emplace(FoldedName(name), sections.size());
        sections.push_back(Section{std::string(name), {}, {}});
        return sections.back();
    }
    // Remove drops only the section with exactly this name. Sections whose names merely begin with
    // it stay.
    bool Remove(std::string_view name) {
        auto it = index.find(FoldedName(name));
        if (it == index.end())
            return false;
        sections.erase(sections.begin() + (std::ptrdiff_t)it->second);
        index.clear();
        for (size_t i = 0; i < sections.size(); ++i)
            index.emplace(FoldedName(sections[i].name), i);
        return true;
    }
};

// Returns the digit's value from 0 to 15, accepting either case, or -1 for any other character.
// Callers use the sign to test for a hex digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Lower-case digits, so escapes and hex bytes are written in lower case. The reader accepts both
// cases.
const char kHex[] = "0123456789abcdef";

// Writes one byte as '%' followed by two hex digits; a line feed (0x0A) becomes "%0a".
void AppendEscaped(std::string& out, unsigned char c) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// Selects the part of a line the text is written into. Each part adds its own characters that must
// be escaped.
enum class Field { Section, Name, Value };

// '%' escapes for what would break the line or be read back differently.
std::string Escape(std::string_view text, Field field) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = (unsigned char)text[i];
        // Parse trims blanks at both ends of every field, so a blank at either end is escaped to
        // survive: " a" becomes "%20a".
        bool edge = i == 0 || i + 1 == text.size();
        // A '%' is escaped only where it would read back as an escape, so "%1" and "100%" stay as they are.
        bool percent =
            c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0;
        // Control characters and DEL are always escaped; "a\nb" becomes "a%0ab", which keeps the
        // entry on one line.
        bool escape = c < 0x20 || c == 0x7F || percent || (edge && (c == ' ' || c == '\t'));
        // Parse ends a header at the first ']', so a ']' inside a section name must be escaped.
        if (field == Field::Section && c == ']')
            escape = true;
        // Parse splits an entry at the first '=', and a line starting with '[', ';' or '#' would
        // read as a header or a comment. Names escape '=' anywhere and those three characters in
        // first place.
        if (field == Field::Name && (c == '=' || (i == 0 && (c == '[' || c == ';' || c == '#'))))
            escape = true;
        if (escape)
            AppendEscaped(out, c);
        else
            out += (char)c;
    }
    // A text value must not read back as a typed one.
    if (field == Field::Value && (out.starts_with("dword:") || out.starts_with("hex"))) {
        std::string first;
        AppendEscaped(first, (unsigned char)out[0]);
        out.replace(0, 1, first);
    }
    return out;
}

// '%' followed by two hex digits becomes that byte; any other '%' is kept as it is, so "100%" and
// "%zz" come back unchanged.
std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += (char)(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Only spaces and tabs count as blanks here; carriage returns are removed separately in Parse.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Reads comma-separated pairs of hex digits, with blanks allowed around each pair: "01, ff" gives
// the bytes 0x01 and 0xFF. Empty text gives zero bytes, a trailing comma ("01,") is accepted, and
// an empty item ("01,,02") fails the whole value.
std::optional<std::string> ParseHexBytes(std::string_view text) {
    std::string bytes;
    text = Trim(text);
    while (!text.empty()) {
        size_t comma = text.find(',');
        std::string_view item = Trim(text.substr(0, comma));
        if (item.size() != 2 || HexDigit(item[0]) < 0 || HexDigit(item[1]) < 0)
            return std::nullopt;
        bytes += (char)(HexDigit(item[0]) * 16 + HexDigit(item[1]));
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return bytes;
}

std::optional<ProfileValue> ParseValue(std::string_view raw) {
    // "dword:" takes one to eight hex digits, so the value fits a DWORD: "dword:0000002a" gives
    // 42. A ninth digit, an empty value or a non-hex character makes the line unreadable.
    if (raw.starts_with("dword:")) {
        std::string_view digits = raw.substr(6);
        if (digits.empty() || digits.size() > 8)
            return std::nullopt;
        DWORD v = 0;
        for (char c : digits) {
            int d = HexDigit(c);
            if (d < 0)
                return std::nullopt;
            v = v * 16 + (DWORD)d;
        }
        return ProfileValue::Dword(v);
    }
    // "hex:" is untyped binary data, stored as REG_BINARY.
    if (raw.starts_with("hex:")) {
        auto bytes = ParseHexBytes(raw.substr(4));
        if (!bytes)
            return std::nullopt;
        return ProfileValue{REG_BINARY, std::move(*bytes)};
    }
    if (raw.starts_with("hex(")) {
        size_t close = raw.find("):");
        // The type between "hex(" and "):" must hold one to eight hex digits. close == 4 means no
        // digits, and close > 12 means more than eight, so "hex(2):41,00" is type 2 with the bytes
        // 0x41 0x00.
        if (close == std::string_view::npos || close == 4 || close > 12)
            return std::nullopt;
        DWORD type = 0;
        for (char c : raw.substr(4, close - 4)) {
            int d = HexDigit(c);
            if (d < 0)
                return std::nullopt;
            type = type * 16 + (DWORD)d;
        }
        auto bytes = ParseHexBytes(raw.substr(close + 2));
        if (!bytes)
            return std::nullopt;
        return ProfileValue{type, std::move(*bytes)};
    }
    // Anything else, including "hexagon", is a string with its escapes removed. Escape still
    // escapes such text on writing, and both forms read back the same.
    return ProfileValue::String(Unescape(raw));
}

// The inverse of ParseValue: each value is written so that ParseValue returns the same type and
// bytes.
std::string FormatValue(const ProfileValue& v) {
    auto hexBytes = [](const std::string& data) {
        std::string out;
        for (size_t i = 0; i < data.size(); ++i) {
            if (i)
                out += ',';
            out += kHex[(unsigned char)data[i] >> 4];
            out += kHex[(unsigned char)data[i] & 15];
        }
        return out;
    };
    switch (v.type) {
        case REG_SZ:
            return Escape(v.data, Field::Value);
        case REG_DWORD:
            // A REG_DWORD whose data is not exactly four bytes has no dword form. It falls through
            // to the generic "hex(type):" form so its bytes are kept.
            if (auto n = v.AsDword()) {
                char buf[16];
                // Always eight digits, so 42 is written as "dword:0000002a", within the
                // eight-digit limit ParseValue accepts.
                std::snprintf(buf, sizeof buf, "dword:%08x", (unsigned)*n);
                return buf;
            }
            break;
        case REG_BINARY:
            return "hex:" + hexBytes(v.data);
        default:
            break;
    }
    // Every other type is written as "hex(type):" followed by its raw bytes. The longest prefix is
    // "hex(" plus eight digits plus "):", 14 characters, which fits the 24-byte buffer.
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "hex(%x):", (unsigned)v.type);
    return prefix + hexBytes(v.data);
}

// Tolerant reader: a line that does not parse is skipped; entries under a damaged section header are skipped
// too rather than filed under the wrong section. The first of two equal names wins.
Document Parse(std::string_view text) {
    Document doc;
    Section* current = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        // Lines may end in CRLF or LF; a final line without a line feed is read as well.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A line containing a NUL byte is dropped whole, because the rest of the layer handles
        // text as C strings.
        if (line.find('\0') != std::string_view::npos)
            continue;
        line = Trim(line);
        // Only a line that starts with ';' or '#' (after trimming) is a comment; a ';' after a
        // value is part of the value.
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            // current is cleared before the header is checked, so entries under a damaged header
            // are skipped rather than added to the previous section.
            current = nullptr;
            // Nothing but blanks may follow the first ']': "[a]" is accepted, while "[a]b" and
            // "[a] ; note" are rejected.
            if (close == std::string_view::npos || !Trim(line.substr(close + 1)).empty())
                continue;
            std::string name = Unescape(Trim(line.substr(1, close - 1)));
            if (name.empty())
                continue;
            // A repeated header merges into the earlier section. current is taken again at every
            // header because adding a section can move the vector's elements.
            current = &doc.GetOrAdd(name);
            continue;
        }
        if (!current)
            continue;
        // The name ends at the first '=': "a=b=c" gives the name "a" and the value "b=c".
        size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        std::string name = Unescape(Trim(line.substr(0, eq)));
        if (name.empty() || current->Find(name))
            continue;
        // A typed value that does not parse, such as "dword:xyz", drops only its own line.
        auto value = ParseValue(Trim(line.substr(eq + 1)));
        if (!value)
            continue;
        current->Add(Entry{std::move(name), std::move(*value)});
    }
    return doc;
}

std::string Serialize(const Document& doc) {
    // Every save rewrites the file from the parsed document. Comments and unreadable lines
    // elsewhere in the file are lost, and this leading comment is written anew.
    std::string out = "; Settings of the Quarn programs. Lines that cannot be read are skipped.\n";
    for (auto& s : doc.sections) {
        out += '\n';
        out += '[';
        out += Escape(s.name, Field::Section);
        out += "]\n";
        // A section without entries is still written as a lone header, which is how a section made
        // by CreateSection survives the next read.
        for (auto& e : s.entries) {
            out += Escape(e.name, Field::Name);
            out += '=';
            out += FormatValue(e.value);
            out += '\n';
        }
    }
    return out;
}

// What identifies one version of the file on disk.
struct FileIdentity {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtime = 0;
    long long ctime = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity Identify(const std::string& native) {
    FileIdentity id;
    struct stat st {};
    // stat follows symbolic links, so the identity is that of the file the path finally names.
    if (::stat(native.c_str(), &st) != 0)
        return id;
    id.exists = true;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = st.st_size;
    // Times are kept as nanoseconds in one number: 5 seconds and 7 nanoseconds give 5000000007. A
    // rewrite within the same second is still seen.
    id.mtime = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    id.ctime = (long long)st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec;
    return id;
}

// Reads the whole file; nullopt when it exists but cannot be read, or is no regular file of a sensible size
// (a link to /dev/zero, a FIFO): the store then reads as empty and refuses writes. A missing file is an empty
// text.
std::optional<std::string> ReadWhole(const std::string& native) {
    std::string text;
    if (ReadRegularFile(native, kMaxProfileFileBytes, text))
        return text;
    if (errno == ENOENT)
        return std::string();
    return std::nullopt;
}

// A null pointer becomes the empty string, so callers need no separate null check.
std::string ToStd(LPCTSTR s) {
    return s ? std::string(s) : std::string();
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// ProfileValue

ProfileValue ProfileValue::Dword(DWORD value) {
    // Stores the DWORD as four bytes, least significant first: 0x12345678 becomes 78 56 34 12.
    // AsDword reads them back in reverse.
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = (char)((value >> (8 * i)) & 0xFF);
    return {REG_DWORD, bytes};
}

ProfileValue ProfileValue::Binary(const void* bytes, size_t count) {
    return {REG_BINARY, std::string((const char*)bytes, count)};
}

// Only a REG_DWORD of exactly four bytes counts as a number; any other length gives nullopt.
std::optional<DWORD> ProfileValue::AsDword() const {
    if (type != REG_DWORD || data.size() != 4)
        return std::nullopt;
    DWORD v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | (unsigned char)data[i];
    return v;
}

// ---------------------------------------------------------------------------------------------------------------
// ProfileStore

struct ProfileStore::State {
    // The mutex guards every field below. Current and Modify both expect it to be held while they
    // touch doc.
    std::mutex mutex;
    // path is the layer form passed to WriteFileAtomically; native is the form used for stat,
    // reading and the lock file.
    CString path;
    std::string native;
    // identity describes the file that doc was parsed from. loaded is false after a failed read,
    // so the next call reads again even if the identity has not changed.
    FileIdentity identity;
    bool loaded = false;
    Document doc;

    // The current file's content, re-read when the file changed. Called with the mutex held.
    Document& Current() {
        // Every read costs one stat. The file is parsed again only when the stat differs; a
        // replacement by another process brings a new inode or new times, so it is seen.
        FileIdentity now = Identify(native);
        if (!loaded || !(now == identity)) {
            auto text = ReadWhole(native);
            doc = text ? Parse(*text) : Document{};
            identity = now;
            // An unreadable file leaves an empty document with loaded false, so reads return
            // nothing until the file becomes readable.
            loaded = text.has_value();
        }
        return doc;
    }

    // One locked read-modify-write. change() returns whether it changed the document.
    BOOL Modify(const std::function<bool(Document&)>& change) {
        // Locks are taken in a fixed order, first the in-process mutex and then the lock file, and
        // only Modify takes the lock file.
        std::lock_guard lock(mutex);
        // The parent folder is created first, with mode 0700. A path with no folder, or one
        // directly under the root, needs none.
        size_t slash = native.rfind('/');
        if (slash != std::string::npos && slash > 0 &&
            !CreateFolderTree(native.substr(0, slash).c_str(), 0700))
            return FALSE;
        // The lock sits on a separate file because each write replaces the settings file with a
        // new inode, and an flock held on the old inode would not exclude a writer of the new one.
        // O_NONBLOCK applies to the open only.
        int lockFd =
            ::open((native + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
        if (lockFd < 0) {
            SetLastErrorFromErrno();
            return FALSE;
        }
        int r;
        // flock without LOCK_NB waits until other processes release the lock; an interrupting
        // signal only restarts the wait.
        while ((r = ::flock(lockFd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        BOOL ok = FALSE;
        if (r == 0) {
            FileIdentity before = Identify(native);
            auto text = ReadWhole(native);
            if (!text) {
                SetLastErrorFromErrno();
            } else {
                // The change is applied to a fresh parse made under the lock, not to the cached
                // doc, so changes written by other processes since the last read are kept.
                Document fresh = Parse(*text);
                ok = TRUE;
                // When change reports nothing changed, no write happens and the call still returns
                // TRUE. The cache is refreshed from the fresh parse all the same.
                if (change(fresh)) {
                    ok = WriteFileAtomically(path, Serialize(fresh), 0600) ? TRUE : FALSE;
                    // The identity is taken again after the store's own write, so the next Current
                    // does not parse again what was just written.
                    before = Identify(native);
                }
                // After a failed write, the cache and the identity stay as they were, and the next
                // read checks the file again.
                if (ok) {
                    doc = std::move(fresh);
                    identity = before;
                    loaded = true;
                }
            }
        } else {
            SetLastErrorFromErrno();
        }
        ::close(lockFd);
        return ok;
    }
};

// Both paths come from the same argument, and a null path becomes "". The section prefix is kept
// for FullSection.
ProfileStore::ProfileStore(const char* filePath, const char* sectionPrefix)
    : m_state(std::make_unique<State>()), m_prefix(ToStd(sectionPrefix)) {
    m_state->path = NormalizePath(filePath ? filePath : "");
    m_state->native = NativePath(filePath ? filePath : "");
}

ProfileStore::~ProfileStore() = default;

std::unique_ptr<ProfileStore> ProfileStore::ForRegistryKey(const char* registryKey, const char* profileName) {
    std::string name = ToStd(registryKey);
    // The registry key becomes a single file name: "Soft\App" gives "Soft_App.ini" in the config
    // folder. Separators and control characters are replaced with '_'.
    for (char& c : name)
        if (c == '/' || c == '\\' || (unsigned char)c < 0x20 || c == 0x7F)
            c = '_';
    // "." and ".." would name folders rather than files, so they become "_" like an empty key.
    if (name.empty() || name == "." || name == "..")
        name = "_";
    CString path = GetConfigFolder() + "/" + name.c_str() + ".ini";
    return std::make_unique<ProfileStore>(path, profileName);
}

CString ProfileStore::GetPath() const {
    return m_state->path;
}

// With prefix "P", section "S" becomes "P\S". Without a prefix the section is used as given, and a
// null section is "".
std::string ProfileStore::FullSection(LPCTSTR lpszSection) const {
    std::string section = ToStd(lpszSection);
    return m_prefix.empty() ? section : m_prefix + "\\" + section;
}

// The value is returned as a copy, so the caller can keep it after the lock is released and the
// document is parsed again.
std::optional<ProfileValue> ProfileStore::GetValue(LPCTSTR lpszSection, LPCTSTR lpszEntry) const {
    if (!lpszSection || !lpszEntry)
        return std::nullopt;
    std::lock_guard lock(m_state->mutex);
    Document& doc = m_state->Current();
    Section* s = doc.Find(FullSection(lpszSection));
    if (!s)
        return std::nullopt;
    Entry* e = s->Find(lpszEntry);
    if (!e)
        return std::nullopt;
    return e->value;
}

// Entries are copied in file order, keeping each name's stored spelling.
std::vector<NamedValue> ProfileStore::GetValues(LPCTSTR lpszSection) const {
    std::vector<NamedValue> out;
    std::lock_guard lock(m_state->mutex);
    Document& doc = m_state->Current();
    if (Section* s = doc.Find(FullSection(lpszSection)))
        for (auto& e : s->entries)
            out.push_back(NamedValue{CString(e.name), e.value});
    return out;
}

std::vector<CString> ProfileStore::GetSectionEntries(LPCTSTR lpszSection) const {
    std::vector<CString> out;
    for (auto& v : GetValues(lpszSection))
        out.push_back(v.name);
    return out;
}

// With a prefix, only sections strictly below it are listed, with the prefix and backslash removed
// and case ignored. For prefix "P", "p\Win" gives "Win" and "P\a\b" gives "a\b", while "P" itself
// is left out.
std::vector<CString> ProfileStore::GetSectionNames() const {
    std::vector<CString> out;
    std::lock_guard lock(m_state->mutex);
    std::string prefix = m_prefix.empty() ? std::string() : m_prefix + "\\";
    for (auto& s : m_state->Current().sections) {
        if (prefix.empty())
            out.push_back(CString(s.name));
        else if (s.name.size() > prefix.size() && CompareNoCase(s.name.substr(0, prefix.size()), prefix) == 0)
            out.push_back(CString(s.name.substr(prefix.size())));
    }
    return out;
}

bool ProfileStore::HasSection(LPCTSTR lpszSection) const {
    std::lock_guard lock(m_state->mutex);
    Document& doc = m_state->Current();
    return doc.Find(FullSection(lpszSection)) != nullptr;
}

BOOL ProfileStore::SetValue(LPCTSTR lpszSection, LPCTSTR lpszEntry, const ProfileValue& value) {
    // Empty section or entry names are refused, because Parse would skip them on the next read.
    if (!lpszSection || !*lpszSection || !lpszEntry || !*lpszEntry) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string section = FullSection(lpszSection), entry = lpszEntry;
    // The lambda captures by reference, which works because Modify runs it before returning.
    return m_state->Modify([&](Document& doc) {
        Section& s = doc.GetOrAdd(section);
        if (Entry* e = s.Find(entry)) {
            // Storing a value that compares equal to the stored one leaves the file untouched.
            if (e->value == value)
                return false;
            e->value = value;
        } else {
            s.Add(Entry{entry, value});
        }
        return true;
    });
}

BOOL ProfileStore::CreateSection(LPCTSTR lpszSection) {
    if (!lpszSection || !*lpszSection) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string section = FullSection(lpszSection);
    return m_state->Modify([&](Document& doc) {
        // A section that already exists causes no write, and the call still returns TRUE.
        if (doc.Find(section))
            return false;
        doc.GetOrAdd(section);
        return true;
    });
}

CString ProfileStore::GetString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) const {
    auto v = GetValue(lpszSection, lpszEntry);
    // Only string types are returned, and REG_EXPAND_SZ is returned unexpanded. Conversion through
    // c_str ends the text at its first NUL byte.
    if (v && (v->type == REG_SZ || v->type == REG_EXPAND_SZ))
        return CString(v->data.c_str());
    return CString(lpszDefault ? lpszDefault : "");
}

UINT ProfileStore::GetInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) const {
    auto v = GetValue(lpszSection, lpszEntry);
    if (!v)
        return (UINT)nDefault;
    if (auto n = v->AsDword())
        return *n;
    // A string must be a whole decimal number between INT32_MIN and UINT32_MAX: "-1" gives
    // 0xFFFFFFFF, while "12x", "" and "5000000000" give the default. Binary and other types give
    // the default too.
    if (v->type == REG_SZ && !v->data.empty()) {
        const char* text = v->data.c_str();
        char* end = nullptr;
        errno = 0;
        long long n = std::strtoll(text, &end, 10);
        if (errno == 0 && end && *end == 0 && n >= INT32_MIN && n <= (long long)UINT32_MAX)
            return (UINT)n;
    }
    return (UINT)nDefault;
}

BOOL ProfileStore::GetBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, std::vector<BYTE>& bytes) const {
    auto v = GetValue(lpszSection, lpszEntry);
    // Only REG_BINARY is read, and bytes is left untouched when FALSE is returned.
    if (!v || v->type != REG_BINARY)
        return FALSE;
    bytes.assign(v->data.begin(), v->data.end());
    return TRUE;
}

BOOL ProfileStore::WriteString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
    // A null entry deletes the whole section and a null value deletes the entry, so one call
    // covers writing and removing.
    if (!lpszEntry)
        return DeleteSection(lpszSection);
    if (!lpszValue)
        return DeleteEntry(lpszSection, lpszEntry);
    return SetValue(lpszSection, lpszEntry, ProfileValue::String(lpszValue));
}

BOOL ProfileStore::WriteInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
    // A negative number is stored as its two's complement: -1 becomes "dword:ffffffff", and GetInt
    // returns 0xFFFFFFFF.
    return SetValue(lpszSection, lpszEntry, ProfileValue::Dword((DWORD)nValue));
}

BOOL ProfileStore::WriteBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const BYTE* pData, UINT nBytes) {
    // A null pointer is refused only with a nonzero count; null with zero stores an empty binary
    // value.
    if (!pData && nBytes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return SetValue(lpszSection, lpszEntry, ProfileValue::Binary(pData, nBytes));
}

BOOL ProfileStore::DeleteEntry(LPCTSTR lpszSection, LPCTSTR lpszEntry) {
    if (!lpszSection || !lpszEntry) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string section = FullSection(lpszSection), entry = lpszEntry;
    // A missing section or entry causes no write and returns TRUE. Unlike SetValue, empty names
    // are not refused here.
    return m_state->Modify([&](Document& doc) {
        Section* s = doc.Find(section);
        return s && s->Erase(entry);
    });
}

BOOL ProfileStore::DeleteSection(LPCTSTR lpszSection) {
    if (!lpszSection) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string section = FullSection(lpszSection);
    // Only the section with exactly this name is removed, not sections whose names begin with it
    // followed by a backslash.
    return m_state->Modify([&](Document& doc) { return doc.Remove(section); });
}

BOOL ProfileStore::WriteStrings(LPCTSTR lpszSection,
                                const std::vector<std::pair<CString, std::optional<CString>>>& entries) {
    if (!lpszSection || !*lpszSection) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string section = FullSection(lpszSection);
    // The whole batch uses one lock and at most one write. Entries are applied in list order, so a
    // later item with the same name overrides an earlier one.
    return m_state->Modify([&](Document& doc) {
        bool changed = false;
        for (auto& [name, value] : entries) {
            // Items with an empty name are skipped rather than failing the batch.
            if (name.IsEmpty())
                continue;
            // The section is looked up again for each item because an earlier item may have
            // created it.
            Section* s = doc.Find(section);
            if (value) {
                if (!s)
                    s = &doc.GetOrAdd(section);
                ProfileValue v = ProfileValue::String(value->View());
                if (Entry* e = s->Find(name.View())) {
                    if (!(e->value == v)) {
                        e->value = v;
                        changed = true;
                    }
                } else {
                    s->Add(Entry{name.StdString(), v});
                    changed = true;
                }
            } else if (s && s->Erase(name.View())) {
                changed = true;
            }
        }
        return changed;
    });
}

// ---------------------------------------------------------------------------------------------------------------
// The application profile and the registry store

namespace {

// One mutex guards the app profile pointer, the registry store and the providers.
struct RegistryGlobals {
    std::mutex mutex;
    // The app profile is not owned here; the caller keeps it alive while it is set.
    ProfileStore* appProfile = nullptr;
    // A shared pointer, so a caller still holding the store from an earlier config folder keeps it
    // alive after it is replaced.
    std::shared_ptr<ProfileStore> registry;
    CString registryPath;
    // Providers by "ROOT\path" in upper case.
    std::unordered_map<std::string, RegistryKeyProvider> providers;
};

RegistryGlobals& Globals() {
    // The object is allocated once and never destroyed, so calls made while the program exits
    // still find it.
    static auto* g = new RegistryGlobals;
    return *g;
}

} // namespace

void SetAppProfile(ProfileStore* store) {
    std::lock_guard lock(Globals().mutex);
    Globals().appProfile = store;
}

ProfileStore* GetAppProfile() {
    std::lock_guard lock(Globals().mutex);
    return Globals().appProfile;
}

std::shared_ptr<ProfileStore> GetRegistryStore() {
    CString path = GetConfigFolder() + "/registry.ini";
    auto& g = Globals();
    std::lock_guard lock(g.mutex);
    // The store is made again whenever GetConfigFolder returns a different folder from the one of
    // the last call.
    if (!g.registry || g.registryPath != path) {
        g.registry = std::make_shared<ProfileStore>(path);
        g.registryPath = path;
    }
    return g.registry;
}

} // namespace platform

// -------------------------------------------------------------------------------------------------------------------
// Registry calls

namespace {

using platform::NamedValue;
using platform::ProfileValue;

// section is the full path beginning with the root's name. access holds the rights requested at
// open, checked at each use. For a provided key, providedValues is the provider's result taken at
// open.
struct OpenKey {
    std::string section; // "HKEY_LOCAL_MACHINE\SOFTWARE\..."
    REGSAM access = KEY_ALL_ACCESS;
    bool provided = false;
    std::vector<NamedValue> providedValues;
};

struct KeyTable {
    std::mutex mutex;
    // Maps the numeric handle value to its open key; next only grows, so handle values are not
    // reused within a process.
    std::unordered_map<uintptr_t, OpenKey> keys;
    uintptr_t next = 1;
};

KeyTable& Keys() {
    static auto* t = new KeyTable;
    return *t;
}

// Only these four roots are known. Any other handle that is not in the key table is rejected as
// invalid.
const char* RootName(HKEY h) {
    if (h == HKEY_CLASSES_ROOT)
        return "HKEY_CLASSES_ROOT";
    if (h == HKEY_CURRENT_USER)
        return "HKEY_CURRENT_USER";
    if (h == HKEY_LOCAL_MACHINE)
        return "HKEY_LOCAL_MACHINE";
    if (h == HKEY_USERS)
        return "HKEY_USERS";
    return nullptr;
}

// "a\\b\" -> "a\b": empty components are dropped.
std::string NormalizeKeyPath(LPCTSTR subKey) {
    // A null sub-key gives "", meaning the key itself.
    std::string out;
    if (!subKey)
        return out;
    std::string_view rest(subKey);
    while (!rest.empty()) {
        size_t sep = rest.find('\\');
        std::string_view part = rest.substr(0, sep);
        if (!part.empty()) {
            if (!out.empty())
                out += '\\';
            out += part;
        }
        if (sep == std::string_view::npos)
            break;
        rest.remove_prefix(sep + 1);
    }
    return out;
}

// Provider paths are stored in upper case (ASCII only), so a lookup matches whatever case a caller
// uses.
std::string UpperKey(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
    return s;
}

// The open key behind a handle (a root counts as an open key with every right).
std::optional<OpenKey> LookupKey(HKEY h) {
    // Each root is treated as an open key with every right, so calls on a root need no RegOpenKey
    // first.
    if (const char* root = RootName(h))
        return OpenKey{root, KEY_ALL_ACCESS, false, {}};
    auto& t = Keys();
    std::lock_guard lock(t.mutex);
    auto it = t.keys.find((uintptr_t)h);
    if (it == t.keys.end())
        return std::nullopt;
    // A copy is returned, so the caller can use it after the lock is released even if the handle
    // is closed meanwhile.
    return it->second;
}

std::optional<std::string> ResolveSection(HKEY h, LPCTSTR subKey) {
    auto key = LookupKey(h);
    if (!key)
        return std::nullopt;
    std::string sub = NormalizeKeyPath(subKey);
    // HKEY_CURRENT_USER with "Software\X" gives "HKEY_CURRENT_USER\Software\X".
    return sub.empty() ? key->section : key->section + "\\" + sub;
}

platform::RegistryKeyProvider FindProvider(const std::string& section) {
    auto& g = platform::Globals();
    std::lock_guard lock(g.mutex);
    auto it = g.providers.find(UpperKey(section));
    // Only the exact path matches, so keys below a provided key are not provided. The function is
    // returned as a copy and called after the lock is released, so a provider may itself take the
    // globals' mutex.
    return it == g.providers.end() ? nullptr : it->second;
}

// A key exists if its own section exists or any section lies below it, ignoring case.
// "HKEY_CURRENT_USER\A" exists when only "HKEY_CURRENT_USER\A\B" is stored.
bool KeyExists(const std::string& section) {
    if (section.find('\\') == std::string::npos)
        return true; // a root
    auto store = platform::GetRegistryStore();
    if (store->HasSection(section.c_str()))
        return true;
    std::string prefix = section + "\\";
    for (auto& name : store->GetSectionNames())
        if ((size_t)name.GetLength() > prefix.size() &&
            platform::CompareNoCase(name.View().substr(0, prefix.size()), prefix) == 0)
            return true;
    return false;
}

HKEY AddKey(OpenKey key) {
    auto& t = Keys();
    std::lock_guard lock(t.mutex);
    // Handle values step by 4 from 0x20004, then 0x20008, and so on.
    uintptr_t value = 0x20000 + 4 * t.next++;
    t.keys.emplace(value, std::move(key));
    return (HKEY)value;
}

LSTATUS OpenOrCreate(HKEY hKey, LPCTSTR lpSubKey, REGSAM sam, bool create, PHKEY phkResult,
                     LPDWORD disposition) {
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    auto section = ResolveSection(hKey, lpSubKey);
    if (!section)
        return ERROR_INVALID_HANDLE;
    OpenKey key{*section, sam, false, {}};
    // A provider takes priority over the store, and its values are fixed for the life of the
    // handle. Opening with create reports an existing key without writing anything.
    if (auto provider = FindProvider(*section)) {
        key.provided = true;
        key.providedValues = provider();
        if (disposition)
            *disposition = REG_OPENED_EXISTING_KEY;
    } else if (KeyExists(*section)) {
        if (disposition)
            *disposition = REG_OPENED_EXISTING_KEY;
    } else if (!create) {
        return ERROR_FILE_NOT_FOUND;
    } else {
        // Only the section itself is written. Its parent keys exist afterwards only through
        // KeyExists' search below them.
        if (!platform::GetRegistryStore()->CreateSection(section->c_str()))
            return ERROR_CANTWRITE;
        if (disposition)
            *disposition = REG_CREATED_NEW_KEY;
    }
    *phkResult = AddKey(std::move(key));
    return ERROR_SUCCESS;
}

// Entry name of a value: the default value is "@", and a real value called "@" cannot be told apart from it.
std::string ValueEntry(LPCTSTR name) {
    // A null or empty name means the default value, stored under the entry "@".
    return name && *name ? std::string(name) : std::string("@");
}

std::vector<NamedValue> ReadValues(const OpenKey& key) {
    if (key.provided)
        return key.providedValues;
    return platform::GetRegistryStore()->GetValues(key.section.c_str());
}

// String types are returned with a terminating NUL, so "ab" becomes 3 bytes.
std::string ValueBytes(const ProfileValue& v) {
    if (v.type == REG_SZ || v.type == REG_EXPAND_SZ)
        return v.data + '\0';
    return v.data;
}

// lpType is set even when the buffer is too small. With lpData null, only the size is reported. A
// 2-byte buffer for "ab" gives ERROR_MORE_DATA with *lpcbData set to 3 and nothing copied.
LSTATUS CopyData(const ProfileValue& v, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    std::string bytes = ValueBytes(v);
    if (lpType)
        *lpType = v.type;
    if (lpData) {
        if (!lpcbData)
            return ERROR_INVALID_PARAMETER;
        if (*lpcbData < bytes.size()) {
            *lpcbData = (DWORD)bytes.size();
            return ERROR_MORE_DATA;
        }
        std::memcpy(lpData, bytes.data(), bytes.size());
    }
    if (lpcbData)
        *lpcbData = (DWORD)bytes.size();
    return ERROR_SUCCESS;
}

LSTATUS WriteValue(HKEY hKey, LPCTSTR lpValueName, const ProfileValue& v) {
    auto key = LookupKey(hKey);
    if (!key)
        return ERROR_INVALID_HANDLE;
    // Writing needs KEY_SET_VALUE among the rights given at open, and provided keys are read-only.
    if (key->provided || !(key->access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    if (key->section.find('\\') == std::string::npos)
        return ERROR_ACCESS_DENIED; // no values directly under a root
    return platform::GetRegistryStore()->SetValue(key->section.c_str(), ValueEntry(lpValueName).c_str(), v)
               ? ERROR_SUCCESS
               : ERROR_CANTWRITE;
}

} // namespace

// The options argument is ignored, and samDesired is kept for the checks made at each use.
LSTATUS RegOpenKeyEx(HKEY hKey, LPCTSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
    return OpenOrCreate(hKey, lpSubKey, samDesired, false, phkResult, nullptr);
}

LSTATUS RegOpenKey(HKEY hKey, LPCTSTR lpSubKey, PHKEY phkResult) {
    return OpenOrCreate(hKey, lpSubKey, KEY_ALL_ACCESS, false, phkResult, nullptr);
}

// The key is created when it is missing and opened with every right.
LSTATUS RegCreateKey(HKEY hKey, LPCTSTR lpSubKey, PHKEY phkResult) {
    return OpenOrCreate(hKey, lpSubKey, KEY_ALL_ACCESS, true, phkResult, nullptr);
}

LSTATUS RegCreateKeyEx(HKEY hKey, LPCTSTR lpSubKey, DWORD, LPTSTR, DWORD, REGSAM samDesired,
                       LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
    return OpenOrCreate(hKey, lpSubKey, samDesired, true, phkResult, lpdwDisposition);
}

// Roots are never in the table and always close successfully. Closing a handle twice gives
// ERROR_INVALID_HANDLE the second time.
LSTATUS RegCloseKey(HKEY hKey) {
    if (RootName(hKey))
        return ERROR_SUCCESS;
    auto& t = Keys();
    std::lock_guard lock(t.mutex);
    return t.keys.erase((uintptr_t)hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegSetValue(HKEY hKey, LPCTSTR lpSubKey, DWORD dwType, LPCTSTR lpData, DWORD) {
    // Sets the default value of the sub-key, creating the sub-key when it is missing. The length
    // argument is ignored, and lpData is read up to its NUL.
    if (dwType != REG_SZ || !lpData)
        return ERROR_INVALID_PARAMETER;
    HKEY sub = nullptr;
    LSTATUS status = RegCreateKey(hKey, lpSubKey, &sub);
    if (status != ERROR_SUCCESS)
        return status;
    status = WriteValue(sub, nullptr, ProfileValue::String(lpData));
    // The temporary handle is closed whether or not the write succeeded.
    RegCloseKey(sub);
    return status;
}

LSTATUS RegSetValueEx(HKEY hKey, LPCTSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
    if (!lpData && cbData)
        return ERROR_INVALID_PARAMETER;
    ProfileValue v;
    v.type = dwType;
    if (dwType == REG_SZ || dwType == REG_EXPAND_SZ) {
        const char* text = (const char*)lpData;
        size_t n = 0;
        // A string stops at its first NUL within cbData, so a stored terminator is not kept:
        // "ab\0" with cbData 3 stores "ab". Null data with cbData 0 stores "".
        while (n < cbData && text[n])
            ++n;
        v.data.assign(text ? text : "", n);
    } else if (dwType == REG_DWORD) {
        // A DWORD must be exactly four bytes; any other count is refused rather than padded or
        // truncated.
        if (cbData != 4)
            return ERROR_INVALID_PARAMETER;
        v.data.assign((const char*)lpData, 4);
    } else {
        v.data.assign((const char*)lpData, cbData);
    }
    return WriteValue(hKey, lpValueName, v);
}

LSTATUS RegQueryValueEx(HKEY hKey, LPCTSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                        LPDWORD lpcbData) {
    auto key = LookupKey(hKey);
    if (!key)
        return ERROR_INVALID_HANDLE;
    if (!(key->access & KEY_QUERY_VALUE))
        return ERROR_ACCESS_DENIED;
    std::string entry = ValueEntry(lpValueName);
    // Store keys are found through the store's case-folded index. Provided keys are searched in
    // order below, also ignoring case.
    if (!key->provided) {
        auto value = platform::GetRegistryStore()->GetValue(key->section.c_str(), entry.c_str());
        return value ? CopyData(*value, lpType, lpData, lpcbData) : ERROR_FILE_NOT_FOUND;
    }
    for (auto& nv : key->providedValues)
        if (platform::CompareNoCase(nv.name.View(), entry) == 0)
            return CopyData(nv.value, lpType, lpData, lpcbData);
    return ERROR_FILE_NOT_FOUND;
}

LSTATUS RegQueryValue(HKEY hKey, LPCTSTR lpSubKey, LPTSTR lpData, PLONG lpcbData) {
    HKEY sub = nullptr;
    // The sub-key is opened with query rights only. A missing sub-key returns its error before the
    // default-value fallback below.
    LSTATUS status = RegOpenKeyEx(hKey, lpSubKey, 0, KEY_QUERY_VALUE, &sub);
    if (status != ERROR_SUCCESS)
        return status;
    DWORD type = 0;
    // A negative size counts as 0. The size is passed to RegQueryValueEx only when the caller
    // supplied lpcbData.
    DWORD size = lpcbData && *lpcbData > 0 ? (DWORD)*lpcbData : 0;
    status = RegQueryValueEx(sub, nullptr, nullptr, &type, (LPBYTE)lpData, lpcbData ? &size : nullptr);
    RegCloseKey(sub);
    if (status == ERROR_FILE_NOT_FOUND) {
        // A key without a default value reads as "".
        status = CopyData(ProfileValue::String(""), &type, (LPBYTE)lpData, lpcbData ? &size : nullptr);
    }
    // The size is written back on every outcome, including ERROR_MORE_DATA, so the caller learns
    // the length it needs.
    if (lpcbData)
        *lpcbData = (LONG)size;
    return status;
}

LSTATUS RegEnumValue(HKEY hKey, DWORD dwIndex, LPTSTR lpValueName, LPDWORD lpcchValueName, LPDWORD,
                     LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    auto key = LookupKey(hKey);
    if (!key)
        return ERROR_INVALID_HANDLE;
    if (!(key->access & KEY_QUERY_VALUE))
        return ERROR_ACCESS_DENIED;
    if (!lpValueName || !lpcchValueName)
        return ERROR_INVALID_PARAMETER;
    // Values are read again on each call, so an index refers to the values as they stand at that
    // call.
    auto values = ReadValues(*key);
    if (dwIndex >= values.size())
        return ERROR_NO_MORE_ITEMS;
    const NamedValue& nv = values[dwIndex];
    // The default value's entry "@" is reported as an empty name.
    std::string name = nv.name == "@" ? std::string() : nv.name.StdString();
    // The name buffer must hold the name and its NUL. For "abc", a size of 3 gives ERROR_MORE_DATA
    // with 4; on success the length without the NUL is returned.
    if (*lpcchValueName <= name.size()) {
        *lpcchValueName = (DWORD)name.size() + 1;
        return ERROR_MORE_DATA;
    }
    std::memcpy(lpValueName, name.c_str(), name.size() + 1);
    *lpcchValueName = (DWORD)name.size();
    return CopyData(nv.value, lpType, lpData, lpcbData);
}

LSTATUS RegDeleteValue(HKEY hKey, LPCTSTR lpValueName) {
    auto key = LookupKey(hKey);
    if (!key)
        return ERROR_INVALID_HANDLE;
    if (key->provided || !(key->access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    auto store = platform::GetRegistryStore();
    std::string entry = ValueEntry(lpValueName);
    // Checked first because DeleteEntry returns TRUE for a missing entry, and a missing value must
    // report ERROR_FILE_NOT_FOUND.
    if (!store->GetValue(key->section.c_str(), entry.c_str()))
        return ERROR_FILE_NOT_FOUND;
    return store->DeleteEntry(key->section.c_str(), entry.c_str()) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LSTATUS RegDeleteKey(HKEY hKey, LPCTSTR lpSubKey) {
    auto section = ResolveSection(hKey, lpSubKey);
    if (!section)
        return ERROR_INVALID_HANDLE;
    // An empty sub-key would delete the opened key or a root, and a provided key has nothing
    // stored, so both are refused.
    if (NormalizeKeyPath(lpSubKey).empty() || FindProvider(*section))
        return ERROR_ACCESS_DENIED;
    auto store = platform::GetRegistryStore();
    std::string prefix = *section + "\\";
    // Only keys without sub-keys can be deleted; a key with any section below it is refused.
    for (auto& name : store->GetSectionNames())
        if ((size_t)name.GetLength() > prefix.size() &&
            platform::CompareNoCase(name.View().substr(0, prefix.size()), prefix) == 0)
            return ERROR_ACCESS_DENIED;
    if (!store->HasSection(section->c_str()))
        return ERROR_FILE_NOT_FOUND;
    // Handles already open on the deleted key stay in the table until they are closed.
    return store->DeleteSection(section->c_str()) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

namespace platform {

void SetRegistryKeyProvider(HKEY hRoot, LPCTSTR lpSubKey, RegistryKeyProvider provider) {
    const char* root = RootName(hRoot);
    // A handle that is not one of the four roots is ignored without an error.
    if (!root)
        return;
    std::string section = std::string(root) + "\\" + NormalizeKeyPath(lpSubKey);
    auto& g = Globals();
    std::lock_guard lock(g.mutex);
    // An empty function removes the provider for that path, and a new one replaces any earlier
    // one.
    if (provider)
        g.providers[UpperKey(section)] = std::move(provider);
    else
        g.providers.erase(UpperKey(section));
}

void ResetRegistryKeyProviders() {
    auto& g = Globals();
    std::lock_guard lock(g.mutex);
    g.providers.clear();
}

// Counts handles opened and not yet closed; roots are never counted.
size_t OpenRegistryKeyCount() {
    auto& t = Keys();
    std::lock_guard lock(t.mutex);
    return t.keys.size();
}

} // namespace platform
