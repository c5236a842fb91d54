// Data exchange between a dialog's controls and its members, and CWnd::UpdateData. Numbers are parsed
// strictly: optional blanks, the number, optional blanks, nothing else, and the value must fit its type (an
// overflow is a bad number rather than a wrapped one). The decimal point is always '.'.
#include "platform/ui/DataExchange.h"

#include "platform/core/Exception.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowTable.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// Per thread, the window whose UpdateData is running on it, or null; NotifyLockoutWindow reads it.
thread_local HWND t_lockout = nullptr;

CString WindowText(HWND h) {
    int n = ::GetWindowTextLength(h);
    // One extra character for the terminator. got may come back shorter than n, and a negative
    // result is clamped to an empty string.
    std::string buf((size_t)n + 1, '\0');
    int got = ::GetWindowText(h, buf.data(), n + 1);
    return CString(buf.data(), std::max(got, 0));
}

void SetTextIfDifferent(HWND h, const CString& text) {
    // The text is compared first, so a control already showing the text is not rewritten.
    if (WindowText(h) != text)
        ::SetWindowText(h, text);
}

const char* SkipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

// Text is accepted only if it is blanks, a base-10 number and blanks, with errno cleared first
// because strtoll sets it only on error. For a short field, "40000" exceeds hi = 32767 and fails,
// and "12x" fails on the x.
bool ParseSigned(const CString& text, long long lo, long long hi, long long* out) {
    const char* p = SkipBlanks(text);
    if (!*p)
        return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(p, &end, 10);
    if (end == p || errno == ERANGE || *SkipBlanks(end) || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

bool ParseUnsigned(const CString& text, unsigned long long hi, unsigned long long* out) {
    const char* p = SkipBlanks(text);
    // strtoull would accept a minus sign and negate the result, so "-1" would become the largest
    // value; a leading '-' is rejected up front. A '+' is still accepted.
    if (!*p || *p == '-')
        return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(p, &end, 10);
    if (end == p || errno == ERANGE || *SkipBlanks(end) || v > hi)
        return false;
    *out = v;
    return true;
}

bool ParseReal(const CString& text, double* out) {
    const char* p = SkipBlanks(text);
    if (!*p)
        return false;
    char* end = nullptr;
    double v = std::strtod(p, &end);
    // isfinite rejects the "inf" and "nan" forms strtod accepts, and an overflow to infinity.
    if (end == p || *SkipBlanks(end) || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

// Shows the prompt, then Fail throws, so control never comes back to the caller.
[[noreturn]] void FailWith(CDataExchange* pDX, UINT nID, LPCTSTR a = nullptr, LPCTSTR b = nullptr) {
    AfxMessageBox(platform::FrameworkString(nID, a, b), MB_ICONEXCLAMATION);
    pDX->Fail();
}

template <class T> void TextSigned(CDataExchange* pDX, int nIDC, T& value) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v;
        // The bounds come from T, so each field type gets its own range, and the cast on the next
        // line cannot wrap.
        if (!ParseSigned(WindowText(h), std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), &v))
            FailWith(pDX, AFX_IDP_PARSE_INT);
        value = (T)v;
    } else {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld", (long long)value);
        SetTextIfDifferent(h, buf);
    }
}

template <class T> void TextUnsigned(CDataExchange* pDX, int nIDC, T& value, UINT nIDPrompt) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        unsigned long long v;
        if (!ParseUnsigned(WindowText(h), std::numeric_limits<T>::max(), &v))
            FailWith(pDX, nIDPrompt);
        value = (T)v;
    } else {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%llu", (unsigned long long)value);
        SetTextIfDifferent(h, buf);
    }
}

template <class T> void TextReal(CDataExchange* pDX, int nIDC, T& value, int digits) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double v;
        // The value is parsed as a double and checked against T's own maximum. For a float, "1e39"
        // parses as a double but exceeds FLT_MAX and fails.
        if (!ParseReal(WindowText(h), &v) || std::fabs(v) > (double)std::numeric_limits<T>::max())
            FailWith(pDX, AFX_IDP_PARSE_REAL);
        value = (T)v;
    } else {
        char buf[64];
        // FLT_DIG or DBL_DIG significant digits with %g, so a float shows at most 6 digits.
        std::snprintf(buf, sizeof buf, "%.*g", digits, (double)value);
        SetTextIfDifferent(h, buf);
    }
}

// Checks only when saving, and reports the bounds formatted as numbers in the message.
template <class T> void RangeSigned(CDataExchange* pDX, T value, T lo, T hi) {
    if (!pDX->m_bSaveAndValidate || (value >= lo && value <= hi))
        return;
    char a[32], b[32];
    std::snprintf(a, sizeof a, "%lld", (long long)lo);
    std::snprintf(b, sizeof b, "%lld", (long long)hi);
    FailWith(pDX, AFX_IDP_PARSE_INT_RANGE, a, b);
}

template <class T> void RangeUnsigned(CDataExchange* pDX, T value, T lo, T hi) {
    if (!pDX->m_bSaveAndValidate || (value >= lo && value <= hi))
        return;
    char a[32], b[32];
    std::snprintf(a, sizeof a, "%llu", (unsigned long long)lo);
    std::snprintf(b, sizeof b, "%llu", (unsigned long long)hi);
    FailWith(pDX, AFX_IDP_PARSE_INT_RANGE, a, b);
}

void RangeReal(CDataExchange* pDX, double value, double lo, double hi, int digits) {
    if (!pDX->m_bSaveAndValidate || (value >= lo && value <= hi))
        return;
    char a[64], b[64];
    std::snprintf(a, sizeof a, "%.*g", digits, lo);
    std::snprintf(b, sizeof b, "%.*g", digits, hi);
    FailWith(pDX, AFX_IDP_PARSE_REAL_RANGE, a, b);
}

} // namespace

namespace platform::ui {
// Null whenever no UpdateData is running on the calling thread.
HWND NotifyLockoutWindow() {
    return t_lockout;
}
} // namespace platform::ui

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

// A missing dialog, or an id the dialog lacks, logs the problem, clears the last control so Fail
// focuses nothing, and throws the user exception that UpdateData catches.
HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND h = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC) : nullptr;
    if (!h) {
        // A template without the control (a damaged pack): the exchange fails rather than the program.
        std::fprintf(stderr, "quarn ui: data exchange with control %d, which the dialog does not have\n",
                     nIDC);
        m_hWndLastControl = nullptr;
        AfxThrowUserException();
    }
    m_hWndLastControl = h;
    // Cleared here and set again by PrepareEditCtrl, so Fail selects text only in controls
    // prepared as edits.
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND h = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return h;
}

// Focus and selection move to the offending control only when saving; the exception is thrown in
// every case.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_hWndLastControl && ::IsWindow(m_hWndLastControl)) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    // Control notifications to this window are ignored while the exchange runs.
    HWND oldLockout = t_lockout;
    t_lockout = m_hWnd;
    BOOL ok = FALSE;
    try {
        DoDataExchange(&dx);
        ok = TRUE;
    } catch (CUserException* e) {
        e->Delete();
    }
    t_lockout = oldLockout;
    return ok;
}

// ---------------------------------------------------------------------------------------------------------------

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // A control already attached is left alone, so repeated UpdateData calls do not subclass it
    // again.
    if (rControl.m_hWnd)
        return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(h)) {
        std::fprintf(stderr, "quarn ui: control %d already has a CWnd; DDX_Control cannot take it\n", nIDC);
        AfxThrowUserException();
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = WindowText(h);
    else
        SetTextIfDifferent(h, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, LPTSTR value, int nMaxLen) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    // The control is prepared, and so recorded for Fail and DDV_MaxChars, even when the buffer is
    // null or empty. nMaxLen counts the terminator.
    if (!value || nMaxLen <= 0)
        return;
    if (pDX->m_bSaveAndValidate)
        ::GetWindowText(h, value, nMaxLen);
    else
        SetTextIfDifferent(h, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    TextSigned(pDX, nIDC, value);
}
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
    TextSigned(pDX, nIDC, value);
}
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) {
    TextSigned(pDX, nIDC, value);
}
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    TextUnsigned(pDX, nIDC, value, AFX_IDP_PARSE_UINT);
}
void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value) {
    TextUnsigned(pDX, nIDC, value, AFX_IDP_PARSE_UINT);
}
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) {
    TextUnsigned(pDX, nIDC, value, AFX_IDP_PARSE_BYTE);
}
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
    TextReal(pDX, nIDC, value, FLT_DIG);
}
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
    TextReal(pDX, nIDC, value, DBL_DIG);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = (int)::SendMessage(h, BM_GETCHECK, 0, 0);
    else
        ::SendMessage(h, BM_SETCHECK, (WPARAM)(value < 0 || value > 2 ? 0 : value), 0);
}

// Walks the siblings from the first control up to the next WS_GROUP, counting only controls that
// report DLGC_RADIOBUTTON. With three radios and the second checked, saving gives 1; no check
// gives -1. Loading -1 or an out-of-range index unchecks them all.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    HWND first = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    for (HWND h = first; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (h != first && (::GetWindowLong(h, GWL_STYLE) & WS_GROUP))
            break;
        if (!(::SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessage(h, BM_GETCHECK, 0, 0) != 0 && value == -1)
                value = index;
        } else {
            ::SendMessage(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND h = pDX->PrepareCtrl(nIDC);
    // CB_GETCURSEL reports CB_ERR, -1, when nothing is selected.
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessage(h, CB_GETCURSEL, 0, 0);
    else
        ::SendMessage(h, CB_SETCURSEL, (WPARAM)index, 0);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = WindowText(h);
    } else if (::SendMessage(h, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCTSTR)value) == CB_ERR) {
        // Not in the list: the edit of a drop-down combo shows the text (a drop-down list ignores it).
        SetTextIfDifferent(h, value);
    }
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = WindowText(h);
    } else {
        // Only an exact, case-insensitive match is selected; otherwise the text goes to the
        // control.
        LRESULT i = ::SendMessage(h, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPCTSTR)value);
        if (i == CB_ERR)
            SetTextIfDifferent(h, value);
        else
            ::SendMessage(h, CB_SETCURSEL, (WPARAM)i, 0);
    }
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessage(h, LB_GETCURSEL, 0, 0);
    else
        ::SendMessage(h, LB_SETCURSEL, (WPARAM)index, 0);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // The value stays empty when nothing is selected or the item has no text.
        int i = (int)::SendMessage(h, LB_GETCURSEL, 0, 0);
        value.Empty();
        if (i >= 0) {
            int n = (int)::SendMessage(h, LB_GETTEXTLEN, (WPARAM)i, 0);
            if (n > 0) {
                std::string buf((size_t)n + 1, '\0');
                ::SendMessage(h, LB_GETTEXT, (WPARAM)i, (LPARAM)buf.data());
                value = buf.c_str();
            }
        }
    } else {
        ::SendMessage(h, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCTSTR)value);
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    RangeSigned(pDX, value, minVal, maxVal);
}
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
    RangeSigned(pDX, value, minVal, maxVal);
}
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal) {
    RangeSigned(pDX, value, minVal, maxVal);
}
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
    RangeUnsigned(pDX, value, minVal, maxVal);
}
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) {
    RangeUnsigned(pDX, value, minVal, maxVal);
}
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) {
    RangeUnsigned(pDX, value, minVal, maxVal);
}
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal) {
    RangeReal(pDX, value, minVal, maxVal, DBL_DIG);
}
void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal) {
    RangeReal(pDX, value, minVal, maxVal, FLT_DIG);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    // MaxChars must follow the DDX_Text of the same control. On load it caps typing with
    // EM_LIMITTEXT, and only when the last prepared control was an edit.
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
        char n[16];
        std::snprintf(n, sizeof n, "%d", nChars);
        FailWith(pDX, AFX_IDP_PARSE_STRING_SIZE, n);
    }
    if (pDX->m_hWndLastControl && pDX->m_bEditLastControl)
        ::SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, (WPARAM)nChars, 0);
}
