// A program adds its document templates before it makes its first window, and the template must still load
// its menu (else the documents never get their menu bar). The check runs in a fresh copy of the test program,
// where no window has been made yet.
#include "platform/testing/TestApp.h"
#include "platform/testing/TestResources.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// 0 when a template loaded before any window holds its one-entry menu.
int LoadTemplateBeforeAnyWindow() {
    platform::test::UiEnvironment env;
    platform::test::TestResources res{env.Folder()};
    platform::MenuItem open;
    open.text = "&Open";
    open.id = 57601;
    platform::MenuItem file;
    file.text = "&File";
    file.popup = true;
    file.children.push_back(open);
    platform::MenuTemplate menu;
    menu.items.push_back(file);
    res.String(129, "\nDoc\nDoc").Menu(129, menu);
    if (!res.Install() || platform::LiveWindowCount() != 0)
        return 2;
    auto* pTemplate = new CMultiDocTemplate(129, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CMDIChildWnd),
                                            RUNTIME_CLASS(CView));
    pTemplate->LoadTemplate();
    const int items = pTemplate->m_hMenuShared ? ::GetMenuItemCount(pTemplate->m_hMenuShared) : -1;
    delete pTemplate;
    return items == 1 ? 0 : 1;
}

TEST(DocTemplateMenuTest, ATemplateLoadedBeforeAnyWindowHasItsMenu) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(LoadTemplateBeforeAnyWindow()), ::testing::ExitedWithCode(0), "");
}

} // namespace
