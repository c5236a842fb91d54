// The Win32 base vocabulary: fixed-width integer names, opaque handles, the small structures and the
// word/byte/colour macros, plus ASSERT and friends. Widths are those of 32-bit Windows (LONG and DWORD are 32
// bits) except the pointer-sized types, which hold a pointer here. Window-message and control structures live
// in ui.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <strings.h>

// ---------------------------------------------------------------------------------------------------------------
// Integer and pointer types
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;
typedef unsigned int UINT;
typedef int INT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef short SHORT;
typedef unsigned short USHORT;
typedef char CHAR;
typedef unsigned char UCHAR;
// Any non-zero BOOL is true, but TRUE is only 1, so a test such as b == TRUE misses other true
// values.
typedef int BOOL;
// A single byte, unlike the int-sized BOOL, so the two do not share a layout inside structures.
typedef BYTE BOOLEAN;
typedef float FLOAT;
typedef double DOUBLE;
typedef void VOID;
typedef long long LONGLONG;
typedef unsigned long long ULONGLONG;
typedef int64_t INT64;
typedef uint64_t UINT64;
typedef uint64_t DWORD64;
typedef int32_t INT32;
typedef uint32_t UINT32;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef ULONG_PTR SIZE_T;
typedef UINT_PTR WPARAM;
// WPARAM is unsigned while LPARAM and LRESULT are signed, all pointer-sized.
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
// Signed 32 bits; SUCCEEDED and FAILED below test only its sign.
typedef LONG HRESULT;
// RGB below lays it out as 0x00BBGGRR.
typedef DWORD COLORREF;
typedef WORD ATOM;
typedef DWORD LCID;
typedef WORD LANGID;
typedef double DATE;
// 16-bit code unit of Windows' wide strings (only met in file formats here).
typedef char16_t WCHAR;

// Every TCHAR name is the narrow char, so _T, TEXT and _TEXT pass literals through unchanged and
// the _tcs names map to plain C functions.
typedef char TCHAR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* LPTSTR;
typedef const char* LPCTSTR;
typedef char* PSTR;
typedef const char* PCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef void* PVOID;
typedef BYTE* LPBYTE;
typedef BYTE* PBYTE;
typedef WORD* LPWORD;
typedef WORD* PWORD;
typedef DWORD* LPDWORD;
typedef DWORD* PDWORD;
typedef LONG* LPLONG;
typedef LONG* PLONG;
typedef int* LPINT;
typedef int* PINT;
typedef UINT* PUINT;
typedef UINT* LPUINT;
typedef BOOL* LPBOOL;
typedef BOOL* PBOOL;

#define _T(x) x
#define TEXT(x) x
#define _TEXT(x) x

#ifndef TRUE
// Guarded so that a definition made earlier by another header is kept.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef NULL
#define NULL nullptr
#endif

#define CONST const
#define WINAPI
#define CALLBACK
#define PASCAL
#define APIENTRY
#define AFXAPI
#define AFX_CDECL
#define AFX_NOVTABLE
#define AFX_EXT_CLASS
#define AFX_INLINE inline
#define afx_msg
#define DEBUG_NEW new
#define UNREFERENCED_PARAMETER(p) ((void)(p))

#define MAX_PATH 260
// All 32 bits set, the largest DWORD.
#define INFINITE 0xFFFFFFFFu

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_FAIL ((HRESULT)0x80004005)
// The cast to signed HRESULT makes the top bit the failure flag: E_FAIL (0x80004005) is negative
// and fails, while S_FALSE (1) succeeds like S_OK.
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

// ---------------------------------------------------------------------------------------------------------------
// Handles: each kind is its own opaque pointer type, so a brush cannot be passed where a pen is wanted.
// HANDLE, HGDIOBJ and HGLOBAL are untyped, as in Win32, and every typed GDI handle converts to HGDIOBJ.
#define QUARN_DECLARE_HANDLE(name)                                                                           \
    struct name##__ {                                                                                        \
        int unused;                                                                                          \
    };                                                                                                       \
    typedef struct name##__* name

// Untyped: every typed handle converts to HANDLE implicitly, but going back to a typed handle
// needs a cast.
typedef void* HANDLE;
typedef HANDLE* LPHANDLE;
typedef void* HGDIOBJ;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
QUARN_DECLARE_HANDLE(HWND);
QUARN_DECLARE_HANDLE(HDC);
QUARN_DECLARE_HANDLE(HBITMAP);
QUARN_DECLARE_HANDLE(HBRUSH);
QUARN_DECLARE_HANDLE(HPEN);
QUARN_DECLARE_HANDLE(HFONT);
QUARN_DECLARE_HANDLE(HRGN);
QUARN_DECLARE_HANDLE(HPALETTE);
QUARN_DECLARE_HANDLE(HINSTANCE);
QUARN_DECLARE_HANDLE(HMENU);
QUARN_DECLARE_HANDLE(HICON);
QUARN_DECLARE_HANDLE(HACCEL);
QUARN_DECLARE_HANDLE(HKEY);
QUARN_DECLARE_HANDLE(HRSRC);
QUARN_DECLARE_HANDLE(HIMAGELIST);
QUARN_DECLARE_HANDLE(HTREEITEM);
QUARN_DECLARE_HANDLE(HDROP);
// HMODULE and HINSTANCE are one type, as are HCURSOR and HICON, so overloads cannot tell these
// apart.
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
typedef HKEY* PHKEY;

// All bits set and not null, so a test against null does not catch it.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

// POSITION: the iteration cursor of the list and map collections (and of the document/view lists of ui).
struct QUARN_POSITION__ {
    int unused;
};
typedef QUARN_POSITION__* POSITION;
// A marker pointer with all bits set, distinct from null.
#define BEFORE_START_POSITION ((POSITION)(LONG_PTR)-1)

// ---------------------------------------------------------------------------------------------------------------
// Word, byte and colour helpers
constexpr WORD LOWORD(ULONG_PTR l) {
    // The argument widens to ULONG_PTR first, so a negative int wraps before masking: LOWORD(-1)
    // is 0xFFFF.
    return (WORD)(l & 0xFFFF);
}
constexpr WORD HIWORD(ULONG_PTR l) {
    // Only bits 16..31 are taken; higher bits of a 64-bit value are dropped.
    return (WORD)((l >> 16) & 0xFFFF);
}
constexpr BYTE LOBYTE(ULONG_PTR w) {
    return (BYTE)(w & 0xFF);
}
constexpr BYTE HIBYTE(ULONG_PTR w) {
    return (BYTE)((w >> 8) & 0xFF);
}
constexpr WORD MAKEWORD(ULONG_PTR lo, ULONG_PTR hi) {
    // lo becomes the low byte: MAKEWORD(0x34, 0x12) is 0x1234.
    return (WORD)((lo & 0xFF) | ((hi & 0xFF) << 8));
}
constexpr LONG MAKELONG(ULONG_PTR lo, ULONG_PTR hi) {
    // Each half is masked to 16 bits, and the DWORD-to-LONG step wraps: MAKELONG(0, 0x8000) is
    // -2147483648.
    return (LONG)(DWORD)((lo & 0xFFFF) | ((hi & 0xFFFF) << 16));
}
constexpr WPARAM MAKEWPARAM(ULONG_PTR lo, ULONG_PTR hi) {
    return (WPARAM)(DWORD)MAKELONG(lo, hi);
}
// Going through DWORD zero-extends, so where LPARAM is 64 bits MAKELPARAM(0, 0xFFFF) is the
// positive 0xFFFF0000, not negative.
constexpr LPARAM MAKELPARAM(ULONG_PTR lo, ULONG_PTR hi) {
    return (LPARAM)(DWORD)MAKELONG(lo, hi);
}
constexpr LRESULT MAKELRESULT(ULONG_PTR lo, ULONG_PTR hi) {
    return (LRESULT)(DWORD)MAKELONG(lo, hi);
}
// Signed coordinates packed in an LPARAM (mouse messages).
constexpr int GET_X_LPARAM(LPARAM lp) {
    // The cast to short restores the sign: a low word of 0xFFFF gives -1, where LOWORD alone gives
    // 65535.
    return (int)(short)LOWORD((ULONG_PTR)lp);
}
constexpr int GET_Y_LPARAM(LPARAM lp) {
    return (int)(short)HIWORD((ULONG_PTR)lp);
}

constexpr COLORREF RGB(ULONG_PTR r, ULONG_PTR g, ULONG_PTR b) {
    // Red is the low byte: RGB(255, 128, 0) is 0x000080FF; each channel is masked to 8 bits, so
    // 256 becomes 0.
    return (COLORREF)((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr BYTE GetRValue(COLORREF c) {
    return (BYTE)(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return (BYTE)((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return (BYTE)((c >> 16) & 0xFF);
}
constexpr COLORREF PALETTERGB(ULONG_PTR r, ULONG_PTR g, ULONG_PTR b) {
    // The same bytes as RGB with 0x02 in the top byte; the Get*Value helpers read only the low
    // three bytes and return the same channels for both.
    return 0x02000000u | RGB(r, g, b);
}

// A resource id travels in a name pointer's place; such a "pointer" is never dereferenced.
#define MAKEINTRESOURCE(i) ((LPTSTR)(ULONG_PTR)(WORD)(i))
#define MAKEINTRESOURCEA(i) MAKEINTRESOURCE(i)
// True for any value below 0x10000, which MAKEINTRESOURCE always yields as it cuts the id to 16
// bits: MAKEINTRESOURCE(0x10001) is id 1.
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)

// Primary language in the low 10 bits, sublanguage in the top 6; PRIMARYLANGID masks with 0x3ff
// and SUBLANGID shifts by 10, each undoing its half.
#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))
#define PRIMARYLANGID(lgid) ((WORD)(lgid)&0x3ff)
#define SUBLANGID(lgid) ((WORD)(lgid) >> 10)

inline int MulDiv(int nNumber, int nNumerator, int nDenominator) {
    // -1 is also a genuine result, as MulDiv(-1, 1, 1) shows, so a caller cannot tell a zero
    // denominator or overflow from it.
    if (nDenominator == 0)
        return -1;
    // Rounds half away from zero, as the Win32 call does.
    long long v = (long long)nNumber * nNumerator;
    // The product is formed in long long, where two int factors cannot overflow.
    long long r = v / nDenominator;
    long long rem = v % nDenominator;
    // Rounds outward when twice the remainder reaches the divisor: MulDiv(5, 1, 2) is 2 rem 1, so
    // 3; MulDiv(-5, 1, 2) is -2 rem -1, so -3. Negating in long long keeps INT32_MIN as divisor
    // from overflowing.
    if (2 * (rem < 0 ? -rem : rem) >= (nDenominator < 0 ? -(long long)nDenominator : nDenominator))
        r += ((v < 0) != (nDenominator < 0)) ? -1 : 1;
    if (r > INT32_MAX || r < INT32_MIN)
        return -1;
    return (int)r;
}

#define ZeroMemory(p, n) std::memset((p), 0, (n))
// memset takes the fill value second, so FillMemory's trailing v is moved into place.
#define FillMemory(p, n, v) std::memset((p), (v), (n))
// memcpy needs non-overlapping ranges; use MoveMemory, which maps to memmove, when they may
// overlap.
#define CopyMemory(d, s, n) std::memcpy((d), (s), (n))
#define MoveMemory(d, s, n) std::memmove((d), (s), (n))

// TCHAR string routines of the Windows C library over the byte string.
#define _tcslen strlen
#define _tcscpy strcpy
#define _tcsncpy strncpy
#define _tcscat strcat
#define _tcsncat strncat
#define _tcscmp strcmp
#define _tcsncmp strncmp
#define _tcsicmp strcasecmp
#define _tcsnicmp strncasecmp
#define _tcschr strchr
#define _tcsrchr strrchr
#define _tcsstr strstr
#define _tcstol strtol
#define _tcstoul strtoul
#define _tcstod strtod
// atoi reports no error: text without leading digits gives 0.
#define _ttoi atoi
#define _ttol atol
#define _tstoi atoi
#define _tstof atof
#define _stricmp strcasecmp
#define _strnicmp strncasecmp
#define stricmp strcasecmp
#define strnicmp strncasecmp
#define lstrlen(s) ((int)strlen(s))
#define lstrcpy strcpy
// Copies at most n - 1 characters and writes the terminator at d[n - 1] when n > 0: lstrcpyn(buf,
// "hello", 3) leaves "he". With n <= 0 nothing is written. d and n expand more than once, so side
// effects repeat.
#define lstrcpyn(d, s, n) (strncpy((d), (s), (n) > 0 ? (n)-1 : 0), (n) > 0 ? ((d)[(n)-1] = 0, (d)) : (d))
#define lstrcat strcat
#define lstrcmp strcmp
#define lstrcmpi strcasecmp

// ---------------------------------------------------------------------------------------------------------------
// Structures
struct POINT {
    LONG x;
    LONG y;
};
typedef POINT* LPPOINT;
typedef POINT* PPOINT;
typedef const POINT* LPCPOINT;

struct POINTS {
    SHORT x;
    SHORT y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};
typedef SIZE* LPSIZE;
typedef SIZE* PSIZE;
typedef SIZE SIZEL;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;
typedef RECT* PRECT;
typedef const RECT* LPCRECT;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;
typedef MSG* PMSG;

struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
typedef NMHDR* LPNMHDR;

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek; // 0 = Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
typedef SYSTEMTIME* LPSYSTEMTIME;

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
typedef FILETIME* LPFILETIME;

// The anonymous struct and u name the same halves; LowPart comes first, so it overlays the low 32
// bits of QuadPart only on a little-endian machine.
union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        // Signed here, unlike the unsigned HighPart of ULARGE_INTEGER.
        LONG HighPart;
    };
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};
typedef LARGE_INTEGER* PLARGE_INTEGER;

union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    };
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    ULONGLONG QuadPart;
};
typedef ULARGE_INTEGER* PULARGE_INTEGER;

// Device-independent bitmap headers: byte-exact little-endian layouts as stored in .bmp files and resources.
#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType; // "BM"
    // Packing to 2 puts bfSize right after bfType, at offset 2; natural alignment would put it at
    // 4 and make the struct 16 bytes instead of 2 + 4 + 2 + 2 + 4 = 14.
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14, "BITMAPFILEHEADER must be 14 bytes");
typedef BITMAPFILEHEADER* LPBITMAPFILEHEADER;

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
// 4 + 4 + 4 + 2 + 2 + 6 * 4 = 40 with no padding, since the two WORDs together fill one 4-byte
// slot.
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER must be 40 bytes");
typedef BITMAPINFOHEADER* LPBITMAPINFOHEADER;
typedef BITMAPINFOHEADER* PBITMAPINFOHEADER;

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
static_assert(sizeof(RGBQUAD) == 4, "RGBQUAD must be 4 bytes");
typedef RGBQUAD* LPRGBQUAD;

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // Declared with one entry, so sizeof(BITMAPINFO) is 44, the header plus one RGBQUAD; any
    // further colour entries lie past the declared array.
    RGBQUAD bmiColors[1];
};
typedef BITMAPINFO* LPBITMAPINFO;
typedef BITMAPINFO* PBITMAPINFO;

#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
#define BI_BITFIELDS 3
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};
typedef BITMAP* LPBITMAP;
typedef BITMAP* PBITMAP;

#define LF_FACESIZE 32
struct LOGFONT {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // A fixed 32-byte field, so a name terminated inside it holds at most 31 characters.
    char lfFaceName[LF_FACESIZE];
};
typedef LOGFONT* LPLOGFONT;
typedef LOGFONT* PLOGFONT;
typedef LOGFONT LOGFONTA;

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
typedef PALETTEENTRY* LPPALETTEENTRY;

struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    // One declared entry, so sizeof(LOGPALETTE) is 8: the two WORDs plus a single PALETTEENTRY.
    PALETTEENTRY palPalEntry[1];
};
typedef LOGPALETTE* LPLOGPALETTE;
typedef LOGPALETTE* PLOGPALETTE;

struct TEXTMETRIC {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
typedef TEXTMETRIC* LPTEXTMETRIC;

struct OSVERSIONINFO {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];
};
typedef OSVERSIONINFO* LPOSVERSIONINFO;

struct OSVERSIONINFOEX {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
};
typedef OSVERSIONINFOEX* LPOSVERSIONINFOEX;
#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

struct STARTUPINFO {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
typedef STARTUPINFO* LPSTARTUPINFO;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout;
    DWORD ReadTotalTimeoutMultiplier;
    DWORD ReadTotalTimeoutConstant;
    DWORD WriteTotalTimeoutMultiplier;
    DWORD WriteTotalTimeoutConstant;
};
typedef COMMTIMEOUTS* LPCOMMTIMEOUTS;

struct COMSTAT {
    DWORD fCtsHold : 1;
    DWORD fDsrHold : 1;
    DWORD fRlsdHold : 1;
    DWORD fXoffHold : 1;
    DWORD fXoffSent : 1;
    DWORD fEof : 1;
    DWORD fTxim : 1;
    // Seven one-bit flags plus 25 reserved bits fill exactly one 32-bit DWORD ahead of the two
    // counters.
    DWORD fReserved : 25;
    DWORD cbInQue;
    DWORD cbOutQue;
};
typedef COMSTAT* LPCOMSTAT;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* PSECURITY_ATTRIBUTES;

// The socket address types are the POSIX ones (same 16-byte layout); <netinet/in.h> completes them.
typedef struct sockaddr_in SOCKADDR_IN;
typedef struct sockaddr SOCKADDR;
typedef struct sockaddr_in* PSOCKADDR_IN;
typedef struct sockaddr_in* LPSOCKADDR_IN;
typedef struct sockaddr* LPSOCKADDR;

// ---------------------------------------------------------------------------------------------------------------
// Diagnostics. ASSERT and ASSERT_VALID check in debug builds (NDEBUG not defined) and are not evaluated
// otherwise; VERIFY always evaluates its expression; TRACE compiles its arguments and prints nothing. _DEBUG
// is not defined by the layer.
namespace platform {
// Reports a failed assertion on stderr and aborts.
[[noreturn]] void AssertFailed(const char* file, int line, const char* expression);
// Does nothing with its arguments, but as a function call TRACE still evaluates each of them, side
// effects included.
template <class... A> inline void TraceIgnore(const A&...) {}
} // namespace platform

#ifndef NDEBUG
#define QUARN_DEBUG 1
// #f turns the expression's source text into the message, and __FILE__ and __LINE__ name the place
// of the ASSERT itself.
#define ASSERT(f) ((f) ? (void)0 : ::platform::AssertFailed(__FILE__, __LINE__, #f))
#define VERIFY(f) ASSERT(f)
// The comma operator orders the steps: a null p aborts in ASSERT before AssertValid would be
// called through it.
#define ASSERT_VALID(p) (ASSERT((p) != nullptr), (p)->AssertValid())
#else
// Not evaluated, but the names in it count as used, so release builds stay warning-free.
#define ASSERT(f) ((void)sizeof(!(f)))
// Release builds keep the expression and its side effects and drop only the check.
#define VERIFY(f) ((void)(f))
// sizeof does not evaluate p, so AssertValid is never called in release builds.
#define ASSERT_VALID(p) ((void)sizeof(p))
#endif
// Built on ASSERT, so in release builds IsKindOf is not called.
#define ASSERT_KINDOF(class_name, p) ASSERT((p)->IsKindOf(RUNTIME_CLASS(class_name)))
#define TRACE(...) ::platform::TraceIgnore(__VA_ARGS__)
#define TRACE0(s) ::platform::TraceIgnore(s)
#define TRACE1(s, a) ::platform::TraceIgnore(s, a)
#define TRACE2(s, a, b) ::platform::TraceIgnore(s, a, b)
#define TRACE3(s, a, b, c) ::platform::TraceIgnore(s, a, b, c)
