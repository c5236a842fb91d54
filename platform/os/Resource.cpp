// The resource loader: one registry of open packs keyed by file identity, behind a mutex. A pack's header,
// directory and check table are read and checked (PackView::ParseDirectory) before it gets a handle, so no
// entry points outside it; each resource is read and checked (its checksum, its decoding) the first time it
// is looked up, and a damaged one is reported and never handed out while the others stay usable. Start-up
// thus reads the few resources it shows instead of megabytes of pictures. A pack without a check table is
// read and checked whole at its opening. Lookups copy a shared pointer to the pack under the registry's lock
// and read without it: bytes once checked never change, and a pack freed meanwhile stays alive until the
// reader is done.

#include "platform/os/Resource.h"

#include "platform/core/File.h"
#include "platform/core/SafeFile.h"
#include "platform/os/Errors.h"
#include "platform/os/Folders.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Win32's code for a file that is not a module of the right kind.
constexpr DWORD kErrorBadModuleFormat = 193;

// Pseudo handles: the linked-in serial library, and the program's own module when it has no pack.
const uintptr_t kSerialHandle = 0x1000;
const uintptr_t kEmptyInstanceHandle = 0x2000;
const uintptr_t kFirstPackHandle = 0x10000;

// Bytes are read in chunks of this size, each once: an entry's bytes never change once read, even when a
// neighbour that shares its chunk is read later.
constexpr std::size_t kPackChunk = 16 * 1024;

enum class EntryState : std::uint8_t { Unchecked, Sound, Damaged };

struct Pack {
    std::unique_ptr<std::uint8_t[]> bytes; // the file's size; only what was read is filled in
    std::size_t size = 0;
    std::optional<platform::PackView> view;
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    int references = 0;
    uintptr_t handle = 0;

    std::mutex mutex;                // guards what follows and the reads into bytes
    int fd = -1;                     // open while entries are left to read
    std::vector<bool> chunkRead;     // per kPackChunk of the file
    std::vector<EntryState> entries; // per directory entry, when they are checked on use

    Pack() = default;
    Pack(const Pack&) = delete;
    Pack& operator=(const Pack&) = delete;
    ~Pack() {
        if (fd >= 0)
            ::close(fd);
    }

    std::span<const std::uint8_t> Bytes() const { return {bytes.get(), size}; }

    // Reads every chunk of [offset, offset + length) not read yet; false on a read error or a short file.
    // Called with the mutex held, or before the pack is shared.
    bool Read(std::size_t offset, std::size_t length) {
        if (length == 0)
            return true;
        std::size_t chunk = offset / kPackChunk;
        const std::size_t last = (offset + length - 1) / kPackChunk;
        while (chunk <= last) {
            if (chunkRead[chunk]) {
                ++chunk;
                continue;
            }
            std::size_t end = chunk;
            while (end + 1 <= last && !chunkRead[end + 1])
                ++end;
            const std::size_t from = chunk * kPackChunk;
            const std::size_t to = std::min(size, (end + 1) * kPackChunk);
            for (std::size_t done = from; done < to;) {
                const ssize_t n = ::pread(fd, bytes.get() + done, to - done, static_cast<off_t>(done));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return false;
                done += static_cast<std::size_t>(n);
            }
            for (std::size_t c = chunk; c <= end; ++c)
                chunkRead[c] = true;
            chunk = end + 1;
        }
        return true;
    }
};

struct Registry {
    std::mutex mutex;
    std::map<uintptr_t, std::shared_ptr<Pack>> packs;
    uintptr_t nextHandle = kFirstPackHandle;
    uintptr_t current = 0; // 0: not set, the instance handle answers
    uintptr_t own = 0;     // 0: not opened yet
    std::string ownPath;   // "" = beside the program
    std::set<std::string> failures;
    std::set<std::string> reported; // damaged packs already reported on stderr
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

uintptr_t Key(HINSTANCE h) {
    return reinterpret_cast<uintptr_t>(h);
}
HINSTANCE Handle(uintptr_t key) {
    return reinterpret_cast<HINSTANCE>(key);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string FileNameOf(const std::string& nativePath) {
    std::size_t slash = nativePath.find_last_of('/');
    return slash == std::string::npos ? nativePath : nativePath.substr(slash + 1);
}

// Opens a pack file and reads and checks what its opening needs (header, directory, check table; the whole
// file for a pack without a check table); nothing (and why) when it is not a sound pack. Only a regular file
// of at most kMaxPackSize is opened: a FIFO or a device under the pack's name fails like a missing pack.
std::shared_ptr<Pack> ReadPack(const std::string& nativePath, std::string& why, DWORD& error) {
    auto pack = std::make_shared<Pack>();
    struct stat st {};
    pack->fd = platform::OpenRegularFile(nativePath, platform::kMaxPackSize, 0, &st);
    if (pack->fd < 0) {
        int err = errno;
        if (err == EINVAL || err == EISDIR) {
            why = "not a regular file";
            error = kErrorBadModuleFormat;
        } else if (err == EFBIG) {
            why = "larger than any pack";
            error = kErrorBadModuleFormat;
        } else {
            why = "cannot open";
            error = platform::ErrorFromErrno(err);
        }
        return nullptr;
    }
    pack->path = nativePath;
    pack->device = st.st_dev;
    pack->inode = st.st_ino;
    pack->size = static_cast<std::size_t>(st.st_size);
    // Uninitialised on purpose: the pages of what is never read are never touched.
    pack->bytes.reset(new std::uint8_t[std::max<std::size_t>(pack->size, 1)]);
    pack->chunkRead.assign((pack->size + kPackChunk - 1) / kPackChunk, false);
    const std::size_t header = std::min(pack->size, platform::kPackHeaderSize);
    if (!pack->Read(0, header) ||
        !pack->Read(0, platform::PackView::OpeningSize(pack->Bytes().first(header), pack->size))) {
        why = "read error";
        error = kErrorBadModuleFormat;
        return nullptr;
    }
    pack->view = platform::PackView::ParseDirectory(pack->Bytes(), &why);
    if (!pack->view) {
        error = kErrorBadModuleFormat;
        return nullptr;
    }
    if (pack->view->ChecksEntriesOnUse()) {
        pack->entries.assign(pack->view->Entries().size(), EntryState::Unchecked);
    } else {
        ::close(pack->fd); // read whole
        pack->fd = -1;
    }
    return pack;
}

// The entry e of the pack when it is sound. The first lookup of an entry checked on use reads its bytes and
// checks them; a damaged entry is reported on stderr, once, and never handed out.
const platform::PackEntry* Sound(Pack& pack, const platform::PackEntry* e) {
    if (!e || !pack.view->ChecksEntriesOnUse())
        return e;
    const std::size_t index = static_cast<std::size_t>(e - pack.view->Entries().data());
    std::lock_guard<std::mutex> lock(pack.mutex);
    EntryState& state = pack.entries[index];
    if (state == EntryState::Unchecked) {
        std::string why;
        bool sound = pack.Read(e->offset, e->size);
        if (!sound)
            why = "read error in resource: type " + std::to_string(static_cast<int>(e->type)) + " id " +
                  std::to_string(e->id);
        else
            sound = pack.view->CheckEntry(*e, &why);
        state = sound ? EntryState::Sound : EntryState::Damaged;
        if (!sound)
            std::fprintf(stderr, "resource pack %s: %s, not used\n", pack.path.c_str(), why.c_str());
    }
    return state == EntryState::Sound ? e : nullptr;
}

// The sound entry of (type, id) in the pack, or nullptr.
const platform::PackEntry* FindIn(Pack& pack, platform::ResourceType type, UINT id) {
    return Sound(pack, pack.view->Find(type, id));
}

// Opens (or counts one more reference to) a pack; returns its handle key, 0 on failure. A damaged pack is
// also reported on stderr, once per path, as its owner will only say that the library could not be loaded.
// Called with the lock held.
uintptr_t OpenLocked(Registry& r, const std::string& nativePath) {
    struct stat st {};
    if (::stat(nativePath.c_str(), &st) == 0) {
        for (auto& [key, pack] : r.packs)
            if (pack->device == st.st_dev && pack->inode == st.st_ino) {
                ++pack->references;
                return key;
            }
    }
    std::string why;
    DWORD error = ERROR_FILE_NOT_FOUND;
    std::shared_ptr<Pack> pack = ReadPack(nativePath, why, error);
    if (!pack) {
        if (error == kErrorBadModuleFormat && r.reported.insert(nativePath).second)
            std::fprintf(stderr, "resource pack %s refused: %s\n", nativePath.c_str(), why.c_str());
        SetLastError(error);
        return 0;
    }
    // The same file may have been opened under another name between the stat and the read.
    for (auto& [key, other] : r.packs)
        if (other->device == pack->device && other->inode == pack->inode) {
            ++other->references;
            return key;
        }
    pack->references = 1;
    pack->handle = r.nextHandle;
    r.nextHandle += 0x10;
    r.packs[pack->handle] = pack;
    return pack->handle;
}

void ReleaseLocked(Registry& r, uintptr_t key) {
    auto it = r.packs.find(key);
    if (it != r.packs.end() && --it->second->references <= 0)
        r.packs.erase(it);
}

// The program's own pack, opened on first use; its key, or the empty pseudo handle. Called with the lock
// held.
uintptr_t OwnLocked(Registry& r) {
    if (r.own != 0)
        return r.own;
    std::string path = r.ownPath;
    if (path.empty()) {
        CString program = platform::GetProgramPath();
        if (!program.IsEmpty())
            path = platform::NativePath(program) + ".res";
    } else {
        path = platform::NativePath(path.c_str());
    }
    uintptr_t key = path.empty() ? 0 : OpenLocked(r, path);
    r.own = key != 0 ? key : kEmptyInstanceHandle;
    return r.own;
}

std::shared_ptr<Pack> PackOfLocked(Registry& r, uintptr_t key) {
    auto it = r.packs.find(key);
    return it == r.packs.end() ? nullptr : it->second;
}

// The packs a lookup searches, in order: the current resource handle, then the program's own pack.
std::vector<std::shared_ptr<Pack>> SearchOrder() {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    uintptr_t own = OwnLocked(r);
    uintptr_t current = r.current != 0 ? r.current : own;
    std::vector<std::shared_ptr<Pack>> order;
    if (auto p = PackOfLocked(r, current))
        order.push_back(p);
    if (own != current)
        if (auto p = PackOfLocked(r, own))
            order.push_back(p);
    return order;
}

std::shared_ptr<Pack> PackOf(HINSTANCE h) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    uintptr_t key = h ? Key(h) : OwnLocked(r);
    return PackOfLocked(r, key);
}

std::optional<std::vector<std::uint8_t>> FindData(const std::vector<std::shared_ptr<Pack>>& packs,
                                                  platform::ResourceType type, UINT id) {
    for (const auto& pack : packs)
        if (const platform::PackEntry* e = FindIn(*pack, type, id)) {
            auto data = pack->view->Data(*e);
            return std::vector<std::uint8_t>(data.begin(), data.end());
        }
    return std::nullopt;
}

template <class T, class Decode>
std::optional<T> FindTyped(const std::vector<std::shared_ptr<Pack>>& packs, platform::ResourceType type,
                           UINT id, Decode decode) {
    for (const auto& pack : packs)
        if (const platform::PackEntry* e = FindIn(*pack, type, id))
            return decode(pack->view->Data(*e));
    return std::nullopt;
}

std::vector<std::shared_ptr<Pack>> Only(HINSTANCE h) {
    std::vector<std::shared_ptr<Pack>> v;
    if (auto p = PackOf(h))
        v.push_back(p);
    return v;
}

std::optional<platform::ResourceType> TypeOf(LPCTSTR lpType) {
    if (!lpType || !IS_INTRESOURCE(lpType))
        return std::nullopt;
    auto n = static_cast<std::uint16_t>(reinterpret_cast<uintptr_t>(lpType));
    if (n == static_cast<std::uint16_t>(platform::ResourceType::GroupIcon))
        return platform::ResourceType::Icon;
    if (n == static_cast<std::uint16_t>(platform::ResourceType::GroupCursor))
        return platform::ResourceType::Cursor;
    if (!platform::IsKnownResourceType(n))
        return std::nullopt;
    return static_cast<platform::ResourceType>(n);
}

std::optional<UINT> IdOf(LPCTSTR lpName) {
    if (!lpName || !IS_INTRESOURCE(lpName))
        return std::nullopt; // resources are named by number only
    return static_cast<UINT>(reinterpret_cast<uintptr_t>(lpName));
}

// The string of the lookup order, or of one module.
std::optional<std::string> FindString(const std::vector<std::shared_ptr<Pack>>& packs, UINT id) {
    auto data = FindData(packs, platform::ResourceType::String, id);
    if (!data)
        return std::nullopt;
    return std::string(data->begin(), data->end());
}

// Length of the longest prefix of at most `limit` bytes that ends on a character boundary of GB18030 text.
std::size_t CutAtCharacter(const std::string& text, std::size_t limit) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[pos]);
        std::size_t len = 1;
        if (lead >= 0x81 && lead <= 0xFE && pos + 1 < text.size()) {
            unsigned char next = static_cast<unsigned char>(text[pos + 1]);
            len = (next >= 0x30 && next <= 0x39) ? 4 : 2;
        }
        if (pos + len > limit)
            break;
        pos += len;
    }
    return std::min(pos, text.size());
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------

HINSTANCE LoadLibrary(LPCTSTR lpLibFileName) {
    if (!lpLibFileName || !*lpLibFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    std::string native = platform::NativePath(lpLibFileName);
    std::string name = Lower(FileNameOf(native));
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.failures.count(name)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return NULL;
    }
    if (name == "dll_serial.dll")
        return Handle(kSerialHandle);
    uintptr_t key = OpenLocked(r, native);
    return key ? Handle(key) : NULL;
}

BOOL FreeLibrary(HMODULE hLibModule) {
    uintptr_t key = Key(hLibModule);
    if (key == kSerialHandle)
        return TRUE;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.packs.find(key);
    if (it == r.packs.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The program's own pack keeps the reference the registry holds for it.
    if (key == r.own && it->second->references <= 1)
        return TRUE;
    ReleaseLocked(r, key);
    return TRUE;
}

HINSTANCE AfxLoadLibrary(LPCTSTR lpszModuleName) {
    return LoadLibrary(lpszModuleName);
}

BOOL AfxFreeLibrary(HINSTANCE hInstLib) {
    return FreeLibrary(hInstLib);
}

void AfxSetResourceHandle(HINSTANCE hInstResource) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.current = Key(hInstResource);
}

HINSTANCE AfxGetResourceHandle() {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return Handle(r.current != 0 ? r.current : OwnLocked(r));
}

HINSTANCE AfxGetInstanceHandle() {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return Handle(OwnLocked(r));
}

HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType) {
    auto id = IdOf(lpszName);
    auto type = TypeOf(lpszType);
    if (id && type)
        for (const auto& pack : SearchOrder())
            if (FindIn(*pack, *type, *id))
                return Handle(pack->handle);
    return AfxGetResourceHandle();
}

HINSTANCE AfxFindResourceHandle(UINT nID, LPCTSTR lpszType) {
    return AfxFindResourceHandle(MAKEINTRESOURCE(nID), lpszType);
}

HRSRC FindResource(HMODULE hModule, LPCTSTR lpName, LPCTSTR lpType) {
    auto id = IdOf(lpName);
    auto type = TypeOf(lpType);
    auto pack = PackOf(hModule);
    if (!id || !type || !pack) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    const platform::PackEntry* found = pack->view->Find(*type, *id);
    const platform::PackEntry* e = Sound(*pack, found);
    if (!e) {
        SetLastError(found ? kErrorBadModuleFormat : ERROR_FILE_NOT_FOUND);
        return NULL;
    }
    return reinterpret_cast<HRSRC>(const_cast<platform::PackEntry*>(e));
}

namespace {

// The entry behind a resource handle, when it belongs to the module's pack and is sound.
const platform::PackEntry* EntryOf(const std::shared_ptr<Pack>& pack, HRSRC hResInfo) {
    if (!pack || !hResInfo)
        return nullptr;
    const auto& entries = pack->view->Entries();
    auto* e = reinterpret_cast<const platform::PackEntry*>(hResInfo);
    std::less<const platform::PackEntry*> before;
    if (entries.empty() || before(e, entries.data()) || !before(e, entries.data() + entries.size()))
        return nullptr;
    return Sound(*pack, e);
}

} // namespace

HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) {
    auto pack = PackOf(hModule);
    const platform::PackEntry* e = EntryOf(pack, hResInfo);
    if (!e) {
        SetLastError(ERROR_INVALID_HANDLE);
        return NULL;
    }
    return pack->bytes.get() + e->offset;
}

LPVOID LockResource(HGLOBAL hResData) {
    return hResData;
}

DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo) {
    const platform::PackEntry* e = EntryOf(PackOf(hModule), hResInfo);
    if (!e) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return e->size;
}

BOOL FreeResource(HGLOBAL) {
    return FALSE;
}

int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
    if (!lpBuffer || cchBufferMax <= 0)
        return 0;
    auto text = FindString(Only(hInstance), uID);
    if (!text) {
        lpBuffer[0] = '\0';
        return 0;
    }
    std::size_t n = CutAtCharacter(*text, static_cast<std::size_t>(cchBufferMax - 1));
    std::memcpy(lpBuffer, text->data(), n);
    lpBuffer[n] = '\0';
    return static_cast<int>(n);
}

BOOL CString::LoadString(UINT nID) {
    auto text = FindString(SearchOrder(), nID);
    if (!text) {
        Empty();
        return FALSE;
    }
    *this = CString(text->data(), static_cast<int>(text->size()));
    return TRUE;
}

namespace {

// "%1" and "%2" replaced by the arguments in one pass, so an argument's own '%' is never read as a
// placeholder.
void FormatStrings(CString& rString, UINT nIDS, const std::vector<LPCTSTR>& args) {
    auto text = FindString(SearchOrder(), nIDS);
    if (!text) {
        rString.Empty();
        return;
    }
    std::string out;
    for (std::size_t i = 0; i < text->size(); ++i) {
        char c = (*text)[i];
        if (c == '%' && i + 1 < text->size()) {
            char d = (*text)[i + 1];
            std::size_t index = static_cast<std::size_t>(d - '1');
            if (d >= '1' && d <= '9' && index < args.size()) {
                if (args[index] && !IS_INTRESOURCE(args[index]))
                    out += args[index];
                ++i;
                continue;
            }
        }
        out += c;
    }
    rString = CString(out.data(), static_cast<int>(out.size()));
}

} // namespace

void AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1) {
    FormatStrings(rString, nIDS, {lpsz1});
}

void AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2) {
    FormatStrings(rString, nIDS, {lpsz1, lpsz2});
}

// ---------------------------------------------------------------------------------------------------------------

namespace platform {

std::optional<DialogTemplate> LoadDialogTemplate(UINT id) {
    return FindTyped<DialogTemplate>(SearchOrder(), ResourceType::Dialog, id, DecodeDialog);
}
std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE hInstance, UINT id) {
    return FindTyped<DialogTemplate>(Only(hInstance), ResourceType::Dialog, id, DecodeDialog);
}
std::optional<MenuTemplate> LoadMenuTemplate(UINT id) {
    return FindTyped<MenuTemplate>(SearchOrder(), ResourceType::Menu, id, DecodeMenu);
}
std::optional<MenuTemplate> LoadMenuTemplate(HINSTANCE hInstance, UINT id) {
    return FindTyped<MenuTemplate>(Only(hInstance), ResourceType::Menu, id, DecodeMenu);
}
std::optional<ToolbarTemplate> LoadToolbarTemplate(UINT id) {
    return FindTyped<ToolbarTemplate>(SearchOrder(), ResourceType::Toolbar, id, DecodeToolbar);
}
std::optional<ToolbarTemplate> LoadToolbarTemplate(HINSTANCE hInstance, UINT id) {
    return FindTyped<ToolbarTemplate>(Only(hInstance), ResourceType::Toolbar, id, DecodeToolbar);
}
std::optional<AcceleratorTable> LoadAcceleratorTable(UINT id) {
    return FindTyped<AcceleratorTable>(SearchOrder(), ResourceType::Accelerator, id, DecodeAccelerators);
}
std::optional<AcceleratorTable> LoadAcceleratorTable(HINSTANCE hInstance, UINT id) {
    return FindTyped<AcceleratorTable>(Only(hInstance), ResourceType::Accelerator, id, DecodeAccelerators);
}
std::optional<std::vector<BYTE>> LoadBitmapBits(UINT id) {
    return FindData(SearchOrder(), ResourceType::Bitmap, id);
}
std::optional<std::vector<BYTE>> LoadBitmapBits(HINSTANCE hInstance, UINT id) {
    return FindData(Only(hInstance), ResourceType::Bitmap, id);
}
std::optional<CursorData> LoadCursorData(UINT id) {
    return FindTyped<CursorData>(SearchOrder(), ResourceType::Cursor, id, DecodeCursor);
}
std::optional<CursorData> LoadCursorData(HINSTANCE hInstance, UINT id) {
    return FindTyped<CursorData>(Only(hInstance), ResourceType::Cursor, id, DecodeCursor);
}
std::optional<IconData> LoadIconData(UINT id) {
    return FindTyped<IconData>(SearchOrder(), ResourceType::Icon, id, DecodeIcon);
}
std::optional<IconData> LoadIconData(HINSTANCE hInstance, UINT id) {
    return FindTyped<IconData>(Only(hInstance), ResourceType::Icon, id, DecodeIcon);
}

void SetOwnResourcePackPath(const std::string& path) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.own != 0 && r.own != kEmptyInstanceHandle)
        ReleaseLocked(r, r.own);
    if (r.current == r.own)
        r.current = 0;
    r.own = 0;
    r.ownPath = path;
}

void SetLoadLibraryFailure(const std::string& fileName, bool fail) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::string name = Lower(fileName);
    if (fail)
        r.failures.insert(name);
    else
        r.failures.erase(name);
}

void ResetResourceModules() {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.packs.clear();
    r.current = 0;
    r.own = 0;
    r.ownPath.clear();
    r.failures.clear();
}

} // namespace platform
