// The profile and the registry, kept in INI-style files under the configuration folder: one file per registry
// key of an application (<config>/<key>.ini, the application's sections prefixed by its profile name) and one
// file for the machine-wide keys the programs read and write (<config>/registry.ini, sections named after the
// key path, "HKEY_LOCAL_MACHINE\SOFTWARE\..."). Reading forgives damage: a line that cannot be understood is
// skipped. Reading takes time linear in the file's size (names are looked up through hash maps). Every write
// is one locked read-modify-write (flock on "<file>.lock"), re-reads the file under the lock and replaces it
// atomically, so two programs or threads writing different entries never lose each other's.
//
// File format: "[section]" lines and "name=value" lines; ';' or '#' starts a comment line. Text is stored as
// its bytes with '%' escapes for what would break a line (%0A for a line feed; %25 for a '%' before two hex
// digits, any other '%' stays as it is). A value "dword:0000002a" is a REG_DWORD, "hex:01,02" a REG_BINARY,
// "hex(N):..." any other type; anything else is a REG_SZ. The default value of a registry key is the entry
// "@".
#pragma once

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"
#include "platform/os/Errors.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

typedef LONG LSTATUS;
typedef DWORD REGSAM;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_EXECUTE = 0x20019;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(ULONG_PTR{0x80000000});
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(ULONG_PTR{0x80000001});
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(ULONG_PTR{0x80000002});
inline const HKEY HKEY_USERS = reinterpret_cast<HKEY>(ULONG_PTR{0x80000003});

// The registry calls, answered from <config>/registry.ini. A key exists when it was created or has a sub-key;
// values are REG_SZ, REG_DWORD or anything else kept as bytes. A key opened without KEY_SET_VALUE refuses
// writes and one opened without KEY_QUERY_VALUE refuses reads (ERROR_ACCESS_DENIED). Results are Win32 error
// codes.
LSTATUS RegOpenKeyEx(HKEY hKey, LPCTSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
LSTATUS RegOpenKey(HKEY hKey, LPCTSTR lpSubKey, PHKEY phkResult);
LSTATUS RegCreateKey(HKEY hKey, LPCTSTR lpSubKey, PHKEY phkResult);
LSTATUS RegCreateKeyEx(HKEY hKey, LPCTSTR lpSubKey, DWORD Reserved, LPTSTR lpClass, DWORD dwOptions,
                       REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                       LPDWORD lpdwDisposition);
LSTATUS RegCloseKey(HKEY hKey);
// Sets the default value of the sub-key (created when missing); dwType must be REG_SZ.
LSTATUS RegSetValue(HKEY hKey, LPCTSTR lpSubKey, DWORD dwType, LPCTSTR lpData, DWORD cbData);
// REG_SZ data is taken up to its first zero byte (cbData normally counts the terminator); REG_DWORD needs 4
// bytes.
LSTATUS RegSetValueEx(HKEY hKey, LPCTSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                      DWORD cbData);
// The default value of the sub-key ("" when the key has none). *lpcbData counts the terminator.
LSTATUS RegQueryValue(HKEY hKey, LPCTSTR lpSubKey, LPTSTR lpData, PLONG lpcbData);
// REG_SZ data comes with its terminator. With lpData NULL only the size is reported; a buffer too small gives
// ERROR_MORE_DATA and the size needed.
LSTATUS RegQueryValueEx(HKEY hKey, LPCTSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                        LPDWORD lpcbData);
// Value number dwIndex in file order; ERROR_NO_MORE_ITEMS past the last. *lpcchValueName: buffer size in,
// name length (without the terminator) out.
LSTATUS RegEnumValue(HKEY hKey, DWORD dwIndex, LPTSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                     LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
LSTATUS RegDeleteValue(HKEY hKey, LPCTSTR lpValueName);
// Deletes a key that has no sub-keys.
LSTATUS RegDeleteKey(HKEY hKey, LPCTSTR lpSubKey);

namespace platform {

// A store file larger than this is not read (it reads as empty and refuses writes), nor is anything that is
// no regular file. Real files hold a few kilobytes; 200,000 entries take about 6 MB.
inline constexpr std::uint64_t kMaxProfileFileBytes = 64u * 1024u * 1024u;

// One typed value: REG_SZ data is the text without a terminator, REG_DWORD data its 4 little-endian bytes.
struct ProfileValue {
    DWORD type = REG_SZ;
    std::string data;

    static ProfileValue String(std::string_view text) { return {REG_SZ, std::string(text)}; }
    static ProfileValue Dword(DWORD value);
    static ProfileValue Binary(const void* bytes, size_t count);
    // REG_DWORD's number; nullopt for another type.
    std::optional<DWORD> AsDword() const;
    bool operator==(const ProfileValue&) const = default;
};

struct NamedValue {
    CString name;
    ProfileValue value;
};

// One INI-style store file. Section and entry names match without regard to ASCII case and keep the spelling
// of their first writer. Readers see the file as it is on disk (re-read when it changed); a value that is not
// there gives the default. Writes return FALSE (and leave the file as it was) when the file cannot be read,
// locked or replaced. Safe to use from several threads.
class ProfileStore {
public:
    // filePath follows the layer's path rules. Every section name given to this object is prefixed by
    // sectionPrefix + "\" when the prefix is not empty.
    explicit ProfileStore(const char* filePath, const char* sectionPrefix = "");
    ~ProfileStore();
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    // The store of an application's registry key: <config>/<key>.ini, sections prefixed by the profile name
    // (MFC's HKEY_CURRENT_USER\Software\<key>\<profile name>\<section>). Characters that cannot be in a file
    // name become '_'.
    static std::unique_ptr<ProfileStore> ForRegistryKey(const char* registryKey, const char* profileName);

    CString GetPath() const;

    // The MFC profile calls. GetInt reads a REG_DWORD, or a REG_SZ that holds a whole decimal number.
    CString GetString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr) const;
    UINT GetInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) const;
    BOOL GetBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, std::vector<BYTE>& bytes) const;
    // A NULL entry removes the whole section; a NULL value removes the entry.
    BOOL WriteString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    BOOL WriteInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    BOOL WriteBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const BYTE* pData, UINT nBytes);
    BOOL DeleteEntry(LPCTSTR lpszSection, LPCTSTR lpszEntry);
    BOOL DeleteSection(LPCTSTR lpszSection);
    // Writes several entries of one section in one locked write; an entry paired with nullopt is removed.
    BOOL WriteStrings(LPCTSTR lpszSection,
                      const std::vector<std::pair<CString, std::optional<CString>>>& entries);

    // Entry names of a section in file order.
    std::vector<CString> GetSectionEntries(LPCTSTR lpszSection) const;
    std::vector<CString> GetSectionNames() const;
    bool HasSection(LPCTSTR lpszSection) const;

    // Typed values, for the registry.
    std::optional<ProfileValue> GetValue(LPCTSTR lpszSection, LPCTSTR lpszEntry) const;
    std::vector<NamedValue> GetValues(LPCTSTR lpszSection) const;
    BOOL SetValue(LPCTSTR lpszSection, LPCTSTR lpszEntry, const ProfileValue& value);
    // Creates an empty section when missing.
    BOOL CreateSection(LPCTSTR lpszSection);

private:
    struct State;
    std::string FullSection(LPCTSTR lpszSection) const;

    std::unique_ptr<State> m_state;
    std::string m_prefix;
};

// The profile of the running application (CWinApp::SetRegistryKey installs it; the application owns it).
// CRecentFileList reads and writes through it. NULL until installed.
void SetAppProfile(ProfileStore* store);
ProfileStore* GetAppProfile();

// The store behind the registry calls: <config>/registry.ini, re-opened when the configuration folder
// changes.
std::shared_ptr<ProfileStore> GetRegistryStore();

// A key answered by code instead of the store, read-only: "Hardware\DeviceMap\SerialComm" under
// HKEY_LOCAL_MACHINE is answered this way by the serial module with its port map (value data "COMn"). The
// values are taken when the key is opened. An empty function removes the provider. Without a provider the key
// does not exist.
using RegistryKeyProvider = std::function<std::vector<NamedValue>()>;
void SetRegistryKeyProvider(HKEY hRoot, LPCTSTR lpSubKey, RegistryKeyProvider provider);

// Removes every provider (test reset).
void ResetRegistryKeyProviders();

// Open registry key handles (for fixtures that check nothing leaked).
size_t OpenRegistryKeyCount();

} // namespace platform
