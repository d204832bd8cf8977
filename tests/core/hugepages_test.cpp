// Containers that grow large fetch their memory in whole huge pages and keep
// their content across the step from small to huge pieces and back.
#include "core/hugepages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace brimlow {
namespace {

TEST(HugePagesTest, AVectorKeepsItsContentAcrossSmallAndHugePieces) {
    std::vector<std::unique_ptr<int>, THugePageAllocator<std::unique_ptr<int>>> values;
    const int count = 300000;  // 2.4 MB of pointers
    for (int i = 0; i < count; ++i) {
        values.push_back(std::make_unique<int>(i));
    }
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(values.data()) % (std::uintptr_t(2) << 20), 0u);
    values.resize(10);
    values.shrink_to_fit();
    ASSERT_EQ(values.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(*values[i], i);
    }
}

TEST(HugePagesTest, AllocationsAreWholeAlignedHugePages) {
    for (std::size_t bytes : {std::size_t(1), HugePageAllocationBytes, std::size_t(5) << 20}) {
        void* memory = AllocateHugePages(bytes);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % (std::uintptr_t(2) << 20), 0u);
        static_cast<char*>(memory)[bytes - 1] = 1;
        std::free(memory);
    }
}

}  // namespace
}  // namespace brimlow
