// What each situation svn can leave a working copy in looks like in Brimlow and
// what an action does to it, made with the svn client itself: the state, the
// list and proposal, the question's list, the commands the batch runs, and the
// working copy and repository afterwards, read back with svn.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "base/processrunner.h"
#include "core/changeplacement.h"
#include "recordingbackend.h"
#include "support/svnsandbox.h"
#include "svn/batchlosses.h"

namespace fs = std::filesystem;

namespace brimlow {
namespace {

using test::TRecordingBackEnd;
using test::TSvnSandbox;
using S = TFileState;
using A = TFileAction;
using TSide = TChangeListSide;

// Inside the rows a bare Local is this loss flag while b.Local is the path of a working copy. In
// TBox's own methods the inherited path hides the flag. The flags are bits, so a row may join
// them, as in Local | Disk.
constexpr unsigned Local = lossLocalChanges;
constexpr unsigned Newer = lossNewerRepository;
constexpr unsigned Disk = lossDeletedFromDisk;
constexpr unsigned Own = lossOwnVersionCommitted;

// The words of the batch's commands, from its console echoes.
std::vector<std::string> Commands(const std::string& console) {
    // An echo "*** svn cleanup ***" found at 0 has its closing " ***" at 15, so substr(8, 7) gives
    // "cleanup". The text is taken as printed, with its quotes and spacing. An echo with no
    // closing mark would give the rest of the console.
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
    // With -q svn also leaves out unversioned items, so a file left on disk without version
    // control does not show up in checks that expect an empty status.
    return SvnOutput(wc, {"status", "-q"});
}

// Adds to the sandbox's two working copies, Local for the user and Other for the colleague, the
// reads the checks need. RepoText and InRepo ask by URL, so they see the newest revision whatever
// state Local is in; Prop and Text read Local itself.
struct TBox : TSvnSandbox {
    std::string Url(const std::string& path) const { return RepoUrl + "/" + path; }
    std::string RepoText(const std::string& path) { return SvnOutput(Temp(), {"cat", Url(path)}); }
    bool InRepo(const std::string& path) {
        // svn prints "file" or "dir" for an item that exists at the URL; printing nothing counts
        // as not being there.
        return !SvnOutput(Temp(), {"info", "--show-item", "kind", Url(path)}).empty();
    }
    std::string Prop(const std::string& target) {
        // --no-newline lets the checks compare the bare value, "blue" and not "blue\n".
        return SvnOutput(Local, {"propget", "--no-newline", "color", target});
    }
    std::string Text(const std::string& path) { return test::ReadFile(Local + "/" + path); }
    // Commits the base of a situation in Other and brings Local up to it.
    void Base(const std::vector<std::string>& files) {
        // The sandbox already holds readme.txt at revision 1, so a first call of Base makes
        // revision 2. Rows that spell out revisions, such as -r3:2, depend on this count.
        for (const std::string& file : files) {
            Write(Other, file, "base\n");
        }
        CommitAll(Other, "base");
        Update(Local);
    }
};

// One row of the table. The rows fill the fields by position, so the order here must match theirs.
// Make builds the situation, State to Proposal are compared with the scan, Action is then applied,
// and Loss, Commands and Check describe what must come of it.
struct TSituation {
    const char* Name;
    std::function<void(TBox&)> Make;
    const char* Path;  // the item the action is chosen for
    S State;
    TSide Side;
    A Proposal;
    A Action;
    // All losses of the chosen items joined bit by bit; 0 means that the action costs nothing
    // worth asking about.
    unsigned Loss;
    std::vector<std::string> Commands;  // after "cleanup"; comments are "c"
    std::function<void(TBox&)> Check;
    // The default lets rows with a single item leave this out. These items get the row's Action
    // too and go into the same batch after Path.
    std::vector<std::string> AlsoChosen = {};  // more items with the same action
};

// These strings must stay above Situations: objects of one source file are initialized in the
// order of their definition, and the table copies them while it is being built. Each ends in a
// space so that a quoted path can follow. Depth empty sends only the named items, not edits below
// a named folder.
const std::string Commit = "commit --non-interactive --force-log --depth empty -m \"c\" ";
const std::string CommitTree = "commit --non-interactive --force-log --depth infinity -m \"c\" ";
const std::string Merge = "update --non-interactive --accept postpone --force ";
// Commands are compared character for character, so the two spaces before theirs-full are part of
// the expected text. Depth empty makes this fit for a file; rows that bring back a folder's
// content expect Merge, which names no depth.
const std::string Theirs = "update --non-interactive --accept  theirs-full --force --depth empty ";
const std::string Mine = "update --non-interactive --accept mine-full --force --depth empty ";
// Declares the conflict settled with whatever is on disk or scheduled now. It does not choose a
// side by itself, so what follows it decides the outcome.
const std::string Working = "resolve --non-interactive --accept working ";
const std::string RevertTree = "revert --non-interactive --depth infinity ";

// The commands that keep the user's side of a tree conflict on `path`: a file,
// or a folder committed with `commit`.
std::vector<std::string> KeepTree(const std::string& path, const std::string& commit = Commit,
                                  const std::string& along = "") {
    const std::string quoted = "\"" + path + "\"";
    // The first resolve is needed because svn update skips an item that is still in conflict. The
    // update may raise a conflict again, and svn refuses to commit a conflicted item, hence the
    // second resolve. `along` is appended as it stands, so it brings its own leading space and
    // quotes: " \"moved\"" makes the commit end in "dir" "moved".
    return {Working + quoted, Merge + quoted, Working + quoted, commit + quoted + along};
}

// Brings Local up to Other's commit and leaves every conflict for later.
void UpdatePostponing(TBox& b) {
    // Postponing keeps svn from asking about a conflict or settling it alone, so the conflict is
    // still there when the scan runs.
    SvnOutput(b.Local, {"update", "--accept", "postpone"});
}

// A text conflict on lines.txt: "mine" here, "theirs" in the repository.
void TextConflict(TBox& b) {
    // The base is a single line that both sides rewrite, so the edits overlap and svn cannot merge
    // them. The update leaves markers in lines.txt and puts lines.txt.mine, .r2 and .r3 beside it.
    b.Base({"lines.txt"});
    b.Write(b.Other, "lines.txt", "theirs\n");
    b.Svn(b.Other, {"commit", "-q", "-m", "theirs"});
    b.Write(b.Local, "lines.txt", "mine\n");
    UpdatePostponing(b);
}

// Folder "dir" holding a.txt, deleted by the colleague, edited here.
void FolderEditedHereDeletedThere(TBox& b) {
    b.Base({"dir/a.txt"});
    b.Svn(b.Other, {"rm", "-q", "dir"});
    b.Svn(b.Other, {"commit", "-q", "-m", "rm"});
    // The edit makes the incoming deletion a conflict; an untouched folder would simply be removed
    // by the update.
    b.Write(b.Local, "dir/a.txt", "mine\n");
    UpdatePostponing(b);
}

// Folder "dir" holding a.txt, edited by the colleague, deleted here.
void FolderDeletedHereEditedThere(TBox& b) {
    b.Base({"dir/a.txt"});
    b.Write(b.Other, "dir/a.txt", "theirs\n");
    b.Svn(b.Other, {"commit", "-q", "-m", "edit"});
    b.Svn(b.Local, {"rm", "-q", "dir"});
    UpdatePostponing(b);
}

// Folder "add" added on both sides: m.txt here, t.txt there.
void FolderAddedOnBothSides(TBox& b) {
    b.Write(b.Local, "add/m.txt", "mine\n");
    b.Svn(b.Local, {"add", "-q", "add"});
    b.Write(b.Other, "add/t.txt", "theirs\n");
    // CommitAll is used where the colleague has new files, since a plain svn commit passes over
    // unversioned ones. Edits and deletions of versioned files do with commit.
    b.CommitAll(b.Other, "added there");
    UpdatePostponing(b);
}

// Folder "dir" moved here to "moved", its a.txt edited there.
void FolderMovedHereEditedThere(TBox& b) {
    b.Base({"dir/a.txt"});
    b.Write(b.Other, "dir/a.txt", "theirs\n");
    b.Svn(b.Other, {"commit", "-q", "-m", "edit"});
    // The conflict lands on "dir", the source of the move, because that is the path the incoming
    // edit is for. The rows therefore choose "dir" and not "moved".
    b.Svn(b.Local, {"mv", "-q", "dir", "moved"});
    UpdatePostponing(b);
}

// File readme.txt edited here, deleted there.
void FileEditedHereDeletedThere(TBox& b) {
    b.Write(b.Local, "readme.txt", "mine\n");
    b.Svn(b.Other, {"rm", "-q", "readme.txt"});
    b.Svn(b.Other, {"commit", "-q", "-m", "rm"});
    UpdatePostponing(b);
}

// File readme.txt deleted here, edited there.
void FileDeletedHereEditedThere(TBox& b) {
    b.Svn(b.Local, {"rm", "-q", "readme.txt"});
    b.Write(b.Other, "readme.txt", "theirs\n");
    b.Svn(b.Other, {"commit", "-q", "-m", "edit"});
    UpdatePostponing(b);
}

// File twin.txt added on both sides.
void FileAddedOnBothSides(TBox& b) {
    b.Write(b.Local, "twin.txt", "mine\n");
    b.Svn(b.Local, {"add", "-q", "twin.txt"});
    b.Write(b.Other, "twin.txt", "theirs\n");
    b.CommitAll(b.Other, "twin");
    UpdatePostponing(b);
}

// File readme.txt moved here to moved.txt, edited there.
void FileMovedHereEditedThere(TBox& b) {
    b.Svn(b.Local, {"mv", "-q", "readme.txt", "moved.txt"});
    b.Write(b.Other, "readme.txt", "theirs\n");
    b.Svn(b.Other, {"commit", "-q", "-m", "edit"});
    UpdatePostponing(b);
}

void NothingLeftToCommit(TBox& b) {
    // Empty means no local change, no scheduled addition or deletion and no conflict among the
    // versioned items.
    EXPECT_EQ(ShortStatus(b.Local), "");
}

const std::vector<TSituation> Situations = {
    {"a file moved with svn mv commits as one change",
     [](TBox& b) {
         // svn mv schedules an addition with history and a deletion. svn refuses to commit one
         // half of a move without the other, so the expected commit names both paths, the chosen
         // one first.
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
         // The log line names the source and its revision, which proves that the move went in with
         // its history and not as an unrelated new file.
         EXPECT_THAT(SvnOutput(b.Temp(), {"log", "-v", "-l1", b.RepoUrl}),
                     testing::HasSubstr("/moved.txt (from /readme.txt:1)"));
     }},
    {"the source side of a move takes the action for both",
     [](TBox& b) {
         // The same move as above, chosen from its deleted half. State, proposal and path order
         // differ, but the repository must end up the same.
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
         // Both halves have to be reverted: the addition goes from the disk, which is why the loss
         // includes Disk, and the deletion is taken back, so readme.txt returns with its committed
         // text.
         EXPECT_FALSE(fs::exists(b.Local + "/moved.txt"));
         EXPECT_EQ(b.Text("readme.txt"), "read me\n");
     }},
    {"a folder moved with an edit inside commits whole",
     [](TBox& b) {
         b.Base({"dir/a.txt"});
         b.Svn(b.Local, {"mv", "-q", "dir", "dir2"});
         // The edit sits below the chosen folder, so the commit needs depth infinity. With depth
         // empty the move would go in but the edit would stay behind.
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
    {"a file inside a moved folder commits with both sides of the folder's move",
     [](TBox& b) {
         b.Base({"dir/a.txt", "dir/sub/b.txt"});
         b.Svn(b.Local, {"mv", "-q", "dir", "dir2"});
         // Two edits are made inside the moved folder but only this one is chosen. The file cannot
         // go in before its new parents exist, so the commit names dir2/sub and dir2, and the
         // source dir as the other half of the move.
         b.Write(b.Local, "dir2/sub/b.txt", "edited\n");
         b.Write(b.Local, "dir2/a.txt", "edited\n");
     },
     "dir2/sub/b.txt",
     S::fsChangedLocally,
     TSide::clLocal,
     A::faUpload,
     A::faUpload,
     0,
     {Commit + "\"dir2/sub/b.txt\" \"dir2/sub\" \"dir2\" \"dir\""},
     [](TBox& b) {
         EXPECT_EQ(b.RepoText("dir2/sub/b.txt"), "edited\n");
         // The folder is copied in the repository with its committed content, so a.txt arrives as
         // "base\n". Its edit was not named, and depth empty leaves it as a local change.
         EXPECT_EQ(b.RepoText("dir2/a.txt"), "base\n");
         EXPECT_FALSE(b.InRepo("dir"));
         EXPECT_EQ(ShortStatus(b.Local), "M       dir2/a.txt\n");
     }},
    {"a folder whose properties a colleague changed uploads the user's properties",
     [](TBox& b) {
         b.Base({"fold/a.txt"});
         b.Svn(b.Other, {"propset", "-q", "color", "blue", "fold"});
         b.Svn(b.Other, {"commit", "-q", "-m", "blue"});
         // Brings Local to revision 3, where the property is blue. The colleague's next commit is
         // revision 4, with red and a new file, so Local is one revision behind and has no change
         // of its own.
         b.Update(b.Local);
         b.Svn(b.Other, {"propset", "-q", "color", "red", "fold"});
         b.Write(b.Other, "fold/new.txt", "new\n");
         b.CommitAll(b.Other, "red");
     },
     "fold",
     S::fsPropsChangedRemotely,
     TSide::clRemote,
     A::faUpdateLocal,
     A::faUpload,
     Newer,
     {Merge + "\"fold\"",
      "merge --non-interactive --depth empty --allow-mixed-revisions -r4:3 \"fold\" \"fold\"",
      Commit + "\"fold\""},
     [](TBox& b) {
         // The batch updates to revision 4, undoes the folder's own change with -r4:3 and commits
         // blue. Depth empty keeps the undoing to the folder's properties, so new.txt survives.
         EXPECT_EQ(SvnOutput(b.Temp(), {"propget", "--no-newline", "color", b.Url("fold")}),
                   "blue");
         EXPECT_EQ(b.RepoText("fold/new.txt"), "new\n");
         EXPECT_EQ(ShortStatus(b.Local), "");
     }},
    {"a file in a folder changed there uploads the user's version",
     [](TBox& b) {
         b.Base({"sub/b.txt"});
         b.Write(b.Other, "sub/b.txt", "theirs\n");
         // Local stays at revision 2 without an edit, so there would be nothing to commit. The
         // batch first updates to revision 3, then merges -r3:2 backwards, which turns the old
         // text "base\n" into a local change that can be committed.
         b.Svn(b.Other, {"commit", "-q", "-m", "theirs"});
     },
     "sub/b.txt",
     S::fsChangedRemotely,
     TSide::clRemote,
     A::faUpdateLocal,
     A::faUpload,
     Newer,
     {Mine + "\"sub/b.txt\"",
      "merge --non-interactive --depth empty --allow-mixed-revisions -r3:2 \"sub/b.txt\" "
      "\"sub/b.txt\"",
      Commit + "\"sub/b.txt\""},
     [](TBox& b) {
         EXPECT_EQ(b.RepoText("sub/b.txt"), "base\n");
         EXPECT_EQ(ShortStatus(b.Local), "");
     }},
    {"a copy commits without being added again",
     [](TBox& b) {
         // A copy leaves its source unchanged, so unlike a move the commit names one path.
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
         // svn already knows the file, so the expected list has no "add" before the commit.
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
         // Deleting and adding again under the same name is one replacement in svn. It is expected
         // to look like a changed file, and one commit carries both halves.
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
         // Local has not been updated yet, so svn has recorded no conflict so far. The scan must
         // foresee it from the two property changes, and the update then makes it real.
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
         // The update touches the text and the local change touches a property, so svn can keep
         // both. That is why the loss is 0 although the state is a conflict.
         EXPECT_EQ(b.Text("readme.txt"), "theirs\n");
         EXPECT_EQ(b.Prop("readme.txt"), "blue");
     }},
    {"content edits on both sides that do not overlap are merged",
     [](TBox& b) {
         b.Base({"lines.txt"});
         b.Write(b.Other, "lines.txt", "base\nplus theirs\n");
         b.Svn(b.Other, {"commit", "-q", "-m", "theirs"});
         // One side adds a line before "base" and the other a line after it. The untouched line
         // between them keeps the two edits apart, so the merge holds all three lines.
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
         // Removed behind svn's back, so the folder is missing and not scheduled for deletion. An
         // update can therefore restore it without a revert.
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
         // An update limited to depth empty would bring back a bare folder. The check makes sure
         // that the content returned and that later updates will still go all the way down.
         EXPECT_EQ(SvnOutput(b.Local, {"info", "--show-item", "depth", "tree"}), "infinity\n");
     }},
    {"a folder's property conflict taken from the repository keeps the folder whole",
     [](TBox& b) {
         b.Base({"fold/a.txt"});
         b.Svn(b.Other, {"propset", "-q", "color", "red", "fold"});
         b.Write(b.Other, "fold/new.txt", "new\n");
         b.CommitAll(b.Other, "red");
         b.Svn(b.Local, {"propset", "-q", "color", "blue", "fold"});
         // Updating the folder alone raises the property conflict while fold/new.txt, from the
         // same revision, has not arrived. The batch's last update has to fetch it.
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
         // theirs-full and the revert settle the folder's own properties as red. The revert names
         // no depth, so it does not reach into the folder.
         EXPECT_EQ(b.Prop("fold"), "red");
         EXPECT_EQ(b.Text("fold/new.txt"), "new\n");
         EXPECT_EQ(SvnOutput(b.Local, {"info", "--show-item", "depth", "fold"}), "infinity\n");
     }},
    {"a new folder is uploaded with its content",
     [](TBox& b) {
         b.Write(b.Local, "fresh/a.txt", "a\n");
         // Nothing has been added to svn here. The add names no depth and so takes in the whole
         // tree, and the commit must go as deep to send deep/b.txt.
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
         // Depth empty schedules the folder but leaves f.txt unversioned. The batch must add the
         // file and also name the folder in the commit, because svn cannot commit a child whose
         // parent is not in the repository.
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
         // --keep-local makes svn forget the file without touching it on disk, so the user's edit
         // outlives the commit and nothing counts as lost.
         EXPECT_EQ(b.Text("readme.txt"), "mine\n");
     }},
    {"tree conflict: local edit, incoming delete; upload keeps the file",
     [](TBox& b) {
         b.Write(b.Local, "readme.txt", "mine\n");
         b.Svn(b.Other, {"rm", "-q", "readme.txt"});
         b.Svn(b.Other, {"commit", "-q", "-m", "rm"});
         // After this svn holds the edited file as an addition over the colleague's deletion.
         // Committing it brings the file back into the repository, which is why the loss is Newer.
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
         // Here the user's side is a deletion, so the same four commands as for an edit end with
         // the file gone from the repository, and the colleague's edit with it.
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
    {"tree conflict: moved here, edited there; upload commits the move",
     [](TBox& b) {
         b.Svn(b.Local, {"mv", "-q", "readme.txt", "moved.txt"});
         b.Write(b.Other, "readme.txt", "theirs\n");
         b.Svn(b.Other, {"commit", "-q", "-m", "edit"});
         // The conflict is on the source, readme.txt, but the commit must name moved.txt as well,
         // or half of the move would be left out.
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
      "resolve --non-interactive --accept working \"readme.txt\"",
      Commit + "\"readme.txt\" \"moved.txt\""},
     [](TBox& b) {
         EXPECT_FALSE(b.InRepo("readme.txt"));
         // The colleague's "theirs\n" is not carried over to the new name; moved.txt goes in with
         // the text it had when it was moved.
         EXPECT_EQ(b.RepoText("moved.txt"), "read me\n");
         NothingLeftToCommit(b);
     }},
    {"text conflict with svn's markers in the file; upload commits the user's own version",
     TextConflict,
     "lines.txt",
     S::fsConflict,
     TSide::clRemote,
     A::faNone,
     A::faUpload,
     Own,
     {"resolve --non-interactive --accept mine-full \"lines.txt\"", Mine + "\"lines.txt\"",
      Working + "\"lines.txt\"", Commit + "\"lines.txt\""},
     [](TBox& b) {
         // The file on disk still has svn's markers, so settling with the working text would
         // commit them. mine-full takes the user's text from before the update instead, hence the
         // loss Own.
         EXPECT_EQ(b.RepoText("lines.txt"), "mine\n");
         EXPECT_EQ(b.Text("lines.txt"), "mine\n");
         NothingLeftToCommit(b);
     }},
    {"text conflict the user merged by hand; upload commits the merge as it is",
     [](TBox& b) {
         TextConflict(b);
         // The same conflict, but the markers have been replaced by the user's own merge. The
         // first resolve must now be "working": mine-full would bring back "mine\n" and throw the
         // merge away.
         b.Write(b.Local, "lines.txt", "mine and theirs\n");
     },
     "lines.txt",
     S::fsConflict,
     TSide::clRemote,
     A::faNone,
     A::faUpload,
     Newer,
     {Working + "\"lines.txt\"", Mine + "\"lines.txt\"", Working + "\"lines.txt\"",
      Commit + "\"lines.txt\""},
     [](TBox& b) {
         EXPECT_EQ(b.RepoText("lines.txt"), "mine and theirs\n");
         NothingLeftToCommit(b);
     }},
    {"text conflict; deleting the local file trashes it after svn settles, theirs comes",
     TextConflict,
     "lines.txt",
     S::fsConflict,
     TSide::clRemote,
     A::faNone,
     A::faDeleteLocal,
     Local | Disk,
     {Working + "\"lines.txt\"", "revert --non-interactive \"lines.txt\"",
      Theirs + "\"lines.txt\""},
     [](TBox& b) {
         // The postponed update already moved the file's base to the colleague's revision, so the
         // revert gives "theirs\n" and not "base\n". Resolving also clears the files svn had put
         // beside it, which the next check looks for.
         EXPECT_EQ(b.Text("lines.txt"), "theirs\n");
         EXPECT_FALSE(fs::exists(b.Local + "/lines.txt.mine"));
         NothingLeftToCommit(b);
     }},
    {"tree conflict: local edit, incoming delete; update takes the deletion",
     FileEditedHereDeletedThere,
     "readme.txt",
     S::fsConflict,
     TSide::clRemote,
     A::faNone,
     A::faUpdateLocal,
     Local,
     {Working + "\"readme.txt\"", "delete --force --non-interactive \"readme.txt\""},
     [](TBox& b) {
         // The resolve leaves the file scheduled as an addition with edits, and svn deletes that
         // only with --force. The repository has already lost the file, so no commit follows.
         EXPECT_FALSE(fs::exists(b.Local + "/readme.txt"));
         EXPECT_FALSE(b.InRepo("readme.txt"));
         NothingLeftToCommit(b);
     }},
    {"tree conflict: local edit, incoming delete; deleting the local file trashes it",
     FileEditedHereDeletedThere,
     "readme.txt",
     S::fsConflict,
     TSide::clRemote,
     A::faNone,
     A::faDeleteLocal,
     Disk,
     {Working + "\"readme.txt\"", "delete --keep-local --non-interactive \"readme.txt\""},
     [](TBox& b) {
         // With --keep-local svn drops its record but leaves the file, so the batch has to take it
         // off the disk by some other step than an svn command. This row expects the loss Disk
         // where the update above expects Local.
         EXPECT_FALSE(fs::exists(b.Local + "/readme.txt"));
         EXPECT_FALSE(b.InRepo("readme.txt"));
         NothingLeftToCommit(b);
     }},
    {"tree conflict: local delete, incoming edit; update takes the edited file",
     FileDeletedHereEditedThere,
     "readme.txt",
     S::fsConflict,
     TSide::clRemote,
     A::faNone,
     A::faUpdateLocal,
     Local,
     {Working + "\"readme.txt\"", RevertTree + "\"readme.txt\"", Theirs + "\"readme.txt\""},
     [](TBox& b) {
         // The revert takes back the scheduled deletion, and the update makes sure that the newest
         // text is there.
         EXPECT_EQ(b.Text("readme.txt"), "theirs\n");
         NothingLeftToCommit(b);
     }},
    {"tree conflict: added on both sides; update takes the repository's file",
     FileAddedOnBothSides,
     "twin.txt",
     S::fsConflict,
     TSide::clRemote,
     A::faNone,
     A::faUpdateLocal,
     Local,
     {Working + "\"twin.txt\"", RevertTree + "\"twin.txt\"", Theirs + "\"twin.txt\""},
     [](TBox& b) {
         EXPECT_EQ(b.Text("twin.txt"), "theirs\n");
         NothingLeftToCommit(b);
     }},
    {"tree conflict: moved here, edited there; update undoes the move",
     FileMovedHereEditedThere,
     "readme.txt",
     S::fsConflict,
     TSide::clRemote,
     A::faNone,
     A::faUpdateLocal,
     Local,
     {Working + "\"readme.txt\"", RevertTree + "\"readme.txt\" \"moved.txt\"",
      Theirs + "\"readme.txt\""},
     [](TBox& b) {
         EXPECT_EQ(b.Text("readme.txt"), "theirs\n");
         // The revert names both halves. With the source alone, moved.txt would remain as an added
         // copy.
         EXPECT_FALSE(fs::exists(b.Local + "/moved.txt"));
         NothingLeftToCommit(b);
     }},
    {"folder tree conflict: edited here, deleted there; upload keeps the folder",
     FolderEditedHereDeletedThere, "dir", S::fsConflict, TSide::clRemote, A::faNone, A::faUpload,
     Newer, KeepTree("dir", CommitTree),
     [](TBox& b) {
         // The commit goes to depth infinity because the user's edit is in dir/a.txt, below the
         // folder in conflict.
         EXPECT_EQ(b.RepoText("dir/a.txt"), "mine\n");
         NothingLeftToCommit(b);
     }},
    {"folder tree conflict: edited here, deleted there; update takes the deletion",
     FolderEditedHereDeletedThere,
     "dir",
     S::fsConflict,
     TSide::clRemote,
     A::faNone,
     A::faUpdateLocal,
     Local,
     {Working + "\"dir\"", "delete --force --non-interactive \"dir\""},
     [](TBox& b) {
         EXPECT_FALSE(fs::exists(b.Local + "/dir"));
         EXPECT_FALSE(b.InRepo("dir"));
         NothingLeftToCommit(b);
     }},
    {"folder tree conflict: deleted here, edited there; upload commits the deletion",
     FolderDeletedHereEditedThere, "dir", S::fsConflict, TSide::clRemote, A::faNone, A::faUpload,
     Newer, KeepTree("dir"),
     [](TBox& b) {
         // Depth empty is enough here, since deleting a folder takes its content along.
         EXPECT_FALSE(b.InRepo("dir"));
         NothingLeftToCommit(b);
     }},
    {"folder tree conflict: deleted here, edited there; update brings the folder back",
     FolderDeletedHereEditedThere,
     "dir",
     S::fsConflict,
     TSide::clRemote,
     A::faNone,
     A::faUpdateLocal,
     Local,
     {Working + "\"dir\"", RevertTree + "\"dir\"", Merge + "\"dir\""},
     [](TBox& b) {
         // The last step is Merge and not Theirs: the edited file lies inside the folder, and an
         // update of depth empty would not reach it.
         EXPECT_EQ(b.Text("dir/a.txt"), "theirs\n");
         NothingLeftToCommit(b);
     }},
    {"folder tree conflict: added on both sides; upload commits the local folder whole",
     FolderAddedOnBothSides, "add", S::fsConflict, TSide::clRemote, A::faNone, A::faUpload, Newer,
     KeepTree("add", CommitTree),
     [](TBox& b) {
         EXPECT_EQ(b.RepoText("add/m.txt"), "mine\n");
         // The local folder replaces the repository's and is not merged with it, so the
         // colleague's t.txt disappears. This is what the loss Newer stands for here.
         EXPECT_FALSE(b.InRepo("add/t.txt"));
         NothingLeftToCommit(b);
     }},
    {"folder tree conflict: added on both sides; update takes the repository's folder",
     FolderAddedOnBothSides,
     "add",
     S::fsConflict,
     TSide::clRemote,
     A::faNone,
     A::faUpdateLocal,
     Local,
     {Working + "\"add\"", RevertTree + "\"add\"", Merge + "\"add\""},
     [](TBox& b) {
         EXPECT_EQ(b.Text("add/t.txt"), "theirs\n");
         // the local new file stays on disk, unversioned
         EXPECT_EQ(b.Text("add/m.txt"), "mine\n");
         // Passes with m.txt still on disk, because the quiet status does not list unversioned
         // files.
         NothingLeftToCommit(b);
     }},
    {"folder tree conflict: moved here, edited there; upload commits the move",
     FolderMovedHereEditedThere, "dir", S::fsConflict, TSide::clRemote, A::faNone, A::faUpload,
     Newer, KeepTree("dir", CommitTree, " \"moved\""),
     [](TBox& b) {
         EXPECT_FALSE(b.InRepo("dir"));
         EXPECT_EQ(b.RepoText("moved/a.txt"), "base\n");
         NothingLeftToCommit(b);
     }},
    {"folder tree conflict: moved here, edited there; update undoes the move",
     FolderMovedHereEditedThere,
     "dir",
     S::fsConflict,
     TSide::clRemote,
     A::faNone,
     A::faUpdateLocal,
     Local,
     {Working + "\"dir\"", RevertTree + "\"dir\" \"moved\"", Merge + "\"dir\""},
     [](TBox& b) {
         EXPECT_EQ(b.Text("dir/a.txt"), "theirs\n");
         EXPECT_FALSE(fs::exists(b.Local + "/moved"));
         NothingLeftToCommit(b);
     }},
    {"a file locked in another copy is left out; the rest commits",
     [](TBox& b) {
         b.Base({"free.txt"});
         // The lock belongs to the other working copy, so svn would turn down a commit of
         // readme.txt from Local. A commit is all or nothing, so naming it would hold back
         // free.txt as well. The message "editing" is looked for in the log by the test.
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
         // svn status lists the members of a changelist in a group of their own, so the scan has
         // to find the file there too.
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
         // The copy is made straight in the repository; the switch then points only Local's lib at
         // it. The path on disk stays lib/a.txt, so the command looks ordinary while the commit
         // lands in branch.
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
         // Committing the property does not fetch anything. This update creates ext, which shows
         // the repository's lib a second time inside Local.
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

// Matches the whole path and gives null when nothing fits. The list keeps ownership, so the
// pointer holds only as long as the list does.
TFileStatus* Find(TFileStatusList& list, const std::string& path) {
    auto found = std::find_if(list.begin(), list.end(),
                              [&](const auto& item) { return item->Path == path; });
    return found == list.end() ? nullptr : found->get();
}

// Runs each row from making the situation to reading back the result. EXPECT failures let the row
// go on, but a failed ASSERT leaves the whole test, so the rows after it do not run; SCOPED_TRACE
// names the row in the message.
TEST(SvnSituations, EachLooksAsSvnSaysAndEachActionDoesWhatItSays) {
    for (const TSituation& situation : Situations) {
        SCOPED_TRACE(situation.Name);
        // Each row gets its own repository and copies, so revision numbers start afresh and the
        // numbers written in the rows hold.
        TBox box;
        situation.Make(box);
        TFileStatusList list;
        TRecordingBackEnd scanner(box.Local);
        ASSERT_TRUE(scanner.Vc.GetStatus(list)) << scanner.Log;
        TFileStatus* item = Find(list, situation.Path);
        ASSERT_NE(item, nullptr);
        // Comparing names instead of enum values makes a failure readable.
        EXPECT_EQ(FileStateName(item->State), FileStateName(situation.State));
        const TChangePlacement& placement = ChangePlacement(item->State);
        EXPECT_EQ(placement.Side, situation.Side);
        EXPECT_EQ(FileActionName(placement.Action), FileActionName(situation.Proposal));
        // Puts the row's action on the scanned record itself, overriding the proposal that was
        // just checked. The loss check and the batch both read this record.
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
        // A second back end, apart from the one that scanned, keeps the scan's echoes out of the
        // console text that is compared below.
        TRecordingBackEnd backEnd(box.Local);
        backEnd.Vc.BeginChanges();
        for (const TFileStatus* record : chosen) {
            backEnd.Vc.AddChange(*record);
        }
        EXPECT_TRUE(backEnd.Vc.ApplyChanges("c")) << backEnd.Log;
        // The whole list is compared in order, so an extra, missing or moved command fails the
        // row.
        EXPECT_EQ(Commands(backEnd.Console), situation.Commands) << backEnd.Log;
        EXPECT_TRUE(backEnd.Vc.Outcome.FailedItems.empty()) << backEnd.Log << backEnd.Console;
        // whatever the batch did, svn can still work on the copy
        EXPECT_NO_THROW(test::RunSvnOk(box.Local, {"cleanup"}));
        EXPECT_NO_THROW(test::RunSvnOk(box.Local, {"status"}));
        // Read from the facts of the scan made before the batch. An item locked by someone else
        // must be reported as left out with its reason, and by the check above not as failed.
        if (item->Facts.LockedElsewhere()) {
            ASSERT_EQ(backEnd.Vc.Outcome.LeftOut.size(), 1u);
            EXPECT_EQ(backEnd.Vc.Outcome.LeftOut[0].Path, situation.Path);
            EXPECT_THAT(backEnd.Vc.Outcome.LeftOut[0].Reason, testing::StartsWith("locked by "));
            EXPECT_THAT(backEnd.Log, testing::HasSubstr(": editing."));
        }
        // Comes last, so it sees the copy and the repository after the batch and after svn's own
        // cleanup.
        situation.Check(box);
    }
}

}  // namespace
}  // namespace brimlow
