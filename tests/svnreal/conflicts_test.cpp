// Conflicts svn itself recorded (an update that left a text, a property and a
// tree conflict behind) settled by the batch: either side wins, svn holds
// nothing conflicted afterwards and the leftovers are gone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "base/processrunner.h"
#include "recordingbackend.h"
#include "support/svnsandbox.h"
#include "svn/conflictmarkers.h"

namespace fs = std::filesystem;

namespace brimlow {
namespace {

using test::TRecordingBackEnd;
using test::TSvnSandbox;
using S = TFileState;
using A = TFileAction;
using ::testing::HasSubstr;
using ::testing::Not;

// Standard output of svn, whatever its exit status.
std::string SvnOutput(const std::string& dir, const std::vector<std::string>& args) {
    return RunProcess(dir, args, nullptr, nullptr, "svn");
}

class ConflictBatchTest : public ::testing::Test {
public:
    // text.txt, prop.txt and gone.txt changed on both sides (gone.txt deleted
    // by the colleague), then an update that postpones every conflict.
    void MakeConflicts() {
        Box.Write(Box.Other, "text.txt", "base\n");
        Box.Write(Box.Other, "prop.txt", "base\n");
        Box.Write(Box.Other, "gone.txt", "base\n");
        Box.CommitAll(Box.Other, "base");
        Box.Svn(Box.Other, {"propset", "-q", "color", "base", "prop.txt"});
        Box.CommitAll(Box.Other, "base color");
        Box.Update(Box.Local);
        Box.Write(Box.Other, "text.txt", "theirs\n");
        Box.Svn(Box.Other, {"propset", "-q", "color", "red", "prop.txt"});
        Box.Svn(Box.Other, {"rm", "-q", "gone.txt"});
        Box.CommitAll(Box.Other, "theirs");
        Box.Write(Box.Local, "text.txt", "mine\n");
        Box.Svn(Box.Local, {"propset", "-q", "color", "blue", "prop.txt"});
        Box.Write(Box.Local, "gone.txt", "mine\n");
        SvnOutput(Box.Local, {"update", "--accept", "postpone"});
        ASSERT_EQ(Conflicted(), "gone.txt prop.txt text.txt ");
        ASSERT_TRUE(fs::exists(Box.Local + "/text.txt.mine"));
        ASSERT_TRUE(fs::exists(Box.Local + "/prop.txt.prej"));
    }
    // The paths svn holds conflicted in Local, in status order.
    std::string Conflicted() {
        std::string xml = SvnOutput(Box.Local, {"status", "--xml"});
        std::string names;
        for (std::size_t at = xml.find("<entry"); at != std::string::npos;
             at = xml.find("<entry", at + 1)) {
            std::size_t end = xml.find("</entry>", at);
            std::string entry = xml.substr(at, end - at);
            if (entry.find("\"conflicted\"") != std::string::npos ||
                entry.find("tree-conflicted=\"true\"") != std::string::npos) {
                std::size_t from = entry.find("path=\"") + 6;
                names += entry.substr(from, entry.find('"', from) - from) + " ";
            }
        }
        return names;
    }
    std::unique_ptr<TRecordingBackEnd> Apply(A action) {
        auto backEnd = std::make_unique<TRecordingBackEnd>(Box.Local);
        backEnd->Vc.BeginChanges();
        for (auto [path, state] :
             {std::pair{"text.txt", S::fsConflict}, std::pair{"prop.txt", S::fsPropsConflict},
              std::pair{"gone.txt", S::fsConflict}}) {
            TFileStatus record;
            record.Path = path;
            record.State = state;
            record.Action = action;
            backEnd->Vc.AddChange(record);
        }
        EXPECT_TRUE(backEnd->Vc.ApplyChanges("settled")) << backEnd->Log;
        return backEnd;
    }
    // The same with the records of a status scan, facts and all, as the window
    // queues them.
    std::unique_ptr<TRecordingBackEnd> ApplyScanned(A action) {
        TFileStatusList list;
        TRecordingBackEnd scanner(Box.Local);
        EXPECT_TRUE(scanner.Vc.GetStatus(list)) << scanner.Log;
        auto backEnd = std::make_unique<TRecordingBackEnd>(Box.Local);
        backEnd->Vc.BeginChanges();
        for (const auto& record : list) {
            if (record->Path == "text.txt" || record->Path == "prop.txt" ||
                record->Path == "gone.txt") {
                record->Action = action;
                backEnd->Vc.AddChange(*record);
            }
        }
        EXPECT_TRUE(backEnd->Vc.ApplyChanges("settled")) << backEnd->Log;
        return backEnd;
    }
    std::string Url(const std::string& path) const { return Box.RepoUrl + "/" + path; }
    std::string RepoText(const std::string& path) {
        return SvnOutput(Box.Temp(), {"cat", "--", Url(path)});
    }
    std::string Prop(const std::string& target) {
        return SvnOutput(Box.Local, {"propget", "--no-newline", "color", "--", target});
    }
    void ExpectNoLeftovers() {
        for (const char* leftover :
             {"text.txt.mine", "text.txt.r3", "text.txt.r4", "prop.txt.prej"}) {
            EXPECT_FALSE(fs::exists(Box.Local + "/" + leftover)) << leftover;
        }
    }

    TSvnSandbox Box;
};

// svn's conflict markers are never committed: while the file still holds them,
// the user's own version from before the update is.
TEST_F(ConflictBatchTest, UploadCommitsTheUsersOwnVersionWhileSvnsMarkersAreIn) {
    MakeConflicts();
    ASSERT_TRUE(HoldsConflictMarkers(test::ReadFile(Box.Local + "/text.txt")));
    auto backEnd = Apply(A::faUpload);
    EXPECT_EQ(Conflicted(), "") << backEnd->Console;
    ExpectNoLeftovers();
    EXPECT_FALSE(HoldsConflictMarkers(RepoText("text.txt")));
    EXPECT_EQ(RepoText("text.txt"), "mine\n");
    EXPECT_EQ(test::ReadFile(Box.Local + "/text.txt"), "mine\n");
    EXPECT_EQ(Prop(Url("prop.txt")), "blue");
    EXPECT_EQ(Prop("prop.txt"), "blue");
    EXPECT_EQ(RepoText("gone.txt"), "mine\n");
    EXPECT_EQ(test::ReadFile(Box.Local + "/gone.txt"), "mine\n");
    EXPECT_TRUE(backEnd->Vc.Outcome.FailedItems.empty()) << backEnd->Console;
    // nothing is left to commit
    EXPECT_EQ(SvnOutput(Box.Local, {"status", "-q"}), "");
}

// A merge the user finished by hand (the markers gone) is committed as it is.
TEST_F(ConflictBatchTest, UploadCommitsAnEditedMergeAsEdited) {
    MakeConflicts();
    Box.Write(Box.Local, "text.txt", "mine, then theirs\n");
    auto backEnd = Apply(A::faUpload);
    EXPECT_EQ(Conflicted(), "") << backEnd->Console;
    ExpectNoLeftovers();
    EXPECT_EQ(RepoText("text.txt"), "mine, then theirs\n");
    EXPECT_EQ(test::ReadFile(Box.Local + "/text.txt"), "mine, then theirs\n");
    EXPECT_TRUE(backEnd->Vc.Outcome.FailedItems.empty()) << backEnd->Console;
    EXPECT_EQ(SvnOutput(Box.Local, {"status", "-q"}), "");
}

// "Delete local file" on conflicts svn recorded: svn settles each conflict
// before the file goes to the trash, so no svn command meets a file the batch
// removed and the copy stays usable; the repository's version takes its place.
TEST_F(ConflictBatchTest, DeletingLocalFilesLeavesAUsableCopy) {
    MakeConflicts();
    const std::string working = test::ReadFile(Box.Local + "/text.txt");
    auto backEnd = ApplyScanned(A::faDeleteLocal);
    EXPECT_THAT(backEnd->Log + backEnd->Console, Not(HasSubstr("E155")));
    EXPECT_TRUE(backEnd->Vc.Outcome.FailedItems.empty()) << backEnd->Console;
    EXPECT_NO_THROW(test::RunSvnOk(Box.Local, {"cleanup"}));
    EXPECT_NO_THROW(test::RunSvnOk(Box.Local, {"status"}));
    EXPECT_EQ(Conflicted(), "") << backEnd->Console;
    ExpectNoLeftovers();
    EXPECT_EQ(test::ReadFile(Box.Local + "/text.txt"), "theirs\n");
    EXPECT_EQ(test::ReadFile(Box.Local + "/prop.txt"), "base\n");
    // the working file went to the trash whole, both sides in it
    const std::string said = "Svn: \"text.txt\" moved to the trash: ";
    std::size_t at = backEnd->Log.find(said);
    ASSERT_NE(at, std::string::npos) << backEnd->Log;
    at += said.size();
    const std::string where = backEnd->Log.substr(at, backEnd->Log.find("\r\n", at) - at);
    EXPECT_EQ(test::ReadFile(where), working);
    fs::remove(where);
    // what svn kept of the file the colleague deleted goes too
    EXPECT_FALSE(fs::exists(Box.Local + "/gone.txt"));
    EXPECT_EQ(SvnOutput(Box.Local, {"status", "-q"}), "");
    // nothing reached the repository
    EXPECT_EQ(RepoText("text.txt"), "theirs\n");
    EXPECT_EQ(RepoText("gone.txt"), "");
}

TEST_F(ConflictBatchTest, UpdateLocalTakesTheRepositoryVersions) {
    MakeConflicts();
    auto backEnd = Apply(A::faUpdateLocal);
    EXPECT_EQ(Conflicted(), "") << backEnd->Console;
    ExpectNoLeftovers();
    EXPECT_EQ(RepoText("text.txt"), "theirs\n");
    EXPECT_EQ(test::ReadFile(Box.Local + "/text.txt"), "theirs\n");
    EXPECT_EQ(Prop(Url("prop.txt")), "red");
    EXPECT_EQ(Prop("prop.txt"), "red");
    EXPECT_EQ(RepoText("gone.txt"), "");
    EXPECT_FALSE(fs::exists(Box.Local + "/gone.txt"));
    EXPECT_EQ(SvnOutput(Box.Local, {"status"}), "");
}

// A resolve on an item svn does not hold conflicted changes nothing.
TEST_F(ConflictBatchTest, ResolvingAnUnconflictedItemIsHarmless) {
    Box.Write(Box.Local, "readme.txt", "edited\n");
    auto backEnd = std::make_unique<TRecordingBackEnd>(Box.Local);
    TFileStatus record;
    record.Path = "readme.txt";
    record.State = S::fsConflict;
    record.Action = A::faUpload;
    backEnd->Vc.BeginChanges();
    backEnd->Vc.AddChange(record);
    EXPECT_TRUE(backEnd->Vc.ApplyChanges("plain"));
    EXPECT_EQ(RepoText("readme.txt"), "edited\n");
    EXPECT_THAT(backEnd->Log, Not(HasSubstr("E155")));
}

}  // namespace
}  // namespace brimlow
