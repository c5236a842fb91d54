// Shared fixtures of the HMI editor and Parameters List tests: the FBD resource library as the resource
// handle (the rows, details and field choices are its strings) and a small diagram of blocks.
#pragma once

#include "fbd/blocks/Blocks.h"

#include <gtest/gtest.h>

#include <memory>

namespace fbd::test {

// Loads "VEVuvu.dll" from the program folder as the resource handle; false when the pack is missing.
bool UseFbdResources();

// A block list that owns its blocks.
class OwnedBlocks : public BlockList {
public:
    OwnedBlocks() = default;
    OwnedBlocks(const OwnedBlocks&) = delete;
    OwnedBlocks& operator=(const OwnedBlocks&) = delete;
    ~OwnedBlocks() override;
    // A new block of the type with its symbol, appended; its index is Size() - 1.
    template <class T = CItemBase> T& Add(int nType, const char* symbol, const char* label = "") {
        CItemBase* p = CreateBlock(nType);
        p->m_strSymbol = symbol;
        p->m_strLabel = label;
        BlockList::Add(p);
        return static_cast<T&>(*p);
    }
};

class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(UseFbdResources()) << "the FBD resource pack is missing"; }
};

} // namespace fbd::test
