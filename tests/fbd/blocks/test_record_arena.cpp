// The block records' own memory: every kind's record lies in it, places are taken again, a full region gives way
// to a new one, larger requests and the sanitizer build use the general heap, and threads making and deleting
// blocks at once never get the same place.
#include "fbd/blocks/BlockFactory.h"
#include "fbd/blocks/ItemBase.h"
#include "fbd/blocks/RecordArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

using namespace fbd;

namespace {

bool Aligned16(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p) % 16 == 0;
}

// Every kind the factory makes (the type codes run from 2 up; an unknown code makes nothing).
std::vector<int> FactoryTypes() {
    std::vector<int> types;
    for (int t = 0; t < 256; ++t) {
        std::unique_ptr<CItemBase> p(CreateBlock(t));
        if (p)
            types.push_back(t);
    }
    return types;
}

TEST(RecordArena, EveryKindLiesInTheRegionsAndAFreedPlaceIsTakenAgain) {
    const std::vector<int> types = FactoryTypes();
    ASSERT_GT(types.size(), 30u);
    for (int t : types) {
        SCOPED_TRACE(t);
        CItemBase* p = CreateBlock(t);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(Aligned16(p));
        EXPECT_EQ(arena::InRegion(p), arena::Active());
        p->m_nValue = 7; // the record is usable memory
        const void* at = p;
        delete p;
        CItemBase* again = CreateBlock(t);
        if (arena::Active()) {
            EXPECT_EQ(static_cast<const void*>(again), at) << "the freed place of the same size is taken first";
        }
        delete again;
    }
}

TEST(RecordArena, AFullRegionGivesWayToANewOne) {
    if (!arena::Active())
        GTEST_SKIP() << "records come from the general heap in this build";
    const size_t size = 400;
    const size_t count = arena::kRegionBytes / size + 64;
    const size_t before = arena::RegionCount();
    std::vector<char*> got;
    for (size_t k = 0; k < count; ++k) {
        char* p = static_cast<char*>(arena::Allocate(size));
        ASSERT_TRUE(arena::InRegion(p));
        ASSERT_TRUE(Aligned16(p));
        std::fill(p, p + size, (char)k);
        got.push_back(p);
    }
    EXPECT_GT(arena::RegionCount(), before);
    // No two places overlap, and nothing written to one reached another.
    std::vector<char*> sorted = got;
    std::sort(sorted.begin(), sorted.end());
    for (size_t k = 1; k < sorted.size(); ++k)
        ASSERT_GE(sorted[k] - sorted[k - 1], (std::ptrdiff_t)size);
    for (size_t k = 0; k < got.size(); ++k)
        ASSERT_EQ(got[k][0], (char)k);
    for (char* p : got)
        arena::Free(p, size);
}

TEST(RecordArena, LargerRequestsAndNullUseTheGeneralHeap) {
    void* big = arena::Allocate(arena::kLargest + 1);
    ASSERT_NE(big, nullptr);
    EXPECT_FALSE(arena::InRegion(big));
    arena::Free(big, arena::kLargest + 1);
    arena::Free(nullptr, 64); // nothing happens
    void* none = arena::Allocate(0);
    ASSERT_NE(none, nullptr);
    arena::Free(none, 0);
}

TEST(RecordArena, ThreadsMakingAndDeletingBlocksNeverShareAPlace) {
    const int kThreads = 4;
    const int kRounds = 3000;
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int id = 0; id < kThreads; ++id)
        threads.emplace_back([id, &failures] {
            std::vector<CItemBase*> live;
            for (int k = 0; k < kRounds; ++k) {
                CItemBase* p = CreateBlock(2 + k % 30);
                if (p == nullptr)
                    continue;
                p->m_nValue = id * kRounds + k;
                live.push_back(p);
                if (live.size() > 40) {
                    // Each live record still holds what this thread wrote into it.
                    for (size_t j = 0; j < live.size(); j += 2) {
                        if (live[j]->m_nValue / kRounds != id)
                            ++failures[(size_t)id];
                        delete live[j];
                    }
                    std::vector<CItemBase*> keep;
                    for (size_t j = 1; j < live.size(); j += 2)
                        keep.push_back(live[j]);
                    live.swap(keep);
                }
            }
            for (CItemBase* p : live) {
                if (p->m_nValue / kRounds != id)
                    ++failures[(size_t)id];
                delete p;
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (int id = 0; id < kThreads; ++id)
        EXPECT_EQ(failures[(size_t)id], 0) << "thread " << id;
}

} // namespace
