/*
 * Checks that carriage returns and line feeds are cut from the end of a text, in whatever mix they
 * come, while breaks elsewhere, blanks and tabs stay.
 */
#include "base/linebreaks.h"

#include <gtest/gtest.h>

namespace brimlow {
namespace {

TEST(LineBreaksTest, OnlyTheBreaksAtTheEndGo) {
    struct TCase {
        const char* Text;
        const char* Expected;
    } cases[] = {
        {"", ""},
        {"\n", ""},
        {"\r\n\n\r", ""},
        {"svn: E170013: failed\n", "svn: E170013: failed"},
        {"one\r\n", "one"},
        {"one\n\r", "one"},
        {"one\ntwo\r\n\r\n", "one\ntwo"},
        {"\nlead", "\nlead"},
        {"blank at the end \n", "blank at the end "},
        {"tab\t", "tab\t"},
    };
    for (const TCase& c : cases) {
        // Both functions must give the same result for the same text.
        EXPECT_EQ(WithoutTrailingLineBreaks(c.Text), c.Expected) << c.Text;
        EXPECT_EQ(StripTrailingLineBreaks(c.Text), c.Expected) << c.Text;
    }
}

}  // namespace
}  // namespace brimlow
