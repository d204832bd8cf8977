// Memory for many small objects of one size that live and die together, as the
// records of a scan do: blocks carved from large chunks that the system backs
// with huge pages where it can. A fresh 4 KiB page costs a fault that, in
// virtual machines, costs more than filling the page; a scan of 100,000 records
// would otherwise fault thousands of them.
#pragma once

#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace brimlow {

// Hands out blocks of one size. Safe from any thread: records are made on a
// worker thread and dropped on the main thread. A freed block is reused by the
// next allocation; once no block is in use, every chunk but the first goes
// back to the system, so a dropped scan leaves no memory behind.
class TBlockPool {
public:
    // Blocks of `blockSize` bytes (rounded up to the alignment of any object).
    explicit TBlockPool(std::size_t blockSize);
    ~TBlockPool();
    TBlockPool(const TBlockPool&) = delete;
    TBlockPool& operator=(const TBlockPool&) = delete;

    // A block of BlockSize bytes, aligned for any object. Throws std::bad_alloc
    // when the system has no memory.
    void* Allocate();
    // Returns a block from Allocate.
    void Free(void* block) noexcept;
    // Blocks handed out and not yet freed.
    std::size_t InUse() const;
    // Bytes of the chunks held.
    std::size_t HeldBytes() const;

private:
    void AddChunk();
    void ReleaseChunks() noexcept;

    const std::size_t BlockSize;
    mutable std::mutex Guard;
    void* FreeBlocks = nullptr;  // freed blocks, linked through their first bytes
    char* Next = nullptr;        // the rest of the newest chunk
    char* End = nullptr;
    std::vector<std::pair<void*, std::size_t>> Chunks;  // start and size
    std::size_t Used = 0;
    std::size_t Held = 0;
};

}  // namespace brimlow
