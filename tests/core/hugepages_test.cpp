#include "core/hugepages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace brimlow {
namespace {

// The kilobytes of huge pages in the process's anonymous memory.
long AnonHugeKilobytes() {
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        if (line.rfind("AnonHugePages:", 0) == 0) {
            return std::atol(line.c_str() + 14);
        }
    }
    return -1;
}

bool HugePagesOnRequest() {
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(setting, modes);
    return modes.find("[madvise]") != std::string::npos;
}

TEST(AdviseHugePagesTest, ALargeBufferGetsHugePagesWhenFirstTouched) {
    if (!HugePagesOnRequest() || AnonHugeKilobytes() < 0) {
        GTEST_SKIP() << "the system gives huge pages only without asking, or never";
    }
    constexpr std::size_t Size = 16 << 20;
    const long before = AnonHugeKilobytes();
    std::unique_ptr<char[]> buffer(new char[Size]);
    AdviseHugePages(buffer.get(), Size);
    std::memset(buffer.get(), 1, Size);
    EXPECT_GE(AnonHugeKilobytes() - before, 2048) << "no huge page in 16 MiB";
    EXPECT_EQ(buffer[Size - 1], 1);
}

TEST(AdviseHugePagesTest, RangesWithoutAWholeHugePageAreLeftAlone) {
    char small[64] = {};
    AdviseHugePages(small, sizeof small);
    AdviseHugePages(nullptr, 0);
    EXPECT_EQ(small[0], 0);
}

}  // namespace
}  // namespace brimlow
