/*
 * Loads the resource library once and makes it the resource handle; the owning block list deletes
 * its blocks when destroyed.
 */
#include "HmiTestSupport.h"

#include "fbd/blocks/BlockView.h"

#include "platform/os/Resource.h"

namespace fbd::test {

bool UseFbdResources() {
    // Kept across calls, so a successful load happens once; after a failed load the next call
    // tries again.
    static HINSTANCE pack = nullptr;
    if (pack == nullptr) {
        g_strAppDir = QUARN_BIN_DIR;
        pack = ::LoadLibrary(g_strAppDir + "\\VEVuvu.dll");
    }
    if (pack == nullptr)
        return false;
    AfxSetResourceHandle(pack);
    return true;
}

OwnedBlocks::~OwnedBlocks() {
    for (CItemBase* p : m_blocks)
        delete p;
    m_blocks.clear();
}

} // namespace fbd::test
