// Reading data files and finding what a save replaces, without the file system's traps.
//
// Data files (model files, settings, resource packs, font and code tables, the hand-over file, link settings)
// are read through OpenRegularFile: only a regular file of a bounded size is ever read. A FIFO is opened
// without waiting for a writer and a device is refused by its type before it is opened, and the opened
// descriptor is checked again, so a settings file linked to /dev/zero or a FIFO put in place of a model file
// reads as a file that cannot be read, never as a hang or an endless read. Callers go on as they do when the
// file is missing.
//
// Saves (CMirrorFile, platform::WriteFileAtomically) write a temporary beside the file they replace and
// rename it over that file; ResolveSaveTarget says which file that is when the name given is a symbolic link.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace platform {

// Flags of OpenRegularFile.
enum RegularFileFlags : unsigned {
    kRegularFileNoFollow = 1, // a symbolic link at the path is refused (ELOOP), never followed
    kRegularFileOwnOnly = 2,  // a file that belongs to another user is refused (EPERM)
};

// Opens the file at nativePath (a file-system path, see NativePath) for reading when it is a regular file of
// at most nMaxBytes. Returns the descriptor (close-on-exec, reads block as usual) and fills *pStat with the
// opened file's status when asked. On failure returns -1 with errno: what open(2) or stat(2) say (ENOENT for
// a missing file), EISDIR for a folder, EINVAL for anything else that is no regular file (FIFO, device,
// socket), EFBIG for a file larger than nMaxBytes.
int OpenRegularFile(const std::string& nativePath, std::uint64_t nMaxBytes, unsigned flags = 0,
                    struct stat* pStat = nullptr);

// The whole content of such a file. False with errno as OpenRegularFile, EIO on a read error, and EFBIG when
// the file grew past nMaxBytes while it was read; bytes is then empty.
bool ReadRegularFile(const std::string& nativePath, std::uint64_t nMaxBytes, std::string& bytes,
                     unsigned flags = 0, struct stat* pStat = nullptr);
bool ReadRegularFile(const std::string& nativePath, std::uint64_t nMaxBytes, std::vector<std::uint8_t>& bytes,
                     unsigned flags = 0, struct stat* pStat = nullptr);

// Such a file mapped read only (MAP_PRIVATE), for large data read in pieces (font faces). A mapping shows what
// the file holds when a page is first read, not a copy taken at the open: a file shortened while mapped makes a
// later read of the lost pages fault (SIGBUS), and one rewritten in place changes under the reader. So only a
// file that the package manager alone changes is mapped: owned by root and writable by nobody else (mode
// without group or other write). Package managers replace such a file by a rename, which leaves a mapped copy
// as it was. Any other file, e.g. one in a user's own folder that a copy may overwrite in place, is refused with
// EPERM, and the caller reads it with ReadRegularFile instead.
class MappedFile {
public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    ~MappedFile();

    const std::uint8_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

private:
    friend bool MapRegularFile(const std::string&, std::uint64_t, MappedFile&);
    void Release() noexcept;
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
};

// Maps the file at nativePath when it is a regular file of at most nMaxBytes (OpenRegularFile's checks) that
// only root can change (see MappedFile). False with errno as OpenRegularFile, EPERM for a file others than root
// could change, ENODATA for a file whose status gives 0 bytes (empty, or sized only by reading it, as /proc's),
// or what mmap(2) says (e.g. ENODEV on a file system that cannot map); the mapping is then empty.
bool MapRegularFile(const std::string& nativePath, std::uint64_t nMaxBytes, MappedFile& mapping);

// Such a file as a read-only stdio stream; in text mode a CR before LF is dropped, as platform::fopen does.
// NULL with errno as OpenRegularFile.
FILE* OpenRegularFileStream(const std::string& nativePath, std::uint64_t nMaxBytes, bool textMode = true);

// The file a save to nativePath replaces: the path itself, or, when it is a symbolic link, the path the link
// names, followed through further links (a relative link is taken from the folder of the link). A link whose
// file does not exist yet gives that file's path, so the save creates it there and the link keeps pointing
// at it. False with errno ELOOP after 40 links, or what readlink(2) says.
bool ResolveSaveTarget(const std::string& nativePath, std::string& target);

// The umask of the process, read without changing it (022 when it cannot be read).
mode_t CurrentUmask();

} // namespace platform
