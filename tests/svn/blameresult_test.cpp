// The pieces of a blame that need no svn: splitting the text into the lines
// svn blamed, and the revision list of the one log command.
#include <gtest/gtest.h>

#include "svn/blameresult.h"

namespace brimlow {
namespace {

std::vector<std::string> Texts(std::string_view text, std::size_t lines) {
    std::vector<TBlameLine> blamed(lines);
    AssignBlameText(text, blamed);
    std::vector<std::string> texts;
    for (const TBlameLine& line : blamed) {
        texts.push_back(line.Text);
    }
    return texts;
}

TEST(BlameTextTest, SplitsAtEveryLineBreakAsSvnCountsLines) {
    struct TCase {
        std::string_view Text;
        std::size_t Lines;
        std::vector<std::string> Expected;
    } cases[] = {
        {"a\nb\n", 2, {"a", "b"}},
        {"a\nb", 2, {"a", "b"}},  // no break after the last line
        {"a\r\nb\r\n", 2, {"a", "b"}},
        {"a\rb\r", 2, {"a", "b"}},
        {"a\r\nb\nc\rd", 4, {"a", "b", "c", "d"}},  // mixed breaks
        {"a\n\rb", 3, {"a", "", "b"}},              // LF CR is two breaks
        {"\n\n", 2, {"", ""}},
        {"a\n", 3, {"a", "", ""}},  // svn named more lines than the text holds
        {"a\nb\nc\n", 2, {"a", "b"}},
        {"", 0, {}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Texts(c.Text, c.Lines), c.Expected) << c.Text;
    }
}

TEST(BlameTextTest, RevisionsBecomeOneSortedListWithRuns) {
    auto list = [](std::vector<std::int32_t> revisions) {
        std::vector<TBlameLine> lines;
        for (std::int32_t revision : revisions) {
            lines.push_back({revision, {}, {}, {}});
        }
        return ChangedRevisionsList(lines);
    };
    EXPECT_EQ(list({}), "");
    EXPECT_EQ(list({0, 0}), "");  // lines not committed name no revision
    EXPECT_EQ(list({7}), "7");
    EXPECT_EQ(list({9, 3, 4, 0, 5, 3, 12, 11}), "3-5,9,11-12");
}

TEST(BlameTextTest, TheTextShownIsTheEndOfARange) {
    EXPECT_EQ(BlameEndRevision("41"), "41");
    EXPECT_EQ(BlameEndRevision("10:41"), "41");
    EXPECT_EQ(BlameEndRevision("HEAD"), "HEAD");
    EXPECT_EQ(BlameEndRevision("1:BASE"), "BASE");
}

}  // namespace
}  // namespace brimlow
