#include "core/blockpool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace brimlow {
namespace {

// Enough blocks to need several chunks: every block distinct, aligned and
// writable whole, and a freed block is handed out again.
TEST(BlockPoolTest, BlocksAreDistinctAlignedAndReused) {
    TBlockPool pool(100);
    std::vector<void*> blocks;
    std::set<void*> distinct;
    for (int i = 0; i < 100000; ++i) {
        void* block = pool.Allocate();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
        std::memset(block, i & 0xFF, 100);
        blocks.push_back(block);
        distinct.insert(block);
    }
    EXPECT_EQ(distinct.size(), blocks.size());
    EXPECT_EQ(pool.InUse(), blocks.size());
    EXPECT_GE(pool.HeldBytes(), blocks.size() * 100);
    void* freed = blocks.back();
    blocks.pop_back();
    pool.Free(freed);
    EXPECT_EQ(pool.Allocate(), freed);
    pool.Free(freed);
    for (void* block : blocks) {
        pool.Free(block);
    }
    EXPECT_EQ(pool.InUse(), 0u);
}

// A dropped scan leaves one chunk behind, which the next scan starts in.
TEST(BlockPoolTest, OnlyTheFirstChunkIsKeptOnceNoBlockIsInUse) {
    TBlockPool pool(64);
    void* first = pool.Allocate();
    const std::size_t oneChunk = pool.HeldBytes();
    std::vector<void*> blocks;
    while (pool.HeldBytes() == oneChunk) {
        blocks.push_back(pool.Allocate());
    }
    pool.Free(first);
    for (void* block : blocks) {
        pool.Free(block);
    }
    EXPECT_EQ(pool.HeldBytes(), oneChunk);
    EXPECT_EQ(pool.Allocate(), first) << "the kept chunk is used from its start again";
}

// Records are made on a worker thread and dropped on the main thread.
TEST(BlockPoolTest, ThreadsAllocateAndFreeAtOnce) {
    TBlockPool pool(48);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&pool, t] {
            std::vector<void*> mine;
            for (int i = 0; i < 20000; ++i) {
                mine.push_back(pool.Allocate());
                std::memset(mine.back(), t, 48);
                if (i % 3 == 0) {
                    pool.Free(mine.front());
                    mine.erase(mine.begin());
                }
            }
            for (void* block : mine) {
                EXPECT_EQ(*static_cast<unsigned char*>(block), t);
                pool.Free(block);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(pool.InUse(), 0u);
}

}  // namespace
}  // namespace brimlow
