// What the block model needs of the rest of the FBD program: the page size and program folder (program-wide),
// and, of the active view, its pages down, its block list, its panel-live flag and the value tables the
// analog blocks show. The view implements CBlockViewData; the shell installs the provider that finds the
// active view. Without a provider or an active view the blocks draw as on a one-page-deep sheet with empty
// tables.
#pragma once

#include "common/controls/MessageSink.h"

#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

#include <functional>

namespace fbd {

class BlockList;

// Logical size of one sheet page (the print setup changes it with the paper) and the program folder, under
// which Print finds the default resource library "VEVuvu.dll".
extern int g_nPageWidth;
extern int g_nPageHeight;
extern CString g_strAppDir;

inline constexpr int kDefaultPageWidth = 1090;
inline constexpr int kDefaultPageHeight = 680;

// The view's side of the block model. Table getters answer false for a channel outside the table, so a block
// whose symbol names an unknown channel shows 0 instead of reading past the table.
class CBlockViewData {
public:
    virtual ~CBlockViewData() = default;
    // The interface holds no state: two holders compare by their own members.
    bool operator==(const CBlockViewData&) const = default;

    virtual int GetPagesDown() const = 0;  // CFbdProgram::m_nPagesDown
    virtual BOOL IsPanelLive() const = 0;  // CFbdProgram::m_bPanelLive
    virtual BlockList* GetBlockList() = 0; // CFbdProgram::m_blockList

    virtual bool GetAnalogValue(int n, float& value) const = 0;  // CFbdProgram::m_analogValues
    virtual bool GetAnalogGain(int n, int& value) const = 0;     // CFbdProgram::m_analogGain
    virtual bool GetAnalogOffset(int n, int& value) const = 0;   // CFbdProgram::m_analogOffset
    virtual bool GetTempValue(int n, int& value) const = 0;      // CFbdProgram::m_nTempValues
    virtual bool GetAnalogOutValue(int n, int& value) const = 0; // CFbdProgram::m_nAnalogOutValues
};

// The program whose diagram is being drawn: whoever draws a program's blocks, links and comments names the
// program for the time it draws (BlockViewScope), and the blocks read its pages down and value tables.
// Scopes nest; each gives back the one it covered. Outside every scope there is none (nullptr).
class BlockViewScope {
public:
    explicit BlockViewScope(CBlockViewData* pView);
    ~BlockViewScope();
    BlockViewScope(const BlockViewScope&) = delete;
    BlockViewScope& operator=(const BlockViewScope&) = delete;

private:
    CBlockViewData* m_pCovered;
};
CBlockViewData* GetActiveBlockView();

// Pages down of the program being drawn; 1 without one (so page numbers stay positive and distinct per
// column).
int ActivePagesDown();

// Shows a message of the string table to the user through pSink, else the default message sink the shell
// installs (the program's message dialog); with neither nothing is shown. The bitmap holder reports its read
// and write failures through it.
void ShowBlockMessage(UINT nID, IMessageSink* pSink = nullptr);

} // namespace fbd
