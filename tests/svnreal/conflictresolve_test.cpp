// Conflicts svn recorded, read for the conflict view and marked resolved: the
// three versions and values as svn keeps them, a tree conflict in words, the
// refusal while markers remain, and the upload of the settled file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "base/processrunner.h"
#include "recordingbackend.h"
#include "support/conflictfixture.h"
#include "svn/svnconflict.h"

namespace brimlow {
namespace {

using test::TRecordingBackEnd;
using test::TSvnSandbox;
using test::TThreeBlocks;
using ::testing::HasSubstr;

// Has svn record a text, property or tree conflict in a sandbox copy and then settles it.
// ReadItemConflict gives the versions, the values or the tree record, a test may then change the
// working item, and ResolveConflict marks it resolved with the chosen TConflictAccept. The outcome
// returned is compared with what the svn client itself reports through SvnOutput, so the code
// under test is not its own witness. A merged file has to be written before the resolve, because
// caWorking takes the working item as it stands.
std::string SvnOutput(const std::string& dir, const std::vector<std::string>& args) {
    return RunProcess(dir, args, nullptr, nullptr, "svn");
}

class ConflictResolveTest : public ::testing::Test {
public:
    // The `--` keeps a path that begins with a dash from being read as an option. In the line svn
    // prints, the first column is the content and the second the properties: " M      prop.txt" is
    // a change of properties alone.
    std::string Status(const std::string& path) {
        return SvnOutput(Box.Local, {"status", "--", path});
    }
    // Must stay above BackEnd, which is built from Box.Local.
    TSvnSandbox Box;
    TRecordingBackEnd BackEnd{Box.Local};
};

TEST_F(ConflictResolveTest, ReadsTheThreeVersionsOfATextConflict) {
    test::MakeTextConflict(Box, {"three.txt"});
    TItemConflict conflict = ReadItemConflict(BackEnd.Vc, "three.txt");
    ASSERT_EQ(conflict.Reason, "");
    // The optional is dereferenced below, so the test has to stop here when it holds nothing.
    ASSERT_TRUE(conflict.Text.has_value());
    EXPECT_EQ(conflict.Text->Base, TThreeBlocks::Base());
    EXPECT_EQ(conflict.Text->Mine, TThreeBlocks::Mine());
    EXPECT_EQ(conflict.Text->Theirs, TThreeBlocks::Theirs());
    // The incoming side is the very next commit after the base: with a base at revision 2, theirs
    // would be 3.
    EXPECT_EQ(conflict.Text->TheirsRevision, conflict.Text->BaseRevision + 1);
    EXPECT_FALSE(conflict.Record.Tree);
    EXPECT_TRUE(conflict.Properties.empty());
}

TEST_F(ConflictResolveTest, ReadsTheThreeValuesOfAPropertyConflict) {
    test::MakePropertyConflict(Box, "prop.txt");
    TItemConflict conflict = ReadItemConflict(BackEnd.Vc, "prop.txt");
    ASSERT_EQ(conflict.Reason, "");
    EXPECT_FALSE(conflict.Text.has_value());
    ASSERT_EQ(conflict.Properties.size(), 1u);
    const TPropertyConflict& color = conflict.Properties[0];
    EXPECT_EQ(color.Name, "color");
    EXPECT_EQ(color.Base, "base");
    EXPECT_EQ(color.Mine, "blue");
    EXPECT_EQ(color.Theirs, "red");
    // the value taken, then marked resolved: the item is changed locally
    ASSERT_TRUE(SetConflictedProperty(BackEnd.Vc, "prop.txt", "color", std::string("purple")));
    // The value "purple" matches neither side nor the base, so the item still differs from the
    // repository's "red" after the resolve, and the status shows it as changed.
    EXPECT_EQ(ResolveConflict(BackEnd.Vc, "prop.txt", TConflictAccept::caWorking),
              TResolveOutcome::roResolved);
    EXPECT_EQ(Status("prop.txt"), " M      prop.txt\n");
}

TEST_F(ConflictResolveTest, DescribesAnEditAgainstAnIncomingDelete) {
    test::MakeTreeConflict(Box, "gone.txt");
    TItemConflict conflict = ReadItemConflict(BackEnd.Vc, "gone.txt");
    ASSERT_EQ(conflict.Reason, "");
    ASSERT_TRUE(conflict.Record.Tree);
    EXPECT_EQ(DescribeTreeConflict(conflict.Record),
              "The update met a change here that it could not combine with.\n"
              "Incoming: the item was deleted (or moved away) in the repository.\n"
              "Here: the item was edited.");
    // Keeping the working item is the one choice offered for this pair of changes, and it is the
    // one used next.
    ASSERT_EQ(TreeConflictChoices(conflict.Record),
              std::vector<TConflictAccept>{TConflictAccept::caWorking});
    EXPECT_EQ(ResolveConflict(BackEnd.Vc, "gone.txt", TConflictAccept::caWorking),
              TResolveOutcome::roResolved);
    // kept: added again with its history, ready for upload
    EXPECT_EQ(Status("gone.txt"), "A  +    gone.txt\n");
}

TEST_F(ConflictResolveTest, MarkResolvedIsRefusedWhileMarkersRemain) {
    test::MakeTextConflict(Box, {"three.txt"});
    // svn's own resolve with "working" accepts a file that still holds markers, so the refusal has
    // to come from ResolveConflict.
    EXPECT_EQ(ResolveConflict(BackEnd.Vc, "three.txt", TConflictAccept::caWorking),
              TResolveOutcome::roMarkersLeft);
    EXPECT_EQ(Status("three.txt").substr(0, 1), "C");
    EXPECT_EQ(ResolveConflict(BackEnd.Vc, "readme.txt", TConflictAccept::caWorking),
              TResolveOutcome::roNotConflicted);
}

TEST_F(ConflictResolveTest, TheSettledFileIsWhatTheUploadCommits) {
    test::MakeTextConflict(Box, {"three.txt"});
    // Mine followed by theirs gives a text unlike either side, so a commit of the wrong version
    // would show in the comparison below.
    const std::string merged = TThreeBlocks::Merged(
        [](int, const std::string& mine, const std::string& theirs) { return mine + theirs; });
    test::WriteFile(Box.Local + "/three.txt", merged);
    ASSERT_EQ(ResolveConflict(BackEnd.Vc, "three.txt", TConflictAccept::caWorking),
              TResolveOutcome::roResolved);
    EXPECT_EQ(Status("three.txt"), "M       three.txt\n");
    // the scan shows it changed locally, and the batch uploads it from there
    TFileStatusList scanned;
    ASSERT_TRUE(BackEnd.Vc.GetStatus(scanned));
    auto record = std::find_if(scanned.begin(), scanned.end(),
                               [](const auto& item) { return item->Path == "three.txt"; });
    // The iterator is dereferenced from here on: one star gives the list's pointer, two give the
    // record that AddChange takes.
    ASSERT_NE(record, scanned.end());
    EXPECT_EQ((*record)->State, TFileState::fsChangedLocally);
    (*record)->Action = TFileAction::faUpload;
    BackEnd.Vc.BeginChanges();
    BackEnd.Vc.AddChange(**record);
    ASSERT_TRUE(BackEnd.Vc.ApplyChanges("merged")) << BackEnd.Log;
    // Read by URL from outside the working copy, so this is the committed content and not the
    // local file.
    EXPECT_EQ(SvnOutput(Box.Temp(), {"cat", "--", Box.RepoUrl + "/three.txt"}), merged);
    EXPECT_EQ(SvnOutput(Box.Local, {"status", "-q"}), "");
}

TEST_F(ConflictResolveTest, TakingOneSideWholeLeavesThatVersion) {
    test::MakeTextConflict(Box, {"three.txt"});
    // Markers do not stand in the way of this choice, since the working file is replaced whole.
    ASSERT_EQ(ResolveConflict(BackEnd.Vc, "three.txt", TConflictAccept::caTheirsFull),
              TResolveOutcome::roResolved);
    EXPECT_EQ(test::ReadFile(Box.Local + "/three.txt"), TThreeBlocks::Theirs());
    EXPECT_EQ(Status("three.txt"), "");
}

}  // namespace
}  // namespace brimlow
