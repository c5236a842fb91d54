// Shared fixtures of the HMI editor and Parameters List tests: the FBD resource library as the resource
// handle (the rows, details and field choices are its strings) and a small diagram of blocks.
#pragma once

#include "fbd/blocks/BlockFactory.h"
#include "fbd/blocks/Blocks.h"
#include "fbd/program/ProgramData.h"
#include "fbd/view/panel/PanelEmulator.h"

#include <gtest/gtest.h>

#include <functional>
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

// A new block of the type with its symbol, appended to the list (which owns it from then on).
template <class T = CItemBase>
T& AddBlock(BlockList& list, int nType, const char* symbol, const char* label = "") {
    CItemBase* p = CreateBlock(nType);
    p->m_strSymbol = symbol;
    p->m_strLabel = label;
    list.Add(p);
    return static_cast<T&>(*p);
}

// A program with its front panel (no window): the editor's screens open as this panel draws them. The panel is
// not live unless a test runs the program (the simulator's start, with the view's modes telling a simulation).
class PanelProgram {
public:
    PanelProgram() { panel.BuildGlyphMap(); }
    CFbdProgram prog;
    ProgramBlockList& blocks = prog.m_blockList;
    // What the view tells the panel: whether a simulation or a monitor runs.
    PanelModes modes;
    // The editor's drawing of a screen: the panel's picture of it.
    std::function<void(int, int*)> Drawing() {
        return [this](int n, int* glyphs) { panel.DrawHmiPicture(n, glyphs); };
    }

private:
    class Host : public IPanelHost {
    public:
        explicit Host(const PanelModes& m) : modes(m) {}

    private:
        const PanelModes& modes;
        void RepaintView() override {}
        void SetPartTimer(UINT, UINT) override {}
        void KillPartTimer(UINT) override {}
        PanelModes GetPanelModes() override { return modes; }
    } host{modes};

public:
    CPanelEmulator panel{prog, host};
};

class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(UseFbdResources()) << "the FBD resource pack is missing"; }
};

} // namespace fbd::test
