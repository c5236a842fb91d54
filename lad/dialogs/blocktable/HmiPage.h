// CBlockPageH (template 5768), the HMI display elements H01-H1F: the display mode of an element's text
// screen (high nibble of entry byte 1: 1 display, 2 no display; the low nibble is the screen editor's) and
// the screen editor on that element's screen. The editor writes the program itself when its OK is given;
// the page then reloads its table copies (and the dialog its own) from the program, so the dialog's OK
// cannot write older display modes over the editor's.
#pragma once

#include "lad/dialogs/blocktable/BlockPage.h"
#include "lad/dialogs/blocktable/EntryBytes.h"

#include <functional>

namespace lad {

class CBlockPageH : public CBlockPage {
public:
    enum { IDD = 5768 };
    static constexpr int kEntryBytes = 10;
    static constexpr int kMode = 1019, kModeText = 1020, kEditorButton = 1321, kHint = 1211;
    static constexpr UINT kPicture = 967;

    CBlockPageH();

    void ShowEntry(int nIndex) override;

    int m_nDispMode = 0;
    // Run after the screen editor wrote the program (the dialog reloads its copy of the H table).
    std::function<void()> m_onEditorWrote;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void EnableEditing(bool bEnable) override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    EntryBytes Entry() { return EntryBytes(m_table.data(), (int)m_table.size(), kEntryBytes, m_nIndex); }
    void ModeChosen();
    void RunEditor();
};

} // namespace lad
