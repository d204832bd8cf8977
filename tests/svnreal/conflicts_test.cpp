// Conflicts svn itself recorded (an update that left a text, a property and a
// tree conflict behind) settled by the batch: either side wins, svn holds
// nothing conflicted afterwards and the leftovers are gone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "recordingbackend.h"
#include "support/svnsandbox.h"
#include "svn/processrunner.h"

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

TEST_F(ConflictBatchTest, UploadCommitsTheWorkingFilesAsTheyAre) {
    MakeConflicts();
    const std::string working = test::ReadFile(Box.Local + "/text.txt");
    auto backEnd = Apply(A::faUpload);
    EXPECT_EQ(Conflicted(), "") << backEnd->Console;
    ExpectNoLeftovers();
    EXPECT_EQ(RepoText("text.txt"), working);
    EXPECT_EQ(test::ReadFile(Box.Local + "/text.txt"), working);
    EXPECT_EQ(Prop(Url("prop.txt")), "blue");
    EXPECT_EQ(Prop("prop.txt"), "blue");
    EXPECT_EQ(RepoText("gone.txt"), "mine\n");
    EXPECT_EQ(test::ReadFile(Box.Local + "/gone.txt"), "mine\n");
    // nothing is left to commit
    EXPECT_EQ(SvnOutput(Box.Local, {"status", "-q"}), "");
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
