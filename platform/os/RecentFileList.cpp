// Entries are kept full (platform::FullPath: '/' separators, "." and ".." taken out), so the same file added
// twice through different spellings of its path takes one entry.
#include "platform/os/RecentFileList.h"

#include "platform/core/File.h"
#include "platform/os/Folders.h"
#include "platform/os/Profile.h"

#include <optional>
#include <stdexcept>
#include <utility>

// A null section or entry format becomes an empty string. A size of zero or less gives a list with
// no slots, on which Add does nothing.
CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                                 int nMaxDispLen)
    : m_nStart(nStart), m_strSectionName(lpszSection ? lpszSection : ""),
      m_strEntryFormat(lpszEntryFormat ? lpszEntryFormat : ""), m_nMaxDisplayLength(nMaxDispLen),
      m_arrNames(nSize > 0 ? (size_t)nSize : 0) {}

CRecentFileList::~CRecentFileList() = default;

CString& CRecentFileList::operator[](int nIndex) {
    if (nIndex < 0 || nIndex >= GetSize())
        throw std::out_of_range("CRecentFileList index");
    return m_arrNames[(size_t)nIndex];
}

const CString& CRecentFileList::operator[](int nIndex) const {
    if (nIndex < 0 || nIndex >= GetSize())
        throw std::out_of_range("CRecentFileList index");
    return m_arrNames[(size_t)nIndex];
}

// Moves the path to slot 0 and shifts the entries before its old slot down by one. For [a,b,c,d],
// adding c gives [c,a,b,d], and adding e gives [e,a,b,c], where d falls off the end.
void CRecentFileList::Add(LPCTSTR lpszPathName) {
    if (!lpszPathName || !*lpszPathName || m_arrNames.empty())
        return;
    const CString path = platform::FullPath(lpszPathName);
    // A path that is not in the list starts the shift from the last slot, so the oldest entry is
    // overwritten.
    size_t found = m_arrNames.size() - 1;
    for (size_t i = 0; i < m_arrNames.size(); ++i) {
        if (m_arrNames[i] == path) {
            found = i;
            break;
        }
    }
    for (size_t i = found; i > 0; --i)
        m_arrNames[i] = m_arrNames[i - 1];
    m_arrNames[0] = path;
}

void CRecentFileList::Remove(int nIndex) {
    if (nIndex < 0 || nIndex >= GetSize())
        return;
    // Later entries move up one slot and the last slot is cleared, so the list keeps its size.
    for (size_t i = (size_t)nIndex; i + 1 < m_arrNames.size(); ++i)
        m_arrNames[i] = m_arrNames[i + 1];
    m_arrNames.back().Empty();
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                     BOOL bAtLeastName) const {
    if (nIndex < 0 || nIndex >= GetSize() || m_arrNames[(size_t)nIndex].IsEmpty())
        return FALSE;
    const CString& path = m_arrNames[(size_t)nIndex];
    if (lpszCurDir && nCurDir > 0) {
        CString folder(lpszCurDir, nCurDir);
        // Trailing '/' characters are removed so that the folder can match PathFolder's result,
        // but a lone "/" is kept for files at the root.
        while (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == '/')
            folder = folder.Left(folder.GetLength() - 1);
        CString fileFolder = platform::PathFolder(path);
        if (fileFolder == folder) {
            strName = platform::PathFileName(path);
            return TRUE;
        }
    }
    // Files outside the current folder are shown through AbbreviatePath, limited to
    // m_nMaxDisplayLength.
    strName = platform::AbbreviatePath(path, m_nMaxDisplayLength, bAtLeastName != FALSE);
    return TRUE;
}

platform::ProfileStore* CRecentFileList::Store() const {
    // A store set on this list takes precedence over the application profile. With neither,
    // ReadList and WriteList do nothing.
    return m_pStore ? m_pStore : platform::GetAppProfile();
}

void CRecentFileList::ReadList() {
    platform::ProfileStore* store = Store();
    if (!store)
        return;
    for (size_t i = 0; i < m_arrNames.size(); ++i) {
        CString entry;
        // Entry names are numbered from 1; a format of "File%d" gives "File1", "File2" and so on.
        // A missing entry reads as "", which leaves its slot empty.
        entry.Format(m_strEntryFormat, (int)i + 1);
        m_arrNames[i] = store->GetString(m_strSectionName, entry, "");
    }
}

void CRecentFileList::WriteList() {
    platform::ProfileStore* store = Store();
    if (!store || m_strSectionName.IsEmpty())
        return;
    std::vector<std::pair<CString, std::optional<CString>>> entries;
    for (size_t i = 0; i < m_arrNames.size(); ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, (int)i + 1);
        // Empty slots are removed from the section rather than written as empty strings. All slots
        // go out in one locked WriteStrings call.
        if (m_arrNames[i].IsEmpty())
            entries.emplace_back(entry, std::nullopt);
        else
            entries.emplace_back(entry, m_arrNames[i]);
    }
    store->WriteStrings(m_strSectionName, entries);
}

namespace platform {

CString AbbreviatePath(const CString& path, int nMaxLength, bool bAtLeastName) {
    if (path.GetLength() <= nMaxLength)
        return path;
    std::string_view text = path.View();
    // Components after an optional leading '/'.
    bool rooted = !text.empty() && text[0] == '/';
    std::vector<std::string_view> parts;
    size_t pos = rooted ? 1 : 0;
    // Using <= keeps a trailing '/' as an empty last component, which makes the name empty.
    while (pos <= text.size()) {
        size_t slash = text.find('/', pos);
        size_t end = slash == std::string_view::npos ? text.size() : slash;
        parts.push_back(text.substr(pos, end - pos));
        if (slash == std::string_view::npos)
            break;
        pos = slash + 1;
    }
    std::string_view name = parts.back();
    // For "/home/u/docs/a.txt" with a limit of 16, the head is "/home/...". "/home/.../docs/a.txt"
    // (20) is too long, so "/home/.../a.txt" (15) is returned. The second component is always
    // replaced by "...".
    if (parts.size() >= 3) {
        std::string head = (rooted ? "/" : "") + std::string(parts[0]) + "/...";
        // Keep as many trailing folders as fit, dropping the ones next to the head first.
        for (size_t first = 2; first < parts.size(); ++first) {
            std::string candidate = head;
            for (size_t i = first; i < parts.size(); ++i) {
                candidate += '/';
                candidate += parts[i];
            }
            if ((int)candidate.size() <= nMaxLength)
                return CString(candidate);
        }
    }
    // If no shortened form fits, or there are fewer than three components, the file name is
    // returned. It is returned even when it is too long if bAtLeastName is set; otherwise the
    // result is empty.
    if ((int)name.size() <= nMaxLength || bAtLeastName)
        return CString(name);
    return CString();
}

} // namespace platform
