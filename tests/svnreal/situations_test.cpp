// What each situation svn can leave a working copy in looks like in Brimlow and
// what an action does to it, made with the svn client itself: the state, the
// list and proposal, the question's list, the commands the batch runs, and the
// working copy and repository afterwards, read back with svn.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "core/changeplacement.h"
#include "recordingbackend.h"
#include "support/svnsandbox.h"
#include "svn/batchlosses.h"
#include "svn/processrunner.h"

namespace fs = std::filesystem;

namespace brimlow {
namespace {

using test::TRecordingBackEnd;
using test::TSvnSandbox;
using S = TFileState;
using A = TFileAction;
using TSide = TChangeListSide;

constexpr unsigned Local = lossLocalChanges;
constexpr unsigned Newer = lossNewerRepository;
constexpr unsigned Disk = lossDeletedFromDisk;

// The words of the batch's commands, from its console echoes.
std::vector<std::string> Commands(const std::string& console) {
    std::vector<std::string> commands;
    const std::string start = "*** svn ";
    for (std::size_t at = console.find(start); at != std::string::npos;
         at = console.find(start, at + 1)) {
        std::size_t end = console.find(" ***", at + start.size());
        commands.push_back(console.substr(at + start.size(), end - at - start.size()));
    }
    return commands;
}

std::string SvnOutput(const std::string& dir, const std::vector<std::string>& args) {
    return RunProcess(dir, args, nullptr, nullptr, "svn");
}

// The short status of a working copy, without the lines of conflict details.
std::string ShortStatus(const std::string& wc) {
    return SvnOutput(wc, {"status", "-q"});
}

struct TBox : TSvnSandbox {
    std::string Url(const std::string& path) const { return RepoUrl + "/" + path; }
    std::string RepoText(const std::string& path) { return SvnOutput(Temp(), {"cat", Url(path)}); }
    bool InRepo(const std::string& path) {
        return !SvnOutput(Temp(), {"info", "--show-item", "kind", Url(path)}).empty();
    }
    std::string Prop(const std::string& target) {
        return SvnOutput(Local, {"propget", "--no-newline", "color", target});
    }
    std::string Text(const std::string& path) { return test::ReadFile(Local + "/" + path); }
    // Commits the base of a situation in Other and brings Local up to it.
    void Base(const std::vector<std::string>& files) {
        for (const std::string& file : files) {
            Write(Other, file, "base\n");
        }
        CommitAll(Other, "base");
        Update(Local);
    }
};

struct TSituation {
    const char* Name;
    std::function<void(TBox&)> Make;
    const char* Path;  // the item the action is chosen for
    S State;
    TSide Side;
    A Proposal;
    A Action;
    unsigned Loss;
    std::vector<std::string> Commands;  // after "cleanup"; comments are "c"
    std::function<void(TBox&)> Check;
    std::vector<std::string> AlsoChosen = {};  // more items with the same action
};

const std::string Commit = "commit --non-interactive --force-log --depth empty -m \"c\" ";
const std::string CommitTree = "commit --non-interactive --force-log --depth infinity -m \"c\" ";
const std::string Merge = "update --non-interactive --accept postpone --force ";

const std::vector<TSituation> Situations = {
    {"a file moved with svn mv commits as one change",
     [](TBox& b) {
         b.Svn(b.Local, {"mv", "-q", "readme.txt", "moved.txt"});
     },
     "moved.txt",
     S::fsAddedLocally,
     TSide::clLocal,
     A::faUpload,
     A::faUpload,
     0,
     {Commit + "\"moved.txt\" \"readme.txt\""},
     [](TBox& b) {
         EXPECT_FALSE(b.InRepo("readme.txt"));
         EXPECT_THAT(SvnOutput(b.Temp(), {"log", "-v", "-l1", b.RepoUrl}),
                     testing::HasSubstr("/moved.txt (from /readme.txt:1)"));
     }},
    {"the source side of a move takes the action for both",
     [](TBox& b) {
         b.Svn(b.Local, {"mv", "-q", "readme.txt", "moved.txt"});
     },
     "readme.txt",
     S::fsDeletedLocally,
     TSide::clLocal,
     A::faRemoveRemote,
     A::faRemoveRemote,
     0,
     {Commit + "\"readme.txt\" \"moved.txt\""},
     [](TBox& b) { EXPECT_TRUE(b.InRepo("moved.txt") && !b.InRepo("readme.txt")); }},
    {"updating a moved file undoes the move",
     [](TBox& b) {
         b.Svn(b.Local, {"mv", "-q", "readme.txt", "moved.txt"});
     },
     "moved.txt",
     S::fsAddedLocally,
     TSide::clLocal,
     A::faUpload,
     A::faUpdateLocal,
     Local | Disk,
     {"revert --non-interactive --depth infinity \"moved.txt\" \"readme.txt\""},
     [](TBox& b) {
         EXPECT_FALSE(fs::exists(b.Local + "/moved.txt"));
         EXPECT_EQ(b.Text("readme.txt"), "read me\n");
     }},
    {"a folder moved with an edit inside commits whole",
     [](TBox& b) {
         b.Base({"dir/a.txt"});
         b.Svn(b.Local, {"mv", "-q", "dir", "dir2"});
         b.Write(b.Local, "dir2/a.txt", "edited\n");
     },
     "dir2",
     S::fsAddedLocally,
     TSide::clLocal,
     A::faUpload,
     A::faUpload,
     0,
     {CommitTree + "\"dir2\" \"dir\""},
     [](TBox& b) {
         EXPECT_EQ(b.RepoText("dir2/a.txt"), "edited\n");
         EXPECT_FALSE(b.InRepo("dir"));
     }},
    {"a copy commits without being added again",
     [](TBox& b) {
         b.Svn(b.Local, {"cp", "-q", "readme.txt", "copy.txt"});
     },
     "copy.txt",
     S::fsAddedLocally,
     TSide::clLocal,
     A::faUpload,
     A::faUpload,
     0,
     {Commit + "\"copy.txt\""},
     [](TBox& b) {
         EXPECT_THAT(SvnOutput(b.Temp(), {"log", "-v", "-l1", b.RepoUrl}),
                     testing::HasSubstr("/copy.txt (from /readme.txt:1)"));
     }},
    {"an item scheduled for addition is not added twice",
     [](TBox& b) {
         b.Write(b.Local, "new.txt", "new\n");
         b.Svn(b.Local, {"add", "-q", "new.txt"});
     },
     "new.txt",
     S::fsAddedLocally,
     TSide::clLocal,
     A::faUpload,
     A::faUpload,
     0,
     {Commit + "\"new.txt\""},
     [](TBox& b) { EXPECT_EQ(b.RepoText("new.txt"), "new\n"); }},
    {"a deletion made with svn rm commits",
     [](TBox& b) {
         b.Svn(b.Local, {"rm", "-q", "readme.txt"});
     },
     "readme.txt",
     S::fsDeletedLocally,
     TSide::clLocal,
     A::faRemoveRemote,
     A::faRemoveRemote,
     0,
     {Commit + "\"readme.txt\""},
     [](TBox& b) { EXPECT_FALSE(b.InRepo("readme.txt")); }},
    {"a replaced file commits",
     [](TBox& b) {
         b.Svn(b.Local, {"rm", "-q", "readme.txt"});
         b.Write(b.Local, "readme.txt", "replacement\n");
         b.Svn(b.Local, {"add", "-q", "readme.txt"});
     },
     "readme.txt",
     S::fsChangedLocally,
     TSide::clLocal,
     A::faUpload,
     A::faUpload,
     0,
     {Commit + "\"readme.txt\""},
     [](TBox& b) { EXPECT_EQ(b.RepoText("readme.txt"), "replacement\n"); }},
    {"properties changed on both sides become svn's property conflict",
     [](TBox& b) {
         b.Svn(b.Other, {"propset", "-q", "color", "red", "readme.txt"});
         b.Svn(b.Other, {"commit", "-q", "-m", "red"});
         b.Svn(b.Local, {"propset", "-q", "color", "blue", "readme.txt"});
     },
     "readme.txt",
     S::fsPropsConflict,
     TSide::clRemote,
     A::faNone,
     A::faUpdateLocal,
     0,
     {Merge + "\"readme.txt\""},
     [](TBox& b) { EXPECT_THAT(ShortStatus(b.Local), testing::HasSubstr(" C      readme.txt")); }},
    {"content there and properties here merge without a question",
     [](TBox& b) {
         b.Write(b.Other, "readme.txt", "theirs\n");
         b.Svn(b.Other, {"commit", "-q", "-m", "theirs"});
         b.Svn(b.Local, {"propset", "-q", "color", "blue", "readme.txt"});
     },
     "readme.txt",
     S::fsConflict,
     TSide::clRemote,
     A::faNone,
     A::faUpdateLocal,
     0,
     {Merge + "\"readme.txt\""},
     [](TBox& b) {
         EXPECT_EQ(b.Text("readme.txt"), "theirs\n");
         EXPECT_EQ(b.Prop("readme.txt"), "blue");
     }},
    {"content edits on both sides that do not overlap are merged",
     [](TBox& b) {
         b.Base({"lines.txt"});
         b.Write(b.Other, "lines.txt", "base\nplus theirs\n");
         b.Svn(b.Other, {"commit", "-q", "-m", "theirs"});
         b.Write(b.Local, "lines.txt", "mine first\nbase\n");
     },
     "lines.txt",
     S::fsConflict,
     TSide::clRemote,
     A::faNone,
     A::faUpdateLocal,
     0,
     {Merge + "\"lines.txt\""},
     [](TBox& b) { EXPECT_EQ(b.Text("lines.txt"), "mine first\nbase\nplus theirs\n"); }},
    {"a folder deleted from disk comes back whole",
     [](TBox& b) {
         b.Base({"tree/a.txt", "tree/sub/b.txt"});
         fs::remove_all(b.Local + "/tree");
     },
     "tree",
     S::fsDeletedLocally,
     TSide::clLocal,
     A::faRemoveRemote,
     A::faUpdateLocal,
     0,
     {Merge + "\"tree\""},
     [](TBox& b) {
         EXPECT_EQ(b.Text("tree/sub/b.txt"), "base\n");
         EXPECT_EQ(SvnOutput(b.Local, {"info", "--show-item", "depth", "tree"}), "infinity\n");
     }},
    {"a folder's property conflict taken from the repository keeps the folder whole",
     [](TBox& b) {
         b.Base({"fold/a.txt"});
         b.Svn(b.Other, {"propset", "-q", "color", "red", "fold"});
         b.Write(b.Other, "fold/new.txt", "new\n");
         b.CommitAll(b.Other, "red");
         b.Svn(b.Local, {"propset", "-q", "color", "blue", "fold"});
         SvnOutput(b.Local, {"update", "--accept", "postpone", "--depth", "empty", "fold"});
     },
     "fold",
     S::fsPropsConflict,
     TSide::clRemote,
     A::faNone,
     A::faUpdateLocal,
     Local,
     {"resolve --non-interactive --accept theirs-full \"fold\"",
      "revert --non-interactive \"fold\"", Merge + "\"fold\""},
     [](TBox& b) {
         EXPECT_EQ(b.Prop("fold"), "red");
         EXPECT_EQ(b.Text("fold/new.txt"), "new\n");
         EXPECT_EQ(SvnOutput(b.Local, {"info", "--show-item", "depth", "fold"}), "infinity\n");
     }},
    {"a new folder is uploaded with its content",
     [](TBox& b) {
         b.Write(b.Local, "fresh/a.txt", "a\n");
         b.Write(b.Local, "fresh/deep/b.txt", "b\n");
     },
     "fresh",
     S::fsAddedLocally,
     TSide::clLocal,
     A::faUpload,
     A::faUpload,
     0,
     {"add --non-interactive --auto-props \"fresh\"", CommitTree + "\"fresh\""},
     [](TBox& b) { EXPECT_EQ(b.RepoText("fresh/deep/b.txt"), "b\n"); }},
    {"a file inside a folder added but not committed commits with it",
     [](TBox& b) {
         b.Write(b.Local, "added/f.txt", "f\n");
         b.Svn(b.Local, {"add", "-q", "--depth", "empty", "added"});
     },
     "added/f.txt",
     S::fsAddedLocally,
     TSide::clLocal,
     A::faUpload,
     A::faUpload,
     0,
     {"add --non-interactive --auto-props --depth empty \"added/f.txt\"",
      Commit + "\"added/f.txt\" \"added\""},
     [](TBox& b) { EXPECT_EQ(b.RepoText("added/f.txt"), "f\n"); }},
    {"remove from remote of a locally changed file keeps the local file",
     [](TBox& b) { b.Write(b.Local, "readme.txt", "mine\n"); },
     "readme.txt",
     S::fsChangedLocally,
     TSide::clLocal,
     A::faUpload,
     A::faRemoveRemote,
     0,
     {"delete --keep-local --non-interactive \"readme.txt\"", Commit + "\"readme.txt\""},
     [](TBox& b) {
         EXPECT_FALSE(b.InRepo("readme.txt"));
         EXPECT_EQ(b.Text("readme.txt"), "mine\n");
     }},
    {"tree conflict: local edit, incoming delete; upload keeps the file",
     [](TBox& b) {
         b.Write(b.Local, "readme.txt", "mine\n");
         b.Svn(b.Other, {"rm", "-q", "readme.txt"});
         b.Svn(b.Other, {"commit", "-q", "-m", "rm"});
         SvnOutput(b.Local, {"update", "--accept", "postpone"});
     },
     "readme.txt",
     S::fsConflict,
     TSide::clRemote,
     A::faNone,
     A::faUpload,
     Newer,
     {"resolve --non-interactive --accept working \"readme.txt\"",
      "update --non-interactive --accept mine-full --force --depth empty \"readme.txt\"",
      "resolve --non-interactive --accept working \"readme.txt\"", Commit + "\"readme.txt\""},
     [](TBox& b) { EXPECT_EQ(b.RepoText("readme.txt"), "mine\n"); }},
    {"tree conflict: local delete, incoming edit; upload keeps the deletion",
     [](TBox& b) {
         b.Svn(b.Local, {"rm", "-q", "readme.txt"});
         b.Write(b.Other, "readme.txt", "theirs\n");
         b.Svn(b.Other, {"commit", "-q", "-m", "edit"});
         SvnOutput(b.Local, {"update", "--accept", "postpone"});
     },
     "readme.txt",
     S::fsConflict,
     TSide::clRemote,
     A::faNone,
     A::faUpload,
     Newer,
     {"resolve --non-interactive --accept working \"readme.txt\"",
      "update --non-interactive --accept mine-full --force --depth empty \"readme.txt\"",
      "resolve --non-interactive --accept working \"readme.txt\"", Commit + "\"readme.txt\""},
     [](TBox& b) { EXPECT_FALSE(b.InRepo("readme.txt")); }},
    {"tree conflict: added on both sides; upload commits the local file",
     [](TBox& b) {
         b.Write(b.Local, "twin.txt", "mine\n");
         b.Svn(b.Local, {"add", "-q", "twin.txt"});
         b.Write(b.Other, "twin.txt", "theirs\n");
         b.CommitAll(b.Other, "twin");
         SvnOutput(b.Local, {"update", "--accept", "postpone"});
     },
     "twin.txt",
     S::fsConflict,
     TSide::clRemote,
     A::faNone,
     A::faUpload,
     Newer,
     {"resolve --non-interactive --accept working \"twin.txt\"",
      "update --non-interactive --accept mine-full --force --depth empty \"twin.txt\"",
      "resolve --non-interactive --accept working \"twin.txt\"", Commit + "\"twin.txt\""},
     [](TBox& b) { EXPECT_EQ(b.RepoText("twin.txt"), "mine\n"); }},
    {"tree conflict: moved here, edited there; upload commits the move's deletion",
     [](TBox& b) {
         b.Svn(b.Local, {"mv", "-q", "readme.txt", "moved.txt"});
         b.Write(b.Other, "readme.txt", "theirs\n");
         b.Svn(b.Other, {"commit", "-q", "-m", "edit"});
         SvnOutput(b.Local, {"update", "--accept", "postpone"});
     },
     "readme.txt",
     S::fsConflict,
     TSide::clRemote,
     A::faNone,
     A::faUpload,
     Newer,
     {"resolve --non-interactive --accept working \"readme.txt\"",
      "update --non-interactive --accept mine-full --force --depth empty \"readme.txt\"",
      "resolve --non-interactive --accept working \"readme.txt\"", Commit + "\"readme.txt\""},
     [](TBox& b) { EXPECT_FALSE(b.InRepo("readme.txt")); }},
    {"a file locked in another copy is left out; the rest commits",
     [](TBox& b) {
         b.Base({"free.txt"});
         b.Svn(b.Other, {"lock", "-q", "-m", "editing", "readme.txt"});
         b.Write(b.Local, "readme.txt", "mine\n");
         b.Write(b.Local, "free.txt", "mine\n");
     },
     "readme.txt",
     S::fsChangedLocally,
     TSide::clLocal,
     A::faUpload,
     A::faUpload,
     0,
     {Commit + "\"free.txt\""},
     [](TBox& b) {
         EXPECT_EQ(b.RepoText("free.txt"), "mine\n");
         EXPECT_EQ(b.RepoText("readme.txt"), "read me\n");
     },
     {"free.txt"}},
    {"a file in a changelist commits like any other",
     [](TBox& b) {
         b.Write(b.Local, "readme.txt", "mine\n");
         b.Svn(b.Local, {"changelist", "-q", "review", "readme.txt"});
     },
     "readme.txt",
     S::fsChangedLocally,
     TSide::clLocal,
     A::faUpload,
     A::faUpload,
     0,
     {Commit + "\"readme.txt\""},
     [](TBox& b) { EXPECT_EQ(b.RepoText("readme.txt"), "mine\n"); }},
    {"a file of a switched folder commits to the branch",
     [](TBox& b) {
         b.Base({"lib/a.txt"});
         b.Svn(b.Other, {"copy", "-q", "-m", "branch", b.Url("lib"), b.Url("branch")});
         b.Svn(b.Local, {"switch", "-q", "^/branch", "lib"});
         b.Write(b.Local, "lib/a.txt", "on the branch\n");
     },
     "lib/a.txt",
     S::fsChangedLocally,
     TSide::clLocal,
     A::faUpload,
     A::faUpload,
     0,
     {Commit + "\"lib/a.txt\""},
     [](TBox& b) {
         EXPECT_EQ(b.RepoText("branch/a.txt"), "on the branch\n");
         EXPECT_EQ(b.RepoText("lib/a.txt"), "base\n");
     }},
    {"a file of an external commits to the external's repository path",
     [](TBox& b) {
         b.Base({"lib/a.txt"});
         b.Svn(b.Local, {"propset", "-q", "svn:externals", "^/lib ext", "."});
         b.Svn(b.Local, {"commit", "-q", "-m", "external"});
         b.Update(b.Local);
         b.Write(b.Local, "ext/a.txt", "through the external\n");
     },
     "ext/a.txt",
     S::fsChangedLocally,
     TSide::clLocal,
     A::faUpload,
     A::faUpload,
     0,
     {Commit + "\"ext/a.txt\""},
     [](TBox& b) { EXPECT_EQ(b.RepoText("lib/a.txt"), "through the external\n"); }},
};

TFileStatus* Find(TFileStatusList& list, const std::string& path) {
    auto found = std::find_if(list.begin(), list.end(),
                              [&](const auto& item) { return item->Path == path; });
    return found == list.end() ? nullptr : found->get();
}

TEST(SvnSituations, EachLooksAsSvnSaysAndEachActionDoesWhatItSays) {
    for (const TSituation& situation : Situations) {
        SCOPED_TRACE(situation.Name);
        TBox box;
        situation.Make(box);
        TFileStatusList list;
        TRecordingBackEnd scanner(box.Local);
        ASSERT_TRUE(scanner.Vc.GetStatus(list)) << scanner.Log;
        TFileStatus* item = Find(list, situation.Path);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(FileStateName(item->State), FileStateName(situation.State));
        const TChangePlacement& placement = ChangePlacement(item->State);
        EXPECT_EQ(placement.Side, situation.Side);
        EXPECT_EQ(FileActionName(placement.Action), FileActionName(situation.Proposal));
        item->Action = situation.Action;
        TFileStatusRefs chosen = {item};
        for (const std::string& path : situation.AlsoChosen) {
            chosen.push_back(Find(list, path));
            ASSERT_NE(chosen.back(), nullptr) << path;
            chosen.back()->Action = situation.Action;
        }
        unsigned loss = 0;
        for (const TItemLoss& itemLoss : BatchLosses(chosen)) {
            loss |= itemLoss.Loss;
        }
        EXPECT_EQ(loss, situation.Loss);
        TRecordingBackEnd backEnd(box.Local);
        backEnd.Vc.BeginChanges();
        for (const TFileStatus* record : chosen) {
            backEnd.Vc.AddChange(*record);
        }
        EXPECT_TRUE(backEnd.Vc.ApplyChanges("c")) << backEnd.Log;
        EXPECT_EQ(Commands(backEnd.Console), situation.Commands) << backEnd.Log;
        EXPECT_EQ(backEnd.Vc.FailedCommands, 0) << backEnd.Log << backEnd.Console;
        if (item->Facts.LockedElsewhere()) {
            ASSERT_EQ(backEnd.Vc.LeftOut.size(), 1u);
            EXPECT_EQ(backEnd.Vc.LeftOut[0].Path, situation.Path);
            EXPECT_THAT(backEnd.Vc.LeftOut[0].Reason, testing::StartsWith("locked by "));
            EXPECT_THAT(backEnd.Log, testing::HasSubstr(": editing."));
        }
        situation.Check(box);
    }
}

}  // namespace
}  // namespace brimlow
