// Long path lists of one svn command go into a temporary targets file.
#include "svn/targetsfile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/svnsandbox.h"

namespace brimlow {
namespace {

namespace fs = std::filesystem;

TEST(TargetsFile, ShortListsStayArguments) {
    TSvnArgs args("add");
    TTargetsFile targets;
    targets.AddPaths(args, {"a.txt", "b@2.txt"}, 100);
    EXPECT_EQ(targets.Path(), "");
    EXPECT_EQ(args.Argv(), (std::vector<std::string>{"add", "--", "a.txt", "b@2.txt@"}));
}

TEST(TargetsFile, LongListsGoIntoAFileThatGoesWithTheObject) {
    std::string path;
    {
        TSvnArgs args("commit");
        TTargetsFile targets;
        targets.AddPaths(args, {"a.txt", " lead.txt", "sub/b@2.txt", "trail.txt ", "-dash.txt"},
                         10);
        path = targets.Path();
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(args.Argv(), (std::vector<std::string>{"commit", "--targets", path, "--",
                                                         " lead.txt", "trail.txt "}));
        // svn trims each line, so names with a blank at either end stay arguments
        EXPECT_EQ(test::ReadFile(path), "a.txt\nsub/b@2.txt@\n-dash.txt\n");
    }
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace brimlow
