// Dialogs from templates under the responder: DDX values in both directions, the framework's messages on bad
// input with the dialog staying open, Enter/Esc/Tab through the dialog manager, an unanswered dialog failing
// the test instead of hanging, and a missing template.
#include "platform/testing/Input.h"
#include "platform/testing/Snapshot.h"
#include "platform/testing/SurfaceCompare.h"
#include "platform/testing/TestApp.h"
#include "platform/testing/TestResources.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>

namespace {

using platform::test::DialogDriver;
using platform::test::MakeControl;

constexpr UINT kSettingsDlg = 200;
constexpr int kName = 1001, kCount = 1002, kDlgCheck = 1003, kRadio1 = 1004, kRadio2 = 1005, kRadio3 = 1006,
              kColour = 1007, kRatio = 1008;

platform::DialogTemplate SettingsTemplate() {
    platform::DialogTemplate t;
    t.caption = "Settings";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    t.cx = 320;
    t.cy = 200;
    t.controls = {
        MakeControl("Edit", kName, "", 10, 10, 140, 20, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | WS_GROUP),
        MakeControl("Edit", kCount, "", 10, 40, 60, 20, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL),
        MakeControl("Edit", kRatio, "", 80, 40, 60, 20, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL),
        MakeControl("Button", kDlgCheck, "Enabled", 10, 70, 100, 18, BS_AUTOCHECKBOX | WS_TABSTOP),
        // The radio group is counted in template order from the WS_GROUP button.
        MakeControl("Button", kRadio1, "One", 10, 95, 60, 18, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        MakeControl("Button", kRadio3, "Three", 130, 95, 60, 18, BS_AUTORADIOBUTTON),
        MakeControl("Button", kRadio2, "Two", 70, 95, 60, 18, BS_AUTORADIOBUTTON),
        MakeControl("ComboBox", kColour, "", 10, 120, 120, 100,
                    CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, {"red", "green", "blue"}),
        MakeControl("Button", IDOK, "OK", 150, 165, 75, 23, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        MakeControl("Button", IDCANCEL, "Cancel", 235, 165, 75, 23, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

class CSettingsDlg : public CDialog {
public:
    CSettingsDlg() : CDialog(kSettingsDlg) {}
    CString m_name = "first";
    int m_count = 5;
    double m_ratio = 0.5;
    int m_check = 0;
    int m_radio = 0;
    int m_colour = 1;
    int m_changes = 0; // EN_CHANGE of the name while the dialog runs

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, kName, m_name);
        DDV_MaxChars(pDX, m_name, 8);
        DDX_Text(pDX, kCount, m_count);
        DDV_MinMaxInt(pDX, m_count, 1, 100);
        DDX_Text(pDX, kRatio, m_ratio);
        DDX_Check(pDX, kDlgCheck, m_check);
        DDX_Radio(pDX, kRadio1, m_radio);
        DDX_CBIndex(pDX, kColour, m_colour);
    }
    afx_msg void OnChangeName() { ++m_changes; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSettingsDlg, CDialog)
ON_EN_CHANGE(kName, OnChangeName)
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test {
protected:
    platform::test::UiEnvironment env;
    platform::test::TestResources res{env.Folder()};
    void SetUp() override {
        res.Dialog(kSettingsDlg, SettingsTemplate());
        ASSERT_TRUE(res.Install());
    }
};

TEST_F(DialogTest, ModalDialogLoadsAndReturnsItsDataExchangeValues) {
    CSettingsDlg dlg;
    env.Respond().Expect(kSettingsDlg, [&](DialogDriver& d) {
        // Loaded from the members.
        EXPECT_EQ(d.Caption(), "Settings");
        EXPECT_EQ(d.Text(kName), "first");
        EXPECT_EQ(d.Text(kCount), "5");
        EXPECT_EQ(d.Text(kRatio), "0.5");
        EXPECT_EQ(d.Checked(kRadio1), BST_CHECKED);
        EXPECT_EQ(d.Text(kColour), "green");
        EXPECT_TRUE(d.HasFocus(kName)) << "OnInitDialog TRUE: the first tab stop";
        EXPECT_EQ(dlg.m_changes, 0) << "notifications are ignored while UpdateData fills the controls";
        // As a user.
        d.Type(kName, "Quarn");
        d.Type(kCount, "42");
        d.Type(kRatio, "2.25");
        d.Click(kDlgCheck);
        d.Click(kRadio2); // second in the template after One is Three; Two is the third
        d.SelectComboIndex(kColour, 2);
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_name, "Quarn");
    EXPECT_EQ(dlg.m_count, 42);
    EXPECT_DOUBLE_EQ(dlg.m_ratio, 2.25);
    EXPECT_EQ(dlg.m_check, 1);
    EXPECT_EQ(dlg.m_radio, 2);
    EXPECT_EQ(dlg.m_colour, 2);
    EXPECT_GT(dlg.m_changes, 0);
    EXPECT_EQ(dlg.m_hWnd, nullptr) << "DoModal returns after the window is gone";
    EXPECT_EQ(env.Respond().DialogCount(kSettingsDlg), 1);
}

TEST_F(DialogTest, BadInputShowsTheFrameworksMessageAndKeepsTheDialogOpen) {
    struct Case {
        const char* name;
        const char* count;
        const char* ratio;
        const char* message; // nullptr: accepted
    };
    const Case cases[] = {
        {"ok", "4x2", "1", "Please enter an integer."},
        {"ok", "99999999999", "1", "Please enter an integer."}, // overflow is no number
        {"ok", "150", "1", "Please enter an integer between 1 and 100."},
        {"ok", "0", "1", "Please enter an integer between 1 and 100."},
        {"ok", "7", "1.5.2", "Please enter a number."},
        // Typing stops at the limit DDV_MaxChars set; a program's WM_SETTEXT does not.
        {"toolongname", "7", "1", "Enter no more than 8 characters."},
        {" ok ", " 100 ", " 3e2 ", nullptr},
    };
    for (const Case& c : cases) {
        CSettingsDlg dlg;
        bool refusedThenFixed = c.message != nullptr;
        if (c.message)
            env.Respond().ExpectMessageBox(c.message, IDOK);
        env.Respond().Expect(kSettingsDlg, [&](DialogDriver& d) {
            if (std::strlen(c.name) > 8)
                d.SetText(kName, c.name);
            else
                d.Type(kName, c.name);
            d.Type(kCount, c.count);
            d.Type(kRatio, c.ratio);
            d.Ok();
            if (!refusedThenFixed)
                return;
            // Still open, the focus on the offending field, which is then corrected.
            EXPECT_TRUE(::IsWindowVisible(d.Window())) << c.count;
            d.Type(kName, "ok");
            d.Type(kCount, "12");
            d.Type(kRatio, "1");
            d.Ok();
        });
        ASSERT_EQ(dlg.DoModal(), IDOK) << c.count;
        if (c.message)
            EXPECT_EQ(dlg.m_count, 12);
        else {
            EXPECT_EQ(dlg.m_count, 100);
            EXPECT_DOUBLE_EQ(dlg.m_ratio, 300.0);
            EXPECT_EQ(dlg.m_name, " ok ");
        }
    }
    EXPECT_TRUE(env.Respond().VerifyAllAnswered());
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
    {
        CSettingsDlg dlg;
        env.Respond().Expect(kSettingsDlg, [](DialogDriver& d) {
            d.Type(kCount, "33");
            d.Press(VK_RETURN);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_count, 33);
    }
    {
        CSettingsDlg dlg;
        env.Respond().Expect(kSettingsDlg, [](DialogDriver& d) {
            d.Type(kCount, "44");
            d.Press(VK_ESCAPE);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.m_count, 5) << "Cancel stores nothing";
    }
}

// A modal dialog is made hidden and shown after WM_INITDIALOG; the first tab stop takes the focus as the
// dialog manager gives it, with its whole text selected, so the keys typed as soon as the dialog is on the
// screen replace the text ("first" becomes "ab"), not go in before it ("abfirst").
TEST_F(DialogTest, KeysTypedAsTheDialogOpensReplaceTheFirstFieldsText) {
    CSettingsDlg dlg;
    DWORD selection = 0;
    env.Respond().Expect(kSettingsDlg, [&](DialogDriver& d) {
        EXPECT_TRUE(d.HasFocus(kName));
        selection = (DWORD)::SendMessage(::GetFocus(), EM_GETSEL, 0, 0);
        d.Press('A');
        d.Press('B');
        d.Press(VK_RETURN);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), 5) << "all of \"first\" selected";
    EXPECT_EQ(dlg.m_name, "ab");
}

TEST_F(DialogTest, TabWalksTheTabStopsInTemplateOrder) {
    CSettingsDlg dlg;
    std::vector<int> order;
    env.Respond().Expect(kSettingsDlg, [&](DialogDriver& d) {
        for (int i = 0; i < 8; ++i) {
            order.push_back(::GetDlgCtrlID(::GetFocus()));
            d.Press(VK_TAB);
        }
        order.push_back(::GetDlgCtrlID(::GetFocus()));
        d.Press(VK_TAB, platform::test::kShift);
        order.push_back(::GetDlgCtrlID(::GetFocus()));
        d.Cancel();
    });
    dlg.DoModal();
    // The radio group has one tab stop; the walk wraps around.
    EXPECT_EQ(order, (std::vector<int>{kName, kCount, kRatio, kDlgCheck, kRadio1, kColour, IDOK, IDCANCEL,
                                       kName, IDCANCEL}));
}

TEST_F(DialogTest, AnUnansweredDialogFailsWithItsTemplateIdInsteadOfHanging) {
    std::vector<std::string> failures;
    env.Respond().SetFailureReporter([&](const std::string& what) { failures.push_back(what); });
    {
        // No handler at all.
        CSettingsDlg dlg;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    {
        // A handler that leaves the dialog open.
        CSettingsDlg dlg;
        env.Respond().Expect(kSettingsDlg, [](DialogDriver& d) { d.Type(kName, "x"); });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[0].find("200"), std::string::npos);
    EXPECT_NE(failures[0].find("Settings"), std::string::npos);
    EXPECT_NE(failures[1].find("left unanswered"), std::string::npos);
}

TEST_F(DialogTest, AMissingTemplateEndsDoModalWithMinusOne) {
    CDialog dlg(4242);
    EXPECT_EQ(dlg.DoModal(), -1);
}

TEST_F(DialogTest, TheOwnerIsDisabledWhileTheDialogRunsAndTimersKeepTicking) {
    class CTicking : public CWnd {
    public:
        int ticks = 0;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_TIMER)
                ++ticks;
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                               nullptr));
    owner.SetTimer(1, 400, nullptr);
    CSettingsDlg dlg;
    dlg.m_pParentWnd = &owner;
    env.Respond().Expect(kSettingsDlg, [&](DialogDriver& d) {
        EXPECT_FALSE(owner.IsWindowEnabled());
        env.Time().Advance(1000);
        d.Cancel();
    });
    dlg.DoModal();
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(owner.ticks, 2);
    EXPECT_EQ(::GetActiveWindow(), owner.m_hWnd) << "activation returns to the owner";
    owner.DestroyWindow();
}

TEST_F(DialogTest, MessageBoxesAreAnsweredAndRecorded) {
    env.Respond().ExpectMessageBox("Overwrite", IDNO);
    EXPECT_EQ(AfxMessageBox("Overwrite the file?", MB_YESNO | MB_ICONQUESTION), IDNO);
    ASSERT_EQ(env.Respond().Boxes().size(), 1u);
    EXPECT_EQ(env.Respond().Boxes()[0].type, (UINT)(MB_YESNO | MB_ICONQUESTION));
    MessageBeep(MB_ICONEXCLAMATION);
    EXPECT_EQ(platform::BeepCount(), 1);
}

// A box's buttons answer their underlined letter: the letter alone (a button has the focus, and buttons take
// no characters) and with Alt, in either case (Shift or Caps Lock give the capital), as a user of the
// platform's boxes expects.
TEST_F(DialogTest, AMessageBoxsButtonsAnswerTheirLetters) {
    using platform::test::kAlt;
    using platform::test::kNoModifier;
    using platform::test::kShift;
    struct Case {
        UINT type;
        UINT key;
        UINT modifiers;
        bool capsLock; // Caps Lock on while the letter is typed
        int answer;
    };
    const Case cases[] = {
        {MB_YESNO, 'N', kNoModifier, false, IDNO},
        {MB_YESNO, 'N', kAlt, false, IDNO},
        {MB_YESNO, 'Y', kNoModifier, false, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, 'Y', kAlt, false, IDYES},
        {MB_YESNOCANCEL, 'N', kNoModifier, false, IDNO},
        {MB_ABORTRETRYIGNORE, 'R', kAlt, false, IDRETRY},
        // Capitals: Shift+Y, Shift+N, Caps Lock and Y or N, with and without Alt.
        {MB_YESNO | MB_DEFBUTTON2, 'Y', kShift, false, IDYES},
        {MB_YESNO, 'N', kShift, false, IDNO},
        {MB_YESNO | MB_DEFBUTTON2, 'Y', kNoModifier, true, IDYES},
        {MB_YESNO, 'N', kNoModifier, true, IDNO},
        {MB_YESNOCANCEL, 'N', kShift | kAlt, false, IDNO},
        {MB_ABORTRETRYIGNORE, 'I', kAlt, true, IDIGNORE},
    };
    // Without the responder's answer the box is shown as its dialog (template 0) and the keys reach it.
    platform::SetMessageBoxHook(nullptr);
    for (const Case& c : cases) {
        env.Respond().Expect(0, [&](DialogDriver& d) {
            if (c.capsLock)
                d.Press(VK_CAPITAL);
            d.Press(c.key, c.modifiers);
            if (::IsWindow(d.Window()) && ::IsWindowVisible(d.Window()))
                d.End(-2); // the letter did nothing
        });
        EXPECT_EQ(AfxMessageBox("Do you want to read program from Module ?", c.type), c.answer)
            << "type " << c.type << " key " << (char)c.key << " modifiers " << c.modifiers << " caps "
            << c.capsLock;
        if (c.capsLock)
            platform::test::PressKey(VK_CAPITAL); // off again
        EXPECT_EQ(::GetKeyState(VK_CAPITAL) & 0x01, 0);
    }
}

// Enter answers a box's default button, which has the focus as the box opens: the first, or the one
// MB_DEFBUTTON2 and MB_DEFBUTTON3 name (a question whose Yes loses something is asked with No as default).
TEST_F(DialogTest, EnterAnswersTheBoxsDefaultButton) {
    const struct {
        UINT type;
        int focused;
    } cases[] = {{MB_YESNO, IDYES},
                 {MB_YESNO | MB_DEFBUTTON2, IDNO},
                 {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
                 {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL}};
    platform::SetMessageBoxHook(nullptr);
    for (const auto& c : cases) {
        bool focused = false;
        env.Respond().Expect(0, [&](DialogDriver& d) {
            focused = d.HasFocus(c.focused) != FALSE;
            d.Press(VK_RETURN);
        });
        EXPECT_EQ(AfxMessageBox("day.pdf already exists.\nDo you want to replace it?", c.type), c.focused)
            << c.type;
        EXPECT_TRUE(focused) << c.type;
    }
}

// A box shows the icon its type asks for, as a desktop's boxes do: the picture at the top left (12, 12), 32
// pixels square, the text 12 pixels to the right of it, the box sized for both. Each family under each of its
// names, with the bit values the system gives them, and a box without an icon. A one-line text is centred on
// the icon's height, so the client area is 12 + 32 + 12 + 23 (the buttons) + 12 = 91 pixels high, and the
// icon makes the box 32 + 12 pixels wider than the same box without it; a text of four lines, higher than the
// icon, starts at the icon's top and the buttons follow it. The picture is the family's: a red disc with a
// white cross (stop), a blue disc with a white question mark, a yellow triangle with a dark exclamation mark,
// a blue disc with a white "i". The box sounds its icon's beep as it shows (the default sound without one).
TEST_F(DialogTest, AMessageBoxShowsTheIconItsTypeAsksForBesideItsText) {
    static_assert(MB_ICONHAND == 0x10 && MB_ICONSTOP == 0x10 && MB_ICONERROR == 0x10);
    static_assert(MB_ICONQUESTION == 0x20);
    static_assert(MB_ICONEXCLAMATION == 0x30 && MB_ICONWARNING == 0x30);
    static_assert(MB_ICONASTERISK == 0x40 && MB_ICONINFORMATION == 0x40);
    static_assert(MB_ICONMASK == 0xF0);
    enum class Ink { Red, Blue, Yellow, White, Dark };
    auto is = [](COLORREF c, Ink ink) {
        const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
        switch (ink) {
            case Ink::Red:
                return r > 150 && g < 90 && b < 90;
            case Ink::Blue:
                return b > 150 && r < 90;
            case Ink::Yellow:
                return r > 200 && g > 150 && b < 90;
            case Ink::White:
                return r > 230 && g > 230 && b > 230;
            case Ink::Dark:
                return r < 60 && g < 60 && b < 60;
        }
        return false;
    };
    const std::string oneLine = "The old data in Module will be lost. continue?";
    const std::string fourLines =
        "Communication Error!!!\nThe relay did not answer.\nCheck the cable.\nLink again.";
    struct Case {
        const char* name;
        UINT type;
        std::string text;
        LPCTSTR icon;   // NULL: no icon
        POINT groundAt; // a pixel of the picture's ground ...
        Ink ground;     // ... and its colour
        POINT signAt;   // a pixel of the sign on it ...
        Ink sign;       // ... and its colour
        bool framework = true; // AfxMessageBox, else ::MessageBox
    };
    const Case cases[] = {
        {"MB_ICONSTOP", MB_YESNO | MB_ICONSTOP, oneLine, IDI_HAND, {6, 16}, Ink::Red, {16, 16}, Ink::White},
        {"MB_ICONHAND", MB_YESNO | MB_ICONHAND, oneLine, IDI_HAND, {6, 16}, Ink::Red, {16, 16}, Ink::White},
        {"MB_ICONERROR",
         MB_YESNO | MB_ICONERROR,
         oneLine,
         IDI_ERROR,
         {6, 16},
         Ink::Red,
         {16, 16},
         Ink::White},
        {"MB_ICONQUESTION",
         MB_YESNO | MB_ICONQUESTION,
         oneLine,
         IDI_QUESTION,
         {6, 16},
         Ink::Blue,
         {11, 11},
         Ink::White},
        {"MB_ICONEXCLAMATION",
         MB_YESNO | MB_ICONEXCLAMATION,
         oneLine,
         IDI_EXCLAMATION,
         {9, 26},
         Ink::Yellow,
         {16, 15},
         Ink::Dark},
        {"MB_ICONWARNING",
         MB_YESNO | MB_ICONWARNING,
         oneLine,
         IDI_WARNING,
         {9, 26},
         Ink::Yellow,
         {16, 15},
         Ink::Dark},
        {"MB_ICONASTERISK",
         MB_YESNO | MB_ICONASTERISK,
         oneLine,
         IDI_ASTERISK,
         {6, 16},
         Ink::Blue,
         {16, 18},
         Ink::White},
        {"MB_ICONINFORMATION",
         MB_YESNO | MB_ICONINFORMATION,
         oneLine,
         IDI_INFORMATION,
         {6, 16},
         Ink::Blue,
         {16, 18},
         Ink::White},
        {"MB_ICONEXCLAMATION, four lines",
         MB_OK | MB_ICONEXCLAMATION,
         fourLines,
         IDI_EXCLAMATION,
         {9, 26},
         Ink::Yellow,
         {16, 15},
         Ink::Dark},
        // The system's own box shows a type that names no icon without one (the framework's box would add
        // its default icon).
        {"no icon", MB_YESNO, oneLine, nullptr, {}, Ink::Red, {}, Ink::Red, false},
        {"no icon, four lines", MB_OK, fourLines, nullptr, {}, Ink::Red, {}, Ink::Red, false},
    };
    platform::SetMessageBoxHook(nullptr); // the boxes are shown as their dialogs (template 0)
    std::vector<UINT> beeps;
    platform::SetBeepHook([&](UINT type) { beeps.push_back(type); });
    std::map<std::string, LONG> plainWidth;                      // by text: the box without an icon
    std::vector<std::pair<std::string, LONG>> withIcon;          // text, width
    std::map<UINT_PTR, std::vector<platform::Surface>> pictures; // by icon id
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT client{}, icon{}, label{}, button{};
        HICON shown = nullptr;
        bool hasIcon = false;
        env.Respond().Expect(0, [&](DialogDriver& d) {
            ::GetClientRect(d.Window(), &client);
            auto inClient = [&](HWND h) {
                RECT r{};
                ::GetWindowRect(h, &r);
                ::MapWindowPoints(nullptr, d.Window(), (POINT*)&r, 2);
                return r;
            };
            label = inClient(d.Control(0xFFFF));
            button = inClient(d.Control((c.type & MB_TYPEMASK) == MB_OK ? IDOK : IDYES));
            if (HWND h = d.IconControl()) {
                hasIcon = true;
                icon = inClient(h);
                shown = (HICON)::SendMessage(h, STM_GETICON, 0, 0);
                const platform::Surface picture = platform::test::Snapshot(h);
                if (c.icon && picture.Width() == 32 && picture.Height() == 32) {
                    const COLORREF ground = picture.GetColor(c.groundAt.x, c.groundAt.y);
                    const COLORREF sign = picture.GetColor(c.signAt.x, c.signAt.y);
                    EXPECT_TRUE(is(ground, c.ground)) << std::hex << ground;
                    EXPECT_TRUE(is(sign, c.sign)) << std::hex << sign;
                    pictures[(UINT_PTR)c.icon].push_back(picture);
                }
            }
            d.Press(VK_RETURN);
        });
        beeps.clear();
        if (c.framework)
            AfxMessageBox(c.text.c_str(), c.type);
        else
            ::MessageBox(nullptr, c.text.c_str(), nullptr, c.type);
        EXPECT_EQ(beeps, std::vector<UINT>{c.type & MB_ICONMASK});
        if (!c.icon) {
            EXPECT_FALSE(hasIcon);
            EXPECT_EQ(label.left, 12);
            EXPECT_EQ(label.top, 12);
            EXPECT_EQ(button.top, label.bottom + 12);
            plainWidth[c.text] = client.right;
            continue;
        }
        ASSERT_TRUE(hasIcon);
        EXPECT_NE(shown, nullptr);
        EXPECT_EQ(shown, ::LoadIcon(nullptr, c.icon));
        EXPECT_EQ(icon.left, 12);
        EXPECT_EQ(icon.top, 12);
        EXPECT_EQ(icon.right, 44);
        EXPECT_EQ(icon.bottom, 44);
        EXPECT_EQ(label.left, 56) << "the text 12 pixels right of the icon";
        EXPECT_EQ(label.right, client.right - 12);
        if (c.text == oneLine) {
            EXPECT_LT(label.bottom - label.top, 32);
            EXPECT_LE(std::abs((label.top + label.bottom) - (12 + 44)), 1) << "centred on the icon";
            EXPECT_EQ(button.top, 56);
            EXPECT_EQ(client.bottom, 91);
        } else {
            EXPECT_GT(label.bottom - label.top, 32);
            EXPECT_EQ(label.top, 12);
            EXPECT_EQ(button.top, label.bottom + 12);
        }
        EXPECT_EQ(button.bottom + 12, client.bottom);
        withIcon.emplace_back(c.text, client.right);
    }
    platform::SetBeepHook(nullptr);
    for (const auto& [text, width] : withIcon)
        EXPECT_EQ(width, plainWidth.at(text) + 32 + 12) << text;
    // Each name of a family shows its one picture; the four families show four different ones.
    ASSERT_EQ(pictures.size(), 4u);
    for (auto a = pictures.begin(); a != pictures.end(); ++a) {
        for (const platform::Surface& same : a->second)
            EXPECT_TRUE(platform::CompareSurfaces(same, a->second.front()).Matches());
        for (auto b = std::next(a); b != pictures.end(); ++b)
            EXPECT_FALSE(platform::CompareSurfaces(a->second.front(), b->second.front()).Matches());
    }
}

// The framework's box gives a type that names no icon the icon of its buttons: the exclamation mark to OK and
// OK/Cancel, the question mark to Yes/No and Yes/No/Cancel, none to the others; an icon the caller names
// stays. The system's own box adds none.
TEST_F(DialogTest, TheFrameworksBoxGivesABoxWithoutAnIconTheIconOfItsButtons) {
    struct Case {
        const char* name;
        UINT type;
        LPCTSTR icon; // NULL: no icon
        UINT shownType;
        bool framework = true;
    };
    const Case cases[] = {
        {"MB_OK", MB_OK, IDI_EXCLAMATION, MB_OK | MB_ICONEXCLAMATION},
        {"MB_OKCANCEL", MB_OKCANCEL, IDI_EXCLAMATION, MB_OKCANCEL | MB_ICONEXCLAMATION},
        {"MB_YESNO", MB_YESNO, IDI_QUESTION, MB_YESNO | MB_ICONQUESTION},
        {"MB_YESNOCANCEL, second button default", MB_YESNOCANCEL | MB_DEFBUTTON2, IDI_QUESTION,
         MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION},
        {"MB_RETRYCANCEL", MB_RETRYCANCEL, nullptr, MB_RETRYCANCEL},
        {"MB_ABORTRETRYIGNORE", MB_ABORTRETRYIGNORE, nullptr, MB_ABORTRETRYIGNORE},
        {"MB_OK with the information icon", MB_OK | MB_ICONINFORMATION, IDI_INFORMATION,
         MB_OK | MB_ICONINFORMATION},
        {"MB_YESNO with the stop sign", MB_YESNO | MB_ICONSTOP, IDI_HAND, MB_YESNO | MB_ICONSTOP},
        {"MB_OKCANCEL with the question mark", MB_OKCANCEL | MB_ICONQUESTION, IDI_QUESTION,
         MB_OKCANCEL | MB_ICONQUESTION},
        {"::MessageBox, MB_OK", MB_OK, nullptr, MB_OK, false},
        {"::MessageBox, MB_YESNO", MB_YESNO, nullptr, MB_YESNO, false},
    };
    platform::SetMessageBoxHook(nullptr); // the boxes are shown as their dialogs (template 0)
    std::vector<UINT> beeps;
    platform::SetBeepHook([&](UINT type) { beeps.push_back(type); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HICON shown = nullptr;
        bool hasIcon = false;
        env.Respond().Expect(0, [&](DialogDriver& d) {
            if (HWND h = d.IconControl()) {
                hasIcon = true;
                shown = (HICON)::SendMessage(h, STM_GETICON, 0, 0);
            }
            d.End(IDOK);
        });
        beeps.clear();
        platform::ClearMessageBoxLog();
        if (c.framework)
            AfxMessageBox("Zeph linked with PC!", c.type);
        else
            ::MessageBox(nullptr, "Zeph linked with PC!", nullptr, c.type);
        EXPECT_EQ(hasIcon, c.icon != nullptr);
        if (c.icon) {
            EXPECT_EQ(shown, ::LoadIcon(nullptr, c.icon));
        }
        const std::vector<platform::MessageBoxRecord> log = platform::MessageBoxLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].type, c.shownType);
        EXPECT_EQ(beeps, std::vector<UINT>{c.shownType & MB_ICONMASK}) << "the sound of the icon shown";
    }
    platform::SetBeepHook(nullptr);
}

// A field's check fails while the dialog runs: its message belongs to the dialog and stands in front of it,
// so the user sees what to mend (owned by the main window it was put behind the dialog that waits for it).
TEST_F(DialogTest, AFieldsMessageStandsInFrontOfItsDialog) {
    platform::SetMessageBoxHook(nullptr);
    HWND settings = nullptr;
    HWND boxOwner = nullptr;
    std::vector<HWND> order;
    HWND shownBox = nullptr;
    env.Respond().Expect(kSettingsDlg, [&](DialogDriver& d) {
        settings = d.Window();
        d.Type(kCount, "4x2");
        d.Ok();
        EXPECT_EQ(d.Text(kCount), "4x2") << "the dialog stays open";
        d.Type(kCount, "7");
        d.Ok();
    });
    env.Respond().Expect(0, [&](DialogDriver& box) {
        shownBox = box.Window();
        boxOwner = ::GetWindow(box.Window(), GW_OWNER);
        order = platform::GetTopLevelWindows();
        box.Press(VK_RETURN);
    });
    CSettingsDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(boxOwner, settings);
    const auto box = std::find(order.begin(), order.end(), shownBox);
    const auto dialog = std::find(order.begin(), order.end(), settings);
    ASSERT_NE(box, order.end());
    ASSERT_NE(dialog, order.end());
    EXPECT_LT(box, dialog) << "front first: the message before its dialog";
}

constexpr UINT kLetterDlg = 201;
constexpr int kLabel = 1301, kField = 1302, kApply = 1303;
int g_applied = 0;

// A small modal dialog of the letter tests, with these controls in tab order.
platform::DialogTemplate LetterTemplate(const char* caption, std::vector<platform::DialogControl> controls) {
    platform::DialogTemplate t;
    t.caption = caption;
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;
    t.cx = 300;
    t.cy = 120;
    t.controls = std::move(controls);
    return t;
}

class CLetterDlg : public CDialog {
public:
    CLetterDlg() : CDialog(kLetterDlg) {}
    afx_msg void OnApply() { ++g_applied; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLetterDlg, CDialog)
ON_BN_CLICKED(kApply, OnApply)
END_MESSAGE_MAP()

// In a dialog a letter typed into an edit is text; with Alt it is the button's; a label's letter moves the
// focus to the field after it.
TEST_F(DialogTest, LettersGoToTheFieldAndWithAltToTheControlThatMarksThem) {
    res.Dialog(kLetterDlg,
               LetterTemplate(
                   "Letters",
                   {
                       MakeControl("Static", kLabel, "&Name:", 10, 10, 50, 20, 0),
                       MakeControl("Edit", kField, "", 70, 10, 100, 20, WS_BORDER | WS_TABSTOP),
                       MakeControl("Button", kApply, "&Apply", 10, 80, 75, 23, BS_PUSHBUTTON | WS_TABSTOP),
                       MakeControl("Button", IDOK, "OK", 130, 80, 75, 23, BS_DEFPUSHBUTTON | WS_TABSTOP),
                       MakeControl("Button", IDCANCEL, "Cancel", 215, 80, 75, 23, BS_PUSHBUTTON | WS_TABSTOP),
                   }));
    ASSERT_TRUE(res.Install());
    g_applied = 0;
    CLetterDlg dlg;
    env.Respond().Expect(kLetterDlg, [&](DialogDriver& d) {
        EXPECT_TRUE(d.HasFocus(kField));
        d.Press('A');
        EXPECT_EQ(d.Text(kField), "a");
        EXPECT_EQ(g_applied, 0) << "a letter in the field is text";
        d.Press('A', platform::test::kAlt);
        EXPECT_EQ(g_applied, 1);
        EXPECT_TRUE(d.HasFocus(kApply));
        d.Press('N');
        EXPECT_TRUE(d.HasFocus(kField)) << "the label's letter leads to its field";
        d.Press('Q', platform::test::kAlt);
        EXPECT_TRUE(d.HasFocus(kField)) << "a letter nothing marks changes nothing";
        d.Cancel();
    });
    dlg.DoModal();
    EXPECT_EQ(g_applied, 1);
}

constexpr UINT kSharedLetterDlg = 202;
constexpr int kAdd = 1304;
int g_added = 0;

class CSharedLetterDlg : public CDialog {
public:
    CSharedLetterDlg() : CDialog(kSharedLetterDlg) {}
    afx_msg void OnApply() { ++g_applied; }
    afx_msg void OnAdd() { ++g_added; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSharedLetterDlg, CDialog)
ON_BN_CLICKED(kApply, OnApply)
ON_BN_CLICKED(kAdd, OnAdd)
END_MESSAGE_MAP()

// Two buttons that mark the same letter: Alt+letter (or the letter on a button) only moves the focus to the
// next of them, round the dialog, and clicks neither; Space then presses the one with the focus.
TEST_F(DialogTest, ALetterTwoButtonsMarkMovesTheFocusBetweenThemAndPressesNeither) {
    res.Dialog(kSharedLetterDlg,
               LetterTemplate(
                   "Shared letter",
                   {
                       MakeControl("Edit", kField, "", 70, 10, 100, 20, WS_BORDER | WS_TABSTOP),
                       MakeControl("Button", kApply, "&Apply", 10, 80, 60, 23, BS_PUSHBUTTON | WS_TABSTOP),
                       MakeControl("Button", kAdd, "&Add", 75, 80, 60, 23, BS_PUSHBUTTON | WS_TABSTOP),
                       MakeControl("Button", IDOK, "OK", 150, 80, 60, 23, BS_DEFPUSHBUTTON | WS_TABSTOP),
                       MakeControl("Button", IDCANCEL, "Cancel", 220, 80, 60, 23, BS_PUSHBUTTON | WS_TABSTOP),
                   }));
    ASSERT_TRUE(res.Install());
    g_applied = 0;
    g_added = 0;
    CSharedLetterDlg dlg;
    env.Respond().Expect(kSharedLetterDlg, [&](DialogDriver& d) {
        EXPECT_TRUE(d.HasFocus(kField));
        d.Press('A', platform::test::kAlt);
        EXPECT_TRUE(d.HasFocus(kApply)) << "the first after the focus";
        d.Press('A', platform::test::kAlt);
        EXPECT_TRUE(d.HasFocus(kAdd)) << "then the next";
        d.Press('A'); // the letter alone on a button
        EXPECT_TRUE(d.HasFocus(kApply)) << "round the dialog";
        EXPECT_TRUE(::IsWindowVisible(d.Window())) << "the dialog stays open";
        EXPECT_EQ(g_applied, 0);
        EXPECT_EQ(g_added, 0);
        d.Press(VK_SPACE);
        EXPECT_EQ(g_applied, 1) << "Space presses the button with the focus";
        EXPECT_EQ(g_added, 0);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(g_applied, 1);
    EXPECT_EQ(g_added, 0);
}

constexpr UINT kCheckedDlg = 203, kNoticeDlg = 204;
constexpr int kFirstField = 1401, kSecondField = 1402, kNoticeText = 1403;

// A field that checks itself as it is typed in: an "x" brings up a message, a message box or a modal dialog
// of the program's own, each opened and closed for real.
class CCheckedDlg : public CDialog {
public:
    explicit CCheckedDlg(bool box) : CDialog(kCheckedDlg), m_box(box) {}
    int m_messages = 0;

protected:
    afx_msg void OnChangeSecond() {
        CString text;
        GetDlgItemText(kSecondField, text);
        if (text.Find('x') < 0)
            return;
        ++m_messages;
        if (m_box) {
            AfxMessageBox("Digits only.", MB_ICONEXCLAMATION);
        } else {
            CDialog notice(kNoticeDlg, this);
            notice.DoModal();
        }
    }
    DECLARE_MESSAGE_MAP()
    bool m_box;
};
BEGIN_MESSAGE_MAP(CCheckedDlg, CDialog)
ON_EN_CHANGE(kSecondField, OnChangeSecond)
END_MESSAGE_MAP()

// When a message the dialog opened closes, the focus is back in the field it was in (the second, not the
// first tab stop), with the caret where the typing left it, as the dialog manager gives a focus back.
TEST_F(DialogTest, TheFocusReturnsToItsFieldWhenAMessageCloses) {
    res.Dialog(kCheckedDlg,
               LetterTemplate(
                   "Checked",
                   {
                       MakeControl("Edit", kFirstField, "", 10, 10, 100, 20,
                                   WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL),
                       MakeControl("Edit", kSecondField, "", 10, 40, 100, 20,
                                   WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL),
                       MakeControl("Button", IDOK, "OK", 150, 80, 60, 23, BS_DEFPUSHBUTTON | WS_TABSTOP),
                       MakeControl("Button", IDCANCEL, "Cancel", 220, 80, 60, 23, BS_PUSHBUTTON | WS_TABSTOP),
                   }));
    res.Dialog(
        kNoticeDlg,
        LetterTemplate("Notice",
                       {
                           MakeControl("Static", kNoticeText, "Digits only.", 10, 10, 200, 20, 0),
                           MakeControl("Button", IDOK, "OK", 110, 80, 60, 23, BS_DEFPUSHBUTTON | WS_TABSTOP),
                       }));
    ASSERT_TRUE(res.Install());
    platform::SetMessageBoxHook(nullptr); // the box is shown as its dialog
    const struct {
        const char* name;
        bool box;
        UINT templateId;
    } cases[] = {{"message box", true, 0}, {"modal dialog", false, kNoticeDlg}};
    for (const auto& c : cases) {
        CCheckedDlg dlg(c.box);
        HWND checked = nullptr;
        env.Respond().Expect(kCheckedDlg, [&](DialogDriver& d) {
            checked = d.Window();
            d.Type(kFirstField, "5");
            d.Type(kSecondField, "12x");
            EXPECT_EQ(dlg.m_messages, 1) << c.name;
            EXPECT_EQ(::GetActiveWindow(), d.Window()) << c.name;
            EXPECT_TRUE(d.HasFocus(kSecondField)) << c.name;
            const DWORD sel = (DWORD)::SendMessage(d.Control(kSecondField), EM_GETSEL, 0, 0);
            EXPECT_EQ(LOWORD(sel), 3) << c.name << ": the caret after the typing, nothing selected";
            EXPECT_EQ(HIWORD(sel), 3) << c.name;
            d.Cancel();
        });
        env.Respond().Expect(c.templateId, [&](DialogDriver& message) {
            EXPECT_EQ(::GetWindow(message.Window(), GW_OWNER), checked) << c.name;
            message.Press(VK_RETURN);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.name;
    }
}

} // namespace

namespace {

constexpr UINT kHostDlg = 210, kPageDlg = 211;
constexpr int kHostEdit = 1101, kPageEdit = 1201, kPageButton = 1202;

platform::DialogTemplate HostTemplate() {
    platform::DialogTemplate t;
    t.caption = "Host";
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;
    t.cx = 300;
    t.cy = 200;
    t.controls = {
        MakeControl("Edit", kHostEdit, "", 10, 10, 100, 20, WS_BORDER | WS_TABSTOP),
        MakeControl("Button", IDOK, "OK", 130, 160, 75, 23, BS_DEFPUSHBUTTON | WS_TABSTOP),
        MakeControl("Button", IDCANCEL, "Cancel", 215, 160, 75, 23, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

platform::DialogTemplate PageTemplate() {
    platform::DialogTemplate t;
    t.style = WS_CHILD | DS_CONTROL | WS_VISIBLE;
    t.cx = 280;
    t.cy = 100;
    t.controls = {
        MakeControl("Edit", kPageEdit, "", 10, 10, 100, 20, WS_BORDER | WS_TABSTOP),
        MakeControl("Button", kPageButton, "Do", 120, 10, 60, 23, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

std::vector<std::string> g_dlgLog;

class CPage : public CDialog {
public:
    CPage() : CDialog(kPageDlg) {}
    void OnOK() override { g_dlgLog.push_back("page OK"); }
    void OnCancel() override { g_dlgLog.push_back("page Cancel"); }
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_USER + 50)
            g_dlgLog.push_back("page saw posted");
        return CDialog::PreTranslateMessage(pMsg);
    }
    afx_msg LRESULT OnPosted(WPARAM, LPARAM) {
        g_dlgLog.push_back("page handled posted");
        return 0;
    }
    afx_msg void OnKillFocusEdit() { g_dlgLog.push_back("killfocus"); }
    afx_msg void OnDo() { g_dlgLog.push_back("clicked"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPage, CDialog)
ON_MESSAGE(WM_USER + 50, OnPosted)
ON_EN_KILLFOCUS(kPageEdit, OnKillFocusEdit)
ON_BN_CLICKED(kPageButton, OnDo)
END_MESSAGE_MAP()

class CDlgHost : public CDialog {
public:
    CDlgHost() : CDialog(kHostDlg) {}
    CPage page;
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        page.Create(kPageDlg, this);
        page.SetWindowPos(nullptr, 10, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return TRUE;
    }
};

class PageTest : public ::testing::Test {
protected:
    platform::test::UiEnvironment env;
    platform::test::TestResources res{env.Folder()};
    void SetUp() override {
        g_dlgLog.clear();
        res.Dialog(kHostDlg, HostTemplate()).Dialog(kPageDlg, PageTemplate());
        ASSERT_TRUE(res.Install());
    }
};

TEST_F(PageTest, EnterAndEscapeGoToTheInnermostDialogHoldingTheFocus) {
    CDlgHost host;
    env.Respond().Expect(kHostDlg, [&](DialogDriver& d) {
        // Tab walks through the host's controls and on into the page's (the page is a control parent), and
        // from the page back into the host.
        EXPECT_TRUE(d.HasFocus(kHostEdit));
        for (int i = 0; i < 3; ++i)
            d.Press(VK_TAB);
        EXPECT_TRUE(d.HasFocus(kPageEdit));
        d.Press(VK_TAB);
        d.Press(VK_TAB);
        EXPECT_TRUE(d.HasFocus(kHostEdit));
        d.Press(VK_TAB, platform::test::kShift);
        d.Press(VK_TAB, platform::test::kShift);
        EXPECT_TRUE(d.HasFocus(kPageEdit));
        g_dlgLog.clear();
        d.Press(VK_RETURN);
        d.Press(VK_ESCAPE);
        EXPECT_EQ(g_dlgLog, (std::vector<std::string>{"page OK", "page Cancel"}));
        EXPECT_TRUE(::IsWindowVisible(d.Window())) << "the host did not end";
        // Posted messages pass the page's PreTranslateMessage before its map.
        host.page.PostMessage(WM_USER + 50);
        env.Pump();
        EXPECT_EQ(g_dlgLog.back(), "page handled posted");
        EXPECT_EQ(g_dlgLog[g_dlgLog.size() - 2], "page saw posted");
        // A click on the page's button: the edit's EN_KILLFOCUS comes first.
        g_dlgLog.clear();
        d.Focus(kPageEdit);
        d.Click(kPageButton);
        EXPECT_EQ(g_dlgLog, (std::vector<std::string>{"killfocus", "clicked"}));
        d.Focus(kHostEdit);
        d.Press(VK_RETURN);
    });
    EXPECT_EQ(host.DoModal(), IDOK);
}

TEST_F(PageTest, AModelessDialogIsOwnedByTheMainWindowAndRunsThroughThePump) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                               nullptr));
    CDlgHost tool;
    ASSERT_TRUE(tool.Create(kHostDlg, &owner));
    EXPECT_TRUE(::IsWindow(tool.GetSafeHwnd()));
    EXPECT_EQ(::GetWindow(tool.m_hWnd, GW_OWNER), owner.m_hWnd);
    EXPECT_TRUE(owner.IsWindowEnabled()) << "modeless: the owner stays usable";
    DialogDriver d(tool.m_hWnd);
    d.Type(kHostEdit, "abc");
    EXPECT_EQ(d.Text(kHostEdit), "abc");
    d.Press(VK_ESCAPE); // the default OnCancel of a modeless dialog hides it
    EXPECT_FALSE(tool.IsWindowVisible());
    tool.DestroyWindow();
    EXPECT_FALSE(::IsWindow(tool.GetSafeHwnd()));
    owner.DestroyWindow();
}

// Owners of modal dialogs and boxes opened from inside a modal dialog, under a main window: the framework's
// safe owner. With no parent (no owner for a box) the main window's last active popup owns it, so the open
// dialog is disabled meanwhile and cannot be closed or opened a second time under it; a child window given
// as parent is walked up to its top-level window and no popup is looked for.
constexpr UINT kOuterDlg = 220, kInnerDlg = 221;
constexpr int kOpenInner = 1401;

platform::DialogTemplate NestingTemplate(const char* caption) {
    platform::DialogTemplate t;
    t.caption = caption;
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE;
    t.cx = 300;
    t.cy = 120;
    t.controls = {
        MakeControl("Button", kOpenInner, "Open...", 10, 10, 90, 23, BS_PUSHBUTTON | WS_TABSTOP),
        MakeControl("Button", IDOK, "OK", 130, 80, 75, 23, BS_DEFPUSHBUTTON | WS_TABSTOP),
        MakeControl("Button", IDCANCEL, "Close", 215, 80, 75, 23, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

// A dialog whose button opens what the test gives it, as a program's dialog opens another from a button.
class COuterDlg : public CDialog {
public:
    explicit COuterDlg(UINT nIDTemplate = kOuterDlg) : CDialog(nIDTemplate) {}
    std::function<void()> m_open;
    afx_msg void OnOpen() {
        if (m_open)
            m_open();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COuterDlg, CDialog)
ON_BN_CLICKED(kOpenInner, OnOpen)
END_MESSAGE_MAP()

class OwnerTest : public ::testing::Test {
protected:
    platform::test::UiEnvironment env;
    platform::test::TestResources res{env.Folder()};
    CWinApp app{"Owners"};
    CWnd main; // the main window
    CWnd view; // a child window of it
    void SetUp() override {
        res.Dialog(kOuterDlg, NestingTemplate("First")).Dialog(kInnerDlg, NestingTemplate("Second"));
        ASSERT_TRUE(res.Install());
        ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400,
                                  nullptr, nullptr));
        ASSERT_TRUE(
            view.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, main.m_hWnd, nullptr));
        app.m_pMainWnd = &main;
        platform::SetMessageBoxHook(nullptr); // boxes are shown as their dialogs (template 0)
    }
    void TearDown() override {
        app.m_pMainWnd = nullptr;
        main.DestroyWindow();
    }
};

TEST_F(OwnerTest, WhatADialogOpensWithNoOwnerBelongsToItAndDisablesIt) {
    enum class Second { DialogWithNoParent, DialogOfAChildWindow, AfxMessageBox, MessageBoxWithNoOwner };
    struct Case {
        const char* name;
        Second second;
        bool ownedByTheFirst; // else by the main window, the first staying enabled
    };
    const Case cases[] = {
        {"a dialog with no parent", Second::DialogWithNoParent, true},
        {"a dialog whose parent is a child of the main window", Second::DialogOfAChildWindow, false},
        {"AfxMessageBox", Second::AfxMessageBox, true},
        {"MessageBox with no owner", Second::MessageBoxWithNoOwner, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COuterDlg first;
        first.m_open = [&] {
            switch (c.second) {
                case Second::DialogWithNoParent:
                    CDialog(kInnerDlg).DoModal();
                    break;
                case Second::DialogOfAChildWindow:
                    CDialog(kInnerDlg, &view).DoModal();
                    break;
                case Second::AfxMessageBox:
                    AfxMessageBox("Overwrite the file?", MB_OKCANCEL);
                    break;
                case Second::MessageBoxWithNoOwner:
                    ::MessageBox(nullptr, "Overwrite the file?", "Quarn", MB_OKCANCEL);
                    break;
            }
        };
        const bool box = c.second == Second::AfxMessageBox || c.second == Second::MessageBoxWithNoOwner;
        HWND hFirst = nullptr, hSecondOwner = nullptr;
        BOOL firstEnabledDuring = -1, mainEnabledDuring = -1, secondEnabled = -1;
        BOOL firstEnabledAfter = -1, mainEnabledAfter = -1;
        env.Respond().Expect(box ? 0 : kInnerDlg, [&](DialogDriver& d) {
            hSecondOwner = ::GetWindow(d.Window(), GW_OWNER);
            firstEnabledDuring = ::IsWindowEnabled(hFirst);
            mainEnabledDuring = main.IsWindowEnabled();
            secondEnabled = ::IsWindowEnabled(d.Window());
            d.Cancel();
        });
        env.Respond().Expect(kOuterDlg, [&](DialogDriver& d) {
            hFirst = d.Window();
            d.Click(kOpenInner);
            firstEnabledAfter = ::IsWindowEnabled(hFirst);
            mainEnabledAfter = main.IsWindowEnabled();
            d.Cancel();
        });
        EXPECT_EQ(first.DoModal(), IDCANCEL);
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_EQ(hSecondOwner, c.ownedByTheFirst ? hFirst : main.m_hWnd);
        EXPECT_EQ(firstEnabledDuring, c.ownedByTheFirst ? FALSE : TRUE);
        EXPECT_FALSE(mainEnabledDuring);
        EXPECT_TRUE(secondEnabled);
        EXPECT_TRUE(firstEnabledAfter) << "the first dialog takes clicks again once the second is gone";
        EXPECT_FALSE(mainEnabledAfter) << "the first dialog still runs";
        EXPECT_TRUE(main.IsWindowEnabled());
    }
}

// A modeless tool window last active (a frame's command keys reach the frame while it has the focus): a
// dialog or box with no owner belongs to the tool window, and the main window above both is disabled too, so
// neither takes a click under the dialog; both come back after.
TEST_F(OwnerTest, AToolWindowLastActiveOwnsTheDialogAndTheMainWindowIsDisabledToo) {
    for (bool box : {false, true}) {
        SCOPED_TRACE(box ? "a message box" : "a dialog");
        COuterDlg tool;
        ASSERT_TRUE(tool.Create(kOuterDlg, &main));
        tool.ShowWindow(SW_SHOW);
        ASSERT_EQ(::GetActiveWindow(), tool.m_hWnd);
        HWND hOwner = nullptr;
        BOOL toolEnabled = -1, mainEnabled = -1;
        env.Respond().Expect(box ? 0 : kInnerDlg, [&](DialogDriver& d) {
            hOwner = ::GetWindow(d.Window(), GW_OWNER);
            toolEnabled = tool.IsWindowEnabled();
            mainEnabled = main.IsWindowEnabled();
            d.Cancel();
        });
        if (box)
            AfxMessageBox("Overwrite the file?", MB_OKCANCEL);
        else
            CDialog(kInnerDlg).DoModal();
        EXPECT_TRUE(env.Respond().VerifyAllAnswered());
        EXPECT_EQ(hOwner, tool.m_hWnd);
        EXPECT_FALSE(toolEnabled);
        EXPECT_FALSE(mainEnabled);
        EXPECT_TRUE(tool.IsWindowEnabled());
        EXPECT_TRUE(main.IsWindowEnabled());
        tool.DestroyWindow();
    }
}

// The framework's texts are its own: a program whose string table holds texts of its own under the
// framework's ids (QuarnLAD's library does) still gets the framework's messages, placeholders filled.
TEST(FrameworkText, IsTheFrameworksOwnWhateverTheProgramsTableHoldsUnderItsId) {
    platform::test::UiEnvironment env;
    platform::test::TestResources res{env.Folder()};
    res.String(AFX_IDP_INVALID_FILENAME, "Voltage 2-10V")
        .String(AFX_IDP_FILE_NOT_FOUND, "Read coil bits")
        .String(AFX_IDP_PARSE_INT_RANGE, "Gain %1-%2");
    ASSERT_TRUE(res.Install());
    CString own;
    ASSERT_TRUE(own.LoadString(AFX_IDP_INVALID_FILENAME));
    ASSERT_EQ(own, CString("Voltage 2-10V"));
    EXPECT_EQ(platform::FrameworkString(AFX_IDP_INVALID_FILENAME), CString("Invalid filename."));
    EXPECT_EQ(platform::FrameworkString(AFX_IDP_FILE_NOT_FOUND, "/p/a.cli"),
              CString("/p/a.cli was not found."));
    EXPECT_EQ(platform::FrameworkString(AFX_IDP_PARSE_INT_RANGE, "1", "999"),
              CString("Please enter an integer between 1 and 999."));
}

} // namespace
