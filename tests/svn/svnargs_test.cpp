/*
 * Builds svn command lines and checks them as lists of separate arguments. The constructor splits
 * its words at blanks, while the chained calls append their text whole, so blanks, quotes and line
 * breaks inside a value need no escaping. Order matters: an option's value has to be added before
 * the first operand, which brings in the -- mark.
 */
#include "svn/svnargs.h"

#include <gtest/gtest.h>

namespace brimlow {
namespace {

using Argv = std::vector<std::string>;

TEST(SvnArgsTest, WordsSplitAtBlanks) {
    TSvnArgs args("st --depth=infinity  -uv --xml");
    EXPECT_EQ(args.Argv(), (Argv{"st", "--depth=infinity", "-uv", "--xml"}));
    EXPECT_EQ(TSvnArgs(" info  --xml").Argv(), (Argv{"info", "--xml"}));
}

TEST(SvnArgsTest, OperandsNeverReadAsOptionsOrPegRevisions) {
    struct Case {
        std::string Path;
        std::string Passed;
    };
    const Case cases[] = {
        {"plain.txt", "plain.txt"},
        {"-x.txt", "-x.txt"},
        {"a@2x.png", "a@2x.png@"},
        {"dir@1/b c.txt", "dir@1/b c.txt@"},
        {"with \"quote\"\nline", "with \"quote\"\nline"},
    };
    for (const Case& c : cases) {
        TSvnArgs args("add --depth empty");
        args.Path(c.Path);
        EXPECT_EQ(args.Argv(), (Argv{"add", "--depth", "empty", "--", c.Passed})) << c.Path;
    }
}

TEST(SvnArgsTest, CommentStaysWithItsOptionAndValuesGetNoPegMark) {
    TSvnArgs commit("commit --depth empty -m");
    commit.OptionValue("-fix @2 \"x\"").Path("a.txt").Path("b@c");
    EXPECT_EQ(commit.Argv(),
              (Argv{"commit", "--depth", "empty", "-m", "-fix @2 \"x\"", "--", "a.txt", "b@c@"}));

    TSvnArgs propset("propset svn:ignore");
    // Value is an operand as well: it brings in the -- that Path then does not repeat, but its @
    // stays unmarked.
    propset.Value("-*.o\n@tmp").Path("src", false);
    EXPECT_EQ(propset.Argv(), (Argv{"propset", "svn:ignore", "--", "-*.o\n@tmp", "src"}));
}

TEST(SvnArgsTest, TextShowsTheCommandAsTyped) {
    TSvnArgs args("add --non-interactive");
    args.Path("a b.txt").Path("c.txt", false);
    // The text leaves out the -- and quotes the path with a blank; it is for showing, while Argv
    // holds what is passed.
    EXPECT_EQ(args.Text(), "add --non-interactive \"a b.txt\" c.txt");
    EXPECT_EQ(TSvnArgs("cleanup").Text(), "cleanup");
    EXPECT_TRUE(TSvnArgs().Argv().empty());
}

}  // namespace
}  // namespace brimlow
