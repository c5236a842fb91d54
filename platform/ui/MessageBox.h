// Message boxes and the beep. Every box is recorded (text, caption, type, answer); a hook (the testing
// module) may answer it without a window. Otherwise the box is a modal dialog built in memory: the icon of
// its type (MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONASTERISK: the standard icons of
// LoadIcon) at the left, the text to its right, and the buttons of its type (OK, OK/Cancel, Yes/No,
// Yes/No/Cancel, Retry/Cancel, Abort/Retry/Ignore); it sounds its icon's MessageBeep as it shows. The
// framework's own texts (data exchange, documents) come from the program's string table under MFC's ids, with
// English defaults.
#pragma once

#include "platform/core/String.h"
#include "platform/ui/Messages.h"

#include <functional>
#include <optional>
#include <vector>

// Caption: the application's title. nIDHelp is accepted.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The text is string nIDPrompt of the program.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
BOOL MessageBeep(UINT uType);

// The framework's string ids (MFC's numbers), looked up in the program's string table.
constexpr UINT AFX_IDP_INVALID_FILENAME = 0xF100;
constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 0xF101;
constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 0xF102;
constexpr UINT AFX_IDP_ASK_TO_SAVE = 0xF103;
constexpr UINT AFX_IDP_FAILED_TO_CREATE_DOC = 0xF104;
constexpr UINT AFX_IDP_FILE_TOO_LARGE = 0xF105;
constexpr UINT AFX_IDP_FAILED_TO_START_PRINT = 0xF106;
constexpr UINT AFX_IDP_FAILED_TO_LAUNCH_HELP = 0xF107;
constexpr UINT AFX_IDP_INTERNAL_FAILURE = 0xF108;
constexpr UINT AFX_IDP_COMMAND_FAILURE = 0xF109;
constexpr UINT AFX_IDP_FAILED_MEMORY_ALLOC = 0xF10A;
constexpr UINT AFX_IDP_PARSE_INT = 0xF110;
constexpr UINT AFX_IDP_PARSE_REAL = 0xF111;
constexpr UINT AFX_IDP_PARSE_INT_RANGE = 0xF112;
constexpr UINT AFX_IDP_PARSE_REAL_RANGE = 0xF113;
constexpr UINT AFX_IDP_PARSE_STRING_SIZE = 0xF114;
constexpr UINT AFX_IDP_PARSE_RADIO_BUTTON = 0xF115;
constexpr UINT AFX_IDP_PARSE_BYTE = 0xF116;
constexpr UINT AFX_IDP_PARSE_UINT = 0xF117;
constexpr UINT AFX_IDP_FILE_NOT_FOUND = 0xF122;
constexpr UINT AFX_IDP_ARCH_BADFORMAT = 0xF133;

namespace platform {

struct MessageBoxRecord {
    CString text;
    CString caption;
    UINT type = MB_OK;
    int answer = 0;
    HWND owner = nullptr;
};

// Answers a box without showing it (nothing: show the box). The hook runs on the window thread.
using MessageBoxHook = std::function<std::optional<int>(const MessageBoxRecord& box)>;
void SetMessageBoxHook(MessageBoxHook hook);
// Every box shown or answered since the last clear, with its answer.
std::vector<MessageBoxRecord> MessageBoxLog();
void ClearMessageBoxLog();

// Beeps since the last reset, and a hook told of each one.
int BeepCount();
void ResetBeepCount();
using BeepHook = std::function<void(UINT uType)>;
void SetBeepHook(BeepHook hook);

// The box itself (what AfxMessageBox, CWnd::MessageBox and ::MessageBox end in).
int ShowMessageBox(HWND hOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType);

// A framework text, "%1" and "%2" replaced when given. The framework's texts are its own, never looked up in
// a program's string table: the programs' resource libraries hold texts of their own under those ids
// (QuarnLAD's "Voltage 2-10V" where the framework keeps "Invalid filename.").
CString FrameworkString(UINT nID, LPCTSTR lpsz1 = nullptr, LPCTSTR lpsz2 = nullptr);

// The caption of boxes without one: the application's title (set by the application).
void SetDefaultMessageBoxCaption(const CString& caption);
CString DefaultMessageBoxCaption();

} // namespace platform
