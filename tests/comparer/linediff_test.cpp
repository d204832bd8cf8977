// The comparison program's logic without a window: splitting, alignment,
// navigation between differences, binary content and svn's failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "comparer/basecomparison.h"
#include "comparer/linediff.h"

namespace brimlow {
namespace {

using C = TLineChange;

TEST(LineDiffTest, SplitsAtLineFeedsKeepingCarriageReturns) {
    struct TCase {
        std::string Text;
        std::vector<std::string> Lines;
    };
    const TCase cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\nb\r\n", {"a\r", "b\r"}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(SplitLines(c.Text), c.Lines) << ::testing::PrintToString(c.Text);
    }
}

std::string Render(const TSideBySide& aligned) {
    std::string text;
    for (const TDiffRow& row : aligned.Rows) {
        const char mark[] = {'=', '~', '-', '+'};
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
        TSideBySide aligned = AlignLines(c.Base, c.Working);
        EXPECT_EQ(Render(aligned), c.Rows) << ::testing::PrintToString(c.Working);
        EXPECT_EQ(aligned.Blocks, c.Blocks) << ::testing::PrintToString(c.Working);
    }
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
    TSideBySide aligned = AlignLines(base, working);
    int left = 0, right = 0;
    for (const TDiffRow& row : aligned.Rows) {
        if (row.Left >= 0) {
            EXPECT_EQ(row.Left, left++);
        }
        if (row.Right >= 0) {
            EXPECT_EQ(row.Right, right++);
        }
        if (row.Change == C::lcSame) {
            EXPECT_EQ(base[row.Left], working[row.Right]);
        }
    }
    EXPECT_EQ(left, int(base.size()));
    EXPECT_EQ(right, int(working.size()));
}

TEST(LineDiffTest, FindsTheDifferenceBeforeAndAfterARow) {
    const std::vector<int> blocks = {2, 10, 30};
    struct TCase {
        int Row, Next, Previous;
    };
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
    EXPECT_TRUE(LooksBinary(std::string(7999, 'a') + '\0'));
    EXPECT_FALSE(LooksBinary(std::string(8000, 'a') + '\0'));
}

TEST(LineDiffTest, TellsWhySvnCouldNotReadTheBaseVersion) {
    struct TCase {
        const char* ErrorOutput;
        TBaseResult Result;
    };
    const TCase cases[] = {
        {"svn: warning: W200005: '/w/u.txt' is not under version control\n"
         "svn: E200009: Could not cat all targets because some targets are not versioned\n",
         TBaseResult::brNotVersioned},
        {"svn: warning: W155010: The node '/w/x' was not found.\n", TBaseResult::brNotVersioned},
        {"svn: E200009: '/w/added.txt' has no pristine version until it is committed\n",
         TBaseResult::brScheduledForAddition},
        {"svn: E155007: '/tmp/x.txt' is not a working copy\n", TBaseResult::brFailed},
        {"", TBaseResult::brFailed},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ClassifyCatFailure(c.ErrorOutput), c.Result) << c.ErrorOutput;
    }
}

}  // namespace
}  // namespace brimlow
