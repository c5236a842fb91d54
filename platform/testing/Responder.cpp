// The responder and the dialog driver. The responder sits on the layer's hooks: the modal-dialog hook (after
// OnInitDialog, before the dialog's loop), the idle-wait hook (a loop that would wait for ever), the
// message-box, file-dialog and print-dialog hooks.
#include "platform/testing/Responder.h"

#include "platform/gdi/Printer.h"
#include "platform/os/MemoryMap.h"
#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/View.h"
#include "platform/ui/WinThread.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <strings.h>

namespace platform::test {

// An invalid handle gives the default state: empty strings, all flags FALSE, check 0. The check
// state is read only for the "Button" class, compared without case. The focus test uses GetFocus,
// so it holds only for the calling thread's focus.
ControlState ReadControl(HWND hWnd) {
    ControlState s;
    if (!::IsWindow(hWnd))
        return s;
    s.className = platform::GetWindowClassName(hWnd);
    CWnd* w = CWnd::FromHandle(hWnd);
    w->GetWindowText(s.text);
    s.enabled = ::IsWindowEnabled(hWnd);
    s.visible = ::IsWindowVisible(hWnd);
    s.focused = ::GetFocus() == hWnd;
    if (s.className.CompareNoCase("Button") == 0)
        s.check = (int)::SendMessage(hWnd, BM_GETCHECK, 0, 0);
    ::GetWindowRect(hWnd, &s.rect);
    return s;
}

// ---------------------------------------------------------------------------------------------------------------
// DialogDriver

namespace {

// Searches the direct children first and only then descends into each child in z-order, so a
// direct child beats a nested one with the same id. Controls on pages inside the dialog are found
// this way. Returns null when none matches.
HWND FindControl(HWND parent, int id) {
    for (HWND h = ::GetTopWindow(parent); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(h) == id)
            return h;
    }
    for (HWND h = ::GetTopWindow(parent); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (HWND inner = FindControl(h, id))
            return inner;
    }
    return nullptr;
}

} // namespace

// With no template id given, the id is taken from the window's own CDialog, when the handle maps
// to a permanent one.
DialogDriver::DialogDriver(HWND hDlg, UINT templateId) : m_hDlg(hDlg), m_templateId(templateId) {
    if (!m_templateId) {
        if (auto* d = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hDlg)))
            m_templateId = d->GetTemplateId();
    }
}

CWnd* DialogDriver::Dialog() const {
    return CWnd::FromHandle(m_hDlg);
}

CString DialogDriver::Caption() const {
    CString s;
    if (CWnd* w = Dialog())
        w->GetWindowText(s);
    return s;
}

bool DialogDriver::Has(int id) const {
    return FindControl(m_hDlg, id) != nullptr;
}

// Looks only at direct children and returns the first Static whose style type is SS_ICON.
HWND DialogDriver::IconControl() const {
    for (HWND h = ::GetTopWindow(m_hDlg); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        char cls[32] = {};
        ::GetClassName(h, cls, sizeof cls);
        if (strcasecmp(cls, "Static") == 0 && (::GetWindowLong(h, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            return h;
    }
    return nullptr;
}

// A missing control is reported as a non-fatal failure and returns null; every caller returns
// early on null.
HWND DialogDriver::Control(int id) const {
    HWND h = FindControl(m_hDlg, id);
    if (!h)
        ADD_FAILURE() << "dialog " << m_templateId << " has no control " << id;
    return h;
}

ControlState DialogDriver::Read(int id) const {
    return ReadControl(Control(id));
}

// WM_NEXTDLGCTL with lParam TRUE takes wParam as the control handle. It goes to the control's own
// parent, which may be a page rather than the dialog.
void DialogDriver::Focus(int id) {
    HWND h = Control(id);
    if (!h)
        return;
    ::SendMessage(::GetParent(h), WM_NEXTDLGCTL, (WPARAM)h, TRUE);
    Pump();
}

// All the text is selected first. An empty text is then cleared with Delete, while any other text
// is typed over the selection key by key, so the edit's notifications fire.
void DialogDriver::Type(int id, const char* text) {
    HWND h = Control(id);
    if (!h)
        return;
    Focus(id);
    ::SendMessage(h, EM_SETSEL, 0, -1);
    if (!text || !*text) {
        platform::test::PressKey(VK_DELETE);
        return;
    }
    platform::test::Type(text);
}

// Pumps even when the control is missing.
void DialogDriver::SetText(int id, const char* text) {
    if (HWND h = Control(id))
        ::SetWindowText(h, text);
    Pump();
}

// An invisible control is reported as a failure but still clicked at its centre.
void DialogDriver::Click(int id) {
    HWND h = Control(id);
    if (!h)
        return;
    if (!::IsWindowVisible(h))
        ADD_FAILURE() << "dialog " << m_templateId << ": control " << id << " is not visible";
    platform::test::Click(h, Centre(h));
}

void DialogDriver::Press(UINT vk, UINT modifiers) {
    platform::test::PressKey(vk, modifiers);
}

// CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE a user's choice would bring is
// sent by hand. The list box below does the same with LBN_SELCHANGE.
void DialogDriver::SelectComboIndex(int id, int index) {
    HWND h = Control(id);
    if (!h)
        return;
    Focus(id);
    ::SendMessage(h, CB_SETCURSEL, (WPARAM)index, 0);
    ::SendMessage(::GetParent(h), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(h), CBN_SELCHANGE), (LPARAM)h);
    Pump();
}

void DialogDriver::SelectListIndex(int id, int index) {
    HWND h = Control(id);
    if (!h)
        return;
    Focus(id);
    ::SendMessage(h, LB_SETCURSEL, (WPARAM)index, 0);
    ::SendMessage(::GetParent(h), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(h), LBN_SELCHANGE), (LPARAM)h);
    Pump();
}

// The layer's EndModal is tried first; EndDialog is used only when that returns false.
void DialogDriver::End(int result) {
    if (!platform::EndModal(m_hDlg, result))
        ::EndDialog(m_hDlg, result);
    Pump();
}

platform::Surface DialogDriver::Snapshot() const {
    return platform::test::Snapshot(m_hDlg);
}

// ---------------------------------------------------------------------------------------------------------------
// Responder

Responder::Responder() {
    // Failures are non-fatal by default, so the test goes on after one.
    m_report = [](const std::string& what) { ADD_FAILURE() << what; };
    // Each hook lambda captures this; the destructor clears every hook, so none is called after
    // the responder is gone.
    platform::SetModalDialogHook([this](CDialog* pDialog, UINT id) { HandleDialog(pDialog, id); });
    platform::SetIdleWaitHook([this] { return OnIdleWait(); });
    platform::SetMessageBoxHook([this](const platform::MessageBoxRecord& box) { return OnBox(box); });
    // Answers are used in queue order. An unexpected dialog and a handler that returns nothing
    // both come back as an empty CString.
    platform::SetFileDialogHook([this](const platform::FileDialogRequest& r) -> std::optional<CString> {
        if (m_fileAnswers.empty()) {
            Fail("unexpected file dialog (" + std::string(r.bOpen ? "open" : "save") + ", \"" +
                 (const char*)r.initialName + "\")");
            return CString();
        }
        const FileDialogHandler handler = m_fileAnswers.front();
        m_fileAnswers.pop_front();
        const std::optional<CString> a = handler(r);
        return a ? *a : CString();
    });
    // With nothing queued the hook returns nullopt, without a failure. A page range is set only
    // when from > 0 and to >= from: 2 to 5 sets PD_PAGENUMS with those pages, while 0 or 3 to 1
    // leaves the dialog's range alone.
    platform::SetPrintDialogHook([this](CPrintDialog& dlg) -> std::optional<bool> {
        if (m_printAnswers.empty())
            return std::nullopt;
        PrintAnswer a = m_printAnswers.front();
        m_printAnswers.pop_front();
        if (!a.accept)
            return false;
        dlg.m_strOutputPath = a.output;
        if (a.from > 0 && a.to >= a.from) {
            dlg.m_pd.Flags |= PD_PAGENUMS;
            dlg.m_pd.nFromPage = (WORD)a.from;
            dlg.m_pd.nToPage = (WORD)a.to;
        }
        return true;
    });
}

Responder::~Responder() {
    platform::SetModalDialogHook(nullptr);
    platform::SetIdleWaitHook(nullptr);
    platform::SetMessageBoxHook(nullptr);
    platform::SetFileDialogHook(nullptr);
    platform::SetPrintDialogHook(nullptr);
}

// The failure is kept for Failures() before it goes to the reporter, which may be unset.
void Responder::Fail(const std::string& what) {
    m_failures.push_back(what);
    if (m_report)
        m_report(what);
}

// A later handler for the same template replaces the earlier one.
void Responder::OnDialog(UINT templateId, Handler handler) {
    m_handlers[templateId] = std::move(handler);
}

void Responder::Expect(UINT templateId, Handler handler) {
    m_expected[templateId].push_back(std::move(handler));
}

void Responder::ExpectMessageBox(const std::string& textFragment, int answer) {
    m_boxExpected.push_back(BoxExpectation{textFragment, answer});
}

void Responder::ExpectFileDialog(std::optional<CString> answer) {
    m_fileAnswers.push_back([answer](const platform::FileDialogRequest&) { return answer; });
}

void Responder::ExpectFileDialog(FileDialogHandler handler) {
    m_fileAnswers.push_back(std::move(handler));
}

void Responder::ExpectPrintDialog(bool accept, const CString& outputPath, int fromPage, int toPage) {
    m_printAnswers.push_back(PrintAnswer{accept, outputPath, fromPage, toPage});
}

// Templates never seen count 0.
int Responder::DialogCount(UINT templateId) const {
    auto it = m_counts.find(templateId);
    return it == m_counts.end() ? 0 : it->second;
}

// Dialog queues are reported but left in place, so a second call reports them again. Box and file
// queues are cleared after reporting, and queued print answers are not checked.
bool Responder::VerifyAllAnswered() {
    bool ok = true;
    for (auto& [id, queue] : m_expected) {
        if (!queue.empty()) {
            Fail("expected dialog " + std::to_string(id) + " never came (" + std::to_string(queue.size()) +
                 " left)");
            ok = false;
        }
    }
    for (const BoxExpectation& b : m_boxExpected) {
        Fail("expected message box \"" + b.fragment + "\" never came");
        ok = false;
    }
    if (!m_fileAnswers.empty()) {
        Fail("expected file dialog never came");
        ok = false;
    }
    m_boxExpected.clear();
    m_fileAnswers.clear();
    return ok;
}

// The count goes up even for an unexpected dialog. A queued Expect handler is used once and
// removed; otherwise the standing OnDialog handler is copied. With neither, the failure names the
// template and caption, and the dialog ends with IDCANCEL.
void Responder::HandleDialog(CDialog* pDialog, UINT templateId) {
    ++m_counts[templateId];
    Handler handler;
    auto q = m_expected.find(templateId);
    if (q != m_expected.end() && !q->second.empty()) {
        handler = std::move(q->second.front());
        q->second.pop_front();
    } else if (auto h = m_handlers.find(templateId); h != m_handlers.end()) {
        handler = h->second;
    }
    DialogDriver driver(pDialog->GetSafeHwnd(), templateId);
    if (!handler) {
        Fail("unexpected modal dialog " + std::to_string(templateId) + " \"" + (const char*)driver.Caption() +
             "\"");
        pDialog->EndDialog(IDCANCEL);
        return;
    }
    handler(driver);
}

// Returns true once it has acted, false to keep waiting. The topmost modal dialog is cancelled, or
// destroyed when EndModal fails. With no modal dialog and no running worker, nothing can arrive,
// so the loop is stopped with a quit message.
bool Responder::OnIdleWait() {
    const auto& stack = platform::ModalStack();
    if (!stack.empty()) {
        const platform::ModalContext& c = stack.back();
        Fail("modal dialog " + std::to_string(c.templateId) + " \"" + (const char*)c.caption +
             "\" was left unanswered");
        if (!platform::EndModal(c.hwnd, IDCANCEL))
            ::DestroyWindow(c.hwnd);
        return true;
    }
    if (platform::RunningWorkerThreadCount() > 0)
        return false; // a worker may still post: wait for it
    Fail("the window thread waits for messages that can never come (virtual time does not move by itself)");
    PostQuitMessage(-1);
    return true;
}

// Only the front expectation is tried, so a box that does not contain its fragment is never
// matched against later ones. An unexpected box with no default answer fails, then is answered by
// its type: MB_OK gives IDOK, MB_YESNO gives IDNO, and any other type (MB_OKCANCEL,
// MB_YESNOCANCEL) gives IDCANCEL. Every box is recorded with the answer it got.
std::optional<int> Responder::OnBox(const platform::MessageBoxRecord& box) {
    std::string text = (const char*)box.text;
    std::optional<int> answer;
    if (!m_boxExpected.empty() && text.find(m_boxExpected.front().fragment) != std::string::npos) {
        answer = m_boxExpected.front().answer;
        m_boxExpected.pop_front();
    } else if (m_defaultBox) {
        answer = *m_defaultBox;
    } else {
        Fail("unexpected message box \"" + text + "\"");
        UINT type = box.type & MB_TYPEMASK;
        answer = (type == MB_OK) ? IDOK : (type == MB_YESNO ? IDNO : IDCANCEL);
    }
    platform::MessageBoxRecord r = box;
    r.answer = *answer;
    m_boxes.push_back(r);
    return answer;
}

} // namespace platform::test
