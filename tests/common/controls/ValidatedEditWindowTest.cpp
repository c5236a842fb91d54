// The validating edits on real edit windows, driven by injected keys: the keystroke scripts of the
// behaviours give the same texts through the window's messages (typed keys, the key press a masked edit posts
// for itself, Ctrl+V through WM_PASTE, WM_SETTEXT), and a refused character changes nothing the parent hears
// of.
#include "common/controls/ValidatedEdit.h"

#include "UiSupport.h"

#include "platform/testing/Snapshot.h"
#include "platform/ui/Clipboard.h"

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace platform::test;

// Ids of the two edit controls every host dialog holds. The edit under test always subclasses
// kEditId; ValuesAndProgramSetTexts puts an integer edit on kOtherId.
constexpr int kEditId = 1000;
constexpr int kOtherId = 1001;

// One keystroke case: which edit to build, its start text, the script to run and what should be
// seen afterwards. A field set to -1 skips its check, so each case checks only what it is about.
struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<CValidatedEdit>()> make;
    const char* start;  // set through WM_SETTEXT (validated) before the keys
    // typed text; {HOME} {END} {LEFT} {DEL} {BS} {UP} {CTRLA} {CTRLV text} {SEL a b} {SET text}
    const char* script;
    // Compared with GetText after the whole script has run.
    const char* expected;
    int nCaret;   // -1: not checked
    int nBeeps;   // -1: not checked
    // Counted from host.m_changes[kEditId], which is cleared after the start text is set, so
    // setting the start text is never counted.
    int nChanges; // EN_CHANGE after the start text; -1: not checked
};

// Walks the script one character at a time. Each plain character is typed on its own through Type.
// A '{' starts a token that runs to the next '}'. SEL and SET act on the window directly and then
// Pump, so their messages are handled before the next key arrives.
void RunScript(CValidatedEdit& edit, const std::string& script) {
    for (size_t i = 0; i < script.size(); i++) {
        if (script[i] != '{') {
            Type(std::string(1, script[i]).c_str());
            continue;
        }
        // Setting i to the closing brace lets the loop's i++ resume just after it. For example,
        // "{SEL 1 1}9" gives the token "SEL 1 1", leaves i on index 8, and then types '9'.
        size_t close = script.find('}', i);
        std::string token = script.substr(i + 1, close - i - 1);
        i = close;
        // The name ends at the first space and the argument is everything after it, so "{CTRLV
        // 123.4}" gives the name CTRLV and the argument "123.4". A token without a space, such as
        // "{HOME}", gets an empty argument.
        std::string name = token.substr(0, token.find(' '));
        std::string arg = token.find(' ') == std::string::npos ? "" : token.substr(token.find(' ') + 1);
        if (name == "HOME")
            PressKey(VK_HOME);
        else if (name == "END")
            PressKey(VK_END);
        else if (name == "LEFT")
            PressKey(VK_LEFT);
        else if (name == "DEL")
            PressKey(VK_DELETE);
        else if (name == "BS")
            PressKey(VK_BACK);
        else if (name == "UP")
            PressKey(VK_UP);
        else if (name == "CTRLA")
            PressKey('A', kCtrl);
        else if (name == "CTRLV") {
            // The clipboard is filled first so that Ctrl+V pastes exactly the argument, and the
            // paste passes through the edit's own paste handling.
            platform::SetClipboardText(arg);
            PressKey('V', kCtrl);
        } else if (name == "SEL") {
            // std::stoi on "0 5" stops at the space and returns 0. The second number is read from
            // the text after the first space, giving SetSel(0, 5).
            edit.SetSel(std::stoi(arg), std::stoi(arg.substr(arg.find(' ') + 1)));
            Pump();
        } else if (name == "SET") {
            // Sends WM_SETTEXT, which the masked edits filter. The hex case expects "zz" to stay
            // unfiltered.
            edit.SetWindowText(arg.c_str());
            Pump();
        } else {
            // ADD_FAILURE records the failure and goes on, so a misspelt token fails the case
            // without stopping the rest of the script.
            ADD_FAILURE() << "unknown token " << token;
        }
    }
}

// Captures the constructor arguments by value and returns a factory, so every case gets a fresh
// edit. For example, Make<lad::CMaskedEdit>("##.##") builds a masked edit from that mask string.
template <class T, class... Args> std::function<std::unique_ptr<CValidatedEdit>()> Make(Args... args) {
    return [=] { return std::unique_ptr<CValidatedEdit>(new T(args...)); };
}

// Builds a CNumericEdit with the same constructor arguments as the sign case, then sets the mask
// on its behaviour member before the window is subclassed.
std::function<std::unique_ptr<CValidatedEdit>()> NumericMask(const char* pszMask) {
    return [=] {
        auto p = std::make_unique<lad::CNumericEdit>(9, 4);
        p->m_behavior.SetMask(pszMask);
        return std::unique_ptr<CValidatedEdit>(std::move(p));
    };
}

// A multi-mask edit whose mask is given after construction. The date cases and the long numeric
// mask use it.
std::function<std::unique_ptr<CValidatedEdit>()> Multi(const char* pszMask) {
    return [=] {
        auto p = std::make_unique<lad::CMultiMaskEdit>();
        p->SetMask(pszMask);
        return std::unique_ptr<CValidatedEdit>(std::move(p));
    };
}

class ValidatedEditWindow : public ::testing::Test {
protected:
    // Holds the UI test environment for the lifetime of each test.
    UiEnvironment env;
};

TEST_F(ValidatedEditWindow, KeystrokeScriptsThroughTheEditWindow) {
    const WindowCase cases[] = {
        {"masked: the literal comes by itself", Make<lad::CMaskedEdit>("##.##"), "", "123", "12.3", 4, 0, -1},
        {"masked: a digit overwrites inside", Make<lad::CMaskedEdit>("###.#"), "123.4", "{SEL 1 1}9", "193.4",
         2, -1, -1},
        {"masked: Delete only at the end", Make<lad::CMaskedEdit>("###.#"), "123.4",
         "{SEL 1 1}{DEL}{SEL 4 4}{DEL}", "123.", -1, -1, 1},
        {"masked: a letter changes nothing", Make<lad::CMaskedEdit>("####"), "12", "{END}x", "12", 2, -1, 0},
        {"FBD masked: '.' right-aligns", Make<fbd::CMaskedEdit>("###.#"), "", "5.", "005.", 4, -1, -1},
        {"LAD decimal masked: '.' right-aligns", Make<lad::CDecimalMaskedEdit>("###.#"), "", "5.1", "005.1",
         5, -1, -1},
        {"numeric: groups as typed", NumericMask("#,###"), "", "1234", "1,234", 5, -1, -1},
        {"numeric: the caret stays on its digit", NumericMask("#,###"), "", "1234{HOME}{DEL}", "234", 0, -1,
         -1},
        {"numeric: the sign toggles", Make<lad::CNumericEdit>(9, 4), "123", "{END}-", "-123", -1, -1, -1},
        {"integer: no decimal point", Make<lad::CIntegerEdit>(9), "", "12.5", "125", 3, -1, -1},
        {"FBD masked: a pasted number that does not fit is taken back", Make<fbd::CMaskedEdit>("##.##"),
         "12.34", "{SEL 0 5}{CTRLV 123.4}", "12.34", 5, 1, -1},
        {"FBD masked: a longer set value keeps the text", Make<fbd::CMaskedEdit>("##.##"), "12.34",
         "{SET 123.45}", "12.34", -1, -1, 0},
        {"FBD masked: 12 selected, 5 refused", Make<fbd::CMaskedEdit>("##.##"), "12.34", "{SEL 0 2}5",
         "12.34", 2, 1, 0},
        {"LAD masked: Backspace on the last character is Delete", Make<lad::CMaskedEdit>("###.#"), "123.4",
         "{SEL 4 4}{BS}", "123.", 4, 0, 1},
        {"LAD masked: Backspace in the middle does nothing", Make<lad::CMaskedEdit>("###.#"), "123.4",
         "{SEL 2 2}{BS}", "123.4", 2, 0, 0},
        {"LAD masked: '.' on the point moves past it", Make<lad::CMaskedEdit>("##.##"), "12.3", "{SEL 2 2}.",
         "12.3", 3, -1, -1},
        {"hex: digits as typed", Make<lad::CHexMaskedEdit>("####"), "", "0a1F", "0a1F", 4, -1, -1},
        {"Ctrl+V is validated", Make<lad::CMaskedEdit>("####"), "", "{CTRLV 1a2}", "1", -1, -1, -1},
        {"set text is validated", Make<lad::CMaskedEdit>("##.##"), "", "{SET 1234}", "12.34", -1, -1, -1},
        {"hex set text is not", Make<lad::CHexMaskedEdit>("####"), "", "{SET zz}", "zz", -1, -1, -1},
        {"date: months stop at 12", Multi("##/##/####"), "", "13", "1", 1, -1, -1},
        {"date: Up moves the year", Multi("##/##/####"), "12/31/1999", "{SEL 8 8}{UP}", "12/31/2000", -1, -1,
         -1},
        {"date: a paste that is no date beeps", Multi("##/##/####"), "01/01/2000",
         "{SEL 0 10}{CTRLV 13/45/2000}", "01/01/2000", -1, 1, -1},
        {"multi numeric: nine whole digits", Multi("#########.####"), "", "12345678901", "123456789", 9, -1,
         -1},
        // Select-all and a number replace the text; from Home the digits overwrite; a key behind a text that
        // fills its mask has no place and is ignored, silently.
        {"masked: all selected, a digit replaces the text", Make<lad::CMaskedEdit>("######"), "001234",
         "{SEL 0 6}5", "5", 1, 0, -1},
        {"masked: all selected, two digits", Make<lad::CMaskedEdit>("######"), "001234", "{SEL 0 6}56", "56", 2,
         0, -1},
        {"masked: Home, two digits overwrite", Make<lad::CMaskedEdit>("######"), "001234", "{HOME}56",
         "561234", 2, 0, -1},
        {"masked: a digit behind a full text is ignored", Make<lad::CMaskedEdit>("######"), "001234", "{END}5",
         "001234", 6, 0, 0},
        {"LAD decimal masked: all selected, a digit", Make<lad::CDecimalMaskedEdit>("##.##"), "12.34",
         "{SEL 0 5}5", "5", 1, 0, -1},
        {"LAD decimal masked: a digit behind a full text is ignored", Make<lad::CDecimalMaskedEdit>("##.##"),
         "12.34", "{END}5", "12.34", 5, 0, 0},
        {"FBD masked: all selected, a digit", Make<fbd::CMaskedEdit>("###.#"), "123.4", "{SEL 0 5}5", "5", 1,
         0, -1},
        {"FBD masked: a digit behind a full text is ignored", Make<fbd::CMaskedEdit>("###.#"), "123.4",
         "{END}5", "123.4", 5, 0, 0},
        {"hex: a digit behind a full text is ignored", Make<lad::CHexMaskedEdit>("####"), "0a1F", "{END}5",
         "0a1F", 4, 0, 0},
        {"FBD hex: a digit behind a full text is ignored", Make<fbd::CHexMaskedEdit>("####"), "0a1F", "{END}5",
         "0a1F", 4, 0, 0},
        // Behind a full text every character but Backspace is ignored, a control character as well.
        {"FBD masked: Ctrl+A behind a full text", Make<fbd::CMaskedEdit>("#.##"), "0.00", "{END}{CTRLA}2.5",
         "0.00", 4, 0, 0},
        {"LAD masked: Ctrl+A behind a full text", Make<lad::CMaskedEdit>("##.##"), "12.34", "{END}{CTRLA}56",
         "12.34", 5, 0, 0},
        {"FBD hex: Ctrl+A behind a full text", Make<fbd::CHexMaskedEdit>("####"), "0a1F", "{END}{CTRLA}b",
         "0a1F", 4, 0, 0},

    };
    // Each case gets its own host dialog and edit, so no text, selection or counts carry over
    // between cases.
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // ES_AUTOHSCROLL lets the tested edit take text wider than its 150 pixels. The second edit
        // has no such style.
        CHostDialog host({Control("Edit", kEditId, 10, 10, 150, 22, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL),
                          Control("Edit", kOtherId, 10, 40, 150, 22, WS_BORDER | WS_TABSTOP)});
        ASSERT_TRUE(host.Open());
        std::unique_ptr<CValidatedEdit> edit = c.make();
        // Subclassing hands the existing edit window's messages to the validating class, so typed
        // keys, WM_PASTE and WM_SETTEXT reach its checks.
        ASSERT_TRUE(edit->SubclassDlgItem(kEditId, &host));
        edit->SetFocus();
        // An empty start text is skipped. A non-empty one goes through the validated WM_SETTEXT
        // path, as the field comment says.
        if (*c.start)
            edit->SetWindowText(c.start);
        // The caret starts at position 0, so a script without SEL, HOME or END types from the
        // front. For example, "123" typed into an empty "##.##" edit becomes "12.3", with the
        // caret at 4.
        edit->SetSel(0, 0);
        Pump();
        // Change and beep counts are reset only after the start text and the pump. A refused '5'
        // with "12" selected then reads as 1 beep and 0 changes.
        host.m_changes.clear();
        platform::ResetBeepCount();
        RunScript(*edit, c.script);
        EXPECT_STREQ(edit->GetText(), c.expected);
        int nStart = 0, nEnd = 0;
        // Only the end of the selection is compared, because after typing it is where the caret
        // sits.
        edit->GetSel(nStart, nEnd);
        if (c.nCaret >= 0) {
            EXPECT_EQ(nEnd, c.nCaret);
        }
        if (c.nBeeps >= 0) {
            EXPECT_EQ(platform::BeepCount(), c.nBeeps);
        }
        if (c.nChanges >= 0) {
            EXPECT_EQ(host.m_changes[kEditId], c.nChanges);
        }
        // The window is destroyed before the edit object and the host leave scope at the end of
        // the iteration.
        host.DestroyWindow();
    }
}

TEST_F(ValidatedEditWindow, ValuesAndProgramSetTexts) {
    CHostDialog host({Control("Edit", kEditId, 10, 10, 150, 22, WS_BORDER | WS_TABSTOP),
                      Control("Edit", kOtherId, 10, 40, 150, 22, WS_BORDER | WS_TABSTOP)});
    ASSERT_TRUE(host.Open());
    lad::CHexMaskedEdit hex("####");
    ASSERT_TRUE(hex.SubclassDlgItem(kEditId, &host));
    hex.SetFocus();
    Type("0a1F");
    // "0a1F" read as hex is 10*256 + 1*16 + 15 = 2591. Typing it with Type reaches the edit
    // through the keyboard rather than through SetText.
    EXPECT_EQ(HexTextToInt(hex.GetText()), 2591);
    // SetWindowText is not validated on the hex edit; SetText is.
    hex.SetWindowText("12xy");
    EXPECT_STREQ(hex.GetText(), "12xy");
    // SetText filters where SetWindowText did not; per the expectation, only the leading hex
    // digits "12" survive.
    hex.SetText("12xy");
    EXPECT_STREQ(hex.GetText(), "12");

    lad::CIntegerEdit integer(9);
    ASSERT_TRUE(integer.SubclassDlgItem(kOtherId, &host));
    // The expectation shows the leading spaces, the tenth digit and the trailing 'x' all dropped,
    // leaving nine digits that GetInt reads back as 123456789.
    integer.SetText("  1234567890x");
    EXPECT_STREQ(integer.GetText(), "123456789");
    EXPECT_EQ(integer.GetInt(), 123456789);
    // The helper's text is read back through GetInt as 42, the same as text typed or set directly.
    SetWindowTextFromString(&integer, CString("42"));
    EXPECT_EQ(integer.GetInt(), 42);
    host.DestroyWindow();
}

TEST_F(ValidatedEditWindow, CutOfAMaskedMiddleCopiesButKeepsTheText) {
    CHostDialog host({Control("Edit", kEditId, 10, 10, 150, 22, WS_BORDER | WS_TABSTOP)});
    ASSERT_TRUE(host.Open());
    lad::CMaskedEdit edit("###.#");
    ASSERT_TRUE(edit.SubclassDlgItem(kEditId, &host));
    edit.SetFocus();
    edit.SetWindowText("123.4");
    // Selects "12" in "123.4". Cutting it would pull digits out of the middle of the mask, so the
    // text stays, yet the copy half of Ctrl+X still fills the clipboard.
    edit.SetSel(0, 2);
    PressKey('X', kCtrl);
    EXPECT_STREQ(edit.GetText(), "123.4") << "Delete may not pull digits out of the middle";
    EXPECT_EQ(platform::GetClipboardText().value_or(""), "12");
    // A selection running from 3 to the end of "123.4" can be removed, so the cut leaves "123".
    edit.SetSel(3, 5);
    PressKey('X', kCtrl);
    EXPECT_STREQ(edit.GetText(), "123");
    host.DestroyWindow();
}

TEST_F(ValidatedEditWindow, OwnColoursOnlyWhenSet) {
    CHostDialog host({Control("Edit", kEditId, 10, 10, 150, 22, WS_BORDER | WS_TABSTOP),
                      Control("Edit", kOtherId, 10, 40, 150, 22, WS_BORDER | WS_TABSTOP)});
    ASSERT_TRUE(host.Open());
    lad::CMaskedEdit coloured("####"), plain("####");
    ASSERT_TRUE(coloured.SubclassDlgItem(kEditId, &host));
    ASSERT_TRUE(plain.SubclassDlgItem(kOtherId, &host));
    // Only the first edit gets its own colours. The snapshot is taken straight after, without
    // typing, so the edits show their empty background.
    coloured.SetColors(RGB(255, 0, 0), RGB(0, 0, 255));
    platform::Surface shot = Snapshot(host.m_hWnd);
    // Converts the edit's screen rectangle into the host's window coordinates by subtracting the
    // host's origin. It then samples 6 pixels in from the right edge, halfway down, a spot with no
    // text on it.
    auto inside = [&](CWnd& edit) {
        CRect rc;
        edit.GetWindowRect(&rc);
        CRect rcHost;
        host.GetWindowRect(&rcHost);
        return shot.GetColor(rc.left - rcHost.left + rc.Width() - 6, rc.top - rcHost.top + rc.Height() / 2);
    };
    EXPECT_EQ(inside(coloured), RGB(0, 0, 255));
    // An edit without SetColors keeps the system window colour its parent gives it.
    EXPECT_EQ(inside(plain), GetSysColor(COLOR_WINDOW)) << "the parent's colours apply";
    host.DestroyWindow();
}

} // namespace
