// The comparison program's logic without a window: splitting, alignment,
// navigation between differences and binary content.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "comparer/basecomparison.h"
#include "comparer/linediff.h"

#include <random>

namespace brimlow {
namespace {

using C = TLineChange;

// Checks line splitting, alignment, block navigation and binary detection on texts held in memory.
// Small alignments are written out by hand and compared through Render. Generated ones go through
// ExpectAValidAlignment, which tests rules that hold for any correct result and returns the number
// of equal rows, to be set against LongestCommon or a lower bound. The random inputs use fixed
// seeds, so a failing case comes back on the next run.
std::vector<std::string> LinesOf(const TText& text) {
    std::vector<std::string> lines;
    for (int i = 0; i < text.Count(); ++i) {
        lines.emplace_back(text.Line(i));
    }
    return lines;
}

// A text of the given lines, each ended by "\n".
TText TextOf(const std::vector<std::string>& lines) {
    std::string content;
    for (const std::string& line : lines) {
        content += line + "\n";
    }
    return TText(content);
}

TEST(LineDiffTest, SplitsAtLineFeedsKeepingCarriageReturns) {
    struct TCase {
        std::string Text;
        std::vector<std::string> Lines;
    };
    // A line feed ends a line and does not open another, so "a\n" is one line and "\n" is one
    // empty line. The last case passes its length, because a plain C string would stop at the NUL
    // byte.
    const TCase cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\nb\r\n", {"a\r", "b\r"}},
        {"\n", {""}},
        {"\n\n", {"", ""}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(LinesOf(TText(c.Text)), c.Lines) << ::testing::PrintToString(c.Text);
    }
}

std::string Render(const TSideBySide& aligned) {
    std::string text;
    for (const TDiffRow& row : aligned.Rows) {
        const char mark[] = {'=', '~', '-', '+'};
        // The mark is picked by the enum's value, so the order here must follow that of
        // TLineChange: same, changed, removed, added.
        text += mark[int(row.Change)];
        text += std::to_string(row.Left) + ":" + std::to_string(row.Right) + " ";
    }
    return text;
}

TEST(LineDiffTest, AlignsLinesAndPairsChangesFromTheTop) {
    struct TCase {
        std::vector<std::string> Base;
        std::vector<std::string> Working;
        std::string Rows;
        std::vector<int> Blocks;
    };
    // Blocks lists the first row of each run of differing rows. In "=0:0 ~1:1 -2:-1 =3:2 " rows 1
    // and 2 touch, so they form one block, {1}.
    const TCase cases[] = {
        {{"a", "b"}, {"a", "b"}, "=0:0 =1:1 ", {}},
        {{}, {}, "", {}},
        {{}, {"a", "b"}, "+-1:0 +-1:1 ", {0}},
        {{"a", "b"}, {}, "-0:-1 -1:-1 ", {0}},
        {{"a", "b", "c"}, {"a", "B", "c"}, "=0:0 ~1:1 =2:2 ", {1}},
        // two removed against one added: one changed row, one removed row
        {{"a", "b", "c", "d"}, {"a", "X", "d"}, "=0:0 ~1:1 -2:-1 =3:2 ", {1}},
        // alike lines pair up even when they are not the first of their run
        {{"x = 1;", "Caption := 'Hi';"}, {"Caption := 'Hi, you';"}, "-0:-1 ~1:0 ", {0}},
        {{"alpha beta"}, {"zzz", "alpha beta gamma"}, "+-1:0 ~0:1 ", {0}},
        {{"a", "b", "c", "d", "e"},
         {"a", "b2", "c", "e", "f"},
         "=0:0 ~1:1 =2:2 -3:-1 =4:3 +-1:4 ",
         {1, 3, 5}},
    };
    for (const TCase& c : cases) {
        TSideBySide aligned = AlignLines(TextOf(c.Base), TextOf(c.Working));
        EXPECT_EQ(Render(aligned), c.Rows) << ::testing::PrintToString(c.Working);
        EXPECT_EQ(aligned.Blocks, c.Blocks) << ::testing::PrintToString(c.Working);
    }
}

// Every line of both versions appears once, in order, and rows marked the same
// hold equal lines; returns the number of such rows.
int ExpectAValidAlignment(const std::vector<std::string>& base,
                          const std::vector<std::string>& working) {
    TSideBySide aligned = AlignLines(TextOf(base), TextOf(working));
    int left = 0, right = 0, same = 0;
    for (const TDiffRow& row : aligned.Rows) {
        if (row.Left >= 0) {
            // The counter is the next line due, so a skipped, repeated or misplaced line shows up
            // as a mismatch.
            EXPECT_EQ(row.Left, left++);
        }
        if (row.Right >= 0) {
            EXPECT_EQ(row.Right, right++);
        }
        if (row.Change == C::lcSame) {
            // A row marked the same must have a line on both sides, as both numbers are used as
            // indexes.
            EXPECT_EQ(base[row.Left], working[row.Right]);
            ++same;
        }
    }
    // Catches lines missing at the end, which the checks inside the loop cannot notice.
    EXPECT_EQ(left, int(base.size()));
    EXPECT_EQ(right, int(working.size()));
    return same;
}

TEST(LineDiffTest, EveryLineOfBothVersionsAppearsOnceInOrder) {
    std::vector<std::string> base, working;
    for (int i = 0; i < 300; ++i) {
        base.push_back("line " + std::to_string(i));
        if (i % 7 != 3) {
            working.push_back(i % 11 == 5 ? "edited " + std::to_string(i) : base.back());
        }
        if (i % 13 == 0) {
            working.push_back("inserted " + std::to_string(i));
        }
    }
    ExpectAValidAlignment(base, working);
}

// The length of a longest common subsequence, the plain quadratic way.
int LongestCommon(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    // length[i][j] is the answer for the first i lines of a and the first j of b; row and column 0
    // stay 0 for the empty text. For a, b against b, length[2][1] is length[1][0] + 1 = 1.
    std::vector<std::vector<int>> length(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            length[i][j] = a[i - 1] == b[j - 1] ? length[i - 1][j - 1] + 1
                                                : std::max(length[i - 1][j], length[i][j - 1]);
        }
    }
    return length[a.size()][b.size()];
}

// Draws lines from the first `kinds` letters, so few kinds mean many repeated lines. `kinds` must
// not be 0, as it is a divisor. The generator comes by reference, so successive calls continue its
// sequence and give different texts.
std::vector<std::string> RandomLines(std::mt19937& random, int count, int kinds) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        lines.push_back(std::string(1, char('a' + random() % kinds)));
    }
    return lines;
}

TEST(LineDiffTest, KeepsAsManyLinesTheSameAsAnyAlignmentCan) {
    std::mt19937 random(17);
    for (int round = 0; round < 300; ++round) {
        // Runs from 2 to 6 kinds, and the lengths below from 0 to 39, so empty texts can occur
        // too.
        int kinds = 2 + round % 5;
        auto base = RandomLines(random, int(random() % 40), kinds);
        auto working = RandomLines(random, int(random() % 40), kinds);
        // lines found in one version only, as well as repeated ones
        if (round % 3 == 0 && !working.empty()) {
            // Base holds single letters, so this line can have no partner there.
            working[random() % working.size()] = "only here";
        }
        EXPECT_EQ(ExpectAValidAlignment(base, working), LongestCommon(base, working))
            << ::testing::PrintToString(base) << " / " << ::testing::PrintToString(working);
    }
}

// Two long versions made of the same few lines in different orders have too
// many differences to search fully: the alignment is cut short, but stays whole.
TEST(LineDiffTest, VersionsWithVeryManyDifferencesStillAlignEveryLine) {
    std::mt19937 random(4);
    auto base = RandomLines(random, 20000, 3);
    auto working = RandomLines(random, 20000, 3);
    int same = ExpectAValidAlignment(base, working);
    // The exact optimum would need a table of some 400 million cells, so the test asks just for
    // more than half of the 20000 lines to be paired as equal.
    EXPECT_GT(same, 10000);
}

TEST(LineDiffTest, FindsTheDifferenceBeforeAndAfterARow) {
    const std::vector<int> blocks = {2, 10, 30};
    struct TCase {
        int Row, Next, Previous;
    };
    // The results are indexes into `blocks`, not rows. From row 3 the next start is 10, index 1,
    // and the previous one is 2, index 0. A row that is itself a start, such as 2, counts for
    // neither direction, and -1 means there is none.
    const TCase cases[] = {{0, 0, -1}, {2, 1, -1}, {3, 1, 0}, {10, 2, 0}, {29, 2, 1}, {30, -1, 1}};
    for (const TCase& c : cases) {
        EXPECT_EQ(NextBlock(blocks, c.Row), c.Next) << c.Row;
        EXPECT_EQ(PreviousBlock(blocks, c.Row), c.Previous) << c.Row;
    }
    EXPECT_EQ(NextBlock({}, 0), -1);
    EXPECT_EQ(PreviousBlock({}, 5), -1);
}

TEST(LineDiffTest, ContentWithANulByteEarlyIsBinary) {
    EXPECT_FALSE(LooksBinary(""));
    EXPECT_FALSE(LooksBinary("plain text\n\xC3\xA9\n"));
    EXPECT_TRUE(LooksBinary(std::string("\x89PNG\0\0", 6)));
    // These two lines pin the limit: a NUL as the 8000th byte still counts, one right after it
    // does not.
    EXPECT_TRUE(LooksBinary(std::string(7999, 'a') + '\0'));
    EXPECT_FALSE(LooksBinary(std::string(8000, 'a') + '\0'));
}

}  // namespace
}  // namespace brimlow
