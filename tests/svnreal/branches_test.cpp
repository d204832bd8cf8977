// Branches, tags, switch and merge against real repositories of three layouts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "recordingbackend.h"
#include "support/layoutrepository.h"
#include "support/svnservers.h"
#include "svn/svnbranches.h"

namespace brimlow {
namespace {

using test::TLayout;
using test::TLayoutRepository;
using test::TRecordingBackEnd;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Runs TSvnBranches against real repositories: copying a line of development to a branch or tag,
// listing lines, switching the working copy and merging back. The tests with parameters run once
// for each layout, which supplies the paths and the words typed for branch, tag and way back.
// Changes on a branch are made through a second checkout, so the working copy under test sees them
// only by a switch or merge. Results are then checked with plain svn commands and the files on
// disk, not just with what TSvnBranches returns. Two further groups cover merge trouble in the
// first layout and signing in to a server.
class BranchesTest : public ::testing::TestWithParam<TLayout> {
protected:
    TLayoutRepository Repo{GetParam()};
    // Members are built in the order they are declared, and each one here needs the one before it:
    // the back end takes the working copy of Repo, and Branches takes the Vc of BackEnd.
    TRecordingBackEnd BackEnd{Repo.Wc};
    TSvnBranches Branches{BackEnd.Vc};

    // Turns a failed Locate into "(none)", so a comparison fails with readable text instead of
    // reading an empty optional.
    std::string LineText() {
        std::optional<TCopyPlace> place = Branches.Locate();
        return place ? place->Line.Text() : "(none)";
    }
    // The new branch, with one commit of `rel` on it; returns its revision.
    std::int32_t BranchWithCommit(const std::string& rel, const std::string& content) {
        // EXPECT rather than ASSERT, since the fatal kind returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(
            Branches.MakeCopy(TLineKind::Branch, GetParam().BranchWord, "", TCopySource::Head)
                .Ok());
        std::string other = Repo.CheckOut(GetParam().BranchPath);
        Repo.CommitFile(other, rel, content);
        // Asked of the repository root, this is the newest revision, which is the commit just
        // made. std::stoi stops at the line end that svn prints after the number.
        return std::stoi(Repo.Svn(other, {"info", "--show-item", "revision", Repo.Root}));
    }
    // An empty result means the working copy has no local changes.
    std::string Status() { return Repo.Svn(Repo.Wc, {"status"}); }
};

// Keeps the order of the notes, so the ElementsAre checks also prove how the revisions are sorted.
std::vector<std::int32_t> Numbers(const std::vector<TRevisionNote>& notes) {
    std::vector<std::int32_t> numbers;
    for (const TRevisionNote& note : notes) {
        numbers.push_back(note.Revision);
    }
    return numbers;
}

// The line text of `path` below the root: a standard line without its project
// folder, another path as the path itself.
std::string ExpectedText(const std::string& path, const TLayout& layout) {
    if (layout.Label == "NonStandard") {
        return "/" + path;
    }
    // Cuts the five characters of "proj/": "proj/trunk" becomes "trunk", while a path without that
    // folder stays whole.
    return path.starts_with("proj/") ? path.substr(5) : path;
}

TEST_P(BranchesTest, BranchAndTagLandAsCopiesWithHistory) {
    const TLayout& layout = GetParam();
    EXPECT_EQ(LineText(), ExpectedText(layout.LinePath, layout));
    TLineWorkResult branch =
        Branches.MakeCopy(TLineKind::Branch, layout.BranchWord, "the branch", TCopySource::Head);
    ASSERT_TRUE(branch.Ok()) << branch.Reason << branch.SvnErrors;
    EXPECT_EQ(branch.Url, Repo.Root + "/" + layout.BranchPath);
    ASSERT_TRUE(
        Branches.MakeCopy(TLineKind::Tag, layout.TagWord, "", TCopySource::WorkingRevision).Ok());

    for (const std::string& path : {layout.BranchPath, layout.TagPath}) {
        // With --stop-on-copy the log ends at the copy itself, whose copyfrom-path shows which
        // line it was made from.
        std::string log =
            Repo.Svn(Repo.Temp(), {"log", "-v", "--stop-on-copy", "--xml", Repo.Root + "/" + path});
        EXPECT_THAT(log, HasSubstr("copyfrom-path=\"/" + layout.LinePath + "\"")) << path;
        // Without --stop-on-copy the log runs on through the copy, so r2 appears only if the
        // history really is connected. The space after r2 in the check keeps r20 and the like from
        // matching.
        std::string history = Repo.Svn(Repo.Temp(), {"log", "-q", Repo.Root + "/" + path});
        EXPECT_THAT(history, HasSubstr("r2 ")) << "the first commit of the line: " << path;
    }
    EXPECT_THAT(Repo.Svn(Repo.Temp(), {"log", "-l1", Repo.Root + "/" + layout.BranchPath}),
                HasSubstr("the branch"));
    // Making it again would put a copy inside the branch: refused instead.
    TLineWorkResult again =
        Branches.MakeCopy(TLineKind::Branch, layout.BranchWord, "", TCopySource::Head);
    EXPECT_EQ(again.Outcome, TLineWorkOutcome::Refused);
    EXPECT_THAT(again.Reason, HasSubstr("exists already"));
}

TEST_P(BranchesTest, ACopyOfTheWorkingCopyTakesItsLocalChangesAlong) {
    const TLayout& layout = GetParam();
    test::WriteFile(Repo.Wc + "/a.txt", "edited here\n");
    TLineWorkResult branch =
        Branches.MakeCopy(TLineKind::Branch, layout.BranchWord, "", TCopySource::WorkingCopy);
    ASSERT_TRUE(branch.Ok()) << branch.Reason << branch.SvnErrors;
    // The edit was never committed on the line, so the branch can have it only from the working
    // copy.
    EXPECT_EQ(Repo.Svn(Repo.Temp(), {"cat", Repo.Root + "/" + layout.BranchPath + "/a.txt"}),
              "edited here\n");
    EXPECT_THAT(Status(), HasSubstr("a.txt")) << "the edit stays local here as well";
    // The message passed in was empty, so a default text takes its place.
    EXPECT_THAT(Repo.Svn(Repo.Temp(), {"log", "-v", "-l1", Repo.Root + "/" + layout.BranchPath}),
                HasSubstr("Copy of the working copy"));
}

TEST(BranchCopyTest, AFolderBelowItsLineIsNotCopiedWithItsLocalChanges) {
    TLayoutRepository repo(test::Layouts().front());
    repo.CommitFile(repo.Wc, "sub/s.txt", "s\n");
    // Checks out only the subfolder, so this working copy does not hold the whole line that a
    // branch has to contain.
    std::string sub = repo.CheckOut("trunk/sub");
    test::WriteFile(sub + "/s.txt", "edited\n");
    TRecordingBackEnd backEnd(sub);
    TLineWorkResult made =
        TSvnBranches(backEnd.Vc).MakeCopy(TLineKind::Branch, "b1", "", TCopySource::WorkingCopy);
    EXPECT_EQ(made.Outcome, TLineWorkOutcome::Refused);
    EXPECT_THAT(made.Reason, HasSubstr("only a folder of its line"));
    // The refusal has to come before anything is committed: the branches folder is still empty.
    EXPECT_THAT(repo.Svn(repo.Temp(), {"ls", repo.Root + "/branches"}), ::testing::IsEmpty());
}

TEST_P(BranchesTest, ListsTheLinesWithTheirLastChange) {
    const TLayout& layout = GetParam();
    ASSERT_TRUE(
        Branches.MakeCopy(TLineKind::Branch, layout.BranchWord, "", TCopySource::Head).Ok());
    ASSERT_TRUE(Branches.MakeCopy(TLineKind::Tag, layout.TagWord, "", TCopySource::Head).Ok());
    std::vector<TLineEntry> lines;
    ASSERT_TRUE(Branches.ListLines(lines).Ok());
    std::vector<std::string> texts;
    for (const TLineEntry& line : lines) {
        // Puts the text, the mark of the current line and the last revision into one string, so a
        // single check covers all three and the order. The first commit is r2 and the two copies
        // add r3 and r4, giving "trunk * r2", "branches/b1 r3" and "tags/v1 r4".
        texts.push_back(line.Text + (line.Current ? " *" : "") + " r" +
                        std::to_string(line.LastChange.Revision));
        EXPECT_FALSE(line.LastChange.Author.empty()) << line.Text;
    }
    if (layout.Label == "NonStandard") {
        // Without the usual folders only the line in use is listed, although a branch and a tag
        // were made just before.
        EXPECT_THAT(texts, ElementsAre("/main * r2"));
    } else {
        EXPECT_THAT(texts, ElementsAre("trunk * r2", "branches/b1 r3", "tags/v1 r4"));
        EXPECT_EQ(lines[1].Url, Repo.Root + "/" + layout.BranchPath);
    }
}

TEST_P(BranchesTest, SwitchThereAndBackCarriesALocalEdit) {
    const TLayout& layout = GetParam();
    BranchWithCommit("b.txt", "from the branch\n");
    // The branch differs from the line only by b.txt, so this edit of a.txt meets no other change
    // and has to survive both switches unaltered.
    test::WriteFile(Repo.Wc + "/a.txt", "one\ntwo\nthree\nmine\n");

    TLineWorkResult there = Branches.Switch(layout.BranchWord);
    ASSERT_TRUE(there.Ok()) << there.Reason << there.SvnErrors;
    EXPECT_EQ(LineText(), ExpectedText(layout.BranchPath, layout));
    EXPECT_EQ(test::ReadFile(Repo.Wc + "/b.txt"), "from the branch\n");
    EXPECT_EQ(test::ReadFile(Repo.Wc + "/a.txt"), "one\ntwo\nthree\nmine\n");

    TLineWorkResult back = Branches.Switch(layout.BackWord);
    ASSERT_TRUE(back.Ok()) << back.Reason << back.SvnErrors;
    EXPECT_EQ(LineText(), ExpectedText(layout.LinePath, layout));
    // The file belongs to the branch only, so the switch back has to remove it again.
    EXPECT_FALSE(std::filesystem::exists(Repo.Wc + "/b.txt"));
    EXPECT_EQ(test::ReadFile(Repo.Wc + "/a.txt"), "one\ntwo\nthree\nmine\n");
    EXPECT_THAT(Status(), HasSubstr("M       a.txt"));

    // A bare name is enough for the standard layouts, while the other one needs a path from the
    // repository root; neither target exists.
    TLineWorkResult nowhere = Branches.Switch(layout.Label == "NonStandard" ? "^/nowhere" : "x");
    EXPECT_EQ(nowhere.Outcome, TLineWorkOutcome::Refused);
}

TEST_P(BranchesTest, BranchCommitsMergedIntoTheLineArriveAsLocalChanges) {
    const TLayout& layout = GetParam();
    std::int32_t first = BranchWithCommit("b.txt", "from the branch\n");
    std::string other = Repo.CheckOut(layout.BranchPath);
    // The message has several lines so that the preview can show that its summary is the first one
    // only.
    Repo.CommitFile(other, "a.txt", "one\ntwo\nthree\nfour\n", "four\n\nand more");
    Repo.Svn(Repo.Wc, {"update", "-q"});

    // An empty list of revisions asks for everything on the branch that is not merged yet.
    TMergePreview preview = Branches.PreviewMerge(layout.BranchWord, {});
    ASSERT_TRUE(preview.Result.Ok()) << preview.Result.Reason << preview.Result.SvnErrors;
    // Oldest first, and without the revision that made the branch: if the copy is r3, the two
    // commits r4 and r5 are eligible.
    EXPECT_THAT(Numbers(preview.Eligible), ElementsAre(first, first + 1));
    EXPECT_EQ(preview.Eligible.back().Summary, "four");
    EXPECT_FALSE(preview.Eligible.back().Author.empty());
    EXPECT_FALSE(preview.Eligible.back().Date.empty());
    EXPECT_THAT(preview.Changes, Contains(HasSubstr("a.txt")));
    EXPECT_THAT(preview.Changes, Contains(HasSubstr("b.txt")));
    EXPECT_EQ(Status(), "") << "a dry run changes nothing";

    TLineWorkResult merged = Branches.Merge(layout.BranchWord, {});
    ASSERT_TRUE(merged.Ok()) << merged.Reason << merged.SvnErrors;
    EXPECT_FALSE(merged.Conflicts);
    // The plus sign in the fourth column means added with history, so b.txt keeps its link to the
    // branch instead of arriving as a new file.
    EXPECT_THAT(Status(), HasSubstr("A  +    b.txt"));
    EXPECT_THAT(Status(), HasSubstr("M       a.txt"));
    EXPECT_EQ(test::ReadFile(Repo.Wc + "/a.txt"), "one\ntwo\nthree\nfour\n");
    // The newest revision is still the second branch commit, so the merge made none of its own.
    EXPECT_EQ(Repo.Svn(Repo.Temp(), {"info", "--show-item", "revision", Repo.Root}),
              std::to_string(first + 1) + "\n")
        << "nothing is committed";
}

TEST_P(BranchesTest, ACherryPickedRevisionArrivesAlone) {
    const TLayout& layout = GetParam();
    std::int32_t first = BranchWithCommit("b.txt", "from the branch\n");
    std::string other = Repo.CheckOut(layout.BranchPath);
    Repo.CommitFile(other, "a.txt", "one\ntwo\nthree\nfour\n");
    Repo.Svn(Repo.Wc, {"update", "-q"});

    // Picks only the second branch commit, the one to a.txt, and skips the earlier one that added
    // b.txt.
    TLineWorkResult picked = Branches.Merge(layout.BranchWord, {first + 1});
    ASSERT_TRUE(picked.Ok()) << picked.Reason << picked.SvnErrors;
    EXPECT_EQ(test::ReadFile(Repo.Wc + "/a.txt"), "one\ntwo\nthree\nfour\n");
    EXPECT_FALSE(std::filesystem::exists(Repo.Wc + "/b.txt"));
    TMergePreview rest = Branches.PreviewMerge(layout.BranchWord, {});
    // The pick is not committed yet, but the merge record in the working copy already counts: with
    // commits r4 and r5, picking r5 leaves r4.
    EXPECT_THAT(Numbers(rest.Eligible), ElementsAre(first));
}

// The label becomes the end of each test name, so it must be unique among the layouts and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Layouts, BranchesTest, ::testing::ValuesIn(test::Layouts()),
                         [](const auto& info) { return info.param.Label; });

// Uses a plain fixture with the first layout, because these tests name trunk, branches/b1 and b1
// directly.
class MergeTroubleTest : public ::testing::Test {
protected:
    TLayoutRepository Repo{test::Layouts().front()};
    TRecordingBackEnd BackEnd{Repo.Wc};
    TSvnBranches Branches{BackEnd.Vc};
};

TEST_F(MergeTroubleTest, AConflictIsShownAsAConflict) {
    ASSERT_TRUE(Branches.MakeCopy(TLineKind::Branch, "b1", "", TCopySource::Head).Ok());
    std::string other = Repo.CheckOut("branches/b1");
    Repo.CommitFile(other, "a.txt", "one\nTWO on the branch\nthree\n");
    Repo.CommitFile(Repo.Wc, "a.txt", "one\nTWO on trunk\nthree\n");
    // The commit above left the working copy at mixed revisions, which svn refuses to merge into;
    // without this update the test would never reach the conflict.
    Repo.Svn(Repo.Wc, {"update", "-q"});

    TLineWorkResult merged = Branches.Merge("b1", {});
    // A merge that ends in conflicts still counts as done, so a caller has to look at Conflicts as
    // well as Ok.
    EXPECT_TRUE(merged.Ok()) << merged.Reason << merged.SvnErrors;
    EXPECT_TRUE(merged.Conflicts);
    EXPECT_THAT(merged.Reason, HasSubstr("conflicts"));
    TFileStatusList list;
    ASSERT_TRUE(BackEnd.Vc.GetStatus(list));
    bool conflict = false;
    for (const auto& item : list) {
        // Searches the whole list, since the merge can leave other changed items beside a.txt.
        conflict = conflict || (item->Path == "a.txt" && item->State == TFileState::fsConflict);
    }
    EXPECT_TRUE(conflict) << "a.txt is listed as a conflict";
}

TEST_F(MergeTroubleTest, AMergeSvnRefusesSaysWhy) {
    ASSERT_TRUE(Branches.MakeCopy(TLineKind::Branch, "b1", "", TCopySource::Head).Ok());
    std::string other = Repo.CheckOut("branches/b1");
    // Gives the merge something to bring, so that the missing b.txt at the end shows that nothing
    // was merged.
    Repo.CommitFile(other, "b.txt", "b\n");
    // A commit leaves the copy at two revisions: svn merges only into one.
    Repo.CommitFile(Repo.Wc, "a.txt", "changed\n");

    TLineWorkResult merged = Branches.Merge("b1", {});
    EXPECT_EQ(merged.Outcome, TLineWorkOutcome::Refused);
    EXPECT_THAT(merged.SvnErrors, HasSubstr("mixed-revision"));
    // The raw words of svn stay in SvnErrors, while Reason tells the user what to do about them.
    EXPECT_THAT(merged.Reason, HasSubstr("Update the project first"));
    EXPECT_THAT(BackEnd.Log, HasSubstr("E195020"));
    EXPECT_FALSE(std::filesystem::exists(Repo.Wc + "/b.txt"));
}

// Every command of line work runs through the sign-in: the first one that
// reaches the server asks, the rest of the operation uses the answer.
TEST(BranchesSignInTest, ACopyInTheRepositoryAsksForTheSignInOnce) {
    // The session is shared by the whole process, so a sign-in kept from an earlier test would
    // answer here and the dialog would not be counted. Clearing it again at the end keeps this one
    // from later tests.
    TSvnAccessSession::Instance().Clear();
    test::TSvnServeServer server;
    std::string wc = server.CheckOut("wc");
    TRecordingBackEnd backEnd(wc);
    int asked = 0;
    // Stands in for the user: counts each question and answers it with the account of the test
    // server. It holds a reference to the local counter, so it must not be called after the test
    // ends.
    backEnd.Callback.OnAskDialog = [&asked](TPlainCallback*, const TDialogDescription&,
                                            const std::vector<std::string>&,
                                            TDialogResult& result) {
        ++asked;
        result = SignInAnswer(test::ServerUser, test::ServerPassword);
    };
    TSvnBranches branches(backEnd.Vc);
    TLineWorkResult made =
        branches.MakeCopy(TLineKind::Branch, "^/b1", "signed in", TCopySource::Head);
    EXPECT_TRUE(made.Ok()) << made.Reason << made.SvnErrors << backEnd.Log;
    // Exactly one: none would mean the server was reached without asking, and two that the answer
    // was not kept for the next command.
    EXPECT_EQ(asked, 1);
    // Checks the server directly, with its own sign-in; svn ls ends the name of a folder with a
    // slash.
    EXPECT_THAT(server.SignedInSvn(server.Temp(), {"ls", server.RepoUrl}), HasSubstr("b1/"));
    TSvnAccessSession::Instance().Clear();
}

}  // namespace
}  // namespace brimlow
