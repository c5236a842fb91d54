// The recent-file list: a fixed number of paths, most recent first, kept in a section of the application's
// profile as "File1".."FileN" (or another entry format). This is its storage side; the menu side, UpdateMenu,
// is defined by the ui module, which owns CCmdUI and menus.
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <vector>

class CCmdUI;

namespace platform {
class ProfileStore;
}

constexpr int AFX_ABBREV_FILENAME_LEN = 30;

class CRecentFileList {
public:
    // nStart: the command id of the first menu entry; lpszEntryFormat: a printf format taking the entry
    // number (1-based), e.g. "File%d"; nSize: the number of entries; nMaxDispLen: the menu text length limit.
    CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                    int nMaxDispLen = AFX_ABBREV_FILENAME_LEN);
    ~CRecentFileList();

    // The number of entries (the capacity, as MFC counts); entries past the used ones are empty.
    int GetSize() const { return (int)m_arrNames.size(); }
    CString& operator[](int nIndex);
    const CString& operator[](int nIndex) const;

    // Puts the path at the front: a path already listed (same text, case-sensitive, after the layer's path
    // rules) moves up; otherwise every entry moves down and the last drops out. A relative path is made
    // absolute.
    void Add(LPCTSTR lpszPathName);
    // Removes entry nIndex; the ones after it move up.
    void Remove(int nIndex);
    // The menu text of entry nIndex: the bare file name when the file is in lpszCurDir (nCurDir bytes long),
    // else the path shortened to the display limit by replacing middle folders with "...". With bAtLeastName
    // the file name is shown even when it alone exceeds the limit. FALSE for an empty entry.
    BOOL GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                        BOOL bAtLeastName = TRUE) const;
    // Fills the menu from nStart on (defined by the ui module).
    void UpdateMenu(CCmdUI* pCmdUI);
    // Read and write the section of the application's profile (platform::GetAppProfile, or the store given to
    // SetProfileStore); without a store they do nothing.
    void ReadList();
    void WriteList();

    // Ours: the store to use instead of the application's profile (tests, or a second profile).
    void SetProfileStore(platform::ProfileStore* pStore) { m_pStore = pStore; }

    UINT m_nStart;
    CString m_strSectionName;
    CString m_strEntryFormat;
    int m_nMaxDisplayLength;
    CString m_strOriginal; // the original menu text of the first entry, kept by UpdateMenu
    std::vector<CString> m_arrNames;

private:
    platform::ProfileStore* Store() const;
    platform::ProfileStore* m_pStore = nullptr;
};

namespace platform {
// The display rule of GetDisplayName for one path: "/home/.../folder/name.gfb" style, at most nMaxLength
// bytes; the separators of the path are kept.
CString AbbreviatePath(const CString& path, int nMaxLength, bool bAtLeastName);
} // namespace platform
