// The edit control as a user and as code drive it: keystrokes and selection, the notifications of every
// change (EN_CHANGE also for SetWindowText, before it returns), the limit, undo, the styles that filter
// typing, the clipboard, the mouse, multi-line text and characters of more than one byte.
#include "ControlsTestSupport.h"

#include "platform/os/MemoryMap.h"

#include <gtest/gtest.h>

namespace {

using namespace controls_test;
using namespace platform::test;

// Drives one CEdit child of a CHost through keys, clicks and code calls, then checks its text,
// selection, the notifications the host heard under kEdit, the beep count and the clipboard. Make
// creates the control with the wanted styles and text, focuses it, pumps, and then forgets every
// notification and beep so far, so each test counts only what it causes itself. TearDown destroys
// whatever host is still there and empties the clipboard, so no test sees another's clipboard
// text.
constexpr int kEdit = 100;

class EditTest : public ::testing::Test {
protected:
    UiEnvironment env;
    CHost host;
    CEdit edit;

    // The order matters: SetWindowText and SetFocus already send EN_UPDATE, EN_CHANGE and
    // EN_SETFOCUS, and pumping delivers anything posted, so heard and the beep count are cleared
    // only after both.
    void Make(DWORD style, const char* text = "") {
        MakeHost(host);
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | style,
                                CRect(10, 10, 210, 32), &host, kEdit));
        edit.SetWindowText(text);
        edit.SetFocus();
        Pump();
        host.heard.clear();
        platform::ResetBeepCount();
    }
    // Tests that destroy the host themselves leave m_hWnd empty, so the check keeps DestroyWindow
    // from being called on no window.
    void TearDown() override {
        if (host.m_hWnd)
            host.DestroyWindow();
        platform::ClearClipboard();
    }
    CString Text() const {
        CString s;
        edit.GetWindowText(s);
        return s;
    }
    // Returns the selection as start and end offsets, the same order that SetSel takes and the
    // cases expect.
    std::pair<int, int> Sel() const {
        int a, b;
        edit.GetSel(a, b);
        return {a, b};
    }
};

// One keystroke sequence: keys are typed text, or a virtual key with modifiers.
struct Step {
    const char* text = nullptr;
    UINT vk = 0;
    UINT modifiers = 0;
};

// A start text and selection, the steps to apply, and the text and selection expected afterwards;
// a caret is a selection whose two ends are equal.
struct KeyCase {
    const char* name;
    const char* start;
    int selStart, selEnd;
    std::vector<Step> steps;
    const char* text;
    int expectStart, expectEnd;
};

TEST_F(EditTest, KeystrokesEditTheTextAndMoveTheSelection) {
    const KeyCase cases[] = {
        {"type at caret", "abc", 1, 1, {{"XY"}}, "aXYbc", 3, 3},
        {"type over selection", "abcdef", 1, 4, {{"Z"}}, "aZef", 2, 2},
        {"backspace", "abc", 2, 2, {{nullptr, VK_BACK}}, "ac", 1, 1},
        {"backspace deletes selection", "abcdef", 1, 4, {{nullptr, VK_BACK}}, "aef", 1, 1},
        {"backspace at start does nothing", "abc", 0, 0, {{nullptr, VK_BACK}}, "abc", 0, 0},
        {"delete", "abc", 1, 1, {{nullptr, VK_DELETE}}, "ac", 1, 1},
        {"delete at end does nothing", "abc", 3, 3, {{nullptr, VK_DELETE}}, "abc", 3, 3},
        {"home", "abc", 2, 2, {{nullptr, VK_HOME}}, "abc", 0, 0},
        {"end", "abc", 1, 1, {{nullptr, VK_END}}, "abc", 3, 3},
        {"shift+end selects to the end", "abcd", 1, 1, {{nullptr, VK_END, kShift}}, "abcd", 1, 4},
        {"shift+left twice",
         "abcd",
         3,
         3,
         {{nullptr, VK_LEFT, kShift}, {nullptr, VK_LEFT, kShift}},
         "abcd",
         1,
         3},
        {"left collapses a selection to its start", "abcd", 1, 3, {{nullptr, VK_LEFT}}, "abcd", 1, 1},
        {"right collapses a selection to its end", "abcd", 1, 3, {{nullptr, VK_RIGHT}}, "abcd", 3, 3},
        {"ctrl+right goes to the next word", "one two", 0, 0, {{nullptr, VK_RIGHT, kCtrl}}, "one two", 4, 4},
        {"ctrl+left goes to the word start", "one two", 7, 7, {{nullptr, VK_LEFT, kCtrl}}, "one two", 4, 4},
        {"ctrl+a selects all", "abc", 1, 1, {{nullptr, 'A', kCtrl}}, "abc", 0, 3},
    };
    // One control serves every case, so each case must set its own text and selection first;
    // SetWindowText also resets the selection and the undo state left by the case before.
    Make(ES_AUTOHSCROLL);
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        edit.SetWindowText(c.start);
        edit.SetSel(c.selStart, c.selEnd);
        for (const Step& s : c.steps) {
            // A step with text is typed as characters; a step without it is a single virtual key
            // pressed with its modifiers.
            if (s.text)
                Type(s.text);
            else
                PressKey(s.vk, s.modifiers);
        }
        EXPECT_STREQ(Text(), c.text);
        auto [a, b] = Sel();
        EXPECT_EQ(a, c.expectStart);
        EXPECT_EQ(b, c.expectEnd);
    }
}

TEST_F(EditTest, SetWindowTextNotifiesUpdateThenChangeBeforeItReturns) {
    Make(ES_AUTOHSCROLL, "old");
    edit.SetWindowText("new");
    // No pumping: the notifications are sent, not posted.
    ASSERT_EQ(host.Codes(kEdit), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
    EXPECT_STREQ(Text(), "new");
    // The text and selection start over; there is nothing to undo.
    EXPECT_EQ(Sel(), (std::pair<int, int>{0, 0}));
    EXPECT_FALSE(edit.CanUndo());
    EXPECT_FALSE(edit.GetModify());
}

TEST_F(EditTest, EveryKindOfChangeNotifiesButSelectionMovesDoNot) {
    Make(ES_AUTOHSCROLL, "abc");
    edit.SetSel(0, 1);
    // SetSel(0, -1) selects everything and End puts the caret at 3; none of these is a change.
    // Traced: "d" gives "abcd", ReplaceSel on the empty selection gives "abcde", and Backspace
    // gives "abcd" again, one EN_CHANGE each.
    edit.SetSel(0, -1);
    PressKey(VK_END);
    EXPECT_EQ(host.Count(kEdit, EN_CHANGE), 0);
    Type("d");
    EXPECT_EQ(host.Count(kEdit, EN_CHANGE), 1);
    edit.ReplaceSel("e");
    EXPECT_EQ(host.Count(kEdit, EN_CHANGE), 2);
    PressKey(VK_BACK);
    EXPECT_EQ(host.Count(kEdit, EN_CHANGE), 3);
    EXPECT_STREQ(Text(), "abcd");
    EXPECT_TRUE(edit.GetModify());
}

TEST_F(EditTest, TheLimitRefusesTypingButNotCodeThatSetsTheText) {
    Make(ES_AUTOHSCROLL, "");
    edit.SetLimitText(4);
    // With a limit of 4, "a" to "d" fit; "e" and "f" are each refused with one beep and one
    // EN_MAXTEXT, hence the two of each.
    Type("abcdef");
    EXPECT_STREQ(Text(), "abcd");
    EXPECT_EQ(platform::BeepCount(), 2);
    EXPECT_EQ(host.Count(kEdit, EN_MAXTEXT), 2);
    // A typed character may still replace a selection at the limit.
    edit.SetSel(1, 2);
    Type("Z");
    EXPECT_STREQ(Text(), "aZcd");
    // Text set from code may run past the limit, and the limit itself stays 4.
    edit.SetWindowText("longer than four");
    EXPECT_STREQ(Text(), "longer than four");
    EXPECT_EQ(edit.GetLimitText(), 4u);
}

TEST_F(EditTest, PasteIsCutAtTheLimitAndAtTheFirstLineBreak) {
    Make(ES_AUTOHSCROLL, "");
    // A single-line edit takes only the clipboard text before the first CR LF. With a limit of 3
    // the same paste is cut to "123", and that cut is the only EN_MAXTEXT of the test.
    platform::SetClipboardText("12345\r\nsecond");
    edit.Paste();
    EXPECT_STREQ(Text(), "12345");
    edit.SetWindowText("");
    edit.SetLimitText(3);
    edit.Paste();
    EXPECT_STREQ(Text(), "123");
    EXPECT_EQ(host.Count(kEdit, EN_MAXTEXT), 1);
}

TEST_F(EditTest, CutCopyAndPasteGoThroughTheClipboard) {
    Make(ES_AUTOHSCROLL, "hello world");
    // Offsets 0 to 5 are "hello", and 6 to 11 are "world". After the cut, Home puts the caret at
    // 0, so the paste puts "world" in front.
    edit.SetSel(0, 5);
    PressKey('C', kCtrl);
    EXPECT_EQ(platform::GetClipboardText().value_or(""), "hello");
    edit.SetSel(6, 11);
    PressKey('X', kCtrl);
    EXPECT_STREQ(Text(), "hello ");
    EXPECT_EQ(platform::GetClipboardText().value_or(""), "world");
    PressKey(VK_HOME);
    PressKey('V', kCtrl);
    EXPECT_STREQ(Text(), "worldhello ");
    // The Win32 clipboard calls see the same text.
    ASSERT_TRUE(OpenClipboard(host.m_hWnd));
    // The pointer from GlobalLock is read only between the lock and GlobalUnlock, and the
    // clipboard is closed before TearDown clears it.
    HANDLE h = GetClipboardData(CF_TEXT);
    ASSERT_NE(h, nullptr);
    EXPECT_STREQ((const char*)GlobalLock(h), "world");
    GlobalUnlock(h);
    CloseClipboard();
}

TEST_F(EditTest, UndoRestoresTheLastChangeAndUndoingAgainRedoesIt) {
    Make(ES_AUTOHSCROLL, "abc");
    edit.SetSel(3, 3);
    // Typed characters in a row are one step.
    Type("xyz");
    EXPECT_TRUE(edit.CanUndo());
    // Ctrl+Z and Undo() share one undo state: the first call takes back all of "xyz" together, and
    // the second puts it back.
    PressKey('Z', kCtrl);
    EXPECT_STREQ(Text(), "abc");
    edit.Undo();
    EXPECT_STREQ(Text(), "abcxyz");
    // ReplaceSel keeps its undo flag: without it nothing can be undone.
    edit.SetSel(0, 1);
    edit.ReplaceSel("A", TRUE);
    EXPECT_STREQ(Text(), "Abcxyz");
    edit.Undo();
    EXPECT_STREQ(Text(), "abcxyz");
    edit.ReplaceSel("B", FALSE);
    EXPECT_FALSE(edit.CanUndo());
}

TEST_F(EditTest, StylesFilterWhatTheUserTypes) {
    struct Case {
        const char* name;
        DWORD style;
        const char* typed;
        const char* text;
        int beeps;
    } const cases[] = {
        {"numbers only", ES_NUMBER, "1a2-3", "123", 2},
        {"upper case", ES_UPPERCASE, "abC1", "ABC1", 0},
        {"lower case", ES_LOWERCASE, "AbC", "abc", 0},
        {"read only", ES_READONLY, "abc", "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own style, so Make builds a new host and control every time round.
        Make(ES_AUTOHSCROLL | c.style, "");
        Type(c.typed);
        EXPECT_STREQ(Text(), c.text);
        EXPECT_EQ(platform::BeepCount(), c.beeps);
        // Destroying the host here lets the next case's Make create it again, and TearDown then
        // finds no window left to destroy.
        host.DestroyWindow();
    }
}

TEST_F(EditTest, ReadOnlyAndPasswordFieldsKeepTheirTextFromTheUser) {
    Make(ES_AUTOHSCROLL | ES_READONLY, "fixed");
    // All of the text is selected, so Delete and Ctrl+X would each remove it if they were let
    // through.
    edit.SetSel(0, -1);
    PressKey(VK_DELETE);
    PressKey('X', kCtrl);
    EXPECT_STREQ(Text(), "fixed");
    // Copying out of a read-only field works; code can still set it.
    PressKey('C', kCtrl);
    EXPECT_EQ(platform::GetClipboardText().value_or(""), "fixed");
    edit.SetWindowText("changed");
    EXPECT_STREQ(Text(), "changed");
    host.DestroyWindow();

    Make(ES_AUTOHSCROLL | ES_PASSWORD, "");
    Type("secret");
    EXPECT_STREQ(Text(), "secret");
    EXPECT_EQ(edit.GetPasswordChar(), '*');
    // The clipboard is filled first, so its unchanged text afterwards shows that Ctrl+C copied
    // nothing out of the password field.
    platform::SetClipboardText("before");
    edit.SetSel(0, -1);
    PressKey('C', kCtrl);
    EXPECT_EQ(platform::GetClipboardText().value_or(""), "before");
}

TEST_F(EditTest, TheMousePlacesTheCaretSelectsByDraggingAndWordsByDoubleClick) {
    Make(ES_AUTOHSCROLL, "alpha beta gamma");
    // In "alpha beta gamma", beta runs from 6 to 10, gamma from 11 to 16, and 13 lies inside
    // gamma; y is moved 4 pixels down from the line's top point so every press lands within the
    // text row.
    CPoint startOfBeta = edit.PosFromChar(6);
    CPoint endOfBeta = edit.PosFromChar(10);
    CPoint inGamma = edit.PosFromChar(13);
    int y = startOfBeta.y + 4;
    Click(edit.m_hWnd, POINT{startOfBeta.x, y});
    EXPECT_EQ(Sel(), (std::pair<int, int>{6, 6}));
    Drag(edit.m_hWnd, POINT{startOfBeta.x, y}, POINT{endOfBeta.x, y});
    EXPECT_EQ(Sel(), (std::pair<int, int>{6, 10}));
    Click(edit.m_hWnd, POINT{inGamma.x, y}, kShift);
    EXPECT_EQ(Sel(), (std::pair<int, int>{6, 13}));
    // The clock is moved on between groups of presses so that they are not counted as one double
    // or triple click; the press at 270 gets no pause, so it is the third press.
    env.Time().Advance(1000);
    DoubleClick(edit.m_hWnd, POINT{inGamma.x, y});
    EXPECT_EQ(Sel(), (std::pair<int, int>{11, 16}));
    // A third press where the double click was selects the whole text; one later places the caret.
    Click(edit.m_hWnd, POINT{inGamma.x, y});
    EXPECT_EQ(Sel(), (std::pair<int, int>{0, 16}));
    env.Time().Advance(1000);
    DoubleClick(edit.m_hWnd, POINT{inGamma.x, y});
    env.Time().Advance(1000);
    Click(edit.m_hWnd, POINT{inGamma.x, y});
    EXPECT_EQ(Sel(), (std::pair<int, int>{13, 13}));
}

// A double click on a number selects it whole, its point and group comma included; a point that ends a
// sentence is no part of the word before it.
TEST_F(EditTest, DoubleClickSelectsANumberWhole) {
    Make(ES_AUTOHSCROLL, "pay 1,234.50 now. ok");
    const int y = edit.PosFromChar(0).y + 4;
    // Offsets 4, 6 and 10 are digits of "1,234.50", which spans 4 to 12; offset 14 is inside
    // "now", and the word ends at 16, before its point. The extra pixel puts each press inside the
    // character, not on its leading edge.
    for (int at : {4, 6, 10}) {
        env.Time().Advance(1000);
        DoubleClick(edit.m_hWnd, POINT{edit.PosFromChar(at).x + 1, y});
        EXPECT_EQ(Sel(), (std::pair<int, int>{4, 12})) << at;
    }
    env.Time().Advance(1000);
    DoubleClick(edit.m_hWnd, POINT{edit.PosFromChar(14).x + 1, y});
    EXPECT_EQ(Sel(), (std::pair<int, int>{13, 16}));
}

TEST_F(EditTest, FocusChangesAreReported) {
    Make(ES_AUTOHSCROLL, "x");
    CEdit other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 40, 100, 60), &host, kEdit + 1));
    // Creating the second control may itself send notifications, so heard is cleared again and
    // only the focus move is counted.
    host.heard.clear();
    other.SetFocus();
    EXPECT_EQ(host.Codes(kEdit), (std::vector<UINT>{EN_KILLFOCUS}));
    EXPECT_EQ(host.Codes(kEdit + 1), (std::vector<UINT>{EN_SETFOCUS}));
    EXPECT_EQ(platform::GetCaretState().owner, other.m_hWnd);
}

TEST_F(EditTest, MultiLineTextHasLinesAndMovesBetweenThem) {
    // Built by hand because Make's styles are for a single line; the heard list and beep count are
    // not reset here, and this test checks neither.
    MakeHost(host);
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                            CRect(10, 10, 210, 110), &host, kEdit));
    edit.SetFocus();
    Type("one");
    PressKey(VK_RETURN);
    Type("three");
    EXPECT_STREQ(Text(), "one\r\nthree");
    EXPECT_EQ(edit.GetLineCount(), 2);
    EXPECT_EQ(edit.LineIndex(1), 5);
    EXPECT_EQ(edit.LineLength(5), 5);
    PressKey(VK_HOME);
    PressKey(VK_UP);
    EXPECT_EQ(Sel(), (std::pair<int, int>{0, 0}));
    PressKey(VK_END);
    PressKey(VK_DELETE); // joins the lines: CR and LF go together
    EXPECT_STREQ(Text(), "onethree");
    EXPECT_EQ(edit.GetLineCount(), 1);
}

TEST_F(EditTest, WordWrapMakesVisualLinesWithoutChangingTheText) {
    MakeHost(host);
    // Without ES_AUTOHSCROLL, a 60-pixel width makes the text wrap, and the wrapping adds no
    // characters to the text.
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 70, 110), &host, kEdit));
    edit.SetWindowText("aaa bbb ccc ddd eee");
    EXPECT_GT(edit.GetLineCount(), 1);
    EXPECT_STREQ(Text(), "aaa bbb ccc ddd eee");
    EXPECT_EQ(edit.LineIndex(0), 0);
}

TEST_F(EditTest, DoubleByteCharactersAreNeverSplit) {
    Make(ES_AUTOHSCROLL, "");
    // Two GB2312 characters between ASCII letters; each arrives as its two WM_CHAR bytes.
    Type("a\xD6\xD0\xCE\xC4z");
    EXPECT_STREQ(Text(), "a\xD6\xD0\xCE\xC4z");
    // The bytes sit at offsets: "a" at 0, the two characters at 1 and 3, and "z" at 5. From the
    // caret at 6, two Lefts stop at 5 and then at 3, and Backspace removes the two bytes at 1 and
    // 2.
    PressKey(VK_LEFT);
    PressKey(VK_LEFT);
    EXPECT_EQ(Sel(), (std::pair<int, int>{3, 3}));
    PressKey(VK_BACK);
    EXPECT_STREQ(Text(), "a\xCE\xC4z");
    // A selection asked for in the middle of a character starts at the character.
    edit.SetSel(2, 2);
    EXPECT_EQ(Sel(), (std::pair<int, int>{1, 1}));
    PressKey(VK_DELETE);
    EXPECT_STREQ(Text(), "az");
}

} // namespace
