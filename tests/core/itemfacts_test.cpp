#include "core/itemfacts.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

namespace brimlow {
namespace {

// Copies of a record share its rare facts; the facts go with the last copy,
// whichever thread drops it (the sanitizer runs see a leak or a double free).
TEST(SharedRareFactsTest, CopiesShareTheFactsUntilTheLastIsGone) {
    TItemFacts facts;
    EXPECT_FALSE(facts.Rare);
    EXPECT_EQ(facts.MovedFrom(), "");
    facts.Rare = TSharedRareFacts::Make();
    facts.Rare->MovedFrom = "old/name.txt";

    TItemFacts copy = facts;
    EXPECT_EQ(&*copy.Rare, &*facts.Rare);
    EXPECT_EQ(copy.MovedFrom(), "old/name.txt");

    TItemFacts moved = std::move(copy);
    EXPECT_FALSE(copy.Rare);  // a moved-from copy holds none
    EXPECT_EQ(moved.MovedFrom(), "old/name.txt");

    moved = static_cast<const TItemFacts&>(moved);  // assigned to itself
    EXPECT_EQ(moved.MovedFrom(), "old/name.txt");

    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([held = std::vector<TItemFacts>(100, facts)] {});
    }
    facts = TItemFacts();
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(moved.MovedFrom(), "old/name.txt");
    EXPECT_EQ(facts.MovedFrom(), "");
}

}  // namespace
}  // namespace brimlow
