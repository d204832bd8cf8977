#include "core/blockpool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "core/hugepages.h"

namespace brimlow {

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;
// Chunks double from one huge page up to this size.
constexpr std::size_t LargestChunk = std::size_t(64) << 20;

std::size_t Aligned(std::size_t size) {
    constexpr std::size_t alignment = alignof(std::max_align_t);
    return (std::max(size, sizeof(void*)) + alignment - 1) / alignment * alignment;
}

}  // namespace

TBlockPool::TBlockPool(std::size_t blockSize) : BlockSize(Aligned(blockSize)) {}

TBlockPool::~TBlockPool() {
    for (auto [start, size] : Chunks) {
        std::free(start);
    }
}

void* TBlockPool::Allocate() {
    std::lock_guard lock(Guard);
    void* block = FreeBlocks;
    if (block != nullptr) {
        FreeBlocks = *static_cast<void**>(block);
    } else {
        if (static_cast<std::size_t>(End - Next) < BlockSize) {
            AddChunk();
        }
        block = Next;
        Next += BlockSize;
    }
    ++Used;
    return block;
}

void TBlockPool::Free(void* block) noexcept {
    if (block == nullptr) {
        return;
    }
    std::lock_guard lock(Guard);
    *static_cast<void**>(block) = FreeBlocks;
    FreeBlocks = block;
    if (--Used == 0) {
        ReleaseChunks();
    }
}

std::size_t TBlockPool::InUse() const {
    std::lock_guard lock(Guard);
    return Used;
}

std::size_t TBlockPool::HeldBytes() const {
    std::lock_guard lock(Guard);
    return Held;
}

// Aligned to a huge page, so that every whole huge page of the chunk can be one.
void TBlockPool::AddChunk() {
    std::size_t size = Chunks.empty() ? HugePage : std::min(2 * Chunks.back().second, LargestChunk);
    size = std::max(size, BlockSize);
    void* chunk = AllocateHugePages(size);
    Chunks.emplace_back(chunk, size);
    Held += size;
    Next = static_cast<char*>(chunk);
    End = Next + size;
}

// Keeps the first chunk, so that a few records made and dropped one at a time
// do not fetch a chunk from the system each time.
void TBlockPool::ReleaseChunks() noexcept {
    for (std::size_t i = 1; i < Chunks.size(); ++i) {
        std::free(Chunks[i].first);
        Held -= Chunks[i].second;
    }
    Chunks.resize(std::min<std::size_t>(Chunks.size(), 1));
    FreeBlocks = nullptr;
    Next = Chunks.empty() ? nullptr : static_cast<char*>(Chunks[0].first);
    End = Chunks.empty() ? nullptr : Next + Chunks[0].second;
}

}  // namespace brimlow
