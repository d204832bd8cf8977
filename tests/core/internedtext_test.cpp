#include "core/internedtext.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace brimlow {
namespace {

// Threads that scan at once each keep their last name: a name made on one
// thread must still be the very text another thread makes, however the names
// alternate.
TEST(InternedTextTest, EqualTextsAreOneTextOnEveryThread) {
    const TInternedText ann("ann");
    std::vector<std::thread> threads;
    std::vector<int> strays(4, 0);
    for (int& stray : strays) {
        threads.emplace_back([&ann, &stray] {
            for (int i = 0; i < 1000; ++i) {
                const TInternedText name(i % 3 == 0 ? "bob" : "ann");
                const bool wrong = i % 3 == 0 ? name == ann || name.Text() != "bob"
                                              : !(name == ann) || &name.Text() != &ann.Text();
                stray += wrong ? 1 : 0;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(strays, std::vector<int>(4, 0));
    EXPECT_EQ(ann.Text(), "ann");
    EXPECT_TRUE(ann == "ann");
    EXPECT_FALSE(ann == "an");
}

TEST(InternedTextTest, TheEmptyTextIsTheDefault) {
    TInternedText name("carol");
    EXPECT_FALSE(name.Text().empty());
    name = std::string_view();
    EXPECT_TRUE(name.Text().empty());
    EXPECT_TRUE(name == TInternedText());
    EXPECT_EQ(TInternedText().Text(), "");
}

}  // namespace
}  // namespace brimlow
