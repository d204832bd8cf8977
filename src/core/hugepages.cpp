/*
 * Hands out memory aligned to 2 MiB and advises the system to back it with huge pages; without
 * MADV_HUGEPAGE the advice does nothing.
 */
#include "core/hugepages.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace brimlow {

void AdviseHugePages(const void* start, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t HugePage = std::uintptr_t(2) << 20;
    const auto first = reinterpret_cast<std::uintptr_t>(start);
    // Rounds the start up and the end down: 5 MiB starting at 1 MiB advises 2 to 6 MiB.
    const std::uintptr_t begin = (first + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t end = (first + bytes) & ~(HugePage - 1);
    if (end > begin) {
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
#else
    (void)start;
    (void)bytes;
#endif
}

void* AllocateHugePages(std::size_t bytes) {
    constexpr std::size_t HugePage = std::size_t(2) << 20;
    // Rounded up to a multiple of the alignment, 3 MiB to 4; zero bytes still get one page.
    std::size_t whole = (bytes + HugePage - 1) / HugePage * HugePage;
    void* memory = std::aligned_alloc(HugePage, whole == 0 ? HugePage : whole);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    AdviseHugePages(memory, whole);
    return memory;
}

}  // namespace brimlow
