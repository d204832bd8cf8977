// Large buffers filled at once: where a page fault costs microseconds (as in
// virtual machines), faulting in a buffer of many megabytes 4 KiB at a time
// costs more than filling it.
#pragma once

#include <cstddef>

namespace brimlow {

// Asks the system to back the whole 2 MiB huge pages inside [start, start +
// bytes) with huge pages when they are first touched. Best effort: nothing
// happens where the system has no such pages or the range holds none.
void AdviseHugePages(const void* start, std::size_t bytes);

}  // namespace brimlow
