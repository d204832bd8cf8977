// brimlow-cli resolve on conflicts real svn left: refused while the file holds
// svn's markers, and after a merge by hand the upload commits that file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runcli.h"
#include "support/conflictfixture.h"

namespace brimlow {
namespace {

using test::RunBrimlowCli;
using test::TThreeBlocks;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs the resolve command as a child process and checks its exit status, its messages and the
// state svn then reports for the files. gtest builds a new fixture for each test, so a conflict
// made in one Box does not reach another test. The command runs either from Box.Temp() with the
// working copy as an argument or inside Box.Local with file names alone.
class ResolveCommandTest : public ::testing::Test {
protected:
    std::string Svn(const std::vector<std::string>& args) {
        return RunProcess(Box.Local, args, nullptr, nullptr, "svn");
    }
    test::TSvnSandbox Box;
};

TEST_F(ResolveCommandTest, WorkingIsRefusedWhileMarkersRemainThenUploadsTheMerge) {
    test::MakeTextConflict(Box, {"three.txt"});
    test::TCliRun refused = RunBrimlowCli(Box.Temp(), {"resolve", Box.Local, "three.txt"});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_THAT(refused.Err, HasSubstr("three.txt still holds svn's conflict markers"));
    // The refusal must leave the conflict standing: C in svn's first status column.
    EXPECT_EQ(Svn({"status", "three.txt"}).substr(0, 1), "C");

    // Block 1 takes both sides, theirs before mine, and the other blocks take mine, so the text is
    // a real merge rather than one side whole.
    const std::string merged =
        TThreeBlocks::Merged([](int i, const std::string& mine, const std::string& theirs) {
            return i == 1 ? theirs + mine : mine;
        });
    test::WriteFile(Box.Local + "/three.txt", merged);
    test::TCliRun resolved = RunBrimlowCli(Box.Temp(), {"resolve", Box.Local, "three.txt"});
    ASSERT_EQ(resolved.Status, 0) << resolved.Err;
    EXPECT_EQ(Svn({"status", "three.txt"}), "M       three.txt\n");
    test::TCliRun upload =
        RunBrimlowCli(Box.Temp(), {"apply", "-m", "merged", Box.Local, "three.txt"});
    ASSERT_EQ(upload.Status, 0) << upload.Err;
    // Reads the file back from the repository, not the working copy, so the commit itself is
    // compared.
    EXPECT_EQ(
        RunProcess(Box.Temp(), {"cat", "--", Box.RepoUrl + "/three.txt"}, nullptr, nullptr, "svn"),
        merged);
}

TEST_F(ResolveCommandTest, MineAndTheirsTakeOneSideWhole) {
    test::MakeTextConflict(Box, {"a.txt", "b.txt"});
    for (auto [accept, file, expected] : {std::tuple{"mine", "a.txt", TThreeBlocks::Mine()},
                                          std::tuple{"theirs", "b.txt", TThreeBlocks::Theirs()}}) {
        test::TCliRun run = RunBrimlowCli(Box.Local, {"resolve", "--accept", accept, file});
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(test::ReadFile(Box.Local + "/" + file), expected) << accept;
    }
    // b.txt is missing from the list because with theirs taken whole it equals the revision
    // already updated to; a.txt with mine still differs from it.
    EXPECT_EQ(Svn({"status", "-q"}), "M       a.txt\n");
}

TEST_F(ResolveCommandTest, BadRequestsSayWhy) {
    struct TCase {
        std::vector<std::string> Args;
        int Status;
        const char* Says;
    } cases[] = {
        {{"resolve", "--accept", "both", "x.txt"}, 2, "--accept takes mine, theirs or working"},
        {{"resolve"}, 2, "resolve needs the paths"},
        {{"status", "--accept", "mine"}, 2, "--accept belongs to resolve"},
        {{"resolve", "readme.txt"}, 1, "readme.txt has no conflict"},
    };
    // Status 2 stands for a command line that makes no sense, 1 for a well-formed request that
    // this working copy cannot fulfil.
    for (const TCase& item : cases) {
        test::TCliRun run = RunBrimlowCli(Box.Local, item.Args);
        EXPECT_EQ(run.Status, item.Status) << item.Says;
        EXPECT_THAT(run.Err, HasSubstr(item.Says));
    }
}

// A name reaches standard error escaped: it cannot set the terminal's title,
// break the line or reorder it.
TEST_F(ResolveCommandTest, NamesInRefusalsAreEscaped) {
    // The three bytes are U+202E in UTF-8, which makes a terminal show the following letters from
    // right to left, so the name would seem to end in "exe.txt".
    const std::string rtl = "rtl\xE2\x80\xAEtxt.exe";
    test::MakeTextConflict(Box, {rtl});
    test::TCliRun markers = RunBrimlowCli(Box.Local, {"resolve", rtl});
    EXPECT_EQ(markers.Status, 1);
    EXPECT_THAT(markers.Err, HasSubstr("rtl\\u202Etxt.exe still holds svn's conflict markers"));
    // No such file is made: the refusal repeats the argument itself. ESC ]0; up to BEL is the
    // sequence that sets a terminal's title.
    test::TCliRun title = RunBrimlowCli(Box.Local, {"resolve", "title\x1B]0;owned\x07\n.txt"});
    EXPECT_EQ(title.Status, 1);
    EXPECT_THAT(title.Err, HasSubstr("title\\x1B]0;owned\\x07\\n.txt"));
    for (const std::string& err : {markers.Err, title.Err}) {
        EXPECT_THAT(err, Not(HasSubstr("\x1B"))) << err;
        EXPECT_THAT(err, Not(HasSubstr("\xE2\x80\xAE"))) << err;
    }
}

}  // namespace
}  // namespace brimlow
