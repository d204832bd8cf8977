/*
 * Checks how numbered placeholders in a pattern are replaced by the given parts.
 */
#include "base/markedtext.h"

#include <gtest/gtest.h>

namespace brimlow {
namespace {

// The number picks the part, counted from 1, so parts may be used out of order or twice. A percent
// sign without a number, or a number with no part such as %3 with one part given, stays as
// written.
TEST(FillText, PutsEachPartInItsPlaceholderOnce) {
    struct TCase {
        std::string_view Pattern;
        std::initializer_list<std::string_view> Parts;
        std::string Expected;
    };
    const TCase cases[] = {
        {"Svn copying %1 to %2", {"a", "b"}, "Svn copying a to b"},
        {"%2 before %1", {"one", "two"}, "two before one"},
        // a part that holds a placeholder itself is not filled again
        {"Created %1 and %2", {"%2", "x"}, "Created %2 and x"},
        {"%1%1", {"ab"}, "abab"},
        {"100% of %1, %3 left", {"it"}, "100% of it, %3 left"},
        {"ends with %", {}, "ends with %"},
        {"", {"unused"}, ""},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(FillText(c.Pattern, c.Parts), c.Expected) << c.Pattern;
    }
}

}  // namespace
}  // namespace brimlow
