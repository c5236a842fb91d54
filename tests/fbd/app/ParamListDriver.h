// The Parameters List driven as the user does: the listed items' texts, and a double click on one item,
// which opens the block's own property dialog (Properties lists the selected blocks, so the block dialogs
// behind it are reached this way).
#pragma once

#include "fbd/view/hmi/ParamListDlg.h"

#include "platform/testing/Input.h"
#include "platform/testing/Responder.h"
#include "platform/ui/ListCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fbd::test {

// The texts of the list's items, in list order.
inline std::vector<std::string> ParamListItems(platform::test::DialogDriver& d) {
    std::vector<std::string> items;
    auto* dlg = dynamic_cast<CParamListDlg*>(d.Dialog());
    EXPECT_NE(dlg, nullptr);
    if (dlg == nullptr)
        return items;
    for (const CString& s : dlg->m_itemTexts)
        items.emplace_back(s.GetString());
    return items;
}

// A double click on item nItem of the list (the first click selects it).
inline void DoubleClickParamListItem(platform::test::DialogDriver& d, int nItem) {
    auto* dlg = dynamic_cast<CParamListDlg*>(d.Dialog());
    ASSERT_NE(dlg, nullptr);
    auto* list = static_cast<CListCtrl*>(dlg->GetDlgItem(CParamListDlg::kList));
    ASSERT_NE(list, nullptr);
    ASSERT_LT(nItem, list->GetItemCount());
    CRect rc;
    ASSERT_TRUE(list->GetItemRect(nItem, &rc, LVIR_BOUNDS));
    platform::test::DoubleClick(list->GetSafeHwnd(), rc.CenterPoint());
}

} // namespace fbd::test
