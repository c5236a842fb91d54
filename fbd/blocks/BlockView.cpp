// The program-wide page size and program folder, and the hook through which blocks reach the active view.
#include "fbd/blocks/BlockView.h"

#include <utility>

namespace fbd {

int g_nPageWidth = kDefaultPageWidth;
int g_nPageHeight = kDefaultPageHeight;
CString g_strAppDir;

namespace {
std::function<CBlockViewData*()>& Provider() {
    static std::function<CBlockViewData*()> provider;
    return provider;
}
} // namespace

void SetActiveBlockViewProvider(std::function<CBlockViewData*()> provider) {
    Provider() = std::move(provider);
}

CBlockViewData* GetActiveBlockView() {
    auto& provider = Provider();
    return provider ? provider() : nullptr;
}

namespace {
std::function<void(UINT)>& MessageHandler() {
    static std::function<void(UINT)> handler;
    return handler;
}
} // namespace

void SetBlockMessageHandler(std::function<void(UINT nID)> handler) {
    MessageHandler() = std::move(handler);
}

void ShowBlockMessage(UINT nID) {
    if (auto& handler = MessageHandler())
        handler(nID);
}

int ActivePagesDown() {
    CBlockViewData* view = GetActiveBlockView();
    int d = view ? view->GetPagesDown() : 1;
    return d > 0 ? d : 1;
}

} // namespace fbd
