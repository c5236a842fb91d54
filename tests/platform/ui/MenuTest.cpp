// Menus: items by command and by position, menus from resource templates, pop-up menus answered by the test
// hook and by keys and clicks through the menu loop, the menu bar of a frame with its command UI (enable and
// check through CCmdUI, a command nobody handles greyed), Alt+letter, and accelerator tables.
#include "ControlsTestSupport.h"

#include "platform/testing/TestResources.h"

#include <gtest/gtest.h>

namespace {

using namespace controls_test;
using namespace platform::test;

constexpr UINT kMenuOpen = 100, kMenuSave = 101, kUnhandled = 102, kMenuCheck = 103, kSub = 104, kExit = 105;

platform::MenuItem Item(const char* text, UINT id, bool grayed = false, bool checked = false) {
    platform::MenuItem i;
    i.text = text;
    i.id = id;
    i.grayed = grayed;
    i.checked = checked;
    return i;
}

platform::MenuItem Separator() {
    platform::MenuItem i;
    i.separator = true;
    return i;
}

platform::MenuItem Popup(const char* text, std::vector<platform::MenuItem> children) {
    platform::MenuItem i;
    i.text = text;
    i.popup = true;
    i.children = std::move(children);
    return i;
}

platform::MenuTemplate FrameMenu() {
    platform::MenuTemplate t;
    t.items = {Popup("&File", {Item("&Open\tCtrl+O", kMenuOpen), Item("&Save", kMenuSave), Separator(),
                               Item("&Unhandled", kUnhandled), Item("&Check", kMenuCheck),
                               Popup("More", {Item("Deep", kSub)}), Item("E&xit", kExit, true)}),
               Popup("&Help", {Item("About", 57664)})};
    return t;
}

class MenuTest : public ::testing::Test {
protected:
    UiEnvironment env;
    TestResources res{env.Folder()};
    void TearDown() override { platform::SetPopupMenuHook(nullptr); }
};

TEST_F(MenuTest, ItemsAreFoundByCommandAnywhereAndByPosition) {
    CMenu bar;
    ASSERT_TRUE(bar.CreateMenu());
    CMenu file;
    ASSERT_TRUE(file.CreatePopupMenu());
    file.AppendMenu(MF_STRING, kMenuOpen, "&Open");
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_STRING | MF_GRAYED, kMenuSave, "&Save");
    bar.AppendMenu(MF_POPUP, (UINT_PTR)file.Detach(), "&File");
    EXPECT_EQ(bar.GetMenuItemCount(), 1u);
    CMenu* sub = bar.GetSubMenu(0);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetMenuItemCount(), 3u);
    EXPECT_EQ(sub->GetMenuItemID(0), kMenuOpen);
    EXPECT_EQ(sub->GetMenuItemID(1), 0u);                   // a separator
    EXPECT_EQ(bar.GetMenuItemID(0), (UINT)-1);              // a sub-menu
    EXPECT_EQ(bar.GetMenuState(0, MF_BYPOSITION) >> 8, 3u); // a sub-menu's state holds its item count
    // By command the search goes into sub-menus; the previous state comes back.
    EXPECT_EQ(bar.EnableMenuItem(kMenuSave, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(bar.EnableMenuItem(kMenuSave, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(bar.EnableMenuItem(999, MF_BYCOMMAND | MF_GRAYED), (UINT)-1);
    EXPECT_EQ(sub->CheckMenuItem(0, MF_BYPOSITION | MF_CHECKED), MF_UNCHECKED);
    EXPECT_TRUE(bar.GetMenuState(kMenuOpen, MF_BYCOMMAND) & MF_CHECKED);
    CString text;
    bar.GetMenuString(kMenuOpen, text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Open");
    // Removing a sub-menu keeps it; deleting one destroys it with its items.
    size_t live = platform::LiveMenuCount();
    HMENU popup = ::GetSubMenu(bar, 0);
    ASSERT_TRUE(bar.RemoveMenu(0, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(popup));
    bar.AppendMenu(MF_POPUP, (UINT_PTR)popup, "&File");
    ASSERT_TRUE(bar.DeleteMenu(0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(popup));
    EXPECT_EQ(platform::LiveMenuCount(), live - 1);
    bar.DestroyMenu();
    EXPECT_EQ(platform::LiveMenuCount(), live - 2);
}

TEST_F(MenuTest, AMenuComesFromItsResourceTemplate) {
    res.Menu(128, FrameMenu());
    ASSERT_TRUE(res.Install());
    size_t before = platform::LiveMenuCount();
    {
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(128));
        EXPECT_EQ(menu.GetMenuItemCount(), 2u);
        CMenu* file = menu.GetSubMenu(0);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->GetMenuItemCount(), 7u);
        EXPECT_TRUE(file->GetMenuState(kExit, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_EQ(file->GetSubMenu(5)->GetMenuItemID(0), kSub);
        EXPECT_FALSE(menu.LoadMenu(4242));
    }
    // The CMenu destroyed its menus when it went.
    EXPECT_EQ(platform::LiveMenuCount(), before);
}

TEST_F(MenuTest, APopupMenuAnsweredByTheHookPostsTheCommandToItsOwner) {
    CHost host;
    MakeHost(host);
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, kMenuOpen, "Open");
    popup.AppendMenu(MF_STRING, kMenuSave, "Save");
    HMENU asked = nullptr;
    platform::SetPopupMenuHook([&](const platform::PopupMenuRequest& r) -> std::optional<UINT> {
        asked = r.hMenu;
        EXPECT_EQ(r.owner, host.m_hWnd);
        EXPECT_FALSE(r.fromMenuBar);
        return kMenuSave;
    });
    EXPECT_TRUE(popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 200, 150, &host));
    EXPECT_EQ(asked, popup.m_hMenu);
    EXPECT_EQ(host.Count(kMenuSave, 0), 0); // posted: it arrives after TrackPopupMenu returned
    Pump();
    EXPECT_EQ(host.Count(kMenuSave, 0), 1);
    // TPM_RETURNCMD hands the command back instead; 0 is a dismissed menu.
    EXPECT_EQ(::TrackPopupMenu(popup, TPM_RETURNCMD, 200, 150, 0, host.m_hWnd, nullptr), (BOOL)kMenuSave);
    platform::SetPopupMenuHook([](const platform::PopupMenuRequest&) -> std::optional<UINT> { return 0u; });
    EXPECT_FALSE(popup.TrackPopupMenu(0, 200, 150, &host));
    Pump();
    EXPECT_EQ(host.Count(kMenuSave, 0), 1);
    host.DestroyWindow();
}

TEST_F(MenuTest, TheMenuLoopTakesKeysAndClicks) {
    CHost host;
    MakeHost(host);
    host.SetFocus();
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, kMenuOpen, "&Open");
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING | MF_GRAYED, kUnhandled, "&Grey");
    popup.AppendMenu(MF_STRING, kMenuSave, "&Save");
    // Keys waiting in the queue: Down skips the separator and stops on the greyed item, Enter there does
    // nothing, Down again and Enter choose Save.
    for (UINT vk : {VK_DOWN, VK_DOWN, VK_RETURN, VK_DOWN, VK_RETURN}) {
        platform::InjectKey(vk, true);
        platform::InjectKey(vk, false);
    }
    EXPECT_EQ((UINT)::TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, host.m_hWnd, nullptr), kMenuSave);
    EXPECT_EQ(platform::OpenMenuCount(), 0);
    // A mnemonic chooses at once.
    platform::InjectChar('o');
    EXPECT_EQ((UINT)::TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, host.m_hWnd, nullptr), kMenuOpen);
    // A click outside the menu dismisses it.
    platform::InjectButton(0, true, POINT{5, 5});
    platform::InjectButton(0, false, POINT{5, 5});
    EXPECT_EQ(::TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, host.m_hWnd, nullptr), 0);
    // A click on an item chooses it: the first item lies just inside the menu's corner.
    platform::InjectMouseMove(POINT{130, 110});
    platform::InjectButton(0, true, POINT{130, 110});
    platform::InjectButton(0, false, POINT{130, 110});
    EXPECT_EQ((UINT)::TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, host.m_hWnd, nullptr), kMenuOpen);
    Pump();
    host.DestroyWindow();
}

// A frame whose commands and command UI the tests watch.
class CMenuFrame : public CFrameWnd {
public:
    int opened = 0, saved = 0, checks = 0;
    BOOL canSave = FALSE;
    int checked = 1;

protected:
    afx_msg void OnOpen() { ++opened; }
    afx_msg void OnSave() { ++saved; }
    afx_msg void OnUpdateSave(CCmdUI* pCmdUI) { pCmdUI->Enable(canSave); }
    afx_msg void OnCheck() { ++checks; }
    afx_msg void OnUpdateCheck(CCmdUI* pCmdUI) { pCmdUI->SetCheck(checked); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuFrame, CFrameWnd)
ON_COMMAND(kMenuOpen, OnOpen)
ON_COMMAND(kMenuSave, OnSave)
ON_UPDATE_COMMAND_UI(kMenuSave, OnUpdateSave)
ON_COMMAND(kMenuCheck, OnCheck)
ON_UPDATE_COMMAND_UI(kMenuCheck, OnUpdateCheck)
END_MESSAGE_MAP()

class MenuBarTest : public MenuTest {
protected:
    CMenuFrame* frame = nullptr;
    void SetUp() override {
        res.Menu(128, FrameMenu());
        platform::AcceleratorTable accel;
        accel.entries = {{(std::uint8_t)(FVIRTKEY | FCONTROL), 'O', (std::uint16_t)kMenuOpen},
                         {(std::uint8_t)(FVIRTKEY | FCONTROL | FSHIFT), 'S', (std::uint16_t)kMenuSave},
                         {0, 'k', (std::uint16_t)kMenuCheck}};
        res.Accelerators(128, accel);
        ASSERT_TRUE(res.Install());
        frame = new CMenuFrame;
        ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 420, 320),
                                  nullptr, MAKEINTRESOURCE(128)));
        frame->m_hAccelTable = LoadAccelerators(nullptr, 128);
        ASSERT_NE(frame->m_hAccelTable, nullptr);
        frame->SetFocus();
        Pump();
    }
    void TearDown() override {
        platform::SetPopupMenuHook(nullptr);
        if (frame && ::IsWindow(frame->m_hWnd)) {
            HACCEL accel = frame->m_hAccelTable;
            frame->DestroyWindow();
            DestroyAcceleratorTable(accel);
        }
    }
    POINT BarItem(int index) {
        RECT r;
        EXPECT_TRUE(platform::GetMenuBarItemRect(frame->m_hWnd, index, &r));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
};

TEST_F(MenuBarTest, OpeningAMenuRunsTheCommandUIOfItsItems) {
    UINT open = 0, save = 0, unhandled = 0, check = 0;
    platform::SetPopupMenuHook([&](const platform::PopupMenuRequest& r) -> std::optional<UINT> {
        EXPECT_TRUE(r.fromMenuBar);
        open = ::GetMenuState(r.hMenu, kMenuOpen, MF_BYCOMMAND);
        save = ::GetMenuState(r.hMenu, kMenuSave, MF_BYCOMMAND);
        unhandled = ::GetMenuState(r.hMenu, kUnhandled, MF_BYCOMMAND);
        check = ::GetMenuState(r.hMenu, kMenuCheck, MF_BYCOMMAND);
        return kMenuOpen;
    });
    POINT p = BarItem(0);
    platform::InjectButton(0, true, p);
    platform::InjectButton(0, false, p);
    Pump();
    EXPECT_FALSE(open & MF_GRAYED);
    EXPECT_TRUE(save & MF_GRAYED);      // its update handler disables it
    EXPECT_TRUE(unhandled & MF_GRAYED); // nobody handles it
    EXPECT_TRUE(check & MF_CHECKED);
    EXPECT_EQ(frame->opened, 1);
    // The next time the handlers answer otherwise.
    frame->canSave = TRUE;
    frame->checked = 0;
    env.Time().Advance(1000); // not a double click
    platform::InjectButton(0, true, p);
    platform::InjectButton(0, false, p);
    Pump();
    EXPECT_FALSE(save & MF_GRAYED);
    EXPECT_FALSE(check & MF_CHECKED);
}

TEST_F(MenuBarTest, ADisabledCommandChosenAnywayIsDropped) {
    platform::SetPopupMenuHook(
        [&](const platform::PopupMenuRequest&) -> std::optional<UINT> { return kMenuSave; });
    POINT p = BarItem(0);
    platform::InjectButton(0, true, p);
    platform::InjectButton(0, false, p);
    Pump();
    EXPECT_EQ(frame->saved, 0);
    frame->canSave = TRUE;
    env.Time().Advance(1000);
    platform::InjectButton(0, true, p);
    platform::InjectButton(0, false, p);
    Pump();
    EXPECT_EQ(frame->saved, 1);
}

TEST_F(MenuBarTest, TheUserOpensTheBarWithTheMouseOrAltAndChoosesWithKeys) {
    POINT p = BarItem(0);
    platform::InjectButton(0, true, p);
    platform::InjectButton(0, false, p);
    for (UINT vk : {VK_DOWN, VK_RETURN}) {
        platform::InjectKey(vk, true);
        platform::InjectKey(vk, false);
    }
    Pump();
    EXPECT_EQ(frame->opened, 1);
    // Alt+F opens the File menu with its first item highlighted; Enter chooses it.
    frame->SetFocus();
    platform::InjectKey(VK_MENU, true);
    platform::InjectKey('F', true);
    platform::InjectKey('F', false);
    platform::InjectKey(VK_MENU, false);
    platform::InjectKey(VK_RETURN, true);
    platform::InjectKey(VK_RETURN, false);
    Pump();
    EXPECT_EQ(frame->opened, 2);
    EXPECT_EQ(platform::OpenMenuCount(), 0);
}

// A child window of the frame (a view) that holds the focus and records the keys and characters it gets.
class CKeyChild : public CWnd {
public:
    std::string chars;
    int keyDowns = 0;

protected:
    afx_msg void OnChar(UINT nChar, UINT, UINT) { chars += (char)nChar; }
    afx_msg void OnKeyDown(UINT, UINT, UINT) { ++keyDowns; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKeyChild, CWnd)
ON_WM_CHAR()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

// Keys as the keyboard gives them, queued before the pump runs (a menu loop takes them as they come).
struct Key {
    UINT vk;
    bool down;
};
std::vector<Key> Tap(UINT vk) {
    return {{vk, true}, {vk, false}};
}
std::vector<Key> WithAlt(UINT vk) {
    return {{VK_MENU, true}, {vk, true}, {vk, false}, {VK_MENU, false}};
}

// The menu bar from the keyboard while a child window (a view) has the focus, as a person uses it: Alt+letter
// opens the menu of that mnemonic and a letter then picks an item; Alt or F10 alone selects the bar, where
// Left and Right move and Down, Enter or a letter open; Escape leaves. Keys the menu takes never reach the
// view, and the view gets its keys again once the menu is gone. Alt held for a click or with Ctrl is no menu
// key.
TEST_F(MenuBarTest, AViewWithTheFocusOpensItsFramesMenuFromTheKeyboard) {
    CKeyChild child;
    CKeyChild* view = &child;
    ASSERT_TRUE(view->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), frame, 1));
    struct Case {
        const char* what;
        std::vector<std::vector<Key>> keys;
        int opened, checks;
        std::string viewChars; // what reached the view, typed after the keys ("z")
    };
    const Case cases[] = {
        {"Alt+F, O", {WithAlt('F'), Tap('O')}, 1, 0, "z"},
        {"Alt+F, C (a letter of the open menu)", {WithAlt('F'), Tap('C')}, 0, 1, "z"},
        {"Alt alone, Down, Enter", {Tap(VK_MENU), Tap(VK_DOWN), Tap(VK_RETURN)}, 1, 0, "z"},
        {"Alt alone, Right, Left, Enter, Down, Down, Down, Enter (Check)",
         {Tap(VK_MENU), Tap(VK_RIGHT), Tap(VK_LEFT), Tap(VK_RETURN), Tap(VK_DOWN), Tap(VK_DOWN), Tap(VK_DOWN),
          Tap(VK_RETURN)},
         0, 1, "z"},
        {"F10, F, O", {Tap(VK_F10), Tap('F'), Tap('O')}, 1, 0, "z"},
        {"Alt alone, Escape: the view types again", {Tap(VK_MENU), Tap(VK_ESCAPE)}, 0, 0, "z"},
        {"Alt alone twice: the second closes, its release selects nothing", {Tap(VK_MENU), Tap(VK_MENU)}, 0, 0,
         "z"},
        {"Alt+F, Escape", {WithAlt('F'), Tap(VK_ESCAPE)}, 0, 0, "z"},
        {"Ctrl+Alt then the letter: no menu", {{{VK_CONTROL, true}}, Tap(VK_MENU), {{VK_CONTROL, false}}, Tap('O')},
         0, 0, "oz"},
    };
    for (const Case& c : cases) {
        frame->opened = frame->checks = 0;
        view->chars.clear();
        view->SetFocus();
        Pump();
        for (const auto& group : c.keys)
            for (const Key& k : group)
                platform::InjectKey(k.vk, k.down);
        for (const Key& k : Tap('Z'))
            platform::InjectKey(k.vk, k.down);
        Pump();
        EXPECT_EQ(frame->opened, c.opened) << c.what;
        EXPECT_EQ(frame->checks, c.checks) << c.what;
        EXPECT_EQ(view->chars, c.viewChars) << c.what;
        EXPECT_EQ(platform::OpenMenuCount(), 0) << c.what;
    }
    // Alt held over a click is a modifier of the click: its release selects nothing.
    view->chars.clear();
    platform::InjectKey(VK_MENU, true);
    POINT p{30, 30};
    ::ClientToScreen(view->m_hWnd, &p);
    platform::InjectButton(0, true, p);
    platform::InjectButton(0, false, p);
    platform::InjectKey(VK_MENU, false);
    for (const Key& k : Tap('Z'))
        platform::InjectKey(k.vk, k.down);
    Pump();
    EXPECT_EQ(view->chars, "z");
    view->DestroyWindow();
}

// Where several items of a menu share a mnemonic, the letter moves between them without choosing; a letter
// that is the only one of its kind chooses.
TEST_F(MenuTest, ALetterSharedByItemsMovesBetweenThemAndEnterChooses) {
    CHost host;
    MakeHost(host);
    host.SetFocus();
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, kMenuOpen, "&Analog Tool");
    popup.AppendMenu(MF_STRING, kMenuSave, "&Save");
    popup.AppendMenu(MF_STRING, kMenuCheck, "&Analog Input Panel");
    for (UINT vk : {(UINT)'A', (UINT)'A', (UINT)VK_RETURN}) {
        platform::InjectKey(vk, true);
        platform::InjectKey(vk, false);
    }
    EXPECT_EQ((UINT)::TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, host.m_hWnd, nullptr), kMenuCheck);
    for (UINT vk : {(UINT)'A', (UINT)VK_RETURN}) {
        platform::InjectKey(vk, true);
        platform::InjectKey(vk, false);
    }
    EXPECT_EQ((UINT)::TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, host.m_hWnd, nullptr), kMenuOpen);
    platform::InjectKey('S', true);
    platform::InjectKey('S', false);
    EXPECT_EQ((UINT)::TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, host.m_hWnd, nullptr), kMenuSave);
    Pump();
    host.DestroyWindow();
}

TEST_F(MenuBarTest, AcceleratorsTranslateKeysIntoCommandsWithTheirExactModifiers) {
    PressKey('O', kCtrl);
    EXPECT_EQ(frame->opened, 1);
    PressKey('O', kCtrl | kShift); // not in the table
    EXPECT_EQ(frame->opened, 1);
    frame->canSave = TRUE;
    PressKey('S', kCtrl | kShift);
    EXPECT_EQ(frame->saved, 1);
    PressKey('S', kCtrl); // Ctrl alone is another key
    EXPECT_EQ(frame->saved, 1);
    Type("k"); // a character entry
    EXPECT_EQ(frame->checks, 1);
    // TranslateAccelerator on a message by hand: the command goes with high word 1.
    CHost host;
    MakeHost(host);
    MSG m{host.m_hWnd, WM_CHAR, 'k', 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAccelerator(host.m_hWnd, frame->m_hAccelTable, &m), 1);
    EXPECT_EQ(host.Count(kMenuCheck, 1), 1);
    ACCEL copy[8];
    EXPECT_EQ(CopyAcceleratorTable(frame->m_hAccelTable, nullptr, 0), 3);
    EXPECT_EQ(CopyAcceleratorTable(frame->m_hAccelTable, copy, 8), 3);
    EXPECT_EQ(copy[0].cmd, kMenuOpen);
    host.DestroyWindow();
}

class CRecentTarget : public CCmdTarget {
public:
    CRecentFileList list{ID_FILE_MRU_FILE1, "Recent File List", "File%d", 4};
    afx_msg void OnUpdateRecent(CCmdUI* pCmdUI) { list.UpdateMenu(pCmdUI); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecentTarget, CCmdTarget)
ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecent)
END_MESSAGE_MAP()

CString MenuText(HMENU menu, int pos) {
    char buf[256] = {0};
    ::GetMenuString(menu, (UINT)pos, buf, (int)sizeof buf, MF_BYPOSITION);
    return buf;
}

TEST_F(MenuTest, TheRecentFileEntriesReplaceTheirPlaceholderAndGiveItBack) {
    CRecentTarget target;
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, kMenuOpen, "&Open");
    AppendMenu(menu, MF_STRING, ID_FILE_MRU_FILE1, "Recent File");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, kExit, "E&xit");
    // Nothing opened yet: the placeholder stays, greyed.
    platform::UpdateMenuCmdUI(&target, menu, FALSE);
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    EXPECT_TRUE(GetMenuState(menu, ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED);
    // Two files: two numbered entries in its place, the items after them kept.
    target.list.Add("/tmp/quarn-recent/one.gfb");
    target.list.Add("/tmp/quarn-recent/A&B.gfb");
    for (int pass = 0; pass < 2; ++pass) { // a second walk gives the same menu
        platform::UpdateMenuCmdUI(&target, menu, TRUE);
        ASSERT_EQ(GetMenuItemCount(menu), 5);
        EXPECT_EQ(GetMenuItemID(menu, 1), ID_FILE_MRU_FILE1);
        EXPECT_EQ(GetMenuItemID(menu, 2), ID_FILE_MRU_FILE1 + 1);
        EXPECT_EQ(MenuText(menu, 1).Left(3), "&1 ");
        EXPECT_NE(MenuText(menu, 1).Find("A&&B.gfb"), -1);
        EXPECT_NE(MenuText(menu, 2).Find("one.gfb"), -1);
        EXPECT_FALSE(GetMenuState(menu, ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_FALSE(GetMenuState(menu, ID_FILE_MRU_FILE1 + 1, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_EQ(GetMenuItemID(menu, 4), kExit);
        EXPECT_TRUE(GetMenuState(menu, kExit, MF_BYCOMMAND) & MF_GRAYED); // nobody handles it
    }
    // Emptied again: the placeholder is back.
    target.list.Remove(0);
    target.list.Remove(0);
    platform::UpdateMenuCmdUI(&target, menu, TRUE);
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    EXPECT_EQ(MenuText(menu, 1), "Recent File");
    EXPECT_TRUE(GetMenuState(menu, ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED);
    DestroyMenu(menu);
}

} // namespace
