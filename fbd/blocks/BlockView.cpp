// The program-wide page size and program folder, and the hook through which blocks reach the active view.
#include "fbd/blocks/BlockView.h"

#include <utility>

namespace fbd {

int g_nPageWidth = kDefaultPageWidth;
int g_nPageHeight = kDefaultPageHeight;
CString g_strAppDir;

namespace {
// Drawing runs on the thread of the windows; a thread of its own (a test's) draws with its own scope.
thread_local CBlockViewData* t_pDrawnView = nullptr;
} // namespace

BlockViewScope::BlockViewScope(CBlockViewData* pView) : m_pCovered(t_pDrawnView) {
    t_pDrawnView = pView;
}

BlockViewScope::~BlockViewScope() {
    t_pDrawnView = m_pCovered;
}

CBlockViewData* GetActiveBlockView() {
    return t_pDrawnView;
}

void ShowBlockMessage(UINT nID, IMessageSink* pSink) {
    if (pSink == nullptr)
        pSink = DefaultMessageSink();
    if (pSink)
        pSink->ShowString(nID, nullptr);
}

int ActivePagesDown() {
    CBlockViewData* view = GetActiveBlockView();
    int d = view ? view->GetPagesDown() : 1;
    return d > 0 ? d : 1;
}

} // namespace fbd
