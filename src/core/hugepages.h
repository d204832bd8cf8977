// Large buffers filled at once: where a page fault costs microseconds (as in
// virtual machines), faulting in a buffer of many megabytes 4 KiB at a time
// costs more than filling it.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

namespace brimlow {

// Asks the system to back the whole 2 MiB huge pages inside [start, start +
// bytes) with huge pages when they are first touched. Best effort: nothing
// happens where the system has no such pages or the range holds none.
void AdviseHugePages(const void* start, std::size_t bytes);

// Memory of at least this size is fetched in whole huge pages.
inline constexpr std::size_t HugePageAllocationBytes = std::size_t(1) << 20;

// A whole number of 2 MiB huge pages, aligned to one, advised as such; freed
// with std::free. Throws std::bad_alloc when the system has no memory.
void* AllocateHugePages(std::size_t bytes);

// An allocator for containers that grow large, such as the list of a scan's
// records: pieces of HugePageAllocationBytes and more come from
// AllocateHugePages, smaller ones from operator new.
template <class T>
struct THugePageAllocator {
    using value_type = T;

    THugePageAllocator() = default;
    template <class U>
    THugePageAllocator(const THugePageAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > std::size_t(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        std::size_t bytes = count * sizeof(T);
        if (bytes >= HugePageAllocationBytes) {
            return static_cast<T*>(AllocateHugePages(bytes));
        }
        return static_cast<T*>(::operator new(bytes, std::align_val_t(alignof(T))));
    }
    void deallocate(T* memory, std::size_t count) noexcept {
        if (count * sizeof(T) >= HugePageAllocationBytes) {
            std::free(memory);
        } else {
            ::operator delete(memory, std::align_val_t(alignof(T)));
        }
    }
    template <class U>
    bool operator==(const THugePageAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace brimlow
