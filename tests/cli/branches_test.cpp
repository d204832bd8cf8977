// brimlow-cli branches, branch, tag, switch and merge against real repositories.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "runcli.h"
#include "support/layoutrepository.h"

namespace brimlow {
namespace {

using test::RunBrimlowCli;
using test::TCliRun;
using test::TLayoutRepository;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs its test once for each repository layout. The layout supplies the words given to the
// commands and the paths expected in the repository, so the test body can stay the same for all of
// them.
class CliBranchesTest : public ::testing::TestWithParam<test::TLayout> {
protected:
    // The parameter is already set when googletest constructs the fixture, so it can be used in a
    // member initializer.
    TLayoutRepository Repo{GetParam()};
    // Commands run from outside the working copy, so each call has to name Repo.Wc. The
    // CliMergeTest cases run inside it and leave the path out.
    TCliRun Cli(const std::vector<std::string>& args) { return RunBrimlowCli(Repo.Temp(), args); }
};

TEST_P(CliBranchesTest, BranchTagListSwitchAndMerge) {
    const test::TLayout& layout = GetParam();
    TCliRun branch = Cli({"branch", "-m", "for 1.0", Repo.Wc, layout.BranchWord});
    ASSERT_EQ(branch.Status, 0) << branch.Err;
    TCliRun tag = Cli({"tag", Repo.Wc, layout.TagWord});
    ASSERT_EQ(tag.Status, 0) << tag.Err;
    // The newest entry on the branch is the copy itself, as long as this is checked before the
    // commit to the branch further down.
    EXPECT_THAT(Repo.Svn(Repo.Temp(), {"log", "-l1", Repo.Root + "/" + layout.BranchPath}),
                HasSubstr("for 1.0"));

    TCliRun lines = Cli({"branches", "--json", Repo.Wc});
    ASSERT_EQ(lines.Status, 0) << lines.Err;
    // With this layout the line is reported by its path, with the kind "other" and no name.
    if (layout.Label == "NonStandard") {
        EXPECT_THAT(lines.Out, HasSubstr("{\"line\":\"/main\",\"kind\":\"other\",\"name\":\"\","
                                         "\"url\":\"" +
                                         Repo.Root + "/main\",\"revision\":2,"));
    } else {
        // The revision is that of the line's own last change: trunk stays at 2 although creating
        // the branch made r3.
        EXPECT_THAT(lines.Out, HasSubstr("{\"line\":\"trunk\",\"kind\":\"trunk\",\"name\":\"\","
                                         "\"url\":\"" +
                                         Repo.Root + "/" + layout.LinePath + "\",\"revision\":2,"));
        EXPECT_THAT(lines.Out,
                    HasSubstr("{\"line\":\"branches/b1\",\"kind\":\"branch\",\"name\":"
                              "\"b1\",\"url\":\"" +
                              Repo.Root + "/" + layout.BranchPath + "\",\"revision\":3,"));
        EXPECT_THAT(lines.Out, HasSubstr("{\"line\":\"tags/v1\",\"kind\":\"tag\""));
        EXPECT_THAT(lines.Out, HasSubstr("\"current\":true}"));
    }

    // The commit comes from a second checkout, so Repo.Wc lacks b.txt until it switches to the
    // branch.
    std::string other = Repo.CheckOut(layout.BranchPath);
    Repo.CommitFile(other, "b.txt", "from the branch\n");
    // This edit is never committed. It has to survive both switches, and it is also what makes the
    // first merge below be refused.
    test::WriteFile(Repo.Wc + "/a.txt", "mine\n");
    TCliRun there = Cli({"switch", Repo.Wc, layout.BranchWord});
    ASSERT_EQ(there.Status, 0) << there.Err;
    EXPECT_EQ(test::ReadFile(Repo.Wc + "/b.txt"), "from the branch\n");
    TCliRun back = Cli({"switch", Repo.Wc, layout.BackWord});
    ASSERT_EQ(back.Status, 0) << back.Err;
    EXPECT_EQ(test::ReadFile(Repo.Wc + "/a.txt"), "mine\n");

    // Local changes: the merge waits for --yes.
    TCliRun refused = Cli({"merge", Repo.Wc, layout.BranchWord});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_THAT(refused.Err, HasSubstr("local changes"));
    EXPECT_THAT(refused.Err, HasSubstr("a.txt"));
    TCliRun merged = Cli({"merge", "--yes", Repo.Wc, layout.BranchWord});
    ASSERT_EQ(merged.Status, 0) << merged.Err;
    EXPECT_EQ(test::ReadFile(Repo.Wc + "/b.txt"), "from the branch\n");
    // The plus sign marks an addition with history, so b.txt was brought in by the merge and is
    // waiting to be committed; a file left by the switch would not be listed like this.
    EXPECT_THAT(Repo.Svn(Repo.Wc, {"status"}), HasSubstr("A  +    b.txt"));
}

// The label becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Layouts, CliBranchesTest, ::testing::ValuesIn(test::Layouts()),
                         [](const auto& info) { return info.param.Label; });

TEST(CliMergeTest, CherryPickAndRefusal) {
    // The first layout must be one that keeps its branches under branches/, because the paths
    // below are written out.
    TLayoutRepository repo(test::Layouts().front());
    ASSERT_EQ(RunBrimlowCli(repo.Wc, {"branch", "b1"}).Status, 0);
    std::string other = repo.CheckOut("branches/b1");
    repo.CommitFile(other, "b.txt", "b\n");                      // r4
    repo.CommitFile(other, "a.txt", "one\ntwo\nthree\nfour\n");  // r5
    repo.Svn(repo.Wc, {"update", "-q"});

    // Only r5 is taken, and the revision may be written with its r. b.txt came in r4, so its
    // absence shows that the rest of the branch was not merged.
    TCliRun picked = RunBrimlowCli(repo.Wc, {"merge", "-c", "r5", "b1"});
    ASSERT_EQ(picked.Status, 0) << picked.Err;
    EXPECT_EQ(test::ReadFile(repo.Wc + "/a.txt"), "one\ntwo\nthree\nfour\n");
    EXPECT_FALSE(std::filesystem::exists(repo.Wc + "/b.txt"));
    // The picked change has to go, since a merge into a copy with local changes waits for --yes
    // and would not reach the case below.
    repo.Svn(repo.Wc, {"revert", "-q", "-R", "."});

    // A commit leaves the copy at two revisions, which svn does not merge into.
    repo.CommitFile(repo.Wc, "c.txt", "c\n");
    TCliRun mixed = RunBrimlowCli(repo.Wc, {"merge", "b1"});
    EXPECT_EQ(mixed.Status, 1);
    // Both the advice in plain words and svn's own error code must be shown.
    EXPECT_THAT(mixed.Err, HasSubstr("Update the project first"));
    EXPECT_THAT(mixed.Err, HasSubstr("E195020"));

    TCliRun missing = RunBrimlowCli(repo.Wc, {"switch", "nowhere"});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_THAT(missing.Err, HasSubstr("There is no line nowhere"));
}

TEST(CliMergeTest, UsageErrors) {
    // An empty directory is enough, because each of these must be turned down from its arguments
    // alone.
    test::TTempDir dir;
    // The cases are a missing name, too many arguments, options that belong to another command,
    // and a revision that is no number or is zero.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"branch"},
             {"tag", "a", "b", "c"},
             {"switch", "-m", "x", "trunk"},
             {"merge", "-c", "five", "b1"},
             {"merge", "-c", "0", "b1"},
             {"branches", "--yes"},
             {"branch", "-c", "5", "b1"},
         }) {
        TCliRun run = RunBrimlowCli(dir.Path(), args);
        EXPECT_EQ(run.Status, 2) << ::testing::PrintToString(args);
        // svn starts its error messages with "svn:", and none may appear here.
        EXPECT_THAT(run.Err, Not(HasSubstr("svn:"))) << "svn never ran";
    }
}

}  // namespace
}  // namespace brimlow
