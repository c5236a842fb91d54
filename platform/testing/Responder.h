// Answers what a program asks the user while a test runs: modal dialogs (by template id, through a driver
// that reads controls, types, clicks and ends the dialog), message boxes (by text), file and print dialogs.
// Anything unexpected fails the test with what it was (template id and caption, box text) and is answered
// with Cancel, so a test never hangs on a question nobody answers.
#pragma once

#include "platform/core/String.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CWnd;
class CDialog;
class CPrintDialog;

namespace platform::test {

struct ControlState {
    CString className;
    CString text;
    BOOL enabled = FALSE;
    BOOL visible = FALSE;
    BOOL focused = FALSE;
    int check = 0; // buttons: BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE
    RECT rect{};   // screen coordinates
};
ControlState ReadControl(HWND hWnd);

// Drives one dialog (modal, inside the responder's handler, or modeless, after the fact) as a user would.
class DialogDriver {
public:
    explicit DialogDriver(HWND hDlg, UINT templateId = 0);

    HWND Window() const { return m_hDlg; }
    CWnd* Dialog() const;
    UINT TemplateId() const { return m_templateId; }
    CString Caption() const;

    // The control with this id anywhere in the dialog (pages included); a missing one fails the test.
    HWND Control(int id) const;
    bool Has(int id) const;
    // The dialog's picture of an icon (a static of style SS_ICON, as a message box shows beside its text);
    // NULL when it has none.
    HWND IconControl() const;
    ControlState Read(int id) const;
    CString Text(int id) const { return Read(id).text; }
    BOOL IsEnabled(int id) const { return Read(id).enabled; }
    BOOL IsVisible(int id) const { return Read(id).visible; }
    int Checked(int id) const { return Read(id).check; }
    BOOL HasFocus(int id) const { return Read(id).focused; }

    // The focus to a control, as Tab would put it there (an edit's text gets selected).
    void Focus(int id);
    // Replaces an edit's text key by key (focus, select all, type), with its notifications.
    void Type(int id, const char* text);
    // WM_SETTEXT on the control, as a program would (the edit still notifies EN_CHANGE).
    void SetText(int id, const char* text);
    // A mouse click at the control's centre.
    void Click(int id);
    // A key to whatever has the focus.
    void Press(UINT vk, UINT modifiers = 0);
    // A user's choice in a combo or list box: the selection changes and the parent hears of it.
    void SelectComboIndex(int id, int index);
    void SelectListIndex(int id, int index);
    void Ok() { Click(IDOK); }
    void Cancel() { Click(IDCANCEL); }
    // Ends the dialog with the result without a button.
    void End(int result);
    platform::Surface Snapshot() const;

private:
    HWND m_hDlg;
    UINT m_templateId;
};

class Responder {
public:
    using Handler = std::function<void(DialogDriver&)>;
    using FailureReporter = std::function<void(const std::string&)>;

    Responder();
    ~Responder();
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;

    // Every modal dialog of the template goes to the handler.
    void OnDialog(UINT templateId, Handler handler);
    // The next modal dialog of the template goes to this handler (queued, in order; before OnDialog ones).
    void Expect(UINT templateId, Handler handler);
    // The next message box whose text contains the fragment gets the answer (boxes are answered in order).
    void ExpectMessageBox(const std::string& textFragment, int answer);
    // Boxes nobody expected: answered with this (recorded, not a failure) when set, else a failure.
    void SetDefaultMessageBoxAnswer(std::optional<int> answer) { m_defaultBox = answer; }
    // The next file dialog: a path (as typed) or nothing for Cancel.
    void ExpectFileDialog(std::optional<CString> answer);
    // The next file dialog goes to this handler, which sees what the dialog shows (its start folder, name,
    // filter) and answers as above.
    using FileDialogHandler = std::function<std::optional<CString>(const platform::FileDialogRequest& request)>;
    void ExpectFileDialog(FileDialogHandler handler);
    // The next print or print set-up dialog: accepted (with an output file when given) or cancelled.
    void ExpectPrintDialog(bool accept, const CString& outputPath = CString(), int fromPage = 0,
                           int toPage = 0);

    int DialogCount(UINT templateId) const;
    const std::vector<platform::MessageBoxRecord>& Boxes() const { return m_boxes; }
    const std::vector<std::string>& Failures() const { return m_failures; }
    // Fails the test for every expectation still waiting; true when none waits.
    bool VerifyAllAnswered();
    // Where failures go (default: a non-fatal GoogleTest failure).
    void SetFailureReporter(FailureReporter reporter) { m_report = std::move(reporter); }

private:
    void Fail(const std::string& what);
    void HandleDialog(CDialog* pDialog, UINT templateId);
    bool OnIdleWait();
    std::optional<int> OnBox(const platform::MessageBoxRecord& box);

    struct BoxExpectation {
        std::string fragment;
        int answer;
    };
    struct PrintAnswer {
        bool accept;
        CString output;
        int from, to;
    };
    std::map<UINT, Handler> m_handlers;
    std::map<UINT, std::deque<Handler>> m_expected;
    std::map<UINT, int> m_counts;
    std::deque<BoxExpectation> m_boxExpected;
    std::optional<int> m_defaultBox;
    std::deque<FileDialogHandler> m_fileAnswers;
    std::deque<PrintAnswer> m_printAnswers;
    std::vector<platform::MessageBoxRecord> m_boxes;
    std::vector<std::string> m_failures;
    FailureReporter m_report;
};

} // namespace platform::test
